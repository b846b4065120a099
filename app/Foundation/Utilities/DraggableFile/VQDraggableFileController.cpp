/*
 * Builds a 260 by 120 panel in code, with the icon view on the left and two text fields to its
 * right, and later fills them from a file and its image. loadInterface has to run before
 * fillWithFolderFileImage, which returns at once while there is no view. The controller keeps only
 * a weak pointer to the panel, so the caller must hold on to the returned one.
 */
#include "app/Foundation/Utilities/DraggableFile/VQDraggableFileController.h"

#include <filesystem>
#include <optional>

#include "app/Foundation/Utilities/DraggableFile/VQDraggableFilePanel.h"
#include "app/Foundation/Utilities/DraggableFile/VQDraggableFileView.h"
#include "platform/Files/SizeOnDisk.h"
#include "platform/UI/TextField.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

VQDraggableFileController::VQDraggableFileController() = default;

std::shared_ptr<VQDraggableFilePanel> VQDraggableFileController::loadInterface() {
    auto panel = std::make_shared<VQDraggableFilePanel>();
    panel_ = panel;
    panel->setFrame({0, 0, 260, 120});
    auto content = std::make_shared<platform::View>();
    panel->setContentView(content);
    view_ = std::make_shared<VQDraggableFileView>();
    view_->setFrame({20, 20, 80, 80});
    fileNameField_ = std::make_shared<platform::TextField>();
    fileNameField_->setFrame({110, 62, 140, 20});
    sizeField_ = std::make_shared<platform::TextField>();
    sizeField_->setFrame({110, 38, 140, 20});
    for (const auto& v : {std::static_pointer_cast<platform::View>(view_),
                          std::static_pointer_cast<platform::View>(fileNameField_),
                          std::static_pointer_cast<platform::View>(sizeField_)})
        content->addSubview(v);
    panel->setClickOn(view_.get());
    return panel;
}

void VQDraggableFileController::fillWithFolderFileImage(std::shared_ptr<VQContainerFolder> folder,
                                                        std::shared_ptr<VQContainerFileName> file,
                                                        const std::shared_ptr<platform::BitmapImage>& image) {
    // The text fields are created together with the view, so this one test covers all three.
    if (!view_) return;
    view_->setFolder(std::move(folder));
    // The image is scaled to the view's current frame, so the frame must be set before this call.
    view_->setImage(image);
    // The name is read here because the next line moves the file pointer away. With no file the
    // path is empty and both fields are cleared.
    const std::filesystem::path path = file ? file->fileName() : std::string();
    view_->setFile(std::move(file));
    fileNameField_->setStringValue(path.filename().string());
    const std::optional<int64_t> size = path.empty() ? std::nullopt : platform::sizeOnDisk(path.string());
    sizeField_->setStringValue(size ? VQNumberFormatter::sizeString(*size) : std::string());
}
