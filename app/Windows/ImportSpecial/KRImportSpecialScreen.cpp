#include "app/Windows/ImportSpecial/KRImportSpecialScreen.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetWindow.h"
#include "app/Model/DataTable/BackgroundImport/DataDocumentTable_ImportProgressSheet.h"
#include "app/Windows/ImportSpecial/KRImportSpecialSheetLayout.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/View.h"

namespace {

// The sheets' windows on the display now.
std::vector<std::weak_ptr<KRDocumentTableSheetWindow>>& shownSheets() {
    static std::vector<std::weak_ptr<KRDocumentTableSheetWindow>> shown;
    return shown;
}

// Closed after the event that ended the sheet is over: that event may be
// the window's own (Escape, a button of it).
void closeSoon(const std::shared_ptr<platform::Window>& window, std::function<bool()> stillWanted) {
    std::weak_ptr<platform::Window> weak = window;
    platform::RunLoop::main().performAfterDelay(
        [weak, stillWanted = std::move(stillWanted)] {
            if (auto w = weak.lock(); w && !w->isClosed() && !stillWanted()) w->close();
        },
        std::chrono::milliseconds(0));
}

// What the user's close box does to a sheet still begun.
void whenClosedByTheUser(platform::Window& window, std::function<void()> then) {
    auto& center = platform::NotificationCenter::defaultCenter();
    auto token = std::make_shared<platform::NotificationCenter::Token>();
    *token = center.addObserver(nullptr, platform::Window::kWillCloseNotification, &window,
                                [token, then = std::move(then)](const platform::Notification&) {
                                    platform::NotificationCenter::defaultCenter().removeObserver(*token);
                                    then();
                                });
}

void showSheet(DataDocumentTable_Import& controller, bool shown) {
    if (!shown) {
        for (const auto& weak : shownSheets())
            if (auto window = weak.lock(); window && window == controller.sheet())
                closeSoon(window, [&controller, window] { return controller.isSheetOpen() && controller.sheet() == window; });
        return;
    }
    const std::shared_ptr<KRDocumentTableSheetWindow>& window = controller.sheetWindowForShowing();
    if (window->isVisible()) return;
    window->setFrame({0, 0, KRImportSpecialSheetLayout::kWidth, KRImportSpecialSheetLayout::kHeight});
    KRImportSpecialSheetLayout& layout = KRImportSpecialSheetLayout::of(controller);
    if (window->contentView()) layout.layOut(*window->contentView());
    layout.showState();
    auto& shownNow = shownSheets();
    std::erase_if(shownNow, [](const auto& weak) { return weak.expired() || weak.lock()->isClosed(); });
    shownNow.push_back(window);
    whenClosedByTheUser(*window, [&controller] {
        if (controller.isSheetOpen()) controller.hitCancel();
    });
    window->orderFront();
}

void showProgress(DataDocumentTable_ImportProgressSheet& sheet, bool shown) {
    const std::shared_ptr<platform::Window>& window = sheet.window();
    if (!shown) {
        closeSoon(window, [&sheet, window] { return sheet.isShown() && sheet.window() == window; });
        return;
    }
    // Closing the window stops the import, as its Abort button does.
    whenClosedByTheUser(*window, [&sheet] {
        if (sheet.isShown()) sheet.abortButton().click();
    });
    window->orderFront();
}

}  // namespace

namespace KRImportSpecialScreen {

void install() {
    DataDocumentTable_Import::setSheetShower(showSheet);
    DataDocumentTable_ImportProgressSheet::setSheetShower(showProgress);
}

KRDocumentTableSheetWindow* sheetShownIn(const platform::Window* window) {
    if (!window) return nullptr;
    for (const auto& weak : shownSheets())
        if (auto shown = weak.lock(); shown && shown.get() == window && !shown->isClosed()) return shown.get();
    return nullptr;
}

}  // namespace KRImportSpecialScreen
