/*
 * Shows the merge model's picture in the sheet and passes pointer events, menu choices and the
 * buttons on to the model. Drawing and dragging first size the picture's view to the sheet,
 * because the conversion of pointer positions relies on that frame. refresh derives the Merge
 * button and the message from the model's connections.
 */
#include "app/Windows/DataSheets/KRColumnMergeSheet.h"

#include "app/Model/DataTable/Paste/KRColumnMergeController.h"
#include "platform/UI/Application.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"

namespace {
constexpr double kColumnsWidth = 560, kColumnsHeight = 380;
}  // namespace

KRColumnMergeSheet::KRColumnMergeSheet(KRColumnMergeController& model)
    : KRDataSheet("Merge into Columns", kColumnsWidth, kColumnsHeight), model_(model) {
    // The gear menu's choices, under a first item that names them.
    std::vector<std::pair<std::string, int>> items{{"Connections", 0}};
    const std::shared_ptr<platform::Menu> gear = model_.gearMenuFor();
    // Separators are skipped and get no tag, so tags stay one ahead of positions in actions_. An
    // item, a separator and another item give tags 1 and 2, with actions at 0 and 1.
    for (const auto& item : gear->items()) {
        if (!item || item->isSeparator()) continue;
        actions_.push_back(item->action());
        items.emplace_back(item->title(), int(actions_.size()));
    }
    connections_ = addPopUp(items, {16, 12, 240, 26});
    // The help article about appending to existing columns.
    help_ = addButton("?", "help:", {266, 12, 28, 28});
    addButton("Cancel", "cancel:", {kColumnsWidth - 208, 12, 92, 28});
    mergeButton_ = addButton("Merge", "confirm:", {kColumnsWidth - 108, 12, 92, 28});
}

bool KRColumnMergeSheet::modelIsOpen() const { return model_.isOpen(); }

void KRColumnMergeSheet::cancel() { model_.cancelMergeAction(); }

void KRColumnMergeSheet::confirm() {
    // Checked here as well as in refresh, so a confirm that does not come from the button cannot
    // merge without connections.
    if (model_.connections().empty()) {
        platform::Application::beep();
        return;
    }
    model_.mergeAction();
}

void KRColumnMergeSheet::controlChanged(platform::ActionSender& sender) {
    if (&sender == help_.get()) return model_.helpMergeAction();
    if (&sender != connections_.get()) return;
    const int tag = connections_->selectedTag();
    // Going back to the heading makes the pop-up work as a menu of commands. The tag has to be
    // read before this, since the heading's own tag is 0.
    connections_->selectItemAtIndex(0);
    // Tag 0 is the heading and runs nothing.
    if (tag < 1 || size_t(tag) > actions_.size()) return;
    const std::string& action = actions_[size_t(tag - 1)];
    // This choice is checked beforehand so that the sheet can give the reason for refusing it.
    if (action == "connectOneToOne:" && !model_.canConnectOneToOne()) {
        platform::Application::beep();
        showMessage("Connecting by order needs as many inputs as columns", true);
        return;
    }
    model_.performAction(action, sender);
}

void KRColumnMergeSheet::refresh() {
    const bool connected = !model_.connections().empty();
    mergeButton_->setEnabled(connected);
    if (!connected) showMessage("No input is connected: drag from an input's knob to a column", true);
    else showMessage(std::to_string(model_.connections().size()) + " of " + std::to_string(model_.inputCount()) +
                         " inputs connected",
                     false);
}

void KRColumnMergeSheet::spanSheet() { model_.graphicView().setFrameSize({kColumnsWidth, kColumnsHeight}); }

void KRColumnMergeSheet::drawContent(platform::GraphicsContext& context) {
    // The frame is set again before each use, so a change of it in between does no harm.
    spanSheet();
    model_.graphicView().drawRect(context, VQRect{0, 0, kColumnsWidth, kColumnsHeight});
}

void KRColumnMergeSheet::pressInContent(const platform::Event& event) {
    spanSheet();
    model_.beginConnectionDrag(pictureLocation(event));
}

void KRColumnMergeSheet::dragInContent(const platform::Event& event) {
    spanSheet();
    model_.continueConnectionDrag(pictureLocation(event));
}

void KRColumnMergeSheet::releaseInContent(const platform::Event& event) {
    spanSheet();
    // The model gets no position on release; it ends the drag with what the earlier steps gave it.
    model_.endConnectionDrag();
}

_Point2D KRColumnMergeSheet::pictureLocation(const platform::Event& event) {
    // The window position can be passed straight on because the view's frame covers the sheet.
    return model_.graphicView().locationInGraphic({event.locationInWindow.x, event.locationInWindow.y});
}
