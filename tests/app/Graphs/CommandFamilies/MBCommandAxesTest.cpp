// The axes and ranges of a command wrapper, the lists it gives of its
// entries, its detailed description and the wrapper as another's delegate.
// (The values a command publishes are the histogram's: tests/app/Graphs/
// CommandFamilies/MBPublishedValuesTest.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/Commands/MBColorsCommand.h"
#include "app/Services/MBSources/Commands/MBExtraAxisCommand.h"
#include "app/Services/MBSources/Commands/MBPlotCommand.h"
#include "app/Services/MBSources/Commands/MBXAxisCommand.h"
#include "app/Services/MBSources/MBGraph.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/UI/TextField.h"
#include "tests/app/Services/MBSources/Commands/MBWrapperTestSupport.h"

namespace {

struct MBCommandAxesTest : mb_wrapper_test::Fixture {
    std::shared_ptr<MBDataColumn> numbers(const std::string& name, const std::vector<std::string>& values) {
        auto column = controller->addStandardColumnWithName(name);
        column->setDataFromArrayRecordUndo(values, false);
        return column;
    }
    // A drawing pass brings every command's data up to date for its axes.
    void draw() {
        KRDrawingView view({360, 216});
        controller->setDrawingView(&view);
        controller->redrawNow();
        controller->setDrawingView(nullptr);
    }
};

TEST_F(MBCommandAxesTest, RangesAreThoseOfTheDrawnDataOrdered) {
    auto plot = as<MBPlotCommand>(controller->createPlotCommand());
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->xRange(), (MBRange{0, 0}));  // no data: nothing found
    plot->selectXColumnYColumn(numbers("x", {"4", "-2", "7"}), numbers("y", {"30", "10", "20"}));
    draw();
    EXPECT_EQ(plot->xRange(), (MBRange{-2, 7}));
    EXPECT_EQ(plot->yRange(), (MBRange{10, 30}));
    // On a logarithmic x axis the row with a negative x is not drawn.
    controller->axisSettings()->selectTagForEntry(2, "X Type");
    draw();
    EXPECT_EQ(plot->xRange(), (MBRange{4, 7}));
    EXPECT_EQ(plot->yRange(), (MBRange{20, 30}));

    // Moved to a split axis and back, one undo stream each.
    EXPECT_EQ(plot->whichXAxis(), 0);
    ASSERT_NE(controller->addXAxis(), nullptr);
    plot->setXAxisYAxis(1, 0);
    EXPECT_EQ(plot->whichXAxis(), 1);
    EXPECT_EQ(plot->whichYAxis(), 0);
    draw();  // the split axis is linear
    EXPECT_EQ(plot->xRange(), (MBRange{-2, 7}));
    EXPECT_FALSE(controller->document().hasStartedAnUndoStream());

    controller->removeDrawingCommand(plot);
    EXPECT_EQ(plot->whichXAxis(), 0);
    EXPECT_EQ(plot->xRange(), (MBRange{0, 0}));
    plot->setXAxisYAxis(1, 1);  // detached: nothing
}

TEST_F(MBCommandAxesTest, ListsOfEntries) {
    auto plot = controller->createPlotCommand();
    const auto selectors = plot->columnSelectors();
    EXPECT_TRUE(std::is_sorted(selectors.begin(), selectors.end()));
    size_t expected = 0;
    for (const std::string& name : plot->entryNames())
        expected += input<KRColumnSelectorController>(plot, name.c_str()) != nullptr;
    EXPECT_EQ(selectors.size(), expected);
    EXPECT_NE(std::find(selectors.begin(), selectors.end(), "X"), selectors.end());
    EXPECT_EQ(std::find(selectors.begin(), selectors.end(), "Line Style"), selectors.end());
}

TEST_F(MBCommandAxesTest, DetailedDescriptionOneLinePerEntry) {
    auto axis = controller->axisSettings();
    auto field = std::make_shared<platform::TextField>();
    ASSERT_TRUE(axis->connectFieldToEntry(field, "X Prefix"));
    axis->setStringForEntry("km", "X Prefix");
    auto plot = controller->createPlotCommand();
    plot->selectColumnForEntry(numbers("speed", {"1"}), "X");

    auto lineOf = [](const std::string& text, const std::string& start) {
        const size_t at = text.find("\n" + start);
        if (at == std::string::npos) return std::string();
        return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    };
    char control[40];
    std::snprintf(control, sizeof control, " (%p)", static_cast<const void*>(field.get()));
    const std::string axisText = "\n" + axis->detailedDescription();
    EXPECT_EQ(lineOf(axisText, "X Prefix "), "X Prefix                    - Text field          " + std::string(control) + " : km");
    // An entry with neither control nor value keeps its label unpadded.
    const std::string plotText = "\n" + plot->detailedDescription();
    EXPECT_EQ(lineOf(plotText, "Legend "), "Legend                      - Tokenized input");
    EXPECT_EQ(lineOf(plotText, "X "), "X                           - Column selector      : speed");
    EXPECT_EQ(lineOf(plotText, "Y "), "Y                           - Column selector      : nothing selected");
    EXPECT_EQ(lineOf(plotText, "Line Style "), "Line Style                  - Line style           : Solid");
    // Names are cut to 27 characters; every entry has its line.
    auto points = controller->createPointsCommand();
    const std::string pointsText = "\n" + points->detailedDescription();
    EXPECT_EQ(lineOf(pointsText, "Overwrite Set Variable Labe"),
              "Overwrite Set Variable Labe - Column selector      : nothing selected");
    EXPECT_EQ(std::count(pointsText.begin(), pointsText.end(), '\n'), int64_t(points->entryNames().size()) + 1);

    controller->removeDrawingCommand(plot);
    EXPECT_EQ(plot->detailedDescription(), "No drawing command");
}

TEST_F(MBCommandAxesTest, AWrapperStandsInAsAnotherWrappersDelegate) {
    auto plot = controller->createPlotCommand();
    auto other = controller->createPointsCommand();
    EXPECT_TRUE(other->answers("allowInteractiveChange:"));
    EXPECT_TRUE(other->answers("allowInteractiveChangeFor:"));
    EXPECT_FALSE(other->answers("clickedInPlot:rowIndicies:"));
    EXPECT_TRUE(other->allowInteractiveChange(*plot));
    EXPECT_FALSE(other->allowInteractiveChangeFor(*plot));
    plot->setDelegate(other);
    EXPECT_EQ(plot->delegateAnswering("allowInteractiveChange:"), other);
    EXPECT_TRUE(plot->allowInteractiveChangeInfo(platform::PropertyList()));
    // The two kinds without commands of their own are plain wrappers by another name.
    MBColorsCommand colors({}, {});
    MBExtraAxisCommand extra({}, {});
    EXPECT_TRUE(colors.isDisconnected());
    EXPECT_TRUE(extra.isDisconnected());
}

}  // namespace
