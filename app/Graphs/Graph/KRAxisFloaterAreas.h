#pragma once
// The bands over cropped axes in which the pointer opens the floating
// cropping window: 30 drawing units thick, lying against the axis line on
// the side of its numbers. Each carries the tracking record {"Type" (1 x,
// 2 y), "Number" (the axis), "Rect" (the whole band as text), "Align" (the
// side of the band on the axis line)}; the area itself is clipped to the
// draw rectangle. Axes with an empty range get none.
#include <vector>

#include "app/Graphs/Graph/KRGraphAxesDrawing.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/VQRect.h"

struct KRAxisFloaterArea {
    VQRect area;         // the band clipped to the draw rectangle
    platform::PropertyList record; // the tracking record
};

class KRAxisFloaterAreas {
public:
    static constexpr double kThickness = 30;
    // xWanted, yWanted: per axis, the axis is cropped by a value of its own
    // and the embedding delegate (if any) allows a band there.
    static std::vector<KRAxisFloaterArea> areas(const KRAxesSituation& situation, const std::vector<bool>& xWanted,
                                                const std::vector<bool>& yWanted, const VQRect& drawRect);
};
