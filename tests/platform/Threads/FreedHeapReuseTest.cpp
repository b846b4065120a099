// A batch job keeps the memory it frees for its next blocks of some
// megabytes, unless an address-space limit needs that room for mappings.
// Each case runs in a child process, as the setting holds for the whole
// process it is made in.
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/Threads/MemoryRoom.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FREED_HEAP_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define FREED_HEAP_TEST_SANITIZED 1
#endif
#endif

#ifndef FREED_HEAP_TEST_SANITIZED
namespace {

constexpr size_t kBlock = size_t(8) << 20;

// Where one block of kBlock bytes, written, freed and taken again, lay:
// 1 when both lay in the heap and the freed bytes stayed in it, 2 when
// the first had a mapping of its own, 3 on anything else.
int blockTakenTwice() {
    const size_t mappedBefore = mallinfo2().hblks;
    char* first = static_cast<char*>(std::malloc(kBlock));
    if (!first) return 3;
    std::memset(first, 1, kBlock);
    const bool ownMapping = mallinfo2().hblks > mappedBefore;
    std::free(first);
    if (ownMapping) return 2;
    const bool kept = mallinfo2().fordblks >= kBlock;
    char* second = static_cast<char*>(std::malloc(kBlock));
    if (!second) return 3;
    const bool secondInHeap = mallinfo2().hblks == mappedBefore;
    std::free(second);
    return kept && secondInHeap ? 1 : 3;
}

// The child's answer, after `prepare`, from a heap that maps every block
// of a megabyte or more (the default moves with what was freed before).
template <class Prepare>
int inChild(Prepare prepare) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
        prepare();
        _exit(blockTakenTwice());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

}  // namespace
#endif

TEST(FreedHeapReuse, ABlockOfSomeMegabytesIsTakenFromTheHeapOnlyWhenAsked) {
#ifdef FREED_HEAP_TEST_SANITIZED
    GTEST_SKIP() << "the sanitizers bring an allocator of their own, which the heap's settings do not reach";
#else
    EXPECT_EQ(inChild([] {}), 2);
    EXPECT_EQ(inChild([] { platform::keepFreedHeapForReuse(); }), 1);
    // Under an address-space limit the setting is left as it was.
    EXPECT_EQ(inChild([] {
                  platform::limitAddressSpaceTo(uint64_t(4) << 30);
                  platform::keepFreedHeapForReuse();
              }),
              2);
#endif
}
