/*
 * Shows and closes the application's windows that are not document windows, and runs the file
 * chooser for sheets begun by the models. The about window, the JSON viewers, the search window
 * and the export sheet live in function statics, so showing and closing work on the same objects
 * from call to call. An export passes through three steps: the options sheet closes, a later turn
 * of the run loop has the document begin its save sheet, and runModelSheets shows that sheet as a
 * chooser and hands the answer back to the panel. Everything relies on the main run loop for its
 * timing.
 */
#include "app/Programs/Desktop/KRDesktopWindows.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>
#include <optional>

#include "app/Document/AmbrelDocument.h"
#include "app/Model/DataTable/Export/KRExportDataAccessory.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Document/Search/KRDocument_SearchAllFiles.h"
#include "app/Windows/DocumentSearch/KRDocumentSearchWindow.h"
#include "app/Windows/ExportSheet/KRExportDataSheet.h"
#include "app/Windows/JSONViewer/KRJSONViewerWindow.h"
#include "app/Programs/Desktop/KRDesktopServices.h"
#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Windows/Application/VQOnlineHelpWindow.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/RunLoop/RunLoop.h"
#include "app/Programs/Desktop/KRDesktopPresenter.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Button.h"
#include "platform/UI/OpenPanel.h"
#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"
#include "app/Foundation/Utilities/Movies/KRMovieFramesController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/SavePanel.h"
#include "platform/UI/View.h"
#include "shared/Support/Misc/VQHelpSite.h"

namespace {

// The window's size at a text scale of 1 or less; makeAboutWindow adds height for larger text.
constexpr double kAboutWidth = 360, kAboutHeight = 190;

// The about window's face: the application's name large, its version and
// build below it, centred on a light card.
class AboutView : public platform::View {
public:
    AboutView(std::string name, std::string built) : name_(std::move(name)), built_(std::move(built)) {}

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) override {
        context.setFillColor(platform::Appearance::color(platform::InterfaceColor::ControlBackground));
        context.fillRect({12, 52, width() - 24, height() - 64});
        // The lines as far below the card's top as the desktop's font is
        // large, all of them smaller where the card is too low for it.
        const double scale = std::min(platform::Appearance::textScale(), (height() - 67) / 100);
        // The share of its full size each line keeps: 1 unless the height caps the scale. At
        // height 190 the cap is (190 - 67) / 100 = 1.23, so a text scale of 1 gives baselines at
        // 128, 98 and 78. Even at the cap the lowest baseline stays at 55, just above the card's
        // bottom edge at 52.
        const double size = scale / platform::Appearance::textScale();
        const double top = height() - 12;
        line(context, name_, 22 * size, true, top - 50 * scale);
        line(context, built_, 11 * size, false, top - 80 * scale);
        line(context, kTagline, 11 * size, false, top - 100 * scale);
    }

private:
    static inline const std::string kTagline = "Graphs and data analysis";

    void line(platform::GraphicsContext& context, const std::string& text, double size, bool bold, double baseline) {
        // The desktop's interface font, no wider than the card.
        platform::GraphicsFont::Ptr font = platform::Appearance::interfaceFontFitting(text, size, width() - 40, 0);
        // Made bold before the null check and the measuring below, so a failed conversion draws
        // nothing and the centring uses the width of the font really drawn.
        if (font && bold) font = font->convertTraits(true, false);
        if (!font || text.empty()) return;
        const double advance = platform::GraphicsContext::measureText(text, *font).width;
        context.setFillColor(platform::Appearance::color(bold ? platform::InterfaceColor::Text
                                                              : platform::InterfaceColor::SecondaryText));
        context.showText(text, *font, {(width() - advance) / 2, baseline});
    }

    std::string name_, built_;
};

// Closes the window its button sits in.
class CloseTarget : public platform::ControlTarget {
public:
    // The window is found from the button at the click, so one target serves whichever about
    // window is current. The shared pointer keeps the window alive until close returns.
    void performAction(const std::string&, platform::ActionSender& sender) override {
        if (auto* button = dynamic_cast<platform::Button*>(&sender))
            if (std::shared_ptr<platform::Window> window = button->window()) window->close();
    }
};

// The closer sits beside the window in the static that about() returns, so the address given to
// the button stays valid when the window is made again.
struct AboutWindow {
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::Button> ok;
    CloseTarget closer;
};

AboutWindow& about() {
    static AboutWindow shown;
    return shown;
}

std::shared_ptr<platform::Window> makeAboutWindow(VQAmbrelApp& app) {
    auto window = std::make_shared<platform::Window>();
    window->setTitle(app.aboutWindow().title());
    // Taller for a larger desktop font: the card's lines keep their size.
    const double taller = 110 * std::max(0.0, platform::Appearance::textScale() - 1);
    // A text scale of 1.5 adds 55, giving a height of 245; a scale below 1 adds nothing.
    window->setFrame({0, 0, kAboutWidth, kAboutHeight + taller});
    const std::string name = app.aboutWindow().text().empty() ? std::string("Ambrel") : app.aboutWindow().text();
    const std::string built =
        VQAmbrelApp::thisIsABetaVersion() ? "Pre-release of " + VQAmbrelApp::buildDate() : std::string("Release build");
    auto face = std::make_shared<AboutView>(name, built);
    window->setContentView(face);
    auto ok = std::make_shared<platform::Button>();
    ok->setTitle("OK");
    ok->setBordered(true);
    ok->setFrame({kAboutWidth - 92, 12, 80, 28});
    ok->setTarget(&about().closer);
    ok->setAction("closeAbout:");
    face->addSubview(ok);
    about().ok = ok;
    return window;
}

}  // namespace

void KRDesktopWindows::showAboutWindowOnScreen(VQAmbrelApp& app) {
    AboutWindow& shown = about();
    // A closed window is replaced by a new one, which also picks up the text scale of the moment.
    if (!shown.window || shown.window->isClosed()) shown.window = makeAboutWindow(app);
    app.aboutWindow().makeKeyAndOrderFront();
    shown.window->orderFront();
}

void KRDesktopWindows::showHelpWindowOnScreen(VQAmbrelApp& app) {
    VQOnlineHelpWindow& help = app.onlineHelpWindow();
    help.showWindow();
    // The first page is loaded only when no page is presented yet, so coming back to the help
    // keeps the reader's place.
    if (!help.presentURL()) help.loadAddress(VQHelpSite::homeAddress());
}

namespace {

// Holds one sheet at most. It stays here after its window closes, until the next export replaces
// it or closeApplicationWindows drops it, so users must check isClosed as well as null.
std::unique_ptr<KRExportDataSheet>& exportDataSheet() {
    static std::unique_ptr<KRExportDataSheet> sheet;
    return sheet;
}

// Compares addresses and never looks into the document asked about, so it can be called with a
// pointer whose document is already gone.
bool stillOpen(const AmbrelDocument* document) {
    for (AmbrelDocument* open : MBDocumentController::sharedDocumentController().documents())
        if (open == document) return true;
    return false;
}

// The name the save chooser gives back, ending in the one type the sheet
// allows (the chooser knows no types; a name without it gets it, as the
// sheet forbids others).
std::string withAllowedEnding(std::string path, const std::vector<std::string>& types) {
    // With no type, or several, there is no single ending to add and the name is left alone.
    if (types.size() != 1) return path;
    // Only the last ending counts, and its case is ignored. For the type csv, "Data.CSV" stays as
    // it is, "report.txt" becomes "report.txt.csv" and "v1.2" becomes "v1.2.csv".
    std::string ending = std::filesystem::path(path).extension().string();
    for (char& c : ending) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ending != "." + types.front()) path += "." + types.front();
    return path;
}

}  // namespace

namespace {

// The JSON windows open now; a closed one is let go when the next opens.
std::vector<std::shared_ptr<KRJSONViewerWindow>>& jsonWindows() {
    static std::vector<std::shared_ptr<KRJSONViewerWindow>> windows;
    return windows;
}

// A timer of 0 means none is scheduled.
struct SearchWindowShown {
    std::unique_ptr<KRDocumentSearchWindow> window;
    platform::RunLoop::Token timer = 0;
};

SearchWindowShown& searchWindow() {
    static SearchWindowShown shown;
    return shown;
}

// The timer is cancelled before the window goes, so it cannot fire for a window being let go. A
// second call finds no timer and no window and does nothing, which lets the timer, a new search
// and the final closing all use it.
void closeSearchWindow() {
    SearchWindowShown& shown = searchWindow();
    if (shown.timer) platform::RunLoop::main().cancel(shown.timer);
    shown.timer = 0;
    if (shown.window && !shown.window->window()->isClosed()) shown.window->window()->close();
    shown.window.reset();
}

}  // namespace

void KRDesktopWindows::showJSONViewerOnScreen(const std::string& path) {
    std::vector<std::shared_ptr<KRJSONViewerWindow>>& windows = jsonWindows();
    // Closed viewers are dropped before the new one is added, so the list does not grow with every
    // file looked at.
    std::erase_if(windows, [](const auto& shown) { return shown->window()->isClosed(); });
    windows.push_back(KRJSONViewerWindow::openFile(path));
    windows.back()->window()->orderFront();
}

void KRDesktopWindows::showDocumentSearchOnScreen() {
    SearchWindowShown& shown = searchWindow();
    if (shown.window && !shown.window->window()->isClosed()) return shown.window->window()->orderFront();
    // Clears the timer and the window left by a search closed less than a timer's turn ago, before
    // new ones take their place.
    closeSearchWindow();
    VQAmbrelApp::bringUpDocumentSearch();
    // Asked for only after the search has been brought up; if there is still none, no window is
    // made.
    std::shared_ptr<KRDocument_SearchAllFiles> search = KRDocument_SearchAllFiles::shared();
    if (!search) return;
    shown.window = std::make_unique<KRDocumentSearchWindow>(search);
    shown.window->window()->orderFront();
    // The index is made in the background: the window follows it while open.
    shown.timer = platform::RunLoop::main().scheduleTimer(std::chrono::milliseconds(200), [] {
        // Looks the window up afresh at each firing instead of capturing it, since it may have
        // been closed or replaced in between.
        SearchWindowShown& open = searchWindow();
        if (!open.window || open.window->window()->isClosed()) {
            // Let go on the next turn, not inside the timer's own call.
            platform::RunLoop::main().perform(closeSearchWindow);
            return;
        }
        open.window->follow();
    }, true);
}

void KRDesktopWindows::showExportDataSheetOnScreen(AmbrelDocument& document, const std::string& menuTitle) {
    DataDocument* shown = KRDesktopServices::documentWindowOf(&document);
    if (!shown) return;
    std::unique_ptr<KRExportDataSheet>& sheet = exportDataSheet();
    // One sheet at a time: an open one comes forward, and the document and title passed now are
    // not used.
    if (sheet && !sheet->window()->isClosed()) return sheet->window()->orderFront();
    sheet = std::make_unique<KRExportDataSheet>(
        document.exportDataAccessory(), KRExportDataSheet::scopeOfMenuTitle(menuTitle), [&document] {
            // After the event that closed the sheet: the chooser runs the loop nested, which lets
            // the sheet's window go.
            platform::RunLoop::main().perform([&document] {
                // The document may have been closed between the sheet's button and this turn, so
                // its address is checked before anything is asked of it.
                if (!stillOpen(&document)) return;
                // exportData comes first because runModelSheets shows only a sheet that has
                // already been begun.
                if (DataDocument* window = KRDesktopServices::documentWindowOf(&document)) window->exportData();
                KRDesktopWindows::runModelSheets();
            });
        });
    // A sheet of the document's window: above it, and the keys go back to it.
    sheet->window()->setParentWindow(shown->window());
    sheet->window()->orderFront();
}

namespace {
// Goes depth first, each view before its subviews. The order found becomes the order of the
// chooser's choices, by which the answers are matched to the pop-ups again.
void collectPopUps(platform::View& view, std::vector<platform::PopUpButton*>& found) {
    if (auto* popUp = dynamic_cast<platform::PopUpButton*>(&view)) found.push_back(popUp);
    for (const std::shared_ptr<platform::View>& sub : view.subviews())
        if (sub) collectPopUps(*sub, found);
}
}  // namespace

void KRDesktopWindows::runModelSheets() {
    platform::ScreenPresenter* screen = KRDesktopPresenter::screenPresenter();
    // The chooser runs the loop nested, so this can be called again while a panel is up; the flag
    // makes such a call return at once instead of opening a second chooser for the same sheet.
    static bool running = false;
    if (!screen || running) return;
    running = true;
    if (std::shared_ptr<platform::OpenPanel> panel = platform::OpenPanel::shownSheet()) {
        std::shared_ptr<platform::Window> parent = panel->sheetWindow();
        const std::string title = panel->prompt().empty() ? std::string("Open") : panel->prompt();
        // A panel that takes a folder and no file is the display's folder chooser.
        const bool folder = panel->canChooseDirectories() && !panel->canChooseFiles();
        // No path means the user cancelled, and the panel is told so as well: either answer must
        // reach it for the model's sheet to end.
        std::optional<std::string> path = folder ? screen->runOpenFolderPanel(parent.get(), title)
                                                 : screen->runOpenPanel(parent.get(), title, panel->allowedFileTypes());
        // What reading the chosen file reports (an import's cells not read, a refusal) is shown.
        if (path) KRDesktopServices::chooseReporting(parent.get(), *path, [&] { panel->userChooses({*path}); });
        else panel->userCancels();
    } else if (std::shared_ptr<platform::SavePanel> save = platform::SavePanel::shownSheet()) {
        std::shared_ptr<platform::Window> parent = save->sheetWindow();
        const std::vector<std::string>& types = save->allowedFileTypes();
        std::string proposed = save->nameFieldStringValue();
        // An empty proposal is left empty, as it would otherwise turn into a bare ending such as
        // ".csv". The chosen path goes through withAllowedEnding again below, since the user may
        // have typed another name.
        if (types.size() == 1 && !proposed.empty()) proposed = withAllowedEnding(proposed, types);
        // The panel's own pop-ups (the frames' rate) are choices of the desktop's chooser.
        std::vector<platform::PopUpButton*> popUps;
        if (platform::View* extra = save->accessoryView()) collectPopUps(*extra, popUps);
        std::optional<std::string> path;
        if (popUps.empty()) {
            path = screen->runSavePanel(parent.get(), "Save", proposed);
        } else {
            platform::ScreenPresenter::SaveAccessory accessory;
            for (platform::PopUpButton* popUp : popUps) {
                platform::ScreenPresenter::SaveAccessory::Choice choice;
                choice.label = popUp->accessibilityLabel();
                for (int i = 0; i < popUp->numberOfItems(); ++i) choice.options.push_back(popUp->itemAtIndex(i)->title());
                // A pop-up with nothing selected reports a negative index; the chooser then starts
                // at the first option.
                choice.chosen = std::max(0, popUp->indexOfSelectedItem());
                accessory.choices.push_back(std::move(choice));
            }
            path = screen->runSavePanel(parent.get(), "Save", proposed, accessory);
            // The choices go back to the pop-ups only when a file was chosen, and before the panel
            // hears of it, so the panel already holds them when it acts. Cancelling leaves the
            // pop-ups as they were.
            if (path)
                for (size_t i = 0; i < popUps.size(); ++i) popUps[i]->selectItemAtIndex(accessory.choices[i].chosen);
        }
        // The movie frames are written once the file is chosen: what is reported meanwhile is shown.
        if (path && types == std::vector<std::string>{KRMovieFramesController::kFileType})
            KRDesktopServices::performReporting(parent.get(), "Save Movie Frames",
                                                [&] { save->userChooses(withAllowedEnding(*path, types)); });
        else if (path) save->userChooses(withAllowedEnding(*path, types));
        else save->userCancels();
    }
    // Cleared only after the answer was handed over: a sheet begun by the model while it takes the
    // answer needs another call to be shown.
    running = false;
}

// The window is matched by address alone. The list holds shared pointers, so a window stays alive
// while it closes even if its owner lets go of it meanwhile.
bool KRDesktopWindows::closeApplicationWindow(const void* window) {
    std::vector<std::shared_ptr<platform::Window>> shown;
    if (about().window) shown.push_back(about().window);
    for (const auto& json : jsonWindows()) shown.push_back(json->window());
    if (searchWindow().window) shown.push_back(searchWindow().window->window());
    if (exportDataSheet()) shown.push_back(exportDataSheet()->window());
    // A document's movie windows close on their own (not while a movie is written).
    for (AmbrelDocument* document : MBDocumentController::sharedDocumentController().documents())
        for (const auto& movie : document->movieWindows())
            if (movie->window() && movie->window().get() == window) {
                // A movie window that refuses to close still counts as handled, so the caller does
                // not try to close it in another way.
                if (!movie->window()->isClosed() && movie->windowShouldClose()) movie->window()->close();
                return true;
            }
    // Windows closed earlier may still be listed, as their owners keep them until later; they are
    // passed over and give false.
    for (const std::shared_ptr<platform::Window>& open : shown)
        if (open.get() == window && !open->isClosed()) {
            open->close();
            return true;
        }
    return false;
}

// Each window is closed before its owner is dropped. The movie windows are left alone here, since
// they belong to their documents.
void KRDesktopWindows::closeApplicationWindows() {
    AboutWindow& shown = about();
    if (shown.window) shown.window->close();
    shown.window.reset();
    shown.ok.reset();
    for (const auto& json : jsonWindows()) json->window()->close();
    jsonWindows().clear();
    closeSearchWindow();
    if (std::unique_ptr<KRExportDataSheet>& sheet = exportDataSheet()) {
        sheet->window()->close();
        sheet.reset();
    }
}
