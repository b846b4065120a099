// Movie frames are made from the drawing library's pixels where they were
// drawn, in memory kept from frame to frame: the planes must be those of
// the exported bitmap of the frame, whatever was drawn there before and
// whatever planes it was given to fill.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "app/Foundation/Utilities/Movies/KRMovieFrameRenderer.h"
#include "app/Foundation/Utilities/Movies/KRMovieFramesController.h"
#include "app/Foundation/Utilities/Movies/KRMovieFramesFile.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/GraphicsContext/GraphicsAntialiasScope.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsReusedBitmap.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Foundation/Utilities/Movies/MovieTestSupport.h"

using namespace movie_test;
namespace pm = platform::moviepixels;

namespace {

void expectSamePlanes(const pm::Planes& a, const pm::Planes& b, const std::string& what) {
    EXPECT_EQ(a.width, b.width) << what;
    EXPECT_EQ(a.height, b.height) << what;
    EXPECT_TRUE(a.y == b.y) << what << ": luma";
    EXPECT_TRUE(a.u == b.u) << what << ": blue difference";
    EXPECT_TRUE(a.v == b.v) << what << ": red difference";
}

// The planes of a frame as the exporter's bitmap gives them.
pm::Planes exportedPlanes(const VQDrawingGroup::Ptr& drawing, double width, double height) {
    KRGraphExportSource source;
    source.drawingSize = {width, height};
    source.graphic = drawing;
    const platform::FastAntialiasScope fast;
    auto image = KRGraphExporter(source).bitmap(1, true, false);
    pm::Planes planes;
    if (image) pm::toYUV420(image->row(0), image->bytesPerRow(), image->pixelsWide(), image->pixelsHigh(),
                            pm::Order::RGBA, planes);
    return planes;
}

// The drawing a frames-file entry holds.
VQDrawingGroup::Ptr storedDrawing(VQDataFileBinary& file, const std::string& entry) {
    auto bytes = file.readArrayAs<int8_t>(entry);
    if (!bytes) return nullptr;
    auto description = platform::PropertyListCodec::fromBinary(bytes->data(), bytes->size());
    if (!description || !description->isDictionary()) return nullptr;
    return VQDrawingGroup::createFromQXG(*description, &file);
}

}  // namespace

// Translucent shapes on nothing: the pixels as drawn (premultiplied) give
// the planes of the straight colours the bitmap conversion makes.
TEST(KRMovieFrameRenderer, PixelsAsDrawnGiveThePlanesOfTheirStraightColours) {
    constexpr int w = 181, h = 97;  // odd: the white column and row too
    std::vector<uint32_t> memory;
    const platform::ReusedBitmapScope kept(memory, w, h);
    auto c = platform::GraphicsContext::createBitmap(w, h, w, h);
    ASSERT_TRUE(c);
    c->setFillColor({0.9, 0.2, 0.4, 0.35});
    c->fillRect({10, 5, 120, 70});
    c->setFillColor({0.1, 0.7, 0.3, 0.8});
    c->fillRect({60, 30, 110, 60});
    c->setStrokeColor({0.2, 0.3, 0.9, 0.6});
    c->setLineWidth(2.5);
    c->moveTo(0, 90);
    c->lineTo(180, 3.7);
    c->strokePath();
    auto straight = c->bitmapImage();
    ASSERT_TRUE(straight);
    ASSERT_NE(kept.pixels(), nullptr);
    c.reset();
    pm::Planes fromStraight, fromWords;
    pm::toYUV420(straight->row(0), straight->bytesPerRow(), w, h, pm::Order::RGBA, fromStraight);
    pm::toYUV420(reinterpret_cast<const uint8_t*>(kept.pixels()), kept.bytesPerRow(), w, h,
                 pm::Order::PremultipliedWords, fromWords);
    expectSamePlanes(fromWords, fromStraight, "translucent");
}

TEST(KRMovieFrameRenderer, FramesAreThePlanesOfTheirExportedBitmaps) {
    AnimatedGraph graph;
    graph.stop = 2;
    graph.duration = 0.1;  // three frames
    KRMovieFramesController controller(&graph);
    const auto path = ambrel_test::freshDir("frame-renderer") / "f.dframes";
    ASSERT_TRUE(controller.saveMovieIntoFile(path.string()));
    auto file = VQDataFileBinary::initWithName(path.string());
    ASSERT_TRUE(file && file->readInContentOfFile(nullptr));

    std::vector<pm::Planes> expected;
    for (int i = 0; i < 3; ++i) {
        const VQDrawingGroup::Ptr drawing = storedDrawing(*file, KRMovieFramesFile::frameName(i));
        ASSERT_TRUE(drawing) << i;
        expected.push_back(exportedPlanes(drawing, 400, 300));
        ASSERT_EQ(expected.back().width, 400);
    }
    // One frame after the other in one bitmap, which the white background
    // covers whatever was left there (here translucent junk before the
    // first); the second and third fill the planes of the one before.
    std::vector<uint32_t> bitmap(size_t(400 * 300), 0x7f203040u);
    std::unique_ptr<KRMoviePixels> previous;
    for (int i = 0; i < 3; ++i) {
        auto frame = KRMovieFrameRenderer::render(*file, KRMovieFramesFile::frameName(i), 400, 300, 1,
                                                  previous ? std::move(previous->planes) : pm::Planes{}, &bitmap);
        ASSERT_TRUE(frame) << i;
        EXPECT_EQ(frame->width, 400);
        EXPECT_EQ(frame->height, 300);
        expectSamePlanes(frame->planes, expected[size_t(i)], "frame " + std::to_string(i));
        previous = std::move(frame);
    }
    // At double size in the same bitmap, on another thread, and the first
    // frame again after it in a bitmap of its own.
    const pm::Planes doubled =
        exportedPlanes(storedDrawing(*file, KRMovieFramesFile::frameName(0))->magnifyBy(2), 800, 600);
    std::thread([&] {
        auto big = KRMovieFrameRenderer::render(*file, KRMovieFramesFile::frameName(0), 400, 300, 2, {}, &bitmap);
        ASSERT_TRUE(big);
        expectSamePlanes(big->planes, doubled, "double size");
        auto small = KRMovieFrameRenderer::render(*file, KRMovieFramesFile::frameName(0), 400, 300, 1);
        ASSERT_TRUE(small);
        expectSamePlanes(small->planes, expected[0], "after the large one");
    }).join();
}
