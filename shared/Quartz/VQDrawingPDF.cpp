/*
 * Implements two picture leaves, one around a shared PDF document and one around a shared bitmap
 * image, which place their content in a rectangle. Scaling and moving leave the content alone:
 * they work out a new rectangle and build another node on the same document or image. Some of
 * these methods carry the description label over and others drop it, so they are not
 * interchangeable. PDF nodes can also be written to a property list, read back from it and
 * embedded in SVG.
 */
#include "shared/Quartz/VQDrawingPDF.h"

#include <atomic>
#include <cmath>

#include "platform/Digest/Base64.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Scales about the drawing's origin, so the position changes along with the size: {10, 20, 30, 40}
// with factors 2 and 0.5 gives {20, 10, 60, 20}.
VQRect scaledRect(const VQRect& r, double fx, double fy) { return {r.x * fx, r.y * fy, r.width * fx, r.height * fy}; }

// Scales by s so that point p lands on q. With s = 2, p = (10, 0) and q = (0, 5), {10, 10, 4, 4}
// becomes {0, 25, 8, 8}.
VQRect movedRect(const VQRect& r, double s, _Point2D p, _Point2D q) {
    return {(r.x - p.x) * s + q.x, (r.y - p.y) * s + q.y, r.width * s, r.height * s};
}

}  // namespace

// ---- PDF ----

VQDrawingPDF::Ptr VQDrawingPDF::createWithPDF(Document pdf, const VQRect& rect) {
    // Drawing, archiving and SVG output dereference the document without a test, so the null check
    // has to happen here; the constructor itself makes none.
    return pdf ? std::make_shared<VQDrawingPDF>(std::move(pdf), rect) : nullptr;
}

VQDrawingPDF::Ptr VQDrawingPDF::createWithPDFData(std::vector<uint8_t> data, const VQRect& rect) {
    return createWithPDF(platform::GraphicsPDFDocument::fromData(std::move(data)), rect);
}

// The new node shares the document, so no PDF bytes are copied.
VQDrawingPDF::Ptr VQDrawingPDF::onRect(const VQRect& rect, bool keepLabel) const {
    auto node = std::make_shared<VQDrawingPDF>(pdf_, rect);
    if (keepLabel && descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

void VQDrawingPDF::drawToCurrentContext(VQDrawingContext& context) const {
    if (platform::GraphicsContext* port = context.graphicsPort())
        port->drawPDFPage(*pdf_, 0, {inside_.x, inside_.y, inside_.width, inside_.height});
}

bool VQDrawingPDF::hitTestForPointScale(_Point2D p, double) const {
    static std::atomic<bool> first{true};
    // The flag is shared by all PDF nodes, and exchange lets a single caller see true even when
    // threads race, so the message is posted once per run.
    if (first.exchange(false)) VQMessageCenter::addMessage(std::nullopt);
    // The whole rectangle counts as a hit, whatever the page shows there; the scale plays no part.
    return VQDrawingRectContainsPoint(inside_, p);
}

VQDrawingBasic::Ptr VQDrawingPDF::copy() const { return onRect(inside_, false); }

VQDrawingBasic::Ptr VQDrawingPDF::magnify(double f) const {
    return f == 1 ? self() : onRect(scaledRect(inside_, f, f), true);
}

VQDrawingBasic::Ptr VQDrawingPDF::magnifyXY(double fx, double fy) const {
    return onRect(scaledRect(inside_, fx, fy), true);
}

// The clip rectangle is ignored, so unlike the image version this returns a node even when the
// result lies outside it. The label is dropped.
VQDrawingBasic::Ptr VQDrawingPDF::scaleBy(double s, _Point2D p, _Point2D q, const VQRect&) const {
    return onRect(movedRect(inside_, s, p, q), false);
}

// Wraps the PDF bytes twice: an inner dictionary with class name and data is encoded as an
// archive, which then becomes the "PDF" entry of the outer dictionary. createFromQXG looks for the
// same keys and class name, so change both together.
std::optional<platform::PropertyList> VQDrawingPDF::qxgDescription() const {
    platform::PropertyList rep = platform::PropertyList::dictionary(
        {{"$class", platform::PropertyList::string("NSPDFImageRep")},
         {"Data", platform::PropertyList::data(pdf_->data().data(), pdf_->data().size())}});
    std::vector<uint8_t> archive = platform::SequentialArchive::encode(rep);
    if (archive.empty()) return std::nullopt;
    platform::PropertyList d = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("PDF")}});
    if (descriptionString()) d.set("Description", platform::PropertyList::string(*descriptionString()));
    d.set("PDF", platform::PropertyList::data(archive.data(), archive.size()));
    d.set("Rectangle", platform::PropertyList::string(VQDrawingRectText(inside_)));
    return d;
}

VQDrawingBasic::Ptr VQDrawingPDF::createFromQXG(const platform::PropertyList& entry, VQDataStorage*) {
    if (!entry.isDictionary()) return nullptr;
    const platform::PropertyList* archive = entry.get("PDF");
    const platform::PropertyList* rectangle = entry.get("Rectangle");
    if (!archive || !archive->isData() || !rectangle || !rectangle->isString()) return nullptr;
    auto rect = VQDrawingRectFromText(rectangle->asString());
    // Written as !(width > 0) so that NaN is refused along with zero and negative sizes. Infinite
    // sizes and non-finite origins get past this test and are caught by the loop below.
    if (!rect || !(rect->width > 0) || !(rect->height > 0)) return nullptr;
    for (double v : {rect->x, rect->y, rect->width, rect->height})
        if (!std::isfinite(v)) return nullptr;
    // Read only through the bounded decoder, which knows nothing but its few classes.
    auto rep = platform::SequentialArchive::decode(archive->asData());
    if (!rep || !rep->isDictionary()) return nullptr;
    const platform::PropertyList* cls = rep->get("$class");
    const platform::PropertyList* data = rep->get("Data");
    if (!cls || !cls->isString() || cls->asString() != "NSPDFImageRep" || !data || !data->isData()) return nullptr;
    auto node = createWithPDFData(data->asData(), *rect);
    if (!node) return nullptr;
    // The label is optional: a missing or non-string entry leaves the node unlabelled instead of
    // failing the read.
    if (const platform::PropertyList* d = entry.get("Description"); d && d->isString())
        node->setDescriptionString(d->asString());
    return node;
}

// The document goes into the stream itself as a base64 data URI, so the SVG needs no separate
// file.
void VQDrawingPDF::addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy, VQSVGInfo&) const {
    stream += VQSVGImageElement(indent, inside_, shiftYBy, "",
                                "data:application/pdf;base64," + platform::Base64::encode(pdf_->data()));
}

// ---- image ----

VQDrawingImage::Ptr VQDrawingImage::createFromImage(Image image, _Point2D at) {
    if (!image) return nullptr;
    // Read before the image is moved into the node, as the pointer is empty afterwards. A 64 by 32
    // pixel image placed at (5, 5) gets {5, 5, 64, 32}.
    const VQRect rect{at.x, at.y, static_cast<double>(image->pixelsWide()), static_cast<double>(image->pixelsHigh())};
    return std::make_shared<VQDrawingImage>(std::move(image), rect);
}

VQDrawingImage::Ptr VQDrawingImage::onRect(const VQRect& rect) const {
    auto node = std::make_shared<VQDrawingImage>(image_, rect);
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

// Keeps the size and drops the label, as copy does; magnify goes through onRect and keeps it.
VQDrawingImage::Ptr VQDrawingImage::withOrigin(_Point2D origin) const {
    return std::make_shared<VQDrawingImage>(image_, VQRect{origin.x, origin.y, inside_.width, inside_.height});
}

void VQDrawingImage::drawToCurrentContext(VQDrawingContext& context) const {
    // The constructor accepts a null image, so it is tested here; such a node draws nothing.
    if (platform::GraphicsContext* port = context.graphicsPort(); port && image_)
        port->drawImage(*image_, {inside_.x, inside_.y, inside_.width, inside_.height});
}

VQDrawingBasic::Ptr VQDrawingImage::copy() const { return std::make_shared<VQDrawingImage>(image_, inside_); }

VQDrawingBasic::Ptr VQDrawingImage::magnify(double f) const {
    return f == 1 ? self() : onRect(scaledRect(inside_, f, f));
}

VQDrawingBasic::Ptr VQDrawingImage::magnifyXY(double fx, double fy) const {
    return fx == 1 && fy == 1 ? self() : onRect(scaledRect(inside_, fx, fy));
}

VQDrawingBasic::Ptr VQDrawingImage::scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const {
    const VQRect moved = movedRect(inside_, s, p, q);
    // Callers must expect null here, which means the moved image can be left out of the drawing.
    if (!VQDrawingRectIntersects(moved, R)) return nullptr;
    return std::make_shared<VQDrawingImage>(image_, moved);
}
