/*
 * Turns HTML into plain text with style runs, and such text back into HTML. Reading first makes
 * the bytes UTF-8, then walks the markup once: start tags push a frame with the style in force,
 * end tags drop it, and the text between is appended in the style on top. Breaks between blocks,
 * collapsed spaces, cell tabs and list marks are only noted when met and written when text or a
 * picture follows, so those still waiting at the end are dropped. Writing goes run by run; run
 * lengths count characters while the text is held in bytes, so both directions step over UTF-8
 * continuation bytes.
 */
#include "app/Foundation/Utilities/TextViewer/VQHTMLText.h"

#include "shared/Support/Misc/VQStringAdditions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Compression/TextEncoding.h"
#include "platform/Digest/Base64.h"
#include "platform/Formatters/PlatformText.h"
#include "platform/UI/TextPicture.h"

// Named: the files of the module are compiled together.
namespace html_text {

using platform::TextStyle;

// ---- characters ----------------------------------------------------------------------------------

// A character of a reference or of Latin-1 bytes; NUL and what is no
// Unicode scalar become U+FFFD.
void appendCodePoint(std::string& out, uint32_t c) { platform::appendUTF8(out, c == 0 ? 0xFFFD : char32_t(c)); }

// The bytes as UTF-8: UTF-16 or UTF-8 with a byte-order mark, text of
// 16-bit units without one (their zero bytes tell), valid UTF-8, else
// Latin-1 (which any bytes are).
std::string decodedBytes(std::string_view bytes) {
    namespace TE = platform::TextEncoding;
    // A mark at the start decides first. When the conversion fails, the bytes fall through to the
    // tests below.
    if (TE::detectByteOrderMark(bytes.data(), bytes.size()) != TE::ByteOrderMark::None)
        if (auto text = TE::decodeWithByteOrderMark(bytes.data(), bytes.size())) return *text;
    // Must come before the UTF-8 test: plain English in 16-bit units is ASCII bytes with zero
    // bytes between them, which is valid UTF-8 too and would pass there as text full of NULs.
    if (const TE::WideText wide = TE::detectWideText(bytes.data(), bytes.size()); wide.encoding)
        if (auto text = TE::convertToUTF8(bytes.substr(wide.markLength), wide.encoding)) return *text;
    if (TE::isValidUTF8(bytes)) return std::string(bytes);
    std::string out;
    // Bytes from 0x80 up take two bytes in UTF-8, so a quarter more leaves room for some of them;
    // the string still grows when there are more.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char c : bytes) appendCodePoint(out, c);
    return out;
}

// As decodedBytes, a NUL character (no text in HTML) U+FFFD, as browsers read it.
std::string decoded(std::string_view bytes) {
    // NULs are looked for only after decoding, since the zero bytes of 16-bit text are halves of
    // characters and not NUL characters.
    std::string text = decodedBytes(bytes);
    if (text.find('\0') == std::string::npos) return text;
    std::string out;
    for (char c : text) {
        // The three bytes are U+FFFD in UTF-8.
        if (c == '\0') out.append("\xEF\xBF\xBD");
        else out.push_back(c);
    }
    return out;
}

// The cast is needed because tolower is undefined for negative values, which bytes from 0x80 up
// are where char is signed.
char lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

// The white space that HTML collapses. The no-break space is not among it, so one written as
// &nbsp; stays in the text.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Returns a view into the caller's characters, so it must not outlive them. Text of nothing but
// white space gives an empty view.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The character a named reference stands for; 0 for one not known.
uint32_t namedCharacter(std::string_view name) {
    static const std::pair<const char*, uint32_t> known[] = {
        {"amp", '&'},       {"lt", '<'},         {"gt", '>'},        {"quot", '"'},      {"apos", '\''},
        {"nbsp", 0xA0},     {"copy", 0xA9},      {"reg", 0xAE},      {"trade", 0x2122},  {"hellip", 0x2026},
        {"mdash", 0x2014},  {"ndash", 0x2013},   {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"ldquo", 0x201C},
        {"rdquo", 0x201D},  {"sbquo", 0x201A},   {"bdquo", 0x201E},  {"laquo", 0xAB},    {"raquo", 0xBB},
        {"bull", 0x2022},   {"middot", 0xB7},    {"deg", 0xB0},      {"plusmn", 0xB1},   {"times", 0xD7},
        {"divide", 0xF7},   {"micro", 0xB5},     {"para", 0xB6},     {"sect", 0xA7},     {"euro", 0x20AC},
        {"pound", 0xA3},    {"yen", 0xA5},       {"cent", 0xA2},     {"iexcl", 0xA1},    {"iquest", 0xBF},
        {"shy", 0xAD},      {"ensp", 0x2002},    {"emsp", 0x2003},   {"thinsp", 0x2009}, {"minus", 0x2212},
        {"le", 0x2264},     {"ge", 0x2265},      {"ne", 0x2260},     {"asymp", 0x2248},  {"infin", 0x221E},
        {"sup2", 0xB2},     {"sup3", 0xB3},      {"frac12", 0xBD},   {"frac14", 0xBC},   {"frac34", 0xBE},
        {"alpha", 0x3B1},   {"beta", 0x3B2},     {"gamma", 0x3B3},   {"delta", 0x3B4},   {"epsilon", 0x3B5},
        {"theta", 0x3B8},   {"lambda", 0x3BB},   {"mu", 0x3BC},      {"pi", 0x3C0},      {"sigma", 0x3C3},
        {"tau", 0x3C4},     {"phi", 0x3C6},      {"omega", 0x3C9},   {"Delta", 0x394},   {"Sigma", 0x3A3},
        {"Omega", 0x3A9},   {"auml", 0xE4},      {"ouml", 0xF6},     {"uuml", 0xFC},     {"Auml", 0xC4},
        {"Ouml", 0xD6},     {"Uuml", 0xDC},      {"szlig", 0xDF},    {"eacute", 0xE9},   {"egrave", 0xE8},
        {"aacute", 0xE1},   {"agrave", 0xE0},    {"ccedil", 0xE7},   {"ntilde", 0xF1},   {"oslash", 0xF8},
        {"aring", 0xE5},
    };
    // The comparison is exact, as case tells entities apart: "Delta" is U+0394 and "delta" U+03B4.
    for (const auto& [entity, c] : known)
        if (name == entity) return c;
    // No entry of the table has the value 0, so 0 is free to mean an unknown name.
    return 0;
}

// Text with its character references decoded; one not known (or not ended
// by ";") stays as it stands.
std::string withReferences(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // Goes over the input once and does not read its own output again, so a reference is decoded
    // one level deep: "&amp;lt;" gives "&lt;" and not "<".
    for (size_t i = 0; i < s.size();) {
        if (s[i] != '&') {
            out.push_back(s[i++]);
            continue;
        }
        const size_t end = s.find(';', i + 1);
        // A ";" more than 34 bytes on is not taken as the end of this reference. The "&" is then
        // copied alone and the scan goes on right after it, so a real reference further along is
        // still found.
        if (end == std::string_view::npos || end - i > 34) {
            out.push_back(s[i++]);
            continue;
        }
        const std::string_view name = s.substr(i + 1, end - i - 1);
        uint32_t c = 0;
        bool known = false;
        // Numeric references: "&#8364;" in decimal and "&#x20AC;" in hexadecimal both give the
        // euro sign. "&#;" and "&#x;" have no digits and stay as written.
        if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            uint64_t value = 0;
            const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
            // The number must reach up to the ";": "&#12a;" stops at the "a" and is left as text.
            if (!digits.empty() && ec == std::errc() && ptr == digits.data() + digits.size()) {
                known = true;
                // Tested while the value still has 64 bits; cut to 32 bits first, a huge number
                // could come out as an ordinary character.
                c = value > 0x10FFFF ? 0xFFFD : uint32_t(value);
            } else if (!digits.empty() && ec == std::errc::result_out_of_range) {
                // Digits too many even for 64 bits still form a reference, to a character that
                // does not exist, so they are replaced like other values past U+10FFFF.
                known = true;
                c = 0xFFFD;
            }
        } else if ((c = namedCharacter(name)) != 0) {
            known = true;
        }
        if (!known) {
            // Only the "&" is copied; the characters after it are looked at again as ordinary
            // text.
            out.push_back(s[i++]);
            continue;
        }
        appendCodePoint(out, c);
        i = end + 1;
    }
    return out;
}

// ---- styles --------------------------------------------------------------------------------------

// A CSS or HTML colour as 0xRRGGBB; none for one not understood.
std::optional<int32_t> colorOf(std::string_view value) {
    const std::string v = lowered(trimmed(value));
    if (v.empty()) return std::nullopt;
    if (v[0] == '#') {
        std::string hex = v.substr(1);
        // The short forms double each digit, so "#f80" becomes ff8800. A fourth digit is opacity,
        // which the result has no place for; the eight-digit form loses its last two for the same
        // reason.
        if (hex.size() == 3 || hex.size() == 4) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
        if (hex.size() == 8) hex.resize(6);
        if (hex.size() != 6 || !std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit((unsigned char)c); }))
            return std::nullopt;
        // The checks above leave exactly six hexadecimal digits, so stoul can neither throw nor go
        // past 0xFFFFFF.
        return int32_t(std::stoul(hex, nullptr, 16));
    }
    // The prefix also covers "rgba(". Only three parts are read, so an opacity after them is
    // ignored.
    if (v.rfind("rgb", 0) == 0) {
        const size_t open = v.find('('), close = v.find(')');
        if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
        std::string inner = v.substr(open + 1, close - open - 1);
        // Commas and the slash become spaces, so that "255, 128, 0" and "255 128 0 / 50%" are read
        // by the same loop.
        std::replace(inner.begin(), inner.end(), ',', ' ');
        std::replace(inner.begin(), inner.end(), '/', ' ');
        int32_t rgb = 0;
        size_t at = 0;
        for (int part = 0; part < 3; ++part) {
            while (at < inner.size() && inner[at] == ' ') ++at;
            double number = 0;
            const auto [ptr, ec] = std::from_chars(inner.data() + at, inner.data() + inner.size(), number);
            // from_chars also accepts "inf" and "nan", which could not be rounded to a colour
            // part.
            if (ec != std::errc() || !std::isfinite(number)) return std::nullopt;
            at = size_t(ptr - inner.data());
            if (at < inner.size() && inner[at] == '%') {
                // A percentage is a share of 255: 50% gives 127.5, which rounds to 128.
                number = number * 255 / 100;
                ++at;
            }
            // Each part moves the earlier ones up by eight bits: 255, 128, 0 gives 0xFF, then
            // 0xFF80, then 0xFF8000. Clamping keeps a part within its own eight bits.
            rgb = (rgb << 8) | int32_t(std::lround(std::clamp(number, 0.0, 255.0)));
        }
        return rgb;
    }
    static const std::pair<const char*, int32_t> named[] = {
        {"black", 0x000000},  {"white", 0xFFFFFF},   {"red", 0xFF0000},    {"green", 0x008000},
        {"blue", 0x0000FF},   {"yellow", 0xFFFF00},  {"cyan", 0x00FFFF},   {"aqua", 0x00FFFF},
        {"magenta", 0xFF00FF}, {"fuchsia", 0xFF00FF}, {"gray", 0x808080},  {"grey", 0x808080},
        {"silver", 0xC0C0C0}, {"maroon", 0x800000},  {"olive", 0x808000},  {"lime", 0x00FF00},
        {"teal", 0x008080},   {"navy", 0x000080},    {"purple", 0x800080}, {"orange", 0xFFA500},
        {"brown", 0xA52A2A},  {"pink", 0xFFC0CB},    {"gold", 0xFFD700},   {"darkred", 0x8B0000},
        {"darkgreen", 0x006400}, {"darkblue", 0x00008B}, {"darkgray", 0xA9A9A9}, {"darkgrey", 0xA9A9A9},
        {"lightgray", 0xD3D3D3}, {"lightgrey", 0xD3D3D3}, {"indigo", 0x4B0082}, {"violet", 0xEE82EE},
    };
    for (const auto& [name, rgb] : named)
        if (v == name) return rgb;
    return std::nullopt;
}

// Whether a family's name keeps the character: quotes and what ends a
// declaration or markup are left out of it, read or written.
bool familyCharacter(char c) { return std::string_view("\"'<>;&!").find(c) == std::string_view::npos; }

// The first family of a list, quotes dropped; the generic families as the
// program names them, those it has none for unstated.
std::optional<std::string> familyOf(std::string_view value) {
    std::string kept;
    // Only what stands before the first comma is read; without a comma, find gives npos and substr
    // takes the whole value.
    for (char c : value.substr(0, value.find(',')))
        if (familyCharacter(c)) kept.push_back(c);
    const std::string family(trimmed(kept));
    if (family.empty() || family.size() > 200) return std::nullopt;
    const std::string generic = lowered(family);
    if (generic == "serif") return std::string("Times");
    if (generic == "sans-serif") return std::string("Helvetica");
    if (generic == "monospace") return std::string("Courier");
    // The empty name returned here is an answer of its own: the callers store it and so clear the
    // surrounding family, while nullopt makes them keep that one.
    if (generic == "inherit" || generic == "initial" || generic == "unset" || generic == "system-ui" ||
        generic == "-apple-system" || generic == "cursive" || generic == "fantasy")
        return std::string();
    return family;
}

// The size to half a point, within what a text takes.
double roundedSize(double points) { return std::clamp(std::round(points * 2) / 2, 1.0, 1638.0); }

// A CSS font size in points, relative ones to the surrounding size (RTF's
// and the browsers' 12 points where none is stated); none for one not understood.
std::optional<double> sizeOf(std::string_view value, double around) {
    const std::string v = lowered(trimmed(value));
    const double base = around > 0 ? around : 12;
    static const std::pair<const char*, double> keywords[] = {
        {"xx-small", 7},  {"x-small", 7.5}, {"small", 10},   {"medium", 12},
        {"large", 13.5},  {"x-large", 18},  {"xx-large", 24}, {"xxx-large", 36},
    };
    for (const auto& [name, points] : keywords)
        if (v == name) return points;
    // Steps by a factor of 1.2: from 12 points, 14.4 is rounded to 14.5.
    if (v == "larger") return roundedSize(base * 1.2);
    if (v == "smaller") return roundedSize(base / 1.2);
    double number = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
    // Zero and negative sizes are refused along with "inf" and "nan", so the caller keeps the size
    // it had.
    if (ec != std::errc() || !std::isfinite(number) || number <= 0) return std::nullopt;
    // What follows the number is the unit. In "1.5em" the "e" has no digits after it and so is no
    // exponent: the number ends at 1.5 and the unit is "em", which over 12 points gives 18.
    const std::string unit(trimmed(std::string_view(ptr, size_t(v.data() + v.size() - ptr))));
    double points = 0;
    // A CSS pixel is 1/96 inch and a point 1/72, hence the 0.75: 16px is 12 points. A bare number
    // counts as pixels, and an unknown unit gives none.
    if (unit == "pt") points = number;
    else if (unit == "px" || unit.empty()) points = number * 0.75;
    else if (unit == "em" || unit == "rem") points = number * base;
    else if (unit == "%") points = number * base / 100;
    else if (unit == "pc") points = number * 12;
    else if (unit == "in") points = number * 72;
    else if (unit == "cm") points = number * 72 / 2.54;
    else if (unit == "mm") points = number * 72 / 25.4;
    else return std::nullopt;
    // Rounding happens after the conversion: 13px is 9.75 points and becomes 10.
    return roundedSize(points);
}

// The style attribute's declarations over the style.
void applyDeclarations(std::string_view declarations, TextStyle& style, bool& preformatted) {
    // Takes one declaration off the front in each turn. They apply in order, so a later one for
    // the same property wins.
    while (!declarations.empty()) {
        const size_t end = declarations.find(';');
        std::string_view one = declarations.substr(0, end);
        declarations = end == std::string_view::npos ? std::string_view() : declarations.substr(end + 1);
        const size_t colon = one.find(':');
        // A piece without a colon, such as the empty one after a double ";", is skipped and the
        // rest is still read.
        if (colon == std::string_view::npos) continue;
        const std::string property = lowered(trimmed(one.substr(0, colon)));
        std::string_view value = trimmed(one.substr(colon + 1));
        // Cuts "!important" off, which would otherwise keep "bold !important" from matching
        // "bold".
        if (const size_t bang = value.find('!'); bang != std::string_view::npos) value = trimmed(value.substr(0, bang));
        const std::string v = lowered(value);
        if (property == "font-weight") {
            int weight = 0;
            const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), weight);
            // Bold starts at 600: "700" sets it and "500" clears it. A value that is neither a
            // number nor a known word, such as "inherit", leaves the surrounding weight.
            if (v == "bold" || v == "bolder" || (ec == std::errc() && weight >= 600)) style.bold = true;
            else if (v == "normal" || v == "lighter" || (ec == std::errc() && weight < 600)) style.bold = false;
        } else if (property == "font-style") {
            // Matched by prefix, since "oblique" may be followed by an angle.
            if (v.rfind("italic", 0) == 0 || v.rfind("oblique", 0) == 0) style.italic = true;
            else if (v == "normal") style.italic = false;
        } else if (property == "text-decoration" || property == "text-decoration-line") {
            // Searched for within the value, as it may list several lines and a colour. A value
            // with neither word, such as "line-through", leaves the underline as it was.
            if (v.find("underline") != std::string::npos) style.underline = true;
            else if (v.find("none") != std::string::npos) style.underline = false;
        } else if (property == "font-size") {
            if (auto points = sizeOf(value, style.size)) style.size = *points;
        } else if (property == "font-family") {
            if (auto family = familyOf(value)) style.family = *family;
        } else if (property == "color") {
            if (auto color = colorOf(value)) style.color = *color;
        } else if (property == "white-space") {
            if (v == "pre" || v == "pre-wrap" || v == "break-spaces") preformatted = true;
            else if (v == "normal" || v == "nowrap" || v == "pre-line") preformatted = false;
        }
    }
}

// ---- markup --------------------------------------------------------------------------------------

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attributes;  // lower-case names, decoded values

    // The first attribute of the name wins when it is given twice. The pointer leads into this tag
    // and is good only as long as the tag lives and its attributes stay unchanged.
    const std::string* attribute(const char* wanted) const {
        for (const auto& [name, value] : attributes)
            if (name == wanted) return &value;
        return nullptr;
    }
};

bool nameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':' || c == '_'; }

// The tag that starts at `at` (just after "<"); `at` goes past its ">".
// None when the markup ends inside it.
std::optional<Tag> readTag(std::string_view s, size_t& at) {
    Tag tag;
    // Works on a copy of the position, so `at` is unchanged when the tag turns out to be cut off;
    // markup() then moves it to the end itself.
    size_t i = at;
    if (i < s.size() && s[i] == '/') {
        tag.closing = true;
        ++i;
    }
    while (i < s.size() && nameCharacter(s[i])) tag.name.push_back(lower(s[i++]));
    while (i < s.size() && s[i] != '>') {
        // A slash between attributes is passed over like a space, so "<br/>" and "<br>" give the
        // same tag.
        if (isSpace(s[i]) || s[i] == '/') {
            ++i;
            continue;
        }
        std::string name;
        while (i < s.size() && !isSpace(s[i]) && s[i] != '=' && s[i] != '>' && s[i] != '/') name.push_back(lower(s[i++]));
        // Happens at an "=" with no name before it. Stepping over it is what keeps the loop
        // moving.
        if (name.empty()) {
            ++i;
            continue;
        }
        while (i < s.size() && isSpace(s[i])) ++i;
        std::string value;
        if (i < s.size() && s[i] == '=') {
            ++i;
            while (i < s.size() && isSpace(s[i])) ++i;
            if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
                const char quote = s[i++];
                // A quoted value runs to the same quote again, so it may hold ">" and the other
                // kind of quote without ending the tag.
                const size_t end = s.find(quote, i);
                if (end == std::string_view::npos) return std::nullopt;
                value = withReferences(s.substr(i, end - i));
                i = end + 1;
            } else {
                // An unquoted value ends at white space or ">". A slash belongs to it, so
                // src=a/b.png is kept whole.
                const size_t start = i;
                while (i < s.size() && !isSpace(s[i]) && s[i] != '>') ++i;
                value = withReferences(s.substr(start, i - start));
            }
        }
        // An attribute without "=" is kept with an empty value.
        tag.attributes.emplace_back(std::move(name), std::move(value));
    }
    if (i >= s.size()) return std::nullopt;
    at = i + 1;
    return tag;
}

bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// Elements that have no contents or end tag. open() pushes no frame for them, since nothing would
// take it off again and its style would run on over the following text.
bool isVoid(const std::string& name) {
    return isOneOf(name, {"br", "img", "hr", "meta", "link", "input", "wbr", "col", "area", "base", "source",
                          "embed", "param", "track", "keygen"});
}

// Elements whose contents are no text of the document.
bool isHidden(const std::string& name) {
    return isOneOf(name, {"script", "style", "title", "template", "noscript", "textarea", "select", "object",
                          "iframe", "svg", "math"});
}

// Elements that start and end on a line of their own. Table cells are left out on purpose of the
// row layout: open() parts them by tabs within one line.
bool isBlock(const std::string& name) {
    return isOneOf(name, {"p", "div", "li", "ul", "ol", "dl", "dt", "dd", "h1", "h2", "h3", "h4", "h5", "h6", "tr",
                          "table", "blockquote", "pre", "section", "article", "header", "footer", "nav", "aside",
                          "main", "figure", "figcaption", "address", "hr", "center", "form", "fieldset", "caption",
                          "tbody", "thead", "tfoot", "body", "html", "listing"});
}

// A heading's size, as browsers draw it over 12 points.
double headingSize(const std::string& name) {
    // Needs a name that passed isHeading, as its digit is the index: "h3" takes entry 2, 14
    // points.
    static const double sizes[] = {24, 18, 14, 12, 10, 8};
    return sizes[name[1] - '1'];
}

bool isHeading(const std::string& name) { return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6'; }

// The sizes of font size="1" … "7".
double fontTagSize(const std::string& value, double around) {
    static const double sizes[] = {7.5, 10, 12, 13.5, 18, 24, 36};
    int n = 0;
    const std::string_view v = trimmed(value);
    const bool relative = !v.empty() && (v[0] == '+' || v[0] == '-');
    // from_chars reads a minus sign but no plus, so the plus is stepped over.
    const auto [ptr, ec] = std::from_chars(v.data() + (relative && v[0] == '+' ? 1 : 0), v.data() + v.size(), n);
    if (ec != std::errc()) return around;
    // Relative sizes count from 3: "+1" is size 4, 13.5 points, and "-1" is size 2, 10 points.
    if (relative) n += 3;
    // Sizes outside 1 to 7 take the nearest end, so "9" gives 36 points.
    return sizes[std::clamp(n, 1, 7) - 1];
}

// The reader: the text and its runs as the markup goes.
class Reader {
public:
    // Keeps only a view of the text, which must outlive the reader. The first frame has no name
    // and an unset style; close() does not remove it, so there is a top frame throughout.
    explicit Reader(std::string_view html) : s_(html) { frames_.push_back({"", TextStyle{}, false}); }

    VQRTFText::Styled read() {
        // textStart is where the text not yet handed on begins. It moves only when markup is
        // found, so a stray "<" stays within the text around it.
        size_t textStart = 0;
        for (size_t i = 0; i < s_.size();) {
            if (s_[i] != '<') {
                ++i;
                continue;
            }
            // A "<" that starts no markup is text.
            size_t at = i + 1;
            if (!startsMarkup(at)) {
                ++i;
                continue;
            }
            // The text before the markup goes out first, as the markup may change the style on
            // top.
            text(s_.substr(textStart, i - textStart));
            markup(at);
            i = textStart = at;
        }
        text(s_.substr(textStart));
        // The result is moved out, so a reader is good for a single read.
        return std::move(out_);
    }

private:
    // What is in force inside an open element. A new frame starts as a copy of the one around it,
    // so styles are inherited without looking further down the stack.
    struct Frame {
        std::string name;
        TextStyle style;
        bool preformatted;
    };
    // Deeper elements still give their text, in the style around them.
    static constexpr size_t kDeepest = 256;

    const Frame& top() const { return frames_.back(); }

    // Whether what follows a "<" is markup: a comment, a declaration, a tag.
    bool startsMarkup(size_t at) const {
        const std::string_view rest = s_.substr(at);
        // Together with the letter asked for below, this keeps "a < b" and "</3" as text. It also
        // assures markup() of at least one character to look at.
        if (!rest.empty() && (rest[0] == '!' || rest[0] == '?')) return true;
        const bool closing = !rest.empty() && rest[0] == '/';
        return rest.size() > size_t(closing) && std::isalpha(static_cast<unsigned char>(rest[closing]));
    }

    // The markup at `at` (after "<"); `at` goes past it. At the end of the
    // input inside one, the rest is dropped.
    void markup(size_t& at) {
        const std::string_view rest = s_.substr(at);
        // Comments are tested before other "<!" markup, because they may contain ">" and end only
        // at "-->".
        if (rest.rfind("!--", 0) == 0) {
            const size_t end = s_.find("-->", at + 3);
            at = end == std::string_view::npos ? s_.size() : end + 3;
            return;
        }
        if (rest[0] == '!' || rest[0] == '?') {
            const size_t end = s_.find('>', at);
            at = end == std::string_view::npos ? s_.size() : end + 1;
            return;
        }
        std::optional<Tag> tag = readTag(s_, at);
        if (!tag) {
            at = s_.size();
            return;
        }
        // By now `at` is past the tag, which skipPast relies on when open() meets a hidden
        // element.
        if (tag->closing) close(tag->name);
        else open(*tag, at);
    }

    void open(const Tag& tag, size_t& at) {
        const std::string& name = tag.name;
        if (isHidden(name)) {
            // Its contents up to its end tag give nothing.
            skipPast(name, at);
            return;
        }
        if (name == "br") return lineBreak();
        if (name == "img") picture(tag);
        if (isBlock(name)) blockBreak();
        if (name == "td" || name == "th") {
            // Only a cell that follows text on its line gets a tab. In the first cell of a later
            // row the break is still waiting, so "<tr><td>a<td>b<tr><td>c" gives "a", tab, "b",
            // newline, "c".
            if (lineHasText() && !pendingBreak_) pendingTab_ = true;
        }
        if (name == "li") {
            blockBreak();
            pendingPrefix_ = "\u2022 ";
            // An ordered list holds its next number, which is used up here at the tag: two items
            // in an <ol> are marked "1. " and "2. ". In a bullet list or outside any list the
            // bullet stays.
            if (!lists_.empty() && lists_.back() > 0) pendingPrefix_ = std::to_string(lists_.back()++) + ". ";
        }
        if (name == "ul") lists_.push_back(0);
        if (name == "ol") lists_.push_back(1);
        // Void elements have done all they do by here; "hr", for one, has asked for its line break
        // above.
        if (isVoid(name)) return;
        if (frames_.size() >= kDeepest) return;
        Frame frame{name, top().style, top().preformatted};
        TextStyle& style = frame.style;
        if (name == "b" || name == "strong" || name == "th") style.bold = true;
        if (name == "i" || name == "em" || name == "cite" || name == "var" || name == "dfn" || name == "address")
            style.italic = true;
        if (name == "u" || name == "ins") style.underline = true;
        if (name == "pre" || name == "listing" || name == "plaintext") frame.preformatted = true;
        if (isHeading(name)) {
            style.bold = true;
            style.size = headingSize(name);
        }
        if (name == "font") {
            if (const std::string* face = tag.attribute("face"))
                if (auto family = familyOf(*face)) style.family = *family;
            if (const std::string* size = tag.attribute("size")) style.size = fontTagSize(*size, style.size);
            if (const std::string* color = tag.attribute("color"))
                if (auto rgb = colorOf(*color)) style.color = *rgb;
        }
        // Applied after the effects of the tag itself, so <b style="font-weight: normal"> is not
        // bold.
        if (const std::string* declarations = tag.attribute("style"))
            applyDeclarations(*declarations, style, frame.preformatted);
        frames_.push_back(std::move(frame));
    }

    void close(const std::string& name) {
        if (name == "br") return lineBreak();  // "</br>" is read as a break, as browsers do
        if (isBlock(name)) blockBreak();
        if ((name == "ul" || name == "ol") && !lists_.empty()) lists_.pop_back();
        // Looks for the innermost open element of the name and drops it with all that was left
        // open inside: in "<b>a<i>b</b>c" the "c" is plain. An end tag that matches nothing leaves
        // the styles alone. Index 0, the base frame, is not looked at.
        for (size_t i = frames_.size(); i-- > 1;) {
            if (frames_[i].name != name) continue;
            frames_.resize(i);
            return;
        }
    }

    // Past the end tag of a hidden element (to the end when it has none).
    void skipPast(const std::string& name, size_t& at) {
        for (size_t i = at; (i = s_.find("</", i)) != std::string_view::npos; i += 2) {
            size_t j = i + 2, k = 0;
            while (k < name.size() && j < s_.size() && lower(s_[j]) == name[k]) ++j, ++k;
            // The name must end where the tag's name does, so "</styles>" does not close a "style"
            // element.
            if (k < name.size() || (j < s_.size() && nameCharacter(s_[j]))) continue;
            const size_t end = s_.find('>', j);
            at = end == std::string_view::npos ? s_.size() : end + 1;
            return;
        }
        // at is set to the end of the input, so the read loop stops there.
        at = s_.size();
    }

    // An image given as a data address (data:image/...;base64,...) goes in
    // the text as a picture, at its width and height (CSS pixels as
    // points); any other (a file or a web address) is left out and said to be.
    void picture(const Tag& tag) {
        const auto refuse = [this](std::string why) {
            out_.leftOutPictures = true;
            // The flag is set for every refusal, but only the first 64 reasons are kept, which
            // bounds the list for a page full of pictures.
            if (out_.refusedPictures.size() < 64) out_.refusedPictures.push_back(std::move(why));
        };
        const std::string* src = tag.attribute("src");
        const std::string source = src ? std::string(trimmed(*src)) : std::string();
        const size_t comma = source.find(',');
        // Without a comma the head is empty, so such a source is refused below. Past that test,
        // comma is a real position.
        const std::string head = lowered(source.substr(0, comma == std::string::npos ? 0 : comma));
        if (head.rfind("data:image/", 0) != 0 || head.find(";base64") == std::string::npos)
            return refuse("it is not part of the copied text (only a picture given as its data is)");
        // Four Base64 characters hold three bytes, so the size is estimated before decoding:
        // 4,000,000 characters make about 3,000,000 bytes. An oversized picture thus costs no
        // decoding.
        if ((source.size() - comma) / 4 * 3 > platform::TextPicture::kLargestBytes)
            return refuse("it is larger than the " + std::to_string(platform::TextPicture::kLargestBytes >> 20) +
                          " MB a note takes");
        const std::optional<std::vector<uint8_t>> bytes = platform::Base64::decode(std::string_view(source).substr(comma + 1));
        if (!bytes) return refuse("its data is not Base64");
        // Gives 0 for an attribute that is missing or does not start with a number; "120px" gives
        // 120, as reading stops at the unit.
        const auto length = [&tag](const char* name) {
            const std::string* v = tag.attribute(name);
            double n = 0;
            if (v) std::from_chars(v->data(), v->data() + v->size(), n);
            return n;
        };
        std::string why;
        platform::TextPicture::Ptr made =
            platform::TextPicture::fromImage(bytes->data(), bytes->size(), length("width"), length("height"), &why);
        if (!made) return refuse(why);
        // Nothing has been written up to here, so a refused picture leaves the waiting break, tab
        // and space for what follows. A picture then goes through the same steps as a word in
        // text().
        startText(top().style);
        if (pendingSpace_ && lineHasText()) put(" ", spaceStyle_);
        pendingSpace_ = false;
        TextStyle style = top().style;
        // The picture travels in the style of its one placeholder character, which is how htmlOf
        // finds it again.
        style.picture = made;
        put(platform::kAttachmentCharacter, style);
    }

    bool lineHasText() const { return !out_.text.empty() && out_.text.back() != '\n'; }

    // Only asks for a break, and only after a line with text. However many blocks end and start
    // between two texts, one newline results: "<div><p>a</p></div><p>b</p>" gives "a", newline,
    // "b".
    void blockBreak() {
        if (lineHasText()) pendingBreak_ = true;
        pendingSpace_ = false;
        pendingTab_ = false;
    }

    void lineBreak() {
        // The block's own break comes first, so "<p>a</p><br>b" has an empty line between "a" and
        // "b".
        flushBreak();
        put("\n", top().style);
        pendingSpace_ = pendingTab_ = false;
        pendingPrefix_.clear();
    }

    void flushBreak() {
        if (!pendingBreak_) return;
        pendingBreak_ = false;
        put("\n", top().style);
    }

    // Text between markup: references decoded, white space collapsed outside preformatted text.
    void text(std::string_view raw) {
        if (raw.empty()) return;
        // References are decoded before white space is collapsed, so a space written as "&#32;"
        // collapses like a typed one.
        const std::string decodedText = withReferences(raw);
        const TextStyle& style = top().style;
        if (top().preformatted) {
            std::string kept;
            for (size_t i = 0; i < decodedText.size(); ++i) {
                if (decodedText[i] == '\r') {
                    // The CR of a CR LF pair is dropped and its LF copied in the next turn; a CR
                    // alone becomes a newline.
                    if (i + 1 < decodedText.size() && decodedText[i + 1] == '\n') continue;
                    kept.push_back('\n');
                } else {
                    kept.push_back(decodedText[i]);
                }
            }
            startText(style);
            put(kept, style);
            return;
        }
        size_t i = 0;
        while (i < decodedText.size()) {
            if (isSpace(decodedText[i])) {
                // The space collapsed takes the style where it began.
                if (!pendingSpace_) spaceStyle_ = style;
                // The space outlives this call, so white space on both sides of a tag gives a
                // single space: "a <b> b</b>" becomes "a b".
                pendingSpace_ = true;
                ++i;
                continue;
            }
            size_t end = i;
            while (end < decodedText.size() && !isSpace(decodedText[end])) ++end;
            startText(style);
            // Asked after startText, which may just have written a newline: in "<p>a</p> b" the
            // space then stands at the start of a line and is dropped.
            if (pendingSpace_ && lineHasText()) put(" ", spaceStyle_);
            pendingSpace_ = false;
            put(decodedText.substr(i, end - i), style);
            i = end;
        }
    }

    // Before text: the line break, list mark or tab waiting for it.
    void startText(const TextStyle& style) {
        // The break must come first, as a list mark belongs on the new line. A tab and a break do
        // not wait together: open() sets no tab while a break waits, and blockBreak() clears the
        // tab.
        flushBreak();
        if (pendingTab_) {
            put("\t", style);
            pendingTab_ = false;
            pendingSpace_ = false;
        }
        if (!pendingPrefix_.empty()) {
            put(pendingPrefix_, style);
            pendingPrefix_.clear();
            // The mark ends with a space of its own, so one collapsed after the tag would be a
            // second.
            pendingSpace_ = false;
        }
    }

    // The one place that adds to the text and its runs, which keeps them in step: run lengths
    // count characters and not bytes, so "é", two bytes, adds 1.
    void put(std::string_view piece, const TextStyle& style) {
        size_t n = 0;
        for (char c : piece)
            if ((c & 0xC0) != 0x80) ++n;
        if (n == 0) return;
        out_.text.append(piece);
        // A piece in the same style as the last run lengthens it, so neighbouring runs differ in
        // style.
        if (!out_.runs.empty() && out_.runs.back().style == style) out_.runs.back().length += n;
        else out_.runs.push_back({n, style});
    }

    std::string_view s_;
    std::vector<Frame> frames_;
    std::vector<int> lists_;  // 0: a list of bullets; else the next number
    VQRTFText::Styled out_;
    // What is waiting to be written before the next text or picture.
    bool pendingBreak_ = false, pendingSpace_ = false, pendingTab_ = false;
    std::string pendingPrefix_;
    TextStyle spaceStyle_;
};

// ---- writing -------------------------------------------------------------------------------------

// Markup characters as entities, and each newline a line break.
void appendEscaped(std::string& out, std::string_view text) {
    // Goes round once for each newline and once for the rest: "a\nb" gives "a<br>b", and a newline
    // at the end gives a last, empty piece.
    for (size_t at = 0;;) {
        const size_t end = text.find('\n', at);
        out += encodeForXML(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return;
        out += "<br>";
        at = end + 1;
    }
}

// A picture as an image of a data address, at its size (points as CSS pixels).
void appendPicture(std::string& out, const platform::TextPicture& picture) {
    // to_chars writes the shortest form that reads back as the same number, with a point in any
    // locale. It adds no NUL, so the end pointer gives the length.
    const auto number = [](double v) {
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
    };
    out += "<img src=\"data:" + std::string(picture.mimeType()) + ";base64," + platform::Base64::encode(picture.bytes) +
           "\" width=\"" + number(picture.width) + "\" height=\"" + number(picture.height) + "\">";
}

// Writes only what the style states: a size of 0, an empty family and a negative colour count as
// unstated. A style with nothing stated gives an empty string, on which htmlOf writes no span.
std::string declarationsOf(const TextStyle& style) {
    std::string css;
    if (style.bold) css += "font-weight: bold; ";
    if (style.italic) css += "font-style: italic; ";
    if (style.underline) css += "text-decoration: underline; ";
    if (style.size > 0) {
        char number[32];
        const auto end = std::to_chars(number, number + sizeof number, style.size).ptr;
        css += "font-size: " + std::string(number, end) + "pt; ";
    }
    if (!style.family.empty()) {
        std::string family;
        // The name goes between single quotes inside a double-quoted attribute, so characters that
        // would end either are left out.
        for (char c : style.family)
            if (familyCharacter(c)) family.push_back(c);
        css += "font-family: '" + family + "'; ";
    }
    if (style.color >= 0) {
        char hex[16];
        // Padded to six digits, as a shorter number would be another colour or none: green,
        // 0x008000, is written "#008000".
        std::snprintf(hex, sizeof hex, "#%06x", unsigned(style.color & 0xFFFFFF));
        css += "color: " + std::string(hex) + "; ";
    }
    if (!css.empty()) css.pop_back();
    return css;
}

}  // namespace html_text

using namespace html_text;

VQRTFText::Styled VQHTMLText::styledText(std::string_view html) {
    // The decoded text is held in a local because the reader only views it.
    const std::string text = decoded(html);
    return Reader(text).read();
}

std::string VQHTMLText::htmlOf(std::string_view text, const platform::StyledText::Runs& runs) {
    // With pre-wrap, runs of spaces survive; styledText reads the same declaration back as
    // preformatted text.
    std::string out = "<html><head><meta charset=\"utf-8\"></head><body><div style=\"white-space: pre-wrap;\">";
    size_t byte = 0;
    for (const platform::TextRun& run : runs) {
        size_t end = byte;
        // Turns the run's length in characters into a byte position: one lead byte each time, then
        // its continuation bytes. A run longer than the text stops at its end.
        for (size_t n = 0; end < text.size() && n < run.length; ++n) {
            ++end;
            while (end < text.size() && (text[end] & 0xC0) == 0x80) ++end;
        }
        const std::string css = declarationsOf(run.style);
        if (!css.empty()) out += "<span style=\"" + css + "\">";
        // Each character of a picture's run stands for the picture, so it is written that many
        // times and the placeholder characters themselves are not.
        if (const platform::TextPicture::Ptr& shown = run.style.picture)
            for (size_t k = 0; k < run.length; ++k) appendPicture(out, *shown);
        else
            appendEscaped(out, text.substr(byte, end - byte));
        if (!css.empty()) out += "</span>";
        byte = end;
    }
    // Text that the runs do not cover is still written, without a style; with no runs at all, that
    // is the whole text.
    appendEscaped(out, text.substr(byte));
    out += "</div></body></html>";
    return out;
}
