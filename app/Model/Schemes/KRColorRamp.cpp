/*
 * Turns single numbers and whole arrays into colours for the base ramp, the rainbow, the grey ramp
 * and the table maps. The rainbow and the grey ramp place a single number through position(),
 * while the bitmap methods repeat that arithmetic per pixel, so a change to one path has to be
 * weighed against the other. Each working bitmap method first passes usableBitmapInput, then picks
 * its sample count by whether the opacity is 1, and lets KRRampBitmapWriter call a lambda for
 * every pixel. The base versions only report and return a fallback.
 */
#include "app/Model/Schemes/KRColorRamp.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/Model/Schemes/KRColorMapTables.h"
#include "app/Model/Schemes/KRColorRampBitmap.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Without a precision argument to_chars writes the shortest text that reads back as the same
// double, whatever the locale. Different finite ends therefore give different signatures, and 64
// characters hold every such text.
std::string numberText(double v) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

} // namespace

const std::string& KRColorRamp::signature() const {
    // call_once lets several threads ask at the same time. The text is fixed by the first request,
    // so a range set after that would not show in it.
    std::call_once(signatureOnce_, [this] { signature_ = computeSignature(); });
    return signature_;
}

std::string KRColorRamp::computeSignature() const {
    return className() + " [" + numberText(minV_) + "," + numberText(maxV_) + "]";
}

VQColor KRColorRamp::colorForValue(double) const {
    VQMessageCenter::seriousErrorMessage("Not implemented for " + className());
    return VQColor::calibratedRGB(1, 1, 1);
}

std::shared_ptr<VQFloatArrayContainer> KRColorRamp::colorsForList(const VQDoubleArrayContainer*) const {
    VQMessageCenter::seriousErrorMessage("Not implemented for " + className());
    return nullptr;
}

KRColorRamp::Bitmap KRColorRamp::colorBitmapFromArray(const VQDoubleArrayContainer*, double) const {
    VQMessageCenter::addMessage(std::nullopt);
    return nullptr;
}

bool KRColorRamp::isEqualToRamp(const KRColorRamp*) const {
    VQMessageCenter::addMessage(std::nullopt);
    return false;
}

bool KRColorRamp::sameKindAndRange(const KRColorRamp* other) const {
    // Identity is tested first, so a ramp with a NaN end still equals itself, though not another
    // ramp made with the same ends.
    if (other == this) return true;
    if (!other || other->className() != className()) return false;
    return other->minV_ == minV_ && other->maxV_ == maxV_;
}

double KRColorRamp::position(double value) const {
    const double span = maxV_ - minV_;
    double t;
    if (span == 0) {
        // A single value: its own colour at or below it, the end colour above.
        t = value > minV_ ? 1 : 0;
        // NaN fails the comparison above and would pass for the start colour, so it is put back
        // here for the callers to detect.
        if (std::isnan(value)) t = value;
    } else {
        // A negative span needs no special case: for a range from 10 to 0 the value 2 gives (2 -
        // 10) / -10 = 0.8.
        t = (value - minV_) / span;
    }
    if (std::isnan(t)) return t;
    return std::clamp(t, 0.0, 1.0);
}

bool KRColorRamp::usableBitmapInput(const VQDoubleArrayContainer* values, double& opacity) {
    if (!values || values->length() == 0 || !values->constDoublePointer()) return false;
    if (!std::isfinite(opacity) || opacity <= 0) return false;
    opacity = std::min(opacity, 1.0);
    return true;
}

KRColorRamp::Ptr KRColorRamp::fromTo(const VQColor& start, const VQColor& end) {
    // One column in the 10-row layout: the start value in 0, its RGBA in 1 to 4, the end value in
    // 5, its RGBA in 6 to 9.
    auto array = VQDoubleArrayContainer::createArrayOfSizeMN(10, 1);
    double* p = array->mutableDoublePointer();
    p[0] = 0;
    start.getColorComponents(p[1], p[2], p[3], p[4]);
    p[5] = 1;
    end.getColorComponents(p[6], p[7], p[8], p[9]);
    return KRColorRampRGBIntervals::initWithValues(array, std::nullopt, false);
}

// ---- rainbow ----

void KRColorRampHot::componentsAt(double t, double rgb[3]) {
    // Each channel is a trapezoid around its own centre: full within 0.125 of it, zero from 0.375
    // on. At t = 0.5 green is 1 while red and blue are 1.5 - 4 * 0.25 = 0.5. At t = 0 only blue is
    // left, at 0.5, and at t = 1 only red, also at 0.5.
    rgb[0] = std::clamp(1.5 - 4 * std::fabs(t - 0.75), 0.0, 1.0);
    rgb[1] = std::clamp(1.5 - 4 * std::fabs(t - 0.5), 0.0, 1.0);
    rgb[2] = std::clamp(1.5 - 4 * std::fabs(t - 0.25), 0.0, 1.0);
}

VQColor KRColorRampHot::colorForValue(double value) const {
    double t = position(value);
    if (std::isnan(t)) return VQColor::calibratedRGB(0, 0, 0, 0);
    double c[3];
    componentsAt(t, c);
    return VQColor::calibratedRGB(c[0], c[1], c[2], 1);
}

KRColorRamp::Bitmap KRColorRampHot::colorBitmapFromArray(const VQDoubleArrayContainer* values,
                                                        double opacity) const {
    if (!usableBitmapInput(values, opacity)) return nullptr;
    const bool opaque = opacity == 1;
    KRRampBitmapWriter out(*values, opaque ? 3 : 4, false);
    if (!out.image()) return nullptr;
    // Rounds to the nearest step: an opacity of 0.5 gives floor(127.5 + 0.5) = 128.
    const float alpha = std::floor(255 * float(opacity) + 0.5f);
    const double minV = this->minV(), span = maxV() - minV;
    out.fill([&](double v, uint8_t* px) {
        if (span == 0) {
            // A single value: no division; below it the start colour, else the end colour.
            const bool above = opaque ? !(v < minV) : v > minV;
            // 127 is what the formula gives at either end of a range: floor(0.5 * 255).
            px[0] = above ? 127 : 0;
            px[1] = 0;
            px[2] = above ? 0 : 127;
            // NaN has taken one of the two colours by now, since comparisons with it are false, so
            // it is blackened afterwards.
            if (std::isnan(v)) px[0] = px[2] = 0;
        } else if (std::isnan(v)) {
            px[0] = px[1] = px[2] = 0;
        } else {
            float t = float(std::clamp((v - minV) / span, 0.0, 1.0));
            float c[3] = {std::clamp(1.5f - 4 * std::fabs(t - 0.75f), 0.0f, 1.0f),
                          std::clamp(1.5f - 4 * std::fabs(t - 0.5f), 0.0f, 1.0f),
                          std::clamp(1.5f - 4 * std::fabs(t - 0.25f), 0.0f, 1.0f)};
            for (int k = 0; k < 3; ++k) px[k] = uint8_t(std::floor(c[k] * 255.0f));
        }
        if (!opaque) px[3] = uint8_t(alpha);
    });
    return out.image();
}

// ---- grey ----

VQColor KRColorRampGray::colorForValue(double value) const {
    double t = position(value);
    if (std::isnan(t)) return VQColor::calibratedWhite(0, 0);
    return VQColor::calibratedWhite(1 - t, 1);
}

KRColorRamp::Bitmap KRColorRampGray::colorBitmapFromArray(const VQDoubleArrayContainer* values,
                                                         double opacity) const {
    if (!usableBitmapInput(values, opacity)) return nullptr;
    const bool opaque = opacity == 1;
    KRRampBitmapWriter out(*values, opaque ? 1 : 2, true);
    if (!out.image()) return nullptr;
    const double minV = this->minV(), span = maxV() - minV;
    // Levels per unit of value, negative for a reversed range. From 0 to 51 the factor is 5 and
    // the value 10 gives level 50; from 51 to 0 it is -5 and the value 41 gives 50 as well.
    const double scale = span == 0 ? 1 : 255 / span;
    const uint8_t alpha = uint8_t(std::floor(255 * opacity + 0.5));
    out.fill([&](double v, uint8_t* px) {
        double level = 0;
        if (span == 0) {
            level = v > minV ? 255 : 0;
        } else if (!std::isnan(v)) {
            level = std::clamp((v - minV) * scale, 0.0, 255.0);
        }
        px[0] = uint8_t(level);
        if (!opaque) px[1] = alpha;
    });
    return out.image();
}

// ---- published maps ----

#define KR_COLOR_MAP_TABLE(Name) \
    KRColorMap##Name::KRColorMap##Name(double minV, double maxV) : KRColorMapTable(minV, maxV, kKRColorMap##Name##Table) {}
// The name given here has to match both a class declared by KR_COLOR_MAP_KIND in the header and a
// table constant, because the macro pastes it into both.
KR_COLOR_MAP_TABLE(Viridis)
KR_COLOR_MAP_TABLE(Turbo)
KR_COLOR_MAP_TABLE(Inferno)
KR_COLOR_MAP_TABLE(Plasma)
KR_COLOR_MAP_TABLE(Magma)
KR_COLOR_MAP_TABLE(Cividis)
#undef KR_COLOR_MAP_TABLE

VQColor KRColorMapTable::colorForValue(double value) const {
    const double span = maxV() - minV();
    // The factor is narrowed to float because the bitmap method uses a float factor too; both then
    // place a value at the same point of the table.
    const double s = span == 0 ? 255.0 : double(float(255 / span));
    double p = (value - minV()) * s;
    // Has to come before the conversion to int, which is undefined for NaN.
    if (std::isnan(p)) return VQColor::rgb(0, 0, 0, 0);
    p = std::clamp(p, 0.0, 255.0);
    // k is at most 255, so k + 1 stays within the 257 entries. At p = 100.25 the colour is three
    // quarters of entry 100 and one quarter of entry 101.
    const int k = int(p);
    const double f = p - k;
    double c[3];
    for (int i = 0; i < 3; ++i) c[i] = double(table_[k][i]) * (1 - f) + double(table_[k + 1][i]) * f;
    return VQColor::rgb(c[0], c[1], c[2], 1);
}

KRColorRamp::Bitmap KRColorMapTable::colorBitmapFromArray(const VQDoubleArrayContainer* values,
                                                         double opacity) const {
    if (!usableBitmapInput(values, opacity)) return nullptr;
    const bool opaque = opacity == 1;
    KRRampBitmapWriter out(*values, opaque ? 3 : 4, false);
    if (!out.image()) return nullptr;
    const double minV = this->minV(), span = maxV() - minV;
    const float s = span == 0 ? 255.0f : float(255 / span);
    const float alpha = std::floor(255 * float(opacity) + 0.5f);
    out.fill([&](double v, uint8_t* px) {
        double p = (v - minV) * s;
        if (std::isnan(p)) {
            px[0] = px[1] = px[2] = 0;
        } else {
            p = std::clamp(p, 0.0, 255.0);
            const int k = int(p);
            const float f = float(p) - float(k);
            for (int i = 0; i < 3; ++i) {
                float c = table_[k][i] * (1 - f) + table_[k + 1][i] * f;
                // Rounded to nearest here, while the rainbow rounds down. The clamp keeps the
                // conversion to a byte in range.
                px[i] = uint8_t(std::clamp(std::round(c * 255.0f), 0.0f, 255.0f));
            }
        }
        if (!opaque) px[3] = uint8_t(alpha);
    });
    return out.image();
}
