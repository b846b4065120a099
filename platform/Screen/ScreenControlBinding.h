#pragma once
// One kind of control on the display, in one file: the GTK widget that shows
// a model of that kind (made, kept in step with the model, let go), the face
// the canvas draws where no widget shows it (a clip or scroll view cuts the
// control), and what a press on that face does. The bindings sit in one
// table keyed by the model's class (ScreenControlBinding.cpp); the widgets
// (ScreenControlWidgets.h), the faces and the presses (ScreenControls.h) look
// a view's kind up there. A view of a class derived from a model's is that
// model's kind; each binding says where a subclass draws its own face or
// shows no widget. Main thread only.
//
// A new kind: a file Screen<Model>.cpp with a binding derived from
// ScreenControlBindingOf<Model> overriding what the kind has (the commented
// do-nothing binding at the end of ScreenControlBinding.cpp lists it), its
// accessor declared below, and its line in the table.
#include <typeindex>
#include <typeinfo>

#include "platform/Screen/ScreenControlWidgets+Shown.h"

namespace platform {

struct ControlPress;

// A press on a control's face: where (window coordinates), how many clicks,
// and what the display does for the controls it works itself.
struct ScreenPressAt {
    GraphicsPoint inWindow;
    int clickCount = 1;
    const ControlPress& press;
};

class ScreenControlBinding {
public:
    virtual ~ScreenControlBinding() = default;
    // The model class it is registered under, and whether a view is of it (or of a class derived from it).
    virtual std::type_index modelType() const = 0;
    virtual bool accepts(const View& view) const = 0;

    // The widget that shows the view now; None: no widget, the canvas draws its face.
    virtual ScreenControlKind widgetKind(const View& view) const = 0;
    // Makes `shown.widget` (and its handlers) for a view of `shown.kind`.
    virtual void makeWidget(ScreenControlWidgets::Shown& shown, View& view) const = 0;
    // Shows the model's title, state, value and enabled state on the widget (its place is the window's).
    virtual void showModel(ScreenControlWidgets::Shown& shown, View& view) const = 0;
    // Lets go of what the widget holds before it goes, so that nothing it calls back reaches the model.
    virtual void forgetWidget(ScreenControlWidgets::Shown& shown) const {}
    // Whether the widget takes the keys from the canvas (an open list, a calendar, a text being edited).
    virtual bool widgetTakesKeys() const { return false; }
    // Where the widget lies, from the control's bounds in the canvas (all of them by default).
    virtual GraphicsRect widgetPlace(const GraphicsRect& bounds) const { return bounds; }
    // The part of the view (its coordinates) the widget covers, which must be
    // whole in sight for the widget to show: all of it by default.
    virtual GraphicsRect partUnderWidget(const View& view) const;

    // Draws the view's face in its box (the root's coordinates, y upward).
    virtual void drawFace(GraphicsContext& context, View& view, const GraphicsRect& box) const = 0;
    // Works a press on the view's face: true when done, false when the view takes the press itself as an event.
    virtual bool press(View& view, const ScreenPressAt& at) const = 0;
};

// A binding for the model class `Model`: the calls reach it as that class.
template <class Model>
class ScreenControlBindingOf : public ScreenControlBinding {
public:
    std::type_index modelType() const final { return typeid(Model); }
    bool accepts(const View& view) const final { return dynamic_cast<const Model*>(&view) != nullptr; }
    ScreenControlKind widgetKind(const View& view) const final { return kindOf(static_cast<const Model&>(view)); }
    void makeWidget(ScreenControlWidgets::Shown& shown, View& view) const final {
        make(shown, static_cast<Model&>(view));
    }
    void showModel(ScreenControlWidgets::Shown& shown, View& view) const final {
        show(shown, static_cast<Model&>(view));
    }
    void drawFace(GraphicsContext& context, View& view, const GraphicsRect& box) const final {
        face(context, static_cast<Model&>(view), box);
    }
    bool press(View& view, const ScreenPressAt& at) const final { return pressed(static_cast<Model&>(view), at); }

protected:
    // No widget, no face, the press the model's own: a kind overrides what it has.
    virtual ScreenControlKind kindOf(const Model&) const { return ScreenControlKind::None; }
    virtual void make(ScreenControlWidgets::Shown&, Model&) const {}
    virtual void show(ScreenControlWidgets::Shown&, Model&) const {}
    virtual void face(GraphicsContext&, Model&, const GraphicsRect&) const {}
    virtual bool pressed(Model&, const ScreenPressAt&) const { return false; }
};

// The binding of the view's kind; none for a view that is no control the display knows.
const ScreenControlBinding* screenControlBinding(const View& view);

// The kinds, each in its file.
const ScreenControlBinding& screenButtonBinding();             // ScreenButton.cpp
const ScreenControlBinding& screenColorWellBinding();          // ScreenColorWell.cpp
const ScreenControlBinding& screenDatePickerBinding();         // ScreenDatePicker.cpp
const ScreenControlBinding& screenGradientStopsBinding();      // ScreenGradientStops.cpp
const ScreenControlBinding& screenPathControlBinding();        // ScreenPathControl.cpp
const ScreenControlBinding& screenPopUpButtonBinding();        // ScreenPopUpButton.cpp
const ScreenControlBinding& screenProgressIndicatorBinding();  // ScreenProgressIndicator.cpp
const ScreenControlBinding& screenRotationDialBinding();       // ScreenRotationDial.cpp
const ScreenControlBinding& screenRotationDialPopUpBinding();  // ScreenRotationDial.cpp
const ScreenControlBinding& screenSegmentedControlBinding();   // ScreenSegmentedControl.cpp
const ScreenControlBinding& screenSliderBinding();             // ScreenSlider.cpp
const ScreenControlBinding& screenTabViewBinding();            // ScreenTabView.cpp
const ScreenControlBinding& screenTextFieldBinding();          // ScreenTextField.cpp
const ScreenControlBinding& screenTextViewBinding();           // ScreenTextView.cpp
const ScreenControlBinding& screenTokenFieldBinding();         // ScreenTokenField.cpp

// Whether the widget is a shown text view with none of its own typing to
// take back (or, `again`, to do again): its Ctrl+Z is then the document's.
bool textViewHasNoTypingToTakeBack(GtkWidget* widget, bool again);  // ScreenTextView.cpp
// Whether the widget is a rich text view that takes Ctrl+B, Ctrl+I and Ctrl+U.
bool textViewTakesStyleKeys(GtkWidget* widget);  // ScreenTextView.cpp

}  // namespace platform
