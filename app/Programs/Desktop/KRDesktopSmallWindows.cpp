/*
 * Opens and closes the small windows from menu actions and finds which of them are on the screen.
 * No window is kept here: the application, the shared community window and the open documents are
 * asked for theirs at each call. An action that belongs to none of them comes back as false from
 * perform and as no value from validate, so a caller can offer it elsewhere. install leaves the
 * streaming windows a callback that looks the document's window up only when it is used.
 */
#include "app/Programs/Desktop/KRDesktopSmallWindows.h"

#include <algorithm>

#include "app/Document/AmbrelDocument.h"
#include "app/Foundation/Utilities/Community/KRCommunityWindow.h"
#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"
#include "app/Services/ColumnPreview/KRDataColumnPreview.h"
#include "app/Foundation/Utilities/KRAmbrelScratch.h"
#include "app/Programs/Desktop/KRDesktopPresenter.h"
#include "app/Programs/Desktop/KRDesktopServices.h"
#include "app/Services/Streaming/KRStreamingDebugWindow.h"
#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Windows/Application/VQQuickLook.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "platform/Screen/ScreenPresenter.h"
#include "platform/UI/View.h"

namespace {

// False for a window never made, and for one that is still the key window but hidden, so Close
// falls through to the next candidate.
bool shownAs(const std::shared_ptr<platform::Window>& window, const platform::Window* keyWindow) {
    return window && keyWindow == window.get() && window->isVisible();
}

void showCommunity() {
    KRCommunityWindow& community = KRCommunityWindow::shared();
    // The account request's answer, over the window.
    KRCommunityWindow::setAlertPresenter([](const KRCommunityController::Alert& alert) {
        // The screen is asked for when the alert arrives, not when the presenter is set; with no
        // screen the alert is dropped.
        if (platform::ScreenPresenter* screen = KRDesktopPresenter::screenPresenter())
            screen->runAlert(KRCommunityWindow::shared().window().get(), alert.title, alert.text, {alert.button});
    });
    community.show();
}

}  // namespace

bool KRDesktopSmallWindows::perform(VQAmbrelApp& app, const std::string& action, const platform::Window* keyWindow) {
    if (action == kScratchPadAction) {
        app.scratch().displayWindow();
        return true;
    }
    if (action == kQuickLookAction) {
        app.toggleQuickLook();
        return true;
    }
    if (action == kCommunityAction) {
        showCommunity();
        return true;
    }
    // From here on only Close is left, and it acts on the key window alone: the first small window
    // that matches takes it.
    if (action != "performClose:") return false;
    if (shownAs(app.scratch().panel(), keyWindow)) {
        app.scratch().panel()->close();
        return true;
    }
    if (VQQuickLook* preview = app.quickLook(); preview && preview->isShownIn(keyWindow)) {
        preview->toggleQuickLook(nullptr);
        return true;
    }
    if (KRCommunityWindow::shared().isShownIn(keyWindow)) {
        KRCommunityWindow::shared().close();
        return true;
    }
    return KRStreamingDebugWindow::closeShownIn(keyWindow);
}

std::optional<bool> KRDesktopSmallWindows::validate(VQAmbrelApp& app, const std::string& action) {
    if (action == kScratchPadAction || action == kCommunityAction) return true;
    // An open quick look can be chosen without a current document, because the same item closes
    // it.
    if (action == kQuickLookAction) return app.quickLook() && (app.quickLook()->isOpen() || app.currentDocument());
    return std::nullopt;
}

void KRDesktopSmallWindows::close(VQAmbrelApp& app) {
    if (const std::shared_ptr<platform::Window>& pad = app.scratch().panel(); pad && !pad->isClosed()) pad->close();
    // The only way to close it here is the toggle, so it must be known to be open: toggling a
    // closed one would bring it up.
    if (VQQuickLook* preview = app.quickLook(); preview && preview->isOpen()) preview->toggleQuickLook(nullptr);
    KRCommunityWindow::shared().close();
}

void KRDesktopSmallWindows::install() {
    // A streaming engine's File button: the focused document's window in front, as its key document.
    KRStreamingDebugWindow::setDocumentRevealer([](AmbrelDocument& document) {
        if (DataDocument* shown = KRDesktopServices::documentWindowOf(&document)) {
            shown->window()->orderFront();
            MBDocumentController::sharedDocumentController().documentBecameKey(&document);
        }
    });
}

std::vector<std::shared_ptr<platform::Window>> KRDesktopSmallWindows::shownWindows(VQAmbrelApp& app) {
    std::vector<std::shared_ptr<platform::Window>> shown;
    // Adding in call order keeps the list steady; null, hidden and already listed windows are
    // passed over.
    const auto add = [&shown](const std::shared_ptr<platform::Window>& window) {
        if (window && window->isVisible() && std::find(shown.begin(), shown.end(), window) == shown.end())
            shown.push_back(window);
    };
    add(app.scratch().panel());
    // Only a column preview has a window to list; the cast also gives null when there is no quick
    // look at all.
    if (auto* preview = dynamic_cast<KRDataColumnPreview*>(app.quickLook())) add(preview->window());
    add(KRCommunityWindow::shared().window());
    for (AmbrelDocument* document : MBDocumentController::sharedDocumentController().documents())
        for (const std::unique_ptr<KRMovieFileGeneration>& movie : document->movieWindows())
            if (movie) add(movie->window());
    return shown;
}
