/*
 * Swaps XML entities and characters one kind at a time over the whole text, and reads hexadecimal
 * digit pairs. The reference versions change their argument and return it, while xmlUnescapeString
 * works on a copy.
 */
#include "shared/Quartz/Text/VQXMLExtension.h"

#include "shared/Quartz/VQDrawingGeometry.h"

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // Resuming behind the inserted text keeps it from being searched again; from must not be
    // empty, as it would match at every position.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
}

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

} // namespace

std::string& xmlEscape(std::string& text) {
    text = xmlEscapeString(text);
    return text;
}

std::string& xmlUnescape(std::string& text) {
    replaceAll(text, "&quot;", "\"");
    for (const char* apostrophe : {"&#x27;", "&#x92;", "&#x96;"}) replaceAll(text, apostrophe, "'");
    replaceAll(text, "&gt;", ">");
    replaceAll(text, "&lt;", "<");
    replaceAll(text, "&amp;", "&");
    return text;
}

std::string xmlUnescapeString(const std::string& text) {
    std::string copy = text;
    return xmlUnescape(copy);
}

int32_t EightByteInt(char16_t high, char16_t low) {
    const int h = hexDigit(high), l = hexDigit(low);
    // Checked before combining, since 'f' and 'g' would otherwise give 239.
    return h < 0 || l < 0 ? -1 : 16 * h + l;
}
