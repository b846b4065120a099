/*
 * Reads and writes the small pieces of the text format on a seekable stdio stream. The two line
 * readers note their start, read a bounded block ahead, look for the terminator and then seek to
 * just behind it, so the next call begins at the next line. parseNumber() is where text becomes a
 * floating-point value, for the number lines as well as for NumberReader. NumberReader buffers
 * whole blocks, so the stream's own position runs ahead of the values it has handed out.
 */
#include "shared/Support/DataStorage/VQAsciiFormat.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <locale.h>

#include "platform/Compression/TextEncoding.h"

namespace VQAsciiFormat {

namespace {

int64_t tell(std::FILE* f) { return int64_t(ftello(f)); }
void seek(std::FILE* f, int64_t at) { fseeko(f, off_t(at), SEEK_SET); }

bool isBlankOrBreak(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Reads up to `limit` bytes, stopping after a line feed when `stopAtLF`.
int64_t readUpTo(std::FILE* f, char* into, int64_t limit, bool stopAtLF) {
    int64_t got = 0;
    while (got < limit) {
        int c = std::fgetc(f);
        if (c == EOF) break;
        into[got++] = char(c);
        if (stopAtLF && c == '\n') break;
    }
    return got;
}

// Index of the first NUL, LF or CR; -1 when none.
int64_t terminatorIn(const char* bytes, int64_t n) {
    for (int64_t i = 0; i < n; ++i)
        if (bytes[i] == '\0' || bytes[i] == '\n' || bytes[i] == '\r') return i;
    return -1;
}

// Positions the stream after the terminator at `start + i`, taking CR LF as one.
void passTerminator(std::FILE* f, int64_t start, const char* bytes, int64_t got, int64_t i) {
    // With "AB\r\n" read from position 100, i is 2 and after is 103; the LF moves it to 104. When
    // the CR is the last byte of the block, an LF that belongs to it is still in the file, so one
    // more byte is read to find out.
    int64_t after = start + i + 1;
    if (bytes[i] == '\r') {
        if (i + 1 < got) {
            if (bytes[i + 1] == '\n') ++after;
        } else {
            seek(f, after);
            int c = std::fgetc(f);
            if (c == '\n') ++after;
        }
    }
    seek(f, after);
}

}  // namespace

std::optional<std::string> readLine(std::FILE* f) {
    const int64_t start = tell(f);
    char bytes[kMaxLineBytes];
    const int64_t got = readUpTo(f, bytes, kMaxLineBytes, true);
    // Reading nothing is the only case that gives no value. An empty or invalid line still gives
    // an empty string, with the stream already past it.
    if (got == 0) return std::nullopt;
    int64_t end = terminatorIn(bytes, got);
    if (end >= 0) passTerminator(f, start, bytes, got, end);
    else end = got;  // no terminator: the stream stays after the bytes read
    std::string_view line(bytes, size_t(end));
    if (!platform::TextEncoding::isValidUTF8(line)) return std::string();
    size_t a = 0, b = line.size();
    while (a < b && line[a] == ' ') ++a;
    while (b > a && line[b - 1] == ' ') --b;
    return std::string(line.substr(a, b - a));
}

std::string normaliseName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    // Example: "a _ b" becomes "a_b", while "a  b" keeps both spaces. Looking ahead to j finds
    // spaces before an underscore, and out.back() finds those after one.
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == ' ') {
            // A space that touches an underscore, directly or across other spaces.
            size_t j = i;
            while (j < name.size() && name[j] == ' ') ++j;
            const bool beforeUnderscore = j < name.size() && name[j] == '_';
            const bool afterUnderscore = !out.empty() && out.back() == '_';
            if (beforeUnderscore || afterUnderscore) {
                i = j - 1;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

// Parses with strtod in the C locale; `used` is how many bytes the number took.
static std::optional<double> parseNumber(std::string_view text, size_t& used) {
    // The locale object is created once and kept, so a decimal comma in the process locale cannot
    // change the result. The copy below also gives strtod_l the terminated string it needs.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    std::string s(text.substr(0, 96));
    for (char& c : s)
        if (c == 'd' || c == 'D') c = 'e';
    char* end = nullptr;
    const double v = strtod_l(s.c_str(), &end, cLocale);
    if (end == s.c_str()) return std::nullopt;
    used = size_t(end - s.c_str());
    return v;
}

std::optional<double> parseLeadingNumber(std::string_view text) {
    size_t used = 0;
    return parseNumber(text, used);
}

std::optional<double> readNumberLine(std::FILE* f) {
    const int64_t start = tell(f);
    char bytes[kMaxNumberLineBytes];
    const int64_t got = readUpTo(f, bytes, kMaxNumberLineBytes, false);
    if (got == 0) return std::nullopt;
    int64_t end = terminatorIn(bytes, got);
    if (end >= 0) passTerminator(f, start, bytes, got, end);
    else end = got;
    return parseLeadingNumber(std::string_view(bytes, size_t(end))).value_or(0.0);
}

void readSizes(std::FILE* f, int32_t& m, int32_t& n, int32_t& o) {
    int64_t v[3] = {0, 0, 0};
    bool ok = true;
    for (int k = 0; k < 3 && ok; ++k) {
        int c = std::fgetc(f);
        while (c != EOF && isBlankOrBreak(c)) c = std::fgetc(f);
        bool negative = false;
        if (c == '+' || c == '-') {
            negative = c == '-';
            c = std::fgetc(f);
        }
        int digits = 0;
        int64_t value = 0;
        while (c >= '0' && c <= '9') {
            // Digits stop being added once the value reaches 2^40, so it cannot overflow, yet it
            // stays far above the int32_t limit and the size is rejected below.
            if (value < int64_t(1) << 40) value = value * 10 + (c - '0');
            ++digits;
            c = std::fgetc(f);
        }
        if (c != EOF) std::ungetc(c, f);
        if (digits == 0) ok = false;
        v[k] = negative ? -value : value;
    }
    const int64_t limit = std::numeric_limits<int32_t>::max();
    if (!ok || v[0] < 1 || v[1] < 1 || v[2] < 1 || v[0] > limit || v[1] > limit || v[2] > limit) {
        m = n = o = 0;
        return;
    }
    m = int32_t(v[0]);
    n = int32_t(v[1]);
    o = int32_t(v[2]);
}

void skipPastStar(std::FILE* f) {
    char block[4096];
    for (;;) {
        const int64_t start = tell(f);
        const size_t got = std::fread(block, 1, sizeof block, f);
        if (got == 0) {
            std::clearerr(f);
            fseeko(f, 0, SEEK_END);
            return;
        }
        const void* star = std::memchr(block, '*', got);
        if (!star) continue;
        const int64_t at = start + (static_cast<const char*>(star) - block);
        seek(f, at + 1);
        int c = std::fgetc(f);
        if (c == '\r') {
            int d = std::fgetc(f);
            if (d != '\n' && d != EOF) std::ungetc(d, f);
        }
        std::clearerr(f);
        return;
    }
}

int NumberReader::get() {
    if (pos_ == filled_) {
        filled_ = int64_t(std::fread(buffer_, 1, sizeof buffer_, f_));
        pos_ = 0;
        if (filled_ == 0) return EOF;
    }
    // The cast keeps the byte 0xFF apart from EOF, which is negative.
    return static_cast<unsigned char>(buffer_[pos_++]);
}

std::optional<double> NumberReader::next() {
    int c = get();
    while (c != EOF && isBlankOrBreak(c)) c = get();
    if (c == EOF || c == '*') return std::nullopt;
    std::string token;
    while (c != EOF && !isBlankOrBreak(c) && c != '*') {
        // The 80-byte cap lies below the 96 bytes that parseNumber() looks at, so the length
        // comparison further down covers the whole token.
        if (token.size() < 80) token.push_back(char(c));
        c = get();
    }
    // get() has just moved pos_ forward, so stepping back by one stays in range. For "7*" the
    // first call gives 7, and the next one meets the star and gives nothing.
    if (c == '*') --pos_;  // the star ends the values; leave it for the next call
    // The whole token must be the number: "1.5x" is not one.
    size_t used = 0;
    auto v = parseNumber(token, used);
    if (!v || used != token.size()) return std::nullopt;
    return v;
}

std::string formatG(double v, int precision) {
    char out[64];
    auto r = std::to_chars(out, out + sizeof out, v, std::chars_format::general, precision);
    return std::string(out, r.ptr);
}

std::string formatInt(int64_t v) {
    char out[24];
    auto r = std::to_chars(out, out + sizeof out, v);
    return std::string(out, r.ptr);
}

bool fitsOneLine(std::string_view text) {
    // The limit is one below kMaxLineBytes because readLine() must also find the terminator within
    // its 254 bytes; otherwise the terminator would be read as an extra empty line.
    if (int64_t(text.size()) > kMaxLineBytes - 1) return false;
    for (char c : text)
        if (c == '\n' || c == '\r' || c == '\0') return false;
    return platform::TextEncoding::isValidUTF8(text);
}

}  // namespace VQAsciiFormat
