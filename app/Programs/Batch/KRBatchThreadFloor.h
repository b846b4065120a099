#pragma once
// The threads a batch job must be able to start: under a process limit the
// drawing libraries start threads of their own while a graph's text is laid
// out and end the process when the system refuses one. A job that starts
// with fewer left than the libraries' reserve is refused with a message
// before it reads anything.
#include <chrono>
#include <optional>
#include <string>

// The message refusing a job that starts with `left` threads to be had under
// the process limit (-1: no limit); none when that is enough.
std::optional<std::string> KRBatchThreadRefusal(int left);

// How long a job waits for threads under the process limit before it is
// refused: 30 seconds, or the seconds of AMBREL_THREAD_WAIT.
std::chrono::milliseconds KRBatchThreadWait();

// Ends a job whose libraries could not start a thread within the wait: the
// refusal printed, exit status 1, nothing more written.
[[noreturn]] void KRBatchGiveUpForThreads();
