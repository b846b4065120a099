// What the "Suppliers" and "Clients" menus ask of a drawing command.
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"

namespace {
// Commands of one graph stay together: its place in the graph list, then
// the command's place among its drawing commands.
constexpr int64_t kPerGraph = 10000;
}  // namespace

std::string DataDrawingCommand::trackedTitle() {
    if (!insideDrawing_ || !insideDrawing_->locationOfDrawingCommand(this)) return titleWithoutListPosition();
    return name_.empty() ? std::string("Untitled") : commandName();
}

int64_t DataDrawingCommand::trackedOrder() {
    KRDocumentLink* doc = document();
    if (!insideDrawing_) return INT64_MAX;
    const int64_t graph = doc ? doc->locationOfGraph(insideDrawing_).value_or(kPerGraph) : 0;
    // Entries without a place (axes, style, canvas) come first in their graph.
    return graph * kPerGraph + insideDrawing_->locationOfDrawingCommand(this).value_or(-1);
}

KRTrackedObject* DataDrawingCommand::trackedGroup() {
    return insideDrawing_ ? insideDrawing_->groupForCommand(this) : nullptr;
}

bool DataDrawingCommand::trackedInCurrentGraph() {
    KRDocumentLink* doc = document();
    return doc && insideDrawing_ && doc->currentGraph() == insideDrawing_;
}

void DataDrawingCommand::trackedSelect() {
    KRDocumentLink* doc = document();
    if (!doc || !insideDrawing_) return;
    if (doc->currentGraph() != insideDrawing_)
        if (std::optional<int64_t> at = doc->locationOfGraph(insideDrawing_)) doc->selectGraphNumber(*at);
    if (doc->currentGraph() == insideDrawing_) insideDrawing_->selectCommandLinkWithEvent(this);
}
