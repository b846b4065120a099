#include "platform/Files/WriteBehind.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/platform/Files/FileTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class WriteBehindTest : public ::testing::Test {
protected:
    void SetUp() override { dir = ambrel_test::freshDir("WriteBehindTest"); }
    fs::path dir;
};

// A run written piece by piece lands whole at its offset, however many
// pieces may be on their way at once. (How much of it the cache still holds
// afterwards is the kernel's choice by the machine's memory: the qxbin bench,
// bench/qxbin_vs_dd.sh, says how much of a saved file it kept.)
TEST_F(WriteBehindTest, PiecesLandWholeAtTheirOffsets) {
    const std::string before = file_test::pattern(37, 1), run = file_test::pattern((12 << 20) + 999, 2);
    for (const int depth : {1, 3, 16, 40}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        const fs::path path = dir / ("run" + std::to_string(depth) + ".bin");
        file_test::put(path, before);
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        platform::WriteBehind behind(fd, depth);
        const int64_t piece = 1 << 20;
        for (int64_t done = 0; done < int64_t(run.size()); done += piece) {
            const int64_t n = std::min<int64_t>(piece, int64_t(run.size()) - done), at = int64_t(before.size()) + done;
            ASSERT_EQ(::pwrite(fd, run.data() + done, size_t(n), off_t(at)), n);
            ASSERT_TRUE(behind.wrote(at, n)) << std::strerror(errno);
        }
        ASSERT_TRUE(behind.finish()) << std::strerror(errno);
        ::close(fd);
        EXPECT_TRUE(file_test::contentsOf(path) == before + run);
    }
}

// A piece whose write-out cannot even start (a descriptor closed under the
// save) fails with the system's reason, the piece's own or the one before
// it; a file that takes no write-outs (a pipe) is no failure, its bytes are
// left to the caller's sync.
TEST_F(WriteBehindTest, AFailedWriteOutSaysSoAndAFileWithoutThemIsNone) {
    const fs::path path = dir / "closed.bin";
    file_test::put(path, file_test::pattern(1 << 20, 3));
    for (const int depth : {1, 4}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        {
            const int fd = ::open(path.c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            ::close(fd);
            platform::WriteBehind behind(fd, depth);
            errno = 0;
            EXPECT_FALSE(behind.wrote(0, 1 << 20));
            EXPECT_EQ(errno, EBADF);
        }
        {
            const int fd = ::open(path.c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            platform::WriteBehind behind(fd, depth);
            ASSERT_TRUE(behind.wrote(0, 1 << 19));
            ::close(fd);
            errno = 0;
            EXPECT_FALSE(behind.wrote(1 << 19, 1 << 19));
            EXPECT_EQ(errno, EBADF);
        }
        {
            const int fd = ::open(path.c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            platform::WriteBehind behind(fd, depth);
            ASSERT_TRUE(behind.wrote(0, 1 << 19));
            ASSERT_TRUE(behind.wrote(1 << 19, 1 << 19));
            ::close(fd);
            errno = 0;
            EXPECT_FALSE(behind.finish()) << "the pieces still on their way are waited for";
            EXPECT_EQ(errno, EBADF);
        }
    }
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "abc", 3), 3);
    platform::WriteBehind behind(ends[1]);
    EXPECT_TRUE(behind.wrote(0, 3)) << std::strerror(errno);
    EXPECT_TRUE(behind.wrote(3, 3)) << std::strerror(errno);
    EXPECT_TRUE(behind.finish());
    ::close(ends[0]);
    ::close(ends[1]);
}

}  // namespace
