/*
 * Reads and writes TIFF images held in memory by giving libtiff a set of file procedures that work
 * on a MemoryFile. Both directions first ask whether the library can be loaded, then open a handle
 * through openMemory, which also silences libtiff's messages. Encoding sets the tags, writes the
 * rows, then the directory, and takes the bytes once the handle is closed. Decoding checks the
 * signature and the size, tries to read the rows unchanged, and otherwise has libtiff convert the
 * image to RGBA and packs that into grey or RGB samples. The MemoryFile has to outlive the handle,
 * which keeps its address.
 */
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/ImageIO/ImageIO.h"
#include "platform/Loading/LazyLibrary.h"

namespace platform {

namespace {

// libtiff (and the codecs it loads), opened by the first TIFF read or written.
platform::LazyLibrary tiffLibrary(AMBREL_SONAME_TIFF);

#define TIFFLIB(fn) AMBREL_LAZY_CALL(tiffLibrary, fn)

// A TIFF file in memory, read or grown by libtiff through the procedures below.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    // Borrowed from the caller and not copied, so the input has to stay in place until the handle
    // is closed.
    const uint8_t* readOnly = nullptr;
    size_t readLength = 0;
    toff_t position = 0;
    // Chooses the storage that size() and data() answer from: the owned vector when true, the
    // borrowed input when false.
    bool writing = false;

    size_t size() const { return writing ? bytes.size() : readLength; }
    const uint8_t* data() const { return writing ? bytes.data() : readOnly; }
};

// Gives fewer bytes than asked near the end: with 100 bytes and the position at 90, a request for
// 20 yields 10. The position may lie past the end after a seek, so it is compared first; otherwise
// the subtraction below would wrap.
tmsize_t readProc(thandle_t h, void* buffer, tmsize_t n) {
    auto* f = static_cast<MemoryFile*>(h);
    if (n < 0 || f->position >= f->size()) return 0;
    size_t count = std::min<size_t>(static_cast<size_t>(n), f->size() - f->position);
    std::memcpy(buffer, f->data() + f->position, count);
    f->position += count;
    return static_cast<tmsize_t>(count);
}

// Writes at the position, overwriting bytes already there and growing the vector only for what
// goes beyond its end, since libtiff goes back to fill in offsets. Returning 0 for a file that
// would pass 2 GiB makes libtiff see a failed write.
tmsize_t writeProc(thandle_t h, void* buffer, tmsize_t n) {
    auto* f = static_cast<MemoryFile*>(h);
    if (!f->writing || n < 0) return 0;
    size_t end = f->position + static_cast<size_t>(n);
    if (end > (1ull << 31)) return 0;
    if (end > f->bytes.size()) f->bytes.resize(end);
    std::memcpy(f->bytes.data() + f->position, buffer, static_cast<size_t>(n));
    f->position = end;
    return n;
}

// The offset is unsigned, so a step backwards arrives as a huge number and the sum wraps to the
// right place: position 10 with offset -4 gives 6. From position 2 the same step wraps to a value
// far above the limit and is refused.
toff_t seekProc(thandle_t h, toff_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(h);
    toff_t base = whence == SEEK_CUR ? f->position : whence == SEEK_END ? f->size() : 0;
    toff_t target = base + offset;
    if (target > (1ull << 31)) return static_cast<toff_t>(-1);
    // Keeps the position within the vector while writing; a gap left by seeking ahead is filled
    // with zeros.
    if (f->writing && target > f->bytes.size()) f->bytes.resize(target);
    f->position = target;
    return target;
}

// Nothing to release: the MemoryFile belongs to the function that opened the handle.
int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t h) { return static_cast<MemoryFile*>(h)->size(); }
// Answering 0 declines memory mapping, so libtiff fetches its data through readProc.
int mapProc(thandle_t, void**, toff_t*) { return 0; }
void unmapProc(thandle_t, void*, toff_t) {}

// The handlers are global to libtiff, so they are set a single time, before the first handle is
// opened, and stay off for other users of the library in this process.
void quietLibTIFF() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFLIB(TIFFSetErrorHandler)(nullptr);
        TIFFLIB(TIFFSetWarningHandler)(nullptr);
    });
}

TIFF* openMemory(MemoryFile& file, const char* mode) {
    quietLibTIFF();
    TIFFOpenOptions* options = TIFFLIB(TIFFOpenOptionsAlloc)();
    // No single allocation of the decoder beyond what the largest image needs.
    TIFFLIB(TIFFOpenOptionsSetMaxSingleMemAlloc)(options, static_cast<tmsize_t>(BitmapImage::kMaxPixels) * 4);
    TIFF* tif = TIFFLIB(TIFFClientOpenExt)("memory", mode, &file, readProc, writeProc, seekProc, closeProc, sizeProc,
                                  mapProc, unmapProc, options);
    TIFFLIB(TIFFOpenOptionsFree)(options);
    return tif;
}

// Undoes the multiplication by alpha, rounding to nearest: value 64 at alpha 128 gives (16320 +
// 64) / 128 = 128. A value larger than its alpha would exceed 255 and is clamped; alpha 0 has no
// colour to recover and gives 0.
uint8_t unpremultiply(uint8_t value, uint8_t alpha) {
    if (alpha == 0) return 0;
    return static_cast<uint8_t>(std::min(255, (value * 255 + alpha / 2) / alpha));
}


// 8-bit meshed grey or RGB strips (what encodeTIFF writes) are read as they
// are, so that unassociated alpha keeps its colours exactly; none for
// anything else, which goes through libtiff's RGBA reader.
std::shared_ptr<BitmapImage> readPlainScanlines(TIFF* tif, uint32_t width, uint32_t height, uint16_t spp,
                                                uint16_t photometric, bool alpha) {
    uint16_t bits = 0, planar = PLANARCONFIG_CONTIG, sampleFormat = SAMPLEFORMAT_UINT;
    TIFFLIB(TIFFGetFieldDefaulted)(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFLIB(TIFFGetFieldDefaulted)(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFLIB(TIFFGetFieldDefaulted)(tif, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK && spp == (alpha ? 2 : 1);
    const bool rgb = photometric == PHOTOMETRIC_RGB && spp == (alpha ? 4 : 3);
    // The scanline size has to equal the bytes of one row of samples, as libtiff writes that many
    // straight into the image's row: 400 for 100 pixels of RGB with alpha.
    if (bits != 8 || planar != PLANARCONFIG_CONTIG || sampleFormat != SAMPLEFORMAT_UINT || TIFFLIB(TIFFIsTiled)(tif) ||
        !(grey || rgb) || TIFFLIB(TIFFScanlineSize)(tif) != static_cast<tmsize_t>(width) * spp)
        return nullptr;
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    TIFFLIB(TIFFGetFieldDefaulted)(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    // Colours already multiplied by alpha are left to the RGBA reader.
    if (alpha && (!extraTypes || extraTypes[0] != EXTRASAMPLE_UNASSALPHA)) return nullptr;
    auto image = BitmapImage::create(static_cast<int>(width), static_cast<int>(height), 8, spp, alpha,
                                     grey ? BitmapImage::ColorSpace::CalibratedWhite
                                          : BitmapImage::ColorSpace::CalibratedRGB);
    if (!image) return nullptr;
    for (uint32_t y = 0; y < height; ++y)
        if (TIFFLIB(TIFFReadScanline)(tif, image->mutableRow(static_cast<int>(y)), y, 0) != 1) return nullptr;
    return image;
}

} // namespace

namespace ImageIO {

bool looksLikeTIFF(const void* bytes, size_t length) {
    if (length < 4) return false;
    const auto* b = static_cast<const uint8_t*>(bytes);
    return (b[0] == 'I' && b[1] == 'I' && (b[2] == 42 || b[2] == 43) && b[3] == 0) ||
           (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && (b[3] == 42 || b[3] == 43));
}

std::optional<Bytes> encodeTIFF(const BitmapImage& source, TIFFCompression compression) {
    if (!tiffLibrary.available()) return std::nullopt;
    std::shared_ptr<BitmapImage> reduced;
    const BitmapImage* image = source.withEightBitSamples(reduced);
    if (!image) return std::nullopt;
    MemoryFile file;
    file.writing = true;
    TIFF* tif = openMemory(file, "w");
    if (!tif) return std::nullopt;
    const int spp = image->samplesPerPixel();
    TIFFLIB(TIFFSetField)(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image->pixelsWide()));
    TIFFLIB(TIFFSetField)(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image->pixelsHigh()));
    TIFFLIB(TIFFSetField)(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFLIB(TIFFSetField)(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFLIB(TIFFSetField)(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFLIB(TIFFSetField)(tif, TIFFTAG_PHOTOMETRIC, image->isColor() ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFLIB(TIFFSetField)(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (image->hasAlpha()) {
        uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFLIB(TIFFSetField)(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    TIFFLIB(TIFFSetField)(tif, TIFFTAG_COMPRESSION, compression == TIFFCompression::LZW ? COMPRESSION_LZW : COMPRESSION_NONE);
    // The default strip size is worked out from the row size and the compression, so it has to
    // come after those tags.
    TIFFLIB(TIFFSetField)(tif, TIFFTAG_ROWSPERSTRIP, TIFFLIB(TIFFDefaultStripSize)(tif, 0));
    TIFFLIB(TIFFSetField)(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFLIB(TIFFSetField)(tif, TIFFTAG_XRESOLUTION, static_cast<float>(pixelsPerInch(source.pixelsWide(), source.pointWidth())));
    TIFFLIB(TIFFSetField)(tif, TIFFTAG_YRESOLUTION, static_cast<float>(pixelsPerInch(source.pixelsHigh(), source.pointHeight())));
    bool ok = true;
    for (int y = 0; y < image->pixelsHigh() && ok; ++y)
        ok = TIFFLIB(TIFFWriteScanline)(tif, const_cast<uint8_t*>(image->row(y)), static_cast<uint32_t>(y), 0) == 1;
    ok = ok && TIFFLIB(TIFFWriteDirectory)(tif) == 1;
    // Closed on failure too, and before the bytes are taken, because libtiff may still write
    // through the MemoryFile until then.
    TIFFLIB(TIFFClose)(tif);
    if (!ok) return std::nullopt;
    return std::move(file.bytes);
}

std::shared_ptr<BitmapImage> decodeTIFF(const void* bytes, size_t length) {
    if (!tiffLibrary.available()) return nullptr;
    if (!bytes || !looksLikeTIFF(bytes, length)) return nullptr;
    MemoryFile file;
    file.readOnly = static_cast<const uint8_t*>(bytes);
    file.readLength = length;
    TIFF* tif = openMemory(file, "rm");
    if (!tif) return nullptr;
    uint32_t width = 0, height = 0;
    uint16_t spp = 1, extraCount = 0, photometric = PHOTOMETRIC_RGB;
    uint16_t* extraTypes = nullptr;
    TIFFLIB(TIFFGetField)(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFLIB(TIFFGetField)(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFLIB(TIFFGetFieldDefaulted)(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFLIB(TIFFGetFieldDefaulted)(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFLIB(TIFFGetFieldDefaulted)(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    char message[1024];
    // A missing width or height tag leaves 0 and is refused here. The product is taken in 64 bits,
    // as 65536 by 65536 would wrap to 0 in 32.
    if (width < 1 || height < 1 || static_cast<int64_t>(width) * height > BitmapImage::kMaxPixels ||
        !TIFFLIB(TIFFRGBAImageOK)(tif, message)) {
        TIFFLIB(TIFFClose)(tif);
        return nullptr;
    }
    const bool alpha = extraCount > 0;
    if (auto exact = readPlainScanlines(tif, width, height, spp, photometric, alpha)) {
        TIFFLIB(TIFFClose)(tif);
        return exact;
    }
    // Worked out before the handle is closed, since extraTypes points into memory that libtiff
    // owns.
    const bool unassociated = alpha && extraTypes && extraTypes[0] == EXTRASAMPLE_UNASSALPHA;
    const bool grey = (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) &&
                      spp - extraCount == 1;
    std::vector<uint32_t> raster;
    try {
        raster.resize(static_cast<size_t>(width) * height);
    } catch (const std::bad_alloc&) {
        TIFFLIB(TIFFClose)(tif);
        return nullptr;
    }
    // Asks for the top row first, so raster row y is image row y; libtiff's plain RGBA call starts
    // at the bottom.
    int ok = TIFFLIB(TIFFReadRGBAImageOriented)(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0);
    TIFFLIB(TIFFClose)(tif);
    if (!ok) return nullptr;
    auto image = BitmapImage::create(static_cast<int>(width), static_cast<int>(height), 8,
                                     (grey ? 1 : 3) + (alpha ? 1 : 0), alpha,
                                     grey ? BitmapImage::ColorSpace::CalibratedWhite
                                          : BitmapImage::ColorSpace::CalibratedRGB);
    if (!image) return nullptr;
    const int spp8 = image->samplesPerPixel();
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* out = image->mutableRow(static_cast<int>(y));
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t p = raster[static_cast<size_t>(y) * width + x];
            uint8_t a = static_cast<uint8_t>(TIFFGetA(p));
            uint8_t c[3] = {static_cast<uint8_t>(TIFFGetR(p)), static_cast<uint8_t>(TIFFGetG(p)),
                            static_cast<uint8_t>(TIFFGetB(p))};
            // The RGBA reader multiplies unassociated colours by their alpha, so that is undone
            // here, with some rounding loss at low alpha.
            if (unassociated)
                for (auto& v : c) v = unpremultiply(v, a);
            uint8_t* px = out + x * spp8;
            if (grey) {
                // The reader repeats a grey value in red, green and blue, so one of them is
                // enough.
                px[0] = c[0];
            } else {
                px[0] = c[0];
                px[1] = c[1];
                px[2] = c[2];
            }
            // Alpha is the last sample: index 1 for grey, 3 for RGB.
            if (alpha) px[spp8 - 1] = a;
        }
    }
    return image;
}

} // namespace ImageIO

}  // namespace platform
