#pragma once
// The presenter of the windows, from the presentation module the program
// opens only when it shows windows (see platform/Screen/ScreenEntry.h): the
// program itself links no GTK, so a batch job and the streamed language
// without a display start without it.
#include <string>

#include "platform/Screen/ScreenPresenter.h"

class KRDesktopPresenter {
public:
    // Opens the display the environment names: false, with the reason in
    // *reason, when it names none (the module is not opened then), when the
    // module cannot be opened ("cannot show windows: <file>: <why>") or when the
    // display cannot be opened.
    static bool openScreenDisplay(std::string* reason);
    // The presenter once started, none before (and in a run without windows).
    static platform::ScreenPresenter* screenPresenter();
    // Starts the presenter; after openScreenDisplay answered true.
    static platform::ScreenPresenter& startScreenPresenter(platform::ScreenPresenter::Handlers handlers);
    static void stopScreenPresenter();
    // An alert with an OK button over `parent` (none: over no window), said on
    // the error output as well, where it stays when no presenter runs.
    static void alertOnScreen(platform::Window* parent, const std::string& message, const std::string& detail);
};
