#pragma once
// The standard controls of one window that GTK shows with widgets of its
// own, laid in the window's overlay over the canvas: push buttons as
// GtkButton, check boxes as GtkCheckButton, radio buttons as a
// GtkCheckButton in a group (GTK's radio), colour wells as a GtkButton
// holding the model's colour (pressed while the well is the active one, the
// one the colour panel edits), pop-up buttons as GtkMenuButton
// with a list of the model's items (ScreenMenuRows.h), progress indicators
// as GtkProgressBar (over the bar the model draws itself), sliders as
// GtkScale, segmented controls as a linked row of GtkToggleButtons with the
// segments' titles, disclosure triangles as a flat button with the theme's
// arrow (right while closed, down while open), date pickers as a
// GtkMenuButton showing the date with a GtkCalendar in its popover
// (ScreenDatePicker.cpp), path controls as a row of their
// components (ScreenPathControl.cpp), token fields as a one-line text view
// with their tokens drawn as pills (ScreenTokenField.h), text views as a
// GtkTextView of several lines (ScreenTextView.cpp), tab views that show
// their tabs as a strip of toggle buttons (ScreenTabView.cpp),
// and the buttons whose
// picture the desktop's icon theme has (help, hide, exclude, plus, minus,
// play, pause) as a button with that icon (pressed while a hide or exclude
// button is on). The models stay the truth: each pass of follow() shows
// every such control of the window's views at its place (its bounds in the
// window, at the display's scale) with the model's title, state, value and
// enabled state, and hides the widget of a hidden one; a widget is made when
// its control appears in the views and goes with it. A user's work on a
// widget is worked as a press on the canvas works the control: the model's
// own click(), the item chosen from the list or the segment clicked through
// userSelects(), the knob dragged through userSets(), a day picked in the
// calendar through the date picker's pick(), a well pressed
// (pressed()) and, once it is the active well, its colour picked in the
// colour panel (userPicksColor() and its action), through the window
// (ScreenWindow.h), so that its action, the undo and the dependency graph
// see one path, and the widget then shows the model's state again. Where the
// pointer rests on a widget GTK shows the tip the canvas would show there.
// The widgets never take the keyboard focus from the canvas (a pop-up's
// open list and a date picker's calendar have the keys until they close, a
// token field or a text view while it is edited).
// Main thread only.
//
// Each kind's widget is made and shown by the binding of its kind, one file
// a kind (ScreenControlBinding.h).
//
// A control that an enclosing clip or scroll view cuts shows no widget (an
// overlay child would paint outside that view): its face is drawn on the
// canvas (ScreenControls.h) and a press there works it as before.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/UI/Geometry.h"

typedef struct _GtkWidget GtkWidget;

namespace platform {

class ColorWell;
class ScreenFrameLog;
class View;

// Whether the view is a control that a widget of its own shows now: one of
// the kinds above, shown, and not cut by a clip or scroll view.
bool isShownAsWidget(const View& view);

// What a date picker's button shows of its date (seconds since 1970 UTC) in
// its time zone: the day, and the time of day unless midnight; "—" for a
// date outside the years 1 to 9999.
std::string datePickerTitle(double seconds, const std::string& zone);
// The date with the day picked in a calendar (year, month 1 to 12, day) at
// the same time of day in the zone; none for a date or day that is not one.
std::optional<double> dateWithDay(double seconds, const std::string& zone, int year, int month, int day);

// The tip shown where the pointer rests on a control's widget (a point in
// window coordinates): the first the control or a view it lies in gives
// there, as the canvas finds it.
std::optional<std::string> controlToolTip(View& control, GraphicsPoint inWindow);

// Adds a style sheet (a string that lives as long as the program) to the
// display, once.
void addDisplayStyleOnce(const char* css);

class ScreenControlWidgets {
public:
    // Runs a user's work on a control (the model's click) the way a press on the canvas runs it.
    using Work = std::function<void(const std::function<void()>&)>;
    // Lets the user pick a colour for the active well in the colour panel.
    using PickColor = std::function<void(ColorWell&)>;

    // The widgets lie in `overlay`, over `canvas`; `log` (none by default)
    // hears of each widget made.
    ScreenControlWidgets(GtkWidget* overlay, GtkWidget* canvas, Work work, PickColor pickColor, ScreenFrameLog* log);
    ~ScreenControlWidgets();
    ScreenControlWidgets(const ScreenControlWidgets&) = delete;
    ScreenControlWidgets& operator=(const ScreenControlWidgets&) = delete;

    // Brings the widgets in step with the views under `content` (none: no widgets).
    void follow(const std::shared_ptr<View>& content);
    // A widget's place in the overlay (y downward), for the overlay's layout;
    // false when the child is none of these widgets.
    bool placement(GtkWidget* child, int& x, int& y, int& width, int& height) const;

    // A widget and the control it shows (ScreenControlWidgets.cpp).
    struct Shown;
    // Runs the user's work on a control through the window.
    void runWork(const std::function<void()>& work);
    // Runs the colour panel for the active well (inside a work).
    void pickColor(ColorWell& well);

private:
    void visit(const std::shared_ptr<View>& view, std::unordered_set<const View*>& seen);
    std::unique_ptr<Shown> make(const std::shared_ptr<View>& view);
    void show(Shown& shown, View& view);
    // At the control's place, or hidden when it is hidden or cut.
    void place(Shown& shown, const View& view);
    void remove(const View* key);

    GtkWidget* overlay_;
    GtkWidget* canvas_;
    Work work_;
    PickColor pickColor_;
    ScreenFrameLog* log_;
    std::unordered_map<const View*, std::unique_ptr<Shown>> shown_;
    // For the frame log: the labelled controls the canvas draws itself (a
    // text field not being edited), logged like the widgets as they move.
    struct Drawn {
        int number = 0;
        bool visible = false;
        GraphicsRect placed;
        std::string label;  // logged again when it changes (a row renamed)
    };
    void noteDrawn(const View& view);
    // The view's bounds in the canvas's pixels (y downward), rounded.
    GraphicsRect inCanvas(const View& view) const;
    std::unordered_map<const View*, Drawn> drawn_;
};

}  // namespace platform
