/*
 * Turns markup into block trees, writes each tree as a short text and compares it with a table of
 * expected texts. The shape function walks a tree recursively and parse joins it to the parser, so
 * a new rule of the markup usually needs just one more row. The other tests go below the trees, to
 * the tokens and the symbol table, or feed in texts too deep or too long for a table. No layout
 * takes place: the trees are examined as the parser leaves them.
 */
#include <gtest/gtest.h>

#include <string>

#include "shared/Quartz/Text/VQDrawingExpressionBlockCommandIcon.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockCommandOverUnder.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockFraction.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockList.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockScripts.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockSquareRoot.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockString.h"
#include "shared/Quartz/Text/VQDrawingExpressionParser.h"
#include "shared/VQExpression/VQExpressionText.h"

namespace {

// A compact picture of a tree: "text" for strings, [a, b] for lists,
// Sup(main,super,sub), Iso(...), Frac(a,b), Sqrt(arg,root), Deco(name,arg),
// Icon(name), Cmd(name) and State for the other blocks; - for none.
std::string shape(const VQDrawingExpressionBlock* b) {
    // The dash keeps an absent part apart from an empty one: "\sqrt x" has no root and shows -,
    // while "\sqrt[]x" has an empty list and shows [].
    if (!b) return "-";
    if (auto s = dynamic_cast<const VQDrawingExpressionBlockString*>(b)) return "\"" + s->string() + "\"";
    if (auto l = dynamic_cast<const VQDrawingExpressionBlockList*>(b)) {
        std::string t = "[";
        // The text starts with the bracket alone, so a size of 1 means that no child has been
        // written and no comma is due.
        for (const auto& c : l->listOfExpressionBlocks()) t += (t.size() > 1 ? ", " : "") + shape(c.get());
        return t + "]";
    }
    // Isotopes are scripted blocks too and enter here, so a second cast picks their name.
    if (auto s = dynamic_cast<const VQDrawingExpressionBlockScripted*>(b))
        return std::string(dynamic_cast<const VQDrawingExpressionBlockIsotope*>(b) ? "Iso(" : "Sup(") +
               shape(s->mainBlock().get()) + "," + shape(s->superscript().get()) + "," + shape(s->subscript().get()) + ")";
    if (auto f = dynamic_cast<const VQDrawingExpressionBlockFraction*>(b))
        return "Frac(" + shape(f->numerator().get()) + "," + shape(f->denominator().get()) + ")";
    if (auto r = dynamic_cast<const VQDrawingExpressionBlockSquareRoot*>(b))
        return "Sqrt(" + shape(r->argument().get()) + "," + shape(r->root().get()) + ")";
    // The special kinds are tested before the general command. A decoration is itself a command
    // and would be printed as Cmd if that test came first.
    if (dynamic_cast<const VQDrawingExpressionBlockCommandStateChanger*>(b)) return "State";
    if (auto d = dynamic_cast<const VQDrawingExpressionBlockCommandOverUnder*>(b))
        return "Deco(" + d->commandString().value_or("") + "," + shape(d->argument().get()) + ")";
    if (auto i = dynamic_cast<const VQDrawingExpressionBlockCommandIcon*>(b)) return "Icon(" + i->commandString().value_or("") + ")";
    if (auto c = dynamic_cast<const VQDrawingExpressionBlockCommand*>(b)) return "Cmd(" + c->commandString().value_or("") + ")";
    // A kind of block unknown to this function shows up in the tree and fails its row.
    return "?";
}

// The temporary pointer that owns the tree lives until the whole expression is done, so shape can
// work on the raw pointer.
std::string parse(const std::string& text) { return shape(VQDrawingExpressionBlock::createFromString(text).get()); }

struct Case {
    const char* text;
    const char* tree;
};

} // namespace

TEST(VQDrawingExpressionParser, TreesOfTheMarkup) {
    // A script takes the whole run before it as its main, blanks included, and repeated
    // superscripts are joined, so "x^a^b" gives "ab". A construct that lacks a part falls back to
    // its name as text: "\frac{a}" leaves only "\frac". Digits end a name, which is why "\to0" is
    // an icon followed by "0". The backslashes are doubled for C++ only; "a\\\\b" is the markup
    // a\\b and shows a single backslash.
    const Case cases[] = {
        // scripts
        {"x^2", "Sup(\"x\",\"2\",-)"},
        {"x_{ij}^2", "Sup(\"x\",\"2\",\"ij\")"},
        {"abc^2", "Sup(\"abc\",\"2\",-)"},
        {"a b^2", "Sup(\"a b\",\"2\",-)"},
        {"^2", "Sup(\"\",\"2\",-)"},
        {"x^a^b", "Sup(\"x\",\"ab\",-)"},
        {"x^^", "Sup(\"x\",\"^\",-)"},
        {"x^", "\"x^\""},
        {"x_", "\"x_\""},
        {"{x^}", "\"x^\""},
        {"x^\\alpha", "Sup(\"x\",\"\u03b1\",-)"},
        {"x^\\sum", "Sup(\"x\",Icon(sum),-)"},
        {"(a+b)^{n}", "Sup(\"(a+b)\",\"n\",-)"},
        {"{ab}^2", "Sup(\"ab\",\"2\",-)"},
        // braces
        {"a}b", "\"a}b\""},
        {"{ab", "\"{ab\""},
        {"{}", "[]"},
        {"a{b}c", "[\"a\", \"b\", \"c\"]"},
        // constructs
        {"\\frac12", "Frac(\"1\",\"2\")"},
        {"\\frac ab", "Frac(\"a\",\"b\")"},
        {"\\frac{a}", "\"\\frac\""},
        {"\\frac{a+b}{c}", "Frac(\"a+b\",\"c\")"},
        {"\\frac\\sum x", "Frac(Icon(sum),\"x\")"},
        {"\\sqrt[3]{x}", "Sqrt(\"x\",\"3\")"},
        {"\\sqrt x", "Sqrt(\"x\",-)"},
        {"\\sqrt[3]", "[\"\\sqrt\", \"3]\"]"},
        {"\\sqrt", "\"\\sqrt\""},
        {"\\sqrt[]x", "Sqrt(\"x\",[])"},
        {"\\Isotope[238][92]{U}", "Iso(\"U\",\"238\",\"92\")"},
        {"\\Isotope[14]C", "Iso(\"C\",\"14\",-)"},
        {"\\Isotope[14][6]", "[\"\\Isotope\", \"14][6]\"]"},
        // symbols and commands
        {"\\alpha\\beta", "\"\u03b1\u03b2\""},
        {"\\foo", "\"\\foo\""},
        {"\\1", "[\"\\\", \"1\"]"},
        {"\\log10", "[Cmd(log), \"10\"]"},
        {"\\sin x", "[Cmd(sin), \"x\"]"},
        {"a\\\\b", "\"a\\b\""},
        {"a\\^b", "\"a^b\""},
        {"a\\_b", "\"a_b\""},
        {"a\\{b", "\"a{b\""},
        {"a\\}b", "\"a}b\""},
        {"a\\ b", "[\"a\", \"\\\", \"b\"]"},
        {"a\\", "\"a\""},
        {"\\red x", "[State, \"x\"]"},
        {"\\rgb{1,0,0}x", "[State, \"x\"]"},
        {"\\rgb", "\"\\rgb\""},
        {"\\overline{ab}", "Deco(overline,\"ab\")"},
        {"\\underbrace{abc}_{n}", "Sup(Deco(underbrace,\"abc\"),-,\"n\")"},
        {"\\to\\uparrow", "[Icon(to), Icon(uparrow)]"},
        {"\\lim_{x\\to0}", "Sup(Icon(lim),-,[\"x\", Icon(to), \"0\"])"},
    };
    // The text of the row is added to the message, and EXPECT lets the remaining rows run after a
    // failure.
    for (const auto& c : cases) EXPECT_EQ(parse(c.text), c.tree) << c.text;
}

TEST(VQDrawingExpressionParser, TextsWithoutTokensGiveNoTree) {
    EXPECT_EQ(VQDrawingExpressionBlock::createFromString(""), nullptr);
    // A lone backslash at the end of a text yields no token. After other characters it is just
    // dropped, as in the row that turns "a\" into "a".
    EXPECT_EQ(VQDrawingExpressionBlock::createFromString("\\"), nullptr);
    EXPECT_FALSE(VQDrawingExpressionParser::splitIntoTokens(u""));
    EXPECT_FALSE(VQDrawingExpressionParser::splitIntoTokens(u"\\"));
}

TEST(VQDrawingExpressionParser, SymbolsOutsideTheBasicPlaneStayWhole) {
    auto block = VQDrawingExpressionBlock::createFromString("\\varrho");
    auto text = std::dynamic_pointer_cast<VQDrawingExpressionBlockString>(block);
    ASSERT_TRUE(text);
    // The symbol needs two UTF-16 units. Comparing the whole text shows that the pair was neither
    // split over two blocks nor cut in half.
    EXPECT_EQ(VQExpressionUTF16(text->string()), std::u16string(u"\U0001D71A"));
    // The customary value is not always the table's.
    EXPECT_EQ(*VQDrawingExpressionParser::symbolForName("equiv"), u"\u2263");
    EXPECT_EQ(*VQDrawingExpressionParser::symbolForName("colon"), u"\u20A1");
    EXPECT_EQ(*VQDrawingExpressionParser::symbolForName("R"), u"\u211D");
    // Names of constructs are not symbols and give null, so a caller has to test the pointer
    // before reading it.
    EXPECT_EQ(VQDrawingExpressionParser::symbolForName("frac"), nullptr);
}

TEST(VQDrawingExpressionParser, TokensOfTheTokenizer) {
    // The digits end the name \log, so the blank after them is a character token of its own. The
    // backslash at the end leaves no token.
    auto tokens = VQDrawingExpressionParser::splitIntoTokens(u"\\log10 {x}^_\\");
    ASSERT_TRUE(tokens);
    std::string kinds;
    for (const auto& t : *tokens) kinds += t.token->description() + ";";
    // Descriptions of commands begin with a blank and those of characters do not, so the spacing
    // of the expected text matters.
    EXPECT_EQ(kinds, " Cmd Token = \"\\log\";Char Token = '1';Char Token = '0';Char Token = ' ';"
                     " Cmd Token = '{';Char Token = 'x'; Cmd Token = '}'; Cmd Token = '^'; Cmd Token = '_';");
    // The blank after a name goes with it, digits end it.
    auto named = VQDrawingExpressionParser::splitIntoTokens(u"\\alpha x");
    // Two tokens, not three: the blank has gone with the name. The name is stored without its
    // backslash, although the description shows one.
    ASSERT_EQ(named->size(), 2u);
    EXPECT_EQ(named->at(0).asCommandString()->commandString(), "alpha");
    EXPECT_TRUE(named->at(1).isCharacter(u'x'));
}

TEST(VQDrawingExpressionParser, NestingIsBoundedAndLongTextsStayFast) {
    // Far deeper than the limit: the inner braces are shown as characters.
    const int depth = 5000;
    const std::string deep = std::string(depth, '{') + "x" + std::string(depth, '}');
    auto block = VQDrawingExpressionBlock::createFromString(deep);
    ASSERT_TRUE(block);
    int levels = 0;
    std::string innermost;
    // Follows the first child from list to list. A string or an empty list ends the walk, and the
    // last string met is the innermost text.
    for (const VQDrawingExpressionBlock* b = block.get(); b;) {
        ++levels;
        if (auto s = dynamic_cast<const VQDrawingExpressionBlockString*>(b)) innermost = s->string();
        auto l = dynamic_cast<const VQDrawingExpressionBlockList*>(b);
        b = l && !l->listOfExpressionBlocks().empty() ? l->listOfExpressionBlocks().front().get() : nullptr;
    }
    // The margin of 2 leaves room for levels besides the groups, such as the string at the bottom.
    EXPECT_LE(levels, VQDrawingExpressionParser::kMaximumGroupDepth + 2);
    // Each pair up to the limit becomes a list and the rest stay characters on both sides of the
    // x. With a limit of 100, for example, 4900 braces would be shown on each side.
    const size_t shownBraces = depth - VQDrawingExpressionParser::kMaximumGroupDepth;
    EXPECT_EQ(innermost, std::string(shownBraces, '{') + "x" + std::string(shownBraces, '}'));
    // Unmatched braces and roots without "]" by the thousand parse quickly.
    std::string many;
    // This makes 140,000 characters with 40,000 openers that are never closed. A search to the end
    // of the text for each of them would make the time grow with the square of the length.
    for (int i = 0; i < 20000; ++i) many += "{\\sqrt[";
    EXPECT_TRUE(VQDrawingExpressionBlock::createFromString(many));
}
