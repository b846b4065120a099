#pragma once
// A path straight from point to point, closed on request: the outlines that
// command icons and legend samples are drawn with. None without points.
#include <vector>

#include "shared/Classes/PointRecords.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"

VQDrawingPathBezier::Ptr VQPolylinePath(const std::vector<_Point2D>& points, bool close);
