#pragma once
// Number cells typed in the plain fixed-point form ("12.50", "-0.003", "7")
// are written back exactly from their number and their count of decimals,
// so a column whose cells all look so need not keep its texts: one byte per
// cell (the decimals, or kKRFixedDecimalEmpty) beside the numbers does. The
// large files people plot are mostly such cells, and their texts would take
// more memory than the numbers themselves.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRImportedCells.h"

// The code of an empty cell.
inline constexpr uint8_t kKRFixedDecimalEmpty = 0xFE;

// What KRReadPlainDecimal found in a cell.
struct KRPlainDecimal {
    // An optional minus, digits, and optionally a point and more digits, at
    // most 15 digits in all: the number is then read exactly as the general
    // reader reads it (its digits, exact in a double, divided once by a
    // power of ten, exact up to 10^22: one correctly rounded division).
    bool read = false;
    // And KRWriteFixedDecimal gives the same text back: no leading zero
    // before another digit.
    bool rewritable = false;
    uint8_t decimals = 0;
};
inline constexpr double kKRPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// What KRReadPlainDecimal finds as one number, for the import's loop over
// every number field (an answer in a register; the struct went through
// memory and stalled): the decimals when rewritable, -2 - decimals when
// read only (a leading zero), kKRPlainDecimalNotRead when not read.
inline constexpr int kKRPlainDecimalNotRead = -1;
inline int KRReadPlainDecimalCode(const char* text, size_t length, double& value) {
    if (length == 0 || length > 17) return kKRPlainDecimalNotRead;
    const char* end = text + length;
    const bool minus = text[0] == '-';
    const char* whole = text + (minus ? 1 : 0);
    uint64_t digits = 0;
    const char* p = whole;
    for (unsigned d; p < end && (d = unsigned(static_cast<unsigned char>(*p)) - '0') <= 9; ++p)
        digits = digits * 10 + d;
    const size_t wholeDigits = size_t(p - whole);
    if (wholeDigits == 0) return kKRPlainDecimalNotRead;
    size_t decimals = 0;
    if (p < end) {
        if (*p != '.') return kKRPlainDecimalNotRead;
        const char* fraction = ++p;
        for (unsigned d; p < end && (d = unsigned(static_cast<unsigned char>(*p)) - '0') <= 9; ++p)
            digits = digits * 10 + d;
        decimals = size_t(p - fraction);
        if (decimals == 0 || p != end) return kKRPlainDecimalNotRead;
    }
    if (wholeDigits + decimals > 15) return kKRPlainDecimalNotRead;
    // A whole number needs no division (by one, which changes nothing).
    const double v = decimals ? double(digits) / kKRPowersOfTen[decimals] : double(digits);
    value = minus ? -v : v;
    return wholeDigits > 1 && whole[0] == '0' ? -2 - int(decimals) : int(decimals);
}
inline KRPlainDecimal KRReadPlainDecimal(const char* text, size_t length, double& value) {
    const int code = KRReadPlainDecimalCode(text, length, value);
    if (code == kKRPlainDecimalNotRead) return {};
    return KRPlainDecimal{true, code >= 0, uint8_t(code >= 0 ? code : -2 - code)};
}
// Whether KRReadPlainDecimal finds the text rewritable, without reading the number.
bool KRIsFixedDecimalText(const char* text, size_t length);
// Where the parts of a plain decimal lie in a text inside a larger buffer,
// by one look at its first 16 bytes (which may all be read): an optional
// minus, whole digits, optionally a point and more digits, at most 15
// digits. `known` is false for a text longer than 16 bytes, which the
// loops of KRReadPlainDecimalCode and KRIsFixedDecimalText must look at.
struct KRDecimalLayout {
    bool known = false, valid = false;
    unsigned minus = 0, wholeDigits = 0, decimals = 0;
};
inline KRDecimalLayout KRDecimalLayoutInBuffer(const char* text, size_t length) {
    KRDecimalLayout layout;
#if defined(__SSE2__)
    if (length > 16) return layout;
    layout.known = true;
    if (length == 0) return layout;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    // A digit is a byte whose distance above '0' is at most 9 (compared as signed bytes shifted by 0x80).
    const __m128i above = _mm_xor_si128(_mm_sub_epi8(v, _mm_set1_epi8('0')), _mm_set1_epi8(char(0x80)));
    const unsigned digits = unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(above, _mm_set1_epi8(char(0x80 + 10)))));
    const unsigned points = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('.'))));
    layout.minus = text[0] == '-' ? 1u : 0u;
    const unsigned body = ((1u << length) - 1) & ~layout.minus;  // the places after an optional minus
    const unsigned point = points & body;
    if (((digits | point) & body) != body || (point & (point - 1)) != 0) return layout;
    const unsigned wholeEnd = point ? unsigned(__builtin_ctz(point)) : unsigned(length);
    layout.wholeDigits = wholeEnd - layout.minus;
    layout.decimals = point ? unsigned(length) - wholeEnd - 1 : 0;
    layout.valid = layout.wholeDigits > 0 && (!point || layout.decimals > 0) &&
                   layout.wholeDigits + layout.decimals <= 15;
#else
    (void)text;
    (void)length;
#endif
    return layout;
}
// KRIsFixedDecimalText for a text inside a larger buffer: the 16 bytes
// from `text` on may be read, whatever `length` is. For the import's test
// of every number cell.
inline bool KRIsFixedDecimalTextInBuffer(const char* text, size_t length) {
    const KRDecimalLayout d = KRDecimalLayoutInBuffer(text, length);
    if (!d.known) return KRIsFixedDecimalText(text, length);
    return d.valid && !(d.wholeDigits > 1 && text[d.minus] == '0');
}
// The number of the first `count` (1 to 8) digit bytes of a word, the first the lowest.
inline uint64_t KRDigitsOfWord(uint64_t w, unsigned count) {
    // The first character is the lowest byte: the digits go to the top bytes, zeros before them.
    w = (w - 0x3030303030303030ULL) << (8 * (8 - count));
    w = (w * 10 + (w >> 8)) & 0x00FF00FF00FF00FFULL;
    w = (w * 100 + (w >> 16)) & 0x0000FFFF0000FFFFULL;
    return (w * 10000 + (w >> 32)) & 0xFFFFFFFFULL;
}
// The number of `count` (at most 8) digits from `text` on, 8 bytes of which
// may be read: eight digits at a time in one word, as the loop adds them up.
inline uint64_t KRDigitsInWord(const char* text, unsigned count) {
    if (count == 0) return 0;
    uint64_t w;
    std::memcpy(&w, text, 8);
    return KRDigitsOfWord(w, count);
}
// The number of a plain decimal's digits when they are at most eight in all
// (`wholeDigits` of them, a point, then `decimals` of them from `text` on,
// nine bytes of which may be read): the point taken out of the word, so that
// one word makes them all.
inline uint64_t KRDigitsAroundPoint(const char* text, unsigned wholeDigits, unsigned decimals) {
    uint64_t first, after;
    std::memcpy(&first, text, 8);
    std::memcpy(&after, text + 1, 8);
    const unsigned shift = 8 * wholeDigits;  // 8 to 56: a point and a decimal follow
    const uint64_t whole = first & ((uint64_t(1) << shift) - 1);
    return KRDigitsOfWord(whole | ((after >> shift) << shift), wholeDigits + decimals);
}
inline uint64_t KRDigitsInWords(const char* text, unsigned count) {
    if (count <= 8) return KRDigitsInWord(text, count);
    return KRDigitsInWord(text, count - 8) * 100000000ULL + KRDigitsInWord(text + count - 8, 8);
}
// KRReadPlainDecimalCode for a text inside a larger buffer: the 24 bytes
// from `text` on may be read. The same digits, added up in words, and the
// same one division.
inline int KRReadPlainDecimalCodeInBuffer(const char* text, size_t length, double& value) {
    static constexpr uint64_t powers[] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000};
    const KRDecimalLayout d = KRDecimalLayoutInBuffer(text, length);
    if (!d.known) return KRReadPlainDecimalCode(text, length, value);
    if (!d.valid) return kKRPlainDecimalNotRead;
    const char* whole = text + d.minus;
    const uint64_t digits = d.decimals && d.wholeDigits + d.decimals <= 8
                                ? KRDigitsAroundPoint(whole, d.wholeDigits, d.decimals)
                                : KRDigitsInWords(whole, d.wholeDigits) * powers[d.decimals] +
                                      KRDigitsInWords(whole + d.wholeDigits + 1, d.decimals);
    const double v = d.decimals ? double(digits) / kKRPowersOfTen[d.decimals] : double(digits);
    value = d.minus ? -v : v;
    return d.wholeDigits > 1 && whole[0] == '0' ? -2 - int(d.decimals) : int(d.decimals);
}

// Writes `value` with `decimals` (at most 15) digits after the point into
// `out` (room for 24 bytes); answers the length. For a value read by
// KRReadPlainDecimal as rewritable, this is the text it was read from.
size_t KRWriteFixedDecimal(double value, unsigned decimals, char* out);
// One cell's text from its number and its code.
std::string KRFixedDecimalText(double value, uint8_t code);

// The packed UTF-8 stream of `count` such cells (each text followed by a
// NUL, and the starts of the cells plus the end), written on every
// processor. False when the stream would not fit 32-bit starts.
bool KRFixedDecimalStream(const double* values, const uint8_t* codes, int64_t count, krcol::Bytes& bytes,
                          krcol::Offsets& offsets);

// Imported cells in that form (decimals, no texts) given their texts, for a
// column that keeps texts; the numbers stay. False when the texts would not
// fit 32-bit starts (the cells are left as they were).
bool KRImportedCellsWithTexts(KRImportedCells& cells);
