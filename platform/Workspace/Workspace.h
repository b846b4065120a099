#pragma once
// Handing a file to an application of the desktop. This program is
// headless: no desktop opens files for it, so a hand-off succeeds only where
// a part of the program (an interactive shell, a test) has said it takes
// such files; otherwise it fails and the caller says so.
#include <functional>
#include <string>

namespace platform {

class Workspace {
public:
    // Answers whether the file was taken.
    using OpenHandler = std::function<bool(const std::string& path, const std::string& application)>;

    static void setOpenHandler(OpenHandler handler);
    static bool openFileWithApplication(const std::string& path, const std::string& application);
};

}  // namespace platform
