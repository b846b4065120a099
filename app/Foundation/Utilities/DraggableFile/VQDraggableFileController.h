#pragma once
// Builds the "Draggable File" panel (the icon to drag, the file's name and
// its size on disk) and fills it.
#include <memory>

namespace platform {
class BitmapImage;
class TextField;
}  // namespace platform

class VQContainerFileName;
class VQContainerFolder;
class VQDraggableFilePanel;
class VQDraggableFileView;

class VQDraggableFileController {
public:
    VQDraggableFileController();
    // The panel and its views, made as the interface file lays them out;
    // the panel is the caller's (it owns its controller).
    std::shared_ptr<VQDraggableFilePanel> loadInterface();
    void fillWithFolderFileImage(std::shared_ptr<VQContainerFolder> folder, std::shared_ptr<VQContainerFileName> file,
                                 const std::shared_ptr<platform::BitmapImage>& image);

    std::shared_ptr<VQDraggableFilePanel> panel() const { return panel_.lock(); }
    const std::shared_ptr<VQDraggableFileView>& view() const { return view_; }
    const std::shared_ptr<platform::TextField>& fileNameField() const { return fileNameField_; }
    const std::shared_ptr<platform::TextField>& sizeField() const { return sizeField_; }

private:
    std::weak_ptr<VQDraggableFilePanel> panel_;
    std::shared_ptr<VQDraggableFileView> view_;
    std::shared_ptr<platform::TextField> fileNameField_, sizeField_;
};
