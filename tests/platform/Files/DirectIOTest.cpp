#include "platform/Files/DirectIO.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/Files/FileTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kBlock = 4096;

// Whether the test folder's file system takes direct writes at all.
bool takesDirect(const fs::path& dir) {
    const std::string probe = (dir / "probe").string();
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_DIRECT, 0644);
    if (fd >= 0) ::close(fd);
    fs::remove(probe);
    return fd >= 0;
}

class DirectIOTest : public ::testing::Test {
protected:
    void SetUp() override { dir = ambrel_test::freshDir("DirectIOTest"); }
    fs::path dir;
};

// A save's way: the caller writes what lies around the direct blocks
// through its own descriptor. Whatever the offsets, the file holds the run
// at its place, and the blocks written directly lie inside the run.
TEST_F(DirectIOTest, TheRunLandsWholeAtItsOffsetWithTheCallerWritingAroundTheBlocks) {
    struct Case {
        int64_t at, n, least;
        bool direct;  // blocks written directly, where the file system takes them
    };
    const Case cases[] = {
        {0, 5 * kBlock, 0, true},                     // aligned on both ends
        {37, 20 << 20, 1 << 20, true},                // odd start, several pieces of the buffer
        {4095, (70 << 20) + 123, 0, true},            // more pieces than are written at once
        {kBlock - 1, 3 * kBlock + 2, 0, true},        // ends a byte into a block
        {100, kBlock, 0, false},                      // no whole block inside
        {5000, 3 << 20, 8 << 20, false},              // fewer whole blocks than asked for
    };
    const bool fsDirect = takesDirect(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.at) + ", " + std::to_string(c.n) + " bytes");
        const fs::path path = dir / "run.bin";
        const std::string before = file_test::pattern(size_t(c.at), 1), run = file_test::pattern(size_t(c.n), 2);
        file_test::put(path, before);
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const platform::DirectSpan span = platform::writeDirectly(fd, c.at, run.data(), c.n, c.least);
        ASSERT_FALSE(span.failed) << std::strerror(span.error);
        if (span.to > span.from) {
            EXPECT_EQ(span.from % kBlock, 0);
            EXPECT_EQ(span.to % kBlock, 0);
            EXPECT_GE(span.from, c.at);
            EXPECT_LE(span.to, c.at + c.n);
            ASSERT_EQ(::pwrite(fd, run.data(), size_t(span.from - c.at), c.at), span.from - c.at);
            const int64_t tail = c.at + c.n - span.to;
            ASSERT_EQ(::pwrite(fd, run.data() + (span.to - c.at), size_t(tail), span.to), tail);
        } else {
            ASSERT_EQ(::pwrite(fd, run.data(), size_t(c.n), c.at), c.n);
        }
        ::close(fd);
        EXPECT_EQ(span.to > span.from, c.direct && fsDirect);
        EXPECT_TRUE(file_test::contentsOf(path) == before + run);
    }
}

// A piece refused past the first (here by the process's file size limit,
// while several pieces are in flight) fails the whole run with the error
// the disk gave; the pieces before it are written at their places.
TEST_F(DirectIOTest, ALaterPieceRefusedFailsTheRunWithItsError) {
    if (!takesDirect(dir)) GTEST_SKIP() << "the test folder's file system takes no direct writes";
    const fs::path path = dir / "limited.bin";
    const std::string run = file_test::pattern(size_t(60) << 20, 4);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = rlim_t(20) << 20;  // past the first two pieces, inside the third
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const platform::DirectSpan span = platform::writeDirectly(fd, 0, run.data(), int64_t(run.size()), 0);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    ::close(fd);
    EXPECT_TRUE(span.failed);
    EXPECT_EQ(span.error, EFBIG) << std::strerror(span.error);
    const std::string written = file_test::contentsOf(path);
    ASSERT_GE(written.size(), size_t(8) << 20);
    ASSERT_LE(written.size(), size_t(20) << 20);
    EXPECT_TRUE(written.compare(0, size_t(8) << 20, run, 0, size_t(8) << 20) == 0) << "the first piece";
}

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
        const bool direct = platform::readDirectly(fd, out.data(), c.n, c.at);
        EXPECT_EQ(direct, fsDirect);
        if (direct) {
            EXPECT_EQ(0, std::memcmp(out.data(), bytes.data() + c.at, size_t(c.n)));
        }
    }
    // Past the end of the file: never reported as read.
    ASSERT_EQ(::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED), 0);
    std::vector<char> out(1 << 20);
    EXPECT_FALSE(platform::readDirectly(fd, out.data(), 1 << 20, (12 << 20) - 4096));
    ::close(fd);
}

}  // namespace
