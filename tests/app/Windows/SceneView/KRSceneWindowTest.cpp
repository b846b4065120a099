// The 3D scene's window: what it opens and refuses, the camera's fields
// taking typed values and following a drag, and the scene drawn into the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Windows/SceneView/KRSceneView.h"
#include "app/Windows/SceneView/KRSceneWindow.h"
#include "app/Windows/SceneView/KRSceneZoomWindow.h"
#include "platform/UI/Menu.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Event.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The sample scene is found through an environment variable naming the source tree. Without it the
// path is empty, which is why the tests assert that a window was opened before they use it.
std::string seed() {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    return source ? (fs::path(source) / "fuzz/corpus/scene/every-kind.qxbin").string() : std::string();
}

// The field of a camera value: the window's editable fields, left to right.
template <class Shown>
std::vector<platform::TextField*> fields(Shown& shown) {
    // Only direct subviews of the content view are searched, and text fields that can't be edited
    // are passed over. The pointers are borrowed from the window's views and must not be used
    // after the window is gone.
    std::vector<platform::TextField*> found;
    for (const auto& view : shown.window()->contentView()->subviews())
        if (auto* field = dynamic_cast<platform::TextField*>(view.get()); field && field->isEditable())
            found.push_back(field);
    return found;
}

// Finishes outstanding drawing. The wait for the device comes first, so that work it hands to the
// main run loop on completion is already queued when the loop is drained; the other way round it
// could be left behind.
void settle() {
    if (const auto device = VQGLDefaultDevice()) device->waitUntilCompleted();
    platform::RunLoop::main().drain();
}

TEST(SceneWindow, FilesWithoutASceneAreRefused) {
    const fs::path folder = ambrel_test::freshDir("scene-window");
    std::string error;
    EXPECT_FALSE(KRSceneWindow::openFile((folder / "missing.qxbin").string(), &error));
    // The message quotes the file's name alone, without its folder.
    EXPECT_EQ(error, "\u201Cmissing.qxbin\u201D is not a data file that can be read.");
    // Text opens as a data file of text, which holds no scene.
    std::ofstream(folder / "text.qxbin") << "no data file";
    EXPECT_FALSE(KRSceneWindow::openFile((folder / "text.qxbin").string(), &error));
    EXPECT_EQ(error, "\u201Ctext.qxbin\u201D holds no 3D scene.");
}

TEST(SceneWindow, TypedCameraValuesAreTakenOrRefused) {
    std::string error;
    std::unique_ptr<KRSceneWindow> shown = KRSceneWindow::openFile(seed(), &error);
    ASSERT_TRUE(shown) << error;
    EXPECT_EQ(shown->window()->title(), "3D Scene - every-kind.qxbin");
    std::vector<platform::TextField*> camera = fields(*shown);
    ASSERT_EQ(camera.size(), 3u);
    EXPECT_EQ(camera[0]->stringValue(), "20");
    EXPECT_EQ(camera[1]->stringValue(), "44");
    EXPECT_EQ(camera[2]->stringValue(), "11");
    // Spaces around the number are accepted, and 8 lies within the 2 to 60 degrees allowed.
    camera[0]->enter(" 8 ");
    EXPECT_EQ(shown->controller().magnify(), 8);
    EXPECT_EQ(shown->message(), "");
    // Two kinds of refusal are told apart. "500" and "-91" are numbers outside their range and get
    // the message with the limits; "1,5", the empty text and "inf" do not count as numbers at all.
    const struct {
        int field;
        const char* text;
        const char* message;
    } refused[] = {{0, "500", "Field of view lies between 2 and 60 degrees."},
                   {0, "1,5", "Field of view takes a number of degrees."},
                   {2, "-91", "Vertical lies between -90 and 90 degrees."},
                   {1, "", "Horizontal takes a number of degrees."},
                   {1, "inf", "Horizontal takes a number of degrees."}};
    for (const auto& c : refused) {
        camera[size_t(c.field)]->enter(c.text);
        EXPECT_EQ(shown->message(), c.message) << c.text;
    }
    // The field of view must still be 8, the value last taken, not the 20 it had on opening.
    EXPECT_EQ(shown->controller().magnify(), 8);
    EXPECT_EQ(shown->controller().horizontal(), 44);
    EXPECT_EQ(shown->controller().vertical(), 11);
    // The refused field shows the camera's value again.
    EXPECT_EQ(camera[1]->stringValue(), "44");
    // The lower end of the horizontal range is itself allowed, and taking it clears the message
    // left by "inf".
    camera[1]->enter("-180");
    EXPECT_EQ(shown->controller().horizontal(), -180);
    EXPECT_EQ(shown->message(), "");
}

TEST(SceneWindow, ADragTurnsTheSceneAndTheFieldsFollow) {
    std::string error;
    std::unique_ptr<KRSceneWindow> shown = KRSceneWindow::openFile(seed(), &error);
    ASSERT_TRUE(shown) << error;
    KRSceneView& view = shown->view();
    const auto draw = [&] {
        auto context = platform::GraphicsContext::createBitmap(int(view.width()), int(view.height()), view.width(),
                                                               view.height());
        view.drawRect(*context, view.bounds());
        settle();
        return context->bitmapImage();
    };
    const std::shared_ptr<platform::BitmapImage> before = draw();
    ASSERT_TRUE(before);
    // Counts dark pixels by the first of each pixel's four bytes. The threshold is far above zero
    // so that a few stray pixels don't pass for a scene.
    int64_t inked = 0;
    for (int y = 0; y < before->pixelsHigh(); ++y)
        for (int x = 0; x < before->pixelsWide(); ++x) inked += before->row(y)[4 * x] < 128;
    EXPECT_GT(inked, 500) << "the scene is not drawn";

    // The event queue is shared by the process, so events left by another test are dropped first.
    platform::EventTracking::resetForTesting();
    // Mouse events carry window coordinates, hence the conversion from the view's own point.
    const platform::GraphicsPoint start = view.convertPointToView({100, 200}, nullptr);
    // The drag and the release are queued before the press is delivered, because mouseDown follows
    // the drag itself and returns only when it is over. Posted afterwards they would come too
    // late.
    platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseDragged, {start.x + 60, start.y}));
    platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseUp, {start.x + 60, start.y}));
    view.mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, start));
    // Only a change from the opening 44 is asked for, so the test does not fix how many degrees 60
    // points of drag are worth.
    EXPECT_NE(shown->controller().horizontal(), 44);
    EXPECT_NE(fields(*shown)[1]->stringValue(), "44");
    const std::shared_ptr<platform::BitmapImage> after = draw();
    ASSERT_TRUE(after);
    // This counts bytes, not pixels: a pixel that changes in all four channels adds 4, so 1000 can
    // come from about 250 pixels.
    int64_t changed = 0;
    for (int y = 0; y < after->pixelsHigh(); ++y)
        for (int x = 0; x < 4 * after->pixelsWide(); ++x) changed += after->row(y)[x] != before->row(y)[x];
    EXPECT_GT(changed, 1000) << "the turned scene is drawn as before";
}

// Draws a fresh frame and returns the one the view presents, not the context's bitmap. The first
// drawRect starts the frame, settle lets it finish, and the second drawRect runs with it ready.
// The context has one pixel per point whatever the view's scale, so only the presented image can
// show the scale.
std::shared_ptr<platform::BitmapImage> drawn(KRSceneView& view) {
    auto context = platform::GraphicsContext::createBitmap(int(view.width()), int(view.height()), view.width(),
                                                           view.height());
    view.setNeedsDisplay();
    view.drawRect(*context, view.bounds());
    settle();
    view.drawRect(*context, view.bounds());
    return view.presentedImage();
}

int64_t differing(const platform::BitmapImage& a, const platform::BitmapImage& b) {
    // The loops run over the size of the first image, so the second must be at least as large.
    // Callers compare frames of one view at an unchanged size and scale.
    int64_t count = 0;
    for (int y = 0; y < a.pixelsHigh(); ++y)
        for (int x = 0; x < 4 * a.pixelsWide(); ++x) count += a.row(y)[x] != b.row(y)[x];
    return count;
}

// The zoom window: a view of the zoom box that draws the scene, the zoom
// box shown in the scene's window meanwhile, its fields taking and refusing
// values, and the scene's window as before once it is closed.
TEST(SceneWindow, TheZoomWindowShowsTheZoomBoxAndClosesCleanly) {
    std::string error;
    std::unique_ptr<KRSceneWindow> shown = KRSceneWindow::openFile(seed(), &error);
    ASSERT_TRUE(shown) << error;
    const std::shared_ptr<platform::BitmapImage> before = drawn(shown->view());
    ASSERT_TRUE(before);
    // The scene's context menu offers the zoom window.
    const auto menu = shown->menuForEvent(platform::Event());
    // The answer wraps a menu pointer, so both the wrapper and the pointer are tested before use.
    ASSERT_TRUE(menu && *menu);
    ASSERT_EQ((*menu)->numberOfItems(), 1);
    EXPECT_EQ((*menu)->itemAtIndex(0)->title(), "Show Zoom Window");
    (*menu)->itemAtIndex(0)->sendAction();
    // A borrowed pointer, usable until the zoom window is closed below; after that only
    // zoomWindow() is asked again.
    KRSceneZoomWindow* zoom = shown->zoomWindow();
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->window()->title(), "Zoom - every-kind.qxbin");
    EXPECT_EQ(shown->controller().drawingViewSecond(), &zoom->view());
    EXPECT_TRUE(shown->shows(zoom->window().get()));
    const std::shared_ptr<platform::BitmapImage> zoomed = drawn(zoom->view());
    ASSERT_TRUE(zoomed);
    // The limit of 200 is higher than the 128 of the drag test, so paler strokes count as drawn
    // too.
    int64_t inked = 0;
    for (int y = 0; y < zoomed->pixelsHigh(); ++y)
        for (int x = 0; x < zoomed->pixelsWide(); ++x) inked += zoomed->row(y)[4 * x] < 200;
    EXPECT_GT(inked, 200) << "the zoom view draws nothing";
    const std::shared_ptr<platform::BitmapImage> withBox = drawn(shown->view());
    EXPECT_GT(differing(*before, *withBox), 100) << "the zoom box is not shown in the scene";

    // The zoom box's fields: the size taken, values out of range refused.
    std::vector<platform::TextField*> box = fields(*zoom);
    // The messages below show which field is which: index 1 is the centre's y and index 3 the
    // size.
    ASSERT_EQ(box.size(), 4u);
    EXPECT_EQ(box[0]->stringValue(), "0.5");
    EXPECT_EQ(box[3]->stringValue(), "0.3");
    box[3]->enter("0.5");
    EXPECT_EQ(shown->controller().zoomFraction(), 0.5);
    EXPECT_EQ(zoom->message(), "");
    box[3]->enter("0.9");
    EXPECT_EQ(zoom->message(), "Size lies between 0.02 and 0.7.");
    box[1]->enter("x");
    EXPECT_EQ(zoom->message(), "Centre y takes a number.");
    // The size stays at the 0.5 taken before the two refusals.
    EXPECT_EQ(shown->controller().zoomFraction(), 0.5);
    // The literal is a float because the comparison is exact and the double 0.4 is a slightly
    // different number.
    EXPECT_EQ(shown->controller().zoomPopupCenter().y, 0.4f);
    EXPECT_GT(differing(*zoomed, *drawn(zoom->view())), 100) << "a larger zoom box shows the same";

    // Escape in the zoom window closes it; the scene's window is as before.
    zoom->close();
    EXPECT_FALSE(shown->zoomWindow());
    EXPECT_FALSE(shown->controller().drawingViewSecond());
    // No byte may differ here: the camera has not moved, so any difference would be a remnant of
    // the zoom box.
    EXPECT_EQ(differing(*before, *drawn(shown->view())), 0);
    // Closing the scene's window closes an open zoom window with it.
    shown->showZoomWindow();
    // This shared pointer keeps the zoom's window alive past the close, so that it can still be
    // asked whether it was closed.
    const std::shared_ptr<platform::Window> again = shown->zoomWindow()->window();
    shown->window()->close();
    EXPECT_TRUE(again->isClosed());
    EXPECT_FALSE(shown->controller().drawingViewSecond());
}

// On a display of scale 2 the frames have twice the pixels each way.
TEST(SceneWindow, FramesAreDrawnAtTheViewsScale) {
    std::string error;
    std::unique_ptr<KRSceneWindow> shown = KRSceneWindow::openFile(seed(), &error);
    ASSERT_TRUE(shown) << error;
    KRSceneView& view = shown->view();
    EXPECT_EQ(drawn(view)->pixelsWide(), int(view.width()));
    // The scale changes on a view that has already drawn, so the earlier frame must not be reused.
    // A view 300 points wide has to go from 300 to 600 pixels.
    view.setBackingScaleFactor(2);
    const std::shared_ptr<platform::BitmapImage> sharp = drawn(view);
    EXPECT_EQ(sharp->pixelsWide(), 2 * int(view.width()));
    EXPECT_EQ(sharp->pixelsHigh(), 2 * int(view.height()));
}

}  // namespace
