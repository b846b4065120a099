// Which controls GTK's widgets show: plain push buttons, check boxes,
// pop-up buttons, progress bars, sliders, segmented controls, date pickers,
// path controls, token fields, disclosure triangles and buttons with a
// picture the icon theme has, in full sight;
// not the buttons that draw their own faces, nor a control that is hidden
// or that a clip view cuts (its face is drawn on the canvas then). And the
// tip a widget shows: the one the canvas finds at that point. And, on a real
// X server (Xvfb) the test starts, the widget each kind gets, the model's
// state it shows, and a press on it worked through the model; a token
// field's text edits are the model's edits.
#include "platform/Screen/ScreenControlWidgets.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/Screen/ScreenPresenter.h"
#include "platform/Screen/ScreenTokenField.h"
#include "platform/UI/Button.h"
#include "platform/UI/ColorWell.h"
#include "platform/UI/Control.h"
#include "platform/UI/DatePicker.h"
#include "platform/UI/PathControl.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/ProgressIndicator.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/SegmentedControl.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TokenField.h"
#include "platform/UI/View.h"
#include "tests/platform/Screen/ScreenTestDisplay.h"
#include "tests/support/TestSupport.h"

namespace ScreenControlWidgetsTest {

using platform::Button;
using platform::GraphicsRect;
using platform::View;

struct OwnFaceButton : Button {};

std::shared_ptr<Button> radioButton(int state) {
    auto radio = std::make_shared<Button>();
    radio->setButtonType(Button::Type::Radio);
    radio->setState(state);
    return radio;
}

// A well holding a colour; a pick takes the colour and sends the action.
struct Well : platform::ColorWell {
    platform::GraphicsColor color{0, 0, 1, 1};
    platform::GraphicsColor shownColor() const override { return color; }
    void userPicksColor(const platform::GraphicsColor& picked) override {
        color = picked;
        sendAction();
    }
};

std::shared_ptr<Button> checkBox() {
    auto box = std::make_shared<Button>();
    box->setImageName("Check Box");
    box->setTitle("Show the grid");
    return box;
}

std::shared_ptr<Button> pushButton(const std::string& title) {
    auto button = std::make_shared<Button>();
    button->setTitle(title);
    return button;
}

std::shared_ptr<View> pictureButton(const std::string& image) {
    auto button = pushButton("");
    button->setImageName(image);
    button->setBordered(false);
    return button;
}

std::shared_ptr<View> panes() {
    auto control = std::make_shared<platform::SegmentedControl>();
    control->addSegment("General", 0);
    control->addSegment("Export", 2);
    return control;
}

// A segmented control that draws its own segments is still one GTK shows.
struct OwnFaceSegments : platform::SegmentedControl {};

// The control at (20, 20, 100, 20) in a 200 × 100 root, or in a clip view
// of the root whose document holds it, scrolled by `scrolled` points.
struct Case {
    const char* name;
    std::function<std::shared_ptr<View>()> make;
    bool inClipView = false;
    double scrolled = 0;
    bool hidden = false;
    bool shown;
};

const Case kCases[] = {
    {"check box", [] { return checkBox(); }, false, 0, false, true},
    {"radio button", [] { return radioButton(Button::kOff); }, false, 0, false, true},
    {"radio button half scrolled out", [] { return radioButton(Button::kOn); }, true, 30, false, false},
    {"colour well", [] { return std::make_shared<Well>(); }, false, 0, false, true},
    {"colour well inside a clip view", [] { return std::make_shared<Well>(); }, true, 0, false, true},
    {"hidden colour well", [] { return std::make_shared<Well>(); }, false, 0, true, false},
    {"push button", [] { return pushButton("Close"); }, false, 0, false, true},
    {"check box inside a clip view", [] { return checkBox(); }, true, 0, false, true},
    {"check box half scrolled out", [] { return checkBox(); }, true, 30, false, false},
    {"check box scrolled out of sight", [] { return checkBox(); }, true, 200, false, false},
    {"hidden check box", [] { return checkBox(); }, false, 0, true, false},
    {"button drawing its own face", [] {
         auto button = std::make_shared<OwnFaceButton>();
         button->setTitle("Gear");
         return std::shared_ptr<View>(button);
     }, false, 0, false, false},
    {"disclosure triangle", [] { return pictureButton("Disclosure"); }, false, 0, false, true},
    {"disclosure triangle half scrolled out", [] { return pictureButton("Disclosure"); }, true, 30, false, false},
    {"help button", [] { return pictureButton("Help"); }, false, 0, false, true},
    {"hide button", [] { return pictureButton("Hide"); }, false, 0, false, true},
    {"button with a picture the theme lacks", [] { return pictureButton("ClickAction"); }, false, 0, false, false},
    {"slider", [] { return std::make_shared<platform::Slider>(); }, false, 0, false, true},
    {"slider inside a clip view", [] { return std::make_shared<platform::Slider>(); }, true, 0, false, true},
    {"slider half scrolled out", [] { return std::make_shared<platform::Slider>(); }, true, 30, false, false},
    {"hidden slider", [] { return std::make_shared<platform::Slider>(); }, false, 0, true, false},
    {"segmented control", panes, false, 0, false, true},
    {"segmented control drawing its own segments", [] { return std::make_shared<OwnFaceSegments>(); }, false, 0,
     false, true},
    {"segmented control scrolled out of sight", panes, true, 200, false, false},
    {"untitled button without an image", [] { return pushButton(""); }, false, 0, false, false},
    {"pop-up button", [] { return std::make_shared<platform::PopUpButton>(); }, false, 0, false, true},
    {"progress bar", [] { return std::make_shared<platform::ProgressIndicator>(); }, false, 0, false, true},
    {"pop-up button half scrolled out", [] { return std::make_shared<platform::PopUpButton>(); }, true, 30, false, false},
    {"date picker", [] { return std::make_shared<platform::DatePicker>(); }, false, 0, false, true},
    {"date picker inside a clip view", [] { return std::make_shared<platform::DatePicker>(); }, true, 0, false, true},
    {"date picker half scrolled out", [] { return std::make_shared<platform::DatePicker>(); }, true, 30, false, false},
    {"path control", [] { return std::make_shared<platform::PathControl>(); }, false, 0, false, true},
    {"path control half scrolled out", [] { return std::make_shared<platform::PathControl>(); }, true, 30, false, false},
    {"hidden date picker", [] { return std::make_shared<platform::DatePicker>(); }, false, 0, true, false},
    {"token field", [] { return std::make_shared<platform::TokenField>(); }, false, 0, false, true},
    {"token field half scrolled out", [] { return std::make_shared<platform::TokenField>(); }, true, 30, false, false},
};

TEST(ScreenControlWidgets, AWidgetShowsOnlyAStandardControlInFullSight) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<View>();
        root->setFrame({0, 0, 200, 100});
        std::shared_ptr<View> control = c.make();
        control->setFrame({20, 20, 100, 20});
        if (c.inClipView) {
            auto clip = std::make_shared<platform::ClipView>();
            clip->setFrame({0, 0, 200, 60});
            auto document = std::make_shared<View>();
            document->setFrame({0, 0, 200, 400});
            document->addSubview(control);
            clip->addSubview(document);
            root->addSubview(clip);
            clip->scrollToPoint({0, c.scrolled});
        } else {
            root->addSubview(control);
        }
        control->setHidden(c.hidden);
        EXPECT_EQ(platform::isShownAsWidget(*control), c.shown);
    }
}

// Answers the tip of a command row's help button, as the row's tip areas do.
struct RowTips : platform::ToolTipOwner {
    std::string viewStringForToolTip(View&, int, platform::GraphicsPoint, int userData) override {
        return "tip " + std::to_string(userData);
    }
};

TEST(ScreenControlWidgets, AWidgetsTipIsTheOneTheCanvasFindsThere) {
    // A 300 × 200 window; a row at (10, 50) holding a help button at (250, 5)
    // with a tip area over its left half, and a check box without a tip.
    auto window = std::make_shared<platform::Window>();
    window->setFrame({0, 0, 300, 200});
    auto content = std::make_shared<View>();
    content->setFrame({0, 0, 300, 200});
    window->setContentView(content);
    auto row = std::make_shared<View>();
    row->setFrame({10, 50, 280, 30});
    row->setToolTip("the row");
    content->addSubview(row);
    std::shared_ptr<View> help = pictureButton("Help");
    help->setFrame({250, 5, 20, 20});
    RowTips tips;
    help->addToolTipRect({0, 0, 10, 20}, &tips, 7);
    row->addSubview(help);
    std::shared_ptr<Button> box = checkBox();
    box->setFrame({5, 5, 100, 20});
    box->setToolTip("Show the grid behind the data");
    row->addSubview(box);
    auto lone = pushButton("Lone");
    lone->setFrame({5, 150, 60, 20});
    content->addSubview(lone);

    struct TipCase {
        const char* name;
        View* control;
        platform::GraphicsPoint inWindow;
        std::optional<std::string> tip;
    };
    const TipCase cases[] = {
        {"the help button's own area", help.get(), {263, 65}, "tip 7"},
        {"the help button outside its area: the row's tip", help.get(), {277, 65}, "the row"},
        {"a control's own tip", box.get(), {50, 65}, "Show the grid behind the data"},
        {"no view gives one", lone.get(), {30, 160}, std::nullopt},
    };
    for (const TipCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::controlToolTip(*c.control, c.inWindow), c.tip);
        EXPECT_EQ(window->toolTipAtPoint(c.inWindow), c.tip);
    }
}

// 2024-03-01 13:30:15.25 UTC, and that day's midnight.
constexpr double kAfternoon = 1709299815.25, kMidnight = 1709251200;

TEST(ScreenControlWidgets, ADatePickerShowsItsDayInItsZoneAndAPickedDayKeepsTheTimeOfDay) {
    struct TitleCase {
        const char* name;
        double seconds;
        const char* zone;
        std::string title;
    };
    const TitleCase titles[] = {
        {"midnight: the day alone", kMidnight, "UTC", "2024-03-01"},
        {"a time of day", kAfternoon, "GMT", "2024-03-01 13:30:15"},
        {"the zone's own day", kMidnight, "America/New_York", "2024-02-29 19:00:00"},
        {"a zone GLib lacks reads as UTC", kMidnight, "Nowhere/Atlantis", "2024-03-01"},
        {"before 1970", -86400, "UTC", "1969-12-31"},
        {"past the year 9999", 1e15, "UTC", "—"},
        {"not a number", std::nan(""), "UTC", "—"},
    };
    for (const TitleCase& c : titles) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::datePickerTitle(c.seconds, c.zone), c.title);
    }

    struct PickCase {
        const char* name;
        double seconds;
        const char* zone;
        int year, month, day;
        std::optional<double> picked;
    };
    const PickCase picks[] = {
        {"the next day, the time and its fraction kept", kAfternoon, "UTC", 2024, 3, 2, kAfternoon + 86400},
        {"a leap day", kMidnight, "UTC", 2024, 2, 29, kMidnight - 86400},
        {"no 30 February", kMidnight, "UTC", 2024, 2, 30, std::nullopt},
        // 19:00 in New York on 29 February, moved to 1 July: still 19:00 there, in summer time (one hour less from UTC).
        {"across summer time", kMidnight, "America/New_York", 2024, 7, 1, 1719874800},
        {"a date that is none", std::nan(""), "UTC", 2024, 3, 1, std::nullopt},
    };
    for (const PickCase& c : picks) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::dateWithDay(c.seconds, c.zone, c.year, c.month, c.day), c.picked);
    }
}

struct Recorder : platform::ControlTarget {
    void performAction(const std::string& action, platform::ActionSender&) override { actions.push_back(action); }
    std::vector<std::string> actions;
};

// An X server of the test's own and GTK on it, for the suite.
class ScreenControlWidgetsOnDisplay : public ::testing::Test {
protected:
    // The display opened as the program opens it (the renderer chosen the same way).
    static void SetUpTestSuite() { ambrel_test::ScreenTestDisplay::open("control-widgets-display"); }
    static void TearDownTestSuite() { ambrel_test::ScreenTestDisplay::close(); }

    void SetUp() override {
        ASSERT_NE(gdk_display_get_default(), nullptr);
        overlay_ = GTK_WIDGET(g_object_ref_sink(gtk_overlay_new()));
        canvas_ = gtk_drawing_area_new();
        gtk_overlay_set_child(GTK_OVERLAY(overlay_), canvas_);
        widgets_ = std::make_unique<platform::ScreenControlWidgets>(
            overlay_, canvas_, [](const std::function<void()>& work) { work(); },
            [this](platform::ColorWell& well) {
                // The panel opens on the active well, shown pressed meanwhile; the user picks red.
                picks_.push_back(well.isActive());
                widgets_->follow(root_);
                pickedWhilePressed_ = gtk_widget_get_state_flags(widget()) & GTK_STATE_FLAG_CHECKED;
                well.userPicksColor({1, 0, 0, 1});
            },
            nullptr);
        root_ = std::make_shared<View>();
        root_->setFrame({0, 0, 200, 100});
    }
    void TearDown() override {
        widgets_.reset();
        g_object_unref(overlay_);
    }

    // The one widget shown over the canvas.
    GtkWidget* widget() const {
        for (GtkWidget* child = gtk_widget_get_first_child(overlay_); child; child = gtk_widget_get_next_sibling(child))
            if (child != canvas_) return child;
        return nullptr;
    }

    // The control at (20, 20) in the root, its action going to the target: the widget shown for it.
    GtkWidget* shownFor(const std::shared_ptr<platform::Control>& control, double width, platform::ControlTarget& target,
                        const char* action) {
        control->setFrame({20, 20, width, 20});
        control->setTarget(&target);
        control->setAction(action);
        root_->addSubview(control);
        widgets_->follow(root_);
        return widget();
    }

    GtkWidget* overlay_ = nullptr;
    GtkWidget* canvas_ = nullptr;
    std::unique_ptr<platform::ScreenControlWidgets> widgets_;
    std::shared_ptr<View> root_;
    std::vector<bool> picks_;
    bool pickedWhilePressed_ = false;
};

// The node GTK draws a check button's indicator with: "check" or "radio".
std::string indicatorOf(GtkWidget* widget) {
    GtkWidget* indicator = gtk_widget_get_first_child(widget);
    return indicator ? gtk_widget_get_css_name(indicator) : "";
}

TEST_F(ScreenControlWidgetsOnDisplay, EachKindHasItsWidgetShowsTheModelAndAPressWorksTheModel) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Button>()> make;
        const char* widget;
        const char* indicator;  // of a check button
        bool shownActive;
        int stateAfterPress;
        size_t actionsAfterPress;
    };
    const Case cases[] = {
        {"check box off", checkBox, "GtkCheckButton", "check", false, Button::kOn, 1},
        {"check box on", [] { auto box = checkBox(); box->setState(Button::kOn); return box; }, "GtkCheckButton",
         "check", true, Button::kOff, 1},
        {"radio button off", [] { return radioButton(Button::kOff); }, "GtkCheckButton", "radio", false, Button::kOn, 1},
        // GTK lets no click turn a radio off: the press leaves it on and sends nothing.
        {"radio button on", [] { return radioButton(Button::kOn); }, "GtkCheckButton", "radio", true, Button::kOn, 0},
        {"push button", [] { return pushButton("Close"); }, "GtkButton", "", false, Button::kOn, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root_ = std::make_shared<View>();
        root_->setFrame({0, 0, 200, 100});
        std::shared_ptr<Button> button = c.make();
        button->setFrame({20, 20, 100, 20});
        Recorder target;
        button->setTarget(&target);
        button->setAction("pressed:");
        root_->addSubview(button);
        widgets_->follow(root_);
        GtkWidget* shown = widget();
        ASSERT_NE(shown, nullptr);
        EXPECT_STREQ(G_OBJECT_TYPE_NAME(shown), c.widget);
        if (GTK_IS_CHECK_BUTTON(shown)) {
            EXPECT_EQ(indicatorOf(shown), c.indicator);
            EXPECT_EQ(bool(gtk_check_button_get_active(GTK_CHECK_BUTTON(shown))), c.shownActive);
            g_signal_emit_by_name(shown, "activate");
        } else {
            g_signal_emit_by_name(shown, "clicked");
        }
        EXPECT_EQ(button->state(), c.stateAfterPress);
        EXPECT_EQ(target.actions.size(), c.actionsAfterPress);
        // The model's state changed by its owner is what the widget shows next.
        button->setState(Button::kOff);
        widgets_->follow(root_);
        if (GTK_IS_CHECK_BUTTON(shown)) {
            EXPECT_FALSE(gtk_check_button_get_active(GTK_CHECK_BUTTON(shown)));
        }
        widgets_->follow(nullptr);
        EXPECT_EQ(widget(), nullptr);
    }
}

TEST_F(ScreenControlWidgetsOnDisplay, AWellIsAButtonWhosePressPicksItsColourInTheColourPanel) {
    auto well = std::make_shared<Well>();
    Recorder target;
    GtkWidget* shown = shownFor(well, 100, target, "colorChanged:");
    ASSERT_NE(shown, nullptr);
    EXPECT_STREQ(G_OBJECT_TYPE_NAME(shown), "GtkButton");
    EXPECT_TRUE(GTK_IS_DRAWING_AREA(gtk_button_get_child(GTK_BUTTON(shown))));
    EXPECT_FALSE(gtk_widget_get_state_flags(shown) & GTK_STATE_FLAG_CHECKED);

    g_signal_emit_by_name(shown, "clicked");
    // The panel ran once, for the well made active and shown pressed; the pick reached the model.
    EXPECT_EQ(picks_, std::vector<bool>{true});
    EXPECT_TRUE(pickedWhilePressed_);
    EXPECT_EQ(well->color, (platform::GraphicsColor{1, 0, 0, 1}));
    EXPECT_EQ(target.actions, std::vector<std::string>{"colorChanged:"});
    EXPECT_FALSE(well->isActive());
    widgets_->follow(root_);
    EXPECT_FALSE(gtk_widget_get_state_flags(shown) & GTK_STATE_FLAG_CHECKED);

    // A disabled well opens no panel.
    well->setEnabled(false);
    widgets_->follow(root_);
    g_signal_emit_by_name(shown, "clicked");
    EXPECT_EQ(picks_.size(), 1u);
}

// The calendar of a date picker's popover, inside its menu button.
GtkWidget* calendarOf(GtkWidget* button) {
    GtkPopover* popover = gtk_menu_button_get_popover(GTK_MENU_BUTTON(button));
    return popover ? gtk_popover_get_child(popover) : nullptr;
}

std::string buttonTitle(GtkWidget* button) {
    GtkWidget* label = gtk_menu_button_get_child(GTK_MENU_BUTTON(button));
    return label && GTK_IS_LABEL(label) ? gtk_label_get_text(GTK_LABEL(label)) : "";
}

// The day a calendar shows: year, month (1 to 12) and day.
std::array<int, 3> dayShown(GtkWidget* calendar) {
    GDateTime* date = gtk_calendar_get_date(GTK_CALENDAR(calendar));
    std::array<int, 3> day{};
    g_date_time_get_ymd(date, &day[0], &day[1], &day[2]);
    g_date_time_unref(date);
    return day;
}

GDateTime* utcDay(int year, int month, int day) {
    GTimeZone* utc = g_time_zone_new_utc();
    GDateTime* date = g_date_time_new(utc, year, month, day, 0, 0, 0);
    g_time_zone_unref(utc);
    return date;
}

TEST_F(ScreenControlWidgetsOnDisplay, ADatePickerIsAMenuButtonWithACalendarWhoseDayIsTheModelsPick) {
    auto picker = std::make_shared<platform::DatePicker>();
    picker->setDateValue(kAfternoon);
    Recorder target;
    GtkWidget* shown = shownFor(picker, 136, target, "dateChanged:");
    ASSERT_NE(shown, nullptr);
    EXPECT_STREQ(G_OBJECT_TYPE_NAME(shown), "GtkMenuButton");
    EXPECT_EQ(buttonTitle(shown), "2024-03-01 13:30:15");
    GtkWidget* calendar = calendarOf(shown);
    ASSERT_TRUE(calendar && GTK_IS_CALENDAR(calendar));
    // The model's day shown in the calendar sent nothing.
    EXPECT_EQ(dayShown(calendar), (std::array<int, 3>{2024, 3, 1}));
    EXPECT_TRUE(target.actions.empty());

    // The user picks the 5th: the model's pick, at the same time of day.
    GDateTime* fifth = utcDay(2024, 3, 5);
    gtk_calendar_select_day(GTK_CALENDAR(calendar), fifth);
    g_date_time_unref(fifth);
    EXPECT_EQ(picker->dateValue(), kAfternoon + 4 * 86400);
    EXPECT_EQ(target.actions, std::vector<std::string>{"dateChanged:"});
    widgets_->follow(root_);
    EXPECT_EQ(buttonTitle(shown), "2024-03-05 13:30:15");

    // Its owner sets the date back (an undo): the button and the calendar show it, and nothing is sent.
    picker->setDateValue(kMidnight - 86400);
    widgets_->follow(root_);
    EXPECT_EQ(buttonTitle(shown), "2024-02-29");
    EXPECT_EQ(dayShown(calendar), (std::array<int, 3>{2024, 2, 29}));
    EXPECT_EQ(target.actions.size(), 1u);

    // A disabled picker takes no pick.
    picker->setEnabled(false);
    widgets_->follow(root_);
    EXPECT_FALSE(gtk_widget_get_sensitive(shown));
    GDateTime* tenth = utcDay(2024, 3, 10);
    gtk_calendar_select_day(GTK_CALENDAR(calendar), tenth);
    g_date_time_unref(tenth);
    EXPECT_EQ(picker->dateValue(), kMidnight - 86400);
    EXPECT_EQ(target.actions.size(), 1u);
}

// The texts of a path control's row, in order, with "*" after a bold one.
std::vector<std::string> rowTexts(GtkWidget* row) {
    std::vector<std::string> texts;
    std::function<void(GtkWidget*)> walk = [&](GtkWidget* w) {
        if (GTK_IS_LABEL(w)) {
            std::string text = gtk_label_get_text(GTK_LABEL(w));
            PangoAttrList* attributes = gtk_label_get_attributes(GTK_LABEL(w));
            if (attributes && pango_attr_list_get_attributes(attributes)) text += "*";
            texts.push_back(text);
        }
        for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c)) walk(c);
    };
    walk(row);
    return texts;
}

TEST_F(ScreenControlWidgetsOnDisplay, APathControlIsARowOfItsComponentsWhosePressesAreTheModels) {
    auto control = std::make_shared<platform::PathControl>();
    control->setPath("/home/ana/a.ambrl");
    control->setDoubleAction("opened:");
    Recorder target;
    GtkWidget* shown = shownFor(control, 300, target, "clicked:");
    ASSERT_NE(shown, nullptr);
    EXPECT_STREQ(G_OBJECT_TYPE_NAME(shown), "GtkBox");
    // The folders, then the file's name in bold.
    EXPECT_EQ(rowTexts(shown), (std::vector<std::string>{"home", "\u203A", "ana", "\u203A", "a.ambrl*"}));

    // A click sends the action, a double click the double action.
    GtkEventController* click = nullptr;
    GListModel* controllers = gtk_widget_observe_controllers(shown);
    for (guint i = 0; i < g_list_model_get_n_items(controllers) && !click; ++i) {
        auto* each = GTK_EVENT_CONTROLLER(g_list_model_get_item(controllers, i));
        if (GTK_IS_GESTURE_CLICK(each)) click = each;
        g_object_unref(each);
    }
    g_object_unref(controllers);
    ASSERT_NE(click, nullptr);
    g_signal_emit_by_name(click, "pressed", 1, 10.0, 10.0);
    g_signal_emit_by_name(click, "pressed", 2, 10.0, 10.0);
    EXPECT_EQ(target.actions, (std::vector<std::string>{"clicked:", "opened:"}));

    // Its owner shows another path: the row follows.
    control->setPath("/data");
    widgets_->follow(root_);
    EXPECT_EQ(rowTexts(shown), (std::vector<std::string>{"data*"}));
}

// Tokens are dictionaries shown by their "Label".
struct LabelTokens : platform::TokenFieldDelegate {
    std::string displayStringForRepresentedObject(platform::TokenField&, const platform::PropertyList& object) override {
        if (!object.isDictionary()) return object.isString() ? object.asString() : "";
        const platform::PropertyList* label = object.get("Label");
        return label && label->isString() ? label->asString() : "";
    }
};

platform::PropertyList token(const std::string& label) {
    platform::PropertyList made = platform::PropertyList::dictionary();
    made.set("Label", platform::PropertyList::string(label));
    return made;
}

// The row in the picture's form: text pieces as they are, a token as \x01 label \x02.
std::string pictureOf(const platform::PropertyList::Array& row) {
    std::string picture;
    for (const platform::PropertyList& object : row)
        picture += object.isString() ? object.asString()
                                     : "\x01" + object.get("Label")->asString() + "\x02";
    return picture;
}

std::string bufferText(GtkTextBuffer* buffer) {
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* text = gtk_text_buffer_get_slice(buffer, &start, &end, TRUE);
    std::string copy = text;
    g_free(text);
    return copy;
}

// The text view inside the token field's widget.
GtkTextView* textViewOf(GtkWidget* widget) {
    GtkWidget* child = widget ? gtk_scrolled_window_get_child(GTK_SCROLLED_WINDOW(widget)) : nullptr;
    if (child && GTK_IS_VIEWPORT(child)) child = gtk_viewport_get_child(GTK_VIEWPORT(child));
    return child && GTK_IS_TEXT_VIEW(child) ? GTK_TEXT_VIEW(child) : nullptr;
}

// The user's edits in the buffer, each as GTK's own key handling makes it
// (an interactive insert, a Backspace, a typed-over selection, a paste of
// plain text from the clipboard), reach the model as its own calls: the
// row after each, pieces merged, the token kept whole or removed whole.
TEST_F(ScreenControlWidgetsOnDisplay, ATokenFieldsEditsInItsTextAreTheModelsEdits) {
    struct Edit {
        const char* name;
        std::function<void(GtkTextView*, GtkTextBuffer*)> make;
        std::string after;
    };
    auto typeAt = [](int offset, const char* text) {
        return [=](GtkTextView*, GtkTextBuffer* buffer) {
            GtkTextIter at;
            gtk_text_buffer_get_iter_at_offset(buffer, &at, offset);
            gtk_text_buffer_insert_interactive(buffer, &at, text, -1, TRUE);
        };
    };
    auto backspaceAt = [](int offset) {
        return [=](GtkTextView*, GtkTextBuffer* buffer) {
            GtkTextIter at;
            gtk_text_buffer_get_iter_at_offset(buffer, &at, offset);
            gtk_text_buffer_backspace(buffer, &at, TRUE, TRUE);
        };
    };
    const std::vector<Edit> edits = {
        {"typed first", typeAt(0, "X"), "Xab\x01Speed\x02" "cd"},
        {"typed before the token", typeAt(2, "X"), "abX\x01Speed\x02" "cd"},
        {"typed after the token", typeAt(3, " km/h"), "ab\x01Speed\x02 km/hcd"},
        {"typed last, beyond the BMP", typeAt(5, "\xF0\x9D\x9B\xBC"), "ab\x01Speed\x02" "cd\xF0\x9D\x9B\xBC"},
        {"Backspace after the token", backspaceAt(3), "abcd"},
        {"Backspace in the text", backspaceAt(5), "ab\x01Speed\x02" "c"},
        {"typed over a selection holding the token",
         [](GtkTextView*, GtkTextBuffer* buffer) {
             GtkTextIter from, to;
             gtk_text_buffer_get_iter_at_offset(buffer, &from, 1);
             gtk_text_buffer_get_iter_at_offset(buffer, &to, 4);
             gtk_text_buffer_select_range(buffer, &from, &to);
             gtk_text_buffer_delete_selection(buffer, TRUE, TRUE);
             gtk_text_buffer_get_iter_at_offset(buffer, &from, 1);
             gtk_text_buffer_insert_interactive(buffer, &from, "-", -1, TRUE);
         },
         "a-d"},
        {"plain text pasted after the token",
         [](GtkTextView* view, GtkTextBuffer* buffer) {
             GtkTextIter at;
             gtk_text_buffer_get_iter_at_offset(buffer, &at, 3);
             gtk_text_buffer_place_cursor(buffer, &at);
             gdk_clipboard_set_text(gtk_widget_get_clipboard(GTK_WIDGET(view)), "p q");
             g_signal_emit_by_name(view, "paste-clipboard");
             // The clipboard is read in the main loop.
             const gint64 until = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
             while (gtk_text_buffer_get_char_count(buffer) == 5 && g_get_monotonic_time() < until)
                 if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
         },
         "ab\x01Speed\x02p qcd"},
    };
    LabelTokens delegate;
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        auto field = std::make_shared<platform::TokenField>();
        field->setDelegate(&delegate);
        field->setObjectValue({platform::PropertyList::string("ab"), token("Speed"), platform::PropertyList::string("cd")});
        Recorder target;
        GtkWidget* shown = shownFor(field, 150, target, "fieldChanged:");
        GtkTextView* view = textViewOf(shown);
        ASSERT_NE(view, nullptr);
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
        // The token is one character of the buffer, shown by a label with its display string.
        ASSERT_EQ(gtk_text_buffer_get_char_count(buffer), 5);
        EXPECT_EQ(platform::tokenFieldPicture(*field), "ab\x01Speed\x02" "cd");
        edit.make(view, buffer);
        EXPECT_EQ(pictureOf(field->objectValue()), edit.after);
        EXPECT_TRUE(field->isEditing());
        // The model shown again leaves what the user made as it is.
        widgets_->follow(root_);
        EXPECT_EQ(platform::tokenFieldPicture(*field), edit.after);
        EXPECT_TRUE(target.actions.empty());
        field->removeFromSuperview();
        widgets_->follow(root_);
    }
}

// A token the model inserts at the caret (from the add menu) and an undo
// of the whole row are shown: the buffer made again, each token a pill
// labelled with its display string, the caret where the model has it.
TEST_F(ScreenControlWidgetsOnDisplay, ATokenFieldShowsTheTokensTheModelInsertsAsPills) {
    LabelTokens delegate;
    auto field = std::make_shared<platform::TokenField>();
    field->setDelegate(&delegate);
    field->setObjectValue({platform::PropertyList::string("v = ")});
    Recorder target;
    GtkTextView* view = textViewOf(shownFor(field, 150, target, "fieldChanged:"));
    ASSERT_NE(view, nullptr);
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
    field->beginEditing();
    field->setSelectedRange({4, 0});
    field->insertObjects({token("Slope")});
    field->typeText(" m/s");
    widgets_->follow(root_);
    ASSERT_EQ(gtk_text_buffer_get_char_count(buffer), 9);
    GtkTextIter at;
    gtk_text_buffer_get_iter_at_offset(buffer, &at, 4);
    GtkTextChildAnchor* anchor = gtk_text_iter_get_child_anchor(&at);
    ASSERT_NE(anchor, nullptr);
    guint count = 0;
    GtkWidget** widgets = gtk_text_child_anchor_get_widgets(anchor, &count);
    ASSERT_EQ(count, 1u);
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(widgets[0])), "Slope");
    EXPECT_TRUE(gtk_widget_has_css_class(widgets[0], "ambrel-token"));
    g_free(widgets);
    GtkTextIter caret;
    gtk_text_buffer_get_iter_at_mark(buffer, &caret, gtk_text_buffer_get_insert(buffer));
    EXPECT_EQ(gtk_text_iter_get_offset(&caret), 9);
    // The owner puts the row back (an undo): the buffer shows it, and nothing is sent.
    field->abortEditing();
    widgets_->follow(root_);
    EXPECT_EQ(gtk_text_buffer_get_char_count(buffer), 4);
    EXPECT_EQ(bufferText(buffer), "v = ");
    EXPECT_TRUE(target.actions.empty());
}

// Tokens that go to the pasteboard as themselves (a type of the test's own).
struct CopiedTokens : LabelTokens {
    bool writeRepresentedObjectsToPasteboard(platform::TokenField&, const platform::PropertyList::Array& objects,
                                             platform::Pasteboard& board) override {
        copied = objects;
        board.declareTypes({"test-tokens"});
        return board.setStringForType("tokens", "test-tokens");
    }
    std::optional<platform::PropertyList::Array> readFromPasteboard(platform::TokenField&,
                                                                  platform::Pasteboard& board) override {
        if (!board.availableTypeFromArray({"test-tokens"})) return std::nullopt;
        return copied;
    }
    platform::PropertyList::Array copied;
};

// Ctrl+C and Ctrl+X in the text write the model's own forms of the
// selection, its token with it; a paste of the program's own copy reads
// them back, so the token comes back as a token, not as its text.
TEST_F(ScreenControlWidgetsOnDisplay, ATokenFieldCopiesCutsAndPastesItsTokensThroughTheModel) {
    CopiedTokens delegate;
    auto field = std::make_shared<platform::TokenField>();
    field->setDelegate(&delegate);
    field->setObjectValue({platform::PropertyList::string("ab"), token("Speed"), platform::PropertyList::string("cd")});
    Recorder target;
    GtkTextView* view = textViewOf(shownFor(field, 150, target, "fieldChanged:"));
    ASSERT_NE(view, nullptr);
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
    auto select = [buffer](int from, int to) {
        GtkTextIter a, b;
        gtk_text_buffer_get_iter_at_offset(buffer, &a, from);
        gtk_text_buffer_get_iter_at_offset(buffer, &b, to);
        gtk_text_buffer_select_range(buffer, &b, &a);
    };
    select(1, 4);
    g_signal_emit_by_name(view, "copy-clipboard");
    EXPECT_EQ(pictureOf(delegate.copied), "b\x01Speed\x02" "c");
    EXPECT_EQ(pictureOf(field->objectValue()), "ab\x01Speed\x02" "cd");
    select(2, 3);
    g_signal_emit_by_name(view, "cut-clipboard");
    EXPECT_EQ(pictureOf(delegate.copied), "\x01Speed\x02");
    EXPECT_EQ(pictureOf(field->objectValue()), "abcd");
    widgets_->follow(root_);
    EXPECT_EQ(bufferText(buffer), "abcd");
    // The program's copy is on the display's clipboard (as the presenter offers it): pasted at the end.
    select(4, 4);
    gdk_clipboard_set_text(gtk_widget_get_clipboard(GTK_WIDGET(view)), "tokens");
    g_signal_emit_by_name(view, "paste-clipboard");
    EXPECT_EQ(pictureOf(field->objectValue()), "abcd\x01Speed\x02");
    widgets_->follow(root_);
    EXPECT_EQ(gtk_text_buffer_get_char_count(buffer), 5);
    EXPECT_TRUE(target.actions.empty());
}

}  // namespace ScreenControlWidgetsTest
