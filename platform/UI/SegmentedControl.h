#pragma once
// A headless segmented control: its segments, each with a tag (its cell's
// per-segment tag) and a label, and the selected one. userSelects() plays a
// user's click on a segment: it is selected and the action is sent. With
// the keys, the left and right arrows select the segment before or after
// the selected one (none selected: the first or the last), as a click does.
#include <string>
#include <vector>

#include "platform/UI/Control.h"

namespace platform {

class SegmentedControl : public Control {
public:
    struct Segment {
        std::string label;
        int tag = 0;
    };

    void addSegment(std::string label, int tag) { segments_.push_back(Segment{std::move(label), tag}); }
    int segmentCount() const { return static_cast<int>(segments_.size()); }
    const Segment& segment(int index) const { return segments_.at(static_cast<size_t>(index)); }

    // -1 when none is selected.
    int selectedSegment() const { return selected_; }
    // An index outside the segments selects none; a change is redrawn (an undo's too).
    void setSelectedSegment(int index);
    // The selected segment's tag; 0 when none is selected.
    int selectedTag() const { return selected_ >= 0 ? segments_[static_cast<size_t>(selected_)].tag : 0; }
    // Answers false, and changes nothing, when no segment has the tag.
    bool selectSegmentWithTag(int tag);

    // The segments' widths across a control `width` wide, as the display
    // lays them out: each as wide as its title needs in the interface font
    // at the controls' size (with the segment's insets and frame), the room
    // left over shared out evenly; titles needing more than the width share
    // it in proportion to their needs.
    std::vector<double> segmentWidths(double width) const;
    // The width at which every segment's title shows whole; that of a
    // control of segments titled so.
    double widthForTitles() const;
    static double widthForLabels(const std::vector<std::string>& labels);
    // The segment's title as its width in the control shows it: cut with
    // "…" where it does not fit. A control not laid out yet (no width)
    // shows the whole title.
    std::string displayedLabel(int index) const;
    // The segment under a point `x` from the control's left edge; -1 without segments.
    int segmentAt(double x) const;

    void userSelects(int index) {
        setSelectedSegment(index);
        sendAction();
    }
    void keyDown(const Event& event) override;

private:
    std::vector<Segment> segments_;
    int selected_ = -1;
};

}  // namespace platform
