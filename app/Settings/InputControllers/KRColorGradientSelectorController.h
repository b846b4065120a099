#pragma once
// One gradient setting: a type menu (the presets 1 and 2, "2 Colors" 1000,
// "3 Colors" 1001), the two colours of the two-colour gradient, the three
// colours of the three-colour gradient and where the middle one sits.
// `gradient` makes the gradient of the current choice and keeps it until a
// change reaches the input.
//
// Saved as {"Type", "First Color", "Second Color", "First of Three",
// "Second of Three", "Third of Three", "Location of Middle"}.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/Settings/InputControllers/KRColorGradient.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace platform {
class Menu;
}  // namespace platform

class KRColorGradientSelectorController : public KRInputController {
public:
    using Ptr = std::shared_ptr<KRColorGradientSelectorController>;
    static constexpr int32_t kPresetDark = 1;
    static constexpr int32_t kPresetBlue = 2;
    static constexpr int32_t kTwoColors = 1000;
    static constexpr int32_t kThreeColors = 1001;

    // initForCommandLine.
    KRColorGradientSelectorController();
    std::string className() const override { return "KRColorGradientSelectorController"; }
    void finishConnections() override;

    // The gradient of the current choice, or none; the same object until a change.
    KRColorGradient::Ptr gradient();
    // The preset of tag 1 or 2; none for any other tag.
    static KRColorGradient::Ptr gradientNumber(int32_t tag);
    // The type menu every gradient input shares.
    static KRMenuDescription sharedMenuDescription();
    // The name of the menu picture of a preset tag ("Gradient Preset %d"); empty for other tags.
    static std::string presetImageName(int32_t tag);
    // What the preset picture of the tag draws (52 x 14 points, the gradient
    // left to right in a 1-point frame, black or, in the dark appearance,
    // white); none for a tag without a preset.
    static VQDrawingGroup::Ptr presetImageDrawing(int32_t tag, bool darkMode);
    // Every item whose tag has a preset picture shows it, with an empty title.
    static void substituteItemsInMenu(platform::Menu& menu);

    KRMenuInputController& gradientType() { return *type_; }
    KRColorSelectorController& firstColor() { return *first_; }
    KRColorSelectorController& secondColor() { return *second_; }
    KRColorSelectorController& firstOfThreeColor() { return *firstOfThree_; }
    KRColorSelectorController& secondOfThreeColor() { return *secondOfThree_; }
    KRColorSelectorController& thirdOfThreeColor() { return *thirdOfThree_; }
    KRNumberInputController& locationOfMiddleColor() { return *location_; }

    // Changes and saving.
    void entryChanged(KRDependencyBase*) override {}
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    // Told after each change of the gradient (a sub-input's, an undo, a restore): the line that shows its stops.
    void setChangeObserver(std::function<void()> observer) { observer_ = std::move(observer); }
    // Only the two-colour pair converts; the three colours keep their spaces.
    void setAllColorsToCMYK() override;
    void setAllColorsToRGB() override;
    void setAllColorsToGrayscale() override;

    // The location field's slider: 0 to 1 in steps of 0.02.
    bool answers(KROwnerQuestion question) const override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController&) override { return VQBoundingRange{0, 1, false, true}; }
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

    // User interface.
    // The mini panel's gradient controls: the type pop-up (with the preset
    // pictures) and its tabs, the five colour swatches in field order and the
    // middle location's field. All none detaches them.
    void connectMiniGradient(const std::shared_ptr<platform::PopUpButton>& menu,
                             const std::shared_ptr<platform::TabView>& tabView,
                             const std::array<std::shared_ptr<KRColorSelectorView>, 5>& swatches,
                             const std::shared_ptr<platform::TextField>& switchForThree);
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    bool hasConnectedUI() const override;

private:
    KRColorGradient::Ptr makeGradient();

    std::shared_ptr<KRMenuInputController> type_;
    std::shared_ptr<KRColorSelectorController> first_, second_;
    std::shared_ptr<KRColorSelectorController> firstOfThree_, secondOfThree_, thirdOfThree_;
    std::shared_ptr<KRNumberInputController> location_;
    KRColorGradient::Ptr cachedResult_;
    std::function<void()> observer_;
};
