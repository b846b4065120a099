/*
 * Drives the binary data file class through real files in a new folder per test and checks the
 * stored bytes, the values read back and the messages left in the message center. Expected files
 * are either built byte by byte with FileBuilder or written by the class itself, then opened
 * through the same factory calls that choose the format. The fixture supplies the folder and the
 * open calls; the message center and the thread-start limit are shared by the whole process, so
 * tests reset them. A written file is complete on disk only after closeFile, and an index block
 * helps only as the last entry. The later tests use 72 MB values to reach the threaded reading and
 * writing paths.
 */
#include "shared/Support/DataStorage/VQDataFileBinary.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "QXBinTestSupport.h"
#include "platform/Digest/Digest.h"
#include "platform/Threads/Thread.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/support/TestSupport.h"

using namespace qxbin_test;
namespace fs = std::filesystem;

namespace {

// Clears the message center before each test, so a message found by hasMessage was produced by
// that test, and names the folder after the test, so equal file names in different tests do not
// meet.
class QXBinTest : public ::testing::Test {
protected:
    void SetUp() override {
        VQMessageCenter::resetForTesting();
        dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // Null when the file could not be opened, and also when the factory picked another kind of
    // data file; tests that expect success therefore assert the pointer before using it.
    VQDataFileBinary::Ptr openForReading(const std::string& p) {
        return std::dynamic_pointer_cast<VQDataFileBinary>(VQDataFile::openFileName(p));
    }
    // A path that already holds a file may be given: the test of failed saves relies on the old
    // content staying in place until a save succeeds.
    VQDataFileBinary::Ptr newFile(const std::string& p) {
        return std::dynamic_pointer_cast<VQDataFileBinary>(VQDataFile::openNewFileWithName(p));
    }
    fs::path dir;
};

// The byte layout of a file with one double array "x" of 3 values, before and after its index block.
TEST_F(QXBinTest, ByteLayoutOfASmallFile) {
    const std::string p = path("x.qxbin");
    auto f = newFile(p);
    ASSERT_TRUE(f);
    const double x[3] = {1.5, -2.0, 3.25};
    ASSERT_TRUE(f->writeRawArray(x, VQBinaryFormat::Double, 3, 1, 1, "x"));
    ASSERT_TRUE(f->flush());
    FileBuilder expected(false);
    // Arguments are the name, the type code, three dimensions, the elements as raw bits and the
    // width of one element. An optional last argument overrides the stored entry length, which the
    // damage tests use.
    expected.entry("x", 1, 3, 1, 1, {bitsOf(1.5), bitsOf(-2.0), bitsOf(3.25)}, 8);
    ASSERT_EQ(expected.bytes.size(), 78u);

    f->addIndexBlock();
    f->closeFile();
    Bytes written = readFile(p);
    ASSERT_EQ(written.size(), 174u);
    // Only the first 78 bytes are compared here; adding the index block must leave the entries
    // before it unchanged.
    EXPECT_TRUE(std::equal(expected.bytes.begin(), expected.bytes.end(), written.begin()));

    // The index block: 28-byte header at 78, name, version 2, one record, trailer.
    Bytes block;
    // The block is an ordinary entry, so its length counts itself: 28 header bytes + 17 name bytes
    // + 51 content bytes = 96. A reader that knows nothing of indexes can step over it by this
    // length.
    put(block, 96, 8, false);
    put(block, 12, 4, false);
    // The 51 content bytes are 1 for the version, 4 for the record count, 28 - 5 = 23 for the
    // record of "x", 15 for the end mark and 8 for the closing offset.
    put(block, 51, 4, false);
    put(block, 1, 4, false);
    put(block, 1, 4, false);
    put(block, 17, 4, false);
    const char* name = " QX Index block ";
    // Copies 17 bytes, one more than the visible text, so the terminating zero goes in as part of
    // the name; the end mark below does the same with 15.
    block.insert(block.end(), name, name + 17);
    block.push_back(2);
    put(block, 1, 4, false);
    // A record repeats the type code and the three dimensions, then gives the offset of the values
    // and the name with its zero. A lookup can thus answer without visiting the entry itself.
    block.push_back(1);
    put(block, 3, 4, false);
    put(block, 1, 4, false);
    put(block, 1, 4, false);
    // Points at the values, not at the start of the entry: 24 + 28 + 2 = 54.
    put(block, 54, 8, false);
    block.push_back('x');
    block.push_back(0);
    const char* end = " QX Index end ";
    block.insert(block.end(), end, end + 15);
    // The last 8 bytes of the file hold the offset where the block starts, so a reader can find
    // the index from the end of the file.
    put(block, 78, 8, false);
    EXPECT_EQ(Bytes(written.begin() + 78, written.end()), block);
    EXPECT_TRUE(VQDataFileBinary::fileEndsWithAnIndex(p));
    // Writing goes through a side file with this ending; after a successful close it must be gone.
    EXPECT_FALSE(fs::exists(p + ".saving"));
}

// No elements means all three dimensions are stored as 0, even though the array is passed as 0 x 5
// x 1. A null data pointer is accepted because nothing is read from it. Reading gives an empty
// value, which differs from the null result for a missing entry.
TEST_F(QXBinTest, EmptyTextAndEmptyArrayStoreZeroDimensions) {
    const std::string p = path("e.qxbin");
    auto f = newFile(p);
    ASSERT_TRUE(f->writeString("", "t"));
    ASSERT_TRUE(f->writeRawArray(nullptr, VQBinaryFormat::Double, 0, 5, 1, "a"));
    f->closeFile();
    FileBuilder expected(false);
    expected.entry("t", 20, 0, 0, 0, {}, 1).entry("a", 1, 0, 0, 0, {}, 8);
    EXPECT_EQ(readFile(p), expected.bytes);
    auto r = openForReading(p);
    EXPECT_EQ(r->readRawString("t"), std::string());
    EXPECT_EQ(r->readArrayAs<double>("a")->size(), 0u);
}

// The same values stored in either byte order read back the same.
TEST_F(QXBinTest, BothByteOrdersReadTheSame) {
    for (bool be : {false, true}) {
        // The builder stores the elements as bit patterns in the chosen order, so the widths 8, 4,
        // 2 and 1 each get swapped by their own size. Text has width 1 and must stay as it is.
        FileBuilder b(be);
        b.entry("d", 1, 2, 1, 1, {bitsOf(1.25), bitsOf(-7.5)}, 8)
            .entry("f", 2, 1, 2, 1, {bitsOf(0.5f), bitsOf(2.75f)}, 4)
            .entry("i", 8, 3, 1, 1, {uint32_t(-5), 7, 100000}, 4)
            .entry("s", 10, 2, 1, 1, {uint16_t(-3), 300}, 2)
            .entry("n", 8, 1, 1, 1, {42}, 4)
            .entry("t", 20, 1, 3, 1, {'a', 'b', 'c'}, 1);
        const std::string p = path(be ? "be.qxbin" : "le.qxbin");
        writeFile(p, b.bytes);
        auto f = openForReading(p);
        ASSERT_TRUE(f);
        // Without this check a reader that ignored the header's order mark could be mistaken for
        // one that found it and swapped.
        EXPECT_EQ(f->needToSwap(), be);
        EXPECT_EQ(*f->readArrayAs<double>("d"), (std::vector<double>{1.25, -7.5}));
        EXPECT_EQ(*f->readArrayAs<float>("f"), (std::vector<float>{0.5f, 2.75f}));
        EXPECT_EQ(*f->readArrayAs<int32_t>("i"), (std::vector<int32_t>{-5, 7, 100000}));
        EXPECT_EQ(*f->readArrayAs<int16_t>("s"), (std::vector<int16_t>{-3, 300}));
        EXPECT_EQ(f->readNumber("n")->int64Value(), 42);
        EXPECT_EQ(f->readRawString("t"), "abc");
        auto d = f->readDoubleArray("d");
        ASSERT_TRUE(d);
        EXPECT_EQ(d->valueAtIndex(1), -7.5);
    }
}

// A file written here, byte-swapped entry by entry into a big-endian file, reads the same.
TEST_F(QXBinTest, WrittenFileReadBackAfterConversionToBigEndian) {
    const std::string p = path("w.qxbin");
    auto f = newFile(p);
    const double d[2] = {3.5, -1e300};
    const int16_t s[3] = {-1, 2, -32768};
    ASSERT_TRUE(f->writeRawArray(d, VQBinaryFormat::Double, 2, 1, 1, "d"));
    ASSERT_TRUE(f->writeRawArray(s, VQBinaryFormat::Short, 3, 1, 1, "s"));
    f->closeFile();
    Bytes le = readFile(p);
    // Swap: header text, then each entry's six fields and elements.
    Bytes be = le;
    // The text has 23 characters, so 24 bytes include the zero and fill the header exactly.
    std::memcpy(be.data(), "Morvaine Binary File BE", 24);
    size_t q = 24;
    // Steps from entry to entry by the stored length. Here "d" takes 28 + 2 + 16 = 46 bytes from
    // 24 to 70, and "s" takes 28 + 2 + 6 = 36 from 70 to 106, the end of the file.
    while (q < be.size()) {
        std::reverse(be.begin() + q, be.begin() + q + 8);
        for (int k = 0; k < 5; ++k) std::reverse(be.begin() + q + 8 + 4 * k, be.begin() + q + 12 + 4 * k);
        // Length, type and name length come from the untouched little-endian copy, since the same
        // fields in the other copy have just been reversed.
        uint64_t T = VQBinaryFormat::load64(le.data() + q, false);
        int32_t code = VQBinaryFormat::load32(le.data() + q + 8, false);
        int32_t K = VQBinaryFormat::load32(le.data() + q + 24, false);
        // Enough for the two types in this file: code 1 is the 8-byte double, anything else is
        // taken as the 2-byte short.
        int width = code == 1 ? 8 : 2;
        // Elements start after the 28 header bytes and the K name bytes. The name itself is single
        // bytes and is not reversed.
        for (size_t e = q + 28 + K; e < q + T; e += width) std::reverse(be.begin() + e, be.begin() + e + width);
        q += T;
    }
    const std::string pb = path("w_be.qxbin");
    writeFile(pb, be);
    auto r = openForReading(pb);
    ASSERT_TRUE(r && r->needToSwap());
    EXPECT_EQ(*r->readArrayAs<double>("d"), (std::vector<double>{3.5, -1e300}));
    EXPECT_EQ(*r->readArrayAs<int16_t>("s"), (std::vector<int16_t>{-1, 2, -32768}));
}

TEST_F(QXBinTest, ConversionsBetweenElementTypes) {
    FileBuilder b(false);
    b.entry("f", 2, 2, 1, 1, {bitsOf(2.7f), bitsOf(-2.7f)}, 4)
        .entry("s", 10, 1, 2, 1, {uint16_t(-1), 5}, 2)
        .entry("u", 11, 2, 1, 1, {200, 7}, 1)
        .entry("i", 8, 3, 1, 1, {65, 66, 67}, 4)
        .entry("big", 1, 3, 1, 1, {bitsOf(1e12), bitsOf(-1e12), bitsOf(-3.9)}, 8)
        .entry("t", 20, 1, 2, 1, {'h', 'i'}, 1)
        .entry("c", 12, 1, 1, 2, {uint8_t(-3), 4}, 1);
    const std::string p = path("c.qxbin");
    writeFile(p, b.bytes);
    auto f = openForReading(p);
    // Fractions are cut toward zero, so -2.7 gives -2 and not -3.
    EXPECT_EQ(*f->readArrayAs<int32_t>("f"), (std::vector<int32_t>{2, -2}));
    // Between integer types the bits wrap: -1 becomes 65535 as an unsigned short, and 200 becomes
    // 200 - 256 = -56 as a signed byte.
    EXPECT_EQ(*f->readArrayAs<uint16_t>("s"), (std::vector<uint16_t>{65535, 5}));
    EXPECT_EQ(*f->readArrayAs<int8_t>("u"), (std::vector<int8_t>{-56, 7}));
    EXPECT_EQ(*f->readArrayAs<int16_t>("c"), (std::vector<int16_t>{-3, 4}));  // sign-extended
    EXPECT_EQ(*f->readArrayAs<double>("u"), (std::vector<double>{200, 7}));
    // Integers can be read as text, one character code per element: 65, 66, 67 give "ABC".
    EXPECT_EQ(f->readRawString("i"), "ABC");
    // Out of the 32-bit range: limited and reported, never undefined.
    EXPECT_EQ(*f->readArrayAs<int32_t>("big"), (std::vector<int32_t>{INT32_MAX, INT32_MIN, -3}));
    EXPECT_TRUE(hasMessageContaining("did not fit a 32-bit integer"));
    // Text is not turned into numbers. It gives the same null result as a missing name, so a
    // caller cannot tell the two apart from the result alone.
    EXPECT_EQ(f->readDoubleArray("t"), nullptr);
    EXPECT_FALSE(f->readArrayAs<double>("t"));
    EXPECT_FALSE(f->readArrayAs<double>("missing"));
}

// A file whose last entry is still being written: the table stops before it,
// and an update after the writer finished adds it.
TEST_F(QXBinTest, HalfWrittenLastEntryAndIncrementalUpdate) {
    FileBuilder b(false);
    b.entry("a", 1, 1, 1, 1, {bitsOf(1.0)}, 8);
    const size_t startOfB = b.bytes.size();
    b.entry("b", 1, 4, 1, 1, {bitsOf(1.0), bitsOf(2.0), bitsOf(3.0), bitsOf(4.0)}, 8);
    const std::string p = path("grow.qxbin");
    // Entry "b" takes 62 bytes, from 62 to 124. Leaving off the last 12 keeps its header and name
    // whole but removes the fourth value and half of the third, so its stored length reaches past
    // the end of the file.
    writeFile(p, Bytes(b.bytes.begin(), b.bytes.end() - 12));
    auto f = openForReading(p);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->contains("a"));
    EXPECT_FALSE(f->contains("b"));
    // The content ends at 62, where the unfinished entry starts, so the next update reads that
    // entry again from its header.
    EXPECT_EQ(f->contentLength(), startOfB);
    EXPECT_EQ(f->updateFile(nullptr, int64_t(startOfB) - 1), -1);  // below the recorded length
    writeFile(p, b.bytes);
    // The result counts the entries added: 1 once "b" is whole, then 0 when nothing has changed. A
    // file shorter than what was already read gives -1 instead.
    EXPECT_EQ(f->updateFile(nullptr), 1);
    EXPECT_EQ(*f->readArrayAs<double>("b"), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(f->updateFile(nullptr), 0);

    // A further entry header cut after 10 bytes: the content ends at the start of the last complete entry.
    FileBuilder c = b;
    c.entry("c", 1, 1, 1, 1, {bitsOf(5.0)}, 8);
    // The file ends at 124 + 10 = 134, inside the 28-byte header of "c", so not even its length
    // and dimensions can all be read.
    writeFile(p, Bytes(c.bytes.begin(), c.bytes.begin() + int64_t(b.bytes.size()) + 10));
    auto g = openForReading(p);
    EXPECT_TRUE(g->contains("b"));
    // Unlike the first case the recorded length steps back to 62, the start of "b", although "b"
    // is whole and listed. The following update must therefore cope with meeting "b" a second time
    // and still add "c".
    EXPECT_EQ(g->contentLength(), startOfB);
    writeFile(p, c.bytes);
    auto added = g->incrementallyUpdateContent();
    ASSERT_TRUE(added);
    EXPECT_EQ(*g->readArrayAs<double>("c"), (std::vector<double>{5.0}));
}

// The scan never trusts a stored length: damaged entries stop it with a message.
TEST_F(QXBinTest, DamagedEntriesStopTheScan) {
    // An honest entry "x" is 28 + 2 + 8 = 38 bytes long. The first three cases store a wrong
    // length with a good dimension; the last two store 38 with a dimension that 8 value bytes
    // cannot match.
    struct Case {
        const char* what;
        int64_t length;
        int32_t m;
    } cases[] = {
        {"length too small", 20, 1},
        {"length too large", 1000, 1},
        {"negative length", -1, 1},
        {"huge dimension", 28 + 2 + 8, 2147483647},
        {"negative dimension", 28 + 2 + 8, -1},
    };
    for (const auto& c : cases) {
        VQMessageCenter::resetForTesting();
        FileBuilder b(false);
        b.entry("a", 8, 1, 1, 1, {1}, 4);
        // The negative case stores the lowest 64-bit value instead of -1, where subtracting or
        // negating without a range check would overflow.
        b.entry("x", 1, c.m, 1, 1, {bitsOf(2.0)}, 8, c.length < 0 ? int64_t(0x8000000000000000ULL) : c.length);
        b.entry("z", 8, 1, 1, 1, {3}, 4);
        const std::string p = path("damaged.qxbin");
        writeFile(p, b.bytes);
        auto f = openForReading(p);
        ASSERT_TRUE(f) << c.what;
        EXPECT_TRUE(f->contains("a")) << c.what;
        EXPECT_FALSE(f->contains("x")) << c.what;
        // "z" is intact but must not be listed: the place of the next entry depends on the length
        // of the damaged one, so the scan stops rather than skips. What came before the damage
        // stays usable.
        EXPECT_FALSE(f->contains("z")) << c.what;
        EXPECT_TRUE(hasMessageContaining("has a damaged entry (entry number 2)")) << c.what;
    }
    // Bad name length and bad type code.
    FileBuilder b(false);
    b.entry("a", 8, 1, 1, 1, {1}, 4).entry("y", 7, 1, 1, 1, {0}, 4);
    writeFile(path("type.qxbin"), b.bytes);
    EXPECT_TRUE(openForReading(path("type.qxbin"))->contains("a"));
    EXPECT_TRUE(hasMessage("Ran into problems reading the file (Incorrect type)."));
    // Builds a second entry by hand. Its stored length is 40, and 28 header bytes plus the 12 zero
    // bytes added by the resize make exactly 40, so only the name length of 300 is wrong and that
    // check alone can reject it.
    Bytes bad = FileBuilder(false).entry("a", 8, 1, 1, 1, {1}, 4).bytes;
    put(bad, 40, 8, false);
    put(bad, 8, 4, false);
    put(bad, 1, 4, false);
    put(bad, 1, 4, false);
    put(bad, 1, 4, false);
    put(bad, 300, 4, false);
    bad.resize(bad.size() + 12);
    writeFile(path("name.qxbin"), bad);
    EXPECT_TRUE(openForReading(path("name.qxbin"))->contains("a"));
    // This message carries the bare file name, while the messages about files that cannot be
    // opened or created carry the whole path.
    EXPECT_TRUE(hasMessage("The file \"name.qxbin\" has a format error in entry number 2. Name field had length 300."));
}

TEST_F(QXBinTest, WriterRulesAndCachedValues) {
    const std::string p = path("w.qxbin");
    auto f = newFile(p);
    const double one = 4.5;
    ASSERT_TRUE(f->writeRawArray(&one, VQBinaryFormat::Double, 1, 1, 1, "x"));
    // A refused write returns false and adds nothing; the file takes further entries afterwards,
    // as the two texts below show.
    EXPECT_FALSE(f->writeRawArray(&one, VQBinaryFormat::Double, 1, 1, 1, "x"));
    EXPECT_TRUE(hasMessage("Entry (x) already exists, can't overwrite it."));
    EXPECT_FALSE(f->writeString("a", ""));
    EXPECT_TRUE(hasMessage("Trying to write a variable with an empty name."));
    // With its terminating zero this name would take 256 bytes, which is refused.
    EXPECT_FALSE(f->writeString("a", std::string(255, 'n')));
    std::string t39(39, 'a'), t40(40, 'b');
    ASSERT_TRUE(f->writeString(t39, "t39"));
    ASSERT_TRUE(f->writeString(t40, "t40"));
    // The two lengths sit on either side of the caching limit: a text of 39 characters is kept in
    // its table entry, one of 40 is not and has to be read from the file. Both must read back the
    // same, here while the file is still open for writing.
    EXPECT_EQ(std::get<std::string>(f->binaryEntryForKey("t39")->cachedEntry()), t39);
    EXPECT_TRUE(VQIsNone(f->binaryEntryForKey("t40")->cachedEntry()));
    EXPECT_EQ(f->readRawString("t40"), t40);
    EXPECT_EQ(f->readNumber("x")->doubleValue(), 4.5);
    f->closeFile();
    auto r = openForReading(p);
    // Names come back sorted, not in the order written: "x" was the first entry.
    EXPECT_EQ(r->variablesNames(), (std::vector<std::string>{"t39", "t40", "x"}));
}

TEST_F(QXBinTest, IndexBlockRules) {
    const std::string empty = path("empty.qxbin");
    auto f = newFile(empty);
    // With no entries there is nothing to index, yet the file counts as having its index. Nothing
    // is written for it, not even the 24-byte header, so the closed file has length 0.
    f->addIndexBlock();
    EXPECT_TRUE(f->hasSavedIndex());
    f->closeFile();
    EXPECT_EQ(fs::file_size(empty), 0u);

    // An entry after the index block: the file is scanned and lists the block.
    const std::string p = path("after.qxbin");
    auto g = newFile(p);
    const int32_t v = 3;
    g->writeRawArray(&v, VQBinaryFormat::Int, 1, 1, 1, "a");
    g->addIndexBlock();
    // The index stops being the end of the file here and does not know "b". A reader that used it
    // would miss the entry, which is why the file is scanned instead.
    g->writeRawArray(&v, VQBinaryFormat::Int, 1, 1, 1, "b");
    g->closeFile();
    EXPECT_FALSE(VQDataFileBinary::fileEndsWithAnIndex(p));
    auto r = openForReading(p);
    EXPECT_FALSE(r->servedByFastLookup());
    // The scan treats the old block as an ordinary entry. Its name starts with a space and so
    // sorts before the letters.
    EXPECT_EQ(r->variablesNames(), (std::vector<std::string>{" QX Index block ", "a", "b"}));
}

TEST_F(QXBinTest, FastLookupOfAFinishedFile) {
    const std::string p = path("many.qxbin");
    auto f = newFile(p);
    for (int i = 0; i < 600; ++i) {
        char name[16];
        // Three digits with leading zeros make the prefix search below exact: "v05" matches v050
        // to v059, ten names.
        std::snprintf(name, sizeof name, "v%03d", i);
        double value = i;
        ASSERT_TRUE(f->writeRawArray(&value, VQBinaryFormat::Double, 1, 1, 1, name));
    }
    f->writeString("hello", "greeting");
    f->addIndexBlock();
    f->closeFile();
    auto r = openForReading(p);
    ASSERT_TRUE(r->servedByFastLookup());
    // 600 numbers and the greeting. The index block does not list itself, so it is absent here but
    // present in a table made by scanning.
    EXPECT_EQ(r->variablesNames().size(), 601u);
    EXPECT_EQ(r->variablesWithPrefix("v05")->size(), 10u);
    EXPECT_EQ(r->readNumber("v123")->doubleValue(), 123.0);
    EXPECT_EQ(r->readRawString("greeting"), "hello");
    // The last number is v599, so this asks for a name just past the end of its run.
    EXPECT_FALSE(r->contains("v600"));
    auto content = r->theContent();
    // The table handed out is capped at 500 entries although the file has 601 names; use
    // variablesNames for the complete list. "greeting" sorts before the names with "v" and is
    // among the 500.
    EXPECT_EQ(content.size(), 500u);
    EXPECT_EQ(std::get<std::string>(content.at("greeting")->cachedEntry()), "hello");
    // A separate index file gives the same table.
    const std::string index = path("many.index-file");
    auto w = VQDataFileBinary::initWithName(p, false);
    w->openFileWithProgress(nullptr);
    // Passing true makes the file scan its entries even though it ends with a usable index;
    // createIndexFile is then called on that scanned table.
    auto scanned = VQDataFileBinary::initWithName(p, true);
    scanned->openFileWithProgress(nullptr);
    ASSERT_FALSE(scanned->servedByFastLookup());
    ASSERT_TRUE(scanned->createIndexFile(index));
    // Giving an index file takes precedence over the block at the end of the same file: the table
    // is loaded from it and fast lookup stays off.
    auto viaIndex = std::dynamic_pointer_cast<VQDataFileBinary>(VQDataFile::openFileName(p, nullptr, index));
    EXPECT_FALSE(viaIndex->servedByFastLookup());
    EXPECT_EQ(viaIndex->variablesNames().size(), 602u);  // the block is an entry of the table
    EXPECT_EQ(viaIndex->readNumber("v599")->doubleValue(), 599.0);
}

TEST_F(QXBinTest, DigestOfEverythingWritten) {
    const std::string p = path("sha.qxbin");
    auto f = newFile(p);
    // Asked for before the first write, so that the running digest covers the file from its first
    // header byte.
    f->shouldIncrementallyComputeSHA256();
    std::vector<double> values(10000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = double(i) * 0.5;
    f->writeRawArray(values.data(), VQBinaryFormat::Double, int64_t(values.size()), 1, 1, "v");
    f->writeString("text", "t");
    f->addIndexBlock();
    // Taken after the index block, the last thing written, and before closing. An entry written
    // later would not be part of it.
    auto digest = f->sha256();
    f->closeFile();
    ASSERT_TRUE(digest);
    auto onDisk = platform::Digest::sha256OfFile(p);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(*digest, platform::Digest::toHex(*onDisk));
    // The digest is no longer available once it has been taken and the file closed, so a caller
    // has to keep the first result.
    EXPECT_FALSE(f->sha256());
}

TEST_F(QXBinTest, OpeningMissingOrUnknownFiles) {
    const std::string missing = path("none.qxbin");
    EXPECT_EQ(VQDataFile::openFileName(missing), nullptr);
    EXPECT_FALSE(fs::exists(missing));  // a reading open creates nothing
    // Capital ending: recognised by the first 8 bytes.
    FileBuilder b(false);
    b.entry("a", 8, 1, 1, 1, {9}, 4);
    writeFile(path("CAPS.QXBIN"), b.bytes);
    auto caps = VQDataFile::openFileName(path("CAPS.QXBIN"));
    ASSERT_TRUE(caps);
    EXPECT_EQ(caps->dataFileType(), "QXBinary");
    // Ten bytes are enough to compare the first 8, and they do not match. The empty file below has
    // no bytes to compare at all; both give null.
    writeFile(path("short.txt"), Bytes(10, 'a'));
    EXPECT_EQ(VQDataFile::openFileName(path("short.txt")), nullptr);
    EXPECT_TRUE(hasMessage("The file \"" + path("short.txt") + "\" has an invalid format."));
    writeFile(path("empty.dat"), Bytes());
    EXPECT_EQ(VQDataFile::openFileName(path("empty.dat")), nullptr);
    writeFile(path("bad.qxbin"), Bytes(30, 'z'));
    // The ending ".qxbin" alone selects the format, so a file with the wrong header still gives an
    // object, with an empty table and a message. A non-null result does not prove that the content
    // was understood.
    auto bad = openForReading(path("bad.qxbin"));
    ASSERT_TRUE(bad);
    EXPECT_TRUE(bad->variablesNames().empty());
    EXPECT_TRUE(hasMessage("The file \"bad.qxbin\" has incorrect format"));
    // Creating inside a missing folder says which folder is missing.
    EXPECT_EQ(VQDataFile::openNewFileWithName(path("no/such/f.qxbin")), nullptr);
    EXPECT_TRUE(hasMessage("Could not create the file \"" + path("no/such/f.qxbin") + "\""));
}

// A save that cannot write everything reports it and leaves the earlier file
// whole: a value written in one go, and one long enough to go out in pieces
// while it is copied (refused partway, after pieces went out).
TEST_F(QXBinTest, FailedSaveKeepsTheEarlierFile) {
    const std::string p = path("keep.qxbin");
    auto first = newFile(p);
    const double v = 1.0;
    first->writeRawArray(&v, VQBinaryFormat::Double, 1, 1, 1, "old");
    first->closeFile();
    const Bytes before = readFile(p);

    // By default the kernel ends a process that writes past its file size limit with this signal.
    // Ignored, the write fails with an error the class can report.
    std::signal(SIGXFSZ, SIG_IGN);
    struct Case {
        size_t values;
        rlim_t limit;
    };
    // The first case is 800,000 bytes against a limit of 4096. The second is 80,000,000 bytes,
    // over the 64 MB from which values go out in pieces, against 41,943,040, so about half can be
    // written before the refusal.
    for (const Case c : {Case{100000, 4096}, Case{10'000'000, rlim_t(40) << 20}}) {
        SCOPED_TRACE(std::to_string(c.values) + " values");
        // Clears the messages of the previous round; otherwise its "Could not save" would satisfy
        // the check of this one.
        VQMessageCenter::sharedMessageCenter()->clearMessages();
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays, which lets an ordinary process
        // raise the soft one again afterwards.
        small.rlim_cur = c.limit;
        setrlimit(RLIMIT_FSIZE, &small);
        auto second = newFile(p);
        std::vector<double> big(c.values, 2.0);
        bool wrote = second->writeRawArray(big.data(), VQBinaryFormat::Double, int64_t(big.size()), 1, 1, "new");
        bool flushed = second->flush();
        second->closeFile();
        // Put back before the checks, so that neither they nor later tests write under the small
        // limit.
        setrlimit(RLIMIT_FSIZE, &saved);

        // Buffered data may be refused only when it is flushed, so the failure can show in either
        // result; writeHasFailed must report it in both cases.
        EXPECT_FALSE(wrote && flushed);
        EXPECT_TRUE(second->writeHasFailed());
        EXPECT_TRUE(hasMessageContaining("Could not save the file"));
        EXPECT_EQ(readFile(p), before);
        // The partly written side file has to be removed too, not just kept from replacing the old
        // one.
        for (auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find(".saving"), std::string::npos);
    }
}

TEST_F(QXBinTest, RedirectionAndDataBlocks) {
    const std::string p = path("r.qxbin");
    auto f = newFile(p);
    // A text entry can name another entry. A leads to B, B to C and C back to B, so the circle
    // does not include the starting name: comparing only with "A" would never end the walk.
    f->writeString("B", "A");
    f->writeString("C", "B");
    f->writeString("B", "C");
    const double v = 2.0;
    f->writeRawArray(&v, VQBinaryFormat::Double, 1, 1, 1, "target");
    // "link" leads to an entry of doubles, which cannot name another one, so the walk ends there.
    f->writeString("target", "link");
    VQData block(std::vector<uint8_t>{1, 2, 3, 4, 5});
    ASSERT_TRUE(f->writeDataBlock(block, "blk"));
    const uint8_t bytes[4] = {9, 8, 7, 6};
    ASSERT_TRUE(f->writeRawArray(bytes, VQBinaryFormat::UChar, 4, 1, 1, "pad"));
    const int32_t padding = 1;
    // A companion entry with "_trim" added to the name says how many bytes at the end are padding:
    // 4 stored - 1 = 3 returned.
    ASSERT_TRUE(f->writeRawArray(&padding, VQBinaryFormat::Int, 1, 1, 1, "pad_trim"));
    // Ten padding bytes for a block of four would give a length of -6; the read has to refuse it.
    const int32_t tooMuch = 10;
    ASSERT_TRUE(f->writeRawArray(bytes, VQBinaryFormat::UChar, 4, 1, 1, "bad"));
    ASSERT_TRUE(f->writeRawArray(&tooMuch, VQBinaryFormat::Int, 1, 1, 1, "bad_trim"));
    f->closeFile();
    auto r = openForReading(p);
    EXPECT_EQ(r->resolveName("A"), std::nullopt);
    EXPECT_TRUE(hasMessage("Circular reference inside datafile."));
    EXPECT_EQ(r->resolveNameAllowingRedirection("link"), "target");
    EXPECT_EQ(r->resolveNameAllowingRedirection("target"), "target");
    EXPECT_EQ(r->readDataBlock("blk")->bytes, block.bytes);
    EXPECT_EQ(r->readDataBlock("pad")->bytes, (std::vector<uint8_t>{9, 8, 7}));
    EXPECT_FALSE(r->readDataBlock("bad"));
    EXPECT_TRUE(hasMessage("The entry \"bad\" of the file \"r.qxbin\" is damaged."));
}

// A dimension is a signed 32-bit number, so a longer block is laid out in rows. Rows are the
// length divided by 2147483647, rounded up, columns the length divided by rows, rounded up, and
// padding is rows * columns - length. For 5000000000 that is 3 rows of 1666666667, which hold
// 5000000001 bytes, so 1 is padding.
TEST_F(QXBinTest, LargeBlockShapes) {
    struct Case {
        int64_t len, rows, columns, padding;
    } cases[] = {{2147483647LL, 1, 2147483647LL, 0},
                 {2147483648LL, 2, 1073741824LL, 0},
                 {2147483649LL, 2, 1073741825LL, 1},
                 {5000000000LL, 3, 1666666667LL, 1}};
    for (auto& c : cases) {
        auto s = VQBinaryFormat::largeBlockShape(c.len);
        EXPECT_EQ(s.rows, c.rows);
        EXPECT_EQ(s.columns, c.columns);
        EXPECT_EQ(s.padding, c.padding);
        EXPECT_LE(s.columns, 2147483647LL);
    }
}

TEST_F(QXBinTest, AppendingAWholeFileAsText) {
    writeFile(path("src.txt"), Bytes{'l', 'i', 'n', 'e', '\n'});
    const std::string p = path("s.qxbin");
    auto f = newFile(p);
    ASSERT_TRUE(f->streamFromFile(path("src.txt"), "src"));
    // A source that cannot be read makes the call return false and leaves the file usable: it
    // still closes and "src" reads back.
    EXPECT_FALSE(f->streamFromFile(path("missing.txt"), "other"));
    f->closeFile();
    auto r = openForReading(p);
    EXPECT_EQ(r->readRawString("src"), "line\n");
    EXPECT_TRUE(r->streamDataIntoFile("src", path("out.txt")));
    EXPECT_EQ(readFile(path("out.txt")), (Bytes{'l', 'i', 'n', 'e', '\n'}));
}

}  // namespace

namespace {

// Values of 64 MB and more are read by several threads; data still in the
// stream's buffer must be seen too.
TEST_F(QXBinTest, LargeValuesReadInPiecesBeforeAndAfterClosing) {
    // 9000001 * 8 = 72,000,008 bytes, above the limit of 67,108,864. It is no multiple of 8 MB:
    // eight full pieces are followed by a shorter ninth.
    const int64_t count = 9000001;
    std::vector<double> values(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) values[size_t(i)] = double(i) * 1.5 - 7;
    const std::string p = path("large.qxbin");
    auto f = newFile(p);
    ASSERT_TRUE(f->writeRawArray(values.data(), VQBinaryFormat::Double, count, 1, 1, "big"));
    const int32_t tail = 17;
    ASSERT_TRUE(f->writeRawArray(&tail, VQBinaryFormat::Int, 1, 1, 1, "tail"));
    // Read while the file is still open for writing, so the reader has to see bytes that may not
    // have left the buffer.
    auto unflushed = f->readDoubleArray("big");
    ASSERT_TRUE(unflushed);
    EXPECT_EQ(std::memcmp(unflushed->constDoublePointer(), values.data(), values.size() * 8), 0);
    f->closeFile();
    // The save writes such values in pieces handed to the disk one by one
    // (and dropped from the file cache: bench/qxbin_vs_dd.sh says how much of
    // the file the cache still holds): every piece and the entry after them
    // are read back as written.
    auto r = openForReading(p);
    auto back = r->readDoubleArray("big");
    ASSERT_TRUE(back);
    EXPECT_EQ(std::memcmp(back->constDoublePointer(), values.data(), values.size() * 8), 0);
    EXPECT_EQ(r->readNumber("tail")->int64Value(), 17);
    // Reading as another type takes the large path too, then converts. The last element is checked
    // because a lost or misplaced final piece would show there.
    auto asFloat = r->readArrayAs<float>("big");
    ASSERT_TRUE(asFloat);
    EXPECT_EQ((*asFloat)[size_t(count - 1)], float(values.back()));
    // Threads the system will not give: the pieces left are read by the
    // calling thread.
    struct Restore {
        ~Restore() { platform::Thread::limitStartsForTesting(-1); }
    } restore;
    // With 0 no helper thread starts, with 1 a single one does. Each round opens the file anew and
    // must give the same bytes.
    for (int allowed : {0, 1}) {
        platform::Thread::limitStartsForTesting(allowed);
        auto again = openForReading(p)->readDoubleArray("big");
        platform::Thread::limitStartsForTesting(-1);
        ASSERT_TRUE(again) << allowed;
        ASSERT_EQ(again->length(), count) << allowed;
        EXPECT_EQ(std::memcmp(again->constDoublePointer(), values.data(), values.size() * 8), 0) << allowed;
    }
}

// Two writers save such values; with no thread to be had the calling one
// writes every piece. Both files hold the same bytes, the entry after the
// values included.
TEST_F(QXBinTest, LargeValuesSavedWithAndWithoutASecondWriter) {
    const int64_t count = 9000001;
    std::vector<double> values(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) values[size_t(i)] = double(i) * -0.5 + 11;
    struct Restore {
        ~Restore() { platform::Thread::limitStartsForTesting(-1); }
    } restore;
    Bytes saved[2];
    // -1 sets no limit and 0 allows no thread to start, so the two rounds save with and without a
    // helper.
    for (int allowed : {-1, 0}) {
        const std::string p = path("saved" + std::to_string(allowed) + ".qxbin");
        platform::Thread::limitStartsForTesting(allowed);
        auto f = newFile(p);
        const int32_t tail = 29;
        ASSERT_TRUE(f->writeRawArray(values.data(), VQBinaryFormat::Double, count, 1, 1, "big")) << allowed;
        ASSERT_TRUE(f->writeRawArray(&tail, VQBinaryFormat::Int, 1, 1, 1, "tail")) << allowed;
        f->closeFile();
        platform::Thread::limitStartsForTesting(-1);
        // Checked after closing, since a failure may first show when the save is completed.
        ASSERT_FALSE(f->writeHasFailed()) << allowed;
        auto back = openForReading(p)->readDoubleArray("big");
        ASSERT_TRUE(back) << allowed;
        EXPECT_EQ(std::memcmp(back->constDoublePointer(), values.data(), values.size() * 8), 0) << allowed;
        EXPECT_EQ(openForReading(p)->readNumber("tail")->int64Value(), 29) << allowed;
        // Maps -1 to slot 0 and 0 to slot 1.
        saved[allowed + 1] = readFile(p);
    }
    EXPECT_TRUE(saved[0] == saved[1]);
}

// A file saved by one process is read by another: the pieces the save
// handed to the disk, the cache dropped, and the entries after them.
TEST_F(QXBinTest, LargeValuesSavedByOneProcessAreReadByAnother) {
    const int64_t count = 9000001;
    auto value = [](int64_t i) { return double(i) * 0.25 + 3; };
    const std::string p = path("other.qxbin");
    // Empties the output buffers first; the child gets a copy of them and could otherwise print
    // the same text again.
    std::fflush(nullptr);
    const pid_t writer = ::fork();
    // The child makes no test assertions, as their results would stay in its own memory. It
    // reports through its exit code, and _exit leaves without running the parent's copied exit
    // handlers.
    if (writer == 0) {
        std::vector<double> values(static_cast<size_t>(count));
        for (int64_t i = 0; i < count; ++i) values[size_t(i)] = value(i);
        auto f = newFile(p);
        const int32_t tail = 23;
        const bool wrote = f->writeRawArray(values.data(), VQBinaryFormat::Double, count, 1, 1, "big") &&
                           f->writeRawArray(&tail, VQBinaryFormat::Int, 1, 1, 1, "tail");
        f->closeFile();
        ::_exit(wrote && !f->writeHasFailed() ? 0 : 1);
    }
    // If fork fails, writer is -1, and waitpid for -1 without any child returns -1 as well, so the
    // first check passes. The status left at -1 does not read as a normal exit, and the second
    // check then fails the test.
    int status = -1;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writing process failed: " << status;
    auto back = openForReading(p)->readDoubleArray("big");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->length(), count);
    const double* v = back->constDoublePointer();
    // Counts the differences and asserts once, rather than making nine million separate checks.
    // Comparing exactly is right: multiples of 0.25 of this size have no rounding.
    int64_t wrong = 0;
    for (int64_t i = 0; i < count; ++i) wrong += v[i] != value(i);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(openForReading(p)->readNumber("tail")->int64Value(), 23);
}

}  // namespace

namespace {

// Files made by another writer (fuzz/make_qxbin_seeds.py): both byte orders,
// index blocks of versions 1 and 2; every one reads the same values.
TEST_F(QXBinTest, FixturesFromAnotherWriter) {
    const std::string base = (ambrel_test::dataDir() / "shared" / "qxbin").string();
    // Only the index of version 2 gives fast lookup. The file with version 1 is scanned like one
    // without an index, and its values must still be the same.
    struct Case {
        const char* file;
        bool fastLookup, swapped;
    } cases[] = {{"le_scan.qxbin", false, false},
                 {"le_index_v1.qxbin", false, false},
                 {"le_index_v2.qxbin", true, false},
                 {"be_scan.qxbin", false, true}};
    for (auto& c : cases) {
        auto f = openForReading(base + "/" + c.file);
        ASSERT_TRUE(f) << c.file;
        EXPECT_EQ(f->servedByFastLookup(), c.fastLookup) << c.file;
        EXPECT_EQ(f->needToSwap(), c.swapped) << c.file;
        EXPECT_EQ(*f->readArrayAs<double>("x"), (std::vector<double>{1.5, -2.0, 3.25})) << c.file;
        EXPECT_EQ(*f->readArrayAs<float>("f"), (std::vector<float>{0.5f, 1.5f, 2.5f, 3.5f})) << c.file;
        EXPECT_EQ(f->readNumber("n")->int64Value(), 42) << c.file;
        EXPECT_EQ(*f->readArrayAs<int16_t>("s"), (std::vector<int16_t>{-1, 300})) << c.file;
        EXPECT_EQ(*f->readArrayAs<uint16_t>("u"), (std::vector<uint16_t>{65535})) << c.file;
        EXPECT_EQ(*f->readArrayAs<int8_t>("c"), (std::vector<int8_t>{-3, 4})) << c.file;
        EXPECT_EQ(f->readRawString("text"), "hello") << c.file;
        EXPECT_EQ(f->readRawString("empty"), "") << c.file;
        // The entry holds the text "x", and the name returned is that of the array it leads to.
        EXPECT_EQ(f->resolveNameAllowingRedirection("link"), "x") << c.file;
        EXPECT_EQ(f->readDataBlock("bytes")->bytes, (std::vector<uint8_t>{1, 2, 200})) << c.file;
    }
}

// Inputs the fuzzer found: dimensions that multiply to nothing but are huge on
// their own, and cached texts read through redirections.
TEST_F(QXBinTest, FuzzerFindings) {
    FileBuilder b(false);
    // The first two dimensions alone multiply to about 4.6e18 elements, and the third makes the
    // product 0. Sizes must come from the whole product: anything reserved from one or two of them
    // would be enormous.
    b.entry("wide", 1, 2147483647, 2147483647, 0, {}, 8).entry("t", 20, 1, 4, 1, {'w', 'i', 'd', 'e'}, 1)
        .entry("self", 20, 1, 4, 1, {'s', 'e', 'l', 'f'}, 1);
    writeFile(path("f.qxbin"), b.bytes);
    auto f = openForReading(path("f.qxbin"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->readRawString("wide"), "");
    EXPECT_EQ(f->readArrayAs<double>("wide")->size(), 0u);
    // Short texts are kept in the table, so this walk uses the cached value. "wide" holds doubles
    // and ends it.
    EXPECT_EQ(f->resolveNameAllowingRedirection("t"), "wide");
    // The shortest circle, an entry that names itself, gives no name.
    EXPECT_EQ(f->resolveName("self"), std::nullopt);
}

}  // namespace
