#pragma once
// The text layout of the ASCII data file: name, type and string lines, number
// lines, the free-format size line, the search for an array's closing star,
// numbers read from and written as text. Everything works on a plain file
// stream and bytes, independent of the locale, so it can be tested and fuzzed
// without the data-file classes.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace VQAsciiFormat {

// Longest name, type or string line read in one piece.
inline constexpr int64_t kMaxLineBytes = 254;
// Longest number line.
inline constexpr int64_t kMaxNumberLineBytes = 39;

// A name, type or string line: at most 254 bytes, ending at NUL, LF, CR or
// CR LF; bytes that are not UTF-8 give the empty line; spaces trimmed at both
// ends. None at the end of the file.
std::optional<std::string> readLine(std::FILE* f);
// Removes every space directly before or after an underscore.
std::string normaliseName(std::string_view name);
// A number line: at most 39 bytes up to NUL, LF or CR (CR LF taken as one),
// "d" and "D" read as "e"; 0 for a line that does not start with a number.
// None at the end of the file.
std::optional<double> readNumberLine(std::FILE* f);
// Three integers separated by blanks and line ends; all 0 when one is
// missing or below 1.
void readSizes(std::FILE* f, int32_t& m, int32_t& n, int32_t& o);
// Moves past the first "*" from the current position and its line end (one
// byte, or CR LF); to the end of the file when there is none.
void skipPastStar(std::FILE* f);

// A leading decimal number of the text (blanks skipped, "d"/"D" exponents
// taken as "e", "inf" and "nan" accepted); none when it does not start with one.
std::optional<double> parseLeadingNumber(std::string_view text);

// Reads blank- and line-separated numbers one at a time from a stream.
class NumberReader {
public:
    explicit NumberReader(std::FILE* f) : f_(f) {}
    // The next number; none at the end, at "*", or for a token that is not a number.
    std::optional<double> next();

private:
    int get();
    std::FILE* f_;
    char buffer_[4096];
    int64_t pos_ = 0, filled_ = 0;
};

// Formats as printf would in the C locale: "%.8g", "%.16g", "%d".
std::string formatG(double v, int precision);
std::string formatInt(int64_t v);

// Whether a name or string value can be written as one line and read back
// the same: no line break or NUL, at most 254 bytes, valid UTF-8.
bool fitsOneLine(std::string_view text);

}  // namespace VQAsciiFormat
