#pragma once
// The custom legend's entries whose rows come from elsewhere in the
// document: a command entry repeats the rows another graph command offers
// for one of its legend options; a variable entry shows one row per line of
// a colour scheme or marker scheme.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Legend/KRCustomLegendCommandEntry.h"

class KRButtonInputController;
class KRColorSelectorController;
class KRDrawingCommand;
class KRDrawingCommandSelector;
class KRDynamicMenuInputController;
class KRNumberInputController;
class KRVariableSelectorController;

class KRCustomLegendCommandEntryCommand : public KRCustomLegendCommandEntry {
public:
    KRCustomLegendCommandEntryCommand();
    ~KRCustomLegendCommandEntryCommand() override;
    std::string className() const override { return "KRCustomLegendCommandEntryCommand"; }
    std::string entryType() const override { return "Command"; }
    std::string settingsViewName() const override { return "Advanced Legend Entry-Command"; }
    // "Command", "Represent".
    void finishConnections() override;

    // The kinds of command that may be shown.
    static bool allowsType(const std::string& type);
    KRDrawingCommand* chosenCommand() const;
    int64_t numberOfLegendEntries() override;
    std::string nameForLegend(int64_t i, KRInputController** responsible) override;
    std::shared_ptr<VQDrawingBasic> imageForLegend(int64_t i, const VQRect& rect, double scale,
                                                   std::vector<KRClickRegion>* doubleClicks) override;

    // As the owner of its inputs.
    bool answers(KROwnerQuestion question) const override;
    bool commandSelectorShouldAllow(KRDrawingCommandSelector& selector, KRCommandLink& command) override;
    void newCommandSelectedPreviousSelection(KRDrawingCommandSelector& selector, KRCommandLink* previous) override;
    std::optional<std::vector<std::string>> namesForDynamicMenu(KRDynamicMenuInputController& input) override;

    KRDrawingCommandSelector& command() const { return *command_; }
    KRDynamicMenuInputController& represent() const { return *represent_; }

protected:
    Ptr makeScratchEntry() const override;

private:
    // The option's rows are shown: a command, an option, and one it offers.
    bool optionUsable() const;

    std::shared_ptr<KRDrawingCommandSelector> command_;
    std::shared_ptr<KRDynamicMenuInputController> represent_;
};

class KRCustomLegendCommandEntryVariable : public KRCustomLegendCommandEntry {
public:
    KRCustomLegendCommandEntryVariable();
    ~KRCustomLegendCommandEntryVariable() override;
    std::string className() const override { return "KRCustomLegendCommandEntryVariable"; }
    std::string entryType() const override { return "Variable"; }
    std::string settingsViewName() const override { return "Advanced Legend Entry-Variable"; }
    // "Variable", "Point Size", "Point Color", "Line Width", "Fill Color", "Border".
    void finishConnections() override;
    // A stored entry without "Border" has none.
    void setFromPropertyList(const platform::PropertyList& value) override;

    int64_t numberOfLegendEntries() override;
    std::string nameForLegend(int64_t i, KRInputController** responsible) override;
    // A colour-scheme row's square records its line for a double click; a
    // marker's records nothing.
    std::shared_ptr<VQDrawingBasic> imageForLegend(int64_t i, const VQRect& rect, double scale,
                                                   std::vector<KRClickRegion>* doubleClicks) override;

    // The settings tab for the chosen variable: "Marker", "Color" or "Nothing".
    void updateViews();
    // The variable, then what its kind draws with: a marker scheme's size,
    // colours and line width, a colour scheme's border.
    std::vector<std::string> shownSettings() const override;
    const std::string& shownTab() const { return shownTab_; }
    void establishDependencyConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void clearView() override;

    bool answers(KROwnerQuestion question) const override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

    KRVariableSelectorController& variable() const { return *variable_; }
    KRNumberInputController& pointSize() const { return *pointSize_; }
    KRColorSelectorController& pointColor() const { return *pointColor_; }
    KRNumberInputController& lineWidth() const { return *lineWidth_; }
    KRColorSelectorController& fillColor() const { return *fillColor_; }
    KRButtonInputController& border() const { return *border_; }

protected:
    Ptr makeScratchEntry() const override;
    void settingsViewLoaded(KRCustomLegendCommandEntry& scratch) override;

private:
    std::shared_ptr<KRVariableSelectorController> variable_;
    std::shared_ptr<KRNumberInputController> pointSize_, lineWidth_;
    std::shared_ptr<KRColorSelectorController> pointColor_, fillColor_;
    std::shared_ptr<KRButtonInputController> border_;
    // The tab view of the settings view (its model): the tab shown, empty while not loaded.
    std::string shownTab_;
};
