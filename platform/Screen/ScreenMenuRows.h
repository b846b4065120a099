#pragma once
// The rows of a pop-up's or contextual menu's list on the display: a flat
// GTK button per item, its title after a tick for the selected one and
// for an item whose state is on (a check mark), a line
// for a separator, hidden items left out, an item's picture where it has
// one (after its title, or in its place); a disabled item is insensitive, its tool tip (the
// reason it cannot be chosen) shown over it. A row that stands for a
// submenu opens it by Right as by Return; one that opens a menu of its own
// is marked with an arrow after its title. Main thread only.
#include <memory>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkButton GtkButton;

namespace platform {

class MenuItem;

// A vertical box of the rows; a row clicked calls `clicked` with `data`.
GtkWidget* menuRows(const std::vector<std::shared_ptr<MenuItem>>& items, int selected,
                    void (*clicked)(GtkButton* row, void* data), void* data);
// The rows in a list that fits the screen beside the anchor it opens at
// (the band of the anchor from `top` down `height` pixels, or the whole
// anchor for a negative height): no taller than the
// room below the anchor or, where that is more, above it, where the list
// then opens. A longer menu scrolls by the wheel, and by the arrows as they
// move from row to row.
GtkWidget* scrollingMenuList(GtkWidget* rows, GtkWidget* anchor, int top = 0, int height = -1);
// The height the rows want in a popover, its frame included; the rows in a
// list that takes no more than `room` with the frame (a longer one scrolls).
int menuListWanted(GtkWidget* rows);
GtkWidget* menuListCutTo(GtkWidget* rows, int room);
// The height of the screen (monitor) the widget is shown on, in its
// pixels; 768 while it is on none.
int screenHeightOf(GtkWidget* widget);
// The index among the items of a clicked row.
int menuRowIndex(GtkButton* row);
// An item's picture (MenuPictures) as a widget of its size, drawn at the
// display's scale; none for a name without one.
GtkWidget* menuPicture(const std::string& name);

}  // namespace platform
