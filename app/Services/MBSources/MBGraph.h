#pragma once
// The host's handle on one graph of an embedded document: commands added by
// type name, the wrappers of its style and canvas settings, a host view and
// the magnifier's background. Only the controller makes graph wrappers, one
// per graph; each keeps its own cache of command wrappers, made through the
// graph table of the wrapper factory (so a command reached through the
// controller and through a graph wrapper has one wrapper in each cache).
// Holds neither its controller nor its graph: once detached it does nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "shared/Support/Misc/Container/VQColor.h"

class DataDocumentDrawing;
class DataDocumentDrawingGraph;
class DataDrawingCommand;
class KRDrawingView;
class MBCommand;
class MBController;
class MBGraphDelegate;
class VQMagnifiedView;

class MBGraph {
public:
    MBGraph(std::weak_ptr<MBController> controller, std::weak_ptr<DataDocumentDrawing> graph)
        : controller_(std::move(controller)), graph_(std::move(graph)) {}
    ~MBGraph();
    MBGraph(const MBGraph&) = delete;
    MBGraph& operator=(const MBGraph&) = delete;

    std::shared_ptr<MBController> controller() const { return controller_.lock(); }
    std::shared_ptr<DataDocumentDrawing> graph() const { return graph_.lock(); }
    bool isDisconnected() const { return !graph(); }

    // This wrapper's wrapper of a command; none for none.
    std::shared_ptr<MBCommand> commandFrom(DataDrawingCommand* command);
    std::shared_ptr<MBCommand> styleSettings();
    std::shared_ptr<MBCommand> canvasSettings();
    // A new command at the end of the graph, with undo; see typeForCreationName.
    // None for no name or a detached wrapper (silently), for an unknown name
    // (reported) and for a kind this build cannot make (silently).
    std::shared_ptr<MBCommand> addDrawingCommandWithType(const std::string& name);
    std::shared_ptr<MBCommand> createScalarFieldCommand() { return addDrawingCommandWithType("Scalar Field"); }

    // The command type a creation name makes ("Bars" simple bars, "Bar"
    // grouped bars, "Magnify" a zoom, "Points" and "Scatter" points, …); the
    // controller's names leave out "Bracket" and "Scalar Field".
    static std::optional<std::string> typeForCreationName(const std::string& name, bool throughController);
    // A command of a registry type at the end of the graph, with undo, its
    // dependencies made and the graph's axis counts given; none when the
    // build has no such kind.
    static std::shared_ptr<DataDrawingCommand> appendCommandOfType(DataDocumentDrawingGraph& graph,
                                                                  const std::string& type);

    // The graph draws into the view (none unbinds); the view is the host's.
    // Only a graph view draws a graph: another view is refused with a report.
    void setDrawingView(VQMagnifiedView* view);
    void setDelegate(std::weak_ptr<MBGraphDelegate> delegate) { delegate_ = std::move(delegate); }
    void setBackgroundColor(std::optional<VQColor> color) { backgroundColor_ = std::move(color); }
    // The colour set, else the delegate's backgroundForMagnification:, else none.
    std::optional<VQColor> colorForBackground();

    // Detaches this wrapper and every command wrapper it made.
    void removedMBController();
    void syncOnThread();
    void syncOnMainThread();
    void applyOnMainThread();
    size_t cachedCommandCount() const;

private:
    std::weak_ptr<MBController> controller_;
    std::weak_ptr<DataDocumentDrawing> graph_;
    std::weak_ptr<MBGraphDelegate> delegate_;
    std::optional<VQColor> backgroundColor_;
    std::map<int64_t, std::shared_ptr<MBCommand>> commandsThatHaveBeenCreated_;
};
