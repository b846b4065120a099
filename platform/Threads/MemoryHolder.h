#pragma once
// The end of a process that holds much memory: the system frees a process's
// pages when it ends, on one thread, before its parent learns that it has
// ended (some milliseconds for every hundred megabytes). A process that is
// about to end can hand that work on: a small process of its own shares its
// memory and holds it until this one has ended, and the pages are freed
// when the holder ends, just after, while the parent goes on.
namespace platform {

// Whether a holder may be started: not under a process limit that binds
// (ThreadRoom.h), where the holder would take a place the user's next job
// may need, and an orphan is counted until the system's first process has
// waited for it, which may be long after it ended; nor in a sanitizer's build;
// nor with AMBREL_HOLD_MEMORY set to 0.
bool memoryMayBeHeldPastTheEnd();
// Starts the holder; true once it runs. Call it last, just before the
// process ends, with every output written and synced: the holder shares the
// process's memory, keeps none of its files open (a pipe read to its end
// ends with this process), takes no signals and ends as soon as this
// process has. False (nothing started) where the system cannot start one
// (too many processes, no room, a system without it) or may not
// (memoryMayBeHeldPastTheEnd): the process then ends as it would have.
bool holdMemoryPastTheEnd();

}  // namespace platform
