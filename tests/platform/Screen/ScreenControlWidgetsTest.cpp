// Which controls GTK's widgets show: plain push buttons, check boxes,
// pop-up buttons, progress bars, sliders, segmented controls, disclosure
// triangles and buttons with a picture the icon theme has, in full sight;
// not the buttons that draw their own faces, nor a control that is hidden
// or that a clip view cuts (its face is drawn on the canvas then). And the
// tip a widget shows: the one the canvas finds at that point.
#include "platform/Screen/ScreenControlWidgets.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/ProgressIndicator.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/SegmentedControl.h"
#include "platform/UI/Slider.h"
#include "platform/UI/View.h"

namespace ScreenControlWidgetsTest {

using platform::Button;
using platform::GraphicsRect;
using platform::View;

struct OwnFaceButton : Button {};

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

}  // namespace ScreenControlWidgetsTest
