#pragma once
// A setting that is an interval: a text of two expressions, the start and
// the end ("0,1", "-∞,∞", two date literals), read as a VQBoundingRange:
// bounds, everything (-inf to +inf) or invalid (the empty range). The texts
// may use infinity, date literals and the document's numeric variables; the
// owner may allow further names and supply their values when it asks. An
// optional button resets the range to everything ("Remove Crop").
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/Settings/InputControllers/KRExpressionInputController.h"
#include "platform/UI/Button.h"
#include "shared/Classes/VQBoundingRange.h"

class KRRangeInputController : public KRExpressionInputController {
public:
    // Minus and the infinity sign.
    static constexpr const char* kEverything = "-\u221E,\u221E";

    explicit KRRangeInputController(const std::string& text = {});
    static std::shared_ptr<KRRangeInputController> initWithEverything() {
        return std::make_shared<KRRangeInputController>(kEverything);
    }
    ~KRRangeInputController() override;
    std::string className() const override { return "KRRangeInputController"; }
    static KRExpressionParseCache& parseCache();

    static VQBoundingRange everything();
    static VQBoundingRange invalid();

    // Value.
    VQBoundingRange range();
    // With the given values in place of document variables of those names; not cached.
    VQBoundingRange rangeOverwriteParameters(const std::map<std::string, double>& values);
    bool allValues();
    bool containsInfinity() const;
    bool rangeIsDates();
    bool dependsOnAVariable() const { return unknowns().has_value(); }
    std::string firstComponent();
    std::string secondComponent();
    std::optional<double> evaluateString(const std::string& text);

    // Text.
    void setRangeStringRecordUndo(const std::string& text, bool recordUndo);
    // The button's action: the range becomes everything, as one undo step "Remove Crop".
    void setEverything(platform::ActionSender* sender);

    // Controls.
    void setField(const std::shared_ptr<platform::TextField>& field);
    void setExpandButton(const std::shared_ptr<platform::Button>& button);
    void disconnectUI() override;
    // "Not connected" without another input, "Wrong type - %@" for another kind.
    void moveUIFrom(KRDependencyBase* other) override;
    const std::shared_ptr<platform::Button>& expandButton() const { return expandButton_; }

    void performAction(const std::string& action, platform::ActionSender& sender) override;

    bool answers(KROwnerQuestion question) const override;
    std::string defaultStringForRange(KRRangeInputController&) override { return {}; }

protected:
    void valueOutOfDate() override { rangeUpToDate_ = false; }
    bool entriesAreValid(const VQExpression& expression) const override { return expression.numberOfEntries() == 2; }
    std::optional<std::string> messageForText(const VQExpressionErrorHandler& errors) override;
    void updateViewsForText() override;
    // range() reads document variables of the allowed names too.
    bool linksAllowedNames() const override { return true; }
    void moveExtrasFrom(KRTextFieldInputController& from) override;
    std::string editingReportDetail() const override;

private:
    static VQBoundingRange rangeOfValue(const VQExprValue& value);
    void releaseExpandButton();
    std::string component(bool first);
    std::string everythingText();

    std::shared_ptr<platform::Button> expandButton_;
    VQBoundingRange rangeToReturn_{0, 0, true, false};
    bool rangeUpToDate_ = false;
};
