#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/ImageIO/ImageIO.h"

namespace platform {

namespace {

void putBigEndian(ImageIO::Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The pHYs chunk of the image's resolution, in pixels per metre.
ImageIO::Bytes physicalSizeChunk(const BitmapImage& image) {
    auto perMetre = [](double perInch) { return static_cast<uint32_t>(std::lround(perInch / 0.0254)); };
    ImageIO::Bytes chunk;
    putBigEndian(chunk, 9);
    const size_t typeStart = chunk.size();
    for (char c : {'p', 'H', 'Y', 's'}) chunk.push_back(static_cast<uint8_t>(c));
    putBigEndian(chunk, perMetre(ImageIO::pixelsPerInch(image.pixelsWide(), image.pointWidth())));
    putBigEndian(chunk, perMetre(ImageIO::pixelsPerInch(image.pixelsHigh(), image.pointHeight())));
    chunk.push_back(1);  // the unit is the metre
    const uLong crc = crc32(0, chunk.data() + typeStart, static_cast<uInt>(chunk.size() - typeStart));
    putBigEndian(chunk, static_cast<uint32_t>(crc));
    return chunk;
}

// The signature and the IHDR chunk (13 bytes of data) always come first.
constexpr size_t kEndOfHeader = 8 + 4 + 4 + 13 + 4;

} // namespace

namespace ImageIO {

double pixelsPerInch(int pixels, double points) {
    if (!std::isfinite(points) || points <= 0) return 72;
    return 72.0 * pixels / points;
}

bool looksLikePNG(const void* bytes, size_t length) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return length >= 8 && std::memcmp(bytes, sig, 8) == 0;
}

std::optional<Bytes> encodePNG(const BitmapImage& source) {
    std::shared_ptr<BitmapImage> reduced;
    const BitmapImage* image = source.withEightBitSamples(reduced);
    if (!image) return std::nullopt;
    auto describe = [image](png_image& png) {
        std::memset(&png, 0, sizeof png);
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(image->pixelsWide());
        png.height = static_cast<png_uint_32>(image->pixelsHigh());
        if (image->isColor())
            png.format = image->hasAlpha() ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
        else
            png.format = image->hasAlpha() ? PNG_FORMAT_GA : PNG_FORMAT_GRAY;
    };
    const auto stride = static_cast<png_int_32>(image->bytesPerRow());
    png_image png;
    describe(png);
    // Written once into room for the largest possible stream (at most 64 MB;
    // asking the library for the exact size first compresses twice). A
    // stream that needs more room is written again into the room it asks for.
    constexpr png_alloc_size_t kFirstRoom = png_alloc_size_t(64) << 20;
    png_alloc_size_t room = PNG_IMAGE_PNG_SIZE_MAX(png);
    if (room == 0 || room > kFirstRoom) room = kFirstRoom;
    Bytes out(room);
    png_alloc_size_t size = room;
    bool written = png_image_write_to_memory(&png, out.data(), &size, 0, image->bitmapData(), stride, nullptr);
    if (!written && size > room) {
        png_image_free(&png);
        describe(png);
        out.assign(size, 0);
        written = png_image_write_to_memory(&png, out.data(), &size, 0, image->bitmapData(), stride, nullptr);
    }
    if (!written) {
        png_image_free(&png);
        return std::nullopt;
    }
    png_image_free(&png);
    out.resize(size);
    if (out.size() < kEndOfHeader) return std::nullopt;
    const Bytes chunk = physicalSizeChunk(*image);
    out.insert(out.begin() + kEndOfHeader, chunk.begin(), chunk.end());
    return out;
}

std::shared_ptr<BitmapImage> decodePNG(const void* bytes, size_t length) {
    if (!looksLikePNG(bytes, length)) return nullptr;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes, length)) {
        png_image_free(&png);
        return nullptr;
    }
    const bool color = (png.format & PNG_FORMAT_FLAG_COLOR) != 0;
    const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = color ? (alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB) : (alpha ? PNG_FORMAT_GA : PNG_FORMAT_GRAY);
    if (png.width < 1 || png.height < 1 ||
        static_cast<int64_t>(png.width) * png.height > BitmapImage::kMaxPixels) {
        png_image_free(&png);
        return nullptr;
    }
    auto image = BitmapImage::create(static_cast<int>(png.width), static_cast<int>(png.height), 8,
                                     (color ? 3 : 1) + (alpha ? 1 : 0), alpha,
                                     color ? BitmapImage::ColorSpace::CalibratedRGB
                                           : BitmapImage::ColorSpace::CalibratedWhite);
    if (!image) {
        png_image_free(&png);
        return nullptr;
    }
    const auto stride = static_cast<png_int_32>(image->bytesPerRow());
    if (!png_image_finish_read(&png, nullptr, image->mutableBitmapData(), stride, nullptr)) {
        png_image_free(&png);
        return nullptr;
    }
    return image;
}

std::shared_ptr<BitmapImage> decode(const void* bytes, size_t length) {
    if (!bytes) return nullptr;
    if (looksLikePNG(bytes, length)) return decodePNG(bytes, length);
    if (looksLikeTIFF(bytes, length)) return decodeTIFF(bytes, length);
    return nullptr;
}

std::shared_ptr<BitmapImage> decodeFile(const std::filesystem::path& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > (1ull << 30)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    Bytes data(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) return nullptr;
    return decode(data);
}

} // namespace ImageIO

}  // namespace platform
