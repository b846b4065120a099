/*
 * Turns the selected fill type and its sub-settings into a drawing for a rectangle, and keeps the
 * last result, plain and cropped, for the next request. graphicForRectangle reads the tag from
 * type_, hands the work to the fill method of that type and crops the result when asked. The
 * constructor makes the sub-settings, and finishConnections then connects them and adds the
 * picture settings if the menu offers them. A change of a sub-setting drops the kept drawings
 * before it is passed on, so whoever redraws in response gets a new one.
 */
#include "app/Settings/InputControllers/KRFillStyleInputController.h"

#include <algorithm>
#include <cmath>

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Settings/InputControllers/KRPatternHighQuality.h"
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Quartz/VQDrawingGradient.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingTwoColorNoise.h"

// The picture settings stay null here. finishConnections makes them only for a menu with kGraphic,
// so the other methods test them before use.
KRFillStyleInputController::KRFillStyleInputController(int32_t tag, const std::optional<VQColor>& color)
    : type_(std::make_shared<KRMenuInputController>(tag)),
      fillColor_(std::make_shared<KRColorSelectorController>(color)),
      gradientSelector_(std::make_shared<KRColorGradientSelectorController>()),
      patternSelector_(std::make_shared<KRPatternInputController>()),
      textureBackground_(std::make_shared<KRColorSelectorController>(VQColor::rgb(1, 1, 1))),
      textureForeground_(std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 0))),
      textureWeight_(std::make_shared<KRNumberInputController>("0.3")),
      textureGrain_(std::make_shared<KRNumberInputController>("2")) {}

void KRFillStyleInputController::finishConnections() {
    connectWithName(type_, std::string("Type"));
    connectWithName(fillColor_, std::string("Color"));
    connectWithName(gradientSelector_, std::string("Gradient"));
    connectWithName(patternSelector_, std::string("Pattern"));
    if (type_->containsTag(kGraphic)) {
        if (!imageSelector_) imageSelector_ = std::make_shared<KRImageInputController>();
        // Tag 3, centred and filling, is also what imageFill assumes when there is no position
        // setting.
        if (!imagePosition_) imagePosition_ = std::make_shared<KRMenuInputController>(3);
        connectWithName(imageSelector_, std::string("Graphic"));
        connectWithName(imagePosition_, std::string("Position"));
        // The panel may have been built before these settings existed; its missing picture view is
        // added now.
        if (inlinedView_ && !panel_.graphicView) makeGraphicView();
    }
    connectWithName(textureBackground_, std::string("Texture Background"));
    textureForeground_->initialColorPicker(VQColor::rgb(152 / 255.0, 169 / 255.0, 234 / 255.0));
    connectWithName(textureForeground_, std::string("Texture Foreground"));
    connectWithName(textureWeight_, std::string("Texture Weight"));
    connectWithName(textureGrain_, std::string("Texture Grain"));
    updateTopView();
}

VQDrawingBasic::Ptr KRFillStyleInputController::graphicForRectangle(const VQRect& R, const VQRect& V, bool orientation,
                                                                    bool shouldCrop, bool resolutionIndependent) {
    int32_t tag = type_->whichTagSelected();
    // The pattern and the texture are made for the visible part only.
    VQRect key = tag == kPattern || tag == kNoise ? V : R;
    if (cachedPicture_ && cachedOrientation_ == orientation) {
        if (shouldCrop && cachedCroppedPicture_ && cachedCroppedRect_ == key) return cachedCroppedPicture_;
        if (!shouldCrop && cachedRect_ == key) return cachedPicture_;
    }
    VQDrawingBasic::Ptr fill;
    switch (tag) {
        case kSolid: fill = solidFill(R); break;
        case kPattern: fill = patternFill(VQRectIntersection(R, V)); break;
        case kGraphic:
            fill = imageFill(R);
            if (!fill) return nullptr;  // nothing to place: no drawing, nothing cached
            break;
        case kGradient:
        case kGradientUp:
        case kGradientAcross: fill = gradientFill(R, tag, orientation); break;
        case kNoise: {
            // Set by textureFill: reused when it hands back the cached texture, cacheable when the
            // new texture may replace the cached one.
            bool reused = false, cacheable = true;
            fill = textureFill(R, V, resolutionIndependent, reused, cacheable);
            if (!fill) return nullptr;
            if (reused && !shouldCrop) return fill;
            // The texture and its rectangle stay cached as they are; only the crop is made again.
            if (reused) {
                cachedCroppedPicture_ = croppedTo(fill, R);
                cachedCroppedRect_ = key;
                cachedOrientation_ = orientation;
                return cachedCroppedPicture_;
            }
            // Returned without touching the cache, so the texture made for the screen survives a
            // vector output.
            if (!cacheable) return shouldCrop ? croppedTo(fill, R) : fill;
            break;
        }
        default: break;  // an owner's tag, which the owner draws
    }
    cachedPicture_ = fill;
    cachedRect_ = key;
    cachedOrientation_ = orientation;
    // The old crop belongs to the previous fill. If it stayed, a later cropped request with the
    // same key would get it.
    cachedCroppedPicture_.reset();
    if (!shouldCrop) return fill;
    cachedCroppedPicture_ = croppedTo(fill, R);
    cachedCroppedRect_ = key;
    return cachedCroppedPicture_;
}

VQDrawingGroup::Ptr KRFillStyleInputController::croppedTo(const VQDrawingBasic::Ptr& fill, const VQRect& R) {
    // Without a fill the group is empty, so a caller that asks for a crop gets a drawing even for
    // a type that draws nothing here.
    auto group = fill ? VQDrawingGroup::createWithDrawingObject(fill) : VQDrawingGroup::create();
    group->setCrop(VQDrawingPathRectangle::createWithRect(R));
    return group;
}

VQDrawingBasic::Ptr KRFillStyleInputController::solidFill(const VQRect& R) {
    auto rect = VQDrawingPathRectangle::createWithRect(R);
    if (rect) rect->setCurveStyle(VQDrawingStyleCurve::color(fillColor_->color(), true));
    return rect;
}

VQDrawingBasic::Ptr KRFillStyleInputController::patternFill(const VQRect& A) {
    // Nothing of the rectangle is visible, so there are no lines to make.
    if (VQRectIsEmpty(A)) return nullptr;
    KRPattern::Ptr pattern = patternSelector_->pattern();
    VQDrawingGroup::Ptr drawing = pattern->patternGraphicForRect(A);
    // A magnified redraw remakes the lines, so spacing and width keep their size.
    if (drawing) drawing->setHigherQualityCallback(KRPatternHighQuality::createWithPattern(pattern));
    return drawing;
}

VQDrawingBasic::Ptr KRFillStyleInputController::imageFill(const VQRect& R) {
    if (!imageSelector_) return nullptr;
    const _Point2D size = imageSelector_->graphicSize();
    // Also keeps the divisions below from dividing by zero.
    if (size.x == 0 || size.y == 0) return nullptr;
    const int32_t position = imagePosition_ ? imagePosition_->whichTagSelected() : 3;
    // A picture of 200 by 100 in a rectangle of 100 by 100 has the ratios 0.5 and 1. Fit takes 0.5
    // and gives 100 by 50, all inside; fill takes 1 and keeps 200 by 100, which when centred
    // reaches 50 points beyond each side.
    const double fit = std::min(R.width / size.x, R.height / size.y);
    const double fill = std::max(R.width / size.x, R.height / size.y);
    // Tags 1 and 4 keep this scale, the picture's own size.
    double s = 1;
    if (position == 2 || position == 5) s = fit;
    if (position == 3 || position == 6) s = fill;
    _Point2D at{0, 0};
    if (position >= 1 && position <= 3)
        at = _Point2D{R.x + R.width / 2 - size.x * s / 2, R.y + R.height / 2 - size.y * s / 2};
    else if (position >= 4 && position <= 6)
        at = _Point2D{R.x, R.y};
    VQDrawingBasic::Ptr picture = imageSelector_->imageInside(VQRect{at.x, at.y, size.x * s, size.y * s});
    if (!picture) return nullptr;
    return VQDrawHighQuality2D::graphicThatMagnifies(VQDrawingGroup::createWithDrawingObject(picture));
}

VQDrawingBasic::Ptr KRFillStyleInputController::gradientFill(const VQRect& R, int32_t tag, bool orientation) {
    KRColorGradient::Ptr gradient = gradientSelector_->gradient();
    if (!gradient) return nullptr;
    // kGradientUp ignores the orientation and so does kGradientAcross; only kGradient follows it.
    const bool upwards = tag == kGradientUp || (tag == kGradient && orientation);
    _Point2D end = upwards ? _Point2D{R.x, R.y + R.height} : _Point2D{R.x + R.width, R.y};
    return VQDrawingGradient::createWithColors(gradient->gradientArray()->doubleArray(), gradient->colorSpaceName(),
                                               _Point2D{R.x, R.y}, end, R);
}

namespace {

// Whole points: the origin floored, one point more than the ceiling of the size.
VQRect snapped(const VQRect& r) {
    // Flooring the origin can pull the far edge in, which the extra point makes up for: x 0.9 with
    // width 10 ends at 10.9, and 0 with width 10 would stop short of it, while width 11 covers it.
    return VQRect{std::floor(r.x), std::floor(r.y), std::ceil(r.width) + 1, std::ceil(r.height) + 1};
}

// The fraction is added on each side: 0.1 turns a width of 100 into 120, starting 10 earlier.
VQRect grown(const VQRect& r, double fraction) {
    return VQRect{r.x - fraction * r.width, r.y - fraction * r.height, r.width * (1 + 2 * fraction),
                  r.height * (1 + 2 * fraction)};
}

double area(const VQRect& r) { return std::abs(r.width * r.height); }

double numberOr(KRNumberInputController& input, double otherwise) {
    std::optional<double> v = input.number();
    return v ? *v : otherwise;
}

}  // namespace

// Makes the noise for the visible part, or hands back the cached texture when that still covers
// it. The caller presets both flags, as reused is only ever set to true here. Null means that
// nothing is visible.
VQDrawingBasic::Ptr KRFillStyleInputController::textureFill(const VQRect& R, const VQRect& V,
                                                            bool resolutionIndependent, bool& reused,
                                                            bool& cacheable) {
    VQRect A = VQRectIntersection(R, V);
    if (VQRectIsEmpty(A)) return nullptr;
    A = snapped(A);
    VQRect generate = A;
    if (!resolutionIndependent && cachedPicture_) {
        if (VQRectContainsRect(lastRect_, A)) {
            reused = true;
            return cachedPicture_;
        }
        // A similar-sized step: generate with a margin, so the next small move reuses it.
        const double ratio = area(lastRect_) / area(A);
        // The ratio tells a scroll from a large zoom. Areas of 10000 before and 14400 now give
        // about 0.69, so a margin is worth making; 160000 before gives about 11, and only the
        // visible part is made.
        if (ratio > 0.3 && ratio < 4)
            generate = snapped(area(R) / area(A) < 3 ? grown(R, 0.1) : grown(A, 0.3));
    }
    // Stands for a weight or grain whose text gives no number.
    const double nan = std::nan("");
    auto texture = VQDrawingTwoColorNoise::createInsideRectangle(
        generate, textureForeground_->color().value_or(VQColor::grey(0, 0)),
        textureBackground_->color().value_or(VQColor::grey(0, 0)), numberOr(*textureWeight_, nan),
        numberOr(*textureGrain_, nan), resolutionIndependent ? 0.25 : 1, _Point2D{generate.x, generate.y});
    // A vector output gets its own finer texture, which the screen does not reuse.
    cacheable = !resolutionIndependent;
    // lastRect_ must describe the cached texture. Were it set for a vector output too, the
    // containment test above would compare with a texture that is not in the cache.
    if (texture && cacheable) lastRect_ = generate;
    return texture;
}

void KRFillStyleInputController::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // One change can arrive by several suppliers; the work is done only the first time. The caches
    // go before the base class passes the change on, so an owner that asks for the drawing in
    // answer does not get the old one.
    if (!visited.contains(this)) {
        if (supplier == type_.get()) updateTopView();
        dropCache();
        cachedCroppedPicture_.reset();
    }
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

void KRFillStyleInputController::setFromPropertyList(const platform::PropertyList& value) {
    KRInputController::setFromPropertyList(value);
    // Dropped after the base class has read the new values, without relying on a broadcast for it.
    // The view follows because the type may have changed as well.
    dropCache();
    cachedCroppedPicture_.reset();
    cachedRect_ = VQRect{};
    updateTopView();
}

void KRFillStyleInputController::setFromPropertyListDataFile(const platform::PropertyList& value, VQDataStorage* file) {
    KRInputController::setFromPropertyListDataFile(value, file);
    dropCache();
    cachedCroppedPicture_.reset();
    cachedRect_ = VQRect{};
    updateTopView();
}

// The questions named here are the ones whose methods are overridden below; the base class answers
// for the rest.
bool KRFillStyleInputController::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::RangeOfSlider || question == KROwnerQuestion::ValueForSlider ||
           question == KROwnerQuestion::ValidateMenu || KRInputController::answers(question);
}

VQBoundingRange KRFillStyleInputController::rangeOfSliderFor(KRNumberInputController& input) {
    if (&input == textureWeight_.get()) return VQBoundingRange{0, 1, false, true};
    if (&input == textureGrain_.get()) {
        std::optional<double> v = input.number();
        // Without a usable number the plain range is given; an infinite one would otherwise become
        // the upper end.
        if (!v || !std::isfinite(*v) || *v <= 0) return VQBoundingRange{1.5, 20, false, true};
        // The range grows with the value, so a large typed grain still has room on the slider: 15
        // gives 1.5 to 30, while 2 keeps 1.5 to 20.
        return VQBoundingRange{1.5, std::max(20.0, 2 * *v), false, true};
    }
    return VQBoundingRange{0, 0, false, true};
}

double KRFillStyleInputController::valueForSliderForRangeProposedValue(KRNumberInputController& input,
                                                                      const VQBoundingRange&, double v) {
    // Steps of 0.05: 0.37 is 7.4 steps, rounded to 7, which gives 0.35.
    if (&input == textureWeight_.get()) return std::round(v / 0.05) * 0.05;
    // Steps of 0.25 below 8 and whole numbers from there: 3.3 becomes 3.25 and 9.6 becomes 10.
    if (&input == textureGrain_.get()) return v < 8 ? std::round(v / 0.25) * 0.25 : std::round(v);
    return v;
}

void KRFillStyleInputController::validateMenuForInputTagWasSelected(platform::ActionSender* sender,
                                                                    KRMenuInputController& input, int32_t previousTag) {
    // An owner that answers the question decides about the menu choice. Without one the choice
    // stands and just the floating alert is removed.
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::ValidateMenu))
        o->validateMenuForInputTagWasSelected(sender, input, previousTag);
    else
        KRFloatingAlert::removeAlert();
}
