#pragma once
// Runs a small script under the system's Python and gives its standard output
// (empty when the script fails): an independent reference for calendar and
// escaping results. None when there is no Python.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace ambrel_test {

inline std::optional<std::string> runPython(const std::string& script, const std::string& input = "") {
    const char* python = "/usr/bin/python3";
    if (::access(python, X_OK) != 0) return std::nullopt;
    auto dir = std::filesystem::temp_directory_path() / ("ambrel-fmt-py-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "script.py") << script;
    std::ofstream(dir / "input.txt", std::ios::binary) << input;
    std::string command = std::string(python) + " " + (dir / "script.py").string() + " < " + (dir / "input.txt").string();
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        if (::pclose(pipe) != 0) output.clear();
    }
    std::filesystem::remove_all(dir);
    // None only when there is no Python: a script that fails gives an empty
    // output, which the comparisons then report instead of skipping.
    return output;
}

}  // namespace ambrel_test
