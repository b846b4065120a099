/*
 * Turns the cached values of the bar rows into fills, outlines and error segments for three
 * families of bars. KRSimpleBarsBuildShapes first clamps the spacing and hands it to a Builder,
 * whose method for the family walks the bar rows in order and emits points through Segments. Error
 * bars gather in one accumulator for the whole build, so they are read out only after the family
 * method has run. Stacked bars and areas also depend on the order of the bar rows, since each
 * starts from the running totals left by those before it.
 */
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsGeometry.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRBarDrawingPieces.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"

namespace {

// Segments of (position value, value) points, the position mapped and the
// pair stored in the orientation of the bars.
class Segments {
public:
    Segments(bool alongX, bool linear) : alongX_(alongX), linear_(linear) {}
    void add(double t, double value) {
        // A left edge at t = -0.45 lands at 0.55 on a linear axis and at about 0.355 on a
        // logarithmic one, so a bar covers the same share of a decade as it would of a unit.
        const double p = linear_ ? t + 1 : std::pow(10.0, t);
        if (alongX_) out_.add(p, value);
        else out_.add(value, p);
    }
    void close() { out_.close(); }
    // Adds the points and closes the segment at once. Code that builds a long polygon with add
    // must call close itself, or the next points would join the same segment.
    void segment(std::initializer_list<std::pair<double, double>> points) {
        for (const auto& [t, v] : points) add(t, v);
        close();
    }
    DoubleArray array() { return out_.array(); }

private:
    bool alongX_, linear_;
    Plot1DArrayBuilder out_;
};

// Serves one build: it holds a reference to the input, which must outlive it, and its error
// segments pile up across the bar rows.
struct Builder {
    const KRSimpleBarsGeometryInput& in;
    KRSimpleBarsSpacing s;
    // Must stay declared before errors: members are initialised in declaration order, and the
    // initialiser of errors reads it.
    bool alongX;
    double capFactor;
    Segments errors;

    Builder(const KRSimpleBarsGeometryInput& input, KRSimpleBarsSpacing spacing)
        : in(input),
          s(spacing),
          alongX(input.barType < 10),
          capFactor(KRBarErrorCapFactor(input.errorStyle)),
          errors(alongX, input.positionLinear) {}

    Segments segments() const { return Segments(alongX, in.positionLinear); }
    // A bar row past the end of the flags counts as having no error bars.
    bool drawsErrors(size_t i) const { return i < in.drawErrorBars.size() && in.drawErrorBars[i]; }

    // The error bar of a row at position c from base b; caps of half-length h.
    void errorBar(size_t i, const KRSimpleBarsValues& v, int64_t j, double c, double b, double h) {
        // Without error bars both sizes become NaN, so each test below fails and nothing is drawn.
        const bool used = drawsErrors(i);
        const double p = used ? KRSimpleBarsValues::sizeAt(v.posError, j) : std::nan("");
        const double m = used ? KRSimpleBarsValues::sizeAt(v.negError, j) : std::nan("");
        const bool pf = std::isfinite(p), mf = std::isfinite(m);
        if (pf && mf) {
            // With b = 5, m = 1 and p = 2 one line runs from 4 to 7. Two zero sizes give no line,
            // but their caps are still drawn at b when h is not 0.
            if (m != 0 || p != 0) errors.segment({{c, b - m}, {c, b + p}});
        } else if (mf) {
            if (m > 0) errors.segment({{c, b - m}, {c, b}});
        } else if (pf) {
            if (p > 0) errors.segment({{c, b}, {c, b + p}});
        }
        if (h == 0) return;
        if (mf) errors.segment({{c - h, b - m}, {c + h, b - m}});
        if (pf) errors.segment({{c - h, b + p}, {c + h, b + p}});
    }

    const std::vector<KRSimpleBarsValues>& values() const { return *in.values; }

    KRSimpleBarsShapes standard() {
        KRSimpleBarsShapes out;
        const bool overlap = in.rawB < 0 || in.rawW > 1;
        Segments open = segments(), closed = segments();
        if (overlap) out.outlines.emplace(), out.outlinesClosed.emplace();
        const double h = capFactor * s.width;
        for (size_t i = 0; i < values().size(); ++i) {
            const KRSimpleBarsValues& v = values()[i];
            Segments fill = segments();
            if (v.hasRows()) {
                const std::vector<double>& N = *v.numbers;
                for (int64_t j = v.minIndex; j < v.maxIndex && j < static_cast<int64_t>(N.size()); ++j) {
                    const double x = N[static_cast<size_t>(j)];
                    if (!std::isfinite(x)) continue;
                    const double l = s.left(static_cast<int64_t>(i), j), r = l + s.width;
                    if (x != 0) {
                        open.segment({{l, 0}, {l, x}, {r, x}, {r, 0}});
                        closed.segment({{l, 0}, {l, x}, {r, x}, {r, 0}, {l, 0}});
                        fill.segment({{l, 0}, {l, x}, {r, x}, {r, 0}, {l, 0}});
                    } else {
                        // A zero value leaves a flat line on the axis in both outlines but adds
                        // nothing to the fill.
                        open.segment({{l, 0}, {r, 0}});
                        closed.segment({{l, 0}, {r, 0}});
                    }
                    errorBar(i, v, j, l + s.width / 2, x, h);
                }
            }
            // Pushed even when the bar row drew nothing, so that the index in areas stays the
            // index of the bar row.
            out.areas.push_back(fill.array());
            if (overlap) {
                out.outlines->push_back(open.array());
                out.outlinesClosed->push_back(closed.array());
                // Starts the next bar row with empty outlines; otherwise each one would repeat
                // those before it.
                open = segments(), closed = segments();
            }
        }
        if (!overlap) out.outline = open.array(), out.outlineClosed = closed.array();
        return out;
    }

    KRSimpleBarsShapes stacked() {
        KRSimpleBarsShapes out;
        Segments open = segments(), closed = segments();
        const size_t rows = static_cast<size_t>(std::max(in.maxValueOverall, 0));
        // Lo and Hi start at 0, so the range they end with includes the axis even when the totals
        // all lie on one side of it.
        std::vector<double> S(rows, 0.0), Lo(rows, 0.0), Hi(rows, 0.0);
        const double h = capFactor * s.width;
        // Without a shift the stacked rectangles share their left and right sides, so the outlines
        // take only the tops in the loop and the sides are added once at the end.
        const bool flat = s.between == 0;
        for (size_t i = 0; i < values().size(); ++i) {
            const KRSimpleBarsValues& v = values()[i];
            Segments fill = segments();
            if (v.hasRows()) {
                const std::vector<double>& N = *v.numbers;
                const int64_t end = std::min<int64_t>(v.maxIndex, static_cast<int64_t>(rows));
                if (flat)
                    for (int64_t j = v.minIndex; j < end; ++j) {
                        const double l = s.left(static_cast<int64_t>(i), j);
                        // Covers the whole index range of the bar row, unusable values included.
                        closed.segment({{l, 0}, {l + s.width, 0}});
                    }
                for (int64_t j = v.minIndex; j < end && j < static_cast<int64_t>(N.size()); ++j) {
                    const double x = N[static_cast<size_t>(j)];
                    if (!std::isfinite(x)) continue;
                    const size_t k = static_cast<size_t>(j);
                    // The running total decides where a bar starts: values 3, 2 and -4 at one row
                    // fill 0 to 3, 3 to 5, then 5 back down to 1.
                    S[k] += x;
                    const double l = s.left(static_cast<int64_t>(i), j), r = l + s.width, top = S[k], base = top - x;
                    if (x != 0) {
                        fill.segment({{l, base}, {r, base}, {r, top}, {l, top}, {l, base}});
                        if (!flat) {
                            open.segment({{l, base}, {r, base}, {r, top}, {l, top}, {l, base}});
                            closed.segment({{l, base}, {r, base}, {r, top}, {l, top}, {l, base}});
                        } else {
                            open.segment({{l, top}, {r, top}});
                            closed.segment({{l, top}, {r, top}});
                        }
                    }
                    errorBar(i, v, j, l + s.width / 2, top, h);
                    Lo[k] = std::min(Lo[k], top);
                    Hi[k] = std::max(Hi[k], top);
                }
            }
            out.areas.push_back(fill.array());
        }
        if (flat)
            for (int64_t j = std::max(in.minValueOverall, 0); j < static_cast<int64_t>(rows); ++j) {
                const size_t k = static_cast<size_t>(j);
                // Lo is at most 0 and Hi at least 0, so equal values mean that no total left the
                // axis and there are no sides to draw.
                if (Lo[k] == Hi[k]) continue;
                const double a = static_cast<double>(j) + s.P - s.W / 2, b = static_cast<double>(j) + s.P + s.W / 2;
                for (Segments* o : {&open, &closed}) {
                    o->segment({{a, Lo[k]}, {a, Hi[k]}});
                    o->segment({{b, Hi[k]}, {b, Lo[k]}});
                }
            }
        out.outline = open.array(), out.outlineClosed = closed.array();
        return out;
    }

    // Builds one polygon per bar row between the totals before and after adding its values. The
    // open outline takes the upper edge only.
    KRSimpleBarsShapes area() {
        KRSimpleBarsShapes out;
        Segments open = segments();
        int64_t gMin = 2000000000, gMax = 0;
        for (const KRSimpleBarsValues& v : values()) {
            gMin = std::min(gMin, v.minIndex);
            gMax = std::max(gMax, v.maxIndex);
        }
        std::vector<double> S(static_cast<size_t>(std::max<int64_t>(gMax, in.maxValueOverall)), 0.0);
        const double h = capFactor * s.width;
        for (size_t i = 0; i < values().size(); ++i) {
            const KRSimpleBarsValues& v = values()[i];
            Segments fill = segments();
            if (v.hasRows()) {
                const std::vector<double>& N = *v.numbers;
                const int64_t lo = v.minIndex, hi = v.maxIndex;
                // Where other bar rows reach further, the area gains one position on that side
                // with a value of 0, so it tapers down to the stack below. With lo = 2, hi = 5 and
                // an overall range of 0 to 8, it runs over positions 1 to 5.
                const int64_t a = gMin < lo ? lo - 1 : lo, e = hi < gMax ? hi + 1 : hi;
                // The lower edge is walked backwards first, because the next loop overwrites these
                // totals with the upper edge.
                for (int64_t j = e - 1; j >= a; --j) fill.add(static_cast<double>(j) + s.P, S[static_cast<size_t>(j)]);
                // Kept from before the update, so that the polygon can end exactly on its first
                // point.
                const double firstT = static_cast<double>(e - 1) + s.P, firstV = S[static_cast<size_t>(e - 1)];
                for (int64_t j = a; j < e; ++j) {
                    const size_t k = static_cast<size_t>(j);
                    double x = 0;
                    // A missing value inside the range counts as 0, which lets the edge follow the
                    // stack below instead of breaking the area.
                    if (j >= lo && j < hi && k < N.size() && std::isfinite(N[k])) x = N[k];
                    S[k] += x;
                    fill.add(static_cast<double>(j) + s.P, S[k]);
                    open.add(static_cast<double>(j) + s.P, S[k]);
                    if (x != 0) errorBar(i, v, j, s.centre(static_cast<int64_t>(i), j), S[k], h);
                }
                fill.add(firstT, firstV);
                fill.close();
                open.close();
            }
            out.areas.push_back(fill.array());
        }
        out.outline = open.array();
        out.outlineClosed = DoubleArray();
        return out;
    }
};

}  // namespace

// Only the last digit of the type selects the family: 1 is standard, 3 and 5 are areas and the
// rest are stacked.
KRSimpleBarsSpacing KRSimpleBarsSpacing::make(int32_t barType, int64_t n, double W, double P, double B) {
    KRSimpleBarsSpacing s;
    const int32_t d = barType % 10;
    s.family = d == 3 || d == 5 ? KRSimpleBarsFamily::Area
               : d == 1         ? KRSimpleBarsFamily::Standard
                                : KRSimpleBarsFamily::Stacked;
    s.n = std::max<int64_t>(n, 1);
    s.W = W, s.P = P, s.B = B;
    const double gaps = static_cast<double>(s.n - 1);
    s.offset = P;
    if (s.family == KRSimpleBarsFamily::Stacked) {
        // Three bars with B = 0.6 would need 1.2 of a W of 0.9, so between becomes 0.9 / 2 * 0.9 =
        // 0.405 and a width of 0.09 remains. For one bar gaps is 0, and a W of 0 or more never
        // reaches the division.
        s.between = W < std::fabs(B) * gaps ? W / gaps * 0.9 : B;
        s.width = W - std::fabs(s.between) * gaps;
        // A negative shift moves later bars left, so the first must start further right. With W =
        // 0.9, B = -0.1 and three bars, the width is 0.7 and the left edges lie 0.25, 0.35 and
        // 0.45 before j + P, which keeps the stack within W.
        if (s.between < 0) s.offset = P + std::fabs(s.between) * gaps;
        return s;
    }
    s.between = W < B * gaps ? W / gaps * 0.9 : B;
    // Standard bars divide what the gaps leave: W = 0.9, B = 0.1 and three bars give 0.7 / 3,
    // about 0.233 each. An area keeps the whole 0.7.
    s.width = s.family == KRSimpleBarsFamily::Standard ? (W - gaps * s.between) / static_cast<double>(s.n)
                                                       : W - gaps * s.between;
    return s;
}

// Standard bars stand side by side, so each step includes a bar's width; the other families step
// by the shift alone.
double KRSimpleBarsSpacing::left(int64_t i, int64_t j) const {
    const double base = static_cast<double>(j) + offset - W / 2;
    if (family == KRSimpleBarsFamily::Standard) return base + static_cast<double>(i) * (between + width);
    return base + static_cast<double>(i) * between;
}

double KRSimpleBarsSpacing::centre(int64_t i, int64_t j) const { return left(i, j) + width / 2; }

KRSimpleBarsShapes KRSimpleBarsBuildShapes(const KRSimpleBarsGeometryInput& input) {
    // Needed before the Builder is made, as its values() dereferences the pointer.
    if (!input.values) return {};
    const KRSimpleBarsSpacing s = KRSimpleBarsSpacing::make(input.barType, static_cast<int64_t>(input.values->size()),
                                                            input.W, input.P, input.B);
    Builder b(input, s);
    KRSimpleBarsShapes out;
    switch (s.family) {
        case KRSimpleBarsFamily::Standard: out = b.standard(); break;
        case KRSimpleBarsFamily::Stacked: out = b.stacked(); break;
        case KRSimpleBarsFamily::Area: out = b.area(); break;
    }
    // The family methods return fresh shapes without errors, so this has to follow the switch.
    out.errors = b.errors.array();
    return out;
}
