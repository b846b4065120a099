// The region's shape in drawing points, its drawing (fill below outline,
// then the label, cropped to the visible rectangle) and the cropping path it
// offers others.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Region/KRRegionCommand.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

namespace {
// A range counts only when it could be read and is not empty. boxFor and
// computeDrawingObjectForScale share this test, so ranges that pass the check for an error message
// are not turned down here for the same reason.
bool usable(const VQBoundingRange& r) { return r.couldBeFound && !r.isEmpty; }
}  // namespace

// Maps both ends of each range to drawing points and sorts them, so width and height are never
// negative, even on a reversed axis: x ends landing at 300 and 100 give x = 100 and width 200.
std::optional<VQRect> KRRegionCommand::boxFor(const VQ1DAdezDrawingInfo& info) const {
    const VQBoundingRange x = xRange_->range(), y = yRange_->range();
    if (!usable(x) || !usable(y)) return std::nullopt;
    const double x0 = info.transformX(x.minR), x1 = info.transformX(x.maxR);
    const double y0 = info.transformY(y.minR), y1 = info.transformY(y.maxR);
    // Usable ranges can still have an end that the axis maps to no finite point. Such a box must
    // stop here: comparisons with NaN are false, so shapeFor would take it for visible.
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return std::nullopt;
    return VQRect{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

// The sign of the ellipticity sets which diagonal the ellipse leans along. With one axis reversed
// the product of the scales is negative and the sign flips; with both reversed it is positive and
// the sign stays. The icon has no axes and passes a null info, so its sign stays too.
std::shared_ptr<VQDrawingPath> KRRegionCommand::ellipseInsideBox(const VQRect& box, const VQ1DAdezDrawingInfo* info) const {
    double f = getEllipticity();
    // The box is sorted on screen; an axis running the other way flips the diagonal back.
    if (info && info->scaleX() * info->scaleY() < 0) f = -f;
    const std::optional<KRRegionTilted> shape =
        KRTiltedEllipseInBox(box.x, box.x + box.width, box.y, box.y + box.height, f);
    if (!shape) return nullptr;
    // The helper answers with either a diagonal or an ellipse. The diagonal becomes a plain line
    // path, which addFillAndOutline recognises by its not being an ellipse.
    if (const auto* line = std::get_if<KRRegionDiagonal>(&*shape)) return VQDrawingPath::singleLineFrom(line->from, line->to);
    const auto& e = std::get<KRRegionEllipse>(*shape);
    return VQDrawingPathEllipse::createWithCenter(e.center, e.firstAxis, e.secondAxis, e.angle);
}

// The radius is passed in, not read here, because the icon limits it while the drawing takes it as
// set. Only the tilted ellipse looks at info.
std::shared_ptr<VQDrawingPath> KRRegionCommand::shapeInBox(const VQRect& box, double radius,
                                                           const VQ1DAdezDrawingInfo* info) const {
    switch (const int32_t type = regionTypeTag()) {
    case kRegionEllipse:
        // The ellipse takes half axes: a box 40 wide and 20 high gives 20 and 10.
        return VQDrawingPathEllipse::createWithCenter({box.x + box.width / 2, box.y + box.height / 2}, box.width / 2,
                                                      box.height / 2, 0);
    case kRegionRectangle: return VQDrawingPathRectangle::createWithRect(box);
    case kRegionRounded: return VQDrawingPath::roundedRectangle(box, radius);
    case kRegionTilted: return ellipseInsideBox(box, info);
    default:
        // An unknown type is reported but still gets a rectangle, so the caller has a shape to
        // work with.
        VQMessageCenter::seriousErrorMessage("Not a supported type - " + std::to_string(type));
        return VQDrawingPathRectangle::createWithRect(box);
    }
}

// The drawing, the cropping path and the mouse's hit test all take their shape from here, so they
// agree on its outline. Null means that there is no box or that it lies wholly outside the visible
// rectangle.
std::shared_ptr<VQDrawingPath> KRRegionCommand::shapeFor(const VQ1DAdezDrawingInfo& info) const {
    const std::optional<VQRect> box = boxFor(info);
    if (!box) return nullptr;
    // computeDrawingObjectForScale makes the same choice of rectangle for its crop; the two have
    // to change together.
    const VQRect& visible = clipWithAxis_->selected() ? info.graphRegion() : info.drawRegion();
    // The comparisons are strict, so a box that just touches the edge stays: with the visible
    // rectangle ending at x = 400, a box starting at 400 is kept and one starting at 401 is
    // dropped.
    if (box->x > visible.x + visible.width || box->x + box->width < visible.x || box->y > visible.y + visible.height ||
        box->y + box->height < visible.y)
        return nullptr;
    return shapeInBox(*box, getRoundingRadius(), &info);
}

// Calls makeShape once for the outline and again for the fill, because each path carries its own
// curve style; on a shared path the outline's style would replace the fill's. The fill is added
// first so that the outline lies over it.
void KRRegionCommand::addFillAndOutline(VQDrawingGroup& group, const VQRect& box,
                                        const std::function<std::shared_ptr<VQDrawingPath>()>& makeShape,
                                        bool independent, double widestLine) const {
    const std::shared_ptr<VQDrawingPath> shape = makeShape();
    if (!shape) return;
    // A tilted ellipse flattened onto its diagonal is a line: it has no inside to fill.
    const bool line = std::dynamic_pointer_cast<VQDrawingPathEllipse>(shape) == nullptr && regionTypeTag() == kRegionTilted;
    if (fill_->fillSpecified() && !line) {
        const std::shared_ptr<VQDrawingPath> area = makeShape();
        if (fill_->solidColor()) {
            area->setCurveStyle(VQDrawingStyleCurve::color(fill_->fillColor().color(), true));
            group.addObject(area);
        } else if (auto graphic = fill_->graphicForRectangle(box, box, true, true, independent)) {
            // The graphic is made for the whole box, so its group is cropped to the shape to keep
            // it from showing in the corners.
            auto holder = VQDrawingGroup::createWithDrawingObject(graphic);
            holder->setCrop(area);
            group.addObject(holder);
        }
    }
    if (!lineStyle_->lineStyleSpecified()) return;
    if (VQDrawingStyleCurve::Ptr style = lineStyle_->lineStyle()) {
        style = style->changeLineJoin(0);
        if (style->lineWidth() > widestLine) {
            // The width is limited on a copy, so the style it came from keeps its own. The
            // region's drawing passes infinity and never gets here; the icon does with a wide
            // line.
            style = style->copy();
            style->setLineWidth(widestLine);
        }
        shape->setCurveStyle(style);
        group.addObject(shape);
    }
}

// The icon is kept until iconChangedFlag_ is set, as announceChange does, and is then rebuilt in a
// 32 by 32 frame.
std::shared_ptr<VQDrawingGroup> KRRegionCommand::updateIcon() {
    if (icon_ && !iconChangedFlag_) return icon_;
    const VQDrawingStyleCurve::Ptr style = lineStyle_->lineStyleSpecified() ? lineStyle_->lineStyle() : nullptr;
    // Limited just as addFillAndOutline limits the drawn line, so the inset below fits the width
    // that is really drawn.
    const double w = std::min(style ? style->lineWidth() : 0.0, kIconWidestLine);
    double x0 = 2, y0 = 5, x1 = 30, y1 = 27;
    // A wide line needs room for its outer half: at w = 6 the box runs from 3, 6 to 29, 26, and
    // the line's outer edge reaches 0, 3 and 32, 29, still inside the frame.
    if (w > 4) x0 = w / 2, y0 = 3 + w / 2, x1 = 32 - w / 2, y1 = 29 - w / 2;
    const int32_t type = regionTypeTag();
    if ((type == kRegionRectangle || type == kRegionRounded) && w <= 1) x0 += 0.5, y0 += 0.5, x1 -= 0.5, y1 -= 0.5;
    const VQRect box{x0, y0, x1 - x0, y1 - y0};
    const double radius = std::min(getRoundingRadius(), 8.0);
    icon_ = VQDrawingGroup::create();
    if (std::shared_ptr<VQDrawingBasic> background = iconBackground()) icon_->addObject(background);
    addFillAndOutline(*icon_, box, [&] { return shapeInBox(box, radius, nullptr); }, true, kIconWidestLine);
    icon_->setGroupFrame(VQRect{0, 0, 32, 32});
    iconChangedFlag_ = false;
    return icon_;
}

std::shared_ptr<VQDrawingBasic> KRRegionCommand::labelFor(const VQRect& box) const {
    const std::string text = label_->stringValue();
    if (text.empty()) return nullptr;
    // A missing, empty or non-finite offset counts as zero, so the label is still drawn at its
    // plain place.
    const std::shared_ptr<VQContainerPoint2D> offset = labelOffset_->point();
    double ox = 0, oy = 0;
    if (offset && !offset->isEmpty() && std::isfinite(offset->x()) && std::isfinite(offset->y()))
        ox = offset->x(), oy = offset->y();
    const double L = box.x, R = box.x + box.width, B = box.y, T = box.y + box.height;
    const double xm = (L + R) / 2, ym = (B + T) / 2;
    // Horizontal codes: 0 left edge, 1 right edge, 2 centre; vertical: 0 top, 1 middle, 2 baseline.
    _Point2D at{xm + ox, T + oy};
    int64_t horizontal = 2;
    int32_t vertical = 2;
    // Offsets are subtracted on the left and below, so a positive one leads away from the box on
    // each side. With a box from x = 100 to 200 and ox = 5, tag 2 ends the text at 95 and tag 3
    // starts it at 205. Other tags keep the place above the box.
    switch (labelAlignment_->whichTagSelected()) {
    case 2: at = {L - ox, ym + oy}, horizontal = 1, vertical = 1; break;
    case 3: at = {R + ox, ym + oy}, horizontal = 0, vertical = 1; break;
    case 4: at = {xm + ox, B - oy}, vertical = 0; break;
    case 5: at = {xm + ox, ym + oy}, vertical = 1; break;
    default: break;
    }
    return VQDrawingExpressionText::multiLineString(text, at, font_->drawingStyle(), horizontal, horizontal, vertical);
}

std::shared_ptr<VQDrawingGroup> KRRegionCommand::computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch&) {
    if (!info) return nullptr;
    // Ranges that cannot be read, or without two finite ends, draw nothing: the row says why.
    std::optional<std::string> why = KRSettingProblem(*xRange_, "x range");
    // The y range is looked at only when x has no problem, so the row shows one reason at a time.
    if (!why) why = KRSettingProblem(*yRange_, "y range");
    if (!why && !(usable(xRange_->range()) && usable(yRange_->range())))
        why = "The x and the y range each need two finite ends";
    setErrorExplanation(why);
    if (why) return nullptr;
    // A label's offset, a corner radius or a tilt that cannot be read stands at its default.
    const int32_t type = regionTypeTag();
    // Replaces the explanation set above, which is empty by now. A setting the region does not use
    // is passed as null, such as the rounding radius of an ellipse.
    setErrorExplanation(KRSettingProblem({{label_->stringValue().empty() ? nullptr : labelOffset_.get(), "offset of the label"},
                                          {type == kRegionRounded ? roundingRadius_.get() : nullptr, "rounding radius"},
                                          {type == kRegionTilted ? ellipseRotation_.get() : nullptr, "tilt of the ellipse"}}));
    const std::optional<VQRect> box = boxFor(*info);
    if (!box) return nullptr;
    auto group = VQDrawingGroup::create();
    // A box outside the visible rectangle has no shape but keeps its label.
    addFillAndOutline(*group, *box, [&] { return shapeFor(*info); }, info->destinationIsResolutionIndependent(),
                      std::numeric_limits<double>::infinity());
    if (auto label = labelFor(*box)) group->addObject(label);
    // With no fill, outline or label there is nothing to hand over.
    if (group->isEmpty()) return nullptr;
    const VQRect& visible = clipWithAxis_->selected() ? info->graphRegion() : info->drawRegion();
    group->setCrop(VQDrawingPathRectangle::createWithRect(visible));
    return group;
}

// Depends on the shape alone: a region drawn without fill or outline still offers its path.
std::shared_ptr<VQDrawingPath> KRRegionCommand::computeCroppingPathForScale(const InfoPtr& info) {
    return info ? shapeFor(*info) : nullptr;
}
