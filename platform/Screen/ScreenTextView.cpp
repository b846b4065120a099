// A text view on the display: a GtkTextView in a scrolled window, wrapping
// at word ends, its text in the model's font (the desktop's interface font
// when it has none), its face, ink and selection in the colours of the
// appearance in force (light or dark). A position of the buffer is a
// position of the model (a character), so the user's edits go to the model
// as they happen: text typed, pasted or dropped is replaceCharacters() at
// its place, a deleted range replaceCharacters() with nothing, the caret and
// selection follow into the model; Return is a new line; Ctrl+Z and
// Shift+Ctrl+Z are the view's own undo and redo of its typing (what its
// owner left of them); Tab and Escape leave the view (Escape closes a
// transient popover first, ScreenPopover.h). The keys coming in begin the
// editing, leaving ends it. A view that is its window's focus is given the
// keys when it is shown, the caret where the model has it. The buffer is
// set again from the model whenever the model's text changes behind it
// (the owner's text, an undo). Main thread only.
#include <gtk/gtk.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/Screen/ScreenEditedText.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/TextView.h"

namespace platform {

// Named: the files of the display are compiled together.
namespace text_view_widget {

// The widget of one view, with the style class of the font it shows.
struct TextViewShown : ScreenEditedText {
    std::string fontClass;
};

constexpr const char* kStateKey = "ambrel-text-view";
// The size of the text when the model has no font.
constexpr double kSystemFontSize = 13;

// What the handlers are given.
TextViewShown& stateFrom(gpointer data) { return static_cast<TextViewShown&>(*static_cast<ScreenEditedText*>(data)); }

TextViewShown* stateOf(GtkWidget* widget) {
    gpointer data = g_object_get_data(G_OBJECT(widget), kStateKey);
    return data ? &stateFrom(data) : nullptr;
}

// The user's work on the view, through the window, as a press on a control runs it.
void work(TextViewShown& state, std::function<void(TextView&)> change) {
    workOnModel<TextView>(state.shown, std::move(change));
}

std::string rgb(InterfaceColor role) {
    const GraphicsColor c = Appearance::color(role);
    char css[40];
    std::snprintf(css, sizeof css, "rgb(%d, %d, %d)", int(std::lround(c.red * 255)), int(std::lround(c.green * 255)),
                  int(std::lround(c.blue * 255)));
    return css;
}

// The face, the ink, the frame and the selection of the appearance in force,
// loaded again when it changes (light to dark).
void followLook() {
    static GtkCssProvider* provider = nullptr;
    static std::string loaded;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return;
    const std::string face = rgb(InterfaceColor::ControlBackground);
    const std::string css =
        "textview.ambrel-text-view, textview.ambrel-text-view text { background-color: " + face +
        "; color: " + rgb(InterfaceColor::Text) + "; }"
        " textview.ambrel-text-view text selection { background-color: " + rgb(InterfaceColor::Selection) +
        "; color: " + rgb(InterfaceColor::SelectedText) + "; }"
        " scrolledwindow.ambrel-text-view { border: 1px solid " + rgb(InterfaceColor::Frame) +
        "; background-color: " + face + "; }"
        " scrolledwindow.ambrel-text-view:focus-within { border-color: #3584e4; }";
    if (loaded == css) return;
    if (!provider) {
        provider = gtk_css_provider_new();
        gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(provider),
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    gtk_css_provider_load_from_data(provider, css.c_str(), -1);
    loaded = css;
}

GraphicsFont::Ptr fontOf(const TextView& view) {
    return view.font() ? view.font() : Appearance::interfaceFont(kSystemFontSize);
}

// The style class that gives a text view the font (one style sheet for each font shown).
std::string fontClassFor(const GraphicsFont::Ptr& font) {
    if (!font) return {};
    char key[160];
    std::snprintf(key, sizeof key, "%s/%.2f", font->familyName().c_str(), font->pointSize());
    static std::map<std::string, std::string> sheets;  // the font's key: its style sheet (kept for the display)
    static std::map<std::string, std::string> classes;
    auto found = classes.find(key);
    if (found != classes.end()) return found->second;
    const std::string name = "ambrel-text-font-" + std::to_string(classes.size() + 1);
    char css[320];
    std::snprintf(css, sizeof css, "textview.%s { font-family: \"%s\"; font-size: %.2fpx; }", name.c_str(),
                  font->familyName().c_str(), font->pointSize());
    addDisplayStyleOnce(sheets.emplace(key, css).first->second.c_str());
    classes.emplace(key, name);
    return name;
}

std::string bufferText(GtkTextBuffer* buffer) {
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    char* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
    std::string copy = text ? text : "";
    g_free(text);
    return copy;
}

// The model's selection in the buffer.
void selectAsModel(TextViewShown& state, const TextView& view) {
    selectInBuffer(state.buffer, view.selectedRange().location, view.selectedRange().length);
}

// The buffer as the model holds it: its text, and its caret while it has the keys.
void showModel(TextViewShown& state, const TextView& view) {
    state.building = true;
    if (bufferText(state.buffer) != view.string())
        gtk_text_buffer_set_text(state.buffer, view.string().c_str(), int(view.string().size()));
    if (view.isEditing() || gtk_widget_has_focus(state.text)) selectAsModel(state, view);
    state.building = false;
}

// Whether the model wants the keys in the view: it is its window's focus.
bool wantsKeys(const TextView& view) {
    std::shared_ptr<Window> window = view.window();
    return window && window->firstResponder() == &view && view.isEditable() && !view.isHiddenOrHasHiddenAncestor();
}

void giveKeys(TextViewShown& state, const TextView& view) {
    if (!gtk_widget_get_mapped(state.text) || gtk_widget_has_focus(state.text)) return;
    gtk_widget_grab_focus(state.text);
    showModel(state, view);
}

// Typed, pasted or dropped text, before the buffer takes it.
void inserted(GtkTextBuffer*, GtkTextIter* at, char* text, int length, gpointer data) {
    auto& state = stateFrom(data);
    if (state.building) return;
    const size_t place = textIterOffset(at);
    std::string typed(text, length < 0 ? std::strlen(text) : size_t(length));
    work(state, [place, typed](TextView& view) { view.replaceCharacters({place, 0}, typed); });
}

// A range deleted (Backspace, Delete, a cut), before the buffer loses it.
void deleted(GtkTextBuffer*, GtkTextIter* start, GtkTextIter* end, gpointer data) {
    auto& state = stateFrom(data);
    if (state.building) return;
    const size_t from = textIterOffset(start), to = textIterOffset(end);
    if (to <= from) return;
    work(state, [from, to](TextView& view) { view.replaceCharacters({from, to - from}, ""); });
}

// The caret or the selection moved: the model's selection follows.
void marked(GtkTextBuffer* buffer, const GtkTextIter*, GtkTextMark* mark, gpointer data) {
    modelSelectionFollows<TextView>(stateFrom(data), buffer, mark);
}

// Ctrl+Z and Shift+Ctrl+Z take back and do again the view's own typing;
// Tab and Escape leave it. Return goes on to the text view: a new line.
gboolean keyPressed(GtkEventControllerKey*, guint key, guint, GdkModifierType modifiers, gpointer data) {
    auto& state = stateFrom(data);
    if (!state.shown) return FALSE;
    if ((key == GDK_KEY_z || key == GDK_KEY_Z) && (modifiers & GDK_CONTROL_MASK)) {
        const bool again = (modifiers & GDK_SHIFT_MASK) || key == GDK_KEY_Z;
        work(state, [again](TextView& view) { again ? view.redoTyping() : view.undoTyping(); });
        std::shared_ptr<View> keep;
        if (TextView* view = shownModel<TextView>(state.shown, keep)) showModel(state, *view);
        return TRUE;
    }
    if (key == GDK_KEY_Tab || key == GDK_KEY_KP_Tab || key == GDK_KEY_ISO_Left_Tab || key == GDK_KEY_Escape) {
        leaveEditedText(state);
        return TRUE;
    }
    return FALSE;
}

void focusEntered(GtkEventControllerFocus*, gpointer data) {
    work(stateFrom(data), [](TextView& view) {
        if (view.isEditable()) view.beginEditing();
    });
}

void focusLeft(GtkEventControllerFocus*, gpointer data) {
    work(stateFrom(data), [](TextView& view) { view.endEditing(); });
}

// Mapped (the popover's window shown): a view that is its window's focus takes the keys.
void mapped(GtkWidget*, gpointer data) {
    auto& state = stateFrom(data);
    std::shared_ptr<View> keep;
    if (TextView* view = shownModel<TextView>(state.shown, keep); view && wantsKeys(*view)) giveKeys(state, *view);
}

}  // namespace text_view_widget

void makeTextView(ScreenControlWidgets::Shown& shown) {
    using namespace text_view_widget;
    followLook();
    auto* state = new TextViewShown;
    state->shown = &shown;
    state->text = modelTextView(true, 4, 3);
    state->buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(state->text));
    g_object_set_data_full(G_OBJECT(state->text), kStateKey, static_cast<ScreenEditedText*>(state),
                           +[](gpointer data) { delete &text_view_widget::stateFrom(data); });
    g_signal_connect(state->text, "map", G_CALLBACK(mapped), static_cast<ScreenEditedText*>(state));
    wrapEditedText(shown, *state,
                   {G_CALLBACK(inserted), G_CALLBACK(deleted), G_CALLBACK(marked), G_CALLBACK(keyPressed),
                    G_CALLBACK(focusEntered), G_CALLBACK(focusLeft)},
                   "ambrel-text-view", true, kStateKey);
}

void showTextView(ScreenControlWidgets::Shown& shown, TextView& view) {
    using namespace text_view_widget;
    TextViewShown* state = stateOf(shown.widget);
    if (!state) return;
    followLook();
    const std::string fontClass = fontClassFor(fontOf(view));
    if (fontClass != state->fontClass) {
        if (!state->fontClass.empty()) gtk_widget_remove_css_class(state->text, state->fontClass.c_str());
        if (!fontClass.empty()) gtk_widget_add_css_class(state->text, fontClass.c_str());
        state->fontClass = fontClass;
    }
    showModel(*state, view);
    gtk_text_view_set_editable(GTK_TEXT_VIEW(state->text), view.isEditable());
    gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(state->text), view.isEditable());
    if (wantsKeys(view)) giveKeys(*state, view);
}

bool textViewHasNoTypingToTakeBack(GtkWidget* widget, bool again) {
    using namespace text_view_widget;
    TextViewShown* state = widget && GTK_IS_TEXT_VIEW(widget) ? stateOf(widget) : nullptr;
    if (!state) return false;
    std::shared_ptr<View> keep;
    TextView* view = shownModel<TextView>(state->shown, keep);
    return view && !(again ? view->canRedoTyping() : view->canUndoTyping());
}

void forgetTextView(ScreenControlWidgets::Shown& shown) {
    using namespace text_view_widget;
    if (TextViewShown* state = stateOf(shown.widget)) state->shown = nullptr;
}

void drawTextViewFace(GraphicsContext& context, TextView& view, const GraphicsRect& box) {
    using namespace text_view_widget;
    GraphicsFont::Ptr font = fontOf(view);
    if (!font) return;
    context.saveGState();
    context.beginPath();
    context.addRect(box);
    context.clip();
    context.setFillColor(Appearance::color(InterfaceColor::Text));
    const double line = font->ascender() - font->descender() + font->leading();
    double baseline = box.y + box.height - 3 - font->ascender();
    for (const std::string& text : view.lines()) {
        if (baseline < box.y - line) break;
        context.showText(text, *font, {box.x + 4, baseline});
        baseline -= line;
    }
    context.restoreGState();
}

// A press on the face of an editable view brings it into full view.
bool textViewOpensOnPress(const TextView& view) { return view.isEditable(); }

const ScreenControlBinding& screenTextViewBinding() {
    static const ScreenEditedTextBinding<TextView, ScreenControlKind::Text, makeTextView, showTextView, forgetTextView,
                                         drawTextViewFace, textViewOpensOnPress>
        binding;
    return binding;
}

}  // namespace platform
