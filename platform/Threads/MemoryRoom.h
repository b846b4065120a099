#pragma once
// How much memory the process can still take: what the system has
// available and, under an address-space limit, no more than the room left
// below it. A large block is taken only with room to spare, because the
// libraries start threads of their own later (each needs its stack mapped)
// and some of them end the process when that fails.
#include <cstddef>
#include <cstdint>

namespace platform {

// Bytes the process can still allocate; -1 when the system does not say.
int64_t memoryAvailable();
// Bytes left below the address-space limit; -1 without a limit.
int64_t addressSpaceLeft();
// Bytes of address space the process has mapped now.
int64_t mappedBytes();
// Caps the address space at what is mapped now and the given bytes more: a
// child process that runs a library over outside input fails its
// allocations instead of taking the machine's memory.
void limitAddressSpaceTo(uint64_t bytesMore);

// Under an address-space limit, keeps the heap to one arena and thread
// stacks to kThreadStackUnderLimit: every arena a new thread opens reserves
// 64 MB of address space that is never given back, and every thread maps a
// stack as large as the stack limit (a raised one makes each thread cost as
// much), so a few threads leave no room below the limit for the threads the
// libraries start later. Without a limit nothing changes. Called once,
// before any thread starts.
constexpr int64_t kThreadStackUnderLimit = int64_t(8) << 20;
void fitThreadsToAddressSpaceLimit();

// For a process that runs one job and exits: blocks of up to 32 MB come
// from the heap instead of mappings of their own, and freed heap memory is
// kept (up to kFreedHeapKept) for the next blocks. A job makes and drops
// such blocks at every stage (the markers' tables, a PDF's streams, the
// PNG's rows); fresh pages from the system cost a fault each, and on a
// virtual machine that hands free memory back to its host much more, where
// pages kept take no fault at all. Under an address-space limit nothing
// changes: memory kept would be room the job's large mappings need.
constexpr size_t kFreedHeapKept = size_t(256) << 20;
void keepFreedHeapForReuse();

// What a large block leaves free under an address-space limit, for thread
// stacks and the libraries' own small needs.
constexpr int64_t kAddressSpaceReserve = int64_t(64) << 20;
// False when a block of the size would leave less than the reserve below
// the address-space limit (always true without one).
bool roomForLargeBlock(int64_t bytes);

}  // namespace platform
