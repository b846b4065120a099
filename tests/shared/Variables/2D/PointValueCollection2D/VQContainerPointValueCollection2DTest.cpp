/*
 * Exercises the container around a collection of points with values: queries, operations, storage
 * entries and the text form. Storage splits a collection into separate entries for point numbers,
 * values and coordinates, tied together by a common name, and reading has to join them again and
 * reject values that do not fit. An in-memory storage stands in for a file, so tests can look at
 * single entries or write ill-fitting ones by hand. The text form goes through temporary streams.
 */
#include "shared/Variables/2D/PointValueCollection2D/VQContainerPointValueCollection2D.h"

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class VQContainerPointValueCollection2DTest : public plane_test::PlaneTest {};

using C = VQContainerPointValueCollection2D;

// Takes the values column after column. Here m must not be 0, and the size of v must be a multiple
// of it, because the column count is a rounded-down division while all of v is written.
std::shared_ptr<VQDoubleArrayContainer> array(long m, std::vector<double> v) {
    auto a = VQDoubleArrayContainer::createArrayOfSizeMN(static_cast<uint64_t>(m), v.size() / static_cast<size_t>(m));
    for (size_t i = 0; i < v.size(); ++i) a->setValueAtIndex(v[i], i);
    return a;
}

// Five points (i, 2i) with the value i + 0.5.
C::Ptr five() {
    std::vector<double> v;
    for (int i = 0; i < 5; ++i) v.insert(v.end(), {1.0 * i, 2.0 * i, i + 0.5});
    return C::createCollectionFromArray(array(3, v));
}

// Returns a stream rewound to its start, so that reading begins with the text just written. The
// caller has to close it.
FILE* textStream(const std::string& text) {
    FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    std::rewind(f);
    return f;
}

TEST_F(VQContainerPointValueCollection2DTest, QueriesAndDescriptions) {
    auto c = five();
    EXPECT_EQ(c->numberOfPoints(), 5);
    EXPECT_EQ(c->description(), "5 points");
    EXPECT_EQ(VQAsNumber(c->returnParameter("Points"))->int64Value(), 5);
    EXPECT_EQ(c->valuesArray()->valueAtIndex(4), 4.5);
    EXPECT_FALSE(c->valuesArray()->isMutable());
    EXPECT_EQ(c->pointCollection2D()->serialNumber(), c->serialNumber());
    EXPECT_EQ(c->boundingBox2D().ymax, 8);
    // Five points take 16 bytes each for two doubles and five values take 8 bytes each. Only the
    // points belong to the shared size, so the values' 40 bytes are absent from the next line.
    EXPECT_EQ(c->memoryUsed(), 16 * 5 + 8 * 5 + 148);
    EXPECT_EQ(c->sharedSize(), 16 * 5 + 74);
    EXPECT_EQ(C::createEmpty()->description(), "No points");
    EXPECT_TRUE(C::createEmpty()->boundingBox2D().isEmpty);
    EXPECT_EQ(C::createCollectionFromArray(array(3, {1, 2, 3}))->description(), "1 point - (1,2) = 3");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With a single point that is NaN no box can be found, whereas a collection without points
    // gives a box marked empty.
    EXPECT_FALSE(C::createCollectionFromArray(array(3, {nan, nan, 1}))->boundingBox2D().couldBeFound);
    EXPECT_FALSE(C::createCollectionFromArray(nullptr));
    EXPECT_FALSE(C::overtakePointer(nullptr));
    // The two calls with null above are expected to leave one message between them.
    expectMessages({"VQContainerPointValueCollection2D: Creating a collection with a NULL pointer."});
}

TEST_F(VQContainerPointValueCollection2DTest, OperationsGiveNewContainers) {
    auto c = five();
    EXPECT_FALSE(c->cropWith2D(nullptr));
    EXPECT_FALSE(c->scaleWith2D(nullptr));
    auto cut = c->cropWith2D(VQContainerRegion2D::createWithRegion(CreateBox2D(1, 3, 0, 10)));
    // The points with x from 1 to 3 remain, both edges included: (1,2), (2,4) and (3,6).
    EXPECT_EQ(cut->numberOfPoints(), 3);
    auto scaled = c->scaleWith2D(VQContainerShiftScale2D::createWithPointAndScaleXY(_Point2D{1, 0}, 2, 1));
    EXPECT_EQ(scaled->pointValueCollectionPointer()->Points().Points().Pointer()[4].x, 9);
    auto thin = c->sparsifyStartStride(-4, 2);
    ASSERT_TRUE(thin);
    EXPECT_EQ(thin->numberOfPoints(), 3);
    EXPECT_EQ(thin->pointValueCollectionPointer()->Points().StoredPointNumbers().Pointer()[2], 4);
    // A start past the last index 4, or a stride of 0, gives none here, while Sparsify on the
    // plain collection gives an empty collection.
    EXPECT_FALSE(c->sparsifyStartStride(5, 1));
    EXPECT_FALSE(c->sparsifyStartStride(0, 0));
    // Without stored numbers there is nothing to remove and the same container comes back. The
    // thinned one has numbers, so its result is checked for having lost them.
    EXPECT_EQ(c->removePointNumbers().get(), c.get());
    EXPECT_FALSE(thin->removePointNumbers()->pointValueCollectionPointer()->Points().HasPointNumbers());

    EXPECT_EQ(c->overwriteSharedPortion(c->sharedPortion()).get(), c.get());
    // A second call of five() makes equal points with a serial number of their own. Swapping them
    // in must give a new container that carries that serial number and leave c as it was.
    auto other = VQContainerPointCollection2D::createWithObject(five()->pointValueCollection().Points());
    auto swapped = std::dynamic_pointer_cast<C>(c->overwriteSharedPortion(other));
    ASSERT_TRUE(swapped);
    EXPECT_NE(swapped.get(), c.get());
    EXPECT_EQ(swapped->serialNumber(), other->serialNumber());
    // A container of another kind is not taken as points, and c itself is returned.
    EXPECT_EQ(c->overwriteSharedPortion(VQContainerRegion2D::createEmpty()).get(), c.get());
}

TEST_F(VQContainerPointValueCollection2DTest, StorageEntriesAndRoundTrip) {
    VQMemoryStorage memory;
    auto numbered = five()->sparsifyStartStride(0, 2);
    numbered->saveIntoFile(memory, "pts");
    // The coordinates come last and use the plain name. That entry has two rows, x and y, since
    // the values are stored separately.
    EXPECT_EQ(memory.names(), (std::vector<std::string>{"pts_ptN", "pts_V", "pts"}));
    EXPECT_EQ(memory.entry("pts")->array->m(), 2);
    auto back = C::readPointValueCollection2D(memory, "pts");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->numberOfPoints(), 3);
    EXPECT_EQ(back->pointValueCollectionPointer()->Points().StoredPointNumbers().Pointer()[1], 2);
    EXPECT_EQ(back->valuesArray()->valueAtIndex(2), 4.5);
    C::registerReader();
    auto byType = std::dynamic_pointer_cast<C>(memory.readContainerOfType("PointValueCollection2D", "pts"));
    ASSERT_TRUE(byType);
    EXPECT_EQ(byType->numberOfPoints(), 3);

    VQMemoryStorage empty;
    C::createEmpty()->saveIntoFile(empty, "e");
    EXPECT_EQ(empty.names(), std::vector<std::string>{"e"});
    EXPECT_EQ(C::descriptionForInFile("e", empty), "No points");
    // A missing entry is described differently from a stored collection that has no points.
    EXPECT_EQ(C::descriptionForInFile("missing", empty), "(Empty)");
    EXPECT_EQ(C::descriptionForInFile("pts", memory), "3 points");
    expectNoMessage();

    // Values under the older name, and values that do not fit the points.
    VQMemoryStorage old;
    old.writeDoubleArray(*array(2, {0, 0, 1, 1, 2, 2}), "p");
    // Three values in one column under p_val fit the three points. q_V has four values, r_V has
    // three but in one row, and s has no values at all, so these three must be refused.
    old.writeDoubleArray(*array(3, {7, 8, 9}), "p_val");
    old.writeDoubleArray(*array(2, {0, 0, 1, 1, 2, 2}), "q");
    old.writeDoubleArray(*array(4, {7, 8, 9, 10}), "q_V");
    old.writeDoubleArray(*array(2, {0, 0, 1, 1, 2, 2}), "r");
    old.writeDoubleArray(*array(1, {7, 8, 9}), "r_V");
    old.writeDoubleArray(*array(2, {0, 0}), "s");
    EXPECT_EQ(C::readPointValueCollection2D(old, "p")->valuesArray()->valueAtIndex(1), 8);
    expectNoMessage();
    const std::string format = "Format error for 2D Point Value Collection";
    for (const char* name : {"q", "r"}) {
        // Values that do not fit give an empty collection, but values that are absent, as for s,
        // give none.
        EXPECT_TRUE(C::readPointValueCollection2D(old, name)->isEmpty()) << name;
        EXPECT_EQ(plane_test::messages(), std::vector<std::string>{format});
        EXPECT_EQ(plane_test::longText(format), std::string("The list of values \"") + name +
                                                    "_V\" needs to have the same number of values as there are "
                                                    "points in the point collection (3).");
        // The messages were only looked at, so they are cleared by hand. Otherwise the second name
        // would also find the message of the first.
        VQMessageCenter::resetForTesting();
    }
    EXPECT_FALSE(C::readPointValueCollection2D(old, "s"));
    EXPECT_EQ(plane_test::longText(format), "The list of values \"s_V\" needs to exist.");
}

TEST_F(VQContainerPointValueCollection2DTest, TextForm) {
    FILE* f = std::tmpfile();
    // One third is written with 16 digits, and reading it back must give exactly the same double.
    ASSERT_TRUE(C::createCollectionFromArray(array(3, {0.1, 2, 3, 4, 5, 1.0 / 3}))->appendAsText(f));
    std::rewind(f);
    char buffer[200] = {};
    // The stream is rewound between writing and reading, as C requires when switching direction.
    // At most 199 bytes are read, and the string is built from the count actually read.
    const size_t got = std::fread(buffer, 1, sizeof buffer - 1, f);
    EXPECT_EQ(std::string(buffer, got), "2\n0.1 2 3\n4 5 0.3333333333333333\n");
    std::rewind(f);
    auto back = C::createFromTextFile(f);
    std::fclose(f);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->valuesArray()->valueAtIndex(1), 1.0 / 3);
    EXPECT_FALSE(back->pointValueCollectionPointer()->Points().HasPointNumbers());

    const std::string invalid = "Error when reading a 2D Point Collection from a text file (invalid length).";
    const std::string ended = "Internal error when reading a 2D Point Collection from a text file (file ended).";
    // The first line must be a count that is not negative: -1 and x are invalid lengths. A count
    // of 3 with two points following is valid in itself, and fails only when the text ends.
    struct Case {
        const char* text;
        const std::string* message;
    } cases[] = {{"3\n1 2 3\n4 5 6\n", &ended},
                 {"-1\n", &invalid},
                 {"x", &invalid},
                 // A count far past the data reserves no more than the data can hold.
                 {"2000000000\n1 2 3\n", &ended}};
    for (const auto& c : cases) {
        FILE* in = textStream(c.text);
        EXPECT_FALSE(C::createFromTextFile(in)) << c.text;
        std::fclose(in);
        expectMessages({*c.message});
    }
}

}  // namespace
