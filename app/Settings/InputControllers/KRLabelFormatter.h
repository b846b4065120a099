#pragma once
// How the values of a label column are written as label texts. Drawing
// commands that label their marks with a column's values connect one, and
// their column selector names the label column. The settings are named
// sub-inputs: the number format ("Number", a menu tag), its pattern ("Number
// Format"), texts put before and after a number ("Prepend", "Append"), the
// form of text labels ("Text Format") and the date pattern ("Date", "ICU
// Output"). The formatters built from them follow the decimal and thousands
// separators and the language of the graph's style settings; snapshots
// (formatter()) turn a row or a number into a label.
//
// Number tags: 1 the column's own text; 12, 13, 14, 18 significant digits
// 2, 3, 4, 8; 50 to 56 digits after the separator 0 to 6; 102, 104, 108,
// 115 scientific 2, 4, 8, 15; 201 grouped thousands, 202 with cents (203
// and 204 are older codes of them); 400 to 404 engineering with SI prefixes;
// 1000 the pattern. Date tags: 1 the column's own text; 2 to 16 fixed
// patterns; 40 the "ICU Output" pattern.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/TabView.h"

class VQCurrencyFormatter;
class VQNumberFormatterBase;

class KRLabelFormatter : public KRInputController {
public:
    static constexpr const char* kYWarning =
        "A common mistake is to use Y instead of y.\nUse y when you want to parse the calendar year.\n"
        "Y is the year when you use the week format.\nThis is relatively rarely used.";

    explicit KRLabelFormatter(int32_t numberTag = 1);
    ~KRLabelFormatter() override;
    std::string className() const override { return "KRLabelFormatter"; }

    static std::shared_ptr<KRLabelFormatter> initWithFormatterTag(int32_t tag);
    // The plain number formatter of a "Number" tag (significant, fixed,
    // scientific, engineering); none for the other tags.
    static std::shared_ptr<VQNumberFormatterBase> numberFormatterOfTag(int32_t tag);
    // The number formats by their tags, "Automatic" (1) first and the
    // pattern of the format text (1000) last: the one list every menu of
    // number formats is made from.
    static KRMenuDescription numberFormatMenu();
    // Without user interface (command line, embedding interface): the
    // selector names the label column and says which kinds it allows.
    static std::shared_ptr<KRLabelFormatter> initForCommandLineWithColumnNumberFormatterDefault(
        KRColumnSelectorController* column, int32_t tag);
    static std::shared_ptr<KRLabelFormatter> initForCommandLineWithColumn(KRColumnSelectorController* column) {
        return initForCommandLineWithColumnNumberFormatterDefault(column, 1);
    }

    // A snapshot of the current settings.
    std::shared_ptr<KRLabelFormatterInstance> formatter();
    // Reported (a snapshot is what is meant), then answered through one.
    std::string stringForColumnRow(const KRColumnLink& column, int64_t row);

    // The sub-inputs; those of text and date labels exist only when the
    // label column allows such columns.
    KRMenuInputController* numberFormatter() const { return numberFormatter_.get(); }
    KRTextInputController* formatString() const { return formatString_.get(); }
    KRTextInputController* prepend() const { return prepend_.get(); }
    KRTextInputController* append() const { return append_.get(); }
    KRMenuInputController* textFormattingOption() const { return textFormattingOption_.get(); }
    KRMenuInputController* displayFormatSelector() const { return displayFormatSelector_.get(); }
    KRTextInputController* icuOutputFormat() const { return icuOutputFormat_.get(); }
    KRColumnSelectorController* labelColumn() const { return labelColumn_; }

    // The built formatters (at most one of the first three exists).
    const std::shared_ptr<VQNumberFormatterBase>& numberFormatterBuilt() const { return theNumberFormatter_; }
    const std::shared_ptr<VQCurrencyFormatter>& currencyFormatter() const { return currencyFormatter_; }
    const std::optional<platform::PlatformNumberPatternFormatter>& formatStringFormatter() const {
        return theFormatStringFormatter_;
    }
    const std::optional<platform::PlatformDateFormatter>& displayFormatter() const { return displayFormatter_; }

    // The options view: tabs "Empty", "Number", "String" and "Date".
    void setViewOptions(const std::shared_ptr<platform::TabView>& tabs) { viewOptions_ = tabs; }
    const std::shared_ptr<platform::TabView>& viewOptions() const { return viewOptions_; }
    // -1 undetermined, else the kind of label column shown.
    int currentType() const { return currentType_; }

    void finishConnections() override;
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void updateView();
    void updateFormatters();
    void commaSeparatorMightHaveChanged(KRVisitedSet& visited) override { separatorsMightHaveChanged(&visited); }
    // None: nothing is passed on.
    void separatorsMightHaveChanged(KRVisitedSet* visited);

    bool answers(KROwnerQuestion question) const override;
    void validateFieldForInput(platform::TextField& field, KRInputController& input) override;
    void setDocument(KRDocumentLink* document) override;
    void establishDependencyConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // The label column that goes is forgotten.
    void removeSupplier(KRDependencyBase* node) override;
    // A dictionary of the sub-inputs' values; older "Number" codes and
    // "Localization" are converted.
    void setFromPropertyList(const platform::PropertyList& value) override;

private:
    struct Style {
        std::string decimal = ".";
        std::string thousands = ",";
        int64_t language = 0;
    };
    Style style();
    int typeOfColumn() const;
    void retitleNumberMenu(bool comma);

    std::shared_ptr<platform::TabView> viewOptions_;
    KRColumnSelectorController* labelColumn_ = nullptr;
    std::shared_ptr<KRMenuInputController> numberFormatter_;
    std::shared_ptr<KRTextInputController> formatString_;
    std::shared_ptr<KRTextInputController> prepend_;
    std::shared_ptr<KRTextInputController> append_;
    bool includeTextFormatter_ = false;
    std::shared_ptr<KRMenuInputController> textFormattingOption_;
    bool includeDateFormatter_ = false;
    std::shared_ptr<KRMenuInputController> displayFormatSelector_;
    std::shared_ptr<KRTextInputController> icuOutputFormat_;
    std::shared_ptr<VQNumberFormatterBase> theNumberFormatter_;
    std::shared_ptr<VQCurrencyFormatter> currencyFormatter_;
    std::optional<platform::PlatformNumberPatternFormatter> theFormatStringFormatter_;
    std::optional<platform::PlatformDateFormatter> displayFormatter_;
    int currentType_ = -1;
    KRDocumentLink* registeredWith_ = nullptr;
};
