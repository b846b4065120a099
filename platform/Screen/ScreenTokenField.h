#pragma once
// A token field on the display: a one-line GtkTextView whose buffer holds
// the field's text pieces as text and each of its other objects as a child
// anchor showing a small rounded label with the delegate's display string
// (CSS class "ambrel-token"). A position of the buffer is a position of the
// model (a text piece's characters, one per token), so the user's edits go
// to the model as they happen, through its own calls: text typed, pasted or
// dropped is typeText() at its place, a deleted range (a token removed by
// Backspace) is deleteSelection(), the caret and selection follow into the
// model; a copy or cut writes the model's own pasteboard forms (its
// delegate's), and a paste of what the program copied reads them, tokens and
// all; Return is the field's "insertNewline:", Tab leaves the field and
// Escape cancels the edit (the delegate hears of its end); Ctrl+Z and
// Shift+Ctrl+Z are the edit's own undo and redo of the typing (the
// document's once the field is left); the focus coming in begins the
// editing, leaving ends it (its action sent, the edit committed with its
// undo), but for the keys going to a menu popped up over the window. A click on a
// token selects it and pops its menu up (the delegate's), through the
// window's pop-up menus, at the release (any other button's press pops it up
// at once). A token pressed and moved past the drag threshold is dragged,
// alone or with the selection it lies in, through the program's drag
// session (the model's dragSelection()): the label holds the press, so its
// moves, its release and Escape are handed to the session's held drag, which
// drops on a token field of any of the program's windows at the place the
// field finds under the pointer (its position finder). Text without tokens
// keeps GTK's own drag of selected text, taken as typed text where it falls. The buffer is built again from the model whenever
// the model's objects or their display strings change behind it (a token
// inserted from the add menu, a format chosen, an undo). Main thread only.
#include "platform/Screen/ScreenControlWidgets+Shown.h"

namespace platform {

class TokenField;

// What the field shows: each text piece as itself, each other object as its
// display string between the marks \x01 and \x02. Two rows that show the
// same have the same picture.
std::string tokenFieldPicture(TokenField& field);

// A token's pill in the look in force (light or dark): its face, its text,
// its edge and its face under the pointer, on the canvas and on the widget alike.
struct TokenPillColors {
    GraphicsColor face, ink, edge, hover;
};
TokenPillColors tokenPillColors();

}  // namespace platform
