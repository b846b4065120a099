// What the range command tells the user beside its controls about the
// colour-scheme fill: it needs intervals from columns, and a colour ramp
// needs a number column. It also names the column a scheme is matched with
// and fills a scheme made from its menu.
#include "app/Graphs/Commands/Range/KRRangeCommand.h"
#include "app/Graphs/Commands/Shared/KRSchemeFromColumn.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/UI/TextField.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// The sender is cross-cast to a view. A sender that is not a view gives null, and the alert is
// then made with no view, as newColumnSelected asks for on purpose.
void showNextTo(const char* text, platform::ActionSender* sender) {
    KRFloatingAlert::createAlertWithStringForView(text, dynamic_cast<const platform::View*>(sender));
}
}  // namespace

// The first three questions belong to overrides defined below. Any other question is left to the
// base class.
bool KRRangeCommand::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::ValidateMenu || question == KROwnerQuestion::NewColumnSelected ||
           question == KROwnerQuestion::ColumnUsedWithScheme || KRDrawingCommand::answers(question);
}

void KRRangeCommand::validateMenuForInputTagWasSelected(platform::ActionSender* sender, KRMenuInputController& input,
                                                        int32_t) {
    // Both kinds and the fill tag are read afresh whichever menu is passed, so a fill choice and a
    // kind choice are judged by the same state. One direction is enough: x kMinMax with y kColumns
    // gives false.
    const bool schemeWithoutColumns =
        fillType_->fillStyle().whichTagSelected() == kSchemeFill && xKind() != kColumns && yKind() != kColumns;
    // Menus are told apart by address. The last branch is also reached when the choice cures the
    // problem: with the scheme fill on, moving x from kMinMax to kColumns closes the alert.
    if (&input == &fillType_->fillStyle() && schemeWithoutColumns)
        showNextTo(kSchemeNeedsColumns, sender);
    else if ((&input == xType_.get() || &input == yType_.get()) && schemeWithoutColumns)
        showNextTo(kSchemeFillNeedsColumns, sender);
    else if (KRFloatingAlert::isShown())
        KRFloatingAlert::removeAlert();
}

void KRRangeCommand::newColumnSelected(KRColumnSelectorController& selector) {
    if (&selector != colorBasedOn_.get()) return;
    KRColumnLink* column = selector.selectedColumn();
    // With no column or no variable chosen the test fails quietly, since a dynamic_cast of null is
    // null.
    if (column && !column->isNumberColumn() && dynamic_cast<KRColorRampVariable*>(colorSchemeNew_->variable()))
        KRFloatingAlert::createAlertWithStringForView(kRampNeedsNumbers, nullptr);
}

KRColumnLink* KRRangeCommand::columnUsedWithScheme(KRInputController& input) {
    return &input == colorSchemeNew_.get() ? colorBasedOn_->selectedColumn() : nullptr;
}

void KRRangeCommand::variableSelectorCreated(KRVariableSelectorController& selector, KRVariableLink* variable) {
    if (&selector != colorSchemeNew_.get()) {
        VQMessageCenter::addMessage(std::nullopt);
        return;
    }
    // The variable is dereferenced below, so null has to stop here.
    if (!variable) return;
    KRStartSchemeFromColumn(*variable, colorBasedOn_->selectedColumn(), "range command");
}

void KRRangeCommand::schemeChoiceChanged() {
    const KRVariableLink* chosen = colorSchemeNew_ ? colorSchemeNew_->variable() : nullptr;
    // Changes inside the chosen scheme pass through here too: only a new choice counts.
    if (chosen == schemeSeen_) return;
    // Stored before the column is looked at, so a ramp chosen beside a number column counts as
    // seen. If a text column is picked later, newColumnSelected gives the alert. The pointer is
    // only compared and never followed.
    schemeSeen_ = chosen;
    KRColumnLink* column = colorBasedOn_->selectedColumn();
    if (column && !column->isNumberColumn() && dynamic_cast<const KRColorRampVariable*>(chosen))
        KRFloatingAlert::createAlertWithStringForView(kRampIgnoredForText, colorBasedOn_->popUpMenu().get());
}

void KRRangeCommand::changeFillColor(KRColorWell& control) { fillType_->changeFillColor(control); }

void KRRangeCommand::selectText() {
    // The field is null until one is given to the range input, as containingView does for its
    // twin.
    const std::shared_ptr<platform::TextField>& field = xminmax_->field();
    if (field && field->window()) field->selectText();
}
