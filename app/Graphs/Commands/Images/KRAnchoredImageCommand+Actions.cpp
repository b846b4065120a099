// The anchored image's import from an open panel, the picture dropped on
// its settings view's image well, and what it adds to the graph's context
// menu at a point inside the placed image: the position and its anchor.
#include <filesystem>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Settings/InputControllers/KRImageView.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "platform/UI/Menu.h"
#include "platform/UI/OpenPanel.h"
#include "platform/Undo/UndoManager.h"

namespace {

// A missing document counts as writable here, so callers that need one must test for it
// themselves.
bool readOnlyDocument(KRDocumentLink* doc) { return doc && doc->isReadOnly(); }

// All four edges count as inside, so a rectangle of zero size would still match one point.
bool pointInside(const VQRect& r, _Point2D p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

}  // namespace

const std::vector<std::string>& KRAnchoredImageCommand::importFileTypes() {
    static const std::vector<std::string> types = {"png", "jpg", "jpeg", "jp2", "j2k", "tif", "tiff",
                                                   "pdf", "eps", "qxg", "mov"};
    return types;
}

void KRAnchoredImageCommand::importImage() {
    KRDocumentLink* doc = document();
    if (!doc || doc->isReadOnly()) return;
    // The sheet needs a window to hang from: the document's own, or else the one showing the image
    // well. With neither, the import is dropped.
    std::shared_ptr<platform::Window> window = doc->window();
    if (!window && imageWell_) window = imageWell_->window();
    if (!window) return;
    openPanel_ = platform::OpenPanel::openPanel();
    openPanel_->setAllowedFileTypes(importFileTypes());
    openPanel_->setAllowsMultipleSelection(false);
    // The sheet can end after this command is gone. The callback holds only a weak reference to
    // alive_ and returns before it touches this once that has expired.
    std::weak_ptr<bool> alive = alive_;
    openPanel_->beginSheetForWindow(window, [this, alive](platform::OpenPanel& panel, int code) {
        if (alive.expired()) return;
        openFilePanelDidEnd(panel.filenames(), code);
    });
}

void KRAnchoredImageCommand::openFilePanelDidEnd(const std::vector<std::string>& files, int returnCode) {
    openPanel_.reset();
    KRDocumentLink* doc = document();
    // Read-only is tested again because the document's state may have changed while the sheet was
    // open.
    if (returnCode != platform::OpenPanel::kOK || files.empty() || readOnlyDocument(doc)) return;
    startingAnUndoStream();
    // The rotation is set back to tag 1 within the same undo stream as the new image, so the two
    // changes belong together.
    menu("Rotation").setTagRecordUndo(1, true);
    setImageFromFile(std::filesystem::path(files.front()));
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Import Image");
    endingAnUndoStream();
}

void KRAnchoredImageCommand::imageChanged(KRImageView& view) {
    const std::shared_ptr<const KRShownImage>& dropped = view.image();
    if (!dropped || !dropped->hasRepresentation() || readOnlyDocument(document())) return;
    // The undo record has to be filed before clearImages, while the old image is still there to be
    // recorded.
    fileUndoForCurrentImage();
    clearImages();
    hideMovieTime_ = true;
    // Only one form is kept, and a PDF is preferred over a bitmap; clearImages has already emptied
    // both.
    if (dropped->pdf)
        asPDF_ = dropped->pdf;
    else
        asBitmap_ = dropped->bitmap;
    graphicSizeFromFile_ = dropped->size;
    menu("Rotation").setTagRecordUndo(1, true);
    contentChanged();
}

bool KRAnchoredImageCommand::addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) {
    const InfoPtr& info = lastInfo();
    if (!info) return false;
    const VQRect placed = positionOfGraphicFor(*info);
    if (placed.width == 0 || placed.height == 0 || !pointInside(placed, point)) return false;
    if (!allowInteractiveChange()) return false;
    const int count = menu.numberOfItems();
    // A separator is added only after existing items that don't already end with one, so the menu
    // never begins with a line or shows two in a row here.
    if (count > 0 && !menu.itemAtIndex(count - 1)->isSeparator()) menu.addItem(platform::MenuItem::separatorItem());
    // The parameter named menu hides the member function, hence the explicit this.
    this->menu("Position").addToContextMenuWithTitle(menu, "Where");
    // The anchor that goes with the position; the band anchors have no menu
    // description, so they come only from a settings view's pop-up.
    const char* anchor = nullptr;
    switch (position()) {
    case kInside:
    case kFigure: anchor = "Inside Anchor"; break;
    case kXTitle:
    case kAbove: anchor = "Left/Right Anchor"; break;
    case kYTitle:
    case kYTitleRotated: anchor = "Top/Bottom Anchor"; break;
    default: break;
    }
    if (anchor) this->menu(anchor).addToContextMenuWithTitle(menu, "Anchor");
    return true;
}
