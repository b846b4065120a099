#pragma once
// The system log, for messages that do not belong in the message centre:
// each line goes to standard error, and the newest lines are kept so that a
// caller (and a test) can read them back.
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class SystemLog {
public:
    static constexpr size_t kKeptLines = 200;
    static void write(const std::string& line);
    // A line for whoever reads the log back (timings, internal states): kept
    // with the others but not written to standard error, which is the user's.
    static void note(const std::string& line);
    // The newest kept lines, oldest first.
    static std::vector<std::string> recentLines();
    static void clearForTesting();
};

}  // namespace platform
