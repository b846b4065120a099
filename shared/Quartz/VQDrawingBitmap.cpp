/*
 * Draws, transforms, saves and reloads a raster image that fills a rectangle of the drawing.
 * Transformations build new nodes that share the image and change only the rectangle, so pixels
 * are not resampled by them. Whether the node was given a pixel bitmap or an image handle decides
 * how it is saved and whether scaling keeps its interpolation. Saving with a data file stores the
 * pixels there under their checksum and leaves only that name in the description, which
 * createFromQXG later uses to fetch them.
 */
#include "shared/Quartz/VQDrawingBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Digest/Base64.h"
#include "platform/Digest/Digest.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The position is the interpolation value itself: saving indexes this table and loading searches
// it, so the order must match the numbers given for setInterpolation.
const char* const kInterpolationNames[] = {"Default", "None", "Low", "High", "Medium"};

// An 8-bit grey bitmap without alpha as RGB with equal samples.
std::shared_ptr<const platform::BitmapImage> widenedGrey(const std::shared_ptr<const platform::BitmapImage>& b) {
    // Every other bitmap comes back as the same pointer, without a copy.
    if (b->bitsPerPixel() != 8 || b->hasAlpha() || b->isColor()) return b;
    auto rgb = platform::BitmapImage::create(b->pixelsWide(), b->pixelsHigh(), 8, 3, false, platform::BitmapImage::ColorSpace::CalibratedRGB);
    if (!rgb) return b;
    for (int y = 0; y < b->pixelsHigh(); ++y) {
        const uint8_t* in = b->row(y);
        uint8_t* out = rgb->mutableRow(y);
        // Pixel x fills the bytes 3x to 3x + 2, so grey pixel 2 goes to bytes 6, 7 and 8.
        for (int x = 0; x < b->pixelsWide(); ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = in[x];
    }
    // The size in points is carried over so that the wider copy measures the same as the original.
    rgb->setSize(b->pointWidth(), b->pointHeight());
    return rgb;
}

// The image bytes held by an archived bitmap, PDF or image representation,
// or the bytes themselves when they are already an image file.
std::shared_ptr<const platform::BitmapImage> imageFromArchiveOrFile(const std::vector<uint8_t>& bytes) {
    // The archive test comes first because an archive only wraps the image file: its "Data" entry
    // is what the image decoder can read. An archive without such data gives none.
    if (platform::SequentialArchive::looksLikeArchive(bytes.data(), bytes.size())) {
        auto decoded = platform::SequentialArchive::decode(bytes);
        if (!decoded) return nullptr;
        const platform::PropertyList* data = decoded->get("Data");
        if (!data || !data->isData()) return nullptr;
        return platform::ImageIO::decode(data->asData());
    }
    return platform::ImageIO::decode(bytes);
}

// Writes the wrapping that imageFromArchiveOrFile takes apart, so the key "Data" must be the same
// in both. An empty result means that the TIFF encoding failed.
std::vector<uint8_t> archivedBitmap(const platform::BitmapImage& image) {
    auto tiff = platform::ImageIO::encodeTIFF(image);
    if (!tiff) return {};
    platform::PropertyList rep = platform::PropertyList::dictionary();
    rep.set("$class", platform::PropertyList::string("NSBitmapImageRep"));
    rep.set("Data", platform::PropertyList::data(std::move(*tiff)));
    return platform::SequentialArchive::encode(rep);
}

} // namespace

VQDrawingBitmap::VQDrawingBitmap(Image image, bool pixelBitmap, const VQRect& rect, bool containsAlpha)
    : image_(std::move(image)), pixelBitmap_(pixelBitmap), drawInside_(rect), containsAlpha_(containsAlpha) {
    if (pixelBitmap_ && image_) memoryUsed_ = image_->bytesPerPlane() * image_->numberOfPlanes();
}

VQDrawingBitmap::Ptr VQDrawingBitmap::createBitmap(const Image& bitmap, const VQRect& rect) {
    if (!bitmap) {
        VQMessageCenter::seriousErrorMessage("Handing in a nil bitmap");
        return nullptr;
    }
    // Alpha is asked of the kept bitmap, which may be the widened copy and not the one handed in.
    Image kept = widenedGrey(bitmap);
    return std::make_shared<VQDrawingBitmap>(kept, true, rect, kept->hasAlpha());
}

VQDrawingBitmap::Ptr VQDrawingBitmap::createCG(const Image& image, const VQRect& rect) {
    if (!image) return nullptr;
    return std::make_shared<VQDrawingBitmap>(image, false, rect, image->hasAlpha());
}

VQDrawingBitmap::Ptr VQDrawingBitmap::overtakeCGBitmap(const Image& image, const VQRect& rect) {
    if (!image) return nullptr;
    // With the alpha flag off, whatever the image says, nonTransparentVersion answers this node
    // unchanged.
    return std::make_shared<VQDrawingBitmap>(image, false, rect, false);
}

VQDrawingBitmap::Ptr VQDrawingBitmap::createFromData(const std::vector<uint8_t>& data) {
    auto image = platform::ImageIO::decode(data);
    if (!image) return nullptr;
    // The rectangle uses the size in points, not pixels, so an image of 200 pixels that measures
    // 100 points is drawn 100 wide.
    return createBitmap(image, {0, 0, image->pointWidth(), image->pointHeight()});
}

VQDrawingBitmap::Ptr VQDrawingBitmap::createFromFile(const std::string& path) {
    auto image = platform::ImageIO::decodeFile(path);
    if (!image) return nullptr;
    return createBitmap(image, {0, 0, image->pointWidth(), image->pointHeight()});
}

VQDrawingBitmap::Ptr VQDrawingBitmap::createFromImage(const Image& image, _Point2D at) {
    if (!image) return nullptr;
    return createBitmap(image, {at.x, at.y, image->pointWidth(), image->pointHeight()});
}

int VQDrawingBitmap::pixelWidth() const { return image_ ? image_->pixelsWide() : 0; }
int VQDrawingBitmap::pixelHeight() const { return image_ ? image_->pixelsHigh() : 0; }

void VQDrawingBitmap::setDrawInside(const VQRect& rect) {
    drawInside_ = rect;
    // The bounding rectangle is drawInside_ itself, so a cached one would be out of date after
    // this change.
    clearCachedEntries();
}

void VQDrawingBitmap::drawToCurrentContext(VQDrawingContext& context) const {
    // The interpolation is set on the context before the image is drawn, since drawImage is not
    // given it.
    context.setImageInterpolation(interpolation_);
    if (!image_) return;
    if (platform::GraphicsContext* port = context.graphicsPort())
        port->drawImage(*image_, {drawInside_.x, drawInside_.y, drawInside_.width, drawInside_.height});
}

bool VQDrawingBitmap::hitTestForPointScale(_Point2D p, double) const {
    // The whole rectangle counts as hit, transparent pixels included, and the scale adds no
    // tolerance.
    return VQDrawingRectContainsPoint(drawInside_, p);
}

std::string VQDrawingBitmap::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return std::string("VQDrawingBitmap: ") + address + "  - " + std::to_string(pixelWidth()) + " x " +
           std::to_string(pixelHeight());
}

int64_t VQDrawingBitmap::memoryUsed() const {
    int64_t pixels = pixelBitmap_ && image_ ? image_->bytesPerPlane() * image_->numberOfPlanes() : 0;
    return pixels + memoryUsed_;
}

VQDrawingBitmap::Ptr VQDrawingBitmap::sameImage(const VQRect& rect) const {
    // The new node shares the image and takes over the interpolation, but not the label, which
    // callers set themselves. Its checksum starts uncomputed.
    auto node = std::make_shared<VQDrawingBitmap>(image_, pixelBitmap_, rect, containsAlpha_);
    node->interpolation_ = interpolation_;
    return node;
}

VQDrawingBasic::Ptr VQDrawingBitmap::copy() const {
    auto node = sameImage(drawInside_);
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

VQDrawingBasic::Ptr VQDrawingBitmap::magnify(double f) const {
    // Factor 1 answers this very node and not a copy, so a caller must not change the result as if
    // it were its own.
    if (f == 1) return self();
    auto node = sameImage({drawInside_.x * f, drawInside_.y * f, drawInside_.width * f, drawInside_.height * f});
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

VQDrawingBasic::Ptr VQDrawingBitmap::magnifyXY(double fx, double fy) const {
    if (fx == 1 && fy == 1) return self();
    auto node = sameImage({drawInside_.x * fx, drawInside_.y * fy, drawInside_.width * fx, drawInside_.height * fy});
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

VQDrawingBasic::Ptr VQDrawingBitmap::scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const {
    // The origin is moved and scaled, the size only scaled: x = 10 with p.x = 4, s = 2 and q.x = 1
    // gives (10 − 4) · 2 + 1 = 13, and a width of 5 becomes 10.
    const VQRect r{(drawInside_.x - p.x) * s + q.x, (drawInside_.y - p.y) * s + q.y, drawInside_.width * s,
                   drawInside_.height * s};
    if (!VQDrawingRectIntersects(r, R)) return nullptr;
    auto node = sameImage(r);
    // Measures how many units one pixel covers after scaling: 50 pixels across a width of 100 at s
    // = 1.5 give 3, which is above 2, so interpolation is switched to 1 (none). At 2 or less in
    // both directions a pixel bitmap keeps its setting. The tests for zero pixels stand before the
    // divisions to guard them.
    const bool coarse = !pixelBitmap_ || pixelWidth() == 0 || pixelHeight() == 0 ||
                        drawInside_.width / pixelWidth() * s > 2 || drawInside_.height / pixelHeight() * s > 2;
    if (coarse) node->interpolation_ = 1;
    return node;
}

VQDrawingBasic::Ptr VQDrawingBitmap::nonTransparentVersion() const {
    if (!containsAlpha_ || !image_) return self();
    // The image is composited at its own pixel size, one unit per pixel, and not at the size of
    // drawInside_, so the resolution does not depend on how large it is drawn.
    const double w = pixelWidth(), h = pixelHeight();
    auto group = VQDrawingGroup::create();
    group->setGroupFrame({0, 0, w, h});
    auto white = VQDrawingPathRectangle::createWithRect({0, 0, w, h});
    white->setCurveStyle(VQDrawingStyleCurve::color(VQColor::grey(1), true));
    // White has to be added before the image, because the group's children are ordered and the
    // image must lie on top.
    group->addObject(white);
    group->addObject(std::make_shared<VQDrawingBitmap>(image_, pixelBitmap_, VQRect{0, 0, w, h}, containsAlpha_));
    auto rendered = group->bitmapVersion();
    // When rendering fails the node itself is answered, still with its transparency.
    if (!rendered) return self();
    // The flattened image goes back into the original rectangle. Its alpha flag is off, so asking
    // the new node again returns it without another rendering.
    auto node = std::make_shared<VQDrawingBitmap>(rendered->cgBitmap(), rendered->pixelBitmap_, drawInside_, false);
    node->interpolation_ = interpolation_;
    return node;
}

// ---- drawing description ----

std::optional<platform::PropertyList> VQDrawingBitmap::qxgDescription() const {
    // Without a data file the pixels are embedded in the description itself.
    return qxgDescriptionWithDataFile(nullptr, "", nullptr);
}

std::string VQDrawingBitmap::bitmapChecksum() const {
    // The lock covers the test, the computation and the read, so threads asking at once cause one
    // computation and the others wait for its result. Without an image the text is empty and
    // nothing is counted.
    std::lock_guard<std::mutex> lock(lockForChecksum_);
    if (!checksum_ && image_) {
        ++checksumComputations_;
        checksum_ = platform::Digest::md5Hex(image_->bitmapData(), static_cast<size_t>(image_->bytesPerPlane()));
    }
    return checksum_.value_or("");
}

int VQDrawingBitmap::checksumComputations() const {
    // Takes the same lock because bitmapChecksum changes the count while holding it.
    std::lock_guard<std::mutex> lock(lockForChecksum_);
    return checksumComputations_;
}

std::optional<platform::PropertyList> VQDrawingBitmap::qxgDescriptionWithDataFile(VQDataStorage* file, const std::string&,
                                                                        int32_t*) const {
    if (!image_) return std::nullopt;
    platform::PropertyList d = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Bitmap")}});
    if (descriptionString()) d.set("Description", platform::PropertyList::string(*descriptionString()));
    if (pixelBitmap_ && file) {
        // The block is named by its content, so nodes with equal pixel bytes refer to one block.
        // The checksum is computed before the file is locked, which keeps that work out of the
        // time others wait for the file.
        const std::string name = bitmapChecksum();
        file->lockFileAccess();
        // Test and write happen under one lock, so two writers cannot both find the name missing
        // and store the block twice.
        if (!file->containsInsideLock(name)) {
            auto archived = archivedBitmap(*image_);
            file->writeDataBlockInsideLock(VQData(std::move(archived)), name);
        }
        file->unlockFileAccess();
        d.set("Bitmap Data", platform::PropertyList::string(name));
    } else if (pixelBitmap_) {
        auto archived = archivedBitmap(*image_);
        // An image that cannot be encoded leaves the node out of the description instead of
        // writing an empty entry.
        if (archived.empty()) return std::nullopt;
        d.set("Bitmap", platform::PropertyList::data(std::move(archived)));
    } else {
        auto tiff = platform::ImageIO::encodeTIFF(*image_);
        if (!tiff) return std::nullopt;
        d.set("CG", platform::PropertyList::data(std::move(*tiff)));
    }
    d.set("Rectangle", platform::PropertyList::string(VQDrawingRectText(drawInside_)));
    // setInterpolation takes any number, so one outside 0 to 4 is written as "None"; without this
    // the table would be read beyond its ends.
    const int q = interpolation_ >= 0 && interpolation_ <= 4 ? interpolation_ : 1;
    d.set("Interpolation", platform::PropertyList::string(kInterpolationNames[q]));
    return d;
}

VQDrawingBasic::Ptr VQDrawingBitmap::createFromQXG(const platform::PropertyList& entry, VQDataStorage* file) {
    const platform::PropertyList* rectText = entry.get("Rectangle");
    if (!rectText || !rectText->isString()) return nullptr;
    auto rect = VQDrawingRectFromText(rectText->asString());
    // Written as a negated comparison so that a width or height that is not a number is refused
    // along with zero and negative ones.
    if (!rect || !(rect->width > 0) || !(rect->height > 0)) return nullptr;
    Image image;
    bool pixelBitmap = true;
    // The sources are tried in the order "Bitmap", "Bitmap Data", "CG", and a later one is used
    // only while no image has been decoded. "Bitmap Data" also needs the file. Only "CG" clears
    // the flag, so the node is rebuilt as the kind that was saved.
    if (const platform::PropertyList* b = entry.get("Bitmap"); b && b->isData()) image = imageFromArchiveOrFile(b->asData());
    if (!image && file)
        if (const platform::PropertyList* name = entry.get("Bitmap Data"); name && name->isString())
            if (auto block = file->readDataBlock(name->asString())) image = imageFromArchiveOrFile(block->bytes);
    if (!image)
        if (const platform::PropertyList* cg = entry.get("CG"); cg && cg->isData()) {
            image = platform::ImageIO::decode(cg->asData());
            pixelBitmap = false;
        }
    if (!image) return nullptr;
    auto node = pixelBitmap ? createBitmap(image, *rect) : createCG(image, *rect);
    if (!node) return nullptr;
    if (const platform::PropertyList* d = entry.get("Description"); d && d->isString()) node->setDescriptionString(d->asString());
    // Set before the search so that a missing or unknown name leaves interpolation at 1.
    node->interpolation_ = 1;
    if (const platform::PropertyList* q = entry.get("Interpolation"); q && q->isString())
        for (int i = 0; i < 5; ++i)
            if (q->asString() == kInterpolationNames[i]) node->interpolation_ = i;
    return node;
}

void VQDrawingBitmap::addToSVGStream(std::string& stream, const std::string& indent, double h, VQSVGInfo&) const {
    if (!image_) return;
    auto png = platform::ImageIO::encodePNG(*image_);
    // Nothing has been appended up to here, so a failed encoding leaves the stream unchanged.
    if (!png) return;
    // Turning off the aspect ratio makes the SVG image fill drawInside_ exactly, even when its
    // pixels have other proportions.
    stream += VQSVGImageElement(indent, drawInside_, h, " preserveAspectRatio=\"none\"",
                                "data:image/png;base64," + platform::Base64::encode(*png));
}
