// A process ending with a holder of its memory: its end is reported at
// once, nothing reading its output waits for the holder, and the holder
// ends when the process has. Under a process limit that binds (a user's
// run under ulimit -u) no holder is started. The cases run under a child process that
// takes in the orphans of its children (a subreaper), so that the holder,
// orphaned when the job ends, is waited for there.
#include "platform/Threads/MemoryHolder.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <cstring>
#include <thread>

namespace {

constexpr size_t kHeld = size_t(64) << 20;

// The job: memory written, the holder started, the answer on its standard
// output, which it then closes; it ends (without the exit handlers) once
// told to. 0 once it has done so.
[[noreturn]] void job(int output, int told) {
    dup2(output, 1);
    close(output);
    char* memory = static_cast<char*>(std::malloc(kHeld));
    if (!memory) _exit(10);
    std::memset(memory, 7, kHeld);
    const bool held = platform::holdMemoryPastTheEnd();
    const char answer = held ? 'h' : 'n';
    if (write(1, &answer, 1) != 1) _exit(11);
    close(1);
    char go;
    if (read(told, &go, 1) != 1) _exit(13);
    _exit(0);
}

// Under the subreaper: runs the job and says (its exit status) what went wrong, 0 when nothing.
int jobUnderSubreaper() {
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return 20;
    int output[2], tell[2];
    if (pipe(output) != 0 || pipe(tell) != 0) return 21;
    const pid_t jobPid = fork();
    if (jobPid < 0) return 22;
    if (jobPid == 0) {
        close(output[0]);
        close(tell[1]);
        job(output[1], tell[0]);
    }
    close(output[1]);
    close(tell[0]);
    // The job's output ends when the job closes it, while the job and its
    // holder still run: the holder keeps none of the job's files.
    char got[2] = {0, 0};
    if (read(output[0], got, 1) != 1) return 23;
    const bool mayHold = platform::memoryMayBeHeldPastTheEnd();
    if (got[0] != (mayHold ? 'h' : 'n')) return 12;
    pollfd end{output[0], POLLIN, 0};
    if (poll(&end, 1, 2000) != 1 || read(output[0], got + 1, 1) != 0) return 24;
    if (write(tell[1], "g", 1) != 1) return 25;
    int status = 0;
    if (waitpid(jobPid, &status, 0) != jobPid || !WIFEXITED(status)) return 26;
    if (WEXITSTATUS(status) != 0) return WEXITSTATUS(status);
    // The holder, a process of its own, is orphaned when the job ends and ends soon after.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        const pid_t ended = waitpid(-1, &status, WNOHANG | __WALL);
        if (ended > 0) return mayHold && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 27;
        if (ended < 0) return mayHold ? 28 : 0;  // no holder to wait for
        if (std::chrono::steady_clock::now() > giveUp) return 29;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

TEST(MemoryHolder, HoldsAnEndingProcessMemoryUntilItHasEnded) {
    std::fflush(nullptr);
    const pid_t reaper = fork();
    ASSERT_GE(reaper, 0);
    if (reaper == 0) _exit(jobUnderSubreaper());
    int status = 0;
    ASSERT_EQ(waitpid(reaper, &status, 0), reaper);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10–13: the job (12: a holder started where none may be, or none where one may); 23–26: its output or end (24: the output did not end "
           "with the job running); 27–29: the holder (28: none, 29: never ended)";
}

TEST(MemoryHolder, TurnedOffByItsSetting) {
    const bool byDefault = platform::memoryMayBeHeldPastTheEnd();
    for (const char* value : {"0", "1", ""}) {
        SCOPED_TRACE(value);
        ASSERT_EQ(setenv("AMBREL_HOLD_MEMORY", value, 1), 0);
        EXPECT_EQ(platform::memoryMayBeHeldPastTheEnd(), std::string_view(value) == "0" ? false : byDefault);
    }
    unsetenv("AMBREL_HOLD_MEMORY");
    EXPECT_EQ(platform::memoryMayBeHeldPastTheEnd(), byDefault);
}
