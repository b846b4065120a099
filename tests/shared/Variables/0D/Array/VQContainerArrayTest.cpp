/*
 * Checks the basic contract of VQContainerArray: creation around a typed array, conversion between
 * element types, description, element access, named parameters, equality, copying and archiving.
 * The helpers filled() and list() build typed arrays from doubles, so one set of values can serve
 * several element types. A container shares the array it was made from, and several tests depend
 * on that. Messages are checked after the calls that cause them, and each check covers what was
 * reported since the one before. The last test takes a container that holds no array through the
 * same calls, to fix what each answers then.
 */
#include "shared/Variables/0D/Array/VQContainerArray.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/PropertyList/KeyedArchive.h"
#include "shared/Variables/0D/Array/VQArrayElementDispatch.h"
#include "tests/shared/Variables/PlaneTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using plane_test::messages;

class VQContainerArrayTest : public plane_test::PlaneTest {};

// Fills an m x n x o array in storage order, first index fastest, casting each value to the
// element type. v must not hold more than m·n·o values.
template <class C>
std::shared_ptr<C> filled(std::vector<double> v, int64_t m, int64_t n = 1, int64_t o = 1) {
    auto a = C::createArrayOfSizeMNO(m, n, o);
    using T = typename C::ElementType;
    for (size_t i = 0; i < v.size(); ++i) a->setValueAtIndex(static_cast<T>(v[i]), i);
    return a;
}

// Gives a single column: m is the number of values, n and o are 1. This is why two values are
// described as 2 x 1 below.
template <class C>
std::shared_ptr<C> list(std::vector<double> v) {
    return filled<C>(v, static_cast<int64_t>(v.size()));
}

// Copies the elements out so that whole arrays can be compared in one expectation.
std::vector<double> values(const VQDoubleArrayContainer& a) {
    return std::vector<double>(a.constDoublePointer(), a.constDoublePointer() + a.length());
}

TEST_F(VQContainerArrayTest, CreationGivesTheTypeOfTheArrayHandedIn) {
    // A null array gives a null container, whereas createEmpty gives a real container of type
    // double with no elements.
    EXPECT_FALSE(VQContainerArray::createWithArray(nullptr));
    auto empty = VQContainerArray::createEmpty();
    EXPECT_TRUE(empty->isDouble());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->description(), "Empty");

    auto u = VQContainerArray::createWithArray(list<VQUShortArrayContainer>({1, 2}));
    EXPECT_TRUE(u->isUShort());
    EXPECT_FALSE(u->isShort() || u->isDouble() || u->isFloat() || u->isInt() || u->isCharacter() ||
                 u->isUCharacter());
    EXPECT_EQ(u->savingType(), 0);
    // The container holds the array handed in, not a copy.
    EXPECT_EQ(u->numbersArray().get(), u->unsignedShortNumbers().get());
    expectNoMessage();
}

TEST_F(VQContainerArrayTest, ConversionsTruncateAndOnlyIntReports) {
    auto f = VQContainerArray::createWithArray(list<VQFloatArrayContainer>({2.7, -2.7}));
    auto d = f->doubleNumbers();
    // The float nearest to 2.7 is not the double 2.7, so the expected values must go through float
    // as well.
    EXPECT_EQ(values(*d), (std::vector<double>{static_cast<float>(2.7), static_cast<float>(-2.7)}));
    // Asking for the type the container already has returns the held array itself, without
    // conversion.
    EXPECT_EQ(f->floatNumbers().get(), f->numbersArray().get());
    expectNoMessage();

    // Conversion to int cuts toward zero, so -2.7 becomes -2 and not -3, and it is reported
    // although it succeeds.
    auto i = f->intNumbers();
    ASSERT_EQ(i->length(), 2);
    EXPECT_EQ(i->valueAtIndex(0), 2);
    EXPECT_EQ(i->valueAtIndex(1), -2);
    expectMessages({"Asking an array container for an integer array, but this arrays has a different type"});

    // These four types are not converted from float: each call gives an array of length zero and
    // one message.
    EXPECT_EQ(f->shortNumbers()->length(), 0);
    EXPECT_EQ(f->unsignedShortNumbers()->length(), 0);
    EXPECT_EQ(f->characterNumbers()->length(), 0);
    EXPECT_EQ(f->unsignedCharArrayContainer()->length(), 0);
    expectMessages({"Asking an array container for a short array, but this arrays has a different type",
                    "Asking an array container for an unsigned short array, but this arrays has a different type",
                    "Asking an array container for a character array, but this arrays has a different type",
                    "Asking an array container for an unsigned character array, but this arrays has a different type"});

    // A conversion keeps the shape.
    auto c = VQContainerArray::createWithArray(filled<VQCharacterArrayContainer>({-1, 2, 3, 4, 5, 6}, 1, 2, 3));
    auto asFloat = c->floatNumbers();
    EXPECT_EQ(asFloat->m(), 1);
    EXPECT_EQ(asFloat->n(), 2);
    EXPECT_EQ(asFloat->o(), 3);
    // Index 0 + 1·1 + 2·2 = 5 in a 1 x 2 x 3 array, which holds 6.
    EXPECT_EQ(asFloat->valueAtIJK(0, 1, 2), 6.0f);
    // The character element is signed: -1 comes back as -1, not as 255.
    EXPECT_EQ(c->doubleNumbers()->valueAtIndex(0), -1.0);
}

TEST_F(VQContainerArrayTest, Descriptions) {
    // The text is the type, the size and, for the short columns here, the values. Three values are
    // listed and four are not. The third dimension appears when it is larger than 1, so 2 x 1 x 2
    // shows it, and an array without elements reads Empty whatever its type.
    struct Case {
        VQContainerArray::Ptr container;
        const char* text;
    } cases[] = {
        {VQContainerArray::createWithArray(list<VQDoubleArrayContainer>({1.5, 2})), "double - 2 x 1 - 1.5, 2"},
        {VQContainerArray::createWithArray(list<VQIntArrayContainer>({1, 2, 3})), "int - 3 x 1 - 1, 2, 3"},
        {VQContainerArray::createWithArray(list<VQIntArrayContainer>({1, 2, 3, 4})), "int - 4 x 1"},
        {VQContainerArray::createWithArray(list<VQFloatArrayContainer>({0.25})), "float - 1 x 1 - 0.25"},
        {VQContainerArray::createWithArray(VQUShortArrayContainer::createArrayOfSizeMN(3, 4)), "u short - 3 x 4"},
        {VQContainerArray::createWithArray(VQDoubleArrayContainer::createArrayOfSizeMNO(2, 3, 4)),
         "double - 2 x 3 x 4"},
        {VQContainerArray::createWithArray(VQDoubleArrayContainer::createArrayOfSizeMN(1, 5)), "double - 1 x 5"},
        {VQContainerArray::createWithArray(VQShortArrayContainer::createArrayOfSizeMNO(2, 1, 2)), "short - 2 x 1 x 2"},
        {VQContainerArray::createWithArray(VQCharacterArrayContainer::createArrayOfLength(5)), "char - 5 x 1"},
        {VQContainerArray::createWithArray(VQUCharArrayContainer::createArrayOfSizeMN(2, 2)), "u char - 2 x 2"},
        {VQContainerArray::createWithArray(VQUCharArrayContainer::createArrayOfLength(0)), "Empty"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.container->description(), c.text);
}

// Every element type answers element (i, j, k) in its own type.
TEST_F(VQContainerArrayTest, ElementAccessInEveryType) {
    // Small positive whole numbers, which every element type can hold exactly, so the same
    // expectations fit all seven containers.
    const std::vector<double> v{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<VQContainerArray::Ptr> all{
        VQContainerArray::createWithArray(filled<VQDoubleArrayContainer>(v, 2, 2, 2)),
        VQContainerArray::createWithArray(filled<VQFloatArrayContainer>(v, 2, 2, 2)),
        VQContainerArray::createWithArray(filled<VQIntArrayContainer>(v, 2, 2, 2)),
        VQContainerArray::createWithArray(filled<VQShortArrayContainer>(v, 2, 2, 2)),
        VQContainerArray::createWithArray(filled<VQUShortArrayContainer>(v, 2, 2, 2)),
        VQContainerArray::createWithArray(filled<VQCharacterArrayContainer>(v, 2, 2, 2)),
        VQContainerArray::createWithArray(filled<VQUCharArrayContainer>(v, 2, 2, 2)),
    };
    for (size_t t = 0; t < all.size(); ++t) {
        const auto& c = all[t];
        SCOPED_TRACE(c->description());
        // Depends on the order of the list above: double and float come first, and their numbers
        // do not count as integers.
        const bool real = t < 2;
        auto at = c->numberAtIJK(1, 0, 1);  // 1 + 2·0 + 4·1
        ASSERT_TRUE(at);
        EXPECT_EQ(at->doubleValue(), 6);
        EXPECT_EQ(at->isInteger(), !real);
        // Without a k the element comes from the first slice: index 1 + 2·1 = 3 holds 4.
        EXPECT_EQ(c->numberAtIJ(1, 1)->doubleValue(), 4);
        EXPECT_EQ(c->numberAtIndex(7).doubleValue(), 8);
        EXPECT_EQ(c->length(), 8);
        EXPECT_EQ(c->memoryUsed(), c->numbersArray()->memoryUsed());
        EXPECT_EQ(c->checksum(), c->numbersArray()->checksum());
        // The minimum and maximum are dereferenced, which needs an array with elements; for an
        // empty one they are absent, as ParametersAndRanges checks.
        EXPECT_EQ(*c->minimumValue(), 1);
        EXPECT_EQ(*c->maximumValue(), 8);
        auto range = c->valueRange();
        EXPECT_TRUE(range.couldBeFound);
        EXPECT_EQ(range.minR, 1);
        EXPECT_EQ(range.maxR, 8);
        // The empty array of the same type and size.
        auto same = c->mutableArrayWithSameSizeAndType();
        EXPECT_EQ(same->numbersArray()->elementType(), c->numbersArray()->elementType());
        // Eight elements are too many to be listed, so this compares type and size and not the
        // contents, which may differ.
        EXPECT_EQ(same->description(), c->description());
    }
    expectNoMessage();
}

TEST_F(VQContainerArrayTest, ParametersAndRanges) {
    auto c = VQContainerArray::createWithArray(VQDoubleArrayContainer::createArrayOfSizeMN(2, 3));
    struct Case {
        const char* name;
        int64_t value;
    } cases[] = {{"M", 2}, {"N", 3}, {"O", 1}, {"Length", 6}};
    for (const auto& p : cases) EXPECT_EQ(VQAsNumber(c->returnParameter(p.name))->int64Value(), p.value) << p.name;
    expectNoMessage();
    // Names are case-sensitive: a lower-case m gives the none value and a message.
    EXPECT_TRUE(VQIsNone(c->returnParameter("m")));
    expectMessages({"Missing parameters"});

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN does not count toward the range, so an array of nothing else has none; couldBeFound must
    // be read before minR and maxR.
    auto allNaN = VQContainerArray::createWithArray(list<VQDoubleArrayContainer>({nan, nan}));
    EXPECT_FALSE(allNaN->valueRange().couldBeFound);
    auto empty = VQContainerArray::createEmpty();
    EXPECT_FALSE(empty->minimumValue());
    EXPECT_FALSE(empty->maximumValue());
}

TEST_F(VQContainerArrayTest, EqualityIsByTypeAndBytes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal to itself as a number, but the same NaN bytes make these two containers
    // equal.
    auto a = VQContainerArray::createWithArray(list<VQDoubleArrayContainer>({1, nan, 0}));
    auto b = VQContainerArray::createWithArray(list<VQDoubleArrayContainer>({1, nan, 0}));
    // The reverse case: -0.0 equals 0 as a number but differs in its sign bit, so the containers
    // are unequal.
    auto negativeZero = VQContainerArray::createWithArray(list<VQDoubleArrayContainer>({1, nan, -0.0}));
    auto f = VQContainerArray::createWithArray(list<VQFloatArrayContainer>({1, nan, 0}));
    // The same bytes as a, but 1 x 3 instead of 3 x 1; the shape counts too.
    auto shaped = VQContainerArray::createWithArray(filled<VQDoubleArrayContainer>({1, nan, 0}, 1, 3));
    EXPECT_TRUE(a->isEqualTo(*b));
    EXPECT_TRUE(a->isEqualTo(*a));
    EXPECT_FALSE(a->isEqualTo(*negativeZero));
    EXPECT_FALSE(a->isEqualTo(*f));
    EXPECT_FALSE(a->isEqualTo(*shaped));
    expectNoMessage();

    // A plain container that is no array is unequal and also reported, unlike an array of another
    // type above.
    VQContainer other;
    EXPECT_FALSE(a->isEqualTo(other));
    expectMessages({"Internal error, not comparing to array, please report"});
}

TEST_F(VQContainerArrayTest, MutableCopyHasItsOwnStorage) {
    auto source = list<VQFloatArrayContainer>({1, 2, 3});
    auto c = VQContainerArray::createWithArray(source);
    auto copy = c->mutableCopy();
    ASSERT_TRUE(copy->isFloat());
    EXPECT_TRUE(copy->isEqualTo(*c));
    // The container shares source, so this write changes c but must not reach the copy. The copy
    // still reads 1 at index 0, and the two are no longer equal.
    source->setValueAtIndex(9, 0);
    EXPECT_EQ(copy->numberAtIndex(0).doubleValue(), 1);
    EXPECT_FALSE(copy->isEqualTo(*c));
}

TEST_F(VQContainerArrayTest, ArchiveKeepsTheElementType) {
    // 65535 is the largest unsigned short; passing through a signed 16-bit type would turn it into
    // -1, so it shows that the round trip keeps the type.
    auto c = VQContainerArray::createWithArray(filled<VQUShortArrayContainer>({1, 65535, 3, 4}, 2, 2));
    platform::KeyedArchiver coder;
    c->encodeWithCoder(coder);
    // Goes through the archived bytes, not the archiver's tree in memory, so writing and parsing
    // are both covered.
    auto decoder = platform::KeyedUnarchiver::fromData(coder.archivedData());
    ASSERT_TRUE(decoder);
    auto back = VQContainerArray::initWithCoder(*decoder);
    EXPECT_TRUE(back->isUShort());
    EXPECT_TRUE(back->isEqualTo(*c));
    EXPECT_FALSE(decoder->containsValue("SN"));

    // Python's own property-list reader sees the type and the nested array.
    auto dir = ambrel_test::freshDir("array-archive");
    const auto path = (dir / "a.plist").string();
    auto bytes = coder.archivedData();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Python opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    auto r = ambrel_test::run("/usr/bin/python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                              "print(d['Type'], d['UShort']['m'], d['UShort']['n'])\" " + path);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "UShort 2 2\n");
}

TEST_F(VQContainerArrayTest, AnArchiveOfAnUnknownTypeHoldsNoArray) {
    // Three ways to end up without an array: an unknown type name, no type entry at all (the empty
    // string is not written), and a known type whose array is absent from the archive.
    for (const char* type : {"Quad", "", "Double"}) {
        platform::KeyedArchiver coder;
        if (*type) coder.encodeString("Type", type);
        coder.encodeString("Quad", "not an array");
        auto back = VQContainerArray::initWithCoder(platform::KeyedUnarchiver(coder.root()));
        SCOPED_TRACE(type);
        EXPECT_FALSE(back->hasArray());
        // numberAtIndex returns a value and so answers NaN, while the two calls below return
        // pointers and can answer null.
        EXPECT_TRUE(std::isnan(back->numberAtIndex(0).doubleValue()));
        EXPECT_FALSE(back->numberAtIJ(0, 0));
        EXPECT_FALSE(back->numberAtIJK(0, 0, 0));
        EXPECT_EQ(back->length(), 0);
        EXPECT_EQ(back->description(), "Empty");
        EXPECT_FALSE(back->valueRange().couldBeFound);
        EXPECT_EQ(back->checksum(), "");
        // Without an array a container is not equal even to itself, so isEqualTo is not reflexive
        // here.
        EXPECT_FALSE(back->isEqualTo(*back));
        // numbersArray still gives an array of length zero instead of null, so callers can ask for
        // its length.
        EXPECT_EQ(back->numbersArray()->length(), 0);
        expectNoMessage();
        // The first call leaves one message. The second leaves two: the one for the differing
        // type, then the same internal error.
        EXPECT_EQ(back->doubleNumbers()->length(), 0);
        EXPECT_EQ(back->intNumbers()->length(), 0);
        expectMessages({"Internal error, inconsistent array container",
                        "Asking an array container for an integer array, but this arrays has a different type",
                        "Internal error, inconsistent array container"});
        // Both copying calls fall back to a container of type double; together they leave three
        // messages.
        EXPECT_TRUE(back->mutableCopy()->isDouble());
        EXPECT_TRUE(back->mutableArrayWithSameSizeAndType()->isDouble());
        expectMessages({"Invalid array type", "Internal error, inconsistent array container", "Unsupported type"});
        platform::KeyedArchiver again;
        back->encodeWithCoder(again);
        // Encoding must write no type. The dictionary test comes first so that an unarchiver is
        // built only on a root that is a dictionary.
        EXPECT_FALSE(again.root().isDictionary() && platform::KeyedUnarchiver(again.root()).containsValue("Type"));
    }
}

}  // namespace
