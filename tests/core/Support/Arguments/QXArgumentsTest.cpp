/*
 * Builds small command lines by hand and checks what the argument readers return for them. A test
 * hands its texts to QXSetArguments, and the list stays in force for later lookups until another
 * call replaces it, so the order of set and lookup matters. Lookups by flag name give the text,
 * integer, number or point that follows the flag, or a default. The reports of bad calls are
 * collected through the error fixture.
 */
#include "core/Support/Arguments/QXArguments.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <vector>

#include "tests/core/Arrays/QXErrorsFixture.h"

namespace {

// The argument list outlives a single call, so the fixture clears it after each test and none
// starts with the flags of the one before.
class QXArgumentsTest : public QXErrorsTest {
protected:
    // The pointer array lives only for this call, while the string literals it points to last as
    // long as the program.
    void set(std::vector<const char*> texts) { QXSetArguments(int(texts.size()), texts.data()); }
    void TearDown() override { QXSetArguments(0, nullptr); }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(QXArgumentsTest, SwitchesAndTheirValues) {
    set({"prog", "-n", "5", "-x"});
    EXPECT_EQ(QXApplicationName(), "prog");
    // The program name is not counted: four texts make three arguments, numbered 0 to 2.
    EXPECT_EQ(QXHowManyArguments(), 3);
    EXPECT_EQ(QXGetArgumentNumber(0), "-n");
    EXPECT_TRUE(QXArgumentIncludesFlag("x"));
    EXPECT_FALSE(QXArgumentIncludesFlag("X"));  // case matters
    // The list holds 5, but without a dash, so it is a value and not a flag.
    EXPECT_FALSE(QXArgumentIncludesFlag("5"));
    EXPECT_EQ(QXArgumentIntegerEntry("n"), 5);
    EXPECT_EQ(QXArgumentFlagEntry("x"), "");  // the last argument has no value
    EXPECT_EQ(QXArgumentIntegerEntry("x", 7), 7);
    EXPECT_EQ(QXArgumentIntegerEntry("missing"), 0);
    EXPECT_EQ(TakeErrors(), None());

    // One past the last number and one below the first: both give an empty text and one report
    // each.
    EXPECT_EQ(QXGetArgumentNumber(3), "");
    EXPECT_EQ(QXGetArgumentNumber(-1), "");
    EXPECT_EQ(TakeErrors(), (Strings{"QXGetArgumentNumber(number): number out of bounds.",
                                     "QXGetArgumentNumber(number): number out of bounds."}));

    // The first occurrence wins; a new list replaces the old one.
    set({"p", "-a", "1", "-a", "2"});
    EXPECT_EQ(QXArgumentIntegerEntry("a"), 1);
    set({"q"});
    EXPECT_EQ(QXHowManyArguments(), 0);
    EXPECT_EQ(QXApplicationName(), "q");
    EXPECT_FALSE(QXArgumentIncludesFlag("a"));
}

TEST_F(QXArgumentsTest, IntegerValues) {
    set({"p", "-a", "  42abc", "-b", "abc", "-c", "+17", "-d", "-3000000000", "-e", "99999999999999999999", "-f",
         "-"});
    // Leading spaces are skipped and reading stops at the first character that is no digit, so 42
    // remains.
    EXPECT_EQ(QXArgumentIntegerEntry("a"), 42);
    EXPECT_EQ(QXArgumentIntegerEntry("b"), 0);
    EXPECT_EQ(QXArgumentIntegerEntry("b", -4), -4);  // no digit: the default
    EXPECT_EQ(QXArgumentIntegerEntry("c", 0), 17);
    // Beyond 32 bits: the nearest end, never a wrapped value.
    EXPECT_EQ(QXArgumentIntegerEntry("d"), INT32_MIN);
    // Twenty digits do not fit in 64 bits either, yet the result is the upper end and not the
    // default 1.
    EXPECT_EQ(QXArgumentIntegerEntry("e", 1), INT32_MAX);
    // A sign without a digit counts as no number, so the default is returned.
    EXPECT_EQ(QXArgumentIntegerEntry("f", 9), 9);
}

TEST_F(QXArgumentsTest, NumericalValues) {
    // Read the same under a decimal-comma locale.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // A copy is needed, because the text setlocale returns may be overwritten by the next call to
    // it.
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    set({"p", "-a", "abc", "-b", "-Inf", "-c", "2.5e3xyz", "-d", "Inf", "-e", "\xE2\x88\x9E", "-f",
         "-\xE2\x88\x9E", "-g", "-inf", "-h", "1e999", "-i", "-1e-999", "-j", "0x1p4", "-k", " .5"});
    EXPECT_EQ(QXArgumentNumericalEntry("a"), 0);  // not a number: 0, not the default
    EXPECT_TRUE(std::isnan(QXArgumentNumericalEntry("missing")));
    EXPECT_EQ(QXArgumentNumericalEntry("missing", 3.5), 3.5);
    EXPECT_EQ(QXArgumentNumericalEntry("b"), -INFINITY);
    EXPECT_EQ(QXArgumentNumericalEntry("c"), 2500);
    EXPECT_EQ(QXArgumentNumericalEntry("d"), INFINITY);
    EXPECT_EQ(QXArgumentNumericalEntry("e"), INFINITY);
    EXPECT_EQ(QXArgumentNumericalEntry("f"), -INFINITY);
    EXPECT_EQ(QXArgumentNumericalEntry("g"), -INFINITY);
    // Too large for a double gives infinity; too small, as in the next check, gives zero.
    EXPECT_EQ(QXArgumentNumericalEntry("h"), INFINITY);
    EXPECT_EQ(QXArgumentNumericalEntry("i"), 0);
    // Hexadecimal form: 1 times 2 to the power 4.
    EXPECT_EQ(QXArgumentNumericalEntry("j"), 16);
    EXPECT_EQ(QXArgumentNumericalEntry("k"), 0.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(QXArgumentsTest, Points) {
    set({"p", "-a", "(1,2,3)", "-b", "1,2,3", "-c", "1 2 3", "-d", "1,2", "-e", "(0.5, -2,x", "-f"});
    // Parentheses are optional, and commas or spaces part the coordinates.
    for (const char* name : {"a", "b", "c"}) {
        const QXPoint3D p = QXArgumentPoint3D(name);
        EXPECT_EQ(p.x, 1) << name;
        EXPECT_EQ(p.y, 2) << name;
        EXPECT_EQ(p.z, 3) << name;
    }
    const QXPoint3D two = QXArgumentPoint3D("d");
    EXPECT_EQ(two.y, 2);
    EXPECT_TRUE(std::isnan(two.z));
    // Reading stops at the x: the two numbers before it are kept and the third stays NaN.
    const QXPoint3D partial = QXArgumentPoint3D("e");
    EXPECT_EQ(partial.x, 0.5);
    EXPECT_EQ(partial.y, -2);
    EXPECT_TRUE(std::isnan(partial.z));
    // A flag with nothing after it and a flag that is absent give the same point, NaN in all three
    // coordinates.
    for (const char* name : {"f", "missing"}) {
        const QXPoint3D none = QXArgumentPoint3D(name);
        EXPECT_TRUE(std::isnan(none.x) && std::isnan(none.y) && std::isnan(none.z)) << name;
    }
}

TEST_F(QXArgumentsTest, BeforeAnyListEverythingIsEmpty) {
    QXSetArguments(0, nullptr);
    EXPECT_EQ(QXHowManyArguments(), 0);
    EXPECT_FALSE(QXArgumentIncludesFlag("a"));
    EXPECT_EQ(QXArgumentFlagEntry("a"), "");
}
