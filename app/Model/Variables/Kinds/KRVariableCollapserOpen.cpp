/*
 * Creates the two group markers and keeps a start marker's open state, disclosure button and box
 * width in step. Code changes the state through setOpen(), which sets the button; a click comes
 * through performAction() to toggleDisclosure(), which reads the button instead. Both store the
 * state through the base class before resizeBox() picks the width from it.
 */
#include "app/Model/Variables/Kinds/KRVariableCollapserOpen.h"

std::shared_ptr<KRVariableCollapserOpen> KRVariableCollapserOpen::createEmptyFor(KRDocumentLink* document) {
    auto marker = std::make_shared<KRVariableCollapserOpen>();
    marker->setOpen(true);
    marker->setDocument(document);
    return marker;
}

std::shared_ptr<KRVariableCollapserClose> KRVariableCollapserClose::createEmptyFor(KRDocumentLink* document) {
    auto marker = std::make_shared<KRVariableCollapserClose>();
    marker->setDocument(document);
    return marker;
}

double KRVariableCollapserOpen::boxWidth() const {
    if (!row() || !row()->view) return isOpen() ? kOpenWidth : kClosedWidth;
    return row()->view->width();
}

void KRVariableCollapserOpen::resizeBox() {
    if (!row() || !row()->view) return;
    double width = isOpen() ? kOpenWidth : kClosedWidth;
    if (row()->view->width() != width) row()->view->setFrameSize(width, row()->view->height());
}

void KRVariableCollapserOpen::setOpen(bool open) {
    // Nothing is done only when the stored flag and the row's flag both agree with the request. If
    // the marker is stored as open but its row is still marked closed, setOpen(true) goes on and
    // brings them together.
    if (toggleIsOpen() == open && (!row() || row()->disclosureOpen == open)) return;
    KRVariable::setOpen(open);
    if (disclosureButton_) disclosureButton_->setState(open ? platform::Button::kOn : platform::Button::kOff);
    resizeBox();
}

void KRVariableCollapserOpen::toggleDisclosure() {
    // The button's state is taken as the wanted state, not inverted, so it must have changed
    // before this runs. Without a button the group closes.
    bool open = disclosureButton_ && disclosureButton_->state() != platform::Button::kOff;
    KRVariable::setOpen(open);
    resizeBox();
    if (KRDocumentLink* doc = document()) {
        doc->forceViewReset();
        doc->updateAllOutOfDateMenus();
    }
}

void KRVariableCollapserOpen::setUpForEditing() {
    containingView();
    if (nameField()) nameField()->selectText();
}

void KRVariableCollapserOpen::containingView() {
    // A second pass would put another button into the same row.
    if (viewExists()) return;
    KRVariable::containingView();
    row()->hasDisclosure = true;
    row()->disclosureOpen = toggleIsOpen();
    disclosureButton_ = std::make_shared<platform::Button>();
    disclosureButton_->setState(toggleIsOpen() ? platform::Button::kOn : platform::Button::kOff);
    disclosureButton_->setTarget(this);
    disclosureButton_->setAction("toggleDisclosure:");
    // The triangle at the row's left, beside the picture.
    disclosureButton_->setImageName("Disclosure");
    disclosureButton_->setBordered(false);
    disclosureButton_->setFrame({0, row()->view->height() - 23, 14, 18});
    disclosureButton_->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin);
    row()->view->addSubview(disclosureButton_);
    resizeBox();
}

void KRVariableCollapserOpen::disconnectUI() {
    // The button is shared and may outlive this marker, while its target is a plain pointer; it is
    // cleared only if it still points here.
    if (disclosureButton_ && disclosureButton_->target() == this) disclosureButton_->setTarget(nullptr);
    if (disclosureButton_) disclosureButton_->removeFromSuperview();
    disclosureButton_.reset();
    KRVariable::disconnectUI();
}

void KRVariableCollapserOpen::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "toggleDisclosure:") {
        toggleDisclosure();
        return;
    }
    KRVariable::performAction(action, sender);
}
