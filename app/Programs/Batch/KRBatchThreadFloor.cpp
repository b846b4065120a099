/*
 * Words the refusal for too few threads, reads how long to wait for them, and ends the process
 * when the wait was in vain.
 */
#include "app/Programs/Batch/KRBatchThreadFloor.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "platform/Threads/ThreadRoom.h"

std::optional<std::string> KRBatchThreadRefusal(int left) {
    if (left < 0 || left >= platform::kLibraryThreadReserve) return std::nullopt;
    return "There are not enough threads to run the job: the process limit leaves " + std::to_string(left) +
           " free and a job needs at least " + std::to_string(platform::kLibraryThreadReserve) +
           " (raise the limit, as with \"ulimit -u\")";
}

std::chrono::milliseconds KRBatchThreadWait() {
    if (const char* text = std::getenv("AMBREL_THREAD_WAIT"); text && *text) {
        char* end = nullptr;
        const double seconds = std::strtod(text, &end);
        // The whole text must be a number from 0 to 3600: "2.5" gives 2500 ms, while "30s" or "-1"
        // falls through to the default.
        if (end != text && *end == 0 && seconds >= 0 && seconds <= 3600)
            return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    }
    return std::chrono::seconds(30);
}

void KRBatchGiveUpForThreads() {
    std::cout.flush();
    // The start just refused leaves none.
    const std::string said = "ambrl: " + KRBatchThreadRefusal(0).value_or("") + "\n";
    // Written straight to the descriptor, after the flush above so that earlier output comes
    // first; _exit flushes no streams.
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, said.data(), said.size());
    ::_exit(1);
}
