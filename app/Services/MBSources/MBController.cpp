/*
 * Owns the embedded document and ties its life to the host's view, the wrappers and the undo
 * manager. A document enters through adopt(), which makes the controller its delegate, and leaves
 * through disconnectAndDeleteData(), which detaches the wrappers, clears its undo steps and then
 * destroys it. Loading a file runs the two in turn, with the view unbound before and bound again
 * after. Stream and change event calls are passed to the document except between startingRestore()
 * and endingRestore().
 */
#include "app/Services/MBSources/MBController.h"

#include <filesystem>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewModel.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewNew.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/Commands/MBXAxisCommand.h"
#include "app/Services/MBSources/Commands/MBYAxisCommand.h"
#include "app/Services/MBSources/MBControllerDelegate.h"
#include "app/Services/MBSources/MBGraph.h"
#include "app/Services/MBSources/Variables/MBVariable.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/UI/ColorPanel.h"
#include "platform/Undo/UndoManager.h"

MBController::MBController() = default;

std::shared_ptr<MBController> MBController::createEmpty() {
    std::shared_ptr<MBController> controller(new MBController());
    // A host's colour wells offer opacity: the colours it sets keep their alpha.
    platform::ColorPanel::setIgnoresAlpha(false);
    controller->adopt(AmbrelDocument::createCommandLineFrom(std::nullopt));
    // Comes after construction because observe() uses weak_from_this(), which gives a usable
    // pointer only once a shared pointer owns the controller.
    controller->observe();
    return controller;
}

// Builds a controller with an empty document first and then swaps the file in. An empty path gives
// null without a message; if the file cannot be read, the new controller is dropped.
std::shared_ptr<MBController> MBController::controllerWithContentsOfFile(const std::string& path) {
    if (path.empty()) return nullptr;
    auto controller = createEmpty();
    if (controller->replaceWithFile(path)) return controller;
    errorMessage("[MBController controllerWithContentsOfFile: The file \"" + path + "\" could not be opened");
    return nullptr;
}

MBController::~MBController() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // Unbinding needs the document, since setDrawingView uses data_ without a check, so it comes
    // before the data is deleted and is skipped when there is none.
    if (data_) setDrawingView(nullptr);
    disconnectAndDeleteData();
    platform::NotificationCenter::defaultCenter().post("MBRemovedDocument", this);
}

void MBController::observe() {
    // The table announces a removed column; its wrapper is detached then.
    std::weak_ptr<MBController> weak = weak_from_this();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "MBRemovedDataColumn", nullptr, [weak](const platform::Notification& note) {
            // The cast checks nothing at run time: whoever posts this name must pass an
            // AmbrelColumn as the object. The weak pointer keeps the handler from extending the
            // controller's life.
            if (auto self = weak.lock()) self->removedDataColumn(static_cast<const AmbrelColumn*>(note.object));
        });
    // The document announces a command that leaves a graph.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "MBRemovedDrawingCommand", nullptr, [weak](const platform::Notification& note) {
            if (auto self = weak.lock()) self->removedDrawingCommand(static_cast<const KRCommandLink*>(note.object));
        });
}

// The document must not be null. Any previous one has to be taken down by
// disconnectAndDeleteData() beforehand, so that its wrappers and undo steps are detached.
void MBController::adopt(std::unique_ptr<AmbrelDocument> document) {
    data_ = std::move(document);
    data_->setDelegate(this);
    // Read without undo steps; what the host's user and the host change from
    // now on is undone through the embedding's undo manager.
    data_->shouldRecordChanges();
    data_->updateGraphic();
}

// The new document is read before anything old is touched, so a failed read returns false and
// leaves the present document, wrappers and view in place. Without a path it starts an empty
// document.
bool MBController::replaceWithFile(const std::optional<std::string>& path) {
    std::unique_ptr<AmbrelDocument> fresh = AmbrelDocument::createCommandLineFrom(path);
    if (!fresh) {
        errorMessage(path ? "MBController - replaceWithFile: Could not read the document \"" + *path + "\""
                          : std::string("MBController - replaceWithFile: Could not make an empty document"));
        return false;
    }
    // The controller's documents have no file of their own: writes are copies.
    if (path) fresh->makeUntitled();
    // A bound host view goes over to the new document's current graph.
    KRDrawingView* view = drawingView_ ? drawingView_ : drawingView();
    // Done while the old document is still there, because its graph has to let go of the view.
    setDrawingView(nullptr);
    disconnectAndDeleteData();
    adopt(std::move(fresh));
    if (view) setDrawingView(view);
    return true;
}

// Takes everything that depends on the document away from it, then destroys it. A second call
// finds empty caches and no data_, and does no harm.
void MBController::disconnectAndDeleteData() {
    std::map<int64_t, std::shared_ptr<MBDataColumn>> columns;
    std::map<int64_t, std::shared_ptr<MBCommand>> commands;
    std::map<int64_t, std::shared_ptr<MBVariable>> variables;
    std::map<int64_t, std::shared_ptr<MBGraph>> graphs;
    std::shared_ptr<MBCommand> mainX, mainY;
    {
        std::lock_guard<std::mutex> guard(accessLock_);
        // The caches are only emptied under the lock; the wrappers are told after it is released,
        // so a wrapper that reaches for the caches cannot block on it.
        columns.swap(columnsThatHaveBeenCreated_);
        commands.swap(commandsThatHaveBeenCreated_);
        variables.swap(variablesThatHaveBeenCreated_);
        graphs.swap(graphsThatHaveBeenCreated_);
        mainX = std::move(mainXAxis_);
        mainY = std::move(mainYAxis_);
    }
    for (auto& [key, wrapper] : columns) wrapper->removedMBController();
    for (auto& [key, wrapper] : commands) wrapper->removedMBController();
    for (auto& [key, wrapper] : variables) wrapper->removedMBController();
    for (auto& [key, wrapper] : graphs) wrapper->removedMBController();
    for (auto& axis : {mainX, mainY})
        if (axis) axis->removedMBController();
    releaseDataTable();
    if (!data_) return;
    // Its undo steps hold objects that left it (a removed command): they go
    // while it is whole, from whichever manager took them.
    if (platform::UndoManager* manager = embeddingUndoManager()) {
        // Steps are removed for two targets, the document and its data table, since steps may be
        // registered with either. Other users of a shared manager keep theirs.
        manager->removeAllActionsWithTarget(data_.get());
        manager->removeAllActionsWithTarget(&data_->dataTable());
        // undoManager() had set this to the document; left in place it would point at a deleted
        // object.
        manager->setTargetOfUntargetedSteps(nullptr);
    }
    // Cleared first, so that the closing document no longer calls back into the controller.
    data_->setDelegate(nullptr);
    data_->disconnectBeforeClosing();
    data_.reset();
}

// ---- the host's view ----

DataDocumentDrawingGraph* MBController::currentGraphView() {
    return data_ ? dynamic_cast<DataDocumentDrawingGraph*>(data_->currentGraph()) : nullptr;
}

// The old view is released completely before the new one is bound, and null just unbinds. A
// document must be present.
void MBController::setDrawingView(KRDrawingView* view) {
    if (view == drawingView_) return;
    closeLoupe();
    DataDocumentDrawingGraph* graph = currentGraphView();
    if (drawingView_) {
        drawingView_->setGraphic(nullptr);
        drawingView_->setDrawingDelegate(nullptr);
        drawingView_->setNeedsDisplay(true);
        // The graph's link is cleared only if it still points to the view being released, so
        // another view it may have been given is kept.
        if (graph && graph->drawView() == drawingView_) graph->setDrawView(nullptr);
    }
    drawingView_ = view;
    data_->setHasDrawView(view != nullptr);
    if (graph && view) {
        // The link goes both ways: the graph knows its view, and the view asks the graph to draw.
        graph->setDrawView(view);
        view->setDrawingDelegate(graph);
    }
    data_->updateGraphic();
    // A loupe wanted before the view came opens over it now.
    if (view && displayLoupe_) setDisplayLoupe(true);
}

// Answers from the current graph, not from drawingView_, so it is null when there is no document
// or its current graph is of another kind.
KRDrawingView* MBController::drawingView() {
    DataDocumentDrawingGraph* graph = currentGraphView();
    return graph ? graph->drawView() : nullptr;
}

void MBController::redrawNow() {
    lists_.performOrRecord(shared_from_this(), [](MBController& self) {
        self.data_->updateGraphic();
        // The bound view draws at once: its graph lays the drawing out for the view's size.
        KRDrawingView* view = self.drawingView();
        // With no bound view, or a view without a delegate, only the updateGraphic() above takes
        // effect.
        if (KRDrawingViewDelegate* graph = view ? view->drawingDelegate() : nullptr)
            graph->createGraphic(view->drawingSize(), 1.0, true, nullptr, nullptr, nullptr);
    });
}

void MBController::setHideBackground(bool flag) {
    // Without a view the flag is dropped, not remembered for a later one.
    if (KRDrawingView* view = drawingView()) view->setHideBackground(flag);
}

bool MBController::writeToURL(const std::string& path, std::string* error) {
    std::string why;
    const bool written = data_->writeToPathOfType(path, "Ambrel Document", AmbrelDocument::SaveOperation::SaveTo, &why);
    // Written on success as well, so an old text in the caller's string does not survive.
    if (error) *error = why;
    return written;
}

// Adds the extension unless it is already there in exactly this form: "plot" becomes "plot.ambrl",
// "plot.v2" becomes "plot.v2.ambrl", and "plot.ambrl" stays.
bool MBController::writeToPath(const std::string& path, std::string* error) {
    std::string target = path;
    if (std::filesystem::path(target).extension() != ".ambrl") target += ".ambrl";
    return writeToURL(target, error);
}

std::optional<std::string> MBController::scriptName() const {
    if (!data_ || data_->fileName().empty()) return std::nullopt;
    return data_->fileName();
}

void MBController::changeOutsideUndo() {
    if (data_) data_->changeOutsideUndo();
}

// ---- restoring and streams ----

void MBController::startingRestore() {
    // A flag, not a counter: after two starts the first endingRestore() ends the restore, and a
    // second is only logged.
    if (currentlySettingState_) platform::SystemLog::write("MBController - calling startingRestore twice");
    currentlySettingState_ = true;
}

void MBController::endingRestore() {
    if (!currentlySettingState_) {
        platform::SystemLog::write("MBController - calling endingRestore without startingRestore");
        return;
    }
    // Lowered before the refresh, so stream and change event calls made during it reach the
    // document again.
    currentlySettingState_ = false;
    data_->refreshBecauseOfChanges();
}

// Does nothing during a restore. A start and its end must therefore lie on the same side of
// startingRestore() and endingRestore(), or the document sees one without the other. The three
// methods below follow the same rule.
void MBController::startingAnUndoStream() {
    if (!currentlySettingState_) data_->startingAnUndoStream();
}
void MBController::endingAnUndoStream() {
    if (!currentlySettingState_) data_->endingAnUndoStream();
}
void MBController::startingAChangeEvent() {
    if (!currentlySettingState_) data_->startingAChangeEvent();
}
void MBController::endingAChangeEvent() {
    if (!currentlySettingState_) data_->endingAChangeEvent();
}

// ---- undo ----

platform::UndoManager* MBController::undoManager() {
    // The target is set anew at each request, so it also follows a change of document or of
    // manager.
    platform::UndoManager* manager = embeddingUndoManager();
    // The document asks before each step it records: the steps are its own,
    // taken back when it goes, whoever else shares the manager.
    if (manager && data_) manager->setTargetOfUntargetedSteps(data_.get());
    return manager;
}

// The order is: a host that answers "undoManagerForMB:", then one that answers "undoManager", then
// undoSource_, and last a manager of the controller's own. The first that applies is final, even
// if it returns null.
platform::UndoManager* MBController::embeddingUndoManager() {
    if (auto delegate = delegate_.lock()) {
        if (delegate->answers("undoManagerForMB:")) return delegate->undoManagerForMB(*this);
        if (delegate->answers("undoManager")) return delegate->undoManager();
    }
    if (undoSource_) return undoSource_();
    // Made on first need and kept. Its existence is also what makes modifyContextMenu offer Undo
    // and Redo.
    if (!localUndoManager_) localUndoManager_ = std::make_unique<platform::UndoManager>();
    return localUndoManager_.get();
}
