// The desktop's look followed: dark or light and the interface font, from
// GTK's settings and the settings portal's colour scheme, into the models'
// appearance (platform/UI/Appearance.h); every window drawn again when the
// desktop changes them; the colours of the field widgets laid over the
// canvas (the field editor, the token field) follow the look with them.
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Screen/GtkScreenPresenter.h"
#include "platform/Screen/ScreenTokenField.h"
#include "platform/Screen/ScreenWindow.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Application.h"

namespace platform {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kPortalSettings = "org.freedesktop.portal.Settings";

// Whether the theme in force draws light text: GTK_THEME=Adwaita:dark, a
// dark variant preferred, a dark theme by name alike.
bool themeIsDark() {
    GtkWidget* probe = gtk_window_new();
    g_object_ref_sink(probe);
    GdkRGBA color{0, 0, 0, 1};
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_style_context_get_color(gtk_widget_get_style_context(probe), &color);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_window_destroy(GTK_WINDOW(probe));
    g_object_unref(probe);
    return 0.2126 * color.red + 0.7152 * color.green + 0.0722 * color.blue > 0.5;
}

void readInterfaceFont(GtkSettings* settings) {
    char* name = nullptr;
    g_object_get(settings, "gtk-font-name", &name, nullptr);
    PangoFontDescription* font = pango_font_description_from_string(name ? name : "");
    g_free(name);
    const char* family = pango_font_description_get_family(font);
    double size = pango_font_description_get_size(font) / double(PANGO_SCALE);
    // A size in pixels is points at the desktop's 96 pixels an inch.
    if (pango_font_description_get_size_is_absolute(font)) size *= 72.0 / 96.0;
    Appearance::setInterfaceFont(family ? family : "", size);
    pango_font_description_free(font);
}

// The portal's colour scheme: 1 prefers dark, 2 light, 0 says nothing.
void followColorScheme(GVariant* value) {
    while (value && g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = g_variant_get_variant(value);
        g_variant_unref(value);
        value = inner;
    }
    if (!value) return;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) {
        const guint32 scheme = g_variant_get_uint32(value);
        if (scheme == 1 || scheme == 2)
            g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", scheme == 1, nullptr);
    }
    g_variant_unref(value);
}

// A colour in the style sheet's words. Its opacity is written in hundredths with a
// point of its own: GTK sets the desktop's locale, where a decimal comma breaks the sheet.
std::string cssColor(const GraphicsColor& color) {
    auto part = [](double value) { return std::to_string(int(std::lround(255 * value))); };
    const int hundredths = int(std::lround(100 * std::clamp(color.alpha, 0.0, 1.0)));
    const std::string alpha = std::to_string(hundredths / 100) + "." + std::to_string(hundredths % 100 / 10) +
                              std::to_string(hundredths % 10);
    return "rgba(" + part(color.red) + ", " + part(color.green) + ", " + part(color.blue) + ", " + alpha + ")";
}

// The faces and texts of the field widgets as the canvas draws the fields in the look in force.
std::string fieldsLookStyle() {
    const std::string face = cssColor(Appearance::color(InterfaceColor::ControlBackground));
    const std::string ink = cssColor(Appearance::color(InterfaceColor::Text));
    const TokenPillColors pill = tokenPillColors();
    return "text.ambrel-field-editor, textview.ambrel-token-field text { background-color: " + face +
           "; color: " + ink + "; }" + " scrolledwindow.ambrel-token-field { background-color: " + face +
           "; border-color: " + cssColor(Appearance::color(InterfaceColor::Frame)) + "; }" +
           " scrolledwindow.ambrel-token-field:focus-within { border-color: #3584e4; }" +
           " label.ambrel-token { background-color: " + cssColor(pill.face) + "; color: " + cssColor(pill.ink) +
           "; border-color: " + cssColor(pill.edge) + "; }" + " label.ambrel-token:hover { background-color: " +
           cssColor(pill.hover) + "; }";
}

// The display's style sheet of the look, loaded again when the look changes.
void loadLookStyle() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return;
    static GtkCssProvider* provider = [display] {
        GtkCssProvider* made = gtk_css_provider_new();
        gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(made),
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
        return made;
    }();
    gtk_css_provider_load_from_data(provider, fieldsLookStyle().c_str(), -1);
}

}  // namespace

void GtkScreenPresenter::followDesktopLook() {
    GtkSettings* settings = gtk_settings_get_default();
    if (!settings) return;
    readDesktopLook();
    for (const char* property : {"notify::gtk-theme-name", "notify::gtk-application-prefer-dark-theme",
                                 "notify::gtk-font-name"})
        g_signal_connect(settings, property, G_CALLBACK(+[](GObject*, GParamSpec*, gpointer data) {
                             static_cast<GtkScreenPresenter*>(data)->desktopLookChanged();
                         }),
                         this);
    // The desktop's colour scheme, where a portal answers (never started for it).
    portal_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!portal_) return;
    portalSignal_ = g_dbus_connection_signal_subscribe(
        portal_, kPortal, kPortalSettings, "SettingChanged", kPortalPath, "org.freedesktop.appearance",
        G_DBUS_SIGNAL_FLAGS_NONE,
        +[](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters, gpointer) {
            const char *space = nullptr, *key = nullptr;
            GVariant* value = nullptr;
            g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
            if (key && std::string(key) == "color-scheme") followColorScheme(value);
            else if (value) g_variant_unref(value);
        },
        nullptr, nullptr);
    g_dbus_connection_call(portal_, kPortal, kPortalPath, kPortalSettings, "Read",
                           g_variant_new("(ss)", "org.freedesktop.appearance", "color-scheme"), G_VARIANT_TYPE("(v)"),
                           G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr,
                           +[](GObject* source, GAsyncResult* result, gpointer) {
                               GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
                               if (!reply) return;
                               GVariant* value = nullptr;
                               g_variant_get(reply, "(v)", &value);
                               followColorScheme(value);
                               g_variant_unref(reply);
                           },
                           nullptr);
}

void GtkScreenPresenter::stopFollowingDesktopLook() {
    if (GtkSettings* settings = gtk_settings_get_default()) g_signal_handlers_disconnect_by_data(settings, this);
    if (portal_) {
        if (portalSignal_) g_dbus_connection_signal_unsubscribe(portal_, portalSignal_);
        g_object_unref(portal_);
        portal_ = nullptr;
    }
}

void GtkScreenPresenter::readDesktopLook() {
    Application::setUsingDarkMode(themeIsDark());
    readInterfaceFont(gtk_settings_get_default());
    loadLookStyle();
}

void GtkScreenPresenter::desktopLookChanged() {
    readDesktopLook();
    for (auto& [model, shown] : windows_) shown->invalidateAll();
}

}  // namespace platform
