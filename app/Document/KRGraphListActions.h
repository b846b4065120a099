#pragma once
// The actions on one graph that the Graph menu and a graph's card in the
// strip offer, over the document's graph list: "cloneGraph:" a copy after
// it, made current; "deleteGraph:" removes it (never the last graph);
// "moveGraphLeft:" and "moveGraphRight:" one card along the strip;
// "createGraphGroup:" a new open, unnamed group around it. Each is one
// undoable step of the document.
#include <cstdint>
#include <optional>
#include <string>

class AmbrelDocument;
class DataDocumentDrawingProtocol;

namespace KRGraphListActions {

bool isAction(const std::string& action);
// Whether the action can be done on the graph now: the document not
// read-only, a graph of its list, a place to move to, another graph left
// after a delete.
bool canPerform(const AmbrelDocument& document, const std::string& action, const DataDocumentDrawingProtocol* graph);
// False when it cannot: nothing changes, and a delete of the last graph
// says "Can't delete the last graph" to the message centre.
bool perform(AmbrelDocument& document, const std::string& action, DataDocumentDrawingProtocol* graph);
// Where a move one card left (step -1) or right (+1) takes the graph, as
// moveGraphFromTo's `to`: across a group's marker into or out of an open
// group, past a closed group whole; none at either end of the list.
std::optional<int64_t> placeAlongStrip(const AmbrelDocument& document, const DataDocumentDrawingProtocol* graph,
                                       int step);

}  // namespace KRGraphListActions
