#pragma once
// The faces of the standard controls on the display: pop-up buttons, text
// fields and buttons are models that draw nothing themselves, so the window
// draws them over the views' own drawing (the selected item's title and an
// arrow, the field's text, the disclosure triangle, a check box's square and
// tick, a titled button), and a
// press on a button or a pop-up button works the model (click(), or the
// item the user picks from the menu shown, through userSelects()). Main
// thread only.
#include <functional>
#include <vector>

#include "platform/UI/Geometry.h"

namespace platform {

class GraphicsContext;
class PopUpButton;
class View;

// Draws the faces of the controls under `root` that meet the parts (all in
// the root's coordinates).
void drawControlFaces(GraphicsContext& context, View& root, const std::vector<GraphicsRect>& parts);

// Works the control that a press at the point (window coordinates) hit, if
// it is one the window works itself: a button is clicked, a pop-up
// button's menu is run by `runMenu` (which answers the chosen index, or -1).
// False when the press is not a control's.
bool pressControl(View& root, GraphicsPoint inWindow,
                  const std::function<int(PopUpButton&, const GraphicsRect& inWindow)>& runMenu);

}  // namespace platform
