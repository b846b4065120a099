// The click action of a command: the switch, the indicator in its row that
// shows while the action is on, and the popover with the kind's options.
#include <algorithm>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "platform/UI/Button.h"
#include "platform/UI/Popover.h"
#include "platform/UI/TextField.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// A report without text: something that should not happen did.
void bareReport() { VQMessageCenter::addMessage(std::nullopt); }
}  // namespace

void DataDrawingCommand::addClickIndicator(Row& row) {
    if (row.clickIndicator || !allowClickAction() || !row.inlined || !row.gear) return;
    // Left of the gear; the name gives up the room.
    const platform::GraphicsRect gear = row.gear->frame();
    auto indicator = std::make_shared<platform::Button>();
    indicator->setFrame({gear.x - 22, gear.y, 18, 18});
    indicator->setImageName("ClickAction");
    indicator->setBordered(false);
    indicator->setAutoresizingMask(row.gear->autoresizingMask());
    indicator->setTarget(this);
    indicator->setAction("showClickOptions:");
    indicator->setHidden(!includeClickAction_);
    if (row.nameField) {
        platform::GraphicsRect name = row.nameField->frame();
        name.width = std::max(0.0, name.width - 22);
        row.nameField->setFrame(name);
    }
    row.inlined->addSubview(indicator);
    row.clickIndicator = std::move(indicator);
}

void DataDrawingCommand::toggleClickAction() {
    includeClickAction_ = !includeClickAction_;
    platform::Button* indicator = row_ ? row_->clickIndicator.get() : nullptr;
    if (indicator) indicator->setHidden(!includeClickAction_);
    if (includeClickAction_) showClickOptions(indicator);
}

void DataDrawingCommand::loadViewForClickOptions() { bareReport(); }

void DataDrawingCommand::showClickOptions(platform::View* anchor) {
    // The indicator toggles the popover.
    if (clickOptionsPopover_) {
        closeClickOptions();
        return;
    }
    loadViewForClickOptions();
    std::shared_ptr<platform::View> view = viewForPopOver();
    if (!view) {
        bareReport();
        return;
    }
    auto popover = std::make_shared<platform::Popover>();
    popover->setContentView(std::move(view));
    popover->setAnimates(true);
    popover->setBehavior(platform::Popover::Behavior::SemiTransient);
    // However it closes (a click elsewhere, the indicator, the row going),
    // the kind lets go of the view and the popover goes with it.
    popover->setDidClose([this](platform::Popover&) {
        std::shared_ptr<platform::Popover> closing = std::move(clickOptionsPopover_);
        disconnectViewForClickOptions();
    });
    clickOptionsPopover_ = popover;
    popover->showRelativeToRect(anchor ? anchor->bounds() : platform::GraphicsRect{}, anchor,
                                platform::Popover::Edge::MinX);
}

void DataDrawingCommand::closeClickOptions() {
    if (std::shared_ptr<platform::Popover> popover = clickOptionsPopover_) popover->close();
}

std::shared_ptr<platform::View> DataDrawingCommand::clickOptionControl(int tag) const {
    const std::shared_ptr<platform::View> view = viewForPopOver();
    if (!view) return nullptr;
    for (const auto& v : view->subviews())
        if (auto* control = dynamic_cast<platform::Control*>(v.get()); control && control->tag() == tag) return v;
    return nullptr;
}
