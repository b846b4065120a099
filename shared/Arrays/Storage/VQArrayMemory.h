#pragma once
// Allocation of large element blocks. Large blocks are backed by huge pages
// where the system offers them on request: first touching a fresh block of
// tens of megabytes otherwise costs one page fault per 4 KB, which can take
// longer than the arithmetic done on it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

// Asks the system to back the block with huge pages (a hint; no effect on
// small blocks or on systems without them).
void VQAdviseLargeBlock(void* block, size_t bytes);

// Asks the system to back the untouched block with ordinary pages instead:
// for a block a read from a file fills at once. Each fresh huge page needs
// 2 MB of contiguous free memory, which the system may have to compact for
// (or, in a virtual machine, fetch back from its host) as the read faults
// it in; ordinary pages come from memory at hand. Measured on an 800 MB
// read from the page cache: 1.7 to 2.2 s in huge pages against 0.4 s.
void VQAdviseOrdinaryPages(void* block, size_t bytes);

// The free memory the system holds in blocks of 2 MB or more, which a
// fault on a block advised huge pages takes without compacting memory
// (where none is free, each such fault first moves other pages aside,
// which cost a 10 M-row import here more than the faults it saved); -1
// where it cannot be known. Read from /proc/buddyinfo on Linux.
int64_t VQFreeHugePageBytes();
// Parses the text of /proc/buddyinfo into VQFreeHugePageBytes' answer.
int64_t VQFreeHugePageBytesIn(const char* buddyInfo);

// A share of the huge pages at hand, taken by the fresh blocks of one piece
// of work (an import's columns): each block advised while the share lasts
// gets huge pages, the others ordinary pages, so that the work never waits
// for memory to be compacted. The share is what the system held free when
// the budget was made, less a margin for the rest of the machine.
class VQHugePageBudget {
public:
    explicit VQHugePageBudget(int64_t freeBytes = VQFreeHugePageBytes());
    // Advises the fresh block huge pages while the budget covers it, else ordinary pages; thread-safe.
    void advise(void* block, size_t bytes);
    int64_t left() const;

private:
    std::atomic<int64_t> left_;
};

// Frees a block of plain values that new T[] made (VQAllocateBlock, ArrayOf),
// `bytes` long. While a VQLargeBlockRelease is open, a block of some
// megabytes is held back instead and freed when the last one closes.
void VQFreeBlock(void* block, size_t bytes);

// Gathers the large blocks freed while it is open; when the last one
// closes, their pages are given back to the system on every processor at
// once, and the blocks freed then. Handing hundreds of megabytes of pages
// back costs the system tens of milliseconds on one thread (at the end of a
// batch job, the whole document's columns), about half that on three.
class VQLargeBlockRelease {
public:
    VQLargeBlockRelease();
    ~VQLargeBlockRelease();
    VQLargeBlockRelease(const VQLargeBlockRelease&) = delete;
    VQLargeBlockRelease& operator=(const VQLargeBlockRelease&) = delete;
    // The smallest block held back.
    static constexpr size_t kLargeBlock = size_t(4) << 20;
    // Blocks held back by the releases open now (for tests).
    static size_t heldBack();
};

// new T[count] (uninitialised for plain types) with the hint above, or none.
template <class T>
T* VQAllocateBlock(size_t count) {
    T* block = new (std::nothrow) T[count];
    if (block) VQAdviseLargeBlock(block, count * sizeof(T));
    return block;
}
