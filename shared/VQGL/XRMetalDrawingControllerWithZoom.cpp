/*
 * Gives a scene a second, independent camera on a cube-shaped part of it, and lets drags in the
 * first view move or resize that cube. The cube is kept as a relative centre and a fraction, and
 * zoomBox turns these into scene coordinates for drawing, hit testing and framing alike. Each view
 * draws its own lazily made copy of the held scene, because framing writes the camera into the
 * scene it is given. A drag step changes the stored values and asks for a redraw, and the next
 * frame rebuilds whatever no longer matches them. The "Type" entry in the drag's argument carries
 * the choice made at one step to the later ones.
 */
#include "shared/VQGL/XRMetalDrawingControllerWithZoom.h"

#include <algorithm>
#include <cmath>

#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQMetalCylinderCollection.h"

using platform::PropertyList;

void XRMetalDrawingControllerWithZoom::setDrawingViewSecond(XRMetalDrawingView* view) {
    // The guard comes before the defaults, so a refused call leaves the zoom box as it was.
    if (!view || drawingViewSecond()) return;
    // A fraction of 0 means that no box has been set. One restored earlier by fillFromPropertyList
    // is not 0 and survives.
    if (zoomFraction_ == 0) {
        zoomPopupCenter_ = {0.5f, 0.4f, 0.7f};
        zoomFraction_ = 0.3;
    }
    XRMetalDrawingControllerWithObject::setDrawingViewSecond(view);
    // The first view must change from the held scene to the copy that carries the box's edges.
    redrawView();
}

void XRMetalDrawingControllerWithZoom::disconnectSecondView() {
    XRMetalDrawingControllerWithObject::disconnectSecondView();
    redrawView();
}

// Both copies share the objects of the scene that was held before. sceneWithBox compares only
// boxes, and the zoom copy is made only when absent, so without this reset the views would go on
// showing the old scene.
void XRMetalDrawingControllerWithZoom::graphicChanged() {
    graphicWithBox_.reset();
    zoomGraphic_.reset();
}

VQBoundingBox3D XRMetalDrawingControllerWithZoom::zoomBox() const {
    const XRBox3D& b = bbox();
    const float X = static_cast<float>(b.xmax - b.xmin), Y = static_cast<float>(b.ymax - b.ymin),
                Z = static_cast<float>(b.zmax - b.zmin);
    const float c[3] = {static_cast<float>(b.xmin) + X * zoomPopupCenter_.x,
                        static_cast<float>(b.ymin) + Y * zoomPopupCenter_.y,
                        static_cast<float>(b.zmin) + Z * zoomPopupCenter_.z};
    // Half the edge, taken from the largest extent so that the box is a cube even in a flat scene.
    // With a scene of 10 x 20 x 40 from the origin and the defaults, the centre is (5, 8, 28) and
    // e is 0.5 * 0.3 * 40 = 6. The x range is then -1 to 11, so the cube may reach outside the
    // scene's box.
    const double e = 0.5 * zoomFraction_ * std::max({X, Y, Z});
    return VQBoundingBox3DCreate(c[0] - e, c[0] + e, c[1] - e, c[1] + e, c[2] - e, c[2] + e);
}

// The keys written here must match those read in fillFromPropertyList, or a value is lost when the
// list is read back.
PropertyList XRMetalDrawingControllerWithZoom::propertyList() const {
    PropertyList list = XRMetalDrawingControllerWithObject::propertyList();
    list.set("Magnify Zoom", PropertyList::real(zoomMagnify_));
    list.set("Horizontal Zoom", PropertyList::real(zoomHor_));
    list.set("Vertical Zoom", PropertyList::real(zoomVer_));
    list.set("ZoomCenter.x", PropertyList::real(zoomPopupCenter_.x));
    list.set("ZoomCenter.y", PropertyList::real(zoomPopupCenter_.y));
    list.set("ZoomCenter.z", PropertyList::real(zoomPopupCenter_.z));
    list.set("ZoomFraction", PropertyList::real(zoomFraction_));
    list.set("ZoomSize", PropertyList::real(zoomSize_));
    return list;
}

void XRMetalDrawingControllerWithZoom::fillFromPropertyList(const PropertyList* list) {
    if (!list) return;
    XRMetalDrawingControllerWithObject::fillFromPropertyList(list);
    // An absent key leaves its value alone, so a list holding only the plain controller's keys
    // keeps the current zoom settings.
    auto take = [&](const char* key, double& into) {
        if (const auto* v = list->get(key)) into = v->asReal();
    };
    auto takeFloat = [&](const char* key, float& into) {
        if (const auto* v = list->get(key)) into = static_cast<float>(v->asReal());
    };
    take("Magnify Zoom", zoomMagnify_);
    take("Horizontal Zoom", zoomHor_);
    take("Vertical Zoom", zoomVer_);
    takeFloat("ZoomCenter.x", zoomPopupCenter_.x);
    takeFloat("ZoomCenter.y", zoomPopupCenter_.y);
    takeFloat("ZoomCenter.z", zoomPopupCenter_.z);
    take("ZoomFraction", zoomFraction_);
    take("ZoomSize", zoomSize_);
}

std::shared_ptr<VQGLGraphic> XRMetalDrawingControllerWithZoom::createGLGraphicFor(XRMetalDrawingView* view,
                                                                                 _Point2D referenceSize) {
    if (!graphic()) return nullptr;
    if (view == drawingView()) {
        // The first view is framed as the plain controller frames it, without
        // a reference size; while the zoom view shows, with the zoom box.
        if (!drawingViewSecond()) {
            // The camera is framed again at each call, so changed angles or a new view size take
            // effect without making a new copy.
            frameCamera(*graphic(), bbox(), hor_, ver_, magnify_, view);
            return graphic();
        }
        frameCamera(sceneWithBox(), bbox(), hor_, ver_, magnify_, view);
        return graphicWithBox_;
    }
    // A copy of its own keeps the zoom camera from overwriting the first view's. Any view other
    // than the first is treated as the zoom view.
    if (!zoomGraphic_) zoomGraphic_ = graphic()->graphicWithSameObjects();
    const VQBoundingBox3D z = zoomBox();
    frameCamera(*zoomGraphic_, XRBox3D{z.xmin, z.xmax, z.ymin, z.ymax, z.zmin, z.zmax}, zoomHor_, zoomVer_,
                zoomMagnify_, view);
    return zoomGraphic_;
}

namespace {

// The twelve edges of the box as thin orange cylinders, thick enough to be
// seen at any field of view.
std::shared_ptr<VQGLDrawObject> edgesOf(const VQBoundingBox3D& b, double largestExtent) {
    const float x[2] = {float(b.xmin), float(b.xmax)}, y[2] = {float(b.ymin), float(b.ymax)},
                z[2] = {float(b.zmin), float(b.zmax)};
    // One column of three floats for each edge: starts in one array, ends in the other, with the
    // same index n.
    auto starts = VQFloatArrayContainer::createArrayOfSizeMN(3, 12), ends = VQFloatArrayContainer::createArrayOfSizeMN(3, 12);
    float* s = starts->mutableFloatPointer();
    float* e = ends->mutableFloatPointer();
    int n = 0;
    auto edge = [&](float x0, float y0, float z0, float x1, float y1, float z1) {
        s[3 * n] = x0, s[3 * n + 1] = y0, s[3 * n + 2] = z0;
        e[3 * n] = x1, e[3 * n + 1] = y1, e[3 * n + 2] = z1;
        ++n;
    };
    // Each pass adds one edge parallel to each axis, and i and j pick the corner it runs through:
    // 2 * 2 * 3 = 12.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            edge(x[0], y[i], z[j], x[1], y[i], z[j]);
            edge(x[i], y[0], z[j], x[i], y[1], z[j]);
            edge(x[i], y[j], z[0], x[i], y[j], z[1]);
        }
    // The radius follows the scene's extent and not the zoom box's, so resizing the box leaves the
    // line width alone: an extent of 40 gives 0.16. The lower bound keeps it positive when the
    // extent is 0.
    const double radius = std::max(0.004 * largestExtent, 1e-6);
    return VQMetalCylinderCollection::create(starts, ends, radius, VQColor::rgb(1, 0.45, 0), 8);
}

// Exact comparison is enough, since zoomBox gives equal results for unchanged inputs, and even a
// tiny move has to be drawn.
bool sameBox(const VQBoundingBox3D& a, const VQBoundingBox3D& b) {
    return a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax && a.zmin == b.zmin &&
           a.zmax == b.zmax;
}

}  // namespace

// Needs a held scene, which both callers check first. A changed box gets a fresh copy instead of
// another object in the old one, where the earlier edges would remain.
VQGLGraphic& XRMetalDrawingControllerWithZoom::sceneWithBox() {
    const VQBoundingBox3D box = zoomBox();
    if (!graphicWithBox_ || !sameBox(box, boxShown_)) {
        graphicWithBox_ = graphic()->graphicWithSameObjects();
        const XRBox3D& b = bbox();
        if (auto edges = edgesOf(box, std::max({b.xmax - b.xmin, b.ymax - b.ymin, b.zmax - b.zmin})))
            graphicWithBox_->addDrawingObject(edges);
        boxShown_ = box;
    }
    return *graphicWithBox_;
}

void XRMetalDrawingControllerWithZoom::sendCameraChange(platform::GraphicsPoint distance,
                                                        const platform::Event& event, XRMetalDrawingView& view,
                                                        PropertyList& argument) {
    // A step without movement returns before "Type" is set, so it can't decide what the drag does.
    if (distance.x == 0 && distance.y == 0) return;
    if (&view != drawingView()) {
        if (applyDrag(zoomHor_, zoomVer_, zoomMagnify_, distance, event, view)) redrawSecond();
        return;
    }
    // Editing the zoom box comes first. Only a step it declines can turn the camera.
    if (checkIfZoomChanged(distance, event, view, argument)) return;
    const PropertyList* type = argument.get("Type");
    // From here on the drag is a rotation, even if the pointer later crosses the zoom box's
    // shadow. A drag that began as a box move stops here when it leaves the shadow, instead of
    // suddenly turning the camera.
    if (!type) argument.set("Type", PropertyList::string("Rotate Camera"));
    else if (!type->isString() || type->asString() != "Rotate Camera") return;
    if (applyDrag(hor_, ver_, magnify_, distance, event, view)) redrawView();
}

void XRMetalDrawingControllerWithZoom::sendCameraZoomChange(double magnification, const platform::Event& event,
                                                            XRMetalDrawingView& view) {
    if (&view == drawingView()) {
        applyMagnification(magnify_, magnification, event);
        redrawView();
        return;
    }
    applyMagnification(zoomMagnify_, magnification, event);
    redrawSecond();
}

// In a range from 0 to 40, 28 becomes 0.7. Points outside the box give values below 0 or above 1,
// and an extent of 0 gives a result that isn't finite, which moveAcrossFace filters out.
_Point3D XRMetalDrawingControllerWithZoom::relativeCoordinate(_Point3D p, const XRBox3D& b) {
    return {static_cast<float>((p.x - b.xmin) / (b.xmax - b.xmin)), static_cast<float>((p.y - b.ymin) / (b.ymax - b.ymin)),
            static_cast<float>((p.z - b.zmin) / (b.zmax - b.zmin))};
}

bool XRMetalDrawingControllerWithZoom::checkIfZoomChanged(platform::GraphicsPoint distance,
                                                          const platform::Event& event, XRMetalDrawingView& view,
                                                          PropertyList& argument) {
    if (!drawingViewSecond() || !graphic()) return false;
    const PropertyList* type = argument.get("Type");
    if (type && type->isString() && type->asString() == "Rotate Camera") return false;
    // The camera through which the first view shows the box.
    VQGLGraphic& shown = sceneWithBox();
    // Framed from the current values, which may be newer than the last frame, so that the hit test
    // uses the camera they describe.
    frameCamera(shown, bbox(), hor_, ver_, magnify_, &view);
    const VQGLDrawingInformation information = VQGLDrawingInformation::cameraAt(
        shown.cameraPosition(), shown.drawingCenter(), shown.fieldOfView(), &shown, {view.width(), view.height()});
    const platform::GraphicsPoint p = view.convertPointFromView(event.locationInWindow, nullptr);
    // The pointer before and after this step. The shadow is tested at the earlier point, which
    // still lies on it because the box followed the previous step.
    const _Point2D to{p.x, p.y}, from{p.x - distance.x, p.y - distance.y};
    if (!type && event.has(platform::ModifierFlags::kShift)) argument.set("Type", PropertyList::string("Zoom"));
    // Read again, since the line above may just have set it.
    type = argument.get("Type");
    if (type && type->isString() && type->asString() == "Zoom") {
        // The exponential makes equal steps scale by equal factors, and opposite steps cancel
        // unless a limit was hit. From 0.3, a distance.y of 10 gives 0.3 * e^0.2, about 0.37.
        zoomFraction_ = std::min(0.7, std::max(0.02, zoomFraction_ * std::exp(0.02 * distance.y)));
        redrawViews();
        return true;
    }
    // Shadows on different faces can overlap on screen. The first axis that accepts wins and
    // records its plane in "Type", which makes the other axes decline for the rest of the drag.
    for (int axis = 0; axis < 3; ++axis)
        if (moveAcrossFace(axis, information, shown.cameraPosition(), from, to, argument)) return true;
    return false;
}

// The face of the scene's box along the axis that faces the camera: a drag
// that starts on the zoom box's shadow there moves the box's centre across
// it by as much as the pointer moved on the face.
bool XRMetalDrawingControllerWithZoom::moveAcrossFace(int axis, const VQGLDrawingInformation& information,
                                                      _Point3D camera, _Point2D from, _Point2D to,
                                                      PropertyList& argument) {
    static const char* const kPlanes[3] = {"YZ", "XZ", "XY"};
    const XRBox3D& b = bbox();
    const double low[3] = {b.xmin, b.ymin, b.zmin}, high[3] = {b.xmax, b.ymax, b.zmax};
    const double eye[3] = {camera.x, camera.y, camera.z};
    // With x from 0 to 10, a camera at x = -50 selects the plane x = 0 and one at 60 selects x =
    // 10. A camera between the two also gets the high one.
    const double plane = eye[axis] < low[axis] ? low[axis] : high[axis];
    auto hit = [&](_Point2D at) {
        return axis == 0 ? information.findIntersectionWithXPlane(plane, at)
               : axis == 1 ? information.findIntersectionWithYPlane(plane, at)
                           : information.findIntersectionWithZPlane(plane, at);
    };
    const _Point3D start = hit(from), end = hit(to);
    const VQBoundingBox3D z = zoomBox();
    const double centre[3] = {(z.xmin + z.xmax) / 2, (z.ymin + z.ymax) / 2, (z.zmin + z.zmax) / 2};
    // The x extent serves for all axes because the zoom box is a cube.
    const double half = (z.xmax - z.xmin) / 2;
    const double at[3] = {start.x, start.y, start.z};
    // The two axes lying in the face: y and z for axis 0, x and z for 1, x and y for 2.
    const int a = axis == 0 ? 1 : 0, c = axis == 2 ? 1 : 2;
    // Written as a negated "within" test so that a NaN coordinate counts as a miss.
    if (!(std::fabs(at[a] - centre[a]) <= half && std::fabs(at[c] - centre[c]) <= half)) return false;
    if (!argument.get("Type")) argument.set("Type", PropertyList::string(kPlanes[axis]));
    const PropertyList* type = argument.get("Type");
    if (!type->isString() || type->asString() != kPlanes[axis]) return false;
    // The centre is stored relative to the scene's box, so the movement is converted too: 4 units
    // along an extent of 40 add 0.1.
    const _Point3D r0 = relativeCoordinate(start, b), r1 = relativeCoordinate(end, b);
    const float d[3] = {r1.x - r0.x, r1.y - r0.y, r1.z - r0.z};
    float* moved[3] = {&zoomPopupCenter_.x, &zoomPopupCenter_.y, &zoomPopupCenter_.z};
    // The coordinate along the face's normal stays as it is. The finite test keeps a NaN from a
    // flat extent out of the stored centre, and the clamp holds the centre, though not the cube's
    // edges, inside the scene's box.
    for (int k : {a, c})
        if (std::isfinite(d[k])) *moved[k] = std::clamp(*moved[k] + d[k], 0.0f, 1.0f);
    redrawViews();
    return true;
}
