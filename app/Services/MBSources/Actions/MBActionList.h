#pragma once
// Calls of the embedding interface recorded on a host's thread and replayed
// on the main thread. A recorded call is a closure holding copies of its
// arguments; its target is reached through a weak reference, so a call
// replayed for an object that has gone does nothing.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Threads/Thread.h"

class MBActionList {
public:
    using Call = std::function<void()>;

    // Appends one call under the list's lock; the caller never waits for the main thread.
    void record(Call call);
    // A call to `target` that runs only while the target is still alive.
    template <class T, class F>
    void recordFor(const std::shared_ptr<T>& target, F work) {
        std::weak_ptr<T> weak = target;
        record([weak, work = std::move(work)] {
            if (auto alive = weak.lock()) work(*alive);
        });
    }
    // Performs every call in recorded order, then empties the list. The lock
    // is held while they run, so calls recorded meanwhile wait for the next replay.
    void runAndRemove();
    // Appends the other list's calls in order and empties it (this list's lock first).
    void moveEntriesFromWaitingQ(MBActionList& other);
    size_t count() const;

private:
    mutable std::mutex accessLock_;
    std::vector<Call> listOfInvocations_;
};

// The three lists of every object that records calls, and its three steps:
// commit on the host's thread, hand over on the main thread, then replay.
class MBActionLists {
public:
    MBActionList& waitingForSync() { return waitingForSync_; }
    MBActionList& waitingToBeApplied() { return waitingToBeApplied_; }
    void syncOnThread() { waitingToBeApplied_.moveEntriesFromWaitingQ(waitingForSync_); }
    void syncOnMainThread() { readyToBeSubmitted_.moveEntriesFromWaitingQ(waitingToBeApplied_); }
    void applyOnMainThread() { readyToBeSubmitted_.runAndRemove(); }
    static bool runningInMainThread() { return platform::Thread::isMainThread(); }
    // The pattern of every change: on the main thread `work` runs on `self`
    // now; elsewhere it is recorded, with copies of its arguments, for the next sync.
    template <class T, class F>
    void performOrRecord(const std::shared_ptr<T>& self, F work) {
        if (runningInMainThread()) {
            work(*self);
            return;
        }
        waitingForSync_.recordFor(self, std::move(work));
    }

private:
    MBActionList waitingForSync_, waitingToBeApplied_, readyToBeSubmitted_;
};
