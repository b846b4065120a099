// The movie generation window: opening frames files (and refusing bad ones),
// the frame cache, playback, the time base and the H.264 movie.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Workspace/Workspace.h"
#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"
#include "app/Foundation/Utilities/Movies/KRMovieFramesController.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/OperationQueue/OperationQueue.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/SavePanel.h"
#include "platform/UI/View.h"
#include "tests/app/Foundation/Utilities/Movies/MovieTestSupport.h"

using namespace movie_test;

namespace {

// A frames file of the fake graph: frames at 0, 1/fps, 2/fps, ...
std::filesystem::path framesFile(const std::string& name, double stop, double duration, int fps = 30,
                                 double step = 0) {
    AnimatedGraph graph;
    graph.stop = stop;
    graph.duration = duration;
    graph.step = step;
    KRMovieFramesController controller(&graph);
    controller.setFrameChoice(fps == 24 ? KRMovieFramesController::kTag24 : KRMovieFramesController::kTag30);
    const auto path = ambrel_test::freshDir(name) / "f.dframes";
    EXPECT_TRUE(controller.saveMovieIntoFile(path.string()));
    return path;
}

// A hand-made frames file with the given entries.
std::filesystem::path customFile(const std::string& name, const std::function<void(VQDataFileBinary&)>& fill) {
    const auto path = ambrel_test::freshDir(name) / "c.dframes";
    auto file = VQDataFileBinary::initNewFileWithName(path.string());
    fill(*file);
    file->addIndexBlock();
    file->closeFile();
    return path;
}

void writeDoubles(VQDataFileBinary& f, const std::vector<double>& v, const std::string& name) {
    f.writeRawArray(v.data(), VQBinaryFormat::Double, int64_t(v.size()), 1, 1, name);
}

std::string probe(const std::filesystem::path& movie, const std::string& what) {
    auto r = ambrel_test::run("ffprobe -v error -select_streams v:0 " + what + " -of csv=p=0 '" + movie.string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    while (!r.output.empty() && (r.output.back() == '\n' || r.output.back() == ',')) r.output.pop_back();
    return r.output;
}

}  // namespace

TEST(KRMovieFileGeneration, OpensAFramesFileWithItsBoxAndTimes) {
    auto window = KRMovieFileGeneration::initWithFile(framesFile("gen-open", 1, 1).string());
    ASSERT_TRUE(window);
    window->openWindow();
    EXPECT_EQ(window->frameCount(), 31u);
    // The movie times add up Δt frame by frame.
    EXPECT_NEAR(window->maximumTime(), 1.0, 1e-12);
    EXPECT_EQ(window->frame().width, 400);
    EXPECT_EQ(window->frame().height, 300);
    EXPECT_EQ(window->sliderMaximum(), window->maximumTime());
    EXPECT_EQ(window->sizeFieldText(), "400,300");
    EXPECT_EQ(window->frameNumberText(), "1/31");
    // Its digits all take one width, so the number does not jitter.
    const platform::GraphicsFont::Ptr font = KRMovieFileGeneration::frameNumberFont();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->familyName(), "Liberation Mono");
    EXPECT_EQ(font->pointSize(), 11);
    EXPECT_DOUBLE_EQ(platform::GraphicsContext::measureText("11/31", *font).width,
                     platform::GraphicsContext::measureText("88/31", *font).width);
    window->toggleRetina(true);
    EXPECT_EQ(window->sizeFieldText(), "800,600");
    ASSERT_TRUE(window->currentDrawingContent());
}

TEST(KRMovieFileGeneration, DamagedFramesFilesAreRefusedOrShowNothing) {
    const auto good = framesFile("gen-damaged-src", 1, 1);
    const auto bytes = ambrel_test::run("wc -c < " + good.string()).output;
    const long size = std::stol(bytes);
    const auto dir = ambrel_test::freshDir("gen-damaged");
    // Cut short anywhere: never a crash; a file without its index or its
    // required entries is refused.
    for (long cut : {0L, 10L, 100L, size / 3, size / 2, size - 30, size - 1}) {
        const auto cutPath = dir / ("cut" + std::to_string(cut) + ".dframes");
        ambrel_test::run("head -c " + std::to_string(cut) + " " + good.string() + " > " + cutPath.string());
        auto window = KRMovieFileGeneration::initWithFile(cutPath.string());
        if (window)
            for (double t = 0; t <= 1; t += 0.1) window->drawingContentAt(t);
    }
    struct Case {
        const char* why;
        std::function<void(VQDataFileBinary&)> fill;
    } refused[] = {
        {"no kind", [](VQDataFileBinary& f) {
             writeDoubles(f, {0, 1, 0, 1}, "SeqInfo_image_BBox");
             writeDoubles(f, {0}, "SeqInfo_image_TimeValues");
         }},
        {"no times", [](VQDataFileBinary& f) {
             f.writeString("QXG", "Seq_image");
             writeDoubles(f, {0, 1, 0, 1}, "SeqInfo_image_BBox");
         }},
        {"box of three", [](VQDataFileBinary& f) {
             f.writeString("QXG", "Seq_image");
             writeDoubles(f, {0, 1, 0}, "SeqInfo_image_BBox");
             writeDoubles(f, {0}, "SeqInfo_image_TimeValues");
         }},
        {"no box", [](VQDataFileBinary& f) {
             f.writeString("QXG", "Seq_image");
             writeDoubles(f, {0}, "SeqInfo_image_TimeValues");
         }},
    };
    for (auto& c : refused) EXPECT_FALSE(KRMovieFileGeneration::initWithFile(customFile("gen-refused", c.fill).string())) << c.why;
    EXPECT_FALSE(KRMovieFileGeneration::initWithFile((dir / "missing.dframes").string()));

    // Frames whose descriptions are missing or not dictionaries show nothing.
    auto bad = customFile("gen-bad-frames", [](VQDataFileBinary& f) {
        f.writeString("QXG", "Seq_image");
        writeDoubles(f, {0, 10, 0, 10}, "SeqInfo_image_BBox");
        const char junk[] = "not a property list";
        f.writeRawArray(junk, VQBinaryFormat::Char, sizeof junk, 1, 1, "image_0");
        const auto array = platform::PropertyListCodec::toBinary(platform::PropertyList::array());
        f.writeRawArray(array.data(), VQBinaryFormat::Char, int64_t(array.size()), 1, 1, "image_1");
        writeDoubles(f, {0, 1, 2}, "SeqInfo_image_TimeValues");
        // The series list wins over the plain one.
        writeDoubles(f, {0, 0.5, 1}, "SeqSeriesInfo_image_TimeValues");
    });
    auto window = KRMovieFileGeneration::initWithFile(bad.string());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->maximumTime(), 1.0);
    for (double t : {0.0, 0.5, 1.0}) EXPECT_FALSE(window->drawingContentAt(t)) << t;
    EXPECT_FALSE(window->drawingContentAt(-1));
}

TEST(KRMovieFileGeneration, TheTimeBaseFitsTheFrameIntervals) {
    auto times = [](int n, double dt) {
        std::vector<double> t;
        for (int i = 0; i < n; ++i) t.push_back(i * dt);
        return t;
    };
    struct Case {
        std::vector<double> times;
        double scale;
        int32_t base;
    } cases[] = {
        {times(31, 1.0 / 30), 1, 30},  {times(25, 1.0 / 24), 1, 24}, {times(11, 1.0 / 11), 1, 11},
        {times(31, 1.0 / 30), 2, 60},  {{0, 0.000123457}, 1, 1000}, {{0}, 1, 1},
        {{}, 1, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(KRMovieFileGeneration::timeBaseFor(c.times, c.scale), c.base);
    // Time scale 2: a frame at 1.5 s is shown at 0.75 s.
    const int32_t N = KRMovieFileGeneration::timeBaseFor({0, 0.5, 1, 1.5}, 2);
    EXPECT_DOUBLE_EQ(std::round(1.5 * N / 2) / N, 0.75);
}

TEST(KRMovieFileGeneration, TheOutputSettingsFollowTheFrameAndScale) {
    auto s = KRMovieFileGeneration::outputSetingsForSize(400, 300, 2);
    EXPECT_EQ(s.width, 800);
    EXPECT_EQ(s.height, 600);
    EXPECT_EQ(s.averageBitRate, 48'000'000);
    EXPECT_EQ(s.maxKeyFrameInterval, 150);
    EXPECT_FALSE(s.allowFrameReordering);
    EXPECT_TRUE(s.entropyCABAC);
    EXPECT_EQ(s.profile, "high");
    EXPECT_EQ(s.expectedFrameRate, 30);
}

TEST(KRMovieFileGeneration, PlaybackStepsLoopsAndStops) {
    auto window = KRMovieFileGeneration::initWithFile(framesFile("gen-play", 1, 1).string());
    ASSERT_TRUE(window);
    window->openWindow();
    // Time scale 2: twice as fast as real time; bad scales count as 1.
    window->setTimeScaleText("2");
    EXPECT_EQ(window->timeScale(), 2);
    for (const char* bad : {"0", "-3", "1/0", "", "nonsense"}) {
        window->setTimeScaleText(bad);
        EXPECT_EQ(window->timeScale(), 1) << bad;
    }
    window->setTimeScaleText("2");
    window->toggleAnimation();
    ASSERT_TRUE(window->animationIsRunning());
    window->animationTick(0.1);
    EXPECT_DOUBLE_EQ(window->currentTime(), 0.2);
    EXPECT_EQ(window->sliderValue(), 0.2);
    EXPECT_EQ(window->frameNumberText(), "7/31");
    // Loop off: stops exactly at the end.
    window->animationTick(1);
    EXPECT_EQ(window->currentTime(), window->maximumTime());
    EXPECT_FALSE(window->animationIsRunning());
    // Playing from within 1 % of the end restarts at 0.
    window->timeSliderChanged(0.995);
    window->toggleAnimation();
    EXPECT_EQ(window->currentTime(), 0);
    // Loop on: passing the end continues at the remainder.
    window->setLoop(true);
    window->timeSliderChanged(0.9);
    window->animationTick(0.1);  // 0.9 + 0.2
    EXPECT_NEAR(window->currentTime(), 0.1, 1e-12);
    EXPECT_TRUE(window->animationIsRunning());
    window->toggleAnimation();
    EXPECT_FALSE(window->animationIsRunning());

    // Typing −3 shows the first frame and puts the slider at 0.
    window->timeFieldChanged("-3");
    EXPECT_EQ(window->currentTime(), 0);
    EXPECT_EQ(window->sliderValue(), 0);
    EXPECT_EQ(window->timeFieldText(), "-3");
    window->timeFieldChanged("5");  // not limited above, the slider is
    EXPECT_EQ(window->currentTime(), 5);
    EXPECT_EQ(window->sliderValue(), window->maximumTime());
    // Next at the last frame does nothing; previous between two frames goes to the earlier one.
    window->timeSliderChanged(window->maximumTime());
    window->goToNextTimeStep();
    EXPECT_EQ(window->currentTime(), window->maximumTime());
    window->timeSliderChanged(0.05);
    window->goToPreviousTimeStep();
    EXPECT_DOUBLE_EQ(window->currentTime(), window->timeValues()[1]);
    window->goToPreviousTimeStep();
    EXPECT_EQ(window->currentTime(), 0);
    window->goToPreviousTimeStep();
    EXPECT_EQ(window->currentTime(), 0);
    window->goToNextTimeStep();
    EXPECT_EQ(window->currentTime(), window->timeValues()[1]);
    // The step button: forward first, then backward.
    window->toggleTimeStep();
    EXPECT_EQ(window->currentTime(), window->timeValues()[2]);
    window->toggleTimeStep();
    EXPECT_EQ(window->currentTime(), window->timeValues()[1]);
}

// The window's controls hold the playback's settings and show its state:
// what the check boxes and the time-scale field say is what playback does.
TEST(KRMovieFileGeneration, TheWindowsControlsDriveAndShowThePlayback) {
    auto window = KRMovieFileGeneration::initWithFile(framesFile("gen-controls", 1, 1).string());
    ASSERT_TRUE(window);
    window->openWindow();
    EXPECT_EQ(window->timeSlider().maxValue(), window->maximumTime());
    ASSERT_TRUE(window->frameNumber().font());
    EXPECT_EQ(window->frameNumber().font()->familyName(), "Liberation Mono");
    EXPECT_EQ(window->playPauseButton().imageName(), "Play");

    window->animationTimeScale().setStringValue("2");
    window->toggleAnimation();
    EXPECT_EQ(window->playPauseButton().imageName(), "Pause");
    window->animationTick(0.1);
    EXPECT_DOUBLE_EQ(window->timeSlider().doubleValue(), 0.2);
    EXPECT_EQ(window->timeValueField().stringValue(), "0.2");
    EXPECT_EQ(window->frameNumber().stringValue(), "7/31");
    // The loop check box on: passing the end goes on at the remainder.
    window->timeLoop().setState(platform::Button::kOn);
    window->animationTick(0.5);  // 0.2 + 1.0
    EXPECT_NEAR(window->currentTime(), 0.2, 1e-12);
    EXPECT_TRUE(window->animationIsRunning());
    // Off again: playback stops at the end, and the button offers play.
    window->timeLoop().setState(platform::Button::kOff);
    window->animationTick(1);
    EXPECT_FALSE(window->animationIsRunning());
    EXPECT_EQ(window->playPauseButton().imageName(), "Play");

    // The step button shows the way its next click goes.
    EXPECT_EQ(window->plusMinusButton().imageName(), "Plus");
    window->toggleTimeStep();
    EXPECT_EQ(window->plusMinusButton().imageName(), "Minus");
    window->toggleTimeStep();
    EXPECT_EQ(window->plusMinusButton().imageName(), "Plus");

    window->toggleRetina(true);
    EXPECT_EQ(window->retinaCheck().state(), platform::Button::kOn);
    EXPECT_EQ(window->graphSize().stringValue(), "800,600");
}

// The window on the screen: its controls, found by what they are read out
// as, act on the playback, and Save Movie… asks for an MPEG-4 file on it.
TEST(KRMovieFileGeneration, TheShownWindowsControlsActAndSaveAsksForAMovieFile) {
    requireTool("/usr/bin/ffprobe");
    auto window = KRMovieFileGeneration::initWithFile(framesFile("gen-shown", 1, 1).string());
    ASSERT_TRUE(window);
    window->openWindow();
    ASSERT_TRUE(window->window());
    const platform::View& content = *window->window()->contentView();
    EXPECT_EQ(window->scrollView().superview(), &content);
    const auto control = [&](const std::string& name) -> platform::Control* {
        for (const auto& view : content.subviews())
            if (view->accessibilityLabel() == name) return dynamic_cast<platform::Control*>(view.get());
        return nullptr;
    };
    for (const char* name : {"Play", "Step", "Previous Frame", "Next Frame", "Time", "Save Movie"})
        ASSERT_TRUE(control(name)) << name;
    // Every control lies in the window, none over the frame's scroll view.
    for (const auto& view : content.subviews()) {
        if (view.get() == &window->scrollView()) continue;
        EXPECT_LE(view->frame().y + view->frame().height, KRMovieFileGeneration::kControlsHeight);
    }
    control("Next Frame")->sendAction();
    EXPECT_EQ(window->frameNumber().stringValue(), "2/31");
    control("Previous Frame")->sendAction();
    EXPECT_EQ(window->frameNumber().stringValue(), "1/31");
    control("Play")->sendAction();
    EXPECT_TRUE(window->animationIsRunning());
    control("Play")->sendAction();
    EXPECT_FALSE(window->animationIsRunning());

    control("Save Movie")->sendAction();
    const std::shared_ptr<platform::SavePanel> panel = platform::SavePanel::shownSheet();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->allowedFileTypes(), std::vector<std::string>{"mp4"});
    EXPECT_EQ(panel->sheetWindow(), window->window());
    const auto movie = ambrel_test::freshDir("gen-shown-out") / "m.mp4";
    panel->userChooses(movie.string());
    EXPECT_TRUE(window->isWriting());
    ASSERT_TRUE(waitForMovie(*window));
    EXPECT_EQ(window->lastWriteResult().value_or("none"), "");
    EXPECT_TRUE(std::filesystem::exists(movie));
}

TEST(KRMovieFileGeneration, AFileWithoutFramesStopsAtTheFirstTick) {
    auto empty = customFile("gen-empty", [](VQDataFileBinary& f) {
        f.writeString("QXG", "Seq_image");
        writeDoubles(f, {0, 10, 0, 10}, "SeqInfo_image_BBox");
        writeDoubles(f, {}, "SeqInfo_image_TimeValues");
    });
    auto window = KRMovieFileGeneration::initWithFile(empty.string());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->maximumTime(), 0);
    window->toggleAnimation();
    window->animationTick(0.03);
    EXPECT_FALSE(window->animationIsRunning());
    EXPECT_FALSE(window->currentDrawingContent());
}

TEST(KRMovieFileGeneration, TheCacheTrimsTheLeastRecentlyUsedFramesInEveryWindow) {
    double now = 1'000'000'000;
    KRMovieFileGeneration::setClockForTesting([&] { return now; });
    const auto path = framesFile("gen-cache", 1, 1);
    auto a = KRMovieFileGeneration::initWithFile(path.string());
    auto b = KRMovieFileGeneration::initWithFile(path.string());
    ASSERT_TRUE(a && b);
    const double base = KRMovieFileGeneration::processCachedSize();
    ASSERT_TRUE(a->drawingContentAt(0));
    const double one = a->totalCachedSize();
    EXPECT_GT(one, 0);
    now += 30'000'000;
    b->drawingContentAt(0.5);
    now += 50'000'000;  // a's frame is now 80 s old, b's 50 s
    EXPECT_NEAR(KRMovieFileGeneration::processCachedSize() - base, one + b->totalCachedSize(), 1e-6);

    // Above the limit the oldest go first: the minute step takes a's frame only.
    KRMovieFileGeneration::setCacheLimitsForTesting(base + 2.5 * one, base + 2.5 * one);
    a->drawingContentAt(1);
    EXPECT_FALSE(a->frameIsCached(0));
    EXPECT_TRUE(b->frameIsCached(15));
    EXPECT_TRUE(a->frameIsCached(30));
    // A limit nothing satisfies leaves only the frame just shown.
    KRMovieFileGeneration::setCacheLimitsForTesting(0, 0);
    now += 10;
    b->drawingContentAt(0.2);
    EXPECT_TRUE(b->frameIsCached(6));
    EXPECT_FALSE(b->frameIsCached(15));
    EXPECT_FALSE(a->frameIsCached(30));
    KRMovieFileGeneration::setCacheLimitsForTesting(100'000'000, 90'000'000);
    a.reset();
    b.reset();
    EXPECT_NEAR(KRMovieFileGeneration::processCachedSize(), base, 1e-6);
    KRMovieFileGeneration::setClockForTesting([] {
        return double(std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
    });
}

TEST(KRMovieFileGeneration, WritesAnH264MovieAtTheFramesTimes) {
    requireTool("/usr/bin/ffprobe");
    auto window = KRMovieFileGeneration::initWithFile(framesFile("gen-movie", 10, 1, 30, 1).string());
    ASSERT_TRUE(window);
    window->openWindow();
    const auto movie = ambrel_test::freshDir("gen-movie-out") / "m.mp4";
    std::vector<std::string> revealed;
    platform::Workspace::setRevealHandler([&](const std::string& path) {
        revealed.push_back(path);
        return true;
    });
    ASSERT_TRUE(window->saveToFile(movie.string()));
    EXPECT_TRUE(window->isWriting());
    // The progress indicator counts the 11 frames while the movie is written.
    EXPECT_EQ(window->progressIndicator().maximum, 11);
    EXPECT_FALSE(window->progressIndicator().hidden);
    EXPECT_TRUE(window->progressIndicator().animating);
    // While it is written, saving again and closing beep.
    platform::Application::resetForTesting();
    EXPECT_FALSE(window->saveToFile(movie.string()));
    EXPECT_FALSE(window->windowShouldClose());
    EXPECT_EQ(platform::Application::beepCount(), 2);
    ASSERT_TRUE(waitForMovie(*window));
    ASSERT_TRUE(window->lastWriteResult());
    EXPECT_EQ(*window->lastWriteResult(), "");
    EXPECT_EQ(window->progressValue(), 0);
    EXPECT_TRUE(window->progressIndicator().hidden);
    EXPECT_FALSE(window->progressIndicator().animating);
    EXPECT_TRUE(window->windowShouldClose());
    // The finished movie is shown selected in the file viewer.
    EXPECT_EQ(revealed, (std::vector<std::string>{movie.string()}));
    platform::Workspace::setRevealHandler(nullptr);

    EXPECT_EQ(probe(movie, "-show_entries stream=codec_name,profile,width,height,has_b_frames"), "h264,High,400,300,0");
    EXPECT_EQ(probe(movie, "-count_frames -show_entries stream=nb_read_frames"), "11");
    // 11 frames in 1 s: frame j at j/11 s.
    const std::string times = probe(movie, "-show_entries frame=pts_time");
    EXPECT_NE(times.find("0.909091"), std::string::npos) << times;
    // The movie shows the frames: the red block of the graph at (20..80, 20..60).
    const auto dir = movie.parent_path();
    ambrel_test::run("ffmpeg -v error -i " + movie.string() + " -frames:v 1 " + (dir / "first.png").string());
    auto first = platform::ImageIO::decodeFile(dir / "first.png");
    ASSERT_TRUE(first);
    uint8_t p[4];
    first->rgbaAt(40, 300 - 40, p);
    EXPECT_GT(p[0], 200);
    EXPECT_LT(p[1], 80);
    first->rgbaAt(200, 20, p);
    EXPECT_GT(p[1], 230);  // white
}

TEST(KRMovieFileGeneration, HighResolutionDoublesTheMovie) {
    auto window = KRMovieFileGeneration::initWithFile(framesFile("gen-retina", 2, 1, 30, 1).string());
    ASSERT_TRUE(window);
    window->toggleRetina(true);
    const auto movie = ambrel_test::freshDir("gen-retina-out") / "r.mp4";
    ASSERT_TRUE(window->createMoveWithName(movie.string()));
    ASSERT_TRUE(waitForMovie(*window));
    EXPECT_EQ(probe(movie, "-show_entries stream=width,height"), "800,600");
}

TEST(KRMovieFileGeneration, AMovieThatCannotBeWrittenIsReportedAndRemoved) {
    auto window = KRMovieFileGeneration::initWithFile(framesFile("gen-fail", 30, 1, 30, 1).string());
    ASSERT_TRUE(window);
    const auto dir = ambrel_test::freshDir("gen-fail-out");
    EXPECT_FALSE(window->createMoveWithName((dir / "missing" / "m.mp4").string()));
    EXPECT_FALSE(window->isWriting());
    ASSERT_TRUE(window->lastWriteResult());
    EXPECT_NE(window->lastWriteResult()->find("Could not create the movie file"), std::string::npos);

    // The disk fills up while frames are appended: failure, and no partial movie.
    {
        FileSizeLimit full(3000);
        ASSERT_TRUE(window->createMoveWithName((dir / "full.mp4").string()));
        ASSERT_TRUE(waitForMovie(*window));
    }
    ASSERT_TRUE(window->lastWriteResult());
    EXPECT_FALSE(window->lastWriteResult()->empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// The window going while its movie is written stops the writing: the
// workers let go of it and no movie, not even a partial one, is left.
TEST(KRMovieFileGeneration, AWindowClosedWhileWritingLeavesNoMovie) {
    auto window = KRMovieFileGeneration::initWithFile(framesFile("gen-gone", 30, 1, 30, 1).string());
    ASSERT_TRUE(window);
    const auto dir = ambrel_test::freshDir("gen-gone-out");
    ASSERT_TRUE(window->createMoveWithName((dir / "m.mp4").string()));
    window.reset();
    platform::RunLoop::main().runOnce(std::chrono::milliseconds(20));  // what the workers left for the window
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(KRMovieFileGeneration, TheRenderQueueRunsOnTwoCores) {
    struct Case {
        int64_t processors, available, limit;
    } cases[] = {
        {1, 1, 2}, {2, 2, 2}, {3, 3, 1}, {4, 4, 2}, {16, 16, 14},  // the whole machine
        {16, 2, 2}, {16, 5, 5}, {16, 1, 2}, {3, 2, 1},              // a few of its processors
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KRMovieFileGeneration::renderLimitFor(c.processors, c.available), c.limit)
            << c.processors << " processors, " << c.available << " at hand";
    }
    platform::OperationQueue queue(KRMovieFileGeneration::renderLimitFor(2, 2));
    std::atomic<int> ran{0};
    for (int i = 0; i < 4; ++i) queue.addOperation([&] { ++ran; });
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran, 4);
    EXPECT_GE(KRMovieFileGeneration::workerQueue().maxConcurrentOperationCount(), 1);
}

TEST(KRMovieFileGeneration, ATemporaryFramesFileGoesWithItsWindow) {
    const auto path = framesFile("gen-temporary", 1, 1);
    auto window = KRMovieFileGeneration::initWithFile(path.string(), true);
    ASSERT_TRUE(window);
    window.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
}
