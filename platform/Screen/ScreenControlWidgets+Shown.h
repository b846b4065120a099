#pragma once
// The widget of one control and what of its model it showed last, for the
// files of ScreenControlWidgets that make and show the widgets of a kind.
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Screen/ScreenControlWidgets.h"
#include "platform/UI/Geometry.h"

typedef struct _GtkTextIter GtkTextIter;

namespace platform {

class ScreenControlBinding;
class View;

enum class ScreenControlKind { None, Push, Check, Radio, PopUp, Progress, Slider, Segmented, Disclosure, Picture, Well, Date, Path, Token, Text, Tabs };

struct ScreenControlWidgets::Shown {
    ScreenControlWidgets* owner = nullptr;
    std::weak_ptr<View> view;
    ScreenControlKind kind = ScreenControlKind::None;
    // The binding of the control's kind (ScreenControlBinding.h), which made the widget.
    const ScreenControlBinding* binding = nullptr;
    GtkWidget* widget = nullptr;
    unsigned long handler = 0;  // a GLib signal handler id
    // The title's label, and the widget that had the keys while a pop-up's list is open.
    GtkWidget* label = nullptr;
    GtkWidget* focusBefore = nullptr;
    // A segmented control's buttons (each with its "toggled" handler blocked
    // while the model's choice is shown), or a path control's components and
    // their separators; and a picture button's icon.
    std::vector<GtkWidget*> segments;
    std::string icon;
    // A radio button's partner in its group (never shown): the group gives
    // the radio look, and a click on the radio that is on leaves it on.
    GtkWidget* partner = nullptr;
    // A colour well's swatch, and the colour and active state last shown.
    GtkWidget* swatch = nullptr;
    GraphicsColor color{-1, -1, -1, -1};
    bool active = false;
    // A date picker's calendar (in its popover), and the date last shown.
    GtkWidget* calendar = nullptr;
    double date = std::numeric_limits<double>::quiet_NaN();
    // A pop-up's picture beside its title (the selected item's, shown without a title).
    GtkWidget* picture = nullptr;
    std::string pictureName;
    // The last shown of the model, and the place in the overlay (y downward).
    std::string title;
    GraphicsRect placed;
    bool visible = false;
    int number = 0;  // in the frame log
};

// A GTK text view for a model that keeps the typing's undo itself (the
// buffer keeps none), Tab leaving it: wrapping at word ends or on one line,
// with the margins given at its sides and at its top and bottom.
GtkWidget* modelTextView(bool wraps, int sideMargin, int topMargin);

// The canvas a widget is laid over (the child of the overlay holding both), or none.
GtkWidget* canvasUnder(GtkWidget* widget);

// The widget that has the keys now (before a popover opens), and the keys
// given back to it when the popover closes.
void rememberFocus(ScreenControlWidgets::Shown& shown);
void returnFocusWhenClosed(ScreenControlWidgets::Shown& shown, GtkWidget* popover);
// A menu button's popover (a pop-up's list, a date picker's calendar), open
// or not, goes before the widget: nothing of it calls back.
void letPopoverGo(ScreenControlWidgets::Shown& shown);

// Of a row of toggle buttons (`shown.segments`: a segmented control's, a tab
// view's), the selected one pressed and the others not, their handlers
// (whose data is `shown`) blocked meanwhile.
void showToggledSegment(ScreenControlWidgets::Shown& shown, int selected);

// A title cut with "…" where the control's frame is narrower than it.
GtkWidget* titleLabel();

// A GTK text iterator's place: a character of the model's text.
size_t textIterOffset(const GtkTextIter* iter);

// The control a widget shows, kept alive in `keep`, if it is still there and
// of the model class; none once the widget outlived it.
template <class Model>
Model* shownModel(const ScreenControlWidgets::Shown* shown, std::shared_ptr<View>& keep) {
    if (!shown) return nullptr;
    keep = shown->view.lock();
    return dynamic_cast<Model*>(keep.get());
}

// The user's work on a widget's control, through the window, as a press on
// the canvas runs it; nothing when the control is gone.
template <class Model>
void workOnModel(ScreenControlWidgets::Shown* shown, std::function<void(Model&)> change) {
    std::shared_ptr<View> keep;
    Model* model = shownModel<Model>(shown, keep);
    if (!model) return;
    shown->owner->runWork([keep, model, change = std::move(change)] { change(*model); });
}

}  // namespace platform
