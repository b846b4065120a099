#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <vector>

#include "platform/ImageIO/ImageIO.h"
#include "platform/ImageIO/PNGBands.h"

namespace platform {

namespace {

// Graphs are flat colours and smooth ramps: the "up" filter with fast
// deflate makes files about half again as large as the library's
// thorough default in a fifth of the time, and keeps ramps small (no
// filter at all makes them hundreds of times larger).
constexpr int kDeflateLevel = 2;

struct PNGSink {
    ImageIO::Bytes* out = nullptr;
    bool failed = false;
    // What the library said when it gave up, and the warning before it:
    // faults in the header are told as warnings, then the error names only
    // the header. Plain arrays, as they are filled while the library may
    // jump away.
    char error[200] = {};
    char warning[200] = {};
};

void keepText(char (&into)[200], png_const_charp text) {
    std::snprintf(into, sizeof into, "%s", text ? text : "");
}

void writeToSink(png_structp png, png_bytep data, size_t length) {
    auto* sink = static_cast<PNGSink*>(png_get_io_ptr(png));
    if (sink->failed) return;
    try {
        sink->out->insert(sink->out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        // Noted and checked after the write: unwinding through the
        // library is not safe.
        sink->failed = true;
    }
}

void flushSink(png_structp) {}

[[noreturn]] void stopOnError(png_structp png, png_const_charp message) {
    keepText(static_cast<PNGSink*>(png_get_error_ptr(png))->error, message);
    png_longjmp(png, 1);
}

void keepWarning(png_structp png, png_const_charp message) {
    keepText(static_cast<PNGSink*>(png_get_error_ptr(png))->warning, message);
}

std::string reasonOf(const PNGSink& sink) {
    if (sink.failed) return "there is not enough memory for the PNG data";
    std::string said = sink.error[0] ? sink.error : "it stopped without saying why";
    if (sink.warning[0]) said += " (" + std::string(sink.warning) + ")";
    return "the PNG encoder failed: " + said;
}

uint32_t pixelsPerMetre(double perInch) { return static_cast<uint32_t>(std::lround(perInch / 0.0254)); }

int colorTypeOf(const BitmapImage& image) {
    if (image.isColor()) return image.hasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    return image.hasAlpha() ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY;
}

// Everything the library may jump out of is set up by the caller, so no
// object with a destructor lives between setjmp and the jump.
bool writePNG(const BitmapImage& image, png_bytep* rows, PNGSink& sink) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, stopOnError, keepWarning);
    if (!png) {
        keepText(sink.error, "there is not enough memory to start it");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, writeToSink, flushSink);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.pixelsWide()), static_cast<png_uint_32>(image.pixelsHigh()),
                 8, colorTypeOf(image), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_pHYs(png, info, pixelsPerMetre(ImageIO::pixelsPerInch(image.pixelsWide(), image.pointWidth())),
                 pixelsPerMetre(ImageIO::pixelsPerInch(image.pixelsHigh(), image.pointHeight())), PNG_RESOLUTION_METER);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, kDeflateLevel);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return !sink.failed;
}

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

std::optional<Bytes> encodePNG(const BitmapImage& source, std::string* why) {
    const auto noMemory = [why] {
        if (why) *why = "there is not enough memory for the PNG data";
        return std::nullopt;
    };
    std::shared_ptr<BitmapImage> reduced;
    const BitmapImage* image = source.withEightBitSamples(reduced);
    if (!image) return noMemory();
    try {
        // Large images are deflated in bands at once; the rest, and what
        // the bands leave (one processor, a width libpng refuses), by libpng.
        if (auto banded = detail::encodePNGInBands(
                *image, colorTypeOf(*image), kDeflateLevel,
                pixelsPerMetre(ImageIO::pixelsPerInch(image->pixelsWide(), image->pointWidth())),
                pixelsPerMetre(ImageIO::pixelsPerInch(image->pixelsHigh(), image->pointHeight()))))
            return banded;
        std::vector<png_bytep> rows(static_cast<size_t>(image->pixelsHigh()));
        for (int y = 0; y < image->pixelsHigh(); ++y) rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image->row(y));
        Bytes out;
        // Room for a quarter of the raw pixels: most graphs fit, so the
        // stream is seldom copied while it grows.
        out.reserve(static_cast<size_t>(image->bytesPerPlane() / 4 + 1024));
        PNGSink sink;
        sink.out = &out;
        if (!writePNG(*image, rows.data(), sink)) {
            if (why) *why = reasonOf(sink);
            return std::nullopt;
        }
        return out;
    } catch (const std::bad_alloc&) {
        return noMemory();
    }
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
    if (looksLikeJPEG(bytes, length)) return decodeJPEG(bytes, length);
    return decodeJPEG2000(bytes, length);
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
