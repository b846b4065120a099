#pragma once
// The faces of the standard controls on the display: pop-up buttons, text
// fields and buttons are models that draw nothing themselves, so the window
// draws them over the views' own drawing (the selected item's title and an
// arrow, the field's text, the disclosure triangle, a check box's square and
// tick, a radio button's circle and dot, a titled button, a slider's track and knob, a segmented control's
// segments, a colour well's swatch, a date picker's day, a path control's components) where no GTK widget shows them (the
// standard controls are GTK's, ScreenControlWidgets.h, unless a clip view
// cuts them), and a
// press on a button or a pop-up button works the model (click(), or the
// item the user picks from the menu shown, through userSelects()), one on a
// slider puts its knob there (userSets()), one on a segment selects it
// (userSelects()), one on a date picker or a token field scrolls it into
// full view (where GTK's widget shows it, its calendar and its text); a press
// on an editable field begins its editing, one on a colour well presses it
// and lets the user pick its colour. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/UI/Geometry.h"

namespace platform {

class ColorWell;
class GraphicsContext;
class MenuItem;
class PopUpButton;
class TextField;
class View;

// Draws the faces of the controls under `root` that meet the parts (all in
// the root's coordinates), but for those that `shownElsewhere` says a widget
// shows.
void drawControlFaces(GraphicsContext& context, View& root, const std::vector<GraphicsRect>& parts,
                      const std::function<bool(const View&)>& shownElsewhere = {});

// What the display does for the controls it works itself.
struct ControlPress {
    // Runs a pop-up button's list over its rectangle (window coordinates):
    // the row picked (MenuRows.h), or none.
    std::function<std::shared_ptr<MenuItem>(PopUpButton&, const GraphicsRect& inWindow)> runMenu;
    // Shows the field editor over a field whose editing has begun.
    std::function<void(TextField&)> editField;
    // Lets the user pick a colour for the pressed, active well.
    std::function<void(ColorWell&)> pickColor;
};

// Works the control that a press at the point (window coordinates) with
// the click count hit, if it is one the window works itself: a button is
// clicked, a pop-up button's menu is run, a slider's knob is put at the
// press, a segment is selected, a date picker is scrolled into full view,
// an editable field begins editing (its text selected), a colour well is
// pressed and, when it became active, its colour picked. False when the
// press is not a control's.
bool pressControl(View& root, GraphicsPoint inWindow, int clickCount, const ControlPress& press);

}  // namespace platform
