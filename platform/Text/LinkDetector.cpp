#include "platform/Text/LinkDetector.h"

#include "platform/Text/AsciiCase.h"

namespace platform {

namespace {

// The cast keeps UTF-8 bytes (0x80 and up) inside a link: as a signed char they would be negative
// and count as white space.
bool endsLink(char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '<' || c == '>' || c == '`';
}

bool isEmailChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '%' || c == '+' || c == '-';
}

// `at` must not lie past the end of the text, or the subtraction wraps around.
bool startsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
    return text.size() - at >= prefix.size() && asciiEqualIgnoringCase(text.substr(at, prefix.size()), prefix);
}

// The end of a link that starts at `from`: the first character that ends
// links, then without trailing sentence punctuation and unmatched closers.
size_t linkEnd(std::string_view text, size_t from) {
    size_t end = from;
    while (end < text.size() && !endsLink(text[end])) ++end;
    while (end > from) {
        char c = text[end - 1];
        if (c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == '\'') {
            --end;
            continue;
        }
        if (c == ')' || c == ']') {
            char open = c == ')' ? '(' : '[';
            int balance = 0;
            for (size_t i = from; i < end; ++i) balance += text[i] == open ? 1 : text[i] == c ? -1 : 0;
            if (balance < 0) {
                --end;
                continue;
            }
        }
        break;
    }
    return end;
}

bool atWordStart(std::string_view text, size_t at) {
    if (at == 0) return true;
    char c = text[at - 1];
    return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '/');
}

constexpr std::string_view kSchemes[] = {"https://", "http://", "ftp://", "file://", "mailto:"};

// A link with a scheme or "www." at `at`, when there is one.
bool addressAt(std::string_view text, size_t at, DetectedLink& link) {
    if (!atWordStart(text, at)) return false;
    for (std::string_view scheme : kSchemes) {
        if (!startsWithNoCase(text, at, scheme)) continue;
        size_t end = linkEnd(text, at);
        if (end <= at + scheme.size()) return false;
        link = {at, end - at, std::string(text.substr(at, end - at))};
        return true;
    }
    if (startsWithNoCase(text, at, "www.")) {
        size_t end = linkEnd(text, at);
        if (end <= at + 4) return false;  // "www." alone, its dot taken as the sentence's
        std::string_view host = text.substr(at + 4, end - at - 4);
        if ( host.find('.') == std::string_view::npos) return false;
        link = {at, end - at, "http://" + std::string(text.substr(at, end - at))};
        return true;
    }
    return false;
}

// An e-mail address around the '@' at `at`.
bool emailAround(std::string_view text, size_t at, size_t notBefore, DetectedLink& link) {
    size_t start = at;
    while (start > notBefore && isEmailChar(text[start - 1])) --start;
    while (start < at && text[start] == '.') ++start;
    size_t end = at + 1;
    while (end < text.size() && isEmailChar(text[end])) ++end;
    while (end > at + 1 && (text[end - 1] == '.' || text[end - 1] == '-')) --end;
    std::string_view domain = text.substr(at + 1, end - at - 1);
    size_t dot = domain.rfind('.');
    // The last dot needs a name before it and two characters after it: "b.co" gives 4 - 1 = 3 and
    // passes, "b.c" gives 2 and fails.
    if (start == at || dot == std::string_view::npos || dot == 0 || domain.size() - dot < 3) return false;
    link = {start, end - start, "mailto:" + std::string(text.substr(start, end - start))};
    return true;
}

}  // namespace

std::vector<DetectedLink> detectLinks(std::string_view text) {
    std::vector<DetectedLink> links;
    size_t done = 0;  // nothing before this belongs to a new link
    for (size_t i = 0; i < text.size(); ++i) {
        DetectedLink link;
        if (addressAt(text, i, link) || (text[i] == '@' && emailAround(text, i, done, link))) {
            links.push_back(link);
            done = link.start + link.length;
            // The loop's ++i then lands on `done`; a link is never empty, so the scan moves
            // forward.
            i = done - 1;
        }
    }
    return links;
}

}  // namespace platform
