// The statistics per cell of a pivot table, their spreads and margins, on
// small matrices made from group numbers; moments and quantiles against
// numpy and scipy.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "app/Graphs/Commands/Pivot/KRPivotMatrix.h"
#include "tests/app/Graphs/Commands/Pivot/KRPivotTestSupport.h"
#include "tests/shared/Support/Misc/PythonReference.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_pivot_statistics_test_file {

using namespace pivot_test;
using namespace KRPivotStatistics;
using Doubles = std::vector<double>;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Rows placed in cells by their row and column groups.
struct Table {
    // Cells are numbered with the row group running fastest: row group r and column group c meet
    // in cell r + K·c. The expected vectors below are written in this order.
    int64_t K, L;
    // Both lists have one entry per row of data and must be equally long, because matrix() takes
    // the row count from rowGroups alone. An entry of -1 puts the row in no group on that side.
    std::vector<int32_t> rowGroups, columnGroups;
    KRPivotMatrix matrix() const {
        const auto container = [](const std::vector<int32_t>& v) {
            auto c = VQIntArrayContainer::createArrayOfLength(int64_t(v.size()));
            std::copy(v.begin(), v.end(), c->mutableIntPointer());
            return c;
        };
        return KRPivotMatrix::build(container(rowGroups), container(columnGroups), int64_t(rowGroups.size()), K, L);
    }
};

KRPivotValueColumn numbers(const Doubles& values, std::vector<char> included = {}) {
    // An empty list of flags means that every row is included, so tests name flags only when they
    // exclude something.
    if (included.empty()) included.assign(values.size(), 1);
    KRPivotValueColumn c;
    c.rows = int64_t(values.size());
    c.numbers = viewOf(values);
    c.included = viewOf(included);
    return c;
}

// The values laid out by cell from the matrix's indices, or in one pass over the rows by its placement.
KRPivotValues run(const Table& t, const KRPivotValueColumn* column, Path path, int32_t tag, double p = 0.5,
                  bool byPlacement = false) {
    const KRPivotMatrix m = t.matrix();
    // Only the number path needs the values laid out. The other paths pass a null layout, and
    // byPlacement has no effect on them.
    std::optional<Layout> layout;
    if (path == Path::Number)
        layout = layOut(*column, m.indices->constIntPointer(), m.indices->length(), byPlacement ? m.placement.get() : nullptr);
    // The raw pointers belong to the containers held by m, so the matrix has to live until compute
    // returns.
    return compute(m.starts->constIntPointer(), m.indices->constIntPointer(), t.K, t.L, column, path, tag, p,
                   layout ? &*layout : nullptr);
}

double single(const Doubles& cell, int32_t tag, double p = 0.5, std::vector<char> included = {}) {
    // Every value goes to the one cell of a 1 × 1 table. An empty list still leaves that cell,
    // with no rows, which is how the empty cell is tested.
    Table t{1, 1, std::vector<int32_t>(cell.size(), 0), std::vector<int32_t>(cell.size(), 0)};
    const KRPivotValueColumn column = numbers(cell, std::move(included));
    return values(run(t, &column, Path::Number, tag, p).values).at(0);
}

struct Expected {
    int32_t tag;
    double value;
};

void expectTable(const Doubles& cell, const std::vector<Expected>& table, const std::string& what) {
    for (const Expected& e : table) {
        // A percentile is asked for at 0.9 and every other statistic gets 0.5, so expected
        // percentiles in the tables are 90% values.
        const double got = single(cell, e.tag, e.tag == kPercentile ? 0.9 : 0.5);
        // NaN equals nothing and the difference of two infinities is NaN, so both need a check of
        // their own. For the rest the tolerance is relative, but never below 1e-12, so that an
        // expected 0 can be met.
        if (std::isnan(e.value))
            EXPECT_TRUE(std::isnan(got)) << what << " tag " << e.tag << " gave " << got;
        else if (std::isinf(e.value))
            EXPECT_EQ(got, e.value) << what << " tag " << e.tag;
        else
            EXPECT_NEAR(got, e.value, 1e-12 * std::max(1.0, std::fabs(e.value))) << what << " tag " << e.tag;
    }
}

}  // namespace

TEST(KRPivotMatrix, RowsOfEachCell) {
    // Rows 1 and 4 are in no group on one side; cell (1, 0) stays empty.
    Table t{2, 2, {0, -1, 1, 0, 1, 0}, {1, 0, 1, 0, -1, 1}};
    const KRPivotMatrix m = t.matrix();
    const std::vector<int32_t> starts(m.starts->constIntPointer(), m.starts->constIntPointer() + m.starts->length());
    const std::vector<int32_t> rows(m.indices->constIntPointer(), m.indices->constIntPointer() + m.indices->length());
    // The rows of cell i run from starts[i] up to, but not including, starts[i + 1], so there is
    // one start more than there are cells. The repeated 1 is the empty cell (1, 0). Cell (0, 1) is
    // number 2 and holds rows 0 and 5 in rising order.
    EXPECT_EQ(starts, (std::vector<int32_t>{0, 1, 1, 3, 4}));
    EXPECT_EQ(rows, (std::vector<int32_t>{3, 0, 5, 2}));
}

TEST(KRPivotStatistics, OneCellWithFourValues) {
    // The percentile interpolates between sorted values: 0.9 · 3 = 2.7 gives 3 + 0.7 = 3.7. The
    // squared deviations add up to 5: kSigma divides them by 4, kS by 3, and kSEM divides the
    // variance 5/3 by 4 again. When all values occur once, the mode is the smallest, not the
    // first. Tag 24 yields NaN.
    expectTable({4, 1, 3, 2},
                {{kSum, 10}, {kCount, 4}, {kMean, 2.5}, {kMissing, 0}, {kMinimum, 1}, {kMaximum, 4}, {kMedian, 2.5},
                 {kPercentile, 3.7}, {kSigma, std::sqrt(1.25)}, {kS, std::sqrt(5.0 / 3)}, {kSkewness, 0},
                 {kKurtosis, -1.2}, {kMeanSigma, 2.5}, {kMeanS, 2.5}, {kDistinct, 4}, {kMode, 1}, {kRange, 3},
                 {kMeanSEM, 2.5}, {kSEM, std::sqrt(5.0 / 12)}, {24, NAN}},
                "1 2 3 4");
    EXPECT_NEAR(single({1, 2, 3, 4}, kPercentile, 0.5), 2.5, 1e-12);
}

TEST(KRPivotStatistics, OneValueAndNoValue) {
    // With one value kSigma divides by 1 and is 0, but kS would divide by 0 and is NaN, and kSEM
    // with it.
    expectTable({7}, {{kSum, 7}, {kMean, 7}, {kMinimum, 7}, {kMaximum, 7}, {kMedian, 7}, {kPercentile, 7}, {kMode, 7},
                      {kSigma, 0}, {kRange, 0}, {kS, NAN}, {kSEM, NAN}, {kSkewness, NAN}, {kKurtosis, NAN}, {kDistinct, 1}},
                "one value");
    // An empty cell has the minimum +∞ but the maximum NaN. The margins differ again: there an
    // empty group has the maximum -∞.
    expectTable({}, {{kSum, 0}, {kCount, 0}, {kDistinct, 0}, {kMinimum, kInf}, {kMaximum, NAN}, {kMean, NAN},
                     {kMedian, NAN}, {kPercentile, NAN}, {kMode, NAN}, {kRange, NAN}, {kSigma, NAN}},
                "empty cell");
    // The corrected skewness needs three values and the kurtosis four, and equal values have no
    // spread to divide by. The checks accept NaN as well as infinity.
    EXPECT_FALSE(std::isfinite(single({1, 2}, kSkewness)));
    EXPECT_FALSE(std::isfinite(single({1, 2, 4}, kKurtosis)));
    EXPECT_FALSE(std::isfinite(single({3, 3, 3, 3}, kSkewness)));
    EXPECT_FALSE(std::isfinite(single({3, 3, 3, 3}, kKurtosis)));
}

TEST(KRPivotStatistics, NaNFlaggedValid) {
    // The sum-like statistics take every used value as it is; the others keep to finite values.
    expectTable({1, NAN, 5, 5},
                {{kSum, NAN}, {kMean, NAN}, {kMeanSigma, NAN}, {kCount, 4}, {kMinimum, 1}, {kMaximum, 5}, {kMedian, 5},
                 {kRange, 4}, {kDistinct, 2}, {kMode, 5}, {kSigma, std::sqrt(32.0 / 9)}},
                "NaN valid");
    // Excluded rows and rows past the column's end are missing.
    Table t{1, 1, {0, 0, 0}, {0, 0, 0}};
    const KRPivotValueColumn column = numbers({2, 9}, {1, 0});
    // Row 1 is excluded by its flag and row 2 lies past the two values of the column: two missing,
    // and only the 2 enters the sum.
    EXPECT_EQ(values(run(t, &column, Path::Number, kMissing).values), Doubles{2});
    EXPECT_EQ(values(run(t, &column, Path::Number, kSum).values), Doubles{2});
}

TEST(KRPivotStatistics, CountsWithMargins) {
    Table t{2, 3, {0, 0, 1, 1, 1, 0}, {0, 2, 2, 2, 0, 0}};
    // Counting rows needs no value column, hence the null pointer.
    const KRPivotValues v = run(t, nullptr, Path::Count, kCount);
    EXPECT_EQ(values(v.values), (Doubles{2, 1, 0, 0, 1, 2}));
    EXPECT_EQ(values(v.rowMargins), (Doubles{3, 3}));
    // The middle column group has no rows; its margin is a plain 0, not NaN.
    EXPECT_EQ(values(v.columnMargins), (Doubles{3, 0, 3}));
    EXPECT_EQ(v.total, 6);
    EXPECT_FALSE(v.second);

    // Percentages of each row group; a group without rows has none.
    Table sparse{2, 2, {0, 0, 0}, {0, 1, 1}};
    const KRPivotValues p = run(sparse, nullptr, Path::Count, kCountRowPercent);
    // Row group 0 has one row in column group 0 and two in column group 1: one third and two
    // thirds. Row group 1 would divide 0 by 0, so cells 1 and 3 are NaN.
    const Doubles cells = values(p.values);
    EXPECT_NEAR(cells[0], 100.0 / 3, 1e-12);
    EXPECT_NEAR(cells[2], 200.0 / 3, 1e-12);
    EXPECT_TRUE(std::isnan(cells[1]) && std::isnan(cells[3]));
    EXPECT_FALSE(p.rowMargins);

    const KRPivotValueColumn column = numbers({1, 3, 6});
    const Doubles byColumn = values(run(sparse, &column, Path::Number, kSumColumnPercent).values);
    // Column group 1 holds 3 + 6 = 9, all of it in row group 0, so that cell is 100% as well.
    EXPECT_EQ(byColumn[0], 100);
    EXPECT_NEAR(byColumn[2], 100, 1e-12);
}

TEST(KRPivotStatistics, ExtremalMargins) {
    // Row group 1 has no values at all.
    Table t{2, 2, {0, 0, 0}, {0, 1, 1}};
    const KRPivotValueColumn column = numbers({4, 1, 9});
    const KRPivotValues minimum = run(t, &column, Path::Number, kMinimum);
    EXPECT_EQ(values(minimum.values), (Doubles{4, kInf, 1, kInf}));
    EXPECT_EQ(values(minimum.rowMargins), (Doubles{1, kInf}));
    EXPECT_EQ(minimum.total, 1);
    const KRPivotValues maximum = run(t, &column, Path::Number, kMaximum);
    // The group without values is -∞ here, the neutral start of a maximum, while the minimum above
    // gives +∞. Code that shows margins must expect infinite ones.
    EXPECT_EQ(values(maximum.rowMargins), (Doubles{9, -kInf}));
    EXPECT_EQ(values(maximum.columnMargins), (Doubles{4, 9}));
    EXPECT_EQ(maximum.total, 9);
    const KRPivotValues range = run(t, &column, Path::Number, kRange);
    EXPECT_EQ(values(range.rowMargins), (Doubles{8, -kInf}));
    EXPECT_EQ(values(range.columnMargins), (Doubles{0, 8}));
    EXPECT_EQ(range.total, 8);
    // The mean comes without margins, so rowMargins has to be tested before it is read.
    EXPECT_FALSE(run(t, &column, Path::Number, kMean).rowMargins);
    const KRPivotValues spread = run(t, &column, Path::Number, kMeanS);
    ASSERT_TRUE(spread.second);
    // Statistics that join a mean and a spread put the spread into second. Cell 2 holds 1 and 9:
    // the mean is 5 and (16 + 16) / 1 = 32.
    EXPECT_NEAR(values(spread.second)[2], std::sqrt(32.0), 1e-12);
}

TEST(KRPivotStatistics, TextColumns) {
    KRPivotValueColumn texts;
    texts.isText = true;
    texts.rows = 5;
    // The indices 0 to 2 point at three different texts, and -1 marks a row without text.
    texts.uniqueTexts = 3;
    texts.textIndex = viewOf(std::vector<int32_t>{0, 1, 0, -1, 2});
    // Rows 0 … 4 in cell 0, rows 5 and 6 (past the column's end) in cell 1.
    Table t{2, 1, {0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(values(run(t, &texts, Path::Text, kDistinct).values), (Doubles{3, 0}));
    // A row past the end of the column counts as missing, just like the index -1: one in cell 0,
    // both in cell 1.
    EXPECT_EQ(values(run(t, &texts, Path::Text, kMissing).values), (Doubles{1, 2}));
    const KRPivotValues counts = run(t, &texts, Path::Text, kCount);
    // The count takes all rows of a cell, including those without text.
    EXPECT_EQ(values(counts.values), (Doubles{5, 2}));
    EXPECT_EQ(counts.total, 7);
    // Numeric statistics have no meaning for texts and come back as NaN, not as an error.
    const Doubles other = values(run(t, &texts, Path::Text, kMean).values);
    EXPECT_TRUE(std::isnan(other[0]) && std::isnan(other[1]));
    EXPECT_FALSE(run(t, &texts, Path::Text, kDistinct).rowMargins);
}

TEST(KRPivotStatistics, AgreesWithNumpyAndScipy) {
    // The seed is fixed, so repeated runs with the same standard library test the same data.
    std::mt19937_64 random(78);
    std::gamma_distribution<double> skewed(2.0, 3.0);
    std::uniform_int_distribution<int> cell(0, 5);
    Table t{3, 2, {}, {}};
    Doubles v;
    for (int i = 0; i < 600; ++i) {
        const int c = cell(random);
        // This split makes the cell number r + 3c equal to c again, the key by which the script
        // picks its values.
        t.rowGroups.push_back(c % 3);
        t.columnGroups.push_back(c / 3);
        v.push_back(std::round(skewed(random) * 100) / 100);
    }
    std::ostringstream input;
    // Seventeen digits carry a double through text without loss; with fewer, the reference would
    // be computed from slightly different values.
    input.precision(17);
    for (size_t i = 0; i < v.size(); ++i) input << t.rowGroups[i] + 3 * t.columnGroups[i] << " " << v[i] << "\n";
    const std::optional<std::string> reference = ambrel_test::runPython(
        "import sys, numpy as np\n"
        "from scipy import stats\n"
        "rows = [l.split() for l in sys.stdin]\n"
        "for c in range(6):\n"
        "    x = np.array([float(v) for k, v in rows if int(k) == c])\n"
        "    out = [x.sum(), x.mean(), np.median(x), np.percentile(x, 90, method='linear'), x.std(), x.std(ddof=1),\n"
        "           stats.skew(x, bias=False), stats.kurtosis(x, bias=False), stats.sem(x), x.max() - x.min()]\n"
        "    print(' '.join(repr(float(o)) for o in out))\n",
        input.str());
    // Without a Python reference the test fails; it is not skipped.
    ASSERT_TRUE(reference) << "no /usr/bin/python3";
    std::istringstream lines(*reference);
    // The order must match the list out in the script, since the numbers are paired by position
    // only.
    const int32_t tags[] = {kSum, kMean, kMedian, kPercentile, kSigma, kS, kSkewness, kKurtosis, kSEM, kRange};
    std::vector<Doubles> expected(6);
    for (Doubles& row : expected)
        for (size_t i = 0; i < std::size(tags); ++i) {
            double x = NAN;
            lines >> x;
            row.push_back(x);
        }
    // A failed read leaves the stream in a failed state, so this one check after the loops catches
    // output that is too short or unreadable.
    ASSERT_TRUE(lines) << *reference;
    const KRPivotValueColumn column = numbers(v);
    for (size_t i = 0; i < std::size(tags); ++i) {
        const Doubles got = values(run(t, &column, Path::Number, tags[i], 0.9).values);
        for (size_t c = 0; c < 6; ++c)
            EXPECT_NEAR(got[c], expected[c][i], 1e-10 * std::max(1.0, std::fabs(expected[c][i]))) << "tag " << tags[i] << " cell " << c;
        // Both ways of laying out the values must agree to the last bit. A different order of the
        // values within a cell could already change the rounding of a sum.
        EXPECT_EQ(values(run(t, &column, Path::Number, tags[i], 0.9, true).values), got) << "tag " << tags[i];
    }
}

}  // namespace kr_pivot_statistics_test_file
