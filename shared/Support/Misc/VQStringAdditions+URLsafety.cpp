#include <cstring>

#include "platform/Formatters/PlatformText.h"
#include "shared/Support/Misc/VQStringAdditions.h"

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

std::string percentEscape(std::string_view text, bool keepPairs) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (isUnreserved(c) || (keepPairs && (c == '&' || c == '='))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

struct Entity {
    const char* encoded;
    const char* decoded;
};

}  // namespace

std::string encodeAsURLArgument(std::string_view text) {
    if (!platform::isValidUTF8(text)) return "invalid";
    return percentEscape(text, false);
}

std::optional<std::string> encodeInsideURLArguments(std::string_view text) {
    if (!platform::isValidUTF8(text)) return std::nullopt;
    return percentEscape(text, true);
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
