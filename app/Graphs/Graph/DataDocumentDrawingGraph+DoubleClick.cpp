// A double click on the graph and the band of a cropping drag, both read
// against the last drawing pass.
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRGraphDoubleClick.h"
#include "app/Graphs/Graph/KRSelectionBand.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Model/Variables/KRVariable.h"

// Collects the hooks, the commands and the clickable regions, and leaves the choice among them to
// KRGraphDoubleClick. Several hooks capture locals by reference, so they must not be kept beyond
// this call.
bool DataDocumentDrawingGraph::handleDoubleClickAtScale(_Point2D point, double scale) {
    KRDocumentLink* doc = document();
    KRGraphDoubleClick::Hooks hooks;
    // A graph without a document permits hit testing and, in the hooks below, every change.
    hooks.allowHitTestingForCommands = !doc || doc->allowCheckHitTestingForCommands();
    hooks.commandLine = doc && doc->commandLine();
    hooks.offerToCommand = [&](DataDrawingCommand& command) {
        auto* graphCommand = dynamic_cast<KRDrawingCommand*>(&command);
        return graphCommand && graphCommand->handleDoubleClickAtScale(point, scale);
    };
    // Commands are asked about this named change, while variables are asked with an empty
    // dictionary.
    platform::PropertyList change = platform::PropertyList::dictionary();
    change.set("Change", platform::PropertyList::string("Mini Panel"));
    hooks.allowChangeForCommand = [&](DataDrawingCommand& command) {
        return !doc || doc->allowInteractiveChangeFor(&command, change);
    };
    hooks.allowChangeForVariable = [&](KRVariable& variable) {
        return !doc || doc->allowInteractiveChangeFor(&variable, platform::PropertyList::dictionary());
    };
    hooks.openMiniPanel = [](KRDependencyBase& controller, const platform::PropertyList& argument) {
        return KRMiniPanel::connectToInput(&controller, argument);
    };
    std::vector<DataDrawingCommand*> commands;
    for (const auto& c : commandList()) commands.push_back(c.get());
    std::vector<KRDoubleClickRegion> areas;
    for (const auto& r : drawingElements_.regions.doubleClick)
        areas.push_back({r.rect, r.rotate, r.rotateAround, r.target, r.argument});
    // A null pointer says that no drawing elements are prepared; an empty list says that they are
    // but hold no double-click regions.
    return KRGraphDoubleClick::handle(point, commands, drawingElements_.prepared ? &areas : nullptr, hooks);
}

// Returns null when no selection rectangle is set. Before the first pass both axis counts are 0.
VQDrawingGroup::Ptr DataDocumentDrawingGraph::addSelectionRectangle() {
    if (!currentSelectionRectangle_) return nullptr;
    const long xCount = lastXInfos_ ? static_cast<long>(lastXInfos_->count()) : 0;
    const long yCount = lastYInfos_ ? static_cast<long>(lastYInfos_->count()) : 0;
    // A direction is joined when it has at least one axis and its axes are not stacked: two
    // unstacked x axes give true, two stacked ones false.
    const bool joinX = !xAxisStacked() && numberOfXAxisControllers() > 0;
    const bool joinY = !yAxisStacked() && numberOfYAxisControllers() > 0;
    return KRSelectionBand::create(*currentSelectionRectangle_, lastDrawingInfos_.get(), xCount, yCount, joinX, joinY);
}
