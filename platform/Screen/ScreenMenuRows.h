#pragma once
// The rows of a pop-up's or contextual menu's list on the display: a flat
// GTK button per item, its title after a tick for the selected one, a line
// for a separator, hidden items left out, an item's picture where it has
// one and no title; a disabled item is insensitive, its tool tip (the
// reason it cannot be chosen) shown over it. A row that stands for a
// submenu opens it by Right as by Return. Main thread only.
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
// The index among the items of a clicked row.
int menuRowIndex(GtkButton* row);
// An item's picture (MenuPictures) as a widget of its size, drawn at the
// display's scale; none for a name without one.
GtkWidget* menuPicture(const std::string& name);

}  // namespace platform
