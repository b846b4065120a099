// The stock drawing: the records whose date lies in the visible window
// (widened by half a mark) become low-high lines and ticks or boxes; the
// whole is cropped to the axis rectangle and carries the redraw that keeps
// sizes in points when it is magnified.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Stock/KRStockCommand.h"
#include "app/Graphs/Commands/Stock/KRStockCommand_HighQuality.h"
#include "app/Graphs/Commands/Stock/KRStockMarks.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// A missing width counts as 0 and so draws at 0.5, the same as zero or a negative one; a
// non-finite width gives 1, and larger ones stop at 700. The legend sample takes its line width
// from here too.
double KRStockCommand::lineWidthValue() const {
    const double w = lineWidth_->number().value_or(0);
    if (!std::isfinite(w)) return 1;
    if (w <= 0) return 0.5;
    return std::min(w, 700.0);
}

std::shared_ptr<VQDrawingGroup> KRStockCommand::computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch&) {
    if (!info) return nullptr;
    return drawingFor(info);
}

std::shared_ptr<VQDrawingGroup> KRStockCommand::drawingFor(const InfoPtr& info) {
    const VQ1DAdezDrawingInfo& D = *info;
    // This local pointer keeps the records alive for the whole call, since the mark input below
    // holds only a raw pointer to them.
    const std::shared_ptr<const KRStockRecords> records = records_;
    if (D.isEmpty() || !records || records->count() == 0) return nullptr;
    const double lw = lineWidthValue();
    const double size = markerSize_->number().value_or(0);
    // Half the marker size, later clamped into t: size 10 gives t = 5, size 6 gives 3 and is
    // raised to 4. A size of zero or below also replaces the line width by 1.
    const double hs = std::isfinite(size) ? 0.5 * size : 1;
    const double sw = hs > 0 ? lw : 1;
    int32_t k = markerWidthType_->whichTagSelected();
    double wd = kDay;
    if (k == 2) {
        wd = markerWidth_->number().value_or(0);
        // Without a usable width in axis units the marks fall back to type 3, whose half width is
        // the drawing length t.
        if (!(std::isfinite(wd) && wd > 0)) k = 3;
    } else if (k != 1 && k != 3) {
        VQMessageCenter::addMessage(std::nullopt);
    }
    const std::optional<VQColor> color = lineColor_->color();
    if (!color || color->alpha() == 0) return nullptr;
    const auto lineStyle = VQDrawingStyleCurve::createWithColor(color, sw);
    const auto outline = lineStyle->changeLineCap(0);
    const auto rising = VQDrawingStyleCurve::color(fillPositive_->color(), true);
    const auto falling = VQDrawingStyleCurve::color(fillNegative_->color(), true);
    const VQRect R = D.graphRegion();
    const double t = std::clamp(hs, 4.0, 700.0);
    // For type 3 the extra t is a drawing length, so it is added before the inverse transform:
    // with R.x = 100 and t = 5 the edge is taken at 93. Otherwise wd is in axis units and is added
    // afterwards, which must follow the swap, or a reversed axis would narrow the window.
    double x1 = k == 3 ? D.inverseTransformX(R.x - 2 - t) : D.inverseTransformX(R.x - 2);
    double x2 = k == 3 ? D.inverseTransformX(R.x + R.width + 2 + t) : D.inverseTransformX(R.x + R.width + 2);
    if (x1 > x2) std::swap(x1, x2);
    if (k != 3) x1 -= wd / 2, x2 += wd / 2;

    KRStockMarkInput in;
    in.records = records.get();
    // The lambdas refer to locals of this call, so the input must not outlive it; the redraw gets
    // shared pointers instead.
    in.mapX = [&](double v) { return D.transformX(v); };
    in.mapY = [&](double v) { return D.transformY(v); };
    in.xmin = x1, in.xmax = x2;
    const double top = R.y + R.height;
    // Only a mark with both ends beyond the same edge is skipped; one that spans the whole region
    // stays.
    in.skip = [&](double, double, double YL, double YH) {
        return (YL > top + 2 && YH > top + 2) || (YL < R.y - 2 && YH < R.y - 2);
    };
    in.tickAllowed = [&](double, double Y) { return Y >= R.y - 2 && Y <= top + 2; };
    in.lineLo = R.y, in.lineHi = top;
    in.lineAt = [&](double X) { return X >= R.x && X <= R.x + R.width; };
    in.drawingType = drawingType_->whichTagSelected();
    in.k = k, in.t = t, in.wd = wd, in.sw = sw;
    auto inner = KRStockAssembleMarks(KRStockBuildMarks(in), outline, rising, falling);
    if (!inner) return nullptr;

    KRStockCommand_HighQuality::Settings redraw;
    redraw.records = records;
    redraw.lineStyle = outline;
    redraw.positiveStyle = rising;
    redraw.negativeStyle = falling;
    redraw.info = info;
    redraw.lengthOfTick = t;
    redraw.widthOfTick = wd;
    redraw.widthForMarkerType = k;
    redraw.drawingType = in.drawingType;
    // The callback belongs to the uncropped group, so it is attached before cropping.
    inner->setHigherQualityCallback(KRStockCommand_HighQuality::createWith(std::move(redraw)));
    auto result = inner->cropWith(VQDrawingPathRectangle::createWithRect(D.axisRect()));
    if (!result) return nullptr;
    if (!D.destinationIsResolutionIndependent()) result->setUseLayerHint(true);
    result->setGroupFrame(R);
    return result;
}
