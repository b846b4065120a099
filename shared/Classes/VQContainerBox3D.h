#pragma once
// A 3D bounding box as a reference-counted, immutable object.
#include <memory>

#include "shared/Classes/VQBoundingBox3D.h"

class VQContainerBox3D {
public:
    explicit VQContainerBox3D(const VQBoundingBox3D& box) : box_(box) {}
    static std::shared_ptr<VQContainerBox3D> initWithBox3D(const VQBoundingBox3D& box);
    static std::shared_ptr<VQContainerBox3D> createWithBox3D(const VQBoundingBox3D& box);

    VQBoundingBox3D box3D() const { return box_; }
    // A 3D box has no 2D form: reported, and the not-found 2D box.
    VQBoundingBox2D box2D() const;

private:
    const VQBoundingBox3D box_;
};
