// The mesh of the scalar field: the values of the "Value" column placed on
// the grid, nodes without a value masked, the copies cropped for
// logarithmic axes and the extents the graph's range computation reads.
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "shared/Arrays/ArrayTypeConversions.h"
#include "shared/Arrays/CharacterArray/CharacterArray.h"
#include "shared/Arrays/DoubleArray/DoubleArrayFunctions.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2DOperations.h"
#include "shared/Variables/2D/StructuredGrid2D/VQContainerStructuredGrid2D.h"
#include "shared/Variables/2D/StructuredMesh2D/VQContainerStructuredMesh2D.h"
#include "shared/Variables/2D/TriangularMesh2D/VQContainerTriangularMesh2D.h"

namespace {
// Finds the concrete mesh type by casting and asks it for its box. A null mesh or another
// container type gives an invalid box. For a uniform mesh the box goes through the nodes;
// updateCacheXLinearYLinear adds the half cells.
VQBoundingBox2D extentOf(const std::shared_ptr<VQContainer>& mesh) {
    if (auto uniform = std::dynamic_pointer_cast<VQContainerMesh2D>(mesh)) return uniform->boundingBox2D();
    if (auto structured = std::dynamic_pointer_cast<VQContainerStructuredMesh2D>(mesh))
        return structured->boundingBox2D();
    if (auto triangles = std::dynamic_pointer_cast<VQContainerTriangularMesh2D>(mesh)) return triangles->boundingBox2D();
    return VQBoundingBox2DCreateInvalid();
}

// Crops by the same three types as extentOf, so a mesh type added to one must be added to the
// other. Other containers and null give null.
std::shared_ptr<VQContainer> cropped(const std::shared_ptr<VQContainer>& mesh, const VQBoundingBox2D& box) {
    const auto region = VQContainerRegion2D::createWithBoundingBox(box);
    if (auto uniform = std::dynamic_pointer_cast<VQContainerMesh2D>(mesh)) return uniform->cropWith2D(region);
    if (auto structured = std::dynamic_pointer_cast<VQContainerStructuredMesh2D>(mesh))
        return structured->cropWith2D(region);
    if (auto triangles = std::dynamic_pointer_cast<VQContainerTriangularMesh2D>(mesh)) return triangles->cropWith2D(region);
    return nullptr;
}
}  // namespace

namespace {
// Whether four neighbouring nodes all hold values: the least a field needs to
// be drawn. A single row or column of nodes is left to the drawing.
bool fillsACell(const MutableCharacterArray& has, int64_t nx, int64_t ny) {
    // A grid with a single row or column has no cell to test, so it is accepted here and not
    // reported as a problem.
    if (nx < 2 || ny < 2) return true;
    for (int64_t j = 0; j + 1 < ny; ++j)
        for (int64_t i = 0; i + 1 < nx; ++i)
            if (has(long(i), long(j)) && has(long(i + 1), long(j)) && has(long(i), long(j + 1)) &&
                has(long(i + 1), long(j + 1)))
                return true;
    return false;
}
}  // namespace

// Fills two arrays of equal size, the values and a flag for each node that received one, and turns
// them into the linear-axes mesh. updateCacheXLinearYLinear has to run updateGrid and clearMesh
// first, since an early return leaves meshes[0] as it was.
void KRScalarFieldCommand::buildMesh() {
    KRScalarFieldGridCache& grid = cache_.grid;
    KRColumnLink* column = value_->selectedColumn();
    const int64_t nx = grid.xCount, ny = grid.yCount;
    // Dividing the limit avoids forming nx * ny, which could overflow, and ny has already been
    // tested so it cannot be zero. With a limit of 10 and ny = 3, nx may be at most 3.
    if (!column || nx < 1 || ny < 1 || nx > kNodeLimit / ny) return;
    MutableDoubleArray values(long(nx), long(ny), 1);
    // Nodes that no row reaches keep NaN as their value and 0 as their flag.
    values = NAN;
    MutableCharacterArray has(long(nx), long(ny), 1);
    has = 0;
    int64_t N = column->howManyEntries();
    const KRColumnNumbers numbers = column->numbersView(N);
    const KRColumnFlags included = column->includedView(N);
    std::shared_ptr<VQCharacterArrayContainer> rowMask;
    if (mask_->maskIsDefined()) {
        // The mask may change the row count, so N need not equal the length of the column's views.
        // This is why valueAt and the tests on included compare r with the size before reading.
        N = mask_->modifyNumberOfRows(N);
        rowMask = mask_->computeMaskWithLength(N);
        if (rowMask && rowMask->length() < N) {
            VQMessageCenter::seriousErrorMessage("Shorted than expected");
            // N is cut to the mask's length because passes reads the mask without a bounds check
            // of its own.
            N = rowMask->length();
        }
    }
    auto passes = [&](int64_t r) { return !rowMask || rowMask->constCharPointer()[r] != 0; };
    auto valueAt = [&](int64_t r) { return r < numbers.size() ? numbers[r] : NAN; };
    // A true result means the nodes have been filled from scattered rows, and both row-to-node
    // branches below are skipped.
    if (sampleScattered(values, has, [&](int64_t r) { return r < N && passes(r) && r < included.size() && included[r]; },
                        valueAt)) {
        // the scattered rows' values interpolated onto the nodes
    } else if (grid.mapping || !grid.uniformLayout) {
        if (!grid.mapping) {
            VQMessageCenter::addMessage("No mapping defined");
            return;
        }
        const std::array<std::vector<int32_t>, 2>& map = *grid.mapping;
        // Rows beyond the end of the mapping have no node, and rows beyond N are not wanted, so
        // the smaller count bounds the loop.
        const int64_t n = std::min<int64_t>(int64_t(map[0].size()), N);
        for (int64_t r = 0; r < n; ++r) {
            const int32_t i = map[0][size_t(r)], j = map[1][size_t(r)];
            // A negative or too large index marks a row without a node in this grid. It is dropped
            // before the arrays are written.
            if (!passes(r) || i < 0 || j < 0 || i >= nx || j >= ny) continue;
            if (r >= included.size() || !included[r]) continue;
            // When several rows map to one node the last one wins. The node counts as filled even
            // if its value is not finite, unlike in the uniform layout below.
            values(long(i), long(j)) = valueAt(r);
            has(long(i), long(j)) = 1;
        }
    } else {
        const bool rowsFirst = *grid.uniformLayout == "Rows First";
        // Rows past the last node are ignored; with too few rows the remaining nodes stay masked.
        const int64_t count = std::min(N, nx * ny);
        for (int64_t r = 0; r < count; ++r) {
            if (!passes(r)) continue;
            // The layout decides which index runs fastest. With nx = 3 and ny = 2, row 4 lands on
            // i = 1, j = 1 with rows first, and on i = 2, j = 0 otherwise.
            int64_t i = rowsFirst ? r % nx : r / ny;
            int64_t j = rowsFirst ? r / nx : r % ny;
            // A flip mirrors the index: with nx = 3, column 0 becomes 2 and column 1 stays. It
            // follows the layout step, so the reading order of the rows is not affected.
            if (grid.uniformFlipX) i = nx - 1 - i;
            if (grid.uniformFlipY) j = ny - 1 - j;
            const double v = valueAt(r);
            // A row without a finite number leaves its node unflagged, so it is masked out of the
            // grid below.
            if (!std::isfinite(v)) continue;
            values(long(i), long(j)) = v;
            has(long(i), long(j)) = 1;
        }
    }
    // The two flags answer different questions: someMissing decides whether the grid needs a mask,
    // someFinite whether there is anything to show at all.
    bool someMissing = false, someFinite = false;
    for (long k = 0; k < has.Length(); ++k) {
        someMissing |= has(k) == 0;
        someFinite |= has(k) != 0 && std::isfinite(values(k));
    }
    cache_.mesh.problem.reset();
    // The cell test concerns mapped rows, which can leave holes anywhere. If no node has a finite
    // value either, the explanation set next replaces this message.
    if (grid.mapping && !fillsACell(has, nx, ny)) cache_.mesh.problem = kNotAGrid;
    // Rows, but not one node with a finite value: a blank field.
    if (!someFinite && N > 0) cache_.mesh.problem = KRNoNumbersExplanation(N, {column}, rowMask ? "inside its mask" : "");
    if (grid.uniformGrid) {
        VQMesh2DGrid g = grid.uniformGrid->gridClass();
        DoubleArray v = values;
        if (someMissing) {
            g = SetMask(g, has);
            const MeshDomain domain = g.GetDomain();
            // No node received a value: nothing to draw.
            if (domain.maxI() < domain.minI() || domain.maxJ() < domain.minJ()) return;
            // Grid and values are trimmed to the same index range, or they would no longer match
            // in size. If only columns 2 to 5 of 10 hold values, both keep 4 columns.
            g = RegionOfIndices(g, domain.minI(), 1, domain.maxI(), domain.minJ(), 1, domain.maxJ());
            v = Region(v, long(domain.minI()), long(domain.maxI()), long(domain.minJ()), long(domain.maxJ()));
        }
        cache_.mesh.meshes[0] = VQContainerMesh2D::createWithMesh2DObject(Mesh2D(g, v));
    } else if (grid.structuredGrid) {
        // A structured grid is masked but not trimmed, so its values keep their full size. They
        // are converted to float.
        StructuredGrid2D g = grid.structuredGrid->grid();
        if (someMissing) g = MaskOut(g, has);
        cache_.mesh.meshes[0] = VQContainerStructuredMesh2D::createWithObject(
            StructuredMesh2D(g, ConvertToFloatArray(values)));
    }
}

// Works in stages: refresh the grid, rebuild the linear mesh if its sources changed, then derive
// the cropped mesh and the extents for the requested axes. The derived results are made on first
// request and kept, so the const readers below depend on this call for the same axis pair.
void KRScalarFieldCommand::updateCacheXLinearYLinear(bool xLinear, bool yLinear) {
    updateGrid();
    KRScalarFieldMeshCache& mesh = cache_.mesh;
    KRColumnLink* column = value_->selectedColumn();
    if (column && column->isVariableColumn()) {
        if (mesh.varSerial != column->serialNumber()) {
            clearMesh();
            // The serial number is stored even when the variable gives no usable mesh, so the
            // conversion is not repeated until the column changes.
            mesh.varSerial = column->serialNumber();
            std::shared_ptr<VQContainer> whole = meshOfColumn(*column);
            if (whole && !whole->isEmpty()) mesh.meshes[0] = std::move(whole);
        }
    } else if ((!cache_.grid.uniformGrid && !cache_.grid.structuredGrid) || !column) {
        // Without a grid or a column an old mesh must not stay visible. The test avoids clearing a
        // cache that is already empty.
        if (mesh.meshes[0] || mesh.vSerial) clearMesh();
        return;
    } else if (!(mesh.meshes[0] && mesh.vSerial == column->serialNumber() && mesh.mSerial == mask_->serialNumber())) {
        clearMesh();
        // The serials are noted before the build, but reuse also requires meshes[0]. A build that
        // gave no mesh is therefore tried again on the next call.
        mesh.vSerial = column->serialNumber();
        mesh.mSerial = mask_->serialNumber();
        buildMesh();
    }
    const std::shared_ptr<VQContainer>& linear = mesh.meshes[0];
    if (!linear) return;
    const int index = KRScalarFieldMeshCache::indexFor(xLinear, yLinear);
    // Structured meshes get a larger floor because they hold floats, in which 1e-300 would become
    // zero and have no logarithm; 1e-30 is still representable.
    const double floor = std::dynamic_pointer_cast<VQContainerStructuredMesh2D>(linear) ? 1e-30 : 1e-300;
    const double inf = std::numeric_limits<double>::infinity();
    // Index 0 is the uncropped mesh. Index 1 keeps positive x, 2 positive y and 3 both, matching
    // the axes that are not linear.
    if (index != 0 && !mesh.meshes[size_t(index)]) {
        VQBoundingBox2D box = VQBoundingBox2D_X(floor, inf);
        if (index == 2) box = VQBoundingBox2D_Y(floor, inf);
        if (index == 3) box = VQBoundingBox2DIntersection(VQBoundingBox2D_X(floor, inf), VQBoundingBox2D_Y(floor, inf));
        mesh.meshes[size_t(index)] = cropped(linear, box);
    }
    if (!mesh.extents[size_t(index)]) {
        const std::shared_ptr<VQContainer>& m = mesh.meshes[size_t(index)];
        VQBoundingBox2D box = m ? extentOf(m) : VQBoundingBox2DCreateInvalid();
        auto uniform = std::dynamic_pointer_cast<VQContainerMesh2D>(m);
        // The cells of a uniform mesh are drawn centred on its nodes.
        if (index == 0 && uniform && box.couldBeFound && !(box.xmin == box.xmax && box.ymin == box.ymax)) {
            // Nodes from 0 to 10 with step 2 give an extent from -1 to 11. This is done for linear
            // axes alone: a first node at 1 with the same step would move the limit to 0, which a
            // logarithmic axis cannot show.
            box.xmin -= uniform->dx() / 2;
            box.xmax += uniform->dx() / 2;
            box.ymin -= uniform->dy() / 2;
            box.ymax += uniform->dy() / 2;
        }
        mesh.extents[size_t(index)] = box;
    }
}

// A plain cache lookup that builds nothing; null means there is no mesh for these axes or it has
// not been requested yet.
std::shared_ptr<VQContainer> KRScalarFieldCommand::containerForAxes(bool xLinear, bool yLinear) const {
    return cache_.mesh.meshes[size_t(KRScalarFieldMeshCache::indexFor(xLinear, yLinear))];
}

// Updates the cache and reads it with the same axis pair, so the mesh returned fits the axes as
// they are now.
std::shared_ptr<VQContainer> KRScalarFieldCommand::containerToDraw() {
    const bool xLinear = axisIsLinear(true), yLinear = axisIsLinear(false);
    updateCacheXLinearYLinear(xLinear, yLinear);
    return containerForAxes(xLinear, yLinear);
}

// Reads the stored x extent without computing it. An extent not yet made, not found or empty gives
// an invalid range.
VQBoundingRange KRScalarFieldCommand::domainRangeXLinearYLinear(bool xLinear, bool yLinear) const {
    const std::optional<VQBoundingBox2D>& box = cache_.mesh.extents[size_t(KRScalarFieldMeshCache::indexFor(xLinear, yLinear))];
    if (!box || !box->couldBeFound || box->isEmpty) return VQBoundingRangeCreateInvalid();
    return VQBoundingRangeCreate(box->xmin, box->xmax);
}

// The y counterpart, with the same conditions for an invalid range.
VQBoundingRange KRScalarFieldCommand::valueRangeXLinearYLinear(bool xLinear, bool yLinear) const {
    const std::optional<VQBoundingBox2D>& box = cache_.mesh.extents[size_t(KRScalarFieldMeshCache::indexFor(xLinear, yLinear))];
    if (!box || !box->couldBeFound || box->isEmpty) return VQBoundingRangeCreateInvalid();
    return VQBoundingRangeCreate(box->ymin, box->ymax);
}

namespace {
// Keeps an absent list apart from an empty one: no names gives nullopt, while an existing list
// without entries gives an empty array.
std::optional<platform::PropertyList> namesList(const std::optional<std::vector<std::string>>& names) {
    if (!names) return std::nullopt;
    platform::PropertyList list = platform::PropertyList::array();
    for (const std::string& name : *names) list.push(platform::PropertyList::string(name));
    return list;
}
}  // namespace

// The names come from the grid cache, so they are as current as the last updateGrid.
std::optional<platform::PropertyList> KRScalarFieldCommand::xCategoryInfo() const { return namesList(cache_.grid.xStrings); }
std::optional<platform::PropertyList> KRScalarFieldCommand::yCategoryInfo() const { return namesList(cache_.grid.yStrings); }

// An axis counts as categories as soon as the grid holds a name list for it, even an empty one.
bool KRScalarFieldCommand::xIsCategories() const { return cache_.grid.xStrings.has_value(); }

bool KRScalarFieldCommand::yIsCategories() const { return cache_.grid.yStrings.has_value(); }
