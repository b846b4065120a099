#pragma once
// The pieces a curly brace is drawn from: quarter circles, straight legs
// and bars, and the four whole braces (tip up, down, right, left) made of
// them. Each piece is first tested against a clip rectangle and skipped when
// both its ends lie beyond one edge; lines are also cut at the edges. The
// path does not exist until a piece draws; the pen flag says whether the
// next piece continues from the path's current point (1) or starts a new
// sub-path (0).
#include <optional>

#include "platform/GraphicsContext/GraphicsPath.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"

using KRBracketPath = std::optional<platform::GraphicsPath>;

// A quarter circle from p that leaves p horizontally and reaches q vertically.
void KRBracketHorizontalArc(_Point2D p, _Point2D q, const VQRect& clip, KRBracketPath& path, signed char& pen);
// A quarter circle from p that leaves p vertically and reaches q horizontally.
void KRBracketVerticalArc(_Point2D p, _Point2D q, const VQRect& clip, KRBracketPath& path, signed char& pen);
// A horizontal line from p to q, cut at the clip's left and right edges.
void KRBracketHorizontalLine(_Point2D p, _Point2D q, const VQRect& clip, KRBracketPath& path, signed char& pen);
// A vertical line from p to q, cut at the clip's bottom and top edges.
void KRBracketVerticalLine(_Point2D p, _Point2D q, const VQRect& clip, KRBracketPath& path, signed char& pen);

// A brace from s to e with its tip at t and corners of radius r.
void KRBracketHorizontalTipAbove(_Point2D s, _Point2D t, _Point2D e, double r, const VQRect& clip, KRBracketPath& path,
                                 signed char& pen);
void KRBracketHorizontalTipBelow(_Point2D s, _Point2D t, _Point2D e, double r, const VQRect& clip, KRBracketPath& path,
                                 signed char& pen);
void KRBracketHorizontalTipRight(_Point2D s, _Point2D t, _Point2D e, double r, const VQRect& clip, KRBracketPath& path,
                                 signed char& pen);
void KRBracketHorizontalTipLeft(_Point2D s, _Point2D t, _Point2D e, double r, const VQRect& clip, KRBracketPath& path,
                                signed char& pen);
