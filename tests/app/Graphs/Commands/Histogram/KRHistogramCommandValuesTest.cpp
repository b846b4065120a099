// The values a histogram counts and their statistics: which rows take part
// (weights, mask, crop, sign on logarithmic axes, the row-number column),
// Tukey's hinges and the weighted percentiles, the moments against scipy and
// numpy sums, and the kernel width.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRMenuInputController.h"

#include <random>

#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "tests/app/Graphs/Commands/Histogram/KRHistogramCommandTestSupport.h"

namespace {

using namespace histogram_test;

// Both helpers run the data step with linear axes before they read, so settings changed since the
// last call are taken in. A test of a logarithmic axis has to call the data step itself and read
// the cache directly, because these helpers would make the axes linear again.
struct HistogramValues : HistogramFixture {
    double stat(KRHistogramCommand& c, const char* name) {
        update(c);
        // A parameter that does not exist reads as -12345, which is not NaN, so the isnan checks
        // below also prove that the parameter is there.
        return c.parameterByName(name).value_or(-12345);
    }
    std::vector<double> kept(KRHistogramCommand& c) {
        update(c);
        std::vector<double> v;
        // The cache holds no array when no row takes part; that reads as an empty vector here.
        if (c.cache().values)
            for (long i = 0; i < c.cache().values->Length(); ++i) v.push_back((*c.cache().values)(i));
        return v;
    }
};

// Hinges are the medians of the lower and upper half, and with an odd count the middle value
// belongs to both halves. For 1 to 5 the lower half is 1, 2, 3, so Q1 is 2; for 1 to 7 it is 1, 2,
// 3, 4, which gives 2.5. Two of the samples are unsorted, so the result must not depend on row
// order.
TEST_F(HistogramValues, HingesMedianAndMomentsOfSmallSamples) {
    struct Case {
        std::vector<double> values;
        double q1, median, q3;
    } cases[] = {
        {{4, 1, 3, 2}, 1.5, 2.5, 3.5},
        {{1, 2, 3, 4, 5}, 2, 3, 4},
        {{1, 2, 3, 4, 5, 6}, 2, 3.5, 5},
        {{7, 6, 5, 4, 3, 2, 1}, 2.5, 4, 5.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.size());
        auto command = of(c.values);
        EXPECT_EQ(stat(*command, "Q1"), c.q1);
        EXPECT_EQ(stat(*command, "Median"), c.median);
        EXPECT_EQ(stat(*command, "Q3"), c.q3);
        EXPECT_EQ(stat(*command, "IQR"), c.q3 - c.q1);
        EXPECT_EQ(stat(*command, "#"), static_cast<double>(c.values.size()));
    }
    auto four = of({1, 2, 3, 4});
    EXPECT_EQ(stat(*four, "Average"), 2.5);
    // The squared deviations from 2.5 add up to 5: σ divides by the count (5/4), s by the count
    // less one (5/3), and SEM is s over the root of 4.
    EXPECT_DOUBLE_EQ(stat(*four, "σ"), std::sqrt(1.25));
    EXPECT_DOUBLE_EQ(stat(*four, "s"), std::sqrt(5.0 / 3));
    EXPECT_EQ(stat(*four, "Minimum"), 1);
    EXPECT_EQ(stat(*four, "Range"), 3);
    EXPECT_DOUBLE_EQ(stat(*four, "SEM"), std::sqrt(5.0 / 3) / 2);

    auto three = of({1, 2, 4});
    // The bias-corrected kurtosis divides by n - 3, which is 0 for three values, while the
    // skewness only needs n - 2. With weights the weight sum takes the place of n.
    EXPECT_TRUE(std::isfinite(stat(*three, "Skewness")));
    EXPECT_TRUE(std::isnan(stat(*three, "Kurtosis")));
    auto weighted = add(doc.addNumbers(std::vector<double>{1, 2, 4}), doc.addNumbers(std::vector<double>{2, 2, 2}));
    EXPECT_TRUE(std::isfinite(stat(*weighted, "Kurtosis"))) << "the weight sum 6 is above 3";
    EXPECT_FALSE(weighted->parameterByName("SEM")) << "no standard error with weights";
}

TEST_F(HistogramValues, WeightedPercentilesInterpolateTheCumulativeWeight) {
    // Sorted, the values 1, 2, 3 carry the weights 1, 1, 2, so the cumulative weight runs 1, 2, 4.
    // The median looks for 2 and finds the value 2, Q1 looks for 1 and finds 1, and Q3 looks for
    // 3, halfway between 2 and 4, hence 2.5.
    auto command = add(doc.addNumbers(std::vector<double>{3, 1, 2}), doc.addNumbers(std::vector<double>{2, 1, 1}));
    EXPECT_EQ(stat(*command, "Median"), 2);
    EXPECT_EQ(stat(*command, "Q1"), 1);
    EXPECT_EQ(stat(*command, "Q3"), 2.5);
    EXPECT_EQ(stat(*command, "#"), 4);
    ASSERT_TRUE(command->cache().cumulativeWeight);
    // The last entry of the cumulative weight is the total, the same 4 that "#" reports instead of
    // the row count.
    EXPECT_EQ((*command->cache().cumulativeWeight)(2), 4);
}

TEST_F(HistogramValues, MomentsAgreeWithScipyAndWeightedNumpySums) {
    std::mt19937_64 random(21);
    std::gamma_distribution<double> gamma(2, 1.5);
    std::uniform_real_distribution<double> uniform(0.2, 3);
    std::vector<double> v, w;
    for (int i = 0; i < 2000; ++i) {
        v.push_back(gamma(random));
        w.push_back(uniform(random));
    }
    auto plain = add(doc.addNumbers(v));
    auto weighted = add(doc.addNumbers(v), doc.addNumbers(w));
    std::string values = "[", weights = "[";
    for (size_t i = 0; i < v.size(); ++i) {
        values += exact(v[i]) + ",";
        weights += exact(w[i]) + ",";
    }
    // The script prints eleven numbers: five unweighted moments, the same five with weights, then
    // the weight sum. That order is what the indices i, i + 5 and 10 rely on. With all weights 1
    // the weighted formulas reduce to scipy's bias-corrected ones.
    const std::vector<double> reference = pythonNumbers("import numpy as np\nfrom scipy import stats\nv = np.array(" +
                                                        values + "])\nw = np.array(" + weights + R"(])
n = len(v)
for x in (v.mean(), v.std(), v.std(ddof=1), stats.skew(v, bias=False), stats.kurtosis(v, bias=False)):
    print(repr(float(x)))
W = w.sum()
m = (w * v).sum() / W
d = v - m
S2, S3, S4 = (w * d**2).sum(), (w * d**3).sum(), (w * d**4).sum()
print(repr(m)); print(repr(np.sqrt(S2 / W))); print(repr(np.sqrt(S2 / (W - 1))))
print(repr(W * np.sqrt(W - 1) / (W - 2) * S3 / (S2 * np.sqrt(S2))))
print(repr((W + 1) * W * (W - 1) / ((W - 2) * (W - 3)) * S4 / S2**2 - 3 * (W - 1)**2 / ((W - 2) * (W - 3))))
print(repr(W))
)");
    ASSERT_EQ(reference.size(), 11u);
    const char* names[] = {"Average", "σ", "s", "Skewness", "Kurtosis"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(stat(*plain, names[i]), reference[static_cast<size_t>(i)], 1e-10) << names[i];
        EXPECT_NEAR(stat(*weighted, names[i]), reference[static_cast<size_t>(i + 5)], 1e-10) << "weighted " << names[i];
    }
    EXPECT_NEAR(stat(*weighted, "#"), reference[10], 1e-9);
}

TEST_F(HistogramValues, RowsTakePartByWeightMaskCropAndFlags) {
    // Strings are used so that cells can be empty or invalid. Only rows 0 and 6 have both a value
    // and a positive weight; row 5 has the weight 2 but no value, so the combined weight is 1 + 1
    // = 2.
    const int64_t data = doc.addNumbers(std::vector<std::string>{"1", "2", "3", "4", "5", "", "7"});
    const int64_t weights = doc.addNumbers(std::vector<std::string>{"1", "0", "-1", "nan", "", "2", "1"});
    auto weighted = add(data, weights);
    EXPECT_EQ(kept(*weighted), (std::vector<double>{1, 7})) << "zero, negative, missing and invalid weights leave";
    EXPECT_EQ(*weighted->cache().combinedWeight, 2);
    // Locations are zero-based rows of the column, not positions among the kept values.
    EXPECT_EQ(weighted->cachedLocationOfValues(), (std::vector<int64_t>{0, 6}));

    auto masked = add(data);
    // The flags pick rows 0, 2, 4 and 5; row 5 is the empty cell, so three values stay.
    masked->mask().maskColumn().setStartingSelection(doc.addNumbers(std::vector<double>{1, 0, 1, 0, 1, 1, 0}));
    masked->mask().firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    EXPECT_EQ(kept(*masked), (std::vector<double>{1, 3, 5})) << "an empty cell leaves too";
    EXPECT_EQ(masked->cachedLocationOfValues(), (std::vector<int64_t>{0, 2, 4}));

    auto rowNumbers = add(0);
    EXPECT_TRUE(kept(*rowNumbers).empty()) << "the row-number column gives no values";
}

TEST_F(HistogramValues, TheCropRangeAndLogarithmicAxesFilterTheValues) {
    auto command = of({-2, 0, 3, 8, 1});
    command->cropValues().setRangeStringRecordUndo("0,inf", false);
    // The kept values stay in row order, and the lower bound 0 itself is inside the crop.
    EXPECT_EQ(kept(*command), (std::vector<double>{0, 3, 8, 1}));
    EXPECT_EQ(command->xminAfterCrop(), 0);
    // An infinite end of the crop takes its bound from the data, here the largest value 8.
    EXPECT_EQ(command->xmaxAfterCrop(), 8);
    command->cropValues().setRangeStringRecordUndo("5,1", false);
    EXPECT_TRUE(kept(*command).empty()) << "a crop that runs backwards empties the histogram";
    EXPECT_FALSE(command->cache().values);
    command->cropValues().setRangeStringRecordUndo("2,7", false);
    EXPECT_EQ(kept(*command), (std::vector<double>{3}));
    EXPECT_EQ(command->xminAfterCrop(), 2) << "the bins span the crop range";
    EXPECT_EQ(command->xmaxAfterCrop(), 7);

    command->cropValues().setRangeStringRecordUndo("-inf,inf", false);
    setTag(command->spacing(), 4);
    EXPECT_EQ(kept(*command), (std::vector<double>{3, 8, 1})) << "logarithmic bins take positive values";
    EXPECT_EQ(stat(*command, "Minimum"), 1);
    // Spacing goes back to linear first, so that the axis kind alone is what removes -2 and 0 in
    // the next step.
    setTag(command->spacing(), 1);
    command->updateDataXLinearYLinear(false, true);
    EXPECT_EQ(command->cache().values->Length(), 3) << "so does a logarithmic value axis";
    // With this orientation the values run along y, so the logarithmic x axis no longer filters
    // and all five rows count.
    setTag(command->orientation(), 2);
    command->updateDataXLinearYLinear(false, true);
    EXPECT_EQ(command->cache().values->Length(), 5) << "with the values along y only y counts";
}

TEST_F(HistogramValues, EmptyDataGiveNoNumbersRatherThanWrongOnes) {
    // Logarithmic spacing drops both negative values, so there are rows in the column but none in
    // the histogram.
    auto command = of({-1, -2});
    setTag(command->spacing(), 4);
    update(*command);
    // The range of nothing is inverted, with its minimum above its maximum, so no number lies in
    // it.
    EXPECT_EQ(command->xminRange(), HUGE_VAL);
    EXPECT_EQ(command->xmaxRange(), -HUGE_VAL);
    EXPECT_TRUE(std::isnan(stat(*command, "Average")));
    EXPECT_TRUE(std::isnan(stat(*command, "Median")));
    EXPECT_FALSE(command->bins()) << "nothing to bin";
    EXPECT_FALSE(command->cachedPlot());
}

TEST_F(HistogramValues, KernelWidthFromTheSliderOrTheField) {
    auto command = of({0, 2, 10});
    // The width is a share of the range of the values, here 10 - 0, so the data step runs first.
    // The untouched slider stands at 0.05.
    update(*command);
    EXPECT_DOUBLE_EQ(command->computeGaussianWidth(), 0.05 * 10);
    command->widthSlider().setNumberRecordUndo(0.08, false);
    EXPECT_DOUBLE_EQ(command->computeGaussianWidth(), 0.8);
    setTag(command->widthOption(), 2);
    // In the field "width" stands for that range, so the expression gives 10 / 20 = 0.5.
    command->widthField().setNumberStringRecordUndo("width/20", false);
    EXPECT_DOUBLE_EQ(command->computeGaussianWidth(), 0.5);
    command->widthField().setNumberStringRecordUndo("nowhere*2", false);
    EXPECT_DOUBLE_EQ(command->computeGaussianWidth(), 1) << "a field without a number: a tenth of the range";
}

}  // namespace
