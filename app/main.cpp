// The program entry chooses among the three ways the program runs
// (app/Programs): the command-line batch mode runs one job and exits with
// its status. Otherwise, on a display, the desktop application shows its
// windows (the files named opened, else an untitled document) until the
// user quits. In a pre-release build (a creation date in the resource
// folder) the application also serves the streamed command language on
// standard input and to the connector tool, with windows or, without a
// display, without them until it is told to end; a release build without a
// display says how to use the batch mode.
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/Document/AmbrelDocument.h"
#include "app/Foundation/Shell/KRApplicationHelp.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Foundation/Shell/KRPreferences_Functions.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Programs/Batch/KRBatchProgram.h"
#include "app/Programs/Batch/KRBatchThreadFloor.h"
#include "app/Programs/Batch/KRCommandLine.h"
#include "app/Programs/Desktop/KRDesktopProgram.h"
#include "app/Programs/Streaming/KRStreamingProgram.h"
#include "app/Windows/Application/VQAmbrelApp.h"
#include "core/Support/QXParallelChunks.h"
#include "platform/Settings/Settings.h"
#include "platform/SystemLog/PhaseLog.h"
#include "platform/Threads/MemoryRoom.h"
#include "platform/Threads/ThreadRoom.h"
#include "platform/Threads/ThreadStartWaiting.h"

namespace {

void loadPreferences() {
    std::string file = platform::Settings::userFile();
    std::string error;
    if (!platform::Settings::loadFile(file, &error)) std::cerr << "ambrel: " << error << "\n";
    KRPreferencesController::usePreferencesFile(file);
    // The point limit belongs to the marker builder and a new limit redraws
    // every graph: connected before the stored limit is applied.
    KRPreferencesController::setHooks({[] { return long(KRPointsMarkers::maximumPointNumber()); },
                                       [](long count) { KRPointsMarkers::setMaximumPointNumber(count); },
                                       [] { AmbrelDocument::deepRedraw(); }});
    KRPreferencesController::sharedPreferences().loadSettings();
    // The function library keeps a file of its own beside the preferences.
    KRPreferencesController::functionController().useLibraryFile(KRPreferences_Functions::defaultLibraryFile());
}

// The program's resource folder: $AMBREL_BUNDLE when it names a folder,
// else "share/ambrel" beside the folder of the program.
void findBundleFolder() {
    std::error_code ec;
    if (const char* bundle = std::getenv("AMBREL_BUNDLE"); bundle && bundle[0] == '/') {
        VQDataApp::setBundleFolder(bundle);
        return;
    }
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) VQDataApp::setBundleFolder((program.parent_path().parent_path() / "share" / "ambrel").string());
}

// The arguments that name files (every one that is not a switch).
std::vector<std::string> filesToOpen(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    for (size_t i = 1; i < args.size(); ++i)
        if (!args[i].empty() && args[i][0] != '-') files.push_back(args[i]);
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) makes a write past it fail with EFBIG,
    // which every save reports as a failed write and answers by keeping the
    // earlier file; left at its default, the signal would end the job first.
    ::signal(SIGXFSZ, SIG_IGN);
    platform::PhaseLog::start();
    platform::fitThreadsToAddressSpaceLimit();
    std::vector<std::string> args(argv, argv + argc);
    const bool batch = KRChooseProgramMode(args).batch;
    // A job that finds too few threads under the user's process limit (the
    // user's other jobs hold them) waits a while for them before it is
    // refused; its libraries' thread starts wait for room too.
    const int threadsToBeHad = batch ? platform::fitThreadsToProcessLimit(platform::kLibraryThreadReserve,
                                                                         KRBatchThreadWait())
                                     : platform::fitThreadsToProcessLimit();
    if (batch) platform::ThreadStartWaiting::turnOn(KRBatchThreadWait(), KRBatchGiveUpForThreads);
    QXLimitChunkThreads(platform::workerThreadShares(threadsToBeHad).chunks);
    // The program's own help starts nothing: no display, no preferences.
    if (KRAsksForApplicationHelp(args)) {
        KRPrintApplicationHelp(std::cout);
        return 0;
    }
    KRProgramMode mode = KRChooseProgramMode(args);
    // "-timing" logs how long each graph took to compute, in both modes.
    if (mode.printTiming) DataDocumentDrawing::setIfIShouldPrintTiming(true);
    // Too little address space or too few threads for the libraries' own
    // threads ends the process inside them later: such a job is refused
    // before it starts.
    if (mode.batch) {
        platform::keepFreedHeapForReuse();
        if (auto refusal = KRBatchProgram::refusal(threadsToBeHad)) {
            std::cout << "ambrl: " << *refusal << "\n";
            return 1;
        }
    }
    loadPreferences();
    platform::PhaseLog::mark("preferences");
    if (mode.batch) {
        const int status = KRBatchProgram::run(args);
        platform::PhaseLog::mark("end");
        platform::PhaseLog::write();
        KRBatchProgram::endProcess(status & 0xFF);
    }
    findBundleFolder();
    std::string noDisplay;
    if (KRDesktopProgram::openDisplay(&noDisplay)) return KRDesktopProgram::run(filesToOpen(args));
    // A display was named but cannot be shown on (the presentation module
    // missing, the display refusing): said, not kept quiet.
    if (!noDisplay.empty()) std::cerr << "ambrel: " << noDisplay << "\n";
    if (VQAmbrelApp::thisIsABetaVersion()) return KRStreamingProgram::run(nullptr);
    std::cout << "ambrel: there is no display to show the application on; the batch mode runs without one: "
                 "ambrl [files] -script template.ambrl -output graph.pdf (see ambrl -help)\n";
    return 1;
}
