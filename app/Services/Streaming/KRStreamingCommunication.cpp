// The engine's hand-over to the main thread, its throttled execution turns,
// the executor that dispatches each queue entry and the result list.
#include "app/Services/Streaming/KRStreamingCommunication.h"

#include <chrono>

#include "app/Services/Streaming/KRStreamingDebugWindow.h"
#include "platform/RunLoop/RunLoop.h"

// Throttling reads its time here. The constructor sets the clock to the main loop's seconds, and a
// test may replace it, but the timer set in scheduleTimer runs on the main loop whatever this
// answers.
double KRStreamingCommunication::now() const { return clock_(); }

// Keys must match the typed words exactly, and some pairs are easy to confuse: "bar" gives "Bars"
// while "bars" gives "Simple Bars". The table is built on the first call and lives until the
// program ends, so the reference stays valid.
const std::map<std::string, std::string>& KRStreamingCommunication::commandTranslation() {
    static const std::map<std::string, std::string> table = {
        {"plot", "Plot"},           {"points", "Scatter"},
        {"label", "Label"},         {"bracket", "Bracket"},
        {"plots", "Plots"},         {"magnify", "Zoom"},
        {"fit", "Fit"},             {"multivariable fit", "ND Fit"},
        {"function", "Function"},   {"histogram", "Histogram"},
        {"pie", "Pie"},             {"range", "Range"},
        {"graphic", "Anchored Image"}, {"legend", "Legend"},
        {"pivot", "Analysis"},      {"custom legend", "Custom Legend"},
        {"text", "Multiple Lines"}, {"lines", "Lines"},
        {"connect", "Connection"},  {"bar", "Bars"},
        {"bars", "Simple Bars"},    {"stock", "Stock"},
        {"scalar field", "Scalar Field"}, {"freehand", "Freehand"},
        {"extra axis", "Extra Axis"},
    };
    return table;
}

// ---- the engine's thread ----

void KRStreamingCommunication::receiveBytesFrom(Owner owner, std::string_view bytes) {
    {
        // The owner and its bytes change under one lock, so no step can read these bytes under
        // another connection's name. The lock must be released before checkAndExecute, because
        // readAndExecute takes the same non-recursive mutex.
        std::lock_guard<std::mutex> guard(accessToCommandStack_);
        readerOwner_ = owner;
        reader_.append(bytes);
    }
    checkAndExecute();
}

// Each step takes the queue lock anew, so the main thread can pop entries between two steps of a
// long input.
void KRStreamingCommunication::checkAndExecute() {
    while (readAndExecute()) {
    }
}

bool KRStreamingCommunication::readAndExecute() {
    KRStreamingReader::Step step;
    {
        std::lock_guard<std::mutex> guard(accessToCommandStack_);
        // With the lock held nothing can be popped from the front, so this index still marks the
        // first new entry after the step. If 3 entries wait and the step adds 2, entries 3 and 4
        // get the owner.
        const size_t before = commandStack_.size();
        const bool wasOpen = reader_.blockOpen();
        step = reader_.readStep(commandStack_);
        // Only this step adds to the queue's end while the lock is held.
        for (size_t i = before; i < commandStack_.size(); ++i) commandStack_[i].owner = readerOwner_;
        // Remembered when the block opens, because setOutputCallbackFor closes an open block only
        // when the departing owner is the one that opened it.
        if (!wasOpen && reader_.blockOpen()) blockOwner_ = readerOwner_;
    }
    if (step.handOver) addedSomethingToCommandStackInThread();
    return step.consumed;
}

bool KRStreamingCommunication::dataIsStreamed() {
    std::lock_guard<std::mutex> guard(accessToCommandStack_);
    return reader_.dataIsStreamed();
}

bool KRStreamingCommunication::currentlyReceivingData() {
    std::lock_guard<std::mutex> guard(accessToCommandStack_);
    return reader_.currentlyReceivingData();
}

// A snapshot: the engine's thread may add entries as soon as the lock is released. Must not be
// called with the queue lock held.
size_t KRStreamingCommunication::queueLength() {
    std::lock_guard<std::mutex> guard(accessToCommandStack_);
    return commandStack_.size();
}

// ---- hand-over ----

void KRStreamingCommunication::addedSomethingToCommandStackInThread() {
    std::lock_guard<std::mutex> guard(addedSomethingLock_);
    // One posted call covers every entry queued before it runs, so 1000 quick lines need not post
    // 1000 calls.
    if (waitingForCallbackToMoveEntries_) return;
    waitingForCallbackToMoveEntries_ = true;
    // The posted call holds only a weak reference, so it does nothing if the engine has gone by
    // then.
    std::weak_ptr<KRStreamingCommunication> self = weak_from_this();
    platform::RunLoop::main().perform([self] {
        if (auto engine = self.lock()) engine->somethingWasAddedToCommandStack();
    });
}

// Turns are rarer while data is coming in, one second apart instead of a tenth. It takes the queue
// lock, so callers must not hold it.
double KRStreamingCommunication::executionInterval() { return currentlyReceivingData() ? 1.0 : 0.1; }

void KRStreamingCommunication::somethingWasAddedToCommandStack() {
    {
        std::lock_guard<std::mutex> guard(addedSomethingLock_);
        // Cleared before any entry runs, so that a line arriving during the turn posts a new
        // hand-over.
        waitingForCallbackToMoveEntries_ = false;
    }
    const double interval = executionInterval();
    // The last finish starts at minus infinity, so the first hand-over runs at once. Later, with a
    // finish at 10.00 and a hand-over at 10.05, the 0.1 interval has not passed and a timer is set
    // for about 10.15. If a timer is already pending, its turn takes the new entries.
    if (now() - lastTimeFinished_ >= interval) {
        performActions();
    } else if (!waitingForWorker_) {
        scheduleTimer(interval);
    }
}

void KRStreamingCommunication::scheduleTimer(double interval) {
    waitingForWorker_ = true;
    std::weak_ptr<KRStreamingCommunication> self = weak_from_this();
    const auto delay = std::chrono::duration_cast<platform::RunLoop::Clock::duration>(
        std::chrono::duration<double>(interval));
    timerToken_ = platform::RunLoop::main().scheduleTimer(delay, [self] {
        if (auto engine = self.lock()) {
            // Cleared first, since performActions sets the next timer only when none is pending.
            engine->waitingForWorker_ = false;
            engine->performActions();
        }
    });
}

void KRStreamingCommunication::performActions() {
    const double started = now();
    const size_t n = queueLength();
    // At most what was there when the turn began, and about a second of it.
    for (size_t i = 0; i < n; ++i) {
        if (!popTheQue()) break;
        // Checked after an entry has run, so each turn makes progress even if one entry alone
        // takes longer than a second.
        if (now() - started > 1.0) break;
    }
    const size_t remaining = queueLength();
    const double interval = executionInterval();
    // Taken at the end of the turn, so the pause is counted from when the work stopped, however
    // long it took.
    lastTimeFinished_ = now();
    if (remaining > 0 && !waitingForWorker_) scheduleTimer(interval);
}

void KRStreamingCommunication::emptyQueNow() {
    while (popTheQue()) {
    }
    focusChanged();
}

// False means only that the queue was empty; an entry whose command failed still answers true.
bool KRStreamingCommunication::popTheQue() {
    KRStreamingEntry entry;
    {
        std::lock_guard<std::mutex> guard(accessToCommandStack_);
        if (commandStack_.empty()) return false;
        entry = std::move(commandStack_.front());
        commandStack_.pop_front();
    }
    // The entry runs outside the queue lock, so reading goes on meanwhile and a command may ask
    // for the queue length without deadlock. sendDataToOutput copies this owner into its task,
    // which is why resetting it afterwards cannot misdirect output still waiting.
    executingFor_ = entry.owner;
    execute(entry);
    executingFor_ = 0;
    return true;
}

void KRStreamingCommunication::execute(const KRStreamingEntry& entry) {
    const std::string& c = entry.command;
    if (c == "new") return handleNewCommand(entry);
    if (c == "debug") return showDebugWindow();
    if (c == "echo") {
        sendDataToOutput(entry.what);
        return record(entry, "sent to output stream", false);
    }
    if (c == "output") return handleOutputCommand(entry);
    if (c == "set") return handleSetCommand(entry);
    if (c == "add") return handleAddCommand(entry);
    if (c == "focus") return handleFocusCommand(entry);
    if (c == "delete") return handleDeleteCommand(entry);
    if (c == "open") return handleOpen(entry);
    if (c == "stream on") return record(entry, "Set streaming to on (constant)", false);
    if (c == "append") return handleAppend(entry);
    if (c == "overwrite") return handleOverwrite(entry);
    if (c == "clear undo") return handleClearUndo(entry);
    if (c == "show") return handleShow(entry);
    // Refusals travel through the queue like commands, so their errors appear in order among the
    // other results. For "refused" the entry itself carries the result text.
    if (c == "undefined") return recordError(entry, "error: Undefined command");
    if (c == "refused") return recordError(entry, entry.what);
}

// ---- results ----

void KRStreamingCommunication::addCommandResultShow(const std::optional<std::string>& raw,
                                                   const std::optional<std::string>& result, bool show) {
    // Stored even when no window exists, and before the window is told of the change.
    results_.push_back({raw, result});
    if (show) showDebugWindow();
    if (debugWindow_) debugWindow_->commandListChanged();
}

void KRStreamingCommunication::showDebugWindow() {
    // Made once and then shown again. The window refers back to this engine, which owns it.
    if (!debugWindow_) debugWindow_ = std::make_unique<KRStreamingDebugWindow>(*this);
    debugWindow_->show();
}
