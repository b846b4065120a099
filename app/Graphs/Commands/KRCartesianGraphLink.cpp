/*
 * Finds the Cartesian graph behind a drawing with a run-time cast and decides whether its axes
 * count as stacked, which they do without a graph.
 */
#include "app/Graphs/Commands/KRCartesianGraphLink.h"

#include "app/Model/CommandBase/DataDocumentDrawing.h"

KRCartesianGraphLink* KRCartesianGraphLink::of(DataDocumentDrawing* drawing) {
    return dynamic_cast<KRCartesianGraphLink*>(drawing);
}

bool KRCartesianGraphLink::axesStacked(const KRCartesianGraphLink* graph, bool x) {
    if (!graph) return true;
    if ((x ? graph->numberOfXAxisControllers() : graph->numberOfYAxisControllers()) == 0) return true;
    return graph->canvasStacksAxes(x);
}
