#pragma once
// A single point in space as a data container.
#include <memory>

#include "shared/Support/Misc/Container/VQContainer.h"

class VQContainerPoint3D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerPoint3D>;

    static Ptr pointXYZ(double x, double y, double z) { return std::make_shared<VQContainerPoint3D>(x, y, z); }

    VQContainerPoint3D(double x, double y, double z) : x_(x), y_(y), z_(z) {}
    std::string className() const override { return "VQContainerPoint3D"; }
    double x() const { return x_; }
    double y() const { return y_; }
    double z() const { return z_; }

private:
    double x_, y_, z_;
};
