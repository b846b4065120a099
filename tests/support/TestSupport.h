#pragma once
// Small helpers shared by the test programs.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace ambrel_test {

// The folder of fixtures (tests/data).
inline std::filesystem::path dataDir() {
    const char* d = std::getenv("AMBREL_TEST_DATA");
    return d ? std::filesystem::path(d) : std::filesystem::current_path();
}

// A fresh, empty folder for one test, removed by the caller or left for inspection.
inline std::filesystem::path freshDir(const std::string& name) {
    auto base = std::filesystem::temp_directory_path() / ("ambrel-test-" + std::to_string(::getpid()));
    auto dir = base / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace ambrel_test
