// Tab views that show their tabs, on the display: the strip along the tab
// view's top as GTK's stack-switcher buttons (toggle buttons, the open one
// pressed and underlined, ringed while the strip has the keys), each at the
// model's place for its tab, in as
// many rows as the model gives them; a tab clicked is the model's
// userSelects(), which shows its page (the pages' lines are the models'
// views under the strip). On the canvas, where a clip or scroll view cuts
// the tab view, the tabs at the same places, the selected one filled; a
// press there is the model's own (TabView::mouseDown).
#include <gtk/gtk.h>

#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Screen/ScreenControlBinding.h"
#include "platform/Screen/ScreenControlFaces.h"
#include "platform/UI/TabView.h"

namespace platform {

// Named: the files of the display are compiled together.
namespace tab_view_binding {

// Flat tabs on the window's face, the open one underlined in the accent colour.
constexpr const char* kStyle =
    ".ambrel-tabs > button { min-height: 0; min-width: 0; padding: 0 4px; margin: 0;"
    " border-radius: 0; background: none; box-shadow: inset 0 -1px alpha(currentColor, 0.15); }"
    " .ambrel-tabs > button:hover { background: alpha(currentColor, 0.07); }"
    " .ambrel-tabs > button:checked { box-shadow: inset 0 -3px rgb(53, 132, 228); font-weight: bold; }"
    // With the keys (Tab brought them to the strip) the open tab has the
    // focus ring the other controls have: Left and Right move it.
    " .ambrel-tabs.ambrel-key-focus > button:checked { box-shadow: inset 0 0 0 2px rgb(53, 132, 228); }";

// The model's tab rectangle, from the strip's top left (y down).
GraphicsRect placeInStrip(const TabView& tabs, int index) {
    const GraphicsRect tab = tabs.tabRect(index), all = tabs.bounds();
    return {tab.x - all.x, all.y + all.height - tab.y - tab.height, tab.width, tab.height};
}

// A tab clicked: the model shows its page; a click on the open tab leaves it open.
void tabToggled(GtkToggleButton* button, gpointer data) {
    auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
    std::shared_ptr<View> keep;
    auto* tabs = shownModel<TabView>(shown, keep);
    if (!tabs) return;
    const int index = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "ambrel-index")) - 1;
    if (!gtk_toggle_button_get_active(button) || index == tabs->indexOfSelectedTab()) {
        showToggledSegment(*shown, tabs->indexOfSelectedTab());
        return;
    }
    workOnModel<TabView>(shown, [index](TabView& view) {
        if (!view.isHiddenOrHasHiddenAncestor()) view.userSelects(index);
    });
}

// The tabs changed (or their places): new buttons at the model's places.
void makeTabs(ScreenControlWidgets::Shown& shown, const TabView& tabs) {
    for (GtkWidget* button : shown.segments) gtk_fixed_remove(GTK_FIXED(shown.widget), button);
    shown.segments.clear();
    for (int i = 0; i < tabs.numberOfTabs(); ++i) {
        const GraphicsRect at = placeInStrip(tabs, i);
        GtkWidget* label = gtk_label_new(tabs.tabAtIndex(i).label.c_str());
        gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
        GtkWidget* button = gtk_toggle_button_new();
        gtk_button_set_child(GTK_BUTTON(button), label);
        gtk_widget_set_size_request(button, int(at.width), int(at.height));
        gtk_widget_set_focusable(button, FALSE);
        gtk_widget_set_focus_on_click(button, FALSE);
        g_object_set_data(G_OBJECT(button), "ambrel-index", GINT_TO_POINTER(i + 1));
        g_signal_connect(button, "toggled", G_CALLBACK(tabToggled), &shown);
        gtk_fixed_put(GTK_FIXED(shown.widget), button, at.x, at.y);
        shown.segments.push_back(button);
    }
}

class ScreenTabViewBinding final : public ScreenControlBindingOf<TabView> {
public:
    // Over the strip of tabs only: the pages' controls lie under it. (The
    // bounds are the canvas's, y down: the strip is their top.)
    GraphicsRect widgetPlace(const GraphicsRect& bounds) const override {
        return {bounds.x, bounds.y, bounds.width, stripShown_};
    }
    // The strip along the top: shown while it is in sight, the pages below may be cut.
    GraphicsRect partUnderWidget(const View& view) const override {
        const auto& tabs = static_cast<const TabView&>(view);
        const GraphicsRect all = tabs.bounds();
        const double strip = tabs.stripHeight();
        return {all.x, all.y + all.height - strip, all.width, strip};
    }

protected:
    ScreenControlKind kindOf(const TabView& tabs) const override {
        return tabs.showsTabs() && tabs.numberOfTabs() > 0 ? ScreenControlKind::Tabs : ScreenControlKind::None;
    }

    void make(ScreenControlWidgets::Shown& shown, TabView&) const override {
        addDisplayStyleOnce(kStyle);
        shown.widget = gtk_fixed_new();
        gtk_widget_add_css_class(shown.widget, "ambrel-tabs");
    }

    void show(ScreenControlWidgets::Shown& shown, TabView& tabs) const override {
        std::string labels = std::to_string(int(tabs.width())) + '\n';
        for (int i = 0; i < tabs.numberOfTabs(); ++i) labels += tabs.tabAtIndex(i).label + '\n';
        if (shown.title != labels) {
            shown.title = labels;
            makeTabs(shown, tabs);
        }
        showToggledSegment(shown, tabs.indexOfSelectedTab());
        // Placed next (ScreenControlWidgets::place), as tall as the strip.
        stripShown_ = tabs.stripHeight();
    }

    // The tabs at their places, the selected one filled.
    void face(GraphicsContext& context, TabView& tabs, const GraphicsRect& box) const override {
        const GraphicsRect bounds = tabs.bounds();
        for (int i = 0; i < tabs.numberOfTabs(); ++i) {
            const GraphicsRect tab = tabs.tabRect(i);
            if (isEmptyRect(tab)) continue;
            const GraphicsRect at{box.x + tab.x - bounds.x, box.y + tab.y - bounds.y, tab.width, tab.height};
            drawFramedBox(context, at);
            const bool selected = i == tabs.indexOfSelectedTab();
            if (selected) {
                context.setFillColor(faceColor(InterfaceColor::Selection));
                context.fillRect({at.x + 1, at.y + 1, at.width - 2, at.height - 2});
            }
            drawFaceText(context, tabs.tabAtIndex(i).label, at, 6, true,
                         selected ? std::optional<GraphicsColor>(faceColor(InterfaceColor::SelectedText))
                                  : std::nullopt);
        }
    }

private:
    // The strip's height of the tab view shown last (main thread only: shown, then placed).
    mutable double stripShown_ = 0;
};

}  // namespace tab_view_binding

const ScreenControlBinding& screenTabViewBinding() {
    static const tab_view_binding::ScreenTabViewBinding binding;
    return binding;
}

}  // namespace platform
