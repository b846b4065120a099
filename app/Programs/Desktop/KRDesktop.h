#pragma once
// The application on a display: its menu bar, the document actions the
// menu bar carries out (new, open, save, save as, close, quit, undo, redo,
// a new graph, the add-command items), the review of unsaved changes that
// asks the user, and the files named on the command line opened. What the
// menus do goes through the document controller, the application object and
// the front document's window, as the headless tests drive them.
#include <string>
#include <vector>

class VQAmbrelApp;

namespace platform {
class RunLoop;
}

class KRDesktop {
public:
    // Opens the display; false when there is none (*reason empty: none named)
    // or it cannot be shown on (the reason in *reason).
    static bool openDisplay(std::string* reason);
    // Shows the application's windows on the display, starts autosaving,
    // offers the documents a program that died left autosaved, and opens the
    // files (none, and nothing reopened: an untitled document). The loop
    // stops when the user quits or closes the last window.
    static void start(VQAmbrelApp& app, platform::RunLoop& loop, const std::vector<std::string>& files);
    // Takes the windows off the display.
    static void stop();
};
