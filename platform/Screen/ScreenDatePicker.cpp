// A date picker on the display: a GtkMenuButton showing the model's date,
// whose popover holds a GtkCalendar on that day. A day the user picks in the
// calendar is the model's pick() (its action sent, through the window's
// work), at the same time of day; the calendar and the title follow the
// model's date when its owner changes it (an undo). On the canvas: its date
// in a frame, as its button shows it; a press brings it into full view,
// where the widget shows its calendar.
#include <gtk/gtk.h>

#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Screen/ScreenControlBinding.h"
#include "platform/Screen/ScreenControlFaces.h"
#include "platform/UI/DatePicker.h"

namespace platform {

namespace {

// The picker's zone by its identifier ("UTC", "GMT", "Europe/Paris"); UTC for one GLib does not know.
GTimeZone* zoneNamed(const std::string& name) {
    GTimeZone* zone = g_time_zone_new_identifier(name.c_str());
    return zone ? zone : g_time_zone_new_utc();
}

// The whole seconds of a date in the zone; none outside the years 1 to 9999 GLib's dates hold.
GDateTime* dateIn(double seconds, const std::string& zoneName) {
    constexpr double kFirst = -62135596800.0, kLast = 253402300799.0;
    if (!std::isfinite(seconds) || std::floor(seconds) < kFirst || std::floor(seconds) > kLast) return nullptr;
    GDateTime* utc = g_date_time_new_from_unix_utc(gint64(std::floor(seconds)));
    if (!utc) return nullptr;
    GTimeZone* zone = zoneNamed(zoneName);
    GDateTime* local = g_date_time_to_timezone(utc, zone);
    g_time_zone_unref(zone);
    g_date_time_unref(utc);
    return local;
}

// A day clicked in the calendar: the model's pick. Stepping the month or the year only shows
// another page of it.
void dayPicked(GtkCalendar* calendar, gpointer data) {
    auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
    std::shared_ptr<View> view = shown->view.lock();
    auto* picker = dynamic_cast<DatePicker*>(view.get());
    if (!picker) return;
    GDateTime* day = gtk_calendar_get_date(calendar);
    int year = 0, month = 0, dayOfMonth = 0;
    g_date_time_get_ymd(day, &year, &month, &dayOfMonth);
    g_date_time_unref(day);
    const std::optional<double> seconds = dateWithDay(picker->dateValue(), picker->timeZone(), year, month, dayOfMonth);
    if (!seconds || *seconds == picker->dateValue()) return;
    shown->owner->runWork([view, picker, picked = *seconds] {
        if (picker->isEnabled() && !picker->isHiddenOrHasHiddenAncestor()) picker->pick(picked);
    });
}

// The model's day shown in the calendar, not a user's pick.
void selectModelDay(ScreenControlWidgets::Shown& shown, double seconds, const std::string& zone) {
    GDateTime* date = dateIn(seconds, zone);
    if (!date) return;
    g_signal_handlers_block_by_func(shown.calendar, (gpointer)dayPicked, &shown);
    gtk_calendar_select_day(GTK_CALENDAR(shown.calendar), date);
    g_signal_handlers_unblock_by_func(shown.calendar, (gpointer)dayPicked, &shown);
    g_date_time_unref(date);
}

}  // namespace

std::string datePickerTitle(double seconds, const std::string& zone) {
    GDateTime* date = dateIn(seconds, zone);
    if (!date) return "—";
    const bool midnight =
        g_date_time_get_hour(date) == 0 && g_date_time_get_minute(date) == 0 && g_date_time_get_second(date) == 0;
    gchar* text = g_date_time_format(date, midnight ? "%Y-%m-%d" : "%Y-%m-%d %H:%M:%S");
    std::string title = text ? text : "—";
    g_free(text);
    g_date_time_unref(date);
    return title;
}

std::optional<double> dateWithDay(double seconds, const std::string& zoneName, int year, int month, int day) {
    GDateTime* date = dateIn(seconds, zoneName);
    if (!date) return std::nullopt;
    GTimeZone* zone = zoneNamed(zoneName);
    GDateTime* picked = g_date_time_new(zone, year, month, day, g_date_time_get_hour(date),
                                        g_date_time_get_minute(date), g_date_time_get_second(date));
    g_time_zone_unref(zone);
    g_date_time_unref(date);
    if (!picked) return std::nullopt;
    // The fraction of a second the date had stays.
    const double result = double(g_date_time_to_unix(picked)) + (seconds - std::floor(seconds));
    g_date_time_unref(picked);
    return result;
}

namespace date_picker_binding {

void makeDatePicker(ScreenControlWidgets::Shown& shown) {
    shown.label = gtk_label_new("");
    gtk_label_set_ellipsize(GTK_LABEL(shown.label), PANGO_ELLIPSIZE_END);
    gtk_label_set_xalign(GTK_LABEL(shown.label), 0);
    gtk_widget_set_hexpand(shown.label, TRUE);
    shown.widget = gtk_menu_button_new();
    gtk_menu_button_set_child(GTK_MENU_BUTTON(shown.widget), shown.label);
    gtk_menu_button_set_always_show_arrow(GTK_MENU_BUTTON(shown.widget), TRUE);
    // The date from the left, the arrow at the right end, as a pop-up shows its title.
    if (GtkWidget* row = gtk_widget_get_parent(shown.label)) {
        gtk_widget_set_halign(row, GTK_ALIGN_FILL);
        gtk_widget_set_hexpand(row, TRUE);
    }
    if (GtkWidget* inner = gtk_widget_get_first_child(shown.widget)) {
        gtk_widget_set_focusable(inner, FALSE);
        gtk_widget_set_focus_on_click(inner, FALSE);
    }
    shown.calendar = gtk_calendar_new();
    GtkWidget* popover = gtk_popover_new();
    gtk_popover_set_child(GTK_POPOVER(popover), shown.calendar);
    // The keys go back where they were when the calendar closes.
    // The calendar opens on the model's day, whatever month it was stepped to when it last closed.
    gtk_menu_button_set_create_popup_func(
        GTK_MENU_BUTTON(shown.widget),
        +[](GtkMenuButton*, gpointer data) {
            auto& shown = *static_cast<ScreenControlWidgets::Shown*>(data);
            rememberFocus(shown);
            if (auto* picker = dynamic_cast<DatePicker*>(shown.view.lock().get()))
                selectModelDay(shown, picker->dateValue(), picker->timeZone());
        },
        &shown, nullptr);
    returnFocusWhenClosed(shown, popover);
    gtk_menu_button_set_popover(GTK_MENU_BUTTON(shown.widget), popover);
    g_signal_connect(shown.calendar, "day-selected", G_CALLBACK(dayPicked), &shown);
}

void showDatePicker(ScreenControlWidgets::Shown& shown, DatePicker& picker) {
    const double seconds = picker.dateValue();
    if (!(seconds == shown.date) && !(std::isnan(seconds) && std::isnan(shown.date))) {
        shown.date = seconds;
        const std::string title = datePickerTitle(seconds, picker.timeZone());
        gtk_label_set_text(GTK_LABEL(shown.label), title.c_str());
        selectModelDay(shown, seconds, picker.timeZone());
    }
    gtk_widget_set_sensitive(shown.widget, picker.isEnabled());
}

class ScreenDatePickerBinding final : public ScreenControlBindingOf<DatePicker> {
public:
    // Its calendar has the keys until it closes.
    bool widgetTakesKeys() const override { return true; }

    void forgetWidget(ScreenControlWidgets::Shown& shown) const override {
        // Its calendar, open or not, goes first: nothing of it calls back.
        letPopoverGo(shown);
    }

protected:
    ScreenControlKind kindOf(const DatePicker&) const override { return ScreenControlKind::Date; }
    void make(ScreenControlWidgets::Shown& shown, DatePicker&) const override { makeDatePicker(shown); }
    void show(ScreenControlWidgets::Shown& shown, DatePicker& picker) const override { showDatePicker(shown, picker); }

    void face(GraphicsContext& context, DatePicker& picker, const GraphicsRect& box) const override {
        drawFramedBox(context, box);
        drawFaceText(context, datePickerTitle(picker.dateValue(), picker.timeZone()), box, 6, picker.isEnabled());
    }

    bool pressed(DatePicker& picker, const ScreenPressAt&) const override {
        if (picker.isEnabled()) picker.scrollRectToVisible(picker.bounds());
        return true;
    }
};

}  // namespace date_picker_binding

const ScreenControlBinding& screenDatePickerBinding() {
    static const date_picker_binding::ScreenDatePickerBinding binding;
    return binding;
}

}  // namespace platform
