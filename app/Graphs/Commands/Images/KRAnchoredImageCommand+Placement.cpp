// Where the anchored graphic lies: its natural size, the crop, the
// alignment point, the placed rectangle and the room the layout reserves.
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

namespace {
// Stands for a number that could not be had. It survives arithmetic, so one finite() test in the
// coordinate cases of positionOfGraphicFor catches it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Tags 2 and 4 exchange width and height, so a 300 by 200 picture counts as 200 by 300; for other
// tags the sides stay.
bool swapsSides(int32_t rotation) { return rotation == 2 || rotation == 4; }

// A positive, finite value no larger than `limit`, else `fallback`.
double bounded(std::optional<double> v, double limit, double fallback) {
    // The optional is tested before it is read. Zero, negative, NaN, infinite and too large values
    // give the fallback: with limit 10000 and fallback 64, 10000 is kept and 10001 becomes 64.
    return v && std::isfinite(*v) && *v > 0 && *v <= limit ? *v : fallback;
}

// The kept interval [a, b] of a crop range on a side of length L, as (start, length); none when empty.
std::optional<std::pair<double, double>> keptInterval(const VQBoundingRange& r, double L) {
    if (!r.couldBeFound) return std::nullopt;
    const double a = r.minR, b = r.maxR;
    // The negated form makes a NaN bound fail as well. The range must overlap the side: on a
    // length of 100, neither 100 to 150 nor -20 to 0 keeps anything.
    if (!(a < b && a < L && b > 0)) return std::nullopt;
    double start = 0, length = L;
    if (std::isfinite(a) && a > 0) start = a, length = L - a;
    // Cuts the high end from what the line above left, so both cuts add up. For 50 to 120 on a
    // length of 200, the length goes from 200 to 150 and then to 70, starting at 50. A bound that
    // is infinite or beyond the side cuts nothing.
    if (std::isfinite(b) && b <= L) length -= L - b;
    return std::make_pair(start, length);
}

bool isEverything(const VQBoundingRange& r) {
    return r.couldBeFound && r.minR == -std::numeric_limits<double>::infinity() &&
           r.maxR == std::numeric_limits<double>::infinity();
}
}  // namespace

// A missing, zero or negative scale gives NaN, while a positive infinite or NaN setting counts as
// 1. bandScale sorts the cases alike but answers with no value in place of NaN.
double KRAnchoredImageCommand::theImageScale() const {
    const std::optional<double> s = numberValue("Scale");
    if (!s || *s <= 0) return kNaN;
    return std::isfinite(*s) ? *s : 1.0;
}

_Point2D KRAnchoredImageCommand::selectedGraphSize() const {
    const DataDocumentDrawing* graph = selectedGraph();
    if (!graph) return {0, 0};
    const auto [w, h] = graph->drawingViewSize();
    return swapsSides(tag("Rotation")) ? _Point2D{h, w} : _Point2D{w, h};
}

// The whole graphic, before any crop and without the border of a QR code; cropRect cuts from this
// size.
_Point2D KRAnchoredImageCommand::graphicSizeAfterRotation() const {
    switch (graphicType()) {
    case kImage: {
        const _Point2D size = graphicSizeFromFile_;
        return swapsSides(tag("Rotation")) ? _Point2D{size.y, size.x} : size;
    }
    case kQRCode: {
        const double s = bounded(numberValue("QR Size"), 10000, 64);
        return {s, s};
    }
    case k3DView: return {100, 100};
    default: return selectedGraphSize();
    }
}

// The size that is placed: cropped for an image, with its border for a QR code. A zero width tells
// positionOfGraphicFor and the space methods that there is nothing to place.
_Point2D KRAnchoredImageCommand::graphicSize() const {
    switch (graphicType()) {
    case kImage: {
        if (!hasImageContent()) return {0, 0};
        const VQRect c = cropRect();
        return {c.width, c.height};
    }
    case kQRCode: {
        const double s = bounded(numberValue("QR Size"), 10000, 64);
        if (tag("QR Background") == 1) return {s, s};
        const std::optional<double> border = numberValue("QR Border Size");
        // Capped at 1000, and zero for anything not positive and finite. The border lies on both
        // sides: size 64 with border 4 gives 72 by 72.
        const double b = border && std::isfinite(*border) && *border > 0 ? std::min(*border, 1000.0) : 0.0;
        return {s + 2 * b, s + 2 * b};
    }
    case k3DView: return {100, 100};
    default: return selectedGraphSize();
    }
}

// Crop ranges are measured on the rotated picture, from its left and bottom edges. With a size of
// 300 by 200, Crop X 50 to 150 and Crop Y open, the result is x 50, y 0, width 100, height 200.
VQRect KRAnchoredImageCommand::cropRect() const {
    const _Point2D size = graphicSizeAfterRotation();
    VQRect crop{0, 0, size.x, size.y};
    if (graphicType() != kImage) return crop;
    const VQBoundingRange x = ranges_.at("Crop X")->range(), y = ranges_.at("Crop Y")->range();
    if (!isEverything(x)) {
        const auto kept = keptInterval(x, size.x);
        // One direction that keeps nothing empties the whole crop, so graphicSize becomes zero and
        // no graphic is placed.
        if (!kept) return VQRect{};
        crop.x = kept->first, crop.width = kept->second;
    }
    if (!isEverything(y)) {
        const auto kept = keptInterval(y, size.y);
        if (!kept) return VQRect{};
        crop.y = kept->first, crop.height = kept->second;
    }
    return crop;
}

// ---- alignment distances ----

// The distance from the low (left or bottom) or high edge of the placed
// graphic to its alignment point along one direction.
double KRAnchoredImageCommand::alignmentDistance(bool horizontal, bool fromLowEdge) const {
    const double s = theImageScale();
    const VQRect c = cropRect();
    // The typed anchor counts from the edge of the uncropped picture, so the start of the crop has
    // to be taken off.
    const double origin = horizontal ? c.x : c.y, extent = horizontal ? c.width : c.height;
    switch (tag(horizontal ? "X Alignment" : "Y Alignment")) {
    case 1: {
        // Centred on a coordinate; on an axis centred along it and touching it across.
        const bool centred = position() == kCoordinate || (fromLowEdge && position() == (horizontal ? kXAxis : kYAxis));
        // On a coordinate, a graphic 100 wide at scale 2 lies 100 from its point on either side.
        // On an axis, the zero across it makes the edge meet the axis.
        return centred ? s * extent / 2 : 0.0;
    }
    case 2: return fromLowEdge ? 0.0 : s * extent;
    case 3: return fromLowEdge ? s * extent : 0.0;
    default: {
        // The remaining tags read a typed point; an unreadable one gives zero from either edge.
        // With a crop starting at 50 and 100 long, scale 2 and anchor 80, the distances are 2 * 30
        // = 60 from the low edge and 2 * 70 = 140 from the high one.
        const std::optional<double> a = numberValue(horizontal ? "X Anchor" : "Y Anchor");
        if (!a || !std::isfinite(*a)) return 0.0;
        return fromLowEdge ? s * (*a - origin) : s * (origin + extent - *a);
    }
    }
}

double KRAnchoredImageCommand::xOffsetFromLeft() const { return alignmentDistance(true, true); }
double KRAnchoredImageCommand::xOffsetFromRight() const { return alignmentDistance(true, false); }
double KRAnchoredImageCommand::yOffsetFromBottom() const { return alignmentDistance(false, true); }
double KRAnchoredImageCommand::yOffsetFromTop() const { return alignmentDistance(false, false); }

// ---- the placed rectangle ----

VQRect KRAnchoredImageCommand::positionOfGraphicFor(const VQ1DAdezDrawingInfo& info) const {
    // An empty rectangle is the answer when the graphic cannot be placed. The size used here is
    // already cropped and includes a QR code's border.
    const _Point2D natural = graphicSize();
    const std::optional<double> scale = numberValue("Scale");
    if (natural.x == 0 || !scale || *scale <= 0) return VQRect{};
    const double s = std::isfinite(*scale) ? *scale : 1.0;
    const double sw = s * natural.x, sh = s * natural.y;
    const VQRect R = info.graphRegion(), A = info.axisRect();
    const double Tx = info.startOfXTitles(), Ty = info.startOfYTitles();
    // Offsets push inwards from the left or right edge, and to the right from the middle. With the
    // region from 50 to 450, a width of 100 and an offset of 10, anchor 1 gives 60, anchor 3 gives
    // 340 and the middle 210.
    auto leftRightX = [&](double xo) {
        switch (tag("Left/Right Anchor")) {
        case 1: return R.x + xo;
        case 3: return R.x + R.width - xo - sw;
        default: return R.x + R.width / 2 - sw / 2 + xo;
        }
    };
    switch (position()) {
    case kInside:
    case kFigure: {
        const VQRect F = position() == kInside ? R : info.drawRegion();
        const std::shared_ptr<VQContainerPoint2D> p = points_.at("Inside Offset")->point();
        if (!p || p->isEmpty()) return VQRect{};
        const double ox = p->x(), oy = p->y();
        const double left = F.x + ox, right = F.x + F.width - sw - ox, midX = F.x + (F.width - sw) / 2 + ox;
        const double top = F.y + F.height - sh - oy, bottom = F.y + oy, midY = F.y + (F.height - sh) / 2 + oy;
        // Tags 1 to 4 are the corners, counterclockwise from the top right, 5 to 8 the middles of
        // the sides and 9 the centre.
        switch (tag("Inside Anchor")) {
        case 1: return {right, top, sw, sh};
        case 2: return {left, top, sw, sh};
        case 3: return {left, bottom, sw, sh};
        case 4: return {right, bottom, sw, sh};
        case 5: return {left, midY, sw, sh};
        case 6: return {right, midY, sw, sh};
        case 7: return {midX, top, sw, sh};
        case 8: return {midX, bottom, sw, sh};
        case 9: return {midX, midY, sw, sh};
        default: return {0, 0, sw, sh};
        }
    }
    case kCoordinate: {
        const double L = xOffsetFromLeft(), Rr = xOffsetFromRight(), B = yOffsetFromBottom(), T = yOffsetFromTop();
        auto finite = [](std::initializer_list<double> v) {
            for (double d : v)
                if (!std::isfinite(d)) return false;
            return true;
        };
        switch (tag("Coordinate Anchor")) {
        case 1: {
            const std::shared_ptr<VQContainerPoint2D> p = points_.at("Coordinate Anchor XY")->point();
            if (!p || p->isEmpty() || !finite({p->x(), p->y()})) return VQRect{};
            const double X = info.transformX(p->x()), Y = info.transformY(p->y());
            // Tested once more after the transformation, because a finite coordinate need not have
            // a finite place on the axis.
            if (!finite({X, Y})) return VQRect{};
            return {X - L, Y - B, sw, sh};
        }
        case 2:
        case 3: {
            const std::optional<double> x = numberValue("Coordinate Anchor X");
            const std::optional<double> O = numberValue("Coordinate Anchor Y Offset");
            const double X = x ? info.transformX(*x) : kNaN;
            if (!O || !finite({X, *O})) return VQRect{};
            // Anchor 2 measures the offset down from the region's top, anchor 3 up from its
            // bottom, both to the alignment point. With the top at 500, offset 20, height 80 and T
            // 40, y is 440: the upper edge is at 520 and the point 40 below it, at 480.
            const double y = tag("Coordinate Anchor") == 2 ? R.y + R.height - *O - sh + T : R.y + *O - B;
            return {X - L, y, sw, sh};
        }
        case 4:
        case 5: {
            const std::optional<double> yv = numberValue("Coordinate Anchor Y");
            const std::optional<double> O = numberValue("Coordinate Anchor X Offset");
            const double Y = yv ? info.transformY(*yv) : kNaN;
            if (!O || !finite({Y, *O})) return VQRect{};
            const double x = tag("Coordinate Anchor") == 4 ? R.x + *O - L : R.x + R.width - *O - sw + Rr;
            return {x, Y - B, sw, sh};
        }
        default: return {0, 0, sw, sh};
        }
    }
    case kXTitle: {
        const double yo = finiteOrZero("Left/Right Y Offset");
        const double x = leftRightX(finiteOrZero("Left/Right X Offset"));
        // Titles that start at or below the region's lower edge grow downwards, so the graphic
        // hangs from Tx; otherwise it stands on Tx. A positive offset moves it away from the graph
        // in both cases.
        return {x, Tx <= R.y ? Tx - sh - yo : Tx + yo, sw, sh};
    }
    case kYTitle:
    case kYTitleRotated: {
        // The turned graphic's footprint has its sides exchanged.
        const bool turned = position() == kYTitleRotated;
        const double w = turned ? sh : sw, h = turned ? sw : sh;
        const double xo = finiteOrZero("Top/Bottom X Offset"), yo = finiteOrZero("Top/Bottom Y Offset");
        double y;
        switch (tag("Top/Bottom Anchor")) {
        case 1: y = R.y + yo; break;
        case 3: y = R.y + R.height - yo - h; break;
        default: y = R.y + R.height / 2 - h / 2 + yo; break;
        }
        // With the titles on the right the graphic grows to the right from Ty, else to the left:
        // Ty 80, width 30 and offset 5 give x 45, so its right edge ends 5 short of Ty.
        return {Ty >= R.x + 2 ? Ty + xo : Ty - w - xo, y, w, h};
    }
    case kYAxis: {
        const double yo = finiteOrZero("Y Axis Y Offset"), xo = finiteOrZero("Y Axis X Offset");
        double Y;
        switch (tag("Y Axis Anchor")) {
        case 1: Y = A.y + A.height - yo; break;
        case 2: Y = A.y + A.height / 2 + yo; break;
        case 3: Y = A.y + yo; break;
        case 4: Y = info.transformY(finiteOrZero("Y Axis Y Value")); break;
        default: Y = 0; break;
        }
        const double Xy = info.xCoordinateForYAxis();
        // When the titles start at or right of the axis rectangle's left edge, the graphic lies to
        // the right of the axis, else to its left. In both cases the alignment point ends up xo
        // away from the axis.
        const double x = A.x <= Ty ? Xy + xo - xOffsetFromLeft() : Xy - sw + xOffsetFromRight() - xo;
        return {x, Y - yOffsetFromBottom(), sw, sh};
    }
    case kXAxis: {
        const double xo = finiteOrZero("X Axis X Offset"), yo = finiteOrZero("X Axis Y Offset");
        double X;
        switch (tag("X Axis Anchor")) {
        case 1: X = A.x + xo; break;
        case 2: X = A.x + A.width / 2 + xo; break;
        case 3: X = A.x + A.width - xo; break;
        case 4: X = info.transformX(finiteOrZero("X Axis X Value")); break;
        default: X = 0; break;
        }
        const double Yx = info.yCoordinateForXAxis();
        const double y = A.y <= Tx ? Yx + yo - yOffsetFromBottom() : Yx - sh + yOffsetFromTop() - yo;
        return {X - xOffsetFromLeft(), y, sw, sh};
    }
    case kAbove:
        return {leftRightX(finiteOrZero("Left/Right X Offset")),
                info.yValueForOverallTitle() + finiteOrZero("Left/Right Y Offset"), sw, sh};
    default: return VQRect{};
    }
}

// ---- settings that cannot be read ----

bool KRAnchoredImageCommand::hasGraphicToPlace() const {
    switch (graphicType()) {
    case kImage: return hasImageContent();
    case kQRCode: return !text("QR Text").stringValue().empty();
    // A graph cannot be placed inside itself, since drawing it would call for drawing it again.
    case kGraph: return selectedGraph() && selectedGraph() != insideDrawing();
    default: return false;
    }
}

// Collects the settings that the present position, anchor and graphic type call for, so bad text
// in a field of another position raises no complaint. A new case in positionOfGraphicFor needs its
// settings entered here too.
std::optional<std::string> KRAnchoredImageCommand::unreadableSetting() const {
    std::vector<std::pair<const char*, const char*>> keys = {{"Scale", "scale"}, {"Transparency", "transparency"}};
    const auto add = [&keys](std::initializer_list<std::pair<const char*, const char*>> more) {
        keys.insert(keys.end(), more);
    };
    const int32_t where = position();
    switch (where) {
    case kInside:
    case kFigure: add({{"Inside Offset", "offset"}}); break;
    case kCoordinate:
        switch (tag("Coordinate Anchor")) {
        case 1: add({{"Coordinate Anchor XY", "coordinate"}}); break;
        case 2:
        case 3: add({{"Coordinate Anchor X", "x coordinate"}, {"Coordinate Anchor Y Offset", "y offset"}}); break;
        case 4:
        case 5: add({{"Coordinate Anchor Y", "y coordinate"}, {"Coordinate Anchor X Offset", "x offset"}}); break;
        default: break;
        }
        break;
    case kXTitle:
    case kAbove: add({{"Left/Right X Offset", "x offset"}, {"Left/Right Y Offset", "y offset"}}); break;
    case kYTitle:
    case kYTitleRotated: add({{"Top/Bottom X Offset", "x offset"}, {"Top/Bottom Y Offset", "y offset"}}); break;
    case kYAxis:
        add({{"Y Axis X Offset", "x offset"}, {"Y Axis Y Offset", "y offset"}});
        if (tag("Y Axis Anchor") == 4) add({{"Y Axis Y Value", "y value"}});
        break;
    case kXAxis:
        add({{"X Axis X Offset", "x offset"}, {"X Axis Y Offset", "y offset"}});
        if (tag("X Axis Anchor") == 4) add({{"X Axis X Value", "x value"}});
        break;
    default: break;
    }
    // The alignment point, where it is typed, of a graphic placed by a point.
    if (where == kCoordinate || where == kYAxis || where == kXAxis) {
        // Tags above 3 are those for which alignmentDistance reads a typed anchor.
        if (tag("X Alignment") > 3) add({{"X Anchor", "x alignment point"}});
        if (tag("Y Alignment") > 3) add({{"Y Anchor", "y alignment point"}});
    }
    if (graphicType() == kImage) add({{"Crop X", "x crop range"}, {"Crop Y", "y crop range"}});
    if (graphicType() == kQRCode) {
        add({{"QR Size", "size of the QR code"}});
        if (tag("QR Background") != 1) add({{"QR Border Size", "border of the QR code"}});
    }
    KRSettingsInUse used;
    for (const auto& [key, what] : keys)
        used.push_back({dynamic_cast<const KRExpressionInputController*>(objectWithName(key)), what});
    return KRSettingProblem(used);
}

// ---- room for the layout ----

namespace {
// The scale of the title-band requests: none when nothing is placed, 1 for infinity or NaN.
std::optional<double> bandScale(std::optional<double> s) {
    if (!s || *s <= 0) return std::nullopt;
    return std::isfinite(*s) ? *s : 1.0;
}
}  // namespace

// Height plus offset and 3 points of room: scale 0.5, height 80 and offset 4 ask for 47. Another
// position, an empty graphic or an unusable scale asks for nothing.
double KRAnchoredImageCommand::spaceForXAxis() const {
    const _Point2D size = graphicSize();
    const std::optional<double> s = bandScale(numberValue("Scale"));
    if (position() != kXTitle || size.x == 0 || !s) return 0;
    return *s * size.y + finiteOrZero("Left/Right Y Offset") + 3;
}

double KRAnchoredImageCommand::spaceForYAxis() const {
    const _Point2D size = graphicSize();
    const std::optional<double> s = bandScale(numberValue("Scale"));
    if ((position() != kYTitle && position() != kYTitleRotated) || size.x == 0 || size.y == 0 || !s) return 0;
    // The turned graphic takes its height across the axis, matching the exchanged sides in
    // positionOfGraphicFor.
    return *s * (position() == kYTitle ? size.x : size.y) + finiteOrZero("Top/Bottom X Offset") + 3;
}

double KRAnchoredImageCommand::spaceForPlotTitle() const {
    const _Point2D size = graphicSize();
    const std::optional<double> s = bandScale(numberValue("Scale"));
    if (position() != kAbove || size.x == 0 || !s) return 0;
    return *s * size.y + finiteOrZero("Left/Right Y Offset") + 3;
}

// What reaches left of the axis: the width less the part right of the alignment point, plus the
// offset. Right-aligned, 100 wide at scale 1 with offset 5, it is 105.
double KRAnchoredImageCommand::spaceForYAxisTickMarksOnLeft() const {
    const _Point2D size = graphicSize();
    if (position() != kYAxis || size.x == 0 || size.y == 0) return 0;
    return theImageScale() * size.x - xOffsetFromRight() + finiteOrZero("Y Axis X Offset");
}

// No value means that the graphic is not on the Y axis; zero means that it is, but has no size.
std::optional<double> KRAnchoredImageCommand::spaceRightOfAxis() const {
    const _Point2D size = graphicSize();
    if (position() != kYAxis) return std::nullopt;
    if (size.x == 0 || size.y == 0) return 0.0;
    return theImageScale() * size.x - xOffsetFromLeft() + finiteOrZero("Y Axis X Offset");
}

std::optional<double> KRAnchoredImageCommand::spaceAboveAxis() const {
    const _Point2D size = graphicSize();
    if (position() != kXAxis) return std::nullopt;
    if (size.x == 0 || size.y == 0) return 0.0;
    return theImageScale() * size.y - yOffsetFromBottom() + finiteOrZero("X Axis Y Offset");
}

std::optional<double> KRAnchoredImageCommand::spaceBelowAxis() const {
    const _Point2D size = graphicSize();
    if (position() != kXAxis) return std::nullopt;
    if (size.x == 0 || size.y == 0) return 0.0;
    return theImageScale() * size.y - yOffsetFromTop() + finiteOrZero("X Axis Y Offset");
}
