#pragma once
// The application on a display: the application's run with its windows
// shown, the files named opened (else an untitled document), until the user
// quits or the program is told to end.
#include <string>
#include <vector>

class KRDesktopProgram {
public:
    // Opens the display; false when there is none (*reason empty: none
    // named) or it cannot be shown on (the reason in *reason).
    static bool openDisplay(std::string* reason);
    // Runs the application on the open display; its exit status.
    static int run(const std::vector<std::string>& files);
};
