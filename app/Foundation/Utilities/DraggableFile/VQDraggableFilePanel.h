#pragma once
// A small panel that shows a file's icon, name and size and lets the user
// drag the file out of the program (the document shared as a zip archive,
// say). A press on the icon starts the drag at once, even as the panel's
// first click.
#include <memory>

#include "platform/UI/View.h"

namespace platform {
class BitmapImage;
}  // namespace platform

class VQContainerFileName;
class VQContainerFolder;
class VQDraggableFileController;

class VQDraggableFilePanel : public platform::Window {
public:
    VQDraggableFilePanel() { setFloatingPanel(true); }
    // A new panel filled with the file (the folder is kept alive with it);
    // the caller brings it to the front.
    static std::shared_ptr<VQDraggableFilePanel> openWindowForFolder(std::shared_ptr<VQContainerFolder> folder,
                                                                     std::shared_ptr<VQContainerFileName> file,
                                                                     const std::shared_ptr<platform::BitmapImage>& image);

    // The view that receives presses directly (not owned: a subview).
    platform::View* clickOn() const { return clickOn_; }
    void setClickOn(platform::View* view) { clickOn_ = view; }
    void sendEvent(const platform::Event& event) override;
    VQDraggableFileController* controller() const { return controller_.get(); }

private:
    platform::View* clickOn_ = nullptr;
    // The owner of the interface; it holds the panel only through this.
    std::shared_ptr<VQDraggableFileController> controller_;
};
