// Sharing the current graph through the desktop's sharing services (a text
// with its title, and the graph itself as a PDF file for e-mail or a
// picture), and the document as an online example.
#include <algorithm>
#include <filesystem>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/Digest/UUID.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Settings/Settings.h"
#include "platform/Sharing/SharingService.h"
#include "platform/UI/Menu.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQThumbnailPicture.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;

// The document hears how its shares went: a failed one drops the picture.
class AmbrelDocument::SharingDelegate : public platform::SharingServiceDelegate {
public:
    // The document is held by plain reference and also owns this delegate through
    // sharingDelegate_, so the delegate must not be called once the document is gone.
    explicit SharingDelegate(AmbrelDocument& document) : document_(document) {}
    void sharingServiceDidFailToShareItems(platform::SharingService&, const std::vector<platform::SharingItem>&,
                                           const std::string&) override {
        // Without the picture, sharingSourceFrameOnScreen gives an empty rectangle and
        // sharingTransitionImage gives null.
        document_.sharingImage_.reset();
    }

private:
    AmbrelDocument& document_;
};

namespace {

// Text items have no picture. A file counts because the PDF for an e-mail is represented by the
// image kept in sharingImage_.
bool showsPicture(const platform::SharingItem& item) {
    return item.kind == platform::SharingItem::Kind::Image || item.kind == platform::SharingItem::Kind::File;
}

// The PDF in a new folder of its own in the temporary directory.
std::optional<std::string> writeSharedPDF(const KRGraphExporter& exporter, const std::string& fileName) {
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec) / platform::makeUUIDString();
    // The error from looking up the temporary directory is tested first, before anything is
    // created in it. A folder that already exists also ends the attempt, since create_directories
    // then returns false.
    if (ec || !fs::create_directories(folder, ec)) return std::nullopt;
    const fs::path file = folder / (fileName + ".pdf");
    if (!KRGraphExporter::writeFile(file, exporter.pdfData())) return std::nullopt;
    return file.string();
}

}  // namespace

// Each item carries its service as the represented object, and selectSharingServiceImage takes it
// out again. The stored type must stay a shared_ptr to SharingService, or the any_cast there finds
// nothing.
std::shared_ptr<platform::Menu> AmbrelDocument::shareMenu() {
    auto menu = std::make_shared<platform::Menu>("Share");
    for (const auto& service : platform::SharingService::sharingServicesForItems({})) {
        auto item = platform::MenuItem::create(service->name().value_or("Share"));
        item->setAction("selectSharingServiceImage:");
        item->setRepresentedObject(service);
        menu->addItem(item);
    }
    return menu;
}

std::string AmbrelDocument::promotionalText() {
    std::string handle = platform::Settings::string(kSocialHandleSetting);
    if (handle.empty()) handle = "@ambrel";
    return "Created with " + handle;
}

// Returns true once the items are handed to the service, which does not mean that the share
// succeeded; a later failure arrives through the delegate.
bool AmbrelDocument::selectSharingServiceImage(const platform::MenuItem& item) {
    const auto* held = std::any_cast<std::shared_ptr<platform::SharingService>>(&item.representedObject());
    if (!held || !*held) return false;
    platform::SharingService& service = **held;
    if (!sharingDelegate_) sharingDelegate_ = std::make_shared<SharingDelegate>(*this);
    service.setDelegate(sharingDelegate_);
    if (!service.name()) {
        VQMessageCenter::addMessage("Does not respond to name");
        return false;
    }
    KRGraphEntry* graph = currentGraphEntry();
    if (!graph) return false;
    std::string title = graph->name();
    // The title falls back to the document's file name without its extension. A document without a
    // path leaves it empty, and then only the PDF's name becomes "untitled", while the shared text
    // stays empty or purely promotional.
    if (title.empty()) title = fs::path(filePath_).stem().string();
    const std::string fileName = title.empty() ? "untitled" : title;

    std::vector<platform::SharingItem> items;
    if (service.kind() == platform::SharingService::Kind::PostOnTwitter)
        items.push_back(platform::SharingItem::ofText(title.empty() ? promotionalText() : title + " " + promotionalText()));
    else
        items.push_back(platform::SharingItem::ofText(title));
    const KRGraphExporter exporter = exporterOf(*graph);
    std::shared_ptr<platform::BitmapImage> picture;
    // An e-mail gets the PDF as its attachment, and the picture made here serves only for the
    // transition, so a missing picture does not stop it. For the other services the picture is
    // itself the shared item, so without it nothing is shared.
    if (service.kind() == platform::SharingService::Kind::ComposeEmail) {
        const std::optional<std::string> pdf = writeSharedPDF(exporter, fileName);
        if (!pdf) return false;
        picture = exporter.image(1, true);
        items.push_back(platform::SharingItem::ofFile(*pdf));
    } else {
        picture = exporter.image(2, true);
        if (!picture) return false;
        items.push_back(platform::SharingItem::ofImage(picture));
        // A service that cannot take text and picture together gets the picture alone: the first
        // item is the text.
        if (!service.canPerformWithItems(items)) items.erase(items.begin());
    }
    // Set before the service starts, so that a failure reported during the call clears this
    // picture and is not overwritten afterwards.
    sharingImage_ = picture;
    service.performWithItems(items);
    return true;
}

// Centres the picture in the graph's view: a view of 800 by 600 and a picture of 400 by 300 points
// give the origin (200, 150). Without a window the origin stays in view coordinates.
platform::GraphicsRect AmbrelDocument::sharingSourceFrameOnScreen(const platform::SharingItem& item) {
    if (!showsPicture(item) || !sharingImage_) return {};
    const KRGraphEntry* graph = currentGraphEntry();
    const DataDocumentDrawing* drawing = graph ? graph->drawing() : nullptr;
    if (!drawing) return {};
    const auto [width, height] = drawing->drawingViewSize();
    const double w = sharingImage_->pointWidth(), h = sharingImage_->pointHeight();
    platform::GraphicsPoint origin{(width - w) / 2, (height - h) / 2};
    if (window_) origin = window_->convertPointToScreen(origin);
    return {origin.x, origin.y, w, h};
}

std::shared_ptr<platform::BitmapImage> AmbrelDocument::sharingTransitionImage(const platform::SharingItem& item) const {
    return showsPicture(item) ? sharingImage_ : nullptr;
}

// The first text block with any text wins, in the order of the table's columns; empty blocks are
// passed over.
std::optional<std::string> AmbrelDocument::stringForExampleIndex() {
    for (AmbrelColumn* column : dataTable().allColumns())
        if (auto* block = dynamic_cast<KRDataColumnTextBlock*>(column); block && !block->stringVersion().empty())
            return block->stringVersion();
    return std::nullopt;
}

namespace {

// One graph's thumbnail in the cell: its drawing for its own view size, laid
// out as for a thumbnail with a fresh cache, without its high-quality parts.
VQDrawingGroup::Ptr singleThumbnailFor(const KRGraphEntry& graph, const VQRect& cell) {
    DataDocumentDrawing* drawing = graph.drawing();
    auto* delegate = dynamic_cast<KRDrawingViewDelegate*>(drawing);
    if (!delegate) return nullptr;
    const auto [W, H] = drawing->drawingViewSize();
    // Both sides are divisors in the scale below, so a drawing without an area gets no thumbnail.
    if (W <= 0 || H <= 0) return nullptr;
    auto info = platform::PropertyList::dictionary();
    // The smaller ratio lets the whole graph fit: 340 by 440 in a cell of 170 by 110 gives the
    // lesser of 0.5 and 0.25, so 0.25.
    info.set("Final scale", platform::PropertyList::real(std::min(cell.width / W, cell.height / H)));
    info.set("For thumbnail", platform::PropertyList::string("YES"));
    auto cache = platform::PropertyList::dictionary();
    std::optional<VQDrawingGroup::Ptr> made = delegate->createGraphic(KRSize{W, H}, 1, false, &info, &cache, nullptr);
    if (!made || !*made) return nullptr;
    return VQThumbnailPicture((*made)->stripHighQuality(), VQRect{0, 0, W, H}, cell, 0.5);
}

}  // namespace

// Lays the thumbnails side by side, one cell per graph. If a flagged graph draws in the canvas,
// the unflagged ones are left out; otherwise every graph is taken.
std::optional<std::vector<uint8_t>> AmbrelDocument::pngContentForThumbnail(double width, double height) {
    std::vector<const KRGraphEntry*> graphs;
    bool anyFlagged = false;
    for (const KRGraphEntryPtr& entry : graphs_)
        if (auto* graph = dynamic_cast<const KRGraphEntry*>(entry.get())) {
            graphs.push_back(graph);
            anyFlagged = anyFlagged || (graph->flagged() && graph->drawsInCanvas());
        }
    auto strip = VQDrawingGroup::create();
    double offset = 0;
    for (const KRGraphEntry* graph : graphs) {
        if (anyFlagged && !graph->flagged()) continue;
        VQDrawingGroup::Ptr thumbnail = singleThumbnailFor(*graph, VQRect{0, 0, width, height});
        if (thumbnail) {
            auto shifted = VQDrawingGroup::create();
            shifted->addObject(thumbnail);
            if (offset > 0) shifted->shiftByAndScale(_Point2D{offset, 0}, 1);
            strip->addObject(shifted);
        }
        // The offset also advances for a graph without a thumbnail, so its cell stays blank. Three
        // graphs at width 170 start at 0, 170 and 340, and the strip is 510 wide.
        offset += width;
    }
    // No graphs, or none that could be drawn, gives no image instead of a blank one.
    if (offset <= 0 || strip->isEmpty()) return std::nullopt;
    strip->setGroupFrame(VQRect{0, 0, offset, height});
    std::shared_ptr<VQDrawingBitmap> bitmap = strip->bitmapVersion();
    if (!bitmap || !bitmap->cgBitmap()) return std::nullopt;
    return platform::ImageIO::encodePNG(*bitmap->cgBitmap());
}

// Collects what the example controller needs from the document's present state. The bookmark is
// filled only when the location may be sent.
KRAmbrelExampleController::Source AmbrelDocument::exampleSource() {
    KRAmbrelExampleController::Source source;
    source.fileName = filePath_;
    source.uuid = uuid_;
    source.indexText = stringForExampleIndex();
    source.thumbnailPNG = pngContentForThumbnail(170, 110);
    source.sendLocation = KRAmbrelExampleController::sendsDocumentLocation();
    // A bookmark on this platform is the file's path.
    if (source.sendLocation) source.bookmark.assign(filePath_.begin(), filePath_.end());
    return source;
}

// What is shared is the file: changes not yet in it are saved first.
void AmbrelDocument::saveBeforeSharing() {
    // A document that has no path yet is not saved here, as there is no file to write to.
    if (!filePath_.empty() && isDocumentEdited()) {
        std::string error;
        if (!saveDocument(&error)) VQMessageCenter::addMessage("Could not save the document before sharing it: " + error);
    }
}

bool AmbrelDocument::shareAsExampleFile() {
    // The save comes first because exampleSource names the file by its path, and the file's
    // contents must be current by then.
    saveBeforeSharing();
    return KRAmbrelExampleController::shared()->shareFile(exampleSource());
}
