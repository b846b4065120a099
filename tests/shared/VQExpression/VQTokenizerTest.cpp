/*
 * Checks how formula text is cut into typed tokens and which part of the source each token covers.
 * Most cases flatten the token list into one string, so a wrong type, text, position or extra
 * token shows up in a single comparison. Positions count characters rather than UTF-8 bytes: in
 * "a≤b" the b is at 2.
 */
#include <gtest/gtest.h>

#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

// Tokens as "code:text@location+length", joined by blanks.
std::string tokens(const std::string& text, bool allowPaths = false) {
    // Stands in for a caller that permits file paths and knows no functions. Without it the
    // handler gets a null callback, and slashes are read as division.
    struct PathCallback : VQExpressionParseCallback {
        std::optional<VQFunctionDefinition> functionDefinitionForName(const std::string&) override {
            return std::nullopt;
        }
        bool allowPaths() override { return true; }
    };
    VQExpressionEvaluationHandler handler(nullptr, nullptr,
                                          allowPaths ? std::make_shared<PathCallback>() : nullptr);
    std::string out;
    for (const auto& t : VQExpression::splitIntoTokensHandler(text, &handler)) {
        if (!out.empty()) out += " ";
        out += std::to_string(t->expType()) + ":" + t->tokenName() + "@" + std::to_string(t->range().location) +
               "+" + std::to_string(t->range().length);
    }
    return out;
}

struct Case {
    const char* text;
    const char* expected;
};

// An implied product is an operator of length 0 placed where the next token starts, as in "2x" or
// "(a)(b)", but two numbers or two symbols in a row get none. In "2e" no digits follow the e, so
// it is a symbol and not an exponent. Quotes are left out of the token's range, while an unclosed
// quote stays part of the symbol.
TEST(VQTokenizer, SplitsFormulasIntoTokens) {
    // A colon joins numbers only if the whole reads as a date or time. "12:75" has no such minute
    // and "01:30:00" no such month, so both split after the first number, and the rest becomes a
    // symbol multiplied with it.
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"2x", "9:2@0+1 10:*@1+0 11:x@1+1"},
        {"2 x", "9:2@0+1 10:*@2+0 11:x@2+1"},
        {"2e", "9:2@0+1 10:*@1+0 11:e@1+1"},
        {"2e3", "9:2e3@0+3"},
        {"2E-3", "9:2E-3@0+4"},
        {"2e\u22123", "9:2e-3@0+4"},
        {"1.", "9:1.@0+2"},
        {".5e2", "9:.5e2@0+4"},
        {"a==b", "11:a@0+1 10:==@1+2 11:b@3+1"},
        {"a=b", "11:a=b@0+3"},
        {"a!", "11:a!@0+2"},
        {"!", "11:!@0+1"},
        {"<", "10:<@0+1"},
        {"a<=b", "11:a@0+1 10:<=@1+2 11:b@3+1"},
        {"a&&b||c", "11:a@0+1 10:&&@1+2 11:b@3+1 10:||@4+2 11:c@6+1"},
        {"a\u2264b", "11:a@0+1 10:\u2264@1+1 11:b@2+1"},
        {"x\ty", "11:x\ty@0+3"},
        {"x y", "11:x@0+1 11:y@2+1"},
        {"\"a b+c\"", "11:a b+c@1+5"},
        {"\"\"", "11:@1+0"},
        {"\"ab", "11:\"ab@0+3"},
        {"3\u00D74\u22122", "9:3@0+1 10:*@1+1 9:4@2+1 10:-@3+1 9:2@4+1"},
        {"(a)(b)", "5:(@0+1 11:a@1+1 6:)@2+1 10:*@3+0 5:(@3+1 11:b@4+1 6:)@5+1"},
        {"(a)2", "5:(@0+1 11:a@1+1 6:)@2+1 10:*@3+0 9:2@3+1"},
        {"x(1)", "11:x@0+1 5:(@1+1 9:1@2+1 6:)@3+1"},
        {"2 3", "9:2@0+1 9:3@2+1"},
        {"{a}{b}", "7:{@0+1 11:a@1+1 8:}@2+1 7:{@3+1 11:b@4+1 8:}@5+1"},
        {"12:30", "9:12:30@0+5"},
        {"2010:5:12", "9:2010:5:12@0+9"},
        {"12:75", "9:12@0+2 10:*@2+0 11::75@2+3"},
        {"1.5:30", "9:1.5@0+3 10:*@3+0 11::30@3+3"},
        {"44BC:3:15", "9:44BC:3:15@0+9"},
        {"01:30:00", "9:01@0+2 10:*@2+0 11::30:00@2+6"},
        {"01:03:15", "9:01:03:15@0+8"},
        {"12:30.5", "9:12:30.5@0+7"},
        {"1:2:3:4", "9:1:2:3:4@0+7"},
        {"2020:1:15:10:30:15.25", "9:2020:1:15:10:30:15.25@0+21"},
        {".", "9:.@0+1"},
        {"4/2", "9:4@0+1 10:/@1+1 9:2@2+1"},
    };
    for (const Case& c : cases) EXPECT_EQ(tokens(c.text), c.expected) << "text: " << c.text;
}

// A path begins with "/" or "./" and runs on as one symbol. A slash after a number is still
// division, even when paths are allowed.
TEST(VQTokenizer, ReadsPathsOnlyWhenAllowed) {
    EXPECT_EQ(tokens("/data/a.txt", true), "11:/data/a.txt@0+11");
    EXPECT_EQ(tokens("4/2", true), "9:4@0+1 10:/@1+1 9:2@2+1");
    EXPECT_EQ(tokens("./a/b", true), "11:./a/b@0+5");
    EXPECT_EQ(tokens("/data/a.txt", false), "10:/@0+1 11:data@1+4 10:/@5+1 11:a.txt@6+5");
}

TEST(VQTokenizer, FindsTheEndOfDateLiterals) {
    const std::u16string text = u"12:75";
    // The last argument is the position of the first colon. Getting that same position back means
    // that no date literal continues there, as with the minute 75.
    EXPECT_EQ(VQExpression::findEndOfDateLengthStartingAt(text, text.size(), 2), 2u);
    const std::u16string date = u"2020:2:3:";
    EXPECT_EQ(VQExpression::findEndOfDateLengthStartingAt(date, date.size(), 4), 4u);  // a ":" with no digit
    const std::u16string last = u"12:";
    EXPECT_EQ(VQExpression::findEndOfDateLengthStartingAt(last, last.size(), 2), 2u);
}

TEST(VQToken, DescribesItself) {
    VQToken t(VQToken::kSymbol, "abc", {4, 3});
    // The range holds a location and a length, but the description prints the first and last
    // position: 4 and 4 + 3 - 1 = 6.
    EXPECT_EQ(t.description(), "11: [4,6]: abc");
    EXPECT_EQ(VQToken::commaAt(2)->range(), (VQTokenRange{2, 1}));
}

}  // namespace
