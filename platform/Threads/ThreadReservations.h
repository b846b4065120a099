#pragma once
// The room under the process limit that the processes of one user have
// taken: measuring what is left is not enough when several jobs start at
// once, since each would find the same room and all would take it. Each
// process records what it takes in a slot file of a folder kept for the
// user and holds a lock on it for its life; a process taking room counts
// every live slot at least at what it took, under a lock of the folder, so
// that two processes never take the same threads. A slot whose process has
// ended holds no lock and is cleared by the next process that takes room.
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>

namespace platform {

// What the other processes of the user hold against the limit: every
// process at its threads now, and a process that took room at no less than
// it took. `threads`: the threads of each process of the user; `taken`:
// the room each live slot holds (a process the first does not list is
// counted at that); `self` is left out.
long threadsHeldByOthers(const std::map<pid_t, long>& threads, const std::map<pid_t, long>& taken, pid_t self);

// Of `room` threads left, what one process takes when it can use at most
// `wanted`: a quarter of the room (so that the jobs a user starts together
// all find some), never more than wanted nor less than enough for one worker
// in each pool, and all of a room smaller than that.
int threadRoomTaken(int room, int wanted);

class ThreadReservations {
public:
    // The folder of the calling user's slots, made when missing: none when
    // it cannot be made or is not the user's own.
    static std::optional<std::string> userFolder();

    // Takes this process's room under `limit` in `folder`: the threads it may
    // still start (at most `wanted`), after what the other processes of the
    // user hold (threadsHeldByOthers) and its own threads now; held until the
    // process ends. A room smaller than `floor` (what the process needs to
    // run at all) is answered but not held: a process waiting for room holds
    // only its own threads, so that jobs waiting together never keep each
    // other out. None when the folder cannot be used.
    static std::optional<int> take(const std::string& folder, long limit, int wanted, int floor = 0);

    // The room each live slot of `folder` holds, by process; the slots of
    // ended processes are removed. Called under the folder's lock by take().
    static std::map<pid_t, long> liveSlots(const std::string& folder);
};

}  // namespace platform
