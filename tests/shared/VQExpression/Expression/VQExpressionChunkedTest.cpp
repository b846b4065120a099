#include <gtest/gtest.h>

#include "ExpressionTestSupport.h"

using namespace expr_test;

namespace {

struct RecordingProgress : VQProgress {
    std::vector<float> seen;
    int abortBefore = -1;  // abort when asked for this chunk
    void updatePercentage(float f) override { seen.push_back(f); }
    bool userHasAborted() override { return abortBefore >= 0 && static_cast<int>(seen.size()) == abortBefore; }
};

std::vector<double> ramp(int n) {
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
    return v;
}

TEST(VQExpressionChunked, EvaluatesInChunksWithProgress) {
    auto e = VQExpression::createFromString("x*k+1");
    auto recorder = std::make_shared<RecordingProgress>();
    auto& progress = *recorder;
    VQExprValue r = e->evaluateWithArgumentsMaximumArrayLengthProgress(
        {{"x", VQExprValue(constDoubles(ramp(1000)))}, {"k", VQExprValue(2.0)}}, 300, VQProgressCPP(recorder));
    ASSERT_TRUE(r.isDoubleArray());
    ASSERT_EQ(r.doubleArray()->length(), 1000);
    EXPECT_EQ(entries(r)[999], 1999);
    EXPECT_EQ(entries(r)[0], 1);
    EXPECT_EQ(progress.seen, (std::vector<float>{0, 0.25f, 0.5f, 0.75f}));
}

TEST(VQExpressionChunked, EvaluatesShortArraysAtOnce) {
    auto e = VQExpression::createFromString("x+1");
    for (int maximum : {1000, 2000}) {
        auto recorder = std::make_shared<RecordingProgress>();
        auto& progress = *recorder;
        VQExprValue r = e->evaluateWithArgumentsMaximumArrayLengthProgress(
            {{"x", VQExprValue(constDoubles(ramp(1000)))}}, maximum, VQProgressCPP(recorder));
        EXPECT_EQ(entries(r)[999], 1000);
        EXPECT_TRUE(progress.seen.empty());
    }
}

TEST(VQExpressionChunked, RefusesUnequalLengthsAndAborts) {
    auto e = VQExpression::createFromString("x+y");
    EXPECT_TRUE(e->evaluateWithArgumentsMaximumArrayLength(
                     {{"x", VQExprValue(constDoubles(ramp(10)))}, {"y", VQExprValue(constDoubles(ramp(11)))}}, 3)
                    .isNone());
    auto recorder = std::make_shared<RecordingProgress>();
    auto& progress = *recorder;
    progress.abortBefore = 2;
    EXPECT_TRUE(e->evaluateWithArgumentsMaximumArrayLengthProgress(
                     {{"x", VQExprValue(constDoubles(ramp(1000)))}, {"y", VQExprValue(constDoubles(ramp(1000)))}}, 100,
                     VQProgressCPP(recorder))
                    .isNone());
    EXPECT_EQ(progress.seen.size(), 2u);
}

TEST(VQExpressionChunked, GivesNumbersAndListsOfPieces) {
    auto constant = VQExpression::createFromString("k*2");
    VQExprValue n = constant->evaluateWithArgumentsMaximumArrayLength(
        {{"x", VQExprValue(constDoubles(ramp(1000)))}, {"k", VQExprValue(4.0)}}, 100);
    ASSERT_TRUE(n.isNumber());
    EXPECT_EQ(n.doubleValue(), 8);
    auto list = VQExpression::createFromString("x, 2*x, 7");
    VQExprValue l = list->evaluateWithArgumentsMaximumArrayLength({{"x", VQExprValue(constDoubles(ramp(1000)))}}, 100);
    ASSERT_TRUE(l.isList());
    const auto& out = l.list()->expressionOutput();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(entries(out[1])[999], 1998);
    EXPECT_EQ(out[2].doubleValue(), 7);
    auto floatsToo = VQExpression::createFromString("x*2");
    std::vector<float> f(500, 1.5f);
    VQExprValue fr = floatsToo->evaluateWithArgumentsMaximumArrayLength({{"x", VQExprValue(floats(f))}}, 100);
    ASSERT_TRUE(fr.isFloatArray());
    EXPECT_EQ(entries(fr)[499], 3);
}

}  // namespace
