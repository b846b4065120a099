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
// (the owner's text, an undo). A rich text view's styles are the buffer's
// tags (one tag for each style shown), laid on again whenever the model's
// text or styles differ from what the buffer shows; Ctrl+B, Ctrl+I and
// Ctrl+U there toggle the model's bold, italic and underline, and a press of
// the right button opens the model's context menu of them (with its fonts,
// sizes and colours); its copy, cut and paste go through the model, with
// the styles. A view not all in sight is drawn on its face with
// its styles. Main thread only.
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/Screen/ScreenEditedText.h"
#include "platform/Screen/ScreenFrameLog.h"
#include "platform/Screen/ScreenPresenter.h"
#include "platform/Screen/ScreenTexture.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/Pasteboard/PasteboardTransfer.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/UI/TextView.h"

namespace platform {

// Named: the files of the display are compiled together.
namespace text_view_widget {

// The widget of one view, with the style class of the font it shows.
struct TextViewShown : ScreenEditedText {
    std::string fontClass;
    // The text and styles the buffer's tags were laid on for.
    std::string styledText;
    StyledText::Runs styledRuns;
    double styledSize = 0;
    // Goes with the state: what the model was lent of the widget (its
    // layout) answers nothing afterwards.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // The text view's own drop target set aside (the model takes drops).
    bool ownDropAside = false;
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

// The buffer's text, each picture in it its attachment character (as the model has it).
std::string bufferText(GtkTextBuffer* buffer) {
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    char* text = gtk_text_buffer_get_slice(buffer, &start, &end, TRUE);
    std::string copy = text ? text : "";
    g_free(text);
    return copy;
}

// The buffer's tag for a style, made on first use; the sizes relative to
// the view's font size.
GtkTextTag* tagFor(GtkTextBuffer* buffer, const TextStyle& style, double baseSize) {
    char name[400];
    std::snprintf(name, sizeof name, "ambrel-style-%d%d%d-%.2f-%.2f-%d-%s", style.bold, style.italic, style.underline,
                  style.size, baseSize, int(style.color), style.family.c_str());
    GtkTextTagTable* table = gtk_text_buffer_get_tag_table(buffer);
    if (GtkTextTag* found = gtk_text_tag_table_lookup(table, name)) return found;
    GtkTextTag* tag = gtk_text_buffer_create_tag(buffer, name, nullptr);
    if (style.bold) g_object_set(tag, "weight", int(PANGO_WEIGHT_BOLD), nullptr);
    if (style.italic) g_object_set(tag, "style", PANGO_STYLE_ITALIC, nullptr);
    if (style.underline) g_object_set(tag, "underline", PANGO_UNDERLINE_SINGLE, nullptr);
    if (style.size > 0 && baseSize > 0) g_object_set(tag, "scale", style.size / baseSize, nullptr);
    // The family as the program's fonts answer it (Helvetica is Liberation Sans here).
    if (!style.family.empty()) {
        const GraphicsFont::Ptr named = GraphicsFont::named(style.family, 12);
        g_object_set(tag, "family", named ? named->familyName().c_str() : style.family.c_str(), nullptr);
    }
    if (style.color >= 0) {
        const GdkRGBA ink{float((style.color >> 16) & 0xFF) / 255.f, float((style.color >> 8) & 0xFF) / 255.f,
                          float(style.color & 0xFF) / 255.f, 1.f};
        g_object_set(tag, "foreground-rgba", &ink, nullptr);
    }
    return tag;
}

// ---- pictures ----
// A picture in the buffer is a texture at its shown size, which carries the
// model's picture it shows.
constexpr const char* kPictureKey = "ambrel-text-picture";

GdkTexture* textureFor(const TextPicture::Ptr& picture) {
    std::shared_ptr<BitmapImage> image = picture->image();
    if (!image) return nullptr;
    GdkTexture* texture = textureOfBitmapAtSize(*image, std::max(1, int(std::lround(picture->width))),
                                                std::max(1, int(std::lround(picture->height))));
    if (texture)
        g_object_set_data_full(G_OBJECT(texture), kPictureKey, new TextPicture::Ptr(picture),
                               +[](gpointer data) { delete static_cast<TextPicture::Ptr*>(data); });
    return texture;
}

TextPicture::Ptr pictureInBuffer(GtkTextBuffer* buffer, size_t position) {
    GtkTextIter at;
    gtk_text_buffer_get_iter_at_offset(buffer, &at, int(position));
    GdkPaintable* paintable = gtk_text_iter_get_paintable(&at);
    if (!paintable) return nullptr;
    auto* kept = static_cast<TextPicture::Ptr*>(g_object_get_data(G_OBJECT(paintable), kPictureKey));
    return kept ? *kept : nullptr;
}

// The model's pictures at its attachment characters (none where one has none).
std::vector<std::pair<size_t, TextPicture::Ptr>> attachmentsOf(const TextView& view) {
    std::vector<std::pair<size_t, TextPicture::Ptr>> found;
    const std::string& text = view.string();
    const std::string_view mark = kAttachmentCharacter;
    size_t position = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (text.compare(i, mark.size(), mark) == 0)
            found.emplace_back(position, StyledText::styleAt(view.runs(), position).picture);
        ++position;
    }
    return found;
}

// Whether the buffer shows the model's pictures where the model has them.
bool showsPictures(GtkTextBuffer* buffer, const TextView& view) {
    for (const auto& [position, picture] : attachmentsOf(view))
        if (!TextPicture::same(pictureInBuffer(buffer, position), picture)) return false;
    return true;
}

// The model's text in the buffer, each picture's character its texture.
void setBufferText(GtkTextBuffer* buffer, const TextView& view) {
    gtk_text_buffer_set_text(buffer, view.string().c_str(), int(view.string().size()));
    for (const auto& [position, picture] : attachmentsOf(view)) {
        if (!picture) continue;
        GdkTexture* texture = textureFor(picture);
        if (!texture) continue;
        GtkTextIter start, end;
        gtk_text_buffer_get_iter_at_offset(buffer, &start, int(position));
        gtk_text_buffer_get_iter_at_offset(buffer, &end, int(position + 1));
        gtk_text_buffer_delete(buffer, &start, &end);
        gtk_text_buffer_get_iter_at_offset(buffer, &start, int(position));
        gtk_text_buffer_insert_paintable(buffer, &start, GDK_PAINTABLE(texture));
        g_object_unref(texture);
    }
}

// The model's styles as the buffer's tags, unless they show already.
void showStyles(TextViewShown& state, const TextView& view) {
    const double baseSize = fontOf(view) ? fontOf(view)->pointSize() : kSystemFontSize;
    if (state.styledText == view.string() && state.styledRuns == view.runs() && state.styledSize == baseSize) return;
    const bool building = state.building;
    state.building = true;
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(state.buffer, &start, &end);
    gtk_text_buffer_remove_all_tags(state.buffer, &start, &end);
    size_t at = 0;
    for (const TextRun& run : view.runs()) {
        const TextStyle style = StyledText::withoutPicture(run.style);
        if (!(style == TextStyle{})) {
            gtk_text_buffer_get_iter_at_offset(state.buffer, &start, int(at));
            gtk_text_buffer_get_iter_at_offset(state.buffer, &end, int(at + run.length));
            gtk_text_buffer_apply_tag(state.buffer, tagFor(state.buffer, style, baseSize), &start, &end);
        }
        at += run.length;
    }
    state.styledText = view.string();
    state.styledRuns = view.runs();
    state.styledSize = baseSize;
    state.building = building;
}

// The model's selection in the buffer.
void selectAsModel(TextViewShown& state, const TextView& view) {
    selectInBuffer(state.buffer, view.selectedRange().location, view.selectedRange().length);
}

// The buffer as the model holds it: its text, and its caret while it has the keys.
void showModel(TextViewShown& state, const TextView& view) {
    state.building = true;
    if (bufferText(state.buffer) != view.string() || !showsPictures(state.buffer, view)) {
        setBufferText(state.buffer, view);
        state.styledRuns.clear();
    }
    showStyles(state, view);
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

// Typed text in the buffer: it takes the model's styles.
void afterInserted(GtkTextBuffer*, GtkTextIter*, char*, int, gpointer data) {
    auto& state = stateFrom(data);
    if (state.building) return;
    std::shared_ptr<View> keep;
    if (TextView* view = shownModel<TextView>(state.shown, keep)) showStyles(state, *view);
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

// Ctrl+B, Ctrl+I and Ctrl+U: the style they toggle.
std::optional<TextTrait> styleKey(guint key, GdkModifierType modifiers) {
    if (!(modifiers & GDK_CONTROL_MASK) || (modifiers & (GDK_SHIFT_MASK | GDK_ALT_MASK))) return std::nullopt;
    switch (key) {
        case GDK_KEY_b: return TextTrait::Bold;
        case GDK_KEY_i: return TextTrait::Italic;
        case GDK_KEY_u: return TextTrait::Underline;
        default: return std::nullopt;
    }
}

// Ctrl+Z and Shift+Ctrl+Z take back and do again the view's own typing;
// Tab and Escape leave it. Return goes on to the text view: a new line.
gboolean keyPressed(GtkEventControllerKey*, guint key, guint, GdkModifierType modifiers, gpointer data) {
    auto& state = stateFrom(data);
    if (!state.shown) return FALSE;
    if ((key == GDK_KEY_z || key == GDK_KEY_Z) && (modifiers & GDK_CONTROL_MASK)) {
        const bool again = (modifiers & GDK_SHIFT_MASK) || key == GDK_KEY_Z;
        ScreenFrameLog::keyRouted(again ? "ctrl+Z" : "ctrl+z", "text-undo", state.text);
        work(state, [again](TextView& view) { again ? view.redoTyping() : view.undoTyping(); });
        std::shared_ptr<View> keep;
        if (TextView* view = shownModel<TextView>(state.shown, keep)) showModel(state, *view);
        return TRUE;
    }
    if (const std::optional<TextTrait> trait = styleKey(key, modifiers)) {
        std::shared_ptr<View> keep;
        TextView* view = shownModel<TextView>(state.shown, keep);
        if (!view || !view->isRichText()) return FALSE;
        work(state, [trait](TextView& shown) { shown.toggleTrait(*trait); });
        if ((view = shownModel<TextView>(state.shown, keep))) showModel(state, *view);
        return TRUE;
    }
    if (key == GDK_KEY_Tab || key == GDK_KEY_KP_Tab || key == GDK_KEY_ISO_Left_Tab || key == GDK_KEY_Escape) {
        leaveEditedText(state);
        return TRUE;
    }
    return FALSE;
}

// What a paste left out, in an alert over the view's window once the paste is done.
void tellRefusal(const TextView& view) {
    struct Told {
        std::weak_ptr<Window> window;
        std::string text;
    };
    auto* told = new Told{view.window(), view.pasteRefusal()};
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        +[](gpointer data) -> gboolean {
            const Told& t = *static_cast<Told*>(data);
            std::cerr << "ambrel: Part of what was pasted was left out. " << t.text << "\n";
            if (ScreenPresenter* screen = ScreenPresenter::shared())
                screen->runAlert(t.window.lock().get(), "Part of what was pasted was left out.", t.text, {"OK"});
            return G_SOURCE_REMOVE;
        },
        told, +[](gpointer data) { delete static_cast<Told*>(data); });
}

// Copied, cut or pasted in a rich text view: through the model and the
// program's general pasteboard, which the display's clipboard offers to other
// programs and fills from theirs, so that the styles go with the text both
// ways; GTK's own copy and paste (plain text) serve the other views, and
// the paste of text a field of this program copied by itself (GTK's copy,
// which never reaches the pasteboard). A paste of nothing the view takes beeps.
void clipboardWork(GtkTextView* widget, gpointer data, const char* signal) {
    auto& state = stateFrom(data);
    std::shared_ptr<View> keep;
    TextView* view = shownModel<TextView>(state.shown, keep);
    if (!view || !view->isRichText()) return;
    const std::string which = signal;
    GdkClipboard* clipboard = gtk_widget_get_clipboard(GTK_WIDGET(widget));
    if (which == "paste-clipboard" && gdk_clipboard_is_local(clipboard) &&
        !gdk_content_formats_contain_mime_type(gdk_clipboard_get_formats(clipboard), PasteboardTransfer::kMimeType))
        return;
    g_signal_stop_emission_by_name(widget, signal);
    bool done = false;
    work(state, [&which, &done](TextView& shown) {
        Pasteboard& pasteboard = *Pasteboard::generalPasteboard();
        if (which == "paste-clipboard") done = shown.paste(pasteboard);
        else if (which == "cut-clipboard") done = shown.cutSelection(pasteboard);
        else done = shown.copySelection(pasteboard);
    });
    ScreenFrameLog::keyRouted(which, done ? "text-model" : "text-nothing", state.text);
    if (!done && which == "paste-clipboard") Application::beep();
    if ((view = shownModel<TextView>(state.shown, keep))) showModel(state, *view);
    if (view && which == "paste-clipboard" && !view->pasteRefusal().empty()) tellRefusal(*view);
}

// A press of the right button in a rich text view: the model's context
// menu (its styles) rather than the toolkit's own.
void rightPressed(GtkGestureClick* gesture, int, double x, double y, gpointer data) {
    auto& state = stateFrom(data);
    std::shared_ptr<View> keep;
    TextView* view = shownModel<TextView>(state.shown, keep);
    if (!view || !view->isRichText()) return;
    gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_CLAIMED);
    const GraphicsRect box = view->convertRectToView(view->bounds(), nullptr);
    const Event event = Event::mouse(EventType::RightMouseDown, {box.x + x, box.y + box.height - y});
    work(state, [event](TextView& shown) { shown.rightMouseDown(event); });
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

// The character boundary nearest a point of the model's view (its
// coordinates, y up), as the widget lays the text out.
std::optional<size_t> characterAt(TextViewShown& state, const TextView& view, GraphicsPoint inView) {
    if (!state.shown || !state.shown->widget) return std::nullopt;
    GtkWidget* outer = state.shown->widget;
    const GraphicsRect box = view.bounds();
    const int width = gtk_widget_get_width(outer), height = gtk_widget_get_height(outer);
    if (width <= 0 || height <= 0 || !(box.width > 0) || !(box.height > 0)) return std::nullopt;
    // The widget shows the view's bounds at the display's scale.
    const double x = (inView.x - box.x) * width / box.width, y = (box.y + box.height - inView.y) * height / box.height;
    double tx = x, ty = y;
    if (!gtk_widget_translate_coordinates(outer, state.text, x, y, &tx, &ty)) return std::nullopt;
    int bx = 0, by = 0;
    gtk_text_view_window_to_buffer_coords(GTK_TEXT_VIEW(state.text), GTK_TEXT_WINDOW_WIDGET, int(std::lround(tx)),
                                          int(std::lround(ty)), &bx, &by);
    GtkTextIter at;
    int trailing = 0;
    gtk_text_view_get_iter_at_position(GTK_TEXT_VIEW(state.text), &at, &trailing, bx, by);
    return size_t(gtk_text_iter_get_offset(&at) + trailing);
}

// A model that registered drag types takes drops itself: the text view's
// own drop target (plain text, the buffer's own form) is set aside, so a
// drop on the view reaches the window's, which hands it to the model as a
// drag from another program (GtkScreenPresenter+Drops.cpp); another keeps
// GTK's. It is kept, not removed: the text view sets its actions as its
// editable state changes.
void followDropTaking(TextViewShown& state, const TextView& view) {
    const bool aside = !view.registeredDraggedTypes().empty();
    if (aside == state.ownDropAside) return;
    state.ownDropAside = aside;
    GListModel* controllers = gtk_widget_observe_controllers(state.text);
    for (guint i = 0, n = g_list_model_get_n_items(controllers); i < n; ++i) {
        auto* controller = static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
        if (GTK_IS_DROP_TARGET_ASYNC(controller) || GTK_IS_DROP_TARGET(controller))
            gtk_event_controller_set_propagation_phase(controller, aside ? GTK_PHASE_NONE : GTK_PHASE_BUBBLE);
        g_object_unref(controller);
    }
    g_object_unref(controllers);
}

}  // namespace text_view_widget

void makeTextView(ScreenControlWidgets::Shown& shown) {
    using namespace text_view_widget;
    followLook();
    auto* state = new TextViewShown;
    state->shown = &shown;
    state->text = modelTextView(true, 4, 3);
    state->buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(state->text));
    // Metrics hinted as the glyphs are: with unhinted metrics a line's
    // extents are those of its unhinted glyphs, and a glyph that hinting
    // lifts by a pixel (the bar of a "T" at the top of a line) is cut there.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    gtk_widget_set_font_options(state->text, options);
    cairo_font_options_destroy(options);
    g_object_set_data_full(G_OBJECT(state->text), kStateKey, static_cast<ScreenEditedText*>(state),
                           +[](gpointer data) { delete &text_view_widget::stateFrom(data); });
    g_signal_connect(state->text, "map", G_CALLBACK(mapped), static_cast<ScreenEditedText*>(state));
    g_signal_connect_after(state->buffer, "insert-text", G_CALLBACK(afterInserted),
                           static_cast<ScreenEditedText*>(state));
    GtkGesture* right = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(right), GDK_BUTTON_SECONDARY);
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(right), GTK_PHASE_CAPTURE);
    g_signal_connect(right, "pressed", G_CALLBACK(rightPressed), static_cast<ScreenEditedText*>(state));
    gtk_widget_add_controller(state->text, GTK_EVENT_CONTROLLER(right));
    g_signal_connect(state->text, "copy-clipboard", G_CALLBACK(+[](GtkTextView* widget, gpointer data) {
                         clipboardWork(widget, data, "copy-clipboard");
                     }),
                     static_cast<ScreenEditedText*>(state));
    g_signal_connect(state->text, "cut-clipboard", G_CALLBACK(+[](GtkTextView* widget, gpointer data) {
                         clipboardWork(widget, data, "cut-clipboard");
                     }),
                     static_cast<ScreenEditedText*>(state));
    g_signal_connect(state->text, "paste-clipboard", G_CALLBACK(+[](GtkTextView* widget, gpointer data) {
                         clipboardWork(widget, data, "paste-clipboard");
                     }),
                     static_cast<ScreenEditedText*>(state));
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
    followDropTaking(*state, view);
    // A drag over the view finds its place in the text as the widget lays it out.
    view.setCharacterLocator([state, alive = std::weak_ptr<bool>(state->alive)](GraphicsPoint inView) -> std::optional<size_t> {
        if (alive.expired()) return std::nullopt;
        std::shared_ptr<View> keep;
        TextView* model = shownModel<TextView>(state->shown, keep);
        return model ? characterAt(*state, *model, inView) : std::nullopt;
    });
    gtk_text_view_set_editable(GTK_TEXT_VIEW(state->text), view.isEditable());
    gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(state->text), view.isEditable());
    if (wantsKeys(view)) giveKeys(*state, view);
}

bool textViewTakesStyleKeys(GtkWidget* widget) {
    using namespace text_view_widget;
    TextViewShown* state = widget && GTK_IS_TEXT_VIEW(widget) ? stateOf(widget) : nullptr;
    if (!state) return false;
    std::shared_ptr<View> keep;
    TextView* view = shownModel<TextView>(state->shown, keep);
    return view && view->isRichText() && view->isEditable();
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

namespace text_view_widget {

// The font a style gives over the view's: its family and size where it
// states them, bold and italic where the family has such faces.
GraphicsFont::Ptr styledFont(const GraphicsFont::Ptr& base, const TextStyle& style) {
    const double size = style.size > 0 ? style.size : base->pointSize();
    GraphicsFont::Ptr font = style.family.empty() ? nullptr : GraphicsFont::named(style.family, size);
    if (!font) font = size == base->pointSize() ? base : base->withSize(size);
    if (font && (style.bold || style.italic)) font = font->convertTraits(style.bold, style.italic);
    return font ? font : base;
}

}  // namespace text_view_widget

// The text drawn on the view's face (a view not all in sight): each line's
// pieces in their styles' fonts and inks, underlined where they are, its
// pictures on the baseline at their size, the line as tall as its largest piece.
void drawTextViewFace(GraphicsContext& context, TextView& view, const GraphicsRect& box) {
    using namespace text_view_widget;
    GraphicsFont::Ptr font = fontOf(view);
    if (!font) return;
    context.saveGState();
    context.beginPath();
    context.addRect(box);
    context.clip();
    struct Piece {
        std::string text;
        GraphicsFont::Ptr font;
        TextStyle style;
    };
    const StyledText::Runs& runs = view.runs();
    size_t at = 0;  // the line's first character in the text
    double top = box.y + box.height - 3;
    for (const std::string& line : view.lines()) {
        const size_t length = TextView::lengthOf(line);
        std::vector<Piece> pieces;
        double ascent = font->ascender(), below = font->leading() - font->descender();
        for (size_t from = 0; from < length;) {
            const TextStyle style = view.isRichText() ? StyledText::styleAt(runs, at + from) : TextStyle{};
            size_t to = from + 1;
            while (to < length && view.isRichText() && StyledText::styleAt(runs, at + to) == style) ++to;
            GraphicsFont::Ptr shown = styledFont(font, style);
            // A picture stands on the line's baseline.
            ascent = std::max(ascent, style.picture ? style.picture->height : shown->ascender());
            below = std::max(below, shown->leading() - shown->descender());
            pieces.push_back({TextView::substring(line, from, to - from), std::move(shown), style});
            from = to;
        }
        const double baseline = top - ascent;
        if (baseline < box.y - ascent - below) break;
        double x = box.x + 4;
        for (const Piece& piece : pieces) {
            if (const TextPicture::Ptr& picture = piece.style.picture) {
                const size_t count = TextView::lengthOf(piece.text);
                if (std::shared_ptr<BitmapImage> image = picture->image())
                    for (size_t k = 0; k < count; ++k)
                        context.drawImage(*image, {x + double(k) * picture->width, baseline, picture->width, picture->height});
                x += double(count) * picture->width;
                continue;
            }
            const int32_t c = piece.style.color;
            context.setFillColor(c >= 0 ? GraphicsColor{((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                                        (c & 0xFF) / 255.0, 1}
                                        : Appearance::color(InterfaceColor::Text));
            context.showText(piece.text, *piece.font, {x, baseline});
            const double advance = GraphicsContext::plainTextAdvance(piece.text, *piece.font).value_or(0);
            if (piece.style.underline) {
                const double thick = std::max(1.0, piece.font->underlineThickness());
                context.fillRect({x, baseline - 1 - thick * 1.5, advance, thick});
            }
            x += advance;
        }
        top = baseline - below;
        at += length + 1;  // and its line feed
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
