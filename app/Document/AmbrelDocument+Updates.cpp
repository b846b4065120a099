// Undo streams and change events, the update sequence that runs when one
// ends, the coalesced redraw and the deferred menu refresh.
#include <algorithm>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRAnimationControls.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
std::string joinedStack() {
    std::string text;
    for (const auto& line : VQMessageCenter::callStackSymbols()) text += line + "\n";
    return text;
}
}  // namespace

// Opens the bracket that endingAnUndoStream closes. Streams do not nest: startedAnUndoStream_ is a
// flag and not a count, so a second start before the end is reported.
void AmbrelDocument::startingAnUndoStream() {
    if (isReadOnly()) VQMessageCenter::seriousErrorMessage("should not be allowed (read only)");
    if (startedAnUndoStream_) VQMessageCenter::seriousErrorMessage("called startedAnUndoStream twice, please report");
    startedAnUndoStream_ = true;
    KRDependencyBase::setShouldExpectChanges(true);
    // The opposite bracket is the first action of the step, so undoing or
    // redoing the step is itself a stream and ends with the update sequence.
    if (platform::UndoManager* m = documentUndoManager()) {
        // This group stays open until endingAnUndoStream, so every step registered in between is
        // undone as one.
        m->beginUndoGrouping();
        m->registerUndoWithTarget(this, [this] { endingAnUndoStream(); });
    }
}

// Work that may still register undo steps runs while the group is open; the group is then closed,
// and only after that do the table, views and menus catch up. Moving the shared updates before the
// close would put steps they register into the user's step.
void AmbrelDocument::endingAnUndoStream() {
    // Kept aside because the flag is cleared before the group is closed, and only a stream that
    // was really open may close a group.
    const bool wasOpen = startedAnUndoStream_;
    if (!wasOpen) {
        // The first balanced end sets this flag. An unbalanced call after that reports the call
        // stack; one before it gets the short message.
        if (endStackRecorded_)
            VQMessageCenter::addMessageLongVersion("Unbalanced.  Please report along with the stack trace",
                                                   "stack now = \n" + joinedStack());
        else
            VQMessageCenter::seriousErrorMessage("called endingAnUndoStream without startingAnUndoStream");
    } else {
        endStackRecorded_ = true;
        ++changeCount_;
    }
    // Listeners finish their computed content first, so undo steps they register fall inside the
    // group still open.
    updateContentThatNeedsComputation();
    platform::UndoManager* m = documentUndoManager();
    // Undo replays a group backwards, so the last action registered runs first. A group of end, A,
    // B, start is undone as start, B, A, end, which is again a proper stream and registers its own
    // redo step.
    if (m) m->registerUndoWithTarget(this, [this] { startingAnUndoStream(); });
    startedAnUndoStream_ = false;
    if (m && wasOpen && m->groupingLevel() > 0) m->endUndoGrouping();
    runUpdateCore();
    // The graphs hear of the end only after the shared updates, when the table is synchronised and
    // the expression columns are computed.
    for (auto& g : graphs_) g->endingAnUndoStreamJustFinished();
    updateListOfGraphsIfNeeded();
    KRDependencyBase::setShouldExpectChanges(false);
    // True marks the end of an undo stream; the two sequences without undo pass false.
    deliverChangeReports(true);
}

// The light form of the bracket: it opens no undo group and leaves startedAnUndoStream_ alone, so
// the change cannot be undone through it. endingAChangeEvent must follow, or the expectation of
// changes stays on.
void AmbrelDocument::startingAChangeEvent() { KRDependencyBase::setShouldExpectChanges(true); }

void AmbrelDocument::endingAChangeEvent() {
    updateContentThatNeedsComputation();
    // Done in addition to the synchronising inside runUpdateCore; changeOutsideUndo leaves this
    // step out.
    table_->syncDataTable();
    runUpdateCore();
    for (auto& g : graphs_) g->endingAnUndoStreamJustFinished();
    KRDependencyBase::setShouldExpectChanges(false);
    deliverChangeReports(false);
}

// For a change already made: it switches the expectation of changes on and off itself, so the
// caller needs no bracket around it.
void AmbrelDocument::changeOutsideUndo() {
    KRDependencyBase::setShouldExpectChanges(true);
    updateContentThatNeedsComputation();
    runUpdateCore();
    for (auto& g : graphs_) g->endingAnUndoStreamJustFinished();
    KRDependencyBase::setShouldExpectChanges(false);
    deliverChangeReports(false);
}

// Only recomputes. It leaves the expectation of changes as the caller set it, and neither tells
// the graphs of an end nor delivers change reports.
void AmbrelDocument::refreshBecauseOfChanges() {
    updateContentThatNeedsComputation();
    runUpdateCore();
}

// The steps every sequence shares: data sources and expression columns, the
// views, the menus, the table's consistency and the commands that do not
// depend on a graph's geometry.
void AmbrelDocument::runUpdateCore() {
    // The order matters: expression columns are computed after the data sources have been updated,
    // and the views are reset only once the table has been synchronised.
    table_->updateDataSources();
    table_->performUpdateColumnExpressions();
    table_->performDataTableSync();
    forceViewReset();
    // Runs the waiting menu updates now and cancels their deferred call, so the sequence does not
    // end with menus still out of date.
    updateAllOutOfDateMenus();
    table_->checkTableConsistency();
    updateNonGeometricCommands();
}

void AmbrelDocument::updateContentThatNeedsComputation() {
    performSelectorOnAllListeners(KRDocumentNotice::UpdateContentThatNeedsComputation,
                                  &KRDocumentListener::updateContentThatNeedsComputation);
}

// Graphs and definitions are reached directly, other views through the listener table, and
// observers outside the document through the notification, which names this document as its
// sender.
void AmbrelDocument::forceViewReset() {
    for (auto& g : graphs_) g->forceViewReset();
    for (KRVariable* v : definedVariables()) v->forceViewReset();
    if (animationSlider_) animationSlider_->forceViewReset();
    performSelectorOnAllListeners(KRDocumentNotice::UpdateViewIfNeeded, &KRDocumentListener::updateViewIfNeeded);
    platform::NotificationCenter::defaultCenter().post("MBForceViewReset", this);
}

void AmbrelDocument::updateNonGeometricCommands() {
    for (auto& g : graphs_) g->updateNonGeometricCommands();
}

// ---- redraws ----

void AmbrelDocument::updateGraphicWhenPossible() {
    // Counts every request, even those dropped below, while updateGraphicCount_ counts redraws.
    // Three requests in one pass of the run loop add 3 here but lead to a single updateGraphic,
    // which adds 1 there.
    ++graphicUpdateRequests_;
    if (closingScript_ || updateMessagePending_ || drawingSuspended_) return;
    if (graphs_.empty() || !hasDrawView_) return;
    // Set before the graphs are told, so a graph that calls back here returns at the test above
    // and no second redraw is scheduled.
    updateMessagePending_ = true;
    for (auto& g : graphs_) g->updateGraphWhenPossible();
    // The token lets updateGraphicNowIfNeeded cancel this one call; the last argument lets
    // cancelScheduled drop everything scheduled for the document.
    redrawToken_ = platform::RunLoop::main().performAfterDelay([this] { updateGraphic(); }, {}, this);
}

void AmbrelDocument::updateGraphic() {
    if (closingScript_) return;
    // The number of rows is settled before any graph draws from the table.
    table_->recomputeNumberOfRows();
    // Cleared before drawing, so a request made while the graphs draw schedules a new pass instead
    // of being lost.
    updateMessagePending_ = false;
    ++updateGraphicCount_;
    DataDocumentDrawingProtocol* current = current_;
    for (auto& g : graphs_)
        if (g->drawsInCanvas()) g->updateGraphicAskForRedraw(g.get() == current);
}

// Brings a waiting redraw forward. The scheduled call is cancelled first, or the same redraw would
// happen twice; with nothing waiting, nothing is drawn.
void AmbrelDocument::updateGraphicNowIfNeeded() {
    if (!updateMessagePending_) return;
    platform::RunLoop::main().cancel(redrawToken_);
    updateGraphic();
}

void AmbrelDocument::entryChanged(const DataDocumentDrawingProtocol*) {
    // While a file is read the entries change constantly, and none of those changes asks for a
    // redraw of its own.
    if (beingRead_ || closingScript_) return;
    updateGraphicWhenPossible();
}

void AmbrelDocument::dataColumnChanged(AmbrelColumn* column) {
    updateGraphicWhenPossible();
    if (column) table_->redrawDataColumn(column);
}

// ---- menus ----

void AmbrelDocument::needToUpdateColumnMenu(KRDependencyBase* menu) {
    // Menus are gathered by pointer, each at most once, so a menu that asks five times before the
    // next pass is updated once.
    if (!menu) return;
    const auto same = [menu](const MenuToUpdate& m) { return m.setting == menu; };
    if (std::none_of(menusThatNeedUpdating_.begin(), menusThatNeedUpdating_.end(), same)) {
        // A menu held by a shared pointer is watched weakly and may vanish unannounced. One that
        // is not so held has owned false and is reached by its plain pointer, so it must call
        // columnMenuGone before it goes.
        std::weak_ptr<KRDependencyBase> alive = menu->weak_from_this();
        const bool owned = !alive.expired();
        menusThatNeedUpdating_.push_back({menu, std::move(alive), owned});
    }
    if (menuUpdatePending_) return;
    // Set even when the callback is suppressed. No call is scheduled then, and the list waits for
    // setSuppressMenuUpdateCallback(false) or the next update sequence.
    menuUpdatePending_ = true;
    // After the redraw scheduled for the same pass.
    if (!suppressMenuUpdate_)
        menuToken_ = platform::RunLoop::main().performAfterDelay([this] { updateAllOutOfDateMenus(); },
                                                                 std::chrono::milliseconds(1), this);
}

void AmbrelDocument::updateAllOutOfDateMenus() {
    if (menuUpdatePending_ && menuToken_) platform::RunLoop::main().cancel(menuToken_);
    menuToken_ = 0;
    menuUpdatePending_ = false;
    std::vector<MenuToUpdate> menus;
    // The list is emptied before any menu runs. A menu that asks again during its own update joins
    // the new list and, the pending flag being false already, schedules another pass without
    // disturbing this loop.
    menus.swap(menusThatNeedUpdating_);
    for (const MenuToUpdate& m : menus) {
        if (!m.owned) {
            m.setting->updateMenuContent();
        } else if (std::shared_ptr<KRDependencyBase> setting = m.alive.lock()) {
            // The lock keeps the setting alive for the length of its update; one that has already
            // gone is skipped.
            setting->updateMenuContent();
        }
    }
}

void AmbrelDocument::columnMenuGone(KRDependencyBase* setting) {
    std::erase_if(menusThatNeedUpdating_, [setting](const MenuToUpdate& m) { return m.setting == setting; });
}

void AmbrelDocument::setSuppressMenuUpdateCallback(bool flag) {
    suppressMenuUpdate_ = flag;
    // Lifting the suppression must run the waiting updates at once, since no call was scheduled
    // for those asked for meanwhile.
    if (!flag && menuUpdatePending_) updateAllOutOfDateMenus();
}
