#pragma once
// The phases of one run stamped on the clock, for measuring where a batch
// job's time goes: with AMBREL_PHASE_LOG naming a file, each stamp is kept
// (no allocation, from any thread) and written to that file by write(), one
// line a stamp: "phase=NAME at_us=MICROSECONDS" of the real-time clock, so
// that a script can put them beside its own clock before the process began
// and after it ended, then "cpu_us=" (the processor time of all the
// process's threads so far) and "faults=" (its page faults so far). The
// first line, "phase=main", also gives the processor time the process had
// used before main (the loader's share).
// Without the variable a stamp costs one test of a flag.
namespace platform {

class PhaseLog {
public:
    // Reads the variable; called once at the start of main.
    static void start();
    static bool on();
    // `name` must live until write() (a literal, one word).
    static void mark(const char* name);
    // Appends the stamps to the file; the stamps are kept no longer.
    static void write();
};

}  // namespace platform
