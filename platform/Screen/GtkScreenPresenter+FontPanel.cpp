// The font panel as GTK's font chooser: modal over the active window,
// starting from the panel's font; the family, face and size chosen go to
// the panel, which hands the font to its target.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "platform/Screen/GtkScreenPresenter.h"
#include "platform/Screen/ScreenWindow.h"
#include "platform/UI/FontPanel.h"

namespace platform {

namespace {
struct FontAnswer {
    bool done = false;
    int response = GTK_RESPONSE_NONE;
};

std::string pangoName(const GraphicsFont& font) {
    std::string name = font.familyName();
    if (!font.styleName().empty() && font.styleName() != "Regular") name += " " + font.styleName();
    char size[32];
    std::snprintf(size, sizeof size, " %g", font.pointSize());
    return name + size;
}

// The chooser fills its list of families after it is shown, selecting its
// first row then, so a font set before opens it on the first family: the
// font is set again whenever the chooser shows another family, until the
// user presses a key or the pointer in it, for two seconds at most. Its
// list does not scroll to the row it selects: the family is put in its
// search field, selected, so that the list opens on the family's faces
// and a family typed replaces it.
struct StartingFont {
    GtkFontChooser* chooser;
    GtkWidget* search;  // the chooser's search field, none when not found
    std::string name, family;
    int ticksLeft = 40;
    guint source = 0;  // while it still watches
};

bool showsFamily(GtkFontChooser* chooser, const std::string& family) {
    PangoFontFamily* shown = gtk_font_chooser_get_font_family(chooser);
    return shown && g_ascii_strcasecmp(pango_font_family_get_name(shown), family.c_str()) == 0;
}

gboolean keepStartingFont(gpointer data) {
    auto* start = static_cast<StartingFont*>(data);
    // The chooser empties its search field as it is shown.
    // Selected, so that what the user types replaces it.
    if (start->search && !*gtk_editable_get_text(GTK_EDITABLE(start->search))) {
        gtk_editable_set_text(GTK_EDITABLE(start->search), start->family.c_str());
        gtk_editable_select_region(GTK_EDITABLE(start->search), 0, -1);
    }
    if (!showsFamily(start->chooser, start->family)) gtk_font_chooser_set_font(start->chooser, start->name.c_str());
    if (--start->ticksLeft > 0) return G_SOURCE_CONTINUE;
    start->source = 0;
    return G_SOURCE_REMOVE;
}

// The chooser's search field, somewhere in its widgets.
GtkWidget* searchEntryIn(GtkWidget* widget) {
    if (GTK_IS_SEARCH_ENTRY(widget)) return widget;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* found = searchEntryIn(child)) return found;
    return nullptr;
}

void stopKeeping(StartingFont& start) {
    if (start.source) g_source_remove(start.source);
    start.source = 0;
}

// The user's first key or press in the chooser: what it shows is theirs from then on.
void watchTheUser(GtkWidget* dialog, StartingFont& start) {
    GtkEventController* keys = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    g_signal_connect(keys, "key-pressed", G_CALLBACK(+[](GtkEventControllerKey*, guint, guint, GdkModifierType,
                                                         gpointer data) -> gboolean {
                         stopKeeping(*static_cast<StartingFont*>(data));
                         return FALSE;
                     }),
                     &start);
    gtk_widget_add_controller(dialog, keys);
    GtkGesture* press = gtk_gesture_click_new();
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(press), GTK_PHASE_CAPTURE);
    g_signal_connect(press, "pressed", G_CALLBACK(+[](GtkGestureClick*, int, double, double, gpointer data) {
                         stopKeeping(*static_cast<StartingFont*>(data));
                     }),
                     &start);
    gtk_widget_add_controller(dialog, GTK_EVENT_CONTROLLER(press));
}
}  // namespace

bool GtkScreenPresenter::runFontPanel(FontPanel& panel) {
    const PanelKeysAt keys = panelKeysAt(nullptr);
    GtkWidget* owner = parentWidget(nullptr);
    GtkWidget* dialog = gtk_font_chooser_dialog_new("Fonts", owner ? GTK_WINDOW(owner) : nullptr);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_hide_on_close(GTK_WINDOW(dialog), TRUE);
    StartingFont start{GTK_FONT_CHOOSER(dialog), searchEntryIn(dialog), {}, {}};
    if (const GraphicsFont::Ptr& font = panel.panelFont()) {
        start.name = pangoName(*font);
        start.family = font->familyName();
        gtk_font_chooser_set_font(start.chooser, start.name.c_str());
        start.source = g_timeout_add(50, keepStartingFont, &start);
        watchTheUser(dialog, start);
    }
    FontAnswer answer;
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog*, int response, gpointer data) {
                         auto* a = static_cast<FontAnswer*>(data);
                         a->response = response;
                         a->done = true;
                     }),
                     &answer);
    gtk_window_present(GTK_WINDOW(dialog));
    runModal(answer.done);
    stopKeeping(start);
    g_signal_handlers_disconnect_by_data(dialog, &answer);
    std::string family, face;
    double size = 0;
    if (answer.response == GTK_RESPONSE_OK) {
        if (PangoFontFamily* chosen = gtk_font_chooser_get_font_family(GTK_FONT_CHOOSER(dialog)))
            family = pango_font_family_get_name(chosen);
        if (PangoFontFace* chosen = gtk_font_chooser_get_font_face(GTK_FONT_CHOOSER(dialog)))
            face = pango_font_face_get_face_name(chosen);
        size = gtk_font_chooser_get_font_size(GTK_FONT_CHOOSER(dialog)) / double(PANGO_SCALE);
    }
    gtk_window_destroy(GTK_WINDOW(dialog));
    keysBackAfter(keys);
    if (!family.empty()) panel.userChoseFont(family, face, size > 0 ? size : 12);
    validateMenus();
    for (auto& [model, shown] : windows_) shown->invalidateAll();
    return true;
}

}  // namespace platform
