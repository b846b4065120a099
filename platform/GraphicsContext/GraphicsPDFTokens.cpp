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
                case '\r':
                    if (at < text.size() && text[at] == '\n') ++at;
                    continue;
                case '\n': continue;
                default: break;
            }
            if (e >= '0' && e <= '7') {
                int value = e - '0';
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
        if (at >= text.size() || text[at] != '%') break;
        while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
    }
    if (at >= text.size()) return t;
    const size_t start = at;
    const char c = text[at++];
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
    if (first != last && *first == '+') ++first;
    if (first != last && (*first == '-' || *first == '.' || (*first >= '0' && *first <= '9'))) {
        const auto [end, error] = std::from_chars(first, last, t.number);
        if (error == std::errc() && end == last) t.kind = Kind::Number;
    }
    return t;
}

}  // namespace platform::pdftokens
