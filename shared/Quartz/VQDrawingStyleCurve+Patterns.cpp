// The dash-pattern adjustments: merging dashes that a bitmap cannot show,
// centring dashes on short lines, whole-unit repeats and dashes between marks.
#include <algorithm>
#include <cmath>

#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

long roundAway(double x) { return std::lround(x); }

} // namespace

// Answers this style while the widest gap still covers a pixel after scaling. Otherwise the line
// becomes solid and its alpha is multiplied by the inked share: lengths 3 and 1 with butt caps
// turn alpha 1 into 0.75.
VQDrawingStyleCurve::Ptr VQDrawingStyleCurve::simplifyForBitmapAfterScale(double scale, double pixelSize) const {
    if (fillCurve_ || !patternSet_) return self();
    const int n = patSize_;
    double total = 0, gaps = 0, largestGap = 0;
    for (int i = 0; i < n; ++i) {
        const double len = pattern_[static_cast<size_t>(i)];
        total += len;
        if (i % 2 == 1) {
            gaps += len;
            largestGap = std::max(largestGap, len);
        }
    }
    // Round and square caps reach half a line width past each dash end, so each gap loses one
    // width.
    if (lineCapSet_ && (lineCap_ == 1 || lineCap_ == 2)) gaps -= std::floor(n / 2.0) * lineWidth_;
    if (largestGap * scale >= pixelSize) return self();
    auto s = VQDrawingStyleCurve::color(color_, fillCurve_);
    s->setLineWidth(lineWidth_);
    if (lineCapSet_) s->setLineCap(lineCap_);
    if (lineJoinSet_) s->setLineJoin(lineJoin_);
    if (color_ && total > 0) {
        const double inked = std::max(0.1, (total - gaps) / total);
        s->setColor(color_->withAlpha(std::min(1.0, color_->alpha()) * inked));
    } else {
        VQMessageCenter::addMessage(std::nullopt);
    }
    return s;
}

// Shifts the pattern so that the middle of a dash, the first of two entries or the second dash of
// four, falls on half the length. Lengths 4 and 2 on a line of 20: the dash must start at 8, the
// repeat is 6, and offset 4 puts dashes at 2, 8 and 14.
VQDrawingStyleCurve::Ptr VQDrawingStyleCurve::adjustPatternToCenterBasedOnLength(double length) const {
    if (length <= 0 || !patternSet_) return self();
    const double P = patternTotal();
    auto s = copy();
    if (patSize_ == 2 || patSize_ == 4) {
        double c = patSize_ == 2 ? length / 2 - pattern_[0] / 2
                                 : length / 2 - (pattern_[0] + pattern_[1] + pattern_[2] / 2);
        double t = c / P + 2;
        s->patOffset_ = P - (t - std::floor(t)) * P;
    } else {
        s->patOffset_ = 0;
    }
    return s;
}

VQDrawingStyleCurve::Ptr VQDrawingStyleCurve::adjustPatternForPixelAlignment() const {
    if (!patternSet_) return self();
    const double P = patternTotal();
    if (P <= 2) return self();
    const double f = static_cast<double>(roundAway(P)) / P;
    // A repeat of 5.9 is stretched to 6; one of 2.4 would change by more than 5% and stays.
    if (std::fabs(f - 1) >= 0.05 || f == 1) return self();
    auto s = copy();
    for (int i = 0; i < patSize_; ++i) s->pattern_[static_cast<size_t>(i)] *= f;
    return s;
}

VQDrawingStyleCurve::Ptr VQDrawingStyleCurve::adjustPatternToMatchStart(double start, double firstMark,
                                                                        double secondMark) const {
    if (firstMark >= secondMark || !patternSet_) {
        VQMessageCenter::addMessage(std::nullopt);
        return self();
    }
    const double P = patternTotal();
    // Marks 0 and 100 with a repeat of 9 give r = 11.1 and k = 11, so the repeat grows to 9.09 and
    // fits exactly 11 times.
    const double r = (secondMark - firstMark) / P;
    const long k = roundAway(r);
    if (k <= 2) return self();
    const double f = r / static_cast<double>(k);
    auto s = copy();
    for (int i = 0; i < patSize_; ++i)
        s->pattern_[static_cast<size_t>(i)] = static_cast<float>(pattern_[static_cast<size_t>(i)] * f);
    const double P2 = P * f;
    const double h = s->pattern_[0] / 2;
    // Whole repeats lift the offset to about zero or above, with the middle of the first dash on
    // both marks; the 0.01 stops rounding error from adding one repeat too many.
    const long m = static_cast<long>(std::ceil((secondMark - start - h) / P2 - 0.01));
    s->patOffset_ = static_cast<double>(m) * P2 + (start - secondMark + h);
    return s;
}
