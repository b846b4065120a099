/*
 * Builds the scrolled text widget and carries selections between its buffer and the model. Buffer
 * and controller signals all receive the same state, so it must outlive them. Selections cross as
 * a start and a length one way, and as two ordered offsets the other.
 */
#include "platform/Screen/ScreenEditedText.h"

#include <gtk/gtk.h>

namespace platform {

void wrapEditedText(ScreenControlWidgets::Shown& shown, ScreenEditedText& state, const ScreenEditedTextHandlers& handlers,
                    const char* styleClass, bool wraps, const char* key) {
    gtk_widget_add_css_class(state.text, styleClass);
    g_signal_connect(state.buffer, "insert-text", handlers.inserted, &state);
    g_signal_connect(state.buffer, "delete-range", handlers.deleted, &state);
    g_signal_connect_after(state.buffer, "mark-set", handlers.marked, &state);
    GtkEventController* keys = gtk_event_controller_key_new();
    // Capture lets this handler see a key before the text view acts on it.
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    g_signal_connect(keys, "key-pressed", handlers.keyPressed, &state);
    gtk_widget_add_controller(state.text, keys);
    GtkEventController* focus = gtk_event_controller_focus_new();
    g_signal_connect(focus, "enter", handlers.focusEntered, &state);
    g_signal_connect(focus, "leave", handlers.focusLeft, &state);
    gtk_widget_add_controller(state.text, focus);
    shown.widget = gtk_scrolled_window_new();
    // Wrapped text never scrolls sideways; a single line does, but with no scrollbar shown.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(shown.widget), wraps ? GTK_POLICY_NEVER : GTK_POLICY_EXTERNAL,
                                   wraps ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(shown.widget), state.text);
    gtk_widget_add_css_class(shown.widget, styleClass);
    g_object_set_data(G_OBJECT(shown.widget), key, &state);
}

void selectInBuffer(GtkTextBuffer* buffer, size_t location, size_t length) {
    GtkTextIter start, end, shownStart, shownEnd;
    gtk_text_buffer_get_selection_bounds(buffer, &shownStart, &shownEnd);
    // Returning early avoids needless mark signals and keeps the caret at whichever end the user
    // left it.
    if (textIterOffset(&shownStart) == location && textIterOffset(&shownEnd) == location + length) return;
    gtk_text_buffer_get_iter_at_offset(buffer, &start, int(location));
    gtk_text_buffer_get_iter_at_offset(buffer, &end, int(location + length));
    // The caret goes to the end: location 3 and length 4 put it at 7, the other bound at 3.
    gtk_text_buffer_select_range(buffer, &end, &start);
}

bool bufferSelectionMoved(GtkTextBuffer* buffer, GtkTextMark* mark, size_t& from, size_t& to) {
    // Other marks leave from and to untouched. A bare caret gives equal offsets, hence a length of
    // 0.
    if (mark != gtk_text_buffer_get_insert(buffer) && mark != gtk_text_buffer_get_selection_bound(buffer)) return false;
    GtkTextIter start, end;
    gtk_text_buffer_get_selection_bounds(buffer, &start, &end);
    from = textIterOffset(&start);
    to = textIterOffset(&end);
    return true;
}

void leaveEditedText(ScreenEditedText& state) {
    if (GtkWidget* canvas = canvasUnder(state.shown->widget)) gtk_widget_grab_focus(canvas);
}

}  // namespace platform
