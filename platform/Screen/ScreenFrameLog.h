#pragma once
// A record of a window's frames for measuring them by hand: when the
// environment names a file in AMBREL_FRAME_LOG, every frame in which the
// window drew into its image appends one line there,
//   draw_us=<drawing the views into the image and making its texture> input_us=<input to frame, or -> rects=<n>
// where the input time runs from the earliest input event that asked for a
// redraw (an event followed by a redraw request before the next frame, or
// the one after it for an event that waits for a press's tracking loop
// running the run loop nested; a button's press or release on a widget of
// the window, a control over the canvas among them, counts as one) to
// the end of the frame clock's paint, the frame handed to the display; a
// redraw asked for after that frame, before any other input and within half
// a second of it, is timed from the same input (the input's result drawn in
// a later turn of the run loop). An event counts from the time the display
// stamped on it, not from when the window took it, so that one that waited
// in the queue behind another (a move behind a press) counts its wait; a
// motion that gathered earlier moves, from the first of them. A frame that
// shows only work finished in the background (a thumbnail's picture,
// ScreenWindow::invalidateInBackground) answers no input: it logs
// input_us=- and, after rects, after_input_us=<from the input last
// answered, within half a second>. A key
// pressed in the window always asks for a frame (a field over the canvas
// shows it); a frame without a drawing of the canvas logs draw_us=-.
// A window opening (one of ours or a GTK dialog such as the file chooser)
// logs its first painted frame once,
//   first_frame_us=<from the latest user action> at_us=<the wall clock then> opened=<title to the line's end>
// A control's widget over the canvas (ScreenControlWidgets.h) logs
//   widget=<its GTK type> id=<its number in the window> shown=<1 or 0> x=<left> y=<top> w=<width> h=<height> [label=<its accessibility label, blanks as _>] window=<the window's title then, blanks as _>
// in the canvas's pixels (y downward), each time it is shown at a new place
// or hidden, and a labelled control the canvas draws itself (a text field
// not being edited) logs the same fields after control=canvas;
// A menu's rows and the row of an open list given the keys log the lines
// of menuListed and menuRowFocused below;
// where the user action is the latest key or button press in any window of
// the program, or the latest menu item chosen (noteUserAction). Without the variable nothing is created or
// written. Main thread only.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/UI/Geometry.h"

typedef struct _GdkEvent GdkEvent;
typedef struct _GdkFrameClock GdkFrameClock;
typedef struct _GtkWidget GtkWidget;

namespace platform {

class ScreenFrameLog {
public:
    // The log the environment asks for, or none.
    static std::unique_ptr<ScreenFrameLog> fromEnvironment();
    explicit ScreenFrameLog(const std::string& path);
    ~ScreenFrameLog();
    ScreenFrameLog(const ScreenFrameLog&) = delete;
    ScreenFrameLog& operator=(const ScreenFrameLog&) = delete;

    // Follows one of the program's windows: every key and button press in
    // it noted as a user action (before the menus' keys take theirs, so
    // attached before them), its opening logged under the title, its frames
    // through its frame clock once it is realized, and every key typed into
    // it asking for a frame (a field over the canvas shows it). The log
    // outlives the window.
    void attach(GtkWidget* window, const std::string& title);
    // The window's title changed: its controls' lines name it so from now on.
    void windowTitled(const std::string& title);
    // The first painted frame of the window, once it is shown, logged under the title.
    static void watchOpening(GtkWidget* window, const std::string& title);
    // A key or button pressed in a window of the program, or a menu item chosen.
    static void noteUserAction();
    // The rows a menu shows, in order (its separators and hidden items left
    // out, a submenu by its title), so that a test finds an item by its
    // title:  menu=<the menu's title, blanks as _> rows=<the titles, each
    // followed by |> ; and the row of an open list that took the keys:
    //   menu_focus=<its title to the line's end>
    // Written only while the environment names the log.
    static void menuListed(const std::string& menu, const std::vector<std::string>& titles);
    static void menuRowFocused(const std::string& title);
    // Where a key with Ctrl went, step by step, so that a test finds the
    // handler that took it (or the one that left it):
    //   key=<the key, as "ctrl+z"> at=<the step> focus=<the focused widget's type, or none>
    // the steps: "window" (it arrived at a window of the program),
    // "shortcut" (a menu item's key chose the item), "text" (the menu item's
    // key left to the focused text), "text-undo" (a text view took it for
    // its own typing).
    static void keyRouted(const std::string& key, const char* step, GtkWidget* focus);

    // The window's surface is shown: its frame clock says when frames are done.
    void watch(GdkFrameClock* clock);
    // An input event arrived: `stamp` is the display's stamp on it (stampOf;
    // 0 when it has none, timed from now).
    void inputArrived(std::uint32_t stamp = 0);
    // The display's stamp on an event, in its milliseconds: the earliest of
    // the event's own and those of the moves it gathered.
    static std::uint32_t stampOf(GdkEvent* event);
    // The time on g_get_monotonic_time's clock (microseconds) of an event
    // the display stamped `stamp`, given that clock's time now. The display's
    // stamps (X's server time, Wayland's) count the same monotonic clock in
    // milliseconds, wrapping at 2^32: the middle of the stamp's millisecond,
    // or now when that is earlier. No stamp, or one that is not of the last
    // two seconds (a display with a clock of its own), gives now.
    static std::int64_t inputTime(std::int64_t now, std::uint32_t stamp);
    // The input that just arrived waits for a view's tracking loop running
    // the run loop nested, which takes it once the frame under way is
    // painted: it is still unclaimed after that frame.
    void inputHeld();
    // The input that just arrived was taken by a tracking loop that waits
    // for the next one without having asked for a redraw (a press before
    // the move that draws): it asked for nothing, and lapses now.
    void inputTaken();
    void redrawRequested();
    // A redraw that shows work finished in the background, no input's answer.
    void backgroundRedrawRequested();
    void drew(std::int64_t microseconds, int rects);
    void widgetPlaced(const char* kind, int id, bool shown, const GraphicsRect& inCanvas, const std::string& label = {});
    // A labelled control the canvas draws itself, logged the same way as
    // control=canvas id=... shown=... x=... y=... w=... h=... label=...
    void controlPlaced(int id, bool shown, const GraphicsRect& inCanvas, const std::string& label);
    // The end of a frame's paint (the frame clock's; tests call it).
    void framePainted();

private:

    std::FILE* file_ = nullptr;
    // " window=<title>", the end of the lines of the window's controls.
    std::string windowWords_;
    GdkFrameClock* clock_ = nullptr;
    static constexpr std::int64_t kUnclaimedLapse = 100000;  // microseconds
    std::int64_t unclaimedInput_ = 0;  // an event not yet followed by a redraw request
    bool inputHeld_ = false;           // that event waits for a tracking loop
    std::int64_t frameInput_ = 0;      // the earliest event the next frame answers
    static constexpr std::int64_t kResultLapse = 500000;  // microseconds
    std::int64_t answeredInput_ = 0;   // the event the last frame answered, no other since
    bool background_ = false;          // the next frame shows background work
    std::int64_t drawMicroseconds_ = -1;
    int rects_ = 0;
};

}  // namespace platform
