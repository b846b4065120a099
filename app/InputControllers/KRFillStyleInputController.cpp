/*
 * Holds the settings of a fill and makes the drawing that fills a rectangle with it. The tag
 * chosen in the type menu decides what is drawn, while the settings of the other types stay
 * connected and keep their values. The last result is cached by rectangle and orientation only, so
 * each change or reading of a setting has to drop the cache before the next request. The object
 * also acts as owner of its own number fields and type menu: it gives their sliders a range and
 * steps, and passes menu validation on.
 */
#include "app/InputControllers/KRFillStyleInputController.h"

#include <algorithm>
#include <cmath>

#include "app/Views/KRFloatingAlert.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

KRFillStyleInputController::KRFillStyleInputController(int32_t tag, const std::optional<VQColor>& color)
    : type_(std::make_shared<KRMenuInputController>(tag)),
      fillColor_(std::make_shared<KRColorSelectorController>(color)),
      gradientSelector_(std::make_shared<KRStoredSettingPlaceholder>("Gradient")),
      patternSelector_(std::make_shared<KRStoredSettingPlaceholder>("Pattern")),
      textureBackground_(std::make_shared<KRColorSelectorController>(VQColor::rgb(1, 1, 1))),
      textureForeground_(std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 0))),
      textureWeight_(std::make_shared<KRNumberInputController>("0.3")),
      textureGrain_(std::make_shared<KRNumberInputController>("2")) {}

void KRFillStyleInputController::finishConnections() {
    connectWithName(type_, std::string("Type"));
    connectWithName(fillColor_, std::string("Color"));
    connectWithName(gradientSelector_, std::string("Gradient"));
    connectWithName(patternSelector_, std::string("Pattern"));
    // The picture settings are made only when the type menu offers kGraphic. The null tests keep
    // objects that exist already, together with their values, if this runs again.
    if (type_->containsTag(kGraphic)) {
        if (!imageSelector_) imageSelector_ = std::make_shared<KRStoredSettingPlaceholder>("Graphic");
        if (!imagePosition_) imagePosition_ = std::make_shared<KRMenuInputController>(3);
        connectWithName(imageSelector_, std::string("Graphic"));
        connectWithName(imagePosition_, std::string("Position"));
    }
    connectWithName(textureBackground_, std::string("Texture Background"));
    textureForeground_->initialColorPicker(VQColor::rgb(152 / 255.0, 169 / 255.0, 234 / 255.0));
    connectWithName(textureForeground_, std::string("Texture Foreground"));
    connectWithName(textureWeight_, std::string("Texture Weight"));
    connectWithName(textureGrain_, std::string("Texture Grain"));
}

VQDrawingBasic::Ptr KRFillStyleInputController::graphicForRectangle(const VQRect& R, const VQRect& V, bool orientation,
                                                                    bool shouldCrop, bool) {
    int32_t tag = type_->whichTagSelected();
    // The pattern and the texture are made for the visible part only.
    VQRect key = tag == kPattern || tag == kNoise ? V : R;
    // Neither the tag nor the colour is compared here; a hit relies on
    // entryChangedAlreadySentFor() having dropped the cache when they changed. For a solid fill
    // the key is R, so a change of V alone still hits. An empty fill never hits and goes through
    // the rest each time.
    if (cachedPicture_ && cachedOrientation_ == orientation) {
        if (shouldCrop && cachedCroppedPicture_ && cachedCroppedRect_ == key) return cachedCroppedPicture_;
        if (!shouldCrop && cachedRect_ == key) return cachedPicture_;
    }
    VQDrawingBasic::Ptr fill;
    if (tag == kSolid) {
        auto rect = VQDrawingPathRectangle::createWithRect(R);
        if (rect) {
            rect->setCurveStyle(VQDrawingStyleCurve::color(fillColor_->color(), true));
            fill = rect;
        }
    }
    // Patterns, images, gradients and textures are not drawn by this program;
    // their settings are kept. Owner tags are drawn by the owner.
    cachedPicture_ = fill;
    cachedRect_ = key;
    cachedOrientation_ = orientation;
    // A cropped group wraps the fill it was made from, so it must go when that fill is replaced.
    // It is made again below only if a crop was asked for.
    cachedCroppedPicture_.reset();
    if (!shouldCrop) return fill;
    // With nothing to draw, a caller that wants a crop still gets a group, though an empty one; a
    // caller without a crop gets null.
    auto group = fill ? VQDrawingGroup::createWithDrawingObject(fill) : VQDrawingGroup::create();
    group->setCrop(VQDrawingPathRectangle::createWithRect(R));
    cachedCroppedPicture_ = group;
    cachedCroppedRect_ = key;
    return group;
}

void KRFillStyleInputController::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Tested before the base call, which is handed the same set. An object already in the set has
    // had its turn in this round and keeps its cache.
    if (!visited.contains(this)) {
        dropCache();
        cachedCroppedPicture_.reset();
    }
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

void KRFillStyleInputController::setFromPropertyList(const platform::PropertyList& value) {
    KRInputController::setFromPropertyList(value);
    dropCache();
    cachedCroppedPicture_.reset();
    cachedRect_ = VQRect{};
}

void KRFillStyleInputController::setFromPropertyListDataFile(const platform::PropertyList& value, VQDataStorage* file) {
    KRInputController::setFromPropertyListDataFile(value, file);
    dropCache();
    cachedCroppedPicture_.reset();
    cachedRect_ = VQRect{};
}

bool KRFillStyleInputController::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::RangeOfSlider || question == KROwnerQuestion::ValueForSlider ||
           question == KROwnerQuestion::ValidateMenu || KRInputController::answers(question);
}

VQBoundingRange KRFillStyleInputController::rangeOfSliderFor(KRNumberInputController& input) {
    if (&input == textureWeight_.get()) return VQBoundingRange{0, 1, false, true};
    if (&input == textureGrain_.get()) {
        // The upper end grows with the value, so that a large typed grain still lies inside the
        // range: 5 gives 1.5 to 20, 30 gives 1.5 to 60. An empty, infinite, zero or negative value
        // gets the plain range.
        std::optional<double> v = input.number();
        if (!v || !std::isfinite(*v) || *v <= 0) return VQBoundingRange{1.5, 20, false, true};
        return VQBoundingRange{1.5, std::max(20.0, 2 * *v), false, true};
    }
    return VQBoundingRange{0, 0, false, true};
}

double KRFillStyleInputController::valueForSliderForRangeProposedValue(KRNumberInputController& input,
                                                                      const VQBoundingRange&, double v) {
    // Weights move in steps of 0.05: 0.37 / 0.05 is 7.4, rounded to 7, which gives 0.35.
    if (&input == textureWeight_.get()) return std::round(v / 0.05) * 0.05;
    // Grain moves in quarters below 8 and in whole numbers from there: 3.3 becomes 3.25 and 8.6
    // becomes 9.
    if (&input == textureGrain_.get()) return v < 8 ? std::round(v / 0.25) * 0.25 : std::round(v);
    return v;
}

void KRFillStyleInputController::validateMenuForInputTagWasSelected(platform::ActionSender* sender,
                                                                    KRMenuInputController& input, int32_t previousTag) {
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::ValidateMenu))
        o->validateMenuForInputTagWasSelected(sender, input, previousTag);
    else
        KRFloatingAlert::removeAlert();
}
