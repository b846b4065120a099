#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/ImageIO/ImageIO.h"

namespace platform {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return; we jump back to the encoder (no C++ objects live in between).
struct JPEGErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void jumpOnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<JPEGErrorManager*>(info->err);
    std::longjmp(manager->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

// Compresses rows that are already in the colour form the encoder was set
// up with; false on any libjpeg failure. Plain C data only past setjmp.
bool compress(const uint8_t* pixels, int64_t bytesPerRow, int width, int height, int components, int quality,
              int dotsPerInchX, int dotsPerInchY, unsigned char** out, unsigned long* outSize) {
    jpeg_compress_struct info;
    JPEGErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpOnError;
    errors.base.output_message = ignoreMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.write_JFIF_header = TRUE;
    info.density_unit = 1;  // dots per inch
    info.X_density = static_cast<UINT16>(dotsPerInchX);
    info.Y_density = static_cast<UINT16>(dotsPerInchY);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + static_cast<int64_t>(info.next_scanline) * bytesPerRow);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

int densityFor(int pixels, double points) {
    const double dpi = ImageIO::pixelsPerInch(pixels, points);
    return static_cast<int>(std::clamp(std::lround(dpi), 1L, 65535L));
}

} // namespace

namespace ImageIO {

std::optional<Bytes> encodeJPEG(const BitmapImage& source, double quality) {
    // JPEG keeps no alpha: transparent parts are put on white first.
    auto flat = source.opaqueCopyOnWhite();
    if (!flat) return std::nullopt;
    const double q = std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 1.0;
    const int libjpegQuality = std::max(1, static_cast<int>(std::lround(q * 100)));
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = compress(flat->bitmapData(), flat->bytesPerRow(), flat->pixelsWide(), flat->pixelsHigh(),
                             flat->samplesPerPixel(), libjpegQuality,
                             densityFor(source.pixelsWide(), source.pointWidth()),
                             densityFor(source.pixelsHigh(), source.pointHeight()), &buffer, &size);
    std::optional<Bytes> result;
    if (ok && buffer && size > 0) result = Bytes(buffer, buffer + size);
    std::free(buffer);
    return result;
}

bool looksLikeJPEG(const void* bytes, size_t length) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    return length >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

} // namespace ImageIO

}  // namespace platform
