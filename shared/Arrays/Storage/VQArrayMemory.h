#pragma once
// Allocation of large element blocks. Large blocks are backed by huge pages
// where the system offers them on request: first touching a fresh block of
// tens of megabytes otherwise costs one page fault per 4 KB, which can take
// longer than the arithmetic done on it.
#include <cstddef>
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

// Frees a block of plain values that new T[] made (VQAllocateBlock, ArrayOf),
// `bytes` long. While a VQLargeBlockRelease is open, a block of some
// megabytes is held back instead and freed when the last one closes.
void VQFreeBlock(void* block, size_t bytes);

// A block of `bytes` (at least VQLargeBlockRelease::kLargeBlock) for plain
// values whose address lies `remainder` bytes past a multiple of
// `alignment` (a power of two up to a page, above `remainder`): for values
// a read brings straight from the disk, which lands on the disk's boundary
// counted from the file's offset. Adopted by an array (VQAdoptBuffer) and
// freed by VQFreeBlock like any block; none when memory runs out or the
// request is not one of these.
void* VQAllocatePlacedBlock(size_t bytes, size_t alignment, size_t remainder);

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
    // For a process that ends once its job is done: from now on the blocks
    // a release gathers are left to the process's end, neither given back
    // nor freed, and the system takes them with the rest of its memory.
    static void leaveBlocksToTheEnd();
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
