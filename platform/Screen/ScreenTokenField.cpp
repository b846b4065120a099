#include "platform/Screen/ScreenTokenField.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/Screen/ScreenEditedText.h"
#include "platform/Screen/ScreenEvents.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Application.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/PopUpMenus.h"
#include "platform/UI/TokenField.h"

namespace platform {

namespace {

// The widget of one field, with what its tokens' presses and menus hold.
struct TokenFieldShown : ScreenEditedText {
    // A token's menu is up: the keys it takes leave the edit going.
    bool menuOpen = false;
    // A token's left press under way (where it began, in the label's
    // coordinates), and whether the drag of the program began from it.
    bool pressHeld = false;
    bool pressDragging = false;
    // Whether the field had the keys before its drag took them (for Escape).
    bool focusBeforeDrag = false;
    double pressX = 0, pressY = 0;
    // Gone with the widget: what the model keeps of it (its position finder) asks it first.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

constexpr const char* kStateKey = "ambrel-token-field";

// Framed as an editable field's face, the tokens as pills; the colours are
// the look's, in the display's style sheet of the look (GtkScreenPresenter+Look.cpp).
constexpr const char* kPillStyle =
    "textview.ambrel-token-field { font-family: 'Liberation Sans'; font-size: 11px; }"
    " textview.ambrel-token-field text selection { background-color: #3584e4; color: white; }"
    " scrolledwindow.ambrel-token-field { border: 1px solid; }"
    " label.ambrel-token { border: 1px solid; border-radius: 6px; padding: 0 4px; margin: 0 1px; font-size: 9px;"
    " min-height: 0; }"
    " label.ambrel-token-plain { padding: 0 1px; }";

// What the handlers are given.
TokenFieldShown& stateFrom(gpointer data) {
    return static_cast<TokenFieldShown&>(*static_cast<ScreenEditedText*>(data));
}

TokenFieldShown* stateOf(GtkWidget* widget) {
    gpointer data = g_object_get_data(G_OBJECT(widget), kStateKey);
    return data ? &stateFrom(data) : nullptr;
}

// The user's work on the field while it is enabled, through the window, as a press on a control runs it.
void work(TokenFieldShown& state, std::function<void(TokenField&)> change) {
    workOnModel<TokenField>(state.shown, [change = std::move(change)](TokenField& field) {
        if (field.isEnabled()) change(field);
    });
}

// What the buffer shows, in the form of tokenFieldPicture().
std::string bufferPicture(GtkTextBuffer* buffer) {
    std::string picture;
    GtkTextIter at;
    gtk_text_buffer_get_start_iter(buffer, &at);
    for (; !gtk_text_iter_is_end(&at); gtk_text_iter_forward_char(&at)) {
        if (GtkTextChildAnchor* anchor = gtk_text_iter_get_child_anchor(&at)) {
            guint count = 0;
            GtkWidget** widgets = gtk_text_child_anchor_get_widgets(anchor, &count);
            picture += '\x01';
            if (count > 0 && GTK_IS_LABEL(widgets[0])) picture += gtk_label_get_text(GTK_LABEL(widgets[0]));
            picture += '\x02';
            g_free(widgets);
            continue;
        }
        char utf8[8];
        picture.append(utf8, size_t(g_unichar_to_utf8(gtk_text_iter_get_char(&at), utf8)));
    }
    return picture;
}

// The index among the field's objects of the token at a position; none when no token is there.
std::optional<size_t> tokenAt(const TokenField& field, size_t position) {
    size_t at = 0;
    const PropertyList::Array& objects = field.objectValue();
    for (size_t i = 0; i < objects.size(); ++i) {
        if (at == position && !objects[i].isString()) return i;
        at += TokenField::lengthOf(objects[i]);
        if (at > position) break;
    }
    return std::nullopt;
}

// Typed, pasted or dropped text, before the buffer takes it.
void inserted(GtkTextBuffer*, GtkTextIter* at, char* text, int length, gpointer data) {
    auto& state = stateFrom(data);
    if (state.building) return;
    const size_t place = textIterOffset(at);
    std::string typed(text, length < 0 ? std::strlen(text) : size_t(length));
    work(state, [place, typed](TokenField& field) {
        field.setSelectedRange({place, 0});
        field.typeText(typed);
    });
}

// A range deleted (a token with it, by Backspace or Delete), before the buffer loses it.
void deleted(GtkTextBuffer*, GtkTextIter* start, GtkTextIter* end, gpointer data) {
    auto& state = stateFrom(data);
    if (state.building) return;
    const size_t from = textIterOffset(start), to = textIterOffset(end);
    if (to <= from) return;
    work(state, [from, to](TokenField& field) {
        field.setSelectedRange({from, to - from});
        field.deleteSelection();
    });
}

// Tokens come from the model only: a pasted one is not taken (its text is).
void anchorInserted(GtkTextBuffer* buffer, GtkTextIter*, GtkTextChildAnchor*, gpointer data) {
    if (!stateFrom(data).building) g_signal_stop_emission_by_name(buffer, "insert-child-anchor");
}

// The caret or the selection moved: the model's selection follows.
void marked(GtkTextBuffer* buffer, const GtkTextIter*, GtkTextMark* mark, gpointer data) {
    modelSelectionFollows<TokenField>(stateFrom(data), buffer, mark);
}

// Copied or cut: the model's own pasteboard forms of the selection (its
// tokens kept) on the program's general pasteboard, which the display's
// clipboard then offers; GTK copies the text only when the model writes none.
void copied(GtkTextView* view, TokenFieldShown& state, bool cut) {
    std::shared_ptr<View> keep;
    TokenField* field = shownModel<TokenField>(state.shown, keep);
    if (!field || field->selectedRange().length == 0) return;
    bool written = false;
    work(state, [&written, cut](TokenField& edited) {
        written = edited.copySelection(*Pasteboard::generalPasteboard());
        if (written && cut) edited.deleteSelection();
    });
    if (written) g_signal_stop_emission_by_name(view, cut ? "cut-clipboard" : "copy-clipboard");
}

// A paste of what this program copied goes through the model (its tokens
// with it); another program's text GTK inserts as typed text.
void pasted(GtkTextView* view, gpointer data) {
    auto& state = stateFrom(data);
    if (!state.shown || !gdk_clipboard_is_local(gtk_widget_get_clipboard(GTK_WIDGET(view)))) return;
    bool taken = false;
    work(state, [&taken](TokenField& edited) { taken = edited.paste(*Pasteboard::generalPasteboard()); });
    if (taken) g_signal_stop_emission_by_name(view, "paste-clipboard");
}

// Return is the field's command; Tab leaves it for the next control; Escape leaves it with the
// contents from before the edit; Ctrl+Z and Shift+Ctrl+Z take back and do
// again the typing of the edit, as in a text field.
gboolean keyPressed(GtkEventControllerKey*, guint key, guint, GdkModifierType modifiers, gpointer data) {
    auto& state = stateFrom(data);
    if (!state.shown) return FALSE;
    // Escape in a token's drag ends it, dropping nothing; the edit goes on.
    if (key == GDK_KEY_Escape && DragSession::heldDragSource()) {
        DragSession::heldDragEvent(Event::key(KeyCode::kEscape));
        if (!state.focusBeforeDrag) leaveEditedText(state);
        return TRUE;
    }
    if ((key == GDK_KEY_z || key == GDK_KEY_Z) && (modifiers & GDK_CONTROL_MASK)) {
        const bool again = (modifiers & GDK_SHIFT_MASK) || key == GDK_KEY_Z;
        work(state, [again](TokenField& field) { again ? field.redoTyping() : field.undoTyping(); });
        return TRUE;
    }
    if (key == GDK_KEY_Return || key == GDK_KEY_KP_Enter || key == GDK_KEY_ISO_Enter) {
        work(state, [](TokenField& field) { field.doCommand("insertNewline:"); });
        return TRUE;
    }
    if (key == GDK_KEY_Tab || key == GDK_KEY_KP_Tab || key == GDK_KEY_ISO_Left_Tab) {
        leaveEditedText(state);
        // The keys go on to the next control (Shift+Tab: the one before), as from a text field.
        const bool back = key == GDK_KEY_ISO_Left_Tab || (modifiers & GDK_SHIFT_MASK);
        work(state, [back](TokenField& field) {
            if (const std::shared_ptr<Window> window = field.window())
                back ? window->selectKeyViewPrecedingView(&field) : window->selectKeyViewFollowingView(&field);
        });
        return TRUE;
    }
    if (key == GDK_KEY_Escape) {
        work(state, [](TokenField& field) { field.doCommand("cancelOperation:"); });
        leaveEditedText(state);
        return TRUE;
    }
    return FALSE;
}

void focusEntered(GtkEventControllerFocus*, gpointer data) {
    work(stateFrom(data), [](TokenField& field) { field.beginEditing(); });
}

// Whether a menu popped up over the canvas has the keys.
bool menuUpOver(GtkWidget* canvas) {
    for (GtkWidget* child = canvas ? gtk_widget_get_first_child(canvas) : nullptr; child;
         child = gtk_widget_get_next_sibling(child))
        if (GTK_IS_POPOVER(child) && gtk_widget_get_visible(child)) return true;
    return false;
}

void focusLeft(GtkEventControllerFocus*, gpointer data) {
    auto& state = stateFrom(data);
    // A menu's keys (a token's, the add-token button's) leave the edit going: a token chosen goes in at the caret.
    if (state.menuOpen || !state.shown || menuUpOver(canvasUnder(state.shown->widget))) return;
    work(state, [](TokenField& field) { field.endEditing(); });
}

// A token clicked: it is selected, and its menu pops up under it.
void popTokenMenu(TokenFieldShown& state, GtkWidget* label) {
    GtkWidget* canvas = state.shown ? canvasUnder(state.shown->widget) : nullptr;
    auto* anchor = static_cast<GtkTextChildAnchor*>(g_object_get_data(G_OBJECT(label), "ambrel-anchor"));
    if (!canvas || !anchor || gtk_text_child_anchor_get_deleted(anchor)) return;
    GtkTextIter at;
    gtk_text_buffer_get_iter_at_child_anchor(state.buffer, &at, anchor);
    const size_t position = textIterOffset(&at);
    const graphene_point_t corner = GRAPHENE_POINT_INIT(0, float(gtk_widget_get_height(label)));
    graphene_point_t inCanvas;
    if (!gtk_widget_compute_point(label, canvas, &corner, &inCanvas)) return;
    const GraphicsPoint inWindow{inCanvas.x, gtk_widget_get_height(canvas) - inCanvas.y};
    gtk_widget_grab_focus(state.text);
    // The popover takes the keys; the field keeps its edit and has them back after.
    GtkWidget* text = GTK_WIDGET(g_object_ref(state.text));
    state.menuOpen = true;
    work(state, [position, inWindow](TokenField& field) {
        field.beginEditing();
        const std::optional<size_t> index = tokenAt(field, position);
        if (!index) return;
        field.setSelectedRange({position, 1});
        if (std::shared_ptr<Menu> menu = field.menuForObjectAtIndex(*index))
            PopUpMenus::popUp(menu, inWindow.x, inWindow.y, &field, PopUpMenus::kSmallSystemFontSize);
    });
    if (TokenFieldShown* still = stateOf(text)) {
        still->menuOpen = false;
        if (still->shown && gtk_widget_get_mapped(text)) gtk_widget_grab_focus(text);
    }
    g_object_unref(text);
}

// A point of a token's label in its window's coordinates (y up).
std::optional<GraphicsPoint> windowPointOf(TokenFieldShown& state, GtkWidget* label, double x, double y) {
    GtkWidget* canvas = state.shown ? canvasUnder(state.shown->widget) : nullptr;
    const graphene_point_t point = GRAPHENE_POINT_INIT(float(x), float(y));
    graphene_point_t inCanvas;
    if (!canvas || !gtk_widget_compute_point(label, canvas, &point, &inCanvas)) return std::nullopt;
    return GraphicsPoint{inCanvas.x, gtk_widget_get_height(canvas) - inCanvas.y};
}

unsigned pressFlags(GtkGesture* gesture) {
    return modifierFlagsFromDisplay(unsigned(gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(gesture))));
}

// A token pressed: a left press waits to see whether it is a click (the
// token's menu at the release) or a drag; any other button's press pops
// the menu up at once.
void tokenPressBegan(GtkGestureDrag* gesture, double x, double y, gpointer data) {
    auto& state = stateFrom(data);
    GtkWidget* label = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture));
    auto* anchor = static_cast<GtkTextChildAnchor*>(g_object_get_data(G_OBJECT(label), "ambrel-anchor"));
    if (!state.shown || !anchor || gtk_text_child_anchor_get_deleted(anchor)) return;
    gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_CLAIMED);
    state.pressHeld = false;
    state.pressDragging = false;
    if (gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(gesture)) != GDK_BUTTON_PRIMARY) {
        popTokenMenu(state, label);
        return;
    }
    state.pressHeld = true;
    state.pressX = x;
    state.pressY = y;
}

// Moved past the drag threshold: the token, or the selection it lies in,
// dragged through the program's drag session, which this press's events
// then follow (the label, not the window, has them while the button is held).
void startTokenDrag(TokenFieldShown& state, GtkWidget* label, GraphicsPoint pointer, unsigned flags) {
    auto* anchor = static_cast<GtkTextChildAnchor*>(g_object_get_data(G_OBJECT(label), "ambrel-anchor"));
    if (!anchor || gtk_text_child_anchor_get_deleted(anchor)) return;
    GtkTextIter at;
    gtk_text_buffer_get_iter_at_child_anchor(state.buffer, &at, anchor);
    const size_t position = textIterOffset(&at);
    // The field has the keys while the drag lasts: Escape reaches it.
    state.focusBeforeDrag = gtk_widget_has_focus(state.text);
    gtk_widget_grab_focus(state.text);
    DragSession::holdNextDrag();
    work(state, [position, pointer](TokenField& field) {
        const TokenField::Range selected = field.selectedRange();
        const bool inSelection =
            selected.length > 1 && selected.location <= position && position < selected.location + selected.length;
        if (!inSelection) field.setSelectedRange({position, 1});
        field.dragSelection(field.convertPointFromView(pointer, nullptr));
    });
    if (!DragSession::heldDragSource()) {
        DragSession::cancelHeldDrag();
        state.pressHeld = false;
        return;
    }
    state.pressDragging = true;
    DragSession::heldDragEvent(Event::mouse(EventType::LeftMouseDragged, pointer, flags));
}

void tokenPressMoved(GtkGestureDrag* gesture, double dx, double dy, gpointer data) {
    auto& state = stateFrom(data);
    if (!state.pressHeld) return;
    GtkWidget* label = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture));
    const double x = state.pressX + dx, y = state.pressY + dy;
    const std::optional<GraphicsPoint> pointer = windowPointOf(state, label, x, y);
    if (!pointer) return;
    if (!state.pressDragging) {
        if (gtk_drag_check_threshold(label, int(state.pressX), int(state.pressY), int(x), int(y)))
            startTokenDrag(state, label, *pointer, pressFlags(GTK_GESTURE(gesture)));
        return;
    }
    DragSession::heldDragEvent(Event::mouse(EventType::LeftMouseDragged, *pointer, pressFlags(GTK_GESTURE(gesture))));
}

// Let go: a click pops the token's menu up; a drag drops where it is.
void tokenPressEnded(GtkGestureDrag* gesture, double dx, double dy, gpointer data) {
    auto& state = stateFrom(data);
    if (!state.pressHeld) return;
    state.pressHeld = false;
    GtkWidget* label = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture));
    if (!state.pressDragging) {
        popTokenMenu(state, label);
        return;
    }
    state.pressDragging = false;
    const std::optional<GraphicsPoint> pointer = windowPointOf(state, label, state.pressX + dx, state.pressY + dy);
    const unsigned flags = pressFlags(GTK_GESTURE(gesture));
    // The drop is the user's work: the windows show what it changed.
    if (pointer)
        work(state, [at = *pointer, flags](TokenField&) {
            DragSession::heldDragEvent(Event::mouse(EventType::LeftMouseUp, at, flags));
        });
    DragSession::cancelHeldDrag();
    // The keys go back to the window when the drag took them (the document's undo is at hand).
    if (!state.focusBeforeDrag && state.shown) leaveEditedText(state);
}

void tokenPressCancelled(GtkGesture*, GdkEventSequence*, gpointer data) {
    auto& state = stateFrom(data);
    if (state.pressDragging) DragSession::cancelHeldDrag();
    state.pressHeld = false;
    state.pressDragging = false;
}

GtkWidget* tokenLabel(TokenFieldShown& state, const std::string& shown, bool asToken, GtkTextChildAnchor* anchor) {
    GtkWidget* label = gtk_label_new(shown.c_str());
    gtk_widget_add_css_class(label, asToken ? "ambrel-token" : "ambrel-token-plain");
    g_object_set_data(G_OBJECT(label), "ambrel-anchor", anchor);
    GtkGesture* press = gtk_gesture_drag_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(press), 0);
    g_signal_connect(press, "drag-begin", G_CALLBACK(tokenPressBegan), static_cast<ScreenEditedText*>(&state));
    g_signal_connect(press, "drag-update", G_CALLBACK(tokenPressMoved), static_cast<ScreenEditedText*>(&state));
    g_signal_connect(press, "drag-end", G_CALLBACK(tokenPressEnded), static_cast<ScreenEditedText*>(&state));
    g_signal_connect(press, "cancel", G_CALLBACK(tokenPressCancelled), static_cast<ScreenEditedText*>(&state));
    gtk_widget_add_controller(label, GTK_EVENT_CONTROLLER(press));
    gtk_widget_set_cursor_from_name(label, "pointer");
    return label;
}

// The model's selection in the buffer.
void selectAsModel(TokenFieldShown& state, const TokenField& field) {
    selectInBuffer(state.buffer, field.selectedRange().location, field.selectedRange().length);
}

// The text view stands a token's pill on the text's baseline; lowered by
// as much as its own text lies above its bottom, the token's text sits on
// the baseline as the text around it does.
void onTheBaseline(GtkTextBuffer* buffer, GtkTextChildAnchor* anchor, GtkWidget* label) {
    int height = 0, baseline = -1, unused = 0;
    gtk_widget_measure(label, GTK_ORIENTATION_VERTICAL, -1, &unused, &height, &unused, &baseline);
    if (baseline < 0 || baseline >= height) return;
    const int lower = height - baseline;
    const std::string name = "ambrel-token-lowered-" + std::to_string(lower);
    GtkTextTag* tag = gtk_text_tag_table_lookup(gtk_text_buffer_get_tag_table(buffer), name.c_str());
    if (!tag) tag = gtk_text_buffer_create_tag(buffer, name.c_str(), "rise", -lower * PANGO_SCALE, nullptr);
    GtkTextIter start, end;
    gtk_text_buffer_get_iter_at_child_anchor(buffer, &start, anchor);
    end = start;
    gtk_text_iter_forward_char(&end);
    gtk_text_buffer_apply_tag(buffer, tag, &start, &end);
}

// The buffer made again from the model's objects.
void build(TokenFieldShown& state, TokenField& field) {
    const PropertyList::Array& objects = field.objectValue();
    const std::vector<std::string> shown = field.displayStrings();
    gtk_text_buffer_set_text(state.buffer, "", 0);
    for (size_t i = 0; i < objects.size(); ++i) {
        GtkTextIter end;
        gtk_text_buffer_get_end_iter(state.buffer, &end);
        if (objects[i].isString()) {
            gtk_text_buffer_insert(state.buffer, &end, objects[i].asString().c_str(), -1);
            continue;
        }
        const bool asToken = !field.delegate() || field.delegate()->styleForRepresentedObject(field, objects[i]) ==
                                                      TokenStyle::Token;
        GtkTextChildAnchor* anchor = gtk_text_buffer_create_child_anchor(state.buffer, &end);
        GtkWidget* label = tokenLabel(state, shown[i], asToken, anchor);
        gtk_text_view_add_child_at_anchor(GTK_TEXT_VIEW(state.text), label, anchor);
        onTheBaseline(state.buffer, anchor, label);
    }
}

// Where a point of the window falls in the field's text: the position of
// the character edge nearest to it.
std::optional<size_t> positionUnder(TokenFieldShown& state, GraphicsPoint inWindow) {
    GtkWidget* canvas = state.shown ? canvasUnder(state.shown->widget) : nullptr;
    if (!canvas) return std::nullopt;
    const graphene_point_t point = GRAPHENE_POINT_INIT(float(inWindow.x), float(gtk_widget_get_height(canvas) - inWindow.y));
    graphene_point_t inText;
    if (!gtk_widget_compute_point(canvas, state.text, &point, &inText)) return std::nullopt;
    int x = 0, y = 0;
    gtk_text_view_window_to_buffer_coords(GTK_TEXT_VIEW(state.text), GTK_TEXT_WINDOW_WIDGET, int(inText.x),
                                          int(inText.y), &x, &y);
    GtkTextIter at;
    int trailing = 0;
    gtk_text_view_get_iter_at_position(GTK_TEXT_VIEW(state.text), &at, &trailing, x, y);
    return textIterOffset(&at) + size_t(std::max(trailing, 0));
}

}  // namespace

TokenPillColors tokenPillColors() {
    auto rgb = [](int r, int g, int b) { return GraphicsColor{r / 255.0, g / 255.0, b / 255.0, 1}; };
    // On the dark face a deep blue pill with light text, as light blue with dark text on the white one.
    if (Application::usingDarkMode()) return {rgb(44, 74, 122), rgb(225, 235, 252), rgb(79, 115, 176), rgb(56, 92, 148)};
    return {rgb(196, 218, 248), rgb(15, 46, 99), rgb(126, 166, 224), rgb(169, 200, 243)};
}

std::string tokenFieldPicture(TokenField& field) {
    std::string picture;
    const PropertyList::Array& objects = field.objectValue();
    const std::vector<std::string> shown = field.displayStrings();
    for (size_t i = 0; i < objects.size(); ++i)
        picture += objects[i].isString() ? objects[i].asString() : "\x01" + shown[i] + "\x02";
    return picture;
}

void makeTokenField(ScreenControlWidgets::Shown& shown) {
    addDisplayStyleOnce(kPillStyle);
    auto* state = new TokenFieldShown;
    state->shown = &shown;
    // One line, scrolled along to the caret.
    state->text = modelTextView(false, 3, 0);
    state->buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(state->text));
    auto* data = static_cast<ScreenEditedText*>(state);
    g_object_set_data_full(G_OBJECT(state->text), kStateKey, data, +[](gpointer data) { delete &stateFrom(data); });
    g_signal_connect(state->buffer, "insert-child-anchor", G_CALLBACK(anchorInserted), data);
    g_signal_connect(state->text, "copy-clipboard",
                     G_CALLBACK(+[](GtkTextView* view, gpointer data) {
                         copied(view, stateFrom(data), false);
                     }),
                     data);
    g_signal_connect(state->text, "cut-clipboard",
                     G_CALLBACK(+[](GtkTextView* view, gpointer data) {
                         copied(view, stateFrom(data), true);
                     }),
                     data);
    g_signal_connect(state->text, "paste-clipboard", G_CALLBACK(pasted), data);
    wrapEditedText(shown, *state,
                   {G_CALLBACK(inserted), G_CALLBACK(deleted), G_CALLBACK(marked), G_CALLBACK(keyPressed),
                    G_CALLBACK(focusEntered), G_CALLBACK(focusLeft)},
                   "ambrel-token-field", false, kStateKey);
}

void showTokenField(ScreenControlWidgets::Shown& shown, TokenField& field) {
    TokenFieldShown* state = stateOf(shown.widget);
    if (!state) return;
    // A drop on the field goes where the pointer lies in its text.
    field.setPositionFinder([state, alive = std::weak_ptr<int>(state->alive)](GraphicsPoint inWindow) {
        return alive.expired() ? std::nullopt : positionUnder(*state, inWindow);
    });
    state->building = true;
    if (bufferPicture(state->buffer) != tokenFieldPicture(field)) build(*state, field);
    // Where the model put the caret (the selected text after Return, a token inserted).
    if (field.isEditing() || gtk_widget_has_focus(state->text)) selectAsModel(*state, field);
    state->building = false;
    gtk_text_view_set_editable(GTK_TEXT_VIEW(state->text), field.isEnabled());
    gtk_widget_set_sensitive(shown.widget, field.isEnabled());
    // A field the model edits has the keys (given back after the add-token button's menu, say).
    if (field.isEditing() && field.isEnabled() && gtk_widget_get_mapped(state->text) && !gtk_widget_has_focus(state->text))
        gtk_widget_grab_focus(state->text);
}

void forgetTokenField(ScreenControlWidgets::Shown& shown) {
    if (auto* field = dynamic_cast<TokenField*>(shown.view.lock().get())) field->setPositionFinder(nullptr);
    if (TokenFieldShown* state = stateOf(shown.widget)) state->shown = nullptr;
}

void drawTokenFieldFace(GraphicsContext& context, TokenField& field, const GraphicsRect& box) {
    const PropertyList::Array& objects = field.objectValue();
    const std::vector<std::string> shown = field.displayStrings();
    std::string whole;
    for (size_t i = 0; i < objects.size(); ++i) whole += objects[i].isString() ? objects[i].asString() : shown[i];
    // The desktop's interface font, no larger than the field's height holds.
    GraphicsFont::Ptr font = Appearance::interfaceFontFitting(whole, 11, 1e6, box.height - 2);
    if (!font) return;
    context.saveGState();
    context.beginPath();
    context.addRect(box);
    context.clip();
    const double baseline = std::max(box.y - font->descender(), box.y + (box.height - 0.7 * font->pointSize()) / 2);
    const TokenPillColors colors = tokenPillColors();
    const GraphicsColor ink = Appearance::color(field.isEnabled() ? InterfaceColor::Text : InterfaceColor::DisabledText);
    double x = box.x + 4;
    for (size_t i = 0; i < objects.size() && x < box.x + box.width; ++i) {
        const bool token = !objects[i].isString();
        const std::string& text = token ? shown[i] : objects[i].asString();
        const double width = GraphicsContext::measureText(text, *font).width;
        if (token) {
            // The token's pill: a rounded box behind its text.
            const double r = std::min(6.0, (box.height - 4) / 2);
            const GraphicsRect pill{x, box.y + 2, width + 8, box.height - 4};
            context.setFillColor(colors.face);
            context.beginPath();
            context.addArc(pill.x + r, pill.y + r, r, M_PI, 1.5 * M_PI, false);
            context.addArc(pill.x + pill.width - r, pill.y + r, r, 1.5 * M_PI, 2 * M_PI, false);
            context.addArc(pill.x + pill.width - r, pill.y + pill.height - r, r, 0, 0.5 * M_PI, false);
            context.addArc(pill.x + r, pill.y + pill.height - r, r, 0.5 * M_PI, M_PI, false);
            context.closePath();
            context.fillPath();
            x += 4;
        }
        context.setFillColor(token && field.isEnabled() ? colors.ink : ink);
        context.showText(text, *font, {x, baseline});
        x += width + (token ? 6 : 0);
    }
    context.restoreGState();
}

// A press on the face of an enabled field brings it into full view.
bool tokenFieldOpensOnPress(const TokenField& field) { return field.isEnabled(); }

const ScreenControlBinding& screenTokenFieldBinding() {
    static const ScreenEditedTextBinding<TokenField, ScreenControlKind::Token, makeTokenField, showTokenField,
                                         forgetTokenField, drawTokenFieldFace, tokenFieldOpensOnPress>
        binding;
    return binding;
}

}  // namespace platform
