/*
 * Both factories copy the box into a new shared object; createWithBox3D simply forwards to
 * initWithBox3D.
 */
#include "shared/Classes/VQContainerBox3D.h"

#include "shared/Support/Errors/VQMessageCenter.h"

std::shared_ptr<VQContainerBox3D> VQContainerBox3D::initWithBox3D(const VQBoundingBox3D& box) {
    return std::make_shared<VQContainerBox3D>(box);
}

std::shared_ptr<VQContainerBox3D> VQContainerBox3D::createWithBox3D(const VQBoundingBox3D& box) {
    return initWithBox3D(box);
}

// The stored box is not read, so every object gives the same answer.
VQBoundingBox2D VQContainerBox3D::box2D() const {
    VQMessageCenter::addMessage("Internal error, caling a box2D for a 3D Bounding Box");
    return VQBoundingBox2DCreateInvalid();
}
