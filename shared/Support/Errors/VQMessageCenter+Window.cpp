// The message window's side of the centre: the tables' data source and
// delegate, the selection, the count field and the main-thread update.
#include <algorithm>
#include <ctime>

#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Errors/VQMessageCenterInternal.h"

// Feeds the centre's messages to up to two tables and keeps them current, on the main thread.
// updateIfNeccesary moves waiting messages into the shown list and tells the tables, which then
// ask for rows and cells by index. Drawing a recent message schedules a timer that leads back to
// updateIfNeccesary for a redraw, so colours fade until no drawn message is young enough. Setting
// no main table cancels that timer and lets go of the description and count fields too. Where both
// locks are needed, somethingWaitingLock_ is taken before messageLock_.
void VQMessageCenter::setScrollView(const std::shared_ptr<VQMessageTable>& table) {
    if (!table) {
        if (runningTimer_) platform::RunLoop::main().cancel(runningTimer_);
        runningTimer_ = 0;
        if (scrollView_) scrollView_->setDataSource(nullptr);
        scrollView_.reset();
        descriptionField_.reset();
        howManyErrorsField_.reset();
        return;
    }
    scrollView_ = table;
    table->setDataSource(shared_from_this());
    table->reloadData();
}

// Attaching the table that is already attached changes nothing. Otherwise the former table loses
// its data source first, so it no longer asks this centre for rows. The delegate is held weakly:
// its owner must keep it alive, and it hears the current count at once.
void VQMessageCenter::setAdditionalScrollViewDescriptionFieldDelegate(
    const std::shared_ptr<VQMessageTable>& table, const std::shared_ptr<VQTextView>& view,
    const std::shared_ptr<VQMessageCenterDelegate>& delegate) {
    if (table && table == additionalScrollView_) return;
    if (additionalScrollView_) additionalScrollView_->setDataSource(nullptr);
    additionalScrollView_ = table;
    additionalDescriptionView_ = view;
    delegateForAddition_ = delegate;
    if (!table) return;
    table->setDataSource(shared_from_this());
    if (delegate) delegate->messagesCountChanged(static_cast<int>(messages().size()));
    table->reloadData();
}

int VQMessageCenter::numberOfRowsInTableView(const VQMessageTable&) const {
    std::lock_guard<std::mutex> guard(messageLock_);
    return static_cast<int>(messages_.size());
}

std::string VQMessageCenter::tableViewObjectValueForTableColumnRow(const VQMessageTable&, const std::string& column,
                                                                   int row) const {
    std::lock_guard<std::mutex> guard(messageLock_);
    // Rows count shown messages only. An index that no longer exists, as after clearing, gives an
    // empty text.
    if (row < 0 || row >= static_cast<int>(messages_.size())) return std::string();
    const auto& entry = messages_[static_cast<size_t>(row)];
    // Every column other than "Date" shows the short text. The date is in local time here, while
    // records and log use UTC.
    if (column != "Date") return entry.shortDescription();
    std::time_t t = VQMessageCenter_Entry::Clock::to_time_t(entry.date());
    std::tm parts{};
    localtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%m/%d - %H:%M:%S", &parts);
    return text;
}

// Full tint lasts for 80 seconds and then fades to white. Age 0 gives t = 0 and f = min(1, 1.8) =
// 1, so red is 237/255; age 130 gives f = 0.5 and red 246/255; age 180 gives no background. The
// negated comparison also sends a NaN age to the plain look.
VQCellAppearance VQMessageCenter::backgroundForAge(double ageSeconds) {
    VQCellAppearance look;
    double t = -ageSeconds;  // the interval since now: negative for the past
    if (!(t > -180)) return look;
    float f = std::min(1.0f, static_cast<float>((t + 180) / 100));
    look.drawsBackground = true;
    look.red = (255 - 18 * f) / 255.0f;
    look.green = (255 - 12 * f) / 255.0f;
    look.blue = (255 - f) / 255.0f;
    look.alpha = 1;
    return look;
}

VQCellAppearance VQMessageCenter::tableViewWillDisplayCellForTableColumnRow(const VQMessageTable&,
                                                                           const std::string&, int row) {
    std::optional<VQMessageCenter_Entry::Clock::time_point> when;
    {
        std::lock_guard<std::mutex> guard(messageLock_);
        // Only the date is copied under the lock, so the font lookup and the timer calls run
        // without it.
        if (row >= 0 && row < static_cast<int>(messages_.size())) when = messages_[static_cast<size_t>(row)].date();
    }
    VQCellAppearance look;
    if (when) {
        double age = std::chrono::duration<double>(VQMessageCenter_Entry::Clock::now() - *when).count();
        look = backgroundForAge(age);
    }
    look.font = vqmessages::tableFont();
    if (look.drawsBackground) {
        // Redraw once a second while some shown message is still fading.
        if (!runningTimer_) {
            std::weak_ptr<VQMessageCenter> self = weak_from_this();
            runningTimer_ = platform::RunLoop::main().scheduleTimer(std::chrono::seconds(1), [self] {
                if (auto center = self.lock()) {
                    // The id is cleared first, so that the redraw which follows can schedule the
                    // next tick.
                    center->runningTimer_ = 0;
                    center->updateIfNeccesary();
                }
            });
        }
        // Set on each fading cell, even when the timer already runs; updateIfNeccesary redraws
        // only if it finds this flag. Once all drawn messages are 180 seconds old, neither flag
        // nor timer is renewed and the ticking ends.
        needToRedrawMessageColor_ = true;
    }
    return look;
}

// Shows the long text, or the short one if there is none. With no row or several rows selected the
// view is emptied.
void VQMessageCenter::showSelection(const VQMessageTable& table, VQTextView* view) {
    if (!view) return;
    std::string text;
    if (table.numberOfSelectedRows() == 1) {
        std::lock_guard<std::mutex> guard(messageLock_);
        int row = table.selectedRow();
        if (row >= 0 && row < static_cast<int>(messages_.size())) {
            const auto& entry = messages_[static_cast<size_t>(row)];
            text = entry.longDescription() ? *entry.longDescription() : entry.shortDescription();
        }
    }
    view->setString(text);
}

void VQMessageCenter::tableViewSelectionChanged(const VQMessageTable& table) {
    if (&table == scrollView_.get()) showSelection(table, descriptionField_.get());
    if (&table == additionalScrollView_.get()) showSelection(table, additionalDescriptionView_.get());
}

void VQMessageCenter::updateIfNeccesary() {
    bool moved = false;
    {
        std::lock_guard<std::mutex> waitGuard(somethingWaitingLock_);
        if (somethingWaiting_) {
            // Holding both locks makes the move one step for shownAndWaitingMessages, which could
            // otherwise miss messages or see them twice.
            std::lock_guard<std::mutex> guard(messageLock_);
            moved = !waitingMessages_.empty();
            messages_.insert(messages_.end(), std::make_move_iterator(waitingMessages_.begin()),
                             std::make_move_iterator(waitingMessages_.end()));
            waitingMessages_.clear();
            // Lowered under the same lock as the move, so the next message posted asks for a new
            // update.
            somethingWaiting_ = false;
        }
        if (shouldEmailMessages_ && !hasLaunchedReportingThread_ && !messagesThatShouldBeSentOver_.empty())
            startReportThreadLocked();
    }
    // The views are told after both locks are released: updateNumberField reads messages(), which
    // takes messageLock_ again and would deadlock.
    if (moved) {
        for (auto* table : {scrollView_.get(), additionalScrollView_.get()})
            if (table) table->noteNumberOfRowsChanged();
        // Only the shared centre brings its window forward by itself; a centre installed for one
        // thread stays in the background.
        if (scrollView_ && vqmessages::isSharedCenter(this)) scrollView_->orderFront();
        updateNumberField();
    }
    if (needToRedrawMessageColor_) {
        // Cleared before the tables are marked, because drawing their cells may set it again.
        needToRedrawMessageColor_ = false;
        for (auto* table : {scrollView_.get(), additionalScrollView_.get()})
            if (table) table->setNeedsDisplay(true);
    }
}

void VQMessageCenter::updateNumberField() {
    if (!howManyErrorsField_) return;
    int count = static_cast<int>(messages().size());
    howManyErrorsField_->setString(count == 0   ? std::string()
                                   : count == 1 ? std::string("1 message")
                                                : std::to_string(count) + " messages");
    if (auto delegate = delegateForAddition_.lock()) delegate->messagesCountChanged(count);
}

void VQMessageCenter::showMessageWindow() {
    if (scrollView_) scrollView_->orderFront();
}

void VQMessageCenter::refreshList() {
    for (auto* table : {scrollView_.get(), additionalScrollView_.get()})
        if (table) table->reloadData();
    updateNumberField();
}

// Empties the shown list only. Waiting messages appear with the next update, and those queued for
// a report are still sent.
void VQMessageCenter::clearMessages() {
    {
        std::lock_guard<std::mutex> guard(messageLock_);
        messages_.clear();
        if (descriptionField_) descriptionField_->setString(std::string());
    }
    // Called after the lock is released, since updateNumberField takes messageLock_ itself.
    refreshList();
}
