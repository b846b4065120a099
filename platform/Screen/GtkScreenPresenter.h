#pragma once
// The presenter over GTK 4 (ScreenPresenter.h says what it shows), and the
// models' Presenter it registers: it keeps one ScreenWindow per model window
// on the display, the menu bar's model, actions and shortcuts, and the
// events of a press that a view's tracking loop takes. Main thread only.
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Screen/GLibPollSource.h"
#include "platform/Screen/ScreenClipboard.h"
#include "platform/Screen/ScreenEvents.h"
#include "platform/Screen/ScreenPressFiber.h"
#include "platform/Screen/ScreenPresenter.h"
#include "platform/UI/Presenter.h"

typedef struct _GMenu GMenu;
typedef struct _GSimpleActionGroup GSimpleActionGroup;
typedef struct _GSimpleAction GSimpleAction;
typedef struct _GListStore GListStore;
typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEvent GdkEvent;
typedef struct _GDBusConnection GDBusConnection;

namespace platform {

class ColorWell;
class FontPanel;
class Pasteboard;
class PopUpButton;
class ScreenMenuBarModel;
class ScreenMenuPreview;
class ScreenPopovers;
class ScreenWindow;
class View;
struct ControlPress;
struct ForeignDrop;
struct ForeignOffer;
struct WindowPoint;

class GtkScreenPresenter final : public ScreenPresenter, public Presenter {
public:
    explicit GtkScreenPresenter(Handlers handlers);
    ~GtkScreenPresenter() override;

    // ---- ScreenPresenter ----
    void setMainMenu(std::shared_ptr<Menu> menu) override;
    void validateMenus() override;
    std::size_t windowCount() const override;
    double backingScaleFactor(const Window& window) const override;
    int runAlert(Window* parent, const std::string& message, const std::string& information,
                 const std::vector<std::string>& buttons) override;
    std::optional<std::string> runOpenFolderPanel(Window* parent, const std::string& title) override;
    std::optional<std::string> runOpenPanel(Window* parent, const std::string& title,
                                            const std::vector<std::string>& types) override;
    std::optional<std::string> runSavePanel(Window* parent, const std::string& title,
                                            const std::string& proposedName) override;
    std::optional<std::string> runSavePanel(Window* parent, const std::string& title, const std::string& proposedName,
                                            SaveAccessory& accessory) override;
    bool runPrintOperation(Window* parent, const PrintJob& job, bool* cancelled, std::string* error) override;

    // ---- Presenter ----
    void windowOrderedFront(Window& window) override;
    void windowClosed(Window& window) override;
    void windowTitleChanged(Window& window) override;
    void windowAlphaChanged(Window& window) override;
    void windowOrderedOut(Window& window) override;
    void windowFullScreenChanged(Window& window) override;
    bool runFontPanel(FontPanel& panel) override;
    bool runColorPanel(ColorWell& well, const Window* over) override;
    void popoverShown(Popover& popover) override;
    void popoverClosed(Popover& popover) override;
    void menuPreviewChanged(MenuPreview& preview) override;
    void viewFrameChanged(View& view) override;
    void viewHiddenChanged(View& view) override;
    void windowFocusChanged(Window& window) override;
    void viewSubviewsChanged(View& view) override;
    void viewNeedsDisplay(View& view, const GraphicsRect& rect) override;
    void viewNeedsBackgroundDisplay(View& view, const GraphicsRect& rect) override;
    void menusChanged() override;
    bool popUpContextMenu(const std::shared_ptr<Menu>& menu, const View* view,
                          std::optional<GraphicsPoint> locationInWindow) override;
    bool popUpMenuBeside(const std::shared_ptr<Menu>& menu, const View& view, const GraphicsRect& inWindow) override;

    // The model window's window on the display, none while it is not shown.
    ScreenWindow* windowOf(const Window& window) const;

    // ---- from the windows ----
    // An event of the window's canvas at a point of its content (y down).
    bool deliver(ScreenWindow& window, GdkEvent* event, GraphicsPoint inContent, double contentHeight);
    // A control's widget worked by the user: the work (the model's own
    // click) run as a press on the canvas runs a control it works itself.
    void workControl(ScreenWindow& window, const std::function<void()>& work);
    void closeRequested(ScreenWindow& window);
    // The pointer left the window's canvas.
    void pointerLeft(ScreenWindow& window);
    void resized(ScreenWindow& window);
    void becameActive(ScreenWindow& window);
    // The window's keyboard focus moved (into a menu's row, say).
    void focusMoved(GtkWidget* focus);
    // Whether events wait for a tracking loop that has not taken them yet.
    bool trackedEventsWait() const { return tracking_ > 0 && !tracked_.empty(); }
    // Whether a press's tracking loop waits on its own stack for its next event.
    bool pressWaits() const { return press_.waiting(); }
    // Whether a press is under way (its tracking loop follows the pointer).
    bool pressTracked() const { return tracking_ > 0; }
    // The next event of the press under way, for a view's tracking loop.
    bool nextTrackedEvent(std::chrono::steady_clock::duration timeout, std::optional<Event>& event) override;
    // Runs the main run loop until `done` or the window it waits on goes.
    void runModal(const bool& done);
    // Presents a dialog and runs the loop until it answers (its frame log
    // opening named `title`): its response; the caller destroys it.
    int runDialog(GtkWidget* dialog, const std::string& title);
    // Shows the pop-up button's list over it (a rectangle of the window, y
    // upward), its groups' members below their titles (MenuRows.h), until
    // the user picks a row or leaves; the row, or none.
    std::shared_ptr<MenuItem> runPopUpMenu(ScreenWindow& window, PopUpButton& button, const GraphicsRect& inWindow);
    // GTK's colour chooser over the window, starting from the well's colour;
    // a colour chosen goes to the well as the user's pick.
    void runColorChooser(ScreenWindow& window, ColorWell& well);
    // What another program dropped onto the window at a point of its canvas
    // (y down), to the view under it that takes it: files through the
    // handler's check, pictures, PDF and text as the pasteboard's own types.
    void dropFromOtherProgram(const std::weak_ptr<Window>& window, const ForeignDrop& drop, GraphicsPoint inCanvas);
    // Such a drag moving over the window (none: it left): the view under
    // it that takes what it offers hears it enter, move and leave.
    void dragOverFromOtherProgram(const std::weak_ptr<Window>& window, const std::optional<ForeignOffer>& offer,
                                  GraphicsPoint inCanvas);
    // A view's drag carried to other programs: the pasteboard's types they
    // read, copied now, under the pointer that holds the press. False when
    // the pasteboard holds none of them or no drag could begin.
    bool dragToOtherPrograms(View& view, const Pasteboard& pasteboard);
    // The program's window on the display under a point of another window
    // (y up), and the point in it; none over no other window of the program.
    std::optional<WindowPoint> windowOnScreenAt(const Window& from, GraphicsPoint inFrom) const;

    // The display's area (y down) of the screen of that number (the models'
    // Screen::number), none when there is no such monitor.
    static std::optional<GraphicsRect> monitorArea(int64_t screenNumber);

private:
    ScreenWindow* windowOfView(const View& view) const;
    void forgetGoneWindows();
    void buildMenu(GMenu* into, Menu& menu);
    // The item chosen with those keys held (by the event that chose it).
    void chooseAction(int index, KeyModifiers held);
    const char* textActionOf(const MenuItem& item) const;
    bool editTextBeforeMenus(const MenuItem& item);
    // The window a modal panel opened over is parented to (PanelKeys.h):
    // none named, the window with the keys's; the first window at the last.
    GtkWidget* parentWidget(Window* parent) const;
    // What a modal panel's opening knew of the keys: the window it is
    // parented to and the window that had them; the keys go back after it.
    struct PanelKeysAt {
        std::shared_ptr<Window> owner, hadKeys;
    };
    PanelKeysAt panelKeysAt(Window* parent) const;
    void keysBackAfter(const PanelKeysAt& at);
    std::shared_ptr<Window> windowWithKeys() const;
    // The items in a menu over the canvas, pointing at a rectangle of it (y
    // down), until one is picked (its index) or the menu is left (-1); beside
    // the rectangle inside the window (MenuPlacement) when said.
    int runMenuPopover(ScreenWindow& window, const std::vector<std::shared_ptr<MenuItem>>& items, int selected,
                       const GraphicsRect& inCanvas, bool besideInWindow = false);
    // A context menu of the view pointing at a rectangle of its window (y up).
    bool runContextMenu(const std::shared_ptr<Menu>& menu, const View* view, const GraphicsRect& inWindow,
                        bool besideInWindow);
    void watchDisplay();
    // The wheel to the views under the pointer (a scroll view, or a view
    // that takes it and the scrolls after it), and what such a gesture hears.
    void deliverWheel(ScreenWindow& window, View& content, const Event& event);
    static bool takenByWheelGesture(EventType type);
    // The press's work (a view's tracking loop may run in it) on the press's
    // own stack; once it has ended, the window's cursor (after a press),
    // field and the menus follow.
    void trackPress(std::function<void()> work, const std::shared_ptr<Window>& model, bool pressed);
    // The press waiting for its next event runs on (an event came, or its wait ran out).
    void resumePress();
    void switchToPress(const std::function<void()>& go);
    // A tracking loop's wait of at most `timeout` for the press's next event.
    void waitForTrackedEvent(std::chrono::steady_clock::duration timeout);
    // The models' screens kept as the display's monitors (GtkScreenPresenter+Screens.cpp).
    void watchScreens();
    void stopWatchingScreens();
    void noteScreens();
    // The pointer's place on the models' screens, read from the display
    // (a menu of the menu bar is chosen outside every model window).
    void notePointerOnScreen();
    // Escape in a window covering the screen: the program leaves full screen.
    bool leaveFullScreenByEscape(Window& window, const Event& event);
    // What a press on a control of the window runs (a pop-up's menu, a field's editor, the colour chooser).
    ControlPress controlPress(ScreenWindow& window);
    // Space on the button, pop-up button or colour well that has the keys works it: true when it did.
    bool workFocusedControl(ScreenWindow& window, Window& model, const Event& key);
    // Alt and a menu's mnemonic in a window with the menu bar: the bar's (it opens the menu).
    bool opensMenuByMnemonic(const ScreenWindow& window, GdkEvent* event) const;
    // The titles of the items the validation changed, shown in the menus.
    void retitleMenuItems();
    // The action's check mark shown as the item's state says.
    void checkMenuItem(GSimpleAction* action, bool checked);
    // The models' appearance kept as the desktop's (GtkScreenPresenter+Look.cpp).
    void followDesktopLook();
    void stopFollowingDesktopLook();
    void readDesktopLook();
    void desktopLookChanged();

    Handlers handlers_;
    GLibPollSource pollSource_;
    // Before the windows: their watches of presses go with them first.
    std::unique_ptr<ScreenPopovers> popovers_;
    std::unique_ptr<ScreenMenuPreview> menuPreview_;
    std::map<const Window*, std::unique_ptr<ScreenWindow>> windows_;
    // The window that became the active one last (a modal panel's owner when none is named).
    std::weak_ptr<Window> lastWithKeys_;
    std::shared_ptr<Menu> mainMenu_;
    std::unique_ptr<ScreenMenuBarModel> menuBar_;
    // The same titles over empty menus: what a window's bar shows until its
    // first frame is painted, so that the menus' widgets (every menu's rows,
    // made with its title) are made after the window's first picture.
    std::unique_ptr<ScreenMenuBarModel> menuTitles_;
    // The menu bar's mnemonics: Alt and one of them opens its menu.
    std::string menuBarLetters_;
    GSimpleActionGroup* actions_ = nullptr;
    GListStore* shortcuts_ = nullptr;
    // The items behind the actions "app.item<index>", and where each is
    // in the menus (its section, its place there, the title it shows).
    std::vector<std::shared_ptr<MenuItem>> items_;
    struct ShownItem {
        GMenu* section = nullptr;  // held
        int position = 0;
        std::string title;
        std::string siblingLetters;  // the mnemonics of the other entries of its menu
    };
    std::vector<ShownItem> shownItems_;
    bool rebuildPending_ = false;
    ClickCounter clicks_;
    ScreenClipboard clipboard_;
    // While a press is delivered its tracking loop takes the events that follow.
    int tracking_ = 0;
    std::deque<Event> tracked_;
    ScreenPressFiber press_;
    std::function<void()> pressEnded_;  // what follows the press on its stack
    int pressDepth_ = 0;                // GLib's dispatch depth where the press was last switched to
    char pressWait_ = 0;                // the token of the wait's deferred call
    bool buttonDown_ = false;
    GraphicsPoint lastLocation_;
    // A view follows a wheel gesture: it ends once the wheel has rested this long.
    static constexpr std::chrono::milliseconds kWheelGestureRest{400};
    bool wheeling_ = false;
    std::chrono::steady_clock::time_point lastWheelEvent_;
    unsigned long monitorsWatch_ = 0;  // the monitor list's change signal
    // The session bus the settings portal's colour scheme comes over, and its subscription.
    GDBusConnection* portal_ = nullptr;
    unsigned portalSignal_ = 0;
};

}  // namespace platform
