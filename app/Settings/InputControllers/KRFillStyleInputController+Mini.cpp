// The fill setting's controls in the mini panel: the type with a tab per
// type, the solid colour, the pattern's and the gradient's controls.
#include "app/Settings/InputControllers/KRColorSelectorView.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "platform/UI/PlacedSubview.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TabView.h"
#include "platform/UI/TextField.h"

namespace {
constexpr double kMiniWidth = 220, kMiniHeight = 60;
}  // namespace

// Builds the mini controls inside the placement and connects the sub-settings to them, or takes
// everything down when the placement is null. The set is gathered in a local value and becomes
// mini_ only at the end, so mini_ is either empty or complete.
void KRFillStyleInputController::connectToMini(const std::shared_ptr<platform::View>& placement) {
    if (!placement) {
        if (!mini_) return;
        if (mini_->view) mini_->view->removeFromSuperview();
        // Each connection made in the second half is undone here. A control added there needs its
        // counterpart in this branch, or its setting stays tied to a view that has left the panel.
        type_->connectToMini(nullptr);
        type_->connectToMiniTab(nullptr);
        fillColor_->connectToMini(nullptr);
        patternSelector_->connectMiniBackgroundForegroundLineWidthPatternType(nullptr, nullptr, nullptr, nullptr);
        gradientSelector_->connectMiniGradient(nullptr, nullptr, {}, nullptr);
        mini_.reset();
        return;
    }
    // A second placement replaces the first: the old set is disconnected before new controls are
    // made.
    if (mini_) connectToMini(nullptr);
    MiniControls c;
    c.view = std::make_shared<platform::View>();
    c.view->setFrame({0, 0, kMiniWidth, kMiniHeight});
    c.typeMenu = platform::addPlacedSubview<platform::PopUpButton>(*c.view, {0, 36, 100, 22});
    type_->copyMenuItemsInto(*c.typeMenu->menu());
    c.tabView = platform::addPlacedSubview<platform::TabView>(*c.view, {104, 0, kMiniWidth - 104, kMiniHeight});
    // One tab for each menu item, so the type's items must be copied into the menu first. Five
    // items give the tabs "0" to "4".
    for (int i = 0; i < c.typeMenu->numberOfItems(); ++i) c.tabView->addTab(std::to_string(i));
    c.solidColor = platform::addPlacedSubview<KRColorSelectorView>(*c.tabView, {0, 20, 40, 20});
    c.patternBackground = platform::addPlacedSubview<KRColorSelectorView>(*c.tabView, {0, 20, 30, 20});
    c.patternForeground = platform::addPlacedSubview<KRColorSelectorView>(*c.tabView, {34, 20, 30, 20});
    c.patternLineWidth = platform::addPlacedSubview<platform::TextField>(*c.tabView, {68, 20, 40, 20});
    c.patternType = platform::addPlacedSubview<platform::PopUpButton>(*c.tabView, {0, 0, 80, 20});
    c.gradientMenu = platform::addPlacedSubview<platform::PopUpButton>(*c.tabView, {0, 38, 80, 20});
    c.gradientTabView = platform::addPlacedSubview<platform::TabView>(*c.tabView, {0, 0, kMiniWidth - 104, 36});
    // The loop variable is a reference, so each new swatch is stored in the array that
    // connectMiniGradient receives below.
    for (auto& swatch : c.gradientSwatches) swatch = platform::addPlacedSubview<KRColorSelectorView>(*c.gradientTabView, {0, 0, 30, 20});
    c.gradientSwitchForThree = platform::addPlacedSubview<platform::TextField>(*c.gradientTabView, {0, 0, 40, 20});
    placement->addSubview(c.view);

    type_->connectToMini(c.typeMenu);
    type_->connectToMiniTab(c.tabView);
    fillColor_->connectToMini(c.solidColor);
    patternSelector_->connectMiniBackgroundForegroundLineWidthPatternType(c.patternBackground, c.patternForeground,
                                                                          c.patternLineWidth, c.patternType);
    gradientSelector_->connectMiniGradient(c.gradientMenu, c.gradientTabView, c.gradientSwatches,
                                           c.gradientSwitchForThree);
    // Moved last, as the connections above still read the controls from c.
    mini_ = std::move(c);
}
