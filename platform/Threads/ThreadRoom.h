#pragma once
// How many threads the process can still start under the system's process
// limit (RLIMIT_NPROC, which counts every thread of every process of the
// user). The drawing libraries start threads of their own while text is laid
// out (font configuration, font matching) and end the process when the
// system refuses one; the program keeps a few for them by capping its own.
namespace platform {

// Threads kept for the libraries: the font library starts one to configure
// the fonts and two for each new font it matches, which can overlap.
constexpr int kLibraryThreadReserve = 4;

// Threads the user can still start now; -1 without a limit (or for root,
// whom the limit does not bind).
int threadsLeft();
// Caps the threads of Thread::start at what threadsLeft() leaves after the
// libraries' reserve; without a limit nothing changes. Answers
// threadsLeft(). Called once, before any thread starts.
int fitThreadsToProcessLimit();

}  // namespace platform
