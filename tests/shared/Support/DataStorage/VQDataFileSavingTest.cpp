// Saving data files: what is put in place, when, and what an earlier file
// and its index become when a save does not finish.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "QXBinTestSupport.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "tests/support/TestSupport.h"

using namespace qxbin_test;
namespace fs = std::filesystem;

namespace {

class VQDataFileSavingTest : public ::testing::Test {
protected:
    void SetUp() override {
        VQMessageCenter::resetForTesting();
        dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const std::string& n) const { return (dir / n).string(); }
    static VQDataFileBinary::Ptr newFile(const std::string& p) {
        return std::dynamic_pointer_cast<VQDataFileBinary>(VQDataFile::openNewFileWithName(p));
    }
    static VQDataFileBinary::Ptr openForReading(const std::string& p) {
        return std::dynamic_pointer_cast<VQDataFileBinary>(VQDataFile::openFileName(p));
    }
    // A finished file with one number "v".
    std::string saved(const std::string& name, double v) {
        auto f = newFile(path(name));
        f->writeRawArray(&v, VQBinaryFormat::Double, 1, 1, 1, "v");
        f->addIndexBlock();
        f->closeFile();
        return path(name);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir;
};

// Only closeFile puts a new file in place: a writer that goes away without
// it (an early return, an exception) leaves the earlier file whole and says so.
TEST_F(VQDataFileSavingTest, AWriterThatGoesAwayUnclosedSavesNothing) {
    const std::string p = saved("doc.qxbin", 1.0);
    const Bytes before = readFile(p);
    auto stopsEarly = [&] {
        auto f = newFile(p);
        const double v = 2.0;
        f->writeRawArray(&v, VQBinaryFormat::Double, 1, 1, 1, "v");
        return;  // forgot closeFile
    };
    auto throwsHalfway = [&] {
        auto f = newFile(p);
        f->writeString("half of the document", "first");
        throw std::runtime_error("stopped");
    };
    stopsEarly();
    EXPECT_THROW(throwsHalfway(), std::runtime_error);
    EXPECT_EQ(readFile(p), before);
    EXPECT_EQ(names(), std::vector<std::string>{"doc.qxbin"});
    EXPECT_TRUE(hasMessage("The file \"" + p + "\" was not saved: writing it was not finished. An earlier version "
                           "of it was left as it was."));
    EXPECT_EQ(openForReading(p)->readNumber("v")->doubleValue(), 1.0);
}

// An index written beside the new file during the same writing survives the
// close; one that was there before describes the earlier file and goes.
TEST_F(VQDataFileSavingTest, ClosingKeepsOnlyAnIndexWrittenForTheNewContents) {
    const std::string p = path("x.qxbin");
    const std::string beside = VQDataFile::nameOfIndexFor(p);
    saved("x.qxbin", 1.0);
    writeFile(beside, Bytes(40, 'i'));  // stale: from the earlier file
    auto f = newFile(p);
    f->writeString("new contents", "t");
    ASSERT_TRUE(f->createIndexFile(beside));
    f->closeFile();
    ASSERT_TRUE(fs::exists(beside));
    auto again = VQDataFile::openFileName(p, nullptr, beside);
    EXPECT_EQ(again->readRawString("t"), "new contents");

    auto plain = newFile(p);  // this time no index is written
    plain->writeString("third", "t");
    plain->closeFile();
    EXPECT_FALSE(fs::exists(beside));

    // A save that is dropped takes its own index with it.
    {
        auto dropped = newFile(p);
        dropped->writeString("never saved", "t");
        ASSERT_TRUE(dropped->createIndexFile(beside));
    }
    EXPECT_FALSE(fs::exists(beside));
    EXPECT_EQ(openForReading(p)->readRawString("t"), "third");
}

// Streaming an entry into a file replaces an earlier file there only when
// the entry arrived whole.
TEST_F(VQDataFileSavingTest, StreamingAnEntryIntoAFileReplacesItWhole) {
    const std::string p = path("s.qxbin");
    {
        auto f = newFile(p);
        f->writeString(std::string(3000000, 'a'), "big");
        f->writeString("small", "small");
        f->closeFile();
    }
    const std::string out = path("out.txt");
    writeFile(out, Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r'});
    ::chmod(out.c_str(), 0640);
    auto r = openForReading(p);
    ASSERT_TRUE(r->streamDataIntoFile("small", out));
    EXPECT_EQ(readFile(out), (Bytes{'s', 'm', 'a', 'l', 'l'}));
    struct stat st {};
    ::stat(out.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Another program cuts the data file short: the read fails halfway.
    fs::resize_file(p, 2000000);
    EXPECT_FALSE(r->streamDataIntoFile("big", out));
    EXPECT_EQ(readFile(out), (Bytes{'s', 'm', 'a', 'l', 'l'}));
    EXPECT_TRUE(hasMessage("Failed at reading \"big\" from file \"" + p + "\""));
    EXPECT_EQ(names(), (std::vector<std::string>{"out.txt", "s.qxbin"}));
}

// Two threads copying one file to one destination at once: both copies
// succeed and the destination is one whole copy.
TEST_F(VQDataFileSavingTest, TwoCopiesToOnePathAtOnceLeaveOneWholeCopy) {
    auto source = openForReading(saved("src.qxbin", 5.0));
    const Bytes expected = readFile(path("src.qxbin"));
    std::atomic<int> failures{0};
    auto copier = [&] {
        for (int i = 0; i < 20; ++i)
            if (!source->copyInto(path("copy.qxbin"))) ++failures;
    };
    std::thread a(copier), b(copier);
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(readFile(path("copy.qxbin")), expected);
    EXPECT_EQ(names(), (std::vector<std::string>{"copy.qxbin", "src.qxbin"}));
}

// Opening to read and refreshing the entry table never open the file for writing.
TEST_F(VQDataFileSavingTest, ReadersAndRefreshesOpenTheFileReadOnly) {
    const std::string p = path("grow.qxbin");
    FileBuilder b(false);
    b.entry("a", 20, 1, 3, 1, {'o', 'n', 'e'}, 1);
    writeFile(p, b.bytes);
    auto accessOf = [](VQDataFile& f) { return ::fcntl(::fileno(f.underlyingFile()), F_GETFL) & O_ACCMODE; };
    auto r = openForReading(p);
    ASSERT_TRUE(r);
    EXPECT_EQ(accessOf(*r), O_RDONLY);
    // Another program appends an entry.
    b.entry("b", 20, 1, 3, 1, {'t', 'w', 'o'}, 1);
    writeFile(p, b.bytes);
    EXPECT_EQ(r->updateFile(nullptr), 1);
    EXPECT_EQ(r->readRawString("b"), "two");
    EXPECT_EQ(accessOf(*r), O_RDONLY);
    r->closeFile();  // reopened on demand, still read-only
    EXPECT_EQ(accessOf(*r), O_RDONLY);

    // A new file, once saved, is only read through the object that wrote it.
    auto saved = newFile(path("saved.qxbin"));
    saved->writeString("text", "t");
    EXPECT_EQ(accessOf(*saved), O_RDWR);
    saved->closeFile();
    EXPECT_EQ(saved->readRawString("t"), "text");
    EXPECT_EQ(accessOf(*saved), O_RDONLY);
}

}  // namespace

namespace {

// An existing file opened for writing takes new entries after the ones it
// holds: its table is read first, so nothing is written behind a second file
// header and earlier names stay taken. Entries are written little-endian, so
// a big-endian file takes none.
TEST_F(VQDataFileSavingTest, AnExistingFileOpenedForWritingGrowsAfterItsEntries) {
    const std::string p = saved("grow.qxbin", 1.0);
    {
        auto f = VQDataFileBinary::initWithName(p, true);
        ASSERT_TRUE(f);
        const double two = 2.0;
        EXPECT_TRUE(f->writeRawArray(&two, VQBinaryFormat::Double, 1, 1, 1, "w"));
        EXPECT_FALSE(f->writeRawArray(&two, VQBinaryFormat::Double, 1, 1, 1, "v"));  // already there
        f->flush();
    }
    auto r = openForReading(p);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->readNumber("v")->doubleValue(), 1.0);
    EXPECT_EQ(r->readNumber("w")->doubleValue(), 2.0);
    const Bytes bytes = readFile(p);
    const std::string header = "Morvaine Binary File LE";
    EXPECT_EQ(std::search(bytes.begin() + 1, bytes.end(), header.begin(), header.end()), bytes.end());

    const std::string be = path("be.qxbin");
    writeFile(be, FileBuilder(true).entry("x", 1, 1, 1, 1, {bitsOf(3.0)}, 8).bytes);
    const Bytes beforeBE = readFile(be);
    auto g = VQDataFileBinary::initWithName(be, true);
    const double four = 4.0;
    EXPECT_FALSE(g->writeRawArray(&four, VQBinaryFormat::Double, 1, 1, 1, "y"));
    g->flush();
    EXPECT_EQ(readFile(be), beforeBE);
    EXPECT_TRUE(hasMessageContaining("is stored big-endian"));
}

// A value of tens of megabytes is written past the file cache and read back
// from the disk when the cache no longer holds it: its bytes, those around
// it (an entry before it, a name that leaves it off any block boundary, the
// index after it) and a second read from the cache all agree.
TEST_F(VQDataFileSavingTest, ALargeValueSavedAndReadBackFromTheDiskOrTheCacheIsWhole) {
    const std::string p = path("large.qxbin");
    std::vector<double> values(9'000'003);
    for (size_t i = 0; i < values.size(); ++i) values[i] = double(i) * 0.5 - 7.25;
    {
        auto f = newFile(p);
        const double first = 3.5;
        ASSERT_TRUE(f->writeRawArray(&first, VQBinaryFormat::Double, 1, 1, 1, "first"));
        ASSERT_TRUE(f->writeRawArray(values.data(), VQBinaryFormat::Double, int64_t(values.size()), 1, 1, "odd name"));
        f->addIndexBlock();
        f->closeFile();
        ASSERT_FALSE(f->writeHasFailed());
    }
    for (const bool evicted : {true, false}) {
        SCOPED_TRACE(evicted ? "from the disk" : "from the cache");
        if (evicted) {
            const int fd = ::open(p.c_str(), O_RDONLY);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED), 0);
            ::close(fd);
        }
        auto r = openForReading(p);
        ASSERT_TRUE(r);
        auto back = r->readDoubleArray("odd name");
        ASSERT_TRUE(back);
        ASSERT_EQ(back->length(), int64_t(values.size()));
        EXPECT_EQ(0, std::memcmp(back->constDoublePointer(), values.data(), values.size() * sizeof(double)));
        EXPECT_EQ(r->readNumber("first")->doubleValue(), 3.5);
    }
}

}  // namespace
