// The crop editor of the settings view, headless: the whole image at a
// chosen magnification, a shade outside the crop rectangle and the
// alignment lines; presses grab the crop's sides, corners or inside or the
// alignment point, drags move them, and a click outside the crop removes it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "shared/Quartz/Text/VQDrawingText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"

using PL = platform::PropertyList;

namespace {

// The text of a range without limits. cropIsSet compares with it literally, so removing a crop
// must write exactly this text.
constexpr const char* kEverything = "-∞,∞";

// A missing or non-numeric entry gives NaN, which the isfinite tests and comparisons of the
// callers then reject.
double numberIn(const PL& data, const char* key) {
    const PL* v = data.get(key);
    return v && v->isNumber() ? v->asReal() : std::nan("");
}

// Used for every value a drag writes into a setting: 123.456789 becomes "123.457".
std::string sixDigits(double v) { return VQAsciiFormat::formatG(v, 6); }

VQDrawingPath::Ptr line(_Point2D a, _Point2D b) {
    VQBezierPath path;
    path.path.moveTo(a.x, a.y);
    path.path.lineTo(b.x, b.y);
    auto node = VQDrawingPathBezier::withPath(path);
    if (node) node->setLineStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 1, 1), 1));
    return node;
}

}  // namespace

// Starts from a fresh editor state, and the size must be set before the drawing is built, because
// centring and view size are derived from it.
void KRAnchoredImageCommand::attachCropEditor(double scrollWidth, double scrollHeight) {
    cropEditor_ = CropEditor{};
    cropEditor_->scrollSize = {scrollWidth, scrollHeight};
    updateDrawingView();
}

// A range with a single limit, such as "0,∞", counts as set.
bool KRAnchoredImageCommand::cropIsSet(const char* key) const { return range(key).currentString() != kEverything; }

// Rebuilds the picture and also the shift and scale with which the press and drag methods turn
// view points into image coordinates. It must therefore run after a change of magnification or
// size and before the next press.
void KRAnchoredImageCommand::updateDrawingView() {
    if (!cropEditor_) return;
    CropEditor& E = *cropEditor_;
    if (graphicType() != kImage) {
        // The last drawing is kept but marked, so that cropSheetDrawing rebuilds it when next
        // asked.
        E.outOfDate = true;
        return;
    }
    const _Point2D g = graphicSizeAfterRotation();
    const double SW = E.scrollSize.x, SH = E.scrollSize.y;
    auto drawing = VQDrawingGroup::create();
    E.outOfDate = false;
    if (g.x == 0) {
        E.viewSize = {SW - 2, SH - 2};
        E.shift = {0, 0};
        // Scale 0 marks an editor without an image; presses and drags return at once on it, which
        // also keeps them from dividing by it.
        E.scale = 0;
        auto font = VQDrawingStyleFont::styleWithFont("Liberation Sans", 11);
        const std::pair<const char*, _Point2D> lines[] = {
            {"Add an image using one of the following methods:", {10, 140}},
            {"- Click on the \"Select...\" button", {15, 120}},
            {"- Select this command and paste in a graphic", {15, 104}},
            {"- Use the gear menu (top right)", {15, 88}},
            {"- Select \"Graph\" from the source menu,", {15, 46}},
            {"and select a graph.", {20, 30}}};
        for (const auto& [text, at] : lines) drawing->addObject(VQDrawingText::stringAtPoint(text, at, font, 0, 2));
        E.drawing = drawing;
        return;
    }
    const double s = editorMagnification();
    const double W = g.x * s, H = g.y * s;
    double vw, vh;
    // A smaller image is centred: with a scroll width of 300 and an image 200 wide, the shift is
    // 50 and the view 298 wide. A wider one starts at 0 and sets the view's width itself.
    if (W < SW - 2) E.shift.x = std::floor((SW - W) / 2), vw = SW - 2;
    else E.shift.x = 0, vw = W;
    // When the width overflows, 13 is taken from the height before centring: a scroll height of
    // 240 and an image height of 100 give a shift of 63 instead of 70.
    if (W >= SW - 2 && H < SH - 13) E.shift.y = std::floor((SH - 13 - H) / 2), vh = SH - 13;
    else if (H < SH - 2) E.shift.y = std::floor((SH - H) / 2), vh = SH - 2;
    else E.shift.y = 0, vh = H;
    E.scale = s;
    E.viewSize = {vw, vh};
    if (auto image = imageInsideUncropped(VQRect{E.shift.x, E.shift.y, W, H}, nullptr)) drawing->addObject(image);
    if (cropIsSet("Crop X") || cropIsSet("Crop Y")) {
        const VQBoundingRange x = range("Crop X").range(), y = range("Crop Y").range();
        // Crop limits are in image units, so 20 at magnification 2 with a shift of 50 lies at 90.
        // An open side reaches to the view's edge.
        auto side = [&](double bound, double edge, double shift) { return std::isfinite(bound) ? bound * s + shift : edge; };
        const double x0 = side(x.minR, 0, E.shift.x), x1 = side(x.maxR, vw, E.shift.x);
        const double y0 = side(y.minR, 0, E.shift.y), y1 = side(y.maxR, vh, E.shift.y);
        VQBezierPath shade;
        // With the even-odd rule the inner rectangle is covered twice and so stays unshaded.
        shade.evenOdd = true;
        shade.path.addRect(platform::GraphicsRect{0, 0, vw, vh});
        shade.path.addRect(platform::GraphicsRect{x0, y0, x1 - x0, y1 - y0});
        if (auto node = VQDrawingPathBezier::withPath(shade)) {
            node->setFillStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(0, 0, 0, 0.5)));
            drawing->addObject(node);
        }
    }
    if (position() == kCoordinate || position() == kYAxis || position() == kXAxis) {
        // Alignment 1 has no line, 2 is the low side and 3 the far side. Any other value uses the
        // anchor, or the low side if the anchor isn't a finite number.
        auto along = [&](int32_t alignment, const char* anchorKey, double extent, double shift) -> std::optional<double> {
            switch (alignment) {
            case 1: return std::nullopt;
            case 2: return shift;
            case 3: return extent * s + shift;
            default: {
                const std::optional<double> a = numberValue(anchorKey);
                return a && std::isfinite(*a) ? *a * s + shift : shift;
            }
            }
        };
        if (auto x = along(tag("X Alignment"), "X Anchor", g.x, E.shift.x)) {
            // Puts the line's centre on a half point, so that a width of 1 covers one whole point:
            // 50.2 becomes 50.5 and 49.8 becomes 49.5.
            const double at = std::round(*x - 0.5) + 0.5;
            drawing->addObject(line({at, 0}, {at, vh}));
        }
        if (auto y = along(tag("Y Alignment"), "Y Anchor", g.y, E.shift.y)) {
            const double at = std::round(*y - 0.5) + 0.5;
            drawing->addObject(line({0, at}, {vw, at}));
        }
    }
    E.drawing = drawing;
}

// Works out what the press grabbed and stores it in data, together with the values at that moment.
// editorDragStep reads them from the same dictionary, so a drag needs a press that returned true
// here.
bool KRAnchoredImageCommand::editorMouseDownAt(_Point2D p, PL& data) {
    if (!cropEditor_ || cropEditor_->scale == 0) return false;
    const CropEditor& E = *cropEditor_;
    const double s = E.scale;
    data.set("X", PL::real(p.x));
    data.set("Y", PL::real(p.y));
    bool grabbed = false;
    const std::optional<double> xa = numberValue("X Anchor"), ya = numberValue("Y Anchor");
    // Within 4 view points of a line the alignment wins over the crop. Near the crossing both
    // lines are grabbed and move together.
    if (tag("X Alignment") != 1 && xa && std::isfinite(*xa) && std::fabs(*xa * s + E.shift.x - p.x) <= 4) {
        data.set("Drag X Alignment", PL::real(*xa));
        grabbed = true;
    }
    if (tag("Y Alignment") != 1 && ya && std::isfinite(*ya) && std::fabs(*ya * s + E.shift.y - p.y) <= 4) {
        data.set("Drag Y Alignment", PL::real(*ya));
        grabbed = true;
    }
    if (grabbed) {
        data.set("Dragging", PL::string("Alignment"));
        return true;
    }
    const VQBoundingRange x = range("Crop X").range(), y = range("Crop Y").range();
    // The limits at the press are kept because each drag step is computed from them, not from the
    // step before, so rounding doesn't add up.
    data.set("X Min", PL::real(x.minR));
    data.set("X Max", PL::real(x.maxR));
    data.set("Y Min", PL::real(y.minR));
    data.set("Y Max", PL::real(y.maxR));
    // The reach is 8 view points whatever the magnification, which at 4 is 2 image units.
    const double g = (p.x - E.shift.x) / s, e = (p.y - E.shift.y) / s, t = 8 / s;
    data.set("X Point", PL::real(g));
    data.set("Y Point", PL::real(e));
    // An open side can't be grabbed, as an infinite limit is near nothing.
    auto near = [&](double bound, double v) { return std::isfinite(bound) && bound - t < v && v < bound + t; };
    // Stays so without a crop as well, which lets a drag anywhere draw a new rectangle.
    std::string handle = "Outside";
    if (cropIsSet("Crop X") || cropIsSet("Crop Y")) {
        auto sideOf = [&](const char* lower, const char* upper, const char* plain) -> std::string {
            // The lower limit is tested first, so in a crop so small that both are in reach, the
            // lower one is grabbed.
            if (near(y.minR, e)) return lower;
            if (near(y.maxR, e)) return upper;
            if (y.minR < e && e < y.maxR) return plain;
            return "Outside";
        };
        if (near(x.minR, g)) handle = sideOf("Lower Left", "Upper Left", "Left");
        else if (near(x.maxR, g)) handle = sideOf("Lower Right", "Upper Right", "Right");
        else if (x.minR < g && g < x.maxR) {
            if (near(y.minR, e)) handle = "Bottom";
            else if (near(y.maxR, e)) handle = "Top";
            else if ((!std::isfinite(y.minR) || e > y.minR) && (!std::isfinite(y.maxR) || e < y.maxR)) handle = "Center";
        }
    }
    data.set("Dragging", PL::string(handle));
    return true;
}

// Applies one drag step to the settings. firstEvent is passed on as the undo flag, so a caller
// that sets it only for the first step gets one undo step for the whole drag; the sheet passes
// false throughout.
void KRAnchoredImageCommand::editorDragStep(_Point2D at, bool firstEvent, PL& data) {
    if (!cropEditor_ || cropEditor_->scale == 0) return;
    const CropEditor& E = *cropEditor_;
    // The pointer is rounded to half view points before conversion: 101.3 becomes 101.5, and with
    // a shift of 50 and scale 2 that is 25.75 in the image.
    const _Point2D p{(std::round(2 * at.x) / 2 - E.shift.x) / E.scale, (std::round(2 * at.y) / 2 - E.shift.y) / E.scale};
    // Tells mouseUpWithData that this was no click, so that it leaves the crop in place.
    data.set("Was Dragged", PL::string(""));
    const std::string handle = data.get("Dragging")->asString();
    const double dx = p.x - numberIn(data, "X Point"), dy = p.y - numberIn(data, "Y Point");
    const _Point2D g = graphicSizeAfterRotation();
    const double xMin = numberIn(data, "X Min"), xMax = numberIn(data, "X Max");
    const double yMin = numberIn(data, "Y Min"), yMax = numberIn(data, "Y Max");
    auto setRange = [&](const char* key, double a, double b) {
        range(key).setRangeStringRecordUndo(sixDigits(a) + "," + sixDigits(b), firstEvent);
    };
    if (handle == "Alignment") {
        if (data.contains("Drag X Alignment")) number("X Anchor").setNumberStringRecordUndo(sixDigits(p.x), firstEvent);
        if (data.contains("Drag Y Alignment")) number("Y Anchor").setNumberStringRecordUndo(sixDigits(p.y), firstEvent);
    } else if (handle == "Outside") {
        // The press point is one corner and the pointer the other; min and max keep the limits in
        // order whichever way the drag goes.
        const double px = numberIn(data, "X Point"), py = numberIn(data, "Y Point");
        setRange("Crop X", std::min(px, p.x), std::max(px, p.x));
        setRange("Crop Y", std::min(py, p.y), std::max(py, p.y));
    } else if (handle == "Center") {
        // The rectangle moves whole and stays inside the image.
        auto moved = [](double lo, double hi, double d, double extent) -> std::pair<double, double> {
            // Keeps the size when the far edge is hit: a crop from 120 to 180 in an image of 200,
            // moved by 50, would end at 230 and becomes 140 to 200. Infinite limits skip both
            // tests and stay infinite.
            if (std::isfinite(hi + d) && hi + d > extent) return {extent - (hi - lo), extent};
            if (std::isfinite(lo + d) && lo + d < 0) return {0, hi - lo};
            return {lo + d, hi + d};
        };
        if (cropIsSet("Crop X")) {
            auto [a, b] = moved(xMin, xMax, dx, g.x);
            setRange("Crop X", a, b);
        }
        if (cropIsSet("Crop Y")) {
            auto [a, b] = moved(yMin, yMax, dy, g.y);
            setRange("Crop Y", a, b);
        }
    } else {
        const bool right = handle == "Lower Right" || handle == "Upper Right" || handle == "Right";
        const bool left = handle == "Lower Left" || handle == "Upper Left" || handle == "Left";
        const bool top = handle == "Upper Left" || handle == "Upper Right" || handle == "Top";
        const bool bottom = handle == "Lower Left" || handle == "Lower Right" || handle == "Bottom";
        double x0 = xMin, x1 = xMax, y0 = yMin, y1 = yMax;
        // A side never leaves the image, whichever way it is dragged.
        if (right) x1 = std::clamp(xMax + dx, 0.0, g.x);
        if (left) x0 = std::clamp(xMin + dx, 0.0, g.x);
        if (top) y1 = std::clamp(yMax + dy, 0.0, g.y);
        if (bottom) y0 = std::clamp(yMin + dy, 0.0, g.y);
        // Height to width at the press. An open side gives no finite ratio, which turns the
        // proportional resizing off.
        const double ratio = (yMax - yMin) / (xMax - xMin);
        if (data.contains("Shift Key") && (left || right) && (top || bottom) && std::isfinite(ratio) && ratio > 0) {
            const double w = x1 - x0, h = y1 - y0;
            // The side that grew too far is cut back, so the result stays inside the limits
            // already applied. A 100 by 50 crop dragged at its upper right corner to 180 by 60
            // becomes 120 by 60.
            if (w / h > (xMax - xMin) / (yMax - yMin)) {
                if (right) x1 = x0 + h / ratio;
                else x0 = x1 - h / ratio;
            } else {
                if (top) y1 = y0 + w * ratio;
                else y0 = y1 - w * ratio;
            }
        }
        // Only the directions the handle moves are written, and a range without limits is left
        // that way.
        if ((left || right) && cropIsSet("Crop X")) setRange("Crop X", x0, x1);
        if ((top || bottom) && cropIsSet("Crop Y")) setRange("Crop Y", y0, y1);
    }
    needToUpdateDrawingView();
}

// Removes the crop only if the press was outside it and no drag step followed; a drag from outside
// has just drawn a new crop, which must stay.
void KRAnchoredImageCommand::mouseUpWithData(PL& data) {
    KRDrawingCommand::mouseUpWithData(data);
    const PL* dragging = data.get("Dragging");
    if (!dragging || !dragging->isString() || dragging->asString() != "Outside" || data.contains("Was Dragged")) return;
    if (!cropIsSet("Crop X") && !cropIsSet("Crop Y")) return;
    // A click outside the crop rectangle removes the crop, in one undo step.
    startingAnUndoStream();
    // Ranges already open are passed over, so they add nothing to the undo step.
    for (const char* key : {"Crop X", "Crop Y"})
        if (cropIsSet(key)) range(key).setRangeStringRecordUndo(kEverything, true);
    endingAnUndoStream();
    needToUpdateDrawingView();
}

// Turns the menu's tag into view points per image unit. Tag 1 and unknown tags give 1, so the
// result is never 0 and can be divided by.
double KRAnchoredImageCommand::editorMagnification() const {
    switch (tag("Figure Scale")) {
    case 2: return 2;
    case 3: return 4;
    case 4: return 0.5;
    case 5: return 0.25;
    case 6: return 0.125;
    default: return 1;
    }
}
