/*
 * Keeps the newest lines in one process-wide queue behind a mutex; write() also prints the line
 * before it takes the lock.
 */
#include "platform/SystemLog/SystemLog.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace platform {

namespace {
struct State {
    std::mutex lock;
    std::deque<std::string> lines;
};
State& state() {
    // Never deleted, so destructors running at exit can still log.
    static State* s = new State;
    return *s;
}
}  // namespace

void SystemLog::write(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    note(line);
}

void SystemLog::note(const std::string& line) {
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.lines.push_back(line);
    // One line in, at most one out: the queue never stays above the limit.
    if (s.lines.size() > kKeptLines) s.lines.pop_front();
}

std::vector<std::string> SystemLog::recentLines() {
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return {s.lines.begin(), s.lines.end()};
}

void SystemLog::clearForTesting() {
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.lines.clear();
}

}  // namespace platform
