// Long runs of stored values read straight into their place: from the disk
// past the file cache, through the cache, and on a file system without
// direct reads; every byte where it belongs whatever the offsets.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <linux/magic.h>
#include <memory>
#include <string>
#include <vector>

#include "QXBinTestSupport.h"
#include "shared/Arrays/Storage/VQArrayMemory.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/support/TestSupport.h"

namespace large_read_test {

namespace fs = std::filesystem;

constexpr uint64_t MB = uint64_t(1) << 20;
// Eight threads take runs in pieces of 8 MB; values of 64 MB and more go that way.
constexpr uint64_t kPiece = 8 * MB;
constexpr uint64_t kLarge = VQDataFileBinary::kLargeRunBytes;
static_assert(kLarge == 64 * MB);

// Bytes no two offsets of the file share in a short stretch.
uint8_t byteAt(uint64_t i) { return uint8_t((i * 2654435761u) >> 13 ^ i); }

void writeBytes(const std::string& path, uint64_t length) {
    std::vector<uint8_t> bytes(length);
    for (uint64_t i = 0; i < length; ++i) bytes[i] = byteAt(i);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, bytes.data(), length), ssize_t(length));
    ::close(fd);
}

// Puts the file on the disk and takes it out of the file cache, so that a
// read goes to the disk.
void dropFromCache(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0) << path;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

struct Freer {
    void operator()(uint8_t* p) const { std::free(p); }
};

// A destination on a page boundary plus `place` bytes, with guard bytes after the run.
struct Destination {
    std::unique_ptr<uint8_t, Freer> block;
    uint8_t* at;
    uint64_t length;
    Destination(uint64_t place, uint64_t n)
        : block(static_cast<uint8_t*>(std::aligned_alloc(4096, (place + n + 4096 + 4095) / 4096 * 4096))),
          at(block.get() + place), length(n) {
        std::memset(block.get(), 0xA5, place + n + 4096);
    }
    // The first byte that differs from the file's, or -1; the guard after it untouched.
    int64_t firstWrong(uint64_t offset) const {
        for (uint64_t i = 0; i < length; ++i)
            if (at[i] != byteAt(offset + i)) return int64_t(i);
        for (uint64_t i = 0; i < 4096; ++i)
            if (at[length + i] != 0xA5) return int64_t(length + i);
        return -1;
    }
};

struct StoredRun {
    uint64_t offset, length, place;
};

// Offsets on and off the disk's blocks, destinations that agree with them
// (nothing to move) and that do not, runs of one piece and around several.
const StoredRun kRuns[] = {
    {0, 2 * kPiece, 0},                 // all on boundaries
    {4096, 3 * kPiece + 4096, 8},       // blocks in the file, not in memory
    {59, 2 * kPiece + 1, 0},            // an odd offset, as a data file's values start
    {59, 2 * kPiece + 1, 59},           // the same with address and offset agreeing
    {512 + 3, kPiece, 16},              // exactly one piece
    {1, kPiece - 1, 0},                 // one byte short of one
    {4095, kPiece + 1, 8},              // one byte over
    {777, 9 * kPiece + 4097, 4000},     // more pieces than threads, a ragged end
    {8 * MB + 9, 3 * kPiece - 9, 4095}, // far from the start
};

class LargeReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        VQMessageCenter::resetForTesting();
        dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // Reads every run of the file at `path` (`drop`: from the disk) and checks each byte.
    void readRuns(const std::string& path, bool drop) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        for (const StoredRun& r : kRuns) {
            if (drop) dropFromCache(path);
            Destination d(r.place, r.length);
            ASSERT_TRUE(VQDataFileBinary::readLargeRun(fd, d.at, r.length, int64_t(r.offset)))
                << r.offset << " + " << r.length << " at " << r.place;
            EXPECT_EQ(d.firstWrong(r.offset), -1) << r.offset << " + " << r.length << " at " << r.place;
        }
        ::close(fd);
    }
    fs::path dir;
};

constexpr uint64_t kFileLength = 10 * kPiece;  // beyond every run

TEST_F(LargeReadTest, RunsFromTheDiskAndFromTheCacheLandInPlace) {
    const std::string p = (dir / "bytes").string();
    writeBytes(p, kFileLength);
    readRuns(p, true);
    readRuns(p, false);
}

// A memory-backed file system takes no direct reads (or passes them
// through its memory): the same runs, the same bytes.
TEST_F(LargeReadTest, RunsOnAMemoryBackedFileSystem) {
    struct statfs where {};
    ASSERT_EQ(::statfs("/dev/shm", &where), 0) << "no /dev/shm";
    ASSERT_EQ(where.f_type, TMPFS_MAGIC) << "/dev/shm is not memory-backed here";
    const fs::path shm = fs::path("/dev/shm") / ("ambrel-large-read-" + std::to_string(::getpid()));
    const std::string p = shm.string();
    struct Remove {
        std::string p;
        ~Remove() { ::unlink(p.c_str()); }
    } remove{p};
    writeBytes(p, kFileLength);
    readRuns(p, false);
}

// A run past the end of the file is refused, from the disk and from the cache.
TEST_F(LargeReadTest, RunPastTheEndIsRefused) {
    const std::string p = (dir / "short").string();
    writeBytes(p, 3 * kPiece);
    const int fd = ::open(p.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    for (bool drop : {true, false}) {
        if (drop) dropFromCache(p);
        for (uint64_t cut : {uint64_t(1), uint64_t(4096), kPiece + 3}) {
            Destination d(0, 3 * kPiece);
            EXPECT_FALSE(VQDataFileBinary::readLargeRun(fd, d.at, 3 * kPiece, int64_t(cut))) << cut << drop;
        }
    }
    ::close(fd);
}

double valueOf(int column, int64_t i) { return double(i) * 0.5 + column * 1e9 - 3; }

// Columns of doubles around the size read in pieces, behind names of
// several lengths (their values start at offsets off the disk's blocks),
// saved, dropped from the cache and read back through the file.
TEST_F(LargeReadTest, ColumnsOfOneFileReadBackFromTheDisk) {
    const int64_t counts[] = {0, 1, int64_t(kLarge / 8) - 1, int64_t(kLarge / 8), int64_t(kLarge / 8) + 1,
                              int64_t(kLarge / 8) + 12345};
    const std::string names[] = {"e", "one", "below", "at_the_size", "abov", "more_and_odd_x"};
    const std::string p = (dir / "columns.qxbin").string();
    {
        auto f = std::dynamic_pointer_cast<VQDataFileBinary>(VQDataFile::openNewFileWithName(p));
        ASSERT_TRUE(f);
        for (int c = 0; c < 6; ++c) {
            std::vector<double> values(static_cast<size_t>(counts[c]));
            for (int64_t i = 0; i < counts[c]; ++i) values[size_t(i)] = valueOf(c, i);
            ASSERT_TRUE(f->writeRawArray(values.data(), VQBinaryFormat::Double, counts[c], 1, 1, names[c]));
        }
        std::vector<float> floats(size_t(kLarge / 4) + 3);
        for (size_t i = 0; i < floats.size(); ++i) floats[i] = float(i % 100000) * 0.25f;
        ASSERT_TRUE(f->writeRawArray(floats.data(), VQBinaryFormat::Float, int64_t(floats.size()), 1, 1, "floats"));
        f->addIndexBlock();
        f->closeFile();
        ASSERT_FALSE(f->writeHasFailed());
    }
    dropFromCache(p);
    auto r = std::dynamic_pointer_cast<VQDataFileBinary>(VQDataFile::openFileName(p));
    ASSERT_TRUE(r);
    {
        // The values' memory goes back when the release closes, memory placed for the read included.
        VQLargeBlockRelease release;
        for (int c = 0; c < 6; ++c) {
            auto back = r->readDoubleArray(names[c]);
            ASSERT_TRUE(back) << names[c];
            ASSERT_EQ(back->length(), counts[c]) << names[c];
            const double* v = counts[c] ? back->constDoublePointer() : nullptr;
            int64_t wrong = 0;
            for (int64_t i = 0; i < counts[c]; ++i) wrong += v[i] != valueOf(c, i);
            EXPECT_EQ(wrong, 0) << names[c];
            // Long values at an offset a double may start at lie where the disk's blocks land with
            // nothing to move ("below" and "at_the_size" here; "abov" and "more_and_odd_x" may not).
            const uint64_t offset = r->locationOfDataFor(names[c]);
            const auto address = reinterpret_cast<uintptr_t>(v);
            EXPECT_EQ(address % alignof(double), 0u) << names[c];
            if (uint64_t(counts[c]) * 8 >= kLarge && offset % 8 == 0) EXPECT_EQ(address % 4096, offset % 4096) << names[c];
        }
        EXPECT_EQ(r->locationOfDataFor("below") % 8, 0u);
        EXPECT_NE(r->locationOfDataFor("abov") % 8, 0u);
    }
    // Stored as floats, read as doubles: the stored bytes come the same way, then widened.
    auto widened = r->readDoubleArray("floats");
    ASSERT_TRUE(widened);
    ASSERT_EQ(widened->length(), int64_t(kLarge / 4) + 3);
    int64_t wrong = 0;
    for (int64_t i = 0; i < widened->length(); ++i) wrong += widened->valueAtIndex(i) != double(float(i % 100000) * 0.25f);
    EXPECT_EQ(wrong, 0);
}

// A big-endian file from another writer: long values at an offset a
// double may start at and at one it may not, swapped once read.
TEST_F(LargeReadTest, LongValuesOfABigEndianFile) {
    const int64_t count = int64_t(kLarge / 8) + 3;
    auto value = [](int entry, int64_t i) { return double(i) * (entry ? -0.75 : 0.125) + entry; };
    qxbin_test::FileBuilder b(true);
    const std::string names[] = {"abc", "abcd"};  // values at 24 + 28 + 4 = 56, then at 56 + D + 28 + 5
    for (int entry = 0; entry < 2; ++entry) {
        b.entry(names[entry], 1, int32_t(count), 1, 1, {}, 8, 28 + int64_t(names[entry].size()) + 1 + count * 8);
        const size_t at = b.bytes.size();
        b.bytes.resize(at + size_t(count) * 8);
        for (int64_t i = 0; i < count; ++i) {
            uint64_t bits;
            const double v = value(entry, i);
            std::memcpy(&bits, &v, 8);
            bits = __builtin_bswap64(bits);
            std::memcpy(b.bytes.data() + at + size_t(i) * 8, &bits, 8);
        }
    }
    const std::string p = (dir / "big_endian.qxbin").string();
    qxbin_test::writeFile(p, b.bytes);
    dropFromCache(p);
    auto r = std::dynamic_pointer_cast<VQDataFileBinary>(VQDataFile::openFileName(p));
    ASSERT_TRUE(r && r->needToSwap());
    EXPECT_EQ(r->locationOfDataFor("abc"), 56u);
    EXPECT_EQ(r->locationOfDataFor("abcd") % 8, 1u);
    for (int entry = 0; entry < 2; ++entry) {
        auto back = r->readDoubleArray(names[entry]);
        ASSERT_TRUE(back) << names[entry];
        ASSERT_EQ(back->length(), count);
        const double* v = back->constDoublePointer();
        int64_t wrong = 0;
        for (int64_t i = 0; i < count; ++i) wrong += v[i] != value(entry, i);
        EXPECT_EQ(wrong, 0) << names[entry];
    }
}

// A file cut short after its table was read: the values are not there,
// and the read says so instead of handing back what it did not read.
TEST_F(LargeReadTest, FileCutShortUnderTheReaderReportsTheFailedRead) {
    const int64_t count = int64_t(kLarge / 8) + 7;
    const std::string p = (dir / "cut.qxbin").string();
    for (bool drop : {true, false}) {
        {
            std::vector<double> values(size_t(count), 2.5);
            auto f = std::dynamic_pointer_cast<VQDataFileBinary>(VQDataFile::openNewFileWithName(p));
            ASSERT_TRUE(f->writeRawArray(values.data(), VQBinaryFormat::Double, count, 1, 1, "big"));
            f->addIndexBlock();
            f->closeFile();
        }
        auto r = VQDataFile::openFileName(p);
        ASSERT_TRUE(r);
        fs::resize_file(p, fs::file_size(p) - 1000 - (drop ? 8 * MB : 0));
        if (drop) dropFromCache(p);
        VQMessageCenter::resetForTesting();
        EXPECT_FALSE(r->readDoubleArray("big")) << drop;
        EXPECT_TRUE(qxbin_test::hasMessage("Failed at reading \"big\" from file \"" + p + "\"")) << drop;
    }
}

}  // namespace large_read_test
