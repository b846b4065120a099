// Copies on the general pasteboard, of a graph view and of a small graphic
// view: PDF for other programs, a TIFF bitmap (offered as PNG too), SVG and
// its source as text, the drawing description the program pastes back, and
// the hotspot.
#include <cmath>
#include <limits>

#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using Bytes = KRDrawingView::Bytes;

// One pasteboard type with its bytes. Empty data marks a form that could not be made: its type is
// still declared, but nothing is written for it.
struct Payload {
    std::string type;
    std::optional<Bytes> data;
};

// Declares the types in order and writes the payloads that exist; nothing
// when none does, so that a failed copy leaves the pasteboard as it was.
bool putOnPasteboard(const std::vector<Payload>& payloads) {
    bool any = false;
    for (const auto& p : payloads) any = any || p.data.has_value();
    if (!any) return false;
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    std::vector<std::string> types;
    for (const auto& p : payloads) types.push_back(p.type);
    pasteboard->declareTypes(types);
    // Each write is made before ok is looked at, so one failed type does not keep the later ones
    // off the pasteboard; the result still reports the failure.
    bool ok = true;
    for (const auto& p : payloads)
        if (p.data) ok = pasteboard->setDataForType(*p.data, p.type) && ok;
    return ok;
}

// The point is stored as a binary property list with the keys X and Y. The NaN pair that copy()
// passes is written like any other point.
std::optional<Bytes> hotspotData(_Point2D h) {
    platform::PropertyList hotspot = platform::PropertyList::dictionary({{"X", platform::PropertyList::real(h.x)}, {"Y", platform::PropertyList::real(h.y)}});
    auto bytes = platform::PropertyListCodec::toBinary(hotspot);
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

// The drawing of a free-standing group for its temporary view: moved so
// that its frame starts at the origin, magnified for bitmaps.
class GroupDrawing : public KRDrawingViewDelegate {
public:
    explicit GroupDrawing(VQDrawingGroup::Ptr group) : group_(std::move(group)) {}
    std::optional<VQDrawingGroup::Ptr> createGraphic(KRSize, double scale, bool, const platform::PropertyList*, platform::PropertyList*,
                                                     VQRect*) override {
        const VQRect frame = group_->groupFrame();
        // The shift and scale go on a new group around group_. The shift is in scaled units: for a
        // frame at (10, 20) and a scale of 2 it is (-20, -40), which brings the corner from (20,
        // 40) to the origin.
        auto placed = VQDrawingGroup::createWithDrawingObject(group_);
        placed->shiftByAndScale({-frame.x * scale, -frame.y * scale}, scale);
        return placed;
    }

private:
    VQDrawingGroup::Ptr group_;
};

} // namespace

// Asks the delegate for a fresh drawing at scale 1 and falls back on the graphic last set when it
// gives none. The result can be null, which the callers check before they use it.
VQDrawingGroup::Ptr KRDrawingView::drawingForCopy() const {
    if (delegate_) {
        VQRect scratch{0, 0, 0, 0};
        if (auto drawing = delegate_->createGraphic(drawingSize(), 1, false, nullptr, nullptr, &scratch))
            return *drawing;
    }
    return graphic_;
}

bool KRDrawingView::copyWithHotspot(_Point2D hotspot) const {
    const VQDrawingGroup::Ptr drawing = drawingForCopy();
    if (!drawing) return false;
    const KRSize S = drawingSize();
    // Gradients are taken out for the PDF alone; the program's own drawing description below is
    // made from the drawing as it is.
    auto pdf = KRGraphExporter::pageData(drawing->removeGradients(true), S, false);
    auto tiff = exporter().tiffData(2, true, false, true, true);
    std::vector<Payload> payloads{{kPDFType, std::move(pdf)},
                                  {kTIFFType, std::move(tiff)},
                                  {kGraphicType, KRGraphExporter::graphicPasteboardData(*drawing, S)},
                                  {kHotspotType, hotspotData(hotspot)}};
    // A graph's SVG for drawing programs, and its source as the text a text editor takes.
    if (std::optional<Bytes> svg = exporter().svgData()) {
        // The text entry copies the bytes and has to come first, as the next line moves them away.
        payloads.push_back({platform::Pasteboard::kStringType, svg});
        payloads.push_back({kSVGType, std::move(svg)});
    }
    return putOnPasteboard(payloads);
}

bool KRDrawingView::copy() const {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return copyWithHotspot({nan, nan});
}

// Writes to the pasteboard it is given without declaring any types, unlike putOnPasteboard, so
// that is left to the caller. One missing picture is no failure: with a PDF and no PNG the result
// is that of writing the PDF.
bool KRDrawingView::addPicturesForOtherPrograms(platform::Pasteboard& pasteboard) const {
    const VQDrawingGroup::Ptr drawing = drawingForCopy();
    if (!drawing) return false;
    std::optional<Bytes> pdf = KRGraphExporter::pageData(drawing->removeGradients(true), drawingSize(), false);
    std::optional<Bytes> png = exporter().pngData(2, true, false, false);
    bool ok = pdf || png;
    if (pdf) ok = pasteboard.setDataForType(std::move(*pdf), kOutsidePDFType) && ok;
    if (png) ok = pasteboard.setDataForType(std::move(*png), kOutsidePNGType) && ok;
    return ok;
}

bool KRDrawingView::copyPDFOnly() const { return putOnPasteboard({{kPDFType, exporter().pdfData()}}); }

bool KRDrawingView::copyTIFFOnly() const {
    return putOnPasteboard({{kTIFFType, exporter().tiffData(2, true, false, true, true)}});
}

bool KRDrawingView::copyOpaqueTIFFOnly() const {
    // A copy of the source is changed, so the view's own background setting stays as it is.
    KRGraphExportSource opaque = exporter().source();
    opaque.hideBackground = false;
    return putOnPasteboard({{kTIFFType, KRGraphExporter(opaque).tiffData(2, true, false, false, true)}});
}

bool KRDrawingView::copyDrawingGroupWithHotspot(const VQDrawingGroup::Ptr& group, _Point2D hotspot) {
    if (!group) return false;
    const VQRect frame = group->groupFrame();
    // A width of 0 is taken to mean that the frame was never set, and the copy is refused with the
    // pasteboard untouched.
    if (frame.width == 0) {
        VQMessageCenter::addMessage("Group frame not set for copy");
        return false;
    }
    // Declared before the view, which keeps a pointer to it: locals are destroyed in reverse
    // order, so the delegate outlives the view. copyWithHotspot then gets its drawing from this
    // delegate through drawingForCopy.
    GroupDrawing drawing(group);
    KRDrawingView view({frame.width, frame.height});
    view.setDrawingDelegate(&drawing);
    return view.copyWithHotspot(hotspot);
}

bool MBGraphicView::copyToClipboard() const {
    if (!graphic_) return false;
    const KRSize F = frame_;
    auto pdf = KRGraphExporter::pageData(graphic_->removeGradients(true), F, false);
    std::optional<Bytes> tiff;
    // The bitmap has one pixel per point, rounded to whole pixels: 100.4 by 50.6 gives 100 by 51.
    // A side that rounds to 0 leaves the TIFF out, while the other forms are still copied.
    const int pw = static_cast<int>(std::lround(F.width)), ph = static_cast<int>(std::lround(F.height));
    if (auto context = pw > 0 && ph > 0 ? platform::GraphicsContext::createBitmap(pw, ph, pw, ph) : nullptr) {
        // Painted white first, so the bitmap has no see-through parts.
        context->setFillColor({1, 1, 1, 1});
        context->fillRect({0, 0, double(pw), double(ph)});
        graphic_->drawIntoGraphicsContext(*context, 1, true);
        if (auto image = context->bitmapImage()) {
            // The image is given the unrounded size in points, so that it is placed as large as
            // the PDF.
            image->setSize(F.width, F.height);
            tiff = platform::ImageIO::encodeTIFF(*image, platform::ImageIO::TIFFCompression::LZW);
        }
    }
    return putOnPasteboard({{KRDrawingView::kPDFType, std::move(pdf)},
                            {KRDrawingView::kTIFFType, std::move(tiff)},
                            {KRDrawingView::kGraphicType, KRGraphExporter::graphicPasteboardData(*graphic_, F)},
                            {KRDrawingView::kHotspotType, std::nullopt}});
}
