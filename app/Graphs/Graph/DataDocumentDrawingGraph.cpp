/*
 * Keeps the graph's command list in a fixed order and finds commands by their place in it: style
 * sheet, canvas, main axis, the run of split x axes, the run of split y axes, then everything that
 * draws. No axis index is stored; axisRuns scans the list on each call, and the start positions,
 * axis counts, lookups by number and drag limits are all derived from that scan. Axis number 0
 * means the main axis in both directions, and split axes count from 1. When the runs may have
 * changed, updateAxisSelectors passes the new counts to the commands, the notification center and
 * the cropping window.
 */
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Foundation/Views/KRFloatingCroppingWindow.h"

#include <typeinfo>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/KRLayoutAxis.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Commands/KRUnknownCommand.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Graphs/Graph/KRMainAxisLayout.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// What the command list takes: its own rows, files and pictures, and the
// graphs of the document's graph strip (shown as images of those graphs).
std::vector<std::string> commandListDragTypes(KRDocumentLink* document) {
    std::vector<std::string> types{"KRCommand", KRDrawingView::kFileNamesType, KRDrawingView::kPDFType,
                                   KRDrawingView::kTIFFType};
    // The document's serial number is part of the type name, so the type differs from one document
    // to another. With a null document only the four fixed types are returned.
    if (document) types.push_back("KRGraphForCommand-" + std::to_string(document->documentSerialNumber()));
    return types;
}
}  // namespace

// The two adapters present the one main axis as a layout axis, one for x and one for y;
// layoutXAxis(0) and layoutYAxis(0) hand them out. No document is known yet, so the drag types set
// here lack the graph strip type until createForReading sets them again.
DataDocumentDrawingGraph::DataDocumentDrawingGraph()
    : mainXAdapter_(std::make_unique<KRMainAxisLayout>(*this, true)),
      mainYAdapter_(std::make_unique<KRMainAxisLayout>(*this, false)) {
    // Rows of the list move by dragging; files and pictures dropped on it become commands.
    commandController().setAcceptableDraggedTypes(commandListDragTypes(nullptr));
    // The kinds register their panel layouts with themselves: a row of a new
    // graph's own axes opened before any command was made by type is still
    // laid out as its kind describes.
    KRCommandRegistry::shared();
}

DataDocumentDrawingGraph::~DataDocumentDrawingGraph() {
    // The cropping window is told while the graph's members still exist, since they are destroyed
    // only after this body ends.
    if (KRFloatingCroppingWindow* window = KRFloatingCroppingWindow::current()) window->graphWillClose(this);
    // The view that showed this graph draws nothing more (a view that went
    // first has cleared drawView_ already).
    if (drawView_) {
        // The handler installed by setDrawView captures this graph, so it has to go before the
        // graph does; otherwise the view would later write through a dangling pointer.
        drawView_->removeGoneHandler(this);
        // The view may already have been given another delegate, which must stay.
        if (drawView_->drawingDelegate() == this) drawView_->setDrawingDelegate(nullptr);
    }
}

// Makes a graph ready for use, with its three head commands. The document is set before they are
// created.
std::shared_ptr<DataDocumentDrawingGraph> DataDocumentDrawingGraph::createWithDocument(KRDocumentLink* document) {
    auto graph = createForReading(document);
    graph->setTopCommands();
    return graph;
}

// Leaves the command list empty so that a reader can fill it. A caller that reads nothing has to
// add the head commands itself, because the lookups rely on their places.
std::shared_ptr<DataDocumentDrawingGraph> DataDocumentDrawingGraph::createForReading(KRDocumentLink* document) {
    auto graph = std::make_shared<DataDocumentDrawingGraph>();
    graph->setDocument(document);
    graph->commandController().setAcceptableDraggedTypes(commandListDragTypes(document));
    return graph;
}

// ---- head of the list ----

void DataDocumentDrawingGraph::setTopCommands() {
    // The order of these three appends is the rule the rest of the class relies on: style sheet at
    // 0, canvas at 1, main axis at 2. They are appended, not inserted, so the list must be empty
    // beforehand.
    appendCommand(DataDrawingCommand::createNewFor<KRStyleSettingsGraph>(this));
    appendCommand(DataDrawingCommand::createNewFor<KRCanvasSettingsGraph>(this));
    appendCommand(DataDrawingCommand::createNewFor<KRAxisSettings>(this));
    // Connections wait until all three are in the list, so that each command can find the other
    // two.
    for (const auto& c : commandList()) c->establishDependencyConnections();
}

void DataDocumentDrawingGraph::setDefaultCommands() {
    // The main axis has no stored user defaults of its own yet; it starts
    // from its command-line defaults like every other head command.
    setTopCommands();
    for (const auto& c : commandList()) c->resetViewsAndValidity();
}

KRStyleSettingsGraph* DataDocumentDrawingGraph::styleSettingsCommandForGraph() const {
    const auto& list = commandList();
    // A list too short to hold the command gives null without a message, as happens while the list
    // is still being built. Only a command of the wrong kind in this place is reported as
    // corruption. The canvas and main axis lookups follow the same rule.
    if (list.empty()) return nullptr;
    if (auto* style = dynamic_cast<KRStyleSettingsGraph*>(list[0].get())) return style;
    VQMessageCenter::seriousErrorMessage(
        "Corrupt commands. Can't find the style command.  Don't save this file.  Please file a bug report.");
    return nullptr;
}

KRCanvasSettingsGraph* DataDocumentDrawingGraph::canvasSettingsCommandForGraph() const {
    const auto& list = commandList();
    if (list.size() < 2) return nullptr;
    if (auto* canvas = dynamic_cast<KRCanvasSettingsGraph*>(list[1].get())) return canvas;
    VQMessageCenter::seriousErrorMessage(
        "Corrupt commands. Can't find the canvas command.  Don't save this file.  Please file a bug report.");
    return nullptr;
}

KRAxisSettings* DataDocumentDrawingGraph::mainAxisCommand() const {
    const auto& list = commandList();
    if (list.size() < 3) return nullptr;
    if (auto* axis = dynamic_cast<KRAxisSettings*>(list[2].get())) return axis;
    VQMessageCenter::seriousErrorMessage("Corrupt commands. Can't find the axis command.");
    return nullptr;
}

// ---- positions ----

bool DataDocumentDrawingGraph::isSplitAxis(const DataDrawingCommand* command, bool xDirection) const {
    // A null pointer or any other kind of command gives false for both directions, so false for x
    // does not imply a y axis.
    const auto* axis = dynamic_cast<const KRLayoutAxis*>(command);
    return axis && axis->isXAxis() == xDirection;
}

// Finds the main axis and measures the two runs behind it. For the list style, canvas, main, x1,
// x2, y1, plot it gives main = 2, nX = 2, nY = 1. The runs must be contiguous and x must come
// first: an x axis standing after y1 would be counted in neither run.
DataDocumentDrawingGraph::AxisRuns DataDocumentDrawingGraph::axisRuns() const {
    AxisRuns runs;
    const auto& list = commandList();
    const auto n = static_cast<int64_t>(list.size());
    // Places 0 and 1 belong to the style sheet and the canvas, so the search begins at 2.
    for (int64_t i = 2; i < n; ++i) {
        if (dynamic_cast<KRAxisSettings*>(list[static_cast<size_t>(i)].get())) {
            runs.main = i;
            break;
        }
    }
    // Without a main axis, main stays unset and no split axis is counted, even if some are in the
    // list. Callers must test main before using it.
    if (!runs.main) return runs;
    int64_t k = *runs.main + 1;
    while (k < n && isSplitAxis(list[static_cast<size_t>(k)].get(), true)) ++k, ++runs.nX;
    while (k < n && isSplitAxis(list[static_cast<size_t>(k)].get(), false)) ++k, ++runs.nY;
    return runs;
}

int64_t DataDocumentDrawingGraph::whereXAxisCommandsStart() const {
    const AxisRuns runs = axisRuns();
    if (!runs.main) {
        VQMessageCenter::seriousErrorMessage("whereXAxisCommandsStart: could not find the main axis");
        return 0;
    }
    return *runs.main + 1;
}

int64_t DataDocumentDrawingGraph::whereYAxisCommandsStart() const {
    const AxisRuns runs = axisRuns();
    if (!runs.main) {
        VQMessageCenter::seriousErrorMessage("whereYAxisCommandsStart: could not find the main axis");
        return 0;
    }
    // Equals the x start when there are no split x axes. With main = 2 and nX = 2 the y run starts
    // at 5.
    return *runs.main + 1 + runs.nX;
}

std::optional<int64_t> DataDocumentDrawingGraph::whereDrawingCommandsStart() const {
    const AxisRuns runs = axisRuns();
    if (!runs.main) {
        VQMessageCenter::seriousErrorMessage("whereDrawingCommandsStart: could not find the main axis");
        // Without a main axis the answer is the end of the list, whereas the two axis starts fall
        // back to 0. The optional therefore holds a value on both paths.
        return static_cast<int64_t>(commandList().size());
    }
    return *runs.main + 1 + runs.nX + runs.nY;
}

int64_t DataDocumentDrawingGraph::numberOfXAxisControllers() const {
    const AxisRuns runs = axisRuns();
    if (!runs.main) VQMessageCenter::seriousErrorMessage("numberOfXAxisControllers: could not find the main axis");
    return runs.nX;
}

int64_t DataDocumentDrawingGraph::numberOfYAxisControllers() const {
    const AxisRuns runs = axisRuns();
    if (!runs.main) VQMessageCenter::seriousErrorMessage("numberOfYAxisControllers: could not find the main axis");
    return runs.nY;
}

// ---- axis commands by number ----

namespace {
std::string classNameOf(const DataDrawingCommand& command) { return command.className(); }
}  // namespace

// Returns the main axis for 0 and the nth split x axis after it otherwise; anything else is
// reported and gives null. With main = 2 and two x axes, n = 2 reads place 4, while n = 3 reads
// place 5 and is reported as a y axis if one stands there.
DataDrawingCommand* DataDocumentDrawingGraph::xAxisController(int64_t n) const {
    const auto& list = commandList();
    const auto count = static_cast<int64_t>(list.size());
    // The comma operator reports first and then yields nullptr as the returned value.
    if (n < 0) return VQMessageCenter::seriousErrorMessage("Asking for xAxisController<0."), nullptr;
    if (n >= count) return VQMessageCenter::seriousErrorMessage("Asking for xAxisController out of bounds."), nullptr;
    const AxisRuns runs = axisRuns();
    if (!runs.main) return VQMessageCenter::seriousErrorMessage("No axis controller present"), nullptr;
    const int64_t at = *runs.main + n;
    if (at >= count)
        return VQMessageCenter::seriousErrorMessage("xAxisController: index out of bounds (other)"), nullptr;
    DataDrawingCommand* command = list[static_cast<size_t>(at)].get();
    // The main axis is returned before the kind tests below, which accept split axes only.
    if (n == 0) return command;
    if (isSplitAxis(command, true)) return command;
    if (isSplitAxis(command, false))
        return VQMessageCenter::seriousErrorMessage("xAxisController: index out of bounds (this is a y axis)"),
               nullptr;
    VQMessageCenter::seriousErrorMessage("xAxisController: wrong type (" + classNameOf(*command) + ")");
    return nullptr;
}

DataDrawingCommand* DataDocumentDrawingGraph::yAxisController(int64_t n) const {
    const auto& list = commandList();
    const auto count = static_cast<int64_t>(list.size());
    if (n < 0) return VQMessageCenter::seriousErrorMessage("Asking for yAxisController<0."), nullptr;
    if (n >= count) return VQMessageCenter::seriousErrorMessage("Asking for yAxisController out of bounds."), nullptr;
    const AxisRuns runs = axisRuns();
    if (!runs.main) return VQMessageCenter::seriousErrorMessage("No axis controller present"), nullptr;
    if (n == 0) return list[static_cast<size_t>(*runs.main)].get();
    // The y run lies behind the x run, so nX is skipped as well. With main = 2 and nX = 2, the
    // first y axis (n = 1) is at place 5.
    const int64_t at = *runs.main + runs.nX + n;
    if (at >= count)
        return VQMessageCenter::seriousErrorMessage("yAxisController: index out of bounds (other)"), nullptr;
    DataDrawingCommand* command = list[static_cast<size_t>(at)].get();
    if (isSplitAxis(command, false)) return command;
    if (isSplitAxis(command, true))
        return VQMessageCenter::seriousErrorMessage("yAxisController: index out of bounds (this is a x axis)"),
               nullptr;
    VQMessageCenter::seriousErrorMessage("yAxisController: wrong type (" + classNameOf(*command) + ")");
    return nullptr;
}

// The inverse of xAxisController: counts the x axes standing directly before this one. For x2 at
// place 4 it passes x1 at 3, stops at the main axis and gives 2. An axis that is not on the list
// is reported and gives 0, the same number as the main axis.
int64_t DataDocumentDrawingGraph::numberOfXAxis(const DataDrawingCommand* axis) const {
    if (dynamic_cast<const KRAxisSettings*>(axis)) return 0;
    const auto at = numberOfCommand(axis);
    if (!at) {
        VQMessageCenter::seriousErrorMessage("numberOfXAxis: not on the list");
        return 0;
    }
    int64_t n = 1;
    for (int64_t k = *at - 1; k >= 0 && isSplitAxis(commandList()[static_cast<size_t>(k)].get(), true); --k) ++n;
    return n;
}

int64_t DataDocumentDrawingGraph::numberOfYAxis(const DataDrawingCommand* axis) const {
    if (dynamic_cast<const KRAxisSettings*>(axis)) return 0;
    const auto at = numberOfCommand(axis);
    if (!at) {
        VQMessageCenter::seriousErrorMessage("numberOfYAxis: not on the list");
        return 0;
    }
    int64_t n = 1;
    // The walk stops at the first command that is not a y axis, so the x run in front is not
    // counted and the first y axis gets 1.
    for (int64_t k = *at - 1; k >= 0 && isSplitAxis(commandList()[static_cast<size_t>(k)].get(), false); --k) ++n;
    return n;
}

KRLayoutAxis* DataDocumentDrawingGraph::layoutXAxis(int64_t n) const {
    // The adapter belongs to this graph, so the pointer must not outlive it or be deleted. It is
    // handed out only while a main axis is in its place.
    if (n == 0) return mainAxisCommand() ? mainXAdapter_.get() : nullptr;
    return dynamic_cast<KRLayoutAxis*>(xAxisController(n));
}

KRLayoutAxis* DataDocumentDrawingGraph::layoutYAxis(int64_t n) const {
    if (n == 0) return mainAxisCommand() ? mainYAdapter_.get() : nullptr;
    return dynamic_cast<KRLayoutAxis*>(yAxisController(n));
}

std::vector<DataDrawingCommand*> DataDocumentDrawingGraph::xAxisCommands() const {
    std::vector<DataDrawingCommand*> result;
    const int64_t n = numberOfXAxisControllers();
    // The bound is inclusive because 0 is the main axis: two split axes give three entries, main
    // axis first.
    for (int64_t i = 0; i <= n; ++i)
        if (DataDrawingCommand* c = xAxisController(i)) result.push_back(c);
    return result;
}

std::vector<DataDrawingCommand*> DataDocumentDrawingGraph::yAxisCommands() const {
    std::vector<DataDrawingCommand*> result;
    const int64_t n = numberOfYAxisControllers();
    for (int64_t j = 0; j <= n; ++j)
        if (DataDrawingCommand* c = yAxisController(j)) result.push_back(c);
    return result;
}

// ---- axis count broadcast ----

void DataDocumentDrawingGraph::giveAxisCounts(DataDrawingCommand& command) const {
    // Commands that are not drawing commands are skipped. Reading calls this before a command is
    // filled, so it may not be in the list yet.
    auto* drawing = dynamic_cast<KRDrawingCommand*>(&command);
    if (!drawing) return;
    const AxisRuns runs = axisRuns();
    drawing->setAxisWithXCountYCount(runs.nX, runs.nY);
}

void DataDocumentDrawingGraph::updateAxisSelectors() {
    // With nothing beyond the three head commands, neither the commands nor the observers are
    // told.
    if (commandList().size() <= 3) return;
    // The counts are taken once before the loop, so every command hears the same numbers even if
    // one of them edits the list.
    const AxisRuns runs = axisRuns();
    const CommandList commands = commandList();  // a command may change the list while it is told
    for (const auto& c : commands) {
        if (auto* drawing = dynamic_cast<KRDrawingCommand*>(c.get()))
            drawing->setAxisWithXCountYCount(runs.nX, runs.nY);
        else if (auto* canvas = dynamic_cast<KRCanvasSettingsGraph*>(c.get()))
            canvas->setAxisWithXCountYCount(runs.nX, runs.nY);  // shows its stacking choice
    }
    // Observers hear of the change after the commands have the new counts, so they can read
    // commands that are up to date.
    platform::NotificationCenter::defaultCenter().post(kAxisCountMightHaveChanged, this);
    if (KRFloatingCroppingWindow* window = KRFloatingCroppingWindow::current()) window->axisCountMightHaveChanged(this);
}

void DataDocumentDrawingGraph::selectMainAxis() {
    if (KRAxisSettings* axis = mainAxisCommand()) selectCommandWithEvent(axis);
}
// Number 0 selects the main axis here and in selectYAxis. A number without an axis leaves the
// selection alone.
void DataDocumentDrawingGraph::selectXAxis(int64_t n) {
    if (DataDrawingCommand* axis = xAxisController(n)) selectCommandWithEvent(axis);
}
void DataDocumentDrawingGraph::selectYAxis(int64_t n) {
    if (DataDrawingCommand* axis = yAxisController(n)) selectCommandWithEvent(axis);
}

// ---- list edits ----

bool DataDocumentDrawingGraph::canRemoveFromGraphList(const DataDrawingCommand* command) const {
    // The head commands are found by fixed place, so removing one would shift the others and break
    // those lookups.
    return !dynamic_cast<const KRAxisSettings*>(command) && !dynamic_cast<const KRCanvasSettings*>(command) &&
           !dynamic_cast<const KRStyleSettings*>(command);
}

// Gives the first row and the number of rows within which a drag may move, judged by the first
// dragged command alone. With main = 2, nX = 2 and nY = 1 the drawing commands start at 6, so x
// axes get {3, 2}, y axes {5, 1} and other commands start at 6. This keeps each axis run
// contiguous, as axisRuns needs.
std::pair<int64_t, int64_t> DataDocumentDrawingGraph::restrictDragRange(
    const std::vector<DataDrawingCommand*>& dragged) const {
    const AxisRuns runs = axisRuns();
    const int64_t s = whereDrawingCommandsStart().value_or(static_cast<int64_t>(commandList().size()));
    if (!dragged.empty() && isSplitAxis(dragged.front(), true)) return {s - runs.nX - runs.nY, runs.nX};
    if (!dragged.empty() && isSplitAxis(dragged.front(), false)) return {s - runs.nY, runs.nY};
    return {s, 20000};
}

// Stores the four values as given; nothing is laid out or marked for redrawing here.
void DataDocumentDrawingGraph::setMargins(double left, double right, double below, double above) {
    spaceOnLeft_ = left;
    spaceOnRight_ = right;
    spaceBelow_ = below;
    spaceAbove_ = above;
}
