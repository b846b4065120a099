// Token texts from markup: "<Label>" pairs first, then every "<Parameter>"
// pair of the stretches between them; text that looks like markup but is
// not matched stays literal.
#include <gtest/gtest.h>

#include "tests/app/Settings/InputControllers/TokenTestSupport.h"

using namespace token_test;

namespace {

// A compact form of a list: texts quoted, label tokens L(name), parameter tokens P(name).
std::string shape(const platform::PropertyList::Array& list) {
    std::string out;
    for (const auto& e : list) {
        if (!out.empty()) out += " ";
        if (e.isString()) {
            out += "\"" + e.asString() + "\"";
        } else if (KRTokens::isParameterToken(e)) {
            out += "P(" + KRTokens::text(e, "Parameter") + ")";
        } else {
            out += "L(" + KRTokens::text(e, "Label") + ")";
        }
    }
    return out;
}

}  // namespace

TEST(TokenMarkup, PiecesAndTokens) {
    struct Case {
        const char* text;
        const char* shape;
    } cases[] = {
        {"Histogram of <Label>Column Name</Label>", "\"Histogram of \" L(Column Name)"},
        {"<Label>Y Label</Label> vs <Label>X Label</Label>", "L(Y Label) \" vs \" L(X Label)"},
        {"<Label>Y Label</Label>", "L(Y Label)"},
        // Every parameter pair becomes a token, before, between and after label pairs.
        {"a <Parameter>p</Parameter> b <Parameter>q</Parameter>", "\"a \" P(p) \" b \" P(q)"},
        {"<Parameter>p</Parameter> <Label>L</Label>", "P(p) \" \" L(L)"},
        {"<Label>L</Label>=<Parameter>p</Parameter>!", "L(L) \"=\" P(p) \"!\""},
        // Unmatched markup stays literal; no escapes.
        {"open <Label>never closed", "\"open <Label>never closed\""},
        {"</Label> before <Label>x</Label>", "\"</Label> before \" L(x)"},
        {"<Parameter>p", "\"<Parameter>p\""},
        {"<Label>a<Label>b</Label>", "L(a<Label>b)"},
        {"<Label></Label>", "L()"},
        // One line feed at the end is dropped, a second one stays; a line feed inside stays.
        {"ends\n", "\"ends\""},
        {"ends\n\n", "\"ends\n\""},
        {"line\n<Label>x</Label>", "\"line\n\" L(x)"},
        {"\n", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shape(KRTokenInputController::tokenizeUsedInsideInInit(c.text, nullptr, true)), c.shape) << c.text;
}

TEST(TokenMarkup, WithoutParsingTheWholeTextIsOnePiece) {
    auto list = KRTokenInputController::tokenizeUsedInsideInInit("<Label>x</Label>\n", nullptr, false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], text("<Label>x</Label>"));
}

TEST(TokenMarkup, ParameterTokensCarryTheirNameAndFourDigits) {
    auto list = KRTokenInputController::tokenizeUsedInsideInInit("<Parameter>g:speed</Parameter>", nullptr, true);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], token({{"Parameter", text("g:speed")}, {"Digits", integer(4)}, {"Label", text("g:speed")}}));
}

TEST(TokenMarkup, LabelsTheOwnerCallsNumbersGetFourDigits) {
    TestCommand owner("Plot", 7);
    owner.values["Slope"] = platform::PropertyList::real(2.5);
    owner.values["Name"] = text("a");
    auto list = KRTokenInputController::tokenizeUsedInsideInInit("<Label>Slope</Label><Label>Name</Label>", &owner, true);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], token({{"Label", text("Slope")}, {"Digits", integer(4)}}));
    EXPECT_EQ(list[1], token({{"Label", text("Name")}}));
}

TEST(TokenMarkup, ManyPairsNeedNoDeepRecursion) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "<Label>a</Label>,<Parameter>b</Parameter>";
    auto list = KRTokenInputController::tokenizeUsedInsideInInit(text, nullptr, true);
    ASSERT_EQ(list.size(), 60000u);
    EXPECT_TRUE(KRTokens::isParameterToken(list.back()));
}
