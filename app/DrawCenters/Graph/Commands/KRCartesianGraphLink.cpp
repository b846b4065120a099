/*
 * Narrows a drawing to a Cartesian graph; null or another kind gives null.
 */
#include "app/DrawCenters/Graph/Commands/KRCartesianGraphLink.h"

#include "app/DrawCenters/Shared/DataDocumentDrawing.h"

KRCartesianGraphLink* KRCartesianGraphLink::of(DataDocumentDrawing* drawing) {
    return dynamic_cast<KRCartesianGraphLink*>(drawing);
}
