/*
 * Splits PDF syntax into tokens and looks values up in the resulting list. next() skips spaces and
 * comments, then picks the token's kind from its first character, leaving strings to two decoders
 * that advance the same position. tokensOf() repeats it over an object's text, and the lookups
 * work on that list by index. A token's text is a view into the caller's input, which must outlive
 * the tokens; a string's decoded bytes are the token's own.
 */
#include "platform/GraphicsContext/GraphicsPDFTokens.h"

#include <charconv>

namespace platform::pdftokens {

namespace {

bool isDelimiter(char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
           c == '/' || c == '%';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A literal string from just after its "(": escapes decoded, balanced
// parentheses kept.
bool literalString(std::string_view text, size_t& at, std::string& out) {
    // The opening parenthesis is already consumed, so it counts as level one; only the ")" that
    // brings the depth to zero ends the string and stays out of the bytes.
    int depth = 1;
    while (at < text.size()) {
        const char c = text[at++];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) return true;
        } else if (c == '\\') {
            if (at >= text.size()) return false;
            const char e = text[at++];
            switch (e) {
                case 'n': out += '\n'; continue;
                case 'r': out += '\r'; continue;
                case 't': out += '\t'; continue;
                case 'b': out += '\b'; continue;
                case 'f': out += '\f'; continue;
                // A backslash before a line end joins the lines and adds no byte; CR LF counts as
                // one line end.
                case '\r':
                    if (at < text.size() && text[at] == '\n') ++at;
                    continue;
                case '\n': continue;
                default: break;
            }
            if (e >= '0' && e <= '7') {
                int value = e - '0';
                // At most three octal digits belong to the escape: \0533 gives "+" (octal 53) and
                // then a plain "3".
                for (int k = 0; k < 2 && at < text.size() && text[at] >= '0' && text[at] <= '7'; ++k)
                    value = value * 8 + (text[at++] - '0');
                out += char(value & 0xff);
            } else {
                out += e;  // \( \) \\ and any other character stand for themselves
            }
            continue;
        }
        out += c;
    }
    return false;
}

bool hexString(std::string_view text, size_t& at, std::string& out) {
    int high = -1;
    while (at < text.size()) {
        const char c = text[at++];
        if (c == '>') {
            // An odd last digit is the high half of a byte whose low half is zero: <414> gives
            // 0x41, 0x40.
            if (high >= 0) out += char(high << 4);
            return true;
        }
        if (isSpace(c)) continue;
        const int v = hexValue(c);
        if (v < 0) return false;
        if (high < 0) {
            high = v;
        } else {
            out += char((high << 4) | v);
            high = -1;
        }
    }
    return false;
}

}  // namespace

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

Token next(std::string_view text, size_t& at) {
    Token t;
    for (;;) {
        while (at < text.size() && isSpace(text[at])) ++at;
        // The comment skip stops at the line end, which the next round takes as space, so several
        // comment lines in a row are passed over.
        if (at >= text.size() || text[at] != '%') break;
        while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
    }
    if (at >= text.size()) return t;
    const size_t start = at;
    const char c = text[at++];
    // The text runs from the start to wherever `at` stands, so `at` must be past the whole token
    // before this is called.
    auto finish = [&](Kind kind) {
        t.kind = kind;
        t.text = text.substr(start, at - start);
        return t;
    };
    switch (c) {
        case '[': return finish(Kind::Open);
        case ']': return finish(Kind::Close);
        case '(': return finish(literalString(text, at, t.bytes) ? Kind::String : Kind::Bad);
        case '<':
            if (at < text.size() && text[at] == '<') return ++at, finish(Kind::DictOpen);
            return finish(hexString(text, at, t.bytes) ? Kind::String : Kind::Bad);
        case '>':
            if (at < text.size() && text[at] == '>') return ++at, finish(Kind::DictClose);
            return finish(Kind::Bad);
        case ')':
        case '{':
        case '}': return finish(Kind::Bad);
        default: break;
    }
    while (at < text.size() && !isSpace(text[at]) && !isDelimiter(text[at])) ++at;
    if (c == '/') {
        finish(Kind::Name);
        t.text.remove_prefix(1);
        return t;
    }
    finish(Kind::Word);
    const char* first = t.text.data();
    const char* last = first + t.text.size();
    // from_chars takes no leading plus sign, so it is stepped over here; the token's text keeps
    // it.
    if (first != last && *first == '+') ++first;
    if (first != last && (*first == '-' || *first == '.' || (*first >= '0' && *first <= '9'))) {
        const auto [end, error] = std::from_chars(first, last, t.number);
        // The whole word must be read as a number: "12ab" stays a Word although `number` may then
        // hold 12, so the kind has to be checked first.
        if (error == std::errc() && end == last) t.kind = Kind::Number;
    }
    return t;
}

std::vector<Token> tokensOf(std::string_view text) {
    std::vector<Token> tokens;
    size_t at = 0;
    for (Token t = next(text, at); t.kind != Kind::End && t.kind != Kind::Bad; t = next(text, at))
        tokens.push_back(std::move(t));
    return tokens;
}

// Only names at depth one match: in << /A << /B 1 >> /B 2 >> the key B gives index 7, the 2, not
// the nested 1. The loop stops one short of the end, so a returned index is within the list.
std::optional<size_t> valueOf(const std::vector<Token>& tokens, std::string_view key) {
    int depth = 0;
    for (size_t k = 0; k + 1 < tokens.size(); ++k) {
        const Kind kind = tokens[k].kind;
        if (kind == Kind::DictOpen || kind == Kind::Open) ++depth;
        if (kind == Kind::DictClose || kind == Kind::Close) --depth;
        if (depth == 1 && kind == Kind::Name && tokens[k].text == key) return k + 1;
    }
    return std::nullopt;
}

std::optional<std::string_view> nameOf(const std::vector<Token>& tokens, std::string_view key) {
    const auto at = valueOf(tokens, key);
    if (!at || tokens[*at].kind != Kind::Name) return std::nullopt;
    return tokens[*at].text;
}

// Only generation 0 is accepted: "12 0 R" gives 12, "12 1 R" nothing, nor does a list that ends
// before the third token.
std::optional<uint64_t> referenceAt(const std::vector<Token>& tokens, size_t at) {
    if (at + 2 >= tokens.size() || tokens[at].kind != Kind::Number || tokens[at + 1].text != "0" ||
        tokens[at + 2].text != "R" || tokens[at].number < 0)
        return std::nullopt;
    return uint64_t(tokens[at].number);
}

}  // namespace platform::pdftokens
