#pragma once
// Work split into parts on threads kept for the life of the process: for
// work whose threads set up state of their own (the text shaper's fonts
// and glyph tables, the glyph images), which a kept thread finds again on
// its next run where a fresh thread would make it again. Parts run as
// runInParts runs them, but any thread may take any part.
#include <chrono>
#include <functional>

namespace platform {

class KeptThreads {
public:
    // Calls work(part) for every part in 0 … parts−1 at once, on the
    // calling thread and up to parts−1 waiting kept threads (those that
    // served last first), and returns when all have ended; what a part
    // throws is passed on then (the lowest part's error first). A single
    // part runs on the calling thread. While the kept threads are taken
    // (another run, or a part asking again) the run goes on fresh threads
    // (runInParts).
    static void run(int parts, const std::function<void(int)>& work);
    // The same with every part on the kept threads while the calling thread
    // waits (it takes parts too only where fewer kept threads wait than
    // there are parts), a single part too: for a thread of its own that
    // only waits for the work, beside a thread that goes on drawing.
    static void runAway(int parts, const std::function<void(int)>& work);
    // The same as runAway on at most `threads` threads, the calling thread
    // only watching: it calls watch() as each part ends, and at least every
    // `interval`, until every part has ended (to show how far the work is,
    // or to ask the parts to stop, which they then do by themselves). While
    // the kept threads are taken the parts go on fresh threads, watched the
    // same way; where not one thread can be had, the calling thread runs
    // the parts itself and watch() is not called. What watch() throws is
    // passed on once every part has ended, and it is not called again.
    static void runWatched(int parts, int threads, const std::function<void(int)>& work,
                           std::chrono::milliseconds interval, const std::function<void()>& watch);
};

}  // namespace platform
