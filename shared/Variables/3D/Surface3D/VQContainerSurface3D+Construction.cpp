// The box, sphere and arrow generators of the surface container, and the
// operations that derive new surface containers from one.
#include <cmath>
#include <numbers>
#include <vector>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/3D/Path3D/VQContainerPath3D.h"
#include "shared/Variables/3D/Region3D/VQContainerRegion3D.h"
#include "shared/Variables/3D/ShiftScale3D/VQContainerShiftScale3D.h"
#include "shared/Variables/3D/Surface3D/Surface3DConstruction.h"
#include "shared/Variables/3D/Surface3D/Surface3DPlaneCuts.h"
#include "shared/Variables/3D/Surface3D/VQContainerSurface3D.h"
#include "shared/Variables/3D/Transform3D/VQContainerTransform3D.h"

using Ptr = VQContainerSurface3D::Ptr;

namespace {

// Points, normals and triangles appended in order.
struct SurfaceBuilder {
    // Points and normals grow in step, since add appends to both; build relies on one normal per
    // point. Triangles are a flat list of three indices each.
    std::vector<_Point3D> points;
    std::vector<_Vector3D> normals;
    std::vector<int> triangles;

    int add(double x, double y, double z, _Vector3D n) {
        points.push_back(_Point3D{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
        normals.push_back(n);
        return static_cast<int>(points.size() - 1);
    }
    void triangle(int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); }
    VQSurface3D build() const {
        MutableIntArray t(3, static_cast<long>(triangles.size() / 3), 1);
        std::copy(triangles.begin(), triangles.end(), t.Pointer());
        ArrayOf<_Point3D> p(static_cast<long>(points.size()));
        std::copy(points.begin(), points.end(), p.Pointer());
        ArrayOf<_Vector3D> n(static_cast<long>(normals.size()));
        std::copy(normals.begin(), normals.end(), n.Pointer());
        return VQSurface3D(t, p, n);
    }
};

std::vector<double> gridLines(double lo, double hi, int n) {
    std::vector<double> g(static_cast<size_t>(n) + 1);
    const double d = (hi - lo) / n;
    for (int i = 0; i < n; ++i) g[static_cast<size_t>(i)] = i * d + lo;
    // The last line is set to hi itself, because n * d + lo may miss it by rounding and leave
    // neighbouring faces of the box with different edges.
    g[static_cast<size_t>(n)] = hi;
    return g;
}

}  // namespace

Ptr VQContainerSurface3D::createBoxDivisions(const Box3D& box, int divisions) {
    // A box may be flat in one or two directions, but one that is a single point gives no surface.
    if (divisions < 1 || (box.xmin == box.xmax && box.ymin == box.ymax && box.zmin == box.zmax)) return nullptr;
    const int n = std::min(divisions, 500);
    const auto X = gridLines(box.xmin, box.xmax, n), Y = gridLines(box.ymin, box.ymax, n),
               Z = gridLines(box.zmin, box.zmax, n);
    SurfaceBuilder s;
    // Six faces with n² cells of four points make 24n² points, and two triangles per cell make
    // 36n² indices. Cells share no points.
    s.points.reserve(24u * n * n);
    s.normals.reserve(24u * n * n);
    s.triangles.reserve(36u * n * n);
    // Per face: the four corners of cell (i, j) from the two varying axes, the
    // normal and the two triangles as offsets from the cell's first point.
    struct Face {
        int fixedAxis;
        bool atMax;
        int outer, inner;
        bool innerFirst;  // P1 steps the inner axis (faces on z) or the outer one
        _Vector3D normal;
        int t[6];
    };
    const Face faces[6] = {
        {0, false, 1, 2, false, {-1, 0, 0}, {1, 0, 2, 3, 2, 0}}, {1, false, 0, 2, false, {0, -1, 0}, {2, 0, 1, 0, 2, 3}},
        {2, false, 0, 1, true, {0, 0, -1}, {2, 0, 1, 0, 2, 3}},  {0, true, 1, 2, false, {1, 0, 0}, {1, 2, 0, 3, 0, 2}},
        {1, true, 0, 2, false, {0, 1, 0}, {0, 2, 1, 2, 0, 3}},   {2, true, 0, 1, true, {0, 0, 1}, {0, 2, 1, 2, 0, 3}},
    };
    const std::vector<double>* grid[3] = {&X, &Y, &Z};
    const double fixedValue[3][2] = {{box.xmin, box.xmax}, {box.ymin, box.ymax}, {box.zmin, box.zmax}};
    for (const Face& f : faces)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // (di, dj) steps of P0..P3: faces on x and y step the outer axis first, faces on z the inner one.
                const int steps[4][2] = {{0, 0}, {f.innerFirst ? 0 : 1, f.innerFirst ? 1 : 0}, {1, 1},
                                         {f.innerFirst ? 1 : 0, f.innerFirst ? 0 : 1}};
                // The index of the cell's first point must be taken before its four points are
                // added, as the triangle offsets count from it.
                const int b = static_cast<int>(s.points.size());
                for (const auto& st : steps) {
                    double c[3];
                    c[f.fixedAxis] = fixedValue[f.fixedAxis][f.atMax ? 1 : 0];
                    c[f.outer] = (*grid[f.outer])[static_cast<size_t>(i + st[0])];
                    c[f.inner] = (*grid[f.inner])[static_cast<size_t>(j + st[1])];
                    s.add(c[0], c[1], c[2], f.normal);
                }
                // The offsets differ from face to face so that the winding agrees with the outward
                // normal. On the lower x face the order P1, P0, P2 goes along −y and then +z,
                // which gives −x.
                s.triangle(b + f.t[0], b + f.t[1], b + f.t[2]);
                s.triangle(b + f.t[3], b + f.t[4], b + f.t[5]);
            }
    return createWithObject(s.build());
}

Ptr VQContainerSurface3D::createSphereWithCenter(_Point3D centre, double radius, int divisions) {
    if (radius == 0) return nullptr;
    // Fewer than 6 divisions become 5 and more than 500 become 500; the sign of the radius is
    // ignored.
    const int d = divisions < 6 ? 5 : std::min(divisions, 500);
    return createWithObject(CreateSphere(centre, static_cast<float>(std::fabs(radius)), d));
}

Ptr VQContainerSurface3D::createArrow(_Point3D F, _Point3D E, double r, int divideCircle, double q) {
    if (!(r > 0)) return nullptr;
    const float fx = E.x - F.x, fy = E.y - F.y, fz = E.z - F.z;
    // Differences and squares are floats, so ends very far apart can overflow to infinity; the
    // test below refuses them.
    const double dist = std::sqrt(fx * fx + fy * fy + fz * fz);
    // Coinciding ends give no direction, and a head ratio of 0 or less no cone.
    if (!(dist > 0) || !(q > 0) || !std::isfinite(dist) || !std::isfinite(r * q)) return nullptr;
    // Between 4 and 40 sides, whatever number is asked for.
    const int n = std::min(divideCircle >= 5 ? divideCircle : 4, 40);
    // The arrow is built along z with its base at 0 and its tip at L. For r = 1 and q = 2 the head
    // is 3 long with radius 2; a distance of 10 leaves a shaft of 7. A distance of 2 is shorter
    // than the head, so L becomes 3, there is no shaft and the tip lies beyond E.
    const double h = 1.5 * q * r, L = std::max(h, dist), shaft = L - h, R = q * r, step = 2 * std::numbers::pi / n;
    const bool hasShaft = shaft > 0;
    SurfaceBuilder s;
    auto cosAt = [&](int k) { return std::cos(k * step); };
    auto sinAt = [&](int k) { return std::sin(k * step); };
    s.add(0, 0, 0, _Vector3D{0, 0, -1});
    // The minus sign on the sine makes the circle run clockwise seen from +z, so triangles in
    // rising k face −z here. The later rings use the same sense, and their triangle orders depend
    // on it.
    for (int k = 0; k < n; ++k) s.add(r * cosAt(k), -r * sinAt(k), 0, _Vector3D{0, 0, -1});
    for (int k = 0; k < n; ++k) s.triangle(0, k + 1, k + 1 < n ? k + 2 : 1);
    if (hasShaft) {
        const int first = static_cast<int>(s.points.size());
        for (int k = 0; k < n; ++k) {
            const _Vector3D normal{static_cast<float>(cosAt(k)), static_cast<float>(-sinAt(k)), 0};
            s.add(r * cosAt(k), -r * sinAt(k), 0, normal);
            // Bottom and top points alternate, so the bottom of step k sits at first + 2k and its
            // top right after it.
            s.add(r * cosAt(k), -r * sinAt(k), shaft, normal);
        }
        for (int k = 0; k < n; ++k) {
            const int bk = first + 2 * k, tk = bk + 1, next = first + 2 * ((k + 1) % n);
            s.triangle(bk, next + 1, next);
            s.triangle(tk, next + 1, bk);
        }
    }
    const int A = static_cast<int>(s.points.size());
    for (int k = 0; k < n; ++k) {
        // The ring under the head gets its own points, since its normals point along −z while
        // those of shaft and cone do not. Without a shaft it lies at height 0, around the base
        // disc.
        s.add(r * cosAt(k), -r * sinAt(k), shaft, _Vector3D{0, 0, -1});
        s.add(R * cosAt(k), -R * sinAt(k), shaft, _Vector3D{0, 0, -1});
    }
    for (int k = 0; k < n; ++k) {
        const int ik = A + 2 * k, ok = ik + 1, inext = A + 2 * ((k + 1) % n), onext = inext + 1;
        s.triangle(ik, onext, inext);
        s.triangle(ok, onext, ik);
    }
    const int C = static_cast<int>(s.points.size());
    // The cone normal is at right angles to a slope of height 1.5q and radius q. The factor q
    // cancels, so a is about 0.832 and c about 0.555 for any head ratio.
    const double w = std::sqrt(1.5 * q * 1.5 * q + q * q), a = 1.5 * q / w, c = q / w;
    for (int k = 0; k < n; ++k) {
        // The tip is repeated once per side, each copy with the normal halfway between two base
        // points, because a single tip point could hold only one direction.
        const double phi = k * step + step / 2;
        s.add(R * cosAt(k), -R * sinAt(k), shaft,
              _Vector3D{static_cast<float>(a * cosAt(k)), static_cast<float>(-a * sinAt(k)), static_cast<float>(c)});
        s.add(0, 0, L,
              _Vector3D{static_cast<float>(a * std::cos(phi)), static_cast<float>(-a * std::sin(phi)), static_cast<float>(c)});
    }
    for (int k = 0; k < n; ++k) s.triangle(C + 2 * k, C + 2 * k + 1, C + 2 * ((k + 1) % n));
    // With n = 4 and a shaft: 5 base, 8 shaft, 8 ring and 8 cone points make 29, with 24
    // triangles. Any change to the parts above has to be carried over here, or the arrow is
    // refused.
    const long expectedPoints = hasShaft ? 7L * n + 1 : 5L * n + 1, expectedTriangles = hasShaft ? 6L * n : 4L * n;
    if (static_cast<long>(s.points.size()) != expectedPoints ||
        static_cast<long>(s.triangles.size() / 3) != expectedTriangles) {
        VQMessageCenter::addMessage("Internal error in Surface3D->createArrow");
        return nullptr;
    }
    // The frame whose z axis runs from F towards E.
    const double ux = fx / dist, uy = fy / dist, uz = fz / dist, h2 = std::sqrt(ux * ux + uy * uy);
    double X[3], Y[3];
    // h2 is the sine of the angle between the arrow and the z axis. This frame divides by it, so
    // it is used only when the arrow is clearly tilted.
    if (h2 > 0.25) {
        X[0] = ux * uz / h2, X[1] = uy * uz / h2, X[2] = -h2;
        Y[0] = -uy / h2, Y[1] = ux / h2, Y[2] = 0;
    } else {
        // Near the z axis g is at least about 0.97, so dividing by it is harmless. For u = (0, 0,
        // 1) this gives X = (−1, 0, 0) and Y = (0, −1, 0). Both branches form a right-handed
        // frame, which keeps the triangles facing outwards.
        const double g = std::sqrt(uy * uy + uz * uz);
        X[0] = -g, X[1] = ux * uy / g, X[2] = ux * uz / g;
        Y[0] = 0, Y[1] = -uz / g, Y[2] = uy / g;
    }
    // The columns are X, Y and the direction u, followed by the shift to F.
    const Transform3D placement = CreateTransform3D(X[0], Y[0], ux, F.x, X[1], Y[1], uy, F.y, X[2], Y[2], uz, F.z);
    return createWithObject(Transform(s.build(), placement));
}

Ptr VQContainerSurface3D::combineFirstSecond(const Ptr& first, const Ptr& second) {
    // With one side missing the other container itself is returned, not a copy; with both missing
    // the result is null.
    if (!first) return second;
    if (!second) return first;
    return createWithObject(Combine(*first->surface_, *second->surface_));
}

Ptr VQContainerSurface3D::invert() {
    // An empty surface has nothing to turn round, so the caller gets this same container back
    // rather than a new one.
    if (isEmpty()) return std::static_pointer_cast<VQContainerSurface3D>(shared_from_this());
    return createWithObject(Invert(*surface_));
}

Ptr VQContainerSurface3D::transform3D(const std::shared_ptr<VQContainerTransform3D>& transform) const {
    return transform ? createWithObject(Transform(*surface_, transform->transform3D())) : nullptr;
}

Ptr VQContainerSurface3D::scaleWith3D(const std::shared_ptr<VQContainerShiftScale3D>& map) const {
    if (!map) return nullptr;
    return createWithObject(ScaleAndShift(*surface_, map->point3d(), map->scaleX(), map->scaleY(), map->scaleZ()));
}

Ptr VQContainerSurface3D::cropWith3D(const std::shared_ptr<VQContainerRegion3D>& region) const {
    return region ? createWithObject(Crop(*surface_, region->box())) : nullptr;
}

std::shared_ptr<VQContainerPath3D> VQContainerSurface3D::intersectionWithPlaneThroughWithNormal(_Point3D point,
                                                                                               _Vector3D normal) const {
    return VQContainerPath3D::createPathFromObject(PlaneIntersection(*surface_, point, normal));
}

std::shared_ptr<VQContainerPath2D> VQContainerSurface3D::intersectionWithCoordinatePlaneAt(int axis, double value) const {
    return VQContainerPath2D::createPathFromObject(CoordinatePlaneIntersection(*surface_, axis, value));
}
