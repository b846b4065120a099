#include "shared/VQGL/XRMetalDrawingControllerWithObject.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Gpu/GpuDevice.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLDrawBox.h"
#include "shared/VQGL/VQGLPointCollection.h"
#include "shared/VQGL/VQGLShaderLibrary.h"

// Its own scope: the test program compiles this file together with others.
namespace xr_metal_drawing_controller_with_object_test_file {

namespace {

using platform::Event;
using platform::EventType;
using platform::ModifierFlags;

struct XRMetalDrawingControllerTest : ::testing::Test {
    void SetUp() override {
        VQMessageCenter::resetForTesting();
        platform::EventTracking::resetForTesting();
        view.setFrameSize(64, 48);
        controller.setDrawingView(&view);
        view.clearDirtyRects();
    }
    void drag(double dx, double dy, unsigned flags = 0) {
        platform::PropertyList argument = platform::PropertyList::dictionary();
        controller.sendCameraChange({dx, dy}, Event::mouse(EventType::LeftMouseDragged, {10, 10}, flags), view,
                                    argument);
    }
    // Lets the frames in flight complete and runs what their completions
    // handed to the main run loop.
    static void settle() {
        if (const auto device = VQGLDefaultDevice()) device->waitUntilCompleted();
        platform::RunLoop::main().drain();
    }
    XRMetalDrawingView view;
    XRMetalDrawingControllerWithObject controller;
};

TEST_F(XRMetalDrawingControllerTest, CameraValuesAndTheirPropertyList) {
    EXPECT_EQ(controller.propertyList(),
              platform::PropertyList::dictionary({{"Magnify", platform::PropertyList::real(20)},
                                                  {"Horizontal", platform::PropertyList::real(44)},
                                                  {"Vertical", platform::PropertyList::real(11)}}));
    controller.fillFromPropertyList(nullptr);
    const auto some = platform::PropertyList::dictionary({{"Horizontal", platform::PropertyList::real(179)}});
    controller.fillFromPropertyList(&some);
    EXPECT_EQ(controller.horizontal(), 179);
    EXPECT_EQ(controller.magnify(), 20);
    // At the default field of view the full width turns once around: 5
    // degrees more from 179 wraps to -176.
    drag(-5.0 * 64 / 360, 0);
    EXPECT_NEAR(controller.horizontal(), -176, 1e-4);
    EXPECT_FALSE(view.dirtyRects().empty());
    view.clearDirtyRects();
    drag(0, 0);  // no step: nothing, not even a redraw
    EXPECT_TRUE(view.dirtyRects().empty());
    drag(0, -1000);
    EXPECT_EQ(controller.vertical(), 90);
    // Shift near the centre does nothing; far from it, towards it widens.
    drag(1, 1, ModifierFlags::kShift);  // the event is 22 points from the centre
    EXPECT_GT(controller.magnify(), 20);
    for (int i = 0; i < 20; ++i) controller.sendCameraZoomChange(1, Event(), view);
    EXPECT_EQ(controller.magnify(), 2);
    for (int i = 0; i < 20; ++i) controller.sendCameraZoomChange(-1, Event(), view);
    EXPECT_EQ(controller.magnify(), 60);
}

TEST_F(XRMetalDrawingControllerTest, ShiftDragNearTheCentreChangesNothing) {
    platform::PropertyList argument = platform::PropertyList::dictionary();
    controller.sendCameraChange({3, 3}, Event::mouse(EventType::LeftMouseDragged, {30, 20}, ModifierFlags::kShift),
                                view, argument);
    EXPECT_EQ(controller.magnify(), 20);
    EXPECT_TRUE(view.dirtyRects().empty());
}

TEST_F(XRMetalDrawingControllerTest, DragLoopSendsSteps) {
    platform::EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {14, 10}));
    platform::EventTracking::post(Event::key(12));  // dropped
    platform::EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {14, 10}));  // no step
    platform::EventTracking::postTimeOut();
    platform::EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {18, 10}));
    platform::EventTracking::post(Event::mouse(EventType::LeftMouseUp, {18, 10}));
    view.mouseDown(Event::mouse(EventType::LeftMouseDown, {10, 10}));
    // Two steps of 4 points to the right: the camera turns back by 45 degrees.
    EXPECT_NEAR(controller.horizontal(), 44 - 2 * 360.0 * 4 / 64, 1e-4);
    platform::EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {30, 10}));
    view.mouseDown(Event::mouse(EventType::LeftMouseDown, {10, 10}, ModifierFlags::kControl));
    EXPECT_NEAR(controller.horizontal(), -1, 1e-4);  // a Control-click never turns
    platform::EventTracking::resetForTesting();
}

TEST_F(XRMetalDrawingControllerTest, FramingAndFrames) {
    auto scene = std::make_shared<VQGLGraphic>();
    scene->addDrawingObject(VQGLDrawBox::createWithMinimum({-1, -1, -1}, {1, 1, 1}, VQColor::rgb(1, 0, 0)));
    // A box that is a point: near = far = 0 keeps the scene's clipping.
    controller.setGraphic(scene, XRBox3D{2, 2, 2, 2, 2, 2});
    controller.createGLGraphicFor(&view, {0, 0});
    EXPECT_EQ(scene->nearClip(), 2);
    EXPECT_EQ(scene->farClip(), 500);
    EXPECT_EQ(scene->cameraPosition().x, 2);
    controller.setGraphic(scene, XRBox3D{-1, 1, -1, 1, -1, 1});  // the same scene keeps its box
    controller.createGLGraphicFor(&view, {0, 0});
    EXPECT_EQ(scene->cameraPosition().x, 2);

    // Redraw requests that come in during a frame give exactly one more frame.
    struct Asker : XRMetalDrawingDelegate {
        XRMetalDrawingControllerWithObject* controller = nullptr;
        int frames = 0;
        void aboutToRedraw(XRMetalDrawingView& v) override {
            if (frames++ == 0)
                for (int i = 0; i < 5; ++i) controller->drawInMTKView(v);
        }
    } asker;
    asker.controller = &controller;
    controller.removeGraphicNoNotification();
    controller.setGraphic(scene, scene->boundingBox());
    controller.setDrawingDelegate(&asker);
    EXPECT_TRUE(view.displayIfNeeded());
    // The one more frame is asked for when the GPU has finished this one,
    // through the main run loop.
    EXPECT_FALSE(view.displayIfNeeded());
    settle();
    EXPECT_TRUE(view.displayIfNeeded());
    settle();
    EXPECT_FALSE(view.displayIfNeeded());
    EXPECT_EQ(view.framesPresented(), 2);
    EXPECT_EQ(asker.frames, 2);
    ASSERT_TRUE(view.presentedImage());
    uint8_t centre[4], corner[4];
    view.presentedImage()->rgbaAt(32, 24, centre);
    view.presentedImage()->rgbaAt(0, 0, corner);
    EXPECT_GT(centre[0], 60);
    EXPECT_LT(centre[1], 30);
    EXPECT_EQ(corner[1], 255);
    // The framing fits near and far around the box.
    EXPECT_GT(scene->nearClip(), 0);
    EXPECT_LT(scene->nearClip(), scene->farClip());
    EXPECT_EQ(scene->fieldOfView(), 20);
}

// At scale 2 a frame has twice the pixels each way and a point, whose size
// is in pixels of one point, covers four times the pixels.
TEST_F(XRMetalDrawingControllerTest, FramesAtTheViewsScale) {
    auto centre = VQFloatArrayContainer::createArrayOfSizeMNO(3, 1, 1);
    std::fill_n(centre->mutableFloatPointer(), 3, 0.0f);
    auto point = VQGLPointCollection::createWithPoints(centre);
    point->setPointSize(6);
    point->setColor(VQColor::rgb(0, 0.5, 0));
    auto scene = std::make_shared<VQGLGraphic>();
    scene->addDrawingObject(point);
    controller.setGraphic(scene, XRBox3D{-1, 1, -1, 1, -1, 1});
    auto greenPixels = [&] {
        view.setNeedsDisplay();
        EXPECT_TRUE(view.displayIfNeeded());
        settle();
        const auto& image = view.presentedImage();
        int green = 0;
        for (int y = 0; y < image->pixelsHigh(); ++y)
            for (int x = 0; x < image->pixelsWide(); ++x) {
                uint8_t p[4];
                image->rgbaAt(x, y, p);
                green += p[0] < 60 && p[1] > 90 && p[2] < 60;
            }
        return green;
    };
    const int once = greenPixels();
    EXPECT_EQ(view.presentedImage()->pixelsWide(), 64);
    view.setBackingScaleFactor(2);
    const int twice = greenPixels();
    EXPECT_EQ(view.presentedImage()->pixelsWide(), 128);
    EXPECT_EQ(view.presentedImage()->pixelsHigh(), 96);
    EXPECT_GE(once, 16);
    EXPECT_NEAR(twice, 4 * once, once);
    view.setBackingScaleFactor(0);  // below 1: one pixel a point
    EXPECT_EQ(view.backingScaleFactor(), 1);
}

// A second view shows the scene from the same camera: both redraw on a
// scene change and a drag; without a scene it is not drawn; it has its own
// frame flags and can be disconnected and replaced.
TEST_F(XRMetalDrawingControllerTest, SecondViewFromTheSameCamera) {
    struct Counter : XRMetalDrawingDelegate {
        int primary = 0, secondary = 0;
        XRMetalDrawingView* first = nullptr;
        void aboutToRedraw(XRMetalDrawingView& v) override { ++(&v == first ? primary : secondary); }
    } counter;
    counter.first = &view;
    controller.setDrawingDelegate(&counter);
    XRMetalDrawingView second, third;
    second.setFrameSize(32, 24);
    controller.setDrawingViewSecond(&second);
    controller.setDrawingViewSecond(&third);  // ignored while one is connected
    EXPECT_EQ(controller.drawingViewSecond(), &second);
    EXPECT_EQ(second.delegate(), &controller);
    EXPECT_EQ(third.delegate(), nullptr);
    EXPECT_TRUE(second.isPaused());

    // No scene: the first view draws an empty frame, the second nothing.
    second.setNeedsDisplay();
    view.setNeedsDisplay();
    view.displayIfNeeded();
    second.displayIfNeeded();
    settle();
    EXPECT_EQ(view.framesPresented(), 1);
    EXPECT_EQ(second.framesPresented(), 0);
    EXPECT_EQ(counter.secondary, 0);

    auto scene = std::make_shared<VQGLGraphic>();
    scene->addDrawingObject(VQGLDrawBox::createWithMinimum({-1, -1, -1}, {1, 1, 1}, VQColor::rgb(1, 0, 0)));
    controller.setGraphic(scene, scene->boundingBox());
    EXPECT_TRUE(view.displayIfNeeded());
    EXPECT_EQ(scene->referenceSize().x, 64);
    EXPECT_TRUE(second.displayIfNeeded());
    settle();
    EXPECT_EQ(second.framesPresented(), 1);
    EXPECT_EQ(counter.secondary, 1);
    ASSERT_TRUE(second.presentedImage());
    EXPECT_EQ(second.presentedImage()->pixelsWide(), 32);
    uint8_t centre[4];
    second.presentedImage()->rgbaAt(16, 12, centre);
    EXPECT_GT(centre[0], 60);
    EXPECT_LT(centre[1], 30);
    // The second view is framed without a reference size.
    EXPECT_EQ(scene->referenceSize().x, 0);

    drag(5, 0);
    EXPECT_TRUE(second.displayIfNeeded());
    EXPECT_TRUE(view.displayIfNeeded());
    settle();
    controller.needToRedrawSecondary();
    EXPECT_TRUE(second.displayIfNeeded());
    EXPECT_FALSE(view.displayIfNeeded());

    controller.disconnectSecondView();
    EXPECT_EQ(second.delegate(), nullptr);
    controller.forceRedraw();
    EXPECT_FALSE(second.displayIfNeeded());
    controller.setDrawingViewSecond(&third);
    EXPECT_EQ(controller.drawingViewSecond(), &third);
    controller.setDrawingViewSecond(&view);  // never the first view as well
    EXPECT_EQ(controller.drawingViewSecond(), &third);
}

TEST_F(XRMetalDrawingControllerTest, ContextMenuOfTheDrawingDelegate) {
    platform::Menu::resetForTesting();
    const Event click = Event::mouse(EventType::RightMouseDown, {10, 10}, 0);
    // No drawing delegate: no menu, no message.
    EXPECT_FALSE(view.menuForEvent(click));
    EXPECT_TRUE(VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages().empty());

    struct Silent : XRMetalDrawingDelegate {
        void aboutToRedraw(XRMetalDrawingView&) override {}
        std::string className() const override { return "SceneWindow"; }
    } silent;
    controller.setDrawingDelegate(&silent);
    EXPECT_FALSE(view.menuForEvent(click));
    const auto messages = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.back().shortDescription(), "menuForEvent: not implemented for SceneWindow");
    EXPECT_FALSE(platform::Menu::lastPopUp().menu);

    struct WithMenu : XRMetalDrawingDelegate {
        std::shared_ptr<platform::Menu> menu = std::make_shared<platform::Menu>("Scene");
        bool give = true;
        void aboutToRedraw(XRMetalDrawingView&) override {}
        std::optional<std::shared_ptr<platform::Menu>> menuForEvent(const platform::Event&) override {
            return give ? menu : nullptr;
        }
    } offering;
    offering.give = false;
    controller.setDrawingDelegate(&offering);
    EXPECT_FALSE(view.menuForEvent(click));  // answers no menu: nothing pops up
    EXPECT_FALSE(platform::Menu::lastPopUp().menu);
    offering.give = true;
    EXPECT_FALSE(view.menuForEvent(click));  // the view itself always answers none
    EXPECT_EQ(platform::Menu::lastPopUp().menu, offering.menu);
    EXPECT_EQ(platform::Menu::lastPopUp().view, &view);
    EXPECT_EQ(platform::Menu::lastPopUp().fontSize, 11);
}

}  // namespace

}  // namespace xr_metal_drawing_controller_with_object_test_file
