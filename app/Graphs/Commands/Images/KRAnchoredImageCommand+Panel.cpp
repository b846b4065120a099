// The anchored image's settings view as a model: made on first use from a
// fresh twin whose controls the command takes over, with the image well a
// dropped picture goes through and the crop editor in its scroll view.
#include <utility>
#include <vector>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Settings/InputControllers/KRImageView.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"

namespace {

// The crop editor's scroll view.
constexpr double kEditorWidth = 260, kEditorHeight = 180;

// The menus without a menu description of their own: their pop-ups carry the entries.
struct PopUpEntries {
    // The name of the menu setting, as containingView passes it to the twin's menu().
    const char* key;
    // Titles with their tags. The tag is what the code compares, so a title can change freely but
    // a tag can't; tags needn't follow the order shown, as with Medium 4 before High 3.
    std::vector<std::pair<const char*, int>> entries;
};

const std::vector<PopUpEntries>& popUpEntries() {
    // Built on the first call and kept, so the returned reference stays valid for the callers.
    static const std::vector<PopUpEntries> all = {
        {"Graphic Type", {{"Image", 1}, {"Graph", 2}, {"QR code", 3}, {"3D view", 4}}},
        {"Left/Right Anchor", {{"Left", 1}, {"Center", 2}, {"Right", 3}}},
        {"Top/Bottom Anchor", {{"Bottom", 1}, {"Middle", 2}, {"Top", 3}}},
        {"Coordinate Anchor",
         {{"At the point", 1}, {"At x, below the top", 2}, {"At x, above the bottom", 3}, {"At y, from the left", 4},
          {"At y, from the right", 5}}},
        {"X Axis Anchor", {{"Left end", 1}, {"Middle", 2}, {"Right end", 3}, {"At the value", 4}}},
        {"Y Axis Anchor", {{"Upper end", 1}, {"Middle", 2}, {"Lower end", 3}, {"At the value", 4}}},
        {"X Alignment", {{"Default", 1}, {"Left edge", 2}, {"Right edge", 3}, {"At the anchor", 10}}},
        {"Y Alignment", {{"Default", 1}, {"Bottom edge", 2}, {"Top edge", 3}, {"At the anchor", 10}}},
        {"Rotation", {{"None", 1}, {"90 left", 2}, {"180", 3}, {"90 right", 4}}},
        {"Interpolation", {{"None", 1}, {"Low", 2}, {"Medium", 4}, {"High", 3}}},
        {"Figure Scale", {{"100%", 1}, {"200%", 2}, {"400%", 3}, {"50%", 4}, {"25%", 5}, {"12.5%", 6}}},
        {"QR Quality", {{"Low", 1}, {"Medium", 2}, {"Quartile", 3}, {"High", 4}}},
        {"QR Background", {{"None", 1}, {"Rectangle", 2}, {"Rounded", 3}}},
    };
    return all;
}

void fillPopUp(KRMenuInputController& input, const std::vector<std::pair<const char*, int>>& entries) {
    auto popUp = std::make_shared<platform::PopUpButton>();
    for (const auto& [title, tag] : entries) popUp->menu()->addItem(platform::MenuItem::create(title, tag));
    // The entries have to be in the menu before one can be selected by its tag.
    popUp->selectItemWithTag(input.whichTagSelected());
    input.setPopUpMenu(popUp);
}
}  // namespace

void KRAnchoredImageCommand::containingView() {
    // A second call keeps the existing controls, which is why settingsPanel can call this each
    // time.
    if (panelExists()) return;
    // The twin exists only to have its controls made and handed over. It goes away at the end of
    // this method, so nothing that is kept may still point at it.
    auto twin = DataDrawingCommand::createNewFor<KRAnchoredImageCommand>(insideDrawing());
    KRGiveInputViews(*twin);
    // The pop-ups are filled while the controls still belong to the twin, and moveUIFrom then
    // takes them over complete.
    for (const PopUpEntries& p : popUpEntries()) fillPopUp(twin->menu(p.key), p.entries);
    twin->panelView_ = std::make_shared<platform::View>();
    twin->imageWell_ = std::make_shared<KRImageView>();
    moveUIFrom(twin.get());
}

void KRAnchoredImageCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    // Taking over from itself would move the views onto themselves, so that case ends here along
    // with a null twin.
    if (!twin || twin == this) return;
    movePanelSettingsFrom(*twin);
    panelView_ = std::move(twin->panelView_);
    imageWell_ = std::move(twin->imageWell_);
    if (imageWell_) {
        imageWell_->setEditable(true);
        // Clicks must reach this command, since the twin that made the well doesn't outlive
        // containingView.
        imageWell_->setTarget(this);
        imageWell_->setAction("imageChanged:");
    }
    attachCropEditor(kEditorWidth, kEditorHeight);
}

void KRAnchoredImageCommand::disconnectUI() {
    disconnectPanelSettings();
    // The view made by insideToggleView may still hold the well after this command lets go of it,
    // so the target is cleared before the reference is dropped.
    if (imageWell_) imageWell_->setTarget(nullptr);
    imageWell_.reset();
    panelView_.reset();
    // An open crop sheet keeps the editor it shows.
    if (!cropSheetIsOpen()) cropEditor_.reset();
}

void KRAnchoredImageCommand::clearView() {
    // Without a panel nothing is disconnected, so a well made only for the inside view keeps its
    // target.
    if (panelExists()) disconnectUI();
}

bool KRAnchoredImageCommand::settingShown(const std::string& key) const {
    // Asking doesn't build the panel. respondToMouseDownAt relies on this when it checks whether
    // the anchor and the offset are both on show.
    if (!panelExists()) return false;
    const KRInputController* input = objectWithName(key);
    return input && input->hasConnectedUI();
}

std::shared_ptr<platform::View> KRAnchoredImageCommand::settingsPanel() {
    containingView();
    return panelView();
}

// ---- the picture's line ----

double KRAnchoredImageCommand::settingsAreaHeight() {
    // This has to add the same height under the same condition as insideToggleView, or the area
    // and its contents would differ in size.
    return KRDrawingCommand::settingsAreaHeight() + (showsPictureLine() ? kPictureLineHeight : 0);
}

std::shared_ptr<platform::View> KRAnchoredImageCommand::insideToggleView() {
    using Mask = platform::AutoresizingMask;
    std::shared_ptr<platform::View> lines = KRDrawingCommand::insideToggleView();
    if (!lines) return lines;
    auto inside = std::make_shared<platform::View>();
    // Remembers whether the present height includes the picture's line, so
    // pictureLineFollowsContent can tell when room has to be added or taken back.
    pictureLineIn_ = showsPictureLine();
    inside->setFrame({0, 0, lines->width(), lines->height() + (pictureLineIn_ ? kPictureLineHeight : 0)});
    // Both keep to the top when the lines' tabs show a page of another height.
    lines->setFrameOrigin({0, 0});
    lines->setAutoresizingMask(Mask::kMinYMargin | Mask::kWidthSizable);
    inside->addSubview(lines);
    // The picture's line starts where the lines end, so its controls sit above them.
    const double top = lines->height();
    // A well that already exists is used again, and the settings below are repeated because it may
    // have come from either place.
    if (!imageWell_) imageWell_ = std::make_shared<KRImageView>();
    imageWell_->setEditable(true);
    imageWell_->setTarget(this);
    imageWell_->setAction("imageChanged:");
    imageWell_->setFrame({30, top + 3, 60, kPictureLineHeight - 6});
    imageWell_->setAccessibilityLabel("Picture");
    imageWell_->setAutoresizingMask(Mask::kMinYMargin);
    inside->addSubview(imageWell_);
    auto button = [&](const char* title, const char* label, const char* action, double x) {
        auto made = std::make_shared<platform::Button>();
        made->setTitle(title);
        made->setAccessibilityLabel(label);
        made->setBordered(true);
        made->setTarget(this);
        made->setAction(action);
        // Centred in the height of the picture's line. The buttons are 76 wide, so the one at 100
        // ends at 176 and leaves a gap of 6 before the next at 182.
        made->setFrame({x, top + (kPictureLineHeight - 24) / 2, 76, 24});
        made->setAutoresizingMask(Mask::kMinYMargin);
        inside->addSubview(made);
        return made;
    };
    selectButton_ = button("Select…", "Select picture", "importImage:", 100);
    cropButton_ = button("Crop…", "Crop picture", "cropImage:", 182);
    // The area and its lines are held weakly, so these members don't keep the view alive; the
    // methods that use them lock first and stop if it is gone.
    pictureArea_ = inside;
    pictureLines_ = lines;
    // Needs pictureLines_ to be set, as it does nothing without it. It also hides the well and the
    // buttons when the line isn't in the area.
    placePictureLine();
    // Comes after the buttons are made, because it also decides whether the crop button is
    // enabled.
    updateImageWell();
    return inside;
}

// The well and its buttons over the lines while the line is in the area,
// hidden (and the lines at the area's top) while it is not.
void KRAnchoredImageCommand::placePictureLine() {
    std::shared_ptr<platform::View> lines = pictureLines_.lock();
    if (!lines) return;
    lines->setFrameOrigin({0, 0});
    // Read afresh each time, as the lines can change height when their tabs show another page.
    const double top = lines->height();
    if (imageWell_) {
        imageWell_->setFrame({30, top + 3, 60, kPictureLineHeight - 6});
        imageWell_->setHidden(!pictureLineIn_);
    }
    // The x positions repeat those given in insideToggleView and have to change together with
    // them.
    for (const auto& [button, x] : {std::pair{selectButton_, 100.0}, std::pair{cropButton_, 182.0}})
        if (button) {
            button->setFrame({x, top + (kPictureLineHeight - 24) / 2, 76, 24});
            button->setHidden(!pictureLineIn_);
        }
}

// Another kind of content chosen: the area gives the picture's line its
// room, or takes it back, and the row's box follows.
void KRAnchoredImageCommand::pictureLineFollowsContent() {
    std::shared_ptr<platform::View> area = pictureArea_.lock();
    // When the content changes between two kinds that agree about the line, nothing needs to move.
    if (!area || pictureLineIn_ == showsPictureLine()) return;
    // Updated first, because both the sign of the growth and the hiding in placePictureLine depend
    // on the new state.
    pictureLineIn_ = showsPictureLine();
    settingsAreaGrew(area.get(), pictureLineIn_ ? kPictureLineHeight : -kPictureLineHeight);
    // Runs after the area has its new height, so the exact frames replace whatever the resizing
    // did to the subviews.
    placePictureLine();
    area->setNeedsDisplay();
}

void KRAnchoredImageCommand::disconnectInsideView() {
    for (const auto& b : {selectButton_, cropButton_})
        if (b) b->setTarget(nullptr);
    selectButton_.reset();
    cropButton_.reset();
    KRDrawingCommand::disconnectInsideView();
}

void KRAnchoredImageCommand::updateImageWell() {
    // Done before the test for a well, so the button is kept up to date even when there is no
    // well.
    if (cropButton_) cropButton_->setEnabled(graphicType() == kImage && hasImageContent());
    if (!imageWell_) return;
    auto shown = std::make_shared<KRShownImage>();
    shown->size = graphicSizeFromFile_;
    // One representation is shown, in the order bitmap, PDF, drawing. The drawing comes last
    // because it first has to be turned into a PDF.
    if (asBitmap_) {
        shown->bitmap = asBitmap_;
    } else if (asPDF_) {
        shown->pdf = asPDF_;
    } else if (asGraphic_ && shown->size.x > 0 && shown->size.y > 0) {
        // A drawing is shown through a one-page PDF of it.
        auto group = VQDrawingGroup::create();
        // The rectangle is the size from the file placed at the origin, so the well shows the
        // whole picture without its crop.
        if (auto whole = imageInsideUncropped(VQRect{0, 0, shown->size.x, shown->size.y}, nullptr)) group->addObject(whole);
        group->setGroupFrame(VQRect{0, 0, shown->size.x, shown->size.y});
        std::optional<std::vector<uint8_t>> pdf = group->pdfData();
        shown->pdf = pdf ? platform::GraphicsPDFDocument::fromData(*pdf) : nullptr;
    }
    // Content that couldn't be turned into a picture gives the well null instead of an object that
    // has only a size.
    imageWell_->setImage(shown->hasRepresentation() ? shown : nullptr);
}
