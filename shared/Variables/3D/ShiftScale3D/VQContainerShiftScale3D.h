#pragma once
// A shift and a scale per axis in space: (x·scaleX + p.x, y·scaleY + p.y,
// z·scaleZ + p.z), the shift kept as three floats.
#include <memory>

#include "shared/Classes/PointRecords.h"
#include "shared/Support/Misc/Container/VQContainer.h"

class VQContainerShiftScale3D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerShiftScale3D>;

    static Ptr createWithPoint(_Point3D shift, double scaleX, double scaleY, double scaleZ) {
        return std::make_shared<VQContainerShiftScale3D>(shift, scaleX, scaleY, scaleZ);
    }

    VQContainerShiftScale3D(_Point3D shift, double sx, double sy, double sz)
        : point_(shift), scaleX_(sx), scaleY_(sy), scaleZ_(sz) {}
    std::string className() const override { return "VQContainerShiftScale3D"; }
    _Point3D point3d() const { return point_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double scaleZ() const { return scaleZ_; }

private:
    _Point3D point_;
    double scaleX_, scaleY_, scaleZ_;
};
