#pragma once
// How many threads the process can still start under the system's process
// limit (RLIMIT_NPROC, which counts every thread of every process of the
// user). The drawing libraries start threads of their own while text is laid
// out (font configuration, font matching) and end the process when the
// system refuses one; the program keeps a few for them by capping its own.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>

namespace platform {

// Threads kept for the libraries: the font library starts one to configure
// the fonts and two for each new font it matches, which can overlap.
constexpr int kLibraryThreadReserve = 4;
// Threads kept for the program's own that have ended but are still counted:
// the system counts a thread until it is released, a moment after its work
// is done, so a pool that starts the next one at once briefly holds two. One
// for each of the two pools (workerThreadShares).
constexpr int kEndingThreadMargin = 2;

// Threads kept for the program's queues and background tasks (previews,
// clean-ups) beside its two pools.
constexpr int kBackgroundThreads = 4;

// The process limit that binds this process; none without one (or for root).
std::optional<long> processLimit();
// The threads of each process whose real user is `uid`.
std::map<pid_t, long> threadsByProcessOf(uid_t uid);
// Threads the user can still start now; -1 without a limit (or for root,
// whom the limit does not bind).
int threadsLeft();
// The most threads the program uses beside its main one: a worker a
// processor in each of its two pools, the libraries' reserve, the ending
// margin and the background threads.
int threadsWanted();
// Takes this process's room under the limit among the processes of its user
// (ThreadReservations), so that jobs started together never count the same
// threads: the threads it may start, at most threadsWanted(); -1 without a
// limit. Where the user's folder cannot be used, what threadsLeft() leaves.
// A room below `floor` is not held (ThreadReservations::take).
int takeThreadRoom(int floor = 0);
// takeThreadRoom(floor) again, a few times a second, while the room is below
// `floor` (the other processes of the user hold it), for at most `wait`:
// the room at the end, -1 without a limit.
int takeThreadRoomWaiting(int floor, std::chrono::milliseconds wait);
// The program's own worker threads under a limit that leaves `left` threads
// (negative: none, and no cap): the libraries' reserve kept, the rest split
// between the threads of Thread::start (drawing in parts, queues) and the
// numeric library's chunk workers, which each pool caps on its own.
struct WorkerThreadShares {
    int started = -1;
    int chunks = -1;
};
WorkerThreadShares workerThreadShares(int left);
// Caps the threads of Thread::start at their share of the room taken
// (takeThreadRoom); without a limit nothing changes. Answers the room, whose
// chunk share (workerThreadShares) the caller gives the chunk workers.
// Called once, before any thread starts. With a `floor`, a room below it is
// waited for up to `wait` (takeThreadRoomWaiting).
int fitThreadsToProcessLimit(int floor = 0, std::chrono::milliseconds wait = {});

}  // namespace platform
