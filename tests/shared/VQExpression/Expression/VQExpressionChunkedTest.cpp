#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "ExpressionTestSupport.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/VQExpression/Handlers/VQExprArray.h"
#include "shared/VQExpression/Handlers/VQExprKernels.h"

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

TEST(VQExpressionChunked, ElementwiseExpressions) {
    const std::pair<const char*, bool> cases[] = {
        {"c+a*exp(b*x)", true},     {"a*(x+1)^2-sqrt(abs(y))", true}, {"x>0 && y<1 || x==2", true},
        {"-x/3", true},             {"7", true},                      {"pi*x", true},
        {"max(x, 2)", false},       {"mean(x, y)", false},            {"if(x>1, x, 0)", false},
        {"x, 2*x", false},          {"sin(x)+round(x, 2)", false},
    };
    for (const auto& [text, elementwise] : cases) {
        auto e = VQExpression::createFromString(text);
        ASSERT_TRUE(e) << text;
        EXPECT_EQ(e->isElementwise(), elementwise) << text;
    }
    EXPECT_FALSE(VQExpression::createFromString("")->isElementwise());
}

// Pieces of the arrays evaluated one by one give the entries of the whole
// evaluation, numbers kept; the views read the caller's arrays.
TEST(VQExpressionChunked, PiecesGiveTheEntriesOfTheWhole) {
    std::vector<double> x(1001), y(1001);
    for (int i = 0; i < 1001; ++i) {
        x[static_cast<size_t>(i)] = 0.01 * i - 3;
        y[static_cast<size_t>(i)] = std::cos(0.37 * i);
    }
    const VQArgumentMap arguments = {
        {"x", VQExprValue(constDoubles(x))}, {"y", VQExprValue(constDoubles(y))}, {"a", VQExprValue(2.5)}};
    for (const char* text : {"a+2*exp(-0.7*x)*y", "sqrt(abs(x))-y^2", "log(x+4)/a"}) {
        auto e = VQExpression::createFromString(text);
        const std::vector<double> whole = entries(e->evaluateWithArguments(arguments));
        ASSERT_EQ(whole.size(), 1001u) << text;
        std::vector<double> pieces;
        for (int64_t from = 0; from < 1001; from += 64) {
            const int64_t to = std::min<int64_t>(from + 64, 1001);
            const VQExprValue piece = e->evaluateWithArgumentsFromTo(arguments, from, to);
            ASSERT_TRUE(piece.isDoubleArray()) << text << " " << from;
            ASSERT_EQ(piece.doubleArray()->length(), to - from);
            for (double v : entries(piece)) pieces.push_back(v);
        }
        EXPECT_EQ(pieces, whole) << text;
    }
    auto constant = VQExpression::createFromString("a*2");
    EXPECT_EQ(constant->evaluateWithArgumentsFromTo(arguments, 10, 20).doubleValue(), 5);
    auto e = VQExpression::createFromString("x+y");
    EXPECT_TRUE(e->evaluateWithArgumentsFromTo(arguments, 1000, 1002).isNone());  // past the end
    EXPECT_TRUE(e->evaluateWithArgumentsFromTo(arguments, 5, 5).isNone());
    const VQArgumentMap withList = {{"x", VQExprValue(constDoubles(x))},
                                    {"y", VQExprValue(VQExpressionListOutput::createFromList({1.0, 2.0}))}};
    EXPECT_TRUE(e->evaluateWithArgumentsFromTo(withList, 0, 10).isNone());
}

}  // namespace

namespace {

// An array divided by a number gives every entry's own quotient, exactly,
// also in the tail that the vector loop leaves over.
TEST(VQExpressionChunked, DivisionByANumberIsExactInEveryEntry) {
    auto e = VQExpression::createFromString("x/a");
    for (int n : {1, 3, 4, 7, 1001}) {
        std::vector<double> x(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) x[static_cast<size_t>(i)] = 0.1 * i - 1.7 + (i % 3 ? 1e-9 : 0);
        const double a = 0.3;
        const std::vector<double> got = entries(e->evaluateWithArguments({{"x", VQExprValue(constDoubles(x))}, {"a", VQExprValue(a)}}));
        ASSERT_EQ(got.size(), x.size()) << n;
        for (size_t i = 0; i < x.size(); ++i) EXPECT_EQ(got[i], x[i] / a) << n << " " << i;
    }
}

}  // namespace

namespace {

// Entries that take the functions' special paths: zeros, negatives (NaN from
// sqrt and log), infinities, NaN, huge and tiny values, among smooth ones.
std::vector<double> awkwardEntries(int64_t n, double phase) {
    const double special[] = {0.0, -0.0, -2.5, std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                              800.0, -800.0, 1e-310, 3e5};
    std::vector<double> v(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = i % 997 < 10 ? special[i % 997] : std::sin(0.001 * static_cast<double>(i) + phase);
    return v;
}

bool sameBits(const VQExprValue& a, const VQExprValue& b) {
    if (!a.isDoubleArray() || !b.isDoubleArray()) return false;
    const auto& x = *a.doubleArray();
    const auto& y = *b.doubleArray();
    return x.length() == y.length() &&
           std::memcmp(x.constPointer(), y.constPointer(), static_cast<size_t>(x.length()) * sizeof(double)) == 0;
}

// Long arrays are evaluated in pieces on several threads; every entry keeps
// the bits of the evaluation in one go (the whole range as one piece), with
// a length that is no multiple of the pieces or of the vector width, and
// the result keeps the arguments' shape.
TEST(VQExpressionChunked, LongArraysKeepTheBitsOfOneEvaluation) {
    const int64_t n = (1 << 18) + 4099;
    const VQArgumentMap arguments = {{"x", VQExprValue(constDoubles(awkwardEntries(n, 0)))},
                                     {"y", VQExprValue(constDoubles(awkwardEntries(n, 1.3)))},
                                     {"a", VQExprValue(0.3)}};
    // The first rows go through the block steps (numbers on either side of
    // an operator, every power the steps take, chains, functions of numbers),
    // the last through the tree (tan, a comparison).
    for (const char* text : {"sin(x)*y+2", "sqrt(x^2+y^2)*exp(-x)", "exp(-0.5*x*x)*cos(3*x)+log(1+y*y)", "x/a-y^3",
                             "sqrt(x)*log(y)", "a-x/y+abs(x)*a-2", "a/x+2^y-x^y", "x^-1+x^-2+x^0.5+x^2.5",
                             "cos(a*2)-log(a)*x+sin(y)", "(-x)*(1-y)/(a+x)", "tan(x)+abs(y)/(1-x)", "(x>0)*y"}) {
        auto e = VQExpression::createFromString(text);
        EXPECT_TRUE(sameBits(e->evaluateWithArguments(arguments), e->evaluateWithArgumentsFromTo(arguments, 0, n)))
            << text;
    }
    // A 2-D argument: the result has its shape.
    const std::vector<double> grid = awkwardEntries(600 * 500, 0.5);
    auto keep = std::make_shared<std::vector<double>>(grid);
    const VQArgumentMap plane = {
        {"x", VQExprValue(VQExprDoubleArray::createWithConstData(keep->data(), 600, 500, 1, keep))}};
    auto e = VQExpression::createFromString("exp(-x)*x+1");
    const VQExprValue r = e->evaluateWithArguments(plane);
    ASSERT_TRUE(r.isDoubleArray());
    EXPECT_TRUE(r.doubleArray()->sameShape(600, 500, 1));
    EXPECT_TRUE(sameBits(r, e->evaluateWithArgumentsFromTo(plane, 0, 600 * 500)));
    // A name alone is the argument itself, not a copy.
    const VQExprValue same = VQExpression::createFromString("x")->evaluateWithArguments(arguments);
    ASSERT_TRUE(same.isDoubleArray());
    EXPECT_EQ(same.doubleArray()->constPointer(), arguments.at("x").doubleArray()->constPointer());
}

}  // namespace

namespace {

// Arguments of every kind of bits: the awkward entries, then random patterns
// (NaNs, infinities, subnormals, huge values) and values close to the
// points where the functions change their reduction.
std::vector<double> everyKindOfEntry(int64_t n) {
    std::vector<double> v = awkwardEntries(n, 0.2);
    std::mt19937_64 bits(5);
    for (int64_t i = 0; i < n; ++i) {
        const uint64_t b = bits();
        double& x = v[static_cast<size_t>(i)];
        if (i % 3 == 0) {
            std::memcpy(&x, &b, sizeof x);
        } else if (i % 3 == 1) {
            const double step = std::ldexp(static_cast<double>(static_cast<int64_t>(b >> 44) - (1 << 19)), -4);
            x = std::nextafter(step * 0.78539816339744830962, (b & 1) ? 1e300 : -1e300);
        }
    }
    return v;
}

// sin, cos, exp and log over an array, through the expression and over the
// long arrays' pieces, give each entry the bits of the math library's
// four-lane vector form, whatever vector unit the processor has; the
// lengths leave tails of every size behind the vector loops.
TEST(VQExpressionChunked, VectorFunctionsGiveTheBitsOfTheFourLaneForms) {
    const std::pair<const char*, int> functions[] = {
        {"sin", kVQKernelSin}, {"cos", kVQKernelCos}, {"exp", kVQKernelExp}, {"log", kVQKernelLog}};
    double (*const scalar[])(double) = {[](double v) { return std::sin(v); }, [](double v) { return std::cos(v); },
                                        [](double v) { return std::exp(v); }, [](double v) { return std::log(v); }};
    for (int64_t n : {int64_t(1), int64_t(5), int64_t(9), int64_t(15), int64_t(1 << 19) + 13}) {
        const std::vector<double> x = everyKindOfEntry(n);
        const VQArgumentMap arguments = {{"x", VQExprValue(constDoubles(x))}};
        for (const auto& [name, which] : functions) {
            std::vector<double> expected(x.size());
            if (!VQKernelMathDWithLanes(which, 4, expected.data(), x.data(), n))
                for (size_t i = 0; i < x.size(); ++i) expected[i] = scalar[which](x[i]);
            const VQExprValue got = VQExpression::createFromString(std::string(name) + "(x)")->evaluateWithArguments(arguments);
            ASSERT_TRUE(got.isDoubleArray()) << name << " " << n;
            ASSERT_EQ(got.doubleArray()->length(), n);
            const double* p = got.doubleArray()->constPointer();
            int64_t differ = 0, first = -1;
            for (int64_t i = 0; i < n; ++i)
                if (std::memcmp(p + i, &expected[static_cast<size_t>(i)], sizeof(double)) != 0 && differ++ == 0) first = i;
            EXPECT_EQ(differ, 0) << name << " over " << n << " entries, first at " << first << " ("
                                 << (first >= 0 ? x[static_cast<size_t>(first)] : 0.0) << ")";
        }
    }
}

}  // namespace

namespace {

// The workers take runs of pieces in turn: lengths that end on a run, a
// whole piece past one, or one entry into a new run, on one worker and on
// several, keep the bits of the evaluation in one go, NaN and infinities
// among the entries.
TEST(VQExpressionChunked, RunsOfPiecesKeepTheBitsOnAnyNumberOfWorkers) {
    constexpr int64_t run = 1 << 18;  // the entries of one run of pieces
    for (int64_t n : {run, run + 8192, 3 * run + 1, 5 * run - 1}) {
        const VQArgumentMap arguments = {{"x", VQExprValue(constDoubles(awkwardEntries(n, 0.1)))},
                                         {"y", VQExprValue(constDoubles(awkwardEntries(n, 2.2)))}};
        for (const char* text : {"exp(-0.5*x*x)*cos(3*x)+log(1+y*y)", "sqrt(x^2+y^2)*exp(-x)"}) {
            auto e = VQExpression::createFromString(text);
            const VQExprValue once = e->evaluateWithArgumentsFromTo(arguments, 0, n);
            for (int workers : {1, 3, 64}) {
                const QXProcessorShare share(workers);
                EXPECT_TRUE(sameBits(e->evaluateWithArguments(arguments), once))
                    << text << " over " << n << " on " << workers;
            }
        }
    }
}

TEST(VQExprBlockReuse, GivesFreedBlocksAgainWhileItLives) {
    using Reuse = VQExprBlockReuse;
    constexpr int64_t piece = 8192;
    EXPECT_EQ(Reuse::keptOnThisThread(), 0);
    {
        const Reuse reuse;
        const double* first = VQExprDoubleArray::createArrayOfLength(piece)->constPointer();
        EXPECT_EQ(Reuse::keptOnThisThread(), 1);
        auto again = VQExprDoubleArray::createArrayOfLength(piece);
        EXPECT_EQ(again->constPointer(), first);
        EXPECT_EQ(Reuse::keptOnThisThread(), 0);
        // Only a block of the same size is given again; floats count bytes.
        const double* half = VQExprDoubleArray::createArrayOfLength(piece / 2)->constPointer();
        EXPECT_NE(VQExprDoubleArray::createArrayOfLength(piece)->constPointer(), half);
        EXPECT_EQ(Reuse::keptOnThisThread(), 2);
        EXPECT_EQ(static_cast<const void*>(VQExprFloatArray::createArrayOfLength(piece)->constPointer()),
                  static_cast<const void*>(half));
        EXPECT_EQ(Reuse::keptOnThisThread(), 2);
        // Blocks above the largest kept size go back to the allocator.
        VQExprDoubleArray::createArrayOfLength(int64_t(Reuse::kMostBytes / sizeof(double)) + 1);
        EXPECT_EQ(Reuse::keptOnThisThread(), 2);
        // At most kMostBlocks are kept; an inner scope's end frees none.
        {
            std::vector<VQExprDoubleArrayRef> many;
            for (int i = 0; i < Reuse::kMostBlocks + 3; ++i) many.push_back(VQExprDoubleArray::createArrayOfLength(100 + i));
            const Reuse inner;
        }
        EXPECT_EQ(Reuse::keptOnThisThread(), Reuse::kMostBlocks);
        // A block given again is written and read like a new one.
        auto written = VQExprDoubleArray::createArrayOfLength(100);
        for (int64_t i = 0; i < 100; ++i) written->setValueAtIndex(0.5 * static_cast<double>(i), i);
        EXPECT_EQ(written->valueAtIndex(99), 49.5);
    }
    EXPECT_EQ(Reuse::keptOnThisThread(), 0);
    // Without a scope nothing is kept.
    VQExprDoubleArray::createArrayOfLength(piece);
    EXPECT_EQ(Reuse::keptOnThisThread(), 0);
}

// The last large result freed is given to the next large array of its size,
// whichever thread frees or asks, so a formula evaluated again writes into
// pages already mapped; another size gets a block of its own, and a block
// above the largest held goes back to the system.
TEST(VQExprBlockReuse, KeepsTheLastLargeBlockForTheNextOfItsSize) {
    using Reuse = VQExprBlockReuse;
    constexpr int64_t rows = int64_t(3) << 20;  // 24 MB
    const VQArgumentMap arguments = {{"x", VQExprValue(constDoubles(awkwardEntries(rows, 0.3)))}};
    auto e = VQExpression::createFromString("sin(x)*x+2");
    VQExprValue first = e->evaluateWithArguments(arguments);
    ASSERT_TRUE(first.isDoubleArray());
    const double* firstBlock = first.doubleArray()->constPointer();
    const std::vector<double> expected(firstBlock, firstBlock + rows);
    first = VQExprValue();
    const void* held = Reuse::largeBlockHeld();
    EXPECT_EQ(held, static_cast<const void*>(firstBlock));
    // Evaluated again: the same memory, every entry written again.
    const VQExprValue again = e->evaluateWithArguments(arguments);
    ASSERT_TRUE(again.isDoubleArray());
    EXPECT_EQ(again.doubleArray()->constPointer(), firstBlock);
    EXPECT_EQ(Reuse::largeBlockHeld(), nullptr);
    EXPECT_EQ(std::memcmp(again.doubleArray()->constPointer(), expected.data(), expected.size() * sizeof(double)), 0);
    // Another size does not take it; the block freed last replaces it.
    const double* other = nullptr;
    {
        auto big = VQExprDoubleArray::createArrayOfLength(rows + 1);
        other = big->constPointer();
        EXPECT_NE(static_cast<const void*>(other), static_cast<const void*>(firstBlock));
    }
    EXPECT_EQ(Reuse::largeBlockHeld(), static_cast<const void*>(other));
    // Above the largest held size a freed block is not kept.
    VQExprDoubleArray::createArrayOfLength(int64_t(Reuse::kMostLargeBytes / sizeof(double)) + 1);
    EXPECT_EQ(Reuse::largeBlockHeld(), static_cast<const void*>(other));
}

}  // namespace
