/*
 * Carries a press on the dial through to the setting it edits. A press goes through openPopUp,
 * which fixes who receives the changes; angleTurned then passes each new angle on, and turnEnded
 * forgets the receiver and the drag's state.
 */
#include "app/Settings/InputControllers/KRRotationInputView.h"

#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRotationInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/UI/Event.h"

KRRotationInputView::KRRotationInputView() { setFrameSize(20, 20); }

KRRotationInputView::~KRRotationInputView() {
    // The target keeps this dial in a slot and is told to clear it.
    if (target_) target_->dialWentAway(*this);
}

// The number input of the current drag comes before the target; with neither there is no document.
KRDocumentLink* KRRotationInputView::pressDocument() const {
    if (auto delegate = delegate_.lock()) return delegate->document();
    return target_ ? target_->document() : nullptr;
}

bool KRRotationInputView::mouseDown(bool optionKey) { return openPopUp(optionKey, nullptr); }

void KRRotationInputView::mouseDown(const platform::Event& event) {
    // The overload called here is virtual, so a subclass can choose the number input before the
    // drag. Tracking runs only if the drag began.
    if (!mouseDown(event.has(platform::ModifierFlags::kOption))) return;
    trackTurn();
}

bool KRRotationInputView::openPopUp(bool optionKey, const std::shared_ptr<KRNumberInputController>& delegate) {
    // Has to be set before pressDocument, which reads it. A refused press clears it again.
    delegate_ = delegate;
    KRDocumentLink* doc = pressDocument();
    if ((doc && doc->isReadOnly()) || !beginTurn(optionKey)) {
        delegate_.reset();
        return false;
    }
    drag_ = Drag{};
    drag_.document = delegate ? doc : nullptr;
    return true;
}

void KRRotationInputView::mouseDraggedTo(double x, double y) {
    constexpr double c = KRRotationInputWindow::kSize / 2;
    // Makes the point relative to the centre: (100, 50) becomes (50, 0), which is 0 degrees.
    turnTo(platform::GraphicsPoint{x - c, y - c}, optionHeld());
}

// The ticks come and go, and the angle is snapped again or not.
void KRRotationInputView::flagsChanged(bool optionKey) { turnTo(std::nullopt, optionKey); }

// Each new angle of the drag goes to the target, or else to the number input it edits.
void KRRotationInputView::angleTurned() {
    // A target takes precedence, and its own input then looks after undo and locking.
    if (target_) {
        target_->sliderChanged(*this);
        return;
    }
    std::shared_ptr<KRNumberInputController> input = delegate_.lock();
    if (!input) return;
    const double value =
        input->valueForSliderRangeProposedValue(VQBoundingRangeCreate(minAngle(), maxAngle()), currentAngle());
    const std::string text = input->formatValue(value);
    KRDocumentLink* doc = drag_.document;
    // The first change of a drag is its one undo step; the later ones change without undo.
    if (drag_.firstChange) {
        drag_.firstChange = false;
        if (doc) doc->startingAnUndoStream();
        input->setNumberStringRecordUndo(text, true);
        if (doc) doc->endingAnUndoStream();
    } else {
        if (doc) doc->startingAChangeEvent();
        input->setNumberStringRecordUndo(text, false);
        if (doc) doc->endingAChangeEvent();
    }
}

void KRRotationInputView::mouseUp() { endTurn(); }

void KRRotationInputView::turnEnded() {
    delegate_.reset();
    drag_ = Drag{};
}
