// Splitting a formula into tokens: numbers (with exponents and date and time
// literals), operators (typographic variants read as the plain signs),
// brackets, commas, quoted names, paths and names, and the multiplication
// signs that a formula leaves implicit.
#include <algorithm>

#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/VQExpressionText.h"

namespace {

// Decides which characters end a symbol. Plain stops at "/", the two path kinds run through it,
// and DotPath also keeps "×", U+2011 and U+2212 as part of the name.
enum class SymbolKind { Plain, SlashPath, DotPath };

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool isWhitespace(char16_t c) { return c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20 || c == 0xA0; }

class Tokenizer {
public:
    Tokenizer(const std::u16string& s, bool allowPaths) : s_(s), n_(s.size()), allowPaths_(allowPaths) {}

    std::vector<VQTokenPtr> run() {
        tokens_.reserve(n_);  // at most one token a character; pages never written cost nothing
        // Each step answers an index beyond the one it was given, which is what ends this loop.
        size_t i = 0;
        while (i < n_) i = step(i);
        return withImpliedProducts();
    }

private:
    // Reads as zero past the end, so the scanners can look ahead without a length check.
    char16_t at(size_t i) const { return i < n_ ? s_[i] : char16_t(0); }

    // Location and length count UTF-16 units of the source, not bytes of the token's UTF-8 text.
    // The text may differ from the source too: "×" is stored as "*".
    void add(int32_t type, std::string text, size_t location, size_t length) {
        tokens_.push_back(std::make_shared<const VQToken>(type, std::move(text), VQTokenRange{location, length}));
    }
    std::string text(size_t from, size_t to) const {
        return VQExpressionUTF8(std::u16string_view(s_).substr(from, to - from));
    }

    size_t step(size_t i) {
        const char16_t c = s_[i];
        if (isWhitespace(c)) return i + 1;
        switch (c) {
            case u'(': add(VQToken::kStartParenthesis, "(", i, 1); return i + 1;
            case u')': add(VQToken::kEndParenthesis, ")", i, 1); return i + 1;
            case u'{': add(VQToken::kStartCurlyBrace, "{", i, 1); return i + 1;
            case u'}': add(VQToken::kEndCurlyBrace, "}", i, 1); return i + 1;
            case u',': add(VQToken::kComma, ",", i, 1); return i + 1;
            case u'*': case 0x00D7: case 0x2219: add(VQToken::kOperator, "*", i, 1); return i + 1;
            case u'-': case 0x2011: case 0x2013: case 0x2212: add(VQToken::kOperator, "-", i, 1); return i + 1;
            case u'+': add(VQToken::kOperator, "+", i, 1); return i + 1;
            case u'^': add(VQToken::kOperator, "^", i, 1); return i + 1;
            case u'/': {
                if (allowPaths_ && (tokens_.empty() || startsOperand(tokens_.back()->expType())))
                    return symbol(i, SymbolKind::SlashPath);
                add(VQToken::kOperator, "/", i, 1);
                return i + 1;
            }
            case u'!': case u'&': case u'<': case u'=': case u'>': case u'|': case 0x2260: case 0x2264: case 0x2265:
                return comparison(i);
            case u'"': {
                const size_t close = s_.find(u'"', i + 1);
                // An unclosed quote is no error here: the mark becomes the first character of a
                // plain symbol.
                if (close == std::u16string::npos) return symbol(i, SymbolKind::Plain);
                // The range leaves out the quotes. Spaces and operators between them stay in the
                // name.
                add(VQToken::kSymbol, text(i + 1, close), i + 1, close - i - 1);
                return close + 1;
            }
            case u'.': {
                // Tested before paths, so ".5" is a number even where a dot could start a path.
                if (isDigit(at(i + 1))) return number(i, true);
                if (allowPaths_) return symbol(i, SymbolKind::DotPath);
                const size_t end = exponentEnd(i + 1);
                addNumber(i, end);
                return end;
            }
            default: break;
        }
        if (isDigit(c)) return number(i, false);
        return symbol(i, SymbolKind::Plain);
    }

    static bool startsOperand(int32_t type) {
        return type == VQToken::kStartParenthesis || type == VQToken::kStartCurlyBrace ||
               type == VQToken::kOperator || type == VQToken::kComma;
    }

    size_t comparison(size_t i) {
        const char16_t c = s_[i];
        // These four are operators only as part of a pair; the other signs that come here also
        // stand alone.
        const bool single = c == u'!' || c == u'&' || c == u'=' || c == u'|';
        if (i + 1 == n_) {
            add(single ? VQToken::kSymbol : VQToken::kOperator, text(i, i + 1), i, 1);
            return i + 1;
        }
        const char16_t d = s_[i + 1];
        const bool pair = (d == u'=' && (c == u'!' || c == u'<' || c == u'=' || c == u'>')) ||
                          (c == u'&' && d == u'&') || (c == u'|' && d == u'|');
        // Pairs are tried first, or "<=3" would come out as "<" and the symbol "=3".
        if (pair) {
            add(VQToken::kOperator, text(i, i + 2), i, 2);
            return i + 2;
        }
        if (!single) {
            add(VQToken::kOperator, text(i, i + 1), i, 1);
            return i + 1;
        }
        return symbol(i, SymbolKind::Plain);
    }

    bool endsSymbol(size_t i, SymbolKind kind) const {
        const char16_t c = s_[i];
        switch (c) {
            case u' ': case u'(': case u')': case u'{': case u'}': case u'*': case u'+': case u'-': case u'<':
            case u'>': case u'^': case u',': case 0x2013: case 0x2219: case 0x2260: case 0x2264: case 0x2265:
                return true;
            case u'/': return kind == SymbolKind::Plain;
            case 0x00D7: case 0x2011: case 0x2212: return kind != SymbolKind::DotPath;
            // A single "!" or "=" does not end a name: "a=b" is one symbol, while "a==b" splits
            // into "a", "==" and "b".
            case u'!': case u'=': return at(i + 1) == u'=';
            case u'|': return at(i + 1) == u'|';
            case u'&': return at(i + 1) == u'&';
            default: return false;
        }
    }

    size_t symbol(size_t start, SymbolKind kind) {
        size_t j = start + 1;  // the first character always belongs to the symbol
        while (j < n_ && !endsSymbol(j, kind)) ++j;
        add(VQToken::kSymbol, text(start, j), start, j - start);
        return j;
    }

    // The end of an exponent that starts at i, or i when there is none.
    size_t exponentEnd(size_t i) const {
        if (!(at(i) == u'E' || at(i) == u'e')) return i;
        size_t k = i + 1;
        if (at(k) == u'+' || at(k) == u'-' || at(k) == 0x2212) ++k;
        const size_t digits = k;
        while (k < n_ && isDigit(s_[k])) ++k;
        // Without digits the "e" is no exponent. "2e+3" is one number, but in "2e+x" the number
        // ends at "2" and "e" becomes a name, giving 2*e+x.
        return k > digits ? k : i;
    }

    size_t number(size_t s, bool fraction) {
        size_t j = s;
        if (fraction) {
            ++j;  // the "."
            while (j < n_ && isDigit(s_[j])) ++j;
            j = exponentEnd(j);
            addNumber(s, j);
            return j;
        }
        while (j < n_ && isDigit(s_[j])) ++j;
        bool hasDot = false;
        if (at(j) == u'.') {
            hasDot = true;
            ++j;
            while (j < n_ && isDigit(s_[j])) ++j;
        }
        if (at(j) == u'E' || at(j) == u'e') {
            j = exponentEnd(j);
        } else if (!hasDot) {
            // Only a bare integer can open a date or time. When the finder declines it answers j
            // itself, so "1:75" becomes the number "1" and the symbol ":75".
            if (at(j) == u':' || (at(j) == u'B' && at(j + 1) == u'C' && at(j + 2) == u':'))
                j = VQExpression::findEndOfDateLengthStartingAt(s_, n_, j);
        }
        addNumber(s, j);
        return j;
    }

    void addNumber(size_t from, size_t to) {
        // One UTF-16 unit replaces another, so the range still fits the source.
        std::u16string piece = s_.substr(from, to - from);
        std::replace(piece.begin(), piece.end(), char16_t(0x2212), u'-');  // only an exponent sign can be one
        add(VQToken::kNumber, VQExpressionUTF8(piece), from, to - from);
    }

    // A name followed by "(" gets no product, since that is how a call is written: "2f(3)(x)"
    // becomes 2*f(3)*(x). Two numbers side by side get none either.
    bool impliedProductBefore(size_t i) const {
        if (i == 0) return false;
        const int32_t a = tokens_[i - 1]->expType(), b = tokens_[i]->expType();
        return (a == VQToken::kEndParenthesis &&
                (b == VQToken::kStartParenthesis || b == VQToken::kNumber || b == VQToken::kSymbol)) ||
               (a == VQToken::kNumber && (b == VQToken::kSymbol || b == VQToken::kStartParenthesis));
    }

    std::vector<VQTokenPtr> withImpliedProducts() {
        size_t products = 0;
        for (size_t i = 1; i < tokens_.size(); ++i) products += impliedProductBefore(i);
        // This moves the list out, so a Tokenizer serves for a single run().
        if (products == 0) return std::move(tokens_);
        std::vector<VQTokenPtr> out;
        out.reserve(tokens_.size() + products);
        for (size_t i = 0; i < tokens_.size(); ++i) {
            // The inserted sign has length 0 and sits where its right factor begins, in "2x" at
            // location 1.
            if (impliedProductBefore(i))
                out.push_back(std::make_shared<const VQToken>(VQToken::kOperator, "*",
                                                              VQTokenRange{tokens_[i]->range().location, 0}));
            out.push_back(tokens_[i]);
        }
        return out;
    }

    // Held by reference: the string must outlive the tokenizer.
    const std::u16string& s_;
    const size_t n_;
    const bool allowPaths_;
    std::vector<VQTokenPtr> tokens_;
};

// The digits of a field starting at p: its value (saturated) and its end.
size_t readField(const std::u16string& s, size_t length, size_t p, double& value) {
    value = 0;
    size_t j = p;
    while (j < length && isDigit(s[j])) {
        // Past the limit digits no longer change the value but are still consumed, so a field of
        // any length ends at the right place.
        if (value < 1e12) value = value * 10 + (s[j] - u'0');
        ++j;
    }
    return j;
}

// The "." is taken even when no digit follows, as in "12:30.".
size_t fractionEnd(const std::u16string& s, size_t length, size_t j) {
    if (j < length && s[j] == u'.') {
        ++j;
        while (j < length && isDigit(s[j])) ++j;
    }
    return j;
}

}  // namespace

std::vector<VQTokenPtr> VQExpression::splitIntoTokensHandler(const std::string& text,
                                                             const VQExpressionEvaluationHandler* handler) {
    // Token ranges refer to this UTF-16 form of the text. Without a handler, paths are off.
    const std::u16string s = VQExpressionUTF16(text);
    return Tokenizer(s, handler && handler->allowPaths()).run();
}

// b is the index of the ":" or "B" right after the leading digits. Answering b itself means that
// no date or time was found there.
uint64_t VQExpression::findEndOfDateLengthStartingAt(const std::u16string& s, uint64_t length, uint64_t b) {
    length = std::min<uint64_t>(length, s.size());
    if (b >= length || b + 1 == length) return b;
    size_t first = b;
    while (first > 0 && isDigit(s[first - 1])) --first;
    if (first == b) return b;
    double a = 0;
    readField(s, length, first, a);
    const bool bc = s[b] == u'B';
    // A first field above 23, with a leading zero or marked BC is taken for a year: "2024:3:15" is
    // checked as month 3 and day 15, "12:30:15" as two fields below 60.
    const bool dateLike = a > 23 || s[first] == u'0' || bc;
    // Only the "B" was looked at here. The caller must already have matched the whole "BC:" that
    // the 3 steps over.
    size_t p = bc ? b + 3 : b + 1;
    std::vector<double> fields;  // F2, F3, ...
    size_t end = p;
    for (;;) {
        if (p >= length || !isDigit(s[p])) return b;  // a ":" without a digit after it
        double f = 0;
        end = readField(s, length, p, f);
        fields.push_back(f);
        if (fields.size() > 5) return b;
        if (end < length && s[end] == u':') {
            p = end + 1;
            continue;
        }
        break;
    }
    auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    // The count includes the first field, which is not in the vector. One field out of range
    // rejects the whole literal, not just its tail.
    switch (fields.size() + 1) {
        case 2:
            if (fields[0] >= 60) return b;
            return fractionEnd(s, length, end);
        case 3:
            if (!dateLike) {
                if (fields[0] >= 60 || fields[1] >= 60) return b;
                return fractionEnd(s, length, end);
            }
            // The day is held to 1 to 31 whatever the month.
            if (!within(fields[0], 1, 12) || !within(fields[1], 1, 31)) return b;
            return end;
        // The first field has no upper limit here. Unlike the forms of two and six fields and the
        // three-field time, this one takes no fraction.
        case 4:
            if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) return b;
            return end;
        case 5:
            if (!within(fields[0], 1, 12) || !within(fields[1], 1, 31) || fields[2] > 23 || fields[3] > 59) return b;
            return end;
        case 6:
            if (!within(fields[0], 1, 12) || !within(fields[1], 1, 31) || fields[3] > 59 || fields[4] > 59) return b;
            return fractionEnd(s, length, end);
        default: return b;
    }
}
