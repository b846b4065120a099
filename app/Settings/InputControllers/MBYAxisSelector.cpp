/*
 * Keeps the view's copy of the axis choice; only selectYAxis reports to the target, so the setting
 * can push values in without being called back.
 */
#include "app/Settings/InputControllers/MBYAxisSelector.h"

#include <algorithm>

#include "app/Settings/InputControllers/KRYAxisSelectorController.h"

void MBYAxisSelector::selectYAxis(int tag) {
    if (tag < 0) {
        sameAxis_ = true;
    } else {
        sameAxis_ = false;
        selectedY_ = tag;
    }
    if (target_) target_->selectorChanged(*this);
    setNeedsDisplay();
}

void MBYAxisSelector::setSameAxis(bool flag) {
    sameAxis_ = flag;
    setNeedsDisplay();
}

void MBYAxisSelector::setSelectedY(int64_t index) {
    selectedY_ = index;
    setNeedsDisplay();
}

void MBYAxisSelector::newNumberOfYAxisControllers(int64_t count) {
    numberOfY_ = count;
    // The maximum is taken last because a count of 0 makes the minimum -1.
    selectedY_ = std::max<int64_t>(0, std::min(selectedY_, count - 1));
    setNeedsDisplay();
}
