#pragma once
// One line of a row mask: a column, a test type and the value inputs the
// test reads. Given the mask built so far (one byte per row), a line narrows
// it under "and" (rows that fail are excluded) or widens it under "or" (rows
// that pass are included).
//
// Test types (the "Type" tag); rows without a valid number never pass a
// number test, not even a negated one:
//    1 in "Range" (ends included)     2 outside "Range" (NaN passes)
//    3 = "Value" (NaN: is NaN)        9 != "Value" (NaN: is not NaN)
//    5 <, 6 <=, 7 >, 8 >= "Value"     11 "Logical" in v is not zero
//    4 text matches "Match"           10 text does not match "Match"
//   12 value in "Inside Column"      13 value not in "Inside Column"
//   14 text equals "Text Variable"   15 text in the "Set Variable" set
//
// The line keeps its own result per row (1 passes, 0 fails, 255 not yet
// computed: the text and set tests only compute rows that can still change
// the mask), valid while the column's change number and the settings the
// test reads stay as they were.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorOwner.h"

namespace platform {
class Button;
class PopUpButton;
class TextField;
class View;
}  // namespace platform
class KRCacheOnDiskIfNeeded;
class KRColumnLink;
class KRColumnSelectorController;
class KRFunctionInputController;
class KRMaskInputController;
class KRMenuInputController;
class KRNumberInputController;
class KRRangeInputController;
class KRTextInputController;
class KRVariableSelectorController;
class VQCharacterArrayContainer;

class KRMaskInputControllerSingleEntry : public KRInputController, public KRVariableSelectorOwner {
public:
    using Ptr = std::shared_ptr<KRMaskInputControllerSingleEntry>;
    static constexpr uint8_t kPending = 255;

    // A line that knows its mask and has no sub-inputs yet; they are made
    // when the mask connects it.
    static Ptr initEmptyFor(KRMaskInputController* mask);
    // A line with all nine sub-inputs made at once with their defaults.
    static Ptr initForCommandLineFor(KRMaskInputController* mask);
    explicit KRMaskInputControllerSingleEntry(KRMaskInputController* mask) : controller_(mask) {}
    ~KRMaskInputControllerSingleEntry() override;
    std::string className() const override { return "KRMaskInputControllerSingleEntry"; }

    // Makes the "Column" selector when there is none.
    void setUpAsExtraLine();
    void finishConnections() override;

    KRColumnSelectorController& maskColumn() const { return *column_; }
    KRMenuInputController& maskType() const { return *type_; }
    KRRangeInputController& maskRange() const { return *range_; }
    KRTextInputController& maskMatch() const { return *match_; }
    KRNumberInputController& maskValue() const { return *value_; }
    KRFunctionInputController& maskLogical() const { return *logical_; }
    KRColumnSelectorController& maskFoundInColumn() const { return *foundIn_; }
    KRVariableSelectorController& textVariable() const { return *textVariable_; }
    KRVariableSelectorController& setVariable() const { return *setVariable_; }
    int32_t tag() const;

    // Evaluates the line and combines it into the mask (and: narrows, or: widens).
    void combineWithMask(VQCharacterArrayContainer& mask, bool andAction);
    bool cacheIsValid();
    bool isStringBased() const;
    std::string structureString();
    const std::string& andOrString() const { return andOrString_; }
    void setEndOrFieldString(const std::string& text);
    bool answers(KROwnerQuestion question) const override;
    // A text menu made from the "Text Variable" selector, or a text set made
    // from the "Set Variable" selector, is named "match" and takes its
    // content from the line's column (a text set only from a text column).
    void variableSelectorCreated(KRVariableSelectorController& selector, KRVariableLink* variable) override;
    // Names a variable just made and fills it from the column (none: names
    // it only); installed at start-up by the module of those kinds.
    using CreatedVariableFiller = std::function<void(KRVariableLink& variable, const std::string& name,
                                                     KRColumnLink* column)>;
    static void setCreatedVariableFiller(CreatedVariableFiller filler);
    KRCommandLink* usedInsideCommand() override;
    int64_t memoryUsed() const;
    // The line's own result per row; none while not computed.
    std::shared_ptr<VQCharacterArrayContainer> cachedResult() const;

    // ---- the user interface ----
    // The first line: the column pop-up (when given) and the view its detail view goes into.
    void setPopUpMenuInlinedView(const std::shared_ptr<platform::PopUpButton>& popUp,
                                 const std::shared_ptr<platform::View>& inlineView);
    // The first line's controls: detail view, view to hide, plus button, operator pop-up.
    void setAsTopEntry();
    // An extra line's row view (column pop-up and detail view), built when missing.
    std::shared_ptr<platform::View> containingView();
    // The view to hide (and the first line's plus button) hidden while no column is chosen.
    void updateTopView();
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    bool hasConnectedUI() const override { return detailView_ != nullptr; }
    // Alerts next to the type pop-up when the column's kind does not suit the test.
    void displayErrorIfNeeded();
    // "clickedPlus:" and "clickedMinus:".
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void userSelectedANewColumn(KRColumnSelectorController& selector) override { displayErrorIfNeeded(); }
    void validateMenuForInputTagWasSelected(platform::ActionSender* sender, KRMenuInputController& input,
                                            int32_t previousTag) override {
        displayErrorIfNeeded();
    }
    const std::shared_ptr<platform::View>& detailView() const { return detailView_; }
    const std::shared_ptr<platform::View>& viewToHide() const { return viewToHide_; }
    const std::shared_ptr<platform::Button>& plusButton() const { return plusButton_; }
    const std::shared_ptr<platform::Button>& minusButton() const { return minusButton_; }
    const std::shared_ptr<platform::TextField>& andOrField() const { return andOrField_; }
    const std::shared_ptr<platform::PopUpButton>& andOrPopUpMenu() const { return andOrPopUpMenu_; }
    const std::shared_ptr<platform::View>& inlineView() const { return inlineView_; }

    void setFromPropertyList(const platform::PropertyList& value) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // The set column is never re-pointed.
    void changeColumnIfNameMatches(const std::map<std::string, KRColumnLink*>& columns) override;

private:
    void makeValueInputs();
    // Whether a change of the sender reaches the mask under the current test.
    bool passesChangeFrom(const KRDependencyBase* sender);
    void dropCache();

    // ---- evaluation (see +Evaluation) ----
    struct Pass;
    void evaluateNumbers(Pass& pass);
    void evaluateLogical(Pass& pass);
    void evaluateTextMatch(Pass& pass);
    void evaluateSetColumn(Pass& pass);
    void evaluateTextVariable(Pass& pass);
    void evaluateTextSet(Pass& pass);
    void failEverything(Pass& pass);
    void applyToMask(Pass& pass);

    // The controls of the value inputs, made for a line's view.
    void giveValueControls();

    KRMaskInputController* controller_;
    std::shared_ptr<platform::View> detailView_, viewToHide_, rowView_, inlineView_;
    std::shared_ptr<platform::Button> plusButton_, minusButton_;
    std::shared_ptr<platform::TextField> andOrField_, valueField_;
    std::shared_ptr<platform::PopUpButton> andOrPopUpMenu_;
    std::string andOrString_ = "and:";
    std::shared_ptr<KRColumnSelectorController> column_;
    std::shared_ptr<KRMenuInputController> type_;
    std::shared_ptr<KRRangeInputController> range_;
    std::shared_ptr<KRTextInputController> match_;
    std::shared_ptr<KRNumberInputController> value_;
    std::shared_ptr<KRFunctionInputController> logical_;
    std::shared_ptr<KRColumnSelectorController> foundIn_;
    std::shared_ptr<KRVariableSelectorController> textVariable_;
    std::shared_ptr<KRVariableSelectorController> setVariable_;

    std::shared_ptr<KRCacheOnDiskIfNeeded> cachedResultForColumnObject_;
    int64_t serialNumberForCache_ = 0;
    bool settingsHaveChanged_ = false;
    int64_t serialNumberForColumnCache_ = 0;
    std::optional<std::set<std::string>> cachedStringColumnContent_;
    std::optional<std::vector<double>> cachedNumericalColumnContent_;
};
