// The rows of every kind the Commands menu adds, opened in the command
// list: a menu setting the kind's layout shows as segments has segments on
// its line, the menu's titles and tags, a click on one being the setting's
// choice (saved, redrawn, one undo step); and every row's icon area shows
// its kind's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/KRCommandIcons.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/SegmentedControl.h"
#include "platform/Undo/UndoManager.h"
#include "tests/app/Graphs/CommandFamilies/OpenCommandFixture.h"

namespace segments_and_icons_test {

using Titles = std::vector<std::pair<std::string, int32_t>>;

void eachView(platform::View& view, const std::function<void(platform::View&)>& visit) {
    visit(view);
    for (const auto& sub : view.subviews()) eachView(*sub, visit);
}

// The controls in the open row whose target is the setting.
template <class Control>
std::vector<Control*> controlsOf(DataDrawingCommand& command, const platform::ControlTarget* input) {
    std::vector<Control*> found;
    eachView(*command.rowView(), [&](platform::View& view) {
        if (auto* control = dynamic_cast<Control*>(&view); control && control->target() == input)
            found.push_back(control);
    });
    return found;
}

Titles titlesOf(const platform::SegmentedControl& control) {
    Titles titles;
    for (int i = 0; i < control.segmentCount(); ++i) titles.emplace_back(control.segment(i).label, control.segment(i).tag);
    return titles;
}

Titles titlesOf(KRMenuInputController& menu) {
    Titles titles;
    for (const KRMenuEntry& entry : *menu.currentMenuDescription())
        if (!entry.isSeparator()) titles.emplace_back(*entry.title, entry.tag);
    return titles;
}

// The pixels of the image that hold some ink.
int inkedPixels(const platform::BitmapImage& image) {
    int inked = 0;
    for (int y = 0; y < image.pixelsHigh(); ++y)
        for (int x = 0; x < image.pixelsWide(); ++x) {
            uint8_t rgba[4];
            image.rgbaAt(x, y, rgba);
            if (rgba[3] > 40) ++inked;
        }
    return inked;
}

std::vector<uint8_t> pixelsOf(const platform::BitmapImage& image) {
    std::vector<uint8_t> all;
    for (int y = 0; y < image.pixelsHigh(); ++y)
        for (int x = 0; x < image.pixelsWide(); ++x) {
            uint8_t rgba[4];
            image.rgbaAt(x, y, rgba);
            all.insert(all.end(), rgba, rgba + 4);
        }
    return all;
}

struct SegmentsAndIcons : command_base_test::OpenCommandFixture {};

TEST_F(SegmentsAndIcons, AMenuSettingShownAsSegmentsIsChosenBySegments) {
    std::set<std::string> kindsWithSegments;
    for (const std::string& action : DataDocumentDrawingGraph::addCommandActions()) {
        SCOPED_TRACE(action);
        std::shared_ptr<DataDrawingCommand> command = add(action);
        ASSERT_TRUE(command);
        const std::vector<std::string> outside = command->settingsOutsidePanel();
        for (const std::string& name : command->settingLineNames()) {
            auto* menu = dynamic_cast<KRMenuInputController*>(command->objectWithName(name));
            if (!menu || !command->showsAsSegments(name)) continue;
            // A kind that keeps the setting out of its panel (the plot's magnify option) has no line for it.
            if (std::find(outside.begin(), outside.end(), name) != outside.end()) continue;
            SCOPED_TRACE(name);
            kindsWithSegments.insert(action);
            const std::vector<platform::SegmentedControl*> shown = controlsOf<platform::SegmentedControl>(*command, menu);
            ASSERT_EQ(shown.size(), 1u) << "one line of segments";
            EXPECT_TRUE(controlsOf<platform::PopUpButton>(*command, menu).empty()) << "a pop-up besides the segments";
            platform::SegmentedControl& segments = *shown.front();
            const Titles titles = titlesOf(*menu);
            ASSERT_GE(titles.size(), 2u);
            EXPECT_EQ(titlesOf(segments), titles);
            EXPECT_EQ(segments.selectedTag(), menu->whichTagSelected());

            // The user's click on the last segment: saved, the graph redrawn, one undo step.
            doc->undoManager()->removeAllActions();
            const int32_t before = menu->whichTagSelected();
            const int last = segments.segmentCount() - 1;
            graph->setWaitingForAnUpdateCall(false);
            segments.userSelects(last);
            platform::RunLoop::main().drain();
            EXPECT_EQ(menu->whichTagSelected(), titles.back().second);
            EXPECT_EQ(command->propertyList(platform::PropertyList()).get(name)->asInteger(), titles.back().second);
            EXPECT_TRUE(graph->waitingForAnUpdateCall()) << "the graph is not redrawn";
            ASSERT_TRUE(doc->undoManager()->canUndo());
            EXPECT_EQ(doc->undoManager()->undoActionName(), "Menu Selection");
            doc->undoManager()->undo();
            platform::RunLoop::main().drain();
            EXPECT_EQ(menu->whichTagSelected(), before);
            EXPECT_EQ(segments.selectedTag(), before) << "the segments follow the undo";
            EXPECT_FALSE(doc->undoManager()->canUndo()) << "more than one undo step";
        }
    }
    // The magnify option is shown as segments in every kind that has it.
    for (const char* action : {"addScatter:", "addFit:", "addBox:", "addHistogram:", "addFunction:"})
        EXPECT_TRUE(kindsWithSegments.count(action)) << action;
}

// Segments show the stored choice whatever set it: a program's change, a
// stored value, a command read from a saved list.
TEST_F(SegmentsAndIcons, SegmentsFollowTheStoredChoice) {
    std::shared_ptr<DataDrawingCommand> command = add("addHistogram:");
    ASSERT_TRUE(command);
    auto* menu = dynamic_cast<KRMenuInputController*>(command->objectWithName("Magnify Option"));
    ASSERT_TRUE(menu);
    const std::vector<platform::SegmentedControl*> shown = controlsOf<platform::SegmentedControl>(*command, menu);
    ASSERT_EQ(shown.size(), 1u);
    platform::SegmentedControl& segments = *shown.front();

    menu->setTagRecordUndo(3, true);
    EXPECT_EQ(segments.selectedTag(), 3);
    menu->setFromPropertyList(platform::PropertyList::integer(2));
    EXPECT_EQ(segments.selectedTag(), 2);
    // A tag no segment has (a later program's choice): none selected, the tag kept.
    menu->setFromPropertyList(platform::PropertyList::integer(77));
    EXPECT_EQ(segments.selectedSegment(), -1);
    EXPECT_EQ(menu->propertyList(platform::PropertyList()).asInteger(), 77);

    // A command read from a stored list, then opened: the stored choice shown.
    menu->setTagRecordUndo(4, false);
    const platform::PropertyList saved = command->propertyList(platform::PropertyList());
    std::shared_ptr<DataDrawingCommand> read = graph->addCommandForAction("addHistogram:");
    ASSERT_TRUE(read);
    read->fillFromPropertyListDataFile(saved, nullptr);
    read->containingListView();
    read->setOpen(true);
    platform::RunLoop::main().drain();
    auto* readMenu = dynamic_cast<KRMenuInputController*>(read->objectWithName("Magnify Option"));
    const std::vector<platform::SegmentedControl*> again = controlsOf<platform::SegmentedControl>(*read, readMenu);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again.front()->selectedTag(), 4);
}

TEST(PanelLayoutSegments, ALayoutMarksItsSegmentedLines) {
    const KRPanelLayout layout({{"Data", {"Plain", KRSegments("Split", "Split By"),
                                          KRShownWhen("Plain", {"1"}, {KRSegments("Inner")})}}});
    EXPECT_TRUE(layout.showsAsSegments("Split"));
    EXPECT_TRUE(layout.showsAsSegments("Inner")) << "inside an area";
    EXPECT_FALSE(layout.showsAsSegments("Plain"));
    EXPECT_FALSE(layout.showsAsSegments("Unnamed"));
    EXPECT_EQ(layout.titleOf("Split"), "Split By");
    EXPECT_TRUE(layout.showsAsSegments("Magnify Option")) << "segments in every kind, named or not";
}

TEST_F(SegmentsAndIcons, EveryRowShowsItsKindsIcon) {
    std::map<std::string, std::vector<uint8_t>> pictures;
    for (const std::string& action : DataDocumentDrawingGraph::addCommandActions()) {
        SCOPED_TRACE(action);
        std::shared_ptr<DataDrawingCommand> command = add(action);
        ASSERT_TRUE(command);
        EXPECT_TRUE(KRCommandIcons::knows(command->type())) << command->type();
        std::shared_ptr<platform::BitmapImage> icon = command->entryImage();
        ASSERT_TRUE(icon);
        // A picture, not a dot: a thin curve at the least.
        EXPECT_GT(inkedPixels(*icon), 20);
        pictures[command->type()] = pixelsOf(*icon);
    }
    // Each kind its own picture.
    std::set<std::vector<uint8_t>> distinct;
    for (const auto& [type, pixels] : pictures) EXPECT_TRUE(distinct.insert(pixels).second) << type << " looks like another kind";
}

TEST(CommandIcons, AKindWithoutAPictureDrawsNothing) {
    auto context = platform::GraphicsContext::createBitmap(32, 24, 32, 24);
    ASSERT_TRUE(context);
    EXPECT_FALSE(KRCommandIcons::draw(*context, "No Such Kind", {0, 0, 32, 24}));
    EXPECT_EQ(inkedPixels(*context->bitmapImage()), 0);
    EXPECT_FALSE(KRCommandIcons::draw(*context, "Plot", {0, 0, 0, 24})) << "an empty box";
    // Drawn in a larger box, the picture keeps its shape centred: its ink grows with the box.
    auto large = platform::GraphicsContext::createBitmap(64, 48, 64, 48);
    ASSERT_TRUE(large && KRCommandIcons::draw(*large, "Plot", {0, 0, 64, 48}));
    ASSERT_TRUE(KRCommandIcons::draw(*context, "Plot", {0, 0, 32, 24}));
    EXPECT_GT(inkedPixels(*large->bitmapImage()), 2 * inkedPixels(*context->bitmapImage()));
}

}  // namespace segments_and_icons_test
