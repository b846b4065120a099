#include "shared/VQGL/XRMetalDrawingControllerWithZoom.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLDrawBox.h"
#include "shared/VQGL/VQGLDrawingInformation.h"

// Its own scope: the test program compiles this file together with others.
namespace xr_metal_drawing_controller_with_zoom_test_file {

namespace {

using platform::Event;
using platform::EventType;
using platform::ModifierFlags;
using platform::PropertyList;

struct XRMetalDrawingControllerWithZoomTest : ::testing::Test {
    void SetUp() override {
        VQMessageCenter::resetForTesting();
        primary.setFrameSize(64, 48);
        zoom.setFrameSize(40, 40);
        controller.setDrawingView(&primary);
    }
    void drag(XRMetalDrawingView& view, double dx, double dy, PropertyList& argument, unsigned flags = 0) {
        controller.sendCameraChange({dx, dy}, Event::mouse(EventType::LeftMouseDragged, {10, 10}, flags), view,
                                    argument);
    }
    XRMetalDrawingView primary, zoom;
    XRMetalDrawingControllerWithZoom controller;
};

TEST_F(XRMetalDrawingControllerWithZoomTest, ZoomBoxAndStoredSettings) {
    EXPECT_EQ(controller.zoomFraction(), 0);
    controller.setGraphic(std::make_shared<VQGLGraphic>(), XRBox3D{0, 10, 0, 4, 0, 2});
    controller.setDrawingViewSecond(&zoom);
    EXPECT_EQ(controller.zoomFraction(), 0.3);
    const VQBoundingBox3D box = controller.zoomBox();
    EXPECT_NEAR(box.xmin, 3.5, 1e-6);
    EXPECT_NEAR(box.xmax, 6.5, 1e-6);
    EXPECT_NEAR(box.ymin, 0.1, 1e-6);
    EXPECT_NEAR(box.zmax, 2.9, 1e-6);

    const PropertyList stored = controller.propertyList();
    EXPECT_EQ(stored.size(), 11u);
    EXPECT_EQ(stored.get("Magnify Zoom")->asReal(), 20);
    EXPECT_NEAR(stored.get("ZoomCenter.y")->asReal(), 0.4, 1e-7);
    // A fraction already set is kept when the zoom view connects.
    XRMetalDrawingControllerWithZoom restored;
    const auto settings = PropertyList::dictionary(
        {{"ZoomFraction", PropertyList::real(0.5)}, {"ZoomCenter.x", PropertyList::real(0.25)},
         {"Horizontal Zoom", PropertyList::real(10)}, {"Magnify", PropertyList::real(30)}});
    restored.fillFromPropertyList(&settings);
    XRMetalDrawingView other;
    restored.setDrawingViewSecond(&other);
    EXPECT_EQ(restored.zoomFraction(), 0.5);
    EXPECT_EQ(restored.zoomPopupCenter().x, 0.25f);
    EXPECT_EQ(restored.zoomHorizontal(), 10);
    EXPECT_EQ(restored.magnify(), 30);

    const XRBox3D unit{1, 3, 0, 4, -1, 1};
    const _Point3D low = XRMetalDrawingControllerWithZoom::relativeCoordinate({1, 0, -1}, unit);
    const _Point3D high = XRMetalDrawingControllerWithZoom::relativeCoordinate({3, 4, 1}, unit);
    EXPECT_EQ(low.x + low.y + low.z, 0);
    EXPECT_EQ(high.x * high.y * high.z, 1);
}

// Each view turns its own camera and redraws only itself.
TEST_F(XRMetalDrawingControllerWithZoomTest, TwoIndependentCameras) {
    controller.setGraphic(std::make_shared<VQGLGraphic>(), XRBox3D{0, 1, 0, 1, 0, 1});
    controller.setDrawingViewSecond(&zoom);
    primary.clearDirtyRects();
    zoom.clearDirtyRects();
    PropertyList zoomDrag = PropertyList::dictionary();
    drag(zoom, 4, 0, zoomDrag);
    EXPECT_NE(controller.zoomHorizontal(), 44);
    EXPECT_EQ(controller.horizontal(), 44);
    EXPECT_FALSE(zoomDrag.contains("Type"));
    EXPECT_TRUE(primary.dirtyRects().empty());
    EXPECT_FALSE(zoom.dirtyRects().empty());
    zoom.clearDirtyRects();

    PropertyList primaryDrag = PropertyList::dictionary();
    drag(primary, 0, 3, primaryDrag);
    EXPECT_EQ(primaryDrag.get("Type")->asString(), "Rotate Camera");
    EXPECT_NE(controller.vertical(), 11);
    drag(primary, 0, 3, primaryDrag);  // later steps of the drag rotate too
    EXPECT_EQ(controller.zoomVertical(), 11);
    EXPECT_TRUE(zoom.dirtyRects().empty());
    // A drag another tool started is left alone.
    PropertyList other = PropertyList::dictionary({{"Type", PropertyList::string("XY")}});
    const double before = controller.vertical();
    drag(primary, 0, 3, other);
    EXPECT_EQ(controller.vertical(), before);

    primary.clearDirtyRects();
    controller.sendCameraZoomChange(0.5, Event(), primary);
    EXPECT_LT(controller.magnify(), 20);
    EXPECT_EQ(controller.zoomMagnify(), 20);
    EXPECT_FALSE(primary.dirtyRects().empty());
    EXPECT_TRUE(zoom.dirtyRects().empty());
}

// The zoom view draws a copy of the scene that shares its objects, framed
// on the zoom box; a new scene makes a new copy.
TEST_F(XRMetalDrawingControllerWithZoomTest, ZoomViewDrawsTheZoomBox) {
    controller.setDrawingViewSecond(&zoom);
    EXPECT_FALSE(zoom.displayIfNeeded() && zoom.presentedImage());  // no scene: not drawn
    auto scene = std::make_shared<VQGLGraphic>();
    scene->addDrawingObject(VQGLDrawBox::createWithMinimum({0, 0, 0}, {10, 10, 10}, VQColor::rgb(1, 0, 0)));
    controller.setGraphic(scene, XRBox3D{0, 10, 0, 10, 0, 10});
    zoom.setNeedsDisplay();
    EXPECT_TRUE(zoom.displayIfNeeded());
    const auto copy = controller.zoomGraphic();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, scene);
    EXPECT_EQ(copy->drawingObjects(), scene->drawingObjects());
    // Framed on the zoom box's centre; the first view shows the whole box,
    // through a copy that adds the zoom box's edges.
    const auto shown = controller.createGLGraphicFor(&primary, {64, 48});
    EXPECT_NEAR(copy->drawingCenter().z, 7, 1e-5);
    ASSERT_EQ(shown, controller.graphicWithBox());
    EXPECT_NEAR(shown->drawingCenter().z, 5, 1e-5);
    EXPECT_EQ(shown->drawingObjects().size(), scene->drawingObjects().size() + 1);
    EXPECT_EQ(shown->drawingObjects().front(), scene->drawingObjects().front());
    // Without the zoom view the first view shows the scene itself again.
    controller.disconnectSecondView();
    EXPECT_EQ(controller.createGLGraphicFor(&primary, {64, 48}), scene);
    controller.setDrawingViewSecond(&zoom);
    ASSERT_TRUE(zoom.presentedImage());
    uint8_t centre[4];
    zoom.presentedImage()->rgbaAt(20, 20, centre);
    EXPECT_GT(centre[0], 60);
    controller.setGraphic(std::make_shared<VQGLGraphic>(), XRBox3D{0, 1, 0, 1, 0, 1});
    EXPECT_FALSE(controller.zoomGraphic());
}

// While the zoom view shows, drags in the first view edit the zoom box:
// Shift resizes it, a drag starting on its shadow on a face that faces the
// camera moves it across that face, any other drag turns the camera. The
// drag's "Type" keeps what the first step chose.
TEST_F(XRMetalDrawingControllerWithZoomTest, DragsInTheFirstViewEditTheZoomBox) {
    controller.setGraphic(std::make_shared<VQGLGraphic>(), XRBox3D{0, 1, 0, 1, 0, 1});
    auto step = [&](platform::GraphicsPoint at, double dx, double dy, PropertyList& argument, unsigned flags = 0) {
        controller.sendCameraChange({dx, dy}, Event::mouse(EventType::LeftMouseDragged, {at.x + dx, at.y + dy}, flags),
                                    primary, argument);
    };
    // No zoom view: Shift-drag changes the field of view, as before.
    PropertyList plain = PropertyList::dictionary();
    step({60, 40}, 0, 5, plain, ModifierFlags::kShift);
    EXPECT_NE(controller.magnify(), 20);
    EXPECT_EQ(controller.zoomFraction(), 0);

    controller.setDrawingViewSecond(&zoom);
    const double magnify = controller.magnify();
    EXPECT_EQ(controller.zoomFraction(), 0.3);
    PropertyList resize = PropertyList::dictionary();
    step({60, 40}, 0, 10, resize, ModifierFlags::kShift);
    EXPECT_EQ(resize.get("Type")->asString(), "Zoom");
    EXPECT_NEAR(controller.zoomFraction(), 0.3 * std::exp(0.2), 1e-9);
    EXPECT_EQ(controller.magnify(), magnify);
    step({60, 40}, 0, 500, resize);  // later steps keep resizing, within 0.7
    EXPECT_EQ(controller.zoomFraction(), 0.7);
    const PropertyList back = PropertyList::dictionary({{"ZoomFraction", PropertyList::real(0.3)}});
    controller.fillFromPropertyList(&back);

    // The camera at the default angles looks at the faces x = 1, y = 1 and
    // z = 1; the zoom box's shadow on x = 1 is around (1, 0.4, 0.7).
    const auto shown = controller.createGLGraphicFor(&primary, {64, 48});
    const VQGLDrawingInformation information = VQGLDrawingInformation::cameraAt(
        shown->cameraPosition(), shown->drawingCenter(), shown->fieldOfView(), shown.get(), {64, 48});
    const _Point3D onFace = information.transformPoint({1, 0.4f, 0.7f});
    const platform::GraphicsPoint at{(onFace.x + 1) / 2 * 64, (onFace.y + 1) / 2 * 48};
    PropertyList move = PropertyList::dictionary();
    step(at, 1.5, 0, move);
    ASSERT_TRUE(move.contains("Type"));
    EXPECT_EQ(move.get("Type")->asString(), "YZ");
    const _Point3D centre = controller.zoomPopupCenter();
    EXPECT_EQ(centre.x, 0.5f);
    EXPECT_NE(centre.y, 0.4f);
    EXPECT_EQ(controller.horizontal(), 44);
    // The box's edges follow it in the first view's scene.
    const auto again = controller.createGLGraphicFor(&primary, {64, 48});
    EXPECT_NE(again, shown);

    // A drag away from the box turns the camera and never moves the box.
    PropertyList turn = PropertyList::dictionary();
    step({2, 2}, 3, 0, turn);
    EXPECT_EQ(turn.get("Type")->asString(), "Rotate Camera");
    EXPECT_NE(controller.horizontal(), 44);
    EXPECT_EQ(controller.zoomPopupCenter().y, centre.y);
}

}  // namespace

}  // namespace xr_metal_drawing_controller_with_zoom_test_file
