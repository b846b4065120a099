// The 3D scene's window: what it opens and refuses, the camera's fields
// taking typed values and following a drag, and the scene drawn into the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Windows/SceneView/KRSceneView.h"
#include "app/Windows/SceneView/KRSceneWindow.h"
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

std::string seed() {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    return source ? (fs::path(source) / "fuzz/corpus/scene/every-kind.qxbin").string() : std::string();
}

// The field of a camera value: the window's editable fields, left to right.
std::vector<platform::TextField*> fields(KRSceneWindow& shown) {
    std::vector<platform::TextField*> found;
    for (const auto& view : shown.window()->contentView()->subviews())
        if (auto* field = dynamic_cast<platform::TextField*>(view.get()); field && field->isEditable())
            found.push_back(field);
    return found;
}

void settle() {
    if (const auto device = VQGLDefaultDevice()) device->waitUntilCompleted();
    platform::RunLoop::main().drain();
}

TEST(SceneWindow, FilesWithoutASceneAreRefused) {
    const fs::path folder = ambrel_test::freshDir("scene-window");
    std::string error;
    EXPECT_FALSE(KRSceneWindow::openFile((folder / "missing.qxbin").string(), &error));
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
    camera[0]->enter(" 8 ");
    EXPECT_EQ(shown->controller().magnify(), 8);
    EXPECT_EQ(shown->message(), "");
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
    EXPECT_EQ(shown->controller().magnify(), 8);
    EXPECT_EQ(shown->controller().horizontal(), 44);
    EXPECT_EQ(shown->controller().vertical(), 11);
    // The refused field shows the camera's value again.
    EXPECT_EQ(camera[1]->stringValue(), "44");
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
    int64_t inked = 0;
    for (int y = 0; y < before->pixelsHigh(); ++y)
        for (int x = 0; x < before->pixelsWide(); ++x) inked += before->row(y)[4 * x] < 128;
    EXPECT_GT(inked, 500) << "the scene is not drawn";

    platform::EventTracking::resetForTesting();
    const platform::GraphicsPoint start = view.convertPointToView({100, 200}, nullptr);
    platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseDragged, {start.x + 60, start.y}));
    platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseUp, {start.x + 60, start.y}));
    view.mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, start));
    EXPECT_NE(shown->controller().horizontal(), 44);
    EXPECT_NE(fields(*shown)[1]->stringValue(), "44");
    const std::shared_ptr<platform::BitmapImage> after = draw();
    ASSERT_TRUE(after);
    int64_t changed = 0;
    for (int y = 0; y < after->pixelsHigh(); ++y)
        for (int x = 0; x < 4 * after->pixelsWide(); ++x) changed += after->row(y)[x] != before->row(y)[x];
    EXPECT_GT(changed, 1000) << "the turned scene is drawn as before";
}

}  // namespace
