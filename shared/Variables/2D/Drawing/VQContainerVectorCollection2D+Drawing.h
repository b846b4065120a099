#pragma once
// The drawing of an arrow field: one group of shafts and, when heads are
// drawn, one group of filled arrow heads above it. A free function of the
// module above both the containers and the drawing tree.
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/2D/Containers/VQContainerVectorCollection2D.h"

// Arrows are drawn in batches of this many, one shaft path and one head path per batch.
inline constexpr int kVQVectorCollectionDrawingBatch = 50;
// The drawn length of all shafts together is kept to this many drawing units.
inline constexpr double kVQVectorCollectionDrawnLengthCap = 300000;

// Data map to drawing units: X = x·scaleX + shiftX, Y = y·scaleY + shiftY.
// An arrow spans base p to p + withScaling·v in data units (a negative
// factor draws it backwards). The shafts are stroked with the line style;
// heads are drawn with the head style when there is one and arrowSize (the
// head's scale in drawing units, 2·arrowSize long) is at least 0.5, and
// grow with shafts wider than 1.5. When the shafts together would be longer
// than the cap, the longest are shortened to a common length and lose
// their heads. Arrows with a base point or direction that is not finite
// (or whose drawn length overflows) are left out. arrowScalesWithLength is
// accepted for callers and has no effect.
//
// Without heads the result is the shaft group (styled with the line style);
// with heads a group holding the shaft group and then the head group
// (styled with the head style).
VQDrawingGroup::Ptr VQContainerVectorCollection2DDrawingObjectForScale(
    const VQContainerVectorCollection2D& vectors, double scaleX, double scaleY, double shiftX, double shiftY,
    double withScaling, const VQDrawingStyleCurve::Ptr& lineStyle, const VQDrawingStyleCurve::Ptr& arrowHeadStyle,
    double arrowSize, bool arrowScalesWithLength = false);
