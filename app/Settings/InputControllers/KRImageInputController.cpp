/*
 * Turns files, bytes and property-list forms into one held picture (a bitmap, a PDF or a drawing),
 * lays it out cropped in a rectangle and files undo steps when it is replaced. The readers build a
 * separate Picture, and takePicture then swaps it in, so reading and replacing stay apart. size_,
 * data_ and sha_ describe whichever kind is held. The crop is kept as fractions of the picture's
 * size and outlives a change of picture. Setting from a file has a fixed order: read, copy into
 * the temporary area, file the undo step for the old picture, then replace it.
 */
#include "app/Settings/InputControllers/KRImageInputController.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>

#include "app/Settings/InputControllers/KRGeometryText.h"
#include "platform/Digest/Digest.h"
#include "platform/Files/WholeFile.h"
#include "platform/GraphicsContext/GraphicsEPSDocument.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingPDF.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;

namespace {

bool startsWith(const std::vector<uint8_t>& bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

bool looksLikePDF(const std::vector<uint8_t>& bytes) { return startsWith(bytes, "%PDF-"); }

constexpr double kEPSPixelsPerPoint = 4;

bool looksLikePropertyList(const std::vector<uint8_t>& bytes) {
    return startsWith(bytes, "bplist") || startsWith(bytes, "<?xml") || startsWith(bytes, "<plist");
}

std::string lowercaseExtension(const fs::path& path) {
    std::string e = path.extension().string();
    if (!e.empty() && e[0] == '.') e.erase(0, 1);
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

// Pulls a coordinate to a whole number less than 0.1 away: 10.95 becomes 11, while 10.8 stays.
double snapped(double v) {
    const double whole = std::round(v);
    return std::abs(v - whole) < 0.1 ? whole : v;
}

// Removes rounding noise from a division, so that a scale meant as 1 compares equal to 1 and the
// drawing is copied instead of magnified.
double oneIfClose(double v) { return std::abs(v - 1) < 1e-5 ? 1 : v; }

// A missing, non-numeric, negative or non-finite value gives 0, infinity included; 1.7 gives 1.
double clampedFraction(const PL* value) {
    if (!value || !value->isNumber()) return 0;
    const double v = value->asReal();
    if (!std::isfinite(v) || v < 0) return 0;
    return std::min(v, 1.0);
}

}  // namespace

// ---- Reading pictures ---------------------------------------------------------------

std::optional<KRImageInputController::Bytes> KRImageInputController::readFile(const fs::path& path, std::string& why) {
    platform::WholeFileFault fault;
    std::optional<Bytes> bytes = platform::readWholeFileBytesAtMost(path, kLargestPictureFile, fault);
    if (fault == platform::WholeFileFault::kTooLarge)
        why = "it is too large";
    else if (!bytes)
        why = "it cannot be read";
    return bytes;
}

// Negative or non-finite numbers are no size. Zero passes, so imageInsideUncropped tests a
// drawing's size before dividing by it.
std::optional<_Point2D> KRImageInputController::naturalSizeFrom(const PL* value) {
    if (!value || !value->isString()) return std::nullopt;
    std::optional<_Point2D> size = KRGeometryText::sizeFromText(value->asString());
    if (!size || !std::isfinite(size->x) || !std::isfinite(size->y) || size->x < 0 || size->y < 0) return std::nullopt;
    return size;
}

// Both entries are required. The picture's data is left empty, so ensureData encodes the drawing
// when a writer asks for it.
std::optional<KRImageInputController::Picture> KRImageInputController::readDrawingForm(const PL& form) {
    if (!form.isDictionary()) return std::nullopt;
    std::optional<_Point2D> size = naturalSizeFrom(form.get("Size"));
    const PL* graphic = form.get("Graphic");
    if (!size || !graphic || !graphic->isDictionary()) return std::nullopt;
    VQDrawingGroup::Ptr drawing = VQDrawingGroup::createFromQXG(*graphic);
    if (!drawing) return std::nullopt;
    Picture picture;
    picture.drawing = std::move(drawing);
    picture.size = *size;
    return picture;
}

// Tries property list, EPS, PDF and then ImageIO, going by the bytes; the extension matters only
// for "qxg", which must then hold a drawing. On failure `why` gets the reason that callers put
// into their message. A PDF or an image decoded by ImageIO keeps its source bytes, while drawings
// and EPS pictures are encoded by ensureData when needed.
std::optional<KRImageInputController::Picture> KRImageInputController::readPicture(const Bytes& bytes,
                                                                                   const std::string& extension,
                                                                                   std::string& why) {
    if (extension == "qxg" || looksLikePropertyList(bytes)) {
        std::optional<PL> form = platform::PropertyListCodec::fromData(bytes);
        std::optional<Picture> picture = form ? readDrawingForm(*form) : std::nullopt;
        if (!picture) why = "it is not a readable drawing";
        return picture;
    }
    Picture picture;
    if (auto eps = platform::GraphicsEPSDocument::fromData(bytes)) {
        // Kept as its picture at four pixels per point (fewer for a box too
        // large for that), which is then what is saved: the PostScript is not
        // run again when the document is read.
        const platform::GraphicsRect& box = eps->boundingBox();
        // The pixel count grows with the square of the scale, so the root gives the largest scale
        // within kMaxPixels, and 0.99 stays about 2 percent below that count. If a box allows a
        // scale of 2.5, that is used instead of 4.
        const double fits = std::sqrt(double(platform::BitmapImage::kMaxPixels) / (box.width * box.height)) * 0.99;
        std::string error;
        auto bitmap = eps->bitmap(std::min(kEPSPixelsPerPoint, fits), &error);
        if (!bitmap) {
            // Within the message's sentence.
            why = error.empty() ? error : char(std::tolower(static_cast<unsigned char>(error[0]))) + error.substr(1);
            return std::nullopt;
        }
        picture.size = _Point2D{bitmap->pointWidth(), bitmap->pointHeight()};
        picture.bitmap = std::move(bitmap);
        return picture;
    }
    if (looksLikePDF(bytes)) {
        picture.pdf = platform::GraphicsPDFDocument::fromData(bytes);
        if (!picture.pdf) {
            why = "the PDF cannot be read";
            return std::nullopt;
        }
        platform::GraphicsRect page = picture.pdf->pageBounds(0);
        picture.size = _Point2D{page.width, page.height};
    } else {
        auto bitmap = platform::ImageIO::decode(bytes);
        if (!bitmap) {
            why = "it is not a picture that can be read (PNG, TIFF, JPEG, JPEG 2000, PDF or EPS), or it is damaged or too large";
            return std::nullopt;
        }
        picture.size = _Point2D{bitmap->pointWidth(), bitmap->pointHeight()};
        picture.bitmap = std::move(bitmap);
    }
    picture.data = bytes;
    return picture;
}

// ---- The held picture ---------------------------------------------------------------

KRImageInputController::Kind KRImageInputController::kind() const {
    if (bitmap_) return Kind::Bitmap;
    if (pdf_) return Kind::PDF;
    if (drawing_) return Kind::Drawing;
    return Kind::None;
}

// storedFile_, the crop and the anchors are left as they are, so callers deal with those
// themselves.
void KRImageInputController::clearPicture() {
    bitmap_.reset();
    pdf_.reset();
    drawing_.reset();
    size_ = _Point2D{0, 0};
    data_.clear();
    sha_.clear();
    updateImageView();
}

// Clearing first keeps at most one of bitmap_, pdf_ and drawing_ set, as the readers fill just
// one. The hash is made here only if the source bytes were kept; otherwise ensureData makes it
// together with the bytes.
void KRImageInputController::takePicture(Picture picture) {
    clearPicture();
    bitmap_ = std::move(picture.bitmap);
    pdf_ = std::move(picture.pdf);
    drawing_ = std::move(picture.drawing);
    size_ = picture.size;
    data_ = std::move(picture.data);
    if (!data_.empty()) sha_ = platform::Digest::sha256Hex(data_.data(), data_.size());
    updateImageView();
}

// The menu is held weakly and may be gone, or may have another delegate by now, which must stay.
KRImageInputController::~KRImageInputController() {
    // A host's menu outlives its settings: it must not ask a gone input to fill it.
    if (auto menu = imageMenu_.lock(); menu && menu->delegate() == this) menu->setDelegate(nullptr);
}

std::optional<fs::path> KRImageInputController::storedFile() const {
    if (!storedFile_) return std::nullopt;
    return fs::path(storedFile_->fileName());
}

// The natural size of the part the crop leaves: 200 wide with a crop width of 0.5 gives 100.
_Point2D KRImageInputController::graphicSize() const {
    if (!hasPicture()) return _Point2D{0, 0};
    return _Point2D{crop_.width < 1 ? size_.x * crop_.width : size_.x,
                    crop_.height < 1 ? size_.y * crop_.height : size_.y};
}

VQDrawingBasic::Ptr KRImageInputController::imageInsideUncropped(const VQRect& rect) const {
    if (pdf_) return VQDrawingPDF::createWithPDF(pdf_, rect);
    if (bitmap_) {
        VQRect r = rect;
        // At natural size the position is rounded to whole units, so 10.4 becomes 10. At other
        // sizes only the snapping below applies and 10.4 stays.
        if (r.width == size_.x && r.height == size_.y) {
            r.x = std::round(r.x);
            r.y = std::round(r.y);
        }
        r.x = snapped(r.x);
        r.y = snapped(r.y);
        auto leaf = VQDrawingBitmap::createBitmap(bitmap_, r);
        if (!leaf) return nullptr;
        leaf->setInterpolation(0);
        auto group = VQDrawingGroup::createWithDrawingObject(leaf);
        group->setUseLayerHint(true);
        return group;
    }
    if (drawing_ && size_.x > 0 && size_.y > 0) {
        const double sx = rect.width / size_.x, sy = rect.height / size_.y;
        // For a 100 by 50 drawing in a 200 by 150 rectangle, sx is 2 and sy is 3. The drawing is
        // magnified by 3 and then scaled by 2/3 in x and 1 in y.
        const double m = oneIfClose(std::max(sx, sy));
        // Re-rendered at the larger scale; only the remaining stretch is a scale.
        auto group = VQDrawingGroup::createWithDrawingObject(m == 1 ? drawing_->copy() : drawing_->magnify(m));
        group->shiftByAndScaleXY(_Point2D{rect.x, rect.y}, oneIfClose(sx / m), oneIfClose(sy / m));
        return group;
    }
    return nullptr;
}

VQDrawingBasic::Ptr KRImageInputController::imageInside(const VQRect& r) const {
    if (!hasPicture()) return nullptr;
    if (crop_ == VQRect{0, 0, 1, 1}) return imageInsideUncropped(r);
    // The whole picture is laid out around r so that the cropped part lands on r, and the rest is
    // clipped. With r at x 10 and 100 wide, crop x 0.25 and crop width 0.5, the whole is 200 wide
    // and starts at -40, so its stretch from 50 to 150 falls on 10 to 110. The division relies on
    // setCroppingRect, which stores no size of 0.
    const double sw = r.width / crop_.width, sh = r.height / crop_.height;
    const VQRect whole{r.x - crop_.x * sw, r.y - crop_.y * sh, sw, sh};
    auto group = VQDrawingGroup::createWithDrawingObject(imageInsideUncropped(whole));
    group->setCrop(VQDrawingPathRectangle::createWithRect(r));
    return group;
}

// ---- Crop and anchors ---------------------------------------------------------------

void KRImageInputController::setCroppingRect(const VQRect& crop) {
    // Each value is repaired on its own rather than the rectangle being refused. The isfinite
    // tests are needed because NaN fails every comparison and would slip through.
    VQRect c = crop;
    if (!std::isfinite(c.x) || c.x < 0) c.x = 0;
    if (!std::isfinite(c.y) || c.y < 0) c.y = 0;
    if (!std::isfinite(c.width) || c.width > 1) c.width = 1;
    if (!std::isfinite(c.height) || c.height > 1) c.height = 1;
    // A size of 0 or below crops nothing away rather than everything.
    if (c.width <= 0) c.width = 1;
    if (c.height <= 0) c.height = 1;
    // Runs after the sizes are settled, so 1 minus the size cannot be negative. The position gives
    // way and the size stays: x 0.8 with width 0.5 becomes x 0.5.
    if (c.x + c.width > 1) c.x = 1 - c.width;
    if (c.y + c.height > 1) c.y = 1 - c.height;
    crop_ = c;
}

void KRImageInputController::setXAnchorValue(double x) {
    PL value = PL::real(x);
    xAnchor_ = clampedFraction(&value);
}

void KRImageInputController::setYAnchorValue(double y) {
    PL value = PL::real(y);
    yAnchor_ = clampedFraction(&value);
}

// The crop is reset first, so a value without a readable "Crop" means the whole picture and not
// the crop held before.
void KRImageInputController::readCropAndAnchors(const PL& value) {
    crop_ = VQRect{0, 0, 1, 1};
    if (const PL* crop = value.get("Crop"); crop && crop->isString()) {
        if (std::optional<VQRect> r = KRGeometryText::rectFromText(crop->asString())) setCroppingRect(*r);
    }
    xAnchor_ = clampedFraction(value.get("X Anchor"));
    yAnchor_ = clampedFraction(value.get("Y Anchor"));
}

// Defaults are left out, and readCropAndAnchors puts the same ones back for missing entries, so
// both must agree on them.
void KRImageInputController::writeCropAndAnchors(PL& out) const {
    if (!(crop_ == VQRect{0, 0, 1, 1}))
        out.set("Crop", PL::string(KRGeometryText::rectText(crop_)));
    if (xAnchor_ != 0) out.set("X Anchor", PL::real(xAnchor_));
    if (yAnchor_ != 0) out.set("Y Anchor", PL::real(yAnchor_));
}

// ---- Setting the picture ------------------------------------------------------------

namespace {

// The temporary file among those an input holds that has the path, if any.
std::shared_ptr<VQContainerFileName> heldTemporaryFile(const fs::path& path,
                                                       const std::shared_ptr<VQContainerFileName>& stored,
                                                       const std::vector<std::shared_ptr<VQContainerFileName>>& retired) {
    // Paths are compared as text after "." and ".." are resolved, without asking the file system,
    // so a symbolic link to a held file does not match.
    const fs::path wanted = path.lexically_normal();
    auto matches = [&](const std::shared_ptr<VQContainerFileName>& file) {
        return file && file->isTemporaryFile() && fs::path(file->fileName()).lexically_normal() == wanted;
    };
    if (matches(stored)) return stored;
    for (const auto& file : retired)
        if (matches(file)) return file;
    return nullptr;
}

}  // namespace

// No path means no picture. The steps that can return false come before the undo step is filed, so
// a refused file leaves the picture, its stored file and the undo steps as they were.
bool KRImageInputController::setImageFromFile(const std::optional<fs::path>& path) {
    std::optional<Picture> picture;
    std::shared_ptr<VQContainerFileName> copy;
    if (path) {
        std::string why;
        std::optional<Bytes> bytes = readFile(*path, why);
        if (bytes) picture = readPicture(*bytes, lowercaseExtension(*path), why);
        if (!picture) {
            VQMessageCenter::addMessage("The picture \"" + path->filename().string() + "\" was not used: " + why + ".");
            return false;
        }
        // A temporary file this input already holds (the stored file an undo
        // step brings back) is used as it is; any other file is copied into the
        // temporary area, so undo can bring it back whatever happens to it.
        copy = heldTemporaryFile(*path, storedFile_, retiredFiles_);
        if (!copy) {
            const std::string ext = lowercaseExtension(*path);
            const std::string name =
                VQContainerFileName::checkOutTemporaryNameWithExtension(ext.empty() ? "bin" : ext);
            std::error_code error;
            if (!fs::copy_file(*path, name, fs::copy_options::overwrite_existing, error)) {
                VQContainerFileName::stoppedUsingTemporaryFile(name);
                VQMessageCenter::addMessage("The picture \"" + path->filename().string() +
                                            "\" was not used: it could not be copied (" + error.message() + ").");
                return false;
            }
            copy = VQContainerFileName::createWithTemporaryFile(name);
        }
    }
    // Must run before storedFile_ and the picture are replaced, because it may still have to write
    // the old picture to a file.
    fileUndoForCurrentImage();
    storedFile_ = copy;
    if (picture) takePicture(std::move(*picture));
    else clearPicture();
    thisControllerChanged();
    return true;
}

void KRImageInputController::fileUndoForCurrentImage() {
    // The undo step reloads the earlier picture from its stored file.
    if (makeSureStoredFileExists() && storedFile_) {
        // Held here so that heldTemporaryFile finds the file when the undo step passes its name to
        // setImageFromFile. That call files an undo step of its own, which keeps the picture it
        // replaces in the same way.
        retiredFiles_.push_back(storedFile_);
        recordUndoWithMethodArgument("setImageFromFile", PL::string(storedFile_->fileName()));
    } else {
        // With no string as argument, performOperation calls setImageFromFile without a path,
        // which clears the picture.
        recordUndoWithMethodArgument("setImageFromFile", PL());
    }
}

// A drawing given as a form has no file yet, so one is written when first needed. Unlike
// setImageFromFile, an unreadable form still clears the picture before false is returned.
bool KRImageInputController::setImage(const std::optional<PL>& value) {
    if (!value) return setImageFromFile(std::nullopt);
    storedFile_.reset();
    std::optional<Picture> picture = readDrawingForm(*value);
    if (picture) takePicture(std::move(*picture));
    else clearPicture();
    thisControllerChanged();
    return picture.has_value();
}

// These names must match those handled in performOperation. "setImageFromFile" has no colon, as in
// the undo steps recorded above.
bool KRImageInputController::answersOperation(const std::string& operation) const {
    return operation == "setImageFromFile" || operation == "setCroppingRect:" || operation == "setXAnchorValue:" ||
           operation == "setYAnchorValue:" || KRInputController::answersOperation(operation);
}

bool KRImageInputController::performOperation(const std::string& operation, const PL& argument) {
    if (operation == "setCroppingRect:") {
        // An argument of the wrong type or unreadable text restores the whole picture instead of
        // failing; the anchors fall back to 0 likewise.
        std::optional<VQRect> r = argument.isString() ? KRGeometryText::rectFromText(argument.asString()) : std::nullopt;
        setCroppingRectRecordUndo(r ? *r : VQRect{0, 0, 1, 1});
        return true;
    }
    if (operation == "setXAnchorValue:" || operation == "setYAnchorValue:") {
        const double v = argument.isNumber() ? argument.asReal() : 0;
        if (operation == "setXAnchorValue:") setXAnchorValueRecordUndo(v);
        else setYAnchorValueRecordUndo(v);
        return true;
    }
    if (operation != "setImageFromFile") return KRInputController::performOperation(operation, argument);
    if (argument.isString()) return setImageFromFile(fs::path(argument.asString()));
    return setImageFromFile(std::nullopt);
}
