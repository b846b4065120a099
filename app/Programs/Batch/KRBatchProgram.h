#pragma once
// The batch mode as the program runs it: one job of the command line inside
// the process's own temporary area, its messages on the standard output, and
// its exit status. A job that starts with too little room for the drawing
// libraries' own threads is refused before it reads anything.
#include <optional>
#include <string>
#include <vector>

class KRBatchProgram {
public:
    // Why this process cannot run a job (too little address space below its
    // limit, fewer than `threadsToBeHad` threads left under the process
    // limit); none when it can.
    static std::optional<std::string> refusal(int threadsToBeHad);
    // Runs the job of the program's arguments; its exit status.
    static int run(const std::vector<std::string>& args);
    // Ends the process with the job's status once run() has returned: its
    // outputs are written and synced, its temporary folder removed; the
    // standard streams are flushed here. The static objects' destructors and
    // the libraries' exit handlers are left out (a millisecond of freeing
    // what the system takes back at once), except in a sanitizer's build,
    // whose leak report runs at the exit. The process's memory is freed by a
    // holder that ends just after it (platform/Threads/MemoryHolder.h).
    [[noreturn]] static void endProcess(int status);
};
