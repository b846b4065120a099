#pragma once
// Runs a shell command for a test and tells whether it succeeded.
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace compression_test {

inline bool runTool(const std::string& command) {
    int status = std::system(("( " + command + " ) >/dev/null 2>&1").c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline bool haveTool(const std::string& name) { return runTool("command -v " + name); }

} // namespace compression_test
