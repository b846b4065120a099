/*
 * Walks depth-first, with an explicit stack, through the graphs that picture commands show. The
 * test is made on each shown graph, not on the start, so asking whether a graph shows itself is
 * true only when pictures lead back to it.
 */
#include "app/Graphs/Commands/KRPictureCommand.h"

#include <algorithm>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"

bool KRPictureCommand::graphShowsGraph(const DataDocumentDrawing* from, const DataDocumentDrawing* sought) {
    std::vector<const DataDocumentDrawing*> pending{from}, seen;
    while (!pending.empty()) {
        const DataDocumentDrawing* graph = pending.back();
        pending.pop_back();
        // Graphs may show each other in a circle; without the seen list the walk would never end.
        if (!graph || std::find(seen.begin(), seen.end(), graph) != seen.end()) continue;
        seen.push_back(graph);
        for (const auto& command : graph->commandList()) {
            const auto* picture = dynamic_cast<const KRPictureCommand*>(command.get());
            const DataDocumentDrawing* shown = picture ? picture->shownGraph() : nullptr;
            if (!shown) continue;
            if (shown == sought) return true;
            pending.push_back(shown);
        }
    }
    return false;
}
