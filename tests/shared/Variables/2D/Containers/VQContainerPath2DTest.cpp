/*
 * Checks the two-dimensional path container from creation through storage, raw and text forms,
 * combining, simplifying, measuring and mapping. Most tests build a path from lists of points, run
 * one operation and compare the result through loopsOf, which gives the points of each loop, or
 * tableOf, which gives the loop table. Some compare pointers instead, where an operation with
 * nothing to do must return the same object. Refused input gives null, often with a message that
 * expectMessages checks.
 */
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

#include <cmath>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Drawing/Support/VQ2DDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Variables/2D/Mapping2D/VQContainerMapping2D.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/Vector2D/VQContainerVector2D.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/2D/Path2D/Path2DTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/shared/Variables/PlaneTextSupport.h"
#include "tests/support/TestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_container_path2_d_test_file {

using namespace path_test;

namespace {

class VQContainerPath2DTest : public plane_test::PlaneTest {
protected:
    // Runs before each test, so a lookup by the type name "Path2D" finds its reader whichever test
    // runs first or alone.
    void SetUp() override {
        PlaneTest::SetUp();
        VQContainerPath2D::registerReaders();
    }
};

// Runs counter-clockwise from the origin and repeats its first point, which makes it closed. The
// offsets and the normal expected in the measurements below depend on this start and direction.
const Loop kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};

VQContainerPath2D::Ptr container(const std::vector<Loop>& loops) {
    return VQContainerPath2D::createPathFromObject(makePath(loops));
}

TEST_F(VQContainerPath2DTest, LinesAndEllipses) {
    // A line of no length is an empty path, while the infinite argument and the null array below
    // give null: empty and refused are different answers.
    EXPECT_TRUE(VQContainerPath2D::createLineFromTo({1, 1}, {1, 1})->isEmpty());
    auto line = VQContainerPath2D::createLineFromTo({0, 0}, {2, 1});
    EXPECT_EQ(loopsOf(line->path2D()), (std::vector<Loop>{{{0, 0}, {2, 1}}}));
    EXPECT_TRUE(VQContainerPath2D::createEllipse(0, 1, 0, 0, 10, 0)->isEmpty());
    EXPECT_FALSE(VQContainerPath2D::createEllipse(1, 1, INFINITY, 0, 10, 0));
    EXPECT_FALSE(VQContainerPath2D::createPathFromArray(nullptr));
}

TEST_F(VQContainerPath2DTest, SavedWithItsCroppingBoxAndReadBackCut) {
    VQMemoryStorage storage;
    // The path enters the unit box at (0, 0.5) and leaves it at (0.5, 1), so both of its ends are
    // made by the cut.
    auto cut = container({{{-1, 0.5}, {0.5, 0.5}, {0.5, 2}}})->cropWith2D(
        VQContainerRegion2D::createWithRegion(CreateBox2D(0, 1, 0, 1)));
    cut->saveIntoFile(storage, "p");
    // The cropping box is stored as a second entry under the path's name with "_crop" added;
    // without it the path would come back without its box.
    EXPECT_EQ(storage.names(), (std::vector<std::string>{"p", "p_crop"}));
    auto back = std::dynamic_pointer_cast<VQContainerPath2D>(storage.readContainerOfType("Path2D", "p"));
    ASSERT_TRUE(back);
    EXPECT_EQ(loopsOf(back->path2D()), loopsOf(cut->path2D()));
    EXPECT_TRUE(back->path2D().HasCroppingBox());
    // An array of length zero stands for an empty path and must not be taken for a read error.
    storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayOfLength(0), "empty");
    EXPECT_TRUE(std::dynamic_pointer_cast<VQContainerPath2D>(VQContainerPath2D::readPath2D(storage, "empty"))->isEmpty());
}

TEST_F(VQContainerPath2DTest, RoundTripThroughABinaryDataFile) {
    auto dir = ambrel_test::freshDir("path2d");
    const std::string path = (dir / "paths.qxbin").string();
    auto original = container({kSquare, {{5, 5}, {6, 7}, {8, 5}}});
    auto extra = VQDictionary::create();
    extra->set("Width", VQNumber::real(2.5));
    original->setExtraParameters(extra);
    {
        auto file = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(file);
        original->saveIntoFile(*file, "outline");
        // The file is closed before the same name is opened again, so the reading below sees what
        // was written in full.
        file->closeFile();
    }
    auto file = VQDataFile::openFileName(path);
    auto back = std::dynamic_pointer_cast<VQContainerPath2D>(VQContainerPath2D::readPath2D(*file, "outline"));
    ASSERT_TRUE(back);
    EXPECT_EQ(loopsOf(back->path2D()), loopsOf(original->path2D()));
    // Equal points do not prove equal structure, so the loop table is compared as well.
    EXPECT_EQ(tableOf(back->path2D()), tableOf(original->path2D()));
    EXPECT_EQ(VQAsNumber(back->returnParameter("Width"))->doubleValue(), 2.5);
}

TEST_F(VQContainerPath2DTest, RawForms) {
    // The box surrounds the whole square and cuts nothing; what is tested is that it survives the
    // raw form.
    auto original = container({kSquare})->cropWith2D(VQContainerRegion2D::createWithRegion(CreateBox2D(-1, 2, -1, 2)));
    auto back = VQContainerPath2D::convertFromRawFormat(original->convertToRawFormat());
    ASSERT_TRUE(back);
    EXPECT_EQ(loopsOf(back->path2D()), loopsOf(original->path2D()));
    EXPECT_TRUE(back->path2D().HasCroppingBox());

    platform::PropertyList segments = platform::PropertyList::dictionary();
    // The two segments share the point (1, 0), so they are joined into one loop of three points,
    // not kept as two loops of two.
    segments.set("SegmentForm", VQDoubleArrayContainer::createArrayWithConstObject(segmentForm({{0, 0, 1, 0}, {1, 0, 1, 1}}))
                                    ->convertToRawFormat());
    // Three values cannot describe a box. The box is dropped with a message, but the path is still
    // built.
    auto three = VQDoubleArrayContainer::createArrayOfLength(3);
    segments.set("CropBox", three->convertToRawFormat());
    auto assembled = VQContainerPath2D::convertFromRawFormat(segments);
    ASSERT_TRUE(assembled);
    EXPECT_EQ(tableOf(assembled->path2D()), (std::vector<int>{3, 0, 1, 2}));
    expectMessages({"The cropping box for the path didn't have the right format."});
    // A value that is no dictionary and a dictionary with neither known form are both refused,
    // each with its own message.
    EXPECT_FALSE(VQContainerPath2D::convertFromRawFormat(platform::PropertyList::string("x")));
    EXPECT_FALSE(VQContainerPath2D::convertFromRawFormat(platform::PropertyList::dictionary()));
    expectMessages({"Could not extract path from raw format, wrong format.",
                    "Could not extract path, needs to be either saved as matlab or segments."});
}

TEST_F(VQContainerPath2DTest, TextFormDropsNonFinitePointsAndRepeats) {
    auto original = container({kSquare, {{5, 5}, {6, 7}}});
    std::string text = plane_test::textOf([&](FILE* f) { original->appendAsText(f); });
    // The first number counts the rows that follow, loop lengths included: 1 + 5 for the square
    // and 1 + 2 for the line make 9.
    EXPECT_EQ(text, "9\n5\n0 0\n1 0\n1 1\n0 1\n0 0\n2\n5 5\n6 7\n");
    auto back = plane_test::readFrom(text, [](FILE* f) { return VQContainerPath2D::createFromTextFile(f); });
    EXPECT_EQ(loopsOf(back->path2D()), loopsOf(original->path2D()));

    // The second (1, 1) is dropped as a repeat. The nan row ends the first loop and a new one
    // starts at (3, 3); the inf row at the end adds nothing, leaving two loops of two points.
    auto split = plane_test::readFrom("8\n7\n0 0\n1 1\n1 1\nnan 2\n3 3\n4 4\ninf 0\n",
                                      [](FILE* f) { return VQContainerPath2D::createFromTextFile(f); });
    EXPECT_EQ(loopsOf(split->path2D()), (std::vector<Loop>{{{0, 0}, {1, 1}}, {{3, 3}, {4, 4}}}));
    // The cases are a negative total, loops that take 2 or 6 rows where 3 are announced, and a
    // point with only one number.
    struct Bad {
        const char* text;
        const char* message;
    } bad[] = {{"-1", "Internal error when reading a 2D Path from a text file."},
               {"3\n1\n0 0\n", "Internal error when reading a 2D Path from a text file (invalid format)."},
               {"3\n5\n0 0\n", "Internal error when reading a 2D Path from a text file (invalid format)."},
               {"3\n2\n0 0\n1\n", "Could not read two numbers for a point of a 2D Path from a text file."}};
    for (const Bad& b : bad) {
        EXPECT_FALSE(plane_test::readFrom(b.text, [](FILE* f) { return VQContainerPath2D::createFromTextFile(f); }));
        expectMessages({b.message});
    }
}

TEST_F(VQContainerPath2DTest, DescriptionsAndPointCollection) {
    auto empty = VQContainerPath2D::createEmpty();
    // Only the part from the first space on is compared; the word before it is left open.
    EXPECT_EQ(empty->description().substr(empty->description().find(' ')), " - Empty");
    Loop many;
    for (int i = 0; i < 2500; ++i) many.push_back({double(i), 0});
    auto big = container({many});
    const std::string count = VQNumberFormatter::convertToLocalizedCount(2500);  // the user's digit grouping
    EXPECT_NE(big->description().find(" - " + count + " points, 1 loop"), std::string::npos) << big->description();
    // The point that closes the square is not counted: 4 and 2 make 6, although 7 points are
    // stored.
    EXPECT_EQ(container({kSquare, {{4, 4}, {5, 5}}})->variableDescription(), "6 points, 2 loops");

    // A closed loop gives each corner once. The collection starts at the second stored point, (1,
    // 0), and ends with the closing (0, 0).
    auto points = container({kSquare})->pointCollection2D();
    PointCollection2D c = points->pointCollection();
    ASSERT_EQ(c.Length(), 4);
    EXPECT_EQ(c.Points()(0), (_Point2D{1, 0}));
    EXPECT_EQ(c.Points()(3), (_Point2D{0, 0}));
}

TEST_F(VQContainerPath2DTest, CombiningAndSeparating) {
    auto a = container({{{0, 0}, {1, 0}, {2, 0}}});
    auto b = container({{{5, 5}, {6, 5}, {6, 6}, {7, 7}}});
    auto both = VQContainerPath2D::combineComponents({a, b});
    // The table lists, for each loop, its length and then the indices of its points. The second
    // loop's indices start at 3, behind the three points of the first.
    EXPECT_EQ(tableOf(both->path2D()), (std::vector<int>{3, 0, 1, 2, 4, 3, 4, 5, 6}));
    // A single path is returned as it is, and so is the other path when one of a pair is null. A
    // list holding something other than a path is refused.
    EXPECT_EQ(VQContainerPath2D::combineComponents({a}), a);
    EXPECT_FALSE(VQContainerPath2D::combineComponents({a, VQContainerRegion2D::createEmpty()}));
    expectMessages({"Invalid list"});
    EXPECT_EQ(VQContainerPath2D::combineFirstSecond(nullptr, b), b);
    EXPECT_EQ(VQContainerPath2D::combinePaths({a, b})->numberOfLoops(), 2);
    auto loops = both->separateLoops();
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loopsOf(loops[1]->path2D()), loopsOf(b->path2D()));
    EXPECT_TRUE(a->splitIntoSmallEnoughPieces().empty());
    expectMessages({"Path has too many line segments to be drawn."});
}

TEST_F(VQContainerPath2DTest, SimplifyingWithScales) {
    // A zigzag with steps of 0.1 in x and a height of 0.2, which gives the simplification points
    // to remove.
    Loop wiggle;
    for (int i = 0; i < 50; ++i) wiggle.push_back({i * 0.1, (i % 2) * 0.2});
    auto path = container({wiggle});
    // The error is measured after scaling: 0.5 at a scale of 2 in both directions equals 0.25 in
    // the path's own units.
    EXPECT_EQ(loopsOf(path->simplifyAllowingError(0.5, 2, 2)->path2D()),
              loopsOf(path->simplifyAllowingError(0.25)->path2D()));
    auto same = path->removeIllegalNumbers();
    EXPECT_EQ(same, path);
}

// A mapping that mirrors every point in the y axis.
class Mirror : public VQContainerMapping2D {
public:
    std::shared_ptr<VQContainerPointCollection2D> mapPoints(
        const std::shared_ptr<VQContainerPointCollection2D>& points) const override {
        PointCollection2D c = points->pointCollection();
        // A new array is filled, so the points of the source path stay as they are. One point
        // comes out for each one going in, in the same order, which keeps the corners at their
        // places in the loop.
        ArrayOf<_Point2D> out(c.Length());
        for (long i = 0; i < c.Length(); ++i) out.Pointer()[i] = _Point2D{-c.Points()(i).x, c.Points()(i).y};
        return VQContainerPointCollection2D::createWithObject(PointCollection2D(out));
    }
};

TEST_F(VQContainerPath2DTest, MeasurementsAndMappings) {
    auto square = container({kSquare});
    EXPECT_TRUE(square->pointLiesInside({0.5, 0.5}));
    EXPECT_EQ(square->area(), 1);
    EXPECT_EQ(square->length(), 4);
    // Positions are lengths along the path from its first point: 0.5 is the middle of the bottom
    // edge, where the normal points down, out of the square.
    auto normal = square->normalAt(0.5);
    EXPECT_EQ(normal->x(), 0.5);
    EXPECT_EQ(normal->yC(), -1);
    auto closest = square->findPointClosestTo(VQContainerPoint2D::pointXY(0.5, -3), false);
    EXPECT_EQ(closest->point2d(), (_Point2D{0.5, 0}));
    // The nearest point is (1, 0.5) on the right edge: 1 along the bottom and 0.5 up give 1.5.
    // Without a point there is no offset to return.
    EXPECT_EQ(*square->closestOffset(VQContainerPoint2D::pointXY(1.2, 0.5), false), 1.5);
    EXPECT_FALSE(square->closestOffset(nullptr, false));

    auto mirrored = square->map2D(std::make_shared<Mirror>());
    EXPECT_EQ(loopsOf(mirrored->path2D())[0][1], (_Point2D{-1, 0}));
    // The base class has no mapping of its own; it reports this, and map2D passes the failure on
    // as null.
    EXPECT_FALSE(square->map2D(std::make_shared<VQContainerMapping2D>()));
    expectMessages({"Internal error: Map object should overwrite mapPoints"});

    VQ2DDrawingInfo info;
    info.setScaleX(10);
    info.setScaleY(20);
    info.setShiftXShiftY(100, 200);
    auto pixels = square->pathInPixels(info);
    // A pixel is the shift plus the scale times the coordinate: the corner (1, 1) goes to 100 + 10
    // and 200 + 20.
    EXPECT_EQ(loopsOf(pixels->path2D())[0][2], (_Point2D{110, 220}));
}

TEST_F(VQContainerPath2DTest, ClosingACutPath) {
    // The crop leaves the piece from (0.5, 0) to (0.5, 1), with both ends on the border of the
    // box.
    auto cut = container({{{0.5, -1}, {0.5, 2}}})->cropWith2D(VQContainerRegion2D::createWithRegion(CreateBox2D(0, 1, 0, 1)));
    auto closed = cut->closedPath(0);
    EXPECT_TRUE(closed->closed());
    // Closing runs along the border of the box. The cut halves the unit box, so the area is 0.5
    // whichever way round it goes; a straight line back would enclose nothing.
    EXPECT_EQ(closed->area(), 0.5);
}

}  // namespace

}  // namespace vq_container_path2_d_test_file
