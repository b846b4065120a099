#pragma once
// What the scalar field command computes from its columns, in three levels
// that its change handling drops separately: the grid (node positions, the
// order in which the value column fills them, category names), the mesh
// (values on the grid, its copies cropped for logarithmic axes, their
// extents) and the contours. Each level records the serial numbers or
// setting values it was built from, so an unchanged rebuild is a few
// comparisons.
#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/CommandBase/KRDerivedColumn.h"
#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Classes/PointRecords.h"

class VQContainer;
class VQContainerMesh2DGrid;
class VQContainerPath2D;
class VQContainerStructuredGrid2D;
struct KRScatteredTriangulation;

struct KRScalarFieldGridCache {
    std::shared_ptr<VQContainerMesh2DGrid> uniformGrid;
    std::shared_ptr<VQContainerStructuredGrid2D> structuredGrid;
    int64_t xCount = 0, yCount = 0;
    // Per row of the value column, the node's x and y index (-1: no node).
    std::optional<std::array<std::vector<int32_t>, 2>> mapping;
    std::optional<std::vector<std::string>> xStrings, yStrings;
    // "Rows First" or "Columns First" for the grid layouts.
    std::optional<std::string> uniformLayout;
    bool uniformFlipX = false, uniformFlipY = false;

    // What each path was built from.
    std::optional<int64_t> variableGridSerial;
    std::optional<std::array<int64_t, 4>> flattenedSerials;  // X, Y, X Order, Y Order
    // Scattered rows: their triangulation and the X and Y serials it was made from.
    std::shared_ptr<const KRScatteredTriangulation> scattered;
    std::optional<std::array<int64_t, 3>> scatteredSerials;  // x, y and value columns
    std::optional<_Point2D> uniformOrigin, uniformSize;
    std::optional<std::vector<double>> uniformSteps;
    std::optional<int32_t> uniformRowCol;
    std::optional<std::array<int64_t, 3>> rowColSerials;    // X List, Y List, Col Vs Row (type 1)
    std::optional<std::array<int64_t, 3>> rowArraySerials;  // the same for the other types
    std::optional<_Point2D> rowArraySize;
    // "X Location" and "Y Location" as the table last asked for them.
    std::map<std::string, KRDerivedColumn> derived;
};

struct KRScalarFieldMeshCache {
    std::optional<int64_t> vSerial, mSerial, varSerial;
    // What the values left undrawable, for the drawing to report.
    std::optional<std::string> problem;
    // Indexed by axis kinds: 0 linear/linear, 1 log x, 2 log y, 3 both log.
    std::array<std::shared_ptr<VQContainer>, 4> meshes;
    std::array<std::optional<VQBoundingBox2D>, 4> extents;
    static int indexFor(bool xLinear, bool yLinear) { return (xLinear ? 0 : 1) + (yLinear ? 0 : 2); }
};

struct KRScalarFieldContour {
    double value;
    std::shared_ptr<VQContainerPath2D> path;
};

struct KRScalarFieldContourCache {
    // The mesh the contours are traced on (a finer one for small uniform meshes).
    std::shared_ptr<VQContainer> fineMesh;
    // The levels the contours were traced for; the kept ones, ascending.
    std::optional<std::vector<double>> computedFor;
    std::vector<KRScalarFieldContour> contours;
    // Tracing stopped at the point limit.
    bool truncated = false;
    // "Contour X", "Contour Y" and "Contour Value" as last asked for.
    std::map<std::string, KRDerivedColumn> derived;
};

struct KRScalarFieldCache {
    KRScalarFieldGridCache grid;
    KRScalarFieldMeshCache mesh;
    KRScalarFieldContourCache contours;
};

// What the colour image of linear axes was made from; equal keys reuse it.
struct KRScalarFieldBitmapKey {
    // The mesh's serial number; the container itself where it has none
    // (held, so that no later mesh can take its address).
    std::optional<int64_t> serialNumber;
    std::shared_ptr<const VQContainer> mesh;
    double shiftX = 0, shiftY = 0, scaleX = 0, scaleY = 0;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    std::string ramp;
    int interpolate = 3;
    bool operator==(const KRScalarFieldBitmapKey&) const = default;
};
