#pragma once
// Number cells typed in the plain fixed-point form ("12.50", "-0.003", "7")
// are written back exactly from their number and their count of decimals,
// so a column whose cells all look so need not keep its texts: one byte per
// cell (the decimals, or kKRFixedDecimalEmpty) beside the numbers does. The
// large files people plot are mostly such cells, and their texts would take
// more memory than the numbers themselves.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/DataTable/Columns/KRColumnArrays.h"
#include "app/DataTable/Columns/KRImportedCells.h"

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
KRPlainDecimal KRReadPlainDecimal(const char* text, size_t length, double& value);
// Whether KRReadPlainDecimal finds the text rewritable, without reading the number.
bool KRIsFixedDecimalText(const char* text, size_t length);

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
