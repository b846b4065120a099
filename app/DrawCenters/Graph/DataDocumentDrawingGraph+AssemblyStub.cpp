// A placeholder for the assembly of the graph drawing until the assembly
// lands: every layout gives an empty drawing.
#include "app/DrawCenters/Graph/DataDocumentDrawingGraph.h"

VQDrawingGroup::Ptr DataDocumentDrawingGraph::assembleGraphic(const KRGraphLayout& layout, bool sendToDrawView) {
    VQDrawingGroup::Ptr group = VQDrawingGroup::createWithCapacity(0);
    return group;
}
