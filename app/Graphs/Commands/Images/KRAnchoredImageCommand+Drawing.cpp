// The drawing of the anchored graphic: cropped, turned, scaled, translucent
// and clipped, with one finished drawing kept per kind of screen scale.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Graphs/Commands/Images/KRAnchoredImageCommandQR.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPDF.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"

namespace {

// NaN and infinity pass ordinary comparisons with 0 or an upper limit in unexpected ways, so
// rectangles are tested here first.
bool finiteRect(const VQRect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// A factor within 1e-5 of 1 counts as 1.
double snapToOne(double f) { return std::fabs(f - 1) < 1e-5 ? 1.0 : f; }

// The rectangle a graphic is drawn into before the quarter turn, and the turn's centre.
struct Turn {
    // In unturned coordinates: turning this rectangle by angle (in radians) about centre makes it
    // cover the target rectangle exactly.
    VQRect unturned;
    _Point2D centre;
    double angle;
};

// Tags 2, 3 and 4 are one, two and three quarter turns; any other value means none. For U at (10,
// 20), 40 wide and 30 high, tag 2 gives an unturned rectangle 30 wide and 40 high at the same
// origin and the centre (30, 40). A quarter turn from x towards y about that point brings it onto
// x 10 to 50 and y 20 to 50, which is U.
Turn turnFor(const VQRect& U, int32_t rotation) {
    const bool swap = rotation == 2 || rotation == 4;
    const double W = swap ? U.height : U.width, H = swap ? U.width : U.height;  // (W', H')
    Turn t{VQRect{U.x, U.y, W, H}, {U.x, U.y}, 0};
    switch (rotation) {
    case 2: t.centre = {U.x + H / 2, U.y + H / 2}; break;
    case 3: t.centre = {U.x + W / 2, U.y + H / 2}; break;
    case 4: t.centre = {U.x + W / 2, U.y + W / 2}; break;
    default: return t;
    }
    t.angle = (rotation - 1) * std::numbers::pi / 2;
    return t;
}

// The node in a group turned about the centre, or as it is without a turn.
VQDrawingBasic::Ptr turned(VQDrawingBasic::Ptr node, const Turn& t, bool groupEvenWithoutTurn) {
    // A null node passes through as null, so callers can hand over the result of a create call
    // unchecked.
    if (!node) return nullptr;
    if (t.angle == 0 && !groupEvenWithoutTurn) return node;
    auto group = VQDrawingGroup::createWithDrawingObject(std::move(node));
    if (t.angle != 0) group->rotateAroundWithAngle(t.centre, t.angle);
    return group;
}

// A drawing of natural size `natural` (after rotation) fitted into U: magnified
// by the larger ratio, then scaled by what is left in each direction.
VQDrawingBasic::Ptr fitted(const VQDrawingGroup::Ptr& drawing, _Point2D natural, const VQRect& U, const Turn& t) {
    // Sizes of zero are refused before the divisions. Without a turn, a 100 by 50 drawing fitted
    // into 200 by 50 has the ratios 2 and 1: it is magnified by 2 to 200 by 100, then scaled by 1
    // and 0.5.
    if (!drawing || natural.x <= 0 || natural.y <= 0) return nullptr;
    const double rx = U.width / natural.x, ry = U.height / natural.y;
    // Snapping makes the exact comparison with 1 below dependable: a ratio off by rounding alone
    // doesn't cause a magnified copy.
    const double m = snapToOne(std::max(rx, ry));
    VQDrawingGroup::Ptr magnified = m == 1 ? drawing : drawing->magnifyBy(m);
    auto group = VQDrawingGroup::createWithDrawingObject(magnified);
    group->shiftByAndScaleXY(_Point2D{U.x, U.y}, snapToOne(rx / m), snapToOne(ry / m));
    return turned(group, t, false);
}

}  // namespace

// U is the whole image's place after the turn. Each kind is laid out in the unturned rectangle's
// terms and then turned into U.
std::shared_ptr<VQDrawingBasic> KRAnchoredImageCommand::contentInside(const VQRect& U) const {
    const int32_t rotation = tag("Rotation");
    const Turn t = turnFor(U, rotation);
    if (asPDF_) return turned(VQDrawingPDF::createWithPDF(asPDF_, t.unturned), t, false);
    if (asBitmap_) {
        // The size compared with U is the one after rotation, because U is measured after the turn
        // as well.
        VQRect at = t.unturned;
        const _Point2D natural = graphicSizeAfterRotation();
        // At 100 % the pixels land on whole points, so they are not resampled across them.
        if (U.width == natural.x && U.height == natural.y) {
            at.x = std::floor(at.x + 0.5);
            at.y = std::floor(at.y + 0.5);
        }
        // At other sizes only an origin that misses a whole point by less than 0.1 is moved: 10.05
        // becomes 10, while 10.3 stays.
        for (double* v : {&at.x, &at.y})
            if (std::fabs(*v - std::round(*v)) < 0.1) *v = std::round(*v);
        auto leaf = VQDrawingBitmap::createBitmap(asBitmap_, at);
        if (!leaf) return nullptr;
        const int32_t quality = tag("Interpolation");
        // A tag outside 1 to 4 falls back to 2.
        leaf->setInterpolation(quality >= 1 && quality <= 4 ? quality : 2);
        return turned(leaf, t, true);
    }
    if (asGraphic_) return fitted(asGraphic_, graphicSizeAfterRotation(), U, t);
    return nullptr;
}

// Returns null for an empty text, and also when ComputeQR gives no matrix for the text and
// quality.
std::shared_ptr<VQDrawingBasic> KRAnchoredImageCommand::qrInside(const VQRect& U) const {
    const std::string& qrText = text("QR Text").stringValue();
    if (qrText.empty()) return nullptr;
    const KRAnchoredImageCommandQR::Matrix matrix = KRAnchoredImageCommandQR::ComputeQR(qrText, tag("QR Quality"));
    if (matrix.empty()) return nullptr;
    const Turn t = turnFor(U, tag("Rotation"));
    const VQRect& area = t.unturned;
    auto group = VQDrawingGroup::create();
    // The code is square and takes its side from the width alone.
    double x = area.x, y = area.y, side = area.width;
    const int32_t background = tag("QR Background");
    // Background 1 draws no fill and also ignores the border, so the modules use the full side.
    if (background != 1) {
        const std::optional<double> border = numberValue("QR Border Size");
        // A missing, non-finite or negative border counts as 0, and large ones stop at 1000. The
        // same number is handed to the rounded rectangle.
        const double b = border && std::isfinite(*border) && *border > 0 ? std::min(*border, 1000.0) : 0.0;
        VQDrawingPath::Ptr fill = background == 2 ? VQDrawingPath::Ptr(VQDrawingPathRectangle::createWithRect(area))
                                                  : VQDrawingPath::roundedRectangle(area, b);
        if (fill) {
            fill->setFillStyle(VQDrawingStyleCurve::fillWithColor(color("QR Background Color").color()));
            group->addObject(fill);
        }
        // The border is taken off on both sides: with a side of 100 and a border of 5, the modules
        // start 5 further in and span 90.
        x += b, y += b, side -= 2 * b;
    }
    const VQBezierPath modules = KRAnchoredImageCommandQR::darkModulesPath(matrix, x, y, side);
    if (auto dark = VQDrawingPathBezier::withPath(modules)) {
        dark->setFillStyle(VQDrawingStyleCurve::fillWithColor(color("QR Color").color()));
        group->addObject(dark);
    }
    return turned(group, t, false);
}

// The graphs whose pictures this thread is drawing inside other graphs.
// Graphs that show each other (directly or through others) would otherwise
// draw each other without end: the graph already being drawn shows nothing.
namespace {
// Kept per thread, so a graph being drawn on one thread doesn't blank the same graph in a picture
// drawn on another.
thread_local std::vector<const DataDocumentDrawing*> graphsBeingShown;

// Tied to a scope so that the entry is removed on every way out of graphInside, early returns
// included. A copy would remove an entry twice, hence the deleted copy operations.
struct ShownGraph {
    explicit ShownGraph(const DataDocumentDrawing* graph) { graphsBeingShown.push_back(graph); }
    ~ShownGraph() { graphsBeingShown.pop_back(); }
    ShownGraph(const ShownGraph&) = delete;
    ShownGraph& operator=(const ShownGraph&) = delete;
};
}  // namespace

const DataDocumentDrawing* KRAnchoredImageCommand::shownGraph() const {
    return graphicType() == kGraph ? selectedGraph() : nullptr;
}

// Asks the chosen graph to draw itself at its own view size, then fits that picture into U. info
// may be null, as it is when the crop editor calls.
std::shared_ptr<VQDrawingBasic> KRAnchoredImageCommand::graphInside(const VQRect& U, const VQDrawingInfo* info) const {
    DataDocumentDrawing* graph = selectedGraph();
    auto* drawer = dynamic_cast<KRDrawingViewDelegate*>(graph);
    if (!graph || !drawer) return nullptr;
    // If A shows B and B shows A, the inner request for a graph already in the list ends here. The
    // second test covers a command that shows the graph it belongs to.
    if (std::find(graphsBeingShown.begin(), graphsBeingShown.end(), graph) != graphsBeingShown.end() ||
        graph == insideDrawing())
        return nullptr;
    // Must follow the search above, or the graph would find its own entry and never be drawn.
    const ShownGraph shown(graph);
    const auto [w, h] = graph->drawingViewSize();
    if (w <= 0 || h <= 0) return nullptr;
    platform::PropertyList options = platform::PropertyList::dictionary();
    if (info && info->resolutionScale() == 2) options.set("Retina", platform::PropertyList::string("YES"));
    std::optional<VQDrawingGroup::Ptr> drawing = drawer->createGraphic(KRSize{w, h}, 1, false, &options, nullptr, nullptr);
    if (!drawing || !*drawing) return nullptr;
    (*drawing)->setGroupFrame(VQRect{0, 0, w, h});
    return fitted(*drawing, graphicSizeAfterRotation(), U, turnFor(U, tag("Rotation")));
}

// Any type other than image or QR code is treated as a graph. Only that case needs info, for the
// screen's resolution.
std::shared_ptr<VQDrawingBasic> KRAnchoredImageCommand::imageInsideUncropped(const VQRect& U, const VQDrawingInfo* info) const {
    switch (graphicType()) {
    case kImage: return contentInside(U);
    case kQRCode: return qrInside(U);
    default: return graphInside(U, info);
    }
}

// Q is the place for the cropped part, so the whole image is laid out around it. With a crop at x
// 50, y 0, 100 by 100, of a 200 by 100 image and Q at (10, 10), 200 by 200, both factors are 2 and
// the whole lies at (-90, 10), 400 by 200; the crop's left side then falls on -90 + 50 * 2 = 10.
std::shared_ptr<VQDrawingGroup> KRAnchoredImageCommand::imageInside(const VQRect& Q, const VQDrawingInfo* info) const {
    const VQRect C = cropRect();
    // An empty crop would divide by zero in the next line.
    if (!finiteRect(Q) || C.width == 0 || C.height == 0) return nullptr;
    const double ux = Q.width / C.width, uy = Q.height / C.height;
    const _Point2D size = graphicSizeAfterRotation();
    const VQRect whole{Q.x - ux * C.x, Q.y - uy * C.y, size.x * ux, size.y * uy};
    VQDrawingBasic::Ptr uncropped = imageInsideUncropped(whole, info);
    if (!uncropped) return nullptr;
    auto group = VQDrawingGroup::createWithDrawingObject(std::move(uncropped));
    // The crop is applied to images alone; QR codes and graphs are returned whole.
    if (graphicType() != kImage) return group;
    VQDrawingGroup::Ptr cropped = group->cropOutside(Q);
    if (!cropped) return nullptr;
    cropped->setCrop(VQDrawingPathRectangle::createWithRect(Q));
    return cropped;
}

// Places the graphic, reuses a kept drawing if it still fits, and otherwise builds one: content,
// clipping, then opacity. A null result means nothing is drawn, and it isn't cached.
std::shared_ptr<VQDrawingGroup> KRAnchoredImageCommand::computeDrawingObjectForScale(const InfoPtr& info,
                                                                                    KRDrawingScratch&) {
    if (!info) return nullptr;
    // Done ahead of every later return, so the message is renewed even when a kept drawing is
    // used.
    setErrorExplanation(hasGraphicToPlace() ? unreadableSetting() : std::nullopt);
    const VQRect P = positionOfGraphicFor(*info);
    if (!finiteRect(P) || P.width > 30000 || P.width == 0 || P.height == 0 || P.height >= 30000) return nullptr;
    const bool cacheable = !info->destinationIsResolutionIndependent();
    // There are two slots, one for scale exactly 1 and one for every other scale, so views of both
    // kinds don't push out each other's drawing.
    const std::string key = info->finalScale() == 1 ? "1" : "<1";
    if (cacheable) {
        auto it = scaleCache_.find(key);
        if (it != scaleCache_.end()) {
            const ScaleEntry& e = it->second;
            // A kept drawing is used only if all of these match; otherwise a new one replaces it
            // below. Content and settings aren't compared, so a change to them relies on the cache
            // having been cleared.
            if (e.finalScale == info->finalScale() && e.drawRegion == info->drawRegion() &&
                e.graphRegion == info->graphRegion() && e.inside == P && e.resolutionScale == info->resolutionScale())
                return e.graphic;
        }
    }
    const std::optional<double> transparency = numberValue("Transparency");
    // The value is used as opacity: 1 is solid, 0 or less draws nothing, and a missing or
    // non-finite value counts as 1.
    const double alpha = transparency && std::isfinite(*transparency) ? *transparency : 1.0;
    if (alpha <= 0) return nullptr;

    VQDrawingGroup::Ptr G;
    if (position() == kYTitleRotated) {
        const _Point2D c{P.x + P.width / 2, P.y + P.height / 2};
        // The image is laid out with width and height exchanged about the same centre, then turned
        // to fill P. For P at the origin, 20 wide and 100 high, the centre is (10, 50) and the
        // inner rectangle lies at (-40, 40), 100 wide and 20 high.
        VQDrawingGroup::Ptr inner = imageInside(VQRect{c.x - P.height / 2, c.y - P.width / 2, P.height, P.width}, info.get());
        if (inner) {
            G = VQDrawingGroup::createWithDrawingObject(inner);
            G->rotateAroundWithAngle(c, std::numbers::pi / 2);
        }
    } else {
        G = imageInside(P, info.get());
    }
    if (!G) return nullptr;

    VQDrawingGroup::Ptr clipped;
    // The graphic is limited to the axis rectangle if the button is on, and to the drawing region
    // otherwise. In both cases a null from cropOutside ends the drawing.
    if (button("Clip with Axis Rectangle").selected()) {
        clipped = VQDrawingGroup::createWithDrawingObject(G)->cropOutside(info->graphRegion());
        if (clipped) clipped->setCrop(VQDrawingPathRectangle::createWithRect(info->graphRegion()));
    } else if (VQDrawingGroup::Ptr reduced = VQDrawingGroup::createWithDrawingObject(G)->cropOutside(info->drawRegion())) {
        clipped = VQDrawingGroup::createWithDrawingObject(reduced);
        clipped->setCrop(VQDrawingPathRectangle::createWithRect(info->drawRegion()));
    }
    if (!clipped) return nullptr;
    VQDrawingGroup::Ptr result = VQDrawHighQuality2D::graphicThatMagnifies(clipped);
    if (!result) return nullptr;
    result->setAlpha(std::min(1.0, alpha));
    if (cacheable)
        scaleCache_[key] = ScaleEntry{result, info->finalScale(), info->resolutionScale(), info->drawRegion(),
                                      info->graphRegion(), P};
    return result;
}
