#pragma once
// The windows of objects other than documents on a display: the editors of
// data objects (opened by File › Open Data Object…, by a table saving its
// columns as a data object, or from the command line) and the windows of 3D
// scenes (File › Open 3D Scene…). The menu bar's Save, Close, Undo and Redo
// act on the one that is the key window.
#include <optional>
#include <string>

namespace platform {
class Window;
}  // namespace platform

class KRDesktopObjectWindows {
public:
    // A folder chooser, then the data object opened in its window; a folder
    // that holds no object readable gives an alert and opens nothing.
    static void openDataObjectWithPanel(platform::Window* parent);
    // The data object at the path in its window (brought to the front when it
    // is open); false, after an alert, when it cannot be read.
    static bool showDataObjectOnScreen(const std::string& path);
    // A file chooser of data files, then the first 3D scene of the file in its
    // window; an alert when the file holds none.
    static void openSceneWithPanel(platform::Window* parent);
    // Data objects the controller opened without a window get one, and those
    // it closed lose theirs; the group link window follows its group.
    static void followObjectWindows();
    // The menu bar's command in the key window when it is one of these: true
    // when taken; the answer of its validation, none when it is none of them.
    static bool performInObjectWindow(const platform::Window* key, const std::string& action);
    static std::optional<bool> validateInObjectWindow(const platform::Window* key, const std::string& action);
    // The window's close box: true when it was one of these (closed, or kept
    // after the user cancelled).
    static bool closeObjectWindow(const platform::Window& window);
    // Before quitting: each data object with unsaved changes asks (Save, Don't
    // Save, Cancel); false when the user cancelled, the others kept open.
    static bool reviewObjectWindowsBeforeQuit();
    static void closeObjectWindows();
};
