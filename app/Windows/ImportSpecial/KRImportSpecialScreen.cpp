/*
 * Shows the import sheet and its progress sheet as windows, through two callbacks that install()
 * hands to their classes. A callback opens its window when shown is true; otherwise it asks for a
 * close, which runs later on the main run loop and only if the sheet has not begun again by then.
 * Both kinds of window are remembered in lists of weak pointers, which the lookups at the end
 * search by address. A close by the user is caught through the window's will-close notification
 * and turned into Cancel or Abort.
 */
#include "app/Windows/ImportSpecial/KRImportSpecialScreen.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetWindow.h"
#include "app/Model/DataTable/BackgroundImport/DataDocumentTable_ImportProgressSheet.h"
#include "app/Windows/ImportSpecial/KRImportSpecialSheetLayout.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/View.h"

namespace {

// The sheets' windows on the display now.
std::vector<std::weak_ptr<KRDocumentTableSheetWindow>>& shownSheets() {
    // Weak entries, so the list keeps no window alive. A closed or expired entry stays until the
    // next showing, and every reader has to test for both.
    static std::vector<std::weak_ptr<KRDocumentTableSheetWindow>> shown;
    return shown;
}

// The progress windows on the display now.
std::vector<std::weak_ptr<platform::Window>>& shownProgress() {
    static std::vector<std::weak_ptr<platform::Window>> shown;
    return shown;
}

// Closed after the event that ended the sheet is over: that event may be
// the window's own (Escape, a button of it). The document's window takes
// the keys again.
void closeSoon(const std::shared_ptr<platform::Window>& window, std::function<bool()> stillWanted,
               std::weak_ptr<platform::Window> parent) {
    std::weak_ptr<platform::Window> weak = window;
    platform::RunLoop::main().performAfterDelay(
        [weak, stillWanted = std::move(stillWanted), parent = std::move(parent)] {
            auto w = weak.lock();
            // Asked at the time of closing, not of the request: a sheet begun again in the same
            // window meanwhile keeps it open.
            if (!w || w->isClosed() || stillWanted()) return;
            w->close();
            if (auto p = parent.lock(); p && !p->isClosed()) p->orderFront();
        },
        std::chrono::milliseconds(0));
}

std::weak_ptr<platform::Window> documentWindowOf(DataDocumentTable& table) {
    KRDocumentLink* document = table.document();
    // Without a document the result is empty, and closeSoon then brings no window to the front.
    return document ? document->window() : nullptr;
}

// What the user's close box does to a sheet still begun.
void whenClosedByTheUser(platform::Window& window, std::function<void()> then) {
    auto& center = platform::NotificationCenter::defaultCenter();
    // Shared because the observer needs its own token to remove itself, and addObserver returns
    // the token only after the observer has been built.
    auto token = std::make_shared<platform::NotificationCenter::Token>();
    *token = center.addObserver(nullptr, platform::Window::kWillCloseNotification, &window,
                                [token, then = std::move(then)](const platform::Notification&) {
                                    platform::NotificationCenter::defaultCenter().removeObserver(*token);
                                    then();
                                });
}

void showSheet(DataDocumentTable_Import& controller, bool shown) {
    if (!shown) {
        // Only a window that was shown here is closed; for a sheet that never reached the display
        // the loop finds nothing.
        for (const auto& weak : shownSheets())
            if (auto window = weak.lock(); window && window == controller.sheet())
                closeSoon(
                    window, [&controller, window] { return controller.isSheetOpen() && controller.sheet() == window; },
                    documentWindowOf(controller.table()));
        return;
    }
    const std::shared_ptr<KRDocumentTableSheetWindow>& window = controller.sheetWindowForShowing();
    // A second call for a visible window must stop here, or the window would get a second observer
    // and a second list entry.
    if (window->isVisible()) return;
    // Each showing at the layout's size: the content a closed window had was fitted below its menu bar.
    window->setFrame({0, 0, KRImportSpecialSheetLayout::kWidth, KRImportSpecialSheetLayout::kHeight});
    KRImportSpecialSheetLayout& layout = KRImportSpecialSheetLayout::of(controller);
    if (const auto& content = window->contentView()) {
        layout.layOut(*content);
        // layOut returns at once for a content view it already knows, so the size has to be set
        // again here at each showing.
        content->setFrameSize(KRImportSpecialSheetLayout::kWidth, KRImportSpecialSheetLayout::kHeight);
    }
    layout.showState();
    auto& shownNow = shownSheets();
    // A window closed earlier and now shown again loses its old entry first, so it is listed once.
    std::erase_if(shownNow, [](const auto& weak) { return weak.expired() || weak.lock()->isClosed(); });
    shownNow.push_back(window);
    whenClosedByTheUser(*window, [&controller] {
        // When the sheet has already ended, the deferred close finds it no longer open and Cancel
        // does not run a second time.
        if (controller.isSheetOpen()) controller.hitCancel();
    });
    window->orderFront();
}

void showProgress(DataDocumentTable_ImportProgressSheet& sheet, bool shown) {
    // The window it was shown over: the sheet forgets it when it ends.
    static std::weak_ptr<platform::Window> over;
    const std::shared_ptr<platform::Window>& window = sheet.window();
    if (!shown) {
        closeSoon(window, [&sheet, window] { return sheet.isShown() && sheet.window() == window; }, over);
        return;
    }
    over = sheet.sheetParent();
    std::erase_if(shownProgress(), [](const auto& weak) { return weak.expired() || weak.lock()->isClosed(); });
    shownProgress().push_back(window);
    // Closing the window stops the import, as its Abort button does.
    whenClosedByTheUser(*window, [&sheet] {
        // The same guard as for the sheet: a progress sheet that has ended by itself is not
        // aborted by the closing of its window.
        if (sheet.isShown()) sheet.abortButton().click();
    });
    window->orderFront();
}

}  // namespace

namespace KRImportSpecialScreen {

void install() {
    // The callbacks belong to the classes, not to one object, so each gets its controller or sheet
    // as an argument.
    DataDocumentTable_Import::setSheetShower(showSheet);
    DataDocumentTable_ImportProgressSheet::setSheetShower(showProgress);
}

KRDocumentTableSheetWindow* sheetShownIn(const platform::Window* window) {
    if (!window) return nullptr;
    // The pointer is only compared, not followed. A closed window may still be listed, hence the
    // isClosed test.
    for (const auto& weak : shownSheets())
        if (auto shown = weak.lock(); shown && shown.get() == window && !shown->isClosed()) return shown.get();
    return nullptr;
}

platform::Window* closableWindow(const platform::Window* window) {
    // The sheets are searched first, then the progress windows; a window in neither list, or a
    // null one, gives null.
    if (KRDocumentTableSheetWindow* sheet = sheetShownIn(window)) return sheet;
    if (!window) return nullptr;
    for (const auto& weak : shownProgress())
        if (auto shown = weak.lock(); shown && shown.get() == window && !shown->isClosed()) return shown.get();
    return nullptr;
}

}  // namespace KRImportSpecialScreen
