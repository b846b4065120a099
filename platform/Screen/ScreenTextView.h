#pragma once
// A text view on the display: a GtkTextView in a scrolled window, wrapping
// at word ends, its text in the model's font (the desktop's interface font
// when it has none), its face, ink and selection in the colours of the
// appearance in force (light or dark). A position of the buffer is a
// position of the model (a character), so the user's edits go to the model
// as they happen: text typed, pasted or dropped is replaceCharacters() at
// its place, a deleted range replaceCharacters() with nothing, the caret and
// selection follow into the model; Return is a new line; Ctrl+Z and
// Shift+Ctrl+Z are the view's own undo and redo of its typing (what its
// owner left of them); Tab and Escape leave the view (Escape closes a
// transient popover first, ScreenPopover.h). The keys coming in begin the
// editing, leaving ends it. A view that is its window's focus is given the
// keys when it is shown, the caret where the model has it. The buffer is
// set again from the model whenever the model's text changes behind it
// (the owner's text, an undo). Main thread only.
#include "platform/Screen/ScreenControlWidgets+Shown.h"

namespace platform {

class TextView;

void makeTextView(ScreenControlWidgets::Shown& shown);
void showTextView(ScreenControlWidgets::Shown& shown, TextView& view);
// Nothing the widget calls back after this reaches the view.
void forgetTextView(ScreenControlWidgets::Shown& shown);
// The text of the view's face on the canvas inside its frame (the face
// drawn first) where a clip view cuts it: its lines from the top, in its font.
void drawTextViewFace(GraphicsContext& context, TextView& view, const GraphicsRect& box);

}  // namespace platform
