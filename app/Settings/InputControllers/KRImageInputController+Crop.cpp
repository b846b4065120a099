// The crop sheet of a picture setting: the crop view's layout and drawing,
// the drag zones, live dragging, and the undo steps recorded on accepting.
#include <algorithm>
#include <cmath>

#include "app/Settings/InputControllers/KRGeometryText.h"
#include "app/Settings/InputControllers/KRImageInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/View.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

using PL = platform::PropertyList;

namespace {
// These names go into the recorded undo steps, both from the setters below and from acceptCrop, so
// each must stay the name of the setter that takes the old value back.
constexpr const char* kSetCrop = "setCroppingRect:";
constexpr const char* kSetXAnchor = "setXAnchorValue:";
constexpr const char* kSetYAnchor = "setYAnchorValue:";
// Side of the corner squares and thickness of the edge and anchor strips, in view points. The
// literal 4 in the zone table is half of it, so the two change together.
constexpr double kHandle = 8;
// Measured in view points, not in the picture: with the picture shown 400 points wide, the
// narrowest crop is 4 / 400 = 0.01 of its width.
constexpr double kSmallestSide = 4;

bool inside(_Point2D p, const VQRect& r) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

VQRect square(double cx, double cy) { return VQRect{cx - kHandle / 2, cy - kHandle / 2, kHandle, kHandle}; }

// The veil: the view's border inset by 2 points and the crop rectangle, as two loops.
VQDrawingBasic::Ptr veil(double w, double h, const VQRect& c) {
    // Each {0, 5} pair stands before five points, the last repeating the first, which makes the 2
    // × (1 + 5) = 12 columns. The crop loop runs the opposite way round from the border loop, so
    // the crop stays an unfilled hole under the non-zero winding rule as well as the even-odd one.
    const double points[12][2] = {{0, 5},           {2, 2},
                                  {w - 2, 2},       {w - 2, h - 2},
                                  {2, h - 2},       {2, 2},
                                  {0, 5},           {c.x, c.y},
                                  {c.x, c.y + c.height}, {c.x + c.width, c.y + c.height},
                                  {c.x + c.width, c.y},  {c.x, c.y}};
    MutableDoubleArray loops(2, 12, 1);
    double* out = loops.Pointer();
    for (const auto& p : points) {
        *out++ = p[0];
        *out++ = p[1];
    }
    auto path = VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(Path2D(loops)));
    if (path) path->setFillStyle(VQDrawingStyleCurve::fillWithColor(VQColor::grey(1, 0.5)));
    return path;
}

VQDrawingBasic::Ptr line(_Point2D a, _Point2D b) {
    auto path = VQDrawingPath::singleLineFrom(a, b);
    if (path) path->setLineStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 1), 1));
    return path;
}

// A missing or non-numeric entry reads as 0.
double number(const PL& extra, const char* key) {
    const PL* v = extra.get(key);
    return v && v->isNumber() ? v->asReal() : 0;
}
}  // namespace

// ---- Set with undo ------------------------------------------------------------------

void KRImageInputController::setCroppingRectRecordUndo(const VQRect& crop) {
    // The undo step is recorded first, while crop_ still holds the old value; after the setter the
    // old rectangle would be lost. The two anchor methods below keep the same order.
    recordUndoWithMethodArgument(kSetCrop, PL::string(KRGeometryText::rectText(crop_)));
    setCroppingRect(crop);
    thisControllerChanged();
}

void KRImageInputController::setXAnchorValueRecordUndo(double x) {
    recordUndoWithMethodArgument(kSetXAnchor, PL::real(xAnchor_));
    setXAnchorValue(x);
    thisControllerChanged();
}

void KRImageInputController::setYAnchorValueRecordUndo(double y) {
    recordUndoWithMethodArgument(kSetYAnchor, PL::real(yAnchor_));
    setYAnchorValue(y);
    thisControllerChanged();
}

void KRImageInputController::setDrawXAnchor(bool flag) {
    // A closed sheet needs no redraw here, because cropImage draws afresh before it shows the
    // sheet.
    drawXAnchor_ = flag;
    if (cropSheetOpen_) recreateImageInCropWindow();
}

void KRImageInputController::setDrawYAnchor(bool flag) {
    drawYAnchor_ = flag;
    if (cropSheetOpen_) recreateImageInCropWindow();
}

// To be set before the crop drawing exists: loadCropSheet, which cropImage runs only without one,
// gives the view its place.
void KRImageInputController::setUtilityView(std::shared_ptr<platform::View> view) { utilityView_ = std::move(view); }

// ---- The sheet ----------------------------------------------------------------------

void KRImageInputController::loadCropSheet() {
    // The two layouts differ only by the place for the utility view below the crop view.
    cropDrawing_ = std::make_shared<KRDrawingView>(KRSize{kCropSheetWidth, kCropSheetHeight});
    if (utilityView_) {
        // The holder takes the utility view's size and the view moves to the holder's origin, so
        // the position it had before no longer counts.
        viewForUtility_ = std::make_shared<platform::View>();
        const platform::GraphicsRect f = utilityView_->frame();
        viewForUtility_->setFrame({0, 0, f.width, f.height});
        utilityView_->setFrame({0, 0, f.width, f.height});
        viewForUtility_->addSubview(utilityView_);
    }
}

void KRImageInputController::cropImage() {
    // Entering again while the sheet is open would overwrite the start values with half-dragged
    // ones, and cancelling could no longer go back.
    if (documentIsReadOnly() || cropSheetOpen_) return;
    if (!cropDrawing_) loadCropSheet();
    if (!cropDrawing_) return;
    recreateImageInCropWindow();
    // Dragging changes the live values directly. These copies are what cancelCrop restores and
    // what acceptCrop compares with and records for undo.
    cropAtStart_ = crop_;
    xAnchorAtStart_ = xAnchor_;
    yAnchorAtStart_ = yAnchor_;
    cropSheetOpen_ = true;
    // The sheet's window over the document's (or the well's) window.
    if (!cropSheet_)
        cropSheet_ = std::make_unique<KRImageCropSheet>(*this, "Crop Image", kCropSheetWidth, kCropSheetHeight,
                                                        viewForUtility_);
    KRDocumentLink* doc = document();
    std::shared_ptr<platform::Window> parent = doc ? doc->window() : nullptr;
    if (!parent && imageWell_) parent = imageWell_->window();
    cropSheet_->begin(parent);
}

void KRImageInputController::cropSheetEnded() {
    // The sheet may end while the hint from a press outside the zones is still up, so it is taken
    // down here too.
    KRFloatingAlert::removeAlert();
    if (cropSheet_) cropSheet_->end();
}

bool KRImageInputController::cropSheetMouseDown(_Point2D point, const platform::Event&, PL& extra) {
    // Taken even when the press hits no zone; the drags then find no "Dragging" entry and change
    // nothing.
    mouseDownAt(point, extra);
    return true;
}

void KRImageInputController::cropSheetMouseDragged(_Point2D point, bool, PL& extra) { mouseMoved(point, extra); }

void KRImageInputController::acceptCrop() {
    if (!cropSheetOpen_) return;
    // Cleared before the sheet ends, so a second accept or cancel returns at once.
    cropSheetOpen_ = false;
    cropSheetEnded();
    // The new values are already in place from dragging, so accepting only records the way back.
    // An x anchor dragged from 0.2 through many positions to 0.5 gives one step holding 0.2. With
    // nothing changed, the return comes before an undo stream is opened.
    const bool cropChanged = !(crop_ == cropAtStart_);
    if (!cropChanged && xAnchor_ == xAnchorAtStart_ && yAnchor_ == yAnchorAtStart_) return;
    startingAnUndoStream();
    if (cropChanged) recordUndoWithMethodArgument(kSetCrop, PL::string(KRGeometryText::rectText(cropAtStart_)));
    if (xAnchor_ != xAnchorAtStart_) recordUndoWithMethodArgument(kSetXAnchor, PL::real(xAnchorAtStart_));
    if (yAnchor_ != yAnchorAtStart_) recordUndoWithMethodArgument(kSetYAnchor, PL::real(yAnchorAtStart_));
    endingAnUndoStream();
}

void KRImageInputController::cancelCrop() {
    if (!cropSheetOpen_) return;
    cropSheetOpen_ = false;
    cropSheetEnded();
    if (crop_ == cropAtStart_ && xAnchor_ == xAnchorAtStart_ && yAnchor_ == yAnchorAtStart_) return;
    crop_ = cropAtStart_;
    xAnchor_ = xAnchorAtStart_;
    yAnchor_ = yAnchorAtStart_;
    // Dependents followed the live drags, so going back must be announced as well. The flag is up
    // only around this call and is false afterwards, whatever it was before.
    KRDependencyBase::setShouldExpectChanges(true);
    thisControllerChanged();
    KRDependencyBase::setShouldExpectChanges(false);
}

void KRImageInputController::drawFrameChanged() {
    if (cropDrawing_) recreateImageInCropWindow();
}

// ---- Layout and drawing -------------------------------------------------------------

VQRect KRImageInputController::rectInView() const {
    if (!cropDrawing_ || size_.x <= 0 || size_.y <= 0) return VQRect{0, 0, 0, 0};
    const KRSize v = cropDrawing_->frameSize();
    // Fits the picture with at least 10 points free on every side, keeping its proportions. The
    // origins land on half points, so that one-point lines fill whole points. An 800 × 400 picture
    // in a 420 × 300 view: the scale is min(0.5, 0.7) = 0.5, the rectangle {10.5, 50.5, 400, 200}.
    const double m = std::min((v.width - 20) / size_.x, (v.height - 20) / size_.y);
    const double w = std::round(size_.x * m), h = std::round(size_.y * m);
    return VQRect{std::round((v.width - w) / 2 - 0.5) + 0.5, std::round((v.height - h) / 2 - 0.5) + 0.5, w, h};
}

VQRect KRImageInputController::croppingRectInView() const {
    const VQRect r = rectInView();
    // crop_ holds fractions of the whole picture. With the picture at {10.5, 50.5, 400, 200}, a
    // crop of {0.25, 0.5, 0.5, 0.5} becomes {110.5, 150.5, 200, 100}.
    return VQRect{std::round(crop_.x * r.width + r.x - 0.5) + 0.5, std::round(crop_.y * r.height + r.y - 0.5) + 0.5,
                  std::round(crop_.width * r.width), std::round(crop_.height * r.height)};
}

void KRImageInputController::recreateImageInCropWindow() {
    if (!cropDrawing_ || size_.x == 0 || size_.y == 0) return;
    const KRSize v = cropDrawing_->frameSize();
    const VQRect r = rectInView();
    const VQRect c = croppingRectInView();
    // Added from back to front: picture, veil, outline, then the anchor lines, which thus stay
    // visible over the veil. A part that could not be made is left out.
    auto group = VQDrawingGroup::create();
    if (auto picture = imageInsideUncropped(r)) group->addObject(picture);
    if (auto shade = veil(v.width, v.height, c)) group->addObject(shade);
    auto outline = VQDrawingPathRectangle::createWithRect(c);
    outline->setLineStyle(VQDrawingStyleCurve::createWithColor(VQColor::grey(0.2), 1));
    group->addObject(outline);
    if (drawYAnchor_) {
        // Rounded before the half-point origin is added, so the line keeps to half points.
        const double y = std::round(yAnchor_ * r.height) + r.y;
        if (auto l = line({0, y}, {v.width, y})) group->addObject(l);
    }
    if (drawXAnchor_) {
        const double x = std::round(xAnchor_ * r.width) + r.x;
        if (auto l = line({x, 0}, {x, v.height})) group->addObject(l);
    }
    cropDrawing_->setGraphic(group);
    cropDrawing_->setNeedsDisplay(true);
}

// ---- The mouse ----------------------------------------------------------------------

void KRImageInputController::mouseDownAt(_Point2D p, PL& extra) {
    const VQRect c = croppingRectInView();
    const VQRect r = rectInView();
    const KRSize v = cropDrawing_ ? cropDrawing_->frameSize() : KRSize{0, 0};
    // The press position and the crop rectangle at that moment, in view points, travel in extra.
    // mouseMoved works each drag out from them and not from the previous drag.
    extra.set("X", PL::real(p.x));
    extra.set("Y", PL::real(p.y));
    extra.set("Starts At", PL::string(KRGeometryText::rectText(c)));
    const double xAt = xAnchor_ * r.width + r.x, yAt = yAnchor_ * r.height + r.y;
    struct Zone {
        const char* name;
        VQRect area;
        bool used;
    };
    // The first zone that holds the point wins, so the order matters: corners overlap the edge
    // strips, and Center covers the whole crop and must come last. With the crop at {110.5, 150.5,
    // 200, 100}, a press at (113, 152) lies in Lower Left, Left, Bottom and Center and gets Lower
    // Left.
    const Zone zones[] = {
        {"Lower Left", square(c.x, c.y), true},
        {"Lower Right", square(c.x + c.width, c.y), true},
        {"Upper Left", square(c.x, c.y + c.height), true},
        {"Upper Right", square(c.x + c.width, c.y + c.height), true},
        {"Left", {c.x - 4, c.y, kHandle, c.height}, true},
        {"Right", {c.x + c.width - 4, c.y, kHandle, c.height}, true},
        {"Bottom", {c.x, c.y - 4, c.width, kHandle}, true},
        {"Top", {c.x, c.y + c.height - 4, c.width, kHandle}, true},
        {"X Anchor", {xAt - 4, 0, kHandle, v.height}, drawXAnchor_},
        {"Y Anchor", {0, yAt - 4, v.width, kHandle}, drawYAnchor_},
        {"Center", c, true},
    };
    for (const Zone& z : zones) {
        if (!z.used || !inside(p, z.area)) continue;
        extra.set("Dragging", PL::string(z.name));
        // Kept as a fraction of the picture, unlike "Starts At", which is in view points.
        // mouseMoved compares these same zone names.
        if (z.name == std::string("X Anchor")) extra.set("Anchor Starts At", PL::real(xAnchor_));
        if (z.name == std::string("Y Anchor")) extra.set("Anchor Starts At", PL::real(yAnchor_));
        return;
    }
    KRDocumentLink* doc = document();
    KRFloatingAlert::createAlertWithStringCenterWindow(kCropAlert, {p.x, p.y}, doc ? doc->window() : nullptr);
}

void KRImageInputController::mouseMoved(_Point2D p, const PL& extra) {
    const PL* zone = extra.get("Dragging");
    const PL* startText = extra.get("Starts At");
    if (!zone || !zone->isString() || !startText || !startText->isString()) return;
    const std::string& z = zone->asString();
    const VQRect r = rectInView();
    if (r.width <= 0 || r.height <= 0) return;
    // The whole movement since the press. A drag pushed past a limit therefore picks the edge up
    // again at the same place when the pointer comes back.
    const double dx = p.x - number(extra, "X"), dy = p.y - number(extra, "Y");
    if (z == "X Anchor" || z == "Y Anchor") {
        const bool isX = z == "X Anchor";
        const double side = isX ? r.width : r.height;
        // An anchor starting at 0.25 on a 400-point side and dragged 60 points gives (100 + 60) /
        // 400 = 0.4; results outside the picture stop at 0 or 1.
        const double value = std::min(1.0, std::max(0.0, (number(extra, "Anchor Starts At") * side + (isX ? dx : dy)) / side));
        (isX ? xAnchor_ : yAnchor_) = value;
    } else {
        std::optional<VQRect> start = KRGeometryText::rectFromText(startText->asString());
        if (!start) return;
        VQRect n = *start;
        // A corner sets two of these flags and so moves two sides in one drag.
        const bool left = z == "Left" || z == "Lower Left" || z == "Upper Left";
        const bool right = z == "Right" || z == "Lower Right" || z == "Upper Right";
        const bool top = z == "Top" || z == "Upper Left" || z == "Upper Right";
        const bool bottom = z == "Bottom" || z == "Lower Left" || z == "Lower Right";
        if (z == "Center") {
            // Moves without resizing: a crop 200 wide in a picture from 10.5 to 410.5 keeps its x
            // between 10.5 and 210.5.
            n.x = std::max(r.x, std::min(n.x + dx, r.x + r.width - n.width));
            n.y = std::max(r.y, std::min(n.y + dy, r.y + r.height - n.height));
        }
        if (left) {
            // What x gains the width loses, so the right edge stays put. With x 110.5, width 200
            // and the picture starting at 10.5, d stays within -100 and 196; a drag of 250 ends at
            // x 306.5, width 4.
            const double d = std::min(std::max(dx, r.x - n.x), n.width - kSmallestSide);
            n.x += d;
            n.width -= d;
        }
        if (right) n.width += std::min(std::max(dx, kSmallestSide - n.width), r.x + r.width - n.x - n.width);
        if (top) n.height += std::min(std::max(dy, kSmallestSide - n.height), r.y + r.height - n.y - n.height);
        if (bottom) {
            const double d = std::min(std::max(dy, r.y - n.y), n.height - kSmallestSide);
            n.y += d;
            n.height -= d;
        }
        // Back to fractions of the picture; the limits take up what rounding to whole points may
        // add. crop_ is set without an undo step, since acceptCrop records one for the whole
        // session.
        crop_ = VQRect{std::max(0.0, (n.x - r.x) / r.width), std::max(0.0, (n.y - r.y) / r.height),
                       std::min(1.0, n.width / r.width), std::min(1.0, n.height / r.height)};
    }
    recreateImageInCropWindow();
    thisControllerChanged();
}

void KRImageInputController::mouseUpWithData(const PL&) { KRFloatingAlert::removeAlert(); }
