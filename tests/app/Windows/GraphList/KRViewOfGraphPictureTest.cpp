// The picture cycle of a thumbnail: one background computation at a time,
// exactly one more after a change during a run, and bitmaps that are real
// PNG images of the thumbnail's size.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "app/Windows/GraphList/KRDocumentGraphStrip.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Presenter.h"
#include "tests/support/MainLoopWait.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "tests/app/Windows/GraphList/GraphListTestSupport.h"

using graphlist_test::StripFixture;

namespace {

// pngcheck's verdict on the bitmap written as PNG.
int pngcheck(const VQDrawingBitmap& bitmap, const std::filesystem::path& file) {
    auto png = platform::ImageIO::encodePNG(*bitmap.bitmap());
    if (!png) return -1;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    return std::system(("pngcheck -q " + file.string() + " > /dev/null").c_str());
}

}  // namespace

// A paint of the strip (while the graph's window redraws after a change)
// shows the picture the thumbnail has; the graph's new drawing for it is
// made once the run loop turns, one for any number of paints.
TEST_F(StripFixture, APaintShowsItsPictureAndLeavesTheNewDrawingToTheNextTurn) {
    makeDocument("A");
    auto t = thumbnail(0);
    ASSERT_TRUE(t);
    platform::RunLoop::main().drain();
    const int before = queue->added;
    auto context = platform::GraphicsContext::createBitmap(int(t->width()), int(t->height()), t->width(), t->height());
    t->drawRect(*context, t->bounds());
    t->drawRect(*context, t->bounds());
    EXPECT_EQ(queue->added, before);
    EXPECT_FALSE(t->computationIsPending());
    platform::RunLoop::main().drain();
    EXPECT_EQ(queue->added, before + 1);
    EXPECT_TRUE(t->computationIsPending());
    // A thumbnail that goes before the turn is not drawn for.
    t->updateGraphic();
    ASSERT_TRUE(queue->runOne());
    t->drawRect(*context, t->bounds());
    const int pending = queue->added;
    strip.reset();
    t.reset();
    platform::RunLoop::main().drain();
    EXPECT_EQ(queue->added, pending);
}

TEST_F(StripFixture, AChangeDuringARunLeadsToExactlyOneMoreComputation) {
    makeDocument("A");
    auto t = thumbnail(0);
    ASSERT_TRUE(t);
    t->displayIfNeeded();  // the first redisplay starts the first computation
    ASSERT_EQ(queue->added, 1);
    EXPECT_TRUE(t->computationIsPending());

    // Changes while it runs only note that another picture is needed.
    t->updateGraphic();
    t->updateGraphic();
    t->displayIfNeeded();
    EXPECT_EQ(queue->added, 1);
    EXPECT_TRUE(t->updateWhileComputing());

    ASSERT_TRUE(queue->runOne());
    EXPECT_FALSE(t->computationIsPending());
    EXPECT_FALSE(t->bitmapUpToDate());  // stale: it was made before the change
    EXPECT_TRUE(t->currentBitmap());
    t->displayIfNeeded();
    EXPECT_EQ(queue->added, 2);

    ASSERT_TRUE(queue->runOne());
    EXPECT_TRUE(t->bitmapUpToDate());
    t->displayIfNeeded();
    t->checkForUpdate();  // same graph size: nothing to do
    t->displayIfNeeded();
    EXPECT_EQ(queue->added, 2);

    // A new graph size makes a new picture.
    doc->graphAtLocation(0)->setDrawingViewSize(500, 300);
    t->checkForUpdate();
    t->displayIfNeeded();
    EXPECT_EQ(queue->added, 3);
}

// Which redraws a thumbnail asks its presenter for.
struct RedrawRecorder : platform::Presenter {
    explicit RedrawRecorder(const platform::View* watched) : watched(watched), before(current()) { setCurrent(this); }
    ~RedrawRecorder() override { setCurrent(before); }
    void viewNeedsDisplay(platform::View& view, const platform::GraphicsRect&) override { ordinary += &view == watched; }
    void viewNeedsBackgroundDisplay(platform::View& view, const platform::GraphicsRect&) override {
        background += &view == watched;
    }
    const platform::View* watched;
    platform::Presenter* before;
    int ordinary = 0, background = 0;
};

// A change asks for an ordinary redraw (the input's frame shows the picture
// the thumbnail has); the new picture, handed back by the queue, asks for a
// background redraw, which the screen paints in a frame of its own.
TEST_F(StripFixture, AHandedBackPictureIsShownInABackgroundRedraw) {
    makeDocument("A");
    auto t = thumbnail(0);
    ASSERT_TRUE(t);
    t->displayIfNeeded();
    queue->runAll();
    t->displayIfNeeded();
    RedrawRecorder recorder(t.get());
    t->updateGraphic();
    EXPECT_EQ(recorder.ordinary, 1);
    EXPECT_EQ(recorder.background, 0);
    t->displayIfNeeded();
    ASSERT_TRUE(t->computationIsPending());
    ASSERT_TRUE(queue->runOne());
    EXPECT_TRUE(t->bitmapUpToDate());
    EXPECT_EQ(recorder.ordinary, 1) << "the picture is no input's answer";
    EXPECT_EQ(recorder.background, 1);
}

TEST_F(StripFixture, SuspendedDrawingRedrawsOnceWhenResumed) {
    makeDocument("A");
    auto t = thumbnail(0);
    t->displayIfNeeded();
    queue->runAll();
    t->displayIfNeeded();
    ASSERT_EQ(queue->added, 1);
    t->stopAllDrawing();
    t->updateGraphic();
    t->displayIfNeeded();
    EXPECT_EQ(queue->added, 1);
    EXPECT_TRUE(t->redrawPendingBecauseOfChange());
    t->startDrawing();
    t->displayIfNeeded();
    EXPECT_EQ(queue->added, 2);
}

// The document's strip: stopping the thumbnail redraw holds every picture,
// also that of a graph added meanwhile; starting it makes each once.
TEST_F(StripFixture, TheDocumentStopsAndStartsTheRedrawOfEveryThumbnail) {
    makeDocument("AB");
    KRDocumentGraphStrip documentStrip(*doc);
    documentStrip.setQueueForThumbnails(queue);
    auto thumbnails = [&] {
        std::vector<std::shared_ptr<KRViewOfGraph>> all;
        for (int64_t i = 0; i < doc->numberOfGraphs(); ++i)
            all.push_back(documentStrip.graphsList().thumbnailForSerial(doc->graphAtLocation(i)->serialNumber()));
        return all;
    };
    auto displayAll = [&] {
        for (const auto& t : thumbnails()) t->displayIfNeeded();
        queue->runAll();
        for (const auto& t : thumbnails()) t->displayIfNeeded();
    };
    displayAll();
    ASSERT_EQ(queue->added, 2);

    doc->stopThumbnailRedraw();
    EXPECT_TRUE(doc->thumbnailRedrawStopped());
    for (const auto& t : thumbnails()) t->updateGraphic();
    doc->addNewGraph(false, true);
    doc->graphAtLocation(2)->setDrawingViewSize(400, 300);
    ASSERT_EQ(thumbnails().size(), 3u);
    displayAll();
    EXPECT_EQ(queue->added, 2);

    doc->startThumbnailRedraw();
    displayAll();
    EXPECT_EQ(queue->added, 5);
    displayAll();
    EXPECT_EQ(queue->added, 5);
}

// The end of a change event asks the current graph's thumbnail for a new
// picture only when the graph, its document or its size changed since the
// picture was begun: an event that left them as they were (a drag at the
// end of the range) redraws and computes nothing.
TEST_F(StripFixture, AChangeEventThatLeftTheGraphAsItWasAsksForNoNewPicture) {
    makeDocument("AB");
    KRDocumentGraphStrip documentStrip(*doc);
    documentStrip.setQueueForThumbnails(queue);
    DataDocumentDrawing* current = doc->currentGraph();
    ASSERT_TRUE(current);
    auto t = documentStrip.graphsList().thumbnailForSerial(current->serialNumber());
    ASSERT_TRUE(t);
    auto settle = [&] {
        t->displayIfNeeded();
        queue->runAll();
        t->displayIfNeeded();
        platform::RunLoop::main().drain();
    };
    settle();
    const int made = queue->added;
    ASSERT_GE(made, 1);
    ASSERT_TRUE(t->bitmapUpToDate());

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"the graph changed", [&] { current->updateGraphicWhenPossible(); }},
        {"the document asked its graphs for an update", [&] { doc->updateGraphicWhenPossible(); }},
        {"the graph's size changed", [&] { current->setDrawingViewSize(420, 300); }},
    };
    int expected = made;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // Nothing changed: no redraw is asked for, nothing is computed.
        documentStrip.updateViewIfNeeded();
        EXPECT_FALSE(t->pictureMayBeStale());
        EXPECT_TRUE(t->dirtyRects().empty());
        settle();
        EXPECT_EQ(queue->added, expected);
        EXPECT_TRUE(t->bitmapUpToDate());

        c.change();
        EXPECT_TRUE(t->pictureMayBeStale());
        documentStrip.updateViewIfNeeded();
        EXPECT_FALSE(t->dirtyRects().empty());
        EXPECT_FALSE(t->bitmapUpToDate());
        settle();
        EXPECT_EQ(queue->added, ++expected);
        EXPECT_TRUE(t->bitmapUpToDate());
    }
    // A change while the picture is being made needs the one after it.
    t->updateGraphic();
    t->displayIfNeeded();
    ASSERT_TRUE(t->computationIsPending());
    EXPECT_FALSE(t->pictureMayBeStale());
    current->updateGraphicWhenPossible();
    EXPECT_TRUE(t->pictureMayBeStale());
}

TEST_F(StripFixture, AComputationThatNeverRanStillCallsBackWithoutAPicture) {
    makeDocument("A");
    auto t = thumbnail(0);
    t->displayIfNeeded();
    ASSERT_TRUE(t->computationIsPending());
    queue->waiting.clear();  // the queue drops the operation unrun
    EXPECT_FALSE(t->computationIsPending());
    EXPECT_FALSE(t->currentBitmap());

    // A cancelled one likewise.
    auto op = KRViewOfGraphThumbnailComputation::createWithGraphic(VQDrawingGroup::create(), {0, 0, 10, 10},
                                                                   {8, 5, 100, 70}, {1, 1, 114, 78}, t, 1);
    t->displayIfNeeded();
    op->cancel();
    op->main();
    EXPECT_FALSE(t->currentBitmap());
}

TEST_F(StripFixture, ThumbnailsOfARealGraphAreValidPNGsOfTheThumbnailSize) {
    makeDocument("A");
    auto t = thumbnail(0);
    t->displayIfNeeded();
    queue->runAll();
    ASSERT_TRUE(t->currentBitmap());
    const VQDrawingBitmap& b = *t->currentBitmap();
    // The bounds inset by 1 point on every side.
    EXPECT_EQ(b.pixelWidth(), int(KRViewOfGraphsList::kThumbnailWidth) - 2);
    EXPECT_EQ(b.pixelHeight(), int(KRViewOfGraphsList::kThumbnailHeight) - 2);
    EXPECT_EQ(pngcheck(b, folder / "thumbnail.png"), 0);
    EXPECT_EQ(t->contentBasedOnViewSize().width, t->pictureArea().width);

    // Double pixels on a screen of backing scale 2.
    t->setBackingScaleFactor(2);
    t->updateGraphic();
    t->displayIfNeeded();
    queue->runAll();
    ASSERT_TRUE(t->currentBitmap());
    EXPECT_EQ(t->currentBitmap()->pixelWidth(), 2 * (int(KRViewOfGraphsList::kThumbnailWidth) - 2));
    EXPECT_EQ(pngcheck(*t->currentBitmap(), folder / "retina.png"), 0);
}

TEST(KRViewOfGraphThumbnailComputation, AVeryLargeDrawingIsShrunkAndCentredInThePictureArea) {
    // A black square filling a drawing 100 times the picture area.
    auto drawing = VQDrawingGroup::create();
    auto square = VQDrawingPathRectangle::createWithRect({0, 0, 10000, 10000});
    square->setStyle(VQDrawingStyleCurve::fillWithColor(VQColor::grey(0)));
    drawing->addObject(square);
    const VQRect area{8, 5, 100, 50}, big{1, 1, 114, 58};
    KRThumbnailResult r =
        KRViewOfGraphThumbnailComputation::renderThumbnail(drawing, {0, 0, 10000, 10000}, area, big, 1);
    ASSERT_TRUE(r.bitmap);
    ASSERT_EQ(r.bitmap->pixelWidth(), 114);
    ASSERT_EQ(r.bitmap->pixelHeight(), 58);
    auto image = r.bitmap->bitmap();
    ASSERT_TRUE(image);
    // The square is 50 points on a side, centred: black inside, not black at the far left.
    ASSERT_EQ(image->bitsPerSample(), 8);
    const int n = image->samplesPerPixel();
    auto dark = [&](int x, int yFromTop) {
        const uint8_t* px = image->row(yFromTop) + x * n;
        return px[0] < 64 && (!image->hasAlpha() || px[n - 1] > 192);
    };
    EXPECT_TRUE(dark(114 / 2, 58 / 2));
    EXPECT_FALSE(dark(10, 58 / 2));
}

TEST_F(StripFixture, OnTheWorkerQueueTheBitmapComesBackOnTheMainThread) {
    makeDocument("A");
    auto t = thumbnail(0);
    t->setQueueForThumbnails(nullptr);  // the process's worker queue
    t->displayIfNeeded();
    ASSERT_TRUE(t->computationIsPending());
    EXPECT_TRUE(ambrel_test::pumpUntil([&] { return !t->computationIsPending(); }));
    EXPECT_TRUE(t->currentBitmap());
    EXPECT_TRUE(t->bitmapUpToDate());
}
