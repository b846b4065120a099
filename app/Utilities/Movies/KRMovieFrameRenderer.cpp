/*
 * Turns one stored drawing into the YUV 4:2:0 planes of a movie frame. The entry's bytes are
 * decoded as a property list, built into a drawing, scaled, drawn into a bitmap and converted. An
 * unreadable entry still yields a frame, whereas a bitmap that cannot be used yields null, which
 * the write job treats as a failure.
 */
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
    // The drawing and the drawing size grow together: 400 by 300 at scale 2 is exported as 800 by
    // 600.
    if (drawing && scale != 1) drawing = drawing->magnifyBy(scale);
    KRGraphExportSource source;
    source.drawingSize = {width * scale, height * scale};
    source.graphic = drawing ? drawing : VQDrawingGroup::create();
    // The movie's compression loses the finer steps of the smoothing.
    const platform::FastAntialiasScope fast;
    auto image = KRGraphExporter(source).bitmap(1, true, false);
    // The conversion below reads four 8-bit samples per pixel, so a bitmap of another layout is
    // refused.
    if (!image || image->samplesPerPixel() != 4 || image->bitsPerSample() != 8) return nullptr;

    auto pixels = std::make_unique<KRMoviePixels>();
    pixels->width = image->pixelsWide();
    pixels->height = image->pixelsHigh();
    // Straight from the bitmap's R, G, B, A bytes: no reordered copy first.
    platform::moviepixels::toYUV420(image->row(0), image->bytesPerRow(), pixels->width, pixels->height,
                                    platform::moviepixels::Order::RGBA, pixels->planes);
    return pixels;
}
