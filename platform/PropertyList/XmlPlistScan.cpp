#include "platform/PropertyList/XmlPlistScan.h"

#include <string>

namespace platform {

namespace {

// The first of `chars` at or after `from` outside double quotes (as libplist
// looks for the end of a tag); the text's size when there is none.
size_t findUnquoted(std::string_view text, size_t from, std::string_view chars) {
    bool quoted = false;
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        else if (!quoted && chars.find(text[i]) != std::string_view::npos) return i;
    }
    return text.size();
}

// Just past `end` found at or after `from` (quotes respected when asked);
// the text's size when there is none.
size_t skipPast(std::string_view text, size_t from, std::string_view end, bool respectQuotes) {
    size_t at = from;
    while (true) {
        at = respectQuotes ? findUnquoted(text, at, end.substr(0, 1)) : text.find(end, at);
        if (at >= text.size()) return text.size();
        if (text.substr(at, end.size()) == end) return at + end.size();
        ++at;
    }
}

// Past the markup at `pos` that holds no element ("<?", "<!--", "<![CDATA[",
// "<!DOCTYPE"); `pos` itself when it is not such markup.
size_t skipNonElement(std::string_view text, size_t pos) {
    std::string_view rest = text.substr(pos);
    if (rest.starts_with("<?")) return skipPast(text, pos + 2, "?>", true);
    if (rest.starts_with("<!--")) return skipPast(text, pos + 4, "-->", false);
    if (rest.starts_with("<![CDATA[")) return skipPast(text, pos + 9, "]]>", false);
    if (rest.starts_with("<!DOCTYPE")) {
        size_t end = findUnquoted(text, pos + 9, "[>");
        if (end >= text.size()) return text.size();
        return text[end] == '[' ? skipPast(text, end + 1, "]>", true) : end + 1;
    }
    return pos;
}

} // namespace

bool xmlPlistNestingWithin(std::string_view text, int maxDepth) {
    long depth = 0;
    size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        size_t after = skipNonElement(text, pos);
        if (after != pos) {
            pos = after;
            continue;
        }
        // A tag: its name runs to white space, '<' or '>'; the tag ends at
        // the next '>' outside double quotes.
        size_t nameEnd = text.find_first_of(" \t\r\n<>", pos + 1);
        if (nameEnd == std::string_view::npos) break;
        size_t end = text[nameEnd] == '>' ? nameEnd : findUnquoted(text, nameEnd, "<>");
        if (end >= text.size()) break;
        if (text[end] == '<') { // no '>': libplist stops reading here
            pos = end;
            continue;
        }
        std::string_view name = text.substr(pos + 1, nameEnd - pos - 1);
        bool empty = text[end - 1] == '/';
        if (empty && name.ends_with('/')) name.remove_suffix(1);
        if (name == "/array" || name == "/dict") {
            if (depth > 0) --depth;
        } else if (!empty && (name == "array" || name == "dict")) {
            if (++depth > static_cast<long>(maxDepth) + 1) return false;
        }
        pos = end + 1;
    }
    return true;
}

}  // namespace platform
