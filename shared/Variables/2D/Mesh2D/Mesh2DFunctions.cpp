/*
 * Gives the mesh and band value types a flat interface of pointers and plain numbers with C
 * linkage. Most band functions read through ExtractMesh2DBand, so a null pointer is handled there
 * as an empty band. Container functions take a mesh and a band pointer and consult the band first.
 * Plain queries go through answer, which runs one of two lambdas. Operations on the whole field go
 * through wholeMeshOf, which expands a band to a full mesh. RemoveValue and Mirror then pack their
 * result back into a band when the input was one.
 */
#include "shared/Variables/2D/Mesh2D/Mesh2DFunctions.h"

#include <cmath>
#include <string>

#include "shared/Arrays/FloatArrayBridge.h"
#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DInterpolation.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DOperations.h"

namespace {

// The item is pasted into the message text, so it must not be null. Callers that want silence pass
// a null item to answer or wholeMeshOf, and both test it before coming here.
void reportMissing(const char* item) {
    VQPutErrorMessage(("Asking a VQContainerMesh2D for " + std::string(item) + ", but no mesh stored.").c_str());
}

// The field of either form as a whole mesh; false (reported) with neither.
bool wholeMeshOf(const Mesh2D* mesh, const Mesh2DBand* band, const char* item, Mesh2D& out) {
    // The band is tested first, so if both pointers were set the mesh would be ignored. answer
    // uses the same order, which keeps queries and operations talking about the same field.
    if (band) {
        out = band->ConvertToFullMesh();
        return true;
    }
    if (mesh) {
        out = *mesh;
        return true;
    }
    // A null item means the caller treats absence as a normal result and signals it through its
    // own return value, so nothing is reported.
    if (item) reportMissing(item);
    return false;
}

// T stands first in the template list so that callers can name it while the two lambda types are
// deduced. Naming it is needed where none is nullptr, from which no pointer type could be deduced.
// Only the lambda of the form that is present runs, so each may use its reference without a check.
template <class T, class FromBand, class FromMesh>
T answer(const Mesh2D* mesh, const Mesh2DBand* band, const char* item, T none, FromBand fromBand, FromMesh fromMesh) {
    if (band) return fromBand(*band);
    if (mesh) return fromMesh(*mesh);
    if (item) reportMissing(item);
    return none;
}

// Keeps two cases apart: a field with no values gives the empty range, while one that has values
// but no usable extremes gives the invalid range. min and max are read only when found is true, so
// callers may pass their initial zeros otherwise.
VQBoundingRange rangeOf(bool empty, bool found, double min, double max) {
    if (empty) return VQBoundingRangeCreateEmpty();
    return found ? VQBoundingRangeCreate(min, max) : VQBoundingRangeCreateInvalid();
}

// Entry (i, j) takes (i, n - 1 - j) with the flag, else (m - 1 - i, j).
template <class Array, class Mutable>
Mutable mirrored(const Array& source, bool flipInY) {
    // The sizes come from the source itself, so the same code serves the values and the domain
    // mask. Writing to a separate array matters, since a flip in place would overwrite entries
    // that are still to be read.
    const long m = source.m(), n = source.n();
    Mutable out(m, n, 1);
    for (long j = 0; j < n; ++j)
        for (long i = 0; i < m; ++i) out(i, j) = flipInY ? source(i, n - 1 - j) : source(m - 1 - i, j);
    return out;
}

// Reflection turns the last grid line into the first, so the new origin is 2c minus the coordinate
// of the last line. With xzero 0, dx 1, m 5 and c 3 the last line lies at 4 and the new origin is
// 6 - 4 = 2, so the mesh covers 2 to 6. The steps stay as they are because the values are reversed
// instead.
Mesh2D mirrorMesh(const Mesh2D& source, bool flipInY, double c) {
    const VQMesh2DGrid& g = source.grid();
    double xzero = g.xzero(), yzero = g.yzero();
    if (flipInY) {
        const double y = 2 * c - (g.yzero() + static_cast<double>(source.n() - 1) * g.dy());
        // An origin that moves by less than 1e-5 of a step is kept exactly as it was, so mirroring
        // about the mesh's own middle does not shift the grid by rounding. With yzero 0, dy 1, n 5
        // and c 2, y comes out as 4 - 4 = 0 and yzero stays. The negated test also lets a NaN
        // through to the new origin.
        if (!(std::fabs(y - g.yzero()) < 1e-5 * g.dy())) yzero = y;
    } else {
        const double x = 2 * c - (g.xzero() + static_cast<double>(source.m() - 1) * g.dx());
        if (!(std::fabs(x - g.xzero()) < 1e-5 * g.dx())) xzero = x;
    }
    // The mesh is built from the values alone, so it gets its origin and steps from the SetGrid
    // call that follows.
    Mesh2D result(mirrored<FloatArray, MutableFloatArray>(source.GetFloatArray(), flipInY));
    result.SetGrid(xzero, yzero, g.dx(), g.dy());
    // The domain has to be flipped in the same direction as the values, or it would select the
    // wrong nodes. It is spread out to a mask, reversed entry by entry and turned back into a
    // domain.
    if (g.domainIsDefined()) {
        const CharacterArray mask = Mask(source.GetDomain());
        result.SetDomain(MeshDomain::CreateFromMask(mirrored<CharacterArray, MutableCharacterArray>(mask, flipInY)));
    }
    return result;
}

}  // namespace

Mesh2DBand ExtractMesh2DBand(const Mesh2DBand* band) {
    // Returning an empty band instead of failing lets the functions below call a method on the
    // result directly, with no null check of their own.
    if (!band) {
        VQPutErrorMessage("Internal error: Trying to access a nil Mesh2DBand.");
        return Mesh2DBand();
    }
    return *band;
}

extern "C" {

// Deleting a null pointer does nothing, so an output slot that was left empty can be passed here.
void DeleteMesh2DBandPointer(Mesh2DBand* band) { delete band; }

Mesh2DBand* Mesh2DBand_CreateFloat(FloatArray* values, const MeshDomain* domain, double xzero, double yzero, double dx,
                                   double dy) {
    auto* band = new Mesh2DBand(ExtractFloatArray(values), ExtractMeshDomain(domain));
    band->SetGrid(xzero, yzero, dx, dy);
    return band;
}

Mesh2DBand* Mesh2DBand_CreateDouble(const DoubleArray* values, const MeshDomain* domain, double xzero, double yzero,
                                    double dx, double dy) {
    // A null values pointer stands for an empty array. The constructor takes only values and
    // domain, so the grid is set in a second step.
    auto* band = new Mesh2DBand(values ? *values : DoubleArray(), ExtractMeshDomain(domain));
    band->SetGrid(xzero, yzero, dx, dy);
    return band;
}

int32_t MemoryUsedMesh2DBand(const Mesh2DBand* band) {
    const int64_t bytes = ExtractMesh2DBand(band).MemoryUsed();
    // The count is held in 64 bits and capped on return. 3,000,000,000 bytes gives 2,147,483,647
    // here, where a bare cast would give a negative number.
    return bytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(bytes);
}

bool Mesh2DBand_IsEmpty(const Mesh2DBand* band) { return ExtractMesh2DBand(band).IsEmpty(); }
// These two test the pointer themselves, so a null band quietly answers false to both, while
// Mesh2DBand_IsEmpty reports it. A false from one is therefore no proof that the other is true.
bool Mesh2DBand_IsDouble(const Mesh2DBand* band) { return band && band->DoublePrecision(); }
bool Mesh2DBand_IsFloat(const Mesh2DBand* band) { return band && band->FloatPrecision(); }

FloatArray* Mesh2DBand_FloatArray(const Mesh2DBand* band) {
    return new FloatArray(ExtractMesh2DBand(band).GetFloatArray());
}

DoubleArray* Mesh2DBand_DoubleArray(const Mesh2DBand* band) {
    return new DoubleArray(ExtractMesh2DBand(band).GetDoubleArray());
}

IntArray* Mesh2DBand_DomainIntervals(const Mesh2DBand* band) {
    return new IntArray(ExtractMesh2DBand(band).domain().intervals());
}

MeshDomain* Mesh2DBand_GetDomain(const Mesh2DBand* band) { return new MeshDomain(ExtractMesh2DBand(band).domain()); }

void Mesh2DBand_RemoveNanAndInf(Mesh2DBand* band) {
    // The object behind the pointer is replaced, not the pointer, so the caller's handle stays
    // valid. A null band is skipped without a message.
    if (band) *band = band->RemoveNanAndInfNumbers();
}

double Mesh2DBand_Minimum(const Mesh2DBand* band) { return ExtractMesh2DBand(band).Minimum(); }
double Mesh2DBand_Maximum(const Mesh2DBand* band) { return ExtractMesh2DBand(band).Maximum(); }

Mesh2DBand* Mesh2DBand_Region(const Mesh2DBand* band, Box2D box) {
    // Region takes both x limits before the y limits, and all four are doubles, so a swapped pair
    // would still compile.
    return new Mesh2DBand(Region(ExtractMesh2DBand(band), box.xmin, box.xmax, box.ymin, box.ymax));
}

Mesh2DBand* Mesh2DBand_Compact(const Mesh2DBand* band) { return new Mesh2DBand(Compact(ExtractMesh2DBand(band))); }

double Mesh2DBand_Norm(const Mesh2DBand*, int32_t) {
    VQPutErrorMessage("Not finished with Mesh2DBand_Norm");
    return 0.0;
}

double Mesh2DBand_Integrate(const Mesh2DBand*) {
    VQPutErrorMessage("Not finished with Mesh2DBand_Integrate");
    return 0.0;
}

int64_t Mesh2DContainer_M(const Mesh2D* mesh, const Mesh2DBand* band) {
    // The string is what the message names, here "Asking a VQContainerMesh2D for m, but no mesh
    // stored." The 0 returned with it looks like an ordinary size, so callers that must tell the
    // two apart have to check the pointers.
    return answer<int64_t>(
        mesh, band, "m", 0, [](const Mesh2DBand& b) { return b.m(); }, [](const Mesh2D& g) { return g.m(); });
}

int64_t Mesh2DContainer_N(const Mesh2D* mesh, const Mesh2DBand* band) {
    return answer<int64_t>(
        mesh, band, "n", 0, [](const Mesh2DBand& b) { return b.n(); }, [](const Mesh2D& g) { return g.n(); });
}

double Mesh2DContainer_XZero(const Mesh2D* mesh, const Mesh2DBand* band) {
    return answer<double>(
        mesh, band, "xzero", 0.0, [](const Mesh2DBand& b) { return b.xzero(); },
        [](const Mesh2D& g) { return g.grid().xzero(); });
}

double Mesh2DContainer_YZero(const Mesh2D* mesh, const Mesh2DBand* band) {
    return answer<double>(
        mesh, band, "yzero", 0.0, [](const Mesh2DBand& b) { return b.yzero(); },
        [](const Mesh2D& g) { return g.grid().yzero(); });
}

double Mesh2DContainer_Dx(const Mesh2D* mesh, const Mesh2DBand* band) {
    // With nothing stored the step is 0, so a caller that divides by it must first know that a
    // mesh or band is present.
    return answer<double>(
        mesh, band, "dx", 0.0, [](const Mesh2DBand& b) { return b.dx(); },
        [](const Mesh2D& g) { return g.grid().dx(); });
}

double Mesh2DContainer_Dy(const Mesh2D* mesh, const Mesh2DBand* band) {
    return answer<double>(
        mesh, band, "dy", 0.0, [](const Mesh2DBand& b) { return b.dy(); },
        [](const Mesh2D& g) { return g.grid().dy(); });
}

int32_t Mesh2DContainer_iMin(const Mesh2D* mesh, const Mesh2DBand* band) {
    return answer<int32_t>(
        mesh, band, "iMin", 0, [](const Mesh2DBand& b) { return b.iMin(); },
        [](const Mesh2D& g) { return static_cast<int32_t>(g.grid().iMin()); });
}

int32_t Mesh2DContainer_jMin(const Mesh2D* mesh, const Mesh2DBand* band) {
    return answer<int32_t>(
        mesh, band, "jMin", 0, [](const Mesh2DBand& b) { return b.jMin(); },
        [](const Mesh2D& g) { return static_cast<int32_t>(g.grid().jMin()); });
}

int32_t Mesh2DContainer_iStride(const Mesh2D* mesh, const Mesh2DBand* band) {
    return answer<int32_t>(
        mesh, band, "iStride", 0, [](const Mesh2DBand& b) { return b.iStride(); },
        [](const Mesh2D& g) { return static_cast<int32_t>(g.grid().iStride()); });
}

int32_t Mesh2DContainer_jStride(const Mesh2D* mesh, const Mesh2DBand* band) {
    return answer<int32_t>(
        mesh, band, "jStride", 0, [](const Mesh2DBand& b) { return b.jStride(); },
        [](const Mesh2D& g) { return static_cast<int32_t>(g.grid().jStride()); });
}

int32_t Mesh2DContainer_offsetStrideM(const Mesh2D* mesh, const Mesh2DBand* band) {
    // The message says MOffsetStride, and NOffsetStride in the function below, which differs from
    // the function names when searching for the text.
    return answer<int32_t>(
        mesh, band, "MOffsetStride", 0, [](const Mesh2DBand& b) { return b.offsetStrideM(); },
        [](const Mesh2D& g) { return static_cast<int32_t>(g.grid().offsetStrideM()); });
}

int32_t Mesh2DContainer_offsetStrideN(const Mesh2D* mesh, const Mesh2DBand* band) {
    return answer<int32_t>(
        mesh, band, "NOffsetStride", 0, [](const Mesh2DBand& b) { return b.offsetStrideN(); },
        [](const Mesh2D& g) { return static_cast<int32_t>(g.grid().offsetStrideN()); });
}

bool Mesh2DContainer_IsDoublePrecision(const Mesh2D* mesh, const Mesh2DBand* band) {
    return answer<bool>(
        mesh, band, "DoublePrecision", false, [](const Mesh2DBand& b) { return b.DoublePrecision(); },
        [](const Mesh2D& g) { return g.DoublePrecision(); });
}

bool Mesh2DContainer_IsFloatPrecision(const Mesh2D* mesh, const Mesh2DBand* band) {
    return answer<bool>(
        mesh, band, "FloatPrecision", false, [](const Mesh2DBand& b) { return b.FloatPrecision(); },
        [](const Mesh2D& g) { return g.FloatPrecision(); });
}

void Mesh2DContainer_SetStrides(Mesh2D* mesh, Mesh2DBand* band, int32_t iMin, int32_t iStride, int32_t jMin,
                                int32_t jStride) {
    // Written out instead of using answer, which takes const pointers and returns a value, whereas
    // this changes the stored object. The arguments go in pairs by axis, start then stride, and
    // share one type, so their order needs care.
    if (band)
        band->SetGridInfo(iMin, iStride, jMin, jStride);
    else if (mesh)
        mesh->SetGridInfo(iMin, iStride, jMin, jStride);
    else
        VQPutErrorMessage("Asking a VQContainerMesh2D to change grid info, but no mesh stored.");
}

void Mesh2DContainer_SetOffsets(Mesh2D* mesh, Mesh2DBand* band, int32_t offsetStrideM, int32_t offsetStrideN) {
    if (band)
        band->SetOffsetStride(offsetStrideM, offsetStrideN);
    else if (mesh)
        mesh->SetOffsetStride(offsetStrideM, offsetStrideN);
    else
        VQPutErrorMessage("Asking a VQContainerMesh2D to change grid offsets, but no mesh stored.");
}

bool Mesh2DContainer_DomainIsDefined(const Mesh2D* mesh, const Mesh2DBand* band) {
    // A band is tied to a domain, so it answers true without looking. A mesh may have none. The
    // null item makes a container with neither form answer false silently.
    return answer<bool>(
        mesh, band, nullptr, false, [](const Mesh2DBand&) { return true; },
        [](const Mesh2D& g) { return g.grid().domainIsDefined(); });
}

int32_t Mesh2DContainer_totalNumberOfPoints(const Mesh2D* mesh, const Mesh2DBand* band) {
    return answer<int32_t>(
        mesh, band, nullptr, 0, [](const Mesh2DBand& b) { return static_cast<int32_t>(b.domain().numberOfPoints()); },
        [](const Mesh2D& g) {
            // Without a domain every node counts, so a 4 x 3 mesh gives 12.
            return static_cast<int32_t>(g.grid().domainIsDefined() ? g.GetDomain().numberOfPoints() : g.m() * g.n());
        });
}

VQBoundingRange Mesh2DContainer_Range(const Mesh2D* mesh, const Mesh2DBand* band) {
    return answer<VQBoundingRange>(
        mesh, band, nullptr, VQBoundingRangeCreateInvalid(),
        [](const Mesh2DBand& b) {
            double min = 0, max = 0;
            // The empty test comes first and short-circuits, so calculateMinMax runs only on a
            // band that has values.
            const bool found = !b.IsEmpty() && b.calculateMinMax(min, max);
            return rangeOf(b.IsEmpty(), found, min, max);
        },
        [](const Mesh2D& g) {
            double min = 0, max = 0;
            const bool found = !g.IsEmpty() && g.calculateMinMax(min, max);
            // A masked domain without a finite value leaves the ends infinite.
            return rangeOf(g.IsEmpty(), found && std::isfinite(min) && std::isfinite(max), min, max);
        });
}

FloatArray* Mesh2DContainer_UnderlyingFloatArray(const Mesh2D* mesh, const Mesh2DBand* band) {
    // A band is not expanded here. One with 5 domain points on a 4 x 3 grid gives 5 values, while
    // Mesh2DContainer_CreateUnderlyingFloatArray gives 12 for it.
    return answer<FloatArray*>(
        mesh, band, nullptr, nullptr, [](const Mesh2DBand& b) { return new FloatArray(b.GetFloatArray()); },
        [](const Mesh2D& g) { return new FloatArray(g.GetFloatArray()); });
}

DoubleArray* Mesh2DContainer_UnderlyingDoubleArray(const Mesh2D* mesh, const Mesh2DBand* band) {
    return answer<DoubleArray*>(
        mesh, band, nullptr, nullptr, [](const Mesh2DBand& b) { return new DoubleArray(b.GetDoubleArray()); },
        [](const Mesh2D& g) { return new DoubleArray(g.GetDoubleArray()); });
}

FloatArray* Mesh2DContainer_CreateUnderlyingFloatArray(const Mesh2D* mesh, const Mesh2DBand* band) {
    Mesh2D whole;
    return wholeMeshOf(mesh, band, nullptr, whole) ? new FloatArray(whole.GetFloatArray()) : nullptr;
}

DoubleArray* Mesh2DContainer_CreateUnderlyingDoubleArray(const Mesh2D* mesh, const Mesh2DBand* band) {
    Mesh2D whole;
    return wholeMeshOf(mesh, band, nullptr, whole) ? new DoubleArray(whole.GetDoubleArray()) : nullptr;
}

IntArray* Mesh2DContainer_GetDomainIntervals(const Mesh2D* mesh, const Mesh2DBand* band) {
    return answer<IntArray*>(
        mesh, band, "Intervals", nullptr, [](const Mesh2DBand& b) { return new IntArray(b.domain().intervals()); },
        [](const Mesh2D& g) {
            // A mesh without a domain gets the intervals of a full m x n domain, so callers can
            // walk the intervals without treating that case separately.
            return new IntArray(g.grid().domainIsDefined() ? g.GetDomain().intervals()
                                                           : FullDomain(g.m(), g.n()).intervals());
        });
}

Mesh2D* Mesh2DContainer_ScaleAndShiftValues(const Mesh2D* mesh, const Mesh2DBand* band, double scale, double shift) {
    Mesh2D whole;
    if (!wholeMeshOf(mesh, band, "ScaleAndShift", whole)) return nullptr;
    // The result is a whole mesh for a band too, unlike RemoveValue and Mirror below, which answer
    // in the form they were given.
    return new Mesh2D(ScaleAndShift(whole, scale, shift));
}

void Mesh2DContainer_RemoveValue(const Mesh2D* mesh, const Mesh2DBand* band, Mesh2D** meshOut, Mesh2DBand** bandOut,
                                 double value) {
    // Clearing both slots before anything else means the early return leaves null in them and not
    // whatever the caller had there.
    if (meshOut) *meshOut = nullptr;
    if (bandOut) *bandOut = nullptr;
    Mesh2D whole;
    if (!wholeMeshOf(mesh, band, "RemoveValues", whole)) return;
    const Mesh2D result = RemoveValue(whole, value);
    // Only the slot matching the input form is filled. If the caller passed null for that slot the
    // result is dropped, even when the other slot was given.
    if (band && bandOut) *bandOut = new Mesh2DBand(ExtractMeshBand(result));
    if (!band && meshOut) *meshOut = new Mesh2D(result);
}

void Mesh2DContainer_Mirror(const Mesh2D* mesh, const Mesh2DBand* band, int32_t flipInY, Mesh2D** meshOut,
                            Mesh2DBand** bandOut, double c) {
    if (meshOut) *meshOut = nullptr;
    if (bandOut) *bandOut = nullptr;
    Mesh2D source;
    if (!wholeMeshOf(mesh, band, "Mirror", source)) return;
    // Any non-zero flipInY selects the flip in y, since the C interface passes the flag as an
    // integer.
    const Mesh2D result = mirrorMesh(source, flipInY != 0, c);
    if (band && bandOut) *bandOut = new Mesh2DBand(ExtractMeshBand(result));
    if (!band && meshOut) *meshOut = new Mesh2D(result);
}

void Mesh2DContainer_InterpolateValues(const Mesh2D* mesh, const Mesh2DBand* band, int64_t M, int64_t N, int32_t type,
                                       Mesh2D** meshOut, double x0, double y0, double dx, double dy,
                                       Mesh2DBand** bandOut) {
    if (meshOut) *meshOut = nullptr;
    if (bandOut) *bandOut = nullptr;
    Mesh2D source;
    if (!wholeMeshOf(mesh, band, "InterpolateValues", source)) return;
    // A band arrives here expanded, and the zeros outside its domain take part in the
    // interpolation. With type 0, a point a quarter of the way from a node of 8 to an outside node
    // gets 0.75 * 8 = 6.
    auto result = ResampleMesh(source, M, N, type, x0, y0, dx, dy);
    // ResampleMesh may return no mesh, for instance for a source with a single column when the
    // target is not an aligned cut of it. The slot then stays null and nothing is reported here.
    // The mesh is moved out because result is not used again.
    if (result && meshOut) *meshOut = new Mesh2D(std::move(*result));
}

}  // extern "C"
