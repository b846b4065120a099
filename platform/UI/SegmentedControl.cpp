#include "platform/UI/SegmentedControl.h"

#include "platform/UI/Event.h"

namespace platform {

void SegmentedControl::setSelectedSegment(int index) {
    const int chosen = index >= 0 && index < segmentCount() ? index : -1;
    if (chosen == selected_) return;
    selected_ = chosen;
    setNeedsDisplay();
}

bool SegmentedControl::selectSegmentWithTag(int tag) {
    for (int i = 0; i < segmentCount(); ++i) {
        if (segments_[static_cast<size_t>(i)].tag != tag) continue;
        setSelectedSegment(i);
        return true;
    }
    return false;
}

void SegmentedControl::keyDown(const Event& event) {
    const bool left = event.keyCode == KeyCode::kLeftArrow, right = event.keyCode == KeyCode::kRightArrow;
    constexpr unsigned kHeld =
        ModifierFlags::kShift | ModifierFlags::kControl | ModifierFlags::kOption | ModifierFlags::kCommand;
    if ((!left && !right) || (event.modifierFlags & kHeld) != 0 || segmentCount() == 0) {
        View::keyDown(event);
        return;
    }
    if (!isEnabled()) return;
    const int next = selected_ < 0 ? (left ? segmentCount() - 1 : 0) : selected_ + (left ? -1 : 1);
    if (next >= 0 && next < segmentCount() && next != selected_) userSelects(next);
}

}  // namespace platform
