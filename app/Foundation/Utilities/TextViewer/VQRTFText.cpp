#include "app/Foundation/Utilities/TextViewer/VQRTFText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/Compression/TextEncoding.h"

namespace {

// Destinations whose text is not part of the body.
bool skippedDestination(std::string_view word) {
    static const char* const skipped[] = {"stylesheet", "info", "pict", "object",
                                          "header", "footer", "headerl", "headerr", "footerl", "footerr",
                                          "footnote", "listtable", "listoverridetable", "themedata",
                                          "colorschememapping", "datastore", "latentstyles", "fldinst",
                                          "xmlnstbl", "rsidtbl", "generator", "filetbl", "revtbl"};
    for (const char* s : skipped)
        if (word == s) return true;
    return false;
}

void appendCodePoint(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        if (c > 0x10FFFF) c = 0xFFFD;
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

size_t codePoints(const std::string& text) {
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Where a group's text goes.
enum class Destination { Body, FontTable, ColorTable, Skipped };

// A size or font the document does not state: the view's.
constexpr long kUnstated = -1;

struct Group {
    Destination destination = Destination::Body;
    int unicodeSkip = 1;  // characters that stand in for each \u escape
    bool bold = false, italic = false, underline = false;
    long halfPoints = kUnstated;
    long font = kUnstated;
    long color = 0;   // 0: the automatic colour
};

// Groups nested deeper than this share the deepest one's state.
constexpr size_t kDeepestGroup = 4096;

struct Parser {
    std::string_view in;
    size_t i = 0;
    std::string out;
    platform::StyledText::Runs runs;
    bool pictures = false;
    std::string pendingBytes;  // \'hh bytes of the document's code page, converted in one go
    std::vector<Group> groups{Group{}};
    size_t deeper = 0;         // groups opened past kDeepestGroup, not yet closed
    int toSkip = 0;            // fallback characters still to drop after a \u escape
    bool atGroupStart = false;
    uint32_t highSurrogate = 0;
    std::map<long, std::string> fonts;
    long fontEntry = 0;  // the font table's entry being read
    std::string fontName;
    std::vector<int32_t> colors;  // -1: the automatic colour
    int red = -1, green = -1, blue = -1;
    long defaultFont = 0;  // \deff: stated, it stands for the view's font
    bool fontZeroBeforeText = false;  // "\f0" stated before any text

    Group& group() { return groups.back(); }

    platform::TextStyle style() {
        const Group& g = group();
        platform::TextStyle s;
        s.bold = g.bold;
        s.italic = g.italic;
        s.underline = g.underline;
        // A size stated is kept, even one like the view's; the document's
        // default font is the view's.
        if (g.halfPoints != kUnstated) s.size = double(g.halfPoints) / 2;
        if (g.font != kUnstated && g.font != defaultFont)
            if (auto f = fonts.find(g.font); f != fonts.end()) s.family = f->second;
        if (g.color > 0 && size_t(g.color) < colors.size()) s.color = colors[size_t(g.color)];
        return s;
    }

    void fontTableText(const std::string& text) {
        for (char c : text) {
            if (c != ';') {
                if (fontName.size() < 256) fontName += c;
                continue;
            }
            const auto first = fontName.find_first_not_of(' ');
            fonts[fontEntry] = first == std::string::npos ? std::string() : fontName.substr(first);
            fontName.clear();
        }
    }
    void colorTableText(const std::string& text) {
        for (char c : text) {
            if (c != ';' || colors.size() >= 4096) continue;
            colors.push_back(red < 0 && green < 0 && blue < 0
                                 ? -1
                                 : (std::max(red, 0) << 16) | (std::max(green, 0) << 8) | std::max(blue, 0));
            red = green = blue = -1;
        }
    }
    // Text of the group: to the body (with its style) or to the table being read.
    void put(const std::string& text) {
        switch (group().destination) {
            case Destination::Skipped: return;
            case Destination::FontTable: return fontTableText(text);
            case Destination::ColorTable: return colorTableText(text);
            case Destination::Body: break;
        }
        if (text.empty()) return;
        out += text;
        const platform::TextStyle s = style();
        if (!runs.empty() && runs.back().style == s) runs.back().length += codePoints(text);
        else runs.push_back({codePoints(text), s});
    }

    void flushBytes() {
        if (pendingBytes.empty()) return;
        auto text = platform::TextEncoding::convertToUTF8(pendingBytes, "WINDOWS-1252");
        pendingBytes.clear();
        put(text ? *text : std::string());
    }
    void emit(const std::string& text) {
        flushBytes();
        danglingSurrogate();
        put(text);
    }
    // A high surrogate with no low one after it.
    void danglingSurrogate() {
        if (!highSurrogate) return;
        highSurrogate = 0;
        put("\xEF\xBF\xBD");
    }
    void character(char c) {
        if (toSkip > 0) {
            --toSkip;
            return;
        }
        emit(std::string(1, c));
    }
    void unicode(long parameter) {
        flushBytes();
        const uint32_t c = uint32_t(parameter < 0 ? parameter + 65536 : parameter) & 0xFFFF;
        toSkip = group().unicodeSkip;
        std::string text;
        if (c >= 0xD800 && c <= 0xDBFF) {
            danglingSurrogate();
            highSurrogate = c;  // its low half comes next
            return;
        }
        if (c >= 0xDC00 && c <= 0xDFFF && highSurrogate)
            appendCodePoint(text, 0x10000 + ((highSurrogate - 0xD800) << 10) + (c - 0xDC00));
        else
            danglingSurrogate(), appendCodePoint(text, c);
        highSurrogate = 0;
        put(text);
    }

    // Earlier builds (and many writers) opened every document's text with
    // "\f0\fs24": 12 points there is the size of no choice, shown as the
    // view's. A size stated without the font before it is the text's own.
    bool earlierBuildsPreamble(long parameter) const {
        return parameter == 24 && out.empty() && fontZeroBeforeText;
    }

    bool characterStyle(const std::string& word, bool hasParameter, long parameter) {
        Group& g = group();
        const bool on = !hasParameter || parameter != 0;
        if (word == "b") g.bold = on;
        else if (word == "i") g.italic = on;
        else if (word == "ul") g.underline = on;
        else if (word == "ulnone") g.underline = false;
        else if (word == "fs")
            g.halfPoints = hasParameter && !earlierBuildsPreamble(parameter) ? std::clamp(parameter, 2L, 3276L) : kUnstated;
        else if (word == "f" && hasParameter) {
            g.font = parameter;
            if (parameter == 0 && out.empty()) fontZeroBeforeText = true;
        }
        else if (word == "cf" && hasParameter) g.color = std::max(parameter, 0L);
        else if (word == "plain") {
            g.bold = g.italic = g.underline = false;
            g.halfPoints = kUnstated;
            g.font = kUnstated;
            g.color = 0;
        } else return false;
        return true;
    }

    void tableWord(const std::string& word, bool hasParameter, long parameter) {
        const int value = int(std::clamp(parameter, 0L, 255L));
        if (group().destination == Destination::FontTable && word == "f" && hasParameter) {
            fontEntry = parameter;
            fontName.clear();
        } else if (group().destination == Destination::ColorTable && hasParameter) {
            if (word == "red") red = value;
            else if (word == "green") green = value;
            else if (word == "blue") blue = value;
        }
    }

    void controlWord(const std::string& word, bool hasParameter, long parameter) {
        const bool destinationStart = atGroupStart;
        atGroupStart = false;
        if (group().destination != Destination::Body && group().destination != Destination::Skipped) {
            if (word != "u" && word != "uc") return tableWord(word, hasParameter, parameter);
        }
        if (destinationStart && (word == "pict" || word == "object")) pictures = true;
        if (destinationStart && group().destination == Destination::Body) {
            Destination to = Destination::Body;
            if (word == "fonttbl") to = Destination::FontTable;
            else if (word == "colortbl") to = Destination::ColorTable;
            else if (skippedDestination(word)) to = Destination::Skipped;
            if (to != Destination::Body) {
                flushBytes();
                group().destination = to;
                return;
            }
        }
        if (word == "deff" && hasParameter) defaultFont = parameter;
        else if (word == "par" || word == "line" || word == "sect" || word == "row") emit("\n");
        else if (word == "tab" || word == "cell") emit("\t");
        else if (word == "uc" && hasParameter) group().unicodeSkip = int(std::max(0L, std::min(parameter, 16L)));
        else if (word == "u" && hasParameter) unicode(parameter);
        else if (word == "emdash") emit("\xE2\x80\x94");
        else if (word == "endash") emit("\xE2\x80\x93");
        else if (word == "bullet") emit("\xE2\x80\xA2");
        else if (word == "lquote") emit("\xE2\x80\x98");
        else if (word == "rquote") emit("\xE2\x80\x99");
        else if (word == "ldblquote") emit("\xE2\x80\x9C");
        else if (word == "rdblquote") emit("\xE2\x80\x9D");
        else {
            flushBytes();  // the bytes before a change of style keep the style they were given in
            characterStyle(word, hasParameter, parameter);
        }
    }

    void control() {
        ++i;  // the backslash
        if (i >= in.size()) return;
        const char c = in[i];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            std::string word;
            while (i < in.size() && std::isalpha(static_cast<unsigned char>(in[i])) && word.size() < 32) word += in[i++];
            bool negative = false, hasParameter = false;
            long parameter = 0;
            if (i < in.size() && in[i] == '-') negative = true, ++i;
            while (i < in.size() && std::isdigit(static_cast<unsigned char>(in[i]))) {
                hasParameter = true;
                if (parameter < 10000000) parameter = parameter * 10 + (in[i] - '0');
                ++i;
            }
            if (negative) parameter = -parameter;
            if (i < in.size() && in[i] == ' ') ++i;  // the delimiter belongs to the word
            controlWord(word, hasParameter, parameter);
            return;
        }
        ++i;
        const bool destinationStart = atGroupStart;
        atGroupStart = false;
        switch (c) {
            case '\'': {
                if (i + 2 <= in.size() && std::isxdigit(static_cast<unsigned char>(in[i])) &&
                    std::isxdigit(static_cast<unsigned char>(in[i + 1]))) {
                    const char byte = char(std::stoi(std::string(in.substr(i, 2)), nullptr, 16));
                    i += 2;
                    if (toSkip > 0) --toSkip;
                    else if (group().destination != Destination::Skipped) pendingBytes.push_back(byte);
                }
                break;
            }
            case '*':
                if (destinationStart) {
                    flushBytes();
                    group().destination = Destination::Skipped;
                }
                break;
            case '\\': case '{': case '}': character(c); break;
            case '~': emit("\xC2\xA0"); break;
            case '_': emit("-"); break;
            case '\n': case '\r': emit("\n"); break;
            default: break;  // \- and other control symbols: nothing of the text
        }
    }

    void open() {
        flushBytes();
        if (groups.size() < kDeepestGroup) groups.push_back(group());
        else ++deeper;
        atGroupStart = true;
    }
    void close() {
        flushBytes();
        if (deeper > 0) --deeper;
        else if (groups.size() > 1) groups.pop_back();
        atGroupStart = false;
        toSkip = 0;
    }

    void run() {
        while (i < in.size()) {
            const char c = in[i];
            if (c == '{') {
                open();
                ++i;
            } else if (c == '}') {
                close();
                ++i;
            } else if (c == '\\') {
                control();
            } else {
                atGroupStart = false;
                if (c != '\r' && c != '\n') character(c);
                ++i;
            }
        }
        flushBytes();
        danglingSurrogate();
    }
};

// ---- writing ----

// The byte offset `count` characters after the byte offset `from`.
size_t byteAfter(std::string_view text, size_t from, size_t count) {
    size_t k = from;
    while (k < text.size() && count > 0) {
        ++k;
        while (k < text.size() && (text[k] & 0xC0) == 0x80) ++k;
        --count;
    }
    return k;
}

void word(std::string& rtf, const char* name, long parameter) {
    rtf += '\\';
    rtf += name;
    rtf += std::to_string(parameter);
    rtf += ' ';
}

// A character of the text from the byte offset on, and the offset after it.
// A character starts at any byte that is not a continuation byte, as the
// text's length counts them; one that is not sound UTF-8 is U+FFFD.
uint32_t nextCharacter(std::string_view text, size_t& k) {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    const size_t expected = c < 0x80 ? 1 : c >= 0xF8 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    uint32_t cp = expected == 4 ? c & 0x07 : expected == 3 ? c & 0x0F : expected == 2 ? c & 0x1F : c;
    size_t n = 1;
    for (; k + n < text.size() && (static_cast<unsigned char>(text[k + n]) & 0xC0) == 0x80; ++n)
        cp = (cp << 6) | (static_cast<unsigned char>(text[k + n]) & 0x3F);
    k += n;
    if (n != expected || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

void escaped(std::string& rtf, std::string_view text, bool inTable) {
    for (size_t k = 0; k < text.size();) {
        if ((static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) {
            // Continuation bytes with nothing before them: no character.
            while (k < text.size() && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) ++k;
            continue;
        }
        const uint32_t cp = nextCharacter(text, k);
        if (cp == '\\' || cp == '{' || cp == '}') rtf += '\\', rtf += char(cp);
        else if (cp == '\n' && !inTable) rtf += "\\par\n";
        else if (cp == '\t' && !inTable) rtf += "\\tab ";
        else if (cp == ';' && inTable) continue;
        else if (cp < 0x80) rtf += char(cp);
        else if (cp < 0x10000) word(rtf, "u", long(int16_t(uint16_t(cp)))), rtf.back() = '?';
        else {
            const uint32_t v = cp - 0x10000;
            word(rtf, "u", long(int16_t(uint16_t(0xD800 + (v >> 10))))), rtf.back() = '?';
            word(rtf, "u", long(int16_t(uint16_t(0xDC00 + (v & 0x3FF))))), rtf.back() = '?';
        }
    }
}

}  // namespace

std::optional<VQRTFText::Styled> VQRTFText::styledText(std::string_view rtf) {
    if (rtf.substr(0, 5) != "{\\rtf") return std::nullopt;
    Parser p;
    p.in = rtf;
    p.run();
    const size_t length = codePoints(p.out);
    return Styled{std::move(p.out), platform::StyledText::fitted(std::move(p.runs), length), p.pictures};
}

std::optional<std::string> VQRTFText::plainText(std::string_view rtf) {
    auto styled = styledText(rtf);
    if (!styled) return std::nullopt;
    return std::move(styled->text);
}

std::string VQRTFText::rtfOf(std::string_view text, const platform::StyledText::Runs& given) {
    const platform::StyledText::Runs runs = platform::StyledText::fitted(given, codePoints(std::string(text)));
    std::vector<std::string> families{"Helvetica"};
    std::vector<int32_t> colors;
    for (const platform::TextRun& run : runs) {
        const platform::TextStyle& s = run.style;
        if (!s.family.empty() && std::find(families.begin() + 1, families.end(), s.family) == families.end())
            families.push_back(s.family);
        if (s.color >= 0 && std::find(colors.begin(), colors.end(), s.color) == colors.end()) colors.push_back(s.color);
    }
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (size_t f = 0; f < families.size(); ++f) {
        rtf += "{\\f" + std::to_string(f) + " ";
        escaped(rtf, families[f], true);
        rtf += ";}";
    }
    rtf += "}";
    if (!colors.empty()) {
        rtf += "{\\colortbl;";
        for (int32_t c : colors) {
            rtf += "\\red" + std::to_string((c >> 16) & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) +
                   "\\blue" + std::to_string(c & 0xFF) + ";";
        }
        rtf += "}";
    }
    // Nothing stated before the text: what no run states is the view's.
    platform::TextStyle now;
    size_t at = 0;  // a byte offset
    for (const platform::TextRun& run : runs) {
        const platform::TextStyle& s = run.style;
        // A size or font no longer stated: RTF has no word for that but \plain, after which the rest is stated again.
        if ((now.size > 0 && s.size <= 0) || (!now.family.empty() && s.family.empty())) {
            rtf += "\\plain ";
            now = platform::TextStyle{};
        }
        if (s.bold != now.bold) rtf += s.bold ? "\\b " : "\\b0 ";
        if (s.italic != now.italic) rtf += s.italic ? "\\i " : "\\i0 ";
        if (s.underline != now.underline) rtf += s.underline ? "\\ul " : "\\ulnone ";
        if (s.family != now.family) {
            const auto f = std::find(families.begin() + 1, families.end(), s.family);
            word(rtf, "f", long(f - families.begin()));
        }
        if (s.size != now.size) word(rtf, "fs", std::clamp(std::lround(s.size * 2), 2L, 3276L));
        if (s.color != now.color) {
            const auto c = std::find(colors.begin(), colors.end(), s.color);
            word(rtf, "cf", s.color < 0 ? 0L : long(c - colors.begin()) + 1);
        }
        now = s;
        const size_t end = byteAfter(text, at, run.length);
        escaped(rtf, text.substr(at, end - at), false);
        at = end;
    }
    return rtf + "}";
}
