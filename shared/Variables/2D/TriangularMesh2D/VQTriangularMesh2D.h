#pragma once
// A scalar field on a triangle grid: one double value per point, linear
// inside each triangle. Either the grid has triangles and one value per
// point, or the mesh is empty. A value type: copies share the grid (its
// cached outline and neighbours included) and the values; every operation
// returns a new mesh, the same grid serial when nothing changed.
#include <cstdint>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Variables/2D/Path2D/Path2D.h"
#include "shared/Variables/2D/TriangularGrid2D/VQTriangularGrid2D.h"

class VQTriangularMesh2D {
public:
    VQTriangularMesh2D() = default;
    // Empty after a message when the counts differ; silently for a grid without triangles.
    VQTriangularMesh2D(const VQTriangularGrid2D& grid, const DoubleArray& values);

    VQTriangularGrid2D Grid() const { return grid_; }
    const VQTriangularGrid2D& grid() const { return grid_; }
    const DoubleArray& values() const { return values_; }
    bool IsEmpty() const { return grid_.NumberOfTriangles() == 0; }
    // The smallest and largest finite value (0, 0 and false for none).
    bool calculateMinMax(double& min, double& max) const;
    double Minimum() const;
    double Maximum() const;
    int64_t MemoryUsed() const;

private:
    VQTriangularGrid2D grid_;
    DoubleArray values_;
};

bool operator==(const VQTriangularMesh2D& a, const VQTriangularMesh2D& b);
VQTriangularMesh2D Transform(const VQTriangularMesh2D& mesh, const _Transform2D& T);
VQTriangularMesh2D ScaleAndShift(const VQTriangularMesh2D& mesh, _Point2D shift, double scaleX, double scaleY);
VQTriangularMesh2D Transpose(const VQTriangularMesh2D& mesh);
// Without the points that hold exactly this value and the triangles on them.
VQTriangularMesh2D RemoveValue(const VQTriangularMesh2D& mesh, double value);
// The triangles with all corners in the rectangle (bounds included).
VQTriangularMesh2D Region(const VQTriangularMesh2D& mesh, double xmin, double xmax, double ymin, double ymax);
// The triangles with at least one corner in the box.
VQTriangularMesh2D CropOutside(const VQTriangularMesh2D& mesh, Box2D box);
// The iso-line of the level, one segment per crossed triangle.
Path2D Contour(const VQTriangularMesh2D& mesh, double level);
