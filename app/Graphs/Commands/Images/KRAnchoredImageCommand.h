#pragma once
// The anchored image command ("Anchored Image", also read for the older
// "Graphic"): one graphic placed in a graph. The graphic is image content
// held by the command (a bitmap, a PDF page or a "qxg" drawing, "Graphic
// Type" 1), another graph of the document (2), a QR code of a text (3) or a
// 3D view that only reserves a 100 × 100 box (4). It is anchored inside the
// plot area or the whole drawing, at a graph coordinate, in a title band,
// on an axis or on the overall title line, with offsets, an alignment
// point, a quarter-turn rotation, a scale, a crop, an opacity and an
// optional clip to the plot area.
//
//   KRAnchoredImageCommand.cpp   settings, defaults, change handling
//   +Placement.cpp               natural size, crop, alignment, placed rectangle, room
//   +Drawing.cpp                 the drawing tree and its per-scale cache
//   +Content.cpp                 the content fields and the file loader
//   +Storage.cpp                 the stored forms (dictionary, single file, package) and older keys
//   +Pasteboard.cpp              paste, copy and the drag pasteboard
//   +Cloud.cpp                   the gear menu, the upload and its compression preview
//   +Actions.cpp                 the import panel, the image well, the graph's context menu
//   +Clicks.cpp                  clicks passed to a shown graph, the click options
//   +Mouse.cpp, +Editor.cpp      dragging in the graph; the crop editor
//   +Panel.cpp, +Previews.cpp    the settings view and its previews
//   KRAnchoredImageCommandQR     the QR module matrix
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/KRPictureCommand.h"
#include "app/Graphs/Commands/Shared/KRGraphicFillTakeOver.h"
#include "app/Settings/InputControllers/KRImageInputController.h"
#include "shared/Classes/VQRect.h"

namespace platform {
class BitmapImage;
class Button;
struct Event;
class View;
class Window;
class GraphicsPDFDocument;
class Menu;
class MenuDelegate;
class MenuItem;
class OpenPanel;
class Pasteboard;
}  // namespace platform
class KRButtonInputController;
class KRDrawingView;
class KRGraphSelectorController;
class KRImageView;
class KRColorSelectorController;
class KRMenuInputController;
class KRNumberInputController;
class KRNumberListInputController;
class KRPointInputController;
class KRRangeInputController;
class KRTextInputController;
class VQContainerFileName;
class VQDrawingGroup;
class VQDrawingInfo;

class KRAnchoredImageCommand : public KRDrawingCommand,
                               public KRGraphicFillTarget,
                               public KRPictureCommand,
                               public KRImageCropSheetOwner {
public:
    using Bytes = std::vector<uint8_t>;
    // "Graphic Type" tags.
    enum Kind { kImage = 1, kGraph = 2, kQRCode = 3, k3DView = 4 };
    // "Position" tags.
    enum Position {
        kInside = 1, kCoordinate = 2, kXTitle = 3, kYTitle = 4, kYTitleRotated = 5,
        kYAxis = 6, kXAxis = 7, kAbove = 10, kFigure = 11
    };
    // Files above this size are not read as content.
    static constexpr uint64_t kLargestContentFile = uint64_t(1) << 30;
    static constexpr const char* kPNGPasteboardType = "Apple PNG pasteboard type";
    // The credential-store service under which image pass keys are kept, by image ID.
    static const char* const kPassKeyService;

    KRAnchoredImageCommand();
    ~KRAnchoredImageCommand() override;
    static std::shared_ptr<KRAnchoredImageCommand> createNewFor(DataDocumentDrawing* graph);
    std::string className() const override { return "KRAnchoredImageCommand"; }
    std::string type() const override { return "Anchored Image"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Graphic"); }

    void createForCommandLine() override;
    void finishConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void clearCachedDrawing() override;
    void updateCache() {}

    // ---- settings, by key ----
    KRNumberInputController& number(const std::string& key) const;
    KRMenuInputController& menu(const std::string& key) const;
    KRButtonInputController& button(const std::string& key) const;
    KRPointInputController& point(const std::string& key) const;
    KRRangeInputController& range(const std::string& key) const;
    KRColorSelectorController& color(const std::string& key) const;
    KRTextInputController& text(const std::string& key) const;
    // A number setting's value; none when it cannot be evaluated.
    std::optional<double> numberValue(const std::string& key) const;
    // The same, 0 when missing or not finite (the lengths of placement).
    double finiteOrZero(const std::string& key) const;
    int32_t tag(const std::string& key) const;
    int32_t graphicType() const { return tag("Graphic Type"); }
    KRGraphSelectorController& whichGraph() const { return *whichGraph_; }
    // The graph shown for kind 2, or none.
    DataDocumentDrawing* selectedGraph() const;
    // The graph shown while the kind is 2.
    const DataDocumentDrawing* shownGraph() const override;
    // Kind 2 without undo and the graph handed to "Which Graph" (a graph dropped on another).
    void setGraphAtConstruction(DataDocumentDrawing* graph) override;
    int32_t position() const { return tag("Position"); }
    // The stored keys of every setting, in attachment order.
    static const std::vector<std::string>& settingKeys();

    // ---- content (+Content.cpp) ----
    const std::shared_ptr<const platform::GraphicsPDFDocument>& asPDF() const { return asPDF_; }
    const std::shared_ptr<const platform::BitmapImage>& asBitmap() const { return asBitmap_; }
    const std::optional<Bytes>& asBitmapDataImage() const { return asBitmapData_Image_; }
    // SHA-256 of the encoded bitmap bytes (64 lower-case hex digits), computed once; empty without bytes.
    const std::string& asBitmapDataImageSha();
    const std::optional<Bytes>& asBitmapDataBitmapRep() const { return asBitmapData_BitmapRep_; }
    const std::shared_ptr<VQDrawingGroup>& asGraphic() const { return asGraphic_; }
    _Point2D graphicSizeFromFile() const { return graphicSizeFromFile_; }
    bool hasImageContent() const { return asPDF_ || asBitmap_ || asGraphic_; }
    // The settings view's bitmap details (interpolation) show while the
    // picture content is a bitmap; its movie time while a movie is loaded.
    bool showsBitmapDetails() const { return graphicType() == kImage && asBitmap_ != nullptr; }
    bool showsMovieTime() const { return !hideMovieTime_; }
    const std::shared_ptr<VQContainerFileName>& storedFile() const { return storedFile_; }
    const std::string& cacheFileUUID() const { return cacheFileUUID_; }
    // Releases every content field but the natural size.
    void clearImages();
    // Makes the file the content (a copy in the temporary area); none
    // removes it. A file that cannot be read leaves no content; one that
    // decodes to no image also reports "Unsupported file format".
    void setImageFromFile(const std::optional<std::filesystem::path>& path) override;
    // A bitmap handed over by the embedding interface (no bytes kept); none clears.
    void setImageFromBitmap(const std::shared_ptr<const platform::BitmapImage>& bitmap) override;
    // Writes the stored file from the content when there is none.
    void makeSureStoredFileExists();
    // Rotation actions: one, two or three quarter turns counter-clockwise.
    void rotateBy(int quarterTurns, bool recordUndo);
    // Records an undo step that brings the current content back from its stored file.
    void fileUndoForCurrentImage();
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // ---- pasteboard (+Pasteboard.cpp) ----
    // The content from the general pasteboard; every flavour is kept for a later copy.
    bool takesGraphicFromClipboard() const override { return true; }
    void setGraphicFromClipboardRecordUndo(bool recordUndo) override;
    void saveClipboardToFile(const platform::Pasteboard& pasteboard);
    // The kept flavours, the content's own, or a drawing of the turned image; a beep without content.
    bool copyImage();
    // PDF, else TIFF, of a drag pasteboard; a beep and no change for neither or undecodable bytes.
    bool setImageFromPasteboard(const platform::Pasteboard& pasteboard) override;
    // Opens "QR Text" when it is a web address, else says it is not one.
    bool goToLink();
    // Whether the general pasteboard holds a flavour a paste can take.
    static bool pasteboardHasImage();
    const std::shared_ptr<VQContainerFileName>& clipboardContentFile() const { return clipboardContentFile_; }
    // Whether the package copy of the content (of the pasteboard's flavours) is known by a bookmark.
    bool hasStoredFileBookmark() const { return bookmarkForStoredFile_.has_value(); }
    bool hasClipboardBookmark() const { return bookmarkForClipboardContent_.has_value(); }

    // ---- image actions and the graph's context menu (+Actions.cpp) ----
    // The file types the import offers: the decodable pictures, "qxg" and "mov".
    static const std::vector<std::string>& importFileTypes();
    // An open panel on the document's window (else the settings view's);
    // nothing without a window or in a read-only document.
    void importImage();
    // The panel's end: the first chosen file as the content, one undo step "Import Image".
    void openFilePanelDidEnd(const std::vector<std::string>& files, int returnCode);
    // A picture dropped on the settings view's image well (no bytes kept).
    void imageChanged(KRImageView& view);
    // "Where" and "Anchor" submenus for a point inside the placed image.
    bool addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) override;

    // ---- the settings view (+Panel.cpp) ----
    // Made on first use from a fresh twin whose controls the command takes
    // over, with the image well and the crop editor in its scroll view.
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    const std::shared_ptr<platform::View>& panelView() const { return panelView_; }
    bool panelExists() const { return panelView_ != nullptr; }
    const std::shared_ptr<KRImageView>& imageWell() const { return imageWell_; }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    // Whether the settings view shows the setting (it exists and the setting has its control there).
    bool settingShown(const std::string& key) const;
    // The crop editor's magnification: the "Figure Scale" choice's factor.
    double editorMagnification() const;
    // The settings area: the picture's line (its well, Select… and Crop…) above the settings' lines.
    static constexpr double kPictureLineHeight = 48;
    double settingsAreaHeight() override;
    std::shared_ptr<platform::View> insideToggleView() override;
    void disconnectInsideView() override;
    // The well shows the content (a bitmap or PDF page, a drawing as a PDF page); Crop… follows it.
    void updateImageWell();
    // The picture's line is there only while the content is a picture: a
    // graph, a QR code or a 3D view is made from the settings' lines.
    bool showsPictureLine() const { return graphicType() == kImage; }
    const std::shared_ptr<platform::Button>& cropButton() const { return cropButton_; }

    // ---- the crop and alignment sheet (+CropSheet.cpp) ----
    // The crop editor in a sheet over the document's window, sized to the
    // image at the editor's magnification (within limits). Drags change the
    // crop and the alignment point live without undo; OK records one undo
    // step ("Crop Image") for all that changed, Cancel puts them back.
    // Nothing without image content or in a read-only document.
    void cropImage();
    bool cropSheetIsOpen() const { return cropSheet_ && cropSheet_->isShown(); }
    KRImageCropSheet* cropSheet() const { return cropSheet_.get(); }
    KRDrawingView* cropSheetDrawing() override;
    bool cropSheetMouseDown(_Point2D point, const platform::Event& event, platform::PropertyList& extra) override;
    void cropSheetMouseDragged(_Point2D point, bool firstEvent, platform::PropertyList& extra) override;
    void cropSheetMouseUp(platform::PropertyList& extra) override;
    void cropSheetAccepted() override;
    void cropSheetCancelled() override;

    // ---- clicks passed to a shown graph (+Clicks.cpp) ----
    bool allowClickAction() const override { return graphicType() == kGraph; }
    bool clickOptionIsActive() const;
    void loadViewForClickOptions() override;
    void disconnectViewForClickOptions() override;
    std::shared_ptr<platform::View> viewForPopOver() const override { return clickOptionsView_; }
    // The press (drawing point of this graph) handed to the graph of "Which
    // Graph" at its own point; its drag steps follow until the release.
    // "Handled click" is set in the drag data.
    void sendClickToGraph(_Point2D point, platform::PropertyList& dragRecord);

    // ---- menus and the online image link (+Cloud.cpp) ----
    std::shared_ptr<platform::Menu> gearMenuFor() override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The upload encodings of the bitmap: PNG, then JPEG at six qualities
    // ({"data", "type", "size", "quality"}); none without a bitmap.
    std::vector<platform::PropertyList> uploadVariants() const;
    std::vector<std::shared_ptr<platform::MenuItem>> cloudMenuItems();
    // Uploads one variant through the shared cloud controller and puts the
    // fetch link on the general pasteboard; false (with an alert) when no slot was had.
    bool exportToCloud(const platform::PropertyList& variant);
    // The compression preview while the "Cloud" submenu is open: an item
    // with data shows its encoding decoded again at the natural size; no
    // item, or one without data, closes it.
    void highlightCloudItem(platform::MenuItem* item);
    void closeCompressionFloater();
    const std::shared_ptr<platform::Window>& compressionFloater() const { return compressionFloater_; }
    const std::shared_ptr<KRDrawingView>& compressionFloaterView() const { return compressionFloaterView_; }
    // Where the settings view's gear button lies on the screen (lower left).
    void setGearButtonScreenOrigin(_Point2D origin) { gearButtonOrigin_ = origin; }

    // ---- placement (+Placement.cpp) ----
    // The natural size (w, h) the placement uses.
    _Point2D graphicSize() const;
    _Point2D graphicSizeAfterRotation() const;
    // The selected graph's drawing size, sides exchanged for the quarter turns; 0 × 0 without a graph.
    _Point2D selectedGraphSize() const;
    VQRect cropRect() const;
    // "Scale", or not-a-number when missing or ≤ 0.
    double theImageScale() const;
    double xOffsetFromLeft() const;
    double xOffsetFromRight() const;
    double yOffsetFromBottom() const;
    double yOffsetFromTop() const;
    // Where the graphic lies in the drawing; all zero when it cannot be placed.
    VQRect positionOfGraphicFor(const VQ1DAdezDrawingInfo& info) const;
    // Whether there is a graphic to place: an image read, a QR text, another graph.
    bool hasGraphicToPlace() const;
    // The first number, point or range its position and graphic use whose
    // text cannot be read (the graphic is then left out or stands at the
    // default); none when all can be.
    std::optional<std::string> unreadableSetting() const;
    double spaceForXAxis() const override;
    double spaceForYAxis() const override;
    double spaceForPlotTitle() const override;
    double spaceForYAxisTickMarksOnLeft() const override;
    std::optional<double> spaceRightOfAxis() const override;
    std::optional<double> spaceAboveAxis() const override;
    std::optional<double> spaceBelowAxis() const override;

    // ---- the mouse and drops (+Mouse.cpp) ----
    // A press inside the placed image starts a drag of its offset (positions
    // Inside, Figure, the title bands and Above; the others stay put).
    bool respondToMouseDownAt(_Point2D point, platform::PropertyList& dragRecord) override;
    // Over the placed image: the open hand where it may be dragged, the
    // pointing hand where a shown graph takes the click.
    std::optional<platform::Cursor> cursorForPressAt(_Point2D point, double scale) const override;
    void mouseMovedFirstEvent(_Point2D point, bool firstEvent, platform::PropertyList& dragRecord) override;
    // A dropped image anchored at the nearest corner of the first plot area
    // (grown by 5 points) that holds the point, with undo; false when none does.
    bool positionAtDropPoint(_Point2D point, const std::vector<InfoPtr>& cells) override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

    // ---- the crop editor of the settings view (+Editor.cpp) ----
    // The editor: its scroll view's frame size, the mapping view = image ×
    // scale + shift (scale 0: no image, no presses), the view's size and drawing.
    struct CropEditor {
        _Point2D scrollSize{0, 0};
        _Point2D shift{0, 0};
        double scale = 0;
        _Point2D viewSize{0, 0};
        std::shared_ptr<VQDrawingGroup> drawing;
        bool outOfDate = true;
    };
    void attachCropEditor(double scrollWidth, double scrollHeight);
    const std::optional<CropEditor>& cropEditor() const { return cropEditor_; }
    // Rebuilds the editor's drawing (image kind only; other kinds mark it out of date).
    void updateDrawingView();
    // A press in editor view points: takes the alignment point, a side, a
    // corner, the inside or the outside of the crop ("Dragging" in the data).
    bool editorMouseDownAt(_Point2D point, platform::PropertyList& dragRecord);
    // One editor drag step; "Shift Key" in the data keeps a corner drag's proportions.
    void editorDragStep(_Point2D point, bool firstEvent, platform::PropertyList& dragRecord);
    // The base's end of a drag; an editor click outside the crop removes it.
    void mouseUpWithData(platform::PropertyList& dragRecord) override;

    // ---- previews of the settings view (+Previews.cpp) ----
    // What a computing preview view of the size shows.
    std::shared_ptr<VQDrawingGroup> computeGraphicForView(double width, double height) const;
    // What the plain preview view of the size shows: a picture fitted and
    // centred, or the command icon.
    std::shared_ptr<VQDrawingGroup> updateMBGraphicView(double width, double height) const;
    // The plain preview's picture when it has one, else the icon (the
    // command's `image` is the name of its panel icon, as for every command).
    std::shared_ptr<VQDrawingGroup> previewImage() const;
    void updateImageView() {}
    // Schedules one rebuild of the crop editor on the main run loop; further
    // requests before it runs are folded into it.
    void needToUpdateDrawingView();
    bool drawingViewUpdatePending() const { return editorRebuildPending_; }

    // ---- drawing (+Drawing.cpp) ----
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch& scratch) override;
    std::shared_ptr<VQDrawingGroup> imageInside(const VQRect& rect, const VQDrawingInfo* info) const;
    std::shared_ptr<VQDrawingBasic> imageInsideUncropped(const VQRect& rect, const VQDrawingInfo* info) const;
    // The number of entries in the per-scale cache (at most two).
    size_t scaleCacheSize() const { return scaleCache_.size(); }

    // ---- stored form (+Storage.cpp) ----
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    platform::PropertyList propertyList() { return propertyList(platform::PropertyList()); }
    platform::PropertyList propertyListForSave(const platform::PropertyList& saveInformation,
                                               platform::PropertyList* saveContext, VQDataStorage* dataFile) override;
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    // Older keys of a package or dictionary form, on a copy.
    static platform::PropertyList convertOldKeys(const platform::PropertyList& list);
    // Crop ranges and anchors of a converted older command from fractions of
    // the graphic into its own units.
    void adjustBecauseOfConversion();
    // Completes an older dictionary once the content is known: its fractional
    // crop, and a label for its arrow placed right after this command.
    void updateIfNeeded() override;
    // An older command's "Graphic" fill that names a file, read into this
    // image, which the graph made right before that command (cropped by it).
    bool readGraphicFillOf(const platform::PropertyList& stored, KRDrawingCommand& command) override;
    // The online image slot: "ID", "Width", "Height" (the pass key is kept
    // in the per-user store, never here).
    const std::optional<platform::PropertyList>& cloudInformation() const { return cloudInformation_; }

private:
    using Picture = KRImageInputController::Picture;
    struct ScaleEntry {
        std::shared_ptr<VQDrawingGroup> graphic;
        double finalScale = 0, resolutionScale = 0;
        VQRect drawRegion, graphRegion, inside;
    };
    template <class T>
    std::shared_ptr<T> make(std::map<std::string, std::shared_ptr<T>>& into, const std::string& key, std::shared_ptr<T> input);
    // Takes a read picture as the content; a bitmap keeps its bytes as the encoded bytes.
    void takeContent(Picture picture);
    void contentChanged();
    void loadContentFile(const std::filesystem::path& path);
    std::optional<std::filesystem::path> packageFolder() const;
    void writeImageForDataFile(platform::PropertyList& image, platform::PropertyList& context, VQDataStorage& file);
    bool writeImageIntoPackage(platform::PropertyList& image, platform::PropertyList& context);
    bool writeImageDirectly(platform::PropertyList& image, const std::filesystem::path& folder);
    // One named undo step of an image action; nothing in a read-only document.
    void asOneUndoStep(const char* name, const std::function<void()>& change);
    void readImageFromDataFile(const platform::PropertyList& image, VQDataStorage& file);
    void readImageWithoutDataFile(const platform::PropertyList& image);
    void writeCloudInformation(platform::PropertyList& list) const;
    void readCloudInformation(const platform::PropertyList& list);
    double alignmentDistance(bool horizontal, bool fromLowEdge) const;
    // The placed image's frame when a press at the point lands on it.
    std::optional<VQRect> placedFrameUnder(_Point2D point) const;
    // A shown graph whose click action is on takes presses on the image.
    bool clickGoesToShownGraph() const;
    std::optional<std::pair<std::string, std::string>> dragSettings() const;
    // Whether a crop range is other than everything.
    bool cropIsSet(const char* key) const;
    std::optional<std::string> nameOfInput(const KRNumberInputController& input) const;
    void setAlignmentFromHotspot(const platform::Pasteboard& pasteboard, bool recordUndo);
    bool copyClipboardContentFile();
    std::shared_ptr<VQDrawingBasic> qrInside(const VQRect& rect) const;
    std::shared_ptr<VQDrawingBasic> contentInside(const VQRect& rect) const;
    std::shared_ptr<VQDrawingBasic> graphInside(const VQRect& rect, const VQDrawingInfo* info) const;

    std::map<std::string, std::shared_ptr<KRNumberInputController>> numbers_;
    std::map<std::string, std::shared_ptr<KRMenuInputController>> menus_;
    std::map<std::string, std::shared_ptr<KRButtonInputController>> buttons_;
    std::map<std::string, std::shared_ptr<KRPointInputController>> points_;
    std::map<std::string, std::shared_ptr<KRRangeInputController>> ranges_;
    std::map<std::string, std::shared_ptr<KRColorSelectorController>> colors_;
    std::map<std::string, std::shared_ptr<KRTextInputController>> texts_;
    std::shared_ptr<KRNumberListInputController> lookAt_;
    std::shared_ptr<KRGraphSelectorController> whichGraph_;

    std::shared_ptr<const platform::GraphicsPDFDocument> asPDF_;
    std::shared_ptr<const platform::BitmapImage> asBitmap_;
    std::optional<Bytes> asBitmapData_Image_;
    std::string asBitmapData_Image_sha_;
    std::optional<Bytes> asBitmapData_BitmapRep_;
    std::shared_ptr<VQDrawingGroup> asGraphic_;
    _Point2D graphicSizeFromFile_{0, 0};
    std::shared_ptr<VQContainerFileName> storedFile_;
    std::string cacheFileUUID_;
    std::shared_ptr<VQContainerFileName> clipboardContentFile_;
    bool hideMovieTime_ = true;
    std::optional<platform::PropertyList> cloudInformation_;
    std::optional<platform::PropertyList> keptForConversion_;
    std::map<std::string, ScaleEntry> scaleCache_;
    std::shared_ptr<platform::MenuDelegate> cloudMenuDelegate_;
    std::optional<CropEditor> cropEditor_;
    // Stored files that undo steps name: kept while the command lives.
    std::vector<std::shared_ptr<VQContainerFileName>> retiredFiles_;
    // A minimal bookmark of our own: a file of the document's package by its
    // name there and its identity on disk, found again without asking anyone.
    struct FileBookmark {
        std::string member;  // "Graphics/<name>"
        uint64_t device = 0, inode = 0;
    };
    std::optional<FileBookmark> bookmarkForStoredFile_, bookmarkForClipboardContent_;
    // Places a content or clipboard file into the package: from the package
    // file its bookmark finds (a hard link), else from the working copy.
    bool placeIntoPackage(const std::filesystem::path& from, const std::filesystem::path& package,
                          const std::string& member, std::optional<FileBookmark>& bookmark);
    std::shared_ptr<platform::View> clickOptionsView_, panelView_;
    std::shared_ptr<KRImageView> imageWell_;
    std::shared_ptr<platform::Window> compressionFloater_;
    std::shared_ptr<KRDrawingView> compressionFloaterView_;
    _Point2D gearButtonOrigin_{0, 0};
    std::shared_ptr<platform::OpenPanel> openPanel_;
    bool editorRebuildPending_ = false;
    // The picture's line and the crop sheet.
    void endCropSheet();
    std::shared_ptr<platform::Button> selectButton_, cropButton_;
    // The settings area holding the picture's line over the lines, and
    // whether the line is in it now (pictureLineFollowsContent).
    std::weak_ptr<platform::View> pictureArea_, pictureLines_;
    bool pictureLineIn_ = false;
    void placePictureLine();
    void pictureLineFollowsContent();
    std::unique_ptr<KRImageCropSheet> cropSheet_;
    std::unique_ptr<KRDrawingView> cropSheetView_;
    // The crop and alignment texts when the sheet opened, by setting.
    std::vector<std::pair<std::string, std::string>> cropAtStart_;
    // The settings view's editor size, given back when the sheet ends.
    std::optional<_Point2D> editorSizeBeforeSheet_;
    // Lets a scheduled editor rebuild know whether the command still lives.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
