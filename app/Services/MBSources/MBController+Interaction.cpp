// The controller as its document's delegate: the questions the document,
// the graph and its view ask, answered from the controller's flags, from the
// command wrappers it handed out and from the host's embedding delegate.
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Services/MBSources/Commands/MBCommand.h"
#include "app/Services/MBSources/Commands/MBXAxisCommand.h"
#include "app/Services/MBSources/Commands/MBYAxisCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/MBSources/MBControllerDelegate.h"
#include "app/Services/MBSources/MBGraph.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/UI/Menu.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Drawing/Support/VQMagnificationWindow.h"

bool MBController::answersDelegateOperation(AmbrelDocumentDelegateOperation operation) const {
    // Every question has an answer here, with or without a host delegate.
    (void)operation;
    return true;
}

namespace {

// A link that is not a DataDrawingCommand comes back as null, so callers either test for it or
// hand it on to cachedWrapper, which accepts null.
DataDrawingCommand* drawingCommandOf(KRCommandLink& command) { return dynamic_cast<DataDrawingCommand*>(&command); }

// The cached wrapper of a command, without making one.
std::shared_ptr<MBCommand> cachedWrapper(std::mutex& lock, std::map<int64_t, std::shared_ptr<MBCommand>>& cache,
                                                const DataDrawingCommand* command) {
    // Null is turned away before the lock is taken, since the serial number below is read through
    // the pointer.
    if (!command) return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    auto it = cache.find(command->serialNumber());
    // The serial number alone is not enough: an entry found under the key counts only when it
    // wraps this very command. If the cache holds a wrapper under 7 for one command and another
    // command also numbered 7 is asked about, the answer is null, not the first one's wrapper.
    return it != cache.end() && it->second->wraps(command) ? it->second : nullptr;
}

}  // namespace

// Tells the document whether a change to this command has a listener here. A main axis wrapper is
// enough by itself, while a wrapper from the cache counts only when it has a delegate of its own.
bool MBController::shouldReportChangeInControllerForCommand(AmbrelDocument&, KRCommandLink& link) {
    DataDrawingCommand* command = drawingCommandOf(link);
    if (!command) return false;
    for (const auto& axis : mainAxisWrappers())
        if (axis->wraps(command)) return true;
    // A command whose wrapper was never made gives null here and so false; the question itself
    // creates no wrapper.
    auto wrapper = cachedWrapper(accessLock_, commandsThatHaveBeenCreated_, command);
    return wrapper && wrapper->hasDelegate();
}

void MBController::reportChangeInControllerForCommandInfo(AmbrelDocument&, KRCommandLink& link,
                                                          const platform::PropertyList& info) {
    DataDrawingCommand* command = drawingCommandOf(link);
    if (!command) return;
    // Axis settings are matched against the main axis wrappers, which are held outside the command
    // cache. The loop does not stop at the first match, because the X and the Y wrapper may both
    // wrap the command and both are then told.
    if (dynamic_cast<KRAxisSettings*>(command)) {
        for (const auto& axis : mainAxisWrappers())
            if (axis->wraps(command)) axis->reportChange(info);
        return;
    }
    if (auto wrapper = cachedWrapper(accessLock_, commandsThatHaveBeenCreated_, command)) wrapper->reportChange(info);
}

// With no host there is nobody to object, so the change is allowed. A host that is present must
// answer "undoManager", or the change is refused.
bool MBController::allowInteractiveChangeWithoutCommand() {
    auto delegate = delegate_.lock();
    return !delegate || delegate->answers("undoManager");
}

bool MBController::allowInteractiveChangeInControllerForCommandInfo(AmbrelDocument&, KRCommandLink& link,
                                                                    const platform::PropertyList& info) {
    DataDrawingCommand* command = drawingCommandOf(link);
    // A link that is no drawing command has no wrapper to ask, so the general rule for the host
    // decides.
    if (!command) return allowInteractiveChangeWithoutCommand();
    if (dynamic_cast<KRAxisSettings*>(command)) {
        // Both halves of the main axis that exist must allow it.
        for (const auto& axis : mainAxisWrappers())
            if (axis->wraps(command) && !axis->allowInteractiveChangeInfo(info)) return false;
        // Reached also when no main axis wrapper wraps these settings: an axis nobody holds is
        // free to change.
        return true;
    }
    auto wrapper = cachedWrapper(accessLock_, commandsThatHaveBeenCreated_, command);
    // A missing wrapper means consent; only an existing one can refuse.
    return !wrapper || wrapper->allowInteractiveChangeInfo(info);
}

// The host's own question about variables wins over the fallback on "undoManager". The wrapper
// handed to it can be null, because variableFrom gives none for a link that is no KRVariable or
// for a variable that does not belong to this document.
bool MBController::allowInteractiveChangeInControllerForVariable(AmbrelDocument&, KRVariableLink& variable) {
    auto delegate = delegate_.lock();
    if (!delegate) return true;
    if (delegate->answers("ambrel:allowChangeInVariable:"))
        return delegate->allowChangeInVariable(*this, variableFrom(dynamic_cast<KRVariable*>(&variable)).get());
    return delegate->answers("undoManager");
}

// Refuses whatever the variable and leaves a message, so that a call arriving here gets noticed.
// The host's say over variables is taken in allowInteractiveChangeInControllerForVariable.
bool MBController::allowUserToChangeVariable(KRVariableLink&) {
    errorMessage("allowUserToChangeVariable, report this");
    return false;
}

// The locked pointer keeps the host alive for the length of the call. The same pattern of lock,
// ask answers(), then call is used for the other optional callbacks, so a host is not called for a
// selector it does not claim.
void MBController::animationStartedForDocument(AmbrelDocument&) {
    auto delegate = delegate_.lock();
    if (delegate && delegate->answers("animationStarted:")) delegate->animationStarted(*this);
}

void MBController::animationStoppedForDocument(AmbrelDocument&) {
    auto delegate = delegate_.lock();
    if (delegate && delegate->answers("animationStopped:")) delegate->animationStopped(*this);
}

void MBController::setDisplayLoupe(bool flag) {
    // The wish is stored before the view is checked: setDrawingView reads it later and opens the
    // loupe once a view is bound.
    displayLoupe_ = flag;
    // An embedded document has no window of its own to follow the pointer:
    // the controller keeps the loupe over the host's view.
    if (!drawingView_) return;
    if (!flag) {
        closeLoupe();
        return;
    }
    // A loupe already over this view is left alone, so asking twice does not close and reopen the
    // window. One over another view is closed before its successor is made.
    if (loupe_ && loupe_->forView().get() == drawingView_) return;
    closeLoupe();
    // The host owns the view and unbinds it before it goes; the loupe closes then.
    std::shared_ptr<VQMagnifiedView> view(std::shared_ptr<VQMagnifiedView>(), drawingView_);
    // The shared pointer aliases an empty one: it points at the host's view but owns nothing, so
    // dropping the last copy does not delete the view.
    loupe_ = VQMagnificationWindow::createWindowFor(view);
}

// The member is emptied before disconnect() runs, so a call that comes back here in the meantime
// finds no loupe and does nothing. Calling it with no loupe open is fine too.
void MBController::closeLoupe() {
    const std::shared_ptr<VQMagnificationWindow> loupe = std::move(loupe_);
    if (loupe) loupe->disconnect();
}

bool MBController::allowCheckHitTestingForCommands() {
    auto delegate = delegate_.lock();
    return !delegate || !delegate->answers("ambrelAllowCommandChanges:") || delegate->allowCommandChanges(*this);
}

// A host that answers the question decides alone, even against ignoreMouseClicks_. The flag counts
// only when there is no such answer.
bool MBController::allowContextMenu() {
    auto delegate = delegate_.lock();
    if (delegate && delegate->answers("ambrelAllowContextMenu:")) return delegate->allowContextMenu(*this);
    return !ignoreMouseClicks_;
}

// The general question about axes can only refuse; a yes passes on to the one for the given
// direction. A host that allows axis changes and answers just the X question therefore decides
// about X axes, while a crop in a Y axis falls through to true.
bool MBController::allowCropInAxis(bool xAxis, int64_t axis) {
    auto delegate = delegate_.lock();
    if (!delegate) return true;
    if (delegate->answers("ambrelAllowAxisChanges:") && !delegate->allowAxisChanges(*this)) return false;
    if (xAxis && delegate->answers("ambrel:allowInteractiveCropInXAxis:"))
        return delegate->allowInteractiveCropInXAxis(*this, axis);
    if (!xAxis && delegate->answers("ambrel:allowInteractiveCropInYAxis:"))
        return delegate->allowInteractiveCropInYAxis(*this, axis);
    return true;
}

// The axis type and number are not looked at, so the host's one answer holds for all axes.
bool MBController::allowAddingTrackingAreaForAxisTypeAxisNumber(int, int64_t) {
    auto delegate = delegate_.lock();
    return !delegate || !delegate->answers("ambrelAllowAxisChanges:") || delegate->allowAxisChanges(*this);
}

// Unlike the questions about existing commands, this one is refused when there is no host. The
// selector with full information is tried before the shorter one, and a host with neither must at
// least answer "undoManager". The command name plays no part.
bool MBController::canAddDrawingCommandInteractively(const std::string&) {
    auto delegate = delegate_.lock();
    if (!delegate) return false;
    if (delegate->answers("ambrel:allowChangeInCommand:fullInformation:"))
        return delegate->allowChangeInCommandFullInformation(*this);
    if (delegate->answers("ambrel:allowChangeInCommand:")) return delegate->allowChangeInCommand(*this);
    return delegate->answers("undoManager");
}

bool MBController::checkForHitInCommand(KRCommandLink& command) { return checkForHitInCommand(drawingCommandOf(command)); }

bool MBController::handleMouseClickInAtPointHitInfo(KRCommandLink& command, _Point2D point,
                                                     const platform::PropertyList& hit) {
    return handleMouseClickInAtPointHitInfo(drawingCommandOf(command), point, hit);
}

// Works from the cache alone: a null command, or one without a wrapper, reports no hit.
bool MBController::checkForHitInCommand(DataDrawingCommand* command) {
    auto wrapper = cachedWrapper(accessLock_, commandsThatHaveBeenCreated_, command);
    return wrapper && wrapper->checkForHitInThisCommand();
}

bool MBController::handleMouseClickInAtPointHitInfo(DataDrawingCommand* command, _Point2D point,
                                                     const platform::PropertyList& hit) {
    auto wrapper = cachedWrapper(accessLock_, commandsThatHaveBeenCreated_, command);
    return wrapper && wrapper->handleMouseClickAtHitInfo(point, hit);
}

bool MBController::handleMouseClickInBackgroundHitInfo(const platform::PropertyList& clickInfo) {
    auto delegate = delegate_.lock();
    return delegate && delegate->answers("catchUserClickInBackgroundWithClickInfo:") &&
           delegate->catchUserClickInBackgroundWithClickInfo(clickInfo);
}

// The host's answer replaces the flag rather than adding to it: if it returns false, false is the
// result even while ignoreMouseClicks_ is set.
bool MBController::handleMouseDown(const platform::PropertyList& event) {
    auto delegate = delegate_.lock();
    if (delegate && delegate->answers("ambrel:interceptMouseDown:")) return delegate->interceptMouseDown(*this, event);
    return ignoreMouseClicks_;
}

void MBController::drawOverlayForRect(const VQRect& rect) {
    auto delegate = delegate_.lock();
    if (delegate && delegate->answers("ambrel:drawOverlayForRect:")) delegate->drawOverlayForRect(*this, rect);
}

std::optional<VQColor> MBController::backgroundColorMagnificationWindowFor(KRGraphLink& graph) {
    return backgroundColorMagnificationWindowFor(dynamic_cast<DataDocumentDrawing*>(&graph));
}

// No wrapper for the graph, as well as a wrapper without a colour, ends in an empty result.
std::optional<VQColor> MBController::backgroundColorMagnificationWindowFor(DataDocumentDrawing* graph) {
    auto wrapper = graphFrom(graph);
    return wrapper ? wrapper->colorForBackground() : std::nullopt;
}

void MBController::modifyContextMenu(platform::Menu& menu) {
    // The item is validated as it is built, so its enabled state is that of the moment the menu is
    // put together. The controller is the target, and the action string comes back through
    // performAction.
    auto add = [&](const char* title, const char* action) {
        auto item = platform::MenuItem::createWithAction(title, this, action);
        item->setEnabled(validateMenuItem(*item));
        menu.addItem(item);
    };
    // The local manager exists only after embeddingUndoManager() found neither a host manager nor
    // an undo source. With undo kept elsewhere these two items are left out.
    if (localUndoManager_) {
        menu.addItem(platform::MenuItem::separatorItem());
        add("Undo", "undoAction:");
        add("Redo", "redoAction:");
    }
    menu.addItem(platform::MenuItem::separatorItem());
    add("Save as Ambrel File...", "writeScript:");
    auto delegate = delegate_.lock();
    // The host comes last, so the menu it receives already holds the controller's items.
    if (delegate && delegate->answers("ambrel:modifyContextMenu:")) delegate->modifyContextMenu(*this, menu);
}

bool MBController::validateMenuItem(const platform::MenuItem& item) {
    const std::string& action = item.action();
    if (action == "writeScript:") return data_ != nullptr;
    if (action == "undoAction:") return localUndoManager_ && localUndoManager_->canUndo();
    if (action == "redoAction:") return localUndoManager_ && localUndoManager_->canRedo();
    // Actions not known here count as enabled.
    return true;
}

void MBController::undoAction() {
    // Asked again although the menu item was validated: the undo stack may have changed since, and
    // the action can also arrive by another way.
    if (localUndoManager_ && localUndoManager_->canUndo()) localUndoManager_->undo();
}

void MBController::redoAction() {
    if (localUndoManager_ && localUndoManager_->canRedo()) localUndoManager_->redo();
}

// The strings must match those given to the items in modifyContextMenu; an unknown one does
// nothing.
void MBController::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "writeScript:") writeScript();
    if (action == "undoAction:") undoAction();
    if (action == "redoAction:") redoAction();
}
