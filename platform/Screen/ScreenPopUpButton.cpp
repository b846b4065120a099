// Pop-up buttons on the display: a GtkMenuButton with the selected item's
// title and picture and a list of the model's items (ScreenMenuRows.h),
// made as it opens; the item the user picks is the model's userSelects().
// On the canvas: the title and picture in a frame with an arrow; a press runs the menu.
#include <gtk/gtk.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Screen/ScreenControlBinding.h"
#include "platform/Screen/ScreenControlFaces.h"
#include "platform/Screen/ScreenControls.h"
#include "platform/Screen/ScreenMenuRows.h"
#include "platform/UI/Menu.h"
#include "platform/UI/MenuRows.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/PopUpButtonFace.h"

namespace platform {

// Named: the files of the display are compiled together.
namespace pop_up_binding {

using MenuRowList = std::vector<std::shared_ptr<MenuItem>>;
constexpr const char* kRowsKey = "ambrel-menu-rows";

// A row of a pop-up's list clicked: the model's own choice of the item it
// stands for (chooseMenuRowOfPopUp).
void itemChosen(GtkButton* row, void* data) {
    auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
    const int index = menuRowIndex(row);
    GtkWidget* list = gtk_widget_get_ancestor(GTK_WIDGET(row), GTK_TYPE_POPOVER);
    const auto* rows = list ? static_cast<const MenuRowList*>(g_object_get_data(G_OBJECT(list), kRowsKey)) : nullptr;
    std::shared_ptr<MenuItem> picked = rows && index >= 0 && index < int(rows->size()) ? (*rows)[size_t(index)] : nullptr;
    gtk_menu_button_popdown(GTK_MENU_BUTTON(shown->widget));
    if (!picked) return;
    workOnModel<PopUpButton>(shown, [&picked](PopUpButton& popUp) {
        if (popUp.isEnabled() && !popUp.isHiddenOrHasHiddenAncestor()) chooseMenuRowOfPopUp(popUp, picked);
    });
}

// The list of a pop-up about to open, made from its model's items as they are now.
void makeList(GtkMenuButton* button, gpointer data) {
    auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
    std::shared_ptr<View> keep;
    auto* popUp = shownModel<PopUpButton>(shown, keep);
    if (!popUp) return;
    // A menu with a delegate is filled as it opens.
    popUp->menu()->open();
    // Its groups' members below their titles; the rows kept with the list.
    auto* rows = new MenuRowList(spreadMenuRows(*popUp->menu()));
    GtkWidget* list = gtk_popover_new();
    gtk_popover_set_has_arrow(GTK_POPOVER(list), FALSE);
    g_object_set_data_full(G_OBJECT(list), kRowsKey, rows, +[](gpointer data) { delete static_cast<MenuRowList*>(data); });
    // A list taller than the screen scrolls.
    gtk_popover_set_child(GTK_POPOVER(list),
                          scrollingMenuList(menuRows(*rows, rowOfMenuItem(*rows, popUp->selectedItem()), itemChosen, shown),
                                            GTK_WIDGET(button)));
    // The keys go back where they were when the list closes.
    rememberFocus(*shown);
    returnFocusWhenClosed(*shown, list);
    gtk_menu_button_set_popover(button, list);
}

// The colour of the selected item's styled title (a name no longer listed
// shows in red); none for a plain title.
std::optional<GraphicsColor> titleColor(const MenuItem* selected) {
    if (!selected || !selected->attributedTitle()) return std::nullopt;
    const StyledTitle& styled = *selected->attributedTitle();
    return GraphicsColor{styled.red, styled.green, styled.blue, styled.alpha};
}

class ScreenPopUpButtonBinding final : public ScreenControlBindingOf<PopUpButton> {
public:
    // Its open list takes the arrows and Return.
    bool widgetTakesKeys() const override { return true; }

    void forgetWidget(ScreenControlWidgets::Shown& shown) const override {
        // Its list, open or not, goes first: nothing of it calls back.
        letPopoverGo(shown);
    }

protected:
    ScreenControlKind kindOf(const PopUpButton&) const override { return ScreenControlKind::PopUp; }

    void make(ScreenControlWidgets::Shown& shown, PopUpButton&) const override {
        shown.label = titleLabel();
        shown.widget = gtk_menu_button_new();
        // The title, and the picture of an item shown by one.
        GtkWidget* face = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
        gtk_widget_set_hexpand(face, TRUE);
        gtk_box_append(GTK_BOX(face), shown.label);
        gtk_menu_button_set_child(GTK_MENU_BUTTON(shown.widget), face);
        gtk_menu_button_set_always_show_arrow(GTK_MENU_BUTTON(shown.widget), TRUE);
        // The title from the left, the arrow at the right end, as a pop-up shows them.
        if (GtkWidget* row = gtk_widget_get_parent(face)) {
            gtk_widget_set_halign(row, GTK_ALIGN_FILL);
            gtk_widget_set_hexpand(row, TRUE);
        }
        gtk_menu_button_set_create_popup_func(GTK_MENU_BUTTON(shown.widget), makeList, &shown, nullptr);
        // Its own button inside is what a click presses.
        if (GtkWidget* inner = gtk_widget_get_first_child(shown.widget)) {
            gtk_widget_set_focusable(inner, FALSE);
            gtk_widget_set_focus_on_click(inner, FALSE);
        }
    }

    void show(ScreenControlWidgets::Shown& shown, PopUpButton& popUp) const override {
        const std::shared_ptr<MenuItem> selected = popUp.itemAtIndex(popUp.indexOfSelectedItem());
        const std::string title = popUp.displayedTitle();
        const std::optional<GraphicsColor> color = titleColor(selected.get());
        // The title's text and its colour, to tell a change by.
        const std::string shownAs = title + (color ? "\x01" + std::to_string(color->red) + std::to_string(color->green) +
                                                         std::to_string(color->blue)
                                                   : std::string());
        if (shown.title != shownAs) {
            shown.title = shownAs;
            gtk_label_set_text(GTK_LABEL(shown.label), title.c_str());
            PangoAttrList* attributes = pango_attr_list_new();
            if (color)
                pango_attr_list_insert(attributes, pango_attr_foreground_new(guint16(color->red * 65535),
                                                                             guint16(color->green * 65535),
                                                                             guint16(color->blue * 65535)));
            gtk_label_set_attributes(GTK_LABEL(shown.label), attributes);
            pango_attr_list_unref(attributes);
        }
        // The selected item's picture as its row shows it: in place of an
        // empty title, or at the end of the title's room.
        const std::string picture = PopUpButtonFace::picture(popUp);
        if (shown.pictureName != picture) {
            shown.pictureName = picture;
            if (shown.picture) gtk_box_remove(GTK_BOX(gtk_widget_get_parent(shown.picture)), shown.picture);
            shown.picture = menuPicture(picture);
            if (shown.picture) gtk_box_append(GTK_BOX(gtk_widget_get_parent(shown.label)), shown.picture);
            gtk_widget_set_hexpand(shown.label, shown.picture && !title.empty());
        } else if (shown.picture) {
            // A picture that follows what it shows (a scheme's colours) drawn anew.
            gtk_widget_queue_draw(shown.picture);
        }
        gtk_widget_set_sensitive(shown.widget, popUp.isEnabled());
    }

    void face(GraphicsContext& context, PopUpButton& popUp, const GraphicsRect& box) const override {
        drawFramedBox(context, box);
        // The title left of the selected item's picture, the picture as its menu row shows it.
        const std::optional<GraphicsRect> picture = PopUpButtonFace::picturePlace(popUp, box);
        const double titleEnd = picture ? picture->x - 2 : box.x + box.width - PopUpButtonFace::kArrowRoom;
        drawFaceText(context, popUp.displayedTitle(), {box.x, box.y, std::max(0.0, titleEnd - box.x), box.height}, 6,
                     popUp.isEnabled(), titleColor(popUp.itemAtIndex(popUp.indexOfSelectedItem()).get()));
        PopUpButtonFace::drawPicture(popUp, context, box);
        // The arrow pointing down at the right (the box's y grows upward).
        const double cx = box.x + box.width - 9, cy = box.y + box.height / 2;
        drawTriangle(context, {cx - 4, cy + 2}, {cx + 4, cy + 2}, {cx, cy - 3}, faceColor(InterfaceColor::Text));
    }

    bool pressed(PopUpButton& popUp, const ScreenPressAt& at) const override {
        if (!popUp.isEnabled() || popUp.isHiddenOrHasHiddenAncestor()) return true;
        if (std::shared_ptr<MenuItem> row = at.press.runMenu(popUp, popUp.convertRectToView(popUp.bounds(), nullptr)))
            chooseMenuRowOfPopUp(popUp, row);
        return true;
    }
};

}  // namespace pop_up_binding

const ScreenControlBinding& screenPopUpButtonBinding() {
    static const pop_up_binding::ScreenPopUpButtonBinding binding;
    return binding;
}

}  // namespace platform
