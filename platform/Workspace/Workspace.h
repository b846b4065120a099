#pragma once
// The desktop's workspace services: handing a file to an application,
// opening an address with its default application, showing a file in the
// file manager and moving files to the trash.
//
// Handing a file to an application succeeds only where a part of the
// program (an interactive shell, a test) has said it takes such files:
// otherwise it fails and the caller says so. The others go through GIO
// (g_app_info_launch_default_for_uri, never a shell; g_file_trash) and the
// file manager's D-Bus interface (org.freedesktop.FileManager1.ShowItems),
// unless a handler is registered: tests register one as their recording
// backend.
//
// A file's icon is the desktop's: the icon names GIO gives for the file's
// content type (from the shared MIME database; a file that does not exist
// is judged by its name), looked up as PNG files of the icon themes in the
// data folders ($XDG_DATA_HOME, $XDG_DATA_DIRS): the Adwaita theme, then
// the hicolor theme every desktop has, the smallest size at least as large
// as asked for (else the largest there is), then the plain pixmaps folder.
//
// The user's application-support folder is where the program keeps its
// own files beside the preferences (templates, bookmarks): $XDG_DATA_HOME,
// else ~/.local/share.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Workspace {
public:
    // Answers whether the file was taken.
    using OpenHandler = std::function<bool(const std::string& path, const std::string& application)>;
    // Answers whether the action was done.
    using FileHandler = std::function<bool(const std::string& path)>;

    static void setOpenHandler(OpenHandler handler);
    static bool openFileWithApplication(const std::string& path, const std::string& application);
    // An address (http, https, mailto, file) with the desktop's default
    // application; the open handler gets it with an empty application name.
    static bool openURL(const std::string& url);

    // A file or folder with the desktop's default application; the open
    // handler gets it with an empty application name.
    static bool openWithDefaultApplication(const std::string& path);

    // The name the desktop gives the application that opens folders (its
    // file manager: "Files", "Thunar", ...), from the MIME associations of
    // the data and configuration folders; none when no application opens
    // folders here.
    static std::optional<std::string> folderApplicationName();

    static void setRevealHandler(FileHandler handler);
    // Shows the file selected in the file manager.
    static bool revealFile(const std::string& path);

    static void setTrashHandler(FileHandler handler);
    // Moves the file or folder to the user's trash; the completion gets
    // whether it moved, before the call returns.
    static void moveToTrash(const std::string& path, const std::function<void(bool moved)>& completion);

    // The PNG file of the file's icon, about `pixels` wide; none when no
    // installed theme has one for its type.
    static std::optional<std::string> iconFileForFile(const std::string& path, int pixels);

    // Whether the environment names a display a window could be shown on:
    // an X server, a Wayland compositor (named, or at its default socket) or
    // another GDK backend. Says nothing of whether it answers.
    static bool displayNamed();

    // Starts this program's own executable again with `arguments`, and the
    // environment with `environment` added, apart from this process: its
    // own session, no terminal input, not waited for, living on when this
    // process ends. False when it could not be started (*error says why).
    // With `child` the started process's id is given there and it is left to
    // the caller to wait for (waitpid), which may then learn how it ended.
    static bool launchThisProgram(const std::vector<std::string>& arguments,
                                  const std::vector<std::pair<std::string, std::string>>& environment,
                                  std::string* error, int* child = nullptr);

    // None when neither $XDG_DATA_HOME nor $HOME names an absolute folder.
    static std::optional<std::string> applicationSupportFolder();
};

}  // namespace platform
