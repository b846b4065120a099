/*
 * Computes where the bars of a pivot chart lie and turns them into fill, outline, error bar and
 * hit rectangle arrays. KRPivotLayout::make fixes the widths once from the number of series, and
 * left, position and map place the cells from them. KRPivotBuildShapes runs one of three Builder
 * methods, which work in unmapped category coordinates; Segments applies the logarithm and the
 * swap for horizontal bars, and hit does the same for its rectangles. Stacked bars and areas carry
 * a running total per category from series to series, so the order of the entries shapes the
 * picture.
 */
#include "app/Graphs/Commands/Pivot/KRPivotGeometry.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Pivot/KRPivotDataToDraw.h"
#include "app/Graphs/Commands/Shared/KRBarDrawingPieces.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"

// Types 12 and 13 are the horizontal forms of 2 and 3, since make treats types up to 9 as
// vertical. An unlisted type falls back to grouped bars.
KRPivotBarKind KRPivotLayout::kindFor(int32_t barType) {
    if (barType == 2 || barType == 12) return KRPivotBarKind::Stacked;
    if (barType == 3 || barType == 13) return KRPivotBarKind::Areas;
    return KRPivotBarKind::Grouped;
}

KRPivotLayout KRPivotLayout::make(int32_t barType, int64_t entries, double combined, double between,
                                  std::optional<std::vector<double>> labelValues, double widthFactor, bool logarithmic) {
    KRPivotLayout l;
    l.kind = kindFor(barType);
    l.vertical = barType <= 9;
    l.N = entries;
    l.W = combined * widthFactor;
    l.labelValues = std::move(labelValues);
    l.logarithmic = logarithmic;
    const double n1 = static_cast<double>(std::max<int64_t>(entries - 1, 0));
    const double G = between;
    if (l.kind == KRPivotBarKind::Stacked) {
        // In a stack the gap is a sideways shift between series, so its size is taken off the
        // width once per step. A shift too large for W is cut so that the steps use nine tenths of
        // it: W = 0.8, five series and a gap of 0.3 give a gap of 0.18 and B = 0.8 - 0.72 = 0.08.
        l.gap = (n1 > 0 && l.W < std::fabs(G) * n1) ? 0.9 * l.W / n1 : G;
        l.B = l.W - n1 * std::fabs(l.gap);
    } else {
        l.gap = (n1 > 0 && l.W < G * n1) ? 0.9 * l.W / n1 : G;
        // Grouped bars share what the gaps leave: W = 0.8, three bars and a gap of 0.1 give B =
        // 0.6 / 3 = 0.2. Areas are not divided, as their series lie over the same categories.
        l.B = l.kind == KRPivotBarKind::Grouped ? (l.W - n1 * l.gap) / static_cast<double>(std::max<int64_t>(entries, 1))
                                                : l.W - n1 * l.gap;
        // Bars can cover each other when a group is wider than the unit distance between
        // categories or when the gap is negative. The flag makes grouped() keep a separate outline
        // for each series.
        l.overlap = l.kind == KRPivotBarKind::Grouped && (combined > 1 || G < 0);
    }
    return l;
}

// Label values win where they exist; otherwise categories stand at 1, 2, 3 and so on, counted from
// one although c starts at zero.
double KRPivotLayout::position(int64_t c) const {
    if (labelValues && c >= 0 && c < static_cast<int64_t>(labelValues->size())) return (*labelValues)[static_cast<size_t>(c)];
    return static_cast<double>(c + 1);
}

double KRPivotLayout::left(int64_t e, int64_t c) const {
    const double start = position(c) - W / 2;
    const double ed = static_cast<double>(e);
    if (kind == KRPivotBarKind::Stacked) {
        // A negative gap moves later series to the left, so the first one starts further right to
        // keep the stack inside its width. With three series and a gap of -0.1 the offsets are
        // 0.2, 0.1 and 0.
        const double s = gap < 0 ? std::fabs(gap) * static_cast<double>(N - 1) : 0.0;
        return start + ed * gap + s;
    }
    if (kind == KRPivotBarKind::Grouped) return start + ed * (gap + B);
    return start + ed * gap;
}

// On a logarithmic axis the positions 1, 2 and 3 become 1, 10 and 100, which spaces the categories
// evenly there. Bar edges must be computed before this step: 1.6 and 2.4 map to about 3.98 and
// 25.1, equally far from 10 on the axis. Label values are real coordinates already and pass
// unchanged.
double KRPivotLayout::map(double t) const {
    if (!logarithmic || labelValues) return t;
    return std::pow(10.0, t - 1);
}

namespace {

// Segments of (category position, value) points, the position mapped and
// the pair stored in the orientation of the bars.
class Segments {
public:
    explicit Segments(const KRPivotLayout& layout) : layout_(&layout) {}
    void add(double a, double v) {
        const double p = layout_->map(a);
        if (layout_->vertical) out_.add(p, v);
        else out_.add(v, p);
    }
    void segment(std::initializer_list<std::pair<double, double>> points) {
        for (const auto& [a, v] : points) add(a, v);
        out_.close();
    }
    void close() { out_.close(); }
    DoubleArray array() { return out_.array(); }

private:
    // A pointer rather than a reference, because grouped() assigns fresh Segments to open and
    // closed, and a reference member would rule out assignment.
    const KRPivotLayout* layout_;
    Plot1DArrayBuilder out_;
};

struct Builder {
    const KRPivotGeometryInput& in;
    const KRPivotLayout& l;
    double h;
    KRPivotShapes out;
    Segments errors;

    explicit Builder(const KRPivotGeometryInput& input)
        : in(input), l(input.layout), h(KRBarErrorCapFactor(input.errorStyle) * input.layout.B), errors(input.layout) {
        // Four numbers per table cell, NaN until hit() fills them. Cells without a drawn bar, and
        // all cells of an area chart, keep NaN.
        out.hitRectangles.assign(static_cast<size_t>(std::max<int64_t>(0, 4 * in.R * in.K)), std::nan(""));
    }
    const std::vector<KRPivotSeries>& entries() const { return in.data->entries; }
    bool errorsOn() const { return in.errorStyle != 1 && in.hasSecondValues; }
    static bool usable(const KRPivotSeries& s) { return s.numbers && s.maxIndex > s.minIndex; }
    // A missing array or an index out of range reads as NaN, so callers handle it with the same
    // finite test as an empty cell.
    static double at(const std::shared_ptr<VQDoubleArrayContainer>& a, int64_t c) {
        if (!a || c < 0 || c >= a->length()) return std::nan("");
        return a->valueAtIndex(static_cast<uint64_t>(c));
    }

    void errorBar(const KRPivotSeries& s, int64_t c, double m, double v) {
        if (!errorsOn()) return;
        const double d = at(s.secondNumbers, c);
        if (!std::isfinite(d)) return;
        // A spread of zero has no stem, but its caps are still drawn, both at v. A cap factor of
        // zero leaves only the stem.
        if (d != 0) errors.segment({{m, v - d}, {m, v + d}});
        if (h != 0) {
            errors.segment({{m - h, v - d}, {m + h, v - d}});
            errors.segment({{m - h, v + d}, {m + h, v + d}});
        }
    }
    // The bar's extent in stored coordinates at the cell of entry e and category c.
    void hit(int64_t e, int64_t c, double a0, double a1, double v0, double v1) {
        // Here R counts rows and K columns, and rectangles are stored column by column: with R =
        // 3, row 1 and column 2 start at 4 * (1 + 3 * 2) = 28. Sorting the ends below is needed
        // because a negative value puts v1 under v0.
        const int64_t row = in.seriesPerRow ? e : c, column = in.seriesPerRow ? c : e;
        if (row < 0 || row >= in.R || column < 0 || column >= in.K) return;
        double x0 = l.map(a0), x1 = l.map(a1), y0 = v0, y1 = v1;
        if (!l.vertical) std::swap(x0, y0), std::swap(x1, y1);
        double* r = &out.hitRectangles[static_cast<size_t>(4 * (row + in.R * column))];
        r[0] = std::min(x0, x1), r[1] = std::max(x0, x1), r[2] = std::min(y0, y1), r[3] = std::max(y0, y1);
    }
    int64_t categoryCount() const {
        int64_t n = 0;
        for (const KRPivotSeries& s : entries()) n = std::max(n, s.maxIndex);
        return n;
    }

    void grouped() {
        Segments open(l), closed(l);
        if (l.overlap) out.outlines.emplace(), out.outlinesClosed.emplace();
        int64_t running = 0;
        bool refused = false;
        for (size_t i = 0; i < entries().size(); ++i) {
            const KRPivotSeries& s = entries()[i];
            const int64_t e = static_cast<int64_t>(i);
            Segments fill(l);
            if (usable(s)) {
                const int64_t own = s.maxIndex - s.minIndex;
                running += own;
                // The limit applies to one series and to the sum so far. Once refused, later
                // series add no bars, but those already built stay and each entry still pushes a
                // fill, so areas keeps matching entries by index.
                if (refused || own > KRPivotLayout::kMostSlots || running > KRPivotLayout::kMostSlots) refused = true;
                else
                    for (int64_t c = s.minIndex; c < s.maxIndex; ++c) {
                        const double v = at(s.numbers, c);
                        if (!std::isfinite(v)) continue;
                        const double L = l.left(e, c), R = L + l.B;
                        if (v != 0) {
                            open.segment({{L, 0}, {L, v}, {R, v}, {R, 0}});
                            closed.segment({{L, 0}, {L, v}, {R, v}, {R, 0}, {L, 0}});
                            fill.segment({{L, 0}, {L, v}, {R, v}, {R, 0}, {L, 0}});
                            hit(e, c, L, R, 0, v);
                        } else {
                            // A zero value has no fill and no hit rectangle, only a line on the
                            // base that also spans the gap up to the next bar of the group.
                            open.segment({{L, 0}, {L + l.gap + l.B, 0}});
                            closed.segment({{L, 0}, {L + l.gap + l.B, 0}});
                        }
                        errorBar(s, c, L + l.B / 2, v);
                    }
            }
            out.areas.push_back(fill.array());
            if (l.overlap) {
                out.outlines->push_back(open.array());
                out.outlinesClosed->push_back(closed.array());
                open = Segments(l), closed = Segments(l);
            }
        }
        if (!l.overlap) out.outline = open.array(), out.outlineClosed = closed.array();
        if (refused) out.explanation = "Too many bins", out.graphicError = true;
    }

    void stacked() {
        Segments open(l), closed(l);
        const size_t n = static_cast<size_t>(categoryCount());
        // t is the running total of each category, while lo and hi hold the lowest and highest
        // total reached, starting from the base at zero.
        std::vector<double> t(n, 0.0), lo(n, 0.0), hi(n, 0.0);
        for (size_t i = 0; i < entries().size(); ++i) {
            const KRPivotSeries& s = entries()[i];
            const int64_t e = static_cast<int64_t>(i);
            Segments fill(l);
            if (usable(s))
                for (int64_t c = s.minIndex; c < s.maxIndex; ++c) {
                    const double v = at(s.numbers, c);
                    if (!std::isfinite(v)) continue;
                    const size_t k = static_cast<size_t>(c);
                    const double L = l.left(e, c), R = L + l.B;
                    if (e == 0) closed.segment({{L, 0}, {R, 0}});
                    // Negative values step back from the current total rather than stacking below
                    // zero: 5 and then -2 draw one box from 0 to 5 and another from 5 to 3. A
                    // non-finite value was skipped above and leaves the total as it was.
                    t[k] += v;
                    if (v != 0) {
                        fill.segment({{L, t[k] - v}, {L, t[k]}, {R, t[k]}, {R, t[k] - v}, {L, t[k] - v}});
                        hit(e, c, L, R, t[k] - v, t[k]);
                        if (l.gap != 0) {
                            open.segment({{L, t[k] - v}, {L, t[k]}, {R, t[k]}, {R, t[k] - v}, {L, t[k] - v}});
                            closed.segment({{L, t[k] - v}, {L, t[k]}, {R, t[k]}, {R, t[k] - v}, {L, t[k] - v}});
                        } else {
                            // Without a shift the boxes share their sides, so only the top edge is
                            // added here; the sides follow once per category after all series are
                            // summed.
                            open.segment({{L, t[k]}, {R, t[k]}});
                            closed.segment({{L, t[k]}, {R, t[k]}});
                        }
                    }
                    errorBar(s, c, L + l.B / 2, t[k]);
                    lo[k] = std::min(lo[k], t[k]), hi[k] = std::max(hi[k], t[k]);
                }
            out.areas.push_back(fill.array());
        }
        if (l.gap == 0)
            for (size_t k = 0; k < n; ++k) {
                // The totals never left zero, so there is no side to draw. Otherwise the sides run
                // from lo to hi, and since B equals W at gap 0 they meet the ends of the top
                // edges.
                if (lo[k] == hi[k]) continue;
                const double p = l.position(static_cast<int64_t>(k));
                for (Segments* s : {&open, &closed}) {
                    s->segment({{p - l.W / 2, lo[k]}, {p - l.W / 2, hi[k]}});
                    s->segment({{p + l.W / 2, hi[k]}, {p + l.W / 2, lo[k]}});
                }
            }
        out.outline = open.array(), out.outlineClosed = closed.array();
    }

    void areas() {
        Segments open(l), closed(l);
        std::vector<double> t(static_cast<size_t>(categoryCount()), 0.0);
        int64_t running = 0;
        bool refused = false;
        for (size_t i = 0; i < entries().size(); ++i) {
            const KRPivotSeries& s = entries()[i];
            const int64_t e = static_cast<int64_t>(i);
            Segments fill(l);
            if (usable(s)) {
                const int64_t n = s.maxIndex - s.minIndex;
                running += n;
                if (refused || n > KRPivotLayout::kMostAreaSlots || running > KRPivotLayout::kMostSlots) {
                    if (!refused)
                        out.explanation = "Too many bins - " + VQNumberFormatter::convertToLocalizedCount(running) +
                                          ".  Maximum is " + VQNumberFormatter::convertToLocalizedCount(KRPivotLayout::kMostSlots);
                    refused = true;
                } else {
                    // Saved before the loop below raises the totals, because the polygon must end
                    // on the point where it began. The fill runs back along the old totals from
                    // right to left, then forward along the new ones.
                    const double firstValue = t[static_cast<size_t>(s.maxIndex - 1)];
                    for (int64_t c = s.maxIndex - 1; c >= s.minIndex; --c) fill.add(l.position(c), t[static_cast<size_t>(c)]);
                    for (int64_t c = s.minIndex; c < s.maxIndex; ++c) {
                        double v = at(s.numbers, c);
                        // A missing value counts as zero here, so the band narrows to nothing at
                        // that category instead of breaking the polygon.
                        if (!std::isfinite(v)) v = 0;
                        double& total = t[static_cast<size_t>(c)];
                        total += v;
                        fill.add(l.position(c), total);
                        open.add(l.position(c), total);
                        closed.add(l.position(c), total);
                        // Error bars are shifted per series so that they do not all fall on one
                        // line: with W = 0.8, three series and a gap of 0.1, B is 0.6 and they
                        // stand at -0.1, 0 and 0.1 from the category.
                        if (v != 0)
                            errorBar(s, c, l.position(c) - l.W / 2 + static_cast<double>(e) * l.gap + l.B / 2, total);
                    }
                    fill.add(l.position(s.maxIndex - 1), firstValue);
                    fill.close(), open.close(), closed.close();
                }
            }
            out.areas.push_back(fill.array());
        }
        out.outline = open.array(), out.outlineClosed = closed.array();
    }
};

}  // namespace

KRPivotShapes KRPivotBuildShapes(const KRPivotGeometryInput& input) {
    Builder b(input);
    if (!input.data) return std::move(b.out);
    switch (input.layout.kind) {
        case KRPivotBarKind::Grouped: b.grouped(); break;
        case KRPivotBarKind::Stacked: b.stacked(); break;
        case KRPivotBarKind::Areas: b.areas(); break;
    }
    // Separate outlines are kept only when there is one for each fill, so a single index serves
    // both lists.
    if (b.out.outlines && b.out.outlines->size() != b.out.areas.size()) b.out.outlines.reset(), b.out.outlinesClosed.reset();
    b.out.errors = b.errors.array();
    // The move is written out because a member of a local object is not moved implicitly on
    // return, and the arrays would be copied.
    return std::move(b.out);
}
