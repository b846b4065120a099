/*
 * Remembers where a cropped axis has its tick labels and turns a drag on them into a new crop. A
 * press starts a drag record with the axis and the point; each move reads that record, converts
 * both points to data values with the band's drawing information, passes them to the caller's
 * slide function and then moves the start on. The crop arithmetic stands apart from the record,
 * for the caller to use.
 */
#include "app/Graphs/Commands/Base/Axes/KRCropLabelBand.h"

#include <cmath>
#include <limits>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"

namespace {
// False for both infinities and also for NaN, since a comparison with NaN is never true.
bool withinDoubles(double v) { return std::fabs(v) <= std::numeric_limits<double>::max(); }
}  // namespace

void KRCropLabelBand::update(bool cropped, const std::shared_ptr<VQ1DAdezDrawingInfo>& info, const VQRect& band) {
    if (!cropped) {
        // The information and the rectangle are set and cleared together, so an empty info_ means
        // there is no band.
        if (info_) {
            info_.reset();
            rect_ = VQRect{};
        }
        return;
    }
    info_ = info;
    rect_ = band;
}

std::optional<platform::Cursor> KRCropLabelBand::cursorOver(const std::optional<std::string>& which) {
    if (!which) return std::nullopt;
    // Any name other than "X" counts as the y axis, here and in moveOf.
    return *which == "X" ? platform::Cursor::ResizeLeftRight : platform::Cursor::ResizeUpDown;
}

void KRCropLabelBand::startDragRecord(platform::PropertyList& dragRecord, const std::string& which, _Point2D point) {
    // An existing dictionary keeps its other entries; anything else is replaced.
    if (!dragRecord.isDictionary()) dragRecord = platform::PropertyList::dictionary();
    dragRecord.set("Which Axis", platform::PropertyList::string(which));
    moveDragRecordTo(dragRecord, point);
}

bool KRCropLabelBand::startDrag(KRDependencyBase& command, const std::optional<std::string>& which,
                                platform::PropertyList& dragRecord, _Point2D point) {
    if (!which) return false;
    KRDocumentLink* doc = command.document();
    // Asked before the record is touched, so a refused press leaves it as it was. Without a
    // document the drag is allowed.
    if (doc && !doc->allowInteractiveChangeFor(&command, platform::PropertyList())) return false;
    startDragRecord(dragRecord, *which, point);
    return true;
}

void KRCropLabelBand::moveDragRecordTo(platform::PropertyList& dragRecord, _Point2D point) {
    // The point is kept in drawing coordinates, not as a data value. Both ends of the next move
    // are then converted with the information the band holds at that time, even if the axis has
    // been placed anew since.
    dragRecord.set("Starts At", platform::PropertyList::string(KRSingleAxisCommand::pointText(point)));
}

void KRCropLabelBand::followDrag(const KRCropLabelBand& xBand, const KRCropLabelBand& yBand,
                                 platform::PropertyList& dragRecord, _Point2D point,
                                 const std::function<bool(const Move&)>& slide) {
    const auto move = moveOf(xBand, yBand, dragRecord, point);
    if (!move) return;
    // A move that leaves the data value unchanged, such as one straight across the axis, skips the
    // slide but still moves the start. When the slide refuses, the start stays, so the next move
    // is measured from the old point and no distance is lost.
    if (move->S != move->C && !slide(*move)) return;
    moveDragRecordTo(dragRecord, point);
}

std::optional<KRCropLabelBand::Move> KRCropLabelBand::moveOf(const KRCropLabelBand& xBand, const KRCropLabelBand& yBand,
                                                           const platform::PropertyList& dragRecord, _Point2D point) {
    const platform::PropertyList* which = dragRecord.get("Which Axis");
    const platform::PropertyList* startsAt = dragRecord.get("Starts At");
    const auto start = startsAt ? KRSingleAxisCommand::pointFromText(startsAt->asString()) : std::nullopt;
    if (!which || !start) return std::nullopt;
    const bool x = which->asString() == "X";
    // A plain pointer into the band's shared information: it is sure to last only until the band
    // is updated, so a Move should not be kept beyond its use.
    const VQ1DAdezDrawingInfo* info = (x ? xBand : yBand).info().get();
    if (!info) return std::nullopt;
    auto toData = [&](double d) { return x ? info->inverseTransformX(d) : info->inverseTransformY(d); };
    return Move{x, info, toData(x ? start->x : start->y), toData(x ? point.x : point.y)};
}

bool KRCropLabelBand::holds(_Point2D p) const {
    // The low edges belong to the band and the high ones do not: x 10 with width 5 holds 10 but
    // not 15.
    return info_ && p.x >= rect_.x && p.x < rect_.x + rect_.width && p.y >= rect_.y && p.y < rect_.y + rect_.height;
}

std::optional<std::pair<double, double>> KRCropLabelBand::draggedCrop(double S, double C, double cmin,
                                                                          double cmax, const VQBoundingRange& R,
                                                                          bool linear) {
    if (!R.couldBeFound) return std::nullopt;
    double lo, hi;
    if (linear) {
        // Subtracting the distance keeps the grabbed value under the pointer. With S 3, C 5 and a
        // crop of 2 to 8, d is 2 and the crop becomes 0 to 6.
        const double d = C - S;
        lo = cmin - d;
        hi = cmax - d;
        if (hi > R.maxR) {
            lo += R.maxR - hi;
            hi = R.maxR;
        } else if (lo < R.minR) {
            // Both ends shift by the same amount, so the width stays. If the data starts at 1, the
            // crop 0 to 6 becomes 1 to 7; if that passes the top of the data, there is no room for
            // it.
            hi += R.minR - lo;
            lo = R.minR;
            if (hi > R.maxR) return std::nullopt;
        }
    } else {
        // On a scale that is not linear the crop is multiplied, which keeps the ratio of its ends.
        // S 10 and C 100 give 0.1, so 1 to 1000 becomes 0.1 to 100; with data starting at 1 it is
        // scaled back to 1 to 1000.
        const double k = S / C;
        lo = cmin * k;
        hi = cmax * k;
        if (hi > R.maxR) {
            lo = lo * R.maxR / hi;
            hi = R.maxR;
        } else if (lo < R.minR) {
            hi = hi * R.minR / lo;
            lo = R.minR;
            if (hi > R.maxR) return std::nullopt;
        }
    }
    if (!withinDoubles(R.minR) || !withinDoubles(R.maxR)) return std::nullopt;
    return std::make_pair(lo, hi);
}

std::pair<double, double> KRCropLabelBand::niceOutward(const VQ1DAdezDrawingInfo& info, bool x, double lo, double hi) {
    // Each end goes to a drawing coordinate first, because the nice values are looked up from
    // there. No data range is passed in, so the ends are not held inside one.
    return {x ? info.inverseTransformXNiceCoordinateBelow(info.transformX(lo))
              : info.inverseTransformYNiceCoordinateBelow(info.transformY(lo)),
            x ? info.inverseTransformXNiceCoordinateAbove(info.transformX(hi))
              : info.inverseTransformYNiceCoordinateAbove(info.transformY(hi))};
}
