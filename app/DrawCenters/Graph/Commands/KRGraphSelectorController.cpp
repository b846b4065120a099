/*
 * Keeps the choice of another graph as a position in the document's list and looks the graph up
 * each time it is asked for. Choices and the undo operation both go through setLocation, which
 * records the old position and announces the change; loading from a property list writes the
 * position directly.
 */
#include "app/DrawCenters/Graph/Commands/KRGraphSelectorController.h"

#include "app/DrawCenters/Shared/DataDocumentDrawing.h"
#include "app/Utilities/Dependency/KRDocumentLink.h"
#include "app/Views/KRFloatingAlert.h"

using PL = platform::PropertyList;

DataDocumentDrawing* KRGraphSelectorController::selectedGraph() const {
    KRDocumentLink* doc = KRDependencyBase::document();
    if (!doc || location_ < 0) return nullptr;
    // A position that holds another kind of object gives null as well.
    return dynamic_cast<DataDocumentDrawing*>(doc->graphAtLocation(location_));
}

bool KRGraphSelectorController::selectGraph(DataDocumentDrawing* graph, bool recordUndo) {
    if (!graph) {
        setLocation(-1, recordUndo);
        return true;
    }
    if (graph == ownerGraph_) {
        KRFloatingAlert::createAlertWithStringForView(kShowsItselfAlert, nullptr);
        return false;
    }
    KRDocumentLink* doc = document();
    const std::optional<int64_t> location = doc ? doc->locationOfGraph(graph) : std::nullopt;
    if (!location) return false;
    setLocation(*location, recordUndo);
    return true;
}

void KRGraphSelectorController::setLocation(int64_t location, bool recordUndo) {
    if (location == location_) return;
    // The old position must be recorded before it is overwritten. Undoing runs performOperation,
    // which records again and so makes the redo step.
    if (recordUndo) recordUndoWithMethodArgument("setGraphLocation", PL::integer(location_));
    location_ = location;
    thisControllerChanged();
}

PL KRGraphSelectorController::propertyList(const PL&) {
    return PL::dictionary({{"Graph", PL::integer(location_)}});
}

void KRGraphSelectorController::setFromPropertyList(const PL& value) {
    const PL* graph = value.isDictionary() ? value.get("Graph") : nullptr;
    // A missing or non-numeric entry reads as −1, no graph.
    location_ = graph && graph->isNumber() ? graph->asInteger(-1) : -1;
}

bool KRGraphSelectorController::answersOperation(const std::string& operation) const {
    return operation == "setGraphLocation" || KRInputController::answersOperation(operation);
}

bool KRGraphSelectorController::performOperation(const std::string& operation, const PL& argument) {
    if (operation != "setGraphLocation") return KRInputController::performOperation(operation, argument);
    setLocation(argument.isNumber() ? argument.asInteger(-1) : -1, true);
    return true;
}
