/*
 * Checks the container around a three-dimensional array of doubles: its ownership rules, its
 * cutting and searching methods, and its two stored forms. A container is either mutable or const,
 * and that choice decides whether copies are shared, whether writes succeed and how it describes
 * itself. Refused operations leave the values alone and put a text in a shared message log, so
 * most failure tests check both. The dictionary form and the archive are tested in both
 * directions, with Python as an independent reader and writer of the bytes.
 */
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/shared/Arrays/VQContainerTestSupport.h"

using namespace container_test;

namespace {

// Builds an m x 1 x 1 array. The container shares the storage of the local array, which therefore
// lives on after this function returns.
VQDoubleArrayContainer::Ptr column(std::initializer_list<double> values, bool isMutable = true) {
    MutableDoubleArray a(static_cast<long>(values.size()), 1, 1);
    long i = 0;
    for (double v : values) a(i++) = v;
    return isMutable ? VQDoubleArrayContainer::createArrayWithMutableObject(a)
                     : VQDoubleArrayContainer::createArrayWithConstObject(a);
}

// Copies the values out in storage order, without regard to the three sizes, so tests that care
// about the shape check it separately.
std::vector<double> values(const VQDoubleArrayContainer& c) {
    return std::vector<double>(c.constDoublePointer(), c.constDoublePointer() + c.length());
}

// Writes neither n nor o, and Endian only when one is given, so the defaults of the reader are
// part of what is tested. VQType says Double even when the data holds singles.
platform::PropertyList dictionaryForm(const std::vector<uint8_t>& data, int64_t m, const char* endian = nullptr) {
    platform::PropertyList d = platform::PropertyList::dictionary();
    d.set("Data", platform::PropertyList::data(data));
    d.set("m", platform::PropertyList::integer(m));
    d.set("VQType", platform::PropertyList::string("Double"));
    if (endian) d.set("Endian", platform::PropertyList::string(endian));
    return d;
}

template <class T>
std::vector<uint8_t> bytesOf(std::initializer_list<T> values, bool reverse = false) {
    std::vector<uint8_t> out;
    for (T v : values) {
        uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        if (reverse) std::reverse(b, b + sizeof(T));
        out.insert(out.end(), b, b + sizeof(T));
    }
    return out;
}

class VQDoubleArrayContainerTest : public ::testing::Test {
protected:
    void SetUp() override { clearMessages(); }
};

}  // namespace

TEST_F(VQDoubleArrayContainerTest, ConstCopyIsItselfMutableCopyIsIndependent) {
    auto constant = column({1, 2, 3}, false);
    // Nobody can change a const array through its container, so copy hands back the same object
    // and saves the memory.
    EXPECT_EQ(constant->copy(), constant);
    EXPECT_FALSE(constant->isMutable());

    auto mut = column({1, 2, 3});
    auto copy = mut->copy();
    // A mutable array has to be duplicated, otherwise the write to the copy below would show up in
    // the original.
    ASSERT_NE(copy, mut);
    EXPECT_TRUE(copy->isMutable());
    copy->setValueAtIndex(9, 0);
    EXPECT_EQ(mut->valueAtIndex(0), 1.0);
    EXPECT_EQ(copy->valueAtIndex(0), 9.0);
}

TEST_F(VQDoubleArrayContainerTest, SharesStorageWithTheArrayItWasMadeFrom) {
    MutableDoubleArray a(2, 1, 1);
    a(0) = 1;
    a(1) = 2;
    auto c = VQDoubleArrayContainer::createArrayWithMutableObject(a);
    // The write goes to the array after the container was made and is still visible in it. Whoever
    // needs a snapshot has to copy first.
    a(0) = 5;
    EXPECT_EQ(c->valueAtIndex(0), 5.0);
    c->setValueAtIndex(7, 1);
    EXPECT_EQ(a(1), 7.0);
    EXPECT_TRUE(c->doubleArray().SharesStorageWith(a));
}

TEST_F(VQDoubleArrayContainerTest, WritesOutsideOrIntoConstArraysAreReportedAndChangeNothing) {
    auto c = column({1, 2});
    // Index 2 is one past the last element, the nearest index that must be refused.
    c->setValueAtIndex(5, 2);
    EXPECT_TRUE(received("DoubleArray-setValue: Out of bounds."));
    EXPECT_EQ(values(*c), (std::vector<double>{1, 2}));

    // The writing methods are tried in turn on a const container and the values are compared once
    // at the end, so a single write slipping through would be noticed.
    auto k = column({1, 2}, false);
    k->setValueAtIndex(5, 0);
    k->setAllValues(3);
    k->sortInPlace();
    EXPECT_TRUE(received("DoubleArray-setValue: Called for a const array."));
    EXPECT_TRUE(received("DoubleArray-setAllValues: Called for a const array."));
    EXPECT_TRUE(received("VQDoubleArrayContainer - sortInPlace: Requires a mutable array."));
    // A caller asking for a mutable pointer has to be ready for null here, while the array form
    // answers with an empty array.
    EXPECT_EQ(k->mutableDoublePointer(), nullptr);
    EXPECT_TRUE(received("Asking for a mutable pointer from an array that only contains a const array."));
    EXPECT_EQ(k->mutableDoubleArray().Length(), 0);
    EXPECT_EQ(values(*k), (std::vector<double>{1, 2}));
}

TEST_F(VQDoubleArrayContainerTest, CopyFromArrayIntoRangeChecksTypeLengthAndMutability) {
    auto target = column({0, 0, 0, 0});
    // The range includes its start and excludes its end: 1 to 3 takes two values, which must equal
    // the length of the source.
    target->copyFromArrayIntoRange(column({7, 8}).get(), 1, 3);
    EXPECT_EQ(values(*target), (std::vector<double>{0, 7, 8, 0}));

    // Index 3 exists and index 4 does not. Nothing is copied, not even the value that would fit.
    target->copyFromArrayIntoRange(column({7, 8}).get(), 3, 5);  // runs past the end
    EXPECT_TRUE(received("copyFromArray:intoRangeFrom:to: incorrect length."));
    EXPECT_EQ(values(*target), (std::vector<double>{0, 7, 8, 0}));

    // A null source is reported as a wrong array type and is not dereferenced.
    target->copyFromArrayIntoRange(nullptr, 0, 1);
    EXPECT_TRUE(received("copyFromArray:intoRangeFrom:to: incorrect array type."));
    column({1}, false)->copyFromArrayIntoRange(column({5}).get(), 0, 1);
    EXPECT_TRUE(received("copyFromArray:intoRangeFrom:to: requires a mutable array."));
}

TEST_F(VQDoubleArrayContainerTest, FlipAnswersAConstFlippedArray) {
    MutableDoubleArray a(2, 2, 1);
    // The first index runs fastest in storage, so the first column is 1, 2 and the second 3, 4.
    // Flipping the first index swaps within the columns to 2, 1, 4, 3; flipping the second swaps
    // the columns to 3, 4, 1, 2.
    for (long i = 0; i < 4; ++i) a(i) = i + 1;
    auto c = VQDoubleArrayContainer::createArrayWithMutableObject(a);
    // With nothing to flip the container answers itself, so the result may be the mutable original
    // and not a const array as in the other cases.
    EXPECT_EQ(c->flipIJ(false, false), c);
    auto fi = c->flipIJ(true, false);
    EXPECT_EQ(values(*fi), (std::vector<double>{2, 1, 4, 3}));
    EXPECT_FALSE(fi->isMutable());
    EXPECT_EQ(values(*c->flipIJ(false, true)), (std::vector<double>{3, 4, 1, 2}));
    EXPECT_EQ(values(*c->flipIJ(true, true)), (std::vector<double>{4, 3, 2, 1}));
}

TEST_F(VQDoubleArrayContainerTest, CroppingAndRanges) {
    auto c = column({1, 2, 3});
    auto same = c->cropLengthTo(3);
    ASSERT_TRUE(same);
    // Cropping to the present length still gives a new container, so the caller can change the
    // result without touching the original.
    EXPECT_NE(same, c);
    EXPECT_TRUE(same->isMutable());
    EXPECT_EQ(values(*same), values(*c));
    // Growing is refused with null, unlike a crop to 0, which gives a valid empty container.
    EXPECT_EQ(c->cropLengthTo(4), nullptr);
    EXPECT_TRUE(received("Illegal new length for array."));
    EXPECT_EQ(c->cropLengthTo(0)->length(), 0);
    EXPECT_EQ(values(*c->cropLengthTo(2)), (std::vector<double>{1, 2}));

    clearMessages();
    EXPECT_EQ(c->numbersFrom(2, 2)->length(), 0);
    // The end 4 lies past the length 3. The answer is empty and not cut down to what exists, and
    // no message is logged, in contrast to cropLengthTo.
    EXPECT_EQ(c->numbersFrom(1, 4)->length(), 0);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(values(*c->numbersFrom(1, 3)), (std::vector<double>{2, 3}));
    // The indexes act as an ordered set: 2 and 0 come back in ascending order as 1 and 3, and the
    // index 7 outside the array is dropped.
    EXPECT_EQ(values(*c->valuesAtIndexes({2, 0, 7})), (std::vector<double>{1, 3}));
    // The limit 2 leaves out the value 3 at index 2.
    EXPECT_EQ(values(*c->valuesAtIndexesUntil({0, 1, 2}, 2)), (std::vector<double>{1, 2}));
}

TEST_F(VQDoubleArrayContainerTest, AsAVectorKeepsStorageOrder) {
    auto c = VQDoubleArrayContainer::createArrayOfSizeMN(2, 2);
    for (int i = 0; i < 4; ++i) c->setValueAtIndex(i, i);
    auto v = c->asAVector();
    // The four values keep their places in storage and only the sizes change, from 2 x 2 to 4 x 1.
    EXPECT_EQ(v->m(), 4);
    EXPECT_EQ(v->n(), 1);
    EXPECT_EQ(values(*v), (std::vector<double>{0, 1, 2, 3}));
    auto col = column({1, 2});
    // An array that is already a column is handed back as it is, so the result can be the same
    // object as the source.
    EXPECT_EQ(col->asAVector(), col);
}

TEST_F(VQDoubleArrayContainerTest, FindValueAndListForms) {
    double nan = std::numeric_limits<double>::quiet_NaN();
    auto c = column({1, nan, 3});
    EXPECT_EQ(c->findValue(3), 2u);
    // NaN is unequal to itself, so the search does not find it although it is stored at index 1.
    // The largest 64-bit value means not found, and it must be tested for before the result is
    // used as an index.
    EXPECT_EQ(c->findValue(nan), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(c->findValue(4), std::numeric_limits<uint64_t>::max());

    auto list = VQDoubleArrayContainer::fromArray({VQNumber::integer(1), VQNumber::real(2.5)});
    EXPECT_EQ(values(*list), (std::vector<double>{1, 2.5}));
    // One entry that is not a number makes the whole result empty; the two good numbers before it
    // are not kept.
    auto bad = VQDoubleArrayContainer::fromArray({VQNumber::integer(1), VQNumber::real(2), std::string("x")});
    EXPECT_EQ(bad->length(), 0);
    auto numbers = column({4, 5})->NSArrayFormat();
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[1].doubleValue(), 5.0);
}

TEST_F(VQDoubleArrayContainerTest, Descriptions) {
    double nan = std::numeric_limits<double>::quiet_NaN();
    double inf = std::numeric_limits<double>::infinity();
    struct Case {
        VQDoubleArrayContainer::Ptr container;
        std::string text;
    } cases[] = {
        {column({1, nan, 3, inf}, false), "Const double array (4 x 1 x 1). 1 NaN's 1 Inf's 1, nan..."},
        {column({1, nan, 3, inf}), "Double array (4 x 1 x 1). 1, nan..."},
        {column({1, 2}), "Double array (2 x 1 x 1). 1, 2."},
        {column({0.5}), "Double array (1 x 1 x 1). 0.5."},
        {VQDoubleArrayContainer::createArrayOfLength(0), "Double array (0 x 0 x 0).."},
        {VQDoubleArrayContainer::createArrayByOvertakingPointer(nullptr), "nil double array"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.container->description(), c.text);
    EXPECT_TRUE(received("VQDoubleArrayContainer: Creating an array with a NULL pointer."));
}

TEST_F(VQDoubleArrayContainerTest, FailedAllocationGivesAnEmptyArrayAndASeriousMessage) {
    // Two sizes of 2 to the power 40 and a third of 2 multiply to 2 to the power 81, beyond 64
    // bits, so the failure must be noticed and not hidden by a wrapped product.
    uint64_t huge = uint64_t(1) << 40;
    auto c = VQDoubleArrayContainer::createArrayOfSizeMNO(huge, huge, 2);
    ASSERT_TRUE(c);
    // The container stays usable and mutable with length 0, so callers have to look at the length
    // and not at the pointer to notice the failure.
    EXPECT_EQ(c->length(), 0);
    EXPECT_TRUE(c->isMutable());
    // The text gives the first two sizes as 0, which is what the lowest 32 bits of 2 to the power
    // 40 hold.
    EXPECT_TRUE(received("Can not allocate an array (double) of the size 0 x 0 x 2"));
}

TEST_F(VQDoubleArrayContainerTest, ContainerWithoutArrayReportsWhenDestroyed) {
    // The report comes from the destructor, so the container is released at once, before the log
    // is read.
    VQDoubleArrayContainer::createArrayByOvertakingMutablePointer(nullptr).reset();
    EXPECT_TRUE(received("No array stored in VQDoubleArrayContainer, check if deleted twice."));
    // Creating a container without sizes is reported but still gives an empty one that can be
    // asked for its length.
    EXPECT_EQ(VQDoubleArrayContainer::newContainer()->length(), 0);
    EXPECT_TRUE(received("should not use [VQDoubleArrayContainer new]."));
}

TEST_F(VQDoubleArrayContainerTest, DictionaryFormOfAColumnHasNoNOrO) {
    auto d = column({1, 2, 3})->convertToRawFormat();
    // Sizes of 1 are left out for n and o, and the reader puts them back as 1, as the checks on
    // the way back show.
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"Data", "m", "VQType", "Endian"}));
    EXPECT_EQ(d.get("m")->asInteger(), 3);
    EXPECT_EQ(d.get("VQType")->asString(), "Double");
    EXPECT_EQ(d.get("Endian")->asString(), "Little");
    EXPECT_EQ(d.get("Data")->asData(), bytesOf<double>({1, 2, 3}));
    auto back = VQDoubleArrayContainer::convertFromRawFormat(d);
    EXPECT_EQ(back->m(), 3);
    EXPECT_EQ(back->n(), 1);
    EXPECT_EQ(back->o(), 1);
    EXPECT_EQ(values(*back), (std::vector<double>{1, 2, 3}));

    // Sizes 1, 2 and 3 differ, so a reader that mixed them up would be caught.
    auto cube = VQDoubleArrayContainer::createArrayOfSizeMNO(1, 2, 3);
    cube->setAllValues(4);
    auto dc = cube->convertToRawFormat();
    EXPECT_EQ(dc.get("n")->asInteger(), 2);
    EXPECT_EQ(dc.get("o")->asInteger(), 3);
    auto cubeBack = VQDoubleArrayContainer::convertFromRawFormat(dc);
    EXPECT_EQ(cubeBack->n(), 2);
    EXPECT_EQ(cubeBack->o(), 3);
}

TEST_F(VQDoubleArrayContainerTest, DictionaryFormAcceptsSinglesAndBigEndian) {
    struct Case {
        std::vector<uint8_t> data;
        const char* endian;
    } cases[] = {
        {bytesOf<float>({1.5f, 2, 3}), nullptr},
        {bytesOf<float>({1.5f, 2, 3}, true), "Big"},
        {bytesOf<double>({1.5, 2, 3}, true), "Big"},
        {bytesOf<double>({1.5, 2, 3}), "Little"},
    };
    for (const auto& c : cases) {
        auto back = VQDoubleArrayContainer::convertFromRawFormat(dictionaryForm(c.data, 3, c.endian));
        ASSERT_TRUE(back);
        EXPECT_EQ(values(*back), (std::vector<double>{1.5, 2, 3})) << (c.endian ? c.endian : "none");
    }
}

TEST_F(VQDoubleArrayContainerTest, BadDictionaryFormsAnswerEmptyWithAMessage) {
    // Starts from a valid form and takes the key out, so the missing data is the single thing
    // wrong with it.
    platform::PropertyList noData = dictionaryForm({}, 1);
    noData.remove("Data");
    platform::PropertyList noSize = dictionaryForm(bytesOf<double>({1}), 1);
    noSize.remove("m");
    platform::PropertyList textSize = dictionaryForm(bytesOf<double>({1}), 1);
    // A size given as text is treated like a missing one and not converted.
    textSize.set("m", platform::PropertyList::string("1"));
    // The product of the two sizes is about 4.6 times 10 to the power 18. Computed in 32 bits it
    // would wrap to exactly 1 and match the single double supplied, so the sizes have to be
    // checked in a way that notices the overflow.
    platform::PropertyList huge = dictionaryForm(bytesOf<double>({1}), 2147483647);
    huge.set("n", platform::PropertyList::integer(2147483647));
    // Cut to 32 bits this size would become 0, so it has to be compared at its full width.
    platform::PropertyList outOfRange = dictionaryForm(bytesOf<double>({1}), int64_t(1) << 40);

    struct Case {
        platform::PropertyList dictionary;
        std::string message;
    } cases[] = {
        {noData, "Failed at converting an array (no data)."},
        {noSize, "Failed at converting an array (no size)."},
        {textSize, "Failed at converting an array (no size)."},
        {dictionaryForm(bytesOf<double>({1}), -1), "Failed at converting an array (negative sizes)."},
        {dictionaryForm(bytesOf<double>({1, 2}), 3), "Failed at converting an array (sizes did not match)."},
        {dictionaryForm({1, 2, 3}, 1), "Failed at converting an array (sizes did not match)."},
        {huge, "Failed at converting an array (sizes did not match)."},
        {outOfRange, "Failed at converting an array (sizes did not match)."},
    };
    for (const auto& c : cases) {
        // Several cases expect the same text, so without this a report from an earlier case would
        // count for a later one.
        clearMessages();
        auto back = VQDoubleArrayContainer::convertFromRawFormat(c.dictionary);
        ASSERT_TRUE(back) << c.message;
        EXPECT_EQ(back->length(), 0) << c.message;
        EXPECT_TRUE(received(c.message)) << c.message;
    }
    clearMessages();
    // No data with a size of 0 is a valid empty array and is accepted without a message.
    EXPECT_EQ(VQDoubleArrayContainer::convertFromRawFormat(dictionaryForm({}, 0))->length(), 0);
    EXPECT_TRUE(messages().empty());
    // A property list that is no dictionary gives null, whereas a faulty dictionary gives an empty
    // container; callers have to allow for both.
    EXPECT_EQ(VQDoubleArrayContainer::convertFromRawFormat(platform::PropertyList()), nullptr);
}

TEST_F(VQDoubleArrayContainerTest, ChecksumIsTheMD5OfTheValues) {
    auto c = column({1, 2, 3});
    // The same values as 1 x 3 and as 3 x 1 give one checksum, so it does not tell arrays of
    // different shape apart.
    auto same = VQDoubleArrayContainer::createArrayOfSizeMN(1, 3);
    for (int i = 0; i < 3; ++i) same->setValueAtIndex(i + 1, i);
    EXPECT_EQ(c->checksum(), same->checksum());
    EXPECT_EQ(VQDoubleArrayContainer::createArrayOfLength(0)->checksum(), "d41d8cd98f00b204e9800998ecf8427e");
    ASSERT_TRUE(havePython()) << "/usr/bin/python3 is missing: run scripts/install-deps";
    // Python hashes the raw bytes of the doubles, which fixes what goes into the checksum: the
    // values in storage order with no sizes before them. The newline added below is the one that
    // print writes.
    std::string py = runPython("import hashlib,sys\nprint(hashlib.md5(open(sys.argv[1],'rb').read()).hexdigest())\n",
                               bytesOf<double>({1, 2, 3}));
    EXPECT_EQ(py, c->checksum() + "\n");
}

TEST_F(VQDoubleArrayContainerTest, DictionaryFormTravelsThroughPythonPlistlib) {
    ASSERT_TRUE(havePython()) << "/usr/bin/python3 is missing: run scripts/install-deps";
    auto c = VQDoubleArrayContainer::createArrayOfSizeMN(2, 2);
    for (int i = 0; i < 4; ++i) c->setValueAtIndex(0.25 * i, i);
    auto xml = platform::PropertyListCodec::toXML(c->convertToRawFormat());
    // The format string reads four little-endian doubles, so the printed numbers are right only if
    // the byte order agrees with the Endian entry. The sorted keys show n present, since it is 2,
    // and o absent, since it is 1.
    std::string out = runPython(
        "import plistlib,struct,sys\n"
        "d=plistlib.load(open(sys.argv[1],'rb'))\n"
        "print(sorted(d.keys()), d['m'], d['n'], d['VQType'], d['Endian'], struct.unpack('<4d', d['Data']))\n",
        std::vector<uint8_t>(xml.begin(), xml.end()));
    EXPECT_EQ(out, "['Data', 'Endian', 'VQType', 'm', 'n'] 2 2 Double Little (0.0, 0.25, 0.5, 0.75)\n");

    // The opposite direction covers the other variants at once: binary instead of XML, and
    // big-endian doubles that have to be swapped on reading.
    auto written = bytesFromPython(
        "import plistlib,struct,sys\n"
        "d={'Data':struct.pack('>6d',*[1.5*i for i in range(6)]),'m':3,'n':2,'VQType':'Double','Endian':'Big'}\n"
        "plistlib.dump(d,open(sys.argv[1],'wb'),fmt=plistlib.FMT_BINARY)\n");
    auto plist = platform::PropertyListCodec::fromData(written);
    ASSERT_TRUE(plist);
    auto back = VQDoubleArrayContainer::convertFromRawFormat(*plist);
    EXPECT_EQ(back->m(), 3);
    EXPECT_EQ(back->n(), 2);
    // Six values of 1.5 times the index, all exact in binary, so they can be compared directly.
    EXPECT_EQ(values(*back), (std::vector<double>{0, 1.5, 3, 4.5, 6, 7.5}));
}

TEST_F(VQDoubleArrayContainerTest, ArchiveRoundTripAndSizeMismatch) {
    auto c = VQDoubleArrayContainer::createArrayOfSizeMN(3, 2);
    for (int i = 0; i < 6; ++i) c->setValueAtIndex(i - 2.5, i);
    auto back = VQDoubleArrayContainer::unarchive(c->archivedData());
    ASSERT_TRUE(back);
    // A container read from an archive is const even though a mutable one was written.
    EXPECT_FALSE(back->isMutable());
    EXPECT_EQ(back->m(), 3);
    EXPECT_EQ(back->n(), 2);
    EXPECT_TRUE(back->isEqualToDoubleArray(c.get()));

    platform::KeyedArchiver shortArchive;
    shortArchive.encodeInteger("m", 4);
    shortArchive.encodeInteger("n", 1);
    shortArchive.encodeInteger("o", 1);
    // Three bytes where four doubles need 32. The sizes are believed and the values are not: the
    // result has length 4 and holds zeros, so the message is what tells it from a real array of
    // zeros.
    shortArchive.encodeBytes("Double", "abc", 3);
    clearMessages();
    // Takes the archiver's tree directly, without encoding it to bytes, so the decoder alone is
    // tested.
    auto mismatch = VQDoubleArrayContainer::initWithCoder(platform::KeyedUnarchiver(shortArchive.root()));
    EXPECT_TRUE(received("Size mismatch (double)"));
    EXPECT_EQ(mismatch->length(), 4);
    EXPECT_EQ(values(*mismatch), (std::vector<double>{0, 0, 0, 0}));

    ASSERT_TRUE(havePython()) << "/usr/bin/python3 is missing: run scripts/install-deps";
    // Unlike the dictionary form, the archive stores all three sizes, even an o of 1, and names no
    // byte order; the values are little-endian doubles under the key Double.
    std::string out = runPython(
        "import plistlib,struct,sys\n"
        "d=plistlib.load(open(sys.argv[1],'rb'))\n"
        "print(d['m'],d['n'],d['o'],struct.unpack('<6d',d['Double']))\n",
        c->archivedData());
    EXPECT_EQ(out, "3 2 1 (-2.5, -1.5, -0.5, 0.5, 1.5, 2.5)\n");

    // An archive built entirely by Python must be readable too, which shows that no entry beyond
    // these four keys is needed.
    auto written = bytesFromPython(
        "import plistlib,struct,sys\n"
        "d={'m':2,'n':1,'o':1,'Double':struct.pack('<2d',0.125,-8.0)}\n"
        "plistlib.dump(d,open(sys.argv[1],'wb'),fmt=plistlib.FMT_BINARY)\n");
    auto fromPython = VQDoubleArrayContainer::unarchive(written);
    ASSERT_TRUE(fromPython);
    EXPECT_EQ(values(*fromPython), (std::vector<double>{0.125, -8.0}));
}
