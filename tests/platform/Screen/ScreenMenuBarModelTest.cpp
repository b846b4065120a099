// The menu bar's model laid out again: with the same titles the bar keeps
// its entries, the one chosen among them too, and shows the menus' new
// items; with other titles its entries are made anew. On a real X server
// (Xvfb) the test starts, with GTK's own menu bar shown from the model:
// the chosen title taken out of the bar was left to the bar as a freed
// widget, which the next move between its titles read.
#include "platform/Screen/ScreenMenuBarModel.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/platform/Screen/ScreenTestDisplay.h"

namespace ScreenMenuBarModelTest {

// Whether a widget is still there, without holding it.
class Watched {
public:
    explicit Watched(GtkWidget* widget) { g_weak_ref_init(&ref_, widget); }
    ~Watched() { g_weak_ref_clear(&ref_); }
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;
    bool alive() {
        gpointer object = g_weak_ref_get(&ref_);
        if (object) g_object_unref(object);
        return object != nullptr;
    }

private:
    GWeakRef ref_;
};

class ScreenMenuBarModelOnDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ambrel_test::ScreenTestDisplay::open("menu-bar-display"); }
    static void TearDownTestSuite() { ambrel_test::ScreenTestDisplay::close(); }

    void SetUp() override {
        ASSERT_NE(gdk_display_get_default(), nullptr);
        window_ = gtk_window_new();
        bar_ = gtk_popover_menu_bar_new_from_model(model_.model());
        // What the keys go back to once they left the bar (the program's canvas).
        canvas_ = gtk_button_new_with_label("canvas");
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_box_append(GTK_BOX(box), bar_);
        gtk_box_append(GTK_BOX(box), canvas_);
        gtk_window_set_child(GTK_WINDOW(window_), box);
        gtk_window_present(GTK_WINDOW(window_));
        settle();
    }
    void TearDown() override {
        if (window_) gtk_window_destroy(GTK_WINDOW(window_));
    }

    static void settle() {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }

    // The menus under the titles, each with one item of that name.
    void layOut(const std::vector<std::string>& titles, const std::vector<std::string>& items) {
        const std::vector<GMenu*>& menus = model_.layOut(titles);
        ASSERT_EQ(menus.size(), titles.size());
        for (size_t i = 0; i < menus.size() && i < items.size(); ++i) g_menu_append(menus[i], items[i].c_str(), nullptr);
        settle();
    }

    std::vector<GtkWidget*> entries() const {
        std::vector<GtkWidget*> found;
        for (GtkWidget* child = gtk_widget_get_first_child(bar_); child; child = gtk_widget_get_next_sibling(child))
            found.push_back(child);
        return found;
    }
    static std::string titleOf(GtkWidget* entry) {
        GtkWidget* label = gtk_widget_get_first_child(entry);
        return label && GTK_IS_LABEL(label) ? gtk_label_get_label(GTK_LABEL(label)) : "";
    }
    static bool chosen(GtkWidget* entry) { return gtk_widget_get_state_flags(entry) & GTK_STATE_FLAG_SELECTED; }
    // The menu the entry opens, as its popover shows it.
    static GMenuModel* menuOf(GtkWidget* entry) {
        for (GtkWidget* part = gtk_widget_get_first_child(entry); part; part = gtk_widget_get_next_sibling(part))
            if (GTK_IS_POPOVER_MENU(part)) return gtk_popover_menu_get_menu_model(GTK_POPOVER_MENU(part));
        return nullptr;
    }
    static std::string firstItemOf(GMenuModel* menu) {
        gchar* label = nullptr;
        if (!menu || g_menu_model_get_n_items(menu) == 0 ||
            !g_menu_model_get_item_attribute(menu, 0, G_MENU_ATTRIBUTE_LABEL, "s", &label))
            return "";
        std::string text = label;
        g_free(label);
        return text;
    }

    platform::ScreenMenuBarModel model_;
    GtkWidget* window_ = nullptr;
    GtkWidget* bar_ = nullptr;
    GtkWidget* canvas_ = nullptr;
};

TEST_F(ScreenMenuBarModelOnDisplay, TheSameTitlesKeepTheBarsEntriesAndTheChosenOneWithTheMenusNewItems) {
    layOut({"_File", "_Graph", "_View"}, {"Open", "New Graph", "Zoom"});
    std::vector<GtkWidget*> before = entries();
    ASSERT_EQ(before.size(), 3u);
    // The keys move onto the bar's first title and back: GTK's bar still
    // holds the title as its chosen one.
    ASSERT_TRUE(gtk_widget_child_focus(bar_, GTK_DIR_RIGHT));
    ASSERT_TRUE(gtk_widget_grab_focus(canvas_));
    ASSERT_TRUE(chosen(before[0]));
    Watched kept(before[0]);

    layOut({"_File", "_Graph", "_View"}, {"Open Recent", "Duplicate Graph", "Zoom In"});
    // (Taken out, the chosen title would be left to the bar to read once freed.)
    ASSERT_EQ(entries(), before) << "the bar's entries were made anew";
    ASSERT_TRUE(kept.alive());
    EXPECT_EQ(firstItemOf(menuOf(before[0])), "Open Recent");
    EXPECT_EQ(firstItemOf(menuOf(before[1])), "Duplicate Graph");
    EXPECT_EQ(g_menu_model_get_n_items(menuOf(before[2])), 1);
    // The bar moves its choice from the title it held to the next one.
    ASSERT_TRUE(gtk_widget_child_focus(bar_, GTK_DIR_RIGHT));
    EXPECT_FALSE(chosen(before[0]));
    EXPECT_TRUE(chosen(before[1]));
}

TEST_F(ScreenMenuBarModelOnDisplay, OtherTitlesMakeTheBarsEntriesAnew) {
    layOut({"_File", "_Graph"}, {"Open", "New Graph"});
    const std::vector<GtkWidget*> before = entries();
    ASSERT_EQ(before.size(), 2u);
    Watched first(before[0]);

    layOut({"_File", "_Data", "_Graph"}, {"Open", "Add Column", "New Graph"});
    EXPECT_FALSE(first.alive());
    const std::vector<GtkWidget*> after = entries();
    ASSERT_EQ(after.size(), 3u);
    const std::vector<std::string> titles{titleOf(after[0]), titleOf(after[1]), titleOf(after[2])};
    EXPECT_EQ(titles, (std::vector<std::string>{"_File", "_Data", "_Graph"}));
    EXPECT_EQ(firstItemOf(menuOf(after[1])), "Add Column");

    // No titles: an empty bar.
    layOut({}, {});
    EXPECT_TRUE(entries().empty());
}

// A bar given another model (a window's titles over empty menus, then its
// menus) makes all its entries anew: the title it held as its chosen one
// stays alive with the bar, and the bar moves its choice onto its new titles.
TEST_F(ScreenMenuBarModelOnDisplay, EntriesKeptForABarGivenAnotherModelOutliveTheModelsChange) {
    layOut({"_File", "_Graph"}, {});
    const std::vector<GtkWidget*> titles = entries();
    ASSERT_EQ(titles.size(), 2u);
    ASSERT_TRUE(gtk_widget_child_focus(bar_, GTK_DIR_RIGHT));
    ASSERT_TRUE(gtk_widget_grab_focus(canvas_));
    ASSERT_TRUE(chosen(titles[0]));
    Watched held(titles[0]);

    platform::ScreenMenuBarModel menus;
    const std::vector<GMenu*>& filled = menus.layOut({"_File", "_Graph"});
    g_menu_append(filled[0], "Open", nullptr);
    platform::keepMenuBarEntriesWhileTheBarLives(bar_);
    gtk_popover_menu_bar_set_menu_model(GTK_POPOVER_MENU_BAR(bar_), menus.model());
    settle();
    const std::vector<GtkWidget*> now = entries();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_NE(now[0], titles[0]);
    ASSERT_TRUE(held.alive()) << "the chosen title went while the bar holds it";
    ASSERT_TRUE(gtk_widget_child_focus(bar_, GTK_DIR_RIGHT));
    EXPECT_TRUE(chosen(now[0]));
    EXPECT_EQ(firstItemOf(menuOf(now[0])), "Open");

    // They go with the bar.
    gtk_window_destroy(GTK_WINDOW(window_));
    window_ = nullptr;
    settle();
    EXPECT_FALSE(held.alive());
}

}  // namespace ScreenMenuBarModelTest
