/*
 * Keeps one on/off value and a hidden flag, and mirrors them to a main button, which it owns
 * jointly, and a mini button, which it holds weakly. The value flows in either direction when a
 * button is attached: setButton reads it from the button, while connectButton, connectToMini and
 * the moveUIFrom pair impose the controller's own. Later changes arrive as a click through
 * buttonToggled or from code through setSelection; both record the old value under the operation
 * name "setSelection:", which the table at the end maps back to the method.
 */
#include "app/Settings/InputControllers/KRButtonInputController.h"

#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRButtonInputController::~KRButtonInputController() {
    // The buttons can outlive the controller, so both must stop targeting it before it goes.
    disconnectUI();
    connectToMini(nullptr);
}

void KRButtonInputController::adopt(const std::shared_ptr<platform::Button>& button) {
    // The target is cleared only while it is still this controller; a button that another
    // controller has taken over keeps its new one.
    if (button_ && button_ != button && button_->target() == this) button_->setTarget(nullptr);
    button_ = button;
    if (!button_) return;
    button_->setTarget(this);
    button_->setAction("buttonToggled:");
}

// Touches only buttons whose state differs, and neither records undo nor announces a change; that
// is left to the callers.
void KRButtonInputController::showValue() {
    int state = buttonSelected_ ? platform::Button::kOn : platform::Button::kOff;
    for (platform::Button* b : {button_.get(), miniButton()})
        if (b && b->state() != state) b->setState(state);
}

void KRButtonInputController::setButton(const std::shared_ptr<platform::Button>& button) {
    adopt(button);
    if (!button_) return;
    // Here the button is the source: its state and visibility overwrite what the controller held.
    buttonSelected_ = button_->state() == platform::Button::kOn;
    buttonHidden_ = button_->isHidden();
}

void KRButtonInputController::connectButton(const std::shared_ptr<platform::Button>& button) {
    adopt(button);
    if (!button_) return;
    showValue();
    // Hides but never shows: a button that is already hidden stays so even when buttonHidden_ is
    // false. moveUIFromControl, by contrast, sets the visibility both ways.
    if (buttonHidden_) button_->setHidden(true);
}

void KRButtonInputController::connectToMini(const std::shared_ptr<platform::Button>& button) {
    if (auto old = miniButton_.lock(); old && old != button && old->target() == this) old->setTarget(nullptr);
    miniButton_ = button;
    if (!button) return;
    button->setTarget(this);
    button->setAction("buttonToggled:");
    button->setState(buttonSelected_ ? platform::Button::kOn : platform::Button::kOff);
}

void KRButtonInputController::moveUIFrom(KRDependencyBase* other) {
    if (!other) {
        VQMessageCenter::seriousErrorMessage("This is nil");
        return;
    }
    auto* template_ = dynamic_cast<KRButtonInputController*>(other);
    if (!template_) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (template_ == this) return;
    // Held in a local first, because disconnectUI drops the other controller's reference. Only the
    // main button moves; a mini button stays where it is.
    auto control = template_->button_;
    template_->disconnectUI();
    moveUIFromControl(control);
}

void KRButtonInputController::moveUIFromControl(const std::shared_ptr<platform::Button>& button) {
    if (!button) {
        VQMessageCenter::seriousErrorMessage("This is nil");
        return;
    }
    adopt(button);
    showValue();
    if (button_->isHidden() != buttonHidden_) button_->setHidden(buttonHidden_);
}

void KRButtonInputController::disconnectUI() {
    if (button_ && button_->target() == this) button_->setTarget(nullptr);
    button_.reset();
}

void KRButtonInputController::setHidden(bool hidden) {
    if (hidden == buttonHidden_) return;
    buttonHidden_ = hidden;
    for (platform::Button* b : {button_.get(), miniButton()})
        if (b && b->isHidden() != hidden) b->setHidden(hidden);
}

void KRButtonInputController::setSelectionRecordUndo(bool selected, bool recordUndo) {
    // An equal value leaves no undo step and no change notice.
    if (selected == buttonSelected_) return;
    // Must come before the assignment, since it stores the value to return to. Going from off to
    // on records false; setSelection, called with that false, records true in its turn, which
    // makes the way back.
    if (recordUndo) recordUndoWithMethodArgument("setSelection:", platform::PropertyList::boolean(buttonSelected_));
    buttonSelected_ = selected;
    showValue();
    thisControllerChanged();
}

void KRButtonInputController::setSelection(const platform::PropertyList& value) { setSelectionRecordUndo(value.asBool(), true); }

void KRButtonInputController::buttonToggled(platform::ActionSender& sender) {
    // The clicked control may already show the new state, so a click that is turned down puts it
    // back to the value still held.
    auto resetSender = [&] {
        int state = buttonSelected_ ? platform::Button::kOn : platform::Button::kOff;
        if (auto* b = dynamic_cast<platform::Button*>(&sender)) b->setState(state);
        if (auto* item = dynamic_cast<platform::MenuItem*>(&sender)) item->setState(state);
    };
    if (documentIsReadOnly()) {
        resetSender();
        return;
    }
    if (!allowChangeToUI()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", dynamic_cast<platform::View*>(&sender), 70);
        resetSender();
        return;
    }
    // Asked before anything changes, so the owner still finds the old value in the controller.
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::ButtonWillBeToggled)) o->buttonWillBeToggled(*this);
    // A click does not happen inside an open stream; should one be open, the
    // step joins it and the stream is left to whoever opened it.
    bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    recordUndoWithMethodArgument("setSelection:", platform::PropertyList::boolean(buttonSelected_));
    buttonSelected_ = !buttonSelected_;
    int state = buttonSelected_ ? platform::Button::kOn : platform::Button::kOff;
    // The clicked button is left out of the update. When a menu item sent the action, clicked is
    // null and both buttons are set.
    auto* clicked = dynamic_cast<platform::Button*>(&sender);
    for (platform::Button* b : {miniButton(), button_.get()})
        if (b && b != clicked) b->setState(state);
    thisControllerChanged();
    if (opened) {
        // Named only when this call opened the stream, and before closing it; a step that joined
        // another stream leaves that one's name alone.
        if (platform::UndoManager* undo = undoManager()) undo->setActionName("Check Box Change");
        endingAnUndoStream();
    }
    // Runs after the change is announced and the stream closed, so the owner validates the new
    // value. A sender that is not a view skips it.
    if (auto* view = dynamic_cast<platform::View*>(&sender); view)
        if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::ValidateButton)) o->validateButtonForInput(sender, *this);
}

void KRButtonInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "buttonToggled:") buttonToggled(sender);
}

void KRButtonInputController::addToSubmenu(platform::Menu& menu, const std::string& title) {
    auto item = platform::MenuItem::create(title);
    item->setAction("buttonToggled:");
    item->setTarget(this);
    // The item takes the value as it is when added; showValue reaches the two buttons, not the
    // item.
    item->setState(buttonSelected_ ? platform::MenuItem::kOn : platform::MenuItem::kOff);
    menu.addItem(item);
}

void KRButtonInputController::setFromPropertyList(const platform::PropertyList& value) {
    // A value of any other type is ignored and the current one stays. One that is taken up reaches
    // the buttons without an undo step or a change notice.
    if (!value.isNumber() && !value.isBoolean()) return;
    buttonSelected_ = value.asBool();
    showValue();
}

bool KRButtonInputController::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::ValidateButton || question == KROwnerQuestion::ButtonWillBeToggled ||
           KRInputController::answers(question);
}

namespace {
const KROperationTable<KRButtonInputController>& buttonOperations() {
    static const KROperationTable<KRButtonInputController> table{
        {"setSelection:", [](KRButtonInputController& self, const platform::PropertyList& a) { self.setSelection(a); }},
    };
    return table;
}
}  // namespace

bool KRButtonInputController::answersOperation(const std::string& operation) const {
    return buttonOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRButtonInputController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The base class gets the operation only when this table did not perform it.
    return buttonOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}
