// Text reads of QXFile: lines, words, separated fields and numbers written as
// text. Numbers are converted with std::from_chars, so the user's locale
// never changes what a number text means.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/DataFile/QXFile.h"
#include "core/DataFile/QXFileStorage.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const char* const kCouldNotRead = "Could not read the required number of values from the file";
// Limit for one number in a separated field. No room for a terminating zero is needed, since the
// conversion works with an end pointer.
constexpr size_t kMaxNumberText = 40;

// Takes an int so that EOF can be passed like any byte; it is simply not a digit. The two tests
// below work the same way.
bool isDigit(int c) {
    return c >= '0' && c <= '9';
}
bool isLineEnd(int c) {
    return c == '\n' || c == '\r';
}
bool isWhite(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether a number text that is out of range is so because it is too small:
// the place of its first non-zero digit, moved by its exponent, is not above
// the units. The sign of the exponent alone does not tell ("0.000...1" has none,
// "1000...0e-5" may still be too large for a float).
bool tooSmall(const char* first, const char* last) {
    // Counts digits before the point from the first non-zero one, or minus the zeros right after
    // the point: "123" gives 3, "0.1" gives 0, "0.001" gives -2. "1000e-400" gives 4 - 400 = -396,
    // too small; "1e400" gives 401, too large.
    int64_t place = 0;
    bool nonZero = false, fraction = false;
    const char* p = first;
    if (p < last && (*p == '-' || *p == '+')) ++p;
    for (; p < last && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            fraction = true;
        } else if (nonZero || *p != '0') {
            nonZero = true;
            if (!fraction) ++place;
        } else if (fraction) {
            --place;
        }
    }
    int64_t exponent = 0;
    bool negative = false;
    if (p < last) ++p;
    if (p < last && (*p == '-' || *p == '+')) negative = (*p++ == '-');
    // The cap keeps a very long exponent from overflowing; the largest step, ten times the cap
    // plus 9, still fits in 64 bits.
    for (; p < last && isDigit(*p); ++p) exponent = std::min<int64_t>(exponent * 10 + (*p - '0'), 1'000'000'000);
    return place + (negative ? -exponent : exponent) <= 0;
}

// The text as strtod reads it in the C locale; true when all of it is used.
// Out-of-range values become an infinity or a zero of the right sign.
template <class T>
bool convertWhole(const char* first, const char* last, T& value) {
    bool plus = false;
    if (first < last && *first == '+') {
        ++first;
        plus = true;
        // from_chars takes no leading plus, so it is skipped by hand. What follows could then be a
        // "-" that from_chars would accept, and "+-5" must not pass as -5.
        if (first < last && (*first == '-' || *first == '+')) return false;
    }
    if (first == last) return false;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        const bool negative = !plus && *first == '-';
        if constexpr (std::is_floating_point_v<T>) {
            // from_chars leaves the value untouched when it is out of range, so it is set here:
            // "1e400" becomes infinity, "1e-400" zero, and "-1e-400" negative zero.
            value = tooSmall(first, ptr) ? T(0) : std::numeric_limits<T>::infinity();
            if (negative) value = -value;
        } else {
            // Integers stop at the limit of their type: "99999999999" read as a 32-bit integer
            // gives 2147483647 and counts as converted.
            value = negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
        }
        return ptr == last;
    }
    return ec == std::errc() && ptr == last;
}

// How much of the text from_chars takes as a number (0 when none).
template <class T>
size_t convertPrefix(const char* first, const char* last, T& value) {
    // Trying the longest text first makes "1e5" one number instead of 1. For "12e" the full text
    // fails and "12" succeeds, giving 2.
    for (const char* end = last; end > first; --end) {
        // Shorten from the right until the rest is one number; texts are short.
        if (convertWhole(first, end, value)) return size_t(end - first);
    }
    return 0;
}

template <class T>
bool mayBelongToNumber(int c) {
    if (isDigit(c) || c == '+' || c == '-') return true;
    if constexpr (std::is_floating_point_v<T>) {
        // The letters are those of "inf", "infinity" and "nan" in either case. Zero is excluded
        // because strchr would find the string's own terminator.
        return c == '.' || c == 'e' || c == 'E' || (c != 0 && std::strchr("infatyINFATY", c) != nullptr);
    }
    return false;
}

}  // namespace

// Gives 0 to 255 or EOF. It does not test for an open file; callers do that first.
int QXFile::getByte() {
    prepareRead();
    return std::getc(stream());
}

void QXFile::ungetByte(int c) {
    if (c != EOF) std::ungetc(c, stream());
}

void QXFile::takeNewlineAfterReturn(int c) {
    if (c != '\r') return;
    // Treats "\r\n" as one line end. After a lone "\r" the next byte belongs to the following line
    // and is put back.
    const int next = getByte();
    if (next != '\n') ungetByte(next);
}

// Takes the already consumed byte that ended a field and clears up behind it. With "," as
// separator, "12 , 7" skips to the comma and consumes it; in "12 abc" the "a" is put back and the
// result is false. endOfLine is only ever set to true here, so callers clear it first.
bool QXFile::finishField(int end, int separator, bool& endOfLine) {
    if (end == ' ' && separator != ' ') {
        int next = getByte();
        while (next == ' ') next = getByte();
        if (!isLineEnd(next)) {
            if (next == EOF || next == separator) return true;
            ungetByte(next);
            return false;
        }
        end = next;
    }
    if (isLineEnd(end)) {
        endOfLine = true;
        takeNewlineAfterReturn(end);
    }
    return true;
}

// ---- lines and words --------------------------------------------------------

std::string QXFile::ReadLine(int64_t maxLength) {
    std::string line;
    if (noFile("QXFile::ReadLine()") || maxLength == 0) return line;
    for (;;) {
        const int c = getByte();
        if (c == EOF || c == '\n' || c == 0) break;
        if (c == '\r') {
            takeNewlineAfterReturn(c);
            break;
        }
        line.push_back(char(c));
        // Stops without looking at the next byte, so a line end right behind the limit is left for
        // the next call, which then returns an empty line.
        if (maxLength > 0 && int64_t(line.size()) >= maxLength) break;
    }
    return line;
}

// Skips only leading spaces, so a tab or line end at the start gives an empty word. The byte that
// ends the word is consumed, with "\r\n" taken as one; bytes outside 33 to 126 end a word.
std::string QXFile::NextWord() {
    std::string word;
    if (noFile("QXFile::NextWord()")) return word;
    int c = getByte();
    while (c == ' ') c = getByte();
    while (c >= 33 && c <= 126) {
        word.push_back(char(c));
        c = getByte();
    }
    takeNewlineAfterReturn(c);
    return word;
}

std::string QXFile::PeekNextWord() {
    if (noFile("QXFile::NextWord()")) return std::string();
    const int64_t here = Position();
    std::string word = NextWord();
    SetPosition(here);
    return word;
}

// ---- separated fields -------------------------------------------------------

double QXFile::ReadNumberWithSeparator(char separator, bool& failed, bool& endOfLine) {
    // Set first so that every early return means failure; only a completed conversion clears it.
    failed = true;
    endOfLine = false;
    const char* label = "QXFile::ReadNumberWithSeparator(separator,failed,endOfLine)";
    if (noFile(label)) return kNaN;
    // getByte returns bytes as 0 to 255, so a separator above 127 would not match where char is
    // signed.
    const int sep = static_cast<unsigned char>(separator);

    int c = getByte();
    while (c == ' ') c = getByte();
    if (c == EOF || c == sep) return kNaN;
    if (isLineEnd(c)) return finishField(c, sep, endOfLine), kNaN;
    if (!isDigit(c) && c != '.' && c != '+' && c != '-') return kNaN;

    char text[kMaxNumberText];
    size_t length = 0;
    text[length++] = char(c);
    bool dot = (c == '.'), exponent = false, exponentSign = false;
    int end;
    for (;;) {
        end = getByte();
        // Tested before the length, so a text of exactly 40 characters is still accepted.
        const bool terminator = end == EOF || end == sep || isLineEnd(end) || end == ' ';
        if (terminator) break;
        if (length == kMaxNumberText) {
            QXErrorMessage(label, "Number text longer than 40 characters");
            return kNaN;
        }
        // Only a rough filter: "1e5-" gets through, and convertWhole below refuses it.
        if (isDigit(end)) {
        } else if (end == '.' && !dot && !exponent) {
            dot = true;
        } else if ((end == 'e' || end == 'E') && !exponent) {
            exponent = true;
        } else if ((end == '+' || end == '-') && exponent && !exponentSign) {
            exponentSign = true;
        } else {
            return kNaN;
        }
        text[length++] = char(end);
    }
    // Runs before the conversion, so the separator or line end is consumed and endOfLine is right
    // even when the text turns out to be no number.
    if (!finishField(end, sep, endOfLine)) return kNaN;
    double value;
    if (!convertWhole(text, text + length, value)) {
        if (end == EOF) QXErrorMessage(label, "Incomplete number at the end of the file");
        return kNaN;
    }
    failed = false;
    return value;
}

std::string QXFile::ReadStringWithSeparator(char separator, bool& failed, bool& endOfLine) {
    failed = true;
    endOfLine = false;
    const char* label = "QXFile::ReadStringWithSeparator(separator,failed,endOfLine)";
    std::string text;
    if (noFile(label)) return text;
    const int sep = static_cast<unsigned char>(separator);

    int c = getByte();
    while (c == ' ') c = getByte();
    if (c == EOF) return text;
    // An empty field is a valid empty text here, while the number reader counts it as failed.
    if (c == sep) {
        failed = false;
        return text;
    }
    if (isLineEnd(c)) return finishField(c, sep, endOfLine), text;
    if (c == '"') {
        // Separators, spaces and line ends between the quotes are kept as part of the text.
        for (c = getByte(); c != '"' && c != EOF; c = getByte()) text.push_back(char(c));
        if (c == EOF) QXErrorMessage(label, "The quoted text has no closing quote");
        failed = false;
        return text;
    }
    int end = c;
    while (end != EOF && end != sep && !isLineEnd(end) && end != ' ') {
        text.push_back(char(end));
        end = getByte();
    }
    // An unquoted text is a single word: "New York," with separator "," finds "Y" after the space
    // and fails with an empty result.
    if (!finishField(end, sep, endOfLine)) return std::string();
    failed = false;
    return text;
}

// ---- numbers written as text ------------------------------------------------

template <class T>
QXFile::Scan QXFile::scanNumber(T& value) {
    int c = getByte();
    while (isWhite(c)) c = getByte();
    if (c == EOF) return Scan::EndOfFile;
    char text[64];
    size_t length = 0;
    while (c != EOF && length < sizeof text && mayBelongToNumber<T>(c)) {
        text[length++] = char(c);
        c = getByte();
    }
    ungetByte(c);
    const size_t used = convertPrefix(text, text + length, value);
    // Give back what the number did not use (all of it when there is none).
    if (used < length) MovePosition(-int64_t(length - used));
    return used ? Scan::Number : Scan::NotANumber;
}

template <class T>
bool QXFile::readAsciiArray(const char* label, QXMutableArray<T>& A, bool retryOnce) {
    if (noFile(label)) return false;
    T* values = A.MutableData();
    for (int64_t i = 0; i < A.Length(); ++i) {
        int tries = 0;
        for (;;) {
            const Scan result = scanNumber(values[i]);
            if (result == Scan::Number) break;
            // When no number starts here, one byte is skipped and the scan repeated, which is how
            // "1,2" is read without naming a separator.
            if (result == Scan::EndOfFile || getByte() == EOF) {
                QXErrorMessage(label, kCouldNotRead);
                return false;
            }
            // The count starts anew for each element. With retryOnce one skipped byte is allowed:
            // "1,2" works, but "1,,2" fails at the second comma, whereas without it the search
            // goes on to the 2.
            if (retryOnce && ++tries > 1) return false;
        }
    }
    return true;
}

bool QXFile::ReadAscii(QXMutableDoubleArray& A) {
    return readAsciiArray("QXFile::ReadAscii(DoubleArray)", A, true);
}
bool QXFile::ReadAscii(QXMutableFloatArray& A) {
    return readAsciiArray("QXFile::ReadAscii(FloatArray)", A, false);
}
bool QXFile::ReadAscii(QXMutableIntArray& A) {
    return readAsciiArray("QXFile::ReadAscii(IntArray)", A, false);
}

// Skips byte by byte to the next number, however far away. Reaching the end gives NaN without a
// report.
double QXFile::ReadAsciiNumber() {
    if (noFile("QXFile::ReadAsciiNumber(QXFile)")) return kNaN;
    double value;
    for (;;) {
        const Scan result = scanNumber(value);
        if (result == Scan::Number) return value;
        if (result == Scan::EndOfFile || getByte() == EOF) return kNaN;
    }
}

int QXFile::CharacterAtCurrentPosition() {
    if (!stream()) return -1;
    const int c = getByte();
    if (c == EOF) return -1;
    ungetByte(c);
    // Bytes from 128 up come back negative: 0xE9 gives -23.
    return static_cast<signed char>(c);
}
