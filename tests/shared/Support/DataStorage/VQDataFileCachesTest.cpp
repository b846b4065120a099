/*
 * Writes containers into a binary data file in a fresh directory, then checks what comes back,
 * partly from the file still open for writing and partly after closing and reopening it by name.
 * Two kinds of sharing are covered: equal values written once, with later names stored as strings
 * that point to the first, and equal reads answered with the same object. The saving and reading
 * caches work on numeric arrays, while the shared store handles whole containers through a reader
 * registered under a type key.
 */
#include <gtest/gtest.h>

#include "QXBinTestSupport.h"
#include "shared/Support/Misc/Container/VQContainerIncludes.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/DataStorage/VQDataFileReadingCache.h"
#include "shared/Support/DataStorage/VQDataFileSavingCache.h"
#include "shared/Support/DataStorage/VQDataStorageSharedReadWrite.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "tests/support/TestSupport.h"

using namespace qxbin_test;

namespace {

// A container kind with content equality, saved as a double array.
class VQContainerTestPath : public VQContainer {
public:
    explicit VQContainerTestPath(std::vector<double> p) : points(std::move(p)) {}
    std::string className() const override { return "VQContainerTestPath"; }
    // Compares contents, not addresses; a container of another class makes the cast null and so
    // counts as unequal. The shared store test needs this, as its equal values are separate
    // objects.
    bool isEqualTo(const VQContainer& other) const override {
        auto* o = dynamic_cast<const VQContainerTestPath*>(&other);
        return o && o->points == points;
    }
    // Stores the points as a plain double array, which is the form the reader registered in the
    // shared store test expects. A change of layout here has to be made there too.
    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override {
        auto c = VQDoubleArrayContainer::createArrayOfLength(points.size());
        for (size_t i = 0; i < points.size(); ++i) c->setValueAtIndex(points[i], i);
        storage.writeDoubleArray(*c, name);
    }
    std::vector<double> points;
};

class VQDataFileCachesTest : public ::testing::Test {
protected:
    // Old messages are dropped and the directory is named after the running test, so tests with
    // equal file names don't meet each other's files.
    void SetUp() override {
        VQMessageCenter::resetForTesting();
        dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::string path(const std::string& n) const { return (dir / n).string(); }
    std::filesystem::path dir;
};

VQDoubleArrayContainer::Ptr doubles(std::initializer_list<double> values) {
    auto c = VQDoubleArrayContainer::createArrayOfLength(values.size());
    uint64_t i = 0;
    for (double v : values) c->setValueAtIndex(v, i++);
    return c;
}

TEST_F(VQDataFileCachesTest, EveryContainerTypeRoundTrips) {
    auto f = VQDataFileBinary::initNewFileWithName(path("all.qxbin"));
    auto d = doubles({1.5, -2.5, 3.0});
    auto fl = VQFloatArrayContainer::createArrayOfSizeMNO(2, 2, 1);
    // Fills in 0.5, 1.5, 2.5, 3.5. The fractions matter later, when element 3 is read back both as
    // 3.5f and, cut to an integer, as 3.
    for (int i = 0; i < 4; ++i) fl->setValueAtIndex(float(i) + 0.5f, i);
    auto in = VQIntArrayContainer::createArrayOfLength(2);
    in->mutableIntPointer()[0] = -7;
    in->mutableIntPointer()[1] = 9;
    auto sh = VQShortArrayContainer::createArrayOfLength(1);
    sh->mutableShortPointer()[0] = -1;
    auto uc = VQUCharArrayContainer::createArrayOfLength(1);
    // 200 is above the signed 8-bit range, so reading it as a character must give 200 - 256 = -56.
    uc->mutableUCharPointer()[0] = 200;
    ASSERT_TRUE(f->writeArray(*d, "d"));
    ASSERT_TRUE(f->writeArray(*fl, "f"));
    ASSERT_TRUE(f->writeArray(*in, "i"));
    ASSERT_TRUE(f->writeArray(*sh, "s"));
    ASSERT_TRUE(f->writeArray(*uc, "u"));
    auto one = VQIntArrayContainer::createArrayOfLength(1);
    one->mutableIntPointer()[0] = 5;
    ASSERT_TRUE(f->writeArray(*one, "one"));
    // A single integer kept with its entry comes back as a 1 x 1 x 1 double container.
    auto single = f->readNativeArray("one");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->elementType(), VQArrayElementType::Double);
    // The index is added after the last entry and before closing, so that it covers everything
    // written above.
    f->addIndexBlock();
    f->closeFile();
    auto r = VQDataFile::openFileName(path("all.qxbin"));
    auto rd = r->readDoubleArray("d");
    ASSERT_TRUE(rd);
    EXPECT_EQ(rd->length(), 3);
    EXPECT_EQ(rd->valueAtIndex(1), -2.5);
    auto rf = r->readFloatArray("f");
    ASSERT_TRUE(rf);
    EXPECT_EQ(rf->m(), 2);
    EXPECT_EQ(rf->n(), 2);
    EXPECT_EQ(rf->valueAtIndex(3), 3.5f);
    EXPECT_EQ(r->readIntArray("f")->valueAtIndex(3), 3);
    EXPECT_EQ(r->readIntArray("i")->valueAtIndex(0), -7);
    // The 16 bits are kept and only their meaning changes: the short -1 has all bits set, which is
    // 65535 when unsigned.
    EXPECT_EQ(r->readUShortArray("s")->valueAtIndex(0), 65535);
    EXPECT_EQ(r->readCharacterArray("u")->valueAtIndex(0), char(-56));
    auto native = r->readNativeArray("s");
    ASSERT_TRUE(native);
    EXPECT_EQ(native->elementType(), VQArrayElementType::Short);
    // Read from the index, the single integer has no number kept: its own type.
    EXPECT_EQ(r->readNativeArray("one")->elementType(), VQArrayElementType::Int);
    EXPECT_EQ(r->readNumber("one")->int64Value(), 5);
    EXPECT_TRUE(r->isAFloatArray("f"));
    EXPECT_TRUE(r->isAnIntArray("i"));
    EXPECT_TRUE(r->isADoubleArray("d"));
}

TEST_F(VQDataFileCachesTest, SavingCacheWritesEqualArraysOnce) {
    auto f = VQDataFileBinary::initNewFileWithName(path("s.qxbin"));
    VQDataFileSavingCache cache;
    // Two separate objects with equal contents, so a match can't come from comparing addresses.
    auto a = doubles({1, 2, 3, 4, 5, 6});
    auto b = doubles({1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(cache.writeArrayIntoFileWithName(*a, *f, "a"));
    ASSERT_TRUE(cache.writeArrayIntoFileWithName(*b, *f, "b"));
    // The second name holds no array but a string with the first name, and resolving "b" follows
    // that string to "a".
    EXPECT_TRUE(f->isAString("b"));
    EXPECT_EQ(f->readRawString("b"), "a");
    EXPECT_EQ(f->resolveNameAllowingRedirection("b"), "a");
    // Same bytes, other dimensions: a value of its own.
    auto reshaped = VQDoubleArrayContainer::createArrayOfSizeMN(2, 3);
    // Gives the values 1 to 6 again, this time as 2 x 3. If the cache compared bytes alone, "c"
    // would become a link to "a" and lose its shape.
    for (int i = 0; i < 6; ++i) reshaped->setValueAtIndex(i + 1, i);
    ASSERT_TRUE(cache.writeArrayIntoFileWithName(*reshaped, *f, "c"));
    EXPECT_FALSE(f->isAString("c"));
    EXPECT_EQ(f->readDoubleArray("c")->n(), 3);
}

TEST_F(VQDataFileCachesTest, ReadingCacheEvictsLeastRecentlyUsed) {
    auto f = VQDataFileBinary::initNewFileWithName(path("r.qxbin"));
    // Arrays of 100 doubles: 824 bytes of memory each.
    std::vector<double> values(100, 1.0);
    for (const char* n : {"a", "b", "c", "d"}) f->writeRawArray(values.data(), VQBinaryFormat::Double, 100, 1, 1, n);
    // Stores the string "a" under the name "link", the same form of redirection that the saving
    // cache produces.
    f->writeString("a", "link");
    f->closeFile();
    auto file = VQDataFile::openFileName(path("r.qxbin"));
    // The size is measured rather than written as a number, so the limit follows the container's
    // own overhead. With 824 bytes each, the limit is 2472 + 412 = 2884: three arrays fit, four
    // would need 3296.
    const int64_t each = VQDoubleArrayContainer::createArrayOfLength(100)->memoryUsed();
    VQDataFileReadingCache cache(file, 3 * each + each / 2);  // room for three
    auto a = cache.readDoubleArray("a");
    cache.readDoubleArray("b");
    cache.readDoubleArray("c");
    // After this read the order from oldest to newest is b, c, a. Without it "a" would be the
    // oldest, and loading "d" would push out "a" instead of "b".
    EXPECT_EQ(cache.readDoubleArray("link").get(), a.get());  // redirected, and now the most recent
    auto d = cache.readDoubleArray("d");
    ASSERT_TRUE(d);
    EXPECT_TRUE(cache.isCached("a"));
    EXPECT_FALSE(cache.isCached("b"));  // the least recently used went first
    EXPECT_TRUE(cache.isCached("d"));
    EXPECT_LT(cache.currentlyInCache(), 3 * each + each / 2);
    EXPECT_EQ(cache.readDoubleArray("missing"), nullptr);
    EXPECT_TRUE(cache.readFloatArray("a"));  // another kind is a separate value
}

TEST_F(VQDataFileCachesTest, SharedStoreWritesARepeatedValueOnce) {
    // The reader is registered for the type key, which is the class name without its VQContainer
    // prefix. It rebuilds the points from the double array and hands back a null container when
    // there is no such array.
    VQDataStorage::registerContainerReader("TestPath", [](VQDataStorage& s, const std::string& name) {
        auto values = s.readDoubleArray(name);
        if (!values) return std::shared_ptr<VQContainer>();
        std::vector<double> p(values->constDoublePointer(), values->constDoublePointer() + values->length());
        return std::shared_ptr<VQContainer>(std::make_shared<VQContainerTestPath>(p));
    });
    auto f = VQDataFileBinary::initNewFileWithName(path("p.qxbin"));
    auto shared = VQDataStorageSharedReadWrite::createWithDataFile(f.get());
    VQValue p1 = std::shared_ptr<VQContainer>(std::make_shared<VQContainerTestPath>(std::vector<double>{1, 2}));
    VQValue same = std::shared_ptr<VQContainer>(std::make_shared<VQContainerTestPath>(std::vector<double>{1, 2}));
    VQValue other = std::shared_ptr<VQContainer>(std::make_shared<VQContainerTestPath>(std::vector<double>{3}));
    EXPECT_EQ(VQDataStorageSharedReadWrite::typeKeyOf(p1), "TestPath");
    // The order of these saves is the test. {1, 2} is written as "p1"; "p2" equals it and becomes
    // a link; {3} is written as "p3"; "p4" is then compared with {3}, so {1, 2} is written out
    // again.
    ASSERT_TRUE(shared->save(p1, "p1"));
    ASSERT_TRUE(shared->save(same, "p2"));
    ASSERT_TRUE(shared->save(other, "p3"));
    ASSERT_TRUE(shared->save(same, "p4"));
    EXPECT_EQ(f->readRawString("p2"), "p1");
    EXPECT_FALSE(f->isAString("p3"));
    EXPECT_FALSE(f->isAString("p4"));  // a different value came in between
    // A value that holds a data block instead of a container is refused, and save reports that by
    // returning false.
    EXPECT_FALSE(shared->save(VQValue{VQData()}, "block"));
    f->closeFile();

    auto file = VQDataFile::openFileName(path("p.qxbin"));
    VQDataStorageSharedReadWrite reader(*file);
    VQValue r1 = reader.readType("TestPath", "p1");
    VQValue r2 = reader.readType("TestPath", "p2");
    ASSERT_TRUE(VQAsContainer(r1));
    // "p2" leads to "p1", and both reads must give one object. Since r1 is still held, equal
    // addresses can't come from memory that was freed and used again.
    EXPECT_EQ(VQAsContainer(r1).get(), VQAsContainer(r2).get());
    EXPECT_TRUE(VQIsNone(reader.readType("TestPath", "nothing")));
}

}  // namespace
