/*
 * Sizes segments by their titles, and uses those same widths both to cut labels and to find the
 * segment under a point, so the two agree. Selection changes go through setSelectedSegment(),
 * which keeps the index at -1 or within the segments; arrow keys reach it through userSelects(),
 * so they send the action too.
 */
#include "platform/UI/SegmentedControl.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Event.h"

namespace platform {

namespace {
// The display's segments: their titles' size in the interface font, and
// the room a segment's insets and frame take beside its title (four points
// of padding and a point of frame each side, and a point to spare).
constexpr double kSegmentTitleSize = 11, kSegmentInsets = 12;

// A title measuring 30.2 needs 31 + 12 = 43 points. Without a font only the insets count.
double titleNeed(const std::string& label) {
    const GraphicsFont::Ptr font = Appearance::interfaceFont(kSegmentTitleSize);
    return (font ? std::ceil(GraphicsContext::measureText(label, *font).width) : 0) + kSegmentInsets;
}
}  // namespace

std::vector<double> SegmentedControl::segmentWidths(double width) const {
    std::vector<double> widths;
    for (const Segment& segment : segments_) widths.push_back(titleNeed(segment.label));
    if (widths.empty()) return widths;
    const double needed = std::accumulate(widths.begin(), widths.end(), 0.0);
    if (needed > width) {
        // Needs of 60 and 40 in a width of 50 become 30 and 20.
        for (double& each : widths) each = needed > 0 ? each * width / needed : width / double(widths.size());
    } else {
        // Needs of 60 and 40 in a width of 120 leave 20 over, so the segments become 70 and 50.
        const double share = (width - needed) / double(widths.size());
        for (double& each : widths) each += share;
    }
    return widths;
}

double SegmentedControl::widthForTitles() const {
    double width = 0;
    for (const Segment& segment : segments_) width += titleNeed(segment.label);
    return width;
}

double SegmentedControl::widthForLabels(const std::vector<std::string>& labels) {
    double width = 0;
    for (const std::string& label : labels) width += titleNeed(label);
    return width;
}

std::string SegmentedControl::displayedLabel(int index) const {
    const std::string& label = segment(index).label;
    if (bounds().width <= 0 || label.empty()) return label;
    const GraphicsFont::Ptr font = Appearance::interfaceFont(kSegmentTitleSize);
    if (!font) return label;
    // segment() above throws for an index out of range, so this unchecked lookup stays within the
    // widths.
    const double room = segmentWidths(bounds().width)[static_cast<size_t>(index)] - kSegmentInsets;
    return Appearance::textFitting(label, *font, room, false);
}

int SegmentedControl::segmentAt(double x) const {
    const std::vector<double> widths = segmentWidths(bounds().width);
    double right = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        right += widths[i];
        // A point exactly on a boundary belongs to the segment on its right. A negative x falls to
        // the first segment, and one past the right edge to the last.
        if (x < right) return static_cast<int>(i);
    }
    return widths.empty() ? -1 : static_cast<int>(widths.size()) - 1;
}

void SegmentedControl::setSelectedSegment(int index) {
    const int chosen = index >= 0 && index < segmentCount() ? index : -1;
    if (chosen == selected_) return;
    selected_ = chosen;
    setNeedsDisplay();
}

bool SegmentedControl::selectSegmentWithTag(int tag) {
    for (int i = 0; i < segmentCount(); ++i) {
        // When several segments share a tag, the first one is selected.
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
    // Arrows with a modifier held, and arrows in a control without segments, go on to the view's
    // own key handling; a disabled control takes a plain arrow and does nothing.
    if ((!left && !right) || (event.modifierFlags & kHeld) != 0 || segmentCount() == 0) {
        View::keyDown(event);
        return;
    }
    if (!isEnabled()) return;
    const int next = selected_ < 0 ? (left ? segmentCount() - 1 : 0) : selected_ + (left ? -1 : 1);
    // The selection does not wrap: with three segments and the last selected, a right arrow
    // proposes 3 and sends no action.
    if (next >= 0 && next < segmentCount() && next != selected_) userSelects(next);
}

}  // namespace platform
