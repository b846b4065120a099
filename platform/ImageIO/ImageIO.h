#pragma once
// Encoding of raster images as PNG, TIFF, JPEG and JPEG 2000 (libpng,
// libtiff, libjpeg-turbo, openjpeg); decoding of PNG, TIFF, JPEG and JPEG 2000. Every encoder
// records the image's resolution (72 pixels per inch when its size in points
// equals its size in pixels, 144 when it has twice as many pixels as
// points), except JPEG 2000, whose writer has no resolution box. Decoding never
// throws or crashes on bad input: it answers none. Images larger than
// BitmapImage::kMaxPixels are refused before their pixels are allocated.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ImageIO/BitmapImage.h"

namespace platform::ImageIO {

using Bytes = std::vector<uint8_t>;

enum class TIFFCompression { None, LZW };

// PNG (not interlaced) of the image: 8-bit grey, grey and alpha, RGB or
// RGBA as the image is (16-bit images are reduced to 8 bits). None when
// the encoder fails; *why then says why in the library's own words (an
// image wider than it takes, memory it could not get).
std::optional<Bytes> encodePNG(const BitmapImage& image, std::string* why = nullptr);
// TIFF of the image, 8 bits per sample, meshed, with unassociated alpha
// when the image has alpha.
std::optional<Bytes> encodeTIFF(const BitmapImage& image, TIFFCompression compression = TIFFCompression::LZW);

// JPEG (JFIF) at a quality from 0 (smallest) to 1 (best), grey for grey
// images, RGB otherwise. JPEG holds no alpha: an image with alpha is put on
// opaque white first. A quality outside 0...1 is clamped; NaN counts as 1.
// None when the encoder fails, with *why as for PNG.
std::optional<Bytes> encodeJPEG(const BitmapImage& image, double quality, std::string* why = nullptr);
// JPEG 2000 in a JP2 file; the alpha sample, when there is one, is marked as
// opacity. Quality 1 is lossless, lower values compress more (0.5 about
// 10:1, 0 about 100:1); clamped as for JPEG.
std::optional<Bytes> encodeJPEG2000(const BitmapImage& image, double quality);

// What an encoder records: 72 x pixels / points; 72 when the size in
// points is not a positive finite number.
double pixelsPerInch(int pixels, double points);

bool looksLikePNG(const void* bytes, size_t length);
bool looksLikeJPEG(const void* bytes, size_t length);
bool looksLikeJPEG2000(const void* bytes, size_t length);
bool looksLikeTIFF(const void* bytes, size_t length);

// The first image of PNG, TIFF, JPEG or JPEG 2000 data (chosen by its signature), as
// 8-bit grey, grey and alpha, RGB or RGBA.
std::shared_ptr<BitmapImage> decode(const void* bytes, size_t length);
inline std::shared_ptr<BitmapImage> decode(const Bytes& bytes) { return decode(bytes.data(), bytes.size()); }
std::shared_ptr<BitmapImage> decodePNG(const void* bytes, size_t length);
std::shared_ptr<BitmapImage> decodeTIFF(const void* bytes, size_t length);
// Grey or RGB (CMYK files converted); its size in points from the JFIF
// density. A truncated or damaged stream, or one of more than 1000 scans,
// gives none rather than a grey-filled picture.
std::shared_ptr<BitmapImage> decodeJPEG(const void* bytes, size_t length);
// A JP2 file or a bare JPEG 2000 codestream: grey, grey and alpha, RGB or
// RGB and alpha (sYCC converted, subsampled components spread over their
// pixels, samples of other widths brought to 8 bits). CMYK and e-sYCC files,
// more than four components and wider than 16-bit samples give none; so does
// an image whose header declares more than BitmapImage::kMaxPixels pixels,
// or more samples in all its components together (the library keeps each
// in 32 bits, so a four-component image is held to a quarter of that).
std::shared_ptr<BitmapImage> decodeJPEG2000(const void* bytes, size_t length);
// The first image of a file; none when it cannot be read or decoded.
// Files above 1 GiB are not read.
std::shared_ptr<BitmapImage> decodeFile(const std::filesystem::path& path);

}  // namespace platform::ImageIO
