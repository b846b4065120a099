// Tab views that show their tabs, on the display: a GtkNotebook over the
// strip along the tab view's top, one page a tab, holding nothing (the
// pages' lines are the models' views under it); a tab clicked is the
// model's userSelects(), which shows its page. On the canvas, where a clip
// or scroll view cuts the tab view, the tabs side by side, the selected one
// filled; a press there is the model's own (TabView::mouseDown).
#include <gtk/gtk.h>

#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Screen/ScreenControlBinding.h"
#include "platform/Screen/ScreenControlFaces.h"
#include "platform/UI/TabView.h"

namespace platform {

// Named: the files of the display are compiled together.
namespace tab_view_binding {

// Compact tabs, the notebook's page area nothing but the line under them.
constexpr int kTabPadding = 10;
constexpr const char* kStyle =
    "notebook.ambrel-tabs > header { padding: 0; }"
    " notebook.ambrel-tabs > header > tabs { margin: 0; }"
    " notebook.ambrel-tabs > header > tabs > tab { min-height: 0; min-width: 0; margin: 0; padding: 3px 10px; }"
    " notebook.ambrel-tabs > stack { min-height: 0; }";

void showSelected(ScreenControlWidgets::Shown& shown, int selected) {
    GtkNotebook* notebook = GTK_NOTEBOOK(shown.widget);
    if (selected < 0 || selected >= gtk_notebook_get_n_pages(notebook) ||
        gtk_notebook_get_current_page(notebook) == selected)
        return;
    g_signal_handler_block(notebook, shown.handler);
    gtk_notebook_set_current_page(notebook, selected);
    g_signal_handler_unblock(notebook, shown.handler);
}

// A tab clicked: the model shows its page.
void pageSwitched(GtkNotebook*, GtkWidget*, guint index, gpointer data) {
    auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
    workOnModel<TabView>(shown, [index](TabView& tabs) {
        if (!tabs.isHiddenOrHasHiddenAncestor() && int(index) != tabs.indexOfSelectedTab()) tabs.userSelects(int(index));
    });
}

// The tabs changed: new pages with their labels.
void makePages(ScreenControlWidgets::Shown& shown, const TabView& tabs) {
    GtkNotebook* notebook = GTK_NOTEBOOK(shown.widget);
    g_signal_handler_block(notebook, shown.handler);
    while (gtk_notebook_get_n_pages(notebook) > 0) gtk_notebook_remove_page(notebook, -1);
    for (int i = 0; i < tabs.numberOfTabs(); ++i) {
        const std::string& title = tabs.tabAtIndex(i).label;
        GtkWidget* label = gtk_label_new(title.c_str());
        // As wide as the model's tab (its padding aside), so a tab lies where the model has it.
        gtk_widget_set_size_request(label, int(TabView::widthOfTab(title)) - 2 * kTabPadding, -1);
        gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
        gtk_notebook_append_page(notebook, gtk_box_new(GTK_ORIENTATION_VERTICAL, 0), label);
    }
    g_signal_handler_unblock(notebook, shown.handler);
}

class ScreenTabViewBinding final : public ScreenControlBindingOf<TabView> {
public:
    // Over the strip of tabs only: the pages' controls lie under it.
    GraphicsRect widgetPlace(const GraphicsRect& bounds) const override {
        const double strip = bounds.height < TabView::kTabStripHeight ? bounds.height : TabView::kTabStripHeight;
        return {bounds.x, bounds.y, bounds.width, strip};
    }

protected:
    ScreenControlKind kindOf(const TabView& tabs) const override {
        return tabs.showsTabs() && tabs.numberOfTabs() > 0 ? ScreenControlKind::Tabs : ScreenControlKind::None;
    }

    void make(ScreenControlWidgets::Shown& shown, TabView&) const override {
        addDisplayStyleOnce(kStyle);
        shown.widget = gtk_notebook_new();
        gtk_notebook_set_show_border(GTK_NOTEBOOK(shown.widget), FALSE);
        gtk_notebook_set_scrollable(GTK_NOTEBOOK(shown.widget), TRUE);
        gtk_widget_add_css_class(shown.widget, "ambrel-tabs");
        shown.handler = g_signal_connect(shown.widget, "switch-page", G_CALLBACK(pageSwitched), &shown);
    }

    void show(ScreenControlWidgets::Shown& shown, TabView& tabs) const override {
        std::string labels;
        for (int i = 0; i < tabs.numberOfTabs(); ++i) labels += tabs.tabAtIndex(i).label + '\n';
        if (shown.title != labels) {
            shown.title = labels;
            makePages(shown, tabs);
        }
        showSelected(shown, tabs.indexOfSelectedTab());
    }

    // The tabs side by side along the top, the selected one filled.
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
            drawFaceText(context, tabs.tabAtIndex(i).label, at, 8, true,
                         selected ? std::optional<GraphicsColor>(faceColor(InterfaceColor::SelectedText))
                                  : std::nullopt);
        }
    }
};

}  // namespace tab_view_binding

const ScreenControlBinding& screenTabViewBinding() {
    static const tab_view_binding::ScreenTabViewBinding binding;
    return binding;
}

}  // namespace platform
