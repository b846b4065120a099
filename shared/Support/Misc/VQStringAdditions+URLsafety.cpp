/*
 * Escapes text for URL arguments and for XML, and turns XML entities back into characters. The URL
 * functions check for valid UTF-8 and leave the escaping to the platform. The XML pair works byte
 * by byte, which suits UTF-8 because no byte of a multi-byte character equals an ASCII character.
 */
#include <cstring>

#include "platform/Formatters/PlatformText.h"
#include "platform/Http/Http.h"
#include "shared/Support/Misc/VQStringAdditions.h"

namespace {

struct Entity {
    const char* encoded;
    const char* decoded;
};

}  // namespace

std::string encodeAsURLArgument(std::string_view text) {
    if (!platform::isValidUTF8(text)) return "invalid";
    return platform::Http::percentEscape(text);
}

std::optional<std::string> encodeInsideURLArguments(std::string_view text) {
    if (!platform::isValidUTF8(text)) return std::nullopt;
    return platform::Http::percentEscape(text, "&=");
}

std::string encodeForXML(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#x27;"; break;
        case '>': out += "&gt;"; break;
        case '<': out += "&lt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string decodeForXML(std::string_view text) {
    // The carriage-return and line-feed entities are decoded only as a pair, into one newline;
    // either one alone is copied unchanged.
    static const Entity kEntities[] = {{"&amp;", "&"},  {"&quot;", "\""}, {"&#x27;", "'"},
                                       {"&#39;", "'"},  {"&#x92;", "'"},  {"&#x96;", "-"},
                                       {"&gt;", ">"},   {"&lt;", "<"},    {"&#13;&#10;", "\n"}};
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        bool matched = false;
        if (text[i] == '&') {
            for (const Entity& e : kEntities) {
                size_t n = std::strlen(e.encoded);
                // The comparison stops at the end of the text, so a cut-off entity such as "&am"
                // does not match and is copied as it stands.
                if (text.compare(i, n, e.encoded) == 0) {
                    out += e.decoded;
                    i += n;
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) out += text[i++];
    }
    return out;
}
