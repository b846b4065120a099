#include "platform/Files/WriteBehind.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/Files/FileTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Pages of the file's bytes [from, to) that the cache holds.
int64_t cachedPages(int fd, int64_t from, int64_t to) {
    const int64_t page = ::sysconf(_SC_PAGESIZE), first = from / page * page;
    const size_t length = size_t(to - first);
    void* map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, off_t(first));
    if (map == MAP_FAILED) return -1;
    std::vector<unsigned char> resident((length + size_t(page) - 1) / size_t(page));
    const int got = ::mincore(map, length, resident.data());
    ::munmap(map, length);
    if (got != 0) return -1;
    int64_t count = 0;
    for (unsigned char r : resident) count += r & 1;
    return count;
}

class WriteBehindTest : public ::testing::Test {
protected:
    void SetUp() override { dir = ambrel_test::freshDir("WriteBehindTest"); }
    fs::path dir;
};

// A run written piece by piece lands whole at its offset, however many
// pieces may be on their way at once, and once finished the cache keeps none
// of its pages but those it shares with the bytes around it or across a
// piece's end (a memory-backed file system keeps all).
TEST_F(WriteBehindTest, PiecesLandWholeAndLeaveTheCache) {
    const std::string before = file_test::pattern(37, 1), run = file_test::pattern((12 << 20) + 999, 2);
    for (const int depth : {1, 3, 16, 40}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        const fs::path path = dir / ("run" + std::to_string(depth) + ".bin");
        file_test::put(path, before);
        const int fd = ::open(path.c_str(), O_RDWR);  // read too: its cached pages are counted through a mapping
        ASSERT_GE(fd, 0);
        platform::WriteBehind behind(fd, depth);
        const int64_t piece = 1 << 20;
        int pieces = 0;
        for (int64_t done = 0; done < int64_t(run.size()); done += piece, ++pieces) {
            const int64_t n = std::min<int64_t>(piece, int64_t(run.size()) - done), at = int64_t(before.size()) + done;
            ASSERT_EQ(::pwrite(fd, run.data() + done, size_t(n), off_t(at)), n);
            ASSERT_TRUE(behind.wrote(at, n)) << std::strerror(errno);
        }
        ASSERT_TRUE(behind.finish()) << std::strerror(errno);
        const int64_t held = cachedPages(fd, int64_t(before.size()), int64_t(before.size() + run.size()));
        ::close(fd);
        EXPECT_TRUE(file_test::contentsOf(path) == before + run);
        struct statfs where {};
        ASSERT_EQ(::statfs(dir.c_str(), &where), 0);
        if (where.f_type != TMPFS_MAGIC && where.f_type != RAMFS_MAGIC) {
            ASSERT_GE(held, 0);
            EXPECT_LE(held, pieces + 1) << "of " << run.size() / 4096 << " pages";
        }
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
