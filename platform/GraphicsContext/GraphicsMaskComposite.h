#pragma once
// An opaque colour put through an 8-bit coverage mask straight onto the
// premultiplied 32-bit pixels of an image (inside the module only). Text
// stamped into a mask band by band is composited by the same bands while the
// band is still in the cache, instead of by one pass of the library over the
// whole mask afterwards; every pixel comes out as the library's OVER of the
// colour through that mask makes it.
#include <cairo.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::maskcomposite {

// The colour as the library's solid source writes it onto such pixels.
uint32_t pixelOfColour(double red, double green, double blue);

// n pixels at `to` get the colour through the n mask values at `from`:
// each channel becomes c·m + d·(255 − m), in the library's rounding.
void compositeRow(uint32_t* to, const uint8_t* from, long n, uint32_t colour);
// The same, eight pixels at a time where the processor has the wider
// registers (what compositeRow uses where it lacks the widest), else as
// compositeRowNarrow.
void compositeRowEight(uint32_t* to, const uint8_t* from, long n, uint32_t colour);
// The same, four pixels at a time on any processor (what compositeRow uses
// where the processor lacks the wider registers).
void compositeRowNarrow(uint32_t* to, const uint8_t* from, long n, uint32_t colour);

// A rectangle of whole pixels, ends excluded.
struct PixelBox {
    long x0, y0, x1, y1;
};

// The pixels a drawing of the context may reach, as whole-pixel boxes of its
// target, where the colour can be written straight onto them: an image of
// 32-bit pixels drawn onto with OVER, outside any group, whose clip is a set
// of whole pixels. Empty where that does not hold (the library then does it).
std::optional<std::vector<PixelBox>> directBoxes(cairo_t* cr);

}  // namespace platform::maskcomposite
