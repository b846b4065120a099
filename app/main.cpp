// The program entry: the command-line batch mode runs one job inside the
// process's own temporary area and exits with its status. There is no
// interactive application in this build; without batch arguments the
// program says how to use it.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/Application/VQAmbrelApp.h"
#include "app/DrawCenters/Shared/DataDocumentDrawing.h"
#include "app/Shell/KRCommandLine.h"
#include "app/Shell/KRPreferencesController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/Threads/Thread.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

namespace {

void loadPreferences() {
    std::string file = platform::Settings::userFile();
    std::string error;
    if (!platform::Settings::loadFile(file, &error)) std::cerr << "ambrel: " << error << "\n";
    KRPreferencesController::usePreferencesFile(file);
    KRPreferencesController::sharedPreferences().loadSettings();
}

std::string currentDirectory() {
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    return ec ? std::string() : cwd.string();
}

int runBatch(const std::vector<std::string>& args) {
    VQTemporaryArea::initializeTemporary();
    VQAmbrelApp::registerKinds();
    std::string area = VQTemporaryArea::nameOfGlobalTemporaryDirectory();
    int status = 1;
    try {
        status = KRCommandLine(args, currentDirectory(), area, std::cout);
    } catch (const std::bad_alloc&) {
        // Memory that ran out where no step of the job answered for it: the
        // job ends with a message, not a crash.
        std::cout << "ambrl: There is not enough memory to finish the job\n";
    }
    std::cout.flush();
    platform::RunLoop::main().drain();
    // Folders of earlier runs are being removed in the background; give that a
    // moment so that it does not stop half way (the next run would finish it).
    platform::Thread::waitForDetached(std::chrono::seconds(10));
    VQTemporaryArea::removeTemporaryDirectory();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    KRProgramMode mode = KRChooseProgramMode(args);
    // "-timing" logs how long each graph took to compute, in both modes.
    if (mode.printTiming) DataDocumentDrawing::setIfIShouldPrintTiming(true);
    loadPreferences();
    if (mode.batch) return runBatch(args) & 0xFF;
    std::cout << "Ambrel has no interactive application in this build.\n"
                 "Run a batch job with: ambrl [files] -script template.ambrl -output graph.pdf\n"
                 "(or ambrel -cmdline [files] ...), and see: ambrl -help\n";
    // Arguments without a template are refused, never run as an empty job.
    return args.size() > 1 ? 1 : 0;
}
