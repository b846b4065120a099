/*
 * Keeps a spline as a two-row array and draws, measures, hit-tests and transforms it. Each piece
 * is a header column holding its point count, followed by that many points: 2 for a straight line,
 * otherwise a start point plus 3 for each cubic segment. The walks jump from header to header
 * without checking bounds, so createWithArray validates the counts first. Drawing may use a
 * coarser copy of a very long stroked path, while bounds, hit tests and transformed nodes work on
 * the full columns. Transforms build new nodes through derived and leave this one's points alone.
 */
#include "shared/Quartz/VQDrawingCubicBezier.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQSplineArithmetic.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

using P = _Point2D;

// Values are stored column by column, so column c takes positions 2c and 2c + 1.
P at(const double* v, long c) { return {v[2 * c], v[2 * c + 1]}; }
long countAt(const double* v, long h) { return static_cast<long>(v[2 * h + 1]); }
double dist2(P a, P b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// Calls f(values, h, c) for every piece (header column h, count c).
template <class F>
void forEachPiece(const DoubleArray& columns, F f) {
    if (columns.IsEmpty()) return;
    const double* v = columns.Pointer();
    const long n = columns.n();
    for (long h = 0; h < n; h += countAt(v, h) + 1) f(v, h, countAt(v, h));
}

// The four values of one axis of the segment whose start is column k.
void axis(const double* v, long k, int a, double out[4]) {
    // Four columns are read, so k + 3 must still belong to the piece.
    for (int i = 0; i < 4; ++i) out[i] = v[2 * (k + i) + a];
}

}  // namespace

// ---- columns ----

void VQCubicBezierColumns::start(_Point2D p) {
    // Closes the piece before, so callers can begin one piece after another without calling finish
    // themselves.
    finish();
    // An index, not a pointer, because v_ may move as it grows.
    header_ = v_.size();
    v_.push_back(0);
    v_.push_back(0);
    put(p);
    last_ = p;
    open_ = true;
}

void VQCubicBezierColumns::piece(_Point2D a, _Point2D b, _Point2D e) {
    put(a), put(b), put(e);
    last_ = e;
}

void VQCubicBezierColumns::line(_Point2D e) {
    const _Point2D s = last_;
    // Controls at one and two thirds make the cubic run evenly along the line: from (0, 0) to (3,
    // 0) they are (1, 0) and (2, 0).
    piece({(2 * s.x + e.x) / 3, (2 * s.y + e.y) / 3}, {(s.x + 2 * e.x) / 3, (s.y + 2 * e.y) / 3}, e);
}

void VQCubicBezierColumns::finish() {
    if (!open_) return;
    // The header itself is taken off the count: a start and one cubic are 10 values, which is 5
    // columns and a count of 4.
    v_[header_ + 1] = static_cast<double>((v_.size() - header_) / 2 - 1);
    open_ = false;
}

DoubleArray VQCubicBezierColumns::array() {
    // Fills in the count of a piece still open, which would otherwise stay 0.
    finish();
    const long n = static_cast<long>(v_.size() / 2);
    if (n == 0) return DoubleArray();
    MutableDoubleArray a(2, n, 1);
    std::copy(v_.begin(), v_.end(), a.Pointer());
    return a;
}

void VQCubicBezierColumns::put(_Point2D p) {
    v_.push_back(p.x);
    v_.push_back(p.y);
}

// ---- creation ----

bool VQDrawingCubicBezier::validArray(const DoubleArray& columns) {
    if (columns.IsEmpty()) return true;
    if (columns.m() != 2 || columns.o() != 1) return false;
    const double* v = columns.Pointer();
    const long n = columns.n();
    for (long h = 0; h < n;) {
        // Tested as a double before the cast to long, so that a fractional, huge or NaN count is
        // refused first.
        const double c = v[2 * h + 1];
        // A piece must lie inside the array: every walk over the columns trusts the headers.
        if (!(c >= 1) || c != std::floor(c) || c > static_cast<double>(n - h - 1)) return false;
        h += static_cast<long>(c) + 1;
    }
    return true;
}

VQDrawingCubicBezier::Ptr VQDrawingCubicBezier::createWithArray(const std::shared_ptr<VQDoubleArrayContainer>& array) {
    // A missing container is treated as an empty array, which is valid and gives an empty node,
    // not null.
    return createWithArray(array ? array->doubleArray() : DoubleArray());
}

VQDrawingCubicBezier::Ptr VQDrawingCubicBezier::createWithArray(const DoubleArray& columns) {
    if (!validArray(columns)) {
        VQMessageCenter::addMessage(kInvalidSize);
        return nullptr;
    }
    return std::make_shared<VQDrawingCubicBezier>(columns);
}

// Carries over only the fill flag. Style, description and mapping are left to the callers, since
// each transform treats them differently.
VQDrawingCubicBezier::Ptr VQDrawingCubicBezier::derived(DoubleArray columns) const {
    auto node = std::make_shared<VQDrawingCubicBezier>(std::move(columns));
    node->fillCurve_ = fillCurve_;
    return node;
}

// ---- text ----

std::string VQDrawingCubicBezier::textDescription() const {
    if (isEmpty()) return labelled("Empty");
    long pieces = 0, points = 0;
    // Headers are not counted, so pieces of 4 and 7 points read as 2 loops, 11 points.
    forEachPiece(columns_, [&](const double*, long, long c) { ++pieces, points += c; });
    const std::string text = pieces == 1 ? std::to_string(points) + " points"
                                         : std::to_string(pieces) + " loops, " + std::to_string(points) + " points";
    return labelled(text);
}

std::string VQDrawingCubicBezier::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return "(VQDrawingCubicBezier) " + std::string(address) + " - " + std::to_string(howManyControlPoints()) +
           " points bb=" + VQDrawingRectText(boundingRectangle());
}

// ---- bounds ----

VQRect VQDrawingCubicBezier::computeBoundingRectangle() const {
    // Starting from infinities lets the first point set all four limits.
    const double inf = std::numeric_limits<double>::infinity();
    double lo[2] = {inf, inf}, hi[2] = {-inf, -inf};
    auto include = [&](int a, double value) {
        lo[a] = std::min(lo[a], value);
        hi[a] = std::max(hi[a], value);
    };
    auto includePoint = [&](P p) { include(0, p.x), include(1, p.y); };
    forEachPiece(columns_, [&](const double* v, long h, long c) {
        // Only the start of a line is included here; the last point of any piece is added after
        // the segment loop.
        if (c == 2) includePoint(at(v, h + 1));
        for (long k = h + 1; k + 3 <= h + c; k += 3) {
            includePoint(at(v, k));
            for (int ax = 0; ax < 2; ++ax) {
                double Q[4];
                axis(v, k, ax, Q);
                // Coefficients of a third of the derivative, a·t² + b·t + d, whose roots are the
                // extremes on this axis. For the values 0, 3, 3, 0 they are 0, -6 and 3, so t is
                // 0.5 and the curve peaks at 2.25, well below its controls at 3.
                const double a = Q[3] - 3 * Q[2] + 3 * Q[1] - Q[0], b = 2 * (Q[0] - 2 * Q[1] + Q[2]), d = Q[1] - Q[0];
                double t[2];
                int count = 0;
                const double disc = b * b - 4 * a * d;
                // With a next to zero the quadratic formula would divide by almost nothing, so the
                // equation is solved as a linear one below.
                if (std::fabs(a) > 1e-10 && disc >= 0) {
                    t[count++] = (std::sqrt(disc) - b) / (2 * a);
                    t[count++] = (-b - std::sqrt(disc)) / (2 * a);
                } else if (std::fabs(a) <= 1e-10 && b != 0) {
                    t[count++] = -d / b;
                }
                // Roots outside 0 to 1 belong to the curve's extension, not to this segment.
                for (int i = 0; i < count; ++i)
                    if (t[i] > 0 && t[i] < 1) include(ax, EvaluateSpline(Q, t[i]));
            }
        }
        includePoint(at(v, h + c));
    });
    // Without any point the limits are still infinite, and an empty rectangle is returned.
    if (!std::isfinite(lo[0]) || !std::isfinite(lo[1])) return VQRect{0, 0, 0, 0};
    double w = 0;
    // A styled path gets a margin of half its line width on each side, counting at least 1 for the
    // width. A path without a style gets none.
    if (curveStyle()) w = std::max(1.0, static_cast<double>(static_cast<float>(curveStyle()->lineWidth())));
    return VQRect{lo[0] - w / 2, lo[1] - w / 2, hi[0] - lo[0] + w, hi[1] - lo[1] + w};
}

// ---- coarse copy ----

namespace {

// Runs of segments that stay within half a unit of their start become one straight segment.
DoubleArray coarseOf(const DoubleArray& columns) {
    std::vector<double> out;
    auto put = [&out](P p) { out.push_back(p.x), out.push_back(p.y); };
    forEachPiece(columns, [&](const double* v, long h, long g) {
        // A single point draws nothing and is left out of the copy.
        if (g == 1) return;
        // One line or one cubic has nothing to merge with, so it is copied together with its
        // header.
        if (g == 2 || g == 4) {
            for (long k = h; k <= h + g; ++k) put(at(v, k));
            return;
        }
        const size_t header = out.size();
        // Placeholder header; the count is known only after merging and is filled in at the end of
        // the piece.
        put({0, 0});
        P S = at(v, h + 1);
        put(S);
        const long last = h + g;
        for (long k = h + 2; k + 2 <= last;) {
            const P c1 = at(v, k), c2 = at(v, k + 1), e = at(v, k + 2);
            long absorbed = 0;
            // Distances are compared squared, so 0.25 stands for half a unit.
            if (dist2(c1, S) < 0.25 && dist2(c2, S) < 0.25 && dist2(e, S) < 0.25) {
                // Counts the points that follow, up to and including the first one too far from S,
                // then rounds down to whole segments. If the fifth is the first too far, s is 5
                // and one more segment, 3 columns, is absorbed.
                long s = 0;
                for (long j = k + 3; j <= last; ++j) {
                    ++s;
                    if (j < last && dist2(at(v, j), S) >= 0.25) break;
                }
                absorbed = 3 * (s / 3);
            }
            if (absorbed > 0) {
                // The end of the last absorbed segment. Measuring goes on from there, so a path
                // made of tiny steps still advances.
                const P E = at(v, k + 2 + absorbed);
                put({2.0 / 3 * S.x + 1.0 / 3 * E.x, 2.0 / 3 * S.y + 1.0 / 3 * E.y});
                put({1.0 / 3 * S.x + 2.0 / 3 * E.x, 1.0 / 3 * S.y + 2.0 / 3 * E.y});
                put(E);
                S = E;
            } else {
                put(c1), put(c2), put(e);
                S = e;
            }
            // Skips the current segment and those absorbed with it; k stays on the first control
            // of a segment, as the loop needs.
            k += 3 + absorbed;
        }
        out[header + 1] = static_cast<double>((out.size() - header) / 2 - 1);
    });
    if (out.empty()) return DoubleArray();
    MutableDoubleArray a(2, static_cast<long>(out.size() / 2), 1);
    std::copy(out.begin(), out.end(), a.Pointer());
    return a;
}

}  // namespace

std::optional<DoubleArray> VQDrawingCubicBezier::coarseControlPoints() const {
    // Drawing is const and may happen on several threads, so the copy is built and read under the
    // lock.
    std::lock_guard<std::mutex> lock(coarseLock_);
    if (!checkedLargePath_) {
        const auto& style = curveStyle();
        // The flag is set only once a path qualifies, so until then each call tests again and a
        // style given later still counts. Paths of 3000 points or fewer, thin strokes and filling
        // styles get no copy and are drawn in full.
        if (style && !style->fillCurve() && style->lineWidth() > 0.5 && howManyControlPoints() > 3000) {
            coarse_ = coarseOf(columns_);
            checkedLargePath_ = true;
        }
    }
    return coarse_;
}

// ---- drawing ----

void VQDrawingCubicBezier::drawPathToContext(VQDrawingContext& context) const {
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return;
    const std::optional<DoubleArray> coarse = coarseControlPoints();
    // Only builds the path. The callers decide what becomes of it: drawToCurrentContext paints it
    // and clipWithPath clips to it.
    port->beginPath();
    forEachPiece(coarse ? *coarse : columns_, [&](const double* v, long h, long c) {
        const P s = at(v, h + 1);
        // Each piece begins with a move, so pieces become separate subpaths with no line between
        // them.
        port->moveTo(s.x, s.y);
        if (c == 2) {
            const P e = at(v, h + 2);
            port->lineTo(e.x, e.y);
            return;
        }
        for (long k = h + 2; k + 2 <= h + c; k += 3) {
            const P a = at(v, k), b = at(v, k + 1), e = at(v, k + 2);
            port->curveTo(a.x, a.y, b.x, b.y, e.x, e.y);
        }
    });
}

void VQDrawingCubicBezier::drawToCurrentContext(VQDrawingContext& context) const {
    if (isEmpty()) return;
    // The style is set up before the path is built, and paintAndEnd comes last because it uses
    // that path.
    beginStyled(context);
    drawPathToContext(context);
    paintAndEnd(context, fillCurve_ || styleFills());
}

void VQDrawingCubicBezier::clipWithPath(VQDrawingContext& context) const {
    drawPathToContext(context);
    // The clip is left in force, so callers that want it undone must save and restore the graphics
    // state around this call.
    if (platform::GraphicsContext* port = context.graphicsPort()) port->clip();
}

// ---- hit and inside tests ----

bool VQDrawingCubicBezier::hitTestForPointScale(_Point2D p, double scale) const {
    // A filled shape is hit anywhere inside it, not just near its outline.
    if (fillCurve_ || styleFills()) return pointLiesInside(p);
    if (isEmpty()) return false;
    if (!VQDrawingRectContainsPoint(VQDrawingRectInset(boundingRectangle(), 2 / scale, 2 / scale), p)) return false;
    // Dividing by the scale keeps the reach constant on screen: 3 drawing units at scale 1, 1.5 at
    // scale 2.
    const double tol = 3 / scale;
    const double* v = columns_.Pointer();
    const long n = columns_.n();
    for (long h = 0; h < n; h += countAt(v, h) + 1) {
        const long c = countAt(v, h);
        if (c == 2) {
            const P a = at(v, h + 1), b = at(v, h + 2);
            auto near = [&](P e) { return std::fabs(p.x - e.x) < tol && std::fabs(p.y - e.y) < tol; };
            if (near(a) || near(b)) return true;
            const bool between = p.x > std::min(a.x, b.x) - tol && p.x < std::max(a.x, b.x) + tol &&
                                 p.y > std::min(a.y, b.y) - tol && p.y < std::max(a.y, b.y) + tol;
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            // The cross product over the length is the distance to the endless line through a and
            // b; the between test limits it to the piece. For a line from (0, 0) to (10, 0) the
            // point (5, 1) is at distance 1.
            if (between && std::fabs((p.x - a.x) * (b.y - a.y) + (p.y - a.y) * (a.x - b.x)) / length < tol)
                return true;
            continue;
        }
        for (long k = h + 1; k + 3 <= h + c; k += 3) {
            double X[4], Y[4], t[3];
            axis(v, k, 0, X);
            axis(v, k, 1, Y);
            // Cheap test against the box of the control points, widened by the tolerance, before
            // any cubic is solved.
            if (!(p.x > *std::min_element(X, X + 4) - tol && p.x < *std::max_element(X, X + 4) + tol &&
                  p.y > *std::min_element(Y, Y + 4) - tol && p.y < *std::max_element(Y, Y + 4) + tol))
                continue;
            // Compares sideways where the curve passes the height of p, then vertically where it
            // passes its x. Both are needed: beside a nearly flat stretch the sideways distance
            // can be large although the curve runs just above the point.
            for (int i = 0, m = FindSplineIntersections(Y, p.y, t); i < m; ++i)
                if (std::fabs(EvaluateSpline(X, t[i]) - p.x) < tol) return true;
            for (int i = 0, m = FindSplineIntersections(X, p.x, t); i < m; ++i)
                if (std::fabs(EvaluateSpline(Y, t[i]) - p.y) < tol) return true;
        }
    }
    return false;
}

bool VQDrawingCubicBezier::pointLiesInside(_Point2D p) const {
    // Even-odd rule: counts how often the outline meets a ray going right from p. Crossings of all
    // pieces are added up, so inside an inner loop the count is 2 and the point lies in a hole.
    long crossings = 0;
    forEachPiece(columns_, [&](const double* v, long h, long c) {
        // A two-point line encloses no area.
        if (c == 2) return;
        for (long k = h + 1; k + 3 <= h + c; k += 3) {
            double X[4], Y[4], t[3];
            axis(v, k, 0, X);
            axis(v, k, 1, Y);
            // A segment wholly above or below the ray cannot meet it.
            if (std::all_of(Y, Y + 4, [&](double y) { return y > p.y; }) ||
                std::all_of(Y, Y + 4, [&](double y) { return y < p.y; }))
                continue;
            for (int i = 0, m = FindSplineIntersections(Y, p.y, t); i < m; ++i)
                if (EvaluateSpline(X, t[i]) >= p.x) ++crossings;
        }
    });
    return crossings % 2 == 1;
}

// ---- derived nodes ----

namespace {

// Every point column (headers kept) mapped by x -> x·s + shift, per axis.
DoubleArray mapped(const DoubleArray& columns, double sx, double sy, P shift) {
    if (columns.IsEmpty()) return columns;
    // Works on a copy, so the columns of the source node stay as they are.
    MutableDoubleArray a = columns.Copy();
    double* v = a.Pointer();
    const long n = a.n();
    for (long h = 0; h < n;) {
        const long c = countAt(v, h);
        // Starts after the header: scaling a count would break the walk to the next piece.
        for (long k = h + 1; k <= h + c; ++k) {
            v[2 * k] = v[2 * k] * sx + shift.x;
            v[2 * k + 1] = v[2 * k + 1] * sy + shift.y;
        }
        h += c + 1;
    }
    return a;
}

}  // namespace

VQDrawingBasic::Ptr VQDrawingCubicBezier::copy() const {
    auto node = derived(columns_);
    // The style is copied too, so changing the copy's style leaves this node's alone.
    if (curveStyle()) node->setCurveStyle(curveStyle()->copy());
    node->copyMappingFrom(*this);
    return node;
}

VQDrawingBasic::Ptr VQDrawingCubicBezier::magnify(double f) const {
    // Factor 1 returns this node itself, so callers must not take the result for a separate copy.
    if (f == 1) return self();
    auto node = derived(mapped(columns_, f, f, {0, 0}));
    if (curveStyle()) node->setCurveStyle(curveStyle()->magnify(f));
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

VQDrawingBasic::Ptr VQDrawingCubicBezier::magnifyXY(double fx, double fy) const {
    auto node = derived(mapped(columns_, fx, fy, {0, 0}));
    // A line has one width, so it grows by the geometric mean of the two factors: 4 and 1 give 2.
    if (curveStyle()) node->setCurveStyle(curveStyle()->magnify(std::sqrt(fx * fy)));
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

VQDrawingBasic::Ptr VQDrawingCubicBezier::scaleBy(double s, _Point2D p, _Point2D q, const VQRect&) const {
    // The shift makes p land on q: with s = 2, p.x = 1 and q.x = 5 it is 3, and 1 · 2 + 3 = 5.
    auto node = derived(mapped(columns_, s, s, {q.x - s * p.x, q.y - s * p.y}));
    // The style is handed on as it is, whereas magnify passes on a magnified one.
    node->setCurveStyle(curveStyle());
    applyScaleTo(*node, s, p, q);
    return node;
}

int64_t VQDrawingCubicBezier::memoryUsed() const {
    // A point is two doubles, 16 bytes. The coarse copy is not included.
    return static_cast<int64_t>(sizeof(*this)) + 16 * howManyControlPoints();
}
