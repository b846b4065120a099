#pragma once
// An X server of a test's own (Xvfb), its display put in DISPLAY for the
// toolkit, for the display tests of the presentation's GTK code.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/BackgroundProcess.h"
#include "tests/support/TestSupport.h"

namespace ambrel_test {

// The server started in a fresh folder of that name (its log there), once
// it answers with its display's number; none when it did not start within
// 20 seconds.
inline std::unique_ptr<BackgroundProcess> startTestXServer(const std::string& name) {
    const std::filesystem::path dir = freshDir(name);
    const std::filesystem::path number = dir / "display";
    auto server = std::make_unique<BackgroundProcess>("exec Xvfb -displayfd 3 -nolisten tcp -screen 0 640x480x24 3>'" +
                                                      number.string() + "' 2>'" + (dir / "xvfb.log").string() + "'");
    std::string line;
    const bool ready = server->waitUntil([&] {
        std::ifstream in(number);
        return bool(std::getline(in, line)) && !line.empty() && in.good();
    }, 20);
    if (!ready) return nullptr;
    ::setenv("DISPLAY", (":" + line).c_str(), 1);
    ::setenv("GTK_A11Y", "none", 1);
    return server;
}

}  // namespace ambrel_test
