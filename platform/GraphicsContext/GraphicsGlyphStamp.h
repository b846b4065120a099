#pragma once
// A glyph's coverage accumulated into a text mask (inside the module only):
// coverage c over mask value m gives m + c − m·c/255, the product rounded
// without a division, as a glyph composited over another does. Runs of
// labels stamp hundreds of thousands of glyph rows into one mask.
#include <cstdint>

namespace platform::glyphstamp {

// `rows` rows of n coverage bytes (n a multiple of 16) from `from`, each
// times the alpha a (0..255), accumulated into the mask rows at `to`. Rows
// are `fromStride` and `toStride` bytes apart; both may be read and
// written up to n bytes (the coverage past the glyph is zero, and changes
// nothing).
void stampRows(uint8_t* to, long toStride, const uint8_t* from, long fromStride, long rows, long n, unsigned a);
// The same without the widest registers, two rows at a time (what
// stampRows uses where the processor lacks them).
void stampRowsWithoutTheWidest(uint8_t* to, long toStride, const uint8_t* from, long fromStride, long rows, long n,
                               unsigned a);
// The same, sixteen bytes at a time on any processor (what stampRows uses
// where the processor lacks the wider registers).
void stampRowsNarrow(uint8_t* to, long toStride, const uint8_t* from, long fromStride, long rows, long n, unsigned a);

}  // namespace platform::glyphstamp
