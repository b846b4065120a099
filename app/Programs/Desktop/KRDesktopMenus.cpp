/*
 * Builds the Open Recent and Window menus, which change while the program runs, and the table
 * menus, which are built from the document's own entry lists. The first two live in one shared
 * object that remembers what it last listed; follow compares that with the present state, and only
 * a difference refills the menus and tells the presenter. Choosing an entry comes back to the same
 * object through performAction, which looks the file, document or window up again before it acts.
 * Pasting is here too, with a message when the clipboard holds nothing usable.
 */
#include "app/Programs/Desktop/KRDesktopMenus.h"

#include <any>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Programs/Desktop/KRDesktopServices.h"
#include "app/Programs/Desktop/KRDesktopSmallWindows.h"
#include "app/Windows/Application/VQAmbrelApp.h"
#include "platform/UI/Application.h"
#include "platform/UI/Menu.h"
#include "platform/UI/Presenter.h"
#include "platform/UI/View.h"

namespace fs = std::filesystem;

namespace {

// What the two menus show; they are made again when it changes.
struct Listed {
    std::vector<std::string> recent;
    // The pointers here and in small serve only to recognise a document or window, and are never
    // followed: it may have closed since the list was made. The titles are kept beside them, so a
    // renamed window also counts as a change.
    std::vector<std::pair<const AmbrelDocument*, std::string>> windows;
    const AmbrelDocument* current = nullptr;
    // The small windows on the screen (the scratch pad, the quick look, ...).
    std::vector<std::pair<const platform::Window*, std::string>> small;
    // Compares order as well as content, so a recent file that moves to the top has the menus made
    // again.
    bool operator==(const Listed&) const = default;
};

Listed listedNow() {
    Listed now;
    now.recent = MBDocumentController::sharedDocumentController().recentDocuments();
    for (AmbrelDocument* document : MBDocumentController::sharedDocumentController().documents())
        if (DataDocument* shown = KRDesktopServices::documentWindowOf(document))
            now.windows.emplace_back(document, shown->window()->title());
    now.current = MBDocumentController::sharedDocumentController().currentDocument();
    if (VQAmbrelApp* app = VQAmbrelApp::mainApp())
        for (const std::shared_ptr<platform::Window>& window : KRDesktopSmallWindows::shownWindows(*app))
            now.small.emplace_back(window.get(), window->title());
    return now;
}

// Two recent files of one name are told apart by their folders.
std::string recentTitle(const std::vector<std::string>& recent, const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    for (const std::string& other : recent)
        if (other != path && fs::path(other).filename().string() == name)
            return name + " \u2014 " + fs::path(path).parent_path().string();
    return name;
}

class DynamicMenus : public platform::ControlTarget {
public:
    static DynamicMenus& shared() {
        static DynamicMenus menus;
        return menus;
    }

    std::shared_ptr<platform::MenuItem> recentItem = platform::MenuItem::create("Open Recent");
    std::shared_ptr<platform::MenuItem> windowItem = platform::MenuItem::create("Window");
    // Empty until installDynamicMenus hands them over, and either may stay empty, so each is
    // tested before it is called.
    DynamicMenuActions actions;

    DynamicMenus() {
        recentItem->setSubmenu(std::make_shared<platform::Menu>("Open Recent"));
        windowItem->setSubmenu(std::make_shared<platform::Menu>("Window"));
        // Needs both submenus in place. The presenter is not told here, only when follow finds a
        // later change.
        fill();
    }

    bool follow() {
        if (listedNow() == listed_) return false;
        fill();
        if (platform::Presenter* presenter = platform::Presenter::current()) presenter->menusChanged();
        return true;
    }

    void performAction(const std::string& action, platform::ActionSender& sender) override {
        // The cast is unchecked: only menu items may have this object as their target, as fill
        // sees to.
        auto& item = static_cast<platform::MenuItem&>(sender);
        if (action == "clearRecentDocuments:") MBDocumentController::sharedDocumentController().clearRecentDocuments();
        if (action == "openRecentDocument:") openRecent(std::any_cast<std::string>(item.representedObject()));
        // The type must be exactly the one fill stored, const included: asking for AmbrelDocument*
        // without it would make any_cast throw. The same holds for the window below and the string
        // above.
        if (action == "showDocumentWindow:") bringToFront(std::any_cast<const AmbrelDocument*>(item.representedObject()));
        if (action == "showSmallWindow:") bringToFront(std::any_cast<const platform::Window*>(item.representedObject()));
        // Stays last: refilling removes the items from the menus, possibly the one that sent this
        // action, so item must not be used afterwards.
        follow();
    }

private:
    void fill() {
        listed_ = listedNow();
        // Only the entries are replaced; the item and its submenu stay, so a menu bar that holds
        // them remains valid.
        platform::Menu& recent = *recentItem->submenu();
        recent.removeAllItems();
        for (const std::string& path : listed_.recent) {
            auto entry = platform::MenuItem::createWithAction(recentTitle(listed_.recent, path), this,
                                                              "openRecentDocument:");
            entry->setRepresentedObject(path);
            entry->setToolTip(path);
            recent.addItem(entry);
        }
        if (!listed_.recent.empty()) recent.addItem(platform::MenuItem::separatorItem());
        auto clear = platform::MenuItem::createWithAction("Clear Menu", this, "clearRecentDocuments:");
        clear->setEnabled(!listed_.recent.empty());
        recent.addItem(clear);

        platform::Menu& windows = *windowItem->submenu();
        windows.removeAllItems();
        for (const auto& [document, title] : listed_.windows) {
            auto entry = platform::MenuItem::createWithAction(title, this, "showDocumentWindow:");
            entry->setRepresentedObject(document);
            entry->setState(document == listed_.current ? platform::MenuItem::kOn : platform::MenuItem::kOff);
            windows.addItem(entry);
        }
        // The separator stands only between two groups, so it is left out when either is empty.
        if (!listed_.small.empty() && !listed_.windows.empty()) windows.addItem(platform::MenuItem::separatorItem());
        for (const auto& [window, title] : listed_.small) {
            auto entry = platform::MenuItem::createWithAction(title, this, "showSmallWindow:");
            entry->setRepresentedObject(window);
            windows.addItem(entry);
        }
    }

    void openRecent(const std::string& path) {
        MBDocumentController& documents = MBDocumentController::sharedDocumentController();
        // With an error_code the test does not throw when the path cannot be examined.
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            // The file leaves the list even when no showError is set. The path is still needed for
            // the message, so it must not refer into the list being changed; performAction passes
            // a copy.
            documents.removeRecentDocument(path);
            if (actions.showError)
                actions.showError("\u201C" + fs::path(path).filename().string() + "\u201D could not be found.",
                                  "It was moved or deleted since it was last opened (" + path +
                                      "), and is taken out of the recent documents.");
            return;
        }
        // A document already open has its window brought forward and is not opened a second time.
        if (AmbrelDocument* open = documents.documentForURL(path)) return bringToFront(open);
        if (actions.open) actions.open(path);
    }

    // Only a window that is still one of the small windows shown.
    void bringToFront(const platform::Window* window) {
        VQAmbrelApp* app = VQAmbrelApp::mainApp();
        if (!app) return;
        for (const std::shared_ptr<platform::Window>& shown : KRDesktopSmallWindows::shownWindows(*app))
            if (shown.get() == window) shown->orderFront();
    }

    void bringToFront(const AmbrelDocument* document) {
        // Looks for the pointer among the documents open now, so an entry whose document has
        // closed does nothing.
        for (AmbrelDocument* open : MBDocumentController::sharedDocumentController().documents())
            if (open == document)
                if (DataDocument* shown = KRDesktopServices::documentWindowOf(open)) {
                    shown->window()->orderFront();
                    // The controller is told as well as the window ordered front; the follow that
                    // ends performAction then moves the check mark if the current document
                    // changed.
                    MBDocumentController::sharedDocumentController().documentBecameKey(open);
                }
    }

    Listed listed_;
};

}  // namespace

std::shared_ptr<platform::MenuItem> KRDesktopMenus::openRecentMenuItem() { return DynamicMenus::shared().recentItem; }

std::shared_ptr<platform::MenuItem> KRDesktopMenus::windowMenuItem() { return DynamicMenus::shared().windowItem; }

// Replaces both functions at once; the menus themselves are left as they are.
void KRDesktopMenus::installDynamicMenus(DynamicMenuActions actions) {
    DynamicMenus::shared().actions = std::move(actions);
}

bool KRDesktopMenus::followDynamicMenus() { return DynamicMenus::shared().follow(); }

std::vector<std::shared_ptr<platform::MenuItem>> KRDesktopMenus::tableMenuItems() {
    const auto submenu = [](const std::string& title, const std::vector<AmbrelDocument::TableMenuEntry>& entries) {
        auto menu = std::make_shared<platform::Menu>(title);
        for (const AmbrelDocument::TableMenuEntry& e : entries) {
            // Separators are dealt with first because the code below reads the first character of
            // the action, which must therefore not be null. The items get no target, unlike those
            // of the dynamic menus, which name their own object.
            if (e.isSeparator()) {
                menu->addItem(platform::MenuItem::separatorItem());
                continue;
            }
            // The gear's place of the selected column's own sorting items.
            auto entry = *e.action ? platform::MenuItem::createWithAction(e.title, nullptr, e.action)
                                   : platform::MenuItem::createWithAction("Sort Rows by Selected Column", nullptr,
                                                                          "sortRowsByThisColumn:");
            entry->setToolTip(e.toolTip);
            menu->addItem(entry);
        }
        auto top = platform::MenuItem::create(title);
        top->setSubmenu(menu);
        return top;
    };
    std::shared_ptr<platform::MenuItem> table = submenu("Table", AmbrelDocument::gearMenuEntries());
    // Inserted at 0 and then 1, these push the gear's entries down to start at row 2.
    table->submenu()->insertItemAtIndex(platform::MenuItem::createWithAction("Find Rows", nullptr, "findRows:"), 0);
    table->submenu()->insertItemAtIndex(platform::MenuItem::separatorItem(), 1);
    return {submenu("Add Column", AmbrelDocument::plusMenuEntries()), table};
}

void KRDesktopMenus::pasteWithMessage(AmbrelDocument& document, const DynamicMenuActions& actions,
                                      bool intoGraphList) {
    // The window's own answer for Paste: whether the clipboard holds a kind the document takes.
    DataDocument* shown = KRDesktopServices::documentWindowOf(&document);
    // This item is never put in a menu; it only carries the paste: action to the window's
    // validation.
    auto probe = platform::MenuItem::createWithAction("Paste", nullptr, "paste:");
    // Asked before the paste, which may change what the answer depends on. No window, or a window
    // with no answer, counts as usable, so no message follows.
    const bool usable = !shown || shown->validateMenuItem(*probe).value_or(true);
    // A refused paste is known by its beep: with 4 beeps before and 5 after, an unusable clipboard
    // brings the message; with 4 still, nothing is said.
    const int beeps = platform::Application::beepCount();
    document.paste(intoGraphList);
    // A kind it takes may still beep without a fault (a paste over selected
    // rows that opens the column merge sheet): only a clipboard of no such kind is told.
    if (usable || platform::Application::beepCount() == beeps || !actions.showError) return;
    actions.showError("The clipboard holds nothing Ambrel can paste.",
                      "Ambrel pastes table cells and columns, text, graph commands, parameters, file names "
                      "and pictures (PNG, PDF or TIFF); what is on the clipboard now is something else.");
}
