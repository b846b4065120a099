#pragma once
// Handing a file to an application of the desktop. This program is
// headless: no desktop opens files for it, so a hand-off succeeds only where
// a part of the program (an interactive shell, a test) has said it takes
// such files; otherwise it fails and the caller says so.
//
// The user's application-support folder is where the program keeps its
// own files beside the preferences (templates, bookmarks): $XDG_DATA_HOME,
// else ~/.local/share.
#include <functional>
#include <optional>
#include <string>

namespace platform {

class Workspace {
public:
    // Answers whether the file was taken.
    using OpenHandler = std::function<bool(const std::string& path, const std::string& application)>;

    static void setOpenHandler(OpenHandler handler);
    static bool openFileWithApplication(const std::string& path, const std::string& application);
    // None when neither $XDG_DATA_HOME nor $HOME names an absolute folder.
    static std::optional<std::string> applicationSupportFolder();
};

}  // namespace platform
