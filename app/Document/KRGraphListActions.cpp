/*
 * Checks and carries out the actions on a graph, named by their action strings. Both the check and
 * the move take their target from placeAlongStrip, so an enabled move and its result agree. That
 * function reads the flat list, in which a group is the run of entries between an open and a close
 * marker, and counts markers to find a group's other end.
 */
#include "app/Document/KRGraphListActions.h"

#include <set>

#include "app/Document/AmbrelDocument.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

constexpr const char* kClone = "cloneGraph:";
constexpr const char* kDelete = "deleteGraph:";
constexpr const char* kLeft = "moveGraphLeft:";
constexpr const char* kRight = "moveGraphRight:";
constexpr const char* kGroup = "createGraphGroup:";

std::string typeAt(const AmbrelDocument& document, int64_t index) {
    return document.listOfAllGraphs()[size_t(index)]->entryType();
}

bool closedGroupAt(const AmbrelDocument& document, int64_t index) {
    const auto* group = dynamic_cast<const KRGraphGroupOpen*>(document.listOfAllGraphs()[size_t(index)].get());
    return group && !group->isOpen();
}

// The close marker of the group that opens at `open`, or the open marker of
// the one that closes at `close` (direction -1); none when unbalanced.
std::optional<int64_t> matchingMarker(const AmbrelDocument& document, int64_t from, int direction) {
    const std::string opens = direction > 0 ? "Group Open" : "Group Close";
    const std::string closes = direction > 0 ? "Group Close" : "Group Open";
    int level = 0;
    // The starting marker is counted too, so the level is 1 after the first step. For open, open,
    // close, close from index 0 the level runs 1, 2, 1, 0, and index 3 is returned.
    for (int64_t i = from; i >= 0 && i < document.numberOfGraphs(); i += direction) {
        const std::string type = typeAt(document, i);
        if (type == opens) ++level;
        if (type == closes && --level == 0) return i;
    }
    return std::nullopt;
}

}  // namespace

namespace KRGraphListActions {

bool isAction(const std::string& action) {
    static const std::set<std::string> actions{kClone, kDelete, kLeft, kRight, kGroup};
    return actions.count(action) > 0;
}

std::optional<int64_t> placeAlongStrip(const AmbrelDocument& document, const DataDocumentDrawingProtocol* graph,
                                       int step) {
    const std::optional<int64_t> at = document.locationOfGraphOrGroup(graph);
    if (!at || (step != -1 && step != 1)) return std::nullopt;
    // With a graph at 0 and a closed group's markers at 1 and 3, a step right gives 3; were the
    // group open, it would give 1, the marker's own place.
    const int64_t neighbour = *at + step;
    if (neighbour < 0 || neighbour >= document.numberOfGraphs()) return std::nullopt;
    // A closed group beside the graph is passed whole: the graph goes to
    // behind its close marker, or before its open marker.
    if (step > 0 && closedGroupAt(document, neighbour))
        if (std::optional<int64_t> close = matchingMarker(document, neighbour, 1)) return *close;
    // A close marker does not know whether its group is open, so the matching open marker has to
    // be found and asked.
    if (step < 0 && typeAt(document, neighbour) == "Group Close")
        if (std::optional<int64_t> open = matchingMarker(document, neighbour, -1); open && closedGroupAt(document, *open))
            return *open;
    return neighbour;
}

bool canPerform(const AmbrelDocument& document, const std::string& action, const DataDocumentDrawingProtocol* graph) {
    // This test comes first because the move in perform relies on the graph having a place in the
    // list.
    if (document.isReadOnly() || !graph || !graph->drawsInCanvas() || !document.locationOfGraphOrGroup(graph))
        return false;
    // Only entries with a canvas count, so group markers left in the list do not allow the last
    // graph to be deleted.
    if (action == kDelete) return document.numberOfGraphsWithCanvas() > 1;
    if (action == kLeft) return placeAlongStrip(document, graph, -1).has_value();
    if (action == kRight) return placeAlongStrip(document, graph, 1).has_value();
    return action == kClone || action == kGroup;
}

bool perform(AmbrelDocument& document, const std::string& action, DataDocumentDrawingProtocol* graph) {
    if (!canPerform(document, action, graph)) {
        if (action == kDelete && !document.isReadOnly() && graph && document.numberOfGraphsWithCanvas() == 1)
            VQMessageCenter::addMessage("Can't delete the last graph");
        return false;
    }
    if (action == kClone) return document.cloneThisGraph(graph) != nullptr;
    if (action == kGroup) return document.createGroupAroundGraph(graph) != nullptr;
    if (action == kDelete) {
        document.closeGraph(graph);
        return true;
    }
    const int step = action == kLeft ? -1 : 1;
    // Both optionals hold a value here: canPerform has just found the graph and a place for the
    // same step, and nothing has changed the list since.
    document.moveGraphFromTo(*document.locationOfGraphOrGroup(graph), *placeAlongStrip(document, graph, step));
    return true;
}

}  // namespace KRGraphListActions
