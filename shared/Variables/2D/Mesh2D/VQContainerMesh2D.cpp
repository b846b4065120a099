/*
 * Holds a field of values on a uniform 2D grid, either as a full mesh or as a band that keeps
 * values only for the points of its domain. The factories fill one of the two pointers, and the
 * accessors pass both to helpers or branch on the one that is set. Operations that need a full
 * grid go through wholeMesh(), which expands a band, while others keep the form they find. Norms
 * and integrals of a full mesh share one pass over the counting nodes. Derived results are new
 * containers, and only the stride and offset setters change the held mesh in place.
 */
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"

#include <cmath>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/VariableClasses/VQVariableCachingInformation.h"
#include "shared/Variables/0D/Array/VQContainerArray.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DFunctions.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DOperations.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/VQContainerTextForm.h"

namespace {

std::string sizeText(int64_t m, int64_t n) {
    return "(" + std::to_string(static_cast<int32_t>(m)) + "," + std::to_string(static_cast<int32_t>(n)) + ")";
}

std::string pairText(double a, double b) { return "(" + VQTextG(a) + "," + VQTextG(b) + ")"; }

// Sums over the nodes that count (the domain's, or all) of one precision.
template <class T>
struct NormSums {
    // finiteSum leaves out NaN and infinite values while plainSum takes them in. integrate() uses
    // the first for a restricted domain and the second for an unrestricted mesh.
    double absolute = 0, squares = 0, largest = 0, finiteSum = 0, plainSum = 0;
    int64_t count = 0;
    bool started = false;

    void add(T v) {
        // The absolute value and the square are formed in the mesh's own precision and widened
        // only for the sum, so a float mesh adds up float squares.
        const T a = v < 0 ? -v : v;
        const T s = v * v;
        absolute += static_cast<double>(a);
        squares += static_cast<double>(s);
        plainSum += static_cast<double>(v);
        if (std::isfinite(static_cast<double>(v))) finiteSum += static_cast<double>(v);
        // The first value starts the maximum. Later values replace it only when they are finite
        // and larger.
        if (!started) {
            largest = static_cast<double>(a);
            started = true;
        } else if (std::isfinite(static_cast<double>(v)) && static_cast<double>(a) > largest) {
            largest = static_cast<double>(a);
        }
        ++count;
    }
};

// Makes the single pass that norms and integrals share. Without a domain every entry counts. With
// one, only the nodes in its intervals do, so whatever is stored at masked nodes has no influence.
template <class T>
NormSums<T> sumsOf(const T* values, int64_t length, const Mesh2D& mesh) {
    NormSums<T> sums;
    if (!mesh.grid().domainIsDefined()) {
        for (int64_t k = 0; k < length; ++k) sums.add(values[k]);
        return sums;
    }
    const MeshDomain domain = mesh.GetDomain();
    // First and Last are inclusive indices into the linear array of values. The check against
    // length keeps an interval that runs past the array from reading beyond it.
    for (long c = 0; c < domain.IntervalCount(); ++c)
        for (long k = domain.First(c); k <= domain.Last(c) && k < length; ++k) sums.add(values[k]);
    return sums;
}

// Turns the sums into the norm asked for. For the values 1, -1, 3, -3 on a 2 by 2 grid with unit
// steps, kind 0 gives the maximum 3, kind 1 the integral 8, kind 3 the mean 2, kind 4 the root
// mean square sqrt(20/4) = 2.24, and any other kind sqrt(20) = 4.47.
template <class T>
double normFrom(const NormSums<T>& s, const Mesh2D& mesh, int32_t kind) {
    const VQMesh2DGrid& g = mesh.grid();
    switch (kind) {
        case 0: {
            // On a restricted domain the maximum has to come from the counted nodes. Otherwise the
            // minimum and maximum of the mesh are used, and 0 is returned when the mesh cannot
            // give them.
            if (g.domainIsDefined()) return s.largest;
            double min = 0, max = 0;
            if (!mesh.calculateMinMax(min, max)) return 0.0;
            return std::max(std::fabs(min), std::fabs(max));
        }
        case 1:
            return s.absolute * g.dx() * g.dy();
        case 3:
            // The mean divides by the full grid size, also for a restricted domain, whereas kind 4
            // divides by the number of nodes that were counted.
            return s.absolute / static_cast<double>(mesh.m() * mesh.n());
        case 4:
            return std::sqrt(s.squares / static_cast<double>(s.count));
        default:
            return std::sqrt(s.squares * g.dx() * g.dy());
    }
}

// x (alongX) or y of every node of a whole mesh, masked or not; length 0
// when the array cannot be made.
MutableDoubleArray nodeCoordinates(const Mesh2D& mesh, bool alongX) {
    const VQMesh2DGrid& g = mesh.grid();
    MutableDoubleArray c(mesh.m(), mesh.n(), 1);
    if (c.IsEmpty()) return MutableDoubleArray(0, 1, 1);
    for (long j = 0; j < c.n(); ++j)
        for (long i = 0; i < c.m(); ++i)
            c(i, j) = alongX ? g.xzero() + static_cast<double>(i) * g.dx() : g.yzero() + static_cast<double>(j) * g.dy();
    return c;
}

}  // namespace

// Every new container gets its own serial number. Methods that return self() hand back the old
// number with the old object, so an operation that changed nothing also looks unchanged.
VQContainerMesh2D::VQContainerMesh2D() { setSerialNumber(VQVariableCachingInformation::newSerialNumberAsInteger()); }

// Takes over the mesh and leaves the band pointer null. Together with its counterpart for bands
// this keeps a container to one form, which the branches in the other methods rely on.
VQContainerMesh2D::Ptr VQContainerMesh2D::overtakeMeshPointer(std::unique_ptr<Mesh2D> mesh) {
    auto c = std::make_shared<VQContainerMesh2D>();
    c->mesh_ = std::move(mesh);
    return c;
}

VQContainerMesh2D::Ptr VQContainerMesh2D::overtakeMeshBandPointer(std::unique_ptr<Mesh2DBand> band) {
    auto c = std::make_shared<VQContainerMesh2D>();
    c->band_ = std::move(band);
    return c;
}

// Copies the Mesh2D into an object of the container's own, so the caller may pass a temporary. The
// other factories for full meshes end here.
VQContainerMesh2D::Ptr VQContainerMesh2D::createWithMesh2DObject(const Mesh2D& mesh) {
    return overtakeMeshPointer(std::make_unique<Mesh2D>(mesh));
}

VQContainerMesh2D::Ptr VQContainerMesh2D::createWithMesh2DBandObject(const Mesh2DBand& band) {
    return overtakeMeshBandPointer(std::make_unique<Mesh2DBand>(band));
}

VQContainerMesh2D::Ptr VQContainerMesh2D::createFromFloatArrayXzeroYzeroDxDy(
    const std::shared_ptr<VQFloatArrayContainer>& values, double xzero, double yzero, double dx, double dy) {
    if (!values) return nullptr;
    return createWithMesh2DObject(Mesh2D(VQMesh2DGrid(xzero, yzero, dx, dy), values->floatArray()));
}

VQContainerMesh2D::Ptr VQContainerMesh2D::createFromDoubleArrayXzeroYzeroDxDy(
    const std::shared_ptr<VQDoubleArrayContainer>& values, double xzero, double yzero, double dx, double dy) {
    if (!values) return nullptr;
    return createWithMesh2DObject(Mesh2D(VQMesh2DGrid(xzero, yzero, dx, dy), values->doubleArray()));
}

VQContainerMesh2D::Ptr VQContainerMesh2D::createFromFloatArrayGrid(const std::shared_ptr<VQFloatArrayContainer>& values,
                                                                   const std::shared_ptr<VQContainerMesh2DGrid>& grid) {
    if (!values || !grid) return nullptr;
    return createWithMesh2DObject(Mesh2D(grid->gridClass(), values->floatArray()));
}

VQContainerMesh2D::Ptr VQContainerMesh2D::createFromDoubleArrayGrid(
    const std::shared_ptr<VQDoubleArrayContainer>& values, const std::shared_ptr<VQContainerMesh2DGrid>& grid) {
    if (!values || !grid) return nullptr;
    return createWithMesh2DObject(Mesh2D(grid->gridClass(), values->doubleArray()));
}

// ---- accessors ----

uint64_t VQContainerMesh2D::m() const { return static_cast<uint64_t>(Mesh2DContainer_M(mesh_.get(), band_.get())); }
// Both pointers are handed over here and in the accessors that follow, so the choice between mesh
// and band is made in one place for each property.
uint64_t VQContainerMesh2D::n() const { return static_cast<uint64_t>(Mesh2DContainer_N(mesh_.get(), band_.get())); }
double VQContainerMesh2D::xzero() const { return Mesh2DContainer_XZero(mesh_.get(), band_.get()); }
double VQContainerMesh2D::yzero() const { return Mesh2DContainer_YZero(mesh_.get(), band_.get()); }
double VQContainerMesh2D::dx() const { return Mesh2DContainer_Dx(mesh_.get(), band_.get()); }
double VQContainerMesh2D::dy() const { return Mesh2DContainer_Dy(mesh_.get(), band_.get()); }
int32_t VQContainerMesh2D::iMin() const { return Mesh2DContainer_iMin(mesh_.get(), band_.get()); }
int32_t VQContainerMesh2D::iStride() const { return Mesh2DContainer_iStride(mesh_.get(), band_.get()); }
int32_t VQContainerMesh2D::jMin() const { return Mesh2DContainer_jMin(mesh_.get(), band_.get()); }
int32_t VQContainerMesh2D::jStride() const { return Mesh2DContainer_jStride(mesh_.get(), band_.get()); }
int32_t VQContainerMesh2D::offsetStrideM() const { return Mesh2DContainer_offsetStrideM(mesh_.get(), band_.get()); }
int32_t VQContainerMesh2D::offsetStrideN() const { return Mesh2DContainer_offsetStrideN(mesh_.get(), band_.get()); }

int32_t VQContainerMesh2D::totalNumberOfPoints() const {
    return Mesh2DContainer_totalNumberOfPoints(mesh_.get(), band_.get());
}

bool VQContainerMesh2D::domainIsDefined() const { return Mesh2DContainer_DomainIsDefined(mesh_.get(), band_.get()); }

// The pointers are tested first, so a container without a mesh is neither double nor float. A
// caller must not conclude one from the absence of the other.
bool VQContainerMesh2D::isDoublePrecision() const {
    return (mesh_ || band_) && Mesh2DContainer_IsDoublePrecision(mesh_.get(), band_.get());
}

bool VQContainerMesh2D::isFloatPrecision() const {
    return (mesh_ || band_) && Mesh2DContainer_IsFloatPrecision(mesh_.get(), band_.get());
}

bool VQContainerMesh2D::isEmpty() const {
    if (band_) return band_->IsEmpty();
    return !mesh_ || mesh_->IsEmpty();
}

// A band answers false without its values being looked at. maskOutNonFinite relies on this to
// leave bands alone.
bool VQContainerMesh2D::containsNonFiniteNumbers() const { return mesh_ && mesh_->ContainsNonFiniteNumbers(); }

VQBoundingRange VQContainerMesh2D::valueRange() const { return Mesh2DContainer_Range(mesh_.get(), band_.get()); }

// No mesh gives an invalid box and an empty mesh an empty one, so the two stay distinguishable.
// Otherwise the box runs through the outermost nodes.
VQBoundingBox2D VQContainerMesh2D::boundingBox2D() const {
    if (!mesh_ && !band_) return VQBoundingBox2DCreateInvalid();
    if (isEmpty()) return VQBoundingBox2DCreateEmpty();
    const double x0 = xzero(), y0 = yzero();
    // m() is unsigned, so m() - 1 would wrap to a huge number for an empty mesh. The isEmpty()
    // test above has to stay ahead of this. With x0 = 1, dx = 0.5 and 5 nodes the box ends at 3.
    return VQBoundingBox2DCreate(x0, x0 + static_cast<double>(m() - 1) * dx(), y0,
                                 y0 + static_cast<double>(n() - 1) * dy());
}

// There are three kinds of answer: the mask for a band or a masked mesh, nullptr for an
// unrestricted mesh, and an empty array when no mesh is held. Callers must check for null before
// using the result.
std::shared_ptr<VQCharacterArrayContainer> VQContainerMesh2D::mask() const {
    if (band_) return VQCharacterArrayContainer::createArrayWithConstObject(Mask(band_->domain()));
    if (mesh_) {
        if (!mesh_->grid().domainIsDefined()) return nullptr;
        return VQCharacterArrayContainer::createArrayWithConstObject(mesh_->grid().mask());
    }
    return VQCharacterArrayContainer::createArrayWithConstObject(CharacterArray());
}

// The helper returns a new array or null. The unique_ptr frees it after its contents have been
// wrapped.
std::shared_ptr<VQIntArrayContainer> VQContainerMesh2D::theIntervals() const {
    std::unique_ptr<IntArray> intervals(Mesh2DContainer_GetDomainIntervals(mesh_.get(), band_.get()));
    if (!intervals) return nullptr;
    return VQIntArrayContainer::createArrayWithConstObject(*intervals);
}

std::shared_ptr<VQFloatArrayContainer> VQContainerMesh2D::dataArrayFloat() const {
    // The helper's array is owned here and passes to the new container, so nothing has to be
    // freed.
    std::unique_ptr<FloatArray> values(Mesh2DContainer_UnderlyingFloatArray(mesh_.get(), band_.get()));
    return VQFloatArrayContainer::createArrayByOvertakingPointer(std::move(values));
}

std::shared_ptr<VQDoubleArrayContainer> VQContainerMesh2D::dataArrayDouble() const {
    std::unique_ptr<DoubleArray> values(Mesh2DContainer_UnderlyingDoubleArray(mesh_.get(), band_.get()));
    return VQDoubleArrayContainer::createArrayByOvertakingPointer(std::move(values));
}

std::shared_ptr<VQFloatArrayContainer> VQContainerMesh2D::fullFloatArray() const {
    std::unique_ptr<FloatArray> values(Mesh2DContainer_CreateUnderlyingFloatArray(mesh_.get(), band_.get()));
    // A missing array becomes an empty one here, so callers such as sliceFixX and
    // convertToRawFormat can use the result without a null test.
    return VQFloatArrayContainer::createArrayWithConstObject(values ? *values : FloatArray());
}

std::shared_ptr<VQDoubleArrayContainer> VQContainerMesh2D::fullDoubleArray() const {
    std::unique_ptr<DoubleArray> values(Mesh2DContainer_CreateUnderlyingDoubleArray(mesh_.get(), band_.get()));
    return VQDoubleArrayContainer::createArrayWithConstObject(values ? *values : DoubleArray());
}

// Keeps the precision of the mesh: double values are handed out as doubles, any others as floats.
std::shared_ptr<VQContainerArray> VQContainerMesh2D::asArray() const {
    if (isEmpty()) return VQContainerArray::createEmpty();
    if (isDoublePrecision()) return VQContainerArray::createWithArray(dataArrayDouble());
    return VQContainerArray::createWithArray(dataArrayFloat());
}

// Valid only for a container that holds a full mesh. A band is not expanded: it gives an internal
// error message and an empty mesh. Code that accepts either form should call wholeMesh().
Mesh2D VQContainerMesh2D::mesh2D() const {
    if (mesh_) return *mesh_;
    VQMessageCenter::addMessageLongVersion("Internal error", "Asking for a Mesh2D, but it doesn't exist.");
    return Mesh2D();
}

Mesh2DBand VQContainerMesh2D::mesh2DBand() const {
    if (band_) return *band_;
    VQMessageCenter::addMessageLongVersion("Internal error", "Asking for a Mesh2DBand, but it doesn't exist.");
    return Mesh2DBand();
}

std::shared_ptr<VQContainerMesh2DGrid> VQContainerMesh2D::grid() const {
    if (mesh_) return VQContainerMesh2DGrid::createWithGrid(mesh_->grid());
    if (!band_) return nullptr;
    const Mesh2DBand& b = *band_;
    // A band does not store a full grid, so one is put together from its origin and steps. The
    // size is set before the mask, since the mask covers exactly these m by n nodes.
    const VQMesh2DGrid sized = ChangeSize(VQMesh2DGrid(b.xzero(), b.yzero(), b.dx(), b.dy()), b.m(), b.n());
    return VQContainerMesh2DGrid::createWithGrid(SetMask(sized, Mask(b.domain())));
}

std::shared_ptr<VQDoubleArrayContainer> VQContainerMesh2D::xCoordinates() const {
    // isEmpty() is also true when neither form is held, so past this line a null band means that
    // mesh_ can be dereferenced.
    if (isEmpty()) return VQDoubleArrayContainer::createArrayOfLength(0);
    return VQDoubleArrayContainer::createArrayWithMutableObject(band_ ? XCoordinates(*band_)
                                                                      : nodeCoordinates(*mesh_, true));
}

std::shared_ptr<VQDoubleArrayContainer> VQContainerMesh2D::yCoordinates() const {
    if (isEmpty()) return VQDoubleArrayContainer::createArrayOfLength(0);
    return VQDoubleArrayContainer::createArrayWithMutableObject(band_ ? YCoordinates(*band_)
                                                                      : nodeCoordinates(*mesh_, false));
}

// ---- grid settings ----

void VQContainerMesh2D::setIMinIStrideJMinJStride(int32_t iMin, int32_t iStride, int32_t jMin, int32_t jStride) {
    // This changes the held mesh itself and gives the container no new serial number, unlike the
    // methods that return a derived container.
    Mesh2DContainer_SetStrides(mesh_.get(), band_.get(), iMin, iStride, jMin, jStride);
}

void VQContainerMesh2D::setOffsetStrideMN(int32_t offsetStrideM, int32_t offsetStrideN) {
    Mesh2DContainer_SetOffsets(mesh_.get(), band_.get(), offsetStrideM, offsetStrideN);
}

// ---- derived containers and tests ----

Mesh2D VQContainerMesh2D::wholeMesh() const {
    // The common entry for operations written for full meshes only, such as transposing, thinning
    // and subtracting. It always returns an object, an empty mesh when nothing is held, so callers
    // that need nullptr in that case test the pointers first.
    if (band_) return band_->ConvertToFullMesh();
    return mesh_ ? *mesh_ : Mesh2D();
}

VQContainerMesh2D::Ptr VQContainerMesh2D::compact() const {
    if (band_) return createWithMesh2DBandObject(Compact(*band_));
    return mesh_ ? createWithMesh2DObject(Compact(*mesh_)) : nullptr;
}

// A band comes back as a full mesh, because the transposition works on the expanded grid.
VQContainerMesh2D::Ptr VQContainerMesh2D::transpose() const {
    if (!mesh_ && !band_) return nullptr;
    return createWithMesh2DObject(Transpose(wholeMesh()));
}

bool VQContainerMesh2D::differentLocation(const VQContainerMesh2D& other) const {
    // The comparisons are exact, so steps that differ only by rounding count as a different
    // location. NaN is unequal even to itself and therefore counts as different too.
    return !(dx() == other.dx()) || !(dy() == other.dy()) || !(xzero() == other.xzero()) ||
           !(yzero() == other.yzero()) || m() != other.m() || n() != other.n();
}

int64_t VQContainerMesh2D::memoryUsed() const {
    if (!mesh_ && !band_) return 16;
    // Summed in 64 bits: a 32-bit sum wraps for meshes past 2 GB.
    return (mesh_ ? mesh_->MemoryUsed() : 0) + (band_ ? band_->MemoryUsed() : 0);
}

// The text depends on the form and the step. When a step of 0.25 has the reciprocal 4, a plain 5
// by 4 mesh reads "(5,4), h = 1/4, O = ..." and a band has "Banded : " in front. A container
// without a mesh is called illegal, one with m = 0 empty.
std::string VQContainerMesh2D::description() const {
    const uint64_t mm = m(), nn = n();
    const double hx = dx(), hy = dy(), x0 = xzero(), y0 = yzero();
    if (!mesh_ && !band_) return "Illegal array.";
    if (mm == 0) return "Empty";
    const std::string size = sizeText(static_cast<int64_t>(mm), static_cast<int64_t>(nn));
    const std::string origin = pairText(x0, y0);
    // mesh_ is looked at only when there is no band. One of the two is set at this point, because
    // the case of neither has already returned.
    const bool banded = band_ != nullptr, masked = !banded && mesh_->grid().domainIsDefined();
    // Unequal steps cannot be given as a single h, so both are listed. This form does not mention
    // a mask.
    if (!(hx == hy))
        return std::string(banded ? "Banded : " : "") + "S=" + size + ", (dx,dy)=" + pairText(hx, hy) +
               ", O=" + origin + ".";
    const int32_t N = ReciprocalOfStep(hx);
    const bool fraction = N != 0 && N != 1;
    const std::string step = fraction ? "h = 1/" + std::to_string(N) : "h = " + VQTextG(hx);
    if (banded) return "Banded : " + size + ", " + step + ", O = " + origin;
    // The leading "S = " appears for a masked mesh only when the step is shown as a fraction.
    if (masked) return std::string(fraction ? "S = " : "") + size + ", " + step + ", O = " + origin + " + mask";
    return size + ", " + step + ", O = " + origin;
}

VQValue VQContainerMesh2D::returnParameter(const std::optional<std::string>& name) const {
    // The width is the distance between the outermost nodes: 11 points with step 0.5 span 5. A
    // count of 0 is handled separately because count - 1 is unsigned and would wrap.
    const auto span = [](uint64_t count, double step) {
        return count == 0 ? 0.0 : static_cast<double>(count - 1) * step;
    };
    if (name == "Width") return VQNumber::real(span(m(), dx()));
    if (name == "Height") return VQNumber::real(span(n(), dy()));
    if (name == "Number Of X-Points") return VQNumber::unsignedInteger(m());
    if (name == "Number Of Y-Points") return VQNumber::unsignedInteger(n());
    if (name == "Origin") return std::shared_ptr<VQContainer>(VQContainerPoint2D::pointXY(xzero(), yzero()));
    if (name == "dx") return VQNumber::real(dx());
    if (name == "dy") return VQNumber::real(dy());
    // A name that matches none of the above, or no name at all, is left to the base class.
    return VQContainer::returnParameter(name);
}

// Covers full meshes only and returns 0 for a band. norm() sends bands to their own function, so
// it is the one to call when the form is not known.
double VQContainerMesh2D::normNumber(int32_t kind) const {
    if (!mesh_ || mesh_->IsEmpty()) return 0.0;
    const Mesh2D& mesh = *mesh_;
    if (mesh.DoublePrecision()) {
        // The local array keeps the values available while the sums run over its raw pointer.
        const DoubleArray v = mesh.GetDoubleArray();
        return normFrom(sumsOf(v.Pointer(), v.Length(), mesh), mesh, kind);
    }
    const FloatArray v = mesh.GetFloatArray();
    return normFrom(sumsOf(v.Pointer(), v.Length(), mesh), mesh, kind);
}

VQNumber VQContainerMesh2D::norm(int32_t kind) const {
    if (mesh_) return VQNumber::real(normNumber(kind));
    return VQNumber::real(Mesh2DBand_Norm(band_.get(), kind));
}

// Adds the values and multiplies by the cell area, so each node has the same weight, at the edges
// too. Four nodes with value 2 and steps of 0.5 give 8 * 0.25 = 2.
VQNumber VQContainerMesh2D::integrate() const {
    if (!mesh_) return VQNumber::real(Mesh2DBand_Integrate(band_.get()));
    const Mesh2D& mesh = *mesh_;
    if (mesh.IsEmpty()) return VQNumber::real(0.0);
    const VQMesh2DGrid& g = mesh.grid();
    double sum;
    if (mesh.DoublePrecision()) {
        const DoubleArray v = mesh.GetDoubleArray();
        const auto s = sumsOf(v.Pointer(), v.Length(), mesh);
        // With a domain NaN and infinite values are left out of the sum. Without one they are
        // included, so a single NaN makes the integral NaN.
        sum = g.domainIsDefined() ? s.finiteSum : s.plainSum;
    } else {
        const FloatArray v = mesh.GetFloatArray();
        const auto s = sumsOf(v.Pointer(), v.Length(), mesh);
        sum = g.domainIsDefined() ? s.finiteSum : s.plainSum;
    }
    return VQNumber::real(sum * g.dx() * g.dy());
}

platform::PropertyList VQContainerMesh2D::convertToRawFormat() const {
    auto raw = platform::PropertyList::dictionary();
    raw.set("VQType", platform::PropertyList::string("Mesh2D"));
    // The values are written in single precision, also for a double mesh. The keys set here are
    // the ones convertFromRawFormat looks for.
    raw.set("Array", fullFloatArray()->convertToRawFormat());
    raw.set("xzero", platform::PropertyList::real(xzero()));
    raw.set("yzero", platform::PropertyList::real(yzero()));
    raw.set("dx", platform::PropertyList::real(dx()));
    raw.set("dy", platform::PropertyList::real(dy()));
    VQMessageCenter::addMessage("Need to save the domain.");
    return raw;
}

VQContainerMesh2D::Ptr VQContainerMesh2D::convertFromRawFormat(const platform::PropertyList& raw) {
    const platform::PropertyList* array = raw.get("Array");
    // Without an "Array" entry the property list itself is tried as the array. If that fails too,
    // the message says that the array was missing and not that it was incorrect.
    auto values = VQFloatArrayContainer::convertFromRawFormat(array ? *array : raw);
    if (!values || values->isEmpty()) {
        VQMessageCenter::addMessage(array ? "Could not extract mesh, the array was incorrect."
                                          : "Could not extract mesh, the array was missing.");
        return createEmpty();
    }
    // A third dimension of 2 or more cannot be a 2D field. As with other bad input here, the
    // answer is a message and the empty mesh, not nullptr.
    if (values->o() >= 2) {
        VQMessageCenter::addMessage("Could not extract mesh, the array was 3 dimensional.");
        return createEmpty();
    }
    // A missing key gives the fallback, so a list with nothing but values becomes a mesh at the
    // origin with unit steps.
    const auto number = [&raw](const char* key, double fallback) {
        const platform::PropertyList* v = raw.get(key);
        return v ? v->asReal(fallback) : fallback;
    };
    double dx = number("dx", 1.0), dy = number("dy", 1.0);
    // Steps of zero or below are replaced by 1 as when reading a data file, but without a message.
    if (dx <= 0) dx = 1.0;
    if (dy <= 0) dy = 1.0;
    Mesh2D mesh(values->floatArray());
    mesh.SetGrid(number("xzero", 0.0), number("yzero", 0.0), dx, dy);
    return createWithMesh2DObject(mesh);
}
