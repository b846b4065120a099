#pragma once
// Styled text (RTF or HTML) another program drags onto a window, read with
// the plain text it offers beside it (ScreenRichDrop.cpp). Main thread only.
#include "platform/Screen/ScreenDrop.h"

typedef struct _GdkContentFormats GdkContentFormats;

namespace platform {

// Drops of styled text on `widget` or any widget inside it, claimed before
// the window's other drop target; the drag moving over the window is told
// to `over` as that target tells it.
void acceptRichTextDrops(GtkWidget* widget, GtkWidget* canvas, DropHandler handler, DragOverHandler over);
// Whether a drag offers styled text (and no files): such a drop is left to
// the target above.
bool offersRichText(GdkContentFormats* formats);

}  // namespace platform
