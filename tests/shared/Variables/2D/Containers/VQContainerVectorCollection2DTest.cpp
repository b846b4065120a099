/*
 * Tests collections of arrows, each a start point together with a vector. The arrows are built
 * from columns of four numbers, then scaled, filtered by a region, stored and written as text.
 * Start points and vectors are held side by side under the same index, and the checks look at
 * both, since scaling treats them differently and storage keeps them in separate entries whose
 * lengths must agree.
 */
#include "shared/Variables/2D/Containers/VQContainerVectorCollection2D.h"

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/shared/Variables/PlaneTextSupport.h"

namespace {

class VectorCollectionTest : public plane_test::PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        VQContainerPath2D::registerReaders();
    }
};

// Each column is x, y of the start followed by x, y of the vector. A column must have at least
// four values, as the inner loop reads them without checking the size.
VQContainerVectorCollection2D::Ptr arrows(std::vector<std::vector<double>> columns) {
    auto a = VQDoubleArrayContainer::createArrayOfSizeMN(4, columns.size());
    for (size_t j = 0; j < columns.size(); ++j)
        for (long i = 0; i < 4; ++i) a->setValueAtIJ(columns[j][static_cast<size_t>(i)], i, static_cast<long>(j));
    return VQContainerVectorCollection2D::createCollectionFromArray(a);
}

TEST_F(VectorCollectionTest, ValuesAndShapes) {
    auto c = arrows({{0, 0, 3, 4}, {1, 1, 0, 1}});
    // The longer vector is (3, 4), of length √(9 + 16) = 5. An empty collection has no maximum, so
    // the result has to be tested before it is dereferenced.
    EXPECT_EQ(*c->maximumLength(), 5);
    EXPECT_EQ(c->description(), "2 vectors");
    EXPECT_EQ(VQContainerVectorCollection2D::createEmpty()->description(), "No vectors");
    EXPECT_FALSE(VQContainerVectorCollection2D::createEmpty()->maximumLength());
    VectorCollection2D bad{DoubleArray(MutableDoubleArray(3, 2, 1))};
    EXPECT_EQ(bad.Length(), 0);
    expectMessages({"VectorCollection2D::VectorCollection2D: Array needs to have 4 rows.."});
    // Vectors are scaled but not shifted, 4 · 3 = 12. Start points get both, so the second one
    // moves to x = 2 · 1 + 1 = 3.
    auto scaled = c->scaleWith2D(VQContainerShiftScale2D::createWithPointAndScaleXY({1, 0}, 2, 3));
    EXPECT_EQ(scaled->vectorPointer()[0].y, 12);
    EXPECT_EQ(scaled->pointPointer()[1].x, 3);
}

TEST_F(VectorCollectionTest, ArrowsThatReachARegion) {
    // One crossing the region with no end in it, one wholly left of it.
    auto c = arrows({{-1, 0.5, 3, 0}, {-3, 0.5, 1, 0}});
    auto region = VQContainerRegion2D::createWithRegion(CreateBox2D(0, 1, 0, 1));
    // At scale 1 the first arrow runs from x = -1 to 2, across the region, and the second from -3
    // to -2, short of it.
    auto kept = c->onlyVectorsThatAffectGivenScale(region, 1);
    EXPECT_EQ(kept->numberOfPoints(), 1);
    EXPECT_EQ(kept->pointPointer()[0].x, -1);
    // At scale 3 the second arrow ends at -3 + 3 · 1 = 0, right on the region's edge, which
    // counts. With nothing to remove, the same container is returned.
    EXPECT_EQ(c->onlyVectorsThatAffectGivenScale(region, 3), c);  // long enough, both reach it
    auto cropped = c->cropWith2D(VQContainerRegion2D::createWithRegion(CreateBox2D(-1, 1, 0, 1)));
    EXPECT_EQ(cropped->numberOfPoints(), 1);
    // Removing an arrow gives the remaining start points numbers that lead back to the full
    // collection.
    EXPECT_TRUE(cropped->vectorCollection().PointCollection().HasPointNumbers());
}

TEST_F(VectorCollectionTest, StoredAndTextForms) {
    VQMemoryStorage storage;
    auto c = arrows({{0, 0, 3, 4}, {1, 1, 0, 1}});
    c->saveIntoFile(storage, "v");
    // The start points are saved under the name itself and the vectors under the name with "_dir"
    // added. Reading needs both.
    EXPECT_TRUE(storage.contains("v_dir"));
    auto back =
        std::dynamic_pointer_cast<VQContainerVectorCollection2D>(storage.readContainerOfType("VectorCollection2D", "v"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->vectorPointer()[0].x, 3);
    EXPECT_EQ(back->pointPointer()[1].y, 1);

    auto points = VQContainerPointCollection2D::createWithObject(c->vectorCollection().PointCollection());
    points->saveIntoFile(storage, "w");
    // Three vectors are placed beside two start points. The reader cannot pair them, so it returns
    // null and names the size it needed.
    storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayOfSizeMN(2, 3), "w_dir");
    EXPECT_FALSE(VQContainerVectorCollection2D::readVectorCollection2D(storage, "w"));
    EXPECT_EQ(plane_test::longText("Format error for 2D Vector Collection"),
              "The array \"w_dir\" needs to be 2xN, N=number of points in the point collection.  Here N=2");

    std::string text = plane_test::textOf([&](FILE* f) { c->appendAsText(f); });
    EXPECT_EQ(text.substr(0, 2), "2\n");
    // Numbers are written with fifteen decimals in exponent form, after a first line with the
    // count.
    EXPECT_NE(text.find("3.000000000000000e+00 4.000000000000000e+00"), std::string::npos);
    auto read = plane_test::readFrom(text, [](FILE* f) { return VQContainerVectorCollection2D::createFromTextFile(f); });
    EXPECT_EQ(read->vectorPointer()[0].y, 4);
}

}  // namespace
