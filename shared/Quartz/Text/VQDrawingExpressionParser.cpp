/*
 * Turns formula text into a tree of layout blocks in two stages. The text is first cut into
 * tokens, and braced runs are nested into groups; then a level goes through four passes that
 * replace symbol names, build commands, attach scripts and join the remaining characters into
 * strings. The passes share one item type, which holds a token, a group or a finished block.
 * createFromBlockedTokens drives the passes and is called again for groups, bracket contents and
 * script arguments, so inner blocks exist before the outer ones that hold them.
 */
#include "shared/Quartz/Text/VQDrawingExpressionParser.h"

#include <set>
#include <unordered_map>

#include "shared/Quartz/Text/VQDrawingExpressionBlockCommand.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockFraction.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockList.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockScripts.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockSquareRoot.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockString.h"
#include "shared/VQExpression/VQExpressionText.h"

namespace {

// The code is 32 bits wide because one row, varrho at 0x1D71A, does not fit one UTF-16 unit;
// utf16Of splits it into two.
struct SymbolRow {
    const char* name;
    char32_t code;
};

// The symbol names of formula text and their characters.
constexpr SymbolRow kSymbols[] = {
    {"alpha", 0x03B1},
    {"beta", 0x03B2},
    {"gamma", 0x03B3},
    {"delta", 0x03B4},
    {"epsilon", 0x03B5},
    {"eta", 0x03B7},
    {"zeta", 0x03B6},
    {"theta", 0x03B8},
    {"kappa", 0x03BA},
    {"iota", 0x03B9},
    {"lambda", 0x03BB},
    {"omicron", 0x03BF},
    {"mu", 0x03BC},
    {"micro", 0x00B5},
    {"nu", 0x03BD},
    {"xi", 0x03BE},
    {"pi", 0x03C0},
    {"rho", 0x03C1},
    {"varrho", 0x1D71A},
    {"sigma", 0x03C3},
    {"tau", 0x03C4},
    {"upsilon", 0x03C5},
    {"phi", 0x03C6},
    {"chi", 0x03C7},
    {"psi", 0x03C8},
    {"omega", 0x03C9},
    {"partial", 0x2202},
    {"equiv", 0x2263},
    {"lnot", 0x00AC},
    {"land", 0x2227},
    {"lor", 0x2228},
    {"oplus", 0x2295},
    {"otimes", 0x2297},
    {"oslash", 0x2298},
    {"top", 0x22A4},
    {"bot", 0x22A5},
    {"vdash", 0x22A2},
    {"dashv", 0x22A3},
    {"models", 0x22A8},
    {"doteq", 0x2250},
    {"emptyset", 0x2205},
    {"flat", 0x266D},
    {"Phi", 0x03A6},
    {"Chi", 0x03A7},
    {"Psi", 0x03A8},
    {"Omega", 0x03A9},
    {"Lambda", 0x039B},
    {"Gamma", 0x0393},
    {"Delta", 0x0394},
    {"Theta", 0x0398},
    {"Upsilon", 0x03A5},
    {"Xi", 0x039E},
    {"Pi", 0x03A0},
    {"Sigma", 0x03A3},
    {"bbN", 0x2115},
    {"bbH", 0x210D},
    {"bbP", 0x2119},
    {"bbQ", 0x211A},
    {"bbR", 0x211D},
    {"bbZ", 0x2124},
    {"bbC", 0x2102},
    {"angstrom", 0x212B},
    {"AA", 0x212B},
    {"infty", 0x221E},
    {"infinity", 0x221E},
    {"hbar", 0x210F},
    {"cdots", 0x22EF},
    {"udots", 0x22F0},
    {"ddots", 0x22F1},
    {"dots", 0x2026},
    {"forall", 0x2200},
    {"in", 0x2208},
    {"le", 0x2264},
    {"ge", 0x2265},
    {"neq", 0x2260},
    {"permille", 0x2030},
    {"permyriad", 0x2031},
    {"degree", 0x00B0},
    {"ell", 0x2113},
    {"R", 0x211D},
    {"Z", 0x2124},
    {"C", 0x2102},
    {"Q", 0x211A},
    {"N", 0x2115},
    {"cdot", 0x00B7},
    {"ldots", 0x2026},
    {"dag", 0x2020},
    {"dagger", 0x2020},
    {"ddag", 0x2021},
    {"ddagger", 0x2021},
    {"cap", 0x2229},
    {"cup", 0x222A},
    {"ast", 0x002A},
    {"times", 0x00D7},
    {"pm", 0x00B1},
    {"mp", 0x2213},
    {"div", 0x00F7},
    {"star", 0x22C6},
    {"vee", 0x22C1},
    {"wedge", 0x22C0},
    {"ll", 0x226A},
    {"gg", 0x226B},
    {"nabla", 0x2207},
    {"subset", 0x2282},
    {"supset", 0x2283},
    {"uplus", 0x228E},
    {"ominus", 0x2296},
    {"sqcap", 0x2293},
    {"sqcup", 0x2294},
    {"sqsubset", 0x228F},
    {"sqsupset", 0x2290},
    {"sqsubseteq", 0x2291},
    {"sqsupseteq", 0x2292},
    {"lll", 0x22D8},
    {"ggg", 0x22D9},
    {"minus", 0x2212},
    {"langle", 0x3008},
    {"rangle", 0x3009},
    {"propto", 0x221D},
    {"sim", 0x223C},
    {"simeq", 0x2243},
    {"approx", 0x2248},
    {"cent", 0x00A2},
    {"pound", 0x00A3},
    {"currency", 0x00A4},
    {"yen", 0x00A5},
    {"baht", 0x0E3F},
    {"eurocurrency", 0x20A0},
    {"colon", 0x20A1},
    {"cruzeiro", 0x20A2},
    {"franc", 0x20A3},
    {"lira", 0x20A4},
    {"mill", 0x20A5},
    {"naira", 0x20A6},
    {"peseta", 0x20A7},
    {"rupee", 0x20A8},
    {"won", 0x20A9},
    {"sheqel", 0x20AA},
    {"dong", 0x20AB},
    {"euro", 0x20AC},
    {"kip", 0x20AD},
    {"tugrik", 0x20AE},
    {"drachma", 0x20AF},
    {"penny", 0x20B0},
    {"peso", 0x20B1},};

// Codes from 0x10000 on become a surrogate pair. For 0x1D71A the rest is 0xD71A: its upper bits
// 0x35 give 0xD835 and its lower ten bits 0x31A give 0xDF1A.
std::u16string utf16Of(char32_t c) {
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    c -= 0x10000;
    return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

const std::unordered_map<std::string, std::u16string>& symbolTable() {
    // Built on the first call and left unchanged afterwards, so the pointers symbolForName hands
    // out stay valid until the program ends.
    static const auto table = [] {
        std::unordered_map<std::string, std::u16string> t;
        for (const auto& row : kSymbols) t[row.name] = utf16Of(row.code);
        return t;
    }();
    return table;
}

// A name listed here takes the single item after it as its argument; a longer argument needs
// braces.
const std::set<std::string>& oneArgumentCommands() {
    static const std::set<std::string> names = {"overline", "underline", "uline", "underbrace", "overbrace",
                                                "vec",      "uuline",    "sout",  "strikethrough", "hat",
                                                "tilde",    "dot",       "bar",   "rgb"};
    return names;
}

const std::set<std::string>& noArgumentCommands() {
    static const std::set<std::string> names = {
        "sum", "prod", "int", "lim", "bigcap", "bigcup", "liminf", "limsup", "red", "green", "blue", "black",
        "white", "it", "bf", "rm", "atan", "asin", "acos", "log1p", "log10", "log2", "arccos", "cos", "csc", "exp",
        "ker", "min", "sinh", "arcsin", "cosh", "deg", "gcd", "lg", "ln", "Pr", "sup", "arctan", "cot", "det",
        "hom", "log", "sec", "tan", "arg", "coth", "dim", "inf", "max", "sin", "tanh", "atanh", "to", "rightarrow",
        "leftarrow", "gets", "leftrightarrow", "Leftarrow", "Rightarrow", "Leftrightarrow", "mapsto",
        "hookleftarrow", "leftharpoonup", "leftharpoondown", "rightleftharpoons", "longleftarrow", "Longleftarrow",
        "longrightarrow", "Longrightarrow", "longleftrightarrow", "Longleftrightarrow", "longmapsto",
        "hookrightarrow", "rightharpoonup", "rightharpoondown", "leadsto", "uparrow", "Uparrow", "downarrow",
        "Downarrow", "updownarrow", "Updownarrow", "nearrow", "searrow", "swarrow", "nwarrow"};
    return names;
}

// ASCII only: a command name ends at any other character, and splitIntoTokens relies on this when
// it narrows each unit to a char.
bool isLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

using Item = VQDrawingExpressionItem;
using Items = VQDrawingExpressionItems;
using Block = VQDrawingExpressionBlock;
using Command = VQDrawingExpressionTokenCommand;

// An item is filled in one of three places: token, group or block. markup and blockItem fill the
// first and the last and leave the others null.
Item markup(int32_t type) { return Item{Command::createWithType(type), nullptr, nullptr}; }
Item blockItem(Block::Ptr block) { return Item{nullptr, nullptr, std::move(block)}; }

// Shows a command that could not be built as its source text, with the backslash that the
// tokenizer removed put back.
Block::Ptr literal(const std::string& name) { return VQDrawingExpressionBlockString::createWithString("\\" + name); }

// Answers -1 for items that are no markup token, so callers can compare the result with kOpen and
// kClose without a null check.
int braceType(const Item& item) {
    const Command* c = item.asCommand();
    return c ? c->type() : -1;
}

// Groups tokens[from, to) with the matching partners found once for the whole list.
Items group(const Items& tokens, const std::vector<size_t>& match, size_t from, size_t to, int depth) {
    Items level;
    for (size_t i = from; i < to; ++i) {
        const int type = braceType(tokens[i]);
        if (type == Command::kOpen) {
            const size_t close = match[i];
            // match[i] is the list's size when the brace has no partner, so the first test fails
            // and the brace becomes a character. At the depth limit the second test fails instead;
            // the loop then walks the contents on the same level, and the inner braces become
            // characters too.
            if (close < to && depth < VQDrawingExpressionParser::kMaximumGroupDepth) {
                auto nested = std::make_shared<Items>(group(tokens, match, i + 1, close, depth + 1));
                level.push_back(Item{nullptr, std::move(nested), nullptr});
                i = close;
            } else {
                level.push_back(Item::character(u'{'));
            }
        } else if (type == Command::kClose) {
            // Closing braces of built groups are jumped over, so one met here belongs to no group,
            // as in "a}b".
            level.push_back(Item::character(u'}'));
        } else {
            level.push_back(tokens[i]);
        }
    }
    // Only the last mark of a level is turned: in "x^^" the second mark becomes a character, which
    // then serves as the superscript for the first.
    if (!level.empty() && level.back().isScriptMark())
        level.back() = Item::character(level.back().asCommand()->character());
    return level;
}

// What an item stands for where an operand is expected.
Block::Ptr operand(const Item& item) {
    if (item.block) return item.block;
    // A command name used as an argument becomes a block without an argument of its own: in
    // "\hat\sin" the hat covers sin.
    if (const auto* name = item.asCommandString()) return VQDrawingExpressionBlockCommand::createWithName(name->commandString());
    if (const auto* c = item.asCharacter())
        return VQDrawingExpressionBlockString::createWithString(VQExpressionUTF8(std::u16string(1, c->character())));
    if (const auto* m = item.asCommand())
        return VQDrawingExpressionBlockString::createWithString(VQExpressionUTF8(std::u16string(1, m->character())));
    if (item.group) return VQDrawingExpressionParser::createFromBlockedTokens(*item.group);
    return VQDrawingExpressionBlockString::createWithString("");
}

// The items of a bracket group starting at `open` ("[" there), and the
// position after its "]"; none when there is no "[" there or no "]" after it.
struct Bracket {
    // The contents are [begin, end) and reading goes on at after. For "\sqrt[3]x" the three are 2,
    // 3 and 4, since the name itself is item 0.
    size_t begin, end, after;
};
// nextClose[k]: the first "]" at k or after (the size when there is none).
std::optional<Bracket> bracketAt(const Items& items, const std::vector<size_t>& nextClose, size_t open) {
    if (open >= items.size() || !items[open].isCharacter(u'[')) return std::nullopt;
    // open + 1 is at most the item count, and nextClose reaches beyond that, so a "[" at the very
    // end still reads a valid entry. The first "]" ends the bracket, whatever brackets open inside
    // it; one within braces does not count, since its group is already a single block.
    const size_t k = nextClose[open + 1];
    if (k < items.size()) return Bracket{open + 1, k, k + 1};
    return Bracket{open + 1, items.size(), items.size() + 1};  // no "]": not usable
}

// The contents run through all passes as a level of their own, which also builds the commands
// inside them. Empty brackets give an empty list block, whereas a missing bracket is passed on as
// null.
Block::Ptr bracketBlock(const Items& items, const Bracket& b) {
    return VQDrawingExpressionParser::createFromBlockedTokens(Items(items.begin() + b.begin, items.begin() + b.end));
}

// Pass 3 at position i, a "sqrt" or "Isotope" name: appends what it makes
// and answers the position to go on from.
size_t rootOrIsotope(const Items& items, const std::vector<size_t>& nextClose, size_t i, bool isotope, Items& out) {
    std::optional<Bracket> first = bracketAt(items, nextClose, i + 1), second;
    size_t next = i + 1;
    // A bracket without its "]" carries after = size + 1, which is what turns this false.
    bool usable = true;
    if (first) {
        usable = first->after <= items.size();
        next = first->after;
        // Isotope takes up to two brackets. In "\Isotope[14][6]C" the first has after = 5 and the
        // second after = 8; item 8, the C, is the main block, and the answer is 9.
        if (usable && isotope && (second = bracketAt(items, nextClose, next))) {
            usable = second->after <= items.size();
            next = second->after;
        }
    }
    if (!usable || next >= items.size()) {
        out.push_back(blockItem(literal(isotope ? "Isotope" : "sqrt")));
        return i + 2;
    }
    Block::Ptr main = operand(items[next]);
    Block::Ptr a = first ? bracketBlock(items, *first) : nullptr;
    if (isotope)
        out.push_back(blockItem(VQDrawingExpressionBlockIsotope::createMainBlock(main, a, second ? bracketBlock(items, *second) : nullptr)));
    else
        out.push_back(blockItem(VQDrawingExpressionBlockSquareRoot::createWithArgument(main, a)));
    return next + 1;
}

Items buildCommands(const Items& items) {
    // Filled from the back, so an entry takes over its right neighbour's unless it is a "]"
    // itself, and one sweep serves every root in the list. For "a]b" the entries are 1, 1, 3, 3,
    // 3.
    std::vector<size_t> nextClose(items.size() + 2, items.size());
    for (size_t k = items.size(); k-- > 0;) nextClose[k] = items[k].isCharacter(u']') ? k : nextClose[k + 1];
    Items out;
    size_t i = 0;
    while (i < items.size()) {
        const auto* token = items[i].asCommandString();
        if (!token) {
            out.push_back(items[i++]);
            continue;
        }
        const std::string& name = token->commandString();
        if (name == "frac") {
            if (i + 2 >= items.size()) {
                out.push_back(blockItem(literal(name)));
                i += 3;
            } else {
                // Both operands are single items, so "\frac12" is 1 over 2, and longer ones need
                // braces.
                out.push_back(blockItem(VQDrawingExpressionBlockFraction::createAbove(operand(items[i + 1]), operand(items[i + 2]))));
                i += 3;
            }
        } else if (VQDrawingExpressionParser::isOneArgumentCommand(name)) {
            if (i + 1 >= items.size()) {
                out.push_back(blockItem(literal(name)));
                i += 1;
            } else {
                out.push_back(blockItem(VQDrawingExpressionBlockCommand::createWithName(name, operand(items[i + 1]))));
                i += 2;
            }
        } else if (name == "sqrt" || name == "Isotope") {
            i = rootOrIsotope(items, nextClose, i, name == "Isotope", out);
        } else if (VQDrawingExpressionParser::isNoArgumentCommand(name)) {
            out.push_back(blockItem(VQDrawingExpressionBlockCommand::createWithName(name)));
            i += 1;
        } else {
            // Unknown names end here, and so does the empty name of a backslash before a character
            // such as a digit: "\1" shows as it was typed.
            out.push_back(blockItem(literal(name)));
            i += 1;
        }
    }
    return out;
}

// The characters of consecutive character items, as one text.
std::u16string takeTrailingCharacters(Items& items) {
    size_t start = items.size();
    while (start > 0 && items[start - 1].asCharacter()) --start;
    std::u16string text;
    for (size_t k = start; k < items.size(); ++k) text += items[k].asCharacter()->character();
    items.resize(start);
    return text;
}

// Replaces marks, their base and their arguments by one block. Commands are already blocks here,
// so a fraction or a root counts as one base or one argument.
Items buildScripts(const Items& items) {
    Items L;
    size_t i = 0;
    while (i < items.size()) {
        if (!items[i].isScriptMark()) {
            L.push_back(items[i++]);
            continue;
        }
        // group has done this for the end of a level, but not for the end of a bracket, which is
        // cut out later, as in "\sqrt[a^]x".
        if (i + 1 >= items.size()) {  // a mark with nothing after it is a character
            L.push_back(Item::character(items[i++].asCommand()->character()));
            continue;
        }
        Block::Ptr base;
        if (!L.empty() && L.back().block) {
            base = L.back().block;
            L.pop_back();
        } else {
            std::u16string text;
            if (!L.empty()) {
                // Without a block in front, the base is the whole run of characters, not just the
                // last one: in "abc^2" last is c, the helper takes ab, and the base is abc. A mark
                // at the start of the level gets an empty base.
                const char16_t last = L.back().asCharacter() ? L.back().asCharacter()->character() : 0;
                L.pop_back();
                text = takeTrailingCharacters(L);
                if (last) text += last;
            }
            base = VQDrawingExpressionBlockString::createWithString(VQExpressionUTF8(text));
        }
        Items above, below;
        // Gathers marks in a row for the same base, in either order: "x^2_3" and "x_3^2" give the
        // same block. Marks of one kind join up, so "x^2^3" has the superscript 23.
        while (i + 1 < items.size() && items[i].isScriptMark()) {
            const bool up = items[i].asCommand()->type() == Command::kSuperscript;
            Item argument = items[i + 1];
            // A mark right after a mark is that mark's argument: "x^^2" raises "^" and leaves the
            // 2 as ordinary text.
            if (argument.isScriptMark()) argument = Item::character(argument.asCommand()->character());
            (up ? above : below).push_back(std::move(argument));
            i += 2;
        }
        Block::Ptr sup = above.empty() ? nullptr : VQDrawingExpressionParser::createFromBlockedTokens(std::move(above));
        Block::Ptr sub = below.empty() ? nullptr : VQDrawingExpressionParser::createFromBlockedTokens(std::move(below));
        L.push_back(blockItem(VQDrawingExpressionBlockSuperSubscript::createMainBlock(base, sup, sub)));
    }
    return L;
}

// Joins neighbouring characters before converting them, so the two units of a surrogate pair reach
// the UTF-8 conversion together.
std::vector<Block::Ptr> buildStrings(const Items& items) {
    std::vector<Block::Ptr> blocks;
    std::u16string run;
    auto flush = [&] {
        if (run.empty()) return;
        blocks.push_back(VQDrawingExpressionBlockString::createWithString(VQExpressionUTF8(run)));
        run.clear();
    };
    for (const auto& item : items) {
        if (const auto* c = item.asCharacter()) {
            run += c->character();
            continue;
        }
        flush();
        blocks.push_back(operand(item));
    }
    flush();
    return blocks;
}

} // namespace

const std::u16string* VQDrawingExpressionParser::symbolForName(const std::string& name) {
    const auto& table = symbolTable();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

bool VQDrawingExpressionParser::isOneArgumentCommand(const std::string& name) {
    return oneArgumentCommands().count(name) > 0;
}

bool VQDrawingExpressionParser::isNoArgumentCommand(const std::string& name) {
    return noArgumentCommands().count(name) > 0;
}

std::optional<VQDrawingExpressionItems> VQDrawingExpressionParser::splitIntoTokens(const std::u16string& s) {
    Items tokens;
    const size_t n = s.size();
    // The loop head does not advance i, so each branch has to; continue inside the switch goes on
    // with this loop.
    for (size_t i = 0; i < n;) {
        const char16_t c = s[i];
        switch (c) {
        case u'{': tokens.push_back(markup(Command::kOpen)); ++i; continue;
        case u'}': tokens.push_back(markup(Command::kClose)); ++i; continue;
        case u'^': tokens.push_back(markup(Command::kSuperscript)); ++i; continue;
        case u'_': tokens.push_back(markup(Command::kSubscript)); ++i; continue;
        default: break;
        }
        if (c != u'\\') {
            tokens.push_back(Item::character(c));
            ++i;
            continue;
        }
        if (i + 1 == n) break;  // a trailing backslash is dropped
        const char16_t next = s[i + 1];
        if (next == u'\\' || next == u'^' || next == u'_' || next == u'{' || next == u'}') {
            tokens.push_back(Item::character(next));
            i += 2;
            continue;
        }
        size_t end = i + 1;
        while (end < n && isLetter(s[end])) ++end;
        // Stays empty when no letter follows the backslash; the token is pushed all the same, so
        // the backslash is not lost.
        std::string name;
        for (size_t k = i + 1; k < end; ++k) name += static_cast<char>(s[k]);
        tokens.push_back(Item{VQDrawingExpressionTokenCommandString::createWithString(std::move(name)), nullptr, nullptr});
        i = end < n && s[end] == u' ' ? end + 1 : end;
    }
    if (tokens.empty()) return std::nullopt;
    return tokens;
}

VQDrawingExpressionItems VQDrawingExpressionParser::groupIntoSubBlocks(const VQDrawingExpressionItems& tokens) {
    // The partner of every opening brace (a closing brace with none before
    // it in the run has no partner), found once with a stack.
    std::vector<size_t> match(tokens.size(), tokens.size());
    // Holds the opening braces still waiting for a partner; those left at the end keep
    // tokens.size() as their match. In "{{a}" the closing brace pairs with the second brace, and
    // the first stays a character.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const int type = braceType(tokens[i]);
        if (type == Command::kOpen) {
            open.push_back(i);
        } else if (type == Command::kClose && !open.empty()) {
            match[open.back()] = i;
            open.pop_back();
        }
    }
    return group(tokens, match, 0, tokens.size(), 0);
}

void VQDrawingExpressionParser::substituteUnicodeCharacters(VQDrawingExpressionItems& items) {
    Items out;
    out.reserve(items.size());
    for (auto& item : items) {
        const auto* name = item.asCommandString();
        const std::u16string* text = name ? symbolForName(name->commandString()) : nullptr;
        if (!text) {
            out.push_back(std::move(item));
            continue;
        }
        // A symbol beyond 0xFFFF adds two items for one name, so the list can grow here.
        for (char16_t unit : *text) out.push_back(Item::character(unit));
    }
    items = std::move(out);
}

VQDrawingExpressionBlock::Ptr VQDrawingExpressionParser::createFromBlockedTokens(VQDrawingExpressionItems items) {
    // Groups are solved first, so that the passes below see each of them as one block and a script
    // or command can take it whole.
    for (auto& item : items)
        if (item.group) item = blockItem(createFromBlockedTokens(*item.group));
    // Symbols come before commands, so that an argument may be a symbol: in "\hat\alpha" the hat
    // finds a character after it.
    substituteUnicodeCharacters(items);
    // Commands must come before scripts: in "\frac12^3" the fraction is whole when the mark looks
    // for its base. Strings come last, since the passes before take characters one at a time.
    std::vector<Block::Ptr> blocks = buildStrings(buildScripts(buildCommands(items)));
    // A single block is returned without a list around it; an empty level, as in "{}", gives a
    // list with no blocks.
    if (blocks.size() == 1) return blocks.front();
    return VQDrawingExpressionBlockList::createWithList(std::move(blocks));
}

VQDrawingExpressionBlock::Ptr VQDrawingExpressionParser::createFromString(const std::u16string& text) {
    auto tokens = splitIntoTokens(text);
    if (!tokens) return nullptr;
    return createFromBlockedTokens(groupIntoSubBlocks(*tokens));
}

// The parser works on UTF-16 units while string blocks hold UTF-8, so the text is converted here
// and back again when those blocks are made.
VQDrawingExpressionBlock::Ptr VQDrawingExpressionBlock::createFromString(const std::string& text) {
    return VQDrawingExpressionParser::createFromString(VQExpressionUTF16(text));
}
