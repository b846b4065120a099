// The contour layer: every contour in drawing coordinates, cropped to the
// graph region, every k-th one with its value written into gaps along it,
// turned with the line and never upside down; and the hover answer.
#include <cmath>

#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Graphs/Commands/ScalarField/KRScalarField_MagnifyContour.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/Shared/KRSplitPath.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"

namespace {

// The limit holds for one contour, not for the whole layer. Past it labelledContour still returns
// the line with its gaps cut, but writes no text and posts a message.
constexpr long kMostLabels = 1000;
}  // namespace

// Two routes lead to drawing coordinates. With both axes linear one shift and scale maps the whole
// path; otherwise the points are transformed one by one after a crop. Null means that nothing
// could be mapped, and contourLayer then skips the contour.
std::shared_ptr<VQContainerPath2D> KRScalarFieldCommand::inDrawingUnits(const VQContainerPath2D& path,
                                                                       const VQ1DAdezDrawingInfo& info) {
    // Multiplied out, the mapping is c·scale + shift·scale, so the offset handed over is the shift
    // already scaled. With shift 2 and scale 10, c = 3 gives 30 + 20 = 50, the same as (3 + 2)·10.
    if (info.xLinear() && info.yLinear()) {
        // On linear axes drawing point = (c + shift)·scale.
        const auto toPoints = VQContainerShiftScale2D::createWithPointAndScaleXY(
            _Point2D{info.shiftX() * info.scaleX(), info.shiftY() * info.scaleY()}, info.scaleX(), info.scaleY());
        return toPoints ? path.scaleWith2D(toPoints) : nullptr;
    }
    // The crop has to come before the transform, because zero and negative coordinates have no
    // logarithm. A linear axis keeps its negative side, and its width of 2e300 still fits in a
    // double.
    constexpr double kFar = 1e300, kTiny = 1e-300;
    const double x0 = info.xLinear() ? -kFar : kTiny, y0 = info.yLinear() ? -kFar : kTiny;
    const auto positive = VQContainerRegion2D::createWithRect(VQRect{x0, y0, kFar - x0, kFar - y0});
    const std::shared_ptr<VQContainerPath2D> kept = positive ? path.cropWith2D(positive) : nullptr;
    if (!kept) return nullptr;
    const Path2D& from = kept->path2D();
    ArrayOf<_Point2D> points(from.NumberOfPoints());
    const _Point2D* in = from.Points().Pointer();
    _Point2D* out = points.Pointer();
    for (long k = 0; k < from.NumberOfPoints(); ++k) out[k] = {info.transformX(in[k].x), info.transformY(in[k].y)};
    // The connections can be taken over unchanged because the loop writes one output point for
    // each input point in the same order.
    return VQContainerPath2D::createPathFromObject(Path2D(points, from.Connections(), 0));
}

// Splits the path at the label places, then adds the line first and the texts after it. A missing
// line style leaves just the texts and a missing font just the line; null comes back when the
// split leaves no points.
std::shared_ptr<VQDrawingGroup> KRScalarFieldCommand::labelledContour(const Path2D& path, const std::string& text,
                                                                      const VQDrawingStyleFont::Ptr& font,
                                                                      double borderRadius,
                                                                      const std::optional<VQColor>& borderColor,
                                                                      const VQDrawingStyleCurve::Ptr& lineStyle,
                                                                      double minLength, double stride) {
    const double tw = font ? VQDrawingExpressionText::sizeOfString(text, font).x : 0;
    // The stride is raised to at least twice the text width, so that long texts do not crowd each
    // other. A text 20 wide with a stride of 30 passes 40 as the stride and 25 as the last length,
    // the text plus 5.
    const SplitReturnStructure split = SplitPathMB(path, minLength, std::max(2 * tw, stride), tw + 5);
    if (split.path.NumberOfPoints() == 0) return nullptr;
    auto group = VQDrawingGroup::createWithCapacity(2);
    if (lineStyle) {
        auto line = VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(split.path));
        if (line) {
            line->setCurveStyle(lineStyle);
            group->addObject(line);
        }
    }
    // The count is tested after the line has joined the group, so too many labels cost the texts
    // but not the contour itself.
    const long count = split.labels.Length();
    if (count > kMostLabels) {
        VQMessageCenter::addMessage(
            "Too many strings on the contours.  Try reducing the number of contour levels, or increasing the stride.");
        return group;
    }
    for (long k = 0; k < count && font; ++k) {
        const _Point2D p = split.labels.PointCollection().Points()(k);
        const _Vector2D n = split.labels.Directions()(k);
        // The angle is zero when n points along y, so n stands across the text. A vector with
        // negative y is reversed first, which keeps the result between -90 and 90 degrees: (0.6,
        // 0.8) and (-0.6, -0.8) both give about -36.9. The clamp stops a component rounded to just
        // above 1 from making acos return NaN.
        const double angle = n.y < 0 ? std::acos(std::clamp(-n.x, -1.0, 1.0)) - M_PI / 2
                                     : std::acos(std::clamp(n.x, -1.0, 1.0)) - M_PI / 2;
        // The outlined copy is added before the plain text so that the glyphs lie over their
        // border. Position, angle and the alignments 2 and 1 must agree with the stringAtPoint
        // call below, or border and text would drift apart.
        if (borderRadius != 0) {
            VQMultiLineTextOptions outline;
            outline.outlineWidth = 2 * borderRadius;
            outline.outlineColor = borderColor;
            outline.alignment = 2;
            outline.blockAlignment = 2;
            outline.vAlignment = 1;
            outline.rotation = angle;
            if (auto drawn = VQDrawingExpressionText::multiLineString(text, p, font, outline)) group->addObject(drawn);
        }
        if (auto drawn = VQDrawingExpressionText::stringAtPoint(text, p, font, 2, 1, angle)) group->addObject(drawn);
    }
    return group;
}

// The result counts contours, not distance: 1 labels each contour, n each n-th one, and 0 none.
int64_t KRScalarFieldCommand::contourLabelStride() const {
    switch (contourDrawValuesTextOption_->whichTagSelected()) {
        case 2: return 1;
        case 3: {
            const std::optional<double> n = contourDrawValuesTextStride_->number();
            // Rounding comes before the lower bound: 2.5 becomes 3, 0.4 becomes 0 and -4 becomes
            // 0. An empty or non-finite entry also turns the labels off.
            return n && std::isfinite(*n) ? std::max<int64_t>(0, std::lround(*n)) : 0;
        }
        default: return 0;
    }
}

// Each visible contour becomes a group of its own, holding either a plain line or a line with
// labels, plus the settings a magnified view needs. Null is returned when no contour reaches the
// graph region, so the caller gets no empty layer.
std::shared_ptr<VQDrawingGroup> KRScalarFieldCommand::contourLayer(const VQ1DAdezDrawingInfo& info,
                                                                   const KRColorRamp* ramp) {
    const VQDrawingStyleCurve::Ptr style = contourLineStyle_->lineStyle();
    const std::vector<KRScalarFieldContour>& all = contours(ramp);
    if (all.empty() || !contourLineStyle_->lineStyleSpecified()) return nullptr;
    int64_t k = contourLabelStride();
    const std::optional<double> spacing = contourLabelSpacing_->number();
    // Without a positive, finite spacing the labels cannot be placed, so k is set to 0 and the
    // contours are drawn as plain lines.
    if (!spacing || !std::isfinite(*spacing) || *spacing <= 0) k = 0;
    const VQDrawingStyleFont::Ptr font = contourFont_->drawingStyle();
    const std::optional<double> width = contourValueWidth_->number();
    const double w = width && std::isfinite(*width) && *width > 0 ? *width : 0;
    const std::optional<VQColor> borderColor = contourValueBorderColor_->color();
    // A missing or fully transparent border colour gives radius 0, which makes labelledContour
    // skip the outlined copy. Otherwise the width is capped at 1000.
    const double radius = borderColor && borderColor->alpha() != 0 ? std::min(1000.0, w) : 0;
    const std::function<std::string(double)> format =
        numberFormatter(contourValueFormatter_->whichTagSelected(), contourValueFormatString_->stringValue(), "", "",
                        styleSettings());
    const auto region = VQContainerRegion2D::createWithRect(info.graphRegion());
    auto layer = VQDrawingGroup::createWithCapacity(2);
    for (size_t i = 0; i < all.size(); ++i) {
        // Both versions of the path are kept: the cropped one is drawn here, the uncropped one
        // goes into the magnifier's settings.
        std::shared_ptr<VQContainerPath2D> inPoints;
        if (all[i].path) inPoints = inDrawingUnits(*all[i].path, info);
        std::shared_ptr<VQContainerPath2D> cropped = inPoints ? inPoints->cropWith2D(region) : nullptr;
        if (!cropped || cropped->numberOfPoints() == 0) continue;
        auto sub = VQDrawingGroup::createWithCapacity(2);
        KRScalarField_MagnifyContour::Settings magnified{inPoints, std::nullopt, font, radius, borderColor, style, 0,
                                                         0};
        // The index runs over all contours, including those skipped as out of view. With k = 3 the
        // contours 0, 3, 6 carry labels wherever the graph is cropped, so labels do not jump to
        // other levels.
        if (k > 0 && int64_t(i) % k == 0) {
            const std::string text = format(all[i].value);
            const double tw = font ? VQDrawingExpressionText::sizeOfString(text, font).x : 0;
            // The minimum length is half the spacing or four text widths, whichever is larger. A
            // spacing of 200 and a text 30 wide give max(100, 120) = 120.
            const double minLength = std::max(0.5 * *spacing, 4 * tw);
            if (auto labelled = labelledContour(cropped->path2D(), text, font, radius, borderColor, style, minLength,
                                                *spacing))
                sub->addObject(labelled);
            // These three settings hand the magnifier the same text and lengths as used here. For
            // a contour without a label the string stays unset and both lengths stay 0.
            magnified.drawString = text;
            magnified.minLen = minLength;
            magnified.strideLen = *spacing;
        } else if (auto line = VQDrawingPathFromObj::createFromPath(cropped)) {
            line->setCurveStyle(style);
            sub->addObject(line);
        }
        // A magnified view places the labels anew along the enlarged line.
        sub->setHigherQualityCallback(std::make_shared<KRScalarField_MagnifyContour>(std::move(magnified)));
        layer->addObject(sub);
    }
    return layer->children().empty() ? nullptr : layer;
}

// Answers with the mesh node nearest to the pointer, its value and its distance. The answer is
// empty outside the axes, outside the mesh, and for meshes that are not uniform, since the node is
// found by dividing by a constant step.
platform::PropertyList KRScalarFieldCommand::hoverInfoForPoint(_Point2D point, double, const VQ1DAdezDrawingInfo& info) {
    const VQRect& r = info.axisRect();
    if (!(r.x <= point.x && point.x <= r.x + r.width && r.y <= point.y && point.y <= r.y + r.height)) return {};
    const double x = info.inverseTransformX(point.x), y = info.inverseTransformY(point.y);
    const bool xLinear = axisIsLinear(true), yLinear = axisIsLinear(false);
    // containerForAxes merely reads the cache, so the cache must be brought up to date for the
    // same axis pair first.
    updateCacheXLinearYLinear(xLinear, yLinear);
    auto mesh = std::dynamic_pointer_cast<VQContainerMesh2D>(containerForAxes(xLinear, yLinear));
    if (!mesh) return {};
    const VQBoundingBox2D box = mesh->boundingBox2D();
    if (!box.couldBeFound || box.isEmpty) return {};
    const double dx = mesh->dx(), dy = mesh->dy();
    // The box runs through the outer nodes, while their cells reach half a step further. Nodes
    // from 0 to 10 with step 2 accept an x between -1 and 11.
    if (!(box.xmin - dx / 2 < x && x < box.xmax + dx / 2 && box.ymin - dy / 2 < y && y < box.ymax + dy / 2))
        return {};
    // Rounding picks the nearest node: with a zero of 0 and a step of 2, x = 4.9 gives 2.45, so
    // index 2 and the node at 4.
    const long i = std::lround((x - mesh->xzero()) / dx), j = std::lround((y - mesh->yzero()) / dy);
    // A point close to the outer edge of the last cell can still round up to m or n, so the
    // indices are checked before the array is read.
    if (i < 0 || j < 0 || i >= long(mesh->m()) || j >= long(mesh->n())) return {};
    const std::shared_ptr<VQDoubleArrayContainer> values = mesh->fullDoubleArray();
    if (!values) return {};
    static const std::shared_ptr<VQNumberFormatter> twelve = VQNumberFormatter::createWithSignificantDigits(12);
    // The node is turned back into drawing coordinates so that the distance below is measured in
    // the same units as the pointer.
    const _Point2D node{info.transformX(mesh->xzero() + double(i) * dx), info.transformY(mesh->yzero() + double(j) * dy)};
    platform::PropertyList answer = platform::PropertyList::dictionary();
    answer.set("Point", platform::PropertyList::string(KRSingleAxisCommand::pointText(node)));
    // Values lie with the x index running fastest. In a mesh 10 nodes wide, i = 3 and j = 2 read
    // element 23.
    answer.set("Info", platform::PropertyList::string(
                           twelve->convertNumber(values->constDoublePointer()[i + long(mesh->m()) * j])));
    answer.set("Distance", platform::PropertyList::real(std::hypot(node.x - point.x, node.y - point.y)));
    return answer;
}
