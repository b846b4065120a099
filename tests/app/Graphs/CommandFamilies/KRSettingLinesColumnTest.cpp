// The lines of every kind's open row, page by page: a pop-up beside its
// title shows its chosen title whole, a wide one moves the page's column
// rather than itself alone, and a drawing kind's axis choice has a line
// only while the graph has axes to choose among.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TabView.h"
#include "platform/UI/TextField.h"
#include "tests/app/Graphs/CommandFamilies/OpenCommandFixture.h"

namespace setting_lines_column_test {

// The kinds of the Commands menu that lay their settings out in lines.
const char* const kKinds[] = {
    "addPlot:",    "addScatter:",      "addPlots:",    "addSimpleBars:", "addBars:",          "addHistogram:",
    "addLines:",   "addPie:",          "addBox:",      "addFit:",        "addFunction:",      "addRange:",
    "addRegion:",  "addZoom:",         "addFreehand:", "addLabel:",      "addBracket:",       "addMultipleLines:",
    "addConnection:", "addStock:",     "addAnchoredImage:", "addExtraAxis:", "addLegend:",    "addCustomLegend:"};

struct SettingLines : command_base_test::OpenCommandFixture {
    // Each page of the row's tabs shown in turn (the row's area when it has no tabs).
    void eachPage(DataDrawingCommand& command, const std::function<void(platform::View&)>& look) {
        std::shared_ptr<platform::TabView> tabs = command.settingGroupTabs();
        if (!tabs) {
            if (command.rowView() && command.rowView()->viewToToggle()) look(*command.rowView()->viewToToggle());
            return;
        }
        for (int i = 0; i < tabs->numberOfTabs(); ++i) {
            tabs->selectTabAtIndex(i);
            platform::RunLoop::main().drain();
            SCOPED_TRACE(tabs->tabAtIndex(i).label);
            if (tabs->tabAtIndex(i).page) look(*tabs->tabAtIndex(i).page);
        }
    }
    // A page's lines: each control read out by a name, with its title's label.
    struct Line {
        platform::View* title;
        platform::View* control;
    };
    static std::vector<Line> lines(platform::View& page) {
        std::vector<Line> found;
        platform::View* title = nullptr;
        for (const auto& view : page.subviews()) {
            if (view->isHidden()) continue;
            auto* label = dynamic_cast<platform::TextField*>(view.get());
            if (label && !label->isEditable()) {
                title = view.get();
                continue;
            }
            if (title && !view->accessibilityLabel().empty()) found.push_back({title, view.get()});
            title = nullptr;
        }
        return found;
    }
    static bool beside(const Line& line) {
        return std::abs(line.title->frame().y - line.control->frame().y) < 1 &&
               !dynamic_cast<platform::Button*>(line.control);
    }
};

// Every kind's pop-ups beside their titles, on every page, show their chosen titles whole.
TEST_F(SettingLines, PopUpsBesideTheirTitlesShowTheirChoicesWhole) {
    for (const char* action : kKinds) {
        SCOPED_TRACE(action);
        std::shared_ptr<DataDrawingCommand> command = add(action);
        ASSERT_TRUE(command);
        platform::RunLoop::main().drain();
        eachPage(*command, [&](platform::View& page) {
            for (const Line& line : lines(page))
                if (auto* popUp = dynamic_cast<platform::PopUpButton*>(line.control); popUp && beside(line))
                    EXPECT_EQ(popUp->displayedTitle(), popUp->titleOfSelectedItem()) << line.control->accessibilityLabel();
        });
    }
}

// The text's placement pages: a pop-up whose choices need more room than
// the titles' column leaves (the Anchor beside the plot) moves the column,
// so the controls beside their short titles still start in one column.
TEST_F(SettingLines, AWidePopUpMovesThePagesColumnWithIt) {
    std::shared_ptr<DataDrawingCommand> text = add("addMultipleLines:");
    ASSERT_TRUE(text);
    auto* position = dynamic_cast<KRMenuInputController*>(text->objectWithName("Position"));
    ASSERT_TRUE(position);
    for (const int32_t tag : {1, 30, 3, 11, 13, 6}) {
        SCOPED_TRACE(tag);
        position->setTagRecordUndo(tag, true);
        platform::RunLoop::main().drain();
        std::shared_ptr<platform::TabView> tabs = text->settingGroupTabs();
        ASSERT_TRUE(tabs && tabs->tabAtIndex(0).page);
        tabs->selectTabAtIndex(0);
        std::map<std::string, double> starts;
        for (const Line& line : lines(*tabs->tabAtIndex(0).page))
            if (beside(line)) starts[line.control->accessibilityLabel()] = line.control->frame().x;
        ASSERT_GE(starts.size(), 3u);
        for (const auto& [name, x] : starts) EXPECT_DOUBLE_EQ(x, starts.begin()->second) << name;
    }
}

// With one x and one y axis the extra axis has no "Axis" line; the canvas's
// Add X Axis brings it, the open row laid out again, and Undo takes it away.
TEST_F(SettingLines, TheAxisChoiceHasALineOnlyWhileThereAreAxesToChooseAmong) {
    std::shared_ptr<DataDrawingCommand> axis = add("addExtraAxis:");
    ASSERT_TRUE(axis);
    platform::RunLoop::main().drain();
    auto axisLines = [&] {
        int count = 0;
        eachPage(*axis, [&](platform::View& page) {
            for (const Line& line : lines(page)) count += line.control->accessibilityLabel() == "Axis";
        });
        return count;
    };
    EXPECT_EQ(axisLines(), 0);
    KRCanvasSettingsGraph* canvas = nullptr;
    for (const auto& command : graph->listOfAllCommands())
        if (!canvas) canvas = dynamic_cast<KRCanvasSettingsGraph*>(command.get());
    ASSERT_TRUE(canvas);
    canvas->addXAxis();
    platform::RunLoop::main().drain();
    EXPECT_EQ(axisLines(), 1);
    doc->undoManager()->undo();
    platform::RunLoop::main().drain();
    EXPECT_EQ(axisLines(), 0);
}

}  // namespace setting_lines_column_test
