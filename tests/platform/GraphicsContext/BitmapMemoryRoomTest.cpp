// A bitmap is made only when its pixels leave room below an address-space
// limit: the text layout starts threads while the graph is drawn, and it
// ends the process when a thread's stack cannot be mapped.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Threads/MemoryRoom.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BITMAP_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BITMAP_TEST_SANITIZED 1
#endif
#endif

#ifndef BITMAP_TEST_SANITIZED
namespace {

// Closes the address space at what is mapped now and `moreMegabytes` more.
void limitAddressSpace(int moreMegabytes) {
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(moreMegabytes) << 20);
    struct rlimit r {limit, limit};
    setrlimit(RLIMIT_AS, &r);
}

// Runs `check` in a child process under the limit; its exit status.
template <class F>
int underLimit(int moreMegabytes, F check) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        limitAddressSpace(moreMegabytes);
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

}  // namespace
#endif

TEST(BitmapMemoryRoom, PixelsThatWouldLeaveNoRoomForThreadsAreRefused) {
#ifdef BITMAP_TEST_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve far more address space than they use, so an address-space limit "
                    "cannot be tested under them";
#else
    EXPECT_EQ(platform::addressSpaceLeft(), -1);
    EXPECT_TRUE(platform::roomForLargeBlock(int64_t(1) << 40));
    // 200 MB left: 168 MB of pixels would leave 32 MB, less than the reserve;
    // 100 MB of pixels leave enough.
    const int status = underLimit(200, [] {
        const int64_t left = platform::addressSpaceLeft();
        if (left < (int64_t(190) << 20) || left > (int64_t(200) << 20)) return 1;
        if (platform::roomForLargeBlock(int64_t(168) << 20)) return 2;
        if (platform::GraphicsContext::createBitmap(7000, 6000, 700, 600)) return 3;  // 168 MB
        if (!platform::roomForLargeBlock(int64_t(100) << 20)) return 4;
        if (!platform::GraphicsContext::createBitmap(5000, 5000, 500, 500)) return 5;  // 100 MB
        return 0;
    });
    EXPECT_EQ(status, 0) << "1: the room left is not measured, 2/3: a block leaving no reserve was taken, "
                            "4/5: a block leaving the reserve was refused";
#endif
}
