/*
 * Makes commands by name at the end of a graph and hands out one cached wrapper per command, keyed
 * by the command's serial number. Controller, graph and delegate are held weakly and locked on
 * each use, so a detached wrapper has nothing to give. New commands, style settings and canvas
 * settings all pass through commandFrom, which fills the cache. The sync and apply calls then fan
 * out over that cache, and detaching empties it.
 */
#include "app/Services/MBSources/MBGraph.h"

#include <vector>

#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Services/MBSources/Commands/MBCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/MBSources/MBGraphDelegate.h"
#include "app/Foundation/Utilities/Dependency/KRUndoStreamScope.h"
#include "app/Foundation/Views/KRDrawingView.h"

// Command wrappers are shared and can outlive this object in other hands, so they are told to
// detach here. After removedMBController() the map is already empty and the loop does nothing.
MBGraph::~MBGraph() {
    for (auto& [key, wrapper] : commandsThatHaveBeenCreated_) wrapper->removedMBController();
}

std::optional<std::string> MBGraph::typeForCreationName(const std::string& name, bool throughController) {
    // In the order of the table the first match wins; two names lead to one kind in two rows.
    static const std::pair<const char*, const char*> names[] = {
        {"Plot", "Plot"},
        {"Plots", "Plots"},
        {"Fit", "Fit"},
        {"ND Fit", "ND Fit"},
        {"Range", "Range"},
        {"Box", "Box"},
        {"Stock", "Stock"},
        {"Bars", "Simple Bars"},
        {"Bar", "Bars"},
        {"Function", "Function"},
        {"Scatter", "Scatter"},
        {"Points", "Scatter"},
        {"Histogram", "Histogram"},
        {"Label", "Label"},
        {"Bracket", "Bracket"},
        {"Legend", "Legend"},
        {"Multiple Lines", "Multiple Lines"},
        {"Lines", "Lines"},
        {"Connection", "Connection"},
        {"Anchored Image", "Anchored Image"},
        {"Graphic", "Anchored Image"},
        {"Text Block", "Text Block"},
        {"Extra Axis", "Extra Axis"},
        {"Magnify", "Zoom"},
        {"Scalar Field", "Scalar Field"},
    };
    // Both names have a row in the table, so they must be turned away before the lookup: "Bracket"
    // gives no type through the controller, but "Bracket" through a graph wrapper.
    if (throughController && (name == "Bracket" || name == "Scalar Field")) return std::nullopt;
    // Names must match whole and in case. "Bar" gives "Bars" while "Bars" gives "Simple Bars", so
    // a returned type must not be passed in again as a name.
    for (const auto& [creation, type] : names)
        if (name == creation) return std::string(type);
    return std::nullopt;
}

std::shared_ptr<DataDrawingCommand> MBGraph::appendCommandOfType(DataDocumentDrawingGraph& graph,
                                                                  const std::string& type) {
    // Opened before the command exists and closed on return, so creation and insertion both fall
    // inside it.
    KRUndoStreamScope stream(graph.document());
    std::shared_ptr<DataDrawingCommand> command = KRCommandRegistry::shared().create(type, &graph);
    if (!command) return nullptr;
    graph.finishCommandAndPutAfterCommandWithCounts(command, nullptr);
    return command;
}

std::shared_ptr<MBCommand> MBGraph::commandFrom(DataDrawingCommand* command) {
    auto controller = controller_.lock();
    if (!command || !controller) return nullptr;
    // Goes back to the existing owner through the command's own weak pointer. Building a new
    // shared_ptr from the raw pointer would give it a second owner and delete it twice.
    auto shared = std::dynamic_pointer_cast<DataDrawingCommand>(command->weak_from_this().lock());
    if (!shared) return nullptr;
    // Held from the lookup until the slot is filled, so two callers asking for the same command
    // cannot each make a wrapper.
    std::lock_guard<std::mutex> guard(controller->accessLock());
    auto& slot = commandsThatHaveBeenCreated_[command->serialNumber()];
    // A matching serial number is not enough: if the slot wraps a different command object, a new
    // wrapper takes its place.
    if (!slot || !slot->wraps(command)) slot = MBCommand::withGraphCommand(controller, shared);
    return slot;
}

std::shared_ptr<MBCommand> MBGraph::styleSettings() {
    // The cast gives null both for a detached wrapper and for a drawing of another kind, and both
    // end in no wrapper.
    auto* cartesian = dynamic_cast<DataDocumentDrawingGraph*>(graph().get());
    return cartesian ? commandFrom(cartesian->styleSettingsCommandForGraph()) : nullptr;
}

std::shared_ptr<MBCommand> MBGraph::canvasSettings() {
    auto drawing = graph();
    return drawing ? commandFrom(drawing->canvasSettingsCommand()) : nullptr;
}

std::shared_ptr<MBCommand> MBGraph::addDrawingCommandWithType(const std::string& name) {
    auto drawing = graph();
    // Tested before the name is looked up, so a detached wrapper stays silent even when the name
    // is unknown.
    if (name.empty() || !drawing) return nullptr;
    const std::optional<std::string> type = typeForCreationName(name, false);
    if (!type) {
        MBController::errorMessage("addDrawingCommandWithType:\"" + name + "\" : Type is not recognized");
        return nullptr;
    }
    auto* cartesian = dynamic_cast<DataDocumentDrawingGraph*>(drawing.get());
    // The temporary returned by appendCommandOfType keeps the command alive until commandFrom is
    // done. If no command was made, the null passes through and comes back as null.
    return cartesian ? commandFrom(appendCommandOfType(*cartesian, *type).get()) : nullptr;
}

void MBGraph::setDrawingView(VQMagnifiedView* host) {
    auto* view = dynamic_cast<KRDrawingView*>(host);
    // The cast also yields null for a null host, so the host is tested too: null is a request to
    // unbind, not a view of the wrong kind.
    if (host && !view) {
        MBController::errorMessage(
            "setDrawingView: The view needs to be a KRDrawingView.  KRDrawingView is derived from NSView, simple "
            "change in interface builder.");
        return;
    }
    auto* cartesian = dynamic_cast<DataDocumentDrawingGraph*>(graph().get());
    if (!cartesian || view == cartesian->drawView()) return;
    cartesian->setDrawView(view);
    if (view) view->setDrawingDelegate(cartesian);
}

std::optional<VQColor> MBGraph::colorForBackground() {
    // A colour set on the wrapper wins, and the delegate is then not asked.
    if (backgroundColor_) return backgroundColor_;
    auto delegate = delegate_.lock();
    if (delegate && delegate->answers("backgroundForMagnification:")) return delegate->backgroundForMagnification(*this);
    return std::nullopt;
}

void MBGraph::removedMBController() {
    // The links are cut first, so a call to commandFrom while the wrappers detach returns null and
    // cannot refill the cache.
    controller_.reset();
    graph_.reset();
    std::map<int64_t, std::shared_ptr<MBCommand>> commands;
    // Walking a local map keeps the loop valid whatever happens to the member meanwhile, and drops
    // the cache's references on return.
    commands.swap(commandsThatHaveBeenCreated_);
    for (auto& [key, wrapper] : commands) wrapper->removedMBController();
}

void MBGraph::syncOnThread() {
    for (auto& [key, wrapper] : commandsThatHaveBeenCreated_) wrapper->syncOnThread();
}

void MBGraph::syncOnMainThread() {
    for (auto& [key, wrapper] : commandsThatHaveBeenCreated_) wrapper->syncOnMainThread();
}

void MBGraph::applyOnMainThread() {
    // Wrappers are copied under the lock and applied after it is released. The mutex is not
    // recursive, so an apply that reached commandFrom with the lock held would deadlock. With the
    // controller gone the list stays empty and nothing is applied.
    std::vector<std::shared_ptr<MBCommand>> commands;
    if (auto controller = controller_.lock()) {
        std::lock_guard<std::mutex> guard(controller->accessLock());
        for (auto& [key, wrapper] : commandsThatHaveBeenCreated_) commands.push_back(wrapper);
    }
    for (auto& wrapper : commands) wrapper->applyOnMainThread();
}

size_t MBGraph::cachedCommandCount() const { return commandsThatHaveBeenCreated_.size(); }
