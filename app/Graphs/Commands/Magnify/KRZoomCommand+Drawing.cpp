// The magnified drawing: the two boxes, the magnified mapping of the source
// ranges onto the destination box, the error drawings of ranges that
// cannot be shown, the connector lines and the frame. The content of the
// box is drawn in box coordinates and shifted into place, so that moving
// the box by whole output pixels keeps the redrawn commands' caches valid.
//
//   "Zoom"
//   ├─ "Connection"      connector lines
//   ├─ "Source"          the fill of R, the frame of S ("Source" only outside overview)
//   └─ "Destination"     "Content" (shifted by drawingOffset), then the frame of R
//        └─ "Content"    "Grid", "Commands", "Cropping Rect" (overview), the axes
#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/KRLayoutAxis.h"
#include "app/Graphs/Commands/Magnify/KRZoomCommand.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQObjectMatrix.h"

// What one drawing pass computes and hands between its steps.
struct KRZoomCommand::Pass {
    // The info of the graph around the zoom, as the caller handed it in. It may be null until
    // drawForPass has tested it; the steps after that test dereference it freely.
    InfoPtr info;
    double scale = 1;
    bool independent = false;
    // Null when the pass should use the command's own content cache and may record the last info;
    // set when the caller keeps the caches itself.
    KRCallerCache* callerCache = nullptr;
    // S is the source box, R the destination box and G the graph region, all three in the graph's
    // drawing coordinates. Content is laid out against box, while frames, fill and connector lines
    // use R and S.
    VQRect S, R, G, box;  // box: R in box coordinates
    // True when S covers all of G. The source frame and the connector lines are then left out, and
    // the cropping rectangle is drawn inside the box instead.
    bool overview = false;
    bool connect = false;
    // Which edges of the box carry the axes. Both stay false, meaning left and bottom, unless
    // connector lines are drawn.
    bool yAxisRight = false, xAxisTop = false;
    VQBoundingRange x, y;
    InfoPtr mapping;  // none when the magnified mapping is not finite
    // With side-by-side axes: a mapping for every axis pair under the source box.
    bool sideX = false, sideY = false;
    std::shared_ptr<VQObjectMatrix<VQ1DAdezDrawingInfo>> matrix;
    // Null when the line colour is missing or fully transparent, so every frame or line tests it
    // first.
    std::shared_ptr<VQDrawingStyleCurve> line;
};

namespace {
double top(const VQRect& r) { return r.y + r.height; }
double right(const VQRect& r) { return r.x + r.width; }
bool isFinite(double v) { return std::isfinite(v); }

// Halves away from zero.
double roundHalfAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

// Shared edges count as contained, so a box contains itself.
bool contains(const VQRect& outer, const VQRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && right(inner) <= right(outer) && top(inner) <= top(outer);
}

VQRect grown(const VQRect& r, double d) { return VQRect{r.x - d, r.y - d, r.width + 2 * d, r.height + 2 * d}; }

std::string quoted(KRRangeInputController& input) { return "\"" + input.currentString() + "\""; }

// One axis of the magnified mapping; false when it is not finite.
bool mapAxis(VQ1DAdezDrawingInfo& m, bool xAxis, double lo, double hi, double origin, double length, bool linear,
             bool reversed) {
    // Returning before any setter runs leaves the shift 0 and scale 1 that newMapping put there,
    // and avoids a division by zero.
    if (lo == hi) return true;  // a zero-width range keeps the default mapping
    double scale, shift;
    // The linear shift is in data units and is added before scaling. With the range 2 to 6, origin
    // 0.5 and length 100, the scale is 25 and the shift 0.02 - 2 = -1.98, so 2 lands on 0.5 and 6
    // on 100.5. Reversed, the scale is -25 and the shift -6.02, which puts 6 on 0.5 and 2 on
    // 100.5.
    if (linear) {
        scale = (reversed ? -length : length) / (hi - lo);
        shift = origin / scale - (reversed ? hi : lo);
    } else {
        // The logarithmic shift is in drawing units and is added after scaling, unlike the linear
        // one. An end at or below zero has no finite logarithm, so such a range ends at the finite
        // test below.
        scale = (reversed ? -length : length) / (std::log(hi) - std::log(lo));
        shift = origin - std::log(reversed ? hi : lo) * scale;
    }
    // Catches a span that overflowed, one so small that the division did, and logarithms of
    // non-positive ends. Nothing has been written to the mapping for this axis at this point.
    if (!isFinite(scale) || !isFinite(shift)) return false;
    if (xAxis)
        linear ? m.setXLinearShiftScale(shift, scale) : m.setXLogarithmicShiftScale(shift, scale);
    else
        linear ? m.setYLinearShiftScale(shift, scale) : m.setYLogarithmicShiftScale(shift, scale);
    return true;
}

// Linearity and direction of an axis command (the main axis answers for each direction).
bool linearOf(DataDrawingCommand* axis, bool x) {
    // A null axis fails both casts and counts as linear here, and as not reversed in reversedOf,
    // so callers need not test for a missing axis.
    if (const auto* split = dynamic_cast<const KRLayoutAxis*>(axis)) return split->axisLinear();
    const auto* command = dynamic_cast<const KRDrawingCommand*>(axis);
    return !command || (x ? command->xLinear() : command->yLinear());
}
bool reversedOf(DataDrawingCommand* axis, bool x) {
    if (const auto* split = dynamic_cast<const KRLayoutAxis*>(axis)) return split->axisReversed();
    const auto* main = dynamic_cast<const KRAxisSettings*>(axis);
    return main && (x ? main->xReversed() : main->yReversed());
}

std::shared_ptr<VQDrawingPath> strokedRect(const VQRect& r, const std::shared_ptr<VQDrawingStyleCurve>& style) {
    // createWithRect can give null for a box without a finite place, so the result may be null
    // too.
    auto path = VQDrawingPathRectangle::createWithRect(r);
    if (path) path->setCurveStyle(style);
    return path;
}

std::shared_ptr<VQDrawingPath> strokedLine(_Point2D a, _Point2D b, const std::shared_ptr<VQDrawingStyleCurve>& style) {
    auto path = VQDrawingPath::singleLineFrom(a, b);
    if (path) path->setCurveStyle(style);
    return path;
}
}  // namespace

std::shared_ptr<VQDrawingStyleCurve> KRZoomCommand::frameStyle() const {
    // The null result is what drawForPass stores in Pass::line. errorContent builds its own style
    // instead, so that an error box does not depend on this rule.
    const std::optional<VQColor> color = lineColor_ ? lineColor_->color() : std::nullopt;
    // A transparent line colour leaves out every frame and line.
    if (!color || color->alpha() == 0) return nullptr;
    return VQDrawingStyleCurve::createWithColor(color, theLineWidth());
}

// ---- the pass ----

std::shared_ptr<VQDrawingGroup> KRZoomCommand::drawingObjectForScale(const InfoPtr& info, double scale,
                                                                     KRClickRegions&, KRCallerCache* callerCache) {
    Pass pass;
    pass.info = info;
    pass.scale = scale;
    // A resolution independent destination gets its drawing back unmagnified, and its box offset
    // is not rounded to pixels.
    pass.independent = info && info->destinationIsResolutionIndependent();
    pass.callerCache = callerCache;
    std::shared_ptr<VQDrawingGroup> drawing = drawForPass(pass);
    if (pass.independent) return drawing;
    // Only an on-screen pass, without a caller's cache, may replace the last info: the mouse code
    // reads the boxes against it, and a pass for some other output would shift the places where a
    // press takes hold.
    if (!callerCache && info) setLastInfo(info);
    return drawing->magnifyBy(scale);
}

std::shared_ptr<VQDrawingGroup> KRZoomCommand::drawForPass(Pass& pass) {
    const InfoPtr& info = pass.info;
    // What the box shows of a range that cannot be read, the row says too;
    // a size, an offset or a width that cannot be read stands at its default.
    setErrorExplanation(KRSettingProblem({{xRange_.get(), "x range"}, {yRange_.get(), "y range"},
                                          {zoomWidth_.get(), "width of the box"}, {zoomHeight_.get(), "height of the box"},
                                          {offset_.get(), "offset of the box"}, {lineWidth_.get(), "line width"}}));
    if (!info || info->isEmpty()) {
        std::string detail = "There is nothing visible in this axis.";
        KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
        // The counts leave out one axis in each direction, hence the + 1. One additional x axis
        // gives 2 * 1 = 2 axis pairs, enough for the hint to make sense; with a single pair there
        // is no other axis to change to.
        if (graph && (graph->numberOfXAxisControllers() + 1) * (graph->numberOfYAxisControllers() + 1) >= 2)
            detail += "\nMight need to change which axis\nthis command is displayed in.";
        return errorContent("Nothing is drawn", detail, info.get());
    }
    pass.S = positionOfStartFor(info.get());
    pass.R = positionOfResultFor(info.get());
    pass.G = info->graphRegion();
    // The margin of 0.1 lets a source box that misses the graph region by a rounding error still
    // count as covering it.
    pass.overview = contains(grown(pass.S, 0.1), pass.G);

    // The content sits on the output's pixel grid, so that the box in box
    // coordinates starts within one pixel of the origin.
    if (pass.independent || !(pass.scale > 0))
        drawingOffset_ = {pass.R.x, pass.R.y};
    else
        drawingOffset_ = {roundHalfAway(pass.R.x * pass.scale - 0.5) / pass.scale,
                          roundHalfAway(pass.R.y * pass.scale - 0.5) / pass.scale};
    // At scale 2 an R.x of 10.3 is 20.6 pixels; less 0.5 and rounded that is 20, so the offset is
    // 10 and the box starts at 0.3. Moving R.x to 11.3 changes the offset to 11 and leaves the box
    // at 0.3, so the content is laid out identically.
    pass.box = VQRect{pass.R.x - drawingOffset_.x, pass.R.y - drawingOffset_.y, pass.R.width, pass.R.height};

    pass.x = currentXRange();
    pass.y = currentYRange();
    auto mapping = newMapping(pass, pass.x, pass.y);
    // This is the same object that is completed further down, not a copy, so the mouse code later
    // finds the finished scales in it.
    lastDrawInfo_ = mapping;

    // Has to come before the axes are mapped. Past this line both ranges were found, their widths
    // are finite, and the lower end on a logarithmic axis is above zero.
    if (auto error = rangeErrorFor(pass)) return error;

    pass.connect = connectBoxes_->selected() && !pass.overview;
    const VQRect &S = pass.S, &R = pass.R;
    if (pass.connect) {
        // These two tests match the rules in addConnectorLines for a line reaching a left corner
        // of R from further left, and a bottom corner of R from below. The axis moves to the
        // opposite edge, away from the lines. With S at 0,0 sized 10 by 10 and R at 50,40 sized
        // 100 by 80, both are true: the axes go right and top. A change to either set of rules
        // needs the same change in the other.
        pass.yAxisRight = R.x > S.x && (S.y >= R.y || top(R) > top(S));
        pass.xAxisTop = R.y > S.y && (right(R) > right(S) || R.x < S.x);
    }
    // The crossing points are in box coordinates, like everything else in the mapping.
    mapping->setXCoordinateForYAxis(pass.yAxisRight ? right(pass.box) : pass.box.x);
    mapping->setYCoordinateForXAxis(pass.xAxisTop ? top(pass.box) : pass.box.y);
    // If either axis has no finite scale, the mapping is dropped for this pass: no commands are
    // redrawn and no cropping rectangle is made, but the fill, the lines and the frame still
    // appear.
    pass.mapping = mapBoth(*mapping, pass, pass.x, pass.y, axisIsLinear(true), axisIsReversed(true),
                           axisIsLinear(false), axisIsReversed(false))
                       ? mapping
                       : nullptr;
    // Needs the finished mapping, because it goes into the matrix as the entry for this command's
    // own axis pair.
    if (pass.mapping) sideBySideMappings(pass);

    auto source = VQDrawingGroup::create();
    if (!pass.overview) source->setDescriptionString("Source");
    auto destination = VQDrawingGroup::create();
    destination->setDescriptionString("Destination");
    auto content = VQDrawingGroup::create();
    content->setDescriptionString("Content");
    // The one place where box coordinates turn into graph coordinates. Anything added to this
    // group must be laid out against pass.box; adding something placed by R would shift it twice.
    content->setShiftBy(drawingOffset_);
    // The fill of R sits in the source group, ahead of the destination group, so that the box's
    // content comes after it.
    if (fillType_->fillSpecified()) {
        if (auto fill = fillType_->graphicForRectangle(R, R, true, true, pass.independent))
            source->addObject(VQDrawingGroup::createWithDrawingObject(fill));
    }
    pass.line = frameStyle();
    if (pass.line && !pass.overview) source->addObject(strokedRect(S, pass.line));

    auto connection = VQDrawingGroup::create();
    connection->setDescriptionString("Connection");
    if (pass.line && pass.connect) addConnectorLines(pass, *connection);

    // The command's own cache serves the screen. A caller with its own caches gets a separate one,
    // so that its scale does not push out what the screen has kept.
    KRZoomContentCache* cache = &ownCache();
    if (pass.callerCache) {
        KRCallerCache::Entry& entry = pass.callerCache->entryForKey(KRCallerCache::keyForSerialNumber(serialNumber()));
        // The pointer form of any_cast gives null when the entry is empty or holds another type,
        // so the first pass for this serial number, as well as a foreign entry, gets a new cache.
        auto* kept = std::any_cast<std::shared_ptr<KRZoomContentCache>>(&entry.context);
        if (!kept || !*kept) entry.context = std::make_shared<KRZoomContentCache>();
        // The cast returns a temporary copy of the shared pointer. The raw pointer outlives that
        // copy because entry.context still owns the cache.
        cache = std::any_cast<std::shared_ptr<KRZoomContentCache>>(entry.context).get();
    }
    if (pass.mapping) content->addObject(redrawCommands(pass.mapping, pass.matrix, pass.sideX, pass.sideY, pass.independent, *cache));
    if (pass.mapping && pass.line && pass.overview) {
        // The graph's data box as it lies inside the overview.
        const Box2D& b = pass.info->boundingBox();
        // On a reversed axis the image of xmin lies to the right of that of xmax, hence the min
        // and fabs below. A logarithmic axis can give a non-finite edge, and the rectangle is then
        // left out.
        const double x0 = pass.mapping->transformX(b.xmin), x1 = pass.mapping->transformX(b.xmax);
        const double y0 = pass.mapping->transformY(b.ymin), y1 = pass.mapping->transformY(b.ymax);
        if (isFinite(x0) && isFinite(x1) && isFinite(y0) && isFinite(y1)) {
            auto crop = VQDrawingGroup::create();
            crop->setDescriptionString("Cropping Rect");
            crop->addObject(strokedRect(
                VQRect{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)}, pass.line));
            content->addObject(crop);
        }
    }

    // Runs even without a mapping, and comes last so that the axes follow the redrawn commands
    // within the content.
    addGridAndAxes(pass.mapping, pass.yAxisRight, pass.xAxisTop, pass.box, *content);
    destination->addObject(content);
    // The frame is placed by R itself, so it belongs to the unshifted destination group and not to
    // the content.
    addFrame(pass, *destination);
    auto zoom = VQDrawingGroup::create();
    zoom->setDescriptionString("Zoom");
    // The connector lines go in first, then the fill of R, then the content, so a line that passes
    // through the box lies behind the fill.
    zoom->addObject(connection);
    zoom->addObject(source);
    zoom->addObject(destination);
    return zoom;
}

KRDrawingCommand::InfoPtr KRZoomCommand::newMapping(const Pass& pass, const VQBoundingRange& x,
                                                    const VQBoundingRange& y) {
    auto m = std::make_shared<VQ1DAdezDrawingInfo>();
    // Placeholder scales. mapBoth replaces them, except on an axis whose range has zero width,
    // where they remain in use.
    m->setXLinearShiftScale(0, 1);
    m->setYLinearShiftScale(0, 1);
    m->setPrepareForScale(pass.scale);
    m->setDestinationIsResolutionIndependentResolutionScale(pass.independent, pass.info->resolutionScale());
    // All four regions are the whole box: unlike in a graph, no margin is kept between the drawing
    // and its axes.
    m->setDrawRegion(pass.box);
    m->setGraphRegion(pass.box);
    m->setAxisRect(pass.box);
    m->setAxisRegion(pass.box);
    m->setDrawingToScreen(pass.info->drawingToScreen());
    m->setBoundingBox(Box2D{x.minR, x.maxR, y.minR, y.maxR, 0});
    return m;
}

bool KRZoomCommand::mapBoth(VQ1DAdezDrawingInfo& m, const Pass& pass, const VQBoundingRange& x,
                            const VQBoundingRange& y, bool xLinear, bool xReversed, bool yLinear, bool yReversed) {
    // Stops at the first axis that fails, so after a false result the mapping may be half set.
    // Callers must then discard it.
    return mapAxis(m, true, x.minR, x.maxR, pass.box.x, pass.box.width, xLinear, xReversed) &&
           mapAxis(m, false, y.minR, y.maxR, pass.box.y, pass.box.height, yLinear, yReversed);
}

// Axes drawn side by side (not stacked) put other axis pairs under the
// source box too: each gets the mapping of the data ranges that lie under it.
void KRZoomCommand::sideBySideMappings(Pass& pass) {
    KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    if (!graph) return;
    const int64_t nX = graph->numberOfXAxisControllers(), nY = graph->numberOfYAxisControllers();
    const KRCanvasSettingsGraph* canvas = graph->canvasSettingsCommandForGraph();
    // A direction counts as side by side when it has additional axes that are not stacked. Without
    // a canvas command neither does, and the matrix stays null.
    pass.sideX = nX > 0 && canvas && !canvas->stackX();
    pass.sideY = nY > 0 && canvas && !canvas->stackY();
    if (!pass.sideX && !pass.sideY) return;
    const auto infos = graph->lastDrawingInfos();
    // The matrix covers every pair, also along a direction that is stacked. Cells skipped below
    // are left unset.
    pass.matrix = VQObjectMatrix<VQ1DAdezDrawingInfo>::createWithMN(nX + 1, nY + 1);
    for (int64_t i = 0; i <= nX; ++i)
        for (int64_t j = 0; j <= nY; ++j) {
            // The command's own pair takes the mapping made from its range settings, instead of
            // deriving the ranges again from the box and picking up rounding on the way.
            if (i == whichXAxis() && j == whichYAxis()) {
                pass.matrix->setObjectIJ(pass.mapping, i, j);
                continue;
            }
            // These infos come from the last drawing of the graph, so the matrix can be missing or
            // smaller than the present number of axes.
            const auto other = infos && i < infos->m() && j < infos->n() ? infos->objectAtIJ(i, j) : nullptr;
            // A zero scale cannot be inverted into a data range.
            if (!other || other->scaleX() == 0 || other->scaleY() == 0) continue;
            const double x0 = other->inverseTransformX(pass.S.x), x1 = other->inverseTransformX(pass.S.x + pass.S.width);
            const double y0 = other->inverseTransformY(pass.S.y), y1 = other->inverseTransformY(pass.S.y + pass.S.height);
            if (!isFinite(x0) || !isFinite(x1) || !isFinite(y0) || !isFinite(y1)) {
                VQMessageCenter::addMessage("Can't magnify this portion (unexpected case)");
                continue;
            }
            // Without this, mapAxis would accept the zero-width range and leave placeholder scales
            // in the matrix.
            if (x0 == x1 || y0 == y1) continue;
            // A reversed axis gives the ends in falling order. They are sorted here, and the
            // direction comes back through reversedOf when the pair is mapped.
            const VQBoundingRange xr = VQBoundingRangeCreate(std::min(x0, x1), std::max(x0, x1));
            const VQBoundingRange yr = VQBoundingRangeCreate(std::min(y0, y1), std::max(y0, y1));
            DataDrawingCommand* xAxis = graph->xAxisController(i);
            DataDrawingCommand* yAxis = graph->yAxisController(j);
            auto m = newMapping(pass, xr, yr);
            if (mapBoth(*m, pass, xr, yr, linearOf(xAxis, true), reversedOf(xAxis, true), linearOf(yAxis, false),
                        reversedOf(yAxis, false)))
                pass.matrix->setObjectIJ(m, i, j);
        }
}

std::shared_ptr<VQDrawingGroup> KRZoomCommand::rangeErrorFor(const Pass& pass) const {
    const bool xLog = !axisIsLinear(true), yLog = !axisIsLinear(false);
    // The sign is tested only on a range that was found; one that was not falls through to the
    // second message. Zero is refused as well, since it has no logarithm.
    const bool xNegative = xLog && pass.x.couldBeFound && pass.x.minR <= 0;
    const bool yNegative = yLog && pass.y.couldBeFound && pass.y.minR <= 0;
    if (xNegative || yNegative) {
        std::string detail = "The range for a logarithmic axis can not be negative.";
        if (xNegative) detail += "\nX is logarithmic and the x range is " + quoted(*xRange_);
        if (yNegative) detail += "\nY is logarithmic and the y range is " + quoted(*yRange_);
        return errorContent("Negative range", detail, pass.info.get());
    }
    // Testing the width covers infinite and NaN ends in one step. It also refuses ends that are
    // finite but too far apart: from -1e308 to 1e308 the width overflows to infinity.
    const bool xBad = !pass.x.couldBeFound || !isFinite(pass.x.maxR - pass.x.minR);
    const bool yBad = !pass.y.couldBeFound || !isFinite(pass.y.maxR - pass.y.minR);
    if (!xBad && !yBad) return nullptr;
    std::string detail = "The range could not be determined.";
    if (xBad) detail += "\nThe x range is " + quoted(*xRange_) + ", and could not be computed";
    if (yBad) detail += "\nThe y range is " + quoted(*yRange_) + ", and could not be computed";
    return errorContent("Invalid range", detail, pass.info.get());
}

void KRZoomCommand::addConnectorLines(const Pass& pass, VQDrawingGroup& connection) const {
    const VQRect &S = pass.S, &R = pass.R;
    // Takes a corner of S, then the same corner of R. A line that cannot be made is left out.
    auto join = [&](double sx, double sy, double rx, double ry) {
        if (auto line = strokedLine({sx, sy}, {rx, ry}, pass.line)) connection.addObject(line);
    };
    // Each corner joins the same corner of the other box when the boxes'
    // edges there do not hide the line; the two rules of a corner exclude each other.
    if ((S.y >= R.y && R.x > S.x) || (R.y > S.y && S.x > R.x)) join(S.x, S.y, R.x, R.y);
    // With S at 0,0 sized 10 by 10 and R at 50,40 sized 100 by 80, this rule holds (40 > 0 and 150
    // > 10) and draws from 10,0 to 150,40. The top left rule also holds and draws from 0,10 to
    // 50,120. The other two corners get nothing.
    if ((R.y > S.y && right(R) > right(S)) || (S.y > R.y && right(S) > right(R))) join(right(S), S.y, right(R), R.y);
    if ((top(R) > top(S) && right(S) > right(R)) || (top(S) > top(R) && right(R) > right(S)))
        join(right(S), top(S), right(R), top(R));
    if ((top(R) > top(S) && R.x > S.x) || (top(S) > top(R) && S.x > R.x)) join(S.x, top(S), R.x, top(R));
}

void KRZoomCommand::addFrame(const Pass& pass, VQDrawingGroup& destination) const {
    if (!pass.line) return;
    const VQRect& R = pass.R;
    // The full box takes precedence over the axes, whose two lines would run along its edges
    // anyway. With neither switched on there is no frame.
    if (drawBox_->selected()) {
        destination.addObject(strokedRect(R, pass.line));
        return;
    }
    if (!drawAxes_->selected()) return;
    // The two axis lines as one path of two separate segments.
    platform::GraphicsPath path;
    // Uses the same two flags as the mapping's axis crossings, so the lines meet the axes drawn in
    // the content.
    if (pass.yAxisRight) {
        path.moveTo(right(R), R.y);
        path.lineTo(right(R), top(R));
    } else {
        path.moveTo(R.x, top(R));
        path.lineTo(R.x, R.y);
    }
    if (pass.xAxisTop) {
        path.moveTo(right(R), top(R));
        path.lineTo(R.x, top(R));
    } else {
        path.moveTo(R.x, R.y);
        path.lineTo(right(R), R.y);
    }
    auto node = VQDrawingPathFromCGPath::createWithCGPath(path);
    node->setCurveStyle(pass.line);
    destination.addObject(node);
}

// ---- error drawing ----

std::shared_ptr<VQDrawingGroup> KRZoomCommand::errorContent(const std::string& title, const std::string& detail,
                                                            const VQDrawingInfo* info) const {
    const VQRect R = positionOfResultFor(info);
    auto group = VQDrawingGroup::create();
    // A result box of no finite place (typed past the numbers) has no frame to draw.
    if (auto back = VQDrawingPathRectangle::createWithRect(R)) {
        // An opaque backing keeps the message readable over whatever the graph shows beneath it.
        back->setCurveStyle(VQDrawingStyleCurve::fillWithColor(VQColor::grey(1)));
        group->addObject(back);
    }
    const std::optional<VQColor> color = lineColor_ ? lineColor_->color() : std::nullopt;
    // A missing line colour is replaced by the default colour here, so the error still gets an
    // outline where frameStyle would give none.
    if (auto frame = strokedRect(R, VQDrawingStyleCurve::createWithColor(color.value_or(VQColor()), theLineWidth())))
        group->addObject(frame);

    std::vector<std::string> lines;
    std::stringstream split(detail);
    for (std::string line; std::getline(split, line, '\n');) lines.push_back(line);
    const double n = static_cast<double>(lines.size()), H = R.height;
    double lineGap = 12, titleGap = 15;
    // The spacing depends on the box height and the number of detail lines. With two lines, a
    // height of 90 or more gives gaps of 20 and 30, from 70 up to 90 gives 15 and 20, and less
    // keeps 12 and 15. At a height of 80 the title sits 15 below the top edge and the details 35
    // and 50 below it.
    if (H >= 20 * n + 50)
        lineGap = 20, titleGap = 30;
    else if (H >= 15 * n + 40)
        lineGap = 15, titleGap = 20;
    const VQColor red = VQColor::rgb(1, 0, 0);
    const double x = R.x + 10, y = top(R) - lineGap;
    if (auto t = VQDrawingExpressionText::stringAtPoint(
            title, {x, y}, VQDrawingStyleFont::styleWithFont(platform::GraphicsFont::userFont(12), red)))
        group->addObject(t);
    const auto small = VQDrawingStyleFont::styleWithFont(platform::GraphicsFont::userFont(10), red);
    // Text is neither wrapped nor clipped here, so each line break has to be in the detail string
    // already.
    for (size_t k = 0; k < lines.size(); ++k)
        if (auto t = VQDrawingExpressionText::stringAtPoint(lines[k], {x, y - titleGap - double(k) * lineGap}, small))
            group->addObject(t);
    return group;
}
