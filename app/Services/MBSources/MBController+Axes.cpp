// The graph wrappers, the settings commands and axes of the current graph,
// and conversions through the layout of its last drawing.
#include <cmath>
#include <cstdio>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Services/MBSources/Commands/MBXAxisCommand.h"
#include "app/Services/MBSources/Commands/MBYAxisCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/MBSources/MBGraph.h"
#include "app/Foundation/Views/KRDrawingView.h"

// ---- graphs ----

namespace {

// Whether the graph is one of the document's own (the list holds group markers too).
bool isGraphOf(AmbrelDocument& document, const DataDocumentDrawing* graph) {
    // Only addresses are compared; the given graph is not dereferenced until it is known to be in
    // the document's list.
    for (int64_t i = 0; i < document.numberOfGraphs(); ++i) {
        auto* entry = dynamic_cast<KRGraphEntry*>(document.graphNumber(i));
        if (entry && entry->drawing() == graph) return true;
    }
    return false;
}

}  // namespace

// The membership test is for pointers handed in from elsewhere. currentGraph and graphNumber get
// theirs from the document itself and go straight to graphWrapper.
std::shared_ptr<MBGraph> MBController::graphFrom(DataDocumentDrawing* graph) {
    if (!graph || !data_ || !isGraphOf(*data_, graph)) return nullptr;
    return graphWrapper(graph);
}

std::shared_ptr<MBGraph> MBController::graphWrapper(DataDocumentDrawing* graph) {
    // The wrapper needs shared ownership to start from; a drawing that no shared pointer holds
    // gets none.
    auto shared = std::dynamic_pointer_cast<DataDocumentDrawing>(graph->weak_from_this().lock());
    if (!shared) return nullptr;
    std::lock_guard<std::mutex> guard(accessLock_);
    auto& slot = graphsThatHaveBeenCreated_[graph->serialNumber()];
    // The same wrapper is returned for as long as it stands for this very drawing, so callers can
    // compare wrappers by pointer. It is replaced when the slot under this serial number is new or
    // its wrapper answers another graph.
    if (!slot || slot->graph() != shared) slot = std::make_shared<MBGraph>(weak_from_this(), shared);
    return slot;
}

std::shared_ptr<MBGraph> MBController::currentGraph() {
    // Only a Cartesian graph is wrapped.
    DataDocumentDrawingGraph* graph = currentGraphView();
    return graph ? graphWrapper(graph) : nullptr;
}

std::shared_ptr<MBGraph> MBController::graphNumber(int64_t index) {
    if (!data_ || index < 0) return nullptr;
    // Past the end the document answers its last graph. The list holds group
    // markers too; only graph entries have a drawing.
    auto* entry = dynamic_cast<KRGraphEntry*>(data_->graphNumber(index));
    return entry && entry->drawing() ? graphWrapper(entry->drawing()) : nullptr;
}

// ---- settings commands ----

std::shared_ptr<MBCommand> MBController::styleSettings() {
    DataDocumentDrawingGraph* graph = currentGraphView();
    return graph ? commandFrom(graph->styleSettingsCommandForGraph()) : nullptr;
}

std::shared_ptr<MBCommand> MBController::canvasSettings() {
    DataDocumentDrawingGraph* graph = currentGraphView();
    return graph ? commandFrom(graph->canvasSettingsCommandForGraph()) : nullptr;
}

std::shared_ptr<MBCommand> MBController::axisSettings() {
    DataDocumentDrawingGraph* graph = currentGraphView();
    return graph ? commandFrom(graph->mainAxisCommand()) : nullptr;
}

// ---- axes ----

int64_t MBController::howManyXAxes() {
    DataDocumentDrawingGraph* graph = currentGraphView();
    // The main axis counts as one: with two split x axes the answer is 3 and the valid indexes are
    // 0 to 2.
    return graph ? 1 + graph->numberOfXAxisControllers() : 0;
}

int64_t MBController::howManyYAxes() {
    DataDocumentDrawingGraph* graph = currentGraphView();
    return graph ? 1 + graph->numberOfYAxisControllers() : 0;
}

namespace {

// The axis wrapper of axis `index` of a direction: the one held for the
// main axis, or the cached one of a split axis (made, or replacing a plain
// wrapper, when needed). Out of range: reported, none.
template <class Wrapper, class Cache>
std::shared_ptr<Wrapper> axisWrapper(DataDocumentDrawingGraph* graph, bool x, int64_t index, std::shared_ptr<Wrapper>& held,
                                     Cache& cache, std::mutex& lock, std::weak_ptr<MBControllerLink> controller) {
    if (!graph) return nullptr;
    // The upper bound is inclusive because index 0 is the main axis: with two split axes, index 2
    // is the second of them and 3 is refused.
    if (index < 0 || index > (x ? graph->numberOfXAxisControllers() : graph->numberOfYAxisControllers())) {
        MBController::errorMessage(x ? "xAxisNumber: index out of range" : "yAxisNumber: index out of range");
        return nullptr;
    }
    DataDrawingCommand* command = x ? graph->xAxisController(index) : graph->yAxisController(index);
    auto shared = command ? std::dynamic_pointer_cast<DataDrawingCommand>(command->weak_from_this().lock()) : nullptr;
    if (!shared) return nullptr;
    // The lock covers the held wrapper as well as the cache, since both are members of the
    // controller passed in by reference.
    std::lock_guard<std::mutex> guard(lock);
    // The x and y halves of the main axis settings belong to one command, so a single cache slot
    // by serial number could not hold both wrappers. Each half is therefore kept in a member of
    // its own.
    if (index == 0) {
        if (!held || !held->wraps(command)) held = std::make_shared<Wrapper>(controller, shared);
        return held;
    }
    auto& slot = cache[command->serialNumber()];
    auto typed = std::dynamic_pointer_cast<Wrapper>(slot);
    // Assigning the slot too makes later lookups by this serial number find the axis wrapper.
    // Callers still holding the replaced wrapper keep that older object.
    if (!typed || !typed->wraps(command)) slot = typed = std::make_shared<Wrapper>(controller, shared);
    return typed;
}

}  // namespace

std::shared_ptr<MBXAxisCommand> MBController::xAxisNumber(int64_t index) {
    return axisWrapper(currentGraphView(), true, index, mainXAxis_, commandsThatHaveBeenCreated_, accessLock_,
                       weak_from_this());
}

std::shared_ptr<MBYAxisCommand> MBController::yAxisNumber(int64_t index) {
    return axisWrapper(currentGraphView(), false, index, mainYAxis_, commandsThatHaveBeenCreated_, accessLock_,
                       weak_from_this());
}

std::shared_ptr<MBXAxisCommand> MBController::addXAxis() {
    DataDocumentDrawingGraph* graph = currentGraphView();
    if (!graph) return nullptr;
    if (!data_->isReadOnly()) graph->addSplitXAxis();
    // The count is read after the addition and relies on the new axis being the last: going from
    // one split axis to two asks for index 2. In a read-only document nothing is added, and the
    // last existing axis is returned, which is axis 0 when there are no split ones.
    return xAxisNumber(graph->numberOfXAxisControllers());
}

std::shared_ptr<MBYAxisCommand> MBController::addYAxis() {
    DataDocumentDrawingGraph* graph = currentGraphView();
    if (!graph) return nullptr;
    if (!data_->isReadOnly()) graph->addSplitYAxis();
    return yAxisNumber(graph->numberOfYAxisControllers());
}

// A bad index is reported by xAxisNumber, and a null wrapper is then passed on.
void MBController::removeXAxisAtIndex(int64_t index) { removeDrawingCommand(xAxisNumber(index)); }
void MBController::removeYAxisAtIndex(int64_t index) { removeDrawingCommand(yAxisNumber(index)); }

void MBController::moveAxisToIndex(const std::shared_ptr<MBCommand>& wrapper, int64_t index) {
    if (!wrapper) return;
    // The wrapper is captured, not its command, so a recorded move asks for the command when it
    // runs and ends quietly if there is none by then.
    lists_.performOrRecord(shared_from_this(), [wrapper, index](MBController& self) {
        DataDocumentDrawingGraph* graph = self.currentGraphView();
        auto axis = wrapper->command();
        if (!graph || !axis) return;
        if (index < 1) return errorMessage("moveAxis:toIndex: Index<=0");
        if (axis.get() == graph->mainAxisCommand())
            return errorMessage("moveAxis:toIndex: Can not move the main axis setting");
        // The split axes lie in one block of the command list, the x axes first and the y axes
        // right behind. With start 3, two x and two y axes, places 3 and 4 are x, 5 and 6 are y. A
        // command outside the block, or not in this graph, is neither.
        const int64_t nX = graph->numberOfXAxisControllers(), nY = graph->numberOfYAxisControllers();
        const auto at = graph->numberOfCommand(axis.get());
        const int64_t start = graph->whereXAxisCommandsStart();
        const bool isX = at && *at >= start && *at < start + nX;
        const bool isY = at && *at >= start + nX && *at < start + nX + nY;
        if (!isX && !isY) return errorMessage("moveAxis:toIndex: First argument has to be an axis command");
        // The index counts within the axis's own direction, so an x axis can't be moved among the
        // y axes.
        const int64_t count = isX ? nX : nY;
        if (index > count) {
            char text[96];
            std::snprintf(text, sizeof text, "moveAxis:toIndex: Index out of bounds.  Need 0<index<%lld", (long long)count);
            return errorMessage(text);
        }
        // Index 1 is the first place of the direction. With start 3 and two x axes, index 2 for a
        // y axis gives 3 + 2 + 2 - 1 = 6.
        const int64_t to = (isX ? start : start + nX) + index - 1;
        // An axis already in its place is left alone, so no move is made for nothing.
        if (*at != to) graph->moveCommandOldPlaceNewPlace(*at, to);
    });
}

// ---- coordinates ----

namespace {

// Reports and returns true when the caller has to give up, so each use reads as a guard in front
// of the work.
bool refusedOffMain(const char* operation) {
    if (MBController::runningInMainThread()) return false;
    MBController::errorMessage(std::string(operation) + " Not thread safe, please call this in the main thread.");
    return true;
}

}  // namespace

_Point2D MBController::windowLocationInDrawingView(_Point2D point) {
    if (refusedOffMain("windowLocationInDrawingView:")) return {0, 0};
    KRDrawingView* view = drawingView();
    // Without a view the answer is the origin, which a real point can also map to, so it can't
    // serve as a sign of failure.
    return view ? view->mapViewPointToGraphicPoint(point) : _Point2D{0, 0};
}

// Asks the current graph on the main thread; the neutral answer elsewhere or without a graph.
template <class R, class F>
R MBController::askCurrentGraph(const char* operation, R neutral, F ask) {
    // The thread is tested before the current graph is looked up. R is deduced from the neutral
    // value: 0.0 makes it double, while a plain 0 would make it int and cut the fraction off every
    // converted coordinate.
    if (refusedOffMain(operation)) return neutral;
    DataDocumentDrawingGraph* graph = currentGraphView();
    return graph ? ask(*graph) : neutral;
}

double MBController::convertXPointForAxis(double x, int axis) {
    // The 0.0 returned without a graph is also a possible coordinate, here and in the three
    // conversions below.
    return askCurrentGraph("convertXPoint:forAxis:", 0.0, [&](auto& g) { return g.convertXPointForAxis(x, axis); });
}

double MBController::convertYPointForAxis(double y, int axis) {
    return askCurrentGraph("convertYPoint:forAxis:", 0.0, [&](auto& g) { return g.convertYPointForAxis(y, axis); });
}

double MBController::convertToNiceXPointForAxis(double x, int axis) {
    return askCurrentGraph("convertToNiceXPoint:forAxis:", 0.0,
                           [&](auto& g) { return g.convertToNiceXPointForAxis(x, axis); });
}

double MBController::convertToNiceYPointForAxis(double y, int axis) {
    return askCurrentGraph("convertToNiceYPoint:forAxis:", 0.0,
                           [&](auto& g) { return g.convertToNiceYPointForAxis(y, axis); });
}

bool MBController::pointLiesInsideXAxis(_Point2D point, int axis) {
    // False means outside the axis, but also a refused call or no current graph.
    return askCurrentGraph("point:liesInsideXAxis:", false, [&](auto& g) { return g.pointLiesInsideXAxis(point, axis); });
}

bool MBController::pointLiesInsideYAxis(_Point2D point, int axis) {
    return askCurrentGraph("point:liesInsideYAxis:", false, [&](auto& g) { return g.pointLiesInsideYAxis(point, axis); });
}
