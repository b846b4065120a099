// Resampling of a mesh container onto another grid, its values at lists of
// points and its value at one point.
#include <cmath>

#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "shared/Variables/2D/Point2DValue/VQContainerPoint2DValue.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DFunctions.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DInterpolation.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DOperations.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"

namespace {

// [p - 2.5 h, p + 2.5 h] moved inside [origin, origin + (count - 1) h].
void windowAround(double p, double origin, double h, int64_t count, double& lo, double& hi) {
    // The window keeps its width of five steps when it is moved. With origin 0, h = 1 and 10
    // nodes, p = 1 starts as [-1.5, 3.5] and becomes [0, 5], and p = 8 starts as [5.5, 10.5] and
    // becomes [4, 9].
    lo = p - 2.5 * h;
    hi = p + 2.5 * h;
    if (lo < origin) {
        hi += origin - lo;
        lo = origin;
    }
    // The limit lies slightly before the last node, so an end that misses this node only by
    // rounding is moved exactly onto it.
    const double last = origin + (static_cast<double>(count) - 1.0001) * h;
    if (hi > last) {
        const double end = origin + static_cast<double>(count - 1) * h;
        lo -= hi - end;
        hi = end;
    }
}

// The few nodes around p that a point value needs.
Mesh2D localSource(const Mesh2D& source, _Point2D p) {
    // An unrestricted double mesh, or one with at most 5 nodes in both directions, is used as it
    // is. For the others a small piece is cut out: the caller asks for the values as doubles and
    // tests for a mask, and both then concern only the nodes near p.
    if (!((source.grid().domainIsDefined() || source.FloatPrecision()) && (source.m() > 5 || source.n() > 5)))
        return source;
    const VQMesh2DGrid& g = source.grid();
    double xLo, xHi, yLo, yHi;
    windowAround(p.x, g.xzero(), g.dx(), source.m(), xLo, xHi);
    windowAround(p.y, g.yzero(), g.dy(), source.n(), yLo, yHi);
    return Region(source, xLo, xHi, yLo, yHi);
}

}  // namespace

// An unrestricted target is resampled by the helper. A restricted target is handled only when the
// source is an unrestricted mesh on exactly the same grid. Then nothing is interpolated, and the
// values in the target's domain are picked out into a band.
VQContainerMesh2D::Ptr VQContainerMesh2D::interpolateOntoGridWithInterpolationType(
    const std::shared_ptr<VQContainerMesh2DGrid>& target, int32_t type) const {
    if (!target) return nullptr;
    if (!target->domainIsDefined()) {
        // The helper hands its results back through raw pointers that belong to this method. The
        // mesh passes to the new container, and the band, which is not wanted here, is deleted.
        Mesh2D* produced = nullptr;
        Mesh2DBand* unused = nullptr;
        Mesh2DContainer_InterpolateValues(mesh_.get(), band_.get(), target->m(), target->n(), type, &produced,
                                          target->xzero(), target->yzero(), target->dx(), target->dy(), &unused);
        delete unused;
        return produced ? overtakeMeshPointer(std::unique_ptr<Mesh2D>(produced)) : nullptr;
    }
    if (domainIsDefined()) {
        VQMessageCenter::addMessage("Internal: Haven't implemented interpolation from a banded domain.");
        return nullptr;
    }
    // The comparison is exact on purpose, since the values are copied node by node without regard
    // to position. The interpolation type plays no part in this branch.
    if (mesh_ && static_cast<int64_t>(m()) == target->m() && static_cast<int64_t>(n()) == target->n() &&
        xzero() == target->xzero() && yzero() == target->yzero() && dx() == target->dx() && dy() == target->dy()) {
        const MeshDomain domain = target->domain();
        const VQMesh2DGrid& g = mesh_->grid();
        Mesh2DBand band = mesh_->DoublePrecision() ? Mesh2DBand(ExtractValues(mesh_->GetDoubleArray(), domain), domain)
                                                   : Mesh2DBand(ExtractValues(mesh_->GetFloatArray(), domain), domain);
        // An empty band for a domain that does have points means the values could not be
        // extracted. An empty band for an empty domain is a valid result.
        if (band.IsEmpty() && domain.numberOfPoints() > 0) return nullptr;
        band.SetGrid(g.xzero(), g.yzero(), g.dx(), g.dy());
        band.SetGridInfo(iMin(), iStride(), jMin(), jStride());
        band.SetOffsetStride(offsetStrideM(), offsetStrideN());
        return createWithMesh2DBandObject(band);
    }
    VQMessageCenter::addMessage("Internal: Haven't implemented interpolation.");
    return nullptr;
}

std::shared_ptr<VQFloatArrayContainer> VQContainerMesh2D::extractValuesAtPointsXYInterpolationType(
    const std::shared_ptr<VQFloatArrayContainer>& x, const std::shared_ptr<VQFloatArrayContainer>& y,
    int32_t type) const {
    if (!x || !y) return nullptr;
    return VQFloatArrayContainer::createArrayWithConstObject(
        InterpolateAtPoints(wholeMesh(), x->floatArray(), y->floatArray(), type));
}

std::shared_ptr<VQContainerPoint2DValue> VQContainerMesh2D::pointValueForSnapToGridInterpolationType(
    const std::shared_ptr<VQContainerPoint2D>& point, bool snapToGrid, int32_t type) const {
    if (!point) return nullptr;
    if (point->isEmpty()) return VQContainerPoint2DValue::createEmpty();
    _Point2D p = point->point2d();
    const double x0 = xzero(), y0 = yzero(), hx = dx(), hy = dy();
    // u and v are the position in grid steps from the first node. Snapping rounds to the nearest
    // node and moves p along: with x0 = 1, hx = 0.5 and p.x = 1.8, u = 1.6 becomes 2 and p.x
    // becomes 2.
    double u = (p.x - x0) / hx, v = (p.y - y0) / hy;
    if (snapToGrid) {
        u = std::floor(u + 0.5);
        v = std::floor(v + 0.5);
        p = _Point2D{x0 + u * hx, y0 + v * hy};
    }
    const double mm = static_cast<double>(m()), nn = static_cast<double>(n());
    // Written as a negated conjunction so that a NaN coordinate fails it and gives nullptr. The
    // upper bounds allow 1e-6 of a step for rounding at the last node, while the lower bounds are
    // strict.
    if (!(u <= mm - 1 + 1e-6 && v <= nn - 1 + 1e-6 && u >= 0 && v >= 0)) return nullptr;
    Mesh2D source;
    if (band_) {
        const Mesh2DBand& b = *band_;
        // Only the part within two steps of p is expanded, so a point value does not cost a full
        // grid's worth of memory.
        source = Region(b, p.x - 2 * hx, p.x + 2 * hx, p.y - 2 * hy, p.y + 2 * hy).ConvertToFullMesh();
    } else {
        source = *mesh_;
    }
    source = localSource(source, p);
    if (source.grid().domainIsDefined()) {
        VQPutErrorMessage("Still need to implement interpolation in the presence of a mask.");
        return nullptr;
    }
    // The number of nodes required in each direction depends on the type: three for type 0 and
    // five for the others. A smaller piece gives nullptr.
    const int64_t least = type == 0 ? 3 : 5;
    if (source.m() < least || source.n() < least) return nullptr;
    const DoubleArray values = source.GetDoubleArray();
    const VQMesh2DGrid& g = source.grid();
    // The position is computed again from the piece's own origin, because the piece may start at a
    // later node than the whole mesh. The tolerance of 1e-6 keeps a point on a grid line from
    // falling into the neighboring cell by rounding. The range is then checked once more against
    // the size of the piece.
    const double su = SnapToGridLine((p.x - g.xzero()) / g.dx(), 1e-6);
    const double sv = SnapToGridLine((p.y - g.yzero()) / g.dy(), 1e-6);
    if (!(std::floor(su) >= 0 && std::floor(sv) >= 0 && su <= static_cast<double>(source.m() - 1) &&
          sv <= static_cast<double>(source.n() - 1)))
        return nullptr;
    // The sampler gets a bare pointer into the array, so values has to stay in scope until the
    // sample is taken.
    const VQGridSampler sampler(values.Pointer(), source.m(), source.n());
    return VQContainerPoint2DValue::createWithPointValue(p, sampler.WithNodeRule(su, sv, type));
}

std::optional<VQNumber> VQContainerMesh2D::valueAtPointInterpolationType(
    const std::shared_ptr<VQContainerPoint2D>& point, int32_t type) const {
    // The point is used where it is, without snapping. A point outside the grid or one that cannot
    // be interpolated comes back as no value.
    const auto answer = pointValueForSnapToGridInterpolationType(point, false, type);
    if (!answer) return std::nullopt;
    return VQNumber::real(answer->doubleValue());
}
