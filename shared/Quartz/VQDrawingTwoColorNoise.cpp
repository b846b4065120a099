/*
 * Mixes two colours by fractal noise into a bitmap and draws that bitmap stretched over a
 * rectangle. Everything visible goes through createBitmap, which drawing and SVG export both call
 * and which keeps its result under a lock until a setter or clearCachedEntries drops it. Cropping,
 * magnifying and scaling don't touch pixels: they build a new node through onRect, with grain and
 * offset adjusted so that the same noise falls on the same spot of the picture. The property list
 * written by qxgDescription is read back by createFromQXG, which checks the values before it
 * builds a node.
 */
#include "shared/Quartz/VQDrawingTwoColorNoise.h"

#include <algorithm>
#include <cmath>

#include "platform/Digest/Base64.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingFlattening.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQNoiseTables.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The finite test comes first because std::clamp would hand a NaN straight back.
double clampedWeight(double w) { return std::isfinite(w) ? std::clamp(w, 0.0, 1.0) : 1.0; }
// A floor of 1 also keeps 1 / grain_ in createBitmap finite and at most 1.
double raisedGrain(double g) { return std::isfinite(g) ? std::max(g, 1.0) : 2.0; }

struct RGBA {
    double r, g, b, a;
};

RGBA rgbaOf(const VQColor& c) {
    RGBA v{};
    c.getColorComponents(v.r, v.g, v.b, v.a);
    return v;
}

}  // namespace

VQDrawingTwoColorNoise::Ptr VQDrawingTwoColorNoise::createInsideRectangle(const VQRect& rect, const VQColor& fg,
                                                                          const VQColor& bg, double weight,
                                                                          double grain, double pixel, _Point2D offset) {
    return std::make_shared<VQDrawingTwoColorNoise>(rect, fg, bg, weight, grain, pixel, offset);
}

VQDrawingTwoColorNoise::VQDrawingTwoColorNoise(const VQRect& rect, const VQColor& fg, const VQColor& bg,
                                               double weight, double grain, double pixel, _Point2D offset)
    : inside_(rect), foreground_(fg), background_(bg), weight_(clampedWeight(weight)), grain_(raisedGrain(grain)),
      pixel_(pixel), offset_(offset) {}

// Keeps the colours and the weight and takes the rest from the caller. The new node starts with no
// texture, so it renders its own on first use.
VQDrawingTwoColorNoise::Ptr VQDrawingTwoColorNoise::onRect(const VQRect& rect, double grain, double pixel,
                                                           _Point2D offset) const {
    return createInsideRectangle(rect, foreground_, background_, weight_, grain, pixel, offset);
}

VQDrawingBasic::Ptr VQDrawingTwoColorNoise::copy() const { return onRect(inside_, grain_, pixel_, offset_); }

bool VQDrawingTwoColorNoise::hitTestForPointScale(_Point2D p, double) const {
    return VQDrawingRectContainsPoint(inside_, p);
}

bool VQDrawingTwoColorNoise::containsTransparency() const {
    return foreground_.alpha() != 1 || background_.alpha() != 1;
}

VQDrawingBasic::Ptr VQDrawingTwoColorNoise::nonTransparentVersion() const {
    return containsTransparency() ? VQDrawingOpaqueBitmapOf(copy(), inside_) : self();
}

VQDrawingBasic::Ptr VQDrawingTwoColorNoise::simplifyForBitmapAfterScale(double scale, double pixelSize) const {
    // A grain that still covers at least one output pixel after scaling keeps its texture. With
    // grain 5 and scale 0.1 it measures 0.5, so a pixel size of 1 goes on to the flat colour.
    if (pixelSize <= scale * grain_) return self();
    // The grain is finer than a pixel: the mean colour.
    const RGBA f = rgbaOf(foreground_), b = rgbaOf(background_);
    // The noise centres on 0.5 and is then multiplied by the weight, so the average mix is weight
    // / 2. With weight 0.5, a channel going from 0 in the foreground to 1 in the background
    // averages 0.25.
    auto mean = [&](double x, double y) { return x + (y - x) * weight_ / 2; };
    auto rect = VQDrawingPathRectangle::createWithRect(inside_);
    rect->setStyle(VQDrawingStyleCurve::fillWithColor(
        VQColor::rgb(mean(f.r, b.r), mean(f.g, b.g), mean(f.b, b.b), mean(f.a, b.a))));
    return rect;
}

VQDrawingBasic::Ptr VQDrawingTwoColorNoise::simplifyDrawingOutside(const VQRect& r) const {
    const VQRect i = VQDrawingRectIntersection(r, inside_);
    // Written as a negated >= so that a NaN size is refused as well as one below 1.
    if (!(i.width >= 1) || !(i.height >= 1)) return nullptr;
    // Cropping costs a new node and a new texture, so it is done only when it saves at least 30
    // percent of the area. Of a 100 by 100 rectangle, an 80 by 100 part returns this node and a 60
    // by 100 part is cropped.
    if (i.width * i.height > 0.7 * inside_.width * inside_.height) return self();
    // The noise is sampled from the rectangle's origin plus the offset. Moving the origin by the
    // cropped amount must therefore move the offset equally, or the grain would jump.
    return onRect(i, grain_, pixel_, {offset_.x + i.x - inside_.x, offset_.y + i.y - inside_.y});
}

VQDrawingBasic::Ptr VQDrawingTwoColorNoise::magnify(double f) const {
    if (f == 1) return self();
    auto node = onRect(VQRect{inside_.x * f, inside_.y * f, inside_.width * f, inside_.height * f}, grain_ * f, 1,
                       {offset_.x * f, offset_.y * f});
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

// Scales by s so that point p lands on q, then keeps only what lies inside R; nothing is returned
// when less than one unit remains either way.
VQDrawingBasic::Ptr VQDrawingTwoColorNoise::scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const {
    const VQRect scaled{(inside_.x - p.x) * s + q.x, (inside_.y - p.y) * s + q.y, inside_.width * s,
                        inside_.height * s};
    double pixel = pixel_;
    // Coarsens the texture when R would take more than 160000 samples at the current pixel size.
    // For R of 1000 by 800 and pixel 1, the root of the area is about 894, and 894 / 200 rounds
    // down to 4. With pixel 5 the same R needs 32000 samples and the size is kept.
    if (R.width * R.height / (pixel_ * pixel_) > 160000) {
        pixel = std::floor(std::sqrt(R.width * R.height) / 200);
        pixel = std::isfinite(pixel) ? std::max(pixel, 1.0) : 1.0;
    }
    const VQRect i = VQDrawingRectIntersection(scaled, R);
    if (!(i.width >= 1) || !(i.height >= 1)) return nullptr;
    // The offset is scaled first and then moved by the crop, which is already measured in scaled
    // units.
    auto node = onRect(i, grain_ * s, pixel, {offset_.x * s + i.x - scaled.x, offset_.y * s + i.y - scaled.y});
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

void VQDrawingTwoColorNoise::clearCachedEntries() {
    VQDrawingBasic::clearCachedEntries();
    dropTexture();
}

// An image handed out earlier stays valid, since its holder shares ownership. The lock guards the
// cached bitmap and its retina flag, not the settings, so a setter must not run while another
// thread renders.
void VQDrawingTwoColorNoise::dropTexture() {
    std::lock_guard<std::mutex> lock(cacheLock_);
    bitmap_.reset();
}

void VQDrawingTwoColorNoise::setWeight(double weight) {
    // clampedWeight would not do here: its fallback is 1, while this setter falls back to 0.5.
    weight_ = std::isfinite(weight) ? std::clamp(weight, 0.0, 1.0) : 0.5;
    dropTexture();
}

void VQDrawingTwoColorNoise::setGrainSize(double grainSize) {
    grain_ = raisedGrain(grainSize);
    dropTexture();
}

void VQDrawingTwoColorNoise::setPixelSize(double pixelSize) {
    pixel_ = pixelSize;
    dropTexture();
}

void VQDrawingTwoColorNoise::setForeground(const std::optional<VQColor>& color) {
    if (!color) return;
    foreground_ = *color;
    dropTexture();
}

void VQDrawingTwoColorNoise::setBackground(const std::optional<VQColor>& color) {
    if (!color) return;
    background_ = *color;
    dropTexture();
}

VQDrawingTwoColorNoise::Image VQDrawingTwoColorNoise::createBitmap(bool retina) const {
    // Held through the whole rendering, so a second thread asking for the same texture waits and
    // then gets the cached one.
    std::lock_guard<std::mutex> lock(cacheLock_);
    if (bitmap_ && createdForRetina_ == retina) return bitmap_;
    // Cleared before any early return, so a failure leaves no stale image behind and the next call
    // tries again.
    bitmap_.reset();
    createdForRetina_ = retina;
    const double width = inside_.width, height = inside_.height;
    // Retina halves the sample size only when the pixel size is exactly 1: a width of 100 gives
    // 200 pixels. Other sizes are used as they are.
    const double q = pixel_ == 1 && retina ? 0.5 : pixel_;
    double W = std::round(width / q), H = std::round(height / q);
    if (!(W > 0) || !(H > 0) || !std::isfinite(W * H)) {
        VQMessageCenter::addMessage(std::nullopt);
        return nullptr;
    }
    if (W * H > kMaxPixels) {
        // Dividing both sides by k brings the area to about 2000 squared and keeps the
        // proportions. For 4000 by 2000 at pixel 1, k is about 1.414 and the bitmap becomes 2828
        // by 1414. A very thin strip can round to zero here, hence the second test.
        const double k = std::sqrt(width * height) / 2000;
        W = std::round(width / k), H = std::round(height / k);
        if (!(W > 0) || !(H > 0)) {
            VQMessageCenter::addMessage(std::nullopt);
            return nullptr;
        }
    }
    const int w = static_cast<int>(W), h = static_cast<int>(H);
    // Steps are taken from the rounded counts, so the samples span the rectangle exactly. K turns
    // units into noise cells.
    const double dx = width / W, dy = height / H, K = 1 / grain_;
    const RGBA fg = rgbaOf(foreground_), bg = rgbaOf(background_);
    const bool alpha = fg.a != 1 || bg.a != 1;
    auto image = platform::BitmapImage::create(w, h, 8, alpha ? 4 : 3, alpha,
                                               platform::BitmapImage::ColorSpace::DeviceRGB);
    if (!image) return nullptr;

    double ox = offset_.x, oy = offset_.y;
    // Lifts a negative offset to zero or above, which the unsigned table index below depends on.
    // With dx 1, grain 5 and offset -10, one step of 1280 units, or 256 cells, gives 1270.
    if (ox < 0) ox += (256 / K / dx) * std::ceil(-dx * ox * K / 256);
    if (oy < 0) oy += (256 / K / dy) * std::ceil(-dy * oy * K / 256);
    const float* table = nullptr;
    // A ready-made table holds samples at whole units only, so it serves when steps are 1, offsets
    // are whole and the bitmap fits inside it. Otherwise the noise is computed.
    if (ox == std::floor(ox) && oy == std::floor(oy) && dx == 1 && dy == 1 && w + ox < kNoiseTableSide &&
        h + oy < kNoiseTableSide) {
        if (std::fabs(K - 0.2) <= 1e-6) table = VQNoiseTableForGrain(5);
        if (std::fabs(K - 0.5) <= 1e-6) table = VQNoiseTableForGrain(2);
    }
    // An octave beyond the third is added only while its step per pixel stays below half a cell,
    // as finer detail could not be sampled properly. At dx 1, grain 5 gets 3 octaves, grain 20
    // gets 4 and grain 100 gets 6.
    const int octaves = 32 * dx * K < 0.5 ? 6 : 16 * dx * K < 0.5 ? 5 : 8 * dx * K < 0.5 ? 4 : 3;
    const int samples = alpha ? 4 : 3;
    for (int row = 0; row < h; ++row) {
        uint8_t* out = image->mutableRow(row);
        // The bitmap's last row is y = 0, so offsets count upwards from the bottom edge.
        const int y = h - 1 - row;
        for (int c = 0; c < w; ++c) {
            float t;
            if (table) {
                t = static_cast<float>(table[static_cast<size_t>(oy + y) * kNoiseTableSide +
                                             static_cast<size_t>(ox + c)] * weight_);
            } else {
                const double X = (c * dx + ox) * K, Y = (y * dy + oy) * K;
                double S = 0, f = 1;
                // Each octave doubles the frequency and halves the amplitude.
                for (int o = 0; o < octaves; ++o, f *= 2) S += VQPerlinNoise(f * X, f * Y) / f;
                t = static_cast<float>((0.5 * S + 0.5) * weight_);
            }
            // The octave sum can leave ±1 in rare places: keep the mix in range
            // rather than let the bytes wrap around.
            const double m = std::clamp(static_cast<double>(t), 0.0, 1.0);
            auto byte = [m](double one, double zero) {
                // A mix of 0 gives the first argument, the foreground. From 1 to 0 at mix 0.25 the
                // channel is 191.25, cut to 191.
                return static_cast<uint8_t>(std::clamp((one + (zero - one) * m) * 255, 0.0, 255.0));
            };
            uint8_t* px = out + static_cast<size_t>(c) * samples;
            px[0] = byte(fg.r, bg.r), px[1] = byte(fg.g, bg.g), px[2] = byte(fg.b, bg.b);
            if (alpha) px[3] = byte(fg.a, bg.a);
        }
    }
    bitmap_ = image;
    return bitmap_;
}

void VQDrawingTwoColorNoise::drawToCurrentContext(VQDrawingContext& context) const {
    // A minimum line width of 0.5 is taken as the sign of a retina context.
    Image image = createBitmap(context.minimumLineWidth() == 0.5);
    platform::GraphicsContext* port = context.graphicsPort();
    if (image && port) port->drawImage(*image, {inside_.x, inside_.y, inside_.width, inside_.height});
}

std::optional<platform::PropertyList> VQDrawingTwoColorNoise::qxgDescription() const {
    platform::PropertyList d = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Two Color Noise")}});
    d.set("Foreground", VQColorQXGDescription(foreground_));
    d.set("Background", VQColorQXGDescription(background_));
    d.set("Weight", platform::PropertyList::real(weight_));
    d.set("Grain", platform::PropertyList::real(grain_));
    d.set("Pixel", platform::PropertyList::real(pixel_));
    d.set("Inside", platform::PropertyList::string(VQDrawingRectText(inside_)));
    d.set("Offset", platform::PropertyList::string(VQDrawingPointText(offset_)));
    if (descriptionString()) d.set("Description", platform::PropertyList::string(*descriptionString()));
    return d;
}

VQDrawingBasic::Ptr VQDrawingTwoColorNoise::createFromQXG(const platform::PropertyList& entry, VQDataStorage*) {
    if (!entry.isDictionary()) return nullptr;
    auto number = [&](const char* key) -> std::optional<double> {
        const platform::PropertyList* v = entry.get(key);
        if (!v || !v->isNumber() || !std::isfinite(v->asReal())) return std::nullopt;
        return v->asReal();
    };
    auto text = [&](const char* key) -> const platform::PropertyList* {
        const platform::PropertyList* v = entry.get(key);
        return v && v->isString() ? v : nullptr;
    };
    const auto weight = number("Weight"), grain = number("Grain"), pixel = number("Pixel");
    const platform::PropertyList *inside = text("Inside"), *offset = text("Offset");
    auto fg = VQColorCreateFromQXG(entry.get("Foreground"));
    auto bg = VQColorCreateFromQXG(entry.get("Background"));
    // Out-of-range values are refused here, not clamped: a weight of 1.2 yields no node. A grain
    // of 0.4 passes, and the constructor raises it to 1.
    if (!weight || !(*weight >= 0 && *weight <= 1) || !grain || !(*grain > 0) || !pixel || !(*pixel > 0) || !inside ||
        !offset || !fg || !bg)
        return nullptr;
    auto rect = VQDrawingRectFromText(inside->asString());
    auto shift = VQDrawingPointFromText(offset->asString());
    if (!rect || !shift || !(rect->width > 0) || !(rect->height > 0)) return nullptr;
    for (double v : {rect->x, rect->y, rect->width, rect->height, shift->x, shift->y})
        if (!std::isfinite(v)) return nullptr;
    auto node = createInsideRectangle(*rect, *fg, *bg, *weight, *grain, *pixel, *shift);
    if (const platform::PropertyList* d = entry.get("Description"); d && d->isString())
        node->setDescriptionString(d->asString());
    return node;
}

void VQDrawingTwoColorNoise::addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                                            VQSVGInfo&) const {
    bool retina;
    {
        // The lock is released before createBitmap takes the same non-recursive mutex; holding it
        // would deadlock. Reusing the last flag lets the export take the cached texture instead of
        // rendering it at another resolution.
        std::lock_guard<std::mutex> lock(cacheLock_);
        retina = createdForRetina_;
    }
    Image image = createBitmap(retina);
    if (!image) return;
    auto png = platform::ImageIO::encodePNG(*image);
    if (!png) return;
    stream += VQSVGImageElement(indent, inside_, shiftYBy, "", "data:image/png;base64," + platform::Base64::encode(*png));
}
