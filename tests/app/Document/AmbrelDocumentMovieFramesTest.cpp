// Movie frames of a document's animated slider: the frames written from the
// current graph at each value, the slider set back, and the refusals (no
// slider, no range, a drawing size that follows the slider).
#include <filesystem>

#include "app/Document/KRAnimationControls.h"
#include "app/Foundation/Utilities/Tasks/KRProgressBar.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"
#include "app/Foundation/Utilities/Movies/KRMovieFramesController.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "platform/UI/Application.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/support/TestSupport.h"

using document_test::Fixture;

namespace {

struct MovieFrames : Fixture {
    MovieFrames() : doc(AmbrelDocument::makeEmpty(false)) { platform::Application::resetForTesting(); }
    KRParameterSlider& slider(const std::string& range, double value) {
        KRParameterSlider& s = document_test::slider(*doc, "s", range, value);
        doc->setAnimationController(&s);
        doc->setAnimationDurationString(std::string("1"));
        return s;
    }
    KRCanvasSettings& canvas() { return *doc->currentGraph()->canvasSettingsCommand(); }
    std::unique_ptr<AmbrelDocument> doc;
};

TEST_F(MovieFrames, TheMovieHasAFrameOfTheGraphPerStepAndTheSliderComesBack) {
    KRParameterSlider& s = slider("0,1", 0.25);
    ASSERT_NE(doc->currentGraph(), nullptr);
    EXPECT_TRUE(doc->saveMovieFrames(nullptr));
    ASSERT_TRUE(doc->createQTMovie(nullptr));
    ASSERT_EQ(doc->movieWindows().size(), 1u);
    // The frames were counted on the document's progress bar, gone at the end.
    EXPECT_EQ(doc->animationControls().progress().title(), "Creating Movie frames");
    EXPECT_DOUBLE_EQ(doc->animationControls().progress().fraction(), 1);
    EXPECT_FALSE(doc->animationControls().progress().isShown());
    KRMovieFileGeneration& movie = *doc->movieWindows().front();
    // 0 to 1 in one second at 30 frames a second, both ends included.
    ASSERT_EQ(movie.frameCount(), 31u);
    EXPECT_NEAR(movie.timeValues()[30], 1.0, 1e-9);
    for (double t : {0.0, 0.5, 1.0}) {
        VQDrawingGroup::Ptr frame = movie.drawingContentAt(t);
        ASSERT_NE(frame, nullptr) << t;
        EXPECT_GT(frame->count(), 0u) << t;
    }
    EXPECT_DOUBLE_EQ(s.valueOfVariable(), 0.25);
    EXPECT_EQ(platform::Application::beepCount(), 0);
    // The temporary frames file goes with the document's window.
    const std::filesystem::path frames = movie.filePath();
    EXPECT_TRUE(std::filesystem::exists(frames));
    doc.reset();
    EXPECT_FALSE(std::filesystem::exists(frames));
}

// The thumbnails of the strip are stopped for the whole writing and start
// again only once the slider is back where it was.
TEST_F(MovieFrames, TheThumbnailsWaitUntilTheSliderIsBack) {
    KRParameterSlider& s = slider("0,1", 0.25);
    // What the strip is told, with the slider's value at that moment.
    struct Thumbnails : KRDocumentListener {
        void stopThumbnailRedraw() override { seen.emplace_back("stop", slider->valueOfVariable()); }
        void startThumbnailRedraw() override { seen.emplace_back("start", slider->valueOfVariable()); }
        KRParameterSlider* slider = nullptr;
        std::vector<std::pair<std::string, double>> seen;
    } thumbnails;
    thumbnails.slider = &s;
    doc->addListenerForSelector(&thumbnails, KRDocumentNotice::StopThumbnailRedraw);
    doc->addListenerForSelector(&thumbnails, KRDocumentNotice::StartThumbnailRedraw);
    const auto path = ambrel_test::freshDir("movie-thumbnails") / "t.dframes";
    ASSERT_TRUE(doc->movieFramesController().saveMovieIntoFile(path.string()));
    using Seen = std::vector<std::pair<std::string, double>>;
    EXPECT_EQ(thumbnails.seen, (Seen{{"stop", 0.25}, {"start", 0.25}}));
    EXPECT_FALSE(doc->thumbnailRedrawStopped());
    doc->removeListenerForSelector(&thumbnails, KRDocumentNotice::StopThumbnailRedraw);
    doc->removeListenerForSelector(&thumbnails, KRDocumentNotice::StartThumbnailRedraw);
}

TEST_F(MovieFrames, WithoutAnAnimationThereIsABeepAndNoFile) {
    doc->setAnimationController(nullptr);
    EXPECT_FALSE(doc->saveMovieFrames(nullptr));
    EXPECT_EQ(platform::Application::beepCount(), 1);
    slider("2,2", 2);  // no range to move over
    EXPECT_FALSE(doc->saveMovieFrames(nullptr));
    EXPECT_EQ(platform::Application::beepCount(), 2);
    EXPECT_TRUE(doc->movieWindows().empty());
}

TEST_F(MovieFrames, ADrawingSizeComputedFromTheSliderIsRefused) {
    slider("0,1", 0);
    canvas().drawingSizeOption()->setTagRecordUndo(2, false);
    canvas().drawingSize()->setPointStringRecordUndo("300, 200", false);
    EXPECT_FALSE(canvas().sizeDependsOnAnimationParameter());
    canvas().drawingSize()->setPointStringRecordUndo("300 + 100*s, 200", false);
    EXPECT_TRUE(canvas().sizeDependsOnAnimationParameter());
    EXPECT_FALSE(doc->saveMovieFrames(nullptr));
    EXPECT_FALSE(doc->createQTMovie(nullptr));
    EXPECT_EQ(platform::Application::beepCount(), 2);
    EXPECT_TRUE(doc->movieWindows().empty());
    // The view's own size (tag 1) never follows the slider.
    canvas().drawingSizeOption()->setTagRecordUndo(1, false);
    EXPECT_FALSE(canvas().sizeDependsOnAnimationParameter());
}

}  // namespace
