// A press on the canvas face of a slider or a segmented control (one a clip
// view cuts, so no GTK widget shows it) works the model as the widget does:
// the knob goes to the pressed place of the track, the pressed segment is
// selected, each through the model's own user change and its action. A
// press on a cut date picker scrolls it into full view, where its widget
// (and calendar) shows.
#include "platform/Screen/ScreenControls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/UI/DatePicker.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/SegmentedControl.h"
#include "platform/UI/Slider.h"
#include "platform/UI/View.h"

namespace ScreenControlsPressTest {

using platform::GraphicsRect;

struct Counter : platform::ControlTarget {
    void performAction(const std::string&, platform::ActionSender&) override { ++actions; }
    int actions = 0;
};

// The control laid at `frame` in a 300 × 200 root.
std::shared_ptr<platform::View> laidOut(const std::shared_ptr<platform::View>& control, const GraphicsRect& frame) {
    auto root = std::make_shared<platform::View>();
    root->setFrame({0, 0, 300, 200});
    control->setFrame(frame);
    root->addSubview(control);
    return root;
}

TEST(ScreenControlsPress, APressOnASlidersTrackPutsTheKnobThere) {
    // A track of 140 points keeps 6 for the knob's half at either end: 128 points of travel.
    struct Case {
        const char* name;
        GraphicsRect frame;
        platform::GraphicsPoint at;
        bool enabled;
        double value;
        int actions;
    };
    const Case cases[] = {
        {"at the track's left end", {20, 10, 140, 20}, {26, 20}, true, 0, 1},
        {"in the middle", {20, 10, 140, 20}, {90, 20}, true, 5, 1},
        {"on the knob's margin past the right end", {20, 10, 140, 20}, {158, 20}, true, 10, 1},
        {"up an upright slider", {20, 10, 20, 140}, {30, 112}, true, 7.5, 1},
        {"on a disabled slider", {20, 10, 140, 20}, {90, 20}, false, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto slider = std::make_shared<platform::Slider>();
        slider->setMaxValue(10);
        slider->setDoubleValue(2);
        slider->setEnabled(c.enabled);
        Counter target;
        slider->setTarget(&target);
        slider->setAction("changed:");
        EXPECT_TRUE(platform::pressControl(*laidOut(slider, c.frame), c.at, 1, {}));
        EXPECT_DOUBLE_EQ(slider->doubleValue(), c.value);
        EXPECT_EQ(target.actions, c.actions);
    }
}

struct OwnFaceSegments : platform::SegmentedControl {};

TEST(ScreenControlsPress, APressOnASegmentSelectsIt) {
    auto make = [](auto control, Counter& target) {
        for (const char* title : {"General", "Drawing", "Export"}) control->addSegment(title, 0);
        control->setSelectedSegment(0);
        control->setTarget(&target);
        control->setAction("selectPane:");
        return control;
    };
    const GraphicsRect frame{20, 10, 150, 24};
    {
        Counter target;
        auto control = make(std::make_shared<platform::SegmentedControl>(), target);
        std::shared_ptr<platform::View> root = laidOut(control, frame);
        EXPECT_TRUE(platform::pressControl(*root, {20 + 75, 20}, 1, {}));
        EXPECT_EQ(control->selectedSegment(), 1);
        EXPECT_EQ(target.actions, 1);
        // The selected one pressed again: no new action.
        EXPECT_TRUE(platform::pressControl(*root, {20 + 75, 20}, 1, {}));
        EXPECT_EQ(target.actions, 1);
        EXPECT_TRUE(platform::pressControl(*root, {20 + 149, 20}, 1, {}));
        EXPECT_EQ(control->selectedSegment(), 2);
    }
    {
        // One that draws its own segments takes its presses itself.
        Counter target;
        auto control = make(std::make_shared<OwnFaceSegments>(), target);
        EXPECT_FALSE(platform::pressControl(*laidOut(control, frame), {20 + 75, 20}, 1, {}));
        EXPECT_EQ(control->selectedSegment(), 0);
        EXPECT_EQ(target.actions, 0);
    }
}

TEST(ScreenControlsPress, APressOnACutDatePickerScrollsItIntoFullView) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        // A 60-point clip of a 400-point document scrolled 30 points, cutting the picker at the document's foot.
        auto root = std::make_shared<platform::View>();
        root->setFrame({0, 0, 300, 200});
        auto clip = std::make_shared<platform::ClipView>();
        clip->setFrame({0, 0, 300, 60});
        auto document = std::make_shared<platform::View>();
        document->setFrame({0, 0, 300, 400});
        auto picker = std::make_shared<platform::DatePicker>();
        picker->setFrame({20, 20, 136, 20});
        picker->setEnabled(enabled);
        document->addSubview(picker);
        clip->addSubview(document);
        root->addSubview(clip);
        clip->scrollToPoint({0, 30});
        ASSERT_FALSE(platform::isEmptyRect(picker->visibleRect()));
        ASSERT_NE(picker->visibleRect(), picker->bounds());
        Counter target;
        picker->setTarget(&target);
        picker->setAction("dateChanged:");
        // The picker's lower part shows at the clip's foot (window y 0 to 10).
        EXPECT_TRUE(platform::pressControl(*root, {60, 5}, 1, {}));
        EXPECT_EQ(picker->visibleRect() == picker->bounds(), enabled);
        EXPECT_EQ(target.actions, 0);
        EXPECT_EQ(picker->dateValue(), 0);
    }
}

}  // namespace ScreenControlsPressTest
