/*
 * Cuts a triangle surface to a box and records how each new point arose. Points inside the box and
 * triangles wholly inside pass through with new numbers; triangles beyond one face are dropped;
 * the rest go to SurfaceCropper, which clips them against the six faces in turn. Every cut leaves
 * a record of its edge and fraction, and later passes may cut edges that end in earlier cuts, so
 * records form chains back to original points. The same records then give the points, the blended
 * normals and the arrays returned beside the surface.
 */
#include "shared/Variables/3D/Surface3D/Surface3DCrop.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shared/Support/Errors/VQErrorEntry.h"

namespace {

using Triangles = std::vector<int32_t>;

float coord(const _Point3D& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

// Vertex numbers below N_ mean original points, and N_ + r means record r. The cropper keeps a
// bare pointer to the points, so their array must outlive it.
class SurfaceCropper {
public:
    SurfaceCropper(const ArrayOf<_Point3D>& points, const float lo[3], const float hi[3])
        : points_(points.Pointer()), N_(points.Length()) {
        std::copy_n(lo, 3, lo_);
        std::copy_n(hi, 3, hi_);
    }

    // Runs the six passes over the crossing triangles; the result stays in `current`.
    void clip(Triangles& current) {
        Triangles next;
        for (int pass = 0; pass < 6; ++pass) {
            // Passes run lower x, upper x, lower y, upper y, lower z, upper z; pass 3, for
            // example, is axis 1 with the upper face.
            axis_ = pass / 2;
            upperFace_ = pass % 2 == 1;
            plane_ = upperFace_ ? hi_[axis_] : lo_[axis_];
            next.clear();
            // One triangle yields at most two triangles and two cuts, which sets both
            // reservations.
            next.reserve(2 * current.size());
            const size_t before = records_.size();
            records_.reserve(before + 2 * current.size() / 3);
            for (size_t k = 0; k < current.size(); k += 3) clipTriangle(&current[k], next);
            // Merging must happen before the next pass: neighbouring triangles then share one
            // number for a common cut point, and later cuts of edges ending there can be matched
            // in turn.
            merge(before, next);
            current.swap(next);
        }
    }

    std::vector<CropSurfacePointInfo> records_;

private:
    _Point3D at(int v) const { return v < N_ ? points_[v] : records_[static_cast<size_t>(v - N_)].point; }
    bool outside(int v) const {
        // Strict comparison: a point exactly on the plane counts as inside and causes no cut.
        // `cut` must therefore place its points exactly on the plane.
        const float c = coord(at(v), axis_);
        return upperFace_ ? c > plane_ : c < plane_;
    }

    int cut(int i, int j) {
        // Ordering the ends makes two triangles that share an edge compute the same point bit for
        // bit, whichever way they run along it, and gives `merge` one key per edge.
        const int lower = std::min(i, j), upper = std::max(i, j);
        const _Point3D a = at(lower), b = at(upper);
        const float clo = coord(a, axis_), chi = coord(b, axis_), p = plane_;
        // Fraction of the way from the lower-numbered end to the other. With coordinates 0 and 4
        // and the plane at 1, t is 0.25 and the first end weighs 0.75. The divisor is not zero,
        // because clipTriangle cuts only edges with exactly one end outside.
        const float t = (clo - p) / (clo - chi);
        float v[3];
        // The clipped axis takes the plane's value itself, since a rounded blend could land just
        // outside.
        for (int k = 0; k < 3; ++k)
            v[k] = k == axis_ ? p : coord(a, k) * ((chi - p) / (chi - clo)) + coord(b, k) * t;
        const int number = static_cast<int>(records_.size());
        records_.push_back({lower, upper, t, number, _Point3D{v[0], v[1], v[2]}});
        return static_cast<int>(N_) + number;
    }

    static void add(Triangles& out, int a, int b, int c) { out.insert(out.end(), {a, b, c}); }

    void clipTriangle(const int32_t* t, Triangles& out) {
        const int a = t[0], b = t[1], c = t[2];
        // One bit per corner outside; a and c outside give 1 + 4 = 5. One corner outside leaves a
        // quadrilateral, split into two triangles; two leave a single triangle; 7 leaves nothing.
        // The corner orders below all keep the orientation of the input, so an edit must preserve
        // it.
        const int code = (outside(a) ? 1 : 0) + (outside(b) ? 2 : 0) + (outside(c) ? 4 : 0);
        int P, Q;
        switch (code) {
            case 0:
                add(out, a, b, c);
                break;
            case 1:
                P = cut(a, b), Q = cut(a, c);
                add(out, b, Q, P), add(out, b, c, Q);
                break;
            case 2:
                P = cut(a, b), Q = cut(b, c);
                add(out, a, P, Q), add(out, a, Q, c);
                break;
            case 3:
                P = cut(a, c), Q = cut(b, c);
                add(out, P, Q, c);
                break;
            case 4:
                P = cut(a, c), Q = cut(b, c);
                add(out, a, b, Q), add(out, Q, P, a);
                break;
            case 5:
                P = cut(a, b), Q = cut(b, c);
                add(out, P, b, Q);
                break;
            case 6:
                P = cut(a, b), Q = cut(a, c);
                add(out, P, Q, a);
                break;
            default:
                break;
        }
    }

    // Records of one pass with the same edge become one; the pass's triangles are renumbered.
    void merge(size_t s, Triangles& out) {
        // `s` is the first record of this pass. Only records from s on are renumbered, and their
        // edges end in vertices that existed before the pass, so no stored edge needs updating.
        const size_t k = records_.size() - s;
        if (k == 0) return;
        // Sorting works on a copy because the merged records are written back over the originals
        // from s on.
        std::vector<CropSurfacePointInfo> sorted(records_.begin() + static_cast<long>(s), records_.end());
        std::stable_sort(sorted.begin(), sorted.end(), [](const CropSurfacePointInfo& x, const CropSurfacePointInfo& y) {
            return x.lower != y.lower ? x.lower < y.lower : x.upper < y.upper;
        });
        std::vector<int> merged(k);
        int number = static_cast<int>(s) - 1;
        for (size_t i = 0; i < k; ++i) {
            const CropSurfacePointInfo& r = sorted[i];
            if (i == 0 || r.lower != sorted[i - 1].lower || r.upper != sorted[i - 1].upper) {
                ++number;
                records_[static_cast<size_t>(number)] = r;
                records_[static_cast<size_t>(number)].index = number;
            }
            // `sorted` still holds the index given by `cut`. With s = 2 and edges (3,7), (1,4),
            // (3,7) at 2, 3, 4, the edge (1,4) becomes record 2 and both (3,7) become record 3, so
            // `merged` is 3, 2, 3.
            merged[static_cast<size_t>(r.index) - s] = number;
        }
        records_.resize(static_cast<size_t>(number) + 1);
        const long first = N_ + static_cast<long>(s);
        for (int32_t& v : out)
            if (v >= first) v = static_cast<int32_t>(N_) + merged[static_cast<size_t>(v - first)];
    }

    const _Point3D* points_;
    long N_;
    float lo_[3], hi_[3];
    int axis_ = 0;
    bool upperFace_ = false;
    float plane_ = 0;
};

}  // namespace

VQSurfaceCrop_Struct CropSurfaceStructure(VQSurface3D surface, Box3D box) {
    VQSurfaceCrop_Struct result;
    if (surface.HasNonFinitePoints()) {
        VQErrorMessage("CropSurfaceStructure", "Called with a surface that contains NaN");
        return result;
    }
    const ArrayOf<_Point3D> points = surface.PointsDontComplain();
    const long N = points.Length();
    // The bounds are narrowed to float once, so the inside test here and the cutter compare
    // against identical values.
    const float lo[3] = {static_cast<float>(box.xmin), static_cast<float>(box.ymin), static_cast<float>(box.zmin)};
    const float hi[3] = {static_cast<float>(box.xmax), static_cast<float>(box.ymax), static_cast<float>(box.zmax)};
    std::vector<int> keptNumber(static_cast<size_t>(N), -1);
    std::vector<int> keptOrigin;
    for (long i = 0; i < N; ++i) {
        const _Point3D& p = points.Pointer()[i];
        bool in = true;
        // Points on a face count as inside, matching the rule in `outside`.
        for (int k = 0; k < 3; ++k) in = in && coord(p, k) >= lo[k] && coord(p, k) <= hi[k];
        if (in) {
            keptNumber[static_cast<size_t>(i)] = static_cast<int>(keptOrigin.size());
            keptOrigin.push_back(static_cast<int>(i));
        }
    }
    const long K = static_cast<long>(keptOrigin.size());
    const int32_t* t = surface.Triangles().Pointer();
    const long T = surface.NumberOfTriangles();
    std::vector<char> inside(static_cast<size_t>(T), 0);
    long I = 0;
    Triangles crossing;
    for (long k = 0; k < T; ++k) {
        const int32_t* c = t + 3 * k;
        if (keptNumber[static_cast<size_t>(c[0])] >= 0 && keptNumber[static_cast<size_t>(c[1])] >= 0 &&
            keptNumber[static_cast<size_t>(c[2])] >= 0) {
            inside[static_cast<size_t>(k)] = 1;
            ++I;
            continue;
        }
        bool beyond = false;
        for (int axis = 0; axis < 3 && !beyond; ++axis) {
            const float u[3] = {coord(points.Pointer()[c[0]], axis), coord(points.Pointer()[c[1]], axis),
                                coord(points.Pointer()[c[2]], axis)};
            // Only an early rejection: a triangle passing a corner of the box can survive this
            // test and still be clipped to nothing.
            beyond = (u[0] < lo[axis] && u[1] < lo[axis] && u[2] < lo[axis]) ||
                     (u[0] > hi[axis] && u[1] > hi[axis] && u[2] > hi[axis]);
        }
        if (!beyond) crossing.insert(crossing.end(), c, c + 3);
    }
    SurfaceCropper cropper(points, lo, hi);
    cropper.clip(crossing);
    const std::vector<CropSurfacePointInfo>& records = cropper.records_;
    const long R = static_cast<long>(records.size());

    // Records the final triangles use, numbered from K in record order.
    std::vector<int> outputNumber(static_cast<size_t>(R), -1);
    // A record may have been cut away by a later pass, so only those still referenced get an
    // output point. The 0 is a mark, replaced by the real number in the next loop: with K = 4 and
    // records 1 and 3 in use, they become points 4 and 5.
    for (int32_t v : crossing)
        if (v >= N) outputNumber[static_cast<size_t>(v - N)] = 0;
    std::vector<int> newOrigin;
    for (long r = 0; r < R; ++r)
        if (outputNumber[static_cast<size_t>(r)] == 0) {
            outputNumber[static_cast<size_t>(r)] = static_cast<int>(K + static_cast<long>(newOrigin.size()));
            newOrigin.push_back(static_cast<int>(r));
        }
    const long U = static_cast<long>(newOrigin.size());
    ArrayOf<_Point3D> outPoints(K + U);
    for (long j = 0; j < K; ++j) outPoints.Pointer()[j] = points.Pointer()[keptOrigin[static_cast<size_t>(j)]];
    for (long j = 0; j < U; ++j) outPoints.Pointer()[K + j] = records[static_cast<size_t>(newOrigin[static_cast<size_t>(j)])].point;

    const long F = static_cast<long>(crossing.size() / 3);
    MutableIntArray triangles(3, I + F, 1);
    int32_t* out = triangles.Pointer();
    for (long k = 0; k < T; ++k)
        if (inside[static_cast<size_t>(k)])
            for (int c = 0; c < 3; ++c) *out++ = keptNumber[static_cast<size_t>(t[3 * k + c])];
    // An original point still present after six passes lies within all faces, so it has a kept
    // number and -1 cannot appear here.
    for (int32_t v : crossing) *out++ = v < N ? keptNumber[static_cast<size_t>(v)] : outputNumber[static_cast<size_t>(v - N)];

    // Normals blend along the record chain before any normalisation.
    ArrayOf<_Vector3D> outNormals;
    const ArrayOf<_Vector3D>& normals = surface.Normals();
    if (normals.Length() == N) {
        std::vector<_Vector3D> blend(static_cast<size_t>(R));
        auto normalOf = [&](int v) { return v < N ? normals.Pointer()[v] : blend[static_cast<size_t>(v - N)]; };
        // A record refers only to original points or earlier records, so one run in increasing
        // order finds both ends already blended.
        for (long r = 0; r < R; ++r) {
            const CropSurfacePointInfo& rec = records[static_cast<size_t>(r)];
            const _Vector3D a = normalOf(rec.lower), b = normalOf(rec.upper);
            const float f = rec.fraction;
            blend[static_cast<size_t>(r)] = _Vector3D{(1 - f) * a.x + f * b.x, (1 - f) * a.y + f * b.y, (1 - f) * a.z + f * b.z};
        }
        outNormals = ArrayOf<_Vector3D>(K + U);
        for (long j = 0; j < K; ++j) outNormals.Pointer()[j] = normals.Pointer()[keptOrigin[static_cast<size_t>(j)]];
        for (long j = 0; j < U; ++j) {
            _Vector3D v = blend[static_cast<size_t>(newOrigin[static_cast<size_t>(j)])];
            const float inverse = 1.0f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            // A zero blend, as from two opposite normals halfway, makes the inverse infinite; the
            // vector is then left unnormalised.
            if (std::isfinite(inverse)) v = _Vector3D{v.x * inverse, v.y * inverse, v.z * inverse};
            outNormals.Pointer()[K + j] = v;
        }
    }

    // All records are returned, including those without an output point, because later records may
    // refer to them. `newOrigin` tells which record made point K + j, and `keptOrigin` which
    // original point became point j.
    MutableIntArray cutEdges(2, R, 1);
    MutableFloatArray cutFractions(R, 1, 1);
    for (long r = 0; r < R; ++r) {
        cutEdges.Pointer()[2 * r] = records[static_cast<size_t>(r)].lower;
        cutEdges.Pointer()[2 * r + 1] = records[static_cast<size_t>(r)].upper;
        cutFractions.Pointer()[r] = records[static_cast<size_t>(r)].fraction;
    }
    auto column = [](const std::vector<int>& v) {
        MutableIntArray a(static_cast<long>(v.size()), 1, 1);
        std::copy(v.begin(), v.end(), a.Pointer());
        return a;
    };
    result.cutEdges = cutEdges;
    result.cutFractions = cutFractions;
    result.keptOrigin = column(keptOrigin);
    result.newOrigin = column(newOrigin);
    // Without triangles the surface stays as default-constructed, while the other fields are still
    // filled.
    if (I + F > 0) result.surface = VQSurface3D(triangles, outPoints, outNormals);
    return result;
}
