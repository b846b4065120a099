#pragma once
// The icon of the draggable file panel: the file's image fitted into the
// view, and the drag that takes the file out of the program (Finder, mail,
// another program's window). It keeps the file, and the (temporary) folder
// that holds it, alive while the panel exists.
#include <memory>

#include "platform/UI/Dragging.h"
#include "platform/UI/View.h"

class VQContainerFileName;
class VQContainerFolder;

class VQDraggableFileView : public platform::View, public platform::DraggingSource {
public:
    // The pasteboard types the drag offers.
    static constexpr const char* kFileNamesType = "NSFilenamesPboardType";
    static constexpr const char* kURLType = "NSURLPboardType";

    void setFolder(std::shared_ptr<VQContainerFolder> folder) { folder_ = std::move(folder); }
    void setFile(std::shared_ptr<VQContainerFileName> file) { file_ = std::move(file); }
    const std::shared_ptr<VQContainerFolder>& folder() const { return folder_; }
    const std::shared_ptr<VQContainerFileName>& file() const { return file_; }
    // The image is drawn once into one that fits the frame (aspect kept).
    void setImage(const std::shared_ptr<platform::BitmapImage>& image);
    const std::shared_ptr<platform::BitmapImage>& imageToDraw() const { return imageToDraw_; }
    // Where the fitted image lies in the view: centred on whole points.
    platform::GraphicsRect imageRect() const;

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    // Drags the file (its names and URL) with the image under the pointer.
    void mouseDown(const platform::Event& event) override;
    unsigned draggingSourceOperationMaskForLocal(bool local) override { return platform::DragOperation::kCopy; }

private:
    std::shared_ptr<VQContainerFolder> folder_;
    std::shared_ptr<VQContainerFileName> file_;
    std::shared_ptr<platform::BitmapImage> imageToDraw_;
    // The fitted image's size in points.
    double imageWidth_ = 0, imageHeight_ = 0;
};
