#pragma once
// The original platform's sequential (non-keyed) archives ("typedstream"),
// limited to the few classes that drawing descriptions and the drawing
// pasteboard hold: texts, data, numbers, arrays and dictionaries of them,
// colours, Bézier paths and bitmap, PDF and image representations.
//
// This is not a general unarchiver: an archive naming any other class is
// refused whole, and nothing in it is ever instantiated by name. Input is
// bounded (total size, nesting depth, object count) and every count is
// checked against the bytes that remain before anything is allocated.
//
// Decoded values are property lists. Texts, data, numbers, arrays and
// dictionaries map to their own kinds; the graphic classes become
// dictionaries with a "$class" entry naming them:
//   NSColor       "Space" (integer: 1 calibrated RGB, 2 device RGB,
//                 3 calibrated white, 4 device white, 5 device CMYK,
//                 6 named), "Components" (array of reals), and for a named
//                 colour "Catalog", "Name" and the colour itself as "Color"
//   NSBezierPath  "Elements" (array of arrays: element kind 0 move, 1 line,
//                 2 curve, 3 close, followed by the point coordinates),
//                 "WindingRule", "LineCap", "LineJoin" (integers),
//                 "LineWidth", "MiterLimit", "Flatness" (reals)
//   NSBitmapImageRep, NSPDFImageRep, NSImage
//                 "Data": the image file bytes they hold (TIFF, PNG or PDF)
// The encoder writes the same values back in that form.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

namespace platform::SequentialArchive {

struct Limits {
    size_t maxBytes = 256u << 20;
    int maxDepth = 32;
    size_t maxObjects = 1'000'000;
};

// Whether the bytes start like such an archive (either byte order).
bool looksLikeArchive(const void* bytes, size_t length);

// The root object; none for anything malformed, beyond the limits, or
// naming a class outside the list.
std::optional<PropertyList> decode(const void* bytes, size_t length, const Limits& limits = Limits());
inline std::optional<PropertyList> decode(const std::vector<uint8_t>& bytes, const Limits& limits = Limits()) {
    return decode(bytes.data(), bytes.size(), limits);
}

// The archive of the value (little-endian); empty when the value holds
// something the archive cannot express (none, dates, dictionaries with
// "$class" entries that are not one of the graphic forms above).
std::vector<uint8_t> encode(const PropertyList& value);

}  // namespace platform::SequentialArchive
