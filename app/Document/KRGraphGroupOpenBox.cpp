/*
 * Tests whether a dragged source may join the group and, on a drop, passes it to the group's
 * marker as a move or a copy. The highlight follows the same test, and a drop clears it first,
 * whatever the outcome.
 */
#include "app/Document/KRGraphGroupOpenBox.h"

#include "app/Document/KRGraphListEntry.h"

bool KRGraphGroupOpenBox::allowDrag(const DataDocumentDrawingProtocol* source) const {
    if (!source || source->drawsInCanvas()) return true;
    const auto* group = dynamic_cast<const KRGraphGroupOpen*>(source);
    if (!group) return false;
    // The walk starts at the box's own group and climbs outwards. With B inside A, dragging A onto
    // B's box compares B, then A, and is refused; dragging B onto A's box meets only A and is
    // allowed.
    for (const KRGraphGroupOpen* g = &parent_; g; g = g->parentGroup())
        if (g == group) return false;
    return true;
}

void KRGraphGroupOpenBox::draggingEntered(const DataDocumentDrawingProtocol* source) {
    if (!drawSelection_ && allowDrag(source)) drawSelection_ = true;
}

void KRGraphGroupOpenBox::draggingExited() { drawSelection_ = false; }

bool KRGraphGroupOpenBox::performDragOperation(DataDocumentDrawingProtocol* source, bool optionKey) {
    draggingExited();
    auto* group = dynamic_cast<KRGraphGroupOpen*>(source);
    const bool graph = source && source->drawsInCanvas();
    if (optionKey) {
        if (graph) parent_.addGraphToGroupByCopying(source);
        else if (group) parent_.addGroupToGroupByCopying(group);
        return true;
    }
    if (!allowDrag(source)) return false;
    if (graph) parent_.addGraphToGroup(source);
    else if (group) parent_.addGroupToGroup(group);
    return true;
}
