#include "app/Programs/Desktop/KRDesktopServices.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRHoverWindow.h"
#include "app/Foundation/Views/Printing/KRPrintingView.h"
#include "app/Foundation/Views/Printing/MBPrintPanelAccessoryController.h"
#include "app/Windows/GraphFloaters/KRGraphAreaFloaters.h"
#include "platform/Files/SpecialFile.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "app/Programs/Desktop/KRDesktopPresenter.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/UI/PrintOperation.h"
#include "platform/UI/View.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& path) { return "\u201C" + fs::path(path).filename().string() + "\u201D"; }

// Why the file cannot be read, or nothing when it can.
std::optional<std::string> unreadable(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return std::string("It is a folder.");
    // Opened to be tried, a pipe nobody writes to would hold the program up for good.
    if (platform::isSpecialFile(path)) return std::string("It is not a regular file (a pipe, a socket or a device).");
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string(std::strerror(errno));
    return std::nullopt;
}

// The lines of an alert: each once, in the order they came.
std::string joined(const std::vector<std::string>& lines) {
    std::vector<std::string> once;
    for (const std::string& line : lines)
        if (std::find(once.begin(), once.end(), line) == once.end()) once.push_back(line);
    std::string detail;
    for (const std::string& line : once) detail += (detail.empty() ? "" : "\n") + line;
    return detail;
}

// What comes after a message's last ": " (the reason a file was refused for).
std::string_view reasonOf(std::string_view message) {
    const size_t at = message.rfind(": ");
    return at == std::string_view::npos ? message : message.substr(at + 2);
}

}  // namespace

std::vector<std::string> KRDesktopServices::reportsWhile(const std::function<void()>& work) {
    std::vector<std::string> reported;
    VQMessageCenter::setEcho([&reported](const VQPostedMessage& message) {
        std::string line = message.text;
        if (message.details && !message.details->empty()) {
            std::string details = *message.details;
            while (!details.empty() && details.back() == '\n') details.pop_back();
            line += "\n" + details;
        }
        reported.push_back(std::move(line));
    });
    try {
        work();
    } catch (...) {
        VQMessageCenter::setEcho(nullptr);
        throw;
    }
    VQMessageCenter::setEcho(nullptr);
    return reported;
}

void KRDesktopServices::chooseReporting(platform::Window* window, const std::string& file,
                                        const std::function<void()>& take) {
    performReporting(window, quoted(file) + " was not read whole.", take);
}

void KRDesktopServices::performReporting(platform::Window* window, const std::string& heading,
                                         const std::function<void()>& work) {
    const std::vector<std::string> reported = reportsWhile(work);
    if (!reported.empty()) KRDesktopPresenter::alertOnScreen(window, heading, joined(reported));
}

DataDocument* KRDesktopServices::documentWindowOf(AmbrelDocument* document) {
    return document ? dynamic_cast<DataDocument*>(document->windowModel()) : nullptr;
}

// ---- printing ------------------------------------------------------------------------------------

void KRDesktopServices::printCurrentGraph(AmbrelDocument& document, platform::Window* window) {
    auto* graph = dynamic_cast<KRDrawingViewDelegate*>(document.currentGraph());
    platform::ScreenPresenter* screen = KRDesktopPresenter::screenPresenter();
    if (!graph || !screen) return platform::Application::beep();
    std::shared_ptr<KRPrintingView> view = KRPrintingView::forGraph(graph, document.printedGraphSize());
    // The graph's page is drawn on its own and placed on the paper the
    // dialog chooses: centred, at the dialog's scale, smaller where it does not fit.
    const platform::PrintInfo paper = document.printInfo();
    platform::PrintInfo info = KRPrintingView::printInfoWithoutMargins(paper);
    info.paperWidth = view->frame().width;
    info.paperHeight = view->frame().height;
    platform::PrintJob job;
    job.title = document.fileName().empty() ? document.displayName() : fs::path(document.fileName()).stem().string();
    job.pageWidth = paper.paperWidth;
    job.pageHeight = paper.paperHeight;
    job.contentWidth = info.paperWidth;
    job.contentHeight = info.paperHeight;
    job.pages = platform::PrintOperation::pageCount(*view, info);
    job.drawPage = [&view, &info](platform::GraphicsContext& context, int page) {
        platform::PrintOperation::drawViewPage(context, *view, info, page);
    };
    // The crop marks are the dialog's option, remembered for the next print.
    MBPrintPanelAccessoryController accessory;
    accessory.setRepresentedObject(&info);
    for (const MBPrintPanelAccessoryController::SummaryItem& item : accessory.localizedSummaryItems())
        job.options.push_back({item.name, accessory.printCropMarks(),
                               [&accessory](bool on) { accessory.setPrintCropMarks(on); }});
    bool cancelled = false;
    std::string error;
    if (!screen->runPrintOperation(window, job, &cancelled, &error))
        KRDesktopPresenter::alertOnScreen(window, "The graph was not printed.", error);
}

// ---- drops -----------------------------------------------------------------------------------------

void KRDesktopServices::dropCheckedFiles(platform::Window& window, const std::vector<std::string>& files,
                                         const std::function<bool()>& drop) {
    for (const std::string& file : files)
        if (std::optional<std::string> why = unreadable(file))
            return KRDesktopPresenter::alertOnScreen(&window, quoted(file) + " could not be read.", *why);
    // What the views report while they take the files is the user's to see.
    bool taken = false;
    const std::vector<std::string> reported = reportsWhile([&] { taken = drop(); });
    const std::string detail = joined(reported);
    if (!reported.empty())
        KRDesktopPresenter::alertOnScreen(&window, "The dropped files were not read whole.", detail);
    else if (!taken)
        KRDesktopPresenter::alertOnScreen(&window, "Nothing here takes the dropped files.",
                                          "Drop data files onto the table.");
}

// ---- opening ----------------------------------------------------------------------------------------

bool KRDesktopServices::openReporting(platform::Window* window, const std::string& file,
                                      const std::function<bool(std::string*)>& open) {
    // A document or a ticket read otherwise than it was saved makes other
    // graphs than the saved ones, and a data file's import says what it
    // could not read: all of it is the user's to see.
    std::string error;
    bool opened = false;
    const std::vector<std::string> reported = reportsWhile([&] { opened = open(&error); });
    // A reader that reports its failure and answers it too is said once.
    std::vector<std::string> lines;
    if (!error.empty()) lines.push_back(error);
    for (const std::string& line : reported)
        if (opened || error.empty() || reasonOf(line) != reasonOf(error)) lines.push_back(line);
    const std::string detail = joined(lines);
    if (!opened) KRDesktopPresenter::alertOnScreen(window, quoted(file) + " could not be opened.", detail);
    else if (!detail.empty())
        KRDesktopPresenter::alertOnScreen(window, quoted(file) + " was not opened whole.", detail);
    return opened;
}

// ---- the display going away ---------------------------------------------------------------------------

void KRDesktopServices::keepDocumentsOfLostDisplay(VQAmbrelApp& app) {
    VQMessageCenter::setEcho([](const VQPostedMessage& message) { std::cerr << "ambrel: " << message.text << "\n"; });
    app.setUnsavedReview(&VQAmbrelApp::keepUnsavedChanges);
    if (!app.applicationShouldTerminate()) std::cerr << "ambrel: not every unsaved document could be kept.\n";
    VQMessageCenter::setEcho(nullptr);
}

// ---- the hover readout ------------------------------------------------------------------------------

bool KRDesktopServices::followHover(platform::View& area, KRDrawingView& drawing, AmbrelDocument& document,
                                    const platform::Event* moved) {
    DataDocument* shown = KRDesktopServices::documentWindowOf(&document);
    if (!shown) return false;
    const auto state = [shown] {
        KRHoverWindow* hover = shown->hoverWindow();
        return std::pair<const void*, int>(hover, hover ? hover->displayRequests() : 0);
    };
    const auto before = state();
    if (!moved) {
        shown->mouseExited();
        return state() != before;
    }
    if (!area.window()) return false;
    // The window stands for the screen of the hover window: the bubble lands
    // in the window's coordinates and the area draws it over the graph,
    // rather than a panel over the desktop (so does the loupe). The presenter
    // keeps the pointer's place on the models' screen.
    KRGraphAreaFloaters::placeOnScreen(area, drawing);
    if (!shown->hoverWindow()) shown->mouseEntered(true);
    shown->mouseMoved(*moved);
    drawing.mouseMoved(*moved);
    return state() != before;
}

bool KRDesktopServices::refreshHover(AmbrelDocument& document) {
    DataDocument* shown = KRDesktopServices::documentWindowOf(&document);
    KRHoverWindow* hover = shown ? shown->hoverWindow() : nullptr;
    if (!hover) return false;
    const auto [x, y] = platform::Application::mouseLocation();
    hover->recreateGraphic({x, y});
    return true;
}

void KRDesktopServices::drawHoverBubble(platform::GraphicsContext& context, platform::View& area,
                                        AmbrelDocument& document) {
    DataDocument* shown = KRDesktopServices::documentWindowOf(&document);
    KRHoverWindow* hover = shown ? shown->hoverWindow() : nullptr;
    if (!hover || !hover->cachedDrawContent()) return;
    const platform::GraphicsPoint origin = area.convertPointToView({0, 0}, nullptr);
    context.saveGState();
    context.translateCTM(-origin.x, -origin.y);
    hover->drawIntoContentWindow(context);
    context.restoreGState();
}
