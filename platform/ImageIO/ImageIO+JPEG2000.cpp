/*
 * Writes bitmaps as JP2 files and reads JP2 files or bare codestreams, with OpenJPEG doing the
 * coding. For writing, the image is brought to 8 bits, split into one plane per sample and encoded
 * into a GrowingBuffer. For reading, the signature picks the codec, the header's sizes are checked
 * before any sample is decoded, and bitmapOf() then turns the planes into a bitmap. The stream
 * procedures share one position per buffer, which reads, writes, skips and seeks all move. Both
 * entry points make sure the library is available before their first call into it.
 */
#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/ImageIO/ImageIO.h"
#include "platform/Loading/LazyLibrary.h"

namespace platform {

namespace {

// OpenJPEG, opened by the first JPEG 2000 read or written.
platform::LazyLibrary openjpegLibrary(AMBREL_SONAME_OPENJPEG);

#define OPJ(fn) AMBREL_LAZY_CALL(openjpegLibrary, fn)

// The JP2 file grows in memory through these stream procedures.
struct GrowingBuffer {
    ImageIO::Bytes bytes;
    // May lie before the end after a seek back, or past it after a skip forward.
    size_t position = 0;
};

// Writes at the current position, so bytes written after a seek back replace the old ones and the
// block keeps its length.
OPJ_SIZE_T writeProc(void* buffer, OPJ_SIZE_T n, void* data) {
    auto* out = static_cast<GrowingBuffer*>(data);
    const size_t end = out->position + n;
    // Output stops at 2 GiB; the all-ones value is how a stream procedure reports failure.
    if (end > (size_t(1) << 31)) return static_cast<OPJ_SIZE_T>(-1);
    try {
        if (end > out->bytes.size()) out->bytes.resize(end);
    } catch (...) {
        // An exception must not travel through the C library's frames, so running out of memory
        // becomes a failed write.
        return static_cast<OPJ_SIZE_T>(-1);
    }
    std::memcpy(out->bytes.data() + out->position, buffer, n);
    out->position = end;
    return n;
}

// Moves the position without touching the bytes. After a skip past the end, the next write fills
// the gap with zeros, because resize() clears what it adds.
OPJ_OFF_T skipProc(OPJ_OFF_T n, void* data) {
    auto* out = static_cast<GrowingBuffer*>(data);
    if (n < 0 && static_cast<size_t>(-n) > out->position) return -1;
    out->position = static_cast<size_t>(static_cast<OPJ_OFF_T>(out->position) + n);
    return n;
}

OPJ_BOOL seekProc(OPJ_OFF_T n, void* data) {
    auto* out = static_cast<GrowingBuffer*>(data);
    if (n < 0) return OPJ_FALSE;
    out->position = static_cast<size_t>(n);
    return OPJ_TRUE;
}

// Drops the library's messages; failures are noticed through the return values alone.
void quiet(const char*, void*) {}

struct ImageDeleter {
    void operator()(opj_image_t* image) const { OPJ(opj_image_destroy)(image); }
};
struct CodecDeleter {
    void operator()(opj_codec_t* codec) const { OPJ(opj_destroy_codec)(codec); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* stream) const { OPJ(opj_stream_destroy)(stream); }
};

// The image's samples as openjpeg components (8-bit, unsigned, alpha last).
std::unique_ptr<opj_image_t, ImageDeleter> componentsOf(const BitmapImage& image) {
    const int count = image.samplesPerPixel();
    const int w = image.pixelsWide(), h = image.pixelsHigh();
    // Four entries are enough because BitmapImage::create() allows no more than four samples.
    opj_image_cmptparm_t parameters[4];
    std::memset(parameters, 0, sizeof parameters);
    for (int i = 0; i < count; ++i) {
        parameters[i].dx = parameters[i].dy = 1;
        parameters[i].w = static_cast<OPJ_UINT32>(w);
        parameters[i].h = static_cast<OPJ_UINT32>(h);
        parameters[i].prec = 8;
        parameters[i].sgnd = 0;
    }
    const OPJ_COLOR_SPACE space = image.isColor() ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY;
    std::unique_ptr<opj_image_t, ImageDeleter> out(
        OPJ(opj_image_create)(static_cast<OPJ_UINT32>(count), parameters, space));
    if (!out) return nullptr;
    // The image area on the reference grid is set by hand. With dx and dy at 1 it is exactly as
    // large as each component.
    out->x0 = out->y0 = 0;
    out->x1 = static_cast<OPJ_UINT32>(w);
    out->y1 = static_cast<OPJ_UINT32>(h);
    // Marks the last component as opacity, so that it is not taken for a colour.
    if (image.hasAlpha()) out->comps[count - 1].alpha = 1;
    // Splits the meshed rows into planes: in RGBA, the blue of pixel 5 is byte 5 * 4 + 2 = 22 of
    // its row. One byte is read per sample, so the image must already have 8-bit samples.
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = image.row(y);
        for (int x = 0; x < w; ++x)
            for (int i = 0; i < count; ++i)
                out->comps[i].data[static_cast<size_t>(y) * w + x] = row[x * count + i];
    }
    return out;
}

// The file is read from memory through these stream procedures.
struct ReadBuffer {
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    size_t position = 0;
};

OPJ_SIZE_T readProc(void* buffer, OPJ_SIZE_T n, void* data) {
    auto* in = static_cast<ReadBuffer*>(data);
    // The end of the data is reported as all ones, not as a count of 0.
    if (in->position >= in->length) return static_cast<OPJ_SIZE_T>(-1);
    // The last read may be short: with 100 bytes, position 90 and n = 64, it delivers 10.
    const size_t count = std::min<size_t>(n, in->length - in->position);
    std::memcpy(buffer, in->bytes + in->position, count);
    in->position += count;
    return count;
}

// Going back past the start fails and leaves the position alone. Going forward stops at the end
// and answers the distance really moved: 50 asked with 10 left gives 10.
OPJ_OFF_T readSkipProc(OPJ_OFF_T n, void* data) {
    auto* in = static_cast<ReadBuffer*>(data);
    if (n < 0) {
        if (static_cast<size_t>(-n) > in->position) return -1;
        in->position -= static_cast<size_t>(-n);
        return n;
    }
    const size_t room = in->length - std::min(in->position, in->length);
    const size_t step = std::min(static_cast<size_t>(n), room);
    in->position += step;
    return static_cast<OPJ_OFF_T>(step);
}

OPJ_BOOL readSeekProc(OPJ_OFF_T n, void* data) {
    auto* in = static_cast<ReadBuffer*>(data);
    // Seeking to exactly the length is allowed; the next read then reports the end.
    if (n < 0 || static_cast<uint64_t>(n) > in->length) return OPJ_FALSE;
    in->position = static_cast<size_t>(n);
    return OPJ_TRUE;
}

bool looksLikeCodestream(const void* bytes, size_t length) {
    static const uint8_t signature[4] = {0xFF, 0x4F, 0xFF, 0x51};
    return length >= 4 && std::memcmp(bytes, signature, 4) == 0;
}

// A component sample reduced to 8 bits: signed samples are moved up by half
// their range, wider ones scaled, narrower ones stretched.
uint8_t eightBits(const opj_image_comp_t& c, OPJ_INT32 v) {
    // The precision must be 1 to 16: at 0 the largest value would be 0 and the division below
    // would fail. usableComponents() has checked this by the time samples are read.
    const int64_t top = (int64_t(1) << c.prec) - 1;
    int64_t u = int64_t(v) + (c.sgnd ? (int64_t(1) << (c.prec - 1)) : 0);
    // Lossy decoding can overshoot the nominal range, so the value is clamped before scaling.
    u = std::clamp<int64_t>(u, 0, top);
    // Rounded scaling: 2048 of 12 bits gives (522240 + 2047) / 4095 = 128, 7 of 4 bits gives 119,
    // and a set 1-bit sample gives 255.
    return static_cast<uint8_t>((u * 255 + top / 2) / top);
}

// The sample of component c under pixel (x, y) of the image grid; a
// subsampled component is read at the sample that covers the pixel.
OPJ_INT32 sampleAt(const opj_image_t& image, const opj_image_comp_t& c, uint32_t x, uint32_t y) {
    // Summed in 64 bits, since the grid origin plus the offset may not fit in 32.
    const uint64_t gx = uint64_t(image.x0) + x, gy = uint64_t(image.y0) + y;
    uint64_t cx = (gx + c.dx - 1) / c.dx, cy = (gy + c.dy - 1) / c.dy;
    const uint64_t ox = c.x0, oy = c.y0;
    // The planes start at the component's own origin, so it is subtracted; a position before it
    // counts as 0.
    cx = cx > ox ? cx - ox : 0;
    cy = cy > oy ? cy - oy : 0;
    // Held at the last column and, below, the last row, so the index stays inside the plane. This
    // needs a width and height of at least 1, or the subtraction would wrap.
    cx = std::min<uint64_t>(cx, c.w - 1);
    cy = std::min<uint64_t>(cy, c.h - 1);
    return c.data[cy * c.w + cx];
}

// Whether the decoded components can be read as grey, grey and alpha, RGB
// or RGB and alpha: 1 to 4 components with data, 1 to 16 bits each.
bool usableComponents(const opj_image_t& image) {
    if (image.numcomps < 1 || image.numcomps > 4 || !image.comps) return false;
    // These may have four components too, and would otherwise be read as RGB with alpha.
    if (image.color_space == OPJ_CLRSPC_CMYK || image.color_space == OPJ_CLRSPC_EYCC) return false;
    for (OPJ_UINT32 i = 0; i < image.numcomps; ++i) {
        const opj_image_comp_t& c = image.comps[i];
        // sampleAt() and eightBits() divide and index by these values without checking them again.
        if (!c.data || c.w < 1 || c.h < 1 || c.dx < 1 || c.dy < 1 || c.prec < 1 || c.prec > 16) return false;
    }
    return true;
}

// sYCC (full range, 4:4:4 after the sampling above) into RGB.
void yccToRGB(uint8_t* px) {
    // Chroma is centred on 128. All three samples are read before any is overwritten: 100, 128,
    // 228 becomes 240, 29, 100. An alpha sample after them is left alone.
    const double y = px[0], cb = px[1] - 128.0, cr = px[2] - 128.0;
    const double rgb[3] = {y + 1.402 * cr, y - 0.344136 * cb - 0.714136 * cr, y + 1.772 * cb};
    for (int i = 0; i < 3; ++i) px[i] = static_cast<uint8_t>(std::clamp(std::lround(rgb[i]), 0L, 255L));
}

// Runs after decoding, since usableComponents() also wants the sample data, which the header alone
// does not bring.
std::shared_ptr<BitmapImage> bitmapOf(const opj_image_t& image) {
    if (!usableComponents(image) || image.x1 <= image.x0 || image.y1 <= image.y0) return nullptr;
    const uint32_t w = image.x1 - image.x0, h = image.y1 - image.y0;
    const int count = static_cast<int>(image.numcomps);
    // The number of components alone decides the layout: 1 grey, 2 grey and alpha, 3 RGB, 4 RGB
    // and alpha. An alpha mark in the file is not consulted.
    const bool color = count >= 3;
    const bool alpha = count == 2 || count == 4;
    auto out = BitmapImage::create(static_cast<int>(w), static_cast<int>(h), 8, count, alpha,
                                   color ? BitmapImage::ColorSpace::CalibratedRGB
                                         : BitmapImage::ColorSpace::CalibratedWhite);
    if (!out) return nullptr;
    const bool ycc = image.color_space == OPJ_CLRSPC_SYCC && color;
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = out->mutableRow(static_cast<int>(y));
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* px = row + static_cast<size_t>(x) * count;
            for (int i = 0; i < count; ++i) px[i] = eightBits(image.comps[i], sampleAt(image, image.comps[i], x, y));
            if (ycc) yccToRGB(px);
        }
    }
    return out;
}

// Fewer resolution levels for small images: each level halves the size.
int resolutionLevels(int w, int h) {
    // Ends at the largest count up to 6 whose 2^(levels - 1) fits in both sides: 20 by 20 gives 5
    // (16 fits, 32 does not), 100 by 3 gives 2. One level is the least.
    int levels = 6;
    while (levels > 1 && (w < (1 << (levels - 1)) || h < (1 << (levels - 1)))) --levels;
    return levels;
}

} // namespace

namespace ImageIO {

std::optional<Bytes> encodeJPEG2000(const BitmapImage& source, double quality) {
    if (!openjpegLibrary.available()) return std::nullopt;
    // Owns the 8-bit copy that image may point to, so it has to live until the components are
    // filled.
    std::shared_ptr<BitmapImage> reduced;
    const BitmapImage* image = source.withEightBitSamples(reduced);
    if (!image) return std::nullopt;
    auto components = componentsOf(*image);
    if (!components) return std::nullopt;

    opj_cparameters_t parameters;
    OPJ(opj_set_default_encoder_parameters)(&parameters);
    // A single quality layer, with its size steered by tcp_rates[0] below.
    parameters.tcp_numlayers = 1;
    parameters.cp_disto_alloc = 1;
    parameters.numresolution = resolutionLevels(image->pixelsWide(), image->pixelsHigh());
    // A quality that is NaN or infinite counts as 1 and so takes the lossless branch.
    const double q = std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 1.0;
    if (q >= 1) {
        parameters.irreversible = 0;
        parameters.tcp_rates[0] = 0;  // lossless
    } else {
        // Quality as a compression factor: 1 keeps everything, 0.5 compresses
        // about 10:1, 0 about 100:1.
        parameters.irreversible = 1;
        // The factor is 100 to the power 1 - q; a quality of 0.75 asks for about 3.2:1.
        parameters.tcp_rates[0] = static_cast<float>(std::pow(100.0, 1 - q));
    }
    // The colour transform mixes the first three components, which grey images do not have.
    parameters.tcp_mct = image->isColor() ? 1 : 0;

    std::unique_ptr<opj_codec_t, CodecDeleter> codec(OPJ(opj_create_compress)(OPJ_CODEC_JP2));
    if (!codec) return std::nullopt;
    OPJ(opj_set_info_handler)(codec.get(), quiet, nullptr);
    OPJ(opj_set_warning_handler)(codec.get(), quiet, nullptr);
    OPJ(opj_set_error_handler)(codec.get(), quiet, nullptr);
    if (!OPJ(opj_setup_encoder)(codec.get(), &parameters, components.get())) return std::nullopt;

    // Declared before the stream, so it is destroyed after it; the stream only holds a pointer to
    // it.
    GrowingBuffer out;
    std::unique_ptr<opj_stream_t, StreamDeleter> stream(OPJ(opj_stream_create)(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE));
    if (!stream) return std::nullopt;
    // No free function is given, because the buffer stays ours.
    OPJ(opj_stream_set_user_data)(stream.get(), &out, nullptr);
    OPJ(opj_stream_set_write_function)(stream.get(), writeProc);
    OPJ(opj_stream_set_skip_function)(stream.get(), skipProc);
    OPJ(opj_stream_set_seek_function)(stream.get(), seekProc);
    // The three steps must run in this order, and a failed one stops the rest. Whatever was
    // written by then is dropped with the buffer.
    const bool ok = OPJ(opj_start_compress)(codec.get(), components.get(), stream.get()) &&
                    OPJ(opj_encode)(codec.get(), stream.get()) && OPJ(opj_end_compress)(codec.get(), stream.get());
    if (!ok || out.bytes.empty()) return std::nullopt;
    // The move is spelled out because a member of a local variable would otherwise be copied.
    return std::move(out.bytes);
}

std::shared_ptr<BitmapImage> decodeJPEG2000(const void* bytes, size_t length) {
    if (!openjpegLibrary.available()) return nullptr;
    if (!bytes) return nullptr;
    const bool file = looksLikeJPEG2000(bytes, length);
    if (!file && !looksLikeCodestream(bytes, length)) return nullptr;
    // A JP2 file wraps the codestream in boxes, and each form needs its own decoder.
    std::unique_ptr<opj_codec_t, CodecDeleter> codec(OPJ(opj_create_decompress)(file ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!codec) return nullptr;
    OPJ(opj_set_info_handler)(codec.get(), quiet, nullptr);
    OPJ(opj_set_warning_handler)(codec.get(), quiet, nullptr);
    OPJ(opj_set_error_handler)(codec.get(), quiet, nullptr);
    opj_dparameters_t parameters;
    OPJ(opj_set_default_decoder_parameters)(&parameters);
    if (!OPJ(opj_setup_decoder)(codec.get(), &parameters)) return nullptr;

    // Borrows the caller's bytes without copying them, so they must stay valid until decoding is
    // done.
    ReadBuffer in{static_cast<const uint8_t*>(bytes), length, 0};
    std::unique_ptr<opj_stream_t, StreamDeleter> stream(OPJ(opj_stream_create)(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    if (!stream) return nullptr;
    OPJ(opj_stream_set_user_data)(stream.get(), &in, nullptr);
    // Memory has no file size to ask for, so the library is told how much data there is.
    OPJ(opj_stream_set_user_data_length)(stream.get(), length);
    OPJ(opj_stream_set_read_function)(stream.get(), readProc);
    OPJ(opj_stream_set_skip_function)(stream.get(), readSkipProc);
    OPJ(opj_stream_set_seek_function)(stream.get(), readSeekProc);

    opj_image_t* header = nullptr;
    if (!OPJ(opj_read_header)(stream.get(), codec.get(), &header) || !header) {
        // A failed header read may still hand over an image, which no owner holds yet.
        if (header) OPJ(opj_image_destroy)(header);
        return nullptr;
    }
    std::unique_ptr<opj_image_t, ImageDeleter> image(header);
    // The size is bounded from the header, before any sample is allocated.
    if (image->x1 <= image->x0 || image->y1 <= image->y0 || image->numcomps < 1 || image->numcomps > 4 ||
        int64_t(image->x1 - image->x0) * int64_t(image->y1 - image->y0) > BitmapImage::kMaxPixels)
        return nullptr;
    // The library holds every sample in 32 bits: all components together
    // may have no more samples than the largest image has pixels.
    int64_t samples = 0;
    // Four full-size components of 5000 by 5000 make exactly 100 million samples and just pass;
    // with one component the same sum allows 10,000 by 10,000.
    for (OPJ_UINT32 i = 0; i < image->numcomps; ++i) {
        const opj_image_comp_t& c = image->comps[i];
        if (c.prec < 1 || c.prec > 16 || c.dx < 1 || c.dy < 1) return nullptr;
        samples += int64_t(c.w) * c.h;
    }
    if (samples > BitmapImage::kMaxPixels) return nullptr;
    if (!OPJ(opj_decode)(codec.get(), stream.get(), image.get()) || !OPJ(opj_end_decompress)(codec.get(), stream.get()))
        return nullptr;
    return bitmapOf(*image);
}

// Needs no library, so it can be asked before OpenJPEG is opened. Data shorter than the signature
// is answered with false without being read.
bool looksLikeJPEG2000(const void* bytes, size_t length) {
    static const uint8_t signature[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    return length >= 12 && std::memcmp(bytes, signature, 12) == 0;
}

} // namespace ImageIO

}  // namespace platform
