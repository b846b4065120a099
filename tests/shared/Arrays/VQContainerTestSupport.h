#pragma once
// Helpers of the container tests: the messages the message centre received,
// and running Debian's Python on a script (plistlib, hashlib) with bytes on
// its standard input.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/support/TestSupport.h"

namespace container_test {

inline void clearMessages() { VQMessageCenter::resetForTesting(); }

inline std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        texts.push_back(e.shortDescription());
    return texts;
}

inline bool received(const std::string& text) {
    auto m = messages();
    return std::find(m.begin(), m.end(), text) != m.end();
}

inline bool havePython() { return std::filesystem::exists("/usr/bin/python3"); }

// Runs /usr/bin/python3 with the script; `input` is written to a file whose
// path the script finds in sys.argv[1]. Answers what the script printed.
inline std::string runPython(const std::string& script, const std::vector<uint8_t>& input = {}) {
    auto dir = ambrel_test::freshDir("python");
    auto scriptPath = dir / "script.py";
    auto inputPath = dir / "input.bin";
    std::ofstream(scriptPath) << script;
    std::ofstream(inputPath, std::ios::binary).write(reinterpret_cast<const char*>(input.data()),
                                                      static_cast<std::streamsize>(input.size()));
    std::string command = "/usr/bin/python3 '" + scriptPath.string() + "' '" + inputPath.string() + "'";
    std::string output;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0) output.append(buffer, got);
        ::pclose(p);
    }
    return output;
}

// Runs a script that writes bytes to the file in sys.argv[1]; answers them.
inline std::vector<uint8_t> bytesFromPython(const std::string& script) {
    auto dir = ambrel_test::freshDir("python-out");
    auto scriptPath = dir / "script.py";
    auto outputPath = dir / "output.bin";
    std::ofstream(scriptPath) << script;
    std::string command = "/usr/bin/python3 '" + scriptPath.string() + "' '" + outputPath.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(outputPath, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace container_test
