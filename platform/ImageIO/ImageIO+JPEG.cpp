#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/ImageIO/ImageIO.h"
#include "platform/Loading/LazyLibrary.h"

namespace platform {

namespace {

// libjpeg, opened by the first JPEG read or written.
platform::LazyLibrary jpegLibrary(AMBREL_SONAME_JPEG);

#define JPEG(fn) AMBREL_LAZY_CALL(jpegLibrary, fn)

// libjpeg reports a fatal error by calling error_exit, which must not
// return; we keep its message and jump back to the encoder (no C++ objects
// live in between).
struct JPEGErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpOnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<JPEGErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

// The compressed stream, in a block of our own: libjpeg's memory
// destination frees its first block when it grows and leaves the caller's
// pointer on it, so after a failed growth the caller cannot tell what to
// free. This one keeps the block it has until the caller frees it.
struct JPEGSink {
    jpeg_destination_mgr base;
    unsigned char* data = nullptr;
    size_t capacity = 0;
    size_t size = 0;
};

constexpr size_t kFirstSinkBlock = size_t(64) << 10;

JPEGSink& sinkOf(j_compress_ptr info) { return *reinterpret_cast<JPEGSink*>(info->dest); }

void startSink(j_compress_ptr info) {
    JPEGSink& sink = sinkOf(info);
    if (!sink.data) {
        sink.data = static_cast<unsigned char*>(std::malloc(kFirstSinkBlock));
        if (!sink.data) ERREXIT1(info, JERR_OUT_OF_MEMORY, 10);
        sink.capacity = kFirstSinkBlock;
    }
    sink.base.next_output_byte = sink.data;
    sink.base.free_in_buffer = sink.capacity;
}

// Called when the block is full: it doubles, or the library stops with
// its out-of-memory message (the old block stays the sink's).
boolean growSink(j_compress_ptr info) {
    JPEGSink& sink = sinkOf(info);
    const size_t grown = sink.capacity * 2;
    auto* larger = grown > sink.capacity ? static_cast<unsigned char*>(std::realloc(sink.data, grown)) : nullptr;
    if (!larger) ERREXIT1(info, JERR_OUT_OF_MEMORY, 10);
    sink.data = larger;
    sink.base.next_output_byte = larger + sink.capacity;
    sink.base.free_in_buffer = grown - sink.capacity;
    sink.capacity = grown;
    return TRUE;
}

void finishSink(j_compress_ptr info) {
    JPEGSink& sink = sinkOf(info);
    sink.size = sink.capacity - sink.base.free_in_buffer;
}

// Compresses rows that are already in the colour form the encoder was set
// up with; false on any libjpeg failure, with the library's message in
// `said`. Plain C data only past setjmp.
bool compress(const uint8_t* pixels, int64_t bytesPerRow, int width, int height, int components, int quality,
              int dotsPerInchX, int dotsPerInchY, JPEGSink& sink, char (&said)[JMSG_LENGTH_MAX]) {
    jpeg_compress_struct info;
    JPEGErrorManager errors;
    errors.message[0] = 0;
    info.err = JPEG(jpeg_std_error)(&errors.base);
    errors.base.error_exit = jumpOnError;
    errors.base.output_message = ignoreMessage;
    if (setjmp(errors.jump)) {
        std::memcpy(said, errors.message, sizeof said);
        JPEG(jpeg_destroy_compress)(&info);
        return false;
    }
    JPEG(jpeg_CreateCompress)(&info, JPEG_LIB_VERSION, sizeof(struct jpeg_compress_struct));
    sink.base.init_destination = startSink;
    sink.base.empty_output_buffer = growSink;
    sink.base.term_destination = finishSink;
    info.dest = &sink.base;
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    JPEG(jpeg_set_defaults)(&info);
    JPEG(jpeg_set_quality)(&info, quality, TRUE);
    info.write_JFIF_header = TRUE;
    info.density_unit = 1;  // dots per inch
    info.X_density = static_cast<UINT16>(dotsPerInchX);
    info.Y_density = static_cast<UINT16>(dotsPerInchY);
    JPEG(jpeg_start_compress)(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + static_cast<int64_t>(info.next_scanline) * bytesPerRow);
        JPEG(jpeg_write_scanlines)(&info, &row, 1);
    }
    JPEG(jpeg_finish_compress)(&info);
    JPEG(jpeg_destroy_compress)(&info);
    return true;
}

int densityFor(int pixels, double points) {
    const double dpi = ImageIO::pixelsPerInch(pixels, points);
    return static_cast<int>(std::clamp(std::lround(dpi), 1L, 65535L));
}

// Decoding: the state that must outlive each setjmp-protected step.
struct JPEGDecoder {
    jpeg_decompress_struct info;
    JPEGErrorManager errors;
    jpeg_progress_mgr progress;
    bool created = false;
};

// A progressive file of very many scans costs a pass each: refused.
constexpr int kMaximumScans = 1000;

void watchScans(j_common_ptr info) {
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (d->is_decompressor && d->input_scan_number > kMaximumScans) info->err->error_exit(info);
}

// Reads the header and chooses the output colours: grey, CMYK (converted
// row by row) or RGB. False on any libjpeg failure.
bool readJPEGHeader(JPEGDecoder& d, const uint8_t* bytes, size_t length) {
    d.info.err = JPEG(jpeg_std_error)(&d.errors.base);
    d.errors.base.error_exit = jumpOnError;
    d.errors.base.output_message = ignoreMessage;
    if (setjmp(d.errors.jump)) return false;
    JPEG(jpeg_CreateDecompress)(&d.info, JPEG_LIB_VERSION, sizeof(struct jpeg_decompress_struct));
    d.created = true;
    d.progress.progress_monitor = watchScans;
    d.info.progress = &d.progress;
    JPEG(jpeg_mem_src)(&d.info, bytes, static_cast<unsigned long>(length));
    if (JPEG(jpeg_read_header)(&d.info, TRUE) != JPEG_HEADER_OK) return false;
    const J_COLOR_SPACE in = d.info.jpeg_color_space;
    d.info.out_color_space = in == JCS_GRAYSCALE ? JCS_GRAYSCALE : in == JCS_CMYK || in == JCS_YCCK ? JCS_CMYK : JCS_RGB;
    JPEG(jpeg_calc_output_dimensions)(&d.info);
    return true;
}

// Decodes into rows of `bytesPerRow` bytes; a CMYK file goes through the
// scratch row and is converted to RGB. A warning (a truncated or damaged
// stream, which libjpeg would fill with grey) counts as a failure.
bool readJPEGPixels(JPEGDecoder& d, uint8_t* pixels, int64_t bytesPerRow, uint8_t* scratch) {
    if (setjmp(d.errors.jump)) return false;
    JPEG(jpeg_start_decompress)(&d.info);
    const bool cmyk = d.info.out_color_space == JCS_CMYK;
    // Adobe writes CMYK inverted.
    const bool inverted = d.info.saw_Adobe_marker;
    while (d.info.output_scanline < d.info.output_height) {
        uint8_t* target = pixels + static_cast<int64_t>(d.info.output_scanline) * bytesPerRow;
        JSAMPROW row = cmyk ? scratch : target;
        if (JPEG(jpeg_read_scanlines)(&d.info, &row, 1) != 1) return false;
        if (!cmyk) continue;
        for (JDIMENSION x = 0; x < d.info.output_width; ++x) {
            const uint8_t* k = scratch + 4 * x;
            for (int c = 0; c < 3; ++c) {
                const int ink = inverted ? k[c] : 255 - k[c], black = inverted ? k[3] : 255 - k[3];
                target[3 * x + static_cast<JDIMENSION>(c)] = static_cast<uint8_t>(ink * black / 255);
            }
        }
    }
    JPEG(jpeg_finish_decompress)(&d.info);
    return d.errors.base.num_warnings == 0;
}

// Points from the JFIF density: dots per inch (1) or per centimetre (2); none: the pixels.
double pointsFor(int pixels, int unit, unsigned density) {
    if (density == 0 || (unit != 1 && unit != 2)) return pixels;
    const double dpi = unit == 1 ? density : density * 2.54;
    return pixels * 72.0 / dpi;
}

} // namespace

namespace ImageIO {

std::optional<Bytes> encodeJPEG(const BitmapImage& source, double quality, std::string* why) {
    const auto fail = [why](const std::string& reason) {
        if (why) *why = reason;
        return std::nullopt;
    };
    const char* const noMemory = "there is not enough memory for the JPEG data";
    if (std::string missing; !jpegLibrary.available(&missing)) return fail(missing);
    // JPEG keeps no alpha: transparent parts are put on white first.
    auto flat = source.opaqueCopyOnWhite();
    if (!flat) return fail(noMemory);
    const double q = std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 1.0;
    const int libjpegQuality = std::max(1, static_cast<int>(std::lround(q * 100)));
    JPEGSink sink;
    char said[JMSG_LENGTH_MAX] = {};
    const bool ok = compress(flat->bitmapData(), flat->bytesPerRow(), flat->pixelsWide(), flat->pixelsHigh(),
                             flat->samplesPerPixel(), libjpegQuality,
                             densityFor(source.pixelsWide(), source.pointWidth()),
                             densityFor(source.pixelsHigh(), source.pointHeight()), sink, said);
    std::optional<Bytes> result;
    try {
        if (ok && sink.size > 0) result = Bytes(sink.data, sink.data + sink.size);
    } catch (const std::bad_alloc&) {
        std::free(sink.data);
        return fail(noMemory);
    }
    std::free(sink.data);
    if (!result) return fail("the JPEG encoder failed: " + std::string(said[0] ? said : "it made no data"));
    return result;
}

std::shared_ptr<BitmapImage> decodeJPEG(const void* bytes, size_t length) {
    if (!jpegLibrary.available()) return nullptr;
    if (!bytes || !looksLikeJPEG(bytes, length)) return nullptr;
    JPEGDecoder d;
    std::shared_ptr<BitmapImage> image;
    if (readJPEGHeader(d, static_cast<const uint8_t*>(bytes), length)) {
        const auto w = static_cast<int64_t>(d.info.output_width), h = static_cast<int64_t>(d.info.output_height);
        // The pixel limit is checked before anything is allocated.
        if (w >= 1 && h >= 1 && w <= INT32_MAX && h <= INT32_MAX && w * h <= BitmapImage::kMaxPixels) {
            const bool grey = d.info.out_color_space == JCS_GRAYSCALE;
            image = BitmapImage::create(static_cast<int>(w), static_cast<int>(h), 8, grey ? 1 : 3, false,
                                        grey ? BitmapImage::ColorSpace::CalibratedWhite
                                             : BitmapImage::ColorSpace::CalibratedRGB);
            std::vector<uint8_t> scratch(d.info.out_color_space == JCS_CMYK ? static_cast<size_t>(4 * w) : 0);
            if (image && !readJPEGPixels(d, image->mutableBitmapData(), image->bytesPerRow(), scratch.data()))
                image.reset();
            if (image)
                image->setSize(pointsFor(image->pixelsWide(), d.info.density_unit, d.info.X_density),
                               pointsFor(image->pixelsHigh(), d.info.density_unit, d.info.Y_density));
        }
    }
    if (d.created) JPEG(jpeg_destroy_decompress)(&d.info);
    return image;
}

bool looksLikeJPEG(const void* bytes, size_t length) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    return length >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

} // namespace ImageIO

}  // namespace platform
