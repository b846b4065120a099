// A movie of a graph that follows the document's animated slider: a
// function of the slider drawn in the current graph, its frames written and
// encoded as H.264, and the movie decoded again by ffmpeg. The frames must
// differ as the slider moves; a slider without a name is refused before
// any frame is written, and frames that are all alike are said.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Document/AmbrelDocument.h"
#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"
#include "app/Foundation/Utilities/Movies/KRMovieFramesController.h"
#include "app/Graphs/Commands/Function/KRFunctionCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Foundation/Utilities/Movies/MovieTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {


struct AnimatedMovie : ::testing::Test {
    AnimatedMovie() {
        KRVariableKinds::registerBuiltIn();
        VQMessageCenter::resetForTesting();
        platform::Application::resetForTesting();
        doc = AmbrelDocument::makeEmpty(false);
        doc->currentGraph()->setDrawingViewSize(320, 240);
        doc->setAnimationDurationString(std::string("1"));
        // A finished movie is shown in the file manager: none here.
        platform::Workspace::setRevealHandler([](const std::string&) { return true; });
    }
    ~AnimatedMovie() override {
        platform::Workspace::setRevealHandler(nullptr);
        doc.reset();
        platform::RunLoop::main().drain();
    }
    // A function command of the current graph over 0 to 3.
    void plot(const std::string& function) {
        auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
        ASSERT_NE(graph, nullptr);
        auto command = DataDrawingCommand::createNewFor<KRFunctionCommand>(graph);
        graph->appendCommand(command);
        command->establishDependencyConnections();
        command->functionInput().setStringValueRecordUndo(function, false);
        command->range().setRangeStringRecordUndo("0,3", false);
    }
    KRMovieFileGeneration* movieWindow() {
        if (!doc->createQTMovie(nullptr) || doc->movieWindows().empty()) return nullptr;
        return doc->movieWindows().back().get();
    }
    std::unique_ptr<AmbrelDocument> doc;
};

// The pixels in which two decoded frames differ clearly.
int differingPixels(const platform::BitmapImage& a, const platform::BitmapImage& b) {
    if (a.pixelsWide() != b.pixelsWide() || a.pixelsHigh() != b.pixelsHigh()) return -1;
    int differing = 0;
    uint8_t p[4], q[4];
    for (int y = 0; y < a.pixelsHigh(); ++y)
        for (int x = 0; x < a.pixelsWide(); ++x) {
            a.rgbaAt(x, y, p);
            b.rgbaAt(x, y, q);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++differing;
        }
    return differing;
}

TEST_F(AnimatedMovie, TheFramesOfTheMovieFollowTheSlider) {
    movie_test::requireTool("/usr/bin/ffmpeg");
    KRParameterSlider& t = doc->ownAnimationSlider();
    t.setNameField(std::string("t"));
    t.setValueStringRecordUndo("0.5", false);
    plot("sin(3*x + 6*t)");
    KRMovieFileGeneration* window = movieWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(app_test::received(KRMovieFramesController::kFramesAlike));
    // 0 to 1 in one second at 30 frames a second; the slider is back where it stood.
    ASSERT_EQ(window->frameCount(), 31u);
    EXPECT_DOUBLE_EQ(t.valueOfVariable(), 0.5);
    const auto dir = ambrel_test::freshDir("animated-movie");
    const auto movie = dir / "m.mp4";
    ASSERT_TRUE(window->saveToFile(movie.string()));
    ASSERT_TRUE(movie_test::waitForMovie(*window));
    // Frames 0, 15 and 30 (t = 0, 0.5, 1) decoded by ffmpeg.
    const auto r = ambrel_test::run("ffmpeg -v error -i '" + movie.string() +
                                    "' -vf \"select='eq(n,0)+eq(n,15)+eq(n,30)'\" -vsync 0 '" +
                                    (dir / "f%d.png").string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::shared_ptr<platform::BitmapImage>> frames;
    for (int i = 1; i <= 3; ++i) {
        frames.push_back(platform::ImageIO::decodeFile(dir / ("f" + std::to_string(i) + ".png")));
        ASSERT_TRUE(frames.back()) << i;
    }
    EXPECT_EQ(frames[0]->pixelsWide(), 320);
    // The curve moved between every two of them (a curve 1 point wide across the graph: hundreds of pixels).
    EXPECT_GT(differingPixels(*frames[0], *frames[1]), 150);
    EXPECT_GT(differingPixels(*frames[1], *frames[2]), 150);
    EXPECT_GT(differingPixels(*frames[0], *frames[2]), 150);
}

// Nothing can follow a slider without a name: the movie actions say so and
// write nothing. A named slider the graph does not follow gives a movie of
// frames that are all alike, which is said too.
TEST_F(AnimatedMovie, AnUnnamedSliderMakesNoMovieAndAlikeFramesAreSaid) {
    for (const char* function : {"sin(3*x)", "sin(3*x + t)"}) {
        SCOPED_TRACE(function);
        doc = AmbrelDocument::makeEmpty(false);
        doc->setAnimationDurationString(std::string("1"));
        plot(function);
        app_test::clearMessages();
        platform::Application::resetForTesting();
        EXPECT_FALSE(doc->saveMovieFrames(nullptr));
        EXPECT_EQ(movieWindow(), nullptr);
        EXPECT_EQ(platform::Application::beepCount(), 2);
        EXPECT_TRUE(app_test::received(AmbrelDocument::kUnnamedAnimation));
    }
    // Named s now: the graph's sin(3*x + t) does not follow it.
    doc->ownAnimationSlider().setNameField(std::string("s"));
    app_test::clearMessages();
    KRMovieFileGeneration* window = movieWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->frameCount(), 31u);
    EXPECT_TRUE(app_test::received(KRMovieFramesController::kFramesAlike));
    EXPECT_FALSE(app_test::received(AmbrelDocument::kUnnamedAnimation));
}

}  // namespace
