// The points' click options, shown in the popover of the row's indicator:
// write the clicked row into a variable, and toggle it in a text set under
// a label column. The controls carry fixed tags (100 to 104).
#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Graphs/Commands/Shared/KRClickOptionRows.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorMenu.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"

namespace {

// With these sizes the view is 2·10 + 170 + 170 = 360 wide and 3·24 + 2·10 = 92 high, so a further
// row of controls needs a larger factor in the frame height as well as in the row formula below.
constexpr double kOptionRowHeight = 24, kBoxWidth = 170, kPopUpWidth = 170, kMargin = 10;

}  // namespace

void KRPointsCommand::loadViewForClickOptions() {
    // Each controller is connected to one set of controls at a time here, so those of an earlier
    // view are disconnected before new ones are made.
    if (clickOptionsView_) disconnectViewForClickOptions();
    auto view = std::make_shared<platform::View>();
    view->setFrameSize(2 * kMargin + kBoxWidth + kPopUpWidth, 3 * kOptionRowHeight + 2 * kMargin);
    auto place = [&view](const std::shared_ptr<platform::Control>& control, int tag, double x, int row) {
        control->setTag(tag);
        // Row 0 gets the largest y, 10 + 24·2 = 58, and row 2 gets 10. The width follows from x
        // alone: a control at the left margin is as wide as a box, any other as wide as a menu.
        // The 4 taken off the height leave a gap between rows.
        control->setFrame({x, kMargin + kOptionRowHeight * (2 - row), x == kMargin ? kBoxWidth : kPopUpWidth, kOptionRowHeight - 4});
        view->addSubview(control);
    };
    auto option = KRClickOptionBox("Overwrite variable with row", 100, {});
    auto variable = std::make_shared<KRVariableSelectorMenu>();
    auto set = KRClickOptionBox("Toggle row in text set", 102, {});
    auto setVariable = std::make_shared<KRVariableSelectorMenu>();
    auto label = std::make_shared<KRColumnSelectorMenu>();
    place(option, 100, kMargin, 0);
    place(variable, 101, kMargin + kBoxWidth, 0);
    place(set, 102, kMargin, 1);
    place(setVariable, 103, kMargin + kBoxWidth, 1);
    place(label, 104, kMargin + kBoxWidth, 2);
    clickOption_->connectButton(option);
    overwriteVariable_->connectSelectionMenu(variable);
    clickOptionSet_->connectButton(set);
    overwriteSetVariable_->connectSelectionMenu(setVariable);
    overwriteSetVariableLabel_->connectPopUpMenu(label);
    clickOptionsView_ = std::move(view);
    // The menus are new, so the document is asked to fill out-of-date ones only after they are
    // connected and the view is stored. Without a document this step is left out.
    if (KRDocumentLink* doc = document()) doc->updateAllOutOfDateMenus();
}

void KRPointsCommand::disconnectViewForClickOptions() {
    // The view doubles as the sign that the controllers are connected, so a second call does
    // nothing. It is released last, after the five controllers have let go of its controls.
    if (!clickOptionsView_) return;
    clickOption_->disconnectUI();
    overwriteVariable_->disconnectUI();
    clickOptionSet_->disconnectUI();
    overwriteSetVariable_->disconnectUI();
    overwriteSetVariableLabel_->disconnectUI();
    clickOptionsView_.reset();
}

