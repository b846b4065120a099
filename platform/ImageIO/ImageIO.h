#pragma once
// Encoding and decoding of raster images (libpng, libtiff). Decoding never
// throws or crashes on bad input: it answers none. Images larger than
// BitmapImage::kMaxPixels are refused before their pixels are allocated.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ImageIO/BitmapImage.h"

namespace ImageIO {

using Bytes = std::vector<uint8_t>;

enum class TIFFCompression { None, LZW };

// PNG (not interlaced) of the image: 8-bit grey, grey and alpha, RGB or
// RGBA as the image is (16-bit images are reduced to 8 bits). None when
// the encoder fails.
std::optional<Bytes> encodePNG(const BitmapImage& image);
// TIFF of the image, 8 bits per sample, meshed, with unassociated alpha
// when the image has alpha.
std::optional<Bytes> encodeTIFF(const BitmapImage& image, TIFFCompression compression = TIFFCompression::LZW);

bool looksLikePNG(const void* bytes, size_t length);
bool looksLikeTIFF(const void* bytes, size_t length);

// The first image of PNG or TIFF data (chosen by its signature), as 8-bit
// grey, grey and alpha, RGB or RGBA.
std::shared_ptr<BitmapImage> decode(const void* bytes, size_t length);
inline std::shared_ptr<BitmapImage> decode(const Bytes& bytes) { return decode(bytes.data(), bytes.size()); }
std::shared_ptr<BitmapImage> decodePNG(const void* bytes, size_t length);
std::shared_ptr<BitmapImage> decodeTIFF(const void* bytes, size_t length);
// The first image of a file; none when it cannot be read or decoded.
// Files above 1 GiB are not read.
std::shared_ptr<BitmapImage> decodeFile(const std::filesystem::path& path);

} // namespace ImageIO
