/*
 * Builds the camera state for one render and converts points between the scene and the view.
 * Perspective and orthographic makers alike set a view matrix first and then call project, which
 * puts the projection in front of it; the resulting transform_ is what the point conversions read.
 * transformPoint applies it, while inverseTransform and the plane intersections invert it afresh
 * on each call. The plane intersections also divide by the view's width and height, so they need
 * an object that came from one of the makers.
 */
#include "shared/VQGL/VQGLDrawingInformation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The eight corner depths of the box along the viewing direction.
void cornerDepths(const VQBoundingBox3D& box, _Point3D camera, _Vector3D dir, float& tMin, float& tMax) {
    // Depths are signed distances in scene units, since dir has length 1; a corner behind the
    // camera gives a negative one. With the camera at z = 10 looking along (0, 0, -1), a box from
    // z = -2 to 2 gives depths from 8 to 12.
    const double xs[2] = {box.xmin, box.xmax}, ys[2] = {box.ymin, box.ymax}, zs[2] = {box.zmin, box.zmax};
    bool first = true;
    for (double x : xs)
        for (double y : ys)
            for (double z : zs) {
                const auto t = static_cast<float>((x - camera.x) * dir.x + (y - camera.y) * dir.y +
                                                  (z - camera.z) * dir.z);
                // The first corner sets both limits, so whatever the caller left in tMin and tMax
                // has no influence.
                tMin = first ? t : std::min(tMin, t);
                tMax = first ? t : std::max(tMax, t);
                first = false;
            }
}

}  // namespace

// Fills in what does not depend on the clipping distances. Near, far and transform_ are still
// unset on return, so a caller has to set the distances and call project before handing the result
// out.
VQGLDrawingInformation VQGLDrawingInformation::perspective(_Point3D camera, _Point3D center, double fieldOfView,
                                                           double width, double height) {
    VQGLDrawingInformation info;
    const _Vector3D d{center.x - camera.x, center.y - camera.y, center.z - camera.z};
    const double distance = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    // With the camera on the centre there is no direction; the zero vector is kept, which avoids a
    // division by zero.
    info.dir_ = distance == 0 ? d
                              : _Vector3D{static_cast<float>(d.x / distance), static_cast<float>(d.y / distance),
                                          static_cast<float>(d.z / distance)};
    info.c_ = camera;
    info.fieldOfView_ = static_cast<float>(fieldOfView);
    info.width_ = static_cast<float>(width);
    info.height_ = static_cast<float>(height);
    // Half the opening angle as a fraction of pi. For 60 degrees this is 1/6, so the cosine below
    // is that of 30 degrees, about 0.866, and a camera 10 units from the centre gets a length
    // scale of about 8.66.
    const float halfAngleTurns = info.fieldOfView_ / 360.0f;
    info.lengthScale_ = static_cast<float>(std::cos(halfAngleTurns * std::numbers::pi) * distance);
    // Up is the scene's z axis. A camera straight above or below the centre
    // looks along it, which leaves no sideways direction and a matrix of NaN
    // that draws nothing; y serves as up there, so x stays to the right.
    const bool alongZ = std::fabs(info.dir_.x) < 1e-6f && std::fabs(info.dir_.y) < 1e-6f;
    info.cameraTransformation_ = matrix_look_at_right_hand(camera.x, camera.y, camera.z, center.x, center.y,
                                                           center.z, 0, alongZ ? 1 : 0, alongZ ? 0 : 1);
    return info;
}

// The view matrix must be set before this call. Points stand as column vectors to the right of the
// product, so the view acts first and the projection second; the factors cannot be swapped.
void VQGLDrawingInformation::project(const QXMatrix4f& projection) {
    transform_ = projection * cameraTransformation_;
}

VQGLDrawingInformation VQGLDrawingInformation::cameraAt(_Point3D camera, _Point3D center, double nearClip,
                                                        double farClip, double fieldOfView, double width,
                                                        double height) {
    VQGLDrawingInformation info = perspective(camera, center, fieldOfView, width, height);
    info.near_ = static_cast<float>(nearClip);
    info.far_ = static_cast<float>(farClip);
    // The angle goes in as radians. The distances are read back from the object after narrowing to
    // float, so nearClip and farClip report exactly what the matrix was made with.
    info.project(matrix_perspective_right_hand(static_cast<float>(fieldOfView / 180 * std::numbers::pi),
                                               static_cast<float>(width / height), info.near_, info.far_));
    return info;
}

VQGLDrawingInformation VQGLDrawingInformation::cameraAt(_Point3D camera, _Point3D center, double fieldOfView,
                                                        VQGLSceneMeasures* graphic, _Point2D frame) {
    VQGLDrawingInformation info = perspective(camera, center, fieldOfView, frame.x, frame.y);
    // Without a scene the box shrinks to the origin, and the distances are fitted around the depth
    // of that one point.
    const VQBoundingBox3D box = graphic ? graphic->boundingBox() : VQBoundingBox3D{0, 0, 0, 0, 0, 0, false, false};
    float tMin = 0, tMax = 0;
    cornerDepths(box, camera, info.dir_, tMin, tMax);
    // Near is half the closest depth, but at least 3 % of the farthest, because a tiny near
    // distance costs depth precision. Depths 8 to 12 give near 4 and far 12 + 0.25 * 8 = 14.
    // Depths -5 to 10, with the camera inside the box, give near 0.3 and far about 12.4.
    float nearZ = 0.5f * tMin;
    if (0.03f * tMax >= nearZ) nearZ = 0.03f * tMax;
    float farZ = tMax + 0.25f * std::fabs(tMax - nearZ);
    // A box wholly behind the camera (or around it) leaves no positive near
    // distance; a projection needs one, so keep a small one in front and a
    // far plane beyond it. Nothing of the box is then visible, as it should.
    if (!(nearZ > 0)) nearZ = 0.001f * std::max(1.0f, std::fabs(tMin));
    // For depths -12 to -8 the fitted values are -0.24 and about -6.06; they become 0.012 and 12.
    // Both tests are written as negations so that a NaN is replaced too.
    if (!(farZ > nearZ)) farZ = nearZ * 1000;
    info.near_ = nearZ;
    info.far_ = farZ;
    info.project(matrix_perspective_right_hand(static_cast<float>(fieldOfView / 180 * std::numbers::pi),
                                               static_cast<float>(frame.x / frame.y), nearZ, farZ));
    info.referenceSize_ = graphic && graphic->referenceSizeSpecified() ? graphic->referenceSize() : frame;
    return info;
}

// dir has to be the unit vector from camera to center, since it is stored as given and not
// derived. Field of view, length scale and reference size keep their zero defaults.
VQGLDrawingInformation VQGLDrawingInformation::orthographic(_Point3D camera, _Point3D center, _Vector3D dir,
                                                            _Vector3D up, float halfWidth, float halfHeight,
                                                            float depth, double width, double height) {
    VQGLDrawingInformation info;
    info.orthographic_ = true;
    info.width_ = static_cast<float>(width);
    info.height_ = static_cast<float>(height);
    info.c_ = camera;
    info.dir_ = dir;
    // The camera stands one box depth from the centre, so the box's faces lie at 0.5 and 1.5
    // depths. A box from z = 0 to 4 puts the camera at z = 6; near 2 then reaches z = 4 and far 6
    // reaches z = 0.
    info.near_ = 0.5f * depth;
    info.far_ = 1.5f * depth;
    info.cameraTransformation_ =
        matrix_look_at_right_hand(camera.x, camera.y, camera.z, center.x, center.y, center.z, up.x, up.y, up.z);
    info.project(matrix_ortho_right_hand(-halfWidth, halfWidth, -halfHeight, halfHeight, info.near_, info.far_));
    return info;
}

namespace {
// Centre and full extents of a box, narrowed to float; the callers halve the extents for the
// projection.
struct BoxMeasures {
    float cx, cy, cz, dx, dy, dz;
};
BoxMeasures measure(const VQBoundingBox3D& b) {
    return {static_cast<float>((b.xmin + b.xmax) / 2), static_cast<float>((b.ymin + b.ymax) / 2),
            static_cast<float>((b.zmin + b.zmax) / 2), static_cast<float>(b.xmax - b.xmin),
            static_cast<float>(b.ymax - b.ymin), static_cast<float>(b.zmax - b.zmin)};
}
}  // namespace

VQGLDrawingInformation VQGLDrawingInformation::orthographicPositiveZ(const VQBoundingBox3D& box, double width,
                                                                     double height) {
    const BoxMeasures m = measure(box);
    // Seen from above, with x to the right and y up. The half sizes come from the box alone, so a
    // view of another aspect stretches the picture.
    return orthographic({m.cx, m.cy, m.cz + m.dz}, {m.cx, m.cy, m.cz}, {0, 0, -1}, {0, 1, 0}, m.dx / 2, m.dy / 2,
                        m.dz, width, height);
}

VQGLDrawingInformation VQGLDrawingInformation::orthographicPositiveY(const VQBoundingBox3D& box, double width,
                                                                     double height) {
    const BoxMeasures m = measure(box);
    // Seen from the low y side, with x to the right and z up.
    return orthographic({m.cx, m.cy - m.dy, m.cz}, {m.cx, m.cy, m.cz}, {0, 1, 0}, {0, 0, 1}, m.dx / 2, m.dz / 2,
                        m.dy, width, height);
}

VQGLDrawingInformation VQGLDrawingInformation::orthographicPositiveX(const VQBoundingBox3D& box, double width,
                                                                     double height) {
    const BoxMeasures m = measure(box);
    // Seen from the high x side, with y to the right and z up.
    return orthographic({m.cx + m.dx, m.cy, m.cz}, {m.cx, m.cy, m.cz}, {-1, 0, 0}, {0, 0, 1}, m.dy / 2, m.dz / 2,
                        m.dx, width, height);
}

void VQGLDrawingInformation::setDefaultColor(const std::optional<VQColor>& color) {
    if (!color) {
        defaultColor_.reset();
        return;
    }
    double r = 0, g = 0, b = 0, a = 1;
    color->getColorComponents(r, g, b, a);
    defaultColor_ = VQColor::calibratedRGB(r, g, b, a);
}

// A label stored with setFontLabel has no effect on the result.
int32_t VQGLDrawingInformation::fontLabel() const {
    VQMessageCenter::addMessage("Removed for 64 bit.  Should not be used");
    return 0;
}

namespace {
// The perspective divide, needed after the inverse as well as after the transform. A point level
// with the camera has w = 0 in perspective and gives non-finite coordinates.
_Point3D divided(const QXVector4f& v) { return {v.x / v.w, v.y / v.w, v.z / v.w}; }
}  // namespace

_Point3D VQGLDrawingInformation::transformPoint(_Point3D p) const {
    return divided(transform_ * QXVector4f{p.x, p.y, p.z, 1});
}

_Point3D VQGLDrawingInformation::inverseTransform(_Point3D p) const {
    return divided(matrix_inverse(transform_) * QXVector4f{p.x, p.y, p.z, 1});
}

_Point3D VQGLDrawingInformation::intersectPlane(int axis, double value, _Point2D viewPoint) const {
    // Maps the view point to -1..1: x = 600 in a view 800 wide becomes 0.5.
    const auto nx = static_cast<float>(2 * viewPoint.x / width_ - 1);
    const auto ny = static_cast<float>(2 * viewPoint.y / height_ - 1);
    const QXMatrix4f inverse = matrix_inverse(transform_);
    // The same view point taken back at depth 0 and depth 1 gives two scene points, one on the
    // near and one on the far clipping plane, which fix the line of sight.
    const _Point3D r = divided(inverse * QXVector4f{nx, ny, 0, 1});
    const _Point3D u = divided(inverse * QXVector4f{nx, ny, 1, 1});
    const float rs[3] = {r.x, r.y, r.z}, us[3] = {u.x, u.y, u.z};
    // The fraction of the way from the near to the far point. With z = 9 and z = -1 and the plane
    // at z = 4, s is 0.5. It is not limited to 0..1, so a meeting point outside the clipping range
    // is returned as well.
    const double s = (value - rs[axis]) / static_cast<float>(us[axis] - rs[axis]);
    return {static_cast<float>((1 - s) * r.x + s * u.x), static_cast<float>((1 - s) * r.y + s * u.y),
            static_cast<float>((1 - s) * r.z + s * u.z)};
}

_Point3D VQGLDrawingInformation::findIntersectionWithXPlane(double value, _Point2D viewPoint) const {
    return intersectPlane(0, value, viewPoint);
}

_Point3D VQGLDrawingInformation::findIntersectionWithYPlane(double value, _Point2D viewPoint) const {
    return intersectPlane(1, value, viewPoint);
}

_Point3D VQGLDrawingInformation::findIntersectionWithZPlane(double value, _Point2D viewPoint) const {
    return intersectPlane(2, value, viewPoint);
}

void VQGLDrawingInformation::addAnchoredGraphic(std::shared_ptr<VQDrawingBasic> graphic) {
    if (!graphic) return;
    if (anchoredGraphics_.empty()) anchoredGraphics_.reserve(20);
    anchoredGraphics_.push_back(std::move(graphic));
}

void VQGLDrawingInformation::set2DObjects(std::shared_ptr<VQDrawingGroup> group) {
    // An empty group also drops the one set before, so a reader needs only a null test.
    if (group && !group->isEmpty())
        twoDimensionalObjects_ = std::move(group);
    else
        twoDimensionalObjects_.reset();
}
