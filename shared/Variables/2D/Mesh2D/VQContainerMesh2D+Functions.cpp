// Slices, value removal, truncation and differences of a mesh container,
// applied to whichever form it holds.
#include <cmath>

#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DOperations.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"

namespace {

// mask() is null for an unrestricted mesh, while the slice functions take an array by value. An
// empty array stands for "no mask".
CharacterArray maskOrEmpty(const std::shared_ptr<VQCharacterArrayContainer>& mask) {
    return mask ? mask->characterArray() : CharacterArray();
}

}  // namespace

// A position that is NaN or infinite cannot be matched to a grid line and gives nullptr before any
// array is built. The values are sliced in single precision, also for a double mesh.
std::shared_ptr<VQContainerPlot1D> VQContainerMesh2D::sliceFixX(double x) const {
    if (!std::isfinite(x)) return nullptr;
    return VQContainerPlot1D::createFromObject(
        SliceFixX(fullFloatArray()->floatArray(), maskOrEmpty(mask()), dx(), dy(), xzero(), yzero(), x));
}

std::shared_ptr<VQContainerPlot1D> VQContainerMesh2D::sliceFixY(double y) const {
    if (!std::isfinite(y)) return nullptr;
    return VQContainerPlot1D::createFromObject(
        SliceFixY(fullFloatArray()->floatArray(), maskOrEmpty(mask()), dx(), dy(), xzero(), yzero(), y));
}

// Restricts the domain and leaves the values alone: the nodes to remove are collected as a domain,
// and the rest becomes the domain of a copy. The flag inside selects whether the nodes in the
// interval or those outside it go. The result is a plain mesh, even from a band.
VQContainerMesh2D::Ptr VQContainerMesh2D::removeByInterval(double low, double high, bool inside) const {
    const Mesh2D mesh = wholeMesh();
    const MeshDomain removed = RemovedByInterval(mesh, low, high, inside);
    // When no node is affected the container itself is returned, so a band stays a band.
    if (!removed.HasIntervals()) return self();
    const MeshDomain kept = KeptAfterRemoving(mesh, removed);
    Mesh2D result = mesh;
    // This refers to the source mesh and not to the result, so the index origins, strides and
    // offsets can still be read after the result has been given its new grid and domain.
    const VQMesh2DGrid& g = mesh.grid();
    result.SetGrid(g.xzero(), g.yzero(), g.dx(), g.dy());
    result.SetDomain(kept);
    result.SetGridInfo(g.iMin(), g.iStride(), g.jMin(), g.jStride());
    result.SetOffsetStride(g.offsetStrideM(), g.offsetStrideN());
    return createWithMesh2DObject(result);
}

VQContainerMesh2D::Ptr VQContainerMesh2D::removeValuesOutsideIntervalTo(double low, double high) const {
    return removeByInterval(low, high, false);
}

VQContainerMesh2D::Ptr VQContainerMesh2D::removeValuesInsideIntervalTo(double low, double high) const {
    return removeByInterval(low, high, true);
}

VQContainerMesh2D::Ptr VQContainerMesh2D::truncateValuesOutsideIntervalTo(float low, float high) const {
    if (band_) return createWithMesh2DBandObject(TruncateValuesOutside(*band_, low, high));
    if (mesh_) return createWithMesh2DObject(TruncateValuesOutside(*mesh_, low, high));
    return nullptr;
}

// Both sides are expanded to full meshes first, so any mix of plain mesh and band can be
// subtracted. Two empty meshes give this container back, while an empty difference in any other
// case gives nullptr.
VQContainerMesh2D::Ptr VQContainerMesh2D::subtractMesh(const Ptr& other) const {
    if (!other || (!mesh_ && !band_)) return nullptr;
    if (isEmpty() && other->isEmpty()) return self();
    const Mesh2D theirs = other->storedAsMeshBand() ? other->band_->ConvertToFullMesh() : other->mesh2D();
    const Mesh2D difference = wholeMesh() - theirs;
    return difference.IsEmpty() ? nullptr : createWithMesh2DObject(difference);
}

VQContainerMesh2D::Ptr VQContainerMesh2D::removeValue(const std::optional<double>& value) const {
    // No value means nothing to remove, which holds even for a container without a mesh, so this
    // test comes first.
    if (!value) return self();
    if (!mesh_ && !band_) return nullptr;
    return createWithMesh2DObject(RemoveValue(wholeMesh(), *value));
}

VQContainerMesh2D::Ptr VQContainerMesh2D::removeValues(const std::shared_ptr<VQDoubleArrayContainer>& values) const {
    if (!values) return self();
    if (!mesh_ && !band_) {
        VQPutErrorMessage("Asking a VQContainerMesh2D for removeValues:, but no mesh stored.");
        return nullptr;
    }
    const Mesh2D result = RemoveValues(wholeMesh(), values->doubleArray());
    // The removal works on a full mesh, and for a band the result is converted back so that the
    // form is kept. The single-value removeValue does not convert back and returns a plain mesh.
    if (band_) return createWithMesh2DBandObject(ExtractMeshBand(result));
    return createWithMesh2DObject(result);
}
