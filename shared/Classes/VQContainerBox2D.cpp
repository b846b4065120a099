/*
 * Both factories copy the box into a new shared object; createWithBox2D simply forwards to
 * initWithBox2D.
 */
#include "shared/Classes/VQContainerBox2D.h"

#include "shared/Support/Errors/VQMessageCenter.h"

std::shared_ptr<VQContainerBox2D> VQContainerBox2D::initWithBox2D(const VQBoundingBox2D& box) {
    return std::make_shared<VQContainerBox2D>(box);
}

std::shared_ptr<VQContainerBox2D> VQContainerBox2D::createWithBox2D(const VQBoundingBox2D& box) {
    return initWithBox2D(box);
}

// The stored box is not read, so every object gives the same answer.
VQBoundingBox3D VQContainerBox2D::box3D() const {
    VQMessageCenter::addMessage("Internal error, caling a box3D for a 2D Bounding Box");
    return VQBoundingBox3DCreateInvalid();
}
