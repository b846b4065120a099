// The presenter's menus: the main menu as the menu bar's model and the
// application's actions, their key equivalents, validation and titles, and
// the pop-up menus run over a window until the user chooses.
#include "platform/Screen/GtkScreenPresenter.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/RunLoop/RunLoop.h"
#include "platform/Screen/ScreenControlBinding.h"
#include "platform/Screen/ScreenFieldEditor.h"
#include "platform/Screen/ScreenFrameLog.h"
#include "platform/Screen/ScreenHeldMenu.h"
#include "platform/Screen/ScreenMenuBarModel.h"
#include "platform/Screen/ScreenMenuKeys.h"
#include "platform/Screen/ScreenMenuPreview.h"
#include "platform/Screen/ScreenMenuRows.h"
#include "platform/Screen/ScreenWindow.h"
#include "platform/UI/Menu.h"
#include "platform/UI/MenuPlacement.h"
#include "platform/UI/MenuMnemonics.h"
#include "platform/UI/MenuRows.h"
#include "platform/UI/PopUpButton.h"

namespace platform {

namespace {

struct ActionData {
    GtkScreenPresenter* presenter;
    int index;
};

// The key equivalents a text field takes for itself while it is edited.
bool isTextEditingKey(const std::string& key) {
    return key == "a" || key == "c" || key == "v" || key == "x" || key == "z" || key == "Z";
}

// Whether the key edits the focused text: Ctrl+B, Ctrl+I and Ctrl+U in a
// rich text view, Ctrl+Z and Shift+Ctrl+Z in a field
// editor where nothing was typed go to the document (a name field given the
// keys at once leaves its row's addition to one Ctrl+Z).
bool textTakesKey(GtkWidget* focus, const std::string& key) {
    // A rich text view's styles (Ctrl+I is also Import Data…).
    if ((key == "b" || key == "i" || key == "u") && textViewTakesStyleKeys(focus)) return true;
    if (!focus || !isTextEditingKey(key) || !(GTK_IS_TEXT(focus) || GTK_IS_TEXT_VIEW(focus))) return false;
    // Untouched, a field or text view leaves Ctrl+Z (Shift+Ctrl+Z) to the document.
    const bool undoKey = key == "z" || key == "Z";
    return !(undoKey && (ScreenFieldEditor::isUntouchedEditor(focus) || textViewHasNoTypingToTakeBack(focus, key == "Z")));
}

// The rows of a menu of the bar in the frame log, and those of its submenus
// under their own titles.
void logMenuRows(const std::string& title, Menu& menu) {
    std::vector<std::string> titles;
    for (const auto& item : menu.items()) {
        if (item->isSeparator() || item->isHidden()) continue;
        titles.push_back(item->title());
        if (item->submenu()) logMenuRows(item->title(), *item->submenu());
    }
    ScreenFrameLog::menuListed(title, titles);
}

}  // namespace

void GtkScreenPresenter::setMainMenu(std::shared_ptr<Menu> menu) {
    mainMenu_ = std::move(menu);
    menuPreview_->forgetMenus();
    for (size_t i = 0; i < items_.size(); ++i)
        g_action_map_remove_action(G_ACTION_MAP(actions_), ("item" + std::to_string(i)).c_str());
    items_.clear();
    for (ShownItem& shown : shownItems_) g_object_unref(shown.section);
    shownItems_.clear();
    g_list_store_remove_all(shortcuts_);
    if (!menuBar_) menuBar_ = std::make_unique<ScreenMenuBarModel>();
    if (!menuTitles_) menuTitles_ = std::make_unique<ScreenMenuBarModel>();
    menuBarLetters_.clear();
    std::vector<std::shared_ptr<MenuItem>> tops;
    std::vector<std::string> titles;
    if (mainMenu_)
        for (const auto& top : mainMenu_->items())
            if (top->submenu() && !top->isHidden()) {
                tops.push_back(top);
                titles.push_back(top->title());
            }
    const std::vector<std::string> labels = MenuMnemonics::labels(titles);
    // The bars keep the entries of the titles they show: only the menus are
    // filled anew. Other titles make the entries anew: the windows' bars
    // keep the ones they show alive meanwhile.
    if (!menuBar_->shows(labels) || !menuTitles_->shows(labels))
        for (auto& [model, shown] : windows_) shown->keepMenuBarEntries();
    menuTitles_->layOut(labels);
    const std::vector<GMenu*>& menus = menuBar_->layOut(labels);
    for (size_t n = 0; n < tops.size(); ++n) {
        buildMenu(menus[n], *tops[n]->submenu());
        logMenuRows(tops[n]->title(), *tops[n]->submenu());
        if (std::optional<char> letter = MenuMnemonics::letterOf(labels[n])) menuBarLetters_ += *letter;
    }
    validateMenus();
}

bool GtkScreenPresenter::opensMenuByMnemonic(const ScreenWindow& window, GdkEvent* event) const {
    if (!window.hasMenuBar() || gdk_event_get_event_type(event) != GDK_KEY_PRESS) return false;
    const GdkModifierType state = gdk_event_get_modifier_state(event);
    if (!(state & GDK_ALT_MASK) || (state & (GDK_CONTROL_MASK | GDK_SUPER_MASK | GDK_META_MASK))) return false;
    const gunichar typed = g_unichar_tolower(gdk_keyval_to_unicode(gdk_key_event_get_keyval(event)));
    return typed > 0 && typed < 128 && menuBarLetters_.find(char(typed)) != std::string::npos;
}

void GtkScreenPresenter::buildMenu(GMenu* into, Menu& menu) {
    menuPreview_->menuBuilt(G_MENU_MODEL(into), menu);
    GMenu* section = g_menu_new();
    // The entries' mnemonics, one letter each across the menu's sections,
    // settled over the whole menu at once.
    std::vector<std::string> titles;
    for (const auto& item : menu.items())
        if (!item->isSeparator() && !item->isHidden()) titles.push_back(item->title());
    const std::vector<std::string> labels = MenuMnemonics::labels(titles);
    std::string taken;
    for (const std::string& label : labels)
        if (std::optional<char> letter = MenuMnemonics::letterOf(label)) taken += *letter;
    size_t next = 0;
    std::vector<size_t> shownHere;
    const auto flush = [&] {
        if (g_menu_model_get_n_items(G_MENU_MODEL(section)) > 0)
            g_menu_append_section(into, nullptr, G_MENU_MODEL(section));
        g_object_unref(section);
        section = g_menu_new();
    };
    for (const auto& item : menu.items()) {
        if (item->isSeparator()) {
            flush();
            continue;
        }
        if (item->isHidden()) continue;
        if (item->submenu()) {
            GMenu* submenu = g_menu_new();
            buildMenu(submenu, *item->submenu());
            g_menu_append_submenu(section, labels[next++].c_str(), G_MENU_MODEL(submenu));
            g_object_unref(submenu);
            continue;
        }
        const int index = static_cast<int>(items_.size());
        items_.push_back(item);
        const std::string name = "item" + std::to_string(index);
        // A checked item shows its check mark: its action carries the state.
        GSimpleAction* action = item->state() == MenuItem::kOff
                                    ? g_simple_action_new(name.c_str(), nullptr)
                                    : g_simple_action_new_stateful(name.c_str(), nullptr, g_variant_new_boolean(TRUE));
        g_signal_connect_data(
            action, "activate", G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer data) {
                // After the menu has closed: an item may run a modal panel.
                // The keys are those held when the item was clicked or typed.
                auto* d = static_cast<ActionData*>(data);
                RunLoop::main().perform([presenter = d->presenter, index = d->index, held = heldKeysOnDisplay()] {
                    if (ScreenPresenter::shared() == presenter) presenter->chooseAction(index, held);
                });
            }),
            new ActionData{this, index}, +[](gpointer data, GClosure*) { delete static_cast<ActionData*>(data); },
            GConnectFlags(0));
        g_action_map_add_action(G_ACTION_MAP(actions_), G_ACTION(action));
        g_object_unref(action);
        const std::string& label = labels[next++];
        GMenuItem* entry = g_menu_item_new(label.c_str(), ("app." + name).c_str());
        if (std::optional<std::string> accel = acceleratorOfKeyEquivalent(item->keyEquivalent())) {
            g_menu_item_set_attribute(entry, "accel", "s", accel->c_str());
            GtkShortcutTrigger* trigger = gtk_shortcut_trigger_parse_string(accel->c_str());
            if (trigger) {
                // The key chooses the item whatever the action's last enabling
                // (it may be stale while a press runs); choosing validates it.
                GtkShortcutAction* choice = gtk_callback_action_new(
                    +[](GtkWidget* widget, GVariant*, gpointer data) -> gboolean {
                        auto* d = static_cast<ActionData*>(data);
                        // In the field editor and a token field's text Ctrl+A, C, V, X and Z edit the text.
                        GtkWidget* focus = gtk_root_get_focus(gtk_widget_get_root(widget));
                        const std::string& key = d->presenter->items_[size_t(d->index)]->keyEquivalent();
                        const bool toText = textTakesKey(focus, key);
                        ScreenFrameLog::keyRouted("ctrl+" + key, toText ? "text" : "shortcut", focus);
                        if (toText) return FALSE;
                        RunLoop::main().perform([presenter = d->presenter, index = d->index,
                                                 held = heldKeysOnDisplay()] {
                            if (ScreenPresenter::shared() == presenter) presenter->chooseAction(index, held);
                        });
                        return TRUE;
                    },
                    new ActionData{this, index}, +[](gpointer data) { delete static_cast<ActionData*>(data); });
                GtkShortcut* shortcut = gtk_shortcut_new(trigger, choice);
                g_list_store_append(shortcuts_, shortcut);
                g_object_unref(shortcut);
            }
        }
        shownHere.push_back(shownItems_.size());
        // Its own letter, to be told apart from its siblings' once they are all known.
        const std::optional<char> own = MenuMnemonics::letterOf(label);
        shownItems_.push_back({G_MENU(g_object_ref(section)), g_menu_model_get_n_items(G_MENU_MODEL(section)),
                               item->title(), own ? std::string(1, *own) : std::string()});
        g_menu_append_item(section, entry);
        g_object_unref(entry);
    }
    flush();
    g_object_unref(section);
    for (size_t index : shownHere) {
        std::string& letters = shownItems_[index].siblingLetters;
        const std::string own = letters;
        letters = taken;
        if (!own.empty()) letters.erase(letters.find(own[0]), 1);
    }
}

namespace {
// Every menu open in the widget's tree (a menu bar's menus and their submenus) closes.
void closeOpenMenus(GtkWidget* widget) {
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        closeOpenMenus(child);
    if (GTK_IS_POPOVER_MENU(widget) && gtk_widget_get_visible(widget)) gtk_popover_popdown(GTK_POPOVER(widget));
}
}  // namespace

void GtkScreenPresenter::chooseAction(int index, KeyModifiers held) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    // An item chosen with the mouse in a submenu leaves the menu it opened
    // from open (and holding the keyboard, off screen under a window the
    // item may bring up): the menus close before the item acts.
    for (auto& [model, shown] : windows_) closeOpenMenus(shown->gtkWindow());
    // A menu's item chosen by its keys in the open menu: the press is the
    // menu's own, the choice is where the action starts.
    ScreenFrameLog::noteUserAction();
    notePointerOnScreen();
    if (tracking_ > 0) {
        // A key equivalent typed during a press waits until the press has
        // ended: the view's tracking loop finishes its gesture first.
        RunLoop::main().performAfterDelay(
            [this, index, held] {
                if (ScreenPresenter::shared() == this) chooseAction(index, held);
            },
            std::chrono::milliseconds(10), this);
        return;
    }
    std::shared_ptr<MenuItem> item = items_[static_cast<size_t>(index)];
    if (editTextBeforeMenus(*item)) return;
    // A menu item works on what was typed into a field being edited.
    for (auto& [model, shown] : windows_) shown->fieldEditor().commit();
    if (handlers_.validateMenuItem && !handlers_.validateMenuItem(*item)) return;
    {
        // The action asks for the keys held with its choice (Option on New Graph copies the graph).
        HeldModifiers keys(held);
        if (handlers_.performMenuItem) handlers_.performMenuItem(*item);
        else item->choose();
    }
    // The faces of the controls (an undone choice in a pop-up) do not announce their changes.
    for (auto& [model, shown] : windows_) shown->invalidateAll();
    validateMenus();
}

// Edit › Copy and Edit › Paste chosen in the bar while the user typed in a
// field or text view work on its text, as Ctrl+C and Ctrl+V do there: the
// text takes the keys back and its own copy or paste runs (a note's paste
// keeps the styles another program's copy gives).
const char* GtkScreenPresenter::textActionOf(const MenuItem& item) const {
    const std::string& action = item.action();
    const char* text = action == "copy:" ? "clipboard.copy" : action == "paste:" ? "clipboard.paste" : nullptr;
    if (!text || item.target()) return nullptr;
    for (const auto& [model, shown] : windows_)
        if (gtk_window_is_active(GTK_WINDOW(shown->gtkWindow())) && shown->textBeforeMenus()) return text;
    return nullptr;
}

bool GtkScreenPresenter::editTextBeforeMenus(const MenuItem& item) {
    const char* text = textActionOf(item);
    if (!text) return false;
    for (const auto& [model, shown] : windows_) {
        if (!gtk_window_is_active(GTK_WINDOW(shown->gtkWindow()))) continue;
        GtkWidget* typedIn = shown->textBeforeMenus();
        if (!typedIn) continue;
        ScreenFrameLog::keyRouted(item.action(), "text", typedIn);
        gtk_widget_grab_focus(typedIn);
        return gtk_widget_activate_action(typedIn, text, nullptr);
    }
    return false;
}

void GtkScreenPresenter::validateMenus() {
    forgetGoneWindows();
    clipboard_.follow();
    for (size_t i = 0; i < items_.size(); ++i) {
        MenuItem& item = *items_[i];
        const bool enabled = textActionOf(item) ||
                             (handlers_.validateMenuItem ? handlers_.validateMenuItem(item) : item.isEnabled());
        GAction* action = g_action_map_lookup_action(G_ACTION_MAP(actions_), ("item" + std::to_string(i)).c_str());
        if (action && g_action_get_enabled(action) != gboolean(enabled))
            g_simple_action_set_enabled(G_SIMPLE_ACTION(action), enabled);
        if (action) checkMenuItem(G_SIMPLE_ACTION(action), item.state() != MenuItem::kOff);
    }
    retitleMenuItems();
}

void GtkScreenPresenter::checkMenuItem(GSimpleAction* action, bool checked) {
    if (GVariant* state = g_action_get_state(G_ACTION(action))) {
        if (bool(g_variant_get_boolean(state)) != checked)
            g_simple_action_set_state(action, g_variant_new_boolean(checked));
        g_variant_unref(state);
        return;
    }
    // An item checked since the menus were built needs an entry that can show
    // the mark: the menus are built again once the item's choice is over.
    if (!checked || rebuildPending_) return;
    rebuildPending_ = true;
    RunLoop::main().perform([presenter = this] {
        if (ScreenPresenter::shared() != presenter) return;
        presenter->rebuildPending_ = false;
        presenter->menusChanged();
    });
}

void GtkScreenPresenter::retitleMenuItems() {
    for (size_t i = 0; i < items_.size() && i < shownItems_.size(); ++i) {
        ShownItem& shown = shownItems_[i];
        const std::string& title = items_[i]->title();
        if (title == shown.title) continue;
        // A menu's entries cannot change: the entry is put again in its place with the new title.
        GMenuItem* entry = g_menu_item_new_from_model(G_MENU_MODEL(shown.section), shown.position);
        std::string taken = shown.siblingLetters;
        g_menu_item_set_label(entry, MenuMnemonics::label(title, taken).c_str());
        g_menu_remove(shown.section, shown.position);
        g_menu_insert_item(shown.section, shown.position, entry);
        g_object_unref(entry);
        shown.title = title;
    }
}

void GtkScreenPresenter::runModal(const bool& done) {
    while (!done) RunLoop::main().runOnce(std::chrono::milliseconds(100));
}

std::shared_ptr<MenuItem> GtkScreenPresenter::runPopUpMenu(ScreenWindow& window, PopUpButton& button,
                                                           const GraphicsRect& inWindow) {
    // A menu with a delegate is filled as it opens.
    button.menu()->open();
    const std::vector<std::shared_ptr<MenuItem>> rows = spreadMenuRows(*button.menu());
    // The canvas counts y downward from its top.
    const double height = gtk_widget_get_height(window.canvas());
    const int picked =
        runMenuPopover(window, rows, rowOfMenuItem(rows, button.selectedItem()),
                       {inWindow.x, height - (inWindow.y + inWindow.height), inWindow.width, inWindow.height});
    return picked >= 0 && picked < int(rows.size()) ? rows[size_t(picked)] : nullptr;
}

int GtkScreenPresenter::runMenuPopover(ScreenWindow& window, const std::vector<std::shared_ptr<MenuItem>>& entries,
                                       int selected, const GraphicsRect& inCanvas, bool besideInWindow) {
    struct Choice {
        bool done = false;
        int index = -1;
        const ScreenHeldMenu* held = nullptr;
    } choice;
    GtkWidget* popover = gtk_popover_new();
    gtk_widget_set_parent(popover, window.canvas());
    gtk_popover_set_has_arrow(GTK_POPOVER(popover), FALSE);
    gtk_popover_set_position(GTK_POPOVER(popover), GTK_POS_BOTTOM);
    GtkWidget* items = menuRows(
        entries, selected,
        +[](GtkButton* pressed, void* data) {
            auto* answer = static_cast<Choice*>(data);
            answer->index = menuRowIndex(pressed);
            answer->done = true;
        },
        &choice);
    // A place beyond the canvas (the corner of a view at the window's edge)
    // is taken to its edge: the menu opens on the window's own screen.
    const int width = std::max(1, gtk_widget_get_width(window.canvas()));
    const int height = std::max(1, gtk_widget_get_height(window.canvas()));
    const int x = std::clamp(int(inCanvas.x), 0, width - 1), y = std::clamp(int(inCanvas.y), 0, height - 1);
    const GdkRectangle at{x, y, std::clamp(int(inCanvas.width), 1, width - x),
                          std::clamp(int(inCanvas.height), 1, height - y)};
    gtk_popover_set_pointing_to(GTK_POPOVER(popover), &at);
    if (besideInWindow) {
        // Below the rectangle or above it, inside the window, cut to the room there.
        const MenuPlacement placed = placeMenuBeside({double(at.x), double(at.y), double(at.width), double(at.height)},
                                                     menuListWanted(items), height);
        gtk_popover_set_position(GTK_POPOVER(popover), placed.above ? GTK_POS_TOP : GTK_POS_BOTTOM);
        gtk_popover_set_child(GTK_POPOVER(popover), menuListCutTo(items, int(placed.room)));
    } else {
        // A menu taller than the room beside its place is cut to it: its rows scroll there.
        gtk_popover_set_child(GTK_POPOVER(popover), scrollingMenuList(items, window.canvas(), at.y, at.height));
    }
    // Opened by a press still held, the release over a row chooses it.
    ScreenHeldMenu held(popover, window.canvas(), [&choice](int index) {
        choice.index = index;
        choice.done = true;
    });
    choice.held = &held;
    g_signal_connect(popover, "closed", G_CALLBACK(+[](GtkPopover*, gpointer data) {
                         auto* answer = static_cast<Choice*>(data);
                         if (!answer->held->reopening()) answer->done = true;
                     }),
                     &choice);
    gtk_popover_popup(GTK_POPOVER(popover));
    runModal(choice.done);
    g_signal_handlers_disconnect_by_data(popover, &choice);
    // Closed before it goes, so that its grab of the pointer goes with it.
    if (gtk_widget_get_visible(popover)) gtk_popover_popdown(GTK_POPOVER(popover));
    RunLoop::main().runOnce(std::chrono::milliseconds(0));
    for (GtkWidget* child = gtk_widget_get_first_child(items); child; child = gtk_widget_get_next_sibling(child))
        g_signal_handlers_disconnect_by_data(child, &choice);
    gtk_widget_unparent(popover);
    return choice.index;
}

}  // namespace platform
