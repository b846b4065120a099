/*
 * Checks a one-dimensional range: how its bounds are ordered, joined and cropped, when it counts
 * as empty, and how it survives storage, a keyed archive and text. Emptiness is a state of its
 * own, kept apart from the bounds, and the tests follow it through unions, crops, setting and
 * reading back. Refused input gives a null pointer, in several cases with a reported message,
 * which expectMessages compares with the expected text.
 */
#include "shared/Variables/1D/Range/VQContainerRange.h"

#include <cmath>

#include "platform/PropertyList/KeyedArchive.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/shared/Variables/PlaneTextSupport.h"

namespace {

class VQContainerRangeTest : public plane_test::PlaneTest {};

TEST_F(VQContainerRangeTest, CreationSortsAndRefusesNaN) {
    auto r = VQContainerRange::createWithMinMax(5, 2);
    EXPECT_EQ(r->minV(), 2);
    EXPECT_EQ(r->maxV(), 5);
    EXPECT_FALSE(r->isEmpty());
    // NaN cannot be ordered, so creation refuses it with null, while an invalid bounding range
    // below still gives an object, an empty one.
    EXPECT_FALSE(VQContainerRange::createWithMinMax(std::nan(""), 1));
    expectMessages({"Internal error"});
    EXPECT_TRUE(VQContainerRange::createWithBoundingRange(VQBoundingRangeCreateInvalid())->isEmpty());
    EXPECT_EQ(VQContainerRange::createWithBoundingRange(VQBoundingRangeCreate(3, 1))->maxV(), 3);
}

TEST_F(VQContainerRangeTest, UnionsCropsAndSetting) {
    auto r = VQContainerRange::createEmpty();
    // The first union on an empty range takes over the given bounds and ends the emptiness; the
    // second widens 1…4 by 0…2 to 0…4.
    r->unionWithMinMax(1, 4);
    EXPECT_FALSE(r->isEmpty());
    r->unionWithMinMax(0, 2);
    EXPECT_EQ(r->minV(), 0);
    EXPECT_EQ(r->maxV(), 4);

    auto ten = VQContainerRange::createWithMinMax(0, 10);
    // The crop keeps the larger minimum and the smaller maximum: 0…10 with 5…20 gives 5…10. Ranges
    // that do not meet give an empty range, not null.
    auto crop = ten->cropWith1D(VQContainerRange::createWithMinMax(5, 20));
    EXPECT_EQ(crop->minV(), 5);
    EXPECT_EQ(crop->maxV(), 10);
    EXPECT_TRUE(ten->cropWith1D(VQContainerRange::createWithMinMax(11, 20))->isEmpty());
    auto empty = VQContainerRange::createEmpty();
    // These compare pointers: when either side is empty, that same object is handed back.
    EXPECT_EQ(ten->cropWith1D(empty), empty);
    EXPECT_EQ(empty->cropWith1D(ten), empty);

    auto s = VQContainerRange::createWithMinMax(0, 1);
    // Unlike creation, setting does not sort: 3 stays the minimum and the range turns empty.
    // Setting ordered bounds afterwards does not end the emptiness, as a union does.
    s->setMinMax(3, 1);
    EXPECT_EQ(s->minV(), 3);
    EXPECT_TRUE(s->isEmpty());
    s->setMinMax(0, 1);
    EXPECT_TRUE(s->isEmpty());
}

TEST_F(VQContainerRangeTest, ParametersAndDescriptions) {
    auto r = VQContainerRange::createWithMinMax(1000, 1001);
    EXPECT_EQ(r->description(), "[1000,1001]");
    EXPECT_EQ(VQAsNumber(r->returnParameter("Width"))->doubleValue(), 1);
    EXPECT_EQ(VQAsNumber(r->returnParameter("Left"))->doubleValue(), 1000);
    EXPECT_EQ(r->numericalPropertyNamed("max").doubleValue(), 1001);
    EXPECT_TRUE(VQContainerRange::componentIsNumber("min"));
    // Names are case-sensitive: "Width" is a parameter, while "width" is no component and yields
    // NaN with a message.
    EXPECT_FALSE(r->componentAsANumber("width"));
    EXPECT_TRUE(std::isnan(r->numericalPropertyNamed("width").doubleValue()));
    expectMessages({"Asking for an invalid extension for range - width"});
    EXPECT_EQ(VQContainerRange::createEmpty()->description(), "Empty");
}

TEST_F(VQContainerRangeTest, StoredArchivedAndTextForms) {
    VQMemoryStorage storage;
    VQContainerRange::createWithMinMax(-1.5, 2)->saveIntoFile(storage, "r");
    VQContainerRange::createEmpty()->saveIntoFile(storage, "e");
    // The lookup by the type name "Range" goes through the registered reader; readRange below is
    // called directly.
    VQContainerRange::registerReader();
    auto back = std::dynamic_pointer_cast<VQContainerRange>(storage.readContainerOfType("Range", "r"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->minV(), -1.5);
    EXPECT_EQ(back->maxV(), 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQContainerRange>(VQContainerRange::readRange(storage, "e"))->isEmpty());
    // A stored range has a set length, so an array of three values is refused.
    auto three = VQDoubleArrayContainer::createArrayOfLength(3);
    storage.writeDoubleArray(*three, "three");
    EXPECT_FALSE(VQContainerRange::readRange(storage, "three"));
    expectMessages({"Error when reading a range, incorrect length stored in file."});

    platform::KeyedArchiver coder;
    VQContainerRange::createWithMinMax(3, 4)->encodeWithCoder(coder);
    auto decoder = platform::KeyedUnarchiver::fromData(coder.archivedData());
    ASSERT_TRUE(decoder);
    auto decoded = VQContainerRange::initWithCoder(*decoder);
    EXPECT_EQ(decoded->minV(), 3);
    EXPECT_EQ(decoded->maxV(), 4);
    EXPECT_FALSE(decoded->isEmpty());

    auto range = VQContainerRange::createWithMinMax(0.1, 1e20);
    std::string text = plane_test::textOf([&](FILE* f) { range->appendAsText(f); });
    // The short text must still read back to exactly the same doubles, as the two checks below
    // demand.
    EXPECT_EQ(text, "0.1 1e+20\n");
    auto read = plane_test::readFrom(text, [](FILE* f) { return VQContainerRange::createFromTextFile(f); });
    EXPECT_EQ(read->minV(), 0.1);
    EXPECT_EQ(read->maxV(), 1e20);
    // One number is not enough for a range, so the result is null.
    EXPECT_FALSE(plane_test::readFrom("7", [](FILE* f) { return VQContainerRange::createFromTextFile(f); }));
}

}  // namespace
