/*
 * Holds the controls of the progress sheet, its window and the modal session. The controls are
 * built once and outlive each window, which is replaced after it has closed. Ending the session
 * and closing the window can each set off the other, so closing_ and the session's own state keep
 * either from happening twice.
 */
#include "app/Model/DataTable/Export/KRExportProgressSheet.h"

#include "app/Model/DataTable/Export/KRExportProgress.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/UI/Button.h"
#include "platform/UI/PlacedSubview.h"
#include "platform/UI/ProgressIndicator.h"
#include "platform/UI/TextField.h"

KRExportProgressSheet::KRExportProgressSheet() : content_(std::make_shared<platform::View>()) {
    // The top keeps clear of the menu bar the desktop puts in every window.
    content_->setFrame({0, 0, 360, 130});
    size_ = platform::addPlacedSubview<platform::TextField>(*content_, {20, 84, 150, 17});
    rows_ = platform::addPlacedSubview<platform::TextField>(*content_, {190, 84, 150, 17});
    size_->setEditable(false);
    rows_->setEditable(false);
    bar_ = platform::addPlacedSubview<platform::ProgressIndicator>(*content_, {20, 54, 320, 20});
    stop_ = platform::addPlacedSubview<platform::Button>(*content_, {260, 12, 82, 32});
    stop_->setTitle("Stop");
    stop_->setBordered(true);
    stop_->setTarget(this);
    stop_->setAction("stopExport:");
    makeWindow();
}

KRExportProgressSheet::~KRExportProgressSheet() {
    // The observer captures this object and the button points at it, so both ties are cut before
    // it goes; the shared button may outlive it.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    stop_->setTarget(nullptr);
}

void KRExportProgressSheet::makeWindow() {
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // Drops the observer of the old window, so that only the new one is watched.
    if (window_) center.removeObserver(this);
    window_ = std::make_shared<platform::Window>();
    window_->setTitle("Export Progress");
    window_->setFrame({0, 0, 360, 130});
    window_->setContentView(content_);
    // Closing the sheet's window while the export runs stops it, as Stop does.
    center.addObserver(this, platform::Window::kWillCloseNotification, window_.get(), [this](const auto&) {
        if (!session_.isShown() || closing_) return;
        closing_ = true;  // the window is closing already
        // The stop handler may end the sheet itself. The session is therefore tested again
        // afterwards, and closing_ keeps endSheet from closing a window that is already on its
        // way.
        if (stopHandler_) stopHandler_();
        if (session_.isShown()) session_.end();
        closing_ = false;
    });
}

void KRExportProgressSheet::beginSheetModalForWindow(std::shared_ptr<platform::Window> parent, Handler ended) {
    if (session_.isShown()) return;
    // A window closed by an earlier export's end is made again around the same controls.
    if (window_->isClosed()) makeWindow();
    session_.begin(std::move(parent), std::move(ended));
    window_->orderFront();
}

void KRExportProgressSheet::endSheet() {
    if (!session_.isShown()) return;
    // The session ends before the window closes, so the close observer finds no sheet shown and
    // does not take this for a stop.
    session_.end();
    if (!closing_ && window_->isVisible()) {
        closing_ = true;
        window_->close();
        closing_ = false;
    }
}

void KRExportProgressSheet::showProgress(const KRExportProgress& progress) {
    size_->setStringValue(progress.sizeText());
    rows_->setStringValue(progress.rowsText());
    bar_->setDoubleValue(progress.barValue());
    content_->setNeedsDisplay();
}

void KRExportProgressSheet::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "stopExport:" && stopHandler_) stopHandler_();
}
