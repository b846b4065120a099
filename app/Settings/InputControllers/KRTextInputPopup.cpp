/*
 * Links a text field with a larger editor in a popover, in both directions. Typing in the editor
 * goes through textChanged into the field and on as the field's own action; a change made
 * elsewhere is posted by fieldChanged and reaches the editor of that field through
 * textFieldChanged. Open editors are held in a static list, which popUpForField adds to and
 * popoverDidClose removes from, while a separate count lets fieldChanged skip the post when no
 * editor is open.
 */
#include "app/Settings/InputControllers/KRTextInputPopup.h"

#include <algorithm>
#include <vector>

#include "platform/UI/Popover.h"

namespace {
int& openCount() {
    static int count = 0;
    return count;
}
// The open editors, kept alive as their popover would keep its delegate.
std::vector<std::shared_ptr<KRTextInputPopupAssistant>>& openAssistants() {
    static std::vector<std::shared_ptr<KRTextInputPopupAssistant>> list;
    return list;
}
}  // namespace

KRTextInputPopup::KRTextInputPopup() {
    setTarget(this);
    setAction("clicked:");
}

void KRTextInputPopup::performAction(const std::string& action, platform::ActionSender&) {
    if (action != "clicked:") return;
    if (auto field = connectedTo()) KRTextInputPopupAssistant::popUpForField(field);
}

std::array<KRTextInputPopup::Dot, 3> KRTextInputPopup::dotOrigins() const {
    // A button 8 wide and 20 high gets its dots at heights 1, 5 and 9; a square one gets the row.
    if (height() > width()) return {Dot{1, 1}, Dot{1, 5}, Dot{1, 9}};
    return {Dot{1, 1}, Dot{5, 1}, Dot{9, 1}};
}

std::shared_ptr<KRTextInputPopupAssistant> KRTextInputPopupAssistant::popUpForField(
    const std::shared_ptr<platform::TextField>& field) {
    if (!field) return nullptr;
    auto assistant = std::make_shared<KRTextInputPopupAssistant>();
    assistant->setForField(field);
    // The observer holds the editor weakly: a strong pointer would keep it alive after it left the
    // list, and its destructor, which removes the observer, would not run.
    std::weak_ptr<KRTextInputPopupAssistant> weak = assistant;
    platform::NotificationCenter::defaultCenter().addObserver(
        assistant.get(), kFieldChangedNotification, field.get(), [weak](const platform::Notification& n) {
            if (auto a = weak.lock()) a->textFieldChanged(n);
        });
    openAssistants().push_back(assistant);
    return assistant;
}

void KRTextInputPopupAssistant::fieldChanged(platform::TextField& field) {
    if (openCount() > 0)
        platform::NotificationCenter::defaultCenter().post(kFieldChangedNotification, &field);
}

int KRTextInputPopupAssistant::openEditors() { return openCount(); }

KRTextInputPopupAssistant::KRTextInputPopupAssistant() : textField_(std::make_shared<platform::TextField>()) {
    textField_->setTarget(this);
    textField_->setAction("textChanged:");
}

KRTextInputPopupAssistant::~KRTextInputPopupAssistant() {
    if (counted_) --openCount();
    platform::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
    // The popover's content view shares this field, so it may outlast the assistant its target
    // points to.
    textField_->setTarget(nullptr);
}

void KRTextInputPopupAssistant::setForField(const std::shared_ptr<platform::TextField>& field) {
    connectToField_ = field;
    textField_->setStringValue(field ? field->stringValue() : std::string());
    shown_ = true;
    // A second setForField on the same editor must not count it twice; the flag also keeps the
    // destructor from uncounting an editor that popoverDidClose has already uncounted.
    if (!counted_) {
        counted_ = true;
        ++openCount();
    }
    if (field) showPopoverAt(*field);
}

void KRTextInputPopupAssistant::showPopoverAt(const platform::TextField& field) {
    auto content = std::make_shared<platform::View>();
    content->setFrameSize(kContentWidth, kContentHeight);
    textField_->setFrame({kMargin, kMargin, kContentWidth - 2 * kMargin, kContentHeight - 2 * kMargin});
    content->addSubview(textField_);
    auto popover = std::make_shared<platform::Popover>();
    popover->setContentView(std::move(content));
    popover->setAnimates(true);
    popover->setBehavior(platform::Popover::Behavior::SemiTransient);
    // Told once, however it closes; the assistant is kept alive while it is told.
    popover->setDidClose([this](platform::Popover&) {
        auto self = shared_from_this();
        popoverWillClose();
        popoverDidClose();
    });
    popover_ = std::move(popover);
    popover_->showRelativeToRect(field.bounds(), &field, platform::Popover::Edge::MinY);
}

void KRTextInputPopupAssistant::close() {
    if (popover_ && popover_->isShown()) {
        popover_->close();
        return;
    }
    // Without a shown popover no close callback will come, so the same two steps run here: commit
    // first, then let the editor go.
    popoverWillClose();
    popoverDidClose();
}

void KRTextInputPopupAssistant::textChanged() {
    if (!connectToField_) return;
    connectToField_->setStringValue(textField_->stringValue());
    connectToField_->sendAction();
}

void KRTextInputPopupAssistant::textFieldChanged(const platform::Notification& notification) {
    if (notification.object != connectToField_.get()) return;
    // An edit made in the editor can come back as a notice with the same text; the editor's field
    // is then left alone.
    if (connectToField_->stringValue() != textField_->stringValue())
        textField_->setStringValue(connectToField_->stringValue());
}

void KRTextInputPopupAssistant::popoverDidClose() {
    shown_ = false;
    if (counted_) {
        counted_ = false;
        --openCount();
    }
    // Held to the end of the method, since the erase may drop the last other reference to this
    // object.
    auto self = shared_from_this();
    auto& list = openAssistants();
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
}
