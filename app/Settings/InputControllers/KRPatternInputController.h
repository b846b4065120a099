#pragma once
// One hatch-pattern setting: background and foreground colours, a line
// width (by default "pen", the graph's main line width) and the pattern tag
// of a menu of 20 items (tags 1 to 6, 11 to 16 and 21 to 26 in three rows
// parted by separators), whose items show the pattern's picture instead of
// a title.
//
// Saved as {"Background", "Foreground", "Line Width", "Pattern"}.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPattern.h"

namespace platform {
class PopUpButton;
}  // namespace platform

class KRPatternInputController : public KRInputController {
public:
    using Ptr = std::shared_ptr<KRPatternInputController>;

    // initForCommandLine.
    KRPatternInputController();
    std::string className() const override { return "KRPatternInputController"; }
    void finishConnections() override;

    // The pattern of the current settings.
    KRPattern::Ptr pattern();
    // "<direction> (fine), lw = <width>, bg = <colour or none>, fg = <colour>";
    // none for a tag whose direction digit is not 1 to 6.
    std::optional<std::string> patternDescription();
    // The direction symbol of a tag's last digit; none outside 1 to 6.
    static std::optional<std::string> directionSymbol(int64_t tag);

    KRColorSelectorController& background() { return *background_; }
    KRColorSelectorController& foreground() { return *foreground_; }
    KRNumberInputController& lineWidth() { return *lineWidth_; }
    KRMenuInputController& patternType() { return *patternType_; }

    // The picture of a tag's menu item ("Pattern%d"); empty for a tag
    // without one (not 1 to 6, 11 to 16 or 21 to 26).
    static std::string iconForTag(int64_t tag);
    // Every item but the separators loses its title and shows its tag's picture.
    static void createIconsFor(platform::PopUpButton* button);
    // Makes the button's menu the 20-item pattern menu.
    static void overwriteMenuContent(platform::PopUpButton* button);
    // The items of the pattern menu in order (separators with tag -1).
    static KRMenuDescription sharedMenuDescription();

    // The "pen" width follows the graph's main line width.
    void establishDependencyConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void removeSupplier(KRDependencyBase* node) override;
    void setDocument(KRDocumentLink* document) override;

    // The line-width slider: 0.25 to 4, in half points above 0.75.
    bool answers(KROwnerQuestion question) const override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController&) override { return VQBoundingRange{0.25, 4, false, true}; }
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

    // The colours of the background and the foreground convert.
    void setAllColorsToCMYK() override;
    void setAllColorsToRGB() override;
    void setAllColorsToGrayscale() override;

    // User interface.
    void connectMenuForegroundBackgroundLineWidth(const std::shared_ptr<platform::PopUpButton>& button,
                                                  const std::shared_ptr<KRColorWell>& foreground,
                                                  const std::shared_ptr<KRColorWell>& background,
                                                  const std::shared_ptr<platform::TextField>& field);
    // The mini panel's controls (the pop-up gets the pattern pictures); all none detaches them.
    void connectMiniBackgroundForegroundLineWidthPatternType(const std::shared_ptr<KRColorSelectorView>& background,
                                                             const std::shared_ptr<KRColorSelectorView>& foreground,
                                                             const std::shared_ptr<platform::TextField>& lineWidth,
                                                             const std::shared_ptr<platform::PopUpButton>& patternType);
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    bool hasConnectedUI() const override;

private:
    void bindPenWidth();

    std::shared_ptr<KRColorSelectorController> background_;
    std::shared_ptr<KRColorSelectorController> foreground_;
    std::shared_ptr<KRNumberInputController> lineWidth_;
    std::shared_ptr<KRMenuInputController> patternType_;
    KRNumberInputController* mainLineWidth_ = nullptr;
};
