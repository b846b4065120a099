#pragma once
// The setting through which a command names another graph of its document
// (the anchored image's "Which Graph"). It stores the graph's position in
// the document's graph list ({"Graph": n}, -1 for none) and refuses the
// graph that holds its owner, which would have to show itself.
#include <cstdint>
#include <optional>
#include <string>

#include "app/InputControllers/KRInputController.h"

class DataDocumentDrawing;

class KRGraphSelectorController : public KRInputController {
public:
    static constexpr const char* kShowsItselfAlert = "A graph can not show itself";

    KRGraphSelectorController() = default;
    std::string className() const override { return "KRGraphSelectorController"; }

    // The graph that holds the owner; never chosen.
    void setOwnerGraph(const DataDocumentDrawing* graph) { ownerGraph_ = graph; }
    // The chosen graph, or none (also when its position names no graph).
    DataDocumentDrawing* selectedGraph() const;
    // Chooses a graph (none clears) with an undo step; the owner's own graph
    // is refused with a floating alert. Whether the choice was taken.
    bool selectGraph(DataDocumentDrawing* graph, bool recordUndo = true);
    // The same while the owner is being built: no undo.
    bool setGraphAtConstruction(DataDocumentDrawing* graph) { return selectGraph(graph, false); }

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    void setLocation(int64_t location, bool recordUndo);

    int64_t location_ = -1;
    const DataDocumentDrawing* ownerGraph_ = nullptr;
};
