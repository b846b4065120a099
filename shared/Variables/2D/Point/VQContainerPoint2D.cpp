/*
 * Compares points exactly by coordinate; a NaN one equals nothing, itself included.
 */
#include "shared/Variables/2D/Point/VQContainerPoint2D.h"

bool VQContainerPoint2D::isEqualTo(const VQContainer& other) const {
    auto* p = dynamic_cast<const VQContainerPoint2D*>(&other);
    return p && p->x_ == x_ && p->y_ == y_;
}
