/*
 * Shows one scene in up to two views, with a camera that orbits the scene's box by two angles and
 * a field of view. Drags and magnification change those values and request a redraw; drawFrame
 * then reframes the shared scene for the view at hand and submits it. Each view has its own flags,
 * guarded by lockForRunning_, that let one frame run at a time and merge requests arriving
 * meanwhile into one later frame.
 */
#include "shared/VQGL/XRMetalDrawingControllerWithObject.h"

#include <algorithm>
#include <cmath>

#include "platform/Gpu/GpuDevice.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/VQGL/VQGLShaderLibrary.h"

namespace {
constexpr double kDegrees = M_PI / 180;
}  // namespace

namespace {

// Device, white clear colour, drawing on request, the controller as delegate.
void configure(XRMetalDrawingView& view, XRMetalDrawingViewDelegate* controller) {
    view.setEnableSetNeedsDisplay(true);
    view.setPaused(true);
    view.setDevice(VQGLDefaultDevice());
    view.setClearColor({1, 1, 1, 1});
    view.setDelegate(controller);
}

}  // namespace

void XRMetalDrawingControllerWithObject::setDrawingView(XRMetalDrawingView* view) {
    // The first view stays: later calls are ignored once one is set.
    if (!view || drawingView_) return;
    drawingView_ = view;
    configure(*view, this);
}

void XRMetalDrawingControllerWithObject::setDrawingViewSecond(XRMetalDrawingView* view) {
    // One view cannot take both roles, because drawInMTKView tells them apart by address.
    if (!view || drawingViewSecond_ || view == drawingView_) return;
    drawingViewSecond_ = view;
    configure(*view, this);
}

void XRMetalDrawingControllerWithObject::disconnectSecondView() {
    if (drawingViewSecond_) drawingViewSecond_->setDelegate(nullptr);
    drawingViewSecond_ = nullptr;
    // A frame's completion changes the same flags, so the reset needs the lock.
    std::lock_guard guard(lockForRunning_);
    secondary_ = {};
}

void XRMetalDrawingControllerWithObject::redrawView() {
    if (drawingView_) drawingView_->setNeedsDisplay();
}

void XRMetalDrawingControllerWithObject::redrawSecond() {
    if (drawingViewSecond_) drawingViewSecond_->setNeedsDisplay();
}

void XRMetalDrawingControllerWithObject::redrawViews() {
    redrawView();
    redrawSecond();
}

void XRMetalDrawingControllerWithObject::setGraphic(std::shared_ptr<VQGLGraphic> graphic, const XRBox3D& box) {
    // Compares identity only: passing the held scene with a different box changes nothing, not
    // even the box.
    if (graphic == graphic_) return;
    graphic_ = std::move(graphic);
    bbox_ = box;
    graphicChanged();
    redrawViews();
}

void XRMetalDrawingControllerWithObject::setGraphic(std::shared_ptr<VQGLGraphic> graphic, const VQBoundingBox3D& b) {
    setGraphic(std::move(graphic), XRBox3D{b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax});
}

// Leaves out only the redraw request; graphicChanged() still runs.
void XRMetalDrawingControllerWithObject::setGraphicWithoutNotification(std::shared_ptr<VQGLGraphic> graphic,
                                                                       const VQBoundingBox3D& b) {
    if (graphic == graphic_) return;
    graphic_ = std::move(graphic);
    bbox_ = XRBox3D{b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax};
    graphicChanged();
}

void XRMetalDrawingControllerWithObject::removeGraphic() {
    if (!graphic_) return;
    graphic_.reset();
    graphicChanged();
    redrawViews();
}

void XRMetalDrawingControllerWithObject::forceRedraw() { redrawViews(); }

platform::PropertyList XRMetalDrawingControllerWithObject::propertyList() const {
    return platform::PropertyList::dictionary({{"Magnify", platform::PropertyList::real(magnify_)},
                                               {"Horizontal", platform::PropertyList::real(hor_)},
                                               {"Vertical", platform::PropertyList::real(ver_)}});
}

// A missing key keeps the current value, and no redraw is requested.
void XRMetalDrawingControllerWithObject::fillFromPropertyList(const platform::PropertyList* list) {
    if (!list) return;
    if (const auto* v = list->get("Magnify")) magnify_ = v->asReal();
    if (const auto* v = list->get("Horizontal")) hor_ = v->asReal();
    if (const auto* v = list->get("Vertical")) ver_ = v->asReal();
}

std::shared_ptr<VQGLGraphic> XRMetalDrawingControllerWithObject::createGLGraphicFor(XRMetalDrawingView* view,
                                                                                   _Point2D referenceSize) {
    if (!graphic_) return nullptr;
    // Writes the camera into the shared scene itself, not a copy. Both views use that object, so
    // each frame has to frame it again before drawing.
    frameCamera(*graphic_, bbox_, hor_, ver_, magnify_, view);
    graphic_->setReferenceSize(referenceSize);
    return graphic_;
}

void XRMetalDrawingControllerWithObject::frameCamera(VQGLGraphic& graphic, const XRBox3D& b, double hor, double ver,
                                                     double magnify, XRMetalDrawingView* view) {
    // At 90 degrees the viewing direction would be parallel to the up vector (0, 0, 1) and leave
    // the camera's roll undefined. Drags may store 90; only the camera stops at 89.5.
    const float v = static_cast<float>(std::clamp(ver, -89.5, 89.5) * kDegrees);
    const float h = static_cast<float>(hor * kDegrees);
    // Unit vector from the box's centre to the camera; both angles 0 look from +x.
    const float d[3] = {std::cos(v) * std::cos(h), std::cos(v) * std::sin(h), std::sin(v)};
    const float c[3] = {static_cast<float>((b.xmin + b.xmax) / 2), static_cast<float>((b.ymin + b.ymax) / 2),
                        static_cast<float>((b.zmin + b.zmax) / 2)};
    const double radius = std::sqrt((b.xmax - c[0]) * (b.xmax - c[0]) + (b.ymax - c[1]) * (b.ymax - c[1]) +
                                    (b.zmax - c[2]) * (b.zmax - c[2]));
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Backs off about 5.67 times the half diagonal. A box from -1 to 1 on each axis has radius
    // 1.732, so the camera stands 9.82 from its centre. The distance ignores magnify, which
    // changes only the field of view.
    const float distance = static_cast<float>(radius / std::tan(10 * kDegrees)) / length;
    const float p[3] = {c[0] + distance * d[0], c[1] + distance * d[1], c[2] + distance * d[2]};
    float dmin = INFINITY, dmax = -INFINITY;
    // The bits of k pick the minimum or maximum per axis, giving the eight corners. t is a
    // corner's depth in front of the camera: for the box above seen from +x, dmin is 8.82 and dmax
    // 10.82.
    for (int k = 0; k < 8; ++k) {
        const float corner[3] = {static_cast<float>(k & 1 ? b.xmax : b.xmin), static_cast<float>(k & 2 ? b.ymax : b.ymin),
                                 static_cast<float>(k & 4 ? b.zmax : b.zmin)};
        float t = 0;
        for (int a = 0; a < 3; ++a) t -= (corner[a] - p[a]) * d[a] / length;
        dmin = std::min(dmin, t);
        dmax = std::max(dmax, t);
    }
    // Leaves a margin on both sides of the box: depths 8.82 and 10.82 give a far plane of 11.32
    // and a near plane of 4.10.
    const float farClip = dmax + 0.25f * std::fabs(dmax - dmin);
    float nearClip = 0.5f * (dmin - 0.25f * std::fabs(farClip - dmin));
    // Keeps the near plane at 3 % of the far one or more, since depth precision suffers when the
    // ratio grows.
    if (0.03f * farClip >= nearClip) nearClip = 0.03f * farClip;
    graphic.setDrawingCenter({c[0], c[1], c[2]});
    graphic.setCameraPosition({p[0], p[1], p[2]});
    graphic.setCameraUpDirection({0, 0, 1});
    // A box shrunk to the origin gives 0 for both planes; the scene then keeps its earlier field
    // of view and planes.
    if (nearClip != 0 || farClip != 0) graphic.setCameraFOV(static_cast<float>(magnify), nearClip, farClip);
    graphic.setWidth(view ? static_cast<float>(view->width()) : 0, view ? static_cast<float>(view->height()) : 0);
}

void XRMetalDrawingControllerWithObject::sendCameraChange(platform::GraphicsPoint distance,
                                                          const platform::Event& event, XRMetalDrawingView& view,
                                                          platform::PropertyList&) {
    if (applyDrag(hor_, ver_, magnify_, distance, event, view)) redrawViews();
}

// Changes the caller's values in place and returns whether a redraw is due. Shift zooms, otherwise
// the drag rotates; Option makes either finer.
bool XRMetalDrawingControllerWithObject::applyDrag(double& hor, double& ver, double& magnify,
                                                   platform::GraphicsPoint distance, const platform::Event& event,
                                                   XRMetalDrawingView& view) {
    const float dx = static_cast<float>(distance.x), dy = static_cast<float>(distance.y);
    if (dx == 0 && dy == 0) return false;
    const bool option = event.has(platform::ModifierFlags::kOption);
    if (event.has(platform::ModifierFlags::kShift)) {
        // Towards the centre widens the field of view, away narrows it.
        const platform::GraphicsPoint at = view.convertPointFromView(event.locationInWindow, nullptr);
        const double ax = view.width() / 2 - at.x, ay = view.height() / 2 - at.y;
        const double r2 = ax * ax + ay * ay;
        // Near the centre the direction towards it is unstable and the division by r2 would
        // magnify tiny moves, so such a drag is ignored.
        if (r2 < 20.0 * 20.0) return false;
        // The drag's share of the way to the centre: 10 points inwards from 100 points away gives
        // 0.1, and the field of view grows by exp(0.1), about 1.105.
        double t = (ax * dx + ay * dy) / r2;
        if (option) t *= 0.2;
        magnify = std::min(60.0, std::max(2.0, std::exp(t) * magnify));
        return true;
    }
    double width = view.width() * (option ? 10 : 1);
    // Scales rotation with the field of view, so a zoomed-in scene turns more slowly. At 20
    // degrees the divisor is 1 and a drag across the view turns 360 degrees; at 2 degrees it turns
    // about 37.
    width /= std::sin(magnify * kDegrees) / 0.3420201433256687;
    // The loops below bring the angle back to -180 to 180: 190 becomes -170.
    hor -= 360 * dx / width;
    while (hor < -180) hor += 360;
    while (hor > 180) hor -= 360;
    ver = std::clamp(ver - 360 * dy / width, -90.0, 90.0);
    return true;
}

void XRMetalDrawingControllerWithObject::sendCameraZoomChange(double magnification, const platform::Event& event,
                                                              XRMetalDrawingView&) {
    applyMagnification(magnify_, magnification, event);
    redrawViews();
}

void XRMetalDrawingControllerWithObject::applyMagnification(double& magnify, double magnification,
                                                            const platform::Event& event) {
    // A positive magnification narrows the field of view: 0.1 takes 20 degrees to about 18.1.
    const double t = event.has(platform::ModifierFlags::kOption) ? -0.5 * magnification : -magnification;
    magnify = std::min(60.0, std::max(2.0, std::exp(t) * magnify));
}

void XRMetalDrawingControllerWithObject::drawInMTKView(XRMetalDrawingView& view) {
    if (&view == drawingView_) {
        // Runs without a scene too, so that removing the graphic clears the primary view.
        drawFrame(view, primary_, {view.width(), view.height()});
    } else if (&view == drawingViewSecond_) {
        // The second view shows a scene only while one is held.
        if (graphic_) drawFrame(view, secondary_, {0, 0});
    }
}

void XRMetalDrawingControllerWithObject::needToRedrawPrimary() {
    std::lock_guard guard(lockForRunning_);
    // If a frame is still running, this flag makes frameFinished ask for another.
    primary_.needRedraw = true;
    redrawView();
}

void XRMetalDrawingControllerWithObject::needToRedrawSecondary() {
    std::lock_guard guard(lockForRunning_);
    secondary_.needRedraw = true;
    redrawSecond();
}

void XRMetalDrawingControllerWithObject::drawFrame(XRMetalDrawingView& view, FrameFlags& flags,
                                                   _Point2D referenceSize) {
    {
        std::lock_guard guard(lockForRunning_);
        // The running frame is not interrupted: the request is only noted, and frameFinished
        // issues it again.
        if (flags.computing) {
            flags.needRedraw = true;
            return;
        }
        flags.computing = true;
        flags.needRedraw = false;
    }
    // Called outside the lock and before the camera is framed, so changes the delegate makes to
    // the scene can enter this frame.
    if (drawingDelegate_) drawingDelegate_->aboutToRedraw(view);
    std::shared_ptr<VQGLGraphic> scene = createGLGraphicFor(&view, referenceSize);
    if (!scene) scene = std::make_shared<VQGLGraphic>();
    // The background laid over white.
    const VQGLRGBA bg = scene->backgroundColor() ? XRConvertToRGB(scene->backgroundColor()) : VQGLRGBA{1, 1, 1, 1};
    // Black with alpha 0.25 becomes 0.75 grey; the result is opaque.
    const std::array<float, 4> clear{bg[0] * bg[3] + 1 - bg[3], bg[1] * bg[3] + 1 - bg[3], bg[2] * bg[3] + 1 - bg[3], 1};
    view.setClearColor(clear);
    platform::GpuRenderPassDescriptor* pass = view.currentRenderPassDescriptor();
    if (!pass || !view.device()) {
        std::lock_guard guard(lockForRunning_);
        // No completion handler is registered on this path, so the mark must be cleared here or
        // later frames would all be turned away.
        flags.computing = false;
        return;
    }
    pass->colorLoadAction = platform::GpuLoadAction::Clear;
    VQGLDrawingInformation information = VQGLDrawingInformation::cameraAt(
        scene->cameraPosition(), scene->drawingCenter(), scene->fieldOfView(), scene.get(),
        {view.width(), view.height()});
    information.setPixelsPerPoint(static_cast<float>(view.backingScaleFactor()));
    const std::shared_ptr<platform::GpuDevice> device = view.device();
    // Each device is kept once, for the destructor to wait on.
    if (std::find(devicesUsed_.begin(), devicesUsed_.end(), device) == devicesUsed_.end())
        devicesUsed_.push_back(device);
    scene->renderForDevice(*device, {platform::GpuCompare::Less, true}, *pass, information);
    view.presentDrawable();
    const bool primary = &flags == &primary_;
    // The handler holds a bare this and a reference to a member's flags, so the controller must
    // outlive the frame; the destructor's wait serves that.
    device->addCompletedHandler([this, &flags, primary] { frameFinished(flags, primary); });
    // Transparent triangles are sorted for this frame's camera: the frame
    // ends before the next one may sort them again.
    if (scene->containsTransparency()) device->waitUntilCompleted();
}

XRMetalDrawingControllerWithObject::~XRMetalDrawingControllerWithObject() {
    for (const auto& device : devicesUsed_) device->waitUntilCompleted();
}

void XRMetalDrawingControllerWithObject::frameFinished(FrameFlags& flags, bool primary) {
    std::lock_guard guard(lockForRunning_);
    flags.computing = false;
    if (!flags.needRedraw) return;
    flags.needRedraw = false;
    // Deferred to the main run loop because needToRedrawPrimary and needToRedrawSecondary take the
    // lock held here. The controller may be gone when the task runs, so the weak token is checked
    // before any member is touched.
    platform::RunLoop::main().perform([this, primary, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.lock()) return;
        if (primary)
            needToRedrawPrimary();
        else
            needToRedrawSecondary();
    });
}
