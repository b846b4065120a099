#pragma once
// The menus' highlight and their preview panel on the display. GTK's menus
// built from a menu model tell nobody which row is highlighted; each row
// (a model button) is drawn selected while the pointer rests on it or the
// keys moved to it, so that state is followed: the first time a row of a
// menu takes the keyboard focus (which GTK gives the highlighted row), the
// rows of that menu are watched, and each that becomes selected is the
// model menu's highlight (Menu::highlight) of its item; a menu left without
// a selected row, or closed, highlights none. The model's preview panel
// (MenuPreview.h) is a popover of its own beside the menu it previews,
// showing the panel's picture, placed again as that menu settles. Main
// thread only.
#include <map>

typedef struct _GtkWidget GtkWidget;
typedef struct _GMenuModel GMenuModel;

namespace platform {

class Menu;
class MenuPreview;

class ScreenMenuPreview {
public:
    ScreenMenuPreview() = default;
    ~ScreenMenuPreview();
    ScreenMenuPreview(const ScreenMenuPreview&) = delete;
    ScreenMenuPreview& operator=(const ScreenMenuPreview&) = delete;

    // The model menu that a menu model built shows (the menu bar is built afresh: forget them first).
    void menuBuilt(GMenuModel* model, Menu& menu);
    void forgetMenus();
    // A window's keyboard focus moved to the widget (none allowed).
    void focusMoved(GtkWidget* focus);
    // The model's panel shown, changed or closed.
    void previewChanged(const MenuPreview& preview);

private:
    Menu* menuOf(GtkWidget* popoverMenu) const;
    void watch(GtkWidget* popoverMenu);
    void rowSelected(GtkWidget* row);
    void rowLeft(GtkWidget* popoverMenu);
    void menuClosed(GtkWidget* popoverMenu);
    void hidePanel();
    // The panel beside its menu as the menu is now placed; once more a
    // moment later, since a submenu that has just opened is placed after
    // its first row took the highlight.
    void placePanel();
    void placePanelAgainSoon();

    std::map<GMenuModel*, Menu*> menus_;
    GtkWidget* highlighted_ = nullptr;  // the menu whose row was highlighted last (weak)
    GtkWidget* panel_ = nullptr;        // the preview panel, a popover of that menu (weak)
    GtkWidget* picture_ = nullptr;      // the panel's picture (weak)
    unsigned placeAgain_ = 0;           // the pending source of placePanelAgainSoon
};

}  // namespace platform
