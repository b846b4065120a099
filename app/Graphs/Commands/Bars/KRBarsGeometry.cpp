/*
 * Turns the row arrays of a KRBarsRows into a KRBarsGeometry. The spacing of the locations is
 * found first, because default bar widths and stair edges depend on it. One pass over the rows
 * then fills the parallel vectors left, right and barRow, from which the outline, labels and fills
 * are made. Points are handled as (location, value) throughout, and Shapes swaps them when the
 * bars run the other way. Error bars come last, since they stand at the middle of the edges made
 * before.
 */
#include "app/Graphs/Commands/Bars/KRBarsGeometry.h"

#include <algorithm>
#include <cmath>

#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A Plot1D array written in the orientation of the bars.
class Shapes {
public:
    explicit Shapes(bool alongX) : alongX_(alongX) {}
    void add(double location, double value) {
        if (alongX_) out_.add(location, value);
        else out_.add(value, location);
    }
    void close() { out_.close(); }
    DoubleArray array() { return out_.array(); }

private:
    bool alongX_;
    Plot1DArrayBuilder out_;
};

// The extent of the outline's finite points along the location and value axes.
struct Extent {
    // lo above hi means empty, so range() answers invalid until the first widen() sets both ends.
    double lo = kInf, hi = -kInf;
    void widen(double v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    VQBoundingRange range() const { return lo <= hi ? VQBoundingRangeCreate(lo, hi) : VQBoundingRangeCreateInvalid(); }
};

// Serves one build: it refers to the caller's rows without copying them, and build() moves the
// result out of G.
class Builder {
public:
    explicit Builder(const KRBarsRows& rows) : R(rows), outline_(rows.alongX), plain_(rows.alongX) {}
    KRBarsGeometry build();

private:
    // A row past the end of the start column gives NaN here, which valid() turns away.
    double startOf(int64_t r) const { return R.start ? R.start->at(r) : R.startConstant; }
    bool startIncludes(int64_t r) const { return !R.start || R.start->includes(r); }
    bool locatable(int64_t r) const;
    bool valid(int64_t r) const;
    void findSpacing();
    void makeBars();
    void makeStairs();
    // The start value as drawn: on a logarithmic value axis not above 0 is 0.
    double drawnStart(int64_t r) const {
        const double f = startOf(r);
        return !R.valueLinear && !(f > 0) ? 0 : f;
    }
    // Keeps the range for a logarithmic value axis apart from values_, which also takes in starts
    // drawn at 0. Bars from 0 to 10 and from 0 to 100 give 10 to 100 here.
    void widenLog(double f, double v) {
        if (R.valueLinear) return;
        if (f > 0) logValues_.widen(f);
        logValues_.widen(v);
    }
    // A point that is not finite still goes into the outline but leaves both ranges alone.
    void point(double location, double value) {
        outline_.add(location, value);
        if (std::isfinite(location) && std::isfinite(value)) {
            locations_.widen(location);
            values_.widen(value);
        }
    }
    // The anchor is the middle of the bar along the location axis and its value along the other.
    // The three label vectors must grow together, as they share an index.
    void label(double lo, double hi, double v, int32_t row) {
        const double c = (lo + hi) / 2;
        G.labelX.push_back(R.alongX ? c : v);
        G.labelY.push_back(R.alongX ? v : c);
        G.labelRow.push_back(row);
    }
    Shapes& groupPlot(size_t i) { return groups_[i]; }
    void barFill(int64_t k, double lo, double hi, double f, double v);
    void stairFills();
    void stairPiece(size_t s, size_t e, Shapes& into);
    // Edges computed from different locations can differ by rounding, hence the tolerance: with a
    // spacing of 0.5, a gap below 0.00005 still touches. The test follows row order, so steps at
    // locations 3, 2, 1 do not join.
    bool touches(size_t a, size_t b) const {
        return std::fabs(G.right[a] - G.left[b]) < G.spacing * 0.0001;
    }
    void errorBars();

    const KRBarsRows& R;
    KRBarsGeometry G;
    Shapes outline_, plain_;
    std::vector<Shapes> groups_;
    Extent locations_, values_, logValues_;
    int64_t locatableCount_ = 0;
};

// Decides which rows count for the spacing. Mask, value and the location's include flag are left
// out on purpose of the test: with locations 1, 2, 3 and the middle row masked, the spacing stays
// 1 and the bars keep their width.
bool Builder::locatable(int64_t r) const {
    const double c = R.location.at(r);
    return std::isfinite(c) && startIncludes(r) && (R.locationLinear || c > 0);
}

// Decides which rows are drawn. On a logarithmic axis the value must be above 0 but the start need
// not be, since drawnStart() puts such a start at 0.
bool Builder::valid(int64_t r) const {
    if (!locatable(r) || !R.location.includes(r) || !R.value.includes(r)) return false;
    const double v = R.value.at(r), f = startOf(r);
    if (!std::isfinite(v) || !std::isfinite(f)) return false;
    if (R.mask && (r >= R.maskLength || R.mask[r] == 0)) return false;
    return R.valueLinear || v > 0;
}

// Finds the smallest positive gap between sorted locations. Locations 5, 1, 3, 3 sort to 1, 3, 3,
// 5 with gaps 2, 0, 2, so the spacing is 2; the duplicate is passed over. NaN must stay out, as it
// would break the sort's ordering.
void Builder::findSpacing() {
    std::vector<double> at;
    at.reserve(static_cast<size_t>(R.count));
    for (int64_t r = 0; r < R.count; ++r)
        if (locatable(r)) at.push_back(R.location.at(r));
    locatableCount_ = static_cast<int64_t>(at.size());
    std::sort(at.begin(), at.end());
    double best = kInf;
    for (size_t i = 1; i < at.size(); ++i) {
        const double d = at[i] - at[i - 1];
        if (d > 0) best = std::min(best, d);
    }
    G.spacing = std::isfinite(best) ? best : 0;
}

KRBarsGeometry Builder::build() {
    findSpacing();
    // The group plots must exist before the bars are made, because the fills index into them. A
    // negative colour count makes none.
    if (R.fill == KRBarsFill::Scheme) groups_.assign(static_cast<size_t>(std::max<int64_t>(R.colorCount, 0)), Shapes(R.alongX));
    if (R.fill == KRBarsFill::NegPos) groups_.assign(2, Shapes(R.alongX));
    if (R.stairs) makeStairs();
    else makeBars();

    G.outline = outline_.array();
    G.plainFill = plain_.array();
    for (Shapes& s : groups_) G.groupFills.push_back(s.array());
    G.locationRange = locations_.range();
    G.valueRange = R.valueLinear ? values_.range() : logValues_.range();
    if (R.errorBars) errorBars();
    return std::move(G);
}

void Builder::makeBars() {
    // A single location, or several equal ones, gives no spacing, and the bars are then 1 wide.
    double w = G.spacing > 0 && locatableCount_ >= 2 ? G.spacing : 1;
    if (!R.width && R.widthValue && std::isfinite(*R.widthValue) && *R.widthValue >= 0) w = *R.widthValue;
    for (int64_t r = 0; r < R.count; ++r) {
        if (!valid(r)) continue;
        double width = w;
        if (R.width) {
            // With a width column, a row lacking a usable width gets no bar at all; it does not
            // fall back to w.
            if (!R.width->includes(r) || !std::isfinite(R.width->at(r))) continue;
            width = R.width->at(r);
        }
        const double c = R.location.at(r);
        G.left.push_back(c - width / 2);
        G.right.push_back(c + width / 2);
        G.barRow.push_back(static_cast<int32_t>(r));
    }
    const double s = R.spacedBarWidth;
    const double o = std::isfinite(R.barOffset) ? R.barOffset : 0;
    // The share of the width cut from each side. A bar 2 wide with a fraction of 0.9 loses 0.1 at
    // both ends and is drawn 1.8 wide. The literal is what (1 - 0.9) / 2 gives in doubles.
    const double g = std::isfinite(s) ? (1 - s) / 2 : 0.04999999999999999;
    for (size_t k = 0; k < G.left.size(); ++k) {
        // Taken before either edge moves, so both sides shrink by the same amount; the offset then
        // shifts the whole bar.
        const double d = (G.right[k] - G.left[k]) * g;
        G.left[k] = G.left[k] + d + o;
        G.right[k] = G.right[k] - d + o;
    }
    for (size_t k = 0; k < G.left.size(); ++k) {
        const double lo = G.left[k], hi = G.right[k];
        // Such a bar is not drawn but keeps its place in left, right and barRow, so the indices
        // still agree.
        if (!std::isfinite(lo) || !std::isfinite(hi)) continue;
        const int32_t r = G.barRow[k];
        const double v = R.value.at(r), f = drawnStart(r);
        widenLog(f, v);
        label(lo, hi, v, r);
        point(lo, f);
        // A bar whose value equals its start is a flat line, so the two points that would repeat
        // are left out. A bar from 0 to 3 gives (lo, 0), (lo, 3), (hi, 3), (hi, 0).
        if (v != f) point(lo, v);
        point(hi, v);
        if (v != f) point(hi, f);
        if (R.includeBottom) point(lo, f);
        outline_.close();
        barFill(static_cast<int64_t>(k), lo, hi, f, v);
    }
}

// Fill rectangles are closed whether or not the outline includes its bottom, and a bar of no
// height gets none.
void Builder::barFill(int64_t k, double lo, double hi, double f, double v) {
    const int32_t r = G.barRow[static_cast<size_t>(k)];
    auto rectangle = [&](Shapes& into) {
        into.add(lo, f);
        into.add(lo, v);
        into.add(hi, v);
        into.add(hi, f);
        into.add(lo, f);
        into.close();
    };
    switch (R.fill) {
        case KRBarsFill::Plain:
            if (v != f) rectangle(plain_);
            break;
        case KRBarsFill::NegPos:
            if (v != f) rectangle(groupPlot(f <= v ? 1 : 0));
            break;
        case KRBarsFill::Scheme: {
            // Rows beyond the colour numbers count as -1, and a number outside the groups is
            // likewise left unfilled.
            const int32_t c = static_cast<size_t>(r) < R.colorNumbers.size() ? R.colorNumbers[static_cast<size_t>(r)] : -1;
            if (v != f && c >= 0 && static_cast<size_t>(c) < groups_.size()) rectangle(groupPlot(static_cast<size_t>(c)));
            break;
        }
        case KRBarsFill::Ramp: {
            const double value = static_cast<size_t>(r) < R.rampValues.size() ? R.rampValues[static_cast<size_t>(r)]
                                                                                : std::nan("");
            if (!std::isfinite(value)) break;
            Shapes own(R.alongX);
            // A flat bar still gets its ramp entry, only without a rectangle in it.
            if (v != f) rectangle(own);
            G.rampFills.push_back({value, own.array()});
            break;
        }
    }
}

void Builder::makeStairs() {
    // Stairs take their width from the spacing, so without one nothing is drawn and left stays
    // empty, a case errorBars() handles separately.
    if (locatableCount_ < 2 || !(G.spacing > 0)) return;
    for (int64_t r = 0; r < R.count; ++r) {
        if (!valid(r)) continue;
        const double c = R.location.at(r);
        G.left.push_back(c - G.spacing / 2);
        G.right.push_back(c + G.spacing / 2);
        G.barRow.push_back(static_cast<int32_t>(r));
    }
    const size_t n = G.left.size();
    for (size_t s = 0; s < n;) {
        // s to e, both included, is a run of touching steps that shares one outline; a gap starts
        // the next run.
        size_t e = s;
        while (e + 1 < n && touches(e, e + 1)) ++e;
        point(G.left[s], drawnStart(G.barRow[s]));
        for (size_t j = s; j <= e; ++j) {
            const int32_t r = G.barRow[j];
            const double v = R.value.at(r);
            // Touching steps share an edge, so going from one value to the next draws the riser
            // between them.
            point(G.left[j], v);
            point(G.right[j], v);
            label(G.left[j], G.right[j], v, r);
            widenLog(drawnStart(r), v);
        }
        if (R.includeBottom) {
            // The bottom is walked back from right to left, remembering the last point to avoid
            // writing it twice. Steps at 1 and 2 with values 3 and 5 from 0 go up to (2.5, 5),
            // then back through (2.5, 0), (1.5, 0) and (0.5, 0), with (1.5, 0) written once.
            double lastLoc = G.right[e], lastVal = R.value.at(G.barRow[e]);
            // The test comes before the decrement, so the unsigned j can reach s even when s is 0.
            for (size_t j = e + 1; j-- > s;) {
                const double f = drawnStart(G.barRow[j]);
                if (!(G.right[j] == lastLoc && f == lastVal)) point(G.right[j], f);
                point(G.left[j], f);
                lastLoc = G.left[j];
                lastVal = f;
            }
        } else {
            point(G.right[e], drawnStart(G.barRow[e]));
        }
        outline_.close();
        s = e + 1;
    }
    stairFills();
}

// Traces steps s to e like the outline with its bottom, but adds straight to the given shape, so
// fills do not widen the ranges.
void Builder::stairPiece(size_t s, size_t e, Shapes& into) {
    into.add(G.left[s], drawnStart(G.barRow[s]));
    double lastLoc = 0, lastVal = 0;
    for (size_t j = s; j <= e; ++j) {
        const double v = R.value.at(G.barRow[j]);
        into.add(G.left[j], v);
        into.add(G.right[j], v);
        lastLoc = G.right[j];
        lastVal = v;
    }
    for (size_t j = e + 1; j-- > s;) {
        const double f = drawnStart(G.barRow[j]);
        if (!(G.right[j] == lastLoc && f == lastVal)) into.add(G.right[j], f);
        into.add(G.left[j], f);
        lastLoc = G.left[j];
        lastVal = f;
    }
    into.close();
}

void Builder::stairFills() {
    const size_t n = G.left.size();
    // Each step has its own ramp value, so steps are not joined here as they are for the other
    // fills.
    if (R.fill == KRBarsFill::Ramp) {
        for (size_t j = 0; j < n; ++j) {
            const int32_t r = G.barRow[j];
            const double value = static_cast<size_t>(r) < R.rampValues.size() ? R.rampValues[static_cast<size_t>(r)]
                                                                                : std::nan("");
            if (!std::isfinite(value)) continue;
            const double f = drawnStart(r), v = R.value.at(r);
            Shapes own(R.alongX);
            own.add(G.left[j], f);
            own.add(G.right[j], f);
            own.add(G.right[j], v);
            own.add(G.left[j], v);
            own.add(G.left[j], f);
            G.rampFills.push_back({value, own.array()});
        }
        return;
    }
    // The group a stair's shape goes to: its colour number, its sign, or the one plain plot.
    auto groupOf = [&](size_t j) -> int64_t {
        const int32_t r = G.barRow[j];
        if (R.fill == KRBarsFill::Scheme)
            return static_cast<size_t>(r) < R.colorNumbers.size() ? R.colorNumbers[static_cast<size_t>(r)] : -1;
        // A value equal to its start counts as positive.
        if (R.fill == KRBarsFill::NegPos) return startOf(r) <= R.value.at(r) ? 1 : 0;
        return 0;
    };
    // A piece ends at a gap or where the group changes: touching steps with values 2, 3, -1 from 0
    // make one positive piece of two steps and one negative piece of one.
    for (size_t s = 0; s < n;) {
        const int64_t group = groupOf(s);
        size_t e = s;
        while (e + 1 < n && touches(e, e + 1) && groupOf(e + 1) == group) ++e;
        if (R.fill == KRBarsFill::Plain) stairPiece(s, e, plain_);
        else if (group >= 0 && static_cast<size_t>(group) < groups_.size()) stairPiece(s, e, groupPlot(static_cast<size_t>(group)));
        s = e + 1;
    }
}

void Builder::errorBars() {
    G.errorBarsMade = true;
    // With both error columns the shorter one limits both sides; with neither, longest is 0 and no
    // error bar is made.
    int64_t m = R.count;
    for (const std::optional<KRBarsArray>& column : {R.lowError, R.highError})
        if (column) m = std::min(m, column->length);
    const int64_t lowLength = R.lowError ? std::min(m, R.lowError->length) : 0;
    const int64_t highLength = R.highError ? std::min(m, R.highError->length) : 0;
    const int64_t longest = std::max(lowLength, highLength);

    std::vector<double> columns;
    double lowest = kInf, highest = -kInf;
    auto consider = [&](int64_t r, double c) {
        const double v = R.value.at(r);
        // Both ends begin at the value, so a side without a usable error has no length. Value 10
        // with errors -2 and 3 gives 8, 13 and type 3.
        double low = v, high = v;
        char type = 0;
        if (r < lowLength && R.lowError->includes(r) && std::isfinite(v - std::fabs(R.lowError->at(r)))) {
            low = v - std::fabs(R.lowError->at(r));
            type |= 1;
            // On a logarithmic axis an end at or below 0 is still stored but kept out of the
            // range.
            if (R.valueLinear || low > 0) lowest = std::min(lowest, low);
        }
        if (r < highLength && R.highError->includes(r) && std::isfinite(v + std::fabs(R.highError->at(r)))) {
            high = v + std::fabs(R.highError->at(r));
            type |= 2;
            if (R.valueLinear || high > 0) highest = std::max(highest, high);
        }
        if (type == 0) return;
        // One column of the array, in location and value order whichever way the bars run;
        // barTypes must grow with it.
        columns.insert(columns.end(), {c, v, low, high});
        G.barTypes.push_back(type);
    };
    if (!G.left.empty()) {
        for (size_t k = 0; k < G.left.size(); ++k) {
            const int32_t r = G.barRow[k];
            // Using the middle of the edges lets the error bar follow the bar's offset: location 3
            // with offset 0.25 gives 3.25.
            const double c = (G.left[k] + G.right[k]) / 2, v = R.value.at(r);
            if (!R.location.includes(r) || !R.value.includes(r) || !std::isfinite(c)) continue;
            // The location is tested again because an offset can move the middle to 0 or below.
            if (!(R.valueLinear || v > 0) || !(R.locationLinear || c > 0) || r >= longest) continue;
            consider(r, c);
        }
    } else {
        // Without any bar edges, the error bars stand at the rows' own locations.
        for (int64_t r = 0; r < m; ++r)
            if (valid(r) && r < longest) consider(r, R.location.at(r));
    }
    if (!columns.empty()) {
        MutableDoubleArray a(4, static_cast<long>(columns.size() / 4), 1);
        std::copy(columns.begin(), columns.end(), a.Pointer());
        G.errorBars = a;
    }
    // When only one side has errors the other end is still infinite, so the range shrinks to a
    // single number. With neither it stays invalid.
    if (lowest <= highest) G.barRange = VQBoundingRangeCreate(lowest, highest);
    else if (std::isfinite(lowest)) G.barRange = VQBoundingRangeCreate(lowest, lowest);
    else if (std::isfinite(highest)) G.barRange = VQBoundingRangeCreate(highest, highest);
}

}  // namespace

KRBarsGeometry KRBarsGeometry::build(const KRBarsRows& rows) { return Builder(rows).build(); }
