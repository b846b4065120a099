/*
 * Wraps one StructuredGrid2D as a data container, answering queries from it and leaving cropping,
 * scaling, transforming, thinning and outlining to free functions. The derived operations do not
 * alter grid_; they wrap their result through createWithObject, and some return this same
 * container when there is nothing to do. wireFrame and map2D do their work here: the first
 * collects polylines through LoopBuilder and AddRuns, the second sends all points through a
 * mapping and puts them back by position. The constructor makes sure grid_ is never null, and the
 * other methods dereference it without a check.
 */
#include "shared/Variables/2D/StructuredGrid2D/VQContainerStructuredGrid2D.h"

#include <vector>

#include "shared/Classes/MeshDomain.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/Mapping2D/VQContainerMapping2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2DCrop.h"
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2DOperations.h"
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2DOutline.h"
#include "shared/Variables/2D/Transform2D/VQContainerTransform2D.h"

// A null argument is replaced by an empty grid.
VQContainerStructuredGrid2D::VQContainerStructuredGrid2D(std::unique_ptr<StructuredGrid2D> grid)
    : grid_(grid ? std::move(grid) : std::make_unique<StructuredGrid2D>()) {
    // A grid with serial 0 leaves the container with the number its base class gave it.
    if (grid_->serial() != 0) setSerialNumber(grid_->serial());
}

VQContainerStructuredGrid2D::Ptr VQContainerStructuredGrid2D::createWithObject(const StructuredGrid2D& grid) {
    return std::make_shared<VQContainerStructuredGrid2D>(std::make_unique<StructuredGrid2D>(grid));
}

VQContainerStructuredGrid2D::Ptr VQContainerStructuredGrid2D::fromGrid(const VQContainerMesh2DGrid& uniform) {
    const _Point2D origin{uniform.xzero(), uniform.yzero()};
    const float dx = static_cast<float>(uniform.dx()), dy = static_cast<float>(uniform.dy());
    StructuredGrid2D grid =
        uniform.domainIsDefined()
            ? StructuredGrid2D(origin, dx, dy, static_cast<long>(uniform.m()), static_cast<long>(uniform.n()),
                               Mask(uniform.domain()))
            : StructuredGrid2D(origin, dx, dy, static_cast<long>(uniform.m()), static_cast<long>(uniform.n()));
    // The window is set afterwards because the uniform-grid constructors take only origin,
    // spacing, size and mask.
    grid.SetStrides(uniform.iMin(), uniform.jMin(), uniform.iStride(), uniform.jStride(), uniform.offsetStride());
    return createWithObject(grid);
}

VQBoundingBox2D VQContainerStructuredGrid2D::boundingBox2D() const {
    // An empty grid has no points to bound, so the defined empty box is returned in place of the
    // stored bounds.
    if (grid_->IsEmpty()) return VQBoundingBox2DCreateEmpty();
    const Box2D& b = grid_->bbox();
    return VQBoundingBox2DCreate(b.xmin, b.xmax, b.ymin, b.ymax);
}

std::shared_ptr<VQContainerPath2D> VQContainerStructuredGrid2D::domainCroppingPath() const {
    return VQContainerPath2D::createPathFromObject(DomainPath(*grid_));
}

VQValue VQContainerStructuredGrid2D::returnParameter(const std::optional<std::string>& name) const {
    // Comparing an optional without a value to a string is false, so an absent name falls through
    // to the base class.
    if (name == "Number Of X-Points") return VQNumber::integer(m());
    if (name == "Number Of Y-Points") return VQNumber::integer(n());
    return VQContainer::returnParameter(name);
}

std::string VQContainerStructuredGrid2D::description() const {
    if (isEmpty()) return "Empty";
    const std::string size = std::to_string(static_cast<int32_t>(m())) + " x " + std::to_string(static_cast<int32_t>(n()));
    return domainIsDefined() ? size + " (+domain)" : size;
}

std::shared_ptr<VQContainer> VQContainerStructuredGrid2D::sharedPortion() const {
    // The whole container is the shared portion. shared_from_this requires that a shared_ptr
    // already owns this object, otherwise it throws; in a const method it yields a const pointer,
    // hence the cast.
    return std::const_pointer_cast<VQContainer>(shared_from_this());
}

std::shared_ptr<VQContainer> VQContainerStructuredGrid2D::overwriteSharedPortion(
    const std::shared_ptr<VQContainer>& shared) {
    // Nothing is copied into this object: the caller must go on with the returned pointer, which
    // is the shared container if it is of this kind and this one if not.
    if (std::dynamic_pointer_cast<VQContainerStructuredGrid2D>(shared)) return shared;
    return shared_from_this();
}

bool VQContainerStructuredGrid2D::isEqualTo(const VQContainer& other) const {
    // The pointer form of dynamic_cast gives null for another kind of container, where the
    // reference form would throw.
    const auto* grid = dynamic_cast<const VQContainerStructuredGrid2D*>(&other);
    if (!grid) {
        VQMessageCenter::addMessage("Internal error, not comparing to StructuredGrid, please report");
        return false;
    }
    return *grid_ == *grid->grid_;
}

VQContainerStructuredGrid2D::Ptr VQContainerStructuredGrid2D::cropWith2D(
    const std::shared_ptr<VQContainerRegion2D>& region) const {
    return region ? createWithObject(Crop(*grid_, region->box())) : nullptr;
}

VQContainerStructuredGrid2D::Ptr VQContainerStructuredGrid2D::cropOutside2D(
    const std::shared_ptr<VQContainerRegion2D>& region) const {
    // Unlike cropWith2D, this keeps the points around the box that the cells cut by its border
    // need.
    return region ? createWithObject(RoughCropOutside(*grid_, region->box())) : nullptr;
}

VQContainerStructuredGrid2D::Ptr VQContainerStructuredGrid2D::maskOutNanAndInfPoints() const {
    // MaskOutNanAndInfPoints tests the flag too, but would answer a copy of the grid; testing it
    // here returns this very container.
    if (!grid_->nonFinite()) return self();
    return createWithObject(MaskOutNanAndInfPoints(*grid_));
}

VQContainerStructuredGrid2D::Ptr VQContainerStructuredGrid2D::scaleWith2D(
    const std::shared_ptr<VQContainerShiftScale2D>& s) const {
    return s ? createWithObject(ScaleAndShift(*grid_, s->point2d(), s->scaleX(), s->scaleY())) : nullptr;
}

VQContainerStructuredGrid2D::Ptr VQContainerStructuredGrid2D::transform2D(
    const std::shared_ptr<VQContainerTransform2D>& transform) const {
    return transform ? createWithObject(Transform(*grid_, transform->transform2D())) : nullptr;
}

VQContainerStructuredGrid2D::Ptr VQContainerStructuredGrid2D::sparsifyStartXStrideXStartYStrideY(
    int32_t startX, int32_t strideX, int32_t startY, int32_t strideY) const {
    // Start 0 with stride 1 on both axes keeps every point, so no new grid is built.
    if (startX == 0 && strideX == 1 && startY == 0 && strideY == 1) return self();
    return createWithObject(Sparsify(*grid_, startX, strideX, startY, strideY));
}

namespace {

// Polylines in loop form: a header column (0, k) and k points each.
class LoopBuilder {
public:
    // Opens a polyline. Exactly count calls of point must follow, because the header is how the
    // end of the polyline is found.
    void start(long count) {
        columns_.insert(columns_.end(), {0.0, static_cast<double>(count)});
    }
    void point(float x, float y) { columns_.insert(columns_.end(), {static_cast<double>(x), static_cast<double>(y)}); }
    long columns() const { return static_cast<long>(columns_.size() / 2); }
    DoubleArray array() const {
        // columns_ holds two numbers per column one after the other, the order of the array's own
        // storage, so a flat copy fills it.
        MutableDoubleArray a(2, columns(), 1);
        std::copy(columns_.begin(), columns_.end(), a.Pointer());
        return a;
    }

private:
    std::vector<double> columns_;
};

// The runs of at least two consecutive points in use along one line, as
// polylines; inUse(k) and at(k) read the k-th point of the line.
template <class InUse, class Add>
void AddRuns(long count, const InUse& inUse, const Add& add, LoopBuilder& loops) {
    // For a line in use as 1 1 0 1 0 1 1 1 the runs are 0 to 1 and 5 to 7, giving polylines of 2
    // and 3 points. The single point 3 is passed over, as one point draws no line.
    long k = 0;
    while (k < count) {
        if (!inUse(k)) {
            ++k;
            continue;
        }
        long end = k;
        while (end + 1 < count && inUse(end + 1)) ++end;
        if (end > k) {
            loops.start(end - k + 1);
            for (long p = k; p <= end; ++p) add(p);
        }
        // The point after a run is out of use or past the end, so the search resumes there and
        // runs never overlap.
        k = end + 1;
    }
}

}  // namespace

std::shared_ptr<VQContainerPath2D> VQContainerStructuredGrid2D::wireFrame() const {
    const StructuredGrid2D& g = *grid_;
    const long M = g.m(), N = g.n();
    LoopBuilder loops;
    if (!g.HasDomain()) {
        // Lines along i need two points each, and so do the lines along j below. A 2 x 3 grid
        // gives 3 lines of 2 points and 2 lines of 3, in all 3 * 3 + 2 * 4 = 17 columns with the
        // headers.
        if (M >= 2)
            for (long j = 0; j < N; ++j) {
                loops.start(M);
                for (long i = 0; i < M; ++i) loops.point(g.x(i, j), g.y(i, j));
            }
        if (N >= 2)
            for (long i = 0; i < M; ++i) {
                loops.start(N);
                for (long j = 0; j < N; ++j) loops.point(g.x(i, j), g.y(i, j));
            }
        if (loops.columns() == 0) return nullptr;
    } else {
        // Both passes index the mask as i + j * M; the first walks along i for fixed j, the second
        // along j for fixed i.
        const char* mk = g.mask().Pointer();
        for (long j = 0; j < N; ++j)
            AddRuns(
                M, [&](long i) { return mk[i + j * M] == 1; }, [&](long i) { loops.point(g.x(i, j), g.y(i, j)); },
                loops);
        for (long i = 0; i < M; ++i)
            AddRuns(
                N, [&](long j) { return mk[i + j * M] == 1; }, [&](long j) { loops.point(g.x(i, j), g.y(i, j)); },
                loops);
        // With a domain, having no line to draw gives an empty path, whereas the branch above
        // returns null; callers have to handle both.
        if (loops.columns() == 0) return VQContainerPath2D::createEmpty();
    }
    DoubleArray array = loops.array();
    return VQContainerPath2D::createPathFromObject(CreatePath2DFromLoopArray(array));
}

VQContainerStructuredGrid2D::Ptr VQContainerStructuredGrid2D::map2D(
    const std::shared_ptr<VQContainerMapping2D>& mapping) const {
    if (!mapping) return nullptr;
    const StructuredGrid2D& g = *grid_;
    const long count = g.m() * g.n();
    // A mapping may bend grid lines, so it needs every point's own pair, not the coordinate
    // vectors.
    const FloatArray fx = g.FullXArray(), fy = g.FullYArray();
    if (fx.Length() != count || fy.Length() != count) return nullptr;
    ArrayOf<_Point2D> points(count);
    for (long k = 0; k < count; ++k) points.Pointer()[k] = _Point2D{fx(k), fy(k)};
    const auto mapped = mapping->mapPoints(VQContainerPointCollection2D::createWithObject(PointCollection2D(points)));
    if (!mapped) return nullptr;
    const PointCollection2D result = mapped->pointCollection();
    // Results are matched to grid points by position alone, so a different count would leave no
    // way to place them.
    if (result.Length() != count) return nullptr;
    MutableFloatArray X(g.m(), g.n(), 1), Y(g.m(), g.n(), 1);
    for (long k = 0; k < count; ++k) {
        X(k) = static_cast<float>(result.Points()(k).x);
        Y(k) = static_cast<float>(result.Points()(k).y);
    }
    // Mapping moves points but not their indices, so the mask and the window still apply as they
    // are.
    StructuredGrid2D built = g.HasDomain() ? StructuredGrid2D(X, Y, g.mask()) : StructuredGrid2D(X, Y);
    built.SetStrides(g.iMin(), g.jMin(), g.iStride(), g.jStride(), g.offsetStride());
    return createWithObject(built);
}
