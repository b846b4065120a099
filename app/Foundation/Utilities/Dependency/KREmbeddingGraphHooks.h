#pragma once
// What a program that embeds a document says about the pointer on a graph
// and about drawing it, beyond the questions of KRDocumentLink: a document
// that can be embedded implements these (they go on to its embedding
// delegate), and a graph finds them on its document. A document without an
// embedding program answers every question as if it were not asked.
#include <cstdint>
#include <optional>
#include <string>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"

class KRCommandLink;
class KRGraphLink;

class KREmbeddingGraphHooks {
public:
    virtual ~KREmbeddingGraphHooks() = default;
    // The hooks of a graph's document; none for a document that has none.
    static KREmbeddingGraphHooks* of(KRDocumentLink* document) { return dynamic_cast<KREmbeddingGraphHooks*>(document); }

    // A press on a graph's view, before the graph sees it ({"Type",
    // "Location", "Modifier Flags", "Click Count"}); true: the host took it.
    virtual bool embeddingTakesMouseDown(const platform::PropertyList& event) { return false; }
    // Whether the host looks at presses on this command first.
    virtual bool embeddingChecksHitInCommand(KRCommandLink& command) { return false; }
    // A press on the command (drawing coordinates, the command's hit
    // information); true: the host took it.
    virtual bool embeddingHandlesClickInCommand(KRCommandLink& command, _Point2D point,
                                                const platform::PropertyList& event,
                                                const platform::PropertyList& hitInfo) {
        return false;
    }
    // A press in an axes region that no command took ({"X", "Y", "Point",
    // "X Axis", "Y Axis", "Event"}); true: the host took it.
    virtual bool embeddingHandlesClickInBackground(_Point2D point, const platform::PropertyList& event,
                                                   const platform::PropertyList& clickInfo) {
        return false;
    }
    // After a view drew the graph, for the host to draw on top.
    virtual void embeddingDrawOverlayForRect(const VQRect& rect) {}
    // Whether drawing the graph reports how long it took.
    virtual bool embeddingPrintsTimingResults() { return false; }
    // Whether the graph may offer to add a command of the type where the
    // user clicked (a label from its context menu).
    virtual bool embeddingAllowsAddingCommandInteractively(const std::string& type) { return true; }
    // Whether the graph sets up the cropping area of an axis (1 x, 2 y).
    virtual bool embeddingAllowsTrackingAreaForAxis(int type, int64_t number) { return true; }
    // The colour behind the graph in its magnifier; none: the graph's own.
    virtual std::optional<platform::GraphicsColor> embeddingMagnifierBackgroundFor(KRGraphLink& graph) {
        return std::nullopt;
    }
};
