/*
 * Supplies the mapping base's fallback: mapPoints reports that an override is needed and returns
 * null whatever the points.
 */
#include "shared/Variables/2D/Mapping2D/VQContainerMapping2D.h"

#include "shared/Support/Errors/VQMessageCenter.h"

std::shared_ptr<VQContainerPointCollection2D> VQContainerMapping2D::mapPoints(
    const std::shared_ptr<VQContainerPointCollection2D>&) const {
    VQMessageCenter::addMessage("Internal error: Map object should overwrite mapPoints");
    return nullptr;
}
