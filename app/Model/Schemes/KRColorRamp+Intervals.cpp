// Interval ramps and discrete colours.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/Model/Schemes/KRColorRamp.h"
#include "app/Model/Schemes/KRColorRampBitmap.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

uint8_t byteOf(double x) {
    if (!(x > 0)) return 0;
    return x >= 255 ? 255 : uint8_t(x);
}

void copy4(const double* from, double* to) { std::memcpy(to, from, 4 * sizeof(double)); }

} // namespace

// Each column describes one interval. Eight rows hold start, red, green, blue, end, red, green,
// blue; ten rows add an alpha after each colour. Another row count gives null, and without a
// default colour the four components are 0.
std::shared_ptr<KRColorRampRGBIntervals> KRColorRampRGBIntervals::initWithValues(
    const std::shared_ptr<VQDoubleArrayContainer>& valuesAndColors, const std::optional<VQColor>& defaultColor,
    bool logarithmic) {
    if (!valuesAndColors || (valuesAndColors->m() != 8 && valuesAndColors->m() != 10)) return nullptr;
    double d[4] = {0, 0, 0, 0};
    if (defaultColor) defaultColor->getColorComponents(d[0], d[1], d[2], d[3]);
    return std::make_shared<KRColorRampRGBIntervals>(valuesAndColors, valuesAndColors->m() == 10, d, logarithmic);
}

// The range starts inverted, from plus to minus infinity, so that the first finite end replaces
// it. Infinite ends are left out of the range but stay in their intervals.
KRColorRampRGBIntervals::KRColorRampRGBIntervals(std::shared_ptr<VQDoubleArrayContainer> valuesAndColors,
                                                 bool tenRows, const double defaultColor[4], bool logarithmic)
    : KRColorRamp(std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()),
      valuesAndColors_(std::move(valuesAndColors)), tenRows_(tenRows) {
    setLogarithmic(logarithmic);
    copy4(defaultColor, defaultColor_);
    copy4(defaultColor, below_);
    copy4(defaultColor, above_);
    // Eight-row data carries no alpha, so the colours outside the range are made opaque.
    if (!tenRows_) below_[3] = above_[3] = 1;
    const int64_t rows = tenRows_ ? 10 : 8;
    const int64_t columns = valuesAndColors_->length() / rows;
    const double* p = valuesAndColors_->constDoublePointer();
    double minV = this->minV(), maxV = this->maxV();
    for (int64_t j = 0; p && j < columns; ++j) {
        const double* c = p + j * rows;
        Interval in{};
        in.start = c[0];
        if (tenRows_) {
            std::memcpy(in.from, c + 1, 4 * sizeof(double));
            in.end = c[5];
            std::memcpy(in.to, c + 6, 4 * sizeof(double));
        } else {
            std::memcpy(in.from, c + 1, 3 * sizeof(double));
            in.from[3] = 1;
            in.end = c[4];
            std::memcpy(in.to, c + 5, 3 * sizeof(double));
            in.to[3] = 1;
        }
        // The colours outside the range follow its outermost ends: a start that lowers the minimum
        // sets below_, an end that raises the maximum sets above_. With 0 to 1 from red to green
        // and 1 to 3 from blue to white, the range is 0 to 3, below_ is red and above_ is white.
        // The comparisons are strict, so on a tie the earlier interval keeps its colour.
        if (std::isfinite(in.start)) {
            if (in.start < minV) {
                minV = in.start;
                copy4(in.from, below_);
            }
            if (in.start > maxV) maxV = in.start;
        }
        if (std::isfinite(in.end)) {
            if (in.end < minV) minV = in.end;
            if (in.end > maxV) {
                maxV = in.end;
                copy4(in.to, above_);
            }
        }
        intervals_.push_back(in);
    }
    setRange(minV, maxV);
}

// Gives the colour a value has before the intervals are applied. The default colour serves gaps
// between intervals and also NaN, for which both comparisons are false.
const double* KRColorRampRGBIntervals::baseColor(double value) const {
    if (value < minV()) return below_;
    if (value > maxV()) return above_;
    return defaultColor_;
}

// Returns the share of the end colour, or nothing when the value is outside. Both ends belong to
// the interval, and NaN is outside each one. For an interval from 2 to 6, the value 3 gives 0.25.
std::optional<double> KRColorRampRGBIntervals::weightInside(const Interval& in, double value) {
    if (!(in.start <= value && value <= in.end)) return std::nullopt;
    // A zero-width interval is one colour: no division by its width.
    if (in.end == in.start) return 0.0;
    // An unbounded interval keeps the colour of its finite end (and its
    // start colour when both ends are infinite): its width is no divisor.
    if (std::isinf(in.start) || std::isinf(in.end)) return std::isinf(in.start) && !std::isinf(in.end) ? 1.0 : 0.0;
    return (value - in.start) * (1 / (in.end - in.start));
}

// At t = 0 this is the start colour, at t = 1 the end colour. A red going from 1 to 0 is 0.75 at t
// = 0.25.
void KRColorRampRGBIntervals::mix(const Interval& in, double t, double out[4]) const {
    const double s = 1 - t;
    for (int k = 0; k < 4; ++k) out[k] = s * in.from[k] + t * in.to[k];
    if (!tenRows_) out[3] = 1;
}

VQColor KRColorRampRGBIntervals::colorForValue(double value) const {
    double c[4];
    copy4(baseColor(value), c);
    // There is no early exit, so where intervals overlap or touch the last one wins: with 0 to 1
    // followed by 1 to 3, the value 1 gets the start colour of the second.
    for (const Interval& in : intervals_) {
        if (auto t = weightInside(in, value)) mix(in, *t, c);
    }
    return VQColor::calibratedRGB(c[0], c[1], c[2], c[3]);
}

std::shared_ptr<VQFloatArrayContainer> KRColorRampRGBIntervals::colorsForList(
    const VQDoubleArrayContainer* list) const {
    if (!list) return nullptr;
    // Colours lie one after another in the result, with the alpha row present only for ten-row
    // data.
    const int rows = tenRows_ ? 4 : 3;
    const int64_t n = list->length();
    auto result = VQFloatArrayContainer::createArrayOfSizeMN(rows, n);
    float* out = result->mutableFloatPointer();
    const double* v = list->constDoublePointer();
    for (int64_t i = 0; i < n && v && out; ++i) {
        double c[4];
        copy4(baseColor(v[i]), c);
        for (const Interval& in : intervals_) {
            double t;
            if (in.end == in.start) {
                // A zero-width interval holds its one value, in its start colour.
                if (v[i] != in.start) continue;
                t = 0;
            } else {
                t = (v[i] - in.start) * (1 / (in.end - in.start));
                // Written as a negation so that a NaN weight is skipped as well.
                if (!(t >= 0 && t <= 1)) continue;
            }
            mix(in, t, c);
        }
        for (int k = 0; k < rows; ++k) out[i * rows + k] = float(c[k]);
    }
    return result;
}

KRColorRamp::Bitmap KRColorRampRGBIntervals::colorBitmapFromArray(const VQDoubleArrayContainer* values,
                                                                 double opacity) const {
    if (!usableBitmapInput(values, opacity)) return nullptr;
    // A fourth sample is needed as soon as the intervals have alpha or the whole picture is
    // translucent; otherwise three are enough.
    const int samples = (tenRows_ || opacity < 1) ? 4 : 3;
    KRRampBitmapWriter out(*values, samples, false);
    if (!out.image()) return nullptr;
    auto write = [&](const double c[4], uint8_t* px) {
        for (int k = 0; k < 3; ++k) px[k] = byteOf(255 * c[k]);
        // The interval's alpha and the overall opacity multiply: 0.5 and 0.5 give 63.75, stored as
        // 63. Eight-row data uses the opacity alone.
        if (samples == 4) px[3] = byteOf(255 * opacity * (tenRows_ ? c[3] : 1));
    };
    // First pass: below, above or default; then one pass per interval, later ones on top.
    out.fill([&](double v, uint8_t* px) { write(baseColor(v), px); });
    // A pixel inside the interval is overwritten, not blended with what is there, and the others
    // are left alone. This gives the same precedence as colorForValue.
    for (const Interval& in : intervals_) {
        out.fill([&](double v, uint8_t* px) {
            if (auto t = weightInside(in, v)) {
                double c[4];
                mix(in, *t, c);
                write(c, px);
            }
        });
    }
    return out.image();
}

// ---- discrete colours ----

std::shared_ptr<KRColorMapDiscreteColors> KRColorMapDiscreteColors::createWithColors(
    const std::vector<VQColor>& colors, const std::shared_ptr<VQDoubleArrayContainer>& values) {
    // A number of separators needs one more colour than that, since they cut the line into that
    // many bands. A null container counts as no separators and goes with exactly one colour.
    const int64_t count = values ? values->length() : 0;
    if (int64_t(colors.size()) != count + 1) {
        VQMessageCenter::addMessage(std::nullopt);
        return nullptr;
    }
    return std::make_shared<KRColorMapDiscreteColors>(colors, values);
}

// The base class gets the range 0 to 0; the lookups here go by the separators instead.
KRColorMapDiscreteColors::KRColorMapDiscreteColors(std::vector<VQColor> colors,
                                                   std::shared_ptr<VQDoubleArrayContainer> values)
    : KRColorRamp(0, 0), colors_(std::move(colors)), values_(std::move(values)) {}

// Finds the band by the first separator that is not below the value, so the separators must
// ascend. With 1 and 3, the value 1 gives 0, 2 and 3 give 1, and 3.5 gives 2. NaN falls into the
// lowest band. The result is no valid index when there are no colours, which is why both callers
// test for that first.
int64_t KRColorMapDiscreteColors::colorIndexForValue(double value) const {
    if (std::isnan(value)) return 0;
    const int64_t n = int64_t(colors_.size());
    const double* p = values_ ? values_->constDoublePointer() : nullptr;
    for (int64_t k = 0; p && k < n - 1; ++k) {
        if (value <= p[k]) return k;
    }
    return n - 1;
}

VQColor KRColorMapDiscreteColors::colorForValue(double value) const {
    if (colors_.empty()) return VQColor::calibratedRGB(0, 0, 0, 0);
    double r, g, b, a;
    colors_[size_t(colorIndexForValue(value))].getColorComponents(r, g, b, a);
    return VQColor::calibratedRGB(r, g, b, a);
}

KRColorRamp::Bitmap KRColorMapDiscreteColors::colorBitmapFromArray(const VQDoubleArrayContainer* values,
                                                                  double opacity) const {
    if (!values || values->length() == 0 || colors_.empty()) return nullptr;
    // NaN has to be replaced before the clamp, which would let it through.
    if (std::isnan(opacity)) opacity = 1;
    opacity = std::clamp(opacity, 0.0, 1.0);
    std::vector<double> rgba(colors_.size() * 4);
    // Three samples are used only at full opacity with every colour opaque. All colours count
    // here, whether or not a pixel uses them.
    bool allOpaque = opacity == 1;
    for (size_t k = 0; k < colors_.size(); ++k) {
        colors_[k].getColorComponents(rgba[4 * k], rgba[4 * k + 1], rgba[4 * k + 2], rgba[4 * k + 3]);
        if (rgba[4 * k + 3] != 1) allOpaque = false;
    }
    const int samples = allOpaque ? 3 : 4;
    // One byte row per colour, made once; each pixel copies its colour's row.
    std::vector<uint8_t> rows(colors_.size() * 4);
    // Components are rounded before byteOf cuts them, so 0.5 becomes 128. Rows are four bytes
    // apart even when only three are copied to a pixel, and the index below relies on that
    // spacing.
    for (size_t k = 0; k < colors_.size(); ++k) {
        for (int c = 0; c < 3; ++c) rows[4 * k + c] = byteOf(std::round(rgba[4 * k + c] * 255));
        rows[4 * k + 3] = byteOf(std::round(rgba[4 * k + 3] * opacity * 255));
    }
    KRRampBitmapWriter out(*values, samples, false);
    if (!out.image()) return nullptr;
    out.fill([&](double v, uint8_t* px) {
        std::memcpy(px, rows.data() + 4 * colorIndexForValue(v), size_t(samples));
    });
    return out.image();
}

bool KRColorMapDiscreteColors::isEqualToRamp(const KRColorRamp* other) const {
    if (other == this) return true;
    auto* d = dynamic_cast<const KRColorMapDiscreteColors*>(other);
    if (!d || d->colors_ != colors_) return false;
    // Two ramps without separators are equal if their colours are; when only one of them lacks the
    // container, they differ.
    if (!values_ || !d->values_) return !values_ && !d->values_;
    return values_->isEqualToDoubleArray(d->values_.get());
}
