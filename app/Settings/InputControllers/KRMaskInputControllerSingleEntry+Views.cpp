// The user interface of a row-mask line as models: the first line's
// detail view inside the mask's view, an extra line's row (its column
// pop-up and detail view), the plus and minus buttons, the operator word,
// and the alerts when the chosen column's kind does not suit the test.
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMaskInputControllerSingleEntry.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorMenu.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
constexpr const char* kNeedsNumbers =
    "The current mask type requires the column to a numerical column.  The column is a text column, so all entries "
    "will be masked out.";
constexpr const char* kNeedsTexts =
    "The current mask type requires the column to a text column.  This column is a raw numerical column.  All "
    "entries will be masked out.";

// The button gets a bare pointer to the line as its target. When the views pass to another line or
// are taken down, the target has to be changed too, as moveUIFrom and disconnectUI do.
std::shared_ptr<platform::Button> buttonFor(KRMaskInputControllerSingleEntry* line, const char* action) {
    auto button = std::make_shared<platform::Button>();
    button->setTarget(line);
    button->setAction(action);
    return button;
}

// The tests that read texts: the pattern tests and the set tests.
bool readsTexts(int32_t tag) { return tag == 4 || tag == 10 || (tag >= 12 && tag <= 15); }

// A raw binary column holds numbers only and gives no texts of its rows.
bool givesTexts(KRColumnLink& column) {
    // An object that is not a KRDependencyBase has no class name to check and is taken to give
    // texts.
    auto* node = dynamic_cast<KRDependencyBase*>(&column);
    return !node || node->className() != "KRDataColumnBinary";
}
}  // namespace

// The word is stored even when there is no field yet; containingView and moveUIFrom write it into
// the field later.
void KRMaskInputControllerSingleEntry::setEndOrFieldString(const std::string& text) {
    andOrString_ = text;
    if (andOrField_) andOrField_->setStringValue(text);
}

// Used when the pop-up and the inline view belong to someone else, as for the mask's first line.
// Call it before setAsTopEntry, which adds the detail view to the inline view known at that moment
// and returns at once on later calls.
void KRMaskInputControllerSingleEntry::setPopUpMenuInlinedView(const std::shared_ptr<platform::PopUpButton>& popUp,
                                                              const std::shared_ptr<platform::View>& inlineView) {
    setUpAsExtraLine();
    if (popUp) column_->connectPopUpMenu(popUp);
    inlineView_ = inlineView;
}

// Gives a control to every value input, not just to the one the current test reads, so switching
// the test needs no new controls. The test menu is made only if the type input has none, for
// example none taken over from another line.
void KRMaskInputControllerSingleEntry::giveValueControls() {
    makeValueInputs();
    if (!type_->hasConnectedUI()) {
        // One item per test, tagged with the test's number.
        static const char* const kTests[] = {"in range",      "not in range",   "equal to",      "matches",
                                             "less than",     "at most",        "greater than",  "at least",
                                             "different from", "does not match", "expression",    "in column",
                                             "not in column", "equals text",    "in text set"};
        auto popUp = std::make_shared<platform::PopUpButton>();
        // Tags start at 1 and the titles at 0, so tag 4 takes the title at index 3, "matches". The
        // order of the titles must follow the tag numbers used in the evaluation.
        for (int tag = 1; tag <= 15; ++tag) popUp->addItemWithTitle(kTests[tag - 1], tag);
        // Makes the new menu show the test the line already has, which may have been loaded before
        // there was any view.
        popUp->selectItemWithTag(type_->whichTagSelected());
        type_->setPopUpMenu(popUp);
    }
    range_->setField(std::make_shared<platform::TextField>());
    match_->setField(std::make_shared<platform::TextField>());
    valueField_ = std::make_shared<platform::TextField>();
    value_->setField(valueField_);
    logical_->setField(std::make_shared<platform::TextField>());
    foundIn_->connectPopUpMenu(std::make_shared<KRColumnSelectorMenu>());
    textVariable_->connectSelectionMenu(std::make_shared<KRVariableSelectorMenu>());
    setVariable_->connectSelectionMenu(std::make_shared<KRVariableSelectorMenu>());
}

// Builds the detail view of the first line, once. That line gets a plus button and an "and"/"or"
// menu but no minus button and no row view; updateTopView uses the missing row view to recognise
// it.
void KRMaskInputControllerSingleEntry::setAsTopEntry() {
    if (detailView_) return;
    detailView_ = std::make_shared<platform::View>();
    viewToHide_ = std::make_shared<platform::View>();
    detailView_->addSubview(viewToHide_);
    plusButton_ = buttonFor(this, "clickedPlus:");
    detailView_->addSubview(plusButton_);
    andOrPopUpMenu_ = std::make_shared<platform::PopUpButton>();
    andOrPopUpMenu_->addItemWithTitle("and", 1);
    andOrPopUpMenu_->addItemWithTitle("or", 2);
    giveValueControls();
    if (inlineView_) inlineView_->addSubview(detailView_);
    updateTopView();
}

// Builds the row of an extra line on first use and returns the same view afterwards. The row and
// the detail view are checked separately, so a part that already exists is kept.
std::shared_ptr<platform::View> KRMaskInputControllerSingleEntry::containingView() {
    if (!rowView_) {
        rowView_ = std::make_shared<platform::View>();
        inlineView_ = std::make_shared<platform::View>();
        rowView_->addSubview(inlineView_);
        auto popUp = std::make_shared<KRColumnSelectorMenu>();
        rowView_->addSubview(popUp);
        // The column selector must exist before the menu is connected to it, and a line made by
        // initEmptyFor has none yet.
        setUpAsExtraLine();
        column_->connectPopUpMenu(popUp);
    }
    if (!detailView_) {
        detailView_ = std::make_shared<platform::View>();
        viewToHide_ = std::make_shared<platform::View>();
        detailView_->addSubview(viewToHide_);
        minusButton_ = buttonFor(this, "clickedMinus:");
        plusButton_ = buttonFor(this, "clickedPlus:");
        andOrField_ = std::make_shared<platform::TextField>();
        andOrField_->setStringValue(andOrString_);
        for (const auto& control : std::initializer_list<std::shared_ptr<platform::View>>{minusButton_, plusButton_,
                                                                                          andOrField_})
            detailView_->addSubview(control);
        giveValueControls();
        inlineView_->addSubview(detailView_);
    }
    updateTopView();
    return rowView_;
}

// Without a chosen column there is nothing to set, so the value area is hidden. The plus button is
// hidden only in the first line; an extra line, which has a row view, keeps it. The state is
// compared first so that an unchanged view is not set again, and a line without a selector or
// views is accepted.
void KRMaskInputControllerSingleEntry::updateTopView() {
    const bool nothing = !column_ || column_->nothingSelected();
    if (viewToHide_ && viewToHide_->isHidden() != nothing) viewToHide_->setHidden(nothing);
    if (!rowView_ && plusButton_ && plusButton_->isHidden() != nothing) plusButton_->setHidden(nothing);
}

// Takes the views from another line instead of building new ones, for when this line replaces it
// on screen. The other line is left without views; its settings stay with it, and this line's own
// settings are what the controls belong to from now on.
void KRMaskInputControllerSingleEntry::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRMaskInputControllerSingleEntry*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (from == this) return;
    detailView_ = std::move(from->detailView_);
    viewToHide_ = std::move(from->viewToHide_);
    andOrField_ = std::move(from->andOrField_);
    rowView_ = std::move(from->rowView_);
    inlineView_ = std::move(from->inlineView_);
    andOrPopUpMenu_ = std::move(from->andOrPopUpMenu_);
    plusButton_ = std::move(from->plusButton_);
    minusButton_ = std::move(from->minusButton_);
    // The buttons still point at the line they came from. Without the new target a click would add
    // or remove at the old line.
    for (platform::Button* b : {plusButton_.get(), minusButton_.get()})
        if (b) b->setTarget(this);
    // The field came along with the other line's word, so this line's own word is written into it.
    if (andOrField_) andOrField_->setStringValue(andOrString_);
    // Both sets of inputs must exist before anything is moved into them, because the calls below
    // use them without a check.
    setUpAsExtraLine();
    makeValueInputs();
    if (from->column_) column_->moveUIFrom(from->column_.get());
    // makeValueInputs creates all value inputs together, so the type input alone tells whether the
    // other line has any of them to hand over.
    if (from->type_) {
        type_->moveUIFrom(from->type_.get());
        range_->moveUIFrom(from->range_.get());
        match_->moveUIFrom(from->match_.get());
        logical_->moveUIFrom(from->logical_.get());
        foundIn_->moveUIFrom(from->foundIn_.get());
        textVariable_->moveUIFrom(from->textVariable_.get());
        setVariable_->moveUIFrom(from->setVariable_.get());
        // The number input hands over no field of its own: the line kept it.
        valueField_ = std::move(from->valueField_);
        if (valueField_) value_->setField(valueField_);
    }
    updateTopView();
}

// Lets go of every view and clears the button targets, so that a button kept alive elsewhere no
// longer calls this line. It also works on a line whose inputs or views were not made.
void KRMaskInputControllerSingleEntry::disconnectUI() {
    for (platform::Button* b : {plusButton_.get(), minusButton_.get()})
        if (b && b->target() == this) b->setTarget(nullptr);
    // Dropping the pointer would not be enough: the inline view may belong to the mask's view and
    // would go on showing the detail view.
    if (detailView_) detailView_->removeFromSuperview();
    detailView_.reset();
    rowView_.reset();
    viewToHide_.reset();
    inlineView_.reset();
    plusButton_.reset();
    minusButton_.reset();
    andOrField_.reset();
    andOrPopUpMenu_.reset();
    valueField_.reset();
    // The number input is cleared through its field here and is the one input missing from the
    // loop below.
    if (value_) value_->setField(nullptr);
    for (KRInputController* input : std::initializer_list<KRInputController*>{
             column_.get(), type_.get(), range_.get(), match_.get(), logical_.get(), foundIn_.get(),
             textVariable_.get(), setVariable_.get()})
        if (input) input->disconnectUI();
}

// Warns when the chosen column cannot feed the test. It does nothing for a line that is not on
// screen or has no column, and at most one alert appears, since one needs a test on numbers and
// the other a test on texts.
void KRMaskInputControllerSingleEntry::displayErrorIfNeeded() {
    if (!inlineView_ || !column_) return;
    KRColumnLink* column = column_->selectedColumn();
    if (!column) return;
    const bool texts = readsTexts(tag());
    // The alert points at the test menu; without a type input it gets no anchor view.
    const platform::View* anchor = type_ ? type_->popUpMenu().get() : nullptr;
    if (!column->isNumberColumn() && !texts) KRFloatingAlert::createAlertWithStringForView(kNeedsNumbers, anchor);
    if (!givesTexts(*column) && texts) KRFloatingAlert::createAlertWithStringForView(kNeedsTexts, anchor);
}

// Clicks are ignored when the document is read-only, when the line has no detail view, or when it
// has no controller. A line without a document is treated as editable.
void KRMaskInputControllerSingleEntry::performAction(const std::string& action, platform::ActionSender&) {
    KRDocumentLink* doc = document();
    if (!controller_ || !detailView_ || (doc && doc->isReadOnly())) return;
    // The mask's controller owns the order of lines, so the line only passes itself on. Nothing of
    // the line is used after the call, which matters if removing it ends its life.
    if (action == "clickedMinus:")
        controller_->removeLine(this);
    else if (action == "clickedPlus:")
        controller_->addLineAfter(this);
}
