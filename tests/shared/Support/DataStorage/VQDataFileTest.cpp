/*
 * Checks what data files share whatever they hold: rebuilding from a structure dictionary,
 * copying, temporary index files, the limit on open streams and the choice of a format from a
 * file's first bytes. Most tests write a small binary file, reopen it through
 * VQDataFile::openFileName and compare what comes back. The clock, the registered formats and the
 * count of open streams are static state of VQDataFile, so a test that changes them has to put
 * them back or release its files.
 */
#include "shared/Support/DataStorage/VQDataFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "QXBinTestSupport.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/Errors/VQTemporaryArea.h"
#include "tests/support/TestSupport.h"

using namespace qxbin_test;
namespace fs = std::filesystem;

namespace {

class VQDataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        VQMessageCenter::resetForTesting();
        dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // The test clock is static and would outlive the test, leaving later tests with a time that
    // stands still.
    void TearDown() override { VQDataFile::setClockForTesting(nullptr); }
    std::string path(const std::string& n) const { return (dir / n).string(); }
    // Gives a closed file with exactly two entries, the numbers "v" and the text "t"; the index
    // test counts on that number.
    std::string makeFile(const std::string& name) {
        auto f = VQDataFileBinary::initNewFileWithName(path(name));
        const double v[2] = {1.0, 2.0};
        f->writeRawArray(v, VQBinaryFormat::Double, 2, 1, 1, "v");
        f->writeString("a text", "t");
        f->closeFile();
        return path(name);
    }
    fs::path dir;
};

TEST_F(VQDataFileTest, StructureRebuildsTheFile) {
    FileBuilder b(true);  // big-endian, so that "Swap" is kept
    b.entry("v", 1, 2, 1, 1, {bitsOf(1.0), bitsOf(2.0)}, 8).entry("t", 20, 1, 6, 1, {'a', ' ', 't', 'e', 'x', 't'}, 1);
    writeFile(path("be.qxbin"), b.bytes);
    auto f = VQDataFile::openFileName(path("be.qxbin"));
    auto s = f->structure();
    ASSERT_TRUE(s);
    EXPECT_EQ(*VQAsString(*s->find("Type")), "QXBinary");
    EXPECT_EQ(*VQAsString(*s->find("Swap")), "YES");
    EXPECT_EQ(VQAsNumber(*s->find("Length"))->uint64Value(), b.bytes.size());
    // Only the dictionary is passed on, so the byte order has to travel in "Swap". If it were
    // lost, the two doubles would be read with their bytes reversed.
    auto rebuilt = std::dynamic_pointer_cast<VQDataFileBinary>(VQDataFile::createFromStructure(*s));
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(rebuilt->needToSwap());
    EXPECT_EQ(*rebuilt->readArrayAs<double>("v"), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(rebuilt->readRawString("t"), "a text");

    // A type that cannot be rebuilt gives null and a message, not an exception.
    VQDictionary other;
    other.set("Type", std::string("QXTable"));
    EXPECT_EQ(VQDataFile::createFromStructure(other), nullptr);
    EXPECT_TRUE(hasMessage("Internal error: Unexpected data file type in createFromStructure"));
}

TEST_F(VQDataFileTest, CopiesByBytesAndByLink) {
    auto f = VQDataFile::openFileName(makeFile("src.qxbin"));
    auto copy = f->copyInto(path("copy.qxbin"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->dataFileType(), "QXBinary");
    EXPECT_EQ(readFile(path("copy.qxbin")), readFile(path("src.qxbin")));
    EXPECT_EQ(copy->readRawString("t"), "a text");
    auto linked = f->copyInto(path("link.qxbin"), nullptr, true);
    ASSERT_TRUE(linked);
    struct stat a {}, b {};
    ::stat(path("src.qxbin").c_str(), &a);
    ::stat(path("link.qxbin").c_str(), &b);
    // stat follows symbolic links, so equal inode numbers show that both names lead to the same
    // file, whichever kind of link was made.
    EXPECT_EQ(a.st_ino, b.st_ino);
    // Missing parent directories are not created: the copy fails and leaves nothing behind.
    EXPECT_EQ(f->copyInto(path("no/such/dir/c.qxbin")), nullptr);
    EXPECT_FALSE(fs::exists(path("no")));
}

TEST_F(VQDataFileTest, TemporaryIndexFileDescribesTheEntries) {
    VQTemporaryArea::initializeTemporary();
    auto f = VQDataFile::openFileName(makeFile("i.qxbin"));
    auto index = f->indexFileContainer();
    ASSERT_TRUE(index);
    // The path is copied out because the container is released before the last check needs it.
    const std::string indexPath = index->fileName();
    EXPECT_TRUE(fs::exists(indexPath));
    Bytes bytes = readFile(indexPath);
    auto records = VQBinaryFormat::parseIndexFile(bytes.data(), int64_t(bytes.size()), int64_t(fs::file_size(path("i.qxbin"))));
    EXPECT_EQ(records.size(), 2u);
    auto again = VQDataFile::openFileName(path("i.qxbin"), nullptr, indexPath);
    EXPECT_EQ(again->readRawString("t"), "a text");
    // Both the container and the data file are let go before looking. The reader opened with the
    // index path is still alive here, so it does not keep the temporary file on disk.
    index.reset();
    f.reset();
    EXPECT_FALSE(fs::exists(indexPath));
}

// The cap on open streams, with a clock the test sets.
class VQDataFileCapTest : public VQDataFileTest {
protected:
    // Every object opens its own stream, so one file on disk is enough to reach the limit. The
    // vector keeps the objects alive, and with them their streams.
    void openMany(int count) {
        const std::string file = makeFile("shared.qxbin");
        for (int i = 0; i < count; ++i)
            files.push_back(std::dynamic_pointer_cast<VQDataFileBinary>(VQDataFile::openFileName(file)));
    }
    int openCount() const {
        int n = 0;
        for (auto& f : files) n += f->fileIsOpen();
        return n;
    }
    std::vector<VQDataFileBinary::Ptr> files;
};

TEST_F(VQDataFileCapTest, RecentlyUsedFilesLoseTheTwentyLeastRecent) {
    VQDataFile::keepTrackOfDataFiles();
    const double now = 1.0e9;
    VQDataFile::setClockForTesting([now] { return now; });
    openMany(191);
    ASSERT_EQ(openCount(), 191);
    // File i was last used i milliseconds ago, so file 190 is the oldest. With 191 streams, one
    // above the limit of 190, the twenty oldest are closed, files 171 to 190, and 171 stay open.
    for (int i = 0; i < 191; ++i) files[size_t(i)]->setLastFileAccessForTesting(now - i * 0.001);
    VQDataFile::enforceOpenCap();
    EXPECT_EQ(openCount(), 171);
    for (int i = 171; i < 191; ++i) EXPECT_FALSE(files[size_t(i)]->fileIsOpen()) << i;
    // A closed file reopens on its next use.
    EXPECT_EQ(files[190]->readRawString("t"), "a text");
    EXPECT_TRUE(files[190]->fileIsOpen());
}

TEST_F(VQDataFileCapTest, IdleFilesAreClosedFirst) {
    VQDataFile::keepTrackOfDataFiles();
    const double now = 2.0e9;
    VQDataFile::setClockForTesting([now] { return now; });
    openMany(200);
    // The first 25 files have been idle for 61 seconds, the others for 1.5. Closing the idle ones
    // leaves 200 - 25 = 175, already within the limit, so no further twenty are closed.
    for (int i = 0; i < 200; ++i) files[size_t(i)]->setLastFileAccessForTesting(i < 25 ? now - 61 : now - 1.5);
    VQDataFile::enforceOpenCap();
    EXPECT_EQ(openCount(), 175);
    for (int i = 0; i < 25; ++i) EXPECT_FALSE(files[size_t(i)]->fileIsOpen());
    EXPECT_LE(VQDataFile::openStreamCount(), 190);
    files.clear();
    EXPECT_EQ(VQDataFile::openStreamCount(), 0);
}

}  // namespace

namespace {

// Files without a known ending are recognised by their first 20 bytes:
// MATLAB version 4 headers before text.
TEST_F(VQDataFileTest, FormatChosenByTheFirstBytes) {
    std::vector<std::string> calls;
    for (const char* type : {"Ascii", "MatBinary"}) {
        VQDataFile::Format f;
        f.type = type;
        // These openers just note which format was chosen and return null, so openFileName gives
        // null here even when it recognises the file. They hold a reference to the local vector,
        // which is why the end of the test registers the same types again with empty openers.
        f.openExisting = [&calls, type](const std::string&) {
            calls.push_back(type);
            return std::shared_ptr<VQDataFile>();
        };
        VQDataFile::registerFormat(f);
    }
    writeFile(path("twenty.dat"), Bytes(20, 'a'));
    VQDataFile::openFileName(path("twenty.dat"));
    EXPECT_FALSE(hasMessageContaining("invalid format"));
    Bytes mat;
    // Five 32-bit integers fill exactly the 20 bytes that are examined.
    for (int32_t v : {0, 3, 1, 0, 2}) put(mat, uint32_t(v), 4, false);
    writeFile(path("m.dat"), mat);
    VQDataFile::openFileName(path("m.dat"));
    Bytes matBig;
    // Big-endian this time: the leading 10 would read as 167772160 in the other byte order, so a
    // header has to be recognised in either order.
    for (int32_t v : {10, 3, 1, 0, 2}) put(matBig, uint32_t(v), 4, true);
    writeFile(path("mb.dat"), matBig);
    VQDataFile::openFileName(path("mb.dat"));
    Bytes binary(20, 0x01);
    writeFile(path("bin.dat"), binary);
    EXPECT_EQ(VQDataFile::openFileName(path("bin.dat")), nullptr);
    EXPECT_TRUE(hasMessage("The file \"" + path("bin.dat") + "\" has an invalid format."));
    // Three calls for four files: the one filled with 0x01 bytes is neither header nor text and
    // reaches no opener.
    EXPECT_EQ(calls, (std::vector<std::string>{"Ascii", "MatBinary", "MatBinary"}));
    // Formats registered here stay for the process: leave none that answer for real files.
    for (const char* type : {"Ascii", "MatBinary"}) {
        VQDataFile::Format none;
        none.type = type;
        VQDataFile::registerFormat(none);
    }
}

}  // namespace
