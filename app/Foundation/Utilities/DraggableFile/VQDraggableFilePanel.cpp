/*
 * Opens the filled panel and routes mouse presses on its icon. The controller builds and fills the
 * panel first and is then handed to it, so both live until the panel is released.
 */
#include "app/Foundation/Utilities/DraggableFile/VQDraggableFilePanel.h"

#include "app/Foundation/Utilities/DraggableFile/VQDraggableFileController.h"
#include "platform/UI/Event.h"

std::shared_ptr<VQDraggableFilePanel> VQDraggableFilePanel::openWindowForFolder(
    std::shared_ptr<VQContainerFolder> folder, std::shared_ptr<VQContainerFileName> file,
    const std::shared_ptr<platform::BitmapImage>& image) {
    auto controller = std::make_shared<VQDraggableFileController>();
    std::shared_ptr<VQDraggableFilePanel> panel = controller->loadInterface();
    controller->fillWithFolderFileImage(std::move(folder), std::move(file), image);
    panel->controller_ = std::move(controller);
    return panel;
}

void VQDraggableFilePanel::sendEvent(const platform::Event& event) {
    // Only a press whose deepest hit view is clickOn_ bypasses the window's own handling; other
    // events take the usual route.
    if (event.type == platform::EventType::LeftMouseDown && clickOn_ && contentView() &&
        contentView()->hitTest(event.locationInWindow) == clickOn_) {
        clickOn_->mouseDown(event);
        return;
    }
    platform::Window::sendEvent(event);
}
