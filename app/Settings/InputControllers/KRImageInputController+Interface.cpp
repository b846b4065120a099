// The picture setting's interface: its wells, crop and gear buttons, the
// gear menu and its checks, the open panel, the pasteboard, drops, and the
// shown image.
#include <algorithm>

#include "app/Settings/InputControllers/KRImageInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Application.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/OpenPanel.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;

namespace {
constexpr const char* kImageChanged = "imageChanged:";

// A picture shown through a one-page PDF of the drawing.
std::shared_ptr<const KRShownImage> shownFromDrawing(const VQDrawingBasic::Ptr& drawing, _Point2D size) {
    // Any failure gives null, so a non-null displayedImage_ means there is something to show, and
    // the crop button is enabled by that test.
    if (!drawing) return nullptr;
    auto group = VQDrawingGroup::createWithDrawingObject(drawing);
    group->setGroupFrame(VQRect{0, 0, size.x, size.y});
    std::optional<std::vector<uint8_t>> pdf = group->pdfData();
    auto document = pdf ? platform::GraphicsPDFDocument::fromData(*pdf) : nullptr;
    if (!document) return nullptr;
    auto shown = std::make_shared<KRShownImage>();
    shown->pdf = std::move(document);
    shown->size = size;
    return shown;
}
}  // namespace

// ---- Wells and buttons --------------------------------------------------------------

void KRImageInputController::attachWell(KRImageView& well) {
    // A change in either well comes back through performAction as "imageChanged:" with the well as
    // the sender.
    well.setTarget(this);
    well.setAction(kImageChanged);
}

void KRImageInputController::setImageWell(std::shared_ptr<KRImageView> well) {
    // The old well is let go only while it still targets this controller; another one may have
    // taken it over in the meantime.
    if (imageWell_ && imageWell_ != well && imageWell_->target() == this) imageWell_->setTarget(nullptr);
    imageWell_ = std::move(well);
    if (!imageWell_) return;
    // The well starts out blank; a caller that wants the picture in it follows with
    // updateImageView, as settingLine does.
    imageWell_->setImage(nullptr);
    attachWell(*imageWell_);
}

void KRImageInputController::connectMiniImageWell(std::shared_ptr<KRImageView> well) {
    if (miniImageWell_ && miniImageWell_->target() == this) miniImageWell_->setTarget(nullptr);
    miniImageWell_ = std::move(well);
    if (miniImageWell_) attachWell(*miniImageWell_);
    // Also needed when the well goes away: updateImageView renders only while there is a well and
    // drops the shown image after the last one.
    updateImageView();
}

void KRImageInputController::setCropButton(std::shared_ptr<platform::Button> button) {
    cropButton_ = std::move(button);
    if (!cropButton_) return;
    cropButton_->setTarget(this);
    cropButton_->setAction("cropImage:");
    // Matches the state at connection; showInWells keeps it up to date afterwards.
    cropButton_->setEnabled(displayedImage_ != nullptr);
}

void KRImageInputController::setGearButton(std::shared_ptr<KRGearButton> button) {
    gearButton_ = std::move(button);
    if (!gearButton_) return;
    gearButton_->setTarget(this);
    // shared_from_this needs this controller to be owned by a shared_ptr already, so this cannot
    // be called from a constructor.
    gearButton_->setDelegate(std::dynamic_pointer_cast<KRGearButtonDelegate>(shared_from_this()));
}

void KRImageInputController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRImageInputController*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + (other ? other->className() : std::string("nil")));
        return;
    }
    // Moving to itself would cut the interface off in disconnectUI.
    if (from == this) return;
    if (utilityView_) VQMessageCenter::seriousErrorMessage("Unexpected, utility!=nil");
    // Copied out first, because disconnectUI empties these members. It leaves gearButton_ alone,
    // which is why that one is reset separately.
    auto well = from->imageWell_;
    auto gear = from->gearButton_;
    auto crop = from->cropButton_;
    auto cropView = from->cropDrawing_;
    auto utilityPlace = from->viewForUtility_;
    from->disconnectUI();
    from->gearButton_.reset();
    if (well) {
        // Set directly and not through setImageWell, which would blank the well first.
        imageWell_ = well;
        attachWell(*imageWell_);
    }
    if (gear) setGearButton(gear);
    if (crop) setCropButton(crop);
    // The drawing and the utility view's holder move together: with a drawing present, cropImage
    // skips loadCropSheet, which would otherwise make the holder. The other controller's sheet is
    // not handed over, as it refers to its own owner.
    cropDrawing_ = cropView;
    viewForUtility_ = utilityPlace;
    updateImageView();
}

// An open crop sheet counts as cancelled, so the crop and the anchors return to their values at
// opening. Targets are cleared only where they still point here. The mini well and the gear button
// stay connected.
void KRImageInputController::disconnectUI() {
    // The sheet goes with the crop view it shows.
    if (cropSheetOpen_) cancelCrop();
    cropSheet_.reset();
    if (imageWell_ && imageWell_->target() == this) imageWell_->setTarget(nullptr);
    if (cropButton_ && cropButton_->target() == this) cropButton_->setTarget(nullptr);
    imageWell_.reset();
    cropButton_.reset();
    cropDrawing_.reset();
    viewForUtility_.reset();
    utilityView_.reset();
}

// ---- The shown image ----------------------------------------------------------------

void KRImageInputController::showInWells() {
    // A null image empties the wells and disables cropping.
    if (imageWell_) imageWell_->setImage(displayedImage_);
    if (miniImageWell_) miniImageWell_->setImage(displayedImage_);
    if (cropButton_) cropButton_->setEnabled(displayedImage_ != nullptr);
}

void KRImageInputController::updateImageView() {
    // Emptied first, so that a missing well, a size that is not positive or a failed rendering
    // leaves nothing shown instead of the previous picture.
    displayedImage_.reset();
    // Rendering is only worth it while a well shows the picture.
    if ((imageWell_ || miniImageWell_) && size_.x > 0 && size_.y > 0) {
        // With more than one kind of picture present, the drawing goes before the bitmap and the
        // bitmap before the PDF.
        if (drawing_) {
            displayedImage_ = shownFromDrawing(imageInsideUncropped(VQRect{0, 0, size_.x, size_.y}), size_);
        } else if (bitmap_) {
            // The shorter side at most 100 points.
            const double s = std::min(1.0, std::max(100 / size_.x, 100 / size_.y));
            // Never enlarged: 4000 × 2000 gets the factor max(0.025, 0.05) = 0.05 and shows at 200
            // × 100, while 50 × 40 would get 2.5 and is held at 1.
            const _Point2D shown{size_.x * s, size_.y * s};
            auto leaf = VQDrawingBitmap::createBitmap(bitmap_, VQRect{0, 0, shown.x, shown.y});
            if (leaf) leaf->setInterpolation(3);
            displayedImage_ = shownFromDrawing(leaf, shown);
        } else if (pdf_) {
            // A PDF picture is shown from its own document, without being rendered into a new one.
            auto shown = std::make_shared<KRShownImage>();
            shown->pdf = pdf_;
            shown->size = size_;
            displayedImage_ = shown;
        }
    }
    showInWells();
}

// ---- Actions ------------------------------------------------------------------------

void KRImageInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    // Menu items, buttons and wells all arrive here by action name; an unknown name does nothing.
    // Copying is open to read-only documents. For the changing actions the test sits in the called
    // method, except for deleting, where it is made here.
    if (action == "openImage:") openImage();
    else if (action == "copy:") copyFigure();
    else if (action == "cut:") cut();
    else if (action == "paste:") setGraphicFromClipboardRecordUndo(true);
    else if (action == "deleteImage:") {
        if (!documentIsReadOnly()) deleteImage();
    } else if (action == "cropImage:") cropImage();
    else if (action == "acceptCrop:") acceptCrop();
    else if (action == "cancelCrop:") cancelCrop();
    else if (action == kImageChanged) {
        // Only a picture well can carry a dropped image, so any other sender is ignored.
        if (auto* well = dynamic_cast<KRImageView*>(&sender)) imageChanged(*well);
    }
}

void KRImageInputController::openImage() {
    if (documentIsReadOnly()) return;
    KRDocumentLink* doc = document();
    std::shared_ptr<platform::Window> window = doc ? doc->window() : nullptr;
    // The panel needs a window to hang on: the document's, or else the one the well is in. Without
    // either, nothing opens.
    if (!window && imageWell_) window = imageWell_->window();
    if (!window) return;
    auto panel = platform::OpenPanel::openPanel();
    panel->setAllowedFileTypes({"png", "tif", "tiff", "jpg", "jpeg", "pdf", "qxg"});
    // The panel may outlive this controller. The callback holds it weakly and gives up if it is
    // gone, if the panel was cancelled or if no file was chosen.
    std::weak_ptr<KRDependencyBase> self = weak_from_this();
    panel->beginSheetForWindow(window, [self](platform::OpenPanel& p, int code) {
        auto input = std::dynamic_pointer_cast<KRImageInputController>(self.lock());
        if (!input || code != platform::OpenPanel::kOK || p.filenames().empty()) return;
        // Loading and naming happen inside one undo stream, so they belong to the same undo entry.
        // Only the first chosen file is used.
        input->startingAnUndoStream();
        input->setImageFromFile(fs::path(p.filenames().front()));
        if (platform::UndoManager* undo = input->undoManager()) undo->setActionName("Change Image");
        input->endingAnUndoStream();
    });
}

void KRImageInputController::copyFigure() {
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    if (bitmap_) {
        // Encoded before the types are declared, so a failure beeps and leaves the pasteboard as
        // it was.
        std::optional<Bytes> tiff = platform::ImageIO::encodeTIFF(*bitmap_, platform::ImageIO::TIFFCompression::LZW);
        if (!tiff) return platform::Application::beep();
        pasteboard->declareTypes({KRImageView::kTIFFType});
        pasteboard->setDataForType(std::move(*tiff), KRImageView::kTIFFType);
    } else if (pdf_) {
        pasteboard->declareTypes({KRImageView::kPDFType});
        pasteboard->setDataForType(pdf_->data(), KRImageView::kPDFType);
    } else if (drawing_) {
        // What a drawing view of the natural size showing the drawing copies.
        auto group = VQDrawingGroup::createWithDrawingObject(drawing_->copy());
        // The frame gives the copied group the picture's natural size and not the bounds of what
        // is drawn.
        group->setGroupFrame(VQRect{0, 0, size_.x, size_.y});
        const auto payload = group->copyOntoClipboard();
        // All types are gathered first, because the pasteboard is told of them in one declareTypes
        // call before any data is set.
        std::vector<std::string> types;
        for (const auto& [type, bytes] : payload) types.push_back(type);
        pasteboard->declareTypes(types);
        for (const auto& [type, bytes] : payload) pasteboard->setDataForType(bytes, type);
    } else {
        platform::Application::beep();
    }
}

void KRImageInputController::cut() {
    if (documentIsReadOnly()) return;
    startingAnUndoStream();
    // Copying must come first, as it reads the picture that deleteImage removes. The shared undo
    // stream carries the name "Cut".
    copyFigure();
    deleteImage();
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Cut");
    endingAnUndoStream();
}

void KRImageInputController::setGraphicFromClipboardRecordUndo(bool recordUndo) {
    if (documentIsReadOnly()) return;
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    startingAnUndoStream();
    // Filed before clearPicture, while the current picture is still there to be recorded.
    if (recordUndo) fileUndoForCurrentImage();
    clearPicture();
    storedFile_.reset();
    // The drawing type is tried before the image types, so a pasteboard offering both is pasted as
    // a drawing.
    if (std::optional<Bytes> data = pasteboard->dataForType(kGraphicPboardType)) {
        // Read only through the bounded reader of drawing payloads.
        std::optional<_Point2D> size;
        VQDrawingGroup::Ptr drawing = VQDrawingGroup::createFromPasteboardData(*data, &size);
        if (drawing) {
            // The graph views write no "Size": then the drawing reaches from the origin to its far corner.
            const VQRect box = drawing->boundingRectangle();
            Picture picture;
            // Without a stored size, a drawing with bounds {10, 20, 100, 50} gets 110 × 70: the
            // distance from the origin to the far corner, so its margin at the lower left is kept.
            picture.size = size ? *size : _Point2D{box.x + box.width, box.y + box.height};
            picture.drawing = std::move(drawing);
            // Only a positive size is taken; the layout and the thumbnail scale divide by it.
            if (picture.size.x > 0 && picture.size.y > 0) takePicture(std::move(picture));
        }
    } else if (std::shared_ptr<const KRShownImage> image = KRImageView::imageFromPasteboard(*pasteboard)) {
        Picture picture;
        picture.bitmap = image->bitmap;
        picture.pdf = image->pdf;
        picture.size = image->size;
        // A bitmap's bytes are kept (and named by their digest); a PDF's are its own.
        if (image->bitmap) {
            // The first type present wins, TIFF before PNG, so the stored bytes come from a single
            // representation.
            for (const char* type : {KRImageView::kTIFFType, KRImageView::kPNGType}) {
                if (auto bytes = pasteboard->dataForType(type)) {
                    picture.data = std::move(*bytes);
                    break;
                }
            }
        }
        takePicture(std::move(picture));
    }
    thisControllerChanged();
    updateImageView();
    endingAnUndoStream();
}

void KRImageInputController::imageChanged(KRImageView& well) {
    std::shared_ptr<const KRShownImage> dropped = well.image();
    // By now the well already shows what was dropped. When that is empty or the document is
    // read-only, the picture shown before is put back and the setting stays as it is.
    if (!dropped || !dropped->hasRepresentation() || documentIsReadOnly()) {
        well.setImage(displayedImage_);
        if (cropButton_) cropButton_->setEnabled(displayedImage_ != nullptr);
        return;
    }
    startingAnUndoStream();
    // Recorded before takePicture replaces the current picture.
    fileUndoForCurrentImage();
    storedFile_.reset();
    Picture picture;
    picture.bitmap = dropped->bitmap;
    picture.pdf = dropped->pdf;
    picture.size = dropped->size;
    takePicture(std::move(picture));
    // The dropped image is shown as it is, without a new rendering, and showInWells passes it to
    // the other well and enables cropping.
    displayedImage_ = dropped;
    showInWells();
    thisControllerChanged();
    endingAnUndoStream();
}

void KRImageInputController::deleteImage(KRImageView&) {
    if (!documentIsReadOnly()) deleteImage();
}

void KRImageInputController::doubleClickInImageView(KRImageView&) {
    // What is shown decides, so a controller without a displayed image goes to the open panel.
    if (displayedImage_) cropImage();
    else openImage();
}

// ---- Menus --------------------------------------------------------------------------

std::shared_ptr<platform::Menu> KRImageInputController::gearMenu() {
    // Built anew on each call, so the enabled states fit the picture and the pasteboard of that
    // moment.
    auto menu = std::make_shared<platform::Menu>();
    auto add = [&](const char* title, const char* action) {
        menu->addItem(platform::MenuItem::createWithAction(title, this, action));
    };
    add("Select Image On Disk...", "openImage:");
    menu->addItem(platform::MenuItem::separatorItem());
    add("Cut Image", "cut:");
    add("Copy Image", "copy:");
    add("Paste Image", "paste:");
    add("Clear Image", "deleteImage:");
    menu->addItem(platform::MenuItem::separatorItem());
    add("Crop Image...", "cropImage:");
    for (const auto& item : menu->items())
        if (!item->isSeparator()) item->setEnabled(validateMenuItem(*item));
    return menu;
}

std::shared_ptr<platform::Menu> KRImageInputController::gearMenuFor(KRGearButton&) { return gearMenu(); }

void KRImageInputController::setImageMenu(const std::shared_ptr<platform::Menu>& menu) {
    // As with the wells, the old menu's delegate is cleared only if it is still this controller.
    // The menu is held weakly, so this keeps no closed menu alive.
    if (auto old = imageMenu_.lock(); old && old != menu && old->delegate() == this) old->setDelegate(nullptr);
    imageMenu_ = menu;
    if (menu) menu->setDelegate(this);
}

void KRImageInputController::menuNeedsUpdate(platform::Menu& menu) {
    // Emptied first, or each update would add the same entries again.
    menu.removeAllItems();
    const std::shared_ptr<platform::Menu> items = gearMenu();
    for (const auto& item : items->items()) menu.addItem(item);
}

void KRImageInputController::addToContextMenuWithTitle(platform::Menu& menu, const std::string& title) {
    auto item = platform::MenuItem::create(title);
    // The submenu is filled and checked now and not when it opens, so the context menu should be
    // made shortly before it is shown.
    item->setSubmenu(gearMenu());
    menu.addItem(item);
}

bool KRImageInputController::validateMenuItem(const platform::MenuItem& item) {
    const std::string& action = item.action();
    // These act on the present picture and are disabled without one. A read-only document is not
    // considered here; the actions check for it themselves.
    if (action == "cropImage:" || action == "copy:" || action == "cut:" || action == "deleteImage:") return hasPicture();
    if (action == "openImage:") return true;
    // Enabled when the pasteboard offers the drawing type or one of the image types; it should
    // follow the types that setGraphicFromClipboardRecordUndo can read.
    if (action == "paste:")
        return platform::Pasteboard::generalPasteboard()
            ->availableTypeFromArray({kGraphicPboardType, KRImageView::kPDFType, KRImageView::kTIFFType,
                                      KRImageView::kPNGType})
            .has_value();
    return false;
}

// ---- The mini panel -----------------------------------------------------------------

void KRImageInputController::connectToMiniViewArgument(KRMiniPanel& panel, const PL& argument) {
    auto view = std::make_shared<platform::View>();
    view->setFrame({0, 0, kMiniWellSide, kMiniWellSide});
    auto well = std::make_shared<KRImageView>();
    well->setFrame({0, 0, kMiniWellSide, kMiniWellSide});
    view->addSubview(well);
    // Connecting also renders the picture into the new well. The view is handed over before the
    // base class connects to the panel.
    connectMiniImageWell(well);
    setViewForMiniView(view);
    KRInputController::connectToMiniViewArgument(panel, argument);
}

void KRImageInputController::disconnectFromMiniView() {
    // Passing null releases the mini well's target and renders again, dropping the shown image if
    // no other well is left.
    connectMiniImageWell(nullptr);
    KRInputController::disconnectFromMiniView();
}
