/*
 * Keeps recorded calls in order under one mutex per list, so one thread can add calls while
 * another moves or replays them.
 */
#include "app/Services/MBSources/Actions/MBActionList.h"

void MBActionList::record(Call call) {
    // An empty std::function would throw when replayed.
    if (!call) return;
    std::lock_guard<std::mutex> guard(accessLock_);
    listOfInvocations_.push_back(std::move(call));
}

void MBActionList::runAndRemove() {
    std::lock_guard<std::mutex> guard(accessLock_);
    std::vector<Call> calls;
    calls.swap(listOfInvocations_);
    for (Call& call : calls) call();
}

void MBActionList::moveEntriesFromWaitingQ(MBActionList& other) {
    // Moving a list into itself would lock the same mutex twice.
    if (&other == this) return;
    std::scoped_lock guard(accessLock_, other.accessLock_);
    for (Call& call : other.listOfInvocations_) listOfInvocations_.push_back(std::move(call));
    other.listOfInvocations_.clear();
}

size_t MBActionList::count() const {
    std::lock_guard<std::mutex> guard(accessLock_);
    return listOfInvocations_.size();
}
