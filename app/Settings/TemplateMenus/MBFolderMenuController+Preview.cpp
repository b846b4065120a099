// The preview panel of the folder menus: a highlighted document's stored
// picture, drawn as the program draws any drawing group, so that it is
// scaled and smoothed as a graph's bitmap is.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>

#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/OperationQueue/OperationQueue.h"
#include "platform/RunLoop/RunLoop.h"
#include "app/Settings/TemplateMenus/MBFolderMenuController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/MenuPreview.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Support/DataStorage/VQDataFile.h"

namespace {
namespace fs = std::filesystem;

constexpr int kHighInterpolation = 3;

std::string lowerExtension(const std::string& path) {
    std::string e = fs::path(path).extension().string();
    if (!e.empty()) e.erase(0, 1);
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

// A single-file document keeps its picture in its "QuickLook" block, a
// document package in "QuickLook/Preview.png".
std::optional<std::vector<uint8_t>> storedPicture(const std::string& path, const std::string& ext) {
    if (ext == "ambrls") {
        if (auto file = VQDataFile::openFileName(path))
            if (auto block = file->readDataBlock("QuickLook")) return block->bytes;
        return std::nullopt;
    }
    std::ifstream in(fs::path(path) / "QuickLook" / "Preview.png", std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// The pictures drawn for documents without one, by path: the file's time
// when it was drawn, the picture (none: none could be drawn) and whether
// it is being drawn. Main thread only.
struct DrawnPicture {
    fs::file_time_type time;
    std::optional<std::vector<uint8_t>> picture;
    bool drawing = false;
};

std::map<std::string, DrawnPicture>& drawnPictures() {
    static std::map<std::string, DrawnPicture> drawn;
    return drawn;
}

MBFolderMenuController::PictureDrawer& pictureDrawer() {
    static MBFolderMenuController::PictureDrawer drawer;
    return drawer;
}

// One document drawn at a time, never on the main thread; never destroyed,
// so that the program's end does not wait for a drawing.
platform::OperationQueue& drawingQueue() {
    static auto* queue = new platform::OperationQueue(1);
    return *queue;
}
}  // namespace

void MBFolderMenuController::setPictureDrawer(PictureDrawer drawer) { pictureDrawer() = std::move(drawer); }

void MBFolderMenuController::waitForDrawnPictures() {
    drawingQueue().waitUntilAllOperationsAreFinished();
    platform::RunLoop::main().drain();
}

void MBFolderMenuController::forgetDrawnPictures() {
    waitForDrawnPictures();
    drawnPictures().clear();
}

std::optional<std::vector<uint8_t>> MBFolderMenuController::drawnPicture(const std::string& path) {
    if (!pictureDrawer()) return std::nullopt;
    std::error_code ec;
    const fs::file_time_type time = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    auto found = drawnPictures().find(path);
    if (found != drawnPictures().end() && found->second.time == time) return found->second.picture;
    drawnPictures()[path] = DrawnPicture{time, std::nullopt, true};
    drawingQueue().addOperation([drawer = pictureDrawer(), path, time, alive = std::weak_ptr<int>(alive_), this] {
        std::optional<std::vector<uint8_t>> picture = drawer(path);
        platform::RunLoop::main().perform([path, time, alive, this, picture = std::move(picture)] {
            auto entry = drawnPictures().find(path);
            if (entry == drawnPictures().end() || entry->second.time != time) return;
            entry->second.picture = picture;
            entry->second.drawing = false;
            if (!alive.expired()) pictureDrawn(path);
        });
    });
    return std::nullopt;
}

bool MBFolderMenuController::pictureBeingDrawn(const std::string& path) {
    auto found = drawnPictures().find(path);
    return found != drawnPictures().end() && found->second.drawing;
}

void MBFolderMenuController::pictureDrawn(const std::string& path) {
    if (path != highlighted_ || !highlightedMenu_) return;
    auto entry = drawnPictures().find(path);
    if (entry == drawnPictures().end()) return;
    previewDrawing_ = false;
    if (!entry->second.picture) {
        // Nothing could be drawn: the placeholder goes as a missing picture's panel would.
        if (!showsEmptyPreview()) return closePreview();
        previewImage_.reset();
        if (previewShown_) platform::MenuPreview::shared().show(*highlightedMenu_, nullptr);
        return;
    }
    previewShown_ = true;
    previewImage_ = entry->second.picture;
    platform::MenuPreview::shared().show(*highlightedMenu_, drawPreview(*previewImage_));
}

void MBFolderMenuController::menuWillHighlightItem(platform::Menu& menu, platform::MenuItem* item) {
    highlighted_.clear();
    highlightedMenu_ = nullptr;
    previewDrawing_ = false;
    if (!item) return closePreview();
    auto path = pathForTag(item->tag());
    const std::string ext = path ? lowerExtension(*path) : std::string();
    if (ext != "ambrl" && ext != "vesk" && ext != "ambrls") {
        // Another item empties a panel that is shown; it opens none.
        previewImage_.reset();
        if (previewShown_) platform::MenuPreview::shared().show(menu, nullptr);
        return;
    }
    std::optional<std::vector<uint8_t>> picture = storedPicture(*path, ext);
    if (!picture && drawsMissingPictures()) picture = drawnPicture(*path);
    const bool drawing = !picture && drawsMissingPictures() && pictureBeingDrawn(*path);
    if (!picture && !drawing && !showsEmptyPreview()) closePreview();
    // A picture still being drawn replaces the placeholder once it is there,
    // while its document is highlighted; the menu does not wait for it.
    highlighted_ = *path;
    highlightedMenu_ = &menu;
    if (drawing) {
        previewShown_ = previewDrawing_ = true;
        previewImage_.reset();
        platform::MenuPreview::shared().show(menu, drawingPlaceholder());
        return;
    }
    if (!picture && !showsEmptyPreview()) return;
    previewShown_ = true;
    previewImage_ = std::move(picture);
    platform::MenuPreview::shared().show(menu, previewImage_ ? drawPreview(*previewImage_) : nullptr);
}

void MBFolderMenuController::closePreview() {
    highlighted_.clear();
    highlightedMenu_ = nullptr;
    previewDrawing_ = false;
    const bool shown = previewShown_;
    previewShown_ = false;
    previewImage_.reset();
    if (shown) platform::MenuPreview::shared().close();
}

std::shared_ptr<const platform::BitmapImage> MBFolderMenuController::drawPreview(const std::vector<uint8_t>& picture) {
    VQDrawingBitmap::Ptr bitmap = VQDrawingBitmap::createFromData(picture);
    if (!bitmap) return nullptr;
    bitmap->setInterpolation(kHighInterpolation);
    const platform::GraphicsSize size = platform::MenuPreview::kSize;
    MBGraphicView view(size.width, size.height);
    view.setGraphic(VQDrawingGroup::createWithDrawingObject(bitmap));
    auto context = platform::GraphicsContext::createBitmap(int(size.width), int(size.height), size.width, size.height);
    if (!context) return nullptr;
    context->setFillColor({1, 1, 1, 1});
    context->fillRect({0, 0, size.width, size.height});
    view.drawRect(*context, VQRect{0, 0, size.width, size.height});
    return context->bitmapImage();
}

std::shared_ptr<const platform::BitmapImage> MBFolderMenuController::drawingPlaceholder() {
    const platform::GraphicsSize size = platform::MenuPreview::kSize;
    // Of the panel's size, as drawPreview's pictures are.
    auto context = platform::GraphicsContext::createBitmap(int(size.width), int(size.height), size.width, size.height);
    if (!context) return nullptr;
    // A plain panel with a thin edge, the text in its middle.
    context->setFillColor({0.8, 0.8, 0.8, 1});
    context->fillRect({0, 0, size.width, size.height});
    context->setFillColor({0.96, 0.96, 0.96, 1});
    context->fillRect({1, 1, size.width - 2, size.height - 2});
    static const std::string kText = "Drawing\u2026";
    if (const platform::GraphicsFont::Ptr font = platform::Appearance::interfaceFont(15)) {
        const platform::GraphicsTextExtent extent = platform::GraphicsContext::measureText(kText, *font);
        context->setFillColor({0.3, 0.3, 0.3, 1});
        context->showText(kText, *font, {(size.width - extent.width) / 2, (size.height - extent.ascent) / 2});
    }
    return context->bitmapImage();
}
