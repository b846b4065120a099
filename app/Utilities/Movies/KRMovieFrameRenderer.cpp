#include "app/Utilities/Movies/KRMovieFrameRenderer.h"

#include "app/Views/KRGraphExporter.h"
#include "platform/GraphicsContext/GraphicsAntialiasScope.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"

namespace {

VQDrawingGroup::Ptr storedDrawing(VQDataFileBinary& file, const std::string& entry) {
    auto bytes = file.readArrayAs<int8_t>(entry);
    if (!bytes) return nullptr;
    auto description = platform::PropertyListCodec::fromBinary(bytes->data(), bytes->size());
    if (!description || !description->isDictionary()) return nullptr;
    return VQDrawingGroup::createFromQXG(*description, &file);
}

}  // namespace

std::unique_ptr<KRMoviePixels> KRMovieFrameRenderer::render(VQDataFileBinary& file, const std::string& entry,
                                                            double width, double height, double scale) {
    VQDrawingGroup::Ptr drawing = storedDrawing(file, entry);
    if (drawing && scale != 1) drawing = drawing->magnifyBy(scale);
    KRGraphExportSource source;
    source.drawingSize = {width * scale, height * scale};
    source.graphic = drawing ? drawing : VQDrawingGroup::create();
    // The movie's compression loses the finer steps of the smoothing.
    const platform::FastAntialiasScope fast;
    auto image = KRGraphExporter(source).bitmap(1, true, false);
    if (!image || image->samplesPerPixel() != 4 || image->bitsPerSample() != 8) return nullptr;

    auto pixels = std::make_unique<KRMoviePixels>();
    pixels->width = image->pixelsWide();
    pixels->height = image->pixelsHigh();
    pixels->stride = int64_t{4} * pixels->width;
    pixels->argb.resize(size_t(pixels->stride) * pixels->height);
    for (int y = 0; y < pixels->height; ++y) {
        const uint8_t* in = image->row(y);
        uint8_t* out = pixels->argb.data() + pixels->stride * y;
        for (int x = 0; x < pixels->width; ++x, in += 4, out += 4) {
            out[0] = in[3];
            out[1] = in[0];
            out[2] = in[1];
            out[3] = in[2];
        }
    }
    return pixels;
}
