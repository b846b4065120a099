#pragma once
// A scalar field on a uniform 2D grid that stores values only at the nodes
// of a domain: one value per domain node, in domain order (interval by
// interval, each from its first to its last flat index), so a field on a
// thin or ragged region costs memory in proportion to the region. The grid
// fields are those of VQMesh2DGrid (origin, steps, index window, offset
// strides); m and n are the domain's.
//
// A value: copies share the arrays and nothing changes an array after it was
// handed to a band. Refusals are reported through VQPutErrorMessage.
#include <cstdint>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Classes/MeshDomain.h"
#include "shared/Classes/PointRecords.h"

class Mesh2D;

class Mesh2DBand {
public:
    // The empty band: no values, the zero domain, steps 1, offset strides 0.
    Mesh2DBand() = default;
    // No values on the empty domain of an m x n grid (negative sizes give 0 x 0).
    Mesh2DBand(int m, int n);
    // The values shared, in domain order; a three-dimensional domain or a
    // value count other than its node count is reported (no values, the
    // zero domain, offset strides the domain's m and n).
    Mesh2DBand(const FloatArray& values, const MeshDomain& domain);
    Mesh2DBand(const DoubleArray& values, const MeshDomain& domain);

    bool DoublePrecision() const { return doubleValues_.NotEmpty(); }
    bool FloatPrecision() const { return floatValues_.NotEmpty(); }
    bool IsEmpty() const { return !DoublePrecision() && !FloatPrecision(); }
    const MeshDomain& domain() const { return domain_; }
    int64_t m() const { return domain_.m(); }
    int64_t n() const { return domain_.n(); }
    double xzero() const { return xzero_; }
    double yzero() const { return yzero_; }
    double dx() const { return dx_; }
    double dy() const { return dy_; }
    int32_t iMin() const { return iMin_; }
    int32_t iStride() const { return iStride_; }
    int32_t jMin() const { return jMin_; }
    int32_t jStride() const { return jStride_; }
    int32_t offsetStrideM() const { return offsetStrideM_; }
    int32_t offsetStrideN() const { return offsetStrideN_; }

    bool calculateMinMax(double& min, double& max) const;
    double Minimum() const;
    double Maximum() const;
    FloatArray GetFloatArray() const;
    DoubleArray GetDoubleArray() const;
    // 4 bytes per float value and per interval entry, 8 per double value, plus 100.
    int64_t MemoryUsed() const;

    // Steps <= 0 are reported once and become 1.
    void SetGrid(double xzero, double yzero, double dx, double dy);
    // A zero stride is reported and changes nothing.
    void SetGridInfo(int32_t iMin, int32_t iStride, int32_t jMin, int32_t jStride);
    // offsetStrideM below m is reported and changes nothing.
    void SetOffsetStride(int32_t offsetStrideM, int32_t offsetStrideN);
    void SetSameGridInformation(const Mesh2DBand& other);

    // The whole mesh, 0 outside the domain and masked by it; above 4,000,000
    // nodes it is reported and the empty mesh.
    Mesh2D ConvertToFullMesh() const;
    // A copy when no value is NaN or infinite (as single precision); else
    // reported and the empty band.
    Mesh2DBand RemoveNanAndInfNumbers() const;

private:
    // Takes the domain when it fits the value count; reports and refuses otherwise.
    bool accepts(long valueCount, const MeshDomain& domain);

    FloatArray floatValues_;
    DoubleArray doubleValues_;
    MeshDomain domain_;
    double xzero_ = 0, yzero_ = 0, dx_ = 1, dy_ = 1;
    int32_t iMin_ = 0, iStride_ = 1, jMin_ = 0, jStride_ = 1;
    int32_t offsetStrideM_ = 0, offsetStrideN_ = 0;
};

// The most nodes a band converts to a whole mesh.
constexpr int64_t kMesh2DBandFullMeshLimit = 4000000;

// The band of a whole mesh's domain (every node without a mask).
Mesh2DBand ExtractMeshBand(const Mesh2D& mesh);
// The band of the values that survive the removal (v >= high or v <= low, or
// low <= v <= high; NaN never removed); false, result untouched, when nothing
// is removed.
bool RemoveValuesOutsideInterval(const Mesh2D& mesh, double low, double high, Mesh2DBand& result);
bool RemoveValuesInsideInterval(const Mesh2D& mesh, double low, double high, Mesh2DBand& result);
// Same values and domain on a moved and stretched grid (steps <= 0 become 1).
Mesh2DBand ScaleAndShift(const Mesh2DBand& band, _Point2D shift, double scaleX, double scaleY);
// The nodes in the box on the smallest sub-grid that holds them.
Mesh2DBand Region(const Mesh2DBand& band, double xmin, double xmax, double ymin, double ymax);
// Cropped to the bounding index box of the domain.
Mesh2DBand Compact(const Mesh2DBand& band);
// The values clamped to [low, high]; NaN stays.
Mesh2DBand TruncateValuesOutside(const Mesh2DBand& band, double low, double high);
// Node coordinates in domain order.
MutableDoubleArray XCoordinates(const Mesh2DBand& band);
MutableDoubleArray YCoordinates(const Mesh2DBand& band);
