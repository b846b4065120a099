#pragma once
// The application's run: the documents, their openers and windows' models,
// the presentations and the listeners of the streamed command language,
// until the main loop ends. Without a display the application has no
// windows and serves the streamed commands until it is told to end (SIGTERM,
// SIGINT); with one, the display starts before the loop and stops after it.
//
// Being told to end is a request to quit like the desktop's: documents with
// unsaved changes are kept first (nobody can be asked without windows), and
// when that fails the program keeps running until told a second time.
#include <functional>

class VQAmbrelApp;
namespace platform {
class RunLoop;
}

// What shows the application on a display.
struct KRProgramDisplay {
    // Once the application is made, before the main loop runs.
    std::function<void(VQAmbrelApp& app, platform::RunLoop& loop)> start;
    // Once the main loop ended.
    std::function<void()> stop;
};

class KRStreamingProgram {
public:
    // Runs the application, shown by `display` or, without one, windowless;
    // its exit status.
    static int run(const KRProgramDisplay* display);
};
