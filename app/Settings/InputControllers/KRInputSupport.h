#pragma once
// Helpers the text-based inputs share: the bounded cache of parsed texts,
// the messages about undefined names and parse errors, text limits, the
// standard text of a number and the fields that show one value.
#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shared/VQExpression/Expression/VQExpression.h"

namespace platform {
class TextField;
struct TextColor;
}  // namespace platform

// Texts parsed without an error record, shared by the inputs of one kind so
// that equal texts share one parse. Least recently used entries go first
// once the cache holds more than its number of entries or of text bytes,
// so a long session does not grow it without end; an input that still holds
// a parse keeps it. Texts that do not parse are not kept. Main thread only.
class KRExpressionParseCache {
public:
    static constexpr size_t kDefaultEntries = 4096;
    static constexpr size_t kDefaultTextBytes = 8u << 20;

    explicit KRExpressionParseCache(size_t maxEntries = kDefaultEntries, size_t maxTextBytes = kDefaultTextBytes)
        : maxEntries_(maxEntries), maxTextBytes_(maxTextBytes) {}

    VQExpression::Ptr parse(const std::string& text);
    size_t size() const { return entries_.size(); }
    size_t textBytes() const { return textBytes_; }
    bool contains(const std::string& text) const { return index_.count(text) > 0; }
    void setLimits(size_t maxEntries, size_t maxTextBytes);
    void clear();

private:
    struct Entry {
        std::string text;
        VQExpression::Ptr expression;
    };
    void trim();

    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
    size_t textBytes_ = 0;
    size_t maxEntries_;
    size_t maxTextBytes_;
};

namespace KRInputSupport {

// The order without regard to case (ASCII letters), ties in plain order, so
// the order is total and the same on every run.
bool lessCaseInsensitive(const std::string& a, const std::string& b);
// Sorted in that order.
void sortCaseInsensitive(std::vector<std::string>& names);
std::string join(const std::vector<std::string>& parts, const std::string& separator);

// The four texts about names used but not defined.
std::string undefinedConstantsMessage(std::vector<std::string> undefined, std::vector<std::string> known);
// The parser's message; for a name used as a function that is none (error
// 21), the built-in function names follow.
std::string parseErrorMessage(const VQExpressionErrorHandler& errors);

// Length in UTF-16 units, the unit the character limits count.
size_t characterCount(std::string_view text);
// Cuts to at most `limit` units without splitting a character; answers whether it cut.
bool cutToCharacters(std::string& text, size_t limit);
// Line breaks (LF, VT, FF, CR, NEL, LS, PS) become backslash, n, space; one
// line break at the end is dropped. Answers whether the text had any.
bool convertLineBreaks(std::string& text);

// The standard text of a number: the shortest text that reads back to it.
std::string standardNumberText(double value);
// The text of a "%g" format, whatever the locale.
std::string gFormat(double value);

// Puts the text into each present field that is not `except`.
void showText(const std::string& text, std::initializer_list<platform::TextField*> fields,
              const platform::TextField* except = nullptr);
void paint(const platform::TextColor& color, std::initializer_list<platform::TextField*> fields);

}  // namespace KRInputSupport
