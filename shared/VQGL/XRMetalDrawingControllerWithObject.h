#pragma once
// Connects one scene to its view, and optionally a second view showing it
// from the same camera: frames the camera around the scene's box from three
// values the user controls (field of view, horizontal and vertical angle),
// turns drags and magnify gestures into changes of them, keeps them in a
// small property list, and draws a frame when a view asks, one frame a view
// at a time with at most one more asked for meanwhile.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/VQBoundingBox3D.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/XRMetalDrawingView.h"

struct XRBox3D {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
};

class XRMetalDrawingControllerWithObject : public XRMetalDrawingViewDelegate {
public:
    XRMetalDrawingControllerWithObject() = default;
    // Waits for the frames still on the GPU, whose completions touch it.
    ~XRMetalDrawingControllerWithObject() override;

    // Connects the view once: device, white clear colour, drawing on request.
    void setDrawingView(XRMetalDrawingView* view);
    XRMetalDrawingView* drawingView() const { return drawingView_; }
    // The second view, connected the same way; ignored while one is
    // connected. Without a scene it is not drawn.
    virtual void setDrawingViewSecond(XRMetalDrawingView* view);
    virtual void disconnectSecondView();
    XRMetalDrawingView* drawingViewSecond() const { return drawingViewSecond_; }
    void setDrawingDelegate(XRMetalDrawingDelegate* delegate) { drawingDelegate_ = delegate; }
    XRMetalDrawingDelegate* drawingDelegate() const override { return drawingDelegate_; }

    // A different scene is taken with its box and the view redraws; the
    // scene already held keeps its box.
    void setGraphic(std::shared_ptr<VQGLGraphic> graphic, const XRBox3D& box);
    void setGraphic(std::shared_ptr<VQGLGraphic> graphic, const VQBoundingBox3D& box);
    void setGraphicWithoutNotification(std::shared_ptr<VQGLGraphic> graphic, const VQBoundingBox3D& box);
    void removeGraphic();
    void removeGraphicNoNotification() {
        graphic_.reset();
        graphicChanged();
    }
    const std::shared_ptr<VQGLGraphic>& graphic() const { return graphic_; }
    void forceRedraw();

    double magnify() const { return magnify_; }
    double horizontal() const { return hor_; }
    double vertical() const { return ver_; }
    // "Magnify", "Horizontal", "Vertical".
    virtual platform::PropertyList propertyList() const;
    // Takes the keys present, unchecked; none leaves the values.
    virtual void fillFromPropertyList(const platform::PropertyList* list);

    // Sets the held scene's camera to frame the box for the view; none
    // without a scene.
    virtual std::shared_ptr<VQGLGraphic> createGLGraphicFor(XRMetalDrawingView* view, _Point2D referenceSize);

    void drawInMTKView(XRMetalDrawingView& view) override;
    void sendCameraChange(platform::GraphicsPoint distance, const platform::Event& event, XRMetalDrawingView& view,
                          platform::PropertyList& argument) override;
    void sendCameraZoomChange(double magnification, const platform::Event& event, XRMetalDrawingView& view) override;
    // Asks a view to redraw (what a frame that finished hands back when
    // another was asked for while it drew).
    void needToRedrawPrimary();
    void needToRedrawSecondary();

protected:
    // Whether a view is drawing a frame, and whether another was asked for
    // meanwhile.
    struct FrameFlags {
        bool computing = false, needRedraw = false;
    };
    // The framing rule: the camera on a sphere around the box, seen from
    // the two angles with the field of view, the view's size as drawing size.
    static void frameCamera(VQGLGraphic& graphic, const XRBox3D& box, double hor, double ver, double magnify,
                            XRMetalDrawingView* view);
    // A drag step turns the angles, or with Shift changes the field of view;
    // false when it changed nothing.
    static bool applyDrag(double& hor, double& ver, double& magnify, platform::GraphicsPoint distance,
                          const platform::Event& event, XRMetalDrawingView& view);
    static void applyMagnification(double& magnify, double magnification, const platform::Event& event);
    // One frame into the view from the scene createGLGraphicFor gives for
    // the reference size.
    void drawFrame(XRMetalDrawingView& view, FrameFlags& flags, _Point2D referenceSize);
    // Called when the held scene changes or goes.
    virtual void graphicChanged() {}
    // The first view; both views.
    void redrawView();
    void redrawViews();
    void redrawSecond();
    const XRBox3D& bbox() const { return bbox_; }

    double magnify_ = 20, hor_ = 44, ver_ = 11;

private:
    // Runs on the device's completion thread when the GPU has finished a
    // frame: the view is idle again, and a redraw asked for meanwhile goes to
    // the main run loop as one more frame.
    void frameFinished(FrameFlags& flags, bool primary);

    std::shared_ptr<VQGLGraphic> graphic_;
    XRBox3D bbox_;
    XRMetalDrawingView* drawingView_ = nullptr;
    XRMetalDrawingView* drawingViewSecond_ = nullptr;
    XRMetalDrawingDelegate* drawingDelegate_ = nullptr;
    std::mutex lockForRunning_;
    FrameFlags primary_, secondary_;
    // The devices frames were committed to, waited for on release.
    std::vector<std::shared_ptr<platform::GpuDevice>> devicesUsed_;
    // Gone with the controller: main-thread follow-ups check it first.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
