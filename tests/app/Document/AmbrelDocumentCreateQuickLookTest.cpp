// The preview maker: image sizes, only the newest waiting drawing rendered,
// and how long a save waits for it.
#include "app/Document/AmbrelDocumentCreateQuickLook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/ImageIO/ImageIO.h"
#include "platform/Threads/Thread.h"
#include "shared/Support/Errors/VQTemporaryArea.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// Renders small coloured drawings into PNG previews and checks their size, their colours and the
// moments at which a save waits for one. Tests hand drawings to a maker with newGraphic, poll its
// count of finished renderings, and then ask for the preview as data or as a file. The count also
// tells whether a slow rendering was still under way when a call returned, so timing is judged
// just in that case.
VQDrawingGroup::Ptr block(double width, double height, VQColor color) {
    auto g = VQDrawingGroup::create();
    g->addObject(views_test::filledRect({0, 0, width / 2, height / 2}, color));
    // The frame is twice as wide and high as the coloured rectangle. For 400 by 300 the colour
    // ends at 200 by 150, which leaves the far corner as bare background for the pixel checks.
    g->setGroupFrame({0, 0, width, height});
    return g;
}

// A drawing that takes a while to render: many wide strokes over a large area.
VQDrawingGroup::Ptr slowDrawing() {
    auto g = VQDrawingGroup::create();
    // The end heights differ from the start heights so that the strokes cross: stroke 90 runs from
    // 90 to 630 % 600 = 30. Being translucent and 9 wide, they overlap heavily and cost time.
    for (int i = 0; i < 4000; ++i)
        g->addObject(views_test::line({0, double(i % 600)}, {800, double((i * 7) % 600)}, VQColor::rgb(0, 0, 1, 0.3), 9));
    g->setGroupFrame({0, 0, 800, 600});
    return g;
}

void waitForRenderings(const AmbrelDocumentCreateQuickLook& maker, int count) {
    // Gives up after 60 seconds without failing by itself, so the caller's next expectation has to
    // notice a missing rendering.
    const auto end = Clock::now() + std::chrono::seconds(60);
    while (maker.renderingsFinished() < count && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

struct QuickLookTest : ::testing::Test {
    QuickLookTest() { VQTemporaryArea::initializeTemporary(); }
};

TEST_F(QuickLookTest, PreviewSizeAndBackground) {
    const struct {
        double width, height;
        int pixelsWide, pixelsHigh;
    } cases[] = {{1600, 1200, 1600, 1200}, {400, 300, 800, 600}, {1000, 300, 1600, 480}};
    // In these rows the scale is the smaller of 2 and 1600 / width: 1600 gives 1, 400 gives 2 (not
    // 4), and 1000 gives 1.6, hence 300 * 1.6 = 480 pixels of height.
    for (const auto& c : cases) {
        auto png = AmbrelDocumentCreateQuickLook::previewPNG(block(c.width, c.height, VQColor::rgb(1, 0, 0)));
        ASSERT_TRUE(png) << c.width;
        auto image = platform::ImageIO::decode(*png);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelsWide(), c.pixelsWide) << c.width;
        EXPECT_EQ(image->pixelsHigh(), c.pixelsHigh) << c.width;
        auto red = views_test::pixelAt(*image, 5, 5);
        auto white = views_test::pixelAt(*image, c.pixelsWide - 5, c.pixelsHigh - 5);
        EXPECT_EQ(red.r, 255);
        EXPECT_LT(red.g, 10);
        EXPECT_EQ(white.g, 255) << "a white background under the graph";
        EXPECT_EQ(white.a, 255);
    }
    // A drawing just 2 wide yields no preview, and neither does a missing one; both come back as
    // an empty result.
    EXPECT_FALSE(AmbrelDocumentCreateQuickLook::previewPNG(block(2, 100, VQColor::rgb(1, 0, 0))));
    EXPECT_FALSE(AmbrelDocumentCreateQuickLook::previewPNG(nullptr));
}

TEST_F(QuickLookTest, OnlyTheNewestWaitingDrawingIsRendered) {
    AmbrelDocumentCreateQuickLook maker(1);
    // Keeps the renderer busy while the next two arrive. The red drawing is then replaced by the
    // green one before its turn; had the slow one finished earlier, the count could reach 3.
    maker.newGraphic(slowDrawing());
    maker.newGraphic(block(400, 300, VQColor::rgb(1, 0, 0)));
    maker.newGraphic(block(400, 300, VQColor::rgb(0, 1, 0)));
    waitForRenderings(maker, 2);
    auto png = maker.getQLData(false);
    ASSERT_TRUE(png);
    EXPECT_EQ(maker.renderingsFinished(), 2) << "the first, then only the newest of those that waited";
    auto image = platform::ImageIO::decode(*png);
    ASSERT_TRUE(image);
    EXPECT_EQ(views_test::pixelAt(*image, 5, 5).g, 255) << "the green drawing came last";
    auto file = maker.getQLFile(false);
    ASSERT_TRUE(file);
    // The file form must hold as many bytes as the data form of the same preview.
    EXPECT_EQ(views_test::readText(*file).size(), png->size());
}

TEST_F(QuickLookTest, AnAutosaveTakesThePreviousPreviewAndAnExplicitSaveWaits) {
    AmbrelDocumentCreateQuickLook maker(1);
    maker.newGraphic(block(400, 300, VQColor::rgb(1, 0, 0)));
    // Without a finished first preview there would be nothing for the autosave below to fall back
    // on.
    waitForRenderings(maker, 1);
    auto first = maker.getQLData(true);
    ASSERT_TRUE(first);

    maker.newGraphic(slowDrawing());
    auto start = Clock::now();
    auto during = maker.getQLData(true);
    const double autosaveWait = std::chrono::duration<double>(Clock::now() - start).count();
    // The count is read after the call, so a value of 1 proves that the slow rendering was
    // unfinished during the whole call. On a fast machine the checks are skipped.
    if (maker.renderingsFinished() == 1) {  // the slow rendering still runs
        EXPECT_EQ(during, first) << "the previous preview, without waiting";
        EXPECT_LT(autosaveWait, 0.3);
    }

    // From here on the same autosave request waits for a while, since there may be no later save
    // to pick up the new preview.
    maker.setFileMightBeClosing();
    start = Clock::now();
    auto closing = maker.getQLData(true);
    const double closingWait = std::chrono::duration<double>(Clock::now() - start).count();
    if (maker.renderingsFinished() == 1) {
        // The lower bound sits a little under the 0.4 seconds to leave room for timer differences.
        EXPECT_GE(closingWait, 0.35) << "waits up to 0.4 seconds";
        EXPECT_EQ(closing, first);
    }
    waitForRenderings(maker, 2);
    auto last = maker.getQLData(false);
    ASSERT_TRUE(last);
    EXPECT_NE(last, first);
}

TEST_F(QuickLookTest, ADisconnectedMakerStartsNothingAndAPackagesPreviewIsKept) {
    const auto dir = ambrel_test::freshDir("quicklook");
    auto original = AmbrelDocumentCreateQuickLook::previewPNG(block(400, 300, VQColor::rgb(0, 0, 1)));
    ASSERT_TRUE(original);
    views_test::save(dir / "Preview.png", *original);

    AmbrelDocumentCreateQuickLook maker(1);
    EXPECT_FALSE(maker.getQLFile(false)) << "nothing handed over: no wait, no preview";
    maker.setQLFile((dir / "Preview.png").string());
    // Even an autosave gets this preview, because it was set from a file and needs no rendering.
    auto kept = maker.getQLFile(true);
    ASSERT_TRUE(kept);
    EXPECT_NE(*kept, (dir / "Preview.png").string()) << "a copy of its own";
    EXPECT_EQ(views_test::readText(*kept).size(), original->size());
    EXPECT_FALSE(maker.getQLData(true)) << "not rendered here";

    maker.disconnect();
    maker.newGraphic(block(400, 300, VQColor::rgb(1, 0, 0)));
    // Gives a rendering that was wrongly started time to show up in the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(maker.renderingsFinished(), 0);
}

// No thread to render on: the drawing goes without a preview, a save takes
// what there is without waiting for a rendering that never starts, and the
// next drawing is rendered once threads can be had again.
TEST_F(QuickLookTest, WithoutAThreadToRenderOnNothingWaits) {
    AmbrelDocumentCreateQuickLook maker(1);
    // A limit of 0 lets no thread start; -1 lifts the limit again. It is set on the class, not on
    // this maker, so it has to be lifted before the test ends.
    platform::Thread::limitStartsForTesting(0);
    maker.newGraphic(block(400, 300, VQColor::rgb(1, 0, 0)));
    const auto start = Clock::now();
    EXPECT_FALSE(maker.getQLData(false));
    platform::Thread::limitStartsForTesting(-1);
    // The bound is generous: it tells an immediate answer from a wait for a rendering that cannot
    // come, not a fast one from a slow one.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 5.0);
    EXPECT_EQ(maker.renderingsFinished(), 0);
    maker.newGraphic(block(400, 300, VQColor::rgb(0, 1, 0)));
    waitForRenderings(maker, 1);
    auto png = maker.getQLData(false);
    ASSERT_TRUE(png);
    auto image = platform::ImageIO::decode(*png);
    ASSERT_TRUE(image);
    EXPECT_EQ(views_test::pixelAt(*image, 5, 5).g, 255);
}

}  // namespace
