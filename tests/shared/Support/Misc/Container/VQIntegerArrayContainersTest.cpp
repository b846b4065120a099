// The containers of the integer and byte element types.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Misc/Container/VQShortArrayContainer.h"
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"
#include "shared/Support/Misc/Container/VQUShortArrayContainer.h"
#include "tests/shared/Arrays/VQContainerTestSupport.h"

using namespace container_test;

namespace {

class VQIntegerArrayContainersTest : public ::testing::Test {
protected:
    void SetUp() override { clearMessages(); }
};

// Stores i + 1 at linear index i, so no element is zero and a value tells which index it came
// from. C has to offer ElementType and createArrayOfSizeMNO. The cast narrows for the small types,
// which is harmless for the few elements used here.
template <class C>
std::shared_ptr<C> filled(int64_t m, int64_t n, int64_t o) {
    auto c = C::createArrayOfSizeMNO(m, n, o);
    for (int64_t i = 0; i < c->length(); ++i) c->setValueAtIndex(static_cast<typename C::ElementType>(i + 1), i);
    return c;
}

}  // namespace

TEST_F(VQIntegerArrayContainersTest, DictionaryFormsOfEachType) {
    struct Case {
        std::shared_ptr<VQArrayContainer> container;
        const char* type;
    } cases[] = {
        {filled<VQIntArrayContainer>(2, 1, 1), "Integer"},
        {filled<VQCharacterArrayContainer>(2, 1, 1), "Character"},
        {filled<VQUCharArrayContainer>(2, 1, 1), "UCharacter"},
        {filled<VQUShortArrayContainer>(2, 1, 1), "UShort"},
    };
    // The calls go through the base class, so one loop covers the four types. With two elements
    // each, the data size must be twice that type's element size.
    for (const auto& c : cases) {
        platform::PropertyList d = c.container->convertToRawFormat();
        EXPECT_EQ(d.keys(), (std::vector<std::string>{"Data", "m", "n", "o", "VQType"})) << c.type;
        EXPECT_EQ(d.get("VQType")->asString(), c.type);
        EXPECT_EQ(d.get("Data")->asData().size(), 2 * c.container->bytesPerElement()) << c.type;
    }
    // Short containers have no dictionary form and answer a property list of no kind.
    EXPECT_TRUE(filled<VQShortArrayContainer>(2, 1, 1)->convertToRawFormat().isNone());

    auto ints = filled<VQIntArrayContainer>(3, 2, 1);
    platform::PropertyList d = ints->convertToRawFormat();
    d.set("Endian", platform::PropertyList::string("Big"));  // ignored for integers
    EXPECT_TRUE(VQIntArrayContainer::convertFromRawFormat(d)->isEqualToIntArray(ints.get()));
    // Four rows by two columns need eight integers and the data hold six, so an empty container
    // comes back and the mismatch is reported.
    d.set("m", platform::PropertyList::integer(4));
    EXPECT_EQ(VQIntArrayContainer::convertFromRawFormat(d)->length(), 0);
    EXPECT_TRUE(received("Failed at converting an array (sizes didn't match)."));
    // Input that isn't a dictionary gives null, whereas a dictionary with the wrong size gives an
    // empty container. Callers have to handle both.
    EXPECT_EQ(VQIntArrayContainer::convertFromRawFormat(platform::PropertyList::string("x")), nullptr);

    // The third dimension is 2 here, so the test would fail if "o" were lost on the way out or
    // back.
    auto chars = filled<VQCharacterArrayContainer>(1, 2, 2);
    auto back = VQCharacterArrayContainer::convertFromRawFormat(chars->convertToRawFormat());
    EXPECT_TRUE(back->isEqualToCharacterArray(chars.get()));
    EXPECT_EQ(back->o(), 2);
}

TEST_F(VQIntegerArrayContainersTest, ZeroSizedFormsAnswerEmptyContainers) {
    platform::PropertyList zero = platform::PropertyList::dictionary();
    zero.set("Data", platform::PropertyList::data(platform::PropertyList::Bytes{}));
    // Zero rows agree with zero bytes, so this isn't a size mismatch and nothing is reported. The
    // types differ in what they answer: the unsigned short container is const, the integer and
    // unsigned character ones are mutable.
    zero.set("m", platform::PropertyList::integer(0));
    auto ushorts = VQUShortArrayContainer::convertFromRawFormat(zero);
    EXPECT_EQ(ushorts->length(), 0);
    EXPECT_FALSE(ushorts->isMutable());
    auto ints = VQIntArrayContainer::convertFromRawFormat(zero);
    EXPECT_EQ(ints->length(), 0);
    EXPECT_TRUE(ints->isMutable());
    EXPECT_TRUE(VQUCharArrayContainer::convertFromRawFormat(zero)->isMutable());
    EXPECT_TRUE(messages().empty());
}

TEST_F(VQIntegerArrayContainersTest, WritesToConstContainers) {
    MutableIntArray a(2, 1, 1);
    a(0) = 1;
    a(1) = 2;
    auto c = VQIntArrayContainer::createArrayWithConstObject(a);
    // Integer containers drop a write to const data without a word, so the check for no messages
    // comes before the calls that report. Character containers further down do report such a
    // write.
    c->setValueAtIndex(9, 0);
    EXPECT_EQ(c->valueAtIndex(0), 1);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(c->cropLengthTo(1), nullptr);
    EXPECT_TRUE(received("The int array being cropped can not be changed (const)."));
    EXPECT_EQ(c->mutableIntArray().Length(), 0);
    EXPECT_TRUE(received("mutableIntArray: Can't return a constant array."));
    // A const container can stand for its own copy, because its values can't change through it. A
    // mutable one has to give a new object, as the resizing test checks.
    EXPECT_EQ(c->copy(), c);

    auto chars = VQCharacterArrayContainer::createArrayWithConstObject(CharacterArray(2, 1, 1));
    chars->setValueAtIndex(1, 0);
    EXPECT_TRUE(received("CharArray-setValue: Called for a const array."));
    auto mutableChars = filled<VQCharacterArrayContainer>(2, 1, 1);
    // The container has two elements, so index 2 is the first one past the end.
    mutableChars->setValueAtIndex(1, 2);
    EXPECT_TRUE(received("CharArray-setValue: Out of bounds."));

    // The empty container is const, and asking it for a mutable pointer therefore gives null and a
    // message.
    auto uchars = VQUCharArrayContainer::createEmpty();
    EXPECT_EQ(uchars->mutableUCharPointer(), nullptr);
    EXPECT_TRUE(received("Internal error, asking a const (uchar) object for a mutable array."));
}

TEST_F(VQIntegerArrayContainersTest, ResizingAndPicking) {
    auto ints = filled<VQIntArrayContainer>(4, 1, 1);
    // The same length returns the same object. The crop to 2 leaves the original whole, which is
    // why adding 2 on the next line gives 4 + 2 = 6.
    EXPECT_EQ(ints->cropLengthTo(4), ints);
    EXPECT_EQ(ints->cropLengthTo(2)->length(), 2);
    EXPECT_EQ(ints->increaseSize(2)->length(), 6);
    auto truncated = ints->truncateSize(3);
    EXPECT_EQ(truncated->length(), 3);
    // filled() stored index + 1, so a kept index 2 still holds 3.
    EXPECT_EQ(truncated->valueAtIndex(2), 3);
    auto mutableCopy = ints->copy();
    EXPECT_NE(mutableCopy, ints);
    // Writing to the copy and then reading the original shows that the two share no storage.
    mutableCopy->setValueAtIndex(0, 0);
    EXPECT_EQ(ints->valueAtIndex(0), 1);

    auto chars = filled<VQCharacterArrayContainer>(4, 1, 1);
    EXPECT_EQ(chars->cropLengthTo(4), chars);
    // The indexes act as a set: values come out in ascending index order whatever order they are
    // given in. Index 1 holds 2 and index 3 holds 4, so the result is 2, 4.
    auto picked = chars->valuesAtIndexes({3, 1});
    EXPECT_FALSE(picked->isMutable());
    EXPECT_EQ(picked->valueAtIndex(0), 2);
    EXPECT_EQ(picked->valueAtIndex(1), 4);
    // The limit is exclusive and drops index 3, leaving only index 0. This call answers a mutable
    // container, while valuesAtIndexes answers a const one.
    EXPECT_TRUE(chars->valuesAtIndexesUntil({0, 3}, 2)->isMutable());
    EXPECT_EQ(chars->valuesAtIndexesUntil({0, 3}, 2)->length(), 1);
    EXPECT_EQ(chars->increaseLengthBy(2)->length(), 6);
}

TEST_F(VQIntegerArrayContainersTest, Descriptions) {
    // The texts are compared whole because the wording differs by type: a mutable unsigned short
    // container leaves out the word "array", and the unsigned character one calls itself
    // "Character".
    struct Case {
        std::string text, expected;
    } cases[] = {
        {filled<VQIntArrayContainer>(1, 2, 3)->description(), "Integer array with dimensions 1 x 2 x 3."},
        {VQIntArrayContainer::createArrayWithConstObject(IntArray(1, 1, 1))->description(),
         "Const integer array with dimensions 1 x 1 x 1."},
        {filled<VQCharacterArrayContainer>(2, 1, 1)->description(), "Character array with dimensions 2 x 1 x 1."},
        {VQUCharArrayContainer::createEmpty()->description(), "Const Character array with dimensions 0 x 0 x 0."},
        {filled<VQUShortArrayContainer>(1, 2, 3)->description(), "Unsigned short with dimensions 1 x 2 x 3."},
        {VQUShortArrayContainer::createEmpty()->description(),
         "Const unsigned short array with dimensions 0 x 0 x 0."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST_F(VQIntegerArrayContainersTest, ChecksumsMatchPythonMD5) {
    std::vector<std::shared_ptr<VQArrayContainer>> containers = {
        filled<VQIntArrayContainer>(3, 1, 1), filled<VQCharacterArrayContainer>(3, 1, 1),
        filled<VQUCharArrayContainer>(3, 1, 1), filled<VQShortArrayContainer>(3, 1, 1),
        filled<VQUShortArrayContainer>(3, 1, 1)};
    ASSERT_TRUE(havePython()) << "/usr/bin/python3 is missing: run scripts/install-deps";
    for (const auto& c : containers) {
        const auto* p = static_cast<const uint8_t*>(c->rawBytes());
        // The checksum covers the raw element bytes in memory order, without dimensions or type,
        // so exactly length times element size is handed to Python.
        std::vector<uint8_t> bytes(p, p + c->length() * c->bytesPerElement());
        // hexdigest gives lowercase digits, so checksum() must too. The line feed is the one print
        // adds.
        EXPECT_EQ(runPython("import hashlib,sys\nprint(hashlib.md5(open(sys.argv[1],'rb').read()).hexdigest())\n", bytes),
                  c->checksum() + "\n");
    }
}

TEST_F(VQIntegerArrayContainersTest, ArchivesAndShortBlocks) {
    auto ints = filled<VQIntArrayContainer>(2, 2, 1);
    auto back = VQIntArrayContainer::unarchive(ints->archivedData());
    ASSERT_TRUE(back);
    // As with floats, an unarchived container is const even if the source was mutable.
    EXPECT_FALSE(back->isMutable());
    EXPECT_TRUE(back->isEqualToIntArray(ints.get()));

    platform::KeyedArchiver shortBlock;
    shortBlock.encodeInteger("m", 5);
    shortBlock.encodeInteger("n", 1);
    shortBlock.encodeInteger("o", 1);
    // Four bytes are far short of five integers. The decoder keeps the archived dimensions, so the
    // length is 5, and it reports nothing.
    shortBlock.encodeBytes("Int", "abcd", 4);
    auto decoded = VQIntArrayContainer::initWithCoder(platform::KeyedUnarchiver(shortBlock.root()));
    EXPECT_EQ(decoded->length(), 5);
    EXPECT_FALSE(decoded->isMutable());
    EXPECT_TRUE(messages().empty());

    // A round trip would pass with any key as long as writer and reader agree. Looking into the
    // archive pins the names under which the data are stored.
    for (auto [key, bytes] : {std::pair{"UShort", filled<VQUShortArrayContainer>(2, 1, 1)->archivedData()},
                              std::pair{"Char", filled<VQCharacterArrayContainer>(2, 1, 1)->archivedData()}}) {
        auto plist = platform::PropertyListCodec::fromData(bytes);
        ASSERT_TRUE(plist && plist->get(key)) << key;
    }
}
