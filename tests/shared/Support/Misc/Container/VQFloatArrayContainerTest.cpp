/*
 * Exercises the single-precision container: creation, cropping, lookup, derived containers, and
 * the dictionary and archive forms. column() builds a small mutable or const container and
 * values() reads one back, so results can be compared as plain vectors. Refused calls answer null,
 * an empty array or unchanged data, and where a report is expected its text is looked up in a
 * message store. That store is emptied before each test, and within a test a check for no messages
 * has to stand before the first call that reports.
 */
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/shared/Arrays/VQContainerTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_float_array_container_test_file {

using namespace container_test;
using Ptr = VQFloatArrayContainer::Ptr;

namespace {

// Gives an n x 1 x 1 container, so the linear index equals the row. An empty list gives length 0,
// which the lookup test relies on.
Ptr column(std::vector<float> values, bool isMutable = true) {
    MutableFloatArray a(static_cast<long>(values.size()), 1, 1);
    for (size_t i = 0; i < values.size(); ++i) a(static_cast<long>(i)) = values[i];
    return isMutable ? VQFloatArrayContainer::createArrayWithMutableObject(a)
                     : VQFloatArrayContainer::createArrayWithConstObject(a);
}

std::vector<float> values(const VQFloatArrayContainer& c) {
    return std::vector<float>(c.constFloatPointer(), c.constFloatPointer() + c.length());
}

class VQFloatArrayContainerTest : public ::testing::Test {
protected:
    // Messages left by an earlier test could satisfy received() here or break a check that none
    // were reported.
    void SetUp() override { clearMessages(); }
};

}  // namespace

TEST_F(VQFloatArrayContainerTest, SerialNumbersFollowOneAnother) {
    auto a = VQFloatArrayContainer::createArrayOfLength(1);
    auto b = VQFloatArrayContainer::createArrayOfLength(1);
    // The numbers differ by exactly one only while no other container is created between these two
    // calls.
    EXPECT_EQ(b->serialNumber(), a->serialNumber() + 1);
    EXPECT_GE(a->serialNumber(), 1);
}

TEST_F(VQFloatArrayContainerTest, CroppingRules) {
    auto c = column({1, 2, 3});
    // Cropping to the present length hands back the same object, not a copy. Zero is a legal
    // length, while 4 is more than the three values held and gives null with a message.
    EXPECT_EQ(c->cropLengthTo(3), c);
    EXPECT_EQ(values(*c->cropLengthTo(2)), (std::vector<float>{1, 2}));
    EXPECT_EQ(c->cropLengthTo(0)->length(), 0);
    EXPECT_EQ(c->cropLengthTo(4), nullptr);
    EXPECT_TRUE(received("Illegal new length for array."));
    // The length stays 1 here, yet the call is refused: being const outweighs the shortcut for an
    // unchanged length.
    EXPECT_EQ(column({1}, false)->cropLengthTo(1), nullptr);
    EXPECT_TRUE(received("The float array being cropped can not be changed (const)."));
}

TEST_F(VQFloatArrayContainerTest, ClosestValueBelowHasAToleranceRelativeToTheLargestValue) {
    // With 1000 as the largest value, 19.9995 is close enough to count as 20 and gives index 2,
    // but 19.5 falls back to 10 at index 1. A number below the first value gives -1, one above the
    // last gives the last index.
    auto c = column({0, 10, 20, 1000});
    struct Case {
        float x;
        int64_t index;
    } cases[] = {{19.9995f, 2}, {19.5f, 1}, {-1, -1}, {1000, 3}, {5000, 3}, {0, 0}};
    for (const auto& k : cases) {
        EXPECT_EQ(c->findIndexOfClosestValueBelow(k.x), k.index) << k.x;
        // The value search answers the stored value, not the number asked for: 19.9995 gives 20.
        // Its answer for nothing found is -1.
        EXPECT_EQ(c->findClosestValueBelow(k.x), k.index < 0 ? -1.0f : values(*c)[k.index]) << k.x;
    }
    // An empty list and a list of one value are the edges of the search. Finding nothing is a
    // normal answer, so no message may appear.
    EXPECT_EQ(column({})->findIndexOfClosestValueBelow(1), -1);
    EXPECT_EQ(column({4})->findIndexOfClosestValueBelow(9), 0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(VQFloatArrayContainerTest, IsNoDoubleArray) {
    auto c = column({1});
    // The double accessors don't convert. They answer an empty array or a null pointer and report
    // it; convertToDouble is the call that makes a double container.
    EXPECT_EQ(c->doubleArray().Length(), 0);
    EXPECT_EQ(c->mutableDoubleArray().Length(), 0);
    EXPECT_EQ(c->constDoublePointer(), nullptr);
    EXPECT_EQ(c->mutableDoublePointer(), nullptr);
    for (const char* text : {"Internal error: doubleArray called for float array.",
                             "Internal error: mutableDoubleArray called for float array.",
                             "Severe problem: Calling constDoublePointer for a float array.",
                             "Severe problem: Calling mutableDoublePointer for a float array."})
        EXPECT_TRUE(received(text)) << text;
    auto d = c->convertToDouble();
    EXPECT_EQ(d->valueAtIndex(0), 1.0);
    EXPECT_EQ(d->convertToFloat()->valueAtIndex(0), 1.0f);
}

TEST_F(VQFloatArrayContainerTest, ConstContainersIgnoreWritesSilently) {
    auto c = column({1, 2}, false);
    c->setValueAtIndex(5, 0);
    c->setAllValues(5);
    EXPECT_EQ(values(*c), (std::vector<float>{1, 2}));
    // Has to come before sortInPlace, which does report when the container is const.
    EXPECT_TRUE(messages().empty());
    c->sortInPlace();
    EXPECT_TRUE(received("VQFloatArrayContainer - sortInPlace: Requires a mutable array."));
    EXPECT_EQ(c->mutableFloatArray().Length(), 0);
    EXPECT_TRUE(received("mutableFloatArray: Can't return a mutable array."));
}

TEST_F(VQFloatArrayContainerTest, DerivedContainers) {
    auto c = VQFloatArrayContainer::createArrayOfSizeMN(2, 3);
    // Each value equals its linear index and columns are stored one after another, so the element
    // at row 1, column 0 is 1, and the first two columns hold 0 to 3.
    for (int i = 0; i < 6; ++i) c->setValueAtIndex(static_cast<float>(i), i);
    auto t = c->transpose();
    EXPECT_EQ(t->m(), 3);
    EXPECT_EQ(t->valueAtIJ(0, 1), c->valueAtIJ(1, 0));
    EXPECT_EQ(values(*c->extractColumns(2)), (std::vector<float>{0, 1, 2, 3}));
    // Growing by nothing returns the same object. Four more values with two rows are two more
    // columns, so n goes from 3 to 5.
    EXPECT_EQ(c->increaseLengthBy(0), c);
    EXPECT_EQ(c->increaseLengthBy(4)->n(), 5);
    // The end index is exclusive: 1 to 3 takes the values at 1 and 2, and 3 to 3 is a valid empty
    // range. A negative start gives null.
    EXPECT_EQ(values(*c->numbersFrom(1, 3)), (std::vector<float>{1, 2}));
    EXPECT_EQ(c->numbersFrom(-1, 3), nullptr);
    EXPECT_EQ(c->numbersFrom(3, 3)->length(), 0);
    EXPECT_EQ(c->findValue(4), 4);
    EXPECT_EQ(c->findValue(9), -1);
    auto target = column({0, 0, 0});
    target->copyFromArrayIntoRange(column({7, 8}).get(), 1, 3);
    EXPECT_EQ(values(*target), (std::vector<float>{0, 7, 8}));
    // The range 2 to 4 is as wide as the source, but it runs past the three values of the target,
    // so it is refused with the length message.
    target->copyFromArrayIntoRange(column({7, 8}).get(), 2, 4);
    EXPECT_TRUE(received("copyFromArray:intoRangeFrom:to: incorrect length."));
    EXPECT_EQ(c->description(), "Float array with dimensions 2 x 3 x 1.");
    EXPECT_EQ(column({1}, false)->description(), "Const float array with dimensions 1 x 1 x 1.");
}

TEST_F(VQFloatArrayContainerTest, DictionaryForm) {
    auto c = VQFloatArrayContainer::createArrayOfSizeMN(2, 2);
    for (int i = 0; i < 4; ++i) c->setValueAtIndex(0.5f * i, i);
    auto d = c->convertToRawFormat();
    // The order of the keys is compared too. Unlike the integer containers' form, this one carries
    // "Endian" and has no "o".
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"Data", "m", "n", "VQType", "Endian"}));
    EXPECT_EQ(d.get("VQType")->asString(), "Float");
    EXPECT_TRUE(VQFloatArrayContainer::convertFromRawFormat(d)->isEqualToFloatArray(c.get()));

    // Eight-byte data are read into single precision; "Big" reverses each value.
    std::vector<uint8_t> big;
    for (double v : {1.25, -3.5}) {
        uint8_t b[8];
        std::memcpy(b, &v, 8);
        // Reversing the bytes of a double gives big-endian data when the host is little-endian.
        // Both numbers are exact in single precision, so they can be compared without a tolerance.
        big.insert(big.end(), std::rbegin(b), std::rend(b));
    }
    platform::PropertyList form = platform::PropertyList::dictionary();
    form.set("Data", platform::PropertyList::data(big));
    // With no "n" and no "VQType" in the form, 16 bytes for two values are still read as eight
    // bytes each.
    form.set("m", platform::PropertyList::integer(2));
    form.set("Endian", platform::PropertyList::string("Big"));
    EXPECT_EQ(values(*VQFloatArrayContainer::convertFromRawFormat(form)), (std::vector<float>{1.25f, -3.5f}));
    // Three values would take 12 or 24 bytes, and 16 is neither. The answer is an empty container
    // with a message, not null.
    form.set("m", platform::PropertyList::integer(3));
    EXPECT_EQ(VQFloatArrayContainer::convertFromRawFormat(form)->length(), 0);
    EXPECT_TRUE(received("Failed at converting an array (sizes did not match)."));

    // A missing interpreter fails the test instead of letting the comparison below drop out
    // unnoticed.
    ASSERT_TRUE(havePython()) << "/usr/bin/python3 is missing: run scripts/install-deps";
    auto xml = platform::PropertyListCodec::toXML(d);
    // An independent reader decodes the XML: '<4f' unpacks four little-endian floats, which must
    // be 0.5 times their index.
    EXPECT_EQ(runPython("import plistlib,struct,sys\nd=plistlib.load(open(sys.argv[1],'rb'))\n"
                        "print(d['m'],d['n'],d['VQType'],struct.unpack('<4f',d['Data']))\n",
                        std::vector<uint8_t>(xml.begin(), xml.end())),
              "2 2 Float (0.0, 0.5, 1.0, 1.5)\n");
}

TEST_F(VQFloatArrayContainerTest, ArchiveRoundTrip) {
    auto c = column({1.5f, 2.5f});
    auto back = VQFloatArrayContainer::unarchive(c->archivedData());
    ASSERT_TRUE(back);
    // Decoding gives a const container even though the archived one was mutable.
    EXPECT_FALSE(back->isMutable());
    EXPECT_TRUE(back->isEqualToFloatArray(c.get()));
    platform::KeyedArchiver bad;
    bad.encodeInteger("m", 3);
    bad.encodeInteger("n", 1);
    bad.encodeInteger("o", 1);
    // One byte can't fill three floats. The decoder still keeps the archived dimensions, answers
    // length 3 and reports nothing.
    bad.encodeBytes("Float", "x", 1);
    auto mismatch = VQFloatArrayContainer::initWithCoder(platform::KeyedUnarchiver(bad.root()));
    EXPECT_EQ(mismatch->length(), 3);
    EXPECT_TRUE(messages().empty());
}

}  // namespace vq_float_array_container_test_file
