/*
 * Finds a container's value range by testing its runtime type against the supported classes one by
 * one.
 */
#include "app/Model/Schemes/KRContainerValueRange.h"

#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/Point2DValue/VQContainerPoint2DValue.h"
#include "shared/Variables/2D/PointValueCollection2D/VQContainerPointValueCollection2D.h"
#include "shared/Variables/2D/StructuredMesh2D/VQContainerStructuredMesh2D.h"
#include "shared/Variables/2D/TriangularMesh2D/VQContainerTriangularMesh2D.h"

// The first cast that succeeds decides, so a class derived from one tested earlier is answered by
// that earlier branch. A new kind of container needs a branch of its own here; until it has one it
// gets the same invalid range as a null pointer, and callers must be ready for that result.
VQBoundingRange KRContainerValueRange(const VQContainer* container) {
    if (!container) return VQBoundingRangeCreateInvalid();
    if (auto* c = dynamic_cast<const VQContainerPlot1D*>(container)) return c->valueRange();
    if (auto* c = dynamic_cast<const VQContainerMesh2D*>(container)) return c->valueRange();
    if (auto* c = dynamic_cast<const VQContainerStructuredMesh2D*>(container)) return c->valueRange();
    if (auto* c = dynamic_cast<const VQContainerTriangularMesh2D*>(container)) return c->valueRange();
    if (auto* c = dynamic_cast<const VQContainerPointValueCollection2D*>(container)) return c->valueRange();
    if (auto* c = dynamic_cast<const VQContainerPoint2DValue*>(container)) return c->valueRange();
    return VQBoundingRangeCreateInvalid();
}
