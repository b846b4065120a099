// The residuals and statistics of the fit command's fits and the residual
// graphic of its panel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/Foundation/Views/MBGraphicView.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"

namespace {

using fit_test::fixture;
using fit_test::range;
using fit_test::value;
using fit_test::valuesOf;

using KRFitCommandResidualsTest = fit_test::FitFixture;

TEST_F(KRFitCommandResidualsTest, AnExactFitHasNoResiduals) {
    const auto c = fit({1, 2, 3}, {2, 4, 6});
    const KRFitResult& f = *c->fitResult();
    EXPECT_EQ(*f.sumOfResidualSquares, 0);
    EXPECT_NEAR(value(f, "R\u00B2"), 1, 1e-15);
    EXPECT_EQ(*f.sigmaForResidual, 0);
    EXPECT_EQ(value(f, "RMSE"), 0);
    EXPECT_EQ(value(f, "Sample Size"), 3);
    EXPECT_EQ(valuesOf(f.evaluateResidualAt()), (std::vector<double>{1, 2, 3}));
    EXPECT_FALSE(c->rowNumberForPoints()) << "every row is a point";
    EXPECT_EQ(f.residualValues, f.residual);
    EXPECT_EQ(*f.minEvaluate, 1);
    EXPECT_EQ(*f.maxEvaluate, 3);
}

TEST_F(KRFitCommandResidualsTest, StatisticsAgreeWithRsLm) {
    auto r = fixture("line.txt");
    const auto plain = fit(r["x"], r["y"]);
    EXPECT_NEAR(value(*plain->fitResult(), "R\u00B2"), r["plain r.squared"][0], 1e-13);
    EXPECT_NEAR(value(*plain->fitResult(), "RMSE"), r["plain sigma"][0], 1e-13);
    const auto weighted = fit(r["x"], r["y"], KRFitCommand::kLinear, r["w"]);
    EXPECT_NEAR(value(*weighted->fitResult(), "R\u00B2"), r["weighted r.squared"][0], 1e-13);
    EXPECT_NEAR(value(*weighted->fitResult(), "RMSE"), r["weighted sigma"][0], 1e-13);
}

TEST_F(KRFitCommandResidualsTest, ThroughTheOriginRSquaredIsUncentred) {
    // f = 1.4x on (1, 1), (2, 3): SSR 0.2, ȳ 2, SST 2, R² = 1 - 0.2/(2 + 2·2²).
    const auto c = fit({1, 2}, {1, 3}, KRFitCommand::kScale);
    const KRFitResult& f = *c->fitResult();
    EXPECT_NEAR(value(f, "Slope"), 1.4, 1e-14);
    EXPECT_NEAR(*f.sumOfResidualSquares, 0.2, 1e-14);
    EXPECT_NEAR(value(f, "R\u00B2"), 0.98, 1e-14);
}

TEST_F(KRFitCommandResidualsTest, LocalRegressionsRmseIsItsResidualsRootMeanSquare) {
    const auto c = fit(range(0, 20), {1, 3, 2, 4, 3, 5, 4, 6, 5, 7, 6, 8, 7, 9, 8, 10, 9, 11, 10, 12, 11},
                       KRFitCommand::kLOESS);
    c->smoothingOptionLOESS().setTagRecordUndo(2, false);  // first order, radius 0.3 of the width: a smoothing
    c->updateEverythingXLinearYLinear(true, true);
    const KRFitResult& f = *c->fitResult();
    EXPECT_TRUE(std::isfinite(value(f, "R\u00B2")));
    EXPECT_FALSE(f.parameterValues.count("Sample Size"));
    const auto r = valuesOf(f.residual), y = valuesOf(f.computedY);
    ASSERT_EQ(r.size(), 21u);
    EXPECT_NEAR(r[4], 3 - y[4], 1e-14);
    double squares = 0, counted = 0;
    for (double e : r)
        if (std::isfinite(e)) squares += e * e, ++counted;
    ASSERT_GT(counted, 10);
    ASSERT_GT(squares, 0.1) << "the zigzag is not smoothed away to nothing";
    EXPECT_NEAR(value(f, "RMSE"), std::sqrt(squares / counted), 1e-12);
    EXPECT_NEAR(*f.sigmaForResidual, value(f, "RMSE"), 1e-12);

    // A point left out of the fit (not finite) is left out of the mean too.
    const auto gap = fit(range(0, 6), {1, 3, NAN, 4, 3, 5, 4}, KRFitCommand::kLOESS);
    gap->smoothingOptionLOESS().setTagRecordUndo(2, false);
    gap->updateEverythingXLinearYLinear(true, true);
    const auto g = valuesOf(gap->fitResult()->residual);
    double gapSquares = 0, finite = 0;
    for (double e : g)
        if (std::isfinite(e)) gapSquares += e * e, ++finite;
    ASSERT_GE(finite, 4);
    EXPECT_NEAR(value(*gap->fitResult(), "RMSE"), std::sqrt(gapSquares / finite), 1e-12);
}

TEST_F(KRFitCommandResidualsTest, LogarithmicResidualsLeaveOutNonPositiveValues) {
    // The exponential skips y = 0 in the fit; its residual is not finite and not counted.
    const auto c = fit({0, 1, 2, 3}, {1, std::exp(1.0), 0, std::exp(3.0)}, KRFitCommand::kExponential);
    const KRFitResult& f = *c->fitResult();
    const auto r = valuesOf(f.residual), v = valuesOf(f.residualValues);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_FALSE(std::isfinite(r[2]));
    EXPECT_NEAR(r[1], 0, 1e-12);
    EXPECT_NEAR(v[2], -std::exp(2.0), 1e-9) << "the plain residual y - f stays";
    EXPECT_NEAR(*f.sumOfResidualSquares, 0, 1e-20);
    EXPECT_NEAR(*f.xAverage, 1.5, 1e-15);
    EXPECT_NEAR(*f.sumOfXSquares, 5, 1e-14);
    // ȳ of log10 y over y > 0 only: a perfect fit of the three others.
    EXPECT_NEAR(value(f, "R\u00B2"), 1, 1e-12);
    // The power law measures x on log10 x.
    const auto p = fit({1, 10, 100}, {2, 20, 200}, KRFitCommand::kPower);
    EXPECT_NEAR(*p->fitResult()->xAverage, 1, 1e-14);
}

struct ResidualGraphic : fit_test::FitFixture {
    // Every leaf of the graphic, depth first, by the test's kind predicate.
    static int count(const VQDrawingBasic::Ptr& node, const std::function<bool(const VQDrawingBasic&)>& kind) {
        int n = 0;
        if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(node)) {
            for (const auto& child : group->children()) n += count(child, kind);
            return n;
        }
        return node && kind(*node) ? 1 : 0;
    }
};

TEST_F(ResidualGraphic, IsDrawnOnlyWhenShownAndKeepsItsPartsInOrder) {
    std::vector<double> x = range(1, 30), y;
    for (double v : x) y.push_back(0.5 * v + std::sin(3 * v));
    const auto c = fit(x, y);
    EXPECT_FALSE(c->residualGraph().graphic()) << "hidden: no picture";
    c->setResidualVisible(true);
    const auto picture = c->residualGraph().graphic();
    ASSERT_TRUE(picture);
    // Grid, points, frame, zero line, labels, histogram, its zero line (no refit, no limits).
    EXPECT_EQ(picture->count(), 7u);
    EXPECT_GT(std::dynamic_pointer_cast<VQDrawingGroup>(picture->children()[4])->count(), 2u) << "tick labels";
    // A refit adds its residuals and the outlier limits.
    c->removeOutliers().setSelectionRecordUndo(true, false);
    c->updateEverythingXLinearYLinear(true, true);
    ASSERT_TRUE(c->residualGraph().graphic());
    EXPECT_EQ(c->residualGraph().graphic()->count(), 9u);
}

TEST_F(ResidualGraphic, HistogramBinsFollowThePaddedRange) {
    // Residuals from -2 to 2: padded to -2.4, 2.4, bins of 0.24 numbered -10 to 10;
    // the outline steps twice per bin between its two ends on the strip's edge and closes.
    const auto c = fit({1, 2, 3, 4, 5}, {1, 4, 3, 0, 5});
    ASSERT_TRUE(c->fitResult());
    const double r0 = *c->fitResult()->minResidual, r1 = *c->fitResult()->maxResidual;
    c->setResidualVisible(true);
    const auto picture = c->residualGraph().graphic();
    ASSERT_TRUE(picture);
    const double lo = std::min(r0, 0.0), hi = std::max(r1, 0.0), pad = (hi - lo) / 10, bin = (hi - lo + 2 * pad) / 20;
    const long bins = std::lround((hi + pad) / bin) - std::lround((lo - pad) / bin) + 1;
    auto outline = std::dynamic_pointer_cast<VQDrawingPathFromObj>(picture->children()[5]);
    ASSERT_TRUE(outline && outline->path());
    EXPECT_EQ(outline->path()->path2D().NumberOfPoints(), 2 * bins + 2);
    EXPECT_TRUE(outline->path()->path2D().IsClosed());
    EXPECT_GE(bins, 20);
}

TEST_F(ResidualGraphic, ManyResidualsShrinkTheMarkersThenBecomeAnImage) {
    for (int n : {501, 4001}) {
        std::vector<double> x, y;
        for (int i = 0; i < n; ++i) x.push_back(i), y.push_back(std::sin(i * 0.7));
        const auto c = fit(x, y);
        c->setResidualVisible(true);
        const auto picture = c->residualGraph().graphic();
        ASSERT_TRUE(picture);
        const int bitmaps = count(picture->children()[1], [](const VQDrawingBasic& b) {
            return dynamic_cast<const VQDrawingBitmap*>(&b) != nullptr;
        });
        EXPECT_EQ(bitmaps > 0, n > 4000) << n;
    }
}

}  // namespace
