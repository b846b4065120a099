/*
 * Ties the play button, the loop box and the duration field to a document. Each control has this
 * object as its target, so a user's action arrives in performAction, which passes it on to the
 * document. Then refresh copies the document's state back into the controls, so a change that the
 * document refused disappears from them again.
 */
#include "app/Document/KRAnimationControls.h"

#include "app/Document/AmbrelDocument.h"
#include "app/Foundation/Utilities/Tasks/KRProgressBar.h"

// The setters call refresh, so the document must already be able to answer for its play image,
// loop state and duration text.
KRAnimationControls::KRAnimationControls(AmbrelDocument& document)
    : document_(document), progress_(std::make_unique<KRProgressBar>()) {
    setPlayButton(std::make_shared<platform::Button>());
    setLoopBox(std::make_shared<platform::Button>());
    setDurationField(std::make_shared<platform::TextField>());
}

KRAnimationControls::~KRAnimationControls() {
    // The controls are shared and may outlive this object, so no target may be left pointing here.
    // One that has since been given another target is left alone.
    for (platform::ActionSender* control : {static_cast<platform::ActionSender*>(play_.get()),
                                            static_cast<platform::ActionSender*>(loop_.get()),
                                            static_cast<platform::ActionSender*>(duration_.get())})
        if (control && control->target() == this) control->setTarget(nullptr);
}

template <class Control>
void KRAnimationControls::take(std::shared_ptr<Control>& slot, std::shared_ptr<Control> control, const char* action) {
    // The old control is released before the new one is wired, so passing the same control again
    // also ends with the target set.
    if (slot && slot->target() == this) slot->setTarget(nullptr);
    slot = std::move(control);
    if (!slot) return;
    slot->setTarget(this);
    slot->setAction(action);
}

void KRAnimationControls::setPlayButton(std::shared_ptr<platform::Button> button) {
    take(play_, std::move(button), "togglePlayButton:");
    refresh();
}

void KRAnimationControls::setLoopBox(std::shared_ptr<platform::Button> box) {
    take(loop_, std::move(box), "toggleAnimationLoop:");
    refresh();
}

void KRAnimationControls::setDurationField(std::shared_ptr<platform::TextField> field) {
    take(duration_, std::move(field), "animationDurationChanged:");
    refresh();
}

void KRAnimationControls::refresh() {
    if (play_) play_->setImageName(document_.playButtonImage());
    if (loop_) loop_->setState(document_.animationLoop() ? platform::Button::kOn : platform::Button::kOff);
    if (duration_) duration_->setStringValue(document_.animationDurationText());
}

void KRAnimationControls::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "togglePlayButton:") {
        document_.togglePlayButton();
    } else if (action == "toggleAnimationLoop:" && &sender == loop_.get()) {
        // The box has switched already; a read-only document switches it back.
        document_.toggleAnimationLoop(loop_->state() == platform::Button::kOn);
    } else if (action == "animationDurationChanged:" && &sender == duration_.get()) {
        document_.animationDurationChanged(duration_->stringValue());
    }
    refresh();
}

// The slot may hold the last reference, so the control must not be used after the reset.
void KRAnimationControls::disconnectAsTargetFor(platform::ActionSender& control) {
    if (&control != duration_.get()) return;
    duration_->setTarget(nullptr);
    duration_->setDelegate(nullptr);
    duration_.reset();
}
