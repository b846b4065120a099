#include "app/Foundation/Utilities/Movies/KRMovieFrameRenderer.h"

#include <cmath>

#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/GraphicsContext/GraphicsAntialiasScope.h"
#include "platform/GraphicsContext/GraphicsReusedBitmap.h"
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
                                                            double width, double height, double scale,
                                                            platform::moviepixels::Planes planes,
                                                            std::vector<uint32_t>* bitmapMemory) {
    VQDrawingGroup::Ptr drawing = storedDrawing(file, entry);
    if (drawing && scale != 1) drawing = drawing->magnifyBy(scale);
    KRGraphExportSource source;
    source.drawingSize = {width * scale, height * scale};
    source.graphic = drawing ? drawing : VQDrawingGroup::create();
    // The movie's compression loses the finer steps of the smoothing.
    const platform::FastAntialiasScope fast;
    // Every frame of a movie has one size: each is drawn into a bitmap kept
    // from an earlier one, and the planes are made from the pixels as drawn
    // (on white, so opaque), with no copy between. The white background
    // covers the whole bitmap first, so the earlier frame need not be
    // cleared away before it.
    const int pw = int(std::lround(width * scale)), ph = int(std::lround(height * scale));
    std::vector<uint32_t> own;
    using Start = platform::ReusedBitmapScope::Start;
    const platform::ReusedBitmapScope kept(bitmapMemory ? *bitmapMemory : own, pw, ph,
                                           source.hideBackground ? Start::Cleared : Start::AsLeft);
    const KRGraphExporter exporter(source);
    if (!exporter.drawBitmap(1, true) || !kept.pixels()) return nullptr;

    auto pixels = std::make_unique<KRMoviePixels>();
    pixels->width = pw;
    pixels->height = ph;
    pixels->planes = std::move(planes);
    platform::moviepixels::toYUV420(reinterpret_cast<const uint8_t*>(kept.pixels()), kept.bytesPerRow(), pw, ph,
                                    platform::moviepixels::Order::PremultipliedWords, pixels->planes);
    return pixels;
}
