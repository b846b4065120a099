/*
 * Keeps the place of a crop label and the drawing info that goes with it, and turns a drag on it
 * into new crop limits. The info pointer doubles as the "band present" flag: without it no point
 * is held.
 */
#include "app/DrawCenters/Graph/Commands/KRCropLabelBand.h"

#include <cmath>
#include <limits>

#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"

namespace {
bool withinDoubles(double v) { return std::fabs(v) <= std::numeric_limits<double>::max(); }
}  // namespace

void KRCropLabelBand::update(bool cropped, const std::shared_ptr<VQ1DAdezDrawingInfo>& info, const VQRect& band) {
    if (!cropped) {
        if (info_) {
            info_.reset();
            rect_ = VQRect{};
        }
        return;
    }
    info_ = info;
    rect_ = band;
}

// The lower edges belong to the band and the upper ones do not.
bool KRCropLabelBand::holds(_Point2D p) const {
    return info_ && p.x >= rect_.x && p.x < rect_.x + rect_.width && p.y >= rect_.y && p.y < rect_.y + rect_.height;
}

std::optional<std::pair<double, double>> KRCropLabelBand::draggedCrop(double S, double C, double cmin,
                                                                          double cmax, const VQBoundingRange& R,
                                                                          bool linear) {
    if (!R.couldBeFound) return std::nullopt;
    double lo, hi;
    if (linear) {
        // Linear axes shift by the drag: 0..10 dragged from 2 to 3 gives -1..9, and a lower bound
        // of 0 pushes it back to 0..10.
        const double d = C - S;
        lo = cmin - d;
        hi = cmax - d;
        if (hi > R.maxR) {
            // Uses the old hi, so it must come before hi is set.
            lo += R.maxR - hi;
            hi = R.maxR;
        } else if (lo < R.minR) {
            hi += R.minR - lo;
            lo = R.minR;
            if (hi > R.maxR) return std::nullopt;
        }
    } else {
        // Other axes scale, keeping hi / lo: S = 10, C = 20 turns 2..200 into 1..100.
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
    return {x ? info.inverseTransformXNiceCoordinateBelow(info.transformX(lo))
              : info.inverseTransformYNiceCoordinateBelow(info.transformY(lo)),
            x ? info.inverseTransformXNiceCoordinateAbove(info.transformX(hi))
              : info.inverseTransformYNiceCoordinateAbove(info.transformY(hi))};
}
