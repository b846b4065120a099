#pragma once
// What the display's text view and token field share: a GTK text view over
// the model's text in a scrolled window (the control's widget), whose buffer
// is set from the model and whose caret and selection go to the model as the
// user moves them; the keys and the focus are each kind's own. Their binding
// shows the widget over a face drawn in a frame, and a press on the face
// brings an open control into full view. Main thread only.
#include <cstddef>
#include <utility>

#include "platform/Screen/ScreenControlBinding.h"
#include "platform/Screen/ScreenControlFaces.h"

typedef struct _GtkTextBuffer GtkTextBuffer;
typedef struct _GtkTextMark GtkTextMark;
typedef void (*GCallback)(void);

namespace platform {

// The widget of one control: its text view and buffer; `shown` goes to none
// when the control's widget goes, so that nothing called back later reaches it.
struct ScreenEditedText {
    ScreenControlWidgets::Shown* shown = nullptr;
    GtkWidget* text = nullptr;
    GtkTextBuffer* buffer = nullptr;
    // The buffer set from the model, not edited by the user.
    bool building = false;
};

// The handlers of a control's buffer ("insert-text", "delete-range", after
// "mark-set") and of its keys (in the capture phase) and focus ("enter",
// "leave"), each given the state.
struct ScreenEditedTextHandlers {
    GCallback inserted, deleted, marked, keyPressed, focusEntered, focusLeft;
};

// Connects the handlers, then puts the text view (with the style class) in a
// scrolled window with the same class, scrolling down for text that wraps
// and along for one line: the control's widget, the state kept on it as `key`.
void wrapEditedText(ScreenControlWidgets::Shown& shown, ScreenEditedText& state, const ScreenEditedTextHandlers& handlers,
                    const char* styleClass, bool wraps, const char* key);

// The model's selection (characters from `location`) in the buffer, unless it shows already.
void selectInBuffer(GtkTextBuffer* buffer, size_t location, size_t length);
// Where the buffer's selection lies when the mark set is its caret or its
// other end; none for another mark.
bool bufferSelectionMoved(GtkTextBuffer* buffer, GtkTextMark* mark, size_t& from, size_t& to);
// The keys go back to the canvas under the control.
void leaveEditedText(ScreenEditedText& state);

// The caret or the selection moved by the user: the model's selection follows.
template <class Model>
void modelSelectionFollows(ScreenEditedText& state, GtkTextBuffer* buffer, GtkTextMark* mark) {
    size_t from = 0, to = 0;
    if (state.building || !bufferSelectionMoved(buffer, mark, from, to)) return;
    std::shared_ptr<View> keep;
    if (Model* model = shownModel<Model>(state.shown, keep)) model->setSelectedRange({from, to - from});
}

// The binding of such a control: its widget takes the keys while it is
// edited; `open` tells whether a press on the face brings it into full view.
template <class Model, ScreenControlKind Kind, void (*Make)(ScreenControlWidgets::Shown&),
          void (*Show)(ScreenControlWidgets::Shown&, Model&), void (*Forget)(ScreenControlWidgets::Shown&),
          void (*Face)(GraphicsContext&, Model&, const GraphicsRect&), bool (*Open)(const Model&)>
class ScreenEditedTextBinding final : public ScreenControlBindingOf<Model> {
public:
    bool widgetTakesKeys() const override { return true; }
    void forgetWidget(ScreenControlWidgets::Shown& shown) const override { Forget(shown); }

protected:
    ScreenControlKind kindOf(const Model&) const override { return Kind; }
    void make(ScreenControlWidgets::Shown& shown, Model&) const override { Make(shown); }
    void show(ScreenControlWidgets::Shown& shown, Model& model) const override { Show(shown, model); }
    void face(GraphicsContext& context, Model& model, const GraphicsRect& box) const override {
        drawFramedBox(context, box);
        Face(context, model, box);
    }
    // Its text is the widget's: the press brings it into full view, where that shows.
    bool pressed(Model& model, const ScreenPressAt&) const override {
        if (Open(model)) model.scrollRectToVisible(model.bounds());
        return true;
    }
};

}  // namespace platform
