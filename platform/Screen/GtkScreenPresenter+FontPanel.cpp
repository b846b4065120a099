// The font panel as GTK's font chooser: modal over the active window,
// starting from the panel's font; the family, face and size chosen go to
// the panel, which hands the font to its target.
#include <gtk/gtk.h>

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
    return name + " " + std::to_string(font.pointSize());
}
}  // namespace

bool GtkScreenPresenter::runFontPanel(FontPanel& panel) {
    GtkWidget* owner = nullptr;
    for (const auto& [model, shown] : windows_)
        if (gtk_window_is_active(GTK_WINDOW(shown->gtkWindow()))) owner = shown->gtkWindow();
    if (!owner) owner = parentWidget(nullptr);
    GtkWidget* dialog = gtk_font_chooser_dialog_new("Fonts", owner ? GTK_WINDOW(owner) : nullptr);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_hide_on_close(GTK_WINDOW(dialog), TRUE);
    if (const GraphicsFont::Ptr& font = panel.panelFont())
        gtk_font_chooser_set_font(GTK_FONT_CHOOSER(dialog), pangoName(*font).c_str());
    FontAnswer answer;
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog*, int response, gpointer data) {
                         auto* a = static_cast<FontAnswer*>(data);
                         a->response = response;
                         a->done = true;
                     }),
                     &answer);
    gtk_window_present(GTK_WINDOW(dialog));
    runModal(answer.done);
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
    if (!family.empty()) panel.userChoseFont(family, face, size > 0 ? size : 12);
    validateMenus();
    for (auto& [model, shown] : windows_) shown->invalidateAll();
    return true;
}

}  // namespace platform
