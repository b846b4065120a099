/*
 * Checks a collection of points from its input arrays to the pixels it draws. Points and colours
 * come as arrays of three rows with one column per point, and the collection hands them on as four
 * floats per point. Storage goes through a data file and a dictionary that names the arrays in it;
 * drawing goes through a small rendered scene whose pixels are counted.
 */
#include "shared/VQGL/VQGLPointCollection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "tests/shared/VQGL/VQGLSolidsTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The values run column by column, so each group of three is one point. There is no size check:
// the list must not hold more than m * n * o numbers.
VQFloatArrayContainer::Ptr floats(int64_t m, int64_t n, int64_t o, std::vector<float> values) {
    auto array = VQFloatArrayContainer::createArrayOfSizeMNO(m, n, o);
    std::copy(values.begin(), values.end(), array->mutableFloatPointer());
    return array;
}

TEST(VQGLPointCollection, SizesColoursAndBounds) {
    EXPECT_FALSE(VQGLPointCollection::createWithPoints(nullptr));
    EXPECT_FALSE(VQGLPointCollection::createWithPoints(floats(2, 3, 1, std::vector<float>(6, 0))));
    auto points = VQGLPointCollection::createWithPoints(floats(3, 2, 1, {0, 0, 0, 1, 2, 3}));
    ASSERT_TRUE(points);
    EXPECT_EQ(points->pointSize(), 2);
    // Sizes are held between 1 and 1000. NaN gives the default of 2 and not the previous size,
    // which is 1000 at that step.
    const struct {
        double asked, kept;
    } sizes[] = {{0.5, 1}, {5000, 1000}, {NAN, 2}, {7.5, 7.5}};
    for (const auto& s : sizes) {
        points->setPointSize(s.asked);
        EXPECT_EQ(points->pointSize(), s.kept) << s.asked;
    }
    // For two points these have one column too many, one row too many and a second plane; each is
    // turned down and leaves no colours set.
    for (const auto& wrong : {floats(3, 3, 1, std::vector<float>(9, 0)), floats(4, 2, 1, std::vector<float>(8, 0)),
                              floats(3, 2, 2, std::vector<float>(12, 0))}) {
        points->setColors(wrong);
        EXPECT_FALSE(points->colors());
    }
    points->setColors(floats(3, 2, 1, {1, 0, 0, 0, 1, 0}));
    ASSERT_TRUE(points->colors());
    // Colours are padded with an alpha of 1, positions with a 0.
    EXPECT_EQ(points->colorBytes(), (std::vector<float>{1, 0, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(points->pointBytes(), (std::vector<float>{0, 0, 0, 0, 1, 2, 3, 0}));
    const VQBoundingBox3D box = points->boundingBox();
    EXPECT_EQ(box.xmax, 1);
    EXPECT_EQ(box.ymax, 2);
    EXPECT_EQ(box.zmin, 0);
    EXPECT_EQ(box.zmax, 3);
}

TEST(VQGLPointCollection, StoredByCounter) {
    const auto dir = ambrel_test::freshDir("VQGLPointCollectionStored");
    const std::string path = (dir / "p.qxbin").string();
    auto file = VQDataFile::openNewFileWithName(path);
    auto plain = VQGLPointCollection::createWithPoints(floats(3, 2, 1, {0, 0, 0, 1, 2, 3}));
    // The counter is shared by all arrays written to the file and moves on by one for each, which
    // keeps their names distinct: 7 for the first write, then 8 and 9 for points and colours.
    int32_t counter = 7;
    const auto bare = plain->writeToDataFile(*file, "B", counter, nullptr);
    EXPECT_EQ(bare->size(), 2u);  // "Type" and "points"
    EXPECT_EQ(bare->get("points")->asString(), "B_P7");
    plain->setColors(floats(3, 2, 1, {1, 0, 0, 0, 1, 0}));
    plain->setPointSize(9);
    const auto colored = plain->writeToDataFile(*file, "C", counter, nullptr);
    EXPECT_EQ(colored->get("points")->asString(), "C_P8");
    EXPECT_EQ(colored->get("colors list")->asString(), "C_P9");
    EXPECT_EQ(counter, 10);
    file->closeFile();
    file = VQDataFile::openFileName(path);
    const auto read = std::dynamic_pointer_cast<VQGLPointCollection>(VQGLDrawObject::createFromDict(*colored, *file));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pointBytes(), plain->pointBytes());
    EXPECT_EQ(read->colorBytes(), plain->colorBytes());
    // The size of 9 set before writing is not part of the stored form, so the default comes back.
    EXPECT_EQ(read->pointSize(), 2);
    fs::remove_all(dir);
}

TEST(VQGLPointCollection, DrawsPointsOfItsSize) {
    ASSERT_TRUE(VQGLDefaultDevice());
    auto points = VQGLPointCollection::createWithPoints(floats(3, 2, 1, {-1, 0, 0, 1, 0, 0}));
    points->setPointSize(6);
    points->setColor(VQColor::rgb(0, 0.5, 0));
    VQGLGraphic scene;
    scene.addDrawingObject(points);
    scene.setCameraPosition({0, -12, 0});
    const auto image = scene.renderBitmap(64, 32);
    ASSERT_TRUE(image);
    // The points at x = -1 and 1 land about 5 pixels each side of the middle.
    int green = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto p = vqgl_test::pixel(*image, x, y);
            // The colour (0, 0.5, 0) comes out near 128 in green; the white background fails on
            // its red value.
            if (p[0] < 40 && p[1] > 100 && p[2] < 40) ++green;
        }
    // A point of size 6 should cover between 4 x 4 and 7 x 7 pixels, which leaves room for round
    // or square points and for rounding at the edge.
    EXPECT_GE(green, 2 * 16);
    EXPECT_LE(green, 2 * 49);
    EXPECT_GT(vqgl_test::pixel(*image, 26, 16)[1], 100);
    // The middle between the two points keeps its full red, so they are drawn apart with nothing
    // joining them.
    EXPECT_EQ(vqgl_test::pixel(*image, 32, 16)[0], 255);
}

}  // namespace
