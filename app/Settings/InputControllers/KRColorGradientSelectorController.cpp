/*
 * Combines a kind menu, five colour inputs and a middle location into one gradient setting.
 * finishConnections gives the inputs their menu, colours and names, and the kind then decides
 * which of them makeGradient reads. The gradient is made at the first request and kept until a
 * change or a restored value drops it, after which the observer is told. Presets have fixed
 * gradients, which also supply the pictures that stand in for their menu titles.
 */
#include "app/Settings/InputControllers/KRColorGradientSelectorController.h"

#include <cmath>
#include <set>

#include "app/Settings/InputControllers/KRMenuPictures.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Quartz/VQDrawingGradient.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRColorGradientSelectorController::KRColorGradientSelectorController()
    : type_(std::make_shared<KRMenuInputController>(kPresetDark)),
      first_(std::make_shared<KRColorSelectorController>(VQColor::grey(0))),
      second_(std::make_shared<KRColorSelectorController>(VQColor::grey(1))),
      firstOfThree_(std::make_shared<KRColorSelectorController>(VQColor::grey(0))),
      secondOfThree_(std::make_shared<KRColorSelectorController>(VQColor::grey(0.5))),
      thirdOfThree_(std::make_shared<KRColorSelectorController>(VQColor::grey(1))),
      location_(std::make_shared<KRNumberInputController>("0.5")) {}

KRMenuDescription KRColorGradientSelectorController::sharedMenuDescription() {
    // The two presets have empty titles because substituteItemsInMenu gives them pictures.
    static const KRMenuDescription description = KRMenuOf({{std::string(), kPresetDark},
                                 {std::string(), kPresetBlue},
                                 KRMenuEntry::separator(),
                                 {std::string("2 Colors"), kTwoColors},
                                 {std::string("3 Colors"), kThreeColors}});
    return description;
}

void KRColorGradientSelectorController::finishConnections() {
    type_->setSharedMenuDescription(sharedMenuDescription());
    connectWithName(type_, std::string("Type"));
    // The colours connected with their specified colours; a restored list replaces them.
    const std::pair<std::shared_ptr<KRColorSelectorController>, VQColor> colours[] = {
        {first_, VQColor::rgb(1, 1, 1, 0.36)},       {second_, VQColor::rgb(0, 166 / 255.0, 1, 0.36)},
        {firstOfThree_, VQColor::rgb(0, 0, 1, 0.8)}, {secondOfThree_, VQColor::rgb(1, 1, 1, 0)},
        {thirdOfThree_, VQColor::rgb(1, 0, 0, 0.8)}};
    const char* names[] = {"First Color", "Second Color", "First of Three", "Second of Three", "Third of Three"};
    for (size_t k = 0; k < 5; ++k) {
        colours[k].first->initialColorPicker(colours[k].second);
        connectWithName(colours[k].first, std::string(names[k]));
    }
    connectWithName(location_, std::string("Location of Middle"));
    // Has an effect here just when the kind already has its pop-up; moveUIFrom repeats the step
    // for a pop-up taken over later.
    if (const auto& popUp = type_->popUpMenu(); popUp && popUp->menu()) substituteItemsInMenu(*popUp->menu());
}

// ---- The gradient -------------------------------------------------------------------

KRColorGradient::Ptr KRColorGradientSelectorController::gradientNumber(int32_t tag) {
    // A null result also serves as the test for "not a preset", on which presetImageName and
    // through it the menu substitution rely.
    if (tag != kPresetDark && tag != kPresetBlue) return nullptr;
    const double g = tag == kPresetDark ? 1 : 0;
    auto list = VQDoubleArrayContainer::createArrayOfSizeMN(5, 2);
    if (!list) return nullptr;
    // Two columns of five: location, red, green, blue, alpha. Both presets start at black with
    // alpha 0.85; with g = 1 the end is transparent white, with g = 0 transparent blue.
    const double values[10] = {0, 0, 0, 0, 0.85, 1, g, g, 1, 0};
    for (uint64_t i = 0; i < 10; ++i) list->setValueAtIndex(values[i], i);
    return KRColorGradient::createGradient(list, "NSCalibratedRGBColorSpace");
}

KRColorGradient::Ptr KRColorGradientSelectorController::makeGradient() {
    const int32_t tag = type_->whichTagSelected();
    // An input without a colour counts as fully transparent black, so a gradient can still be
    // made.
    auto colourOf = [](KRColorSelectorController& input) { return input.color().value_or(VQColor::grey(0, 0)); };
    if (tag == kTwoColors) return KRColorGradient::createFrom(colourOf(*first_), colourOf(*second_));
    if (tag != kThreeColors) return gradientNumber(tag);
    std::optional<double> number = location_->number();
    double t = number ? *number : 0;
    // Must come before the comparisons, since a NaN fails both and would be stored as the middle
    // location.
    if (std::isnan(t)) t = 0.5;
    // At either end the middle colour takes the place of the end colour, leaving two stops: a
    // location of 0, or none at all, runs from the second colour to the third, and 1 from the
    // first to the second. A location of 0.3 gives stops at 0, 0.3 and 1.
    if (t <= 0) return KRColorGradient::createFrom(colourOf(*secondOfThree_), colourOf(*thirdOfThree_));
    if (t >= 1) return KRColorGradient::createFrom(colourOf(*firstOfThree_), colourOf(*secondOfThree_));
    return KRColorGradient::createFromMiddleAtTo(colourOf(*firstOfThree_), colourOf(*secondOfThree_), t,
                                                 colourOf(*thirdOfThree_));
}

KRColorGradient::Ptr KRColorGradientSelectorController::gradient() {
    // A null result is not remembered, so the next call tries again. Callers share the immutable
    // result, and one they still hold stays valid after the cache is dropped.
    if (!cachedResult_) cachedResult_ = makeGradient();
    return cachedResult_;
}

// ---- Preset pictures ----------------------------------------------------------------

std::string KRColorGradientSelectorController::presetImageName(int32_t tag) {
    return gradientNumber(tag) ? "Gradient Preset " + std::to_string(tag) : std::string();
}

VQDrawingGroup::Ptr KRColorGradientSelectorController::presetImageDrawing(int32_t tag, bool darkMode) {
    KRColorGradient::Ptr preset = gradientNumber(tag);
    if (!preset) return nullptr;
    // The axis runs along the full width of 52, so location 0 is at the left edge and 1 at the
    // right. The list needs no null test, as createGradient lets none without a list through.
    auto leaf = VQDrawingGradient::createWithColors(preset->gradientArray()->doubleArray(), preset->colorSpaceName(),
                                                    _Point2D{0, 0}, _Point2D{52, 0}, VQRect{0, 0, 52, 14});
    // Inset by half a unit so that the line of width 1 stays within the picture: its outer edges
    // fall at 0 and 52, and at 0 and 14.
    auto frame = VQDrawingPathRectangle::createWithRect(VQRect{0.5, 0.5, 51, 13});
    if (!leaf || !frame) return nullptr;
    frame->setCurveStyle(VQDrawingStyleCurve::createWithColor(darkMode ? VQColor::grey(0.9) : VQColor::grey(0), 1));
    auto group = VQDrawingGroup::createWithCapacity(2);
    group->addObject(leaf);
    group->addObject(frame);
    return group;
}

void KRColorGradientSelectorController::substituteItemsInMenu(platform::Menu& menu) {
    for (const auto& item : menu.items()) {
        if (!item) continue;
        const auto tag = static_cast<int32_t>(item->tag());
        std::string name = presetImageName(tag);
        // Items whose tag is no preset, such as the two kinds with chosen colours, keep their
        // titles.
        if (name.empty()) continue;
        // Drawn once for the process; the display draws it by its name.
        static std::set<int32_t> added;
        // insert reports true just the first time a tag is seen, so the light and dark drawings
        // are made once, while the name is set on the items of every menu passed in. Going over
        // the same menu again gives the same result.
        if (added.insert(tag).second)
            KRAddMenuPicture(name, 52, 14, presetImageDrawing(tag, false), presetImageDrawing(tag, true));
        item->setImageName(name);
        item->setTitle(std::string());
    }
}

// ---- Changes and saving -------------------------------------------------------------

void KRColorGradientSelectorController::entryChangedAlreadySentFor(KRDependencyBase* supplier,
                                                                   KRVisitedSet& visited) {
    // Dropped before the base class handles the change, so that a request for the gradient made
    // meanwhile does not get the old one. The observer comes last, when the base class is done.
    cachedResult_.reset();
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
    if (observer_) observer_();
}

void KRColorGradientSelectorController::setFromPropertyList(const platform::PropertyList& value) {
    // A value that is not a dictionary changes nothing: the cache stays and the observer is not
    // told.
    if (!value.isDictionary()) return;
    cachedResult_.reset();
    KRInputController::setFromPropertyList(value);
    if (observer_) observer_();
}

void KRColorGradientSelectorController::setAllColorsToCMYK() {
    first_->setAllColorsToCMYK();
    second_->setAllColorsToCMYK();
}

void KRColorGradientSelectorController::setAllColorsToRGB() {
    first_->setAllColorsToRGB();
    second_->setAllColorsToRGB();
}

void KRColorGradientSelectorController::setAllColorsToGrayscale() {
    first_->setAllColorsToGrayscale();
    second_->setAllColorsToGrayscale();
}

bool KRColorGradientSelectorController::answers(KROwnerQuestion question) const {
    // Claims the two slider questions for this owner; the second is answered by
    // valueForSliderForRangeProposedValue below.
    return question == KROwnerQuestion::RangeOfSlider || question == KROwnerQuestion::ValueForSlider ||
           KRInputController::answers(question);
}

double KRColorGradientSelectorController::valueForSliderForRangeProposedValue(KRNumberInputController&,
                                                                             const VQBoundingRange&, double v) {
    // Rounds to steps of 0.02: 0.333 * 50 = 16.65 becomes 17, which gives 0.34. The range is not
    // applied, so a value outside 0 to 1 is rounded but not limited.
    return std::round(v * 50) / 50;
}

// ---- User interface -----------------------------------------------------------------

void KRColorGradientSelectorController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRColorGradientSelectorController*>(other);
    // The cast also gives null for a null argument, so that case too is reported and leaves both
    // sides as they were.
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    type_->moveUIFrom(from->type_.get());
    first_->moveUIFrom(from->first_.get());
    second_->moveUIFrom(from->second_.get());
    firstOfThree_->moveUIFrom(from->firstOfThree_.get());
    secondOfThree_->moveUIFrom(from->secondOfThree_.get());
    thirdOfThree_->moveUIFrom(from->thirdOfThree_.get());
    location_->moveUIFrom(from->location_.get());
    // The pop-up that has just been taken over may still lack the preset pictures.
    if (const auto& popUp = type_->popUpMenu(); popUp && popUp->menu()) substituteItemsInMenu(*popUp->menu());
}

void KRColorGradientSelectorController::disconnectUI() {
    for (const auto& input : allObjects()) input->disconnectUI();
}

bool KRColorGradientSelectorController::hasConnectedUI() const {
    return type_->hasConnectedUI() || first_->hasConnectedUI() || second_->hasConnectedUI();
}

// ---- The mini panel -----------------------------------------------------------------

void KRColorGradientSelectorController::connectMiniGradient(
    const std::shared_ptr<platform::PopUpButton>& menu, const std::shared_ptr<platform::TabView>& tabView,
    const std::array<std::shared_ptr<KRColorSelectorView>, 5>& swatches,
    const std::shared_ptr<platform::TextField>& switchForThree) {
    if (menu) {
        // Copies the items into an empty pop-up alone, so connecting one that is already filled
        // does not double them. The pictures are set next, before the kind is connected to the
        // pop-up.
        if (menu->numberOfItems() == 0) type_->copyMenuItemsInto(*menu->menu());
        substituteItemsInMenu(*menu->menu());
    }
    type_->connectToMini(menu);
    type_->connectToMiniTab(tabView);
    const std::shared_ptr<KRColorSelectorController> colours[5] = {first_, second_, firstOfThree_, secondOfThree_,
                                                                    thirdOfThree_};
    // The swatches must come in this same order: the two-colour pair, then the three from left to
    // right.
    for (size_t i = 0; i < 5; ++i) colours[i]->connectToMini(swatches[i]);
    location_->connectToMiniField(switchForThree);
}
