// Exports of the current graph: through the host's view when one is bound,
// otherwise through a temporary view of the graph's own drawing, so that a
// host can export graphs it never shows.
#include <algorithm>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/GraphicsContext/GraphicsEPSDocument.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/ImageIO/BitmapImage.h"

// Converts a resolution to a scale where 72 dots per inch is 1: 144 gives 2 and 300 gives about
// 4.17. The cap of 500 is reached at 36000 dots per inch.
double MBController::scaleForResolution(double dotsPerInch) {
    const double scale = dotsPerInch / 72;
    // Written as a negated comparison so that NaN falls back to 1 too, along with zero and
    // negative resolutions.
    if (!(scale > 0)) return 1;
    return std::min(scale, 500.0);
}

// Runs an export on the view bound to the graph or, without one, on a temporary view. It returns
// false without calling exportOn when there is no graph, the drawing height is 0 or no drawing
// could be made. The scale given here is used only to make the temporary drawing, so an export
// that needs it must also pass it to the view itself.
bool MBController::throughView(double scale, const std::function<bool(KRDrawingView&)>& exportOn) {
    DataDocumentDrawingGraph* graph = currentGraphView();
    if (!graph) return false;
    if (KRDrawingView* view = graph->drawView()) return exportOn(*view);
    const auto [width, height] = graph->drawingViewSize();
    if (height == 0) return false;
    const KRSize size{width, height};
    auto drawing = graph->createGraphic(size, scale, false, nullptr, nullptr, nullptr);
    // Both the result and the drawing inside it can be empty, and the outer one has to be tested
    // first.
    if (!drawing || !*drawing) return false;
    // This view exists only until exportOn returns, so the callback must not keep its address.
    KRDrawingView temporary(size);
    temporary.setDrawingDelegate(graph);
    temporary.setGraphic(*drawing);
    return exportOn(temporary);
}

bool MBController::copyGraphic() {
    return throughView(1, [](KRDrawingView& view) {
        // The view is marked for display before it is asked to copy.
        view.setNeedsDisplay(true);
        return view.copy();
    });
}

bool MBController::copyPDFOnly() {
    return throughView(1, [](KRDrawingView& view) { return view.copyPDFOnly(); });
}

bool MBController::copyTIFFOnly() {
    return throughView(1, [](KRDrawingView& view) { return view.copyTIFFOnly(); });
}

bool MBController::copyOpaqueTIFFOnly() {
    return throughView(1, [](KRDrawingView& view) { return view.copyOpaqueTIFFOnly(); });
}

// The callback stores the data and reports whether there is any. The result of throughView can be
// ignored, because data stays empty on each path that fails.
std::optional<std::vector<uint8_t>> MBController::pdfData() {
    std::optional<std::vector<uint8_t>> data;
    throughView(1, [&](KRDrawingView& view) { return (data = view.pdfDataForFile()).has_value(); });
    return data;
}

std::optional<std::vector<uint8_t>> MBController::epsData() {
    std::optional<std::vector<uint8_t>> data;
    throughView(1, [&](KRDrawingView& view) { return (data = view.epsDataForFile()).has_value(); });
    return data;
}

// Built on pdfData, whose bytes are moved into the document instead of being copied; without data
// the result is null.
std::shared_ptr<const platform::GraphicsPDFDocument> MBController::pdf() {
    auto data = pdfData();
    return data ? platform::GraphicsPDFDocument::fromData(std::move(*data)) : nullptr;
}

std::shared_ptr<const platform::GraphicsEPSDocument> MBController::eps() {
    auto data = epsData();
    return data ? platform::GraphicsEPSDocument::fromData(std::move(*data)) : nullptr;
}

// Drawn at scale 1, one pixel per point of the drawing. A failed export leaves bitmap null.
std::shared_ptr<platform::BitmapImage> MBController::bitmapWithAlpha(bool alpha) {
    std::shared_ptr<platform::BitmapImage> bitmap;
    throughView(1, [&](KRDrawingView& view) { return (bitmap = view.bitmapWithScaleAlphaAlias(1, alpha, true)) != nullptr; });
    return bitmap;
}

bool MBController::writePDF(const std::string& path) {
    return throughView(1, [&](KRDrawingView& view) { return view.savePDFIntoAllowTransparency(path, true); });
}

bool MBController::writeEPS(const std::string& path) {
    return throughView(1, [&](KRDrawingView& view) { return view.saveEPSInto(path); });
}

// The scale is used twice, for the drawing of a temporary view and for the image saved from either
// kind of view. At 144 dots per inch both get 2. The quality is handed to the view unchanged.
bool MBController::writeJPEGResolutionQuality(const std::string& path, double dotsPerInch, double quality) {
    const double scale = scaleForResolution(dotsPerInch);
    return throughView(scale, [&](KRDrawingView& view) { return view.saveJPGIntoQualityScaleAlias(path, quality, scale, true); });
}

// The alpha flag chooses between two save calls of the view; path and scale are the same for both.
bool MBController::writePNGResolutionIncludeAlpha(const std::string& path, double dotsPerInch, bool alpha) {
    const double scale = scaleForResolution(dotsPerInch);
    return throughView(scale, [&](KRDrawingView& view) {
        return alpha ? view.savePNGWithAlphaIntoScaleAlias(path, scale, true) : view.savePNGIntoScaleAlias(path, scale, true);
    });
}

bool MBController::writeTIFFResolutionIncludeAlpha(const std::string& path, double dotsPerInch, bool alpha) {
    const double scale = scaleForResolution(dotsPerInch);
    return throughView(scale, [&](KRDrawingView& view) {
        return alpha ? view.saveTIFFAlphaIntoScaleAlias(path, scale, true)
                     : view.saveTIFFOpaqueIntoScaleAlias(path, scale, true);
    });
}

namespace {

// The exporter of the bound view, or of the graph at its drawing size (no height test here).
std::optional<KRGraphExporter> drawingExporter(DataDocumentDrawingGraph* graph) {
    // Unlike throughView, this makes no temporary view: without a bound view the exporter works
    // from the graph itself. A missing graph gives no exporter, and the callers below turn that
    // into an empty result or false.
    if (!graph) return std::nullopt;
    if (KRDrawingView* view = graph->drawView()) return view->exporter();
    const auto [width, height] = graph->drawingViewSize();
    return KRGraphExporter(KRGraphExportSource::ofGraph(graph, KRSize{width, height}));
}

}  // namespace

std::optional<platform::PropertyList> MBController::qxgGraphic() {
    auto exporter = drawingExporter(currentGraphView());
    return exporter ? exporter->qxgFileForm() : std::nullopt;
}

// A missing exporter and a failed save both come back as false.
bool MBController::writeQXG(const std::string& path) {
    auto exporter = drawingExporter(currentGraphView());
    return exporter && exporter->saveQXG(path);
}

namespace {

// The image is copied onto white, so callers get an opaque bitmap. An absent exporter or a failed
// image is passed on as null.
std::shared_ptr<platform::BitmapImage> onWhite(const std::optional<KRGraphExporter>& exporter) {
    auto bitmap = exporter ? exporter->image(1, true) : nullptr;
    return bitmap ? bitmap->opaqueCopyOnWhite() : nullptr;
}

}  // namespace

std::shared_ptr<platform::BitmapImage> MBController::image() { return onWhite(drawingExporter(currentGraphView())); }

// Goes straight to the graph even when a view is bound, because the size comes from the caller and
// not from the view or the graph's drawing size.
std::shared_ptr<platform::BitmapImage> MBController::imageWithSize(double width, double height) {
    DataDocumentDrawingGraph* graph = currentGraphView();
    if (!graph) return nullptr;
    return onWhite(KRGraphExporter(KRGraphExportSource::ofGraph(graph, KRSize{width, height})));
}
