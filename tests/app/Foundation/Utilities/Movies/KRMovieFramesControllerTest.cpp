// The frames file of an animated graph: frame-rate and step rules, the
// entries and their order, abort and failure.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/Foundation/Utilities/Movies/KRMovieFramesController.h"
#include "app/Foundation/Utilities/Movies/KRMovieFramesFile.h"
#include "app/Foundation/Utilities/Tasks/KRProgressBar.h"
#include "platform/UI/SavePanel.h"
#include "platform/Digest/Digest.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "tests/app/Foundation/Utilities/Movies/MovieTestSupport.h"

using namespace movie_test;

namespace {

struct StepCase {
    double start, stop, sigma, duration;
    int fps;
    std::vector<double> firstParameters;
    size_t frames;
    double interval;
    double lastParameter;
};

class FramesRules : public ::testing::TestWithParam<StepCase> {};

TEST_P(FramesRules, ParametersAndTimesFollowTheRateAndStep) {
    const StepCase& c = GetParam();
    AnimatedGraph graph;
    graph.start = c.start;
    graph.stop = c.stop;
    graph.step = c.sigma;
    graph.duration = c.duration;
    KRMovieFramesController controller(&graph);
    controller.setFrameChoice(c.fps == 24 ? KRMovieFramesController::kTag24 : KRMovieFramesController::kTag30);
    const auto path = ambrel_test::freshDir("frames-rules") / "a.dframes";
    ASSERT_TRUE(controller.saveMovieIntoFile(path.string()));

    FramesFile file(path);
    const auto times = file.doubles(KRMovieFramesFile::kTimes);
    ASSERT_EQ(times.size(), c.frames);
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], i * c.interval, 1e-12) << i;
    for (size_t i = 0; i < c.firstParameters.size(); ++i)
        EXPECT_NEAR(file.number(KRMovieFramesFile::frameTimeName(long(i))), c.firstParameters[i], 1e-12) << i;
    EXPECT_DOUBLE_EQ(file.number(KRMovieFramesFile::frameTimeName(long(c.frames - 1))), c.lastParameter);
    for (double p : graph.valuesSet) EXPECT_LE(p, c.stop);
    // The parameter is set back to where it was.
    EXPECT_EQ(graph.current, 0.25);
    EXPECT_EQ(graph.suspended, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FramesRules,
    ::testing::Values(
        // Integer 0..10 in 1 s at 30/s: 0.33 is not above 2, so steps of 1 and 11 frames in 1 s.
        StepCase{0, 10, 1, 1, 30, {0, 1, 2}, 11, 1.0 / 11, 10},
        // Integer 0..300 in 2 s: 5 > 2, steps of 5 and 61 frames of 2·5/305 s.
        StepCase{0, 300, 1, 2, 30, {0, 5, 10}, 61, 10.0 / 305, 300},
        // Continuous 0..1 in 1 s at 24/s: 25 frames, none past 1.
        StepCase{0, 1, 0, 1, 24, {0, 1.0 / 24, 2.0 / 24}, 25, 1.0 / 24, 1},
        // Equal start and stop: one frame at the start.
        StepCase{3, 3, 0, 1, 30, {3}, 1, 1.0 / 30, 3},
        StepCase{3, 3, 1, 1, 30, {3}, 1, 1.0, 3}));

TEST(KRMovieFramesController, TheFileHoldsTheEntriesInOrderAndSharesBitmaps) {
    AnimatedGraph graph;
    graph.stop = 2;
    graph.step = 1;
    graph.withBitmap = true;
    KRMovieFramesController controller(&graph);
    const auto dir = ambrel_test::freshDir("frames-entries");
    const auto path = dir / "e.dframes";
    ASSERT_TRUE(controller.saveMovieIntoFile(path.string()));

    FramesFile file(path);
    EXPECT_EQ(file.text(KRMovieFramesFile::kKind), "QXG");
    EXPECT_EQ(file.doubles(KRMovieFramesFile::kBox), (std::vector<double>{0, 400, 0, 300}));
    const std::string bitmap = platform::Digest::md5Hex(graph.pixels->bitmapData(), graph.pixels->bytesPerPlane());
    // Frame by frame: the long path (one counter for the file), the shared
    // bitmap only with the first frame, the description and the time.
    const std::vector<std::string> expected = {
        "Seq_image", "SeqInfo_image_BBox", "image_0_P0", bitmap, "image_0", "image_0_time",
        "image_1_P1", "image_1", "image_1_time", "image_2_P2", "image_2", "image_2_time",
        "SeqInfo_image_TimeValues"};
    EXPECT_EQ(file.namesInFileOrder(), expected);
    EXPECT_FALSE(file.contains(KRMovieFramesFile::kSeriesTimes));

    // Each description is a binary property list other readers take.
    requireTool("/usr/bin/python3");
    const auto plist = dir / "image_1.plist";
    file.saveBytes("image_1", plist);
    auto r = ambrel_test::run("/usr/bin/python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb'));"
                              " print(d['Type'], len(d['Objects']))\" " + plist.string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "Group 3\n");  // block, wave, bitmap
    // The bitmap's entry is named by the MD5 of its pixels, as md5sum sees them.
    const auto raw = dir / "pixels.raw";
    std::ofstream(raw, std::ios::binary)
        .write(reinterpret_cast<const char*>(graph.pixels->bitmapData()), graph.pixels->bytesPerPlane());
    r = ambrel_test::run("md5sum " + raw.string());
    EXPECT_EQ(r.output.substr(0, 32), bitmap);
}

TEST(KRMovieFramesController, AFrameWithoutADrawingStoresAnEmptyDictionary) {
    AnimatedGraph graph;
    graph.stop = 1;
    graph.step = 1;
    graph.noDrawingAt = 1;
    KRMovieFramesController controller(&graph);
    const auto path = ambrel_test::freshDir("frames-empty") / "n.dframes";
    ASSERT_TRUE(controller.saveMovieIntoFile(path.string()));
    FramesFile file(path);
    auto description = platform::PropertyListCodec::fromBinary(file.bytes("image_1"));
    ASSERT_TRUE(description);
    EXPECT_EQ(*description, platform::PropertyList::dictionary());
}

TEST(KRMovieFramesController, AnAbortKeepsTheFramesSoFar) {
    AnimatedGraph graph;
    graph.stop = 10;
    graph.step = 1;
    AbortingProgress progress(3);
    KRMovieFramesController controller(&graph);
    const auto path = ambrel_test::freshDir("frames-abort") / "ab.dframes";
    ASSERT_TRUE(controller.saveMovieIntoFile(path.string(), &progress));
    FramesFile file(path);
    EXPECT_EQ(file.doubles(KRMovieFramesFile::kTimes).size(), 3u);
    EXPECT_TRUE(file.contains("image_2_time"));
    EXPECT_FALSE(file.contains("image_3"));
    EXPECT_TRUE(VQDataFileBinary::fileEndsWithAnIndex(path.string()));
    EXPECT_EQ(progress.title(), "Creating Movie frames");
    EXPECT_FALSE(progress.isShown());
    EXPECT_EQ(graph.current, 0.25);
}

TEST(KRMovieFramesController, RefusalsWriteNothing) {
    const auto dir = ambrel_test::freshDir("frames-refused");
    struct Case {
        const char* why;
        std::function<void(AnimatedGraph&)> setUp;
        std::filesystem::path path;
    } cases[] = {
        {"size follows the parameter", [](AnimatedGraph& g) { g.sizeDepends = true; }, dir / "a.dframes"},
        {"no duration", [](AnimatedGraph& g) { g.duration = 0; }, dir / "b.dframes"},
        {"negative duration", [](AnimatedGraph& g) { g.duration = -1; }, dir / "c.dframes"},
        // A slider without a usable range: stepping from an infinite end never ended.
        {"infinite range", [](AnimatedGraph& g) { g.start = -INFINITY; g.stop = INFINITY; }, dir / "e.dframes"},
        {"infinite stop", [](AnimatedGraph& g) { g.stop = INFINITY; }, dir / "f.dframes"},
        // The file cannot be made: the answer is failure, not success.
        {"missing folder", [](AnimatedGraph&) {}, dir / "missing" / "d.dframes"},
    };
    for (auto& c : cases) {
        AnimatedGraph graph;
        c.setUp(graph);
        KRMovieFramesController controller(&graph);
        EXPECT_FALSE(controller.saveMovieIntoFile(c.path.string())) << c.why;
        EXPECT_EQ(graph.suspended, 0) << c.why;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(KRMovieFramesController, AFailedWriteReplacesNothing) {
    const auto dir = ambrel_test::freshDir("frames-keep");
    const auto path = dir / "old.dframes";
    std::ofstream(path) << "earlier";
    AnimatedGraph graph;
    graph.stop = 400;
    graph.step = 1;
    graph.duration = 100;
    KRMovieFramesController controller(&graph);
    // The disk fills up (a file-size limit) while the frames are written.
    {
        FileSizeLimit full(20000);
        EXPECT_FALSE(controller.saveMovieIntoFile(path.string()));
    }
    EXPECT_EQ(graph.suspended, 0);
    EXPECT_EQ(graph.current, 0.25);
    EXPECT_EQ(ambrel_test::run("cat " + path.string()).output, "earlier");
}

TEST(KRMovieFramesController, TheSaveActionRefusesAGraphWhoseSizeFollowsTheParameter) {
    platform::Application::resetForTesting();
    AnimatedGraph graph;
    graph.sizeDepends = true;
    KRMovieFramesController controller(&graph);
    EXPECT_FALSE(controller.saveMovieFrames(nullptr));
    EXPECT_EQ(platform::Application::beepCount(), 1);
    EXPECT_FALSE(controller.frameOption());

    graph.sizeDepends = false;
    ASSERT_TRUE(controller.saveMovieFrames(nullptr));
    ASSERT_TRUE(controller.frameOption());
    EXPECT_EQ(controller.frameOption()->selectedTag(), KRMovieFramesController::kTag30);
    // The choice made in the panel is what the movie action uses later.
    controller.frameOption()->selectItemWithTag(KRMovieFramesController::kTag24);
    EXPECT_FALSE(controller.savePanelDidEnd(false, ""));
    EXPECT_EQ(controller.framesPerSecond(), 24);
    ASSERT_TRUE(controller.saveMovieFrames(nullptr));
    EXPECT_EQ(controller.frameOption()->selectedTag(), KRMovieFramesController::kTag24);
}

// The save panel: a sheet on the sender's window for "dframes" files with
// the frame-rate pop-up, ended once by the user's choice.
TEST(KRMovieFramesController, TheSavePanelTakesOnlyFramesFilesAndEndsOnce) {
    AnimatedGraph graph;
    KRMovieFramesController controller(&graph);
    EXPECT_FALSE(controller.savePanel());  // no panel shown
    auto window = std::make_shared<platform::Window>();
    auto view = std::make_shared<platform::View>();
    window->setContentView(view);
    ASSERT_TRUE(controller.saveMovieFrames(view.get()));
    std::shared_ptr<platform::SavePanel> panel = controller.savePanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(platform::SavePanel::shownSheet(), panel);
    EXPECT_EQ(panel->sheetWindow(), window);
    EXPECT_EQ(panel->allowedFileTypes(), (std::vector<std::string>{"dframes"}));
    // The accessory is the view that holds the frame-rate pop-up.
    ASSERT_TRUE(controller.saveUtility());
    EXPECT_EQ(panel->accessoryView(), controller.saveUtility());
    EXPECT_EQ(controller.frameOption()->superview(), controller.saveUtility());

    const auto dir = ambrel_test::freshDir("frames-panel");
    panel->userChooses((dir / "clip").string());
    EXPECT_FALSE(controller.savePanel());
    EXPECT_EQ(panel->accessoryView(), nullptr);
    EXPECT_TRUE(controller.saveUtility());  // kept after a confirmed panel
    EXPECT_TRUE(std::filesystem::exists(dir / "clip.dframes"));
    panel->userChooses((dir / "again.dframes").string());  // ended once
    EXPECT_FALSE(std::filesystem::exists(dir / "again.dframes"));

    ASSERT_TRUE(controller.saveMovieFrames(view.get()));
    controller.savePanel()->userCancels();
    EXPECT_FALSE(controller.savePanel());
    EXPECT_FALSE(controller.saveUtility());  // made again next time
    EXPECT_FALSE(controller.frameOption());

    // A controller that goes while its panel is shown cancels it first.
    {
        KRMovieFramesController gone(&graph);
        ASSERT_TRUE(gone.saveMovieFrames(view.get()));
    }
    EXPECT_FALSE(platform::SavePanel::shownSheet());
}

}  // namespace
