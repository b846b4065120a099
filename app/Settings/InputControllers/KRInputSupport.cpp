/*
 * Keeps parsed expressions in a bounded store and supplies text and number helpers to the inputs.
 * The store pairs a list, ordered by last use, with an index whose keys are views into the list's
 * own strings, so an index key has to go before the entry it points into. Counting, cutting and
 * line break conversion walk UTF-8 text through decode, one code point at a time.
 */
#include "app/Settings/InputControllers/KRInputSupport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/Text/AsciiCase.h"
#include "platform/UI/TextField.h"

// ---- Parse cache -----------------------------------------------------------------

VQExpression::Ptr KRExpressionParseCache::parse(const std::string& text) {
    if (auto it = index_.find(text); it != index_.end()) {
        // Splicing moves the node to the front without copying it, so the iterator kept in the
        // index stays valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->expression;
    }
    VQExpression::Ptr expression = VQExpression::createFromStringErrorHandler(text, nullptr);
    if (!expression) return nullptr;
    entries_.push_front(Entry{text, expression});
    // The key must view the string inside the list node, which stays put while the entry lives; a
    // view of the caller's text could dangle.
    index_.emplace(std::string_view(entries_.front().text), entries_.begin());
    textBytes_ += text.size();
    // This can drop the entry just added, when its text alone exceeds the byte limit; the local
    // pointer still hands the parse to the caller.
    trim();
    return expression;
}

void KRExpressionParseCache::trim() {
    while (!entries_.empty() && (entries_.size() > maxEntries_ || textBytes_ > maxTextBytes_)) {
        Entry& last = entries_.back();
        textBytes_ -= last.text.size();
        index_.erase(std::string_view(last.text));
        entries_.pop_back();
    }
}

void KRExpressionParseCache::setLimits(size_t maxEntries, size_t maxTextBytes) {
    maxEntries_ = maxEntries;
    maxTextBytes_ = maxTextBytes;
    trim();
}

void KRExpressionParseCache::clear() {
    index_.clear();
    entries_.clear();
    textBytes_ = 0;
}

namespace KRInputSupport {

namespace {
// The code point starting at text[i] and its length in bytes (1 for a broken sequence).
char32_t decode(std::string_view text, size_t i, size_t& length) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The leading bits give the length: 0xC3 >> 5 is 6, so two bytes, and 0xE2 >> 4 is 14, so
    // three.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the text is read as a single byte, which keeps the loop
    // below within bounds.
    if (i + n > text.size()) n = 1;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    // Each further byte adds six bits: E2 80 A8 gives 0x2, then 0x80, then 0x2028.
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    length = n;
    return cp;
}

bool isLineBreak(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }
}  // namespace

bool lessCaseInsensitive(const std::string& a, const std::string& b) {
    const int order = platform::asciiCompareIgnoringCase(a, b);
    return order != 0 ? order < 0 : a < b;
}

void sortCaseInsensitive(std::vector<std::string>& names) { std::sort(names.begin(), names.end(), lessCaseInsensitive); }

std::string join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::string undefinedConstantsMessage(std::vector<std::string> undefined, std::vector<std::string> known) {
    sortCaseInsensitive(undefined);
    sortCaseInsensitive(known);
    // unique compares neighbours only; it works here because the sort leaves identical names side
    // by side.
    known.erase(std::unique(known.begin(), known.end()), known.end());
    std::string names = join(undefined, ", ");
    bool one = undefined.size() == 1;
    if (!known.empty()) {
        std::string usable = join(known, ", ");
        return one ? "Undefined constant: " + names + "\nCan use any of the constants\n" + usable +
                         "\nand this variable can be added as a constant."
                   : "Undefined constants:\n" + names + "\nCan use any of the constants\n" + usable +
                         "\nand more can be added as constants.";
    }
    return one ? "Undefined constant: " + names + "\nCan add this variable as a constant."
               : "Undefined constants:\n" + names + "\nCan add variables as constants.";
}

std::string parseErrorMessage(const VQExpressionErrorHandler& errors) {
    std::string message = errors.errorString();
    if (errors.errorNumber() == 21)
        message += "\nDefined functions are:\n" + join(VQExpression::knownFunctions(), ", ");
    return message;
}

size_t characterCount(std::string_view text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        size_t n;
        char32_t c = decode(text, i, n);
        // A code point from 0x10000 up takes a surrogate pair in UTF-16, so a letter and an emoji,
        // five bytes in UTF-8, count as 3.
        units += c >= 0x10000 ? 2 : 1;
        i += n;
    }
    return units;
}

bool cutToCharacters(std::string& text, size_t limit) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        size_t n;
        char32_t c = decode(text, i, n);
        size_t w = c >= 0x10000 ? 2 : 1;
        // The result may stay below the limit: with limit 2, a letter and an emoji give 1 + 2 > 2,
        // and only the letter remains.
        if (units + w > limit) {
            text.resize(i);
            return true;
        }
        units += w;
        i += n;
    }
    return false;
}

bool convertLineBreaks(std::string& text) {
    std::vector<std::string> pieces(1);
    bool found = false;
    for (size_t i = 0; i < text.size();) {
        size_t n;
        char32_t c = decode(text, i, n);
        if (isLineBreak(c)) {
            found = true;
            pieces.emplace_back();
        } else {
            pieces.back().append(text, i, n);
        }
        i += n;
    }
    if (!found) return false;
    // A final break has opened an empty piece: a, LF, b, LF gives "a", "b" and "", and dropping
    // the last leaves no separator after b. A text of one lone break becomes empty.
    if (pieces.size() >= 2 && pieces.back().empty()) pieces.pop_back();
    text = join(pieces, "\\n ");
    return true;
}

std::string standardNumberText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[64];
    // The shortest form of a double fits easily in the buffer. to_chars writes no terminating
    // zero, so result.ptr marks the end.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string gFormat(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

void showText(const std::string& text, std::initializer_list<platform::TextField*> fields,
              const platform::TextField* except) {
    for (platform::TextField* f : fields)
        if (f && f != except && f->stringValue() != text) {
            f->setStringValue(text);
            // A text set behind the user's back (a slider's drag, an undo) is drawn again.
            f->setNeedsDisplay();
        }
}

void paint(const platform::TextColor& color, std::initializer_list<platform::TextField*> fields) {
    for (platform::TextField* f : fields)
        if (f) f->setTextColor(color);
}

}  // namespace KRInputSupport
