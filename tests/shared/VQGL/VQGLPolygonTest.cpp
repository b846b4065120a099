/*
 * Checks the three forms of a polygon: a single loop of points, several loops packed into one
 * array, and separate line segments. The factories validate their arrays and report most refusals
 * through the shared message center, which is why the table of refused arrays resets it for each
 * case. The remaining tests read the loops and bounds back, send a polygon through a data file,
 * and count red pixels in a rendered scene.
 */
#include "shared/VQGL/VQGLPolygon.h"

#include <gtest/gtest.h>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "tests/shared/VQGL/VQGLSolidsTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vqgl_polygon_test_file {

namespace {

namespace fs = std::filesystem;

// Values are laid out column by column: three rows make a column one point, six rows make it the
// start and end of one segment.
VQFloatArrayContainer::Ptr floats(int64_t m, int64_t n, int64_t o, std::vector<float> values) {
    auto array = VQFloatArrayContainer::createArrayOfSizeMNO(m, n, o);
    std::copy(values.begin(), values.end(), array->mutableFloatPointer());
    return array;
}

// Gives an empty string when nothing was reported, so a table entry of "" stands for a refusal
// without a message.
std::string lastMessage() {
    const auto messages = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    return messages.empty() ? "" : messages.back().shortDescription();
}

TEST(VQGLPolygon, RefusedArrays) {
    const struct {
        VQFloatArrayContainer::Ptr points, colors;
        const char* message;
    } cases[] = {
        {nullptr, nullptr, "VQGLPolygon: The point array or triangle array are empty."},
        {floats(0, 0, 1, {}), nullptr, ""},
        {floats(2, 2, 1, {0, 0, 0, 0}), nullptr, "The point array for VQGLPolygon needs 3 rows."},
        {floats(3, 1, 1, {0, 0, 0}), floats(3, 2, 1, std::vector<float>(6, 0)),
         "The color array for VQGLPolygon needs to have same size as point array."},
    };
    for (const auto& c : cases) {
        // Without this the silent refusal of the empty array would still see the message of the
        // null array before it.
        VQMessageCenter::resetForTesting();
        EXPECT_FALSE(VQGLPolygon::createWithPoints(c.points, c.colors));
        EXPECT_EQ(lastMessage(), c.message);
    }
    // Loops take colours of four rows; single loops do not.
    const auto four = floats(4, 1, 1, {1, 0, 0, 0.5f});
    EXPECT_TRUE(VQGLPolygon::createWithPacked(floats(3, 1, 1, {0, 0, 0}), four));
    EXPECT_FALSE(VQGLPolygon::createWithPoints(floats(3, 1, 1, {0, 0, 0}), four));
    // Segments are refused when the array has a second plane, and below when two colours are given
    // for one segment.
    EXPECT_FALSE(VQGLPolygon::createWithLineSegments(floats(6, 1, 2, std::vector<float>(12, 0))));
    EXPECT_FALSE(VQGLPolygon::createWithLineSegments(floats(6, 1, 1, std::vector<float>(6, 0)),
                                                     floats(3, 2, 1, std::vector<float>(6, 0))));
}

TEST(VQGLPolygon, LoopsAndBounds) {
    // (0,0,3) p1 p2 p3 (0,0,2) q1 q2, then a header that runs past the end.
    const auto packed = VQGLPolygon::createWithPacked(
        floats(3, 9, 1, {0, 0, 3, 1, 0, 0, 2, 0, 0, 3, 0, 0, 0, 0, 2, 0, 5, 0, 0, 6, 0, 0, 0, 9, -1, -1, -1}));
    using Loop = std::pair<int64_t, int64_t>;
    // Each pair is the first point's column and the number of points. The third value of a header
    // is the count: column 0 announces 3 points, column 4 announces 2. The header in column 7
    // announces 9, but only column 8 is left, so its loop is cut to 1.
    EXPECT_EQ(packed->loops(), (std::vector<Loop>{{1, 3}, {5, 2}, {8, 1}}));
    const VQBoundingBox3D box = packed->boundingBox();
    EXPECT_EQ(box.xmin, -1);
    EXPECT_EQ(box.xmax, 3);
    EXPECT_EQ(box.ymax, 6);
    EXPECT_EQ(box.zmax, 0);  // the headers are not points
    // The description counts all nine columns, the three headers included.
    EXPECT_EQ(packed->debugDescription(), "Loops - 9 points");

    const auto edges = VQGLPolygon::createWithBox(VQBoundingBox3DCreate(0, 1, 0, 2, 0, 3));
    ASSERT_TRUE(edges);
    EXPECT_EQ(edges->points()->n(), 12);
    const VQBoundingBox3D edgeBox = edges->boundingBox();
    EXPECT_EQ(edgeBox.xmax, 1);
    EXPECT_EQ(edgeBox.ymax, 2);
    EXPECT_EQ(edgeBox.zmax, 3);
    EXPECT_EQ(edgeBox.zmin, 0);
    // Every edge runs along one axis.
    const float* p = edges->points()->constFloatPointer();
    for (int e = 0; e < 12; ++e) {
        int changed = 0;
        // Column e holds the start at 6 * e and the end three floats later. The comparison adds 1
        // for each coordinate that differs, so a diagonal would give 2 or 3.
        for (int a = 0; a < 3; ++a) changed += p[6 * e + a] != p[6 * e + 3 + a];
        EXPECT_EQ(changed, 1) << e;
    }
}

TEST(VQGLPolygon, StoredForm) {
    const auto dir = ambrel_test::freshDir("VQGLPolygonStored");
    const std::string path = (dir / "p.qxbin").string();
    auto file = VQDataFile::openNewFileWithName(path);
    const auto colors = floats(3, 2, 1, {1, 0, 0, 0, 1, 0});
    auto lines = VQGLPolygon::createWithLineSegments(floats(6, 2, 1, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0}), colors);
    lines->setColor(VQColor::rgb(0, 0, 1));
    int32_t counter = 0;
    const auto dict = lines->writeToDataFile(*file, "B", counter, nullptr);
    // Two arrays are written, points and colours, and each takes a number, although the colours
    // are referred to by their checksum.
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(dict->get("colors")->asString(), colors->checksum());
    // The blue set above is left out of the dictionary of a polygon that has a colour for each
    // segment.
    EXPECT_FALSE(dict->contains("color"));
    file->closeFile();
    file = VQDataFile::openFileName(path);
    const auto read = std::dynamic_pointer_cast<VQGLPolygon>(VQGLDrawObject::createFromDict(*dict, *file));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->kind(), VQGLPolygon::kLines);
    EXPECT_EQ(read->boundingBox().ymax, 1);
    // A changed copy of a dictionary that was just read successfully, so the type number is the
    // only reason left for the refusal.
    auto unknown = *dict;
    unknown.set("Poly type", platform::PropertyList::integer(3));
    EXPECT_FALSE(VQGLDrawObject::createFromDict(unknown, *file));
    fs::remove_all(dir);
}

TEST(VQGLPolygon, DrawsLoopsAndSegmentsButNotASingleLoop) {
    ASSERT_TRUE(VQGLDefaultDevice());
    auto render = [](std::shared_ptr<VQGLPolygon> polygon) {
        polygon->setColor(VQColor::rgb(1, 0, 0));
        VQGLGraphic scene;
        scene.addDrawingObject(polygon);
        scene.setCameraPosition({0, -12, 0});
        const auto image = scene.renderBitmap(64, 48);
        int red = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const auto p = vqgl_test::pixel(*image, x, y);
                // Red must exceed green by more than 60. White gives 0, while a line that covers a
                // quarter of a pixel gives about (255,191,191), a difference of 64, so thin
                // blended lines are counted too.
                red += p[0] - p[1] > 60;
            }
        return red;
    };
    const std::vector<float> square = {-2, -1, -2, 2, 0, -2, 2, 1, 2, -2, 0, 2};
    // The header announces the four corners that follow, which makes five columns in all.
    std::vector<float> packed = {0, 0, 4};
    packed.insert(packed.end(), square.begin(), square.end());
    EXPECT_GT(render(VQGLPolygon::createWithPacked(floats(3, 5, 1, packed))), 40);
    EXPECT_GT(render(VQGLPolygon::createWithBox(VQBoundingBox3DCreate(-2, 2, -2, 2, -2, 2))), 40);
    // The same four corners as a single loop are accepted but leave no red pixel; only the packed
    // and segment forms are drawn.
    EXPECT_EQ(render(VQGLPolygon::createWithPoints(floats(3, 4, 1, square))), 0);
}

}  // namespace

}  // namespace vqgl_polygon_test_file
