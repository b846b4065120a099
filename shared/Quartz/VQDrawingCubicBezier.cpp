#include "shared/Quartz/VQDrawingCubicBezier.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

using P = _Point2D;

P at(const double* v, long c) { return {v[2 * c], v[2 * c + 1]}; }

// The graphics path of valid columns: one open subpath per header.
platform::GraphicsPath pathOf(const DoubleArray& columns) {
    platform::GraphicsPath path;
    if (columns.IsEmpty()) return path;
    const double* v = columns.Pointer();
    const long n = columns.n();
    for (long h = 0; h < n;) {
        const long c = static_cast<long>(v[2 * h + 1]);
        const P s = at(v, h + 1);
        path.moveTo(s.x, s.y);
        for (long k = h + 2; k + 2 <= h + c; k += 3) {
            const P a = at(v, k), b = at(v, k + 1), e = at(v, k + 2);
            path.curveTo(a.x, a.y, b.x, b.y, e.x, e.y);
        }
        h += c + 1;
    }
    return path;
}

}  // namespace

// ---- columns ----

void VQCubicBezierColumns::start(_Point2D p) {
    finish();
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
    piece({(2 * s.x + e.x) / 3, (2 * s.y + e.y) / 3}, {(s.x + 2 * e.x) / 3, (s.y + 2 * e.y) / 3}, e);
}

void VQCubicBezierColumns::finish() {
    if (!open_) return;
    v_[header_ + 1] = static_cast<double>((v_.size() - header_) / 2 - 1);
    open_ = false;
}

DoubleArray VQCubicBezierColumns::array() {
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

bool VQDrawingCubicBezier::validArray(const DoubleArray& columns) {
    if (columns.IsEmpty()) return true;
    if (columns.m() != 2 || columns.o() != 1) return false;
    const double* v = columns.Pointer();
    const long n = columns.n();
    for (long h = 0; h < n;) {
        const double c = v[2 * h + 1];
        if (!(c >= 1) || c != std::floor(c) || c > static_cast<double>(n - h - 1)) return false;
        const long k = static_cast<long>(c);
        if ((k - 1) % 3 != 0) return false;
        h += k + 1;
    }
    return true;
}

VQDrawingCubicBezier::Ptr VQDrawingCubicBezier::createWithArray(const std::shared_ptr<VQDoubleArrayContainer>& array) {
    if (!array) {
        VQMessageCenter::addMessage(kInvalidSize);
        return nullptr;
    }
    return createWithArray(array->doubleArray());
}

VQDrawingCubicBezier::Ptr VQDrawingCubicBezier::createWithArray(const DoubleArray& columns) {
    if (!validArray(columns)) {
        VQMessageCenter::addMessage(kInvalidSize);
        return nullptr;
    }
    return std::make_shared<VQDrawingCubicBezier>(columns,
                                                  std::make_shared<const platform::GraphicsPath>(pathOf(columns)));
}

VQDrawingCubicBezier::VQDrawingCubicBezier(DoubleArray columns, std::shared_ptr<const platform::GraphicsPath> path)
    : VQDrawingPathFromCGPath(std::move(path)), columns_(std::move(columns)) {}

VQDrawingCubicBezier::Ptr VQDrawingCubicBezier::derived(DoubleArray columns) const {
    auto node = std::make_shared<VQDrawingCubicBezier>(columns,
                                                       std::make_shared<const platform::GraphicsPath>(pathOf(columns)));
    node->fillCurve_ = fillCurve_;
    node->setCurveStyle(curveStyle());
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

VQDrawingCubicBezier::Ptr VQDrawingCubicBezier::simplifyOutside(const VQRect& rect) const {
    const double x0 = std::min(rect.x, rect.x + rect.width), x1 = std::max(rect.x, rect.x + rect.width);
    const double y0 = std::min(rect.y, rect.y + rect.height), y1 = std::max(rect.y, rect.y + rect.height);
    auto clamp = [&](P p) { return P{std::clamp(p.x, x0, x1), std::clamp(p.y, y0, y1)}; };
    // Wholly beyond one side: the piece (inside the hull of its control points) cannot reach the rectangle.
    auto outside = [&](P a, P b, P c, P d) {
        const double lx = std::min({a.x, b.x, c.x, d.x}), hx = std::max({a.x, b.x, c.x, d.x});
        const double ly = std::min({a.y, b.y, c.y, d.y}), hy = std::max({a.y, b.y, c.y, d.y});
        return hx < x0 || lx > x1 || hy < y0 || ly > y1;
    };
    auto same = [](P a, P b) { return a.x == b.x && a.y == b.y; };

    VQCubicBezierColumns out;
    if (columns_.IsEmpty()) return derived(DoubleArray());
    const double* v = columns_.Pointer();
    const long n = columns_.n();
    for (long h = 0; h < n;) {
        const long c = static_cast<long>(v[2 * h + 1]);
        P current = at(v, h + 1);
        // Where the written path stands relative to `current`: on it, or on its projection.
        bool started = false, atProjection = false;
        auto begin = [&](P p) {
            out.start(p);
            started = true;
        };
        if (c == 1) begin(current);
        for (long k = h + 2; k + 2 <= h + c; k += 3) {
            const P a = at(v, k), b = at(v, k + 1), e = at(v, k + 2);
            if (!outside(current, a, b, e)) {
                if (!started) {
                    begin(current);
                } else if (atProjection) {
                    out.line(current);
                }
                atProjection = false;
                out.piece(a, b, e);
            } else if (fillCurve_) {
                const P from = clamp(current), to = clamp(e);
                if (!started) {
                    begin(from);
                } else if (!atProjection) {
                    out.line(from);
                }
                if (!same(out.last(), to)) out.line(to);
                atProjection = true;
            } else {
                out.finish();
                started = false;
            }
            current = e;
        }
        if (started && atProjection) out.line(current);
        out.finish();
        h += c + 1;
    }
    return derived(out.array());
}

void VQDrawingCubicBezier::drawToCurrentContext(VQDrawingContext& context) const {
    beginStyled(context);
    drawPathToContext(context);
    paintAndEnd(context, fillCurve_ || styleFills());
}

bool VQDrawingCubicBezier::hitTestForPointScale(_Point2D p, double scale) const {
    if (fillCurve_) return pointLiesInside(p);
    return VQDrawingPathFromCGPath::hitTestForPointScale(p, scale);
}

VQDrawingBasic::Ptr VQDrawingCubicBezier::copy() const {
    auto node = derived(columns_);
    if (curveStyle()) node->setCurveStyle(curveStyle()->copy());
    node->copyMappingFrom(*this);
    return node;
}

namespace {

// Every point column (headers kept) mapped by x -> (x - p)·s + q, per axis.
DoubleArray mapped(const DoubleArray& columns, double sx, double sy, P shift) {
    if (columns.IsEmpty()) return columns;
    MutableDoubleArray a = columns.Copy();
    double* v = a.Pointer();
    const long n = a.n();
    for (long h = 0; h < n;) {
        const long c = static_cast<long>(v[2 * h + 1]);
        for (long k = h + 1; k <= h + c; ++k) {
            v[2 * k] = v[2 * k] * sx + shift.x;
            v[2 * k + 1] = v[2 * k + 1] * sy + shift.y;
        }
        h += c + 1;
    }
    return a;
}

}  // namespace

VQDrawingBasic::Ptr VQDrawingCubicBezier::magnify(double f) const {
    if (f == 1) return self();
    auto node = derived(mapped(columns_, f, f, {0, 0}));
    if (curveStyle()) node->setCurveStyle(curveStyle()->magnify(f));
    return node;
}

VQDrawingBasic::Ptr VQDrawingCubicBezier::scaleBy(double s, _Point2D p, _Point2D q, const VQRect&) const {
    auto node = derived(mapped(columns_, s, s, {q.x - s * p.x, q.y - s * p.y}));
    applyScaleTo(*node, s, p, q);
    return node;
}

int64_t VQDrawingCubicBezier::memoryUsed() const {
    return static_cast<int64_t>(sizeof(*this)) + 16 * howManyControlPoints() * 2;
}
