// The click-options popover of every command that offers click actions: its
// options are check boxes (drawn as such), each bound to its setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "platform/UI/Button.h"
#include "platform/UI/Popover.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

namespace {

using points_test::PointsFixture;

// Makes one command of each of five kinds, opens its click options with a null argument, and
// compares the buttons in the popover's view with the tags listed for that kind. buttonsIn takes
// direct subviews only and keeps their order, so a row of the table must list its tags in the
// order the view holds its boxes. The view is read after showClickOptions, and must be gone again
// after closeClickOptions.
std::vector<platform::Button*> buttonsIn(const platform::View& view) {
    std::vector<platform::Button*> out;
    for (const auto& sub : view.subviews())
        if (auto* button = dynamic_cast<platform::Button*>(sub.get())) out.push_back(button);
    return out;
}

TEST_F(PointsFixture, EveryClickOptionIsACheckBoxBoundToItsSetting) {
    const struct {
        const char* type;
        std::vector<int> tags;
    } kinds[] = {
        {"Scatter", {100, 102}},
        {"Simple Bars", {100, 200, 300, 400}},
        {"Pie", {100, 200, 300}},
        {"Pivot", {100, 102, 200, 202}},
        {"Anchored Image", {100}},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.type);
        // The command is made for the fixture's graph but not appended to it.
        std::shared_ptr<DataDrawingCommand> made = KRCommandRegistry::shared().create(kind.type, graph.get());
        ASSERT_TRUE(made);
        made->showClickOptions(nullptr);
        ASSERT_TRUE(made->clickOptionsPopover() && made->viewForPopOver());
        const std::vector<platform::Button*> boxes = buttonsIn(*made->viewForPopOver());
        // The loop below indexes the tags by the box's place, so a differing count must end the
        // test first.
        ASSERT_EQ(boxes.size(), kind.tags.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i]->tag(), kind.tags[i]);
            EXPECT_EQ(boxes[i]->imageName(), "Check Box") << boxes[i]->title();
            EXPECT_FALSE(boxes[i]->title().empty());
            EXPECT_EQ(boxes[i]->state(), platform::Button::kOff);
            EXPECT_TRUE(boxes[i]->target()) << "the box is its setting's control";
        }
        made->closeClickOptions();
        EXPECT_FALSE(made->viewForPopOver());
    }
}

}  // namespace
