#pragma once
// The window of data values a stretch of the screen covers, as the clicks and
// drags of the point-drawing commands look for rows in it.
#include "shared/Classes/Box2D.h"
#include "shared/Classes/PointRecords.h"

class VQ1DAdezDrawingInfo;

// The data window between two screen points (in either order), unbounded
// where the mapping gives no finite bound.
Box2D KRDataWindowBetween(const VQ1DAdezDrawingInfo& info, _Point2D a, _Point2D b);
