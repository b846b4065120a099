// What the fit command publishes by name: the name lists of every model,
// the replies of numericalValueFor (numbers, the text "None", the circular
// reply), the values of the refit, and the cells of the parameter table.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"

namespace {

using fit_test::range;
using Names = std::vector<std::string>;

struct KRFitCommandValuesTest : fit_test::FitFixture {
    // The two fallback texts differ on purpose: "(none)" means there was no reply at all,
    // "(missing)" a reply without the key. A number is turned into text by exact().
    static std::string replyText(const std::optional<platform::PropertyList>& reply, const char* key) {
        if (!reply) return "(none)";
        const platform::PropertyList* v = reply->get(key);
        if (!v) return "(missing)";
        return v->isString() ? v->asString() : fit_test::exact(v->asReal());
    }
    // NaN stands for a missing reply, a missing number and a number stored as text. As NaN equals
    // nothing, not even itself, an EXPECT_EQ on the result cannot pass by accident when the value
    // is absent.
    static double number(const std::optional<platform::PropertyList>& reply) {
        const platform::PropertyList* v = reply ? reply->get("Number") : nullptr;
        return v && v->isNumber() ? v->asReal() : NAN;
    }
};

// One command is switched through the models and its three lists are compared: the names it
// publishes, the rows of the parameter table and the names offered as text tokens. They differ in
// content and order, so a change to one list does not carry over to the others.
TEST_F(KRFitCommandValuesTest, EachModelPublishesItsNamesInOrder) {
    const auto c = fit(range(1, 6), {2, 4.1, 5.9, 8.2, 9.9, 12.1});
    // The entries are split at the comma only. The space after it stays, which is why the second
    // name is expected as " cos(x)".
    c->sumOfEntries().setStringValueRecordUndo("sin(x), cos(x)", false);
    struct Case {
        int32_t model;
        Names published, table, info;
    };
    const Names stats{"R\u00B2", "RMSE", "Sample Size"};
    auto with = [&](Names n) {
        n.insert(n.end(), stats.begin(), stats.end());
        return n;
    };
    // Prepends the two text tokens. The LOESS, Gaussian, peaks and no-fit cases below do without
    // them.
    auto fn = [](Names n) {
        n.insert(n.begin(), {"Function", "Display"});
        return n;
    };
    // The table puts each standard error right after its parameter, while the published names of
    // the linear model list both errors after the X intercept.
    const Names linearTable{"Slope", "SE Slope", "Intercept", "SE Intercept", "X Intercept", "R\u00B2", "r", "RMSE",
                            "Sample Size"};
    // The roots and extrema are derived from the three coefficients. They are published and
    // offered as tokens but get no rows in the table.
    const Names quadratic = with({"Intercept", "Slope", "Quadratic", "X0", "X1", "X at Minima", "Y at Minima",
                                  "X at Maxima", "Y at Maxima"});
    const Case cases[] = {
        {KRFitCommand::kLinear,
         {"Slope", "Intercept", "X Intercept", "SE Intercept", "SE Slope", "R\u00B2", "r", "RMSE", "Sample Size"},
         linearTable, fn(linearTable)},
        {KRFitCommand::kQuadratic, quadratic, with({"Intercept", "Slope", "Quadratic"}), fn(quadratic)},
        {KRFitCommand::kCubic, with({"Intercept", "Slope", "Quadratic", "Cubic"}),
         with({"Intercept", "Slope", "Quadratic", "Cubic"}), fn(with({"Intercept", "Slope", "Quadratic", "Cubic"}))},
        {KRFitCommand::kSum, with({"sin(x)", " cos(x)"}), with({"sin(x)", " cos(x)"}),
         fn(with({"sin(x)", " cos(x)"}))},
        {KRFitCommand::kPolynomial, with({"Intercept"}), stats, fn(with({"Intercept"}))},
        {KRFitCommand::kScale, with({"Slope"}), with({"Slope"}), fn(with({"Slope"}))},
        {KRFitCommand::kPower, with({"Scale", "Power"}), with({"Scale", "Power"}), fn(with({"Scale", "Power"}))},
        {KRFitCommand::kLOESS, {"R\u00B2", "RMSE"}, {"R\u00B2", "RMSE"}, {"R\u00B2", "RMSE"}},
        {KRFitCommand::kGaussian, with({"Center", "Deviation", "Scale", "Offset"}),
         with({"Center", "Deviation", "Scale", "Offset"}), with({"Center", "Deviation", "Scale", "Offset"})},
        {KRFitCommand::kPeaks, stats, stats, stats},
        {KRFitCommand::kNoFit, {"Sample Size"}, {"Sample Size"}, {"Sample Size"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.model);
        // Only the model changes and no update follows, so the lists must not depend on a finished
        // fit of that model.
        c->functionType().setTagRecordUndo(k.model, false);
        EXPECT_EQ(c->numericalValueNames(), k.published);
        EXPECT_EQ(c->parameterInfoForTable(), k.table);
        EXPECT_EQ(c->parameterInfo(), k.info);
        EXPECT_EQ(c->numberOfRowsInTableView(), static_cast<int64_t>(k.table.size()));
    }
}

// All constants come first and their errors after them in the same order. Selecting a weight
// column is enough to take the error names away, again without a fit.
TEST_F(KRFitCommandValuesTest, AnExpressionPublishesItsConstantsAndTheirErrorsOnlyWithoutWeights) {
    const int64_t x = numbers("x", range(1, 6)), y = numbers("y", {3.1, 5.9, 11.2, 18, 26.8, 38.1});
    const int64_t w = numbers("w", {1, 1, 2, 2, 1, 1});
    const auto c = add(x, y, KRFitCommand::kArbitrary);
    c->arbitraryExpression().setStringValueRecordUndo("a+b*x^2", false);
    c->updateExpressionConstants();
    const Names tail{"R\u00B2", "RMSE", "Sample Size"};
    EXPECT_EQ(c->numericalValueNames(), (Names{"a", "b", "SE a", "SE b", "R\u00B2", "RMSE", "Sample Size"}));
    EXPECT_EQ(c->parameterInfo().front(), "Function");
    c->weightColumn().setSelectionRecordUndo(w, false);
    EXPECT_EQ(c->numericalValueNames(), (Names{"a", "b", "R\u00B2", "RMSE", "Sample Size"}));

    // A constant named "Function" leaves the two text tokens out.
    c->arbitraryExpression().setStringValueRecordUndo("Function*x", false);
    c->updateExpressionConstants();
    // The weight column is still selected, so no "SE Function" is expected. The single "Function"
    // here is the constant, not the text token.
    EXPECT_EQ(c->parameterInfo(), (Names{"Function", "R\u00B2", "RMSE", "Sample Size"}));
}

TEST_F(KRFitCommandValuesTest, ValuesComeByNameAndMissingOnesHaveNoNumber) {
    const auto c = fit({1, 2, 3, 4}, {3, 5, 7, 9.5});
    const auto slope = c->numericalValueFor("Slope");
    EXPECT_EQ(number(slope), c->resultInForce()->number("Slope").value());
    EXPECT_EQ(replyText(c->numericalValueFor("Slope"), "Circular"), "(missing)");
    // An unknown name still gets a reply, only without a number; with no reply at all the text
    // would be "(none)". publishedValue instead answers such a name with an empty optional.
    EXPECT_EQ(replyText(c->numericalValueFor("Nothing"), "Number"), "(missing)");
    ASSERT_TRUE(c->publishedValue("Sample Size"));
    EXPECT_EQ(std::get<double>(*c->publishedValue("Sample Size")), 4);
    EXPECT_FALSE(c->publishedValue("Nothing"));

    // A quadratic without real roots stores the text "None" for them, handed out unchanged.
    const auto q = fit(range(-3, 3), {10, 5, 2, 1, 2, 5, 10}, KRFitCommand::kQuadratic);
    // The points lie on y = x² + 1, whose discriminant is 0 - 4·1·1 = -4, so there are no real
    // roots. A reader of "Number" must therefore be ready for a text.
    EXPECT_EQ(replyText(q->numericalValueFor("X0"), "Number"), "None");
    ASSERT_TRUE(q->publishedValue("X0"));
    EXPECT_EQ(std::get<std::string>(*q->publishedValue("X0")), "None");
}

// Holding the lock for derived data imitates a request that arrives in the middle of the command's
// own computation. The reply then carries the circular mark and no number, instead of starting the
// computation again.
TEST_F(KRFitCommandValuesTest, ARequestWhileTheCommandComputesIsCircular) {
    const auto c = fit({1, 2, 3, 4}, {3, 5, 7, 9.5});
    const auto inner = c->lockForDerivedData().run([&] { return c->numericalValueFor("Slope"); });
    ASSERT_TRUE(inner);
    EXPECT_EQ(replyText(*inner, "Circular"), "YES");
    EXPECT_EQ(replyText(*inner, "Number"), "(missing)");
    // The lock was released: the next request is answered normally.
    EXPECT_NE(replyText(c->numericalValueFor("Slope"), "Number"), "(missing)");
}

// The points follow 2x + 1 with a deviation of 0.1 to either side, and the one at x = 6 is lifted
// by 6, from 12.9 to 18.9. The removal drops that point alone, leaving 11 of 12.
TEST_F(KRFitCommandValuesTest, EveryReaderSeesTheRefitAfterOutlierRemoval) {
    std::vector<double> x = range(1, 12), y;
    for (double v : x) y.push_back(2 * v + 1 + (static_cast<int>(v) % 2 ? 0.1 : -0.1));
    y[5] += 6;
    const auto c = fit(x, y);
    c->removeOutliers().setSelectionRecordUndo(true, false);
    c->updateEverythingXLinearYLinear(true, true);
    const KRFitResult& refit = *c->fitResult()->afterOutlierRemoval;
    const double first = c->fitResult()->number("Slope").value(), second = refit.number("Slope").value();
    // If both fits had the same slope, the checks below could not tell which of them was read, so
    // the test stops here in that case.
    ASSERT_NE(first, second);
    EXPECT_EQ(number(c->numericalValueFor("Slope")), second);
    EXPECT_EQ(std::get<double>(*c->publishedValue("Slope")), second);
    EXPECT_EQ(std::get<double>(*c->publishedValue("Sample Size")), 11);
    // Rows count from zero, and the sample size is the last of the nine rows of the linear table.
    EXPECT_EQ(c->tableCellValue("Value", 8), "11");
}

// The points lie on y = 2x/3, so three digits round the slope to 0.667, while the sample size
// stays a plain "3" without added zeros.
TEST_F(KRFitCommandValuesTest, TableCellsShowTheNameAndTheValueWithTheChosenDigits) {
    const auto c = fit({1, 2, 3}, {2.0 / 3, 4.0 / 3, 2}, KRFitCommand::kScale);
    c->digitsInExpression().setNumberStringRecordUndo("3", false);
    c->updateEverythingXLinearYLinear(true, true);
    EXPECT_EQ(c->tableCellValue("Key", 0), "Slope");
    EXPECT_EQ(c->tableCellValue("Value", 0), "0.667");
    EXPECT_EQ(c->tableCellValue("Value", 3), "3");  // Sample Size

    // A fit that produced no values shows empty cells.
    const auto power = fit({1, 2, 3}, {-1, -2, -3}, KRFitCommand::kPower);
    EXPECT_EQ(power->tableCellValue("Key", 1), "Power");
    EXPECT_EQ(power->tableCellValue("Value", 1), "");

    // A row past the end is a serious error and shows nothing.
    app_test::clearMessages();
    // The table of this model has four rows, 0 to 3, so 4 is the first one past the end. The
    // messages were cleared just before, so the one found comes from this call.
    EXPECT_EQ(c->tableCellValue("Key", 4), "");
    EXPECT_TRUE(app_test::received("Out of bounds"));
}

}  // namespace
