#include "platform/Files/DirectIO.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/Files/FileTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Whether the test folder's file system takes direct access at all.
bool takesDirect(const fs::path& dir) {
    const std::string probe = (dir / "probe").string();
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_DIRECT, 0644);
    if (fd >= 0) ::close(fd);
    fs::remove(probe);
    return fd >= 0;
}

// Whether the file cache still holds the page of `fd` at `at`: asked to drop
// a file's pages, a busy machine may keep some (under writeback, or shared).
bool resident(int fd, int64_t at) {
    const long page = ::sysconf(_SC_PAGESIZE);
    const off_t start = off_t(at / page * page);
    void* map = ::mmap(nullptr, size_t(page), PROT_READ, MAP_SHARED, fd, start);
    if (map == MAP_FAILED) return true;
    unsigned char in = 1;
    const bool held = ::mincore(map, size_t(page), &in) != 0 || (in & 1) != 0;
    ::munmap(map, size_t(page));
    return held;
}

class DirectIOTest : public ::testing::Test {
protected:
    void SetUp() override { dir = ambrel_test::freshDir("DirectIOTest"); }
    fs::path dir;
};

// Bytes the cache no longer holds come from the disk, at any offset and
// length; bytes it holds are left to the caller's read (false, nothing
// asked of the disk).
TEST_F(DirectIOTest, ReadsFromTheDiskWhatTheCacheDoesNotHold) {
    const fs::path path = dir / "data.bin";
    const std::string bytes = file_test::pattern(12 << 20, 3);
    file_test::put(path, bytes);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(platform::readDirectly(fd, std::vector<char>(1 << 20).data(), 1 << 20, 4 << 20))
        << "the bytes just written are in the cache";
    ASSERT_EQ(::fdatasync(fd), 0);
    ASSERT_EQ(::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED), 0);
    const bool fsDirect = takesDirect(dir);
    struct Case {
        int64_t at, n;
    };
    for (const Case c : {Case{0, 12 << 20}, Case{4097, 9 << 20}, Case{(12 << 20) - 5000, 5000}, Case{77, 10}}) {
        SCOPED_TRACE("at " + std::to_string(c.at) + ", " + std::to_string(c.n) + " bytes");
        ASSERT_EQ(::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED), 0);
        std::vector<char> out(size_t(c.n), '\0');
        // The run's middle page tells whether the disk is asked; where the
        // machine kept it in the cache, the caller's own read is the answer.
        const bool held = resident(fd, (c.at + c.n / 2));
        const bool direct = platform::readDirectly(fd, out.data(), c.n, c.at);
        EXPECT_EQ(direct, fsDirect && !held) << (held ? "the page stayed in the cache" : "");
        if (!direct) {
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](char b) { return b == '\0'; }))
                << "a read not reported as done wrote into the caller's memory";
        }
        if (direct) {
            EXPECT_EQ(0, std::memcmp(out.data(), bytes.data() + c.at, size_t(c.n)));
        }
        // Into memory never touched before, from a byte inside its first page
        // to one inside its last, with bytes of its own around the run.
        const size_t mapped = size_t(c.n) + 8192;
        void* map = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(map, MAP_FAILED);
        char* fresh = static_cast<char*>(map) + 100;
        fresh[-1] = 'a';
        fresh[c.n] = 'z';
        ASSERT_EQ(::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED), 0);
        if (platform::readDirectly(fd, fresh, c.n, c.at)) {
            EXPECT_EQ(0, std::memcmp(fresh, bytes.data() + c.at, size_t(c.n)));
            EXPECT_EQ(fresh[-1], 'a');
            EXPECT_EQ(fresh[c.n], 'z');
        }
        ::munmap(map, mapped);
    }
    // Past the end of the file: never reported as read.
    ASSERT_EQ(::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED), 0);
    std::vector<char> out(1 << 20);
    EXPECT_FALSE(platform::readDirectly(fd, out.data(), 1 << 20, (12 << 20) - 4096));
    ::close(fd);
}

}  // namespace
