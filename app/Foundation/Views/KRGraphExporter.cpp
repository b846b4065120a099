// The vector outputs of the exporter and the drawings it asks the graph for.
#include "app/Foundation/Views/KRGraphExporter.h"

#include <exception>

#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/Files/AtomicFile.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Shifting makes the byte order independent of the machine: 300, or 0x12C, is appended as 2C 01 00
// 00.
void appendLittleEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

// graphic stays empty, so whether there is a screen drawing depends on the flag and the delegate.
// The pointer is kept without ownership: the graph must outlive the exporters that use this
// source.
KRGraphExportSource KRGraphExportSource::ofGraph(KRDrawingViewDelegate* graph, KRSize size, bool screenDrawing) {
    KRGraphExportSource source;
    source.drawingSize = size;
    source.delegate = graph;
    source.screenFromDelegate = screenDrawing;
    return source;
}

platform::PropertyList KRGraphExporter::destinationInfo(const std::string& destination,
                                                        std::optional<double> bitmapScale) {
    platform::PropertyList info =
        platform::PropertyList::dictionary({{"Destination", platform::PropertyList::string(destination)}});
    // The names are compared exactly. "Image" and "QXG" get no "Bitmap Scale", even when the
    // source carries one.
    const bool vector = destination == "PDF" || destination == "EPS" || destination == "SVG";
    if (vector && bitmapScale) info.set("Bitmap Scale", platform::PropertyList::real(*bitmapScale));
    return info;
}

// Dereferences the delegate without a test, so callers check it first, as graphFor() and
// screenDrawing() do. An empty destination stands for the screen drawing.
VQDrawingGroup::Ptr KRGraphExporter::laidOut(const std::string& destination, double scale) const {
    // A null drawing is kept as well, so a layout that failed is not tried again. Comparing
    // doubles for equality works because the stored scale is the very value that was asked for.
    for (const LaidOut& done : laidOut_)
        if (done.destination == destination && done.scale == scale) return done.drawing;
    // The drawing on the screen is asked for without any information.
    const platform::PropertyList info =
        destination.empty() ? platform::PropertyList() : destinationInfo(destination, source_.bitmapScale);
    VQRect scratch{0, 0, 0, 0};
    VQDrawingGroup::Ptr drawing;
    // The layout does not say by its result that memory ran out, so the count is compared before
    // and after. Taking it first keeps earlier failures on this thread from being blamed on this
    // drawing.
    const int64_t memoryFailures = VQMessageCenter::memoryFailuresOnThisThread();
    try {
        auto made = source_.delegate->createGraphic(source_.drawingSize, scale, false,
                                                    destination.empty() ? nullptr : &info, nullptr, &scratch);
        // No answer and an answer holding a null drawing end the same way: drawing stays null. So
        // does an exception, after which the memory check below still runs.
        if (made) drawing = *made;
    } catch (const std::exception& e) {
        VQMessageCenter::addMessageForException("Could not draw the graph for export", e);
    }
    // Memory that ran out on the way left a command out of the drawing, or
    // the drawing out altogether: nothing is made of a graph that is not whole.
    if (VQMessageCenter::memoryFailuresOnThisThread() != memoryFailures) {
        // The flag is not reset afterwards: once one layout ran out of memory, this exporter
        // refuses its other outputs too, even for destinations that were laid out whole.
        drawing = nullptr;
        memoryRanOut_ = true;
        failure_ = "there is not enough memory to draw the graph";
    }
    laidOut_.push_back({destination, scale, drawing});
    return drawing;
}

VQDrawingGroup::Ptr KRGraphExporter::graphFor(const std::string& destination, double scale) const {
    // Null may just mean a blank page, so writers look at memoryRanOut_ right after this call to
    // tell that from a failure.
    if (!source_.delegate) return nullptr;
    return laidOut(destination, scale);
}

bool KRGraphExporter::hasScreenDrawing() const {
    // True means there is something to ask, not that a drawing will come: screenDrawing() can
    // still answer null when the delegate makes none.
    return source_.graphic || (source_.screenFromDelegate && source_.delegate);
}

VQDrawingGroup::Ptr KRGraphExporter::screenDrawing() const {
    if (source_.graphic) return source_.graphic;
    return source_.screenFromDelegate && source_.delegate ? laidOut("", 1) : nullptr;
}

bool KRGraphExporter::writeFile(const Path& path, const std::optional<Bytes>& bytes, std::string* error) {
    // Without bytes *error is left as it was; a reason is passed on just for a failed write.
    if (!bytes) return false;
    return platform::AtomicFile::writeWhole(path.string(), bytes->data(), bytes->size(), error);
}

bool KRGraphExporter::save(const Path& path, const std::optional<Bytes>& bytes) const {
    return bytes ? saveWhole(path, bytes->data(), bytes->size()) : notMade();
}

bool KRGraphExporter::saveWhole(const Path& path, const void* data, size_t n) const {
    // Tested before the reason is cleared, or the message about memory would be lost and an
    // incomplete output could replace an earlier file.
    if (memoryRanOut_) return notMade();
    // An older reason must not outlive a write that succeeds, since failure() is to be empty then.
    failure_.clear();
    return platform::AtomicFile::writeWhole(path.string(), data, n, &failure_);
}

bool KRGraphExporter::notMade() const {
    // A reason left by the step that failed is more exact than this general one, so it is not
    // overwritten.
    if (failure_.empty()) failure_ = "the drawing could not be turned into the file's format";
    return false;
}

std::optional<KRGraphExporter::Bytes> KRGraphExporter::pageData(const VQDrawingGroup::Ptr& drawing, KRSize S,
                                                                 bool eps) {
    MBGraphicView view(S.width, S.height);
    // The drawing's rectangle and the page are the same, so the drawing is neither moved nor
    // scaled.
    view.setGraphicRect(drawing, {0, 0, S.width, S.height});
    const VQRect whole{0, 0, S.width, S.height};
    return eps ? view.dataWithEPSInsideRect(whole) : view.dataWithPDFInsideRect(whole);
}

std::optional<KRGraphExporter::Bytes> KRGraphExporter::pdfData() const {
    auto drawing = graphFor("PDF", 1);
    // Without this return the null drawing would go on to page() and come out as a valid but blank
    // PDF.
    if (memoryRanOut_) return std::nullopt;
    if (drawing) drawing = drawing->removeGradients(true);
    return page(drawing, false);
}

bool KRGraphExporter::savePDF(const Path& path, bool allowTransparency) const {
    auto drawing = graphFor("PDF", 1);
    // Going through save() with no bytes answers false and keeps the reason that laidOut() stored.
    if (memoryRanOut_) return save(path, std::nullopt);
    // Transparency goes before the gradients are converted. The results replace the local pointer,
    // not the one kept in laidOut_, so pdfData() can start from the same layout. A step may answer
    // null, hence the test before the next.
    if (drawing && !allowTransparency) drawing = drawing->removeTransparency();
    if (drawing) drawing = drawing->removeGradients(true);
    return save(path, page(drawing, false));
}

std::optional<KRGraphExporter::Bytes> KRGraphExporter::epsData() const {
    auto drawing = graphFor("EPS", 1);
    if (memoryRanOut_) return std::nullopt;
    if (drawing) drawing = drawing->removeTransparency();
    if (drawing) drawing = drawing->removeGradients(false);
    // Repeated stamps are expanded last, on what the two steps before have left.
    if (drawing) drawing = drawing->expandRepeated();
    return page(drawing, true);
}

bool KRGraphExporter::saveEPS(const Path& path) const { return save(path, epsData()); }

bool KRGraphExporter::saveEPSWithPreview(const Path& path) const {
    auto eps = epsData();
    if (!eps) return false;
    std::optional<Bytes> tiff;
    // The preview needs its own "Image" drawing unless the screen drawing serves. If memory runs
    // out while that is laid out, saveWhole() refuses even the plain PostScript.
    if (auto preview = grayscaleImage(1, true)) tiff = platform::ImageIO::encodeTIFF(*preview, platform::ImageIO::TIFFCompression::LZW);
    if (!tiff) return save(path, eps);
    // These four bytes and the seven 32-bit fields after them make 4 + 7 × 4 = 32 bytes, which is
    // why the PostScript is said to start at 32. Adding or dropping a field would shift both
    // offsets.
    Bytes file{0xC5, 0xD0, 0xD3, 0xC6};
    appendLittleEndian(file, 32);
    appendLittleEndian(file, uint32_t(eps->size()));
    appendLittleEndian(file, 0);
    appendLittleEndian(file, 0);
    // The TIFF follows the PostScript directly: with 5000 bytes of PostScript it starts at 5032.
    // The two inserts below must keep this order.
    appendLittleEndian(file, uint32_t(32 + eps->size()));
    appendLittleEndian(file, uint32_t(tiff->size()));
    appendLittleEndian(file, 0);
    file.insert(file.end(), eps->begin(), eps->end());
    file.insert(file.end(), tiff->begin(), tiff->end());
    if (save(path, file)) return true;
    VQMessageCenter::seriousErrorMessage("Could not open the file " + path.string());
    return false;
}

std::optional<std::string> KRGraphExporter::svgText() const {
    // Refused before the layout, so a graph of another kind costs nothing here.
    if (!isCartesian()) return std::nullopt;
    auto drawing = graphFor("SVG", 1);
    if (memoryRanOut_) return std::nullopt;
    if (drawing) drawing = drawing->stripHighQuality();
    // Runs after the stripping, so a group which that step empties is dropped as well.
    if (drawing) drawing = drawing->removeEmptyGroups();
    // Everything empty still makes a (blank) page of the drawing size.
    if (!drawing) drawing = VQDrawingGroup::create();
    return drawing->svgForm(source_.drawingSize.width, source_.drawingSize.height);
}

std::optional<KRGraphExporter::Bytes> KRGraphExporter::svgData() const {
    std::optional<std::string> text = svgText();
    if (!text) return std::nullopt;
    return Bytes(text->begin(), text->end());
}

// The text is written as it stands: a file of many markers runs to megabytes,
// and a copy of them costs as much again in fresh memory.
bool KRGraphExporter::saveSVG(const Path& path) const {
    const std::optional<std::string> text = svgText();
    // saveWhole() gets a bare pointer into the text, so text has to live until the write is done.
    return text ? saveWhole(path, text->data(), text->size()) : notMade();
}

std::optional<platform::PropertyList> KRGraphExporter::qxgFileForm() const {
    if (!hasScreenDrawing()) return std::nullopt;
    // Only a Cartesian graph magnified on its view is laid out again: at drawingScale 1.5 it is
    // asked for "QXG" at scale 1. Otherwise the screen drawing is described as it is.
    const bool recomputed = source_.drawingScale != 1 && isCartesian();
    VQDrawingGroup::Ptr drawing = recomputed ? graphFor("QXG", 1) : screenDrawing();
    if (memoryRanOut_) return std::nullopt;
    // A graph that no view shows may give no drawing for the screen.
    if (!drawing && !recomputed) return std::nullopt;
    // The drawing is wrapped in a group, so "Graphic" describes a group with the drawing inside.
    // When a new layout gave no drawing the group stays empty and the form is still made.
    auto holder = VQDrawingGroup::createWithCapacity(1);
    if (drawing) holder->addObject(drawing);
    platform::PropertyList form = platform::PropertyList::dictionary();
    form.set("Size", platform::PropertyList::string(VQDrawingSizeText(source_.drawingSize.width, source_.drawingSize.height)));
    if (auto description = holder->qxgDescription(); description && !description->isNone())
        form.set("Graphic", std::move(*description));
    return form;
}

bool KRGraphExporter::saveQXG(const Path& path) const {
    auto form = qxgFileForm();
    if (!form) return false;
    if (platform::PropertyListCodec::writeFile(path, *form, platform::PropertyListCodec::Format::XML)) return true;
    // The codec keeps its reason to itself, so it is fetched right after the failed write, before
    // another call can replace it.
    failure_ = platform::PropertyListCodec::lastError();
    return false;
}

std::optional<KRGraphExporter::Bytes> KRGraphExporter::graphicPasteboardData(const VQDrawingGroup& drawing,
                                                                             KRSize size) {
    platform::PropertyList payload = platform::PropertyList::dictionary();
    payload.set("Size", platform::PropertyList::string(VQDrawingSizeText(size.width, size.height)));
    // The drawing describes itself here, without the enclosing group that qxgFileForm() adds.
    if (auto description = drawing.qxgDescription(); description && !description->isNone())
        payload.set("Graphic", std::move(*description));
    auto archived = platform::SequentialArchive::encode(payload);
    // An empty archive counts as a failure, so a caller does not put zero bytes on the pasteboard.
    if (archived.empty()) return std::nullopt;
    return archived;
}
