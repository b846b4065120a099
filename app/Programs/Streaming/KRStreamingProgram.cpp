#include "app/Programs/Streaming/KRStreamingProgram.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Document/AmbrelDocument.h"
#include "app/Model/Columns/KRDataColumnDataObject.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/Presentation/KRPresentationController.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Programs/Batch/KRBatchMessages.h"
#include "app/Programs/Streaming/KRStreamingListeners.h"
#include "app/Services/ColumnPreview/KRDataColumnPreview.h"
#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Windows/DocumentController/KRScratchImport.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "platform/GraphicsContext/GraphicsFontSystem.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Sharing/SharingService.h"
#include "platform/Threads/Thread.h"
#include "platform/UI/Menu.h"
#include "shared/Drawing/Support/VQMagnificationWindow.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

namespace {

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

}  // namespace

int KRStreamingProgram::run(const KRProgramDisplay* display) {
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
    if (display) display->start(app, loop);
    else app.applicationDidFinishLaunching(mainMenu);
    loop.run();
    if (display) display->stop();
    if (signalWatch) loop.unwatchDescriptor(signalWatch);
    KRStopStreamingListeners();
    DSServer::sharedServer().stopWatchingStore();
    loop.drain();
    platform::Thread::waitForDetached(std::chrono::seconds(10));
    VQTemporaryArea::removeTemporaryDirectory();
    if (signals >= 0) ::close(signals);
    return 0;
}
