#pragma once
// A shift and a scale per axis in space: (x·scaleX + p.x, y·scaleY + p.y,
// z·scaleZ + p.z), the shift kept as three floats and the scales as doubles.
// The class operations refuse values that are not finite, so every container
// they make (and every one read from a storage or text) holds finite values.
// Stored as six doubles (the shift, then the scales); written as one text line.
#include <cstdio>
#include <memory>
#include <string>

#include "shared/Classes/Box2D.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingBox3D.h"
#include "shared/Support/Misc/Container/VQContainer.h"

class VQContainerShiftScale3D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerShiftScale3D>;

    // None when a scale or a shift component is NaN or infinite.
    static Ptr createWithPoint(_Point3D shift, double scaleX, double scaleY, double scaleZ);
    static Ptr createWithPointAndScale(_Point3D shift, double scale) {
        return createWithPoint(shift, scale, scale, scale);
    }
    static Ptr readShiftScale3D(VQDataStorage& storage, const std::string& name);
    // Six numbers; none unless all six are read.
    static Ptr createFromTextFile(FILE* stream);
    static void registerReader();

    // Unchecked.
    VQContainerShiftScale3D(_Point3D shift, double sx, double sy, double sz)
        : point_(shift), scaleX_(sx), scaleY_(sy), scaleZ_(sz) {}
    std::string className() const override { return "VQContainerShiftScale3D"; }
    _Point3D point3d() const { return point_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double scaleZ() const { return scaleZ_; }
    // scaleX; reported when the three differ.
    double scale() const;

    // None when a scale is zero.
    Ptr inverse() const;
    _Point3D mapPoint(_Point3D p) const;
    // The point map, shift included.
    _Vector3D mapVector(_Vector3D v) const;
    // Each bound mapped, not reordered; the flags kept.
    Box3D mapBox(const Box3D& box) const;
    VQBoundingBox3D mapBoundingBox(const VQBoundingBox3D& box) const;

    int64_t memoryUsed() const override { return 40; }
    // Only another 3D shift-scale with exactly the same six numbers.
    bool isEqualTo(const VQContainer& other) const override;
    // "Identity mapping.", "Scale by 2", "Shift by (1,0,0).", ...
    std::string description() const;

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    bool appendAsText(FILE* stream) const;

private:
    _Point3D point_;
    double scaleX_, scaleY_, scaleZ_;
};
