#pragma once
// An X server of a test suite's own (Xvfb) and GTK's display on it, opened
// as the program opens its display, for the suites that show GTK's widgets;
// a suite after another one of the same test program opens the display of
// its own server again (GTK, once started, stays so).
#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/Screen/ScreenPresenter.h"
#include "tests/support/BackgroundProcess.h"
#include "tests/support/TestSupport.h"

namespace ambrel_test {

class ScreenTestDisplay {
public:
    // In SetUpTestSuite: the server started in a fresh folder of that name
    // (its log there), and the display opened on it.
    static void open(const std::string& name) {
        const std::filesystem::path dir = freshDir(name);
        const std::filesystem::path number = dir / "display";
        server() = std::make_unique<BackgroundProcess>("exec Xvfb -displayfd 3 -nolisten tcp -screen 0 640x480x24 3>'" +
                                                       number.string() + "' 2>'" + (dir / "xvfb.log").string() + "'");
        std::string line;
        const bool ready = server()->waitUntil([&] {
            std::ifstream in(number);
            return bool(std::getline(in, line)) && !line.empty() && in.good();
        }, 20);
        ASSERT_TRUE(ready) << "Xvfb did not start (is it installed?)";
        ::setenv("DISPLAY", (":" + line).c_str(), 1);
        ::setenv("GTK_A11Y", "none", 1);
        std::string reason;
        ASSERT_TRUE(platform::ScreenPresenter::openDisplay(&reason)) << "GTK found no display: " << reason;
        if (!gdk_display_get_default())
            if (GdkDisplay* display = gdk_display_open(nullptr))
                gdk_display_manager_set_default_display(gdk_display_manager_get(), display);
        ASSERT_NE(gdk_display_get_default(), nullptr) << "GTK found no display on :" << line;
    }
    // In TearDownTestSuite.
    static void close() {
        if (GdkDisplay* display = gdk_display_get_default()) gdk_display_close(display);
        server().reset();
    }

private:
    static std::unique_ptr<BackgroundProcess>& server() {
        static std::unique_ptr<BackgroundProcess> running;
        return running;
    }
};

}  // namespace ambrel_test
