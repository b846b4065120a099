#pragma once
// Work split into a few parts that run at once, for the platform services
// that encode or convert large pictures (the numeric library's chunked runs
// sit above this layer). Part 0 runs on the calling thread; a part whose
// thread cannot be started runs there too, after it. What a part throws is
// passed on once every part has ended (the lowest part's error first).
#include <cstdint>
#include <functional>

namespace platform {

// The processors this process may run on (its affinity, so `taskset`
// limits it); at least 1.
int processorsAvailable();

// How many parts `count` items get when each part should hold at least
// `minimumPerPart` of them: 1 for short runs, never more than the processors.
int partsFor(int64_t count, int64_t minimumPerPart);

// While one lives on a thread, partsFor gives that thread's work one part:
// work already spread over the processors (a queue rendering one picture
// per worker) only loses by splitting each piece again, since every worker
// would then wait on threads that take turns with the other workers'.
class OnePartScope {
public:
    OnePartScope();
    ~OnePartScope();
    OnePartScope(const OnePartScope&) = delete;
    OnePartScope& operator=(const OnePartScope&) = delete;

private:
    bool was_;
};

// Calls work(part) for every part in 0 … parts−1, each on its own thread,
// and returns when all have ended.
void runInParts(int parts, const std::function<void(int)>& work);

}  // namespace platform
