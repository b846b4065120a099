/*
 * Passes the animation calls of the controller on to the document, which owns the slider, the
 * running state and the duration. Setting the duration goes through performOrRecord; the other
 * calls act on the document directly.
 */
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRAnimationControls.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/MBSources/Variables/MBVariable.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "platform/UI/TextField.h"

std::shared_ptr<MBParameter> MBController::animationParameter() {
    // Null when the wrapper made for the slider is not an MBParameter.
    return std::dynamic_pointer_cast<MBParameter>(variableFrom(data_->animationSlider()));
}

bool MBController::currentlyAnimating() const { return data_->currentlyAnimating(); }

// The document tells the controller when it starts and stops, and the
// controller its delegate (animationStarted:, animationStopped:).
void MBController::startAnimation() { data_->startAnimation(); }

void MBController::stopAnimation() { data_->stopAnimation(); }

void MBController::setAnimationDurationString(const std::string& text) {
    lists_.performOrRecord(shared_from_this(),
                           [text](MBController& self) { self.data_->setAnimationDurationString(text); });
}

void MBController::connectAnimationDurationField(const std::shared_ptr<platform::TextField>& field) {
    if (!field) return;
    // The former target lets go of the field before the document's animation controls take it
    // over, so that it does not stay tied to both.
    if (platform::ControlTarget* former = field->target()) former->disconnectAsTargetFor(*field);
    data_->animationControls().setDurationField(field);
}
