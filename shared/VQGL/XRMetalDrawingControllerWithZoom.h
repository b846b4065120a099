#pragma once
// A scene view controller whose second view is a zoom view: a cube-shaped
// part of the scene's box, the zoom box, seen from a camera of its own. The
// first view shows the whole scene as the plain controller does, and while
// the zoom view is connected the zoom box in it too, which a drag on it
// moves and a Shift-drag makes larger or smaller; the two cameras turn
// independently.
#include "shared/VQGL/XRMetalDrawingControllerWithObject.h"

class VQGLDrawingInformation;

class XRMetalDrawingControllerWithZoom : public XRMetalDrawingControllerWithObject {
public:
    XRMetalDrawingControllerWithZoom() = default;

    // Connects the zoom view once; a zoom box not set yet gets its default
    // (centre (0.5, 0.4, 0.7) of the box, a fraction of 0.3).
    void setDrawingViewSecond(XRMetalDrawingView* view) override;
    void disconnectSecondView() override;

    _Point3D zoomPopupCenter() const { return zoomPopupCenter_; }
    double zoomFraction() const { return zoomFraction_; }
    double zoomSize() const { return zoomSize_; }
    double zoomMagnify() const { return zoomMagnify_; }
    double zoomHorizontal() const { return zoomHor_; }
    double zoomVertical() const { return zoomVer_; }
    // The zoom box inside the scene's box: its centre at the relative
    // position, half its edge half the fraction of the largest extent.
    VQBoundingBox3D zoomBox() const;
    // The scene the zoom view shows: a copy sharing the held scene's objects,
    // made on the first zoom frame after a scene change.
    const std::shared_ptr<VQGLGraphic>& zoomGraphic() const { return zoomGraphic_; }

    // The plain controller's keys and the zoom camera and box.
    platform::PropertyList propertyList() const override;
    void fillFromPropertyList(const platform::PropertyList* list) override;
    // The first view: the whole box; the zoom view: the zoom box on the copy.
    std::shared_ptr<VQGLGraphic> createGLGraphicFor(XRMetalDrawingView* view, _Point2D referenceSize) override;

    void sendCameraChange(platform::GraphicsPoint distance, const platform::Event& event, XRMetalDrawingView& view,
                          platform::PropertyList& argument) override;
    void sendCameraZoomChange(double magnification, const platform::Event& event, XRMetalDrawingView& view) override;

    // ((x - xmin) / (xmax - xmin), ...) of the point within the box.
    static _Point3D relativeCoordinate(_Point3D point, const XRBox3D& box);
    // Whether a drag in the first view edits the zoom box (only while the
    // zoom view is connected): Shift resizes it, a drag starting on its
    // shadow on a face of the scene's box that faces the camera moves it
    // across that face; the drag's "Type" keeps what the drag does.
    bool checkIfZoomChanged(platform::GraphicsPoint distance, const platform::Event& event, XRMetalDrawingView& view,
                            platform::PropertyList& argument);
    // The scene the first view shows while the zoom view is connected: a
    // copy sharing the held scene's objects, with the zoom box's edges.
    const std::shared_ptr<VQGLGraphic>& graphicWithBox() const { return graphicWithBox_; }

private:
    void graphicChanged() override;
    // The copy with the box as it stands (made again when the box moved).
    VQGLGraphic& sceneWithBox();
    bool moveAcrossFace(int axis, const VQGLDrawingInformation& information, _Point3D camera, _Point2D from,
                        _Point2D to, platform::PropertyList& argument);

    std::shared_ptr<VQGLGraphic> graphicWithBox_, zoomGraphic_;
    VQBoundingBox3D boxShown_{};
    _Point3D zoomPopupCenter_{0, 0, 0};
    double zoomFraction_ = 0, zoomSize_ = 0;
    double zoomMagnify_ = 20, zoomHor_ = 44, zoomVer_ = 11;
};
