#pragma once
// The pieces the magnifier's redraws of a command share: a filled area and
// a stroked path, each added to the redraw's group when there is something
// to show.
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

// The area filled with the graphic, magnified (s, p, q, K as the redraw got
// them) and cropped by the area; without a graphic, the area in the style.
// Nothing for an empty area or with neither.
void KRAddHighQualityFill(VQDrawingGroup& group, const VQContainerPath2D::Ptr& area,
                          const VQDrawingGroup::Ptr& graphic, const VQDrawingStyleCurve::Ptr& style, double s,
                          _Point2D p, _Point2D q, const VQRect& K);
// The path in the line style; nothing for an empty path or without a style.
void KRAddHighQualityLine(VQDrawingGroup& group, const VQContainerPath2D::Ptr& path,
                          const VQDrawingStyleCurve::Ptr& style);
