#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/ImageIO/ImageIO.h"

namespace platform {

namespace {

// The JP2 file grows in memory through these stream procedures.
struct GrowingBuffer {
    ImageIO::Bytes bytes;
    size_t position = 0;
};

OPJ_SIZE_T writeProc(void* buffer, OPJ_SIZE_T n, void* data) {
    auto* out = static_cast<GrowingBuffer*>(data);
    const size_t end = out->position + n;
    if (end > (size_t(1) << 31)) return static_cast<OPJ_SIZE_T>(-1);
    try {
        if (end > out->bytes.size()) out->bytes.resize(end);
    } catch (...) {
        return static_cast<OPJ_SIZE_T>(-1);
    }
    std::memcpy(out->bytes.data() + out->position, buffer, n);
    out->position = end;
    return n;
}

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

void quiet(const char*, void*) {}

struct ImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
struct CodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};

// The image's samples as openjpeg components (8-bit, unsigned, alpha last).
std::unique_ptr<opj_image_t, ImageDeleter> componentsOf(const BitmapImage& image) {
    const int count = image.samplesPerPixel();
    const int w = image.pixelsWide(), h = image.pixelsHigh();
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
        opj_image_create(static_cast<OPJ_UINT32>(count), parameters, space));
    if (!out) return nullptr;
    out->x0 = out->y0 = 0;
    out->x1 = static_cast<OPJ_UINT32>(w);
    out->y1 = static_cast<OPJ_UINT32>(h);
    if (image.hasAlpha()) out->comps[count - 1].alpha = 1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = image.row(y);
        for (int x = 0; x < w; ++x)
            for (int i = 0; i < count; ++i)
                out->comps[i].data[static_cast<size_t>(y) * w + x] = row[x * count + i];
    }
    return out;
}

// Fewer resolution levels for small images: each level halves the size.
int resolutionLevels(int w, int h) {
    int levels = 6;
    while (levels > 1 && (w < (1 << (levels - 1)) || h < (1 << (levels - 1)))) --levels;
    return levels;
}

} // namespace

namespace ImageIO {

std::optional<Bytes> encodeJPEG2000(const BitmapImage& source, double quality) {
    std::shared_ptr<BitmapImage> reduced;
    const BitmapImage* image = source.withEightBitSamples(reduced);
    if (!image) return std::nullopt;
    auto components = componentsOf(*image);
    if (!components) return std::nullopt;

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.cp_disto_alloc = 1;
    parameters.numresolution = resolutionLevels(image->pixelsWide(), image->pixelsHigh());
    const double q = std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 1.0;
    if (q >= 1) {
        parameters.irreversible = 0;
        parameters.tcp_rates[0] = 0;  // lossless
    } else {
        // Quality as a compression factor: 1 keeps everything, 0.5 compresses
        // about 10:1, 0 about 100:1.
        parameters.irreversible = 1;
        parameters.tcp_rates[0] = static_cast<float>(std::pow(100.0, 1 - q));
    }
    parameters.tcp_mct = image->isColor() ? 1 : 0;

    std::unique_ptr<opj_codec_t, CodecDeleter> codec(opj_create_compress(OPJ_CODEC_JP2));
    if (!codec) return std::nullopt;
    opj_set_info_handler(codec.get(), quiet, nullptr);
    opj_set_warning_handler(codec.get(), quiet, nullptr);
    opj_set_error_handler(codec.get(), quiet, nullptr);
    if (!opj_setup_encoder(codec.get(), &parameters, components.get())) return std::nullopt;

    GrowingBuffer out;
    std::unique_ptr<opj_stream_t, StreamDeleter> stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE));
    if (!stream) return std::nullopt;
    opj_stream_set_user_data(stream.get(), &out, nullptr);
    opj_stream_set_write_function(stream.get(), writeProc);
    opj_stream_set_skip_function(stream.get(), skipProc);
    opj_stream_set_seek_function(stream.get(), seekProc);
    const bool ok = opj_start_compress(codec.get(), components.get(), stream.get()) &&
                    opj_encode(codec.get(), stream.get()) && opj_end_compress(codec.get(), stream.get());
    if (!ok || out.bytes.empty()) return std::nullopt;
    return std::move(out.bytes);
}

bool looksLikeJPEG2000(const void* bytes, size_t length) {
    static const uint8_t signature[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    return length >= 12 && std::memcmp(bytes, signature, 12) == 0;
}

} // namespace ImageIO

}  // namespace platform
