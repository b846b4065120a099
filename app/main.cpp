// The program entry: the command-line batch mode runs one job inside the
// process's own temporary area and exits with its status. Otherwise, on a
// display, the application shows its windows (the files named opened, else
// an untitled document) until the user quits. In a pre-release build (a
// creation date in the resource folder) it also serves the streamed command
// language on standard input and to the connector tool, with windows or,
// without a display, without them until it is told to end (SIGTERM,
// SIGINT); a release build without a display says how to use the batch mode.
// Being told to end is a request to quit like the desktop's: documents with
// unsaved changes are kept first (nobody can be asked without windows), and
// when that fails the program keeps running until told a second time.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Model/Columns/KRDataColumnDataObject.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Windows/DocumentController/KRScratchImport.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/Presentation/KRPresentationController.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Foundation/Shell/KRBatchMemoryFloor.h"
#include "app/Foundation/Shell/KRBatchMessages.h"
#include "app/Foundation/Shell/KRBatchThreadFloor.h"
#include "app/Foundation/Shell/KRCommandLine.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Foundation/Shell/KRPreferences_Functions.h"
#include "app/Foundation/Shell/KRWorkTicketHandOff.h"
#include "app/Services/Streaming/KRStreamingListeners.h"
#include "app/Services/ColumnPreview/KRDataColumnPreview.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/interactive.h"
#include "core/Support/QXParallelChunks.h"
#include "platform/GraphicsContext/GraphicsFontSystem.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/Sharing/SharingService.h"
#include "platform/Threads/MemoryRoom.h"
#include "platform/Threads/Thread.h"
#include "platform/Threads/ThreadRoom.h"
#include "platform/UI/Menu.h"
#include "shared/Drawing/Support/VQMagnificationWindow.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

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

std::string currentDirectory() {
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    return ec ? std::string() : cwd.string();
}

int runBatch(const std::vector<std::string>& args) {
    // The font library starts a thread of its own when it first configures
    // the fonts: here, before any thread of the program's takes the room.
    platform::loadFontSystem();
    VQTemporaryArea::initializeTemporary();
    VQAmbrelApp::registerKinds();
    std::string area = VQTemporaryArea::nameOfGlobalTemporaryDirectory();
    // A job without output is handed to the application on the display.
    KRInstallTicketHandOff();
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

// The application without windows: the listeners of the streamed commands
// serve until SIGTERM or SIGINT ends the main loop.
// The document controller is what the scratch pad's import reaches (its
// current document is the one in front); a column group's "Open Data
// Object" reaches the application's data-object documents.
void connectDocumentOpeners() {
    MBDocumentController& controller = MBDocumentController::sharedDocumentController();
    // The documents the application shows own their window's model.
    MBDocumentController::setWindowMaker(
        [](AmbrelDocument& document, bool newWindow) { DataDocument::openFor(document, newWindow); });
    KRScratchImport::install([&controller]() -> AmbrelDocument* { return controller.currentDocument(); });
    KRDataColumnPreview::installInApplication();
    // Data objects open in their own documents, which the application keeps.
    KRColumnGroupMenus::setDataObjectOpener([](const std::string& path) -> KRDataObjectDocument* {
        VQAmbrelApp* app = VQAmbrelApp::mainApp();
        return app ? app->openDataObjectDocument(path) : nullptr;
    });
    // Packages with data-store number columns carry a reader of their files.
    if (const std::string library = VQDataApp::libraryFolder(); !library.empty())
        KRDataColumnDataObjectBinary::setConverterSource(library + "/binaryconverter.txt");
    // A press on the loupe takes the floating alert away, as a press on the graph does.
    VQMagnificationWindow::setMouseDownHook([] { KRFloatingAlert::removeAlert(); });
}

// A request to end (a signal): whether the program may quit now. What the
// review did, or why it could not, is printed on the error output, as no
// message window shows it. A second request quits whatever is unsaved.
bool mayEndNow(int& requests) {
    if (++requests > 1) return true;
    VQAmbrelApp* app = VQAmbrelApp::mainApp();
    if (!app) return true;
    KRBatchMessages report(std::cerr);
    if (app->applicationShouldTerminate()) return true;
    std::cerr << "ambrel: not quitting, so that no unsaved change is lost; send the signal again to quit anyway\n";
    return false;
}

// The window of the document in front, none without one.
DataDocument* frontWindow() {
    AmbrelDocument* current = MBDocumentController::sharedDocumentController().currentDocument();
    return current ? dynamic_cast<DataDocument*>(current->windowModel()) : nullptr;
}

// Printing, movie frames, movies and the actions the window passes on to
// its table and graph go to the front document's window; presentations
// show its current graph and know every document window.
void connectDocumentWindows(VQAmbrelApp& app, KRPresentationController& presentations) {
    app.setDocumentActionRouter(
        [](platform::MenuItem& item) {
            DataDocument* window = frontWindow();
            return window && window->performMenuAction(item);
        },
        &DataDocument::isForwardedAction);
    DataDocument::setApplicationTools([&app](const std::string& action) {
        if (action == "toggleLoupeTool:") app.toggleLoupeTool();
        else app.toggleHoverTool();
    });
    presentations.setCurrentGraphProvider([]() -> KRPresentedGraph* {
        DataDocument* window = frontWindow();
        return window ? window->presentedCurrentGraph() : nullptr;
    });
    presentations.setNeighbourGraphProvider([](KRPresentedGraph* shown, int step) -> KRPresentedGraph* {
        for (AmbrelDocument* document : MBDocumentController::sharedDocumentController().documents())
            if (auto* window = dynamic_cast<DataDocument*>(document->windowModel()))
                if (KRPresentedGraph* next = window->presentedNeighbourOf(shown, step)) return next;
        return nullptr;
    });
    presentations.setDocumentWindowsProvider([] {
        std::vector<std::shared_ptr<platform::Window>> windows;
        for (AmbrelDocument* document : MBDocumentController::sharedDocumentController().documents())
            if (auto* window = dynamic_cast<DataDocument*>(document->windowModel())) windows.push_back(window->window());
        return windows;
    });
}

// The files to open are the arguments that are not switches; `onDisplay`
// shows the windows (the display is open).
int runApplication(const std::vector<std::string>& files, bool onDisplay) {
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    // Blocked before any thread starts, so that every thread inherits it and
    // the signals arrive only through the descriptor the main loop watches.
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    ::signal(SIGPIPE, SIG_IGN);  // a reader of the output that went away is not fatal
    const int signals = ::signalfd(-1, &ending, SFD_CLOEXEC);
    VQTemporaryArea::setOrphanCheckCallback(&VQAmbrelApp::callbackFromOrphanCheck);
    VQTemporaryArea::initializeTemporary();
    VQAmbrelApp::registerKinds();
    // The windows draw text: the first one's first paint should not wait for
    // the fonts' configuration, nor for the grid's faces and glyph images.
    platform::loadFontSystem();
    KRDataTable::prepareTextDrawing();
    KRRegisterStreamingListeners();
    connectDocumentOpeners();
    // Release builds keep the fit's newest models out of its menu.
    DataDrawingCommand::setReleaseBuild(VQAmbrelApp::thisIsTheReleaseVersion());
    platform::SharingService::registerService(platform::SharingService::composeEmailService());
    // Objects other programs put into the local data store are announced, changed ones reloaded.
    DSServer::sharedServer().startWatchingStore();
    platform::RunLoop& loop = platform::RunLoop::main();
    platform::RunLoop::Token signalWatch = 0;
    int endRequests = 0;
    if (signals >= 0)
        signalWatch = loop.watchDescriptor(signals, platform::RunLoop::Readable, [&loop, &endRequests](int fd, unsigned) {
            // Read, so that the level-triggered watch is not called again at once.
            signalfd_siginfo info;
            [[maybe_unused]] const ssize_t got = ::read(fd, &info, sizeof info);
            if (mayEndNow(endRequests)) loop.stop();
        });
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    app.setUnsavedReview(&VQAmbrelApp::keepUnsavedChanges);
    app.awakeFromNib();
    KRPresentationController presentations;
    presentations.awakeFromNib(platform::MenuItem::createWithAction("Presentation", nullptr, ""));
    connectDocumentWindows(app, presentations);
    platform::Menu mainMenu("Ambrel");
    if (onDisplay) {
        startInteractive(app, loop, files);
        KRForgetHandedTicket(files);
    }
    else app.applicationDidFinishLaunching(mainMenu);
    loop.run();
    if (onDisplay) stopInteractive();
    if (signalWatch) loop.unwatchDescriptor(signalWatch);
    KRStopStreamingListeners();
    DSServer::sharedServer().stopWatchingStore();
    loop.drain();
    platform::Thread::waitForDetached(std::chrono::seconds(10));
    VQTemporaryArea::removeTemporaryDirectory();
    if (signals >= 0) ::close(signals);
    return 0;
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
    platform::fitThreadsToAddressSpaceLimit();
    const int threadsToBeHad = platform::fitThreadsToProcessLimit();
    QXLimitChunkThreads(platform::workerThreadShares(threadsToBeHad).chunks);
    std::vector<std::string> args(argv, argv + argc);
    KRProgramMode mode = KRChooseProgramMode(args);
    // "-timing" logs how long each graph took to compute, in both modes.
    if (mode.printTiming) DataDocumentDrawing::setIfIShouldPrintTiming(true);
    // Too little address space for the libraries' own threads ends the
    // process inside them later: such a job is refused before it starts.
    if (mode.batch) {
        if (auto refusal = KRBatchMemoryRefusal()) {
            std::cout << "ambrl: " << *refusal << "\n";
            return 1;
        }
        // Too few threads under the process limit ends the process inside
        // the font library the same way.
        if (auto refusal = KRBatchThreadRefusal(threadsToBeHad)) {
            std::cout << "ambrl: " << *refusal << "\n";
            return 1;
        }
    }
    loadPreferences();
    if (mode.batch) return runBatch(args) & 0xFF;
    findBundleFolder();
    std::string noDisplay;
    if (openInteractiveDisplay(&noDisplay)) return runApplication(filesToOpen(args), true);
    // A display was named but cannot be shown on (the presentation module
    // missing, the display refusing): said, not kept quiet.
    if (!noDisplay.empty()) std::cerr << "ambrel: " << noDisplay << "\n";
    if (VQAmbrelApp::thisIsABetaVersion()) return runApplication({}, false);
    std::cout << "ambrel: there is no display to show the application on; the batch mode runs without one: "
                 "ambrl [files] -script template.ambrl -output graph.pdf (see ambrl -help)\n";
    return 1;
}
