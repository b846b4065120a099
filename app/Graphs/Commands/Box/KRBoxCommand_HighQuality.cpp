/*
 * Redraws a violin or one-sided density shape for a magnified view from its stored kernel density.
 * The redraw first works out where the shape lands and gives an empty group when that misses the
 * visible rectangle. Otherwise the converters of KRBoxCommand build the outline directly in
 * magnified coordinates, and it is then simplified, filled and stroked. The two factories differ
 * in the flag that picks a mirrored or a one-sided outline. The fill goes through the command,
 * which is held weakly and so looked up at each redraw.
 */
#include "app/Graphs/Commands/Box/KRBoxCommand_HighQuality.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

// The kernel is kept by value, so when KRBoxUpdateKernels later drops or replaces the one in the
// group entry, this object goes on drawing the density it was made with.
KRBoxCommand_HighQuality_Shape::KRBoxCommand_HighQuality_Shape(bool violin, const KRBoxKernel& kernel, bool drawAtX,
                                                               double center, double scaleY,
                                                               const KRBoxGroupEntry& entry,
                                                               std::shared_ptr<VQDrawingStyleCurve> lineStyle,
                                                               const std::shared_ptr<KRBoxCommand>& command,
                                                               std::shared_ptr<VQ1DAdezDrawingInfo> info)
    : violin_(violin), kernelInfo_(kernel), drawAtX_(drawAtX), pixelCenter_(center), scaleYValues_(scaleY),
      lineDrawingStyle_(std::move(lineStyle)), command_(command), info_(std::move(info)) {
    entryInfo_.location = entry.location;
    entryInfo_.category = entry.category;
}

KRBoxCommand_HighQuality_Shape::~KRBoxCommand_HighQuality_Shape() = default;

VQDrawingBasic::Ptr KRBoxCommand_HighQuality_Shape::scaleBy(double s, _Point2D p, _Point2D q, const VQRect& K) const {
    auto empty = VQDrawingGroup::createWithCapacity(0);
    if (!info_) return empty;
    const VQ1DAdezDrawingInfo& info = *info_;
    double b0 = 0, b1 = 0, vmax = 0;
    if (kernelInfo_.plot && !kernelInfo_.plot->isEmpty()) {
        const VQBoundingRange grid = kernelInfo_.plot->boundingRange();
        b0 = grid.minR, b1 = grid.maxR;
        vmax = kernelInfo_.plot->valueRange().maxR;
    }
    // The point (x, y) of the unmagnified drawing lands at ((x − p.x)·s + q.x, (y − p.y)·s + q.y).
    const double locFrom = drawAtX_ ? p.x : p.y, locTo = drawAtX_ ? q.x : q.y;
    // On the value axis the roles of x and y swap, so the rest of the method can work in location
    // and value and turn back to x and y only for the rectangle test.
    const double valFrom = drawAtX_ ? p.y : p.x, valTo = drawAtX_ ? q.y : q.x;
    const double c = (pixelCenter_ - locFrom) * s + locTo;
    const double reach = vmax * scaleYValues_ * s;
    double lo, hi;
    // A violin spreads to both sides of the centre, a smooth shape to one, and a negative scale
    // turns that side round. With c = 100 and reach = −20 the violin spans 80 to 120 and the
    // smooth shape 80 to 100.
    if (violin_) lo = c - std::fabs(reach), hi = c + std::fabs(reach);
    else lo = std::fmin(c, c + reach), hi = std::fmax(c, c + reach);
    auto tVal = [&](double v) { return drawAtX_ ? info.transformY(v) : info.transformX(v); };
    const double v0 = (tVal(b0) - valFrom) * s + valTo, v1 = (tVal(b1) - valFrom) * s + valTo;
    // The axis may run against the drawing coordinate, so the transformed ends are put in order
    // before the test.
    const double vlo = std::fmin(v0, v1), vhi = std::fmax(v0, v1);
    const double xlo = drawAtX_ ? lo : vlo, xhi = drawAtX_ ? hi : vhi;
    const double ylo = drawAtX_ ? vlo : lo, yhi = drawAtX_ ? vhi : hi;
    if (xlo > K.x + K.width || xhi < K.x || ylo > K.y + K.height || yhi < K.y) return empty;

    const bool linear = drawAtX_ ? info.yLinear() : info.xLinear();
    const double shift = drawAtX_ ? info.shiftY() : info.shiftX(), scale = drawAtX_ ? info.scaleY() : info.scaleX();
    // Folds the magnification into the axis transform, so that the converters need one shift and
    // one scale. A linear axis adds its shift before scaling, hence the product. With shift 2,
    // scale 10, valFrom 5, s 4 and valTo 100, b is (20 − 5)·4 + 100 = 160 and a is 40; the value 3
    // lands at 280, the same as magnifying its old position 50.
    const double b = ((linear ? shift * scale : shift) - valFrom) * s + valTo, a = scale * s;
    std::shared_ptr<VQContainerPath2D> outline;
    if (drawAtX_)
        outline = violin_ ? KRBoxCommand::convertPlotToViolinAlongXDirectionScaleLinearYScaleShiftScale(
                                kernelInfo_, c, scaleYValues_ * s, linear, b, a)
                          : KRBoxCommand::convertPlotToSmoothAlongXDirectionScaleLinearYScaleShiftScale(
                                kernelInfo_, c, scaleYValues_ * s, linear, b, a);
    else
        outline = violin_ ? KRBoxCommand::convertPlotToViolinAlongYDirectionScaleLinearXScaleShiftScale(
                                kernelInfo_, c, scaleYValues_ * s, linear, b, a)
                          : KRBoxCommand::convertPlotToSmoothAlongYDirectionScaleLinearXScaleShiftScale(
                                kernelInfo_, c, scaleYValues_ * s, linear, b, a);
    if (!outline) return empty;
    // The tolerance is in magnified units, which is where the extra detail comes from: at s = 8 it
    // equals 0.0125 units of the unmagnified drawing.
    outline = outline->simplifyAllowingError(0.1);
    if (!outline || outline->isEmpty()) return empty;

    auto group = VQDrawingGroup::createWithCapacity(10);
    const auto region = VQContainerRegion2D::createWithRect(K);
    const std::shared_ptr<KRBoxCommand> command = command_.lock();
    // Without a living command the fill is left out, but the line below is still drawn, as its
    // style is held here.
    if (command && command->fillType().fillStyle().whichTagSelected() > 1) {
        const auto inside = outline->simplifyOutside(region);
        if (inside && !inside->isEmpty()) {
            const VQRect g = info.graphRegion();
            // The whole graph region, not just K, is carried through the same magnification and
            // handed to the fill along with the path.
            const VQRect graph = VQRectMake((g.x * scaleX() + shiftX() - p.x) * s + q.x,
                                            (g.y * scaleY() + shiftY() - p.y) * s + q.y, g.width * scaleX() * s,
                                            g.height * scaleY() * s);
            command->addFillPath(VQDrawingPathFromObj::createFromPath(inside), entryInfo_, *group, graph, false);
        }
    }
    if (lineDrawingStyle_) {
        const auto cropped = outline->cropWith2D(region);
        if (cropped && !cropped->isEmpty()) {
            auto node = VQDrawingPathFromObj::createFromPath(cropped);
            node->setCurveStyle(lineDrawingStyle_);
            group->addObject(node);
        }
    }
    // Callers get an empty group rather than null when neither fill nor line left anything inside
    // K.
    return group->isEmpty() ? empty : group;
}

std::shared_ptr<KRBoxCommand_HighQuality_Violin>
KRBoxCommand_HighQuality_Violin::createWithKernelDirectionCenterScaleYEntryInfoLineStyleCommandInfo(
    const KRBoxKernel& kernel, bool direction, double center, double scaleY, const KRBoxGroupEntry& entry,
    std::shared_ptr<VQDrawingStyleCurve> lineStyle, const std::shared_ptr<KRBoxCommand>& command,
    std::shared_ptr<VQ1DAdezDrawingInfo> info) {
    // The leading true asks the shared constructor for the mirrored outline.
    return std::make_shared<KRBoxCommand_HighQuality_Violin>(true, kernel, direction, center, scaleY, entry,
                                                             std::move(lineStyle), command, std::move(info));
}

std::shared_ptr<KRBoxCommand_HighQuality_Smooth>
KRBoxCommand_HighQuality_Smooth::createWithKernelInfoDirectionCenterScaleYEntryInfoLineStyleCommandInfo(
    const KRBoxKernel& kernel, bool direction, double center, double scaleY, const KRBoxGroupEntry& entry,
    std::shared_ptr<VQDrawingStyleCurve> lineStyle, const std::shared_ptr<KRBoxCommand>& command,
    std::shared_ptr<VQ1DAdezDrawingInfo> info) {
    // The leading false asks for the outline on one side of the centre.
    return std::make_shared<KRBoxCommand_HighQuality_Smooth>(false, kernel, direction, center, scaleY, entry,
                                                             std::move(lineStyle), command, std::move(info));
}
