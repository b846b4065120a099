#include "app/Settings/InputControllers/KRRotationInputView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRotationInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRRotationInputView::KRRotationInputView() { setFrameSize(20, 20); }

KRRotationInputView::~KRRotationInputView() {
    if (target_) target_->dialWentAway(*this);
}

void KRRotationInputView::setMinAngleMaxAngle(double min, double max) {
    minAngle_ = min;
    maxAngle_ = max;
}

void KRRotationInputView::setAngle(double angle) {
    if (angle == rotation_) return;
    rotation_ = angle;
    ++redraws_;
}

KRDocumentLink* KRRotationInputView::pressDocument() const {
    if (auto delegate = delegate_.lock()) return delegate->document();
    return target_ ? target_->document() : nullptr;
}

bool KRRotationInputView::mouseDown(bool optionKey) { return openPopUp(optionKey, nullptr); }

bool KRRotationInputView::openPopUp(bool optionKey, const std::shared_ptr<KRNumberInputController>& delegate) {
    delegate_ = delegate;
    KRDocumentLink* doc = pressDocument();
    if (doc && doc->isReadOnly()) {
        delegate_.reset();
        return false;
    }
    KRRotationInputWindow window;
    window.x = screenX_ + width() / 2 - KRRotationInputWindow::kSize / 2;
    window.y = screenY_ + height() / 2 - KRRotationInputWindow::kSize / 2;
    popUpWindow_ = window;
    drag_ = Drag{};
    drag_.angleAtMouseDown = rotation_;
    drag_.option = optionKey;
    drag_.document = delegate ? doc : nullptr;
    drawPopUp();
    return true;
}

void KRRotationInputView::drawPopUp() {
    if (!popUpWindow_) return;
    auto group = VQDrawingGroup::create();
    group->addObject(popUpBackground(minAngle_, maxAngle_));
    group->addObject(popUpKnobLayer(minAngle_, maxAngle_, rotation_, !drag_.option));
    popUpWindow_->graphicView->setGraphicRect(group, VQRect{0, 0, KRRotationInputWindow::kSize, KRRotationInputWindow::kSize});
}

void KRRotationInputView::mouseDraggedTo(double x, double y) { trackTo(std::make_pair(x, y), drag_.option); }

void KRRotationInputView::flagsChanged(bool optionKey) { trackTo(drag_.lastPoint, optionKey); }

void KRRotationInputView::trackTo(std::optional<std::pair<double, double>> point, bool optionKey) {
    if (!popUpWindow_) return;
    if (point == drag_.lastPoint && optionKey == drag_.option) return;
    const bool redrawTicks = optionKey != drag_.option;
    drag_.lastPoint = point;
    drag_.option = optionKey;
    double angle = drag_.angleAtMouseDown;
    if (point) {
        const double c = KRRotationInputWindow::kSize / 2;
        const double dx = point->first - c, dy = point->second - c;
        const double d = std::hypot(dx, dy);
        if (d >= kNearest && d <= kFarthest) {
            angle = std::clamp(std::atan2(dy, dx) * 180 / std::numbers::pi, minAngle_, maxAngle_);
            // Snapping comes after clamping, so a bound that is not a
            // multiple of 15 can give an angle beyond it.
            if (!optionKey && snapTo15DegreeAngles_) angle = std::round(angle / 15) * 15;
        }
    }
    const bool changed = angle != rotation_;
    if (changed) {
        rotation_ = angle;
        ++redraws_;
    }
    if (changed || redrawTicks) drawPopUp();
    if (changed) tellOfChange();
}

void KRRotationInputView::tellOfChange() {
    if (target_) {
        target_->sliderChanged(*this);
        return;
    }
    std::shared_ptr<KRNumberInputController> input = delegate_.lock();
    if (!input) return;
    const double value = input->valueForSliderRangeProposedValue(VQBoundingRangeCreate(minAngle_, maxAngle_), rotation_);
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

void KRRotationInputView::mouseUp() {
    popUpWindow_.reset();
    delegate_.reset();
    drag_ = Drag{};
}
