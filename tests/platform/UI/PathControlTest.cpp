// A path control's components, and what a click and a double click on one send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/UI/PathControl.h"

namespace {

using platform::PathControl;

// Checks how a path string becomes components and which action each kind of click sends. The
// recorder is the control's target and keeps the action names in the order they arrive, so one
// comparison shows both what was sent and how often.
struct PathActionRecorder : platform::ControlTarget {
    std::vector<std::string> actions;
    void performAction(const std::string& action, platform::ActionSender&) override { actions.push_back(action); }
};

TEST(PathControl, ThePathSplitsIntoComponentsEachWithThePathUpToIt) {
    struct Case {
        std::optional<std::string> path;
        std::vector<PathControl::Component> parts;
    };
    // A component pairs the name shown with the path up to it, so "/home/ana" gives "home" with
    // "/home", then "ana" with "/home/ana". No path and an empty one both give none, the root
    // alone is one component, and a relative path gains no leading slash.
    const Case cases[] = {
        {std::nullopt, {}},
        {"", {}},
        {"/", {{"/", "/"}}},
        {"/home/ana/runs/a.ambrl",
         {{"home", "/home"}, {"ana", "/home/ana"}, {"runs", "/home/ana/runs"}, {"a.ambrl", "/home/ana/runs/a.ambrl"}}},
        // Doubled and trailing slashes give no empty component.
        {"//tmp//b.ambrls/", {{"tmp", "/tmp"}, {"b.ambrls", "/tmp/b.ambrls"}}},
        {"data/c.csv", {{"data", "data"}, {"c.csv", "data/c.csv"}}},
    };
    for (const Case& c : cases) {
        PathControl control;
        control.setPath(c.path);
        EXPECT_EQ(control.components(), c.parts) << c.path.value_or("(none)");
    }
}

TEST(PathControl, AClickOnAComponentSendsTheActionAndADoubleClickTheDoubleAction) {
    PathActionRecorder target;
    PathControl control;
    control.setPath("/home/ana/a.ambrl");
    control.setTarget(&target);
    control.setAction("pathChanged:");
    control.setDoubleAction("doubleClicked:");
    platform::Event press = platform::Event::mouse(platform::EventType::LeftMouseDown, {4, 4});
    // Components count from zero, so 1 is "ana".
    control.userClicksComponent(1, press);
    EXPECT_EQ(control.clickedComponent(), 1u);
    EXPECT_EQ(control.path(), "/home/ana/a.ambrl");  // a click picks no other path
    // The same press is sent again as a double click. The two entries expected below show that it
    // sends the double action alone, not the plain action as well.
    press.clickCount = 2;
    control.userClicksComponent(2, press);
    EXPECT_EQ(target.actions, (std::vector<std::string>{"pathChanged:", "doubleClicked:"}));
    // A disabled control sends nothing.
    control.setEnabled(false);
    control.userClicksComponent(0, press);
    EXPECT_EQ(target.actions.size(), 2u);
}

}  // namespace
