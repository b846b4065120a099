#pragma once
// The row of pane titles at the top of a settings window: a segmented
// control that draws its segments itself (the chosen one filled) and
// selects the segment a press falls on.
#include "platform/UI/SegmentedControl.h"

class KRPaneSelector : public platform::SegmentedControl {
public:
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void mouseDown(const platform::Event& event) override;
    // The segment under a point of the control's own coordinates, or -1.
    int segmentAtX(double x) const;
};
