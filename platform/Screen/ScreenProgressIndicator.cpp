// Progress indicators on the display: a GtkProgressBar over the bar the
// model draws itself (only the plain ProgressIndicator), which takes no
// press: the pointer goes through to the views under it.
#include <gtk/gtk.h>

#include <typeinfo>

#include "platform/Screen/ScreenControlBinding.h"
#include "platform/UI/ProgressIndicator.h"

namespace platform {

// Named: the files of the display are compiled together.
namespace progress_binding {

class ScreenProgressIndicatorBinding final : public ScreenControlBindingOf<ProgressIndicator> {
protected:
    ScreenControlKind kindOf(const ProgressIndicator& indicator) const override {
        return typeid(indicator) == typeid(ProgressIndicator) ? ScreenControlKind::Progress : ScreenControlKind::None;
    }

    void make(ScreenControlWidgets::Shown& shown, ProgressIndicator&) const override {
        shown.widget = gtk_progress_bar_new();
        gtk_widget_set_valign(shown.widget, GTK_ALIGN_FILL);
        gtk_widget_set_can_target(shown.widget, FALSE);
    }

    void show(ScreenControlWidgets::Shown& shown, ProgressIndicator& indicator) const override {
        const double fraction = indicator.filledFraction();
        if (gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(shown.widget)) != fraction)
            gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(shown.widget), fraction);
    }
};

}  // namespace progress_binding

const ScreenControlBinding& screenProgressIndicatorBinding() {
    static const progress_binding::ScreenProgressIndicatorBinding binding;
    return binding;
}

}  // namespace platform
