#pragma once
// A 2D bounding box as a reference-counted, immutable object.
#include <memory>

#include "shared/Classes/VQBoundingBox3D.h"

class VQContainerBox2D {
public:
    explicit VQContainerBox2D(const VQBoundingBox2D& box) : box_(box) {}
    static std::shared_ptr<VQContainerBox2D> initWithBox2D(const VQBoundingBox2D& box);
    static std::shared_ptr<VQContainerBox2D> createWithBox2D(const VQBoundingBox2D& box);

    VQBoundingBox2D box2D() const { return box_; }
    // A 2D box has no 3D form: reported, and the not-found 3D box.
    VQBoundingBox3D box3D() const;

private:
    const VQBoundingBox2D box_;
};
