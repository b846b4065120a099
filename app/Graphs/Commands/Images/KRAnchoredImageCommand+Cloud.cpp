// The gear menu of the anchored image command and its "Cloud" submenu: one
// encoding of the bitmap uploaded to the online image service through the
// shared cloud controller, and a fetch link to it put on the pasteboard.
//
// The image's pass key lives in the per-user credential store, keyed by the
// image's ID; the document keeps only "ID", "Width" and "Height". An upload
// carries no path or bookmark of the document's file.
#include <cmath>
#include <functional>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Settings/InputControllers/KRImageView.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Utilities/Cloud/KRAmbrelCloudController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/CredentialStore/CredentialStore.h"
#include "platform/Digest/Base64.h"
#include "platform/Digest/Digest.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Menu.h"
#include "platform/UI/View.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "app/Settings/InputControllers/KRGeometryText.h"

using PL = platform::PropertyList;

namespace {

// Each quality becomes one menu entry, in this order, so the list runs from the strongest
// compression to the weakest.
constexpr double kJPEGQualities[] = {0.05, 0.15, 0.25, 0.5, 0.75, 0.95};

// The ID may be a string or an integer. The credential store key, the address and the request all
// use this one text form, so a key stored under an ID is found again under it.
std::string idText(const PL& id) { return id.isString() ? id.asString() : std::to_string(id.asInteger()); }

// The "Cloud" submenu fills itself when it is about to open, once.
class CloudMenuDelegate : public platform::MenuDelegate {
public:
    // The command is not owned. It holds this delegate itself, in cloudMenuDelegate_.
    explicit CloudMenuDelegate(KRAnchoredImageCommand* command) : command_(command) {}
    // Filling the submenu encodes the bitmap up to seven times, one PNG and six JPEGs, so it waits
    // until the submenu is about to open. A submenu that already has items is left as it is.
    void menuNeedsUpdate(platform::Menu& menu) override {
        if (menu.numberOfItems() > 0) return;
        for (auto& item : command_->cloudMenuItems()) menu.addItem(std::move(item));
    }
    void menuWillHighlightItem(platform::Menu&, platform::MenuItem* item) override { command_->highlightCloudItem(item); }
    // The preview belongs to the open menu only.
    void menuDidClose(platform::Menu&) override { command_->closeCompressionFloater(); }

private:
    KRAnchoredImageCommand* command_;
};

}  // namespace

// Stored keys are looked up under this name. If it changed, the existing ones would no longer be
// found and the next upload would ask for a new slot.
const char* const KRAnchoredImageCommand::kPassKeyService = "Ambrel Cloud Image Pass Key";

// Without a bitmap the list is empty, so an image held only as PDF has no variants. An encoding
// that fails is left out and the others still appear.
std::vector<PL> KRAnchoredImageCommand::uploadVariants() const {
    std::vector<PL> variants;
    if (!asBitmap_) return variants;
    const std::string size = KRGeometryText::sizeText(graphicSizeFromFile_);
    auto variant = [&](const std::vector<uint8_t>& data, const char* type) {
        PL v = PL::dictionary();
        v.set("data", PL::data(data));
        v.set("type", PL::string(type));
        v.set("size", PL::string(size));
        return v;
    };
    if (auto png = platform::ImageIO::encodePNG(*asBitmap_)) variants.push_back(variant(*png, "png"));
    for (double quality : kJPEGQualities)
        if (auto jpeg = platform::ImageIO::encodeJPEG(*asBitmap_, quality)) {
            // Only the JPEG variants carry a quality.
            PL v = variant(*jpeg, "jpeg");
            v.set("quality", PL::real(quality));
            variants.push_back(std::move(v));
        }
    return variants;
}

std::vector<std::shared_ptr<platform::MenuItem>> KRAnchoredImageCommand::cloudMenuItems() {
    std::vector<std::shared_ptr<platform::MenuItem>> items;
    auto heading = platform::MenuItem::create("Upload to cloud");
    heading->setEnabled(false);
    items.push_back(heading);
    for (PL& v : uploadVariants()) {
        // The title has to be built before the variant is moved into the item, because the move
        // takes its contents away.
        const std::string title = v.get("type")->asString() + " (" +
                                  VQNumberFormatter::sizeString(int64_t(v.get("data")->asData().size())) + ")";
        auto item = platform::MenuItem::createWithAction(title, this, "exportToCloud:");
        // The item carries the encoded bytes themselves, so choosing it uploads exactly the data
        // whose size it shows, without encoding again.
        item->setRepresentedObject(std::move(v));
        items.push_back(item);
    }
    items.push_back(platform::MenuItem::separatorItem());
    items.push_back(platform::MenuItem::createWithAction("View images that are online", this, "viewCloudImages:"));
    return items;
}

std::shared_ptr<platform::Menu> KRAnchoredImageCommand::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>();
    // The enabled state is worked out below for each item, so the menu must not decide it on its
    // own.
    menu->setAutoenablesItems(false);
    if (graphicType() == kImage) {
        const bool content = hasImageContent();
        auto add = [&](const char* title, const char* action, bool enabled) {
            auto item = platform::MenuItem::createWithAction(title, this, action);
            item->setEnabled(enabled);
            menu->addItem(item);
        };
        add("Select Image...", "importImage:", true);
        menu->addItem(platform::MenuItem::separatorItem());
        add("Copy image to clipboard", "copyImage:", content);
        add("Paste in image from clipboard", "pasteImage:", pasteboardHasImage());
        add("Clear image", "clearImage:", graphicSizeFromFile_.x != 0 && graphicSizeFromFile_.y != 0);
        menu->addItem(platform::MenuItem::separatorItem());
        add("Rotate 90 Left", "rotate90:", content);
        add("Rotate 180", "rotate180:", content);
        add("Rotate 90 Right", "rotate270:", content);
        // Uploads are made from the bitmap alone, so a PDF image gets no Cloud entry.
        if (asBitmap_) {
            auto cloud = platform::MenuItem::createWithAction("Cloud", this, "viewCloudImages:");
            cloud->setImageName("Cloud16");
            auto submenu = std::make_shared<platform::Menu>("Cloud");
            // One delegate for every gear menu made: an earlier menu still shown keeps a live one.
            if (!cloudMenuDelegate_) cloudMenuDelegate_ = std::make_shared<CloudMenuDelegate>(this);
            // The submenu is given a plain pointer; the shared pointer in cloudMenuDelegate_ is
            // what keeps the delegate alive.
            submenu->setDelegate(cloudMenuDelegate_.get());
            cloud->setSubmenu(submenu);
            menu->addItem(cloud);
        }
    }
    commonEndToContextMenu(*menu);
    return menu;
}

// The strings compared here must stay the same as those given to the menu items. An action not
// listed goes on to the base class.
void KRAnchoredImageCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "exportToCloud:") {
        // The variant travels in the menu item, so another kind of sender, or an item without a
        // variant, does nothing.
        if (auto* item = dynamic_cast<platform::MenuItem*>(&sender))
            if (const PL* variant = std::any_cast<PL>(&item->representedObject())) exportToCloud(*variant);
    } else if (action == "viewCloudImages:") {
        if (auto controller = KRAmbrelCloudController::shared()) controller->viewCloudImages();
    } else if (action == "rotate90:" || action == "rotate180:" || action == "rotate270:") {
        // The turns are quarter turns to the left, which is why "Rotate 90 Right" arrives as
        // rotate270: and makes three.
        const int turns = action == "rotate90:" ? 1 : action == "rotate180:" ? 2 : 3;
        asOneUndoStep(turns == 1 ? "Rotation by 90" : turns == 2 ? "Rotation by 180" : "Rotation by 270",
                      [this, turns] { rotateBy(turns, true); });
    } else if (action == "imageChanged:") {
        if (auto* well = dynamic_cast<KRImageView*>(&sender)) imageChanged(*well);
    } else if (action == "importImage:") {
        importImage();
    } else if (action == "cropImage:") {
        cropImage();
    } else if (action == "clearImage:") {
        // Tested before the undo step is opened, so clearing an empty image leaves no step behind.
        if (hasImageContent())
            asOneUndoStep("Clear", [this] {
                menu("Rotation").setTagRecordUndo(1, true);
                setImageFromFile(std::nullopt);
            });
    } else if (action == "pasteImage:") {
        asOneUndoStep("Paste", [this] { setGraphicFromClipboardRecordUndo(true); });
    } else if (action == "copyImage:") {
        copyImage();
    } else {
        KRDrawingCommand::performAction(action, sender);
    }
}

// The change runs at once, between the start and the end of the undo stream, and the step is named
// before the stream ends. A read-only document returns before the stream is started.
void KRAnchoredImageCommand::asOneUndoStep(const char* name, const std::function<void()>& change) {
    // The image actions but the copy leave a read-only document alone.
    if (KRDocumentLink* doc = document(); doc && doc->isReadOnly()) return;
    startingAnUndoStream();
    change();
    if (platform::UndoManager* undo = undoManager()) undo->setActionName(name);
    endingAnUndoStream();
}

// Reuses the document's slot when its pass key is in the credential store, and otherwise asks the
// controller for a new one. It then puts the address on the pasteboard, records the slot in the
// command and hands the request over. A result of true means the request was passed to the
// controller, not that the upload has finished.
bool KRAnchoredImageCommand::exportToCloud(const PL& variant) {
    auto controller = KRAmbrelCloudController::shared();
    PL slot;
    std::string passKey;
    if (cloudInformation_ && cloudInformation_->get("ID")) {
        slot = *cloudInformation_;
        // A missing key becomes an empty string, which the next test treats the same as having no
        // slot.
        passKey = platform::CredentialStore::shared().find(kPassKeyService, idText(*slot.get("ID"))).value_or("");
    }
    if (passKey.empty()) {
        // No slot yet, or its pass key is not in this user's store: a new one.
        if (!controller) {
            KRFloatingAlert::createAlertWithStringForView("Could not connect", nullptr);
            return false;
        }
        PL fresh = controller->newImageSlot();
        if (const PL* error = fresh.get("Error")) {
            KRFloatingAlert::createAlertWithStringForView(error->isString() ? error->asString() : "Could not connect", nullptr);
            return false;
        }
        const PL* id = fresh.get("ID");
        const PL* key = fresh.get("Pass Key");
        if (!id || !key || !key->isString()) {
            KRFloatingAlert::createAlertWithStringForView("Failed to create a record", nullptr);
            return false;
        }
        passKey = key->asString();
        std::string why;
        // Failing to keep the key only raises an alert. This upload goes on with the key in hand,
        // but a later one won't find it and will ask for another slot.
        if (!platform::CredentialStore::shared().store(kPassKeyService, idText(*id), passKey, &why))
            KRFloatingAlert::createAlertWithStringForView("The pass key could not be kept: " + why, nullptr);
        // The slot starts afresh with the ID alone; the size is added further down. The pass key
        // is left out because the slot is kept with the document.
        slot = PL::dictionary({{"ID", *id}});
    }
    // A known slot and key skip the earlier test, so the controller has to be tested here too.
    if (!controller) {
        KRFloatingAlert::createAlertWithStringForView("Could not connect", nullptr);
        return false;
    }
    const PL* typeValue = variant.get("type");
    const PL* dataValue = variant.get("data");
    // A variant without usable type or data stops here, before the pasteboard and the document's
    // slot are touched.
    if (!typeValue || !typeValue->isString() || !dataValue || !dataValue->isData()) return false;
    const std::string type = typeValue->asString();
    const std::vector<uint8_t>& data = dataValue->asData();
    const std::string id = idText(*slot.get("ID"));

    auto pasteboard = platform::Pasteboard::generalPasteboard();
    pasteboard->declareTypes({platform::Pasteboard::kStringType});
    // The address is placed before the image is sent, so it is on the pasteboard whatever becomes
    // of the upload. It replaces what was there.
    pasteboard->setStringForType(KRAmbrelCloudController::publicAddress(id, passKey, type), platform::Pasteboard::kStringType);

    slot.set("Width", PL::real(graphicSizeFromFile_.x));
    slot.set("Height", PL::real(graphicSizeFromFile_.y));
    // The slot is saved with the document but no undo step records it.
    const bool changed = !cloudInformation_ || !(*cloudInformation_ == slot);
    // The comparison comes before this assignment, which would otherwise make both sides equal.
    // Sending the same slot again at the same size therefore doesn't mark the document as changed.
    cloudInformation_ = slot;
    if (changed)
        if (KRDocumentLink* doc = document()) doc->updateChangeCountDone();

    PL request = PL::dictionary();
    // The bytes go out twice, as base64 text here and raw in the file entry below.
    request.set("payload", PL::string(platform::Base64::encode(data)));
    PL file = PL::dictionary({{"name", PL::string("file")},
                              {"file", PL::string(id + "_" + passKey + ".svg")},
                              {"content", PL::data(data)}});
    PL files = PL::array();
    files.push(std::move(file));
    request.set("Files", std::move(files));
    request.set("type", PL::string(type));
    // The checksum and datasize describe the raw bytes, not the longer base64 text, in which every
    // 3 bytes take 4 characters.
    request.set("datachecksum", PL::string(platform::Digest::sha256Hex(data.data(), data.size())));
    request.set("passkey", PL::string(passKey));
    request.set("imageID", PL::string(id));
    request.set("datasize", PL::integer(int64_t(data.size())));
    request.set("imagewidth", PL::real(graphicSizeFromFile_.x));
    request.set("imageheight", PL::real(graphicSizeFromFile_.y));
    controller->sendImage(request);
    return true;
}

// The heading, the separator and the item for viewing online images carry no variant, so moving
// onto one of them, or off the items altogether, closes the floater.
void KRAnchoredImageCommand::highlightCloudItem(platform::MenuItem* item) {
    const PL* variant = item ? std::any_cast<PL>(&item->representedObject()) : nullptr;
    const PL* data = variant ? variant->get("data") : nullptr;
    const PL* type = variant ? variant->get("type") : nullptr;
    if (!data || !data->isData() || !type || !type->isString()) return closeCompressionFloater();
    // The encoding decoded again, so the compression's traces show.
    std::shared_ptr<platform::BitmapImage> decoded = platform::ImageIO::decode(data->asData());
    const double w = graphicSizeFromFile_.x, h = graphicSizeFromFile_.y;
    // Written as !(w > 0) so that a NaN size is turned away along with zero and negative ones.
    if (!decoded || !(w > 0) || !(h > 0)) return closeCompressionFloater();
    // The window and its view are made on the first highlight and reused for the following ones,
    // which replace only the title, graphic and frame.
    const bool made = !compressionFloater_;
    if (made) {
        compressionFloater_ = std::make_shared<platform::Window>();
        compressionFloater_->setFloatingPanel(true);
        compressionFloater_->setContentView(std::make_shared<platform::View>());
        compressionFloaterView_ = std::make_shared<KRDrawingView>();
    }
    compressionFloater_->setTitle(type->asString() + " (" + VQNumberFormatter::sizeString(int64_t(data->asData().size())) + ")");
    auto leaf = VQDrawingBitmap::createBitmap(decoded, VQRect{0, 0, w, h});
    if (leaf) leaf->setInterpolation(3);
    auto group = VQDrawingGroup::createWithDrawingObject(leaf);
    group->setGroupFrame(VQRect{0, 0, w, h});
    compressionFloaterView_->setGraphic(group);
    // Left of the gear button, its lower edge on the button's.
    compressionFloater_->setFrame(platform::GraphicsRect{gearButtonOrigin_.x - w, gearButtonOrigin_.y, w, h});
    compressionFloater_->contentView()->setFrameSize(w, h);
}

// Does nothing when no floater exists, so it can be called from every early exit and again when
// the menu closes. The next highlighted variant makes a new window.
void KRAnchoredImageCommand::closeCompressionFloater() {
    if (!compressionFloater_) return;
    compressionFloater_->close();
    compressionFloater_.reset();
    compressionFloaterView_.reset();
}

// Only the offered types are asked for and no image is read, so this is cheap enough to run
// whenever the gear menu is built.
bool KRAnchoredImageCommand::pasteboardHasImage() {
    return platform::Pasteboard::generalPasteboard()
        ->availableTypeFromArray({KRDrawingView::kGraphicType, KRDrawingView::kPDFType, KRDrawingView::kTIFFType,
                                  kPNGPasteboardType})
        .has_value();
}
