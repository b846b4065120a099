/*
 * Turns numbers with a count of decimals back into the text they were read from, and tests texts
 * for the form that allows it. lengthOf predicts the length KRWriteFixedDecimal produces, and
 * KRFixedDecimalStream relies on the two agreeing: a first pass over chunks of rows measures the
 * cells, the summed lengths place each chunk, and a second pass writes them.
 * KRImportedCellsWithTexts uses that stream to swap a column's decimal counts for texts.
 */
#include "app/Model/Columns/KRFixedDecimals.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/Support/QXParallelChunks.h"

namespace {

constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr unsigned kMostDecimals = 15;

// The digits of a value read with `decimals` decimals: at most 15 digits,
// so |value|·10^decimals lies within 0.23 of them (the read and this product
// each round by at most half an ulp) and rounding finds them again.
uint64_t digitsOf(double value, unsigned decimals) {
    return uint64_t(std::llround(std::fabs(value) * kPowers[decimals]));
}

// Must match KRWriteFixedDecimal to the byte. A code above 15, such as the empty cell's, has no
// text; -0.003 with code 3 has m = 3, one digit raised to four, plus minus and point, so 6.
size_t lengthOf(double value, uint8_t code) {
    if (code > kMostDecimals) return 0;
    uint64_t m = digitsOf(value, code);
    size_t digits = 1;
    while (m >= 10) m /= 10, ++digits;
    if (digits < size_t(code) + 1) digits = size_t(code) + 1;
    return size_t(std::signbit(value)) + digits + (code > 0 ? 1 : 0);
}

// The digits of [p, end) from p on, added to `digits` when asked for;
// answers where they stop.
template <bool Accumulate>
inline const char* skipDigits(const char* p, const char* end, uint64_t& digits) {
    for (; p < end; ++p) {
        // A character below '0' wraps round to a large unsigned value, so one comparison refuses
        // both sides.
        const unsigned d = unsigned(static_cast<unsigned char>(*p)) - '0';
        if (d > 9) break;
        if constexpr (Accumulate) digits = digits * 10 + d;
    }
    return p;
}

// The shape both readers accept: an optional minus, whole digits, and
// optionally a point and more digits, at most 15 digits (so at most 17
// characters). With Accumulate the digits are gathered as they are passed.
struct DecimalShape {
    bool valid = false;
    bool leadingZero = false;  // a zero before another whole digit
    size_t decimals = 0;
    uint64_t digits = 0;
};

template <bool Accumulate>
DecimalShape shapeOf(const char* s, size_t n) {
    DecimalShape shape;
    if (n == 0 || n > 17) return shape;
    const char* end = s + n;
    const char* whole = s + (s[0] == '-');
    const char* p = skipDigits<Accumulate>(whole, end, shape.digits);
    const size_t wholeDigits = size_t(p - whole);
    if (wholeDigits == 0) return shape;
    if (p < end) {
        if (*p != '.') return shape;
        const char* fraction = p + 1;
        p = skipDigits<Accumulate>(fraction, end, shape.digits);
        shape.decimals = size_t(p - fraction);
        if (shape.decimals == 0 || p != end) return shape;
    }
    shape.valid = wholeDigits + shape.decimals <= 15;
    shape.leadingZero = wholeDigits > 1 && whole[0] == '0';
    return shape;
}

}  // namespace

bool KRIsFixedDecimalText(const char* s, size_t n) {
    const DecimalShape shape = shapeOf<false>(s, n);
    return shape.valid && !shape.leadingZero;
}

size_t KRWriteFixedDecimal(double value, unsigned decimals, char* out) {
    if (decimals > kMostDecimals) decimals = kMostDecimals;
    uint64_t m = digitsOf(value, decimals);
    char reversed[24];
    unsigned k = 0;
    // Digits come out lowest first, and zeros are added until one stands before the point: 0.05
    // with 2 decimals has m = 5 and gives 5, 0, 0, written back as 0.05.
    do {
        reversed[k++] = char('0' + m % 10);
        m /= 10;
    } while (m > 0 || k <= decimals);
    size_t p = 0;
    // The sign bit, not a comparison with zero, keeps the minus of a text such as "-0".
    if (std::signbit(value)) out[p++] = '-';
    while (k > 0) {
        out[p++] = reversed[--k];
        if (k == decimals && decimals > 0) out[p++] = '.';
    }
    return p;
}

std::string KRFixedDecimalText(double value, uint8_t code) {
    // Tested here because KRWriteFixedDecimal would lower the empty cell's code to 15 and write
    // digits.
    if (code > kMostDecimals) return {};
    char text[24];
    return std::string(text, KRWriteFixedDecimal(value, code, text));
}

bool KRFixedDecimalStream(const double* values, const uint8_t* codes, int64_t count, krcol::Bytes& bytes,
                          krcol::Offsets& offsets) {
    if (count < 0) count = 0;
    const int chunks = QXChunkCountFor(count, 1 << 16);
    std::vector<int64_t> starts(size_t(chunks) + 1, 0);
    QXRunChunks(count, chunks, [&](int64_t begin, int64_t end, int chunk) {
        int64_t total = 0;
        for (int64_t i = begin; i < end; ++i) total += int64_t(lengthOf(values[i], codes[i])) + 1;
        starts[size_t(chunk) + 1] = total;
    });
    // Running sums turn chunk lengths into first bytes. Cells 12.50, empty and 7 take 6, 1 and 2
    // bytes with their NULs, so the offsets are 0, 6, 7 and the end 9.
    for (size_t c = 0; c < size_t(chunks); ++c) starts[c + 1] += starts[c];
    // Refused before the outputs are assigned, so the caller's bytes and offsets stay as they
    // were.
    if (starts.back() > std::numeric_limits<int32_t>::max()) return false;
    bytes = krcol::makeBytes(starts.back());
    offsets = krcol::makeOffsets(count + 1);
    char* b = bytes->mutableCharPointer();
    int32_t* o = offsets->mutableIntPointer();
    o[count] = int32_t(starts.back());
    // The rows must be split as in the first pass, since starts was measured chunk by chunk.
    QXRunChunks(count, chunks, [&](int64_t begin, int64_t end, int chunk) {
        int64_t at = starts[size_t(chunk)];
        for (int64_t i = begin; i < end; ++i) {
            o[i] = int32_t(at);
            if (codes[i] <= kMostDecimals) at += int64_t(KRWriteFixedDecimal(values[i], codes[i], b + at));
            b[at++] = '\0';
        }
    });
    return true;
}

bool KRImportedCellsWithTexts(KRImportedCells& cells) {
    if (!cells.decimals || cells.bytes) return true;
    const int64_t n = krcol::lengthOf(cells.decimals);
    if (krcol::lengthOf(cells.numbers) < n) return false;
    krcol::Bytes bytes;
    krcol::Offsets offsets;
    if (!KRFixedDecimalStream(cells.numbers->constDoublePointer(),
                              reinterpret_cast<const uint8_t*>(cells.decimals->constCharPointer()), n, bytes, offsets))
        return false;
    cells.bytes = std::move(bytes);
    cells.offsets = std::move(offsets);
    cells.offsetsChecked = true;
    cells.decimals.reset();
    return true;
}
