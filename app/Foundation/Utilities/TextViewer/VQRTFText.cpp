#include "app/Foundation/Utilities/TextViewer/VQRTFText.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "platform/Compression/TextEncoding.h"

namespace {

// Destinations whose text is not part of the body.
bool skippedDestination(std::string_view word) {
    static const char* const skipped[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "object",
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
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

struct Group {
    bool skip = false;
    int unicodeSkip = 1;  // characters that stand in for each \u escape
};

struct Parser {
    std::string_view in;
    size_t i = 0;
    std::string out;
    std::string pendingBytes;  // \'hh bytes of the document's code page, converted in one go
    std::vector<Group> groups{Group{}};
    int toSkip = 0;  // fallback characters still to drop after a \u escape
    bool atGroupStart = false;

    Group& group() { return groups.back(); }

    void flushBytes() {
        if (pendingBytes.empty()) return;
        if (!group().skip) {
            auto text = platform::TextEncoding::convertToUTF8(pendingBytes, "WINDOWS-1252");
            out += text ? *text : std::string();
        }
        pendingBytes.clear();
    }
    void emit(const std::string& text) {
        flushBytes();
        if (!group().skip) out += text;
    }
    void character(char c) {
        if (toSkip > 0) {
            --toSkip;
            return;
        }
        emit(std::string(1, c));
    }

    void controlWord(const std::string& word, bool hasParameter, long parameter) {
        const bool destinationStart = atGroupStart;
        atGroupStart = false;
        if (destinationStart && skippedDestination(word)) group().skip = true;
        if (word == "par" || word == "line" || word == "sect" || word == "row") emit("\n");
        else if (word == "tab" || word == "cell") emit("\t");
        else if (word == "uc" && hasParameter) group().unicodeSkip = int(std::max(0L, std::min(parameter, 16L)));
        else if (word == "u" && hasParameter) {
            flushBytes();
            if (!group().skip) appendCodePoint(out, uint32_t(parameter < 0 ? parameter + 65536 : parameter) & 0x1FFFFF);
            toSkip = group().unicodeSkip;
        } else if (word == "emdash") emit("\xE2\x80\x94");
        else if (word == "endash") emit("\xE2\x80\x93");
        else if (word == "bullet") emit("\xE2\x80\xA2");
        else if (word == "lquote") emit("\xE2\x80\x98");
        else if (word == "rquote") emit("\xE2\x80\x99");
        else if (word == "ldblquote") emit("\xE2\x80\x9C");
        else if (word == "rdblquote") emit("\xE2\x80\x9D");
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
                    else if (!group().skip) pendingBytes.push_back(byte);
                }
                break;
            }
            case '*': if (destinationStart) group().skip = true; break;
            case '\\': case '{': case '}': character(c); break;
            case '~': emit("\xC2\xA0"); break;
            case '_': emit("-"); break;
            case '\n': case '\r': emit("\n"); break;
            default: break;  // \- and other control symbols: nothing of the text
        }
    }

    void run() {
        while (i < in.size()) {
            const char c = in[i];
            if (c == '{') {
                flushBytes();
                groups.push_back(group());
                atGroupStart = true;
                ++i;
            } else if (c == '}') {
                flushBytes();
                if (groups.size() > 1) groups.pop_back();
                atGroupStart = false;
                toSkip = 0;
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
    }
};

}  // namespace

std::optional<std::string> VQRTFText::plainText(std::string_view rtf) {
    if (rtf.substr(0, 5) != "{\\rtf") return std::nullopt;
    Parser p;
    p.in = rtf;
    p.run();
    return p.out;
}
