#pragma once
// The field editor of one window on the display: GTK's own text widget laid
// over the model text field that is being edited (the window's focus), so
// that typing, input methods, the caret, selection, Backspace and Delete,
// the arrows and Ctrl+A, C, X, V and Z inside the text are GTK's. Each change
// of the text goes to the field as the user's typing (TextField::typeText);
// Return, Tab, Shift+Tab and Escape are the field's editing commands, so a
// typed value reaches its setting through the field's own action, once. A
// press elsewhere in the window takes what was typed and ends the editing,
// but for a press on a view that refuses the keys (a button), under which
// the editing goes on; a view that takes the focus itself takes it too.
// Main thread only.
#include <memory>
#include <string>

#include "platform/UI/Geometry.h"

typedef struct _GtkWidget GtkWidget;

namespace platform {

class TextField;
class View;
class Window;

class ScreenFieldEditor {
public:
    // The editor lies in `overlay`, over `canvas`, which shows `window`.
    ScreenFieldEditor(GtkWidget* overlay, GtkWidget* canvas, const std::shared_ptr<Window>& window);
    ~ScreenFieldEditor();
    ScreenFieldEditor(const ScreenFieldEditor&) = delete;
    ScreenFieldEditor& operator=(const ScreenFieldEditor&) = delete;

    // Shows the editor over the window's focus when that is a field being
    // edited, keeping it on the field's place; takes it away otherwise.
    void follow();
    // The field edited, none when the editor is away.
    TextField* field() const;
    // Whether a point of the window (y upward) lies on the field edited.
    bool covers(GraphicsPoint inWindow) const;
    // Takes what was typed (the field's action, when it changed) and ends
    // the editing; the focus goes back to the canvas.
    void commit();
    // The editor's place in the overlay (y downward), for the overlay's layout.
    bool placement(int& x, int& y, int& width, int& height) const;
    GtkWidget* widget() const { return text_; }
    // Whether the widget is a field editor whose text is still the one its
    // editing began with: nothing typed, so Ctrl+Z and Shift+Ctrl+Z are the
    // document's undo and redo rather than the text's.
    static bool isUntouchedEditor(GtkWidget* widget);

    // From the text widget's signals.
    void textChanged();
    // An editing command of the field ("insertNewline:", "insertTab:",
    // "insertBacktab:", "cancelOperation:").
    void perform(const std::string& command);

private:
    void attach(TextField& field);
    void detach();
    GraphicsRect fieldRectInCanvas() const;
    // Sends the field's action when its text is not the one editing began with.
    void takeTypedText(TextField& field);
    // The same for the field edited until now, which the window's focus left.
    void leaveField();

    GtkWidget* overlay_;
    GtkWidget* canvas_;
    GtkWidget* text_ = nullptr;
    std::weak_ptr<Window> window_;
    std::weak_ptr<View> field_;
    std::string textAtStart_;
    GraphicsRect placed_;
    // Set while the editor's text is set from the field, not typed.
    bool showing_ = false;
};

}  // namespace platform
