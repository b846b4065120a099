#pragma once
// A path control on the display: a row of its path's components, each a
// folder icon (a document's for the last, the file) and its name, the last
// name bold, with a "›" between them; the folders' names give way ("…")
// where the row is narrower than the path. A press on a component is the
// model's userClicksComponent() with the press as its event (a single
// click sends its action, a double click its double action; the search
// window's path cells hand the press to their row), a right press its
// rightMouseDown(), through the window's work. The row follows the model's
// path when its owner changes it.
#include "platform/Screen/ScreenControlWidgets+Shown.h"

namespace platform {

class PathControl;

void makePathControl(ScreenControlWidgets::Shown& shown);
void showPathControl(ScreenControlWidgets::Shown& shown, PathControl& control);

}  // namespace platform
