// The bar geometry from row arrays: slot widths and offsets, stair runs,
// outlines, fill groups, error-bar ends and the ranges, as tables of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/Graphs/Commands/Bars/KRBarsGeometry.h"

namespace {

// Row arrays written out by hand go into KRBarsGeometry::build, and the numbers that come out are
// compared in data units, with no command, graph or drawing involved. Columns owns the numbers and
// flags, and its rows() hands out a KRBarsRows that only points into them, so a Columns object has
// to outlive every build made from its rows. Tests adjust the returned rows before building.
// segments() unpacks the packed plot arrays of the result into point lists that can be compared
// directly.
const double NaN = std::nan("");

// Row arrays the cases fill; all included unless a flag says otherwise.
struct Columns {
    // Location and value are needed for a row to exist. An empty start, width, low or high stands
    // for a column that was not chosen.
    std::vector<double> location, value, start, width, low, high;
    std::vector<char> locationIn, valueIn, widthIn;
    std::vector<char> mask;

    // Borrows the memory of both vectors. They must stay alive and must not be resized while the
    // array is in use, which is why the flags are members and not temporaries.
    static KRBarsArray of(const std::vector<double>& v, const std::vector<char>& in) {
        KRBarsArray a;
        a.numbers = v.data();
        a.length = static_cast<int64_t>(v.size());
        a.included = in.data();
        a.flagsLength = static_cast<int64_t>(in.size());
        return a;
    }
    // Empty flags mean that all rows are included, so a case only spells out flags when it
    // excludes something.
    static std::vector<char> all(const std::vector<double>& v, const std::vector<char>& in) {
        return in.empty() ? std::vector<char>(v.size(), 1) : in;
    }
    // Fills the flag members and returns pointers into this object. Calling it again or changing a
    // vector afterwards can invalidate rows handed out earlier.
    KRBarsRows rows() {
        locationIn = all(location, locationIn);
        valueIn = all(value, valueIn);
        KRBarsRows r;
        // A row needs both a location and a value, so the shorter of the two columns sets the
        // count.
        r.count = static_cast<int64_t>(std::min(location.size(), value.size()));
        r.location = of(location, locationIn);
        r.value = of(value, valueIn);
        // The assignment inside the call stores the flags in a member and passes that member on. A
        // temporary vector would be gone after this statement and leave a dangling pointer.
        if (!start.empty()) r.start = of(start, startIn = std::vector<char>(start.size(), 1));
        if (!width.empty()) r.width = of(width, widthIn = all(width, widthIn));
        if (!mask.empty()) {
            r.mask = mask.data();
            r.maskLength = static_cast<int64_t>(mask.size());
        }
        if (!low.empty()) r.lowError = of(low, lowIn = std::vector<char>(low.size(), 1));
        if (!high.empty()) r.highError = of(high, highIn = std::vector<char>(high.size(), 1));
        // One side is enough to ask for error bars; the side without a column keeps its default
        // array.
        r.errorBars = !low.empty() || !high.empty();
        return r;
    }
    std::vector<char> startIn, lowIn, highIn;
};

// The segments of a Plot1D array as point lists.
std::vector<std::vector<std::pair<double, double>>> segments(const DoubleArray& a) {
    std::vector<std::vector<std::pair<double, double>>> out;
    if (a.IsEmpty()) return out;
    const double* p = a.Pointer();
    // Each segment starts with a header pair whose second number is the count k of points, and the
    // k points follow. A bar of 4 points thus takes 5 pairs, and the next header is at h + 5. The
    // first number of the header is not needed here.
    for (long h = 0; h < a.n();) {
        const long k = static_cast<long>(p[2 * h + 1]);
        std::vector<std::pair<double, double>> s;
        for (long i = 1; i <= k; ++i) s.push_back({p[2 * (h + i)], p[2 * (h + i) + 1]});
        out.push_back(s);
        h += k + 1;
    }
    return out;
}

TEST(KRBarsGeometry, SlotWidthsComeFromTheWidthColumnTheWidthValueOrTheSpacing) {
    struct Case {
        const char* what;
        std::vector<double> locations, widths;
        std::optional<double> widthValue;
        double spaced, offset;
        std::vector<std::pair<double, double>> edges;
    };
    // An edge is location + offset ± width / 2. With locations 1, 3 and 3.5 the smallest spacing
    // is 0.5, the width 0.5 * 0.9 = 0.45, and the first bar runs from 0.775 to 1.225. The grouped
    // case has width 0.45 and centre 1 - 0.225, so it runs from 0.55 to 1. A width of -1 at 2
    // swaps the sides: left 2.5, right 1.5. An offset that is not a number acts as 0.
    const Case cases[] = {
        {"one row: a slot of 1", {5}, {}, std::nullopt, 0.9, 0, {{4.55, 5.45}}},
        {"all at one location: a slot of 1", {2, 2}, {}, std::nullopt, 0.9, 0, {{1.55, 2.45}, {1.55, 2.45}}},
        {"the spacing of 1, 2, 3", {1, 2, 3}, {}, std::nullopt, 0.9, 0, {{0.55, 1.45}, {1.55, 2.45}, {2.55, 3.45}}},
        {"the smallest spacing of 1, 3, 3.5", {1, 3, 3.5}, {}, std::nullopt, 0.9, 0,
         {{0.775, 1.225}, {2.775, 3.225}, {3.275, 3.725}}},
        {"a converted grouped type: share 0.9/2, shift -width/2", {1, 2}, {}, std::nullopt, 0.45, -0.225,
         {{0.55, 1.0}, {1.55, 2.0}}},
        {"a width value", {1, 2}, {}, 0.5, 1, 0, {{0.75, 1.25}, {1.75, 2.25}}},
        {"a negative width value falls back on the spacing", {1, 2}, {}, -1, 1, 0, {{0.5, 1.5}, {1.5, 2.5}}},
        {"a width column, negative widths reversed", {1, 2}, {2, -1}, std::nullopt, 1, 0, {{0, 2}, {2.5, 1.5}}},
        {"a share that is not a number acts as 0.9", {1, 2}, {}, std::nullopt, NaN, NaN, {{0.55, 1.45}, {1.55, 2.45}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Columns cols;
        cols.location = c.locations;
        // The height plays no part in the widths; any finite value gives every row a bar.
        cols.value = std::vector<double>(c.locations.size(), 3);
        cols.width = c.widths;
        KRBarsRows rows = cols.rows();
        rows.widthValue = c.widthValue;
        rows.spacedBarWidth = c.spaced;
        rows.barOffset = c.offset;
        const KRBarsGeometry g = KRBarsGeometry::build(rows);
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(g.left.size(), c.edges.size());
        for (size_t i = 0; i < c.edges.size(); ++i) {
            EXPECT_NEAR(g.left[i], c.edges[i].first, 1e-12) << i;
            EXPECT_NEAR(g.right[i], c.edges[i].second, 1e-12) << i;
        }
    }
}

TEST(KRBarsGeometry, RowsThatCannotBeDrawnGetNoBarAndDoNotCountForTheSpacing) {
    Columns cols;
    // Every row except row 1 fails for a single reason: row 0 lies at 0 on a logarithmic axis, row
    // 2 has no value, row 3 is excluded by its flag, row 4 is masked and row 5 has no location.
    cols.location = {0, 1, 2, 3, 4, NaN};
    cols.value = {1, 1, NaN, 1, 1, 1};
    cols.valueIn = {1, 1, 1, 0, 1, 1};
    cols.mask = {1, 1, 1, 1, 0, 1};
    KRBarsRows rows = cols.rows();
    rows.locationLinear = false;  // the row at 0 is not locatable
    const KRBarsGeometry g = KRBarsGeometry::build(rows);
    // barRow holds the index of the source row for each bar, so the one remaining bar reports row
    // 1 although it is the first bar.
    EXPECT_EQ(g.barRow, (std::vector<int32_t>{1})) << "not a number, excluded by the column, masked";
    EXPECT_EQ(g.spacing, 1) << "locations 1 to 4 count, 0 does not on a logarithmic axis";
    EXPECT_NEAR(g.left[0], 0.55, 1e-12);
}

TEST(KRBarsGeometry, TheOutlineHasOneSegmentPerBarAndAFlatLineForAnEmptyBar) {
    for (bool bottom : {false, true}) {
        Columns cols;
        cols.location = {1, 2};
        cols.value = {3, 0};
        KRBarsRows rows = cols.rows();
        rows.spacedBarWidth = 1;
        rows.includeBottom = bottom;
        const KRBarsGeometry g = KRBarsGeometry::build(rows);
        const auto s = segments(g.outline);
        ASSERT_EQ(s.size(), 2u);
        // The path goes up the left side, across the top and down the right side. It stays open at
        // the base unless the bottom is included, which adds the starting point again.
        std::vector<std::pair<double, double>> bar{{0.5, 0}, {0.5, 3}, {1.5, 3}, {1.5, 0}};
        std::vector<std::pair<double, double>> flat{{1.5, 0}, {2.5, 0}};
        // The comma joins both additions under the one condition: the bar and the flat line are
        // closed in the same way.
        if (bottom) bar.push_back({0.5, 0}), flat.push_back({1.5, 0});
        EXPECT_EQ(s[0], bar);
        EXPECT_EQ(s[1], flat);
        EXPECT_EQ(segments(g.plainFill).size(), 1u) << "the empty bar has no fill shape";
        // The empty bar keeps its label, so the label rows can be more than the fill shapes.
        EXPECT_EQ(g.labelRow, (std::vector<int32_t>{0, 1}));
    }
}

TEST(KRBarsGeometry, BarsAlongYStoreTheValueAsX) {
    Columns cols;
    cols.location = {1};
    cols.value = {4};
    KRBarsRows rows = cols.rows();
    rows.alongX = false;
    rows.spacedBarWidth = 1;
    const KRBarsGeometry g = KRBarsGeometry::build(rows);
    // The points are those of an upright bar with the coordinates swapped: values 0 to 4 become x,
    // and the slot 1 ± 0.5 becomes y.
    EXPECT_EQ(segments(g.outline)[0], (std::vector<std::pair<double, double>>{{0, 0.5}, {4, 0.5}, {4, 1.5}, {0, 1.5}}));
    EXPECT_EQ(g.labelX, (std::vector<double>{4}));
    EXPECT_EQ(g.labelY, (std::vector<double>{1}));
    // The value range includes the start of the bar at 0 and not just its value of 4, while the
    // location range reaches to the edge of the slot at 0.5.
    EXPECT_EQ(g.valueRange.minR, 0);
    EXPECT_EQ(g.valueRange.maxR, 4);
    EXPECT_EQ(g.locationRange.minR, 0.5);
}

TEST(KRBarsGeometry, StairsFormRunsOfTouchingStepsAndNeedTwoLocations) {
    struct Case {
        std::vector<double> locations;
        bool bottom;
        std::vector<std::vector<std::pair<double, double>>> outline;
    };
    // Stairs take their step width from the spacing, so one distinct location gives none. For 1, 2
    // and 4 the smallest spacing is 1: the steps at 1 and 2 meet at 1.5 and form one run, but the
    // next step begins at 3.5, after 2.5, and starts a new one. With the bottom included the path
    // returns along the base through every step edge.
    const Case cases[] = {
        {{1}, false, {}},
        {{2, 2}, false, {}},
        {{1, 2, 4},
         false,
         {{{0.5, 0}, {0.5, 1}, {1.5, 1}, {1.5, 2}, {2.5, 2}, {2.5, 0}}, {{3.5, 0}, {3.5, 4}, {4.5, 4}, {4.5, 0}}}},
        {{1, 2},
         true,
         {{{0.5, 0}, {0.5, 1}, {1.5, 1}, {1.5, 2}, {2.5, 2}, {2.5, 0}, {1.5, 0}, {0.5, 0}}}},
    };
    for (const Case& c : cases) {
        Columns cols;
        cols.location = c.locations;
        // Using the locations as values makes each height tell which step it belongs to.
        cols.value = c.locations;
        KRBarsRows rows = cols.rows();
        rows.stairs = true;
        rows.includeBottom = c.bottom;
        const KRBarsGeometry g = KRBarsGeometry::build(rows);
        EXPECT_EQ(segments(g.outline), c.outline) << c.locations.size() << " locations";
        // Labels follow the stairs: one per row when there are steps, none when no step could be
        // formed.
        EXPECT_EQ(g.labelRow.size(), c.outline.empty() ? 0u : c.locations.size());
    }
}

TEST(KRBarsGeometry, ALogarithmicValueAxisStartsAtZeroAndRangesOverThePositiveValues) {
    Columns cols;
    cols.location = {1, 2, 3};
    cols.value = {0.5, 8, -1};
    KRBarsRows rows = cols.rows();
    rows.valueLinear = false;
    const KRBarsGeometry g = KRBarsGeometry::build(rows);
    // The row with -1 has no place on a logarithmic axis and gets no bar.
    EXPECT_EQ(g.barRow, (std::vector<int32_t>{0, 1}));
    // The outline still starts at 0, but the range must not contain 0 on this axis, so its lower
    // end is the smallest positive value, 0.5.
    EXPECT_EQ(segments(g.outline)[0].front().second, 0);
    EXPECT_EQ(g.valueRange.minR, 0.5);
    EXPECT_EQ(g.valueRange.maxR, 8);
}

TEST(KRBarsGeometry, FillsGoToThePlotOfTheirColourOrSign) {
    // Negative and positive: a bar below its start in entry 0, both entries present.
    Columns cols;
    cols.location = {1, 2};
    cols.value = {3, -2};
    KRBarsRows rows = cols.rows();
    rows.fill = KRBarsFill::NegPos;
    KRBarsGeometry g = KRBarsGeometry::build(rows);
    ASSERT_EQ(g.groupFills.size(), 2u);
    EXPECT_EQ(segments(g.groupFills[0]).size(), 1u);
    EXPECT_EQ(segments(g.groupFills[1]).size(), 1u);
    // The second point of the shape is the first one at the value, so -2 shows that the bar below
    // its start went into entry 0.
    EXPECT_EQ(segments(g.groupFills[0])[0][1].second, -2);
    EXPECT_TRUE(g.plainFill.IsEmpty());

    // A colour scheme: rows that match no colour are outlined but not filled.
    rows.fill = KRBarsFill::Scheme;
    rows.colorCount = 3;
    // One colour number per row: the first row goes to entry 2, the third of three. The -1 of the
    // second row matches no colour, so it appears in the outline only.
    rows.colorNumbers = {2, -1};
    g = KRBarsGeometry::build(rows);
    ASSERT_EQ(g.groupFills.size(), 3u);
    EXPECT_TRUE(g.groupFills[0].IsEmpty());
    EXPECT_EQ(segments(g.groupFills[2]).size(), 1u);
    EXPECT_EQ(segments(g.outline).size(), 2u);

    // Stairs with colour numbers 0, 0, 1: one piece over the first two, one over the third.
    Columns stairs;
    stairs.location = {1, 2, 3};
    stairs.value = {1, 2, 3};
    // These rows replace the earlier ones completely and point into the new columns, so the fill
    // settings have to be made again.
    rows = stairs.rows();
    rows.stairs = true;
    rows.fill = KRBarsFill::Scheme;
    rows.colorCount = 2;
    // Neighbouring steps of equal colour join into one closed shape of 8 points, without an edge
    // between them at 1.5. The third step stands alone as a rectangle: 4 corners and the return to
    // the first, 5 points.
    rows.colorNumbers = {0, 0, 1};
    g = KRBarsGeometry::build(rows);
    const auto first = segments(g.groupFills[0]), second = segments(g.groupFills[1]);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (std::vector<std::pair<double, double>>{
                            {0.5, 0}, {0.5, 1}, {1.5, 1}, {1.5, 2}, {2.5, 2}, {2.5, 0}, {1.5, 0}, {0.5, 0}}));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].size(), 5u);

    // A colour ramp: one rectangle per stair, each with its value; no value, no entry.
    rows.fill = KRBarsFill::Ramp;
    // Rows without a ramp value are left out, not stored as empty entries. Entry 1 therefore
    // belongs to row 2, at location 3 with height 3, and entries cannot be indexed by row.
    rows.rampValues = {10, NaN, 30};
    g = KRBarsGeometry::build(rows);
    ASSERT_EQ(g.rampFills.size(), 2u);
    EXPECT_EQ(g.rampFills[0].value, 10);
    EXPECT_EQ(g.rampFills[1].value, 30);
    EXPECT_EQ(segments(g.rampFills[1].plot)[0],
              (std::vector<std::pair<double, double>>{{2.5, 0}, {3.5, 0}, {3.5, 3}, {2.5, 3}, {2.5, 0}}));
}

TEST(KRBarsGeometry, ErrorBarsTakeTheAbsoluteAmountsAndTheirRange) {
    struct Case {
        const char* what;
        std::vector<double> low, high;
        bool valueLinear;
        std::vector<double> column;  // location, value, low end, high end
        char type;
        double rangeLow, rangeHigh;
    };
    // The type tells which ends exist: 1 for low, 2 for high, 3 for both. A missing end is stored
    // as the value itself but stays out of the range, so 2 with only a low amount of 0.5 gives a
    // range of 1.5 to 1.5. On the logarithmic axis the low end 2 - 3 = -1 is still stored, but
    // only 3 counts for the range.
    const Case cases[] = {
        {"one column for both sides", {0.5}, {0.5}, true, {1, 2, 1.5, 2.5}, 3, 1.5, 2.5},
        {"only the low side", {0.5}, {}, true, {1, 2, 1.5, 2}, 1, 1.5, 1.5},
        {"a negative amount counts as its size", {}, {-1}, true, {1, 2, 2, 3}, 2, 3, 3},
        {"a low end below 0 on a logarithmic axis", {3}, {1}, false, {1, 2, -1, 3}, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Columns cols;
        cols.location = {1};
        cols.value = {2};
        cols.low = c.low;
        cols.high = c.high;
        KRBarsRows rows = cols.rows();
        rows.valueLinear = c.valueLinear;
        const KRBarsGeometry g = KRBarsGeometry::build(rows);
        ASSERT_EQ(g.errorBars.n(), 1);
        // The four numbers of the single column lie one after the other, in the order given in the
        // case table.
        for (long r = 0; r < 4; ++r) EXPECT_EQ(g.errorBars.Pointer()[r], c.column[size_t(r)]) << r;
        EXPECT_EQ(g.barTypes[0], c.type);
        EXPECT_EQ(g.barRange.minR, c.rangeLow);
        EXPECT_EQ(g.barRange.maxR, c.rangeHigh);
    }
}

TEST(KRBarsGeometry, ARowWithoutABarStillGetsItsErrorBarAtItsLocation) {
    Columns cols;
    // A single location is too few for stairs, so no step is formed. The error bar does not depend
    // on a step: it stands at location 7 and reaches up to 2 + 1 = 3.
    cols.location = {7};
    cols.value = {2};
    cols.high = {1};
    KRBarsRows rows = cols.rows();
    rows.stairs = true;
    const KRBarsGeometry g = KRBarsGeometry::build(rows);
    EXPECT_TRUE(g.left.empty());
    ASSERT_EQ(g.errorBars.n(), 1);
    EXPECT_EQ(g.errorBars.Pointer()[0], 7);
    EXPECT_EQ(g.errorBars.Pointer()[3], 3);
}

}  // namespace
