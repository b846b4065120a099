#pragma once
// A 3D transform as a data container. Stored as a 3 x 4 double array of
// [A | t]; written as three text lines of the same rows. An empty container
// still holds (and maps by) the identity.
#include <cstdio>
#include <memory>
#include <string>

#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/3D/Transform3D/Transform3D.h"

class VQContainerTransform3D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerTransform3D>;

    static Ptr createIdentity() { return createTransform3D(CreateIdentityTransform3D()); }
    static Ptr createEmpty() { return std::make_shared<VQContainerTransform3D>(CreateIdentityTransform3D(), true); }
    static Ptr createTransform3D(const Transform3D& t) { return std::make_shared<VQContainerTransform3D>(t, false); }
    static std::shared_ptr<VQContainer> readTransform3D(VQDataStorage& storage, const std::string& name);
    static void registerReader();

    VQContainerTransform3D(const Transform3D& t, bool empty) : transform_(t), isEmpty_(empty) {}
    std::string className() const override { return "VQContainerTransform3D"; }

    const Transform3D& transform3D() const { return transform_; }
    bool isEmpty() const override { return isEmpty_; }
    // The empty mark is not looked at.
    bool isIdentity() const { return Transform3DIsIdentity(transform_); }
    _Point3D transformPoint(_Point3D p) const { return transform_ * p; }
    _DoublePoint3D transformDoublePoint(_DoublePoint3D p) const { return transform_ * p; }
    _Vector3D transformDirection(_Vector3D v) const { return transform_ * v; }
    // Never empty.
    Ptr invert() const { return createTransform3D(InverseTransform3D(transform_)); }
    int64_t memoryUsed() const override { return 60; }
    // "Empty", "Identity", "Rotation", "Rotation & Scale", "Shift and Rotation", ...
    std::string description() const;

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    bool appendAsText(FILE* stream) const;

private:
    Transform3D transform_;
    bool isEmpty_;
};
