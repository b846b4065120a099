/*
 * Draws cached stock records again for a magnified view. createWith turns away input without
 * records or axis information, and scaleBy then combines the drawing's own scale and shift with
 * the requested zoom, works out which data the rectangle can show, and hands both to
 * KRStockBuildMarks and KRStockAssembleMarks. The mapping functions capture locals by reference,
 * so the mark input is valid only within that call.
 */
#include "app/Graphs/Commands/Stock/KRStockCommand_HighQuality.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Stock/KRStockCommand.h"
#include "app/Graphs/Commands/Stock/KRStockMarks.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRStockCommand_HighQuality::Ptr KRStockCommand_HighQuality::createWith(Settings settings) {
    // scaleBy dereferences both pointers unchecked and relies on this test.
    if (!settings.records || settings.records->count() == 0 || !settings.info) {
        VQMessageCenter::addMessage(std::string("No stocks to magnify"));
        return nullptr;
    }
    return std::make_shared<KRStockCommand_HighQuality>(std::move(settings));
}

VQDrawingBasic::Ptr KRStockCommand_HighQuality::scaleBy(double s, _Point2D a, _Point2D c, const VQRect& R) const {
    const VQ1DAdezDrawingInfo& info = *s_.info;
    const double sx = scaleX() * s, sy = scaleY() * s;
    // With scale 1, shift 0, s = 2, a.x = 100 and c.x = 50, ox is -150: a mark at 100 lands on 50
    // and one at 110 on 70.
    const double ox = (shiftX() - a.x) * s + c.x, oy = (shiftY() - a.y) * s + c.y;
    const double t = s_.lengthOfTick, wd = s_.widthOfTick;
    const int32_t k = s_.widthForMarkerType;
    auto back = [&](double X) { return info.inverseTransformX((X - ox) / sx); };
    double x1 = k == 3 ? back(R.x - 2 - t) : back(R.x - 2);
    double x2 = k == 3 ? back(R.x + R.width + 2 + t) : back(R.x + R.width + 2);
    if (x1 > x2) std::swap(x1, x2);
    // Data-unit widths are added only after the swap; on a reversed axis, doing it earlier would
    // narrow the window.
    if (k != 3) x1 -= wd / 2, x2 += wd / 2;
    double y1 = info.inverseTransformY((R.y - 2 - c.y) / s + a.y), y2 = info.inverseTransformY((R.y + R.height + 2 - c.y) / s + a.y);
    const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);

    KRStockMarkInput in;
    in.records = s_.records.get();
    in.mapX = [&](double v) { return info.transformX(v) * sx + ox; };
    in.mapY = [&](double v) { return info.transformY(v) * sy + oy; };
    in.xmin = x1, in.xmax = x2;
    in.skip = [&](double low, double high, double, double) { return (low > ymax && high > ymax) || (low < ymin && high < ymin); };
    in.tickAllowed = [&](double value, double) { return value >= ymin && value <= ymax; };
    in.drawingType = s_.drawingType;
    const bool bars = s_.drawingType == 2;
    in.lineLo = bars ? R.y - 2 : R.y;
    in.lineHi = bars ? R.y + R.height + 2 : R.y + R.height;
    in.k = k, in.t = t, in.wd = wd;
    in.sw = s_.lineStyle ? s_.lineStyle->lineWidth() : 1;
    auto group = KRStockAssembleMarks(KRStockBuildMarks(in), s_.lineStyle, s_.positiveStyle, s_.negativeStyle);
    return group ? group : VQDrawingGroup::createWithCapacity(1);
}
