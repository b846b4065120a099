#pragma once
// One picture setting: a bitmap, a PDF page or a vector drawing, with its
// natural size, a crop rectangle (fractions of the natural size, origin at
// the lower left; {0, 0, 1, 1} is no crop) and two anchors (fractions 0 to 1
// from the lower left). The owner gets the picture as a drawing placed in a
// rectangle with the crop applied.
//
// Pictures come from files, property lists, the pasteboard and drops into
// its wells. Bitmaps decode through platform/ImageIO (PNG, TIFF, JPEG; its
// pixel limit checked before allocation), PDFs through poppler, drawings
// from their "qxg" description and pasted drawings through the bounded
// reader of "QXGraphicPboardType" payloads. A file that cannot be read gives
// a message and leaves the previous picture; unreadable pasteboard data
// leaves none.
//
// Saved forms, by the save information:
//   none (in memory)        "Stored File": the path of the picture's file,
//                           and the self-contained keys (commands write this
//                           form into documents)
//   {"For a Dictionary"}    "Graphic Size", and "Data - Bitmap" / "Data -
//                           PDF" (sequential archives) or "Data - Graphic"
//   a data file             "As Bitmap" / "As PDF" / "As Graphic" (+ "Size"):
//                           the SHA-256 of the data block holding it
//   a package               "File": "Graphic %d" in the folder "Graphics"
// all with "Crop" (unless no crop), "X Anchor" and "Y Anchor" (unless 0).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRGearButton.h"
#include "app/Settings/InputControllers/KRImageCropSheet.h"
#include "app/Settings/InputControllers/KRImageView.h"
#include "app/Settings/InputControllers/KRInputController.h"
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace platform {
class BitmapImage;
class Button;
class GraphicsPDFDocument;
class Menu;
class MenuItem;
class View;
class Window;
}  // namespace platform
class KRDrawingView;
class KRImageSaveScope;
class VQContainerFileName;

// What a package save shares among its pictures: the package folder, whether
// "Graphics" was made in this save, the next file number, the folders made.
struct KRImagePackageSave {
    std::filesystem::path wrapper;
    bool graphicsCreated = false;
    int64_t nextGraphicsNumber = 1;
    std::vector<std::string> createdDictionaries;
};

class KRImageInputController : public KRInputController,
                               public KRImageViewTarget,
                               public KRGearButtonDelegate,
                               public KRImageCropSheetOwner,
                               public platform::MenuDelegate {
public:
    using Ptr = std::shared_ptr<KRImageInputController>;
    using Bytes = std::vector<uint8_t>;
    enum class Kind { None, Bitmap, PDF, Drawing };
    // Files above this size are not read as pictures.
    static constexpr uint64_t kLargestPictureFile = uint64_t(1) << 30;

    KRImageInputController() = default;
    ~KRImageInputController() override;
    std::string className() const override { return "KRImageInputController"; }

    // ---- Read by owners ----
    Kind kind() const;
    bool hasPicture() const { return kind() != Kind::None; }
    // The cropped size; (0, 0) with no picture.
    _Point2D graphicSize() const;
    _Point2D uncroppedGraphicSize() const { return size_; }
    const VQRect& croppingRectangle() const { return crop_; }
    double xAnchor() const { return xAnchor_; }
    double yAnchor() const { return yAnchor_; }
    // The picture filling the rectangle with the crop applied; none without one.
    VQDrawingBasic::Ptr imageInside(const VQRect& rect) const;
    // The whole picture stretched into the rectangle.
    VQDrawingBasic::Ptr imageInsideUncropped(const VQRect& rect) const;
    // The kept data and its SHA-256 (64 lowercase hex digits).
    const Bytes& imageData() const { return data_; }
    const std::string& imageSha() const { return sha_; }
    std::optional<std::filesystem::path> storedFile() const;
    bool propertyUsesDataFile() const override { return true; }

    // ---- Setting the picture ----
    // From a file (none clears), recording an undo step that restores the
    // previous picture. False, with a message and nothing changed, for a
    // file that cannot be copied or read.
    bool setImageFromFile(const std::optional<std::filesystem::path>& path);
    // A drawing {"Size", "Graphic"} (none clears); false when it is not one.
    bool setImage(const std::optional<platform::PropertyList>& value);
    void deleteImage() { setImageFromFile(std::nullopt); }
    // Crop and anchors, clamped as when read; no undo, no broadcast.
    void setCroppingRect(const VQRect& crop);
    void setXAnchorValue(double x);
    void setYAnchorValue(double y);

    // ---- The crop sheet (KRImageInputController+Crop.cpp) ----
    // The sheet shows the whole picture in a drawing view with the part
    // outside the crop veiled; the user drags the crop rectangle's corners,
    // edges or inside, or the anchor lines. The values change live; accepting
    // records one undo step for all of them, cancelling puts them back.
    static constexpr double kCropSheetWidth = 480, kCropSheetHeight = 360;
    static constexpr const char* kCropAlert = "Click on a corner, edge or the inside of the cropping area";
    // Opens the sheet (nothing in a read-only document); a picture without a
    // size draws nothing in it.
    void cropImage();
    bool cropSheetIsOpen() const { return cropSheetOpen_; }
    void acceptCrop();
    void cancelCrop();
    // The undo steps: each records the current value for undo, sets and broadcasts.
    void setCroppingRectRecordUndo(const VQRect& crop);
    void setXAnchorValueRecordUndo(double x);
    void setYAnchorValueRecordUndo(double y);
    bool drawXAnchor() const { return drawXAnchor_; }
    bool drawYAnchor() const { return drawYAnchor_; }
    void setDrawXAnchor(bool flag);
    void setDrawYAnchor(bool flag);
    // A view shown inside the sheet (in its utility place).
    void setUtilityView(std::shared_ptr<platform::View> view);
    const std::shared_ptr<KRDrawingView>& cropDrawing() const { return cropDrawing_; }
    const std::shared_ptr<platform::View>& viewForUtility() const { return viewForUtility_; }
    // The crop view changed size: drawn again.
    void drawFrameChanged();
    // The picture's area in the crop view and the crop rectangle in it.
    VQRect rectInView() const;
    VQRect croppingRectInView() const;
    // The crop view's drawing: the picture, the veil, the crop outline and the anchor lines.
    void recreateImageInCropWindow();
    // The crop view's mouse: the zone under the point goes into the extra
    // data (with "X", "Y", "Starts At" and, for an anchor, "Anchor Starts
    // At"); no zone shows the floating alert and the drag moves nothing.
    void mouseDownAt(_Point2D point, platform::PropertyList& extraData);
    void mouseMoved(_Point2D point, const platform::PropertyList& extraData);
    void mouseUpWithData(const platform::PropertyList& extraData);
    // The sheet's window, while the sheet is open or after it was last shown; none before.
    KRImageCropSheet* cropSheet() const { return cropSheet_.get(); }
    KRDrawingView* cropSheetDrawing() override { return cropDrawing_.get(); }
    bool cropSheetMouseDown(_Point2D point, const platform::Event& event, platform::PropertyList& extra) override;
    void cropSheetMouseDragged(_Point2D point, bool firstEvent, platform::PropertyList& extra) override;
    void cropSheetMouseUp(platform::PropertyList& extra) override { mouseUpWithData(extra); }
    void cropSheetAccepted() override { acceptCrop(); }
    void cropSheetCancelled() override { cancelCrop(); }

    // ---- The interface (KRImageInputController+Interface.cpp) ----
    // The pasteboard type of a drawing: a sequential archive of {"Size", "Graphic"}.
    static constexpr const char* kGraphicPboardType = "QXGraphicPboardType";
    static constexpr double kMiniWellSide = 100;
    // Attaches the main well (emptied; action "imageChanged:" to this input).
    void setImageWell(std::shared_ptr<KRImageView> well);
    const std::shared_ptr<KRImageView>& imageWell() const { return imageWell_; }
    // Replaces the mini panel's well and shows the picture in it.
    void connectMiniImageWell(std::shared_ptr<KRImageView> well);
    const std::shared_ptr<KRImageView>& miniImageWell() const { return miniImageWell_; }
    void setCropButton(std::shared_ptr<platform::Button> button);
    const std::shared_ptr<platform::Button>& cropButton() const { return cropButton_; }
    void setGearButton(std::shared_ptr<KRGearButton> button);
    const std::shared_ptr<KRGearButton>& gearButton() const { return gearButton_; }
    // The setting's line in a settings area: the well, the open panel's and
    // the crop sheet's buttons and the gear button, attached to this input.
    std::shared_ptr<platform::View> settingLine();
    // The width at which that line shows its buttons' titles whole.
    static double settingLineWidth();
    // Takes the template's well, gear and crop buttons, crop view and utility place.
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    bool hasConnectedUI() const override { return imageWell_ || cropButton_; }
    // What the wells show: the picture as a PDF page (bitmaps at most 100 points on the shorter side).
    const std::shared_ptr<const KRShownImage>& displayedImage() const { return displayedImage_; }
    void updateImageView();

    // The user's actions (wells, buttons, the gear menu).
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // An open panel for one picture file, as a sheet on the document's window.
    void openImage();
    void copyFigure() override;
    void cut();
    // Reads the general pasteboard: a drawing, a PDF, a TIFF or a PNG.
    void setGraphicFromClipboardRecordUndo(bool recordUndo) override;
    // A well's new picture (a drop).
    void imageChanged(KRImageView& well);
    void deleteImage(KRImageView& well) override;
    void doubleClickInImageView(KRImageView& well) override;
    std::shared_ptr<platform::Menu> gearMenuFor(KRGearButton& button) override;
    std::shared_ptr<platform::Menu> gearMenu();
    void addToContextMenuWithTitle(platform::Menu& menu, const std::string& title);
    // A host's image menu: this input becomes its delegate (until the input
    // goes), and the menu opens holding the gear menu's items.
    void setImageMenu(const std::shared_ptr<platform::Menu>& menu);
    void menuNeedsUpdate(platform::Menu& menu) override;
    bool validateMenuItem(const platform::MenuItem& item);

    // The mini panel shows a well of its own.
    void connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList& argument) override;
    void disconnectFromMiniView() override;

    // ---- Saving and reading ----
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    // The single-file form: the picture's data written once into the file.
    platform::PropertyList propertyListForDataFile(VQDataStorage& file);
    // The package form; a picture that cannot be placed fails the save
    // with the reason in `failure`.
    std::optional<platform::PropertyList> propertyListForPackage(KRImagePackageSave& save, std::string& failure);
    // Inside a document save (KRImageSaveScope), the form the save asks for;
    // none when it asks for none of the document forms.
    std::optional<platform::PropertyList> propertyListForSave(KRImageSaveScope& save);
    // The package's folder; without one, the document's path when it is a package.
    void setPackagePath(std::optional<std::filesystem::path> path) { packagePath_ = std::move(path); }
    void setFromPropertyList(const platform::PropertyList& value) override;
    void setFromPropertyListDataFile(const platform::PropertyList& value, VQDataStorage* file) override;

    // Undo: "setImageFromFile" with the path (or none) of the earlier picture.
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // The "qxg" file form of a drawing: {"Size": "{w, h}", "Graphic": description}.
    static std::optional<platform::PropertyList> drawingFileForm(const VQDrawingGroup& drawing, _Point2D size);

    // ---- Reading pictures (the anchored image command reads its content the same way) ----
    struct Picture {
        std::shared_ptr<const platform::BitmapImage> bitmap;
        std::shared_ptr<const platform::GraphicsPDFDocument> pdf;
        VQDrawingGroup::Ptr drawing;
        _Point2D size{0, 0};
        Bytes data;  // the bytes it was read from; empty when none are kept
    };
    // Reads bytes as a picture: "qxg" by extension or content, PDF, or a
    // bitmap; none, with the reason, for what cannot be read.
    static std::optional<Picture> readPicture(const Bytes& bytes, const std::string& extension, std::string& why);
    static std::optional<Picture> readDrawingForm(const platform::PropertyList& form);
    // A stored size text with two finite numbers of 0 or more.
    static std::optional<_Point2D> naturalSizeFrom(const platform::PropertyList* value);
    static std::optional<Bytes> readFile(const std::filesystem::path& path, std::string& why);

private:
    void takePicture(Picture picture);
    void clearPicture();
    void readCropAndAnchors(const platform::PropertyList& value);
    void writeCropAndAnchors(platform::PropertyList& out) const;
    // The picture's data, made when none is kept: TIFF (LZW) for a bitmap,
    // the PDF bytes, the binary property list of a drawing's description.
    const Bytes& ensureData();
    // Records the undo step that restores the current picture (from its stored file).
    void fileUndoForCurrentImage();
    // Makes the stored file from the picture when there is none.
    bool makeSureStoredFileExists();
    bool takeFileOver(const std::filesystem::path& path);
    std::string extensionForPicture() const;

    std::shared_ptr<const platform::BitmapImage> bitmap_;
    std::shared_ptr<const platform::GraphicsPDFDocument> pdf_;
    VQDrawingGroup::Ptr drawing_;
    _Point2D size_{0, 0};
    VQRect crop_{0, 0, 1, 1};
    double xAnchor_ = 0, yAnchor_ = 0;
    Bytes data_;
    std::string sha_;
    std::shared_ptr<VQContainerFileName> storedFile_;
    // Stored files of earlier pictures, which undo steps name: kept while the input lives.
    std::vector<std::shared_ptr<VQContainerFileName>> retiredFiles_;
    std::optional<std::filesystem::path> packagePath_;

    // The interface.
    void showInWells();
    void attachWell(KRImageView& well);
    std::shared_ptr<KRImageView> imageWell_, miniImageWell_;
    std::shared_ptr<platform::Button> cropButton_;
    std::shared_ptr<KRGearButton> gearButton_;
    std::weak_ptr<platform::Menu> imageMenu_;
    std::shared_ptr<const KRShownImage> displayedImage_;

    // The crop sheet.
    void loadCropSheet();
    void cropSheetEnded();
    std::unique_ptr<KRImageCropSheet> cropSheet_;
    std::shared_ptr<KRDrawingView> cropDrawing_;
    std::shared_ptr<platform::View> viewForUtility_;
    std::shared_ptr<platform::View> utilityView_;
    bool cropSheetOpen_ = false;
    VQRect cropAtStart_{0, 0, 1, 1};
    double xAnchorAtStart_ = 0, yAnchorAtStart_ = 0;
    bool drawXAnchor_ = false, drawYAnchor_ = false;
};
