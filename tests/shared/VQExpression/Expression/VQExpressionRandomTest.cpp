// Random numbers for formulas: the 1998 seeding of the Mersenne Twister
// against reference output (tests/data/expression/mt1998.txt), the
// transforms, and the argument forms of rand, nrand and wrand.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "shared/VQExpression/Handlers/VQExpressionRandomNumber.h"
#include "tests/shared/VQExpression/Expression/ExpressionTestSupport.h"

using namespace expr_test;

namespace {

// Packs several values as the single list input that a function of more than one argument
// receives, so the evaluators can be called without parsing a formula.
VQExprValue list(std::vector<VQExprValue> values) {
    return VQExprValue(VQExpressionListOutput::createFromList(std::move(values)));
}

}  // namespace

TEST(VQExpressionRandom, SeedingMatchesTheReferenceOutput) {
    const auto lines = fixtureLines("expression/mt1998.txt");
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& line : lines) {
        std::istringstream in(line);
        std::string word, colon;
        // Each line holds a word, the seed, a separate colon and then the expected draws. The seed
        // is read as 64 bits and narrowed for the engine.
        uint64_t seed = 0;
        in >> word >> seed >> colon;
        QXRandom engine = QXRandom::FromSeed1998(static_cast<uint32_t>(seed));
        int count = 0;
        for (uint64_t expected; in >> expected; ++count) {
            ASSERT_EQ(engine.UInteger(), expected) << "seed " << seed << ", draw " << count;
        }
        // The loop above ends quietly at the end of the line or at unreadable text, so the count
        // is what catches a shortened fixture.
        EXPECT_EQ(count, 1000);
    }
    // The generator draws closed-uniform values from the same stream.
    QXRandom engine = QXRandom::FromSeed1998(4357);
    // Seeded like the engine above, so both run in step. The divisor is 2^32 - 1, the largest
    // draw, which makes 0 and 1 both reachable: a draw of 4294967295 gives exactly 1.
    auto generator = VQExpressionRandomGenerator::createWithSeed(4357);
    auto values = entries(generator->randomListWithLengthUniform(3, true));
    for (double v : values) EXPECT_EQ(v, static_cast<double>(engine.UInteger()) / 4294967295.0);
}

TEST(VQExpressionRandom, ListsOfDraws) {
    // The same seed must repeat the sequence, and another seed must give a different one.
    auto a = VQExpressionRandomGenerator::createWithSeed(1);
    auto b = VQExpressionRandomGenerator::createWithSeed(1);
    auto c = VQExpressionRandomGenerator::createWithSeed(2);
    const auto first = entries(a->randomListWithLengthUniform(20, true));
    EXPECT_EQ(first, entries(b->randomListWithLengthUniform(20, true)));
    EXPECT_NE(first, entries(c->randomListWithLengthUniform(20, true)));
    EXPECT_TRUE(entries(a->randomListWithLengthUniform(0, false)).empty());
    // Three normal values use two pairs of draws: the fourth draw pair starts after them.
    auto normal = VQExpressionRandomGenerator::createWithSeed(7);
    auto reference = QXRandom::FromSeed1998(7);
    const auto z = entries(normal->randomListWithLengthUniform(3, false));
    // The Box-Muller transform: one pair of draws gives two normal values, the cosine form first
    // and then the sine form. The draws must be taken in this order, since u1 sets the radius and
    // u2 the angle.
    const double u1 = reference.UniformClosed(), u2 = reference.UniformClosed();
    EXPECT_DOUBLE_EQ(z[0], std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2));
    EXPECT_DOUBLE_EQ(z[1], std::sqrt(-2 * std::log(u1)) * std::sin(2 * M_PI * u2));
    const double u3 = reference.UniformClosed(), u4 = reference.UniformClosed();
    EXPECT_DOUBLE_EQ(z[2], std::sqrt(-2 * std::log(u3)) * std::cos(2 * M_PI * u4));
    // Four draws are used up by now, although only three values were asked for, so the next
    // uniform value has to come from the fifth.
    EXPECT_EQ(entries(normal->randomListWithLengthUniform(1, true))[0],
              static_cast<double>(reference.UInteger()) / 4294967295.0);
    // This variant leaves out 1, unlike the closed-uniform draws above.
    for (double h : entries(a->randomListHalfWithLength(1000))) EXPECT_TRUE(h >= 0 && h < 1);
}

TEST(VQExpressionRandom, ArgumentForms) {
    auto generator = VQExpressionRandomGenerator::createWithSeed(11);
    // The second constructor argument is the length of the result when the arguments hold no
    // array, hence 5, 4 and 6 values below.
    VQExpressionRandomNumberUniform uniform(generator, 5);
    VQExpressionRandomNumberNormal normal(generator, 4);
    VQExpressionRandomNumberWeibull weibull(generator, 6);
    const VQExpressionArgument context;
    // With equal limits the interval has no width, so the result is exact whatever is drawn.
    EXPECT_EQ(entries(uniform.evaluateWithArgumentAndInput(context, list({2.0, 2.0}))),
              (std::vector<double>(5, 2.0)));
    for (double v : entries(uniform.evaluateWithArgumentAndInput(context, list({0.0, 1.0})))) EXPECT_TRUE(v >= 0 && v <= 1);
    // An array argument sets the length, here 3 instead of the default 5, and each entry is the
    // upper limit for its own draw.
    const auto spread = entries(uniform.evaluateWithArgumentAndInput(context, list({0.0, doubles({1, 10, 100})})));
    ASSERT_EQ(spread.size(), 3u);
    EXPECT_LE(spread[2], 100);
    // A lone number is the spread around zero, so a spread of 0 gives four exact zeros.
    EXPECT_EQ(entries(normal.evaluateWithArgumentAndInput(context, 0.0)), (std::vector<double>(4, 0.0)));
    // Arrays of 3 and 4 entries cannot be paired, and the result is none.
    EXPECT_TRUE(normal.evaluateWithArgumentAndInput(context, list({doubles({1, 2, 3}), doubles({1, 2, 3, 4})})).isNone());
    // With two arguments the first is the centre and the second the spread: 5 plus a spread of 0,
    // for two entries.
    EXPECT_EQ(entries(normal.evaluateWithArgumentAndInput(context, list({5.0, doubles({0, 0})}))),
              (std::vector<double>{5, 5}));
    for (double v : entries(weibull.evaluateWithArgumentAndInput(context, list({1.0, 1.0})))) EXPECT_GE(v, 0);
    // Even one value is a column, never a plain number.
    VQExpressionRandomNumberUniform single(generator, 1);
    EXPECT_TRUE(single.evaluateWithArgumentAndInput(context, list({0.0, 1.0})).isDoubleArray());
    VQMessageCenter::resetForTesting();
    // Unlike nrand, rand does not take a single number.
    EXPECT_TRUE(uniform.evaluateWithArgumentAndInput(context, 3.0).isNone());
    EXPECT_TRUE(reported("Invalid argument for rand() - NSNumber"));
    EXPECT_TRUE(weibull.evaluateWithArgumentAndInput(context, VQExprValue()).isNone());
    EXPECT_TRUE(reported("nil input"));
}

TEST(VQExpressionRandom, OneSequenceAcrossTheCallsOfAFormula) {
    // As the expression column wires them: one generator, inserted as callbacks.
    auto evaluate = [](uint32_t seed) {
        // A new generator for every evaluation makes the result depend on the seed alone. It is
        // shared by both functions below, so they draw from one stream.
        auto generator = VQExpressionRandomGenerator::createWithSeed(seed);
        VQFunctionDefinitions parse{{"rand", VQExpressionRandomNumberUniform::definition()},
                                    {"nrand", VQExpressionRandomNumberNormal::definition()}};
        // Parsing needs just the definitions, which carry the argument rules; the callbacks with
        // the generator are inserted afterwards.
        auto e = VQExpression::createFromStringFunctionsErrorHandler(
            "rand(0, 1) + nrand(0, 1)", std::make_shared<VQFunctionDefinitions>(parse), nullptr);
        VQFunctionDefinition u, n;
        u.function = VQExpressionRandomNumberUniform::createWithGeneratorDefaultLength(generator, 3);
        n.function = VQExpressionRandomNumberNormal::createWithGeneratorDefaultLength(generator, 3);
        auto inserted = e->insertFunctions({{"rand", u}, {"nrand", n}});
        return entries(inserted->evaluate());
    };
    // Both calls give columns of the default length 3, which are added entry by entry.
    EXPECT_EQ(evaluate(5).size(), 3u);
    EXPECT_EQ(evaluate(5), evaluate(5));
    EXPECT_NE(evaluate(5), evaluate(6));
}
