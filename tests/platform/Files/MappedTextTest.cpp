#include "platform/Files/MappedText.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/platform/Files/FileTestSupport.h"

namespace fs = std::filesystem;

namespace {

struct MappedTextTest : ::testing::Test {
    MappedTextTest() {
        dir = fs::temp_directory_path() / ("ambrel-mapped-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~MappedTextTest() override {
        for (int fd : fds) ::close(fd);
        fs::remove_all(dir);
    }
    int open(const std::string& name, const std::string& bytes) {
        file_test::put(dir / name, bytes);
        const int fd = ::open((dir / name).c_str(), O_RDONLY | O_CLOEXEC);
        fds.push_back(fd);
        return fd;
    }
    static std::string bytes(size_t n) {
        std::string s(n, '\0');
        for (size_t i = 0; i < n; ++i) s[i] = char('a' + i % 23);
        return s;
    }
    fs::path dir;
    std::vector<int> fds;
};

}  // namespace

// The bytes are the file's, with a NUL after them, also where the file ends
// on a page's end or on 2 MB; writing into the mapping leaves the file as it
// was. A file of 2 MB or more lies from a 2 MB boundary on, where the file's
// cache can lend it whole 2 MB folios.
TEST_F(MappedTextTest, HoldsTheFilesBytesAndANulAfterThem) {
    const long page = ::sysconf(_SC_PAGESIZE);
    const size_t huge = size_t(2) << 20;
    for (size_t n : {size_t(1), size_t(100), size_t(page - 1), size_t(page), size_t(3 * page), size_t(3 * page + 7),
                     huge - 1, huge, 2 * huge, 2 * huge + size_t(3 * page) + 7}) {
        const std::string text = bytes(n);
        const int fd = open("text" + std::to_string(n), text);
        auto mapped = platform::MappedText::map(fd, int64_t(n));
        ASSERT_TRUE(mapped) << n;
        EXPECT_TRUE(mapped->populate(0, int64_t(n))) << n;
        EXPECT_EQ(mapped->size(), int64_t(n));
        EXPECT_EQ(std::string(mapped->data(), n), text) << n;
        EXPECT_EQ(mapped->data()[n], '\0') << n;
        mapped->data()[0] = '?';
        EXPECT_EQ(file_test::contentsOf(dir / ("text" + std::to_string(n))), text) << n;
        EXPECT_FALSE(mapped->lostPages()) << n;
        if (n >= huge) EXPECT_EQ(reinterpret_cast<uintptr_t>(mapped->data()) % huge, 0u) << n;
    }
}

TEST_F(MappedTextTest, WhatCannotBeMappedIsRefused) {
    EXPECT_FALSE(platform::MappedText::map(open("empty", ""), 0));
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    fds.push_back(fd);
    EXPECT_FALSE(platform::MappedText::map(fd, 4096));
    EXPECT_FALSE(platform::MappedText::map(-1, 4096));
}

// A file that shrinks under its mapping: the pages past its new end read as
// zeros instead of ending the process, the mapping says so, and they can no
// longer be populated. Another mapping is not marked.
TEST_F(MappedTextTest, PagesPastTheEndOfAFileThatShrankReadAsZerosAndAreNoted) {
    const long page = ::sysconf(_SC_PAGESIZE);
    const size_t n = size_t(8 * page);
    const int fd = open("shrinks", bytes(n));
    const int other = open("stays", bytes(n));
    auto mapped = platform::MappedText::map(fd, int64_t(n));
    auto stays = platform::MappedText::map(other, int64_t(n));
    ASSERT_TRUE(mapped && stays);
    ASSERT_TRUE(mapped->populate(0, int64_t(n)));
    ASSERT_EQ(::truncate((dir / "shrinks").c_str(), 2 * page), 0);
    EXPECT_FALSE(mapped->populate(4 * page, 5 * page));
    volatile const char* p = mapped->data();
    EXPECT_EQ(p[0], 'a');
    EXPECT_EQ(p[5 * page + 3], '\0');
    EXPECT_EQ(p[n - 1], '\0');
    EXPECT_TRUE(mapped->lostPages());
    EXPECT_FALSE(stays->lostPages());
    EXPECT_EQ(std::string(stays->data(), n), bytes(n));
}

// A fault outside every mapping still ends the process as it did.
TEST_F(MappedTextTest, OtherBusErrorsStillEndTheProcess) {
    const long page = ::sysconf(_SC_PAGESIZE);
    const int fd = open("kept", bytes(size_t(page)));
    auto mapped = platform::MappedText::map(fd, page);
    ASSERT_TRUE(mapped);
    EXPECT_EXIT(
        {
            const int f = ::open((dir / "other").c_str(), O_RDWR | O_CREAT, 0600);
            ::ftruncate(f, 2 * page);
            auto* q = static_cast<volatile char*>(::mmap(nullptr, size_t(2 * page), PROT_READ, MAP_SHARED, f, 0));
            ::ftruncate(f, 0);
            (void)q[page];
            std::exit(0);
        },
        // Killed by the fault itself, or ended by a sanitizer's report (its
        // handler was in place before ours and is handed the fault): never
        // past the touch, as a page of zeros put in its place would let it.
        [](int status) {
            if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGBUS || WTERMSIG(status) == SIGABRT;
            return WIFEXITED(status) && WEXITSTATUS(status) != 0;
        },
        "");
}
