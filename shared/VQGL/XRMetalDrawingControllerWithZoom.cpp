#include "shared/VQGL/XRMetalDrawingControllerWithZoom.h"

#include <algorithm>


using platform::PropertyList;

void XRMetalDrawingControllerWithZoom::setDrawingViewSecond(XRMetalDrawingView* view) {
    if (!view || drawingViewSecond()) return;
    if (zoomFraction_ == 0) {
        zoomPopupCenter_ = {0.5f, 0.4f, 0.7f};
        zoomFraction_ = 0.3;
    }
    XRMetalDrawingControllerWithObject::setDrawingViewSecond(view);
    redrawView();
}

void XRMetalDrawingControllerWithZoom::disconnectSecondView() {
    XRMetalDrawingControllerWithObject::disconnectSecondView();
    redrawView();
}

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
    const double e = 0.5 * zoomFraction_ * std::max({X, Y, Z});
    return VQBoundingBox3DCreate(c[0] - e, c[0] + e, c[1] - e, c[1] + e, c[2] - e, c[2] + e);
}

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
        // a reference size.
        frameCamera(*graphic(), bbox(), hor_, ver_, magnify_, view);
        return graphic();
    }
    if (!zoomGraphic_) zoomGraphic_ = graphic()->graphicWithSameObjects();
    const VQBoundingBox3D z = zoomBox();
    frameCamera(*zoomGraphic_, XRBox3D{z.xmin, z.xmax, z.ymin, z.ymax, z.zmin, z.zmax}, zoomHor_, zoomVer_,
                zoomMagnify_, view);
    return zoomGraphic_;
}

void XRMetalDrawingControllerWithZoom::sendCameraChange(platform::GraphicsPoint distance,
                                                        const platform::Event& event, XRMetalDrawingView& view,
                                                        PropertyList& argument) {
    if (distance.x == 0 && distance.y == 0) return;
    if (&view != drawingView()) {
        if (applyDrag(zoomHor_, zoomVer_, zoomMagnify_, distance, event, view)) redrawSecond();
        return;
    }
    if (checkIfZoomChanged(distance, event, view, argument)) return;
    const PropertyList* type = argument.get("Type");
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

_Point3D XRMetalDrawingControllerWithZoom::relativeCoordinate(_Point3D p, const XRBox3D& b) {
    return {static_cast<float>((p.x - b.xmin) / (b.xmax - b.xmin)), static_cast<float>((p.y - b.ymin) / (b.ymax - b.ymin)),
            static_cast<float>((p.z - b.zmin) / (b.zmax - b.zmin))};
}

bool XRMetalDrawingControllerWithZoom::checkIfZoomChanged(platform::GraphicsPoint, const platform::Event&,
                                                          XRMetalDrawingView&, PropertyList&) {
    // Editing the box needs the companion scene that shows it; nothing fills
    // it, so there is nothing a drag could grab.
    return false;
}
