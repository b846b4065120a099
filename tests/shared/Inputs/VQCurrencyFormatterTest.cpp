/*
 * Checks how amounts of money become text. A table pairs a currency type, a setup function and a
 * value with the expected text, and further tests cover the settings a new formatter starts with
 * and an amount too large to write out. That failure goes to the shared message center, which is
 * emptied beforehand so that the number of messages can be checked exactly.
 */
#include "shared/Inputs/VQCurrencyFormatter.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "shared/Support/Errors/VQMessageCenter.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_currency_formatter_test_file {

namespace {

struct Case {
    int32_t type;
    std::function<void(VQCurrencyFormatter&)> setup;
    double value;
    const char* text;
};

void none(VQCurrencyFormatter&) {}
void noCents(VQCurrencyFormatter& f) { f.setDrawCents(false); }

TEST(VQCurrencyFormatter, Examples) {
    const double inf = std::numeric_limits<double>::infinity();
    // Rounding carries through the groups, so 999.995 gives 1,000.00. The sign comes from the
    // value before rounding: -0.004 keeps its minus, while 0 and -0.0 give a bare "0" without a
    // currency sign. A unit divides the value, 1234.5 / 1000 = 1.23, and a unit of 0 has no
    // effect. Parentheses replace the minus, the red mark goes before them, and the Unicode minus
    // shows in the infinity but not in -5.
    const Case cases[] = {
        {1, none, 1234.5, "$1,234.50"},
        {1, none, -1234.5, "-$1,234.50"},
        {1, none, 0.05, "$0.05"},
        {1, none, 0.005, "$0.01"},
        {1, none, 999.995, "$1,000.00"},
        {1, none, 1e6, "$1,000,000.00"},
        {0, noCents, 1234.5, "1,235"},
        {0, noCents, -0.004, "-0"},
        {3, [](VQCurrencyFormatter& f) { f.setNegativeInParenthesis(true); }, -1234.5, "(\u00A31,234.50)"},
        {5, [](VQCurrencyFormatter& f) { f.setNegativeInParenthesis(true); f.setNegativeRed(true); }, -1234.5,
         "\\red(\u20A31,234.50)"},
        {5, [](VQCurrencyFormatter& f) { f.setNegativeRed(true); }, 1234.5, "\u20A31,234.50"},
        {1, [](VQCurrencyFormatter& f) { f.setUnit(1000); }, 1234.5, "$1.23"},
        {1, [](VQCurrencyFormatter& f) { f.setUnit(0); }, 1234.5, "$1,234.50"},
        {1, [](VQCurrencyFormatter& f) { f.setFractionSeparator(","); f.setThousandsSeparator(std::string(".")); },
         1234.5, "$1.234,50"},
        {1, [](VQCurrencyFormatter& f) { f.setThousandsSeparator(std::nullopt); }, 1234.5, "$1234.50"},
        {1, none, 0, "0"},
        {1, [](VQCurrencyFormatter& f) { f.setNegativeInParenthesis(true); }, -0.0, "0"},
        {1, none, -0.004, "-$0.00"},
        {1, none, 7, "$7.00"},
        {1, none, 1000, "$1,000.00"},
        {2, none, 1000000.07, "\u20AC1,000,000.07"},  // the euro sign, not the colon sign
        {4, none, 12, "\u00A512.00"},
        {1, none, std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {1, none, inf, "\u221E"},
        {1, none, -inf, "-\u221E"},
        {1, [](VQCurrencyFormatter& f) { f.setUseUnicodeMinus(true); }, -inf, "\u2212\u221E"},
        {1, [](VQCurrencyFormatter& f) { f.setUseUnicodeMinus(true); }, -5, "-$5.00"},
    };
    for (const auto& c : cases) {
        // A new formatter for each case keeps one setup from leaking into the next.
        auto f = VQCurrencyFormatter::createForCurrencyType(c.type);
        c.setup(*f);
        EXPECT_EQ(f->convertNumber(c.value), c.text) << c.value;
        EXPECT_EQ(f->stringFromNumber(c.value), c.text);
    }
}

TEST(VQCurrencyFormatter, DefaultsAndSeparators) {
    auto f = VQCurrencyFormatter::initWithCurrencyType(1);
    EXPECT_TRUE(f->drawCents());
    EXPECT_FALSE(f->negativeInParenthesis());
    EXPECT_FALSE(f->negativeRed());
    EXPECT_EQ(f->fractionSeparator(), ".");
    EXPECT_EQ(f->thousandsSeparator(), ",");
    // Switching the grouping off does not lose the separator: the comma is back once it is
    // switched on again.
    f->setDrawCommaBetweenThousands(false);
    EXPECT_EQ(f->convertNumber(1234), "$1234.00");
    f->setDrawCommaBetweenThousands(true);
    EXPECT_EQ(f->convertNumber(1234), "$1,234.00");
    // The length counts the finished text, "-$1,234.00": sign, currency sign, five characters for
    // the thousands and three for the cents.
    EXPECT_EQ(f->lengthOfStringFor(-1234), 10);
}

TEST(VQCurrencyFormatter, HugeAmountIsReported) {
    VQMessageCenter::resetForTesting();
    auto f = VQCurrencyFormatter::createForCurrencyType(1);
    EXPECT_EQ(f->convertNumber(-1e120), "NaN");
    auto messages = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    // Stops the test if the list is empty, since the next line reads its first element.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].shortDescription(), "Failed to convert - 1e+120");
    // 1e90 fits: 91 digits and 30 separators and the cents would not.
    EXPECT_EQ(f->convertNumber(1e20), "$100,000,000,000,000,000,000.00");
}

}  // namespace

}  // namespace vq_currency_formatter_test_file
