#pragma once
// The models of the user interface shown on a display through GTK 4: this
// module is the only code that knows GTK. Each model window brought to the
// front becomes a GTK window whose content view hierarchy is drawn through
// the project's graphics context at the display's scale, into a kept image
// of the window where only the rectangles the views asked for are drawn
// again. The display's input reaches the models as their own events through
// Window::sendEvent (see ScreenEvents.h), and the application's menu bar is
// built from the menu models, enabled as the program's validation says.
//
// GLib's main context is waited on in the main run loop's poll (see
// GLibPollSource.h), so posted calls, timers and descriptor watches keep
// running while windows are up, and a modal alert or file chooser runs the
// run loop nested. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class GraphicsContext;
class Menu;
class MenuItem;
class Window;

// What a print operation prints: pages of one size in points, each drawn
// (y up, from the page's lower-left corner) when the printer wants it.
struct PrintJob {
    std::string title;
    double pageWidth = 612, pageHeight = 792;
    // The size of what drawPage draws, when it is not the whole page (0: the
    // page): it is placed on the paper chosen centred, at the dialog's
    // scale, and made smaller to fit the paper when it does not.
    double contentWidth = 0, contentHeight = 0;
    int pages = 1;
    // Page from 0.
    std::function<void(GraphicsContext& context, int page)> drawPage;
    // Check boxes of the job's own on a tab of the print dialog: each shows
    // `on`, and the dialog's choice reaches `set` before any page is drawn.
    struct Option {
        std::string title;
        bool on = false;
        std::function<void(bool on)> set;
    };
    std::vector<Option> options;
    std::string optionsTab = "Graph";
};

class ScreenPresenter {
public:
    // What the program decides for the presenter.
    struct Handlers {
        // A menu item was chosen (by the menu bar or its key equivalent).
        std::function<void(MenuItem& item)> performMenuItem;
        // Whether the item can be chosen now (it may retitle or check it).
        std::function<bool(MenuItem& item)> validateMenuItem;
        // The user became active in the window.
        std::function<void(Window& window)> windowBecameKey;
        // The user asked to close the window (its close box); by default it closes.
        std::function<void(Window& window)> windowShouldClose;
        // The window's content took a new size (the content view has it already).
        std::function<void(Window& window)> windowDidResize;
        // Files another program dropped at a point of the window: the
        // program may look at them first; `drop` hands them to the view
        // under the point that takes file names (false: none took them).
        // Without the handler the views get them as they are.
        std::function<void(Window& window, const std::vector<std::string>& files,
                           const std::function<bool()>& drop)>
            filesDropped;
        // Escape in a window covering the screen: the program leaves full
        // screen (by default the window alone does).
        std::function<void(Window& window)> windowShouldExitFullScreen;
        // The display went away: what is unsaved is kept now; the process
        // ends when the handler returns (no window can be shown any more).
        std::function<void()> displayLost;
        // Whether the folder is one document (a package of files): an open
        // panel answers such a folder as the file chosen, where the desktop's
        // chooser would go into it.
        std::function<bool(const std::string& folder)> isDocumentFolder;
    };

    // Opens the display the environment names; false, with the reason in
    // *reason, when there is none or it cannot be opened.
    static bool openDisplay(std::string* reason);
    // The presenter of the process once started (after openDisplay), none before.
    static ScreenPresenter* shared();
    // Starts presenting the models on the display opened: the models'
    // presenter, the main run loop's poll source. Once.
    static ScreenPresenter& start(Handlers handlers);
    // Stops presenting: every window taken off the display.
    static void stop();

    ScreenPresenter(const ScreenPresenter&) = delete;
    ScreenPresenter& operator=(const ScreenPresenter&) = delete;
    virtual ~ScreenPresenter() = default;

    // The menu bar every window shows, built from the menu's items (each a
    // submenu of the bar); built again after setMainMenu or menusChanged().
    virtual void setMainMenu(std::shared_ptr<Menu> menu) = 0;
    // The menu items' enabling and titles asked again.
    virtual void validateMenus() = 0;
    // The windows on the display.
    virtual std::size_t windowCount() const = 0;
    // Device pixels per point of the window's display (1 for a window not shown).
    virtual double backingScaleFactor(const Window& window) const = 0;

    // A modal alert over the window (none: alone): the message, the
    // informative text and the buttons (the first the default). Answers the
    // index of the button chosen, -1 when the alert was closed otherwise.
    virtual int runAlert(Window* parent, const std::string& message, const std::string& information,
                         const std::vector<std::string>& buttons) = 0;
    // Modal file choosers over the window: the file chosen, none when cancelled.
    // `types` are endings without the dot, empty for every file.
    virtual std::optional<std::string> runOpenPanel(Window* parent, const std::string& title,
                                                    const std::vector<std::string>& types) = 0;
    virtual std::optional<std::string> runSavePanel(Window* parent, const std::string& title,
                                                    const std::string& proposedName) = 0;
    // A save chooser with controls of its own: the file types (choosing one
    // gives the typed name the type's ending), pop-ups and check boxes. The
    // chosen type and options are written back when a file is chosen.
    struct SaveAccessory {
        struct FileType {
            std::string name, ending;
        };
        // A pop-up of its options; without options a check box (chosen 0 or 1).
        struct Choice {
            std::string label;
            std::vector<std::string> options;
            int chosen = 0;
        };
        std::vector<FileType> types;
        int type = 0;
        std::vector<Choice> choices;
    };
    virtual std::optional<std::string> runSavePanel(Window* parent, const std::string& title,
                                                    const std::string& proposedName, SaveAccessory& accessory) = 0;
    // The desktop's chooser of a folder (a package of files kept as one
    // document): the folder chosen, none when cancelled.
    virtual std::optional<std::string> runOpenFolderPanel(Window* parent, const std::string& title) = 0;
    // The desktop's print dialog over the window (its printers, printing to
    // a PDF file, page set-up), then the job's pages printed. False, with
    // the reason in *error, when printing failed; true when printed or
    // cancelled (*cancelled says which).
    virtual bool runPrintOperation(Window* parent, const PrintJob& job, bool* cancelled, std::string* error) = 0;

protected:
    ScreenPresenter() = default;
};

}  // namespace platform
