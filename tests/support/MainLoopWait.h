#pragma once
// Waiting in a test for work that reports on the main run loop, and reading
// a whole file that a server under test wrote.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/RunLoop/RunLoop.h"

namespace ambrel_test {

// Runs the main run loop until done() answers true; false when the time ran out.
template <class Condition>
bool pumpUntil(Condition done, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        platform::RunLoop::main().runOnce(std::chrono::milliseconds(10));
    }
    return true;
}

// The file's bytes; empty when it cannot be read.
inline std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace ambrel_test
