#pragma once
// A plane transform (affine, with optional perspective terms) as a data
// container. Stored as a 2 x 3 double array of its first two rows, or 3 x 3
// with the perspective row; written as two text lines of the affine rows.
#include <cstdio>
#include <memory>
#include <string>

#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/2D/Transform2D/Transform2D.h"

class VQContainerTransform2D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerTransform2D>;

    static Ptr createTransform2D(const _Transform2D& t) { return std::make_shared<VQContainerTransform2D>(t, false); }
    static Ptr initWithTransform2D(const _Transform2D& t) { return createTransform2D(t); }
    // Empty: holds the identity.
    static Ptr createEmpty() { return std::make_shared<VQContainerTransform2D>(CreateIdentityTransform2D(), true); }
    static Ptr initEmpty() { return createEmpty(); }
    static std::shared_ptr<VQContainer> readTransform2D(VQDataStorage& storage, const std::string& name);
    static void registerReader();

    VQContainerTransform2D(const _Transform2D& t, bool empty) : transform_(t), isEmpty_(empty) {}
    std::string className() const override { return "VQContainerTransform2D"; }

    bool isEmpty() const override { return isEmpty_; }
    const _Transform2D& transform2D() const { return transform_; }
    bool isIdentity() const { return Transform2DIsIdentity(transform_); }
    _Point2D transformPoint(_Point2D p) const { return transform_ * p; }
    // Never empty.
    Ptr invert() const { return createTransform2D(InverseTransform2D(transform_)); }
    int64_t memoryUsed() const override { return 60; }
    // The kind of transform: "Empty", "Identity", "Scale", "Shift", "Perspective", ...
    std::string description() const;

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    bool appendAsText(FILE* stream) const;

private:
    _Transform2D transform_;
    bool isEmpty_;
};
