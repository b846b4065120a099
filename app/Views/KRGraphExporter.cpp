// The vector outputs of the exporter and the drawing it asks the graph for.
#include "app/Views/KRGraphExporter.h"

#include <exception>

#include "app/Views/MBGraphicView.h"
#include "platform/Files/AtomicFile.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

PropertyList KRGraphExporter::destinationInfo(const std::string& destination) {
    return PropertyList::dictionary({{"Destination", PropertyList::string(destination)}});
}

// Asks the delegate to draw for the named destination. The result is null when there is no
// delegate, when it draws nothing or when it throws a std::exception; the exception goes to the
// message centre and doesn't reach the caller of the export.
VQDrawingGroup::Ptr KRGraphExporter::graphFor(const std::string& destination, double scale) const {
    if (!source_.delegate) return nullptr;
    const PropertyList info = destinationInfo(destination);
    VQRect scratch{0, 0, 0, 0};
    try {
        // The scratch rectangle is only there to be passed along; its contents aren't read
        // afterwards.
        auto drawing = source_.delegate->createGraphic(source_.drawingSize, scale, false, &info, nullptr, &scratch);
        return drawing ? *drawing : nullptr;
    } catch (const std::exception& e) {
        VQMessageCenter::addMessageForException("Could not draw the graph for export", e);
        return nullptr;
    }
}

bool KRGraphExporter::writeFile(const Path& path, const std::optional<Bytes>& bytes) {
    // Without data the file isn't touched, so an export that produced nothing leaves an existing
    // file as it was.
    if (!bytes) return false;
    return platform::AtomicFile::writeWhole(path.string(), bytes->data(), bytes->size());
}

std::optional<KRGraphExporter::Bytes> KRGraphExporter::pageData(const VQDrawingGroup::Ptr& drawing, KRSize S,
                                                                 bool eps) {
    // The view has exactly the page size and the drawing fills it from the origin, so the
    // rectangle exported below covers the whole page.
    MBGraphicView view(S.width, S.height);
    view.setGraphicRect(drawing, {0, 0, S.width, S.height});
    const VQRect whole{0, 0, S.width, S.height};
    return eps ? view.dataWithEPSInsideRect(whole) : view.dataWithPDFInsideRect(whole);
}

std::optional<KRGraphExporter::Bytes> KRGraphExporter::pdfData() const {
    auto drawing = graphFor("PDF", 1);
    if (drawing) drawing = drawing->removeGradients(true);
    return page(drawing, false);
}

// Doesn't build on pdfData, because transparency has to be removed before the gradients are, and
// pdfData has already removed those.
bool KRGraphExporter::savePDF(const Path& path, bool allowTransparency) const {
    auto drawing = graphFor("PDF", 1);
    if (drawing && !allowTransparency) drawing = drawing->removeTransparency();
    if (drawing) drawing = drawing->removeGradients(true);
    return writeFile(path, page(drawing, false));
}

// PostScript has no transparency model, so transparency is taken out whatever the caller wants.
// Each step may hand back null, hence the test before each next one.
std::optional<KRGraphExporter::Bytes> KRGraphExporter::epsData() const {
    auto drawing = graphFor("EPS", 1);
    if (drawing) drawing = drawing->removeTransparency();
    if (drawing) drawing = drawing->removeGradients(false);
    if (drawing) drawing = drawing->expandRepeated();
    return page(drawing, true);
}

bool KRGraphExporter::saveEPS(const Path& path) const { return writeFile(path, epsData()); }

std::optional<KRGraphExporter::Bytes> KRGraphExporter::svgData() const {
    // The delegate is tested first because the second test calls it. Graphs that aren't cartesian
    // have no SVG form.
    if (!source_.delegate || !source_.delegate->isCartesianGraph()) return std::nullopt;
    auto drawing = graphFor("SVG", 1);
    if (drawing) drawing = drawing->stripHighQuality();
    if (drawing) drawing = drawing->removeEmptyGroups();
    // Everything empty still makes a (blank) page of the drawing size.
    if (!drawing) drawing = VQDrawingGroup::create();
    const std::string text = drawing->svgForm(source_.drawingSize.width, source_.drawingSize.height);
    return Bytes(text.begin(), text.end());
}

bool KRGraphExporter::saveSVG(const Path& path) const { return writeFile(path, svgData()); }

// Uses the graphic already at hand where it can. Only a cartesian graph shown at a scale other
// than 1 is drawn again at scale 1, so that the file doesn't depend on the zoom.
std::optional<PropertyList> KRGraphExporter::qxgFileForm() const {
    if (!source_.graphic) return std::nullopt;
    VQDrawingGroup::Ptr drawing = source_.graphic;
    if (source_.drawingScale != 1 && source_.delegate && source_.delegate->isCartesianGraph())
        drawing = graphFor("QXG", 1);
    // The drawing is wrapped in an outer group here, while graphicPasteboardData describes the
    // group it is given directly; the two forms differ by that level.
    auto holder = VQDrawingGroup::createWithCapacity(1);
    if (drawing) holder->addObject(drawing);
    PropertyList form = PropertyList::dictionary();
    form.set("Size", PropertyList::string(VQDrawingSizeText(source_.drawingSize.width, source_.drawingSize.height)));
    // "Graphic" is left out when there is nothing to describe, so a form may hold "Size" alone.
    if (auto description = holder->qxgDescription(); description && !description->isNone())
        form.set("Graphic", std::move(*description));
    return form;
}

bool KRGraphExporter::saveQXG(const Path& path) const {
    auto form = qxgFileForm();
    return form && PropertyListCodec::writeFile(path, *form, PropertyListCodec::Format::XML);
}

std::optional<KRGraphExporter::Bytes> KRGraphExporter::graphicPasteboardData(const VQDrawingGroup& drawing,
                                                                             KRSize size) {
    PropertyList payload = PropertyList::dictionary();
    payload.set("Size", PropertyList::string(VQDrawingSizeText(size.width, size.height)));
    if (auto description = drawing.qxgDescription(); description && !description->isNone())
        payload.set("Graphic", std::move(*description));
    auto archived = SequentialArchive::encode(payload);
    // An empty archive counts as failure, so a caller never receives data of zero length.
    if (archived.empty()) return std::nullopt;
    return archived;
}
