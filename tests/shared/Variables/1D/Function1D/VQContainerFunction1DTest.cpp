/*
 * Exercises functions of one variable: creation from an expression, evaluation over arrays,
 * sampling into a drawable path, closed forms with their texts, and linear least squares. An
 * expression goes through a factory that may answer null, so results are checked before use. For
 * drawing, a cell object supplies the box and scales; the function derives its x values from them,
 * evaluates itself there and joins the points into pieces. The fitting tests hand over basis
 * arrays with data and optional weights, and get one coefficient per basis array, in the same
 * order. Problems reach a shared message list, which tests clear before they look for a particular
 * text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/Variables/1D/Function1D/VQContainerFunction1D.h"
#include "shared/Variables/1D/Function1D/VQContainerFunction1D_Exponent.h"
#include "shared/Variables/1D/Function1D/VQContainerFunction1D_Linear.h"
#include "shared/Variables/1D/Function1D/VQContainerFunction1D_Power.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/shared/Arrays/ArrayTestSupport.h"

namespace {

// Creates an array as long as the input and copies the values one by one, so the later use of the
// container does not depend on the vector.
VQDoubleArrayContainer::Ptr container(const std::vector<double>& values) {
    auto c = VQDoubleArrayContainer::createArrayOfLength(values.size());
    for (size_t i = 0; i < values.size(); ++i) c->setValueAtIndex(values[i], i);
    return c;
}

// The factory's null is passed on when the expression does not suit, so callers test the result
// before using it.
VQContainerFunction1D::Ptr function(const std::string& text) {
    return VQContainerFunction1D::createFromExpressionDescription(VQExpression::createFromString(text), std::nullopt);
}

// A graph cell: x over [x0, x1] and y over [y0, y1], scale units per unit.
std::shared_ptr<VQ1DAdezDrawingInfo> cell(double x0, double x1, double y0, double y1, double scaleX, double scaleY,
                                          bool xLinear = true) {
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setXLinear(xLinear);
    info->setScaleX(scaleX);
    info->setScaleY(scaleY);
    // The linear shift is in data units, but the logarithmic one is already multiplied by the
    // scale. For x0 = 1 that gives -1 on a linear axis and zero on a logarithmic one, and x0 must
    // be above zero there.
    info->setShiftX(xLinear ? -x0 : -std::log(x0) * scaleX);
    info->setShiftY(-y0);
    info->setBoundingBox(Box2D{x0, x1, y0, y1, 0});
    return info;
}

// Records the x values it is asked for.
class RecordingFunction : public VQContainerFunction1D {
public:
    RecordingFunction() : VQContainerFunction1D(VQExpression::createFromString("x"), std::nullopt) {}
    // The path code reaches evaluation through this virtual method. Passing the call on to the
    // base class lets the drawing go on with real values while the request is kept.
    ArrayPtr evaluateFunctionAtProgress(const ArrayPtr& x, const VQProgressCPP& progress) const override {
        asked = x;
        return VQContainerFunction1D::evaluateFunctionAtProgress(x, progress);
    }
    // It is mutable because the overridden method is const. It stays null until the first
    // evaluation, and a later one replaces it.
    mutable ArrayPtr asked;
};

}  // namespace

TEST(VQContainerFunction1D, CreationNeedsOneVariableAndOneEntry) {
    arraytest::clearMessages();
    // Two different variables are refused here, and two entries separated by a comma are refused
    // further down. Both give null and the same message.
    EXPECT_FALSE(function("sin(x)+cos(y)"));
    EXPECT_TRUE(arraytest::reported("Illegal function used to create a VQContainerFunction1D."));
    arraytest::clearMessages();
    EXPECT_FALSE(function("x, x^2"));
    EXPECT_TRUE(arraytest::reported("Illegal function used to create a VQContainerFunction1D."));
    EXPECT_FALSE(VQContainerFunction1D::createFromExpressionDescription(nullptr, std::nullopt));

    // An expression without a variable is allowed. Its single value is spread over the argument,
    // so three x values give three times 3.
    const auto constant = function("3");
    ASSERT_TRUE(constant);
    const auto values = constant->evaluateFunctionAt(container({1, 2, 5}));
    ASSERT_TRUE(values);
    ASSERT_EQ(values->doubleArray().Length(), 3);
    for (long i = 0; i < 3; ++i) EXPECT_EQ(values->doubleArray()(i), 3);
    EXPECT_EQ(constant->valueFor(7), 3);

    EXPECT_TRUE(VQContainerFunction1D::createEmpty()->isEmpty());
    EXPECT_FALSE(VQContainerFunction1D::createEmpty()->pathVersion(nullptr));
    const auto described = VQContainerFunction1D::createFromExpressionDescription(
        VQExpression::createFromString("x^2"), std::string("parabola"));
    EXPECT_EQ(described->description(), "parabola");
    EXPECT_EQ(described->memoryUsed(), 8);
}

TEST(VQContainerFunction1D, LongArraysAreEvaluatedInChunksWithTheSameValues) {
    const auto f = function("sin(x)*x+1");
    // The three lengths should not differ in outcome, whether or not they divide evenly into
    // chunks.
    for (long n : {30000L, 30001L, 65432L}) {
        auto x = VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(n));
        for (long i = 0; i < n; ++i) x->setValueAtIndex(i * 0.001, static_cast<uint64_t>(i));
        const auto v = f->evaluateFunctionAt(x);
        ASSERT_TRUE(v) << n;
        ASSERT_EQ(v->doubleArray().Length(), n);
        // The first, middle and last elements are compared, for 65432 values the indices 0, 32716
        // and 65431. A chunk that was skipped or shifted at the end would show at the last one.
        for (long i : {0L, n / 2, n - 1}) EXPECT_DOUBLE_EQ(v->doubleArray()(i), std::sin(i * 0.001) * i * 0.001 + 1);
    }
    auto fx = VQFloatArrayContainer::createArrayOfLength(40000);
    fx->setAllValues(2.0f);
    const auto fv = f->evaluateFloatArray(fx);
    ASSERT_TRUE(fv);
    EXPECT_EQ(fv->floatArray().Length(), 40000);
    // The float result carries only about seven digits, so it gets a looser tolerance than the
    // doubles above. The last of 40000 elements is read to show that the whole array was filled.
    EXPECT_NEAR(fv->floatArray()(39999), std::sin(2.0) * 2 + 1, 1e-5);
}

TEST(VQContainerFunction1D, DrawingSamplesThreePerUnitAndCutsPoles) {
    RecordingFunction recording;
    const auto info = cell(0, 10, 0, 10, 20, 20);
    ASSERT_TRUE(recording.pathVersion(info.get()));
    ASSERT_TRUE(recording.asked);
    const DoubleArray x = recording.asked->doubleArray();
    // The box is 10 wide at a scale of 20, which makes 200 units, and three samples per unit give
    // 600.
    EXPECT_EQ(x.Length(), 600);
    // The samples lie 10 / 600 apart and start at 0, so the last is 599 / 60 = 9.98333. The right
    // edge at 10 is not sampled itself.
    EXPECT_NEAR(x(599), 9.983333333333333, 1e-12);

    // tan over (1, 2) passes its pole at pi/2: no piece may run from the top
    // of the box to its bottom.
    const auto tan = function("tan(x)");
    const auto poleInfo = cell(1, 2, -10, 10, 100, 10);
    const auto path = tan->pathVersion(poleInfo.get());
    ASSERT_TRUE(path);
    // At least two pieces are needed, one on each side of the pole; a single one would have
    // crossed it.
    EXPECT_GE(path->numberOfLoops(), 2);
    const DoubleArray segments = path->path2D().Segments();
    // Without this check an empty path would pass the loop below without a single comparison.
    ASSERT_GT(segments.n(), 0);
    // Rows 1 and 3 are the y values of the two ends of a segment. The box is 20 high at a scale of
    // 10, thus 200 units, so a line from top to bottom would go well past the limit of 100.
    for (long s = 0; s < segments.n(); ++s) EXPECT_LT(std::fabs(segments(3, s) - segments(1, s)), 100) << s;

    arraytest::clearMessages();
    const auto logInfo = cell(1, 10, 0, 10, 20, 20, false);
    EXPECT_TRUE(function("x")->pathVersion(logInfo.get()));
    // The left bound moves to 0, where a logarithmic axis has no position. The function then gives
    // no path and reports it, although the same box would do for a linear axis.
    logInfo->setBoundingBox(Box2D{0, 10, 0, 10, 0});
    EXPECT_FALSE(function("x")->pathVersion(logInfo.get()));
    EXPECT_TRUE(arraytest::reported("Drawing a function: x bound has to be >0."));
    // A box from 3 to 3 has no width to sample, so there is no path on a linear axis either.
    info->setBoundingBox(Box2D{3, 3, 0, 10, 0});
    EXPECT_FALSE(function("x")->pathVersion(info.get()));
}

TEST(VQContainerFunction1D, ClosedFormsEvaluateAndDescribeThemselves) {
    // Each row gives a function, a point, its value there and its text. For the power row 1, 2, 3,
    // 2 at x = 5 the value is 1 + 2 * (5 - 3)^2 = 9. The texts leave out a zero constant, and the
    // line and exponent forms also drop a factor of 1 before x or e, while the power form keeps
    // it. An exponent of 0 turns the exponential into a plain number, so 4, 2, 0 reads "4 + 2" and
    // evaluates to 6.
    struct Case {
        VQContainerFunction1D::Ptr f;
        double at, value;
        const char* text;
    } cases[] = {
        {VQContainerFunction1D_Linear::mappingWithIntersectionSlope(2, -1), 3, -1, "y = 2 - x"},
        {VQContainerFunction1D_Linear::mappingWithIntersectionSlope(2, -3), 1, -1, "y = 2 - 3 x"},
        {VQContainerFunction1D_Linear::mappingWithIntersectionSlope(0, 0), 1, 0, "y = 0"},
        {VQContainerFunction1D_Linear::mappingWithIntersectionSlope(0, 1), 4, 4, "y = x"},
        {VQContainerFunction1D_Linear::mappingWithIntersectionSlope(0, 2.5), 2, 5, "y = 2.5 x"},
        {VQContainerFunction1D_Linear::mappingWithIntersectionSlope(1.5, 1), 1, 2.5, "y = 1.5 + x"},
        {VQContainerFunction1D_Linear::mappingWithIntersectionSlope(-1, 0.5), 2, 0, "y = -1 + 0.5 x"},
        {VQContainerFunction1D_Power::mappingWithConstantScaleCenterPower(1, 2, 3, 2), 5, 9, "y = 1 + 2 (x - 3)^{2}"},
        {VQContainerFunction1D_Power::mappingWithConstantScaleCenterPower(0, 2, 0, 3), 2, 16, "y = 2 x^{3}"},
        {VQContainerFunction1D_Power::mappingWithConstantScaleCenterPower(0, 1, 1, 0.5), 5, 2, "y = 1 (x - 1)^{0.5}"},
        {VQContainerFunction1D_Exponent::exponentWithConstantScalePower(0, 2, 0), 9, 2, "y = 2"},
        {VQContainerFunction1D_Exponent::exponentWithConstantScalePower(0, 1, 0), 9, 1, "y = 1"},
        {VQContainerFunction1D_Exponent::exponentWithConstantScalePower(0, 1, 1), 0, 1, "y = exp(x)"},
        {VQContainerFunction1D_Exponent::exponentWithConstantScalePower(0, 1, 2), 0, 1, "y = e^{2 x}"},
        {VQContainerFunction1D_Exponent::exponentWithConstantScalePower(0, 3, 1), 0, 3, "y = 3 e^x"},
        {VQContainerFunction1D_Exponent::exponentWithConstantScalePower(0, 3, -2), 0, 3, "y = 3 e^{-2 x}"},
        {VQContainerFunction1D_Exponent::exponentWithConstantScalePower(4, 0, 7), 1, 4, "y = 4"},
        {VQContainerFunction1D_Exponent::exponentWithConstantScalePower(4, 1, 0), 1, 5, "y = 4 + 1"},
        {VQContainerFunction1D_Exponent::exponentWithConstantScalePower(4, 1, 1), 0, 5, "y = 4 + e^x"},
        {VQContainerFunction1D_Exponent::exponentWithConstantScalePower(4, 1, 3), 0, 5, "y = 4 + e^{3 x}"},
        {VQContainerFunction1D_Exponent::exponentWithConstantScalePower(4, 2, 0), 0, 6, "y = 4 + 2"},
        {VQContainerFunction1D_Exponent::exponentWithConstantScalePower(4, 2, 1), 0, 6, "y = 4 + 2 e^x"},
        {VQContainerFunction1D_Exponent::exponentWithConstantScalePower(4, 2, 0.5), 0, 6, "y = 4 + 2 e^{0.5 x}"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.f) << c.text;
        EXPECT_EQ(c.f->description(), c.text);
        // valueFor may have no answer. Replacing that by NaN makes the comparison fail, because
        // NaN is not near any number.
        EXPECT_NEAR(c.f->valueFor(c.at).value_or(NAN), c.value, 1e-12) << c.text;
    }
    // A parameter that is not a number differs from every constant tested.
    EXPECT_EQ(VQContainerFunction1D_Linear::mappingWithIntersectionSlope(NAN, 1)->description(), "y = nan + x");
}

TEST(VQContainerFunction1D, ParametersByName) {
    const auto power = VQContainerFunction1D_Power::mappingWithConstantScaleCenterPower(1, 2, 3, 4);
    EXPECT_EQ(VQDoubleValueOf(power->returnParameter(std::string("Center"))), 3);
    EXPECT_EQ(VQDoubleValueOf(power->returnParameter(std::string("Power"))), 4);
    auto extra = VQDictionary::create();
    extra->set("Label", VQNumber::real(42));
    // Label is no parameter of the power function itself, yet the same call answers it once the
    // dictionary is attached. Built-in and extra parameters thus share one lookup by name.
    power->setExtraParameters(extra);
    EXPECT_EQ(VQDoubleValueOf(power->returnParameter(std::string("Label"))), 42);
    // The intersection comes first and the slope second; 2 and 5 differ so that swapped arguments
    // would be caught.
    const auto line = VQContainerFunction1D_Linear::mappingWithIntersectionSlope(2, 5);
    EXPECT_EQ(VQDoubleValueOf(line->returnParameter(std::string("Slope"))), 5);
    EXPECT_EQ(VQDoubleValueOf(line->returnParameter(std::string("Intersection"))), 2);
    ASSERT_TRUE(line->possibleParameters());
    // The dictionary of possible parameters maps a name to a description of its type, not to the
    // current value.
    EXPECT_EQ(*VQAsString(*line->possibleParameters()->find("Slope")), "Real Number");
    const auto exponent = VQContainerFunction1D_Exponent::exponentWithConstantScalePower(1, 2, 3);
    EXPECT_EQ(VQDoubleValueOf(exponent->returnParameter(std::string("Scale"))), 2);
}

// Reference coefficients: numpy 1.24 lstsq, printed by
// tests/data/reference/linear_fit_reference.py.
TEST(VQContainerFunction1D, LeastSquaresAgreesWithNumpy) {
    std::vector<double> x, y, w, ones, sq, sn;
    for (int i = 0; i < 25; ++i) {
        // The 25 points run from -3 in steps of 0.4 up to 6.6.
        const double t = i * 0.4 - 3;
        x.push_back(t);
        // The first four terms match the four basis functions, and the small cosine does not. So
        // the fit lands near 0.5, 0.3, -0.07 and 1.1 without hitting them, and the result depends
        // on the least squares solution itself.
        y.push_back(0.5 + 0.3 * t - 0.07 * t * t + 1.1 * std::sin(t) + 0.05 * std::cos(9 * i));
        // The weights repeat 1, 1.5, 2, 2.5, 3, uneven enough to move the coefficients away from
        // the unweighted ones.
        w.push_back(1 + (i % 5) * 0.5);
        ones.push_back(1);
        sq.push_back(t * t);
        sn.push_back(std::sin(t));
    }
    // The order here fixes the order of the answer: constant, x, x squared, sine. The casts are
    // needed because a value holds the base array type and not the double one.
    const std::vector<VQValue> basis = {
        std::static_pointer_cast<VQArrayContainer>(container(ones)), std::static_pointer_cast<VQArrayContainer>(container(x)),
        std::static_pointer_cast<VQArrayContainer>(container(sq)), std::static_pointer_cast<VQArrayContainer>(container(sn))};
    const double unweighted[] = {0.5015051560019526, 0.2985053654655129, -0.0698502732449747, 1.1006038782408598};
    const double weighted[] = {0.5043782477066848, 0.301417836538906, -0.07046180367467852, 1.0996903370113753};
    const auto plain = VQContainerFunction1D::leastSquaresFitToData(basis, container(y));
    const auto withWeights = VQContainerFunction1D::leastSquaresFitToDataWeights(basis, container(y), container(w));
    // Two weights cannot belong to 25 points. They are ignored rather than making the fit fail, so
    // the loop below expects exactly the unweighted coefficients.
    const auto wrongWeights = VQContainerFunction1D::leastSquaresFitToDataWeights(basis, container(y), container({1, 2}));
    // All three results are optional and are dereferenced in the loop, so the test has to stop
    // here if one is missing.
    ASSERT_TRUE(plain && withWeights && wrongWeights);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR((*plain)[k], unweighted[k], 1e-12);
        EXPECT_NEAR((*withWeights)[k], weighted[k], 1e-12);
        EXPECT_EQ((*wrongWeights)[k], (*plain)[k]);
    }
}

TEST(VQContainerFunction1D, LeastSquaresEdgeCases) {
    auto arr = [](std::vector<double> v) -> VQValue { return std::static_pointer_cast<VQArrayContainer>(container(v)); };
    const VQValue one = arr({1, 1, 1, 1}), x = arr({0, 1, 2, 3});
    // The data 1, 3, 5, 7 lie exactly on 1 + 2x, so the fit should return 1 and 2 with nothing but
    // rounding error.
    const auto exact = VQContainerFunction1D::leastSquaresFitToData({one, x}, container({1, 3, 5, 7}));
    ASSERT_TRUE(exact);
    EXPECT_NEAR((*exact)[0], 1, 1e-14);
    EXPECT_NEAR((*exact)[1], 2, 1e-14);

    arraytest::clearMessages();
    // The third array is twice the second, so their shares cannot be told apart. An array of zeros
    // below has the same effect, as any coefficient would fit it.
    EXPECT_FALSE(VQContainerFunction1D::leastSquaresFitToData({one, x, arr({0, 2, 4, 6})}, container({1, 3, 5, 7})));
    EXPECT_FALSE(VQContainerFunction1D::leastSquaresFitToData({one, arr({0, 0, 0, 0})}, container({1, 3, 5, 7})));
    EXPECT_FALSE(VQContainerFunction1D::leastSquaresFitToData({}, container({1, 3, 5, 7})));
    EXPECT_TRUE(arraytest::messages().empty());  // dependent or empty bases answer none silently

    // A zero weight removes a point: the outlier at x = 2 has no influence.
    const auto skipped = VQContainerFunction1D::leastSquaresFitToDataWeights({one, x}, container({1, 3, 50, 7}),
                                                                           container({1, 1, 0, 1}));
    ASSERT_TRUE(skipped);
    // The points that remain, 1, 3 and 7 at x = 0, 1 and 3, still lie on 1 + 2x.
    EXPECT_NEAR((*skipped)[0], 1, 1e-12);
    EXPECT_NEAR((*skipped)[1], 2, 1e-12);

    // Five basis values against four data points count as a caller's mistake. This gives null with
    // a message, unlike the dependent arrays above, which are refused quietly.
    EXPECT_FALSE(VQContainerFunction1D::leastSquaresFitToData({one, arr({0, 1, 2, 3, 4})}, container({1, 3, 5, 7})));
    EXPECT_TRUE(arraytest::reported("Internal error in leastSquaresFit: one of the arrays had incorrect length."));
    arraytest::clearMessages();
    // A basis entry is a general value and can hold something other than an array, here a string.
    // Its type is checked before it is used as numbers.
    EXPECT_FALSE(VQContainerFunction1D::leastSquaresFitToData({one, VQValue(std::string("x"))}, container({1, 3, 5, 7})));
    EXPECT_TRUE(
        arraytest::reported("Internal error in leastSquaresFit: one of the arrays had incompatible or type."));
    arraytest::clearMessages();
    // The length of 4 is right, so the refusal below can come only from the element type: a float
    // array is not converted to doubles for the fit.
    auto floats = VQFloatArrayContainer::createArrayOfLength(4);
    EXPECT_FALSE(VQContainerFunction1D::leastSquaresFitToData(
        {one, std::static_pointer_cast<VQArrayContainer>(floats)}, container({1, 3, 5, 7})));
    EXPECT_TRUE(
        arraytest::reported("Internal error in leastSquaresFit: one of the arrays had incompatible or type."));

    arraytest::clearMessages();
    EXPECT_EQ(ComputeInnerProduct(DoubleArray(), DoubleArray()), 0);
    // Arrays of length 2 and 1 also give 0, so the returned number alone cannot tell a mismatch
    // from empty or orthogonal arrays.
    EXPECT_EQ(ComputeInnerProduct(container({1, 2})->doubleArray(), container({1})->doubleArray()), 0);
    EXPECT_TRUE(arraytest::reported("Internal problem."));
}
