// The gallery window's side: its cards and category cells, the check box
// that shows it at launch, the getting-started and import buttons, and the
// recent-documents menu with its floating preview.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "app/Settings/TemplateMenus/MBScriptTemplateController.h"
#include "app/Settings/Templates/KROpenTemplateController.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Settings/Settings.h"
#include "platform/Text/AsciiCase.h"
#include "platform/UI/Screen.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Support/DataStorage/VQDataFile.h"

namespace {

namespace fs = std::filesystem;

std::mutex& hooksLock() {
    static std::mutex m;
    return m;
}
KROpenTemplateController::Hooks& hookTable() {
    static KROpenTemplateController::Hooks h;
    return h;
}
std::function<double()>& testClock() {
    static std::function<double()> clock;
    return clock;
}

// Hands out a copy made under the lock. The hooks then run with the lock released, so a hook may
// itself call setHooks without a deadlock.
KROpenTemplateController::Hooks currentHooks() {
    std::lock_guard<std::mutex> guard(hooksLock());
    return hookTable();
}

// The ending is compared in lower case, so "Plot.AMBRLS" qualifies too.
bool showsPreview(const std::string& path) {
    std::string ext = platform::asciiLowercase(fs::path(path).extension().string());
    return ext == ".ambrl" || ext == ".vesk" || ext == ".ambrls";
}

constexpr double kPanelGap = 10;

}  // namespace

void KROpenTemplateController::setHooks(Hooks h) {
    std::lock_guard<std::mutex> guard(hooksLock());
    hookTable() = std::move(h);
}

KROpenTemplateController::Hooks KROpenTemplateController::hooks() { return currentHooks(); }

bool KROpenTemplateController::isPreRelease() {
    auto h = currentHooks();
    // A hook that is not set counts as no.
    return h.preRelease && h.preRelease();
}

double KROpenTemplateController::secondsSince1970() {
    if (testClock()) return testClock()();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void KROpenTemplateController::setClockForTesting(std::function<double()> clock) { testClock() = std::move(clock); }

void KROpenTemplateController::openTemplate(const std::string& path) const {
    // An opener that is set takes over the whole job; otherwise the template becomes a new
    // document through the template menu's code.
    if (opener_) return opener_(path);
    std::string error;
    MBScriptTemplateController::createTemplateFromNameError(path, &error);
}

// ---- the window and its buttons ----

void KROpenTemplateController::windowWillClose() {
    // The window object and loaded_ stay, so the next showWindow skips the loading. While visible_
    // is false, reloadFromServer sends no request. Only the service's records are told of the
    // closing, not the installed ones.
    visible_ = false;
    windowIsMain_ = false;
    for (auto& [uuid, entry] : serverObjectsByUUID_) entry->windowWasClosed();
}

void KROpenTemplateController::showWindowToggled() {
    // Every state other than kOff is saved as true.
    platform::Settings::setBool(kOpenOnLaunchSetting, showAtLaunch_.state() != platform::Button::kOff);
}

void KROpenTemplateController::gettingStarted() {
    if (auto h = currentHooks(); h.gettingStarted) h.gettingStarted();
}

void KROpenTemplateController::importFile() {
    if (auto h = currentHooks(); h.importFile) h.importFile();
}

void KROpenTemplateController::newDocument() {
    if (auto h = currentHooks(); h.newDocument) h.newDocument();
}

// The names must match the strings given to the check box in the constructor and to the items in
// menuNeedsUpdate. An unknown action is ignored.
void KROpenTemplateController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "showWindowToggled:") return showWindowToggled();
    if (action == "gettingStarted:") return gettingStarted();
    if (action == "importFile:") return importFile();
    if (action == "newDocument:") return newDocument();
    if (action == "openRecentFile:") return openRecentFile(sender.tag());
}

// ---- the lists' cells ----

std::shared_ptr<KRTemplateView> KROpenTemplateController::viewForFileRow(int64_t row) {
    if (row < 0 || row >= numberOfFileRows()) return nullptr;
    const size_t at = static_cast<size_t>(row);
    // Cards are made only for rows that are asked for: asking for row 5 first gives six slots,
    // five of them empty. reloadFileList later cuts the slots beyond the rows.
    if (cards_.size() <= at) cards_.resize(at + 1);
    if (!cards_[at]) cards_[at] = KRTemplateView::create(*this);
    KRTemplateEntry* entry = entriesInCategory_[at];
    // A record shown by another card of the list leaves it for this one.
    for (auto& card : cards_)
        if (card && card != cards_[at] && card->entry() == entry) card->setEntry(nullptr, categoryNames_);
    cards_[at]->setEntry(entry, categoryNames_);
    // The record receives a plain pointer and does not own the card; cards_ and the holders of the
    // returned pointer keep it alive.
    entry->setTemplateView(cards_[at].get());
    return cards_[at];
}

std::unique_ptr<KRTemplateCategoryView> KROpenTemplateController::viewForCategoryRow(int64_t row) const {
    if (row < 0 || row >= numberOfCategoryRows()) return nullptr;
    auto cell = std::make_unique<KRTemplateCategoryView>();
    cell->setName(categoryRowTitle(row));
    const size_t at = static_cast<size_t>(row);
    // Row 0 is counted afresh from the records, while the other rows read what updateFileCount
    // stored. The size check covers a list of categories that has grown since that count.
    cell->setCount(row == 0 ? static_cast<int64_t>(filterSource().size())
                            : at < countInEachCategory_.size() ? countInEachCategory_[at] : 0);
    return cell;
}

// ---- the recent-documents menu ----

void KROpenTemplateController::menuNeedsUpdate(platform::Menu& menu) {
    // The first item, "Open Recent" from the constructor, stays. The others are removed from the
    // end and built anew at each opening.
    menu.setAutoenablesItems(false);
    while (menu.numberOfItems() > 1) menu.removeItemAtIndex(menu.numberOfItems() - 1);
    const auto h = currentHooks();
    const auto recent = h.recentDocuments ? h.recentDocuments() : std::vector<std::string>();
    // The tag is the position in the recent list, and openRecentFile and the preview find the path
    // by it again.
    for (size_t i = 0; i < recent.size(); ++i)
        menu.addItem(platform::MenuItem::createWithAction(fs::path(recent[i]).stem().string(), this, "openRecentFile:",
                                                          static_cast<int>(i)));
}

void KROpenTemplateController::openRecentFile(int tag) {
    const auto h = currentHooks();
    const auto recent = h.recentDocuments ? h.recentDocuments() : std::vector<std::string>();
    // The list is fetched anew and may have become shorter since the menu was built, so the tag is
    // checked against the present size.
    if (tag < 0 || static_cast<size_t>(tag) >= recent.size() || !h.openRecentDocument) return;
    h.openRecentDocument(recent[static_cast<size_t>(tag)]);
}

std::optional<std::vector<uint8_t>> KROpenTemplateController::quickLookImage(const std::string& path) {
    // An ".ambrls" document is one file with its picture in the "QuickLook" block. Every other
    // path is treated as a folder with the picture at "QuickLook/Preview.png". A file or block
    // that cannot be read gives nullopt.
    if (platform::asciiLowercase(fs::path(path).extension().string()) == ".ambrls") {
        auto file = VQDataFile::openFileName(path);
        auto block = file ? file->readDataBlock("QuickLook") : std::nullopt;
        if (!block) return std::nullopt;
        return block->bytes;
    }
    std::ifstream in(fs::path(path) / "QuickLook" / "Preview.png", std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void KROpenTemplateController::menuWillHighlightItem(platform::Menu&, platform::MenuItem* item) {
    // With nothing highlighted the panel goes away, and the next highlight places a new one.
    if (!item) return previewPanel_.reset();
    const auto h = currentHooks();
    const auto recent = h.recentDocuments ? h.recentDocuments() : std::vector<std::string>();
    const int tag = item->tag();
    // Highlighting an item that opens no recent document leaves the panel as it is.
    if (tag < 0 || static_cast<size_t>(tag) >= recent.size() || item->action() != "openRecentFile:") return;
    const std::string& path = recent[static_cast<size_t>(tag)];
    // For a document without preview an open panel stays in place and only loses its picture.
    if (!showsPreview(path)) {
        if (previewPanel_) previewPanel_->picture.reset();
        return;
    }
    // The place is worked out once, when the panel appears; moving through the menu afterwards
    // changes only the picture.
    if (!previewPanel_) {
        PreviewPanel panel;
        if (window_) {
            const platform::GraphicsRect frame = window_->frame();
            // Heights grow upward here, so y plus height is the window's top edge. A window at x
            // 100 and 800 wide puts the panel at x 910.
            panel.topLeft = {frame.x + frame.width + kPanelGap, frame.y + frame.height};
            // The screen holding the window's origin corner counts, or the main screen when none
            // holds it.
            platform::GraphicsRect screen = platform::Screen::mainScreen().frame;
            for (const auto& s : platform::Screen::screens())
                if (platform::rectContainsPoint(s.frame, {frame.x, frame.y})) screen = s.frame;
            // Keeps the panel's right edge on the screen: with a panel 300 wide and a screen
            // ending at 1000, a left edge of 910 becomes 700. It may then cover part of the
            // window.
            if (panel.topLeft.x + panel.width > screen.x + screen.width)
                panel.topLeft.x = screen.x + screen.width - panel.width;
        } else {
            panel.topLeft = {kPanelGap, 0};
        }
        previewPanel_ = panel;
    }
    // Cleared before the loading, so a document whose picture cannot be read does not show the
    // previous one's.
    previewPanel_->picture.reset();
    const auto data = quickLookImage(path);
    if (auto bitmap = data ? VQDrawingBitmap::createFromData(*data) : nullptr) {
        bitmap->setInterpolation(3);
        previewPanel_->picture = VQDrawingGroup::createWithDrawingObject(bitmap);
    }
}

void KROpenTemplateController::menuDidClose(platform::Menu&) { previewPanel_.reset(); }
