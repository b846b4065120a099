/*
 * Tests the collection of 2D points, both as the plain value PointCollection2D and inside its
 * container. Collections are built from small arrays, then cropped, thinned, combined, stored or
 * written as text, and the results are checked by coordinates and by point numbers. Point numbers
 * tell which entry of the starting collection a surviving point was, and much of the checking is
 * about when they appear, persist or are dropped. Another concern is the bounding box, which has
 * to ignore points that are not finite. Malformed input must give an empty collection or a null
 * pointer, together with the expected message.
 */
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

#include <cmath>
#include <limits>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/shared/Variables/PlaneTextSupport.h"

namespace {

class PointCollectionTest : public plane_test::PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        VQContainerPath2D::registerReaders();
    }
};

ArrayOf<_Point2D> points(std::vector<_Point2D> v) {
    ArrayOf<_Point2D> a(static_cast<long>(v.size()));
    std::copy(v.begin(), v.end(), a.Pointer());
    return a;
}

// Used on collections that have been cropped or thinned, and so carry point numbers.
std::vector<int> numbers(const PointCollection2D& c) {
    IntArray n = c.PointNumbers();
    return std::vector<int>(n.Pointer(), n.Pointer() + n.Length());
}

std::vector<double> xs(const PointCollection2D& c) {
    std::vector<double> out;
    for (long i = 0; i < c.Length(); ++i) out.push_back(c.Points()(i).x);
    return out;
}

// Each point has x = y = its index, so a coordinate or a point number in a result directly names
// the source point.
const std::vector<_Point2D> kFive{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};

TEST_F(PointCollectionTest, EmptyCollectionsFromEveryShape) {
    // An array with 2 rows and no columns and a default array are both proper ways to say "no
    // points", so no message may be logged for them.
    for (const DoubleArray& a : {DoubleArray(MutableDoubleArray(2, 0, 1)), DoubleArray()}) {
        auto c = VQContainerPointCollection2D::createWithObject(PointCollection2D(a));
        EXPECT_TRUE(c->isEmpty());
        EXPECT_TRUE(c->boundingBox2D().isEmpty);
        EXPECT_EQ(c->description(), "No points");
    }
    EXPECT_TRUE(VQContainerPointCollection2D::createWithObject(PointCollection2D(ArrayOf<_Point2D>()))->isEmpty());
    expectNoMessage();
    // A wrong number of rows gives an empty collection plus a message. The loop runs for 3 rows
    // and for 1, hence the same message twice in the list.
    for (long rows : {3L, 1L}) {
        PointCollection2D bad{DoubleArray(MutableDoubleArray(rows, 4, 1))};
        EXPECT_EQ(bad.Length(), 0);
    }
    expectMessages({"PointCollection2D::PointCollection2D: Array needs to have 2 rows..",
                    "PointCollection2D::PointCollection2D: Array needs to have 2 rows.."});
    // There is a point here but not a finite one, so the box is reported as not found. This is a
    // different state from the isEmpty box of a collection without points.
    PointCollection2D nanOnly(points({{std::nan(""), 1}}));
    EXPECT_TRUE(nanOnly.HasNonFinite());
    auto c = VQContainerPointCollection2D::createWithObject(nanOnly);
    EXPECT_FALSE(c->boundingBox2D().couldBeFound);
}

TEST_F(PointCollectionTest, TheBoxSpansTheFinitePointsOnly) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    struct Case {
        std::vector<_Point2D> pts;
        Box2D box;
        bool nonFinite;
    };
    // In the second case only (2, 3) and (4, -1) count, giving 2..4 by -1..3. The 100 beside the
    // NaN and the 1e300 beside the infinity must not widen the box.
    const std::vector<Case> cases{
        {{{1, 2}, {-3, 5}, {0.5, -7}}, CreateBox2D(-3, 1, -7, 5), false},
        // A point is left out as a whole when one of its coordinates is not finite.
        {{{nan, 100}, {2, 3}, {-50, inf}, {4, -1}, {1e300, -inf}}, CreateBox2D(2, 4, -1, 3), true},
        {{{-0.0, 0.0}, {5, 5}, {inf, inf}}, CreateBox2D(-0.0, 5, 0, 5), true},
    };
    for (const Case& c : cases) {
        PointCollection2D pc(points(c.pts));
        // These comparisons treat -0.0 and 0.0 as equal, so the sign of a zero bound is not
        // checked.
        EXPECT_EQ(pc.BoundingBox().xmin, c.box.xmin);
        EXPECT_EQ(pc.BoundingBox().xmax, c.box.xmax);
        EXPECT_EQ(pc.BoundingBox().ymin, c.box.ymin);
        EXPECT_EQ(pc.BoundingBox().ymax, c.box.ymax);
        EXPECT_EQ(pc.HasNonFinite(), c.nonFinite);
    }
}

TEST_F(PointCollectionTest, TheBoxOfMillionsOfPointsIsTheBoxOfOnePass) {
    // Read in parts at once: the extremes sit in different parts, the
    // non-finite point in one part only.
    const long n = 3'000'000;
    ArrayOf<_Point2D> pts(n);
    // The pattern alone spans 0..999 in x and -300..476 in y. The expected -40 and 900 can
    // therefore come only from the two points planted near the start and the end.
    for (long i = 0; i < n; ++i) pts.Pointer()[i] = {double(i % 1000), double(i % 777) - 300};
    pts.Pointer()[5] = {-40, 1};
    pts.Pointer()[n - 2] = {1, 900};
    // If the y of this point were counted, ymin would be -1e6 instead of -300.
    pts.Pointer()[n / 2] = {std::nan(""), -1e6};
    PointCollection2D pc(pts);
    EXPECT_EQ(pc.BoundingBox().xmin, -40);
    EXPECT_EQ(pc.BoundingBox().xmax, 999);
    EXPECT_EQ(pc.BoundingBox().ymin, -300);
    EXPECT_EQ(pc.BoundingBox().ymax, 900);
    EXPECT_TRUE(pc.HasNonFinite());
}

TEST_F(PointCollectionTest, CroppingKeepsPointNumbers) {
    PointCollection2D five(points(kFive));
    // A crop that removes nothing must keep the serial number and add no point numbers.
    PointCollection2D all = Crop(five, CreateBox2D(0, 4, 0, 4));
    EXPECT_EQ(all.SerialNumber(), five.SerialNumber());
    EXPECT_FALSE(all.HasPointNumbers());
    // Drops just (0, 0), since (4, 4) lies on the edge. From here on the result needs numbers,
    // because its positions no longer match those in the source.
    PointCollection2D four = Crop(five, CreateBox2D(0.5, 4, 0.5, 4));  // edges included
    EXPECT_EQ(numbers(four), (std::vector<int>{1, 2, 3, 4}));
    // Cropping a second time carries the numbers along: they still refer to the first collection,
    // so the result is {1, 2, 3} and not the positions {0, 1, 2}.
    PointCollection2D again = Crop(four, CreateBox2D(0, 3, 0, 3));
    EXPECT_EQ(numbers(again), (std::vector<int>{1, 2, 3}));
}

TEST_F(PointCollectionTest, SparsifyingCombiningAndExtracting) {
    auto c = VQContainerPointCollection2D::createWithObject(PointCollection2D(points(kFive)));
    // A negative start is moved up to 0 before stepping, which gives 0, 2, 4. Stepping on from -3
    // itself would have reached 1 and 3 instead.
    auto sparse = c->sparsifyStartStride(-3, 2);
    EXPECT_EQ(numbers(sparse->pointCollection()), (std::vector<int>{0, 2, 4}));
    // Start 5 is one past the last index and stride 0 would never advance, so both give null.
    EXPECT_FALSE(c->sparsifyStartStride(5, 1));
    EXPECT_FALSE(c->sparsifyStartStride(0, 0));

    PointCollection2D numbered = sparse->pointCollection();
    // With one side empty, the other comes back unchanged, serial number and point numbers
    // included.
    PointCollection2D same = Combine(PointCollection2D(), numbered);
    EXPECT_EQ(same.SerialNumber(), numbered.SerialNumber());
    EXPECT_TRUE(same.HasPointNumbers());
    // Joining two collections that both have points gives 3 + 3 = 6 entries and drops the numbers,
    // even though both inputs had them.
    PointCollection2D both = Combine(numbered, numbered);
    EXPECT_EQ(both.Length(), 6);
    EXPECT_FALSE(both.HasPointNumbers());

    IntArray picks(2, 1, 1);
    MutableIntArray m(2, 1, 1);
    m(0) = 4;
    // Valid indexes are 0 to 4. One bad index empties the whole result; the valid entry 4 is not
    // kept on its own.
    m(1) = 5;
    EXPECT_EQ(ExtractEntries(PointCollection2D(points(kFive)), m).Length(), 0);
    expectMessages({"ExtractEntries(PointCollection2D,IntArray) : Index out of bounds"});
    // The result follows the order of the index array, so {4, 0} gives the last point first.
    m(1) = 0;
    EXPECT_EQ(xs(ExtractEntries(PointCollection2D(points(kFive)), m)), (std::vector<double>{4, 0}));
}

TEST_F(PointCollectionTest, Equality) {
    PointCollection2D plain(points({{0, 0}, {1, 1}}));
    MutableIntArray n(2, 1, 1);
    n(0) = 0;
    n(1) = 1;
    PointCollection2D withNumbers(points({{0, 0}, {1, 1}}), n);
    // The numbers 0 and 1 equal the positions, yet having them at all makes the collection differ
    // from one without.
    EXPECT_FALSE(plain == withNumbers);
    EXPECT_TRUE(plain == PointCollection2D(points({{0, 0}, {1, 1}})));
    // The comparison is stricter than == on doubles, for which -0.0 and 0 would be equal.
    EXPECT_FALSE(plain == PointCollection2D(points({{-0.0, 0}, {1, 1}})));
    auto c = VQContainerPointCollection2D::createWithObject(plain);
    EXPECT_FALSE(c->isEqualTo(*VQContainerRegion2D::createEmpty()));
    expectMessages({"Internal error, not comparing to PointCollection, please report"});
}

TEST_F(PointCollectionTest, StoredForms) {
    VQMemoryStorage storage;
    // The crop leaves three points with numbers, so saving also writes a second entry, named with
    // the suffix "_ptN".
    auto c = VQContainerPointCollection2D::createWithObject(Crop(PointCollection2D(points(kFive)), CreateBox2D(1, 3, 1, 3)));
    c->saveIntoFile(storage, "pc");
    EXPECT_TRUE(storage.contains("pc_ptN"));
    auto back =
        std::dynamic_pointer_cast<VQContainerPointCollection2D>(storage.readContainerOfType("PointCollection2D", "pc"));
    ASSERT_TRUE(back);
    EXPECT_EQ(xs(back->pointCollection()), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(numbers(back->pointCollection()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(VQContainerPointCollection2D::descriptionFor("pc", storage), "3 points");

    auto other = VQContainerPointCollection2D::createWithObject(PointCollection2D(points(kFive)));
    other->saveIntoFile(storage, "bad");
    // Two numbers cannot belong to five points. The reader then drops the numbers, logs a message
    // and still returns the points.
    storage.writeIntArray(*VQIntArrayContainer::createArrayOfLength(2), "bad_ptN");
    auto ignored =
        std::dynamic_pointer_cast<VQContainerPointCollection2D>(VQContainerPointCollection2D::readPointCollection2D(storage, "bad"));
    ASSERT_TRUE(ignored);
    EXPECT_EQ(ignored->numberOfPoints(), 5);
    EXPECT_FALSE(ignored->pointCollection().HasPointNumbers());
    expectMessages({"Format error for 2D Point Collection"});

    // Here the points themselves have the wrong shape, 3 rows instead of 2, so nothing can be read
    // and the result is null.
    storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayOfSizeMN(3, 2), "three");
    EXPECT_FALSE(VQContainerPointCollection2D::readPointCollection2D(storage, "three"));
    EXPECT_EQ(plane_test::longText("Format error for 2D Point Collection"),
              "The point array \"three\" needs to have the size 2xN.");
}

TEST_F(PointCollectionTest, TextForm) {
    auto c = VQContainerPointCollection2D::createWithObject(Crop(PointCollection2D(points(kFive)), CreateBox2D(1, 2, 1, 2)));
    std::string text = plane_test::textOf([&](FILE* f) { c->appendAsText(f); });
    // The text starts with the count, followed by one point a line. Point numbers are not written,
    // so they are gone after reading back.
    EXPECT_EQ(text, "2\n1 1\n2 2\n");
    auto back = plane_test::readFrom(text, [](FILE* f) { return VQContainerPointCollection2D::createFromTextFile(f); });
    EXPECT_EQ(back->numberOfPoints(), 2);
    EXPECT_FALSE(back->pointCollection().HasPointNumbers());
    // The count promises three points but the text holds one. The next line tries a negative
    // count; either way the result is null, with a message of its own.
    EXPECT_FALSE(plane_test::readFrom("3\n1 1\n", [](FILE* f) { return VQContainerPointCollection2D::createFromTextFile(f); }));
    EXPECT_FALSE(plane_test::readFrom("-1", [](FILE* f) { return VQContainerPointCollection2D::createFromTextFile(f); }));
    expectMessages({"Internal error when reading a 2D Point Collection from a text file (file ended).",
                    "Error when reading a 2D Point Collection from a text file (invalid length)."});
    EXPECT_EQ(back->description(), "2 points");
    // A single point is described with its coordinates, larger collections only by their count.
    EXPECT_EQ(VQContainerPointCollection2D::createWithOnePoint({1.5, 2})->description(), "1 point - (1.5,2)");
    EXPECT_FALSE(VQContainerPointCollection2D::createWithOnePoint({INFINITY, 2}));
}

}  // namespace
