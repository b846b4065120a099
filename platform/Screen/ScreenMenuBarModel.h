#pragma once
// The model of a window's menu bar: a title over each menu. Laid out again
// with the same titles (the menus change their items far more often than
// the bar its titles: a window renamed, a document opened, an item checked),
// the bar keeps its entries and only the menus under them are filled anew.
// GTK's menu bar keeps its chosen title (the one under the pointer, or the
// one the keys were at when a menu closed) as a bare pointer, which an entry
// taken out of the model leaves pointing at a freed widget: the pointer's
// next leave of the bar, or the next title it enters, reads it. Main thread only.
#include <string>
#include <vector>

typedef struct _GMenu GMenu;
typedef struct _GMenuModel GMenuModel;
typedef struct _GtkWidget GtkWidget;

namespace platform {

class ScreenMenuBarModel {
public:
    ScreenMenuBarModel();
    ~ScreenMenuBarModel();
    ScreenMenuBarModel(const ScreenMenuBarModel&) = delete;
    ScreenMenuBarModel& operator=(const ScreenMenuBarModel&) = delete;

    GMenuModel* model() const;
    // Whether the bar shows these titles (mnemonics marked), in this order.
    bool shows(const std::vector<std::string>& titles) const { return titles == titles_; }
    // The bar with these titles: the menus under them, emptied, to be filled
    // (in the titles' order). The bar keeps its entries when it shows these
    // titles already, and makes them all anew otherwise.
    const std::vector<GMenu*>& layOut(const std::vector<std::string>& titles);

private:
    GMenu* bar_;
    std::vector<std::string> titles_;
    std::vector<GMenu*> menus_;  // held
};

// The entries a GTK menu bar shows now kept alive as long as the bar, for
// a bar about to be given another model (whose entries are all made anew):
// the title it may hold as its chosen one is then still there to be read.
void keepMenuBarEntriesWhileTheBarLives(GtkWidget* bar);

}  // namespace platform
