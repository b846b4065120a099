#pragma once
// How many threads the process can still start under the system's process
// limit (RLIMIT_NPROC, which counts every thread of every process of the
// user). The drawing libraries start threads of their own while text is laid
// out (font configuration, font matching) and end the process when the
// system refuses one; the program keeps a few for them by capping its own.
namespace platform {

// Threads kept for the libraries: the font library starts one to configure
// the fonts and two for each new font it matches, which can overlap.
constexpr int kLibraryThreadReserve = 4;
// Threads kept for the program's own that have ended but are still counted:
// the system counts a thread until it is released, a moment after its work
// is done, so a pool that starts the next one at once briefly holds two. One
// for each of the two pools (workerThreadShares).
constexpr int kEndingThreadMargin = 2;

// Threads the user can still start now; -1 without a limit (or for root,
// whom the limit does not bind).
int threadsLeft();
// The program's own worker threads under a limit that leaves `left` threads
// (negative: none, and no cap): the libraries' reserve kept, the rest split
// between the threads of Thread::start (drawing in parts, queues) and the
// numeric library's chunk workers, which each pool caps on its own.
struct WorkerThreadShares {
    int started = -1;
    int chunks = -1;
};
WorkerThreadShares workerThreadShares(int left);
// Caps the threads of Thread::start at their share of what threadsLeft()
// leaves; without a limit nothing changes. Answers threadsLeft(), whose
// chunk share (workerThreadShares) the caller gives the chunk workers.
// Called once, before any thread starts.
int fitThreadsToProcessLimit();

}  // namespace platform
