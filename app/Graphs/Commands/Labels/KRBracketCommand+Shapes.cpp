// The four whole braces as path nodes: nothing when all three points lie
// beyond one edge of the clip, or when every piece was skipped. The radius
// of the corners is half the smaller of the distances to the ends along
// the bar and across it.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Labels/KRBracketCommand.h"
#include "app/Graphs/Commands/Labels/KRBracketPieces.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"

namespace {

using TipFunction = void (*)(_Point2D, _Point2D, _Point2D, double, const VQRect&, KRBracketPath&, signed char&);

// A quick test that spares building a brace that can't be seen. All three points must be beyond
// the same edge: in a clip from 0 to 100, x values of -5, -1 and -3 are rejected, while -5, 50 and
// 105 go on, since the brace crosses the clip. A point exactly on an edge counts as inside.
bool allBeyondOneEdge(_Point2D s, _Point2D t, _Point2D e, const VQRect& c) {
    const double minX = c.x, maxX = c.x + c.width, minY = c.y, maxY = c.y + c.height;
    auto all = [&](auto test) { return test(s) && test(t) && test(e); };
    return all([&](_Point2D p) { return p.x < minX; }) || all([&](_Point2D p) { return p.x > maxX; }) ||
           all([&](_Point2D p) { return p.y < minY; }) || all([&](_Point2D p) { return p.y > maxY; });
}

// Shared by the four directions; barAlongX says which coordinate runs along the bar, and the tip
// function draws the shape. Null means there is nothing to draw, which assemble accepts.
std::shared_ptr<VQDrawingPathFromCGPath> brace(_Point2D s, _Point2D t, _Point2D e, const VQRect& clip,
                                               bool barAlongX, TipFunction tip) {
    if (allBeyondOneEdge(s, t, e, clip)) return nullptr;
    // Halving the distances leaves room for two corners between an end and the tip, in both
    // directions. With ends at (0, 0) and (100, 0) and the tip at (50, 20) the candidates are 25,
    // 25 and 10, so the radius is 10. A tip level with an end gives 0.
    const double r = barAlongX ? std::min({std::fabs(e.x - t.x) / 2, std::fabs(s.x - t.x) / 2,
                                           std::min(std::fabs(t.y - e.y), std::fabs(t.y - s.y)) / 2})
                               : std::min({std::fabs(e.y - t.y) / 2, std::fabs(s.y - t.y) / 2,
                                           std::min(std::fabs(t.x - e.x), std::fabs(t.x - s.x)) / 2});
    KRBracketPath path;
    // Path and pen are passed by reference and start afresh for every brace, so nothing carries
    // over from an earlier one.
    signed char pen = 0;
    tip(s, t, e, r, clip, path, pen);
    // The path may still be unset after the tip function, so it is tested before isEmpty is called
    // on it.
    if (!path || path->isEmpty()) return nullptr;
    return VQDrawingPathFromCGPath::createWithCGPath(*path);
}

}  // namespace

// The bar runs along x and the tip points to larger y. The start may lie on either side of the
// end, as the radius uses absolute distances.
std::shared_ptr<VQDrawingPathFromCGPath> KRBracketCommand::horizontalBraceAboveStartTipEndClip(_Point2D s, _Point2D t,
                                                                                              _Point2D e,
                                                                                              const VQRect& clip) {
    return brace(s, t, e, clip, true, KRBracketHorizontalTipAbove);
}

std::shared_ptr<VQDrawingPathFromCGPath> KRBracketCommand::horizontalBraceBelowStartTipEndClip(_Point2D s, _Point2D t,
                                                                                              _Point2D e,
                                                                                              const VQRect& clip) {
    return brace(s, t, e, clip, true, KRBracketHorizontalTipBelow);
}

// Despite the name the bar runs along y here, with the tip toward larger x. Passing false
// exchanges the coordinates in the radius: ends at (0, 0) and (0, 100) with the tip at (20, 50)
// again give 10.
std::shared_ptr<VQDrawingPathFromCGPath> KRBracketCommand::horizontalBraceRightStartTipEndClip(_Point2D s, _Point2D t,
                                                                                              _Point2D e,
                                                                                              const VQRect& clip) {
    return brace(s, t, e, clip, false, KRBracketHorizontalTipRight);
}

// As for the right brace, with the tip toward smaller x; the flag and the tip function have to be
// changed together.
std::shared_ptr<VQDrawingPathFromCGPath> KRBracketCommand::horizontalBraceLeftStartTipEndClip(_Point2D s, _Point2D t,
                                                                                             _Point2D e,
                                                                                             const VQRect& clip) {
    return brace(s, t, e, clip, false, KRBracketHorizontalTipLeft);
}
