#include "platform/Screen/ScreenFieldEditor.h"

#include <gtk/gtk.h>

#include <cmath>

#include "platform/Screen/ScreenControlWidgets.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace platform {

namespace {

// The editor looks like the field's face under it: framed, the face's
// 11-point text in the program's sans family, its selection marked; its face
// and text colours are the look's (GtkScreenPresenter+Look.cpp).
constexpr const char* kEditorStyle =
    "text.ambrel-field-editor { border: 1px solid #3584e4;"
    " padding: 0 3px; min-height: 0; font-family: 'Liberation Sans'; font-size: 11px; }"
    " text.ambrel-field-editor selection { background-color: #3584e4; color: white; }";

ScreenFieldEditor* editorOf(gpointer data) { return static_cast<ScreenFieldEditor*>(data); }

// The editor a text widget belongs to, kept on the widget.
constexpr const char* kEditorKey = "ambrel-field-editor";

}  // namespace

ScreenFieldEditor::ScreenFieldEditor(GtkWidget* overlay, GtkWidget* canvas, const std::shared_ptr<Window>& window)
    : overlay_(overlay), canvas_(canvas), window_(window) {
    addDisplayStyleOnce(kEditorStyle);
    text_ = gtk_text_new();
    gtk_widget_add_css_class(text_, "ambrel-field-editor");
    g_object_set_data(G_OBJECT(text_), kEditorKey, this);
    gtk_widget_set_visible(text_, FALSE);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), text_);
    g_signal_connect(text_, "changed", G_CALLBACK(+[](GtkEditable*, gpointer data) { editorOf(data)->textChanged(); }),
                     this);
    g_signal_connect(text_, "activate",
                     G_CALLBACK(+[](GtkText*, gpointer data) { editorOf(data)->perform("insertNewline:"); }), this);
    // Tab, Shift+Tab and Escape are the field's before GTK moves the focus.
    GtkEventController* keys = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    g_signal_connect(keys, "key-pressed",
                     G_CALLBACK(+[](GtkEventControllerKey*, guint keyval, guint, GdkModifierType, gpointer data) -> gboolean {
                         const char* command = keyval == GDK_KEY_Tab || keyval == GDK_KEY_KP_Tab ? "insertTab:"
                                               : keyval == GDK_KEY_ISO_Left_Tab               ? "insertBacktab:"
                                               : keyval == GDK_KEY_Escape                     ? "cancelOperation:"
                                                                                              : nullptr;
                         if (!command) return FALSE;
                         editorOf(data)->perform(command);
                         return TRUE;
                     }),
                     this);
    gtk_widget_add_controller(text_, keys);
}

ScreenFieldEditor::~ScreenFieldEditor() { g_signal_handlers_disconnect_by_data(text_, this); }

TextField* ScreenFieldEditor::field() const { return dynamic_cast<TextField*>(field_.lock().get()); }

GraphicsRect ScreenFieldEditor::fieldRectInCanvas() const {
    TextField* edited = field();
    if (!edited) return {};
    // What its clip and scroll views let be seen, in the window (y upward).
    const GraphicsRect seen = edited->convertRectToView(edited->visibleRect(), nullptr);
    const double height = gtk_widget_get_height(canvas_);
    return {std::floor(seen.x), std::floor(height - (seen.y + seen.height)), std::ceil(seen.width),
            std::ceil(seen.height)};
}

bool ScreenFieldEditor::covers(GraphicsPoint inWindow) const {
    TextField* edited = field();
    if (!edited) return false;
    const GraphicsRect box = edited->convertRectToView(edited->visibleRect(), nullptr);
    return inWindow.x >= box.x && inWindow.x < box.x + box.width && inWindow.y >= box.y &&
           inWindow.y < box.y + box.height;
}

bool ScreenFieldEditor::placement(int& x, int& y, int& width, int& height) const {
    if (!field() || isEmptyRect(placed_)) return false;
    x = int(placed_.x);
    y = int(placed_.y);
    width = std::max(1, int(placed_.width));
    height = std::max(1, int(placed_.height));
    return true;
}

void ScreenFieldEditor::follow() {
    std::shared_ptr<Window> window = window_.lock();
    auto* focus = window ? dynamic_cast<TextField*>(window->firstResponder()) : nullptr;
    if (!focus || !focus->isEditable() || !focus->isEnabled() || focus->isHiddenOrHasHiddenAncestor()) {
        leaveField();
        detach();
        return;
    }
    // A field given the focus (Tab from another) begins editing, its text selected.
    if (!focus->isEditing()) {
        focus->beginEditing();
        focus->selectText();
    }
    if (focus != field()) {
        leaveField();
        attach(*focus);
        if (focus != field()) return;
    }
    // The keys go to the field at once (the first key typed is the field's),
    // and those the canvas took back from a menu popped up under a press on
    // a button go on to it.
    GtkRoot* root = gtk_widget_get_root(text_);
    GtkWidget* keys = root ? gtk_root_get_focus(root) : nullptr;
    if (gtk_widget_get_visible(text_) && (!keys || keys == canvas_))
        gtk_text_grab_focus_without_selecting(GTK_TEXT(text_));
    const GraphicsRect place = fieldRectInCanvas();
    if (place == placed_) return;
    placed_ = place;
    gtk_widget_set_visible(text_, !isEmptyRect(placed_));
    gtk_widget_queue_allocate(overlay_);
}

void ScreenFieldEditor::attach(TextField& edited) {
    // The field left shows what it holds now.
    if (TextField* left = field()) left->setNeedsDisplay();
    View* holder = edited.superview();
    field_ = holder ? holder->sharedSubview(&edited) : nullptr;
    if (field_.expired()) return detach();
    textAtStart_ = edited.stringValue();
    // A secret typed shows as bullets; GTK then refuses to copy it out.
    gtk_text_set_visibility(GTK_TEXT(text_), edited.isSecure() ? FALSE : TRUE);
    showing_ = true;
    gtk_editable_set_text(GTK_EDITABLE(text_), edited.stringValue().c_str());
    showing_ = false;
    placed_ = fieldRectInCanvas();
    gtk_widget_set_visible(text_, !isEmptyRect(placed_));
    gtk_widget_queue_allocate(overlay_);
    // The field says whether its text is selected, not GTK's habit of selecting a text given the keys.
    gtk_text_grab_focus_without_selecting(GTK_TEXT(text_));
    if (edited.isTextSelected()) gtk_editable_select_region(GTK_EDITABLE(text_), 0, -1);
    else gtk_editable_set_position(GTK_EDITABLE(text_), -1);
}

void ScreenFieldEditor::detach() {
    if (field_.expired() && !gtk_widget_get_visible(text_)) return;
    // The field's face under the editor shows its text again.
    if (TextField* edited = field()) edited->setNeedsDisplay();
    field_.reset();
    placed_ = {};
    const bool focused = gtk_widget_has_focus(text_);
    gtk_widget_set_visible(text_, FALSE);
    if (focused) gtk_widget_grab_focus(canvas_);
}

bool ScreenFieldEditor::isUntouchedEditor(GtkWidget* widget) {
    auto* editor = widget ? static_cast<ScreenFieldEditor*>(g_object_get_data(G_OBJECT(widget), kEditorKey)) : nullptr;
    return editor && editor->field() && editor->textAtStart_ == gtk_editable_get_text(GTK_EDITABLE(editor->text_));
}

void ScreenFieldEditor::textChanged() {
    if (showing_) return;
    if (TextField* edited = field()) edited->typeText(gtk_editable_get_text(GTK_EDITABLE(text_)));
}

void ScreenFieldEditor::takeTypedText(TextField& edited) {
    if (edited.stringValue() == textAtStart_) return;
    textAtStart_ = edited.stringValue();
    edited.sendAction();
}

void ScreenFieldEditor::leaveField() {
    // The window's focus went elsewhere (a view pressed took it): what was
    // typed is taken, not a text the field's owner put in since.
    std::shared_ptr<View> keep = field_.lock();
    auto* left = dynamic_cast<TextField*>(keep.get());
    if (left && left->stringValue() == gtk_editable_get_text(GTK_EDITABLE(text_))) takeTypedText(*left);
}

void ScreenFieldEditor::perform(const std::string& command) {
    std::shared_ptr<View> keep = field_.lock();
    auto* edited = dynamic_cast<TextField*>(keep.get());
    if (!edited) return detach();
    // Leaving the field by Tab takes its text, as Return does.
    if (command == "insertTab:" || command == "insertBacktab:") takeTypedText(*edited);
    edited->performEditingCommand(command);
    // Return sent the field's action and Escape put its text back: nothing is left to take.
    if (!edited->isEditing()) textAtStart_ = edited->stringValue();
    follow();
}

void ScreenFieldEditor::commit() {
    std::shared_ptr<View> keep = field_.lock();
    auto* edited = dynamic_cast<TextField*>(keep.get());
    if (!edited) return detach();
    takeTypedText(*edited);
    std::shared_ptr<Window> window = edited->window();
    if (window && window->firstResponder() == edited) window->makeFirstResponder(nullptr);
    else if (edited->isEditing()) edited->endEditing();
    follow();
}

}  // namespace platform
