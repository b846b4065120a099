// The Gaussian and peak fits: against scipy's curve_fit on the same points
// (tests/data/reference/peak_fit_reference.py), the guesses read off the
// data, the clamping of the number of peaks and the stop of a peak search.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"

namespace {

using fit_test::points;
using fit_test::value;
using fit_test::valuesOf;

// The points of the reference script: x = 0, 0.1, …, 10 and a small ripple.
struct Curve {
    std::vector<double> x, y;
};
template <class F>
Curve sampled(F f) {
    // The ripple depends on the index and not on chance, so each run gives the same 101 points.
    // The expected numbers in the tests below hold for exactly these points: another step, count
    // or ripple needs new reference values.
    Curve c;
    for (int i = 0; i <= 100; ++i) {
        // Multiplied rather than summed up, so that rounding errors do not build up along x.
        c.x.push_back(i * 0.1);
        c.y.push_back(f(c.x.back()) + 0.02 * std::sin(3.7 * i));
    }
    return c;
}

struct KRFitCommandPeaksTest : fit_test::FitFixture {
    // One-point columns are enough here, since most tests hand their points straight to
    // fitGaussian or fitPeaks. The type stays kGaussian in the peak tests too, as fitPeaks is
    // called directly.
    std::shared_ptr<KRFitCommand> command = add(numbers("x", {0}), numbers("y", {0}), KRFitCommand::kGaussian);
};

TEST_F(KRFitCommandPeaksTest, GaussianWithOffsetMatchesCurveFit) {
    const Curve c = sampled([](double x) { return 3 * std::exp(-(x - 2) * (x - 2) / 8) + 1; });
    command->gaussianOffset().setSelectionRecordUndo(true, false);
    const auto fit = command->fitGaussian(points(c.x, c.y));
    ASSERT_TRUE(fit);
    // curve_fit: Center, A, B, Offset.
    const double center = 2.0001790280589415, A = 3.0001127230080624, B = 7.999512093706695;
    // The ripple moves the best center 1.8e-4 away from the 2 in the formula, far more than the
    // tolerance. The check thus compares two least-squares results, not the fit with the
    // generating curve.
    EXPECT_NEAR(value(*fit, "Center"), center, 1e-7);
    // B divides the squared distance, and exp(-d²/B) equals exp(-d²/(2σ²)) for σ = √(B/2): 7.9995
    // gives about 2.
    EXPECT_NEAR(value(*fit, "Deviation"), std::sqrt(0.5 * B), 1e-7);
    // Scale is the area under the peak without its offset, not its height: 3 · √(8π) is about
    // 15.04.
    EXPECT_NEAR(value(*fit, "Scale"), A * std::sqrt(B * std::numbers::pi), 1e-6);
    EXPECT_NEAR(value(*fit, "Offset"), 0.9998774303205036, 1e-7);
    EXPECT_EQ(fit->numberOfParameters, 4);
    ASSERT_TRUE(fit->expression);
    // At the center the exponential is 1, which leaves height plus offset, about 4.
    EXPECT_NEAR(*KRFitCommand::evaluateExpressionFromAtPoint(*fit, center), A + 0.9998774303205036, 1e-6);
    EXPECT_NE(fit->display.find("exp"), std::string::npos) << fit->display;
}

TEST_F(KRFitCommandPeaksTest, WeightedGaussianWithoutOffsetMatchesCurveFit) {
    const Curve c = sampled([](double x) { return 2 * std::exp(-(x - 6) * (x - 6) / 3); });
    std::vector<double> w;
    // The weights run 1, 2, 3, 4 and start again, so they favour no side of the peak but still
    // shift the result.
    for (int i = 0; i <= 100; ++i) w.push_back(1.0 + i % 4);
    const auto fit = command->fitGaussian(points(c.x, c.y, w));
    ASSERT_TRUE(fit);
    const double A = 1.9999933751640127, B = 3.0000430860189233;
    EXPECT_NEAR(value(*fit, "Center"), 6.000002526461241, 1e-7);
    EXPECT_NEAR(value(*fit, "Deviation"), std::sqrt(0.5 * B), 1e-7);
    EXPECT_NEAR(value(*fit, "Scale"), A * std::sqrt(B * std::numbers::pi), 1e-6);
    // Without the offset option the entry is missing altogether rather than 0, and the parameter
    // count drops to three.
    EXPECT_FALSE(fit->number("Offset"));
    EXPECT_EQ(fit->numberOfParameters, 3);
    // The unweighted fit lands elsewhere: the weights are used.
    const auto plain = command->fitGaussian(points(c.x, c.y));
    // Ignored weights would make both fits equal and this difference 0.
    EXPECT_GT(std::abs(value(*plain, "Center") - value(*fit, "Center")), 1e-7);
}

TEST_F(KRFitCommandPeaksTest, AGaussianThatCannotBeFittedSaysSo) {
    // No points make no plot, hence no result; fewer points than unknowns no fit.
    EXPECT_FALSE(command->fitGaussian(points({}, {})));
    // The offset raises the unknowns to four, against two points.
    command->gaussianOffset().setSelectionRecordUndo(true, false);
    const auto fit = command->fitGaussian(points({0, 1}, {1, 2}));
    ASSERT_TRUE(fit);
    // Unlike the case without points, there is a result here: it carries the message, but neither
    // parameters nor an expression.
    EXPECT_EQ(fit->display, "Could not find the closest function");
    EXPECT_TRUE(fit->parameterValues.empty());
    EXPECT_FALSE(fit->expression);
}

TEST_F(KRFitCommandPeaksTest, TwoGaussianPeaksMatchCurveFitOfTheSum) {
    const Curve c = sampled([](double x) {
        return 4 * std::exp(-std::pow((x - 3) / 0.8, 2)) + 1.5 * std::exp(-std::pow((x - 7) / 1.2, 2)) + 0.5;
    });
    command->numberOfPeaks().setNumberRecordUndo(2, false);
    const auto fit = command->fitPeaks(points(c.x, c.y));
    ASSERT_TRUE(fit && fit->peaks);
    // curve_fit: Offset, C0, B0, A0, C1, B1, A1; the taller peak is found first.
    const double B0 = 0.8000707105955116, A0 = 2.0000477496711797, B1 = 1.200276814158516, A1 = 1.2248247733903805;
    // In the sum of peaks B stands inside the square, exp(-(d/B)²), and the height is A², so the
    // conversions differ from those of the single Gaussian.
    const auto centers = valuesOf(fit->peaks->centers), deviations = valuesOf(fit->peaks->deviations);
    const auto scales = valuesOf(fit->peaks->scales);
    ASSERT_EQ(centers.size(), 2u);
    ASSERT_EQ(deviations.size(), 2u);
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_NEAR(centers[0], 2.999998840605758, 1e-6);
    EXPECT_NEAR(centers[1], 7.000000648166093, 1e-6);
    // σ = B/√2 in this form: 0.8 gives about 0.566.
    EXPECT_NEAR(deviations[0], B0 / std::numbers::sqrt2, 1e-6);
    EXPECT_NEAR(deviations[1], B1 / std::numbers::sqrt2, 1e-6);
    // The area is height times B√π: 4 · 0.8 · 1.772 is about 5.67.
    EXPECT_NEAR(scales[0], A0 * A0 * B0 * std::sqrt(std::numbers::pi), 1e-5);
    EXPECT_NEAR(scales[1], A1 * A1 * B1 * std::sqrt(std::numbers::pi), 1e-5);
    // A missing offset turns into NAN, which fails the comparison instead of passing as 0.
    EXPECT_NEAR(fit->peaks->offset.value_or(NAN), 0.4997384299290321, 1e-6);
    EXPECT_FALSE(fit->peaks->widths);
    EXPECT_EQ(fit->peaks->names, (std::vector<std::string>{"Peak 1", "Peak 2"}));
    // Three per peak and the offset, not a fixed 4.
    EXPECT_EQ(fit->numberOfParameters, 7);
    ASSERT_TRUE(fit->expression);
    // The second peak adds only about 2e-5 at x = 3, so the first peak and the offset make up the
    // value; 0.05 leaves room for the ripple.
    EXPECT_NEAR(*KRFitCommand::evaluateExpressionFromAtPoint(*fit, 3), 4 + 0.5, 0.05);
}

TEST_F(KRFitCommandPeaksTest, LorentzianPeakMatchesCurveFit) {
    // Height 5 and half width 0.7, since 0.49 = 0.7². Written as A²/(d² + B²), A² is 5 · 0.49 =
    // 2.45.
    const Curve c = sampled([](double x) { return 5 * 0.49 / ((x - 4.5) * (x - 4.5) + 0.49) + 0.2; });
    command->peakType().setTagRecordUndo(2, false);
    const auto fit = command->fitPeaks(points(c.x, c.y));
    ASSERT_TRUE(fit && fit->peaks);
    const double B = 0.7000562538698468, A = 1.5653854176821285;
    ASSERT_EQ(valuesOf(fit->peaks->widths).size(), 1u);
    EXPECT_NEAR(valuesOf(fit->peaks->centers)[0], 4.500000293834559, 1e-6);
    EXPECT_NEAR(valuesOf(fit->peaks->widths)[0], B, 1e-6);
    // The area under A²/(d² + B²) is A²π/B, here about 11.
    EXPECT_NEAR(valuesOf(fit->peaks->scales)[0], A * A * std::numbers::pi / B, 1e-5);
    EXPECT_NEAR(fit->peaks->offset.value_or(NAN), 0.1998414216690833, 1e-6);
    // A Lorentzian fills widths and leaves deviations unset; the Gaussian peaks above do the
    // reverse.
    EXPECT_FALSE(fit->peaks->deviations);
    EXPECT_EQ(fit->numberOfParameters, 4);
}

TEST_F(KRFitCommandPeaksTest, NumberOfPeaksIsClampedAndTruncated) {
    const struct {
        const char* text;
        int peaks;
    } cases[] = {{"0", 1}, {"-3", 1}, {"", 1}, {"250", 100}, {"2.9", 2}, {"3", 3}};
    for (const auto& c : cases) {
        // Entered as text, since an empty field has no number to set. It ends at the lower bound
        // 1, and "2.9" is cut to 2, not rounded to 3.
        command->numberOfPeaks().setNumberStringRecordUndo(c.text, false);
        EXPECT_EQ(command->numberOfPeaksForFit(), c.peaks) << c.text;
    }
}

TEST_F(KRFitCommandPeaksTest, APeakSearchThatStopsKeepsThePeaksFoundBefore) {
    // One clean Gaussian peak; a second one asked for finds only the ripple
    // or fails, and whatever it gives, the entries keep their count.
    const Curve c = sampled([](double x) { return 3 * std::exp(-std::pow((x - 5) / 1.0, 2)); });
    command->numberOfPeaks().setNumberRecordUndo(3, false);
    const auto fit = command->fitPeaks(points(c.x, c.y));
    ASSERT_TRUE(fit && fit->peaks);
    EXPECT_EQ(valuesOf(fit->peaks->centers).size(), 3u);
    EXPECT_EQ(fit->peaks->names.size(), 3u);
    // Looser than in the tests above, because the additional peaks may take up ripple and shift
    // the main one a little.
    EXPECT_NEAR(valuesOf(fit->peaks->centers)[0], 5, 1e-2);
    ASSERT_TRUE(fit->expression);
    EXPECT_NEAR(*KRFitCommand::evaluateExpressionFromAtPoint(*fit, 5), 3, 0.05);
}

TEST_F(KRFitCommandPeaksTest, NoPeakAtAllLeavesNoExpression) {
    command->numberOfPeaks().setNumberRecordUndo(2, false);
    const auto fit = command->fitPeaks(points({}, {}));
    // Without points fitPeaks still returns a result, where fitGaussian returns none.
    ASSERT_TRUE(fit && fit->peaks);
    EXPECT_FALSE(fit->expression);
    EXPECT_EQ(fit->display, "Could not find the closest function");
    // Each requested peak keeps its entry, with 0 as its center.
    EXPECT_EQ(valuesOf(fit->peaks->centers), (std::vector<double>{0, 0}));
    // Peaks that were not found do not count: only the offset remains of three per peak plus one.
    EXPECT_EQ(fit->numberOfParameters, 1);
}

TEST_F(KRFitCommandPeaksTest, TheFitCycleDrawsTheGaussian) {
    const Curve c = sampled([](double x) { return 3 * std::exp(-(x - 2) * (x - 2) / 8) + 1; });
    auto cmd = add(numbers("gx", c.x), numbers("gy", c.y), KRFitCommand::kGaussian);
    cmd->gaussianOffset().setSelectionRecordUndo(true, false);
    // Here the points come from the command's own columns through the whole update. They are those
    // of the first test, so the same center is expected.
    cmd->updateEverythingXLinearYLinear(true, true);
    ASSERT_TRUE(cmd->resultInForce());
    EXPECT_FALSE(cmd->resultInForce()->failed);
    EXPECT_NEAR(value(*cmd->resultInForce(), "Center"), 2.0001790280589415, 1e-7);
    EXPECT_TRUE(cmd->functionSampled());
}

}  // namespace
