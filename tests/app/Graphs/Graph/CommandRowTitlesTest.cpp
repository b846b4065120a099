// What an unnamed command's row says it is: its kind and the columns it
// draws, following the columns as they are chosen; the graph's style sheet
// and axes by their own words; a name the user gives replaces the title, and
// the title is never stored as a name.
#include <gtest/gtest.h>

#include <functional>

#include "app/Graphs/Commands/Bars/KRBarsCommand.h"
#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Graphs/Commands/Pie/KRPieCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "platform/UI/TextField.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

namespace {

// Gives every test the same columns, three of numbers and one of texts, in the document behind the
// graph. The columns are kept as positions, and column() looks the link up when a command needs
// it.
struct RowTitles : points_test::PointsFixture {
    RowTitles() {
        time = numbers("time", {"1", "2"});
        value = numbers("value", {"3", "4"});
        error = numbers("error", {"0.1", "0.2"});
        group = texts("group", {"a", "b"});
    }
    KRColumnLink* column(int64_t at) { return doc.dataTable.columnNumber(at); }
    // Makes a command of the given kind and appends it to the graph's list, so it is a real row
    // there. The typed pointer it returns lets a test reach that kind's own column selectors.
    template <class Kind>
    std::shared_ptr<Kind> add() {
        auto c = DataDrawingCommand::createNewFor<Kind>(graph.get());
        graph->appendCommand(c);
        return c;
    }
    int64_t time = 0, value = 0, error = 0, group = 0;
};

TEST_F(RowTitles, AnUnnamedRowShowsItsKindAndWhatItDraws) {
    using Choose = std::function<std::shared_ptr<DataDrawingCommand>(RowTitles&)>;
    struct Case {
        // Names the case in failure messages; the title itself is compared with the next field.
        const char* kind;
        const char* chosen;
        Choose make;
    };
    // The joining word depends on the kind: "against" for an x column, "by" for groups or names,
    // "at" for a position.
    const Case cases[] = {
        {"Histogram", "Histogram of value",
         [](RowTitles& f) {
             auto c = f.add<KRHistogramCommand>();
             c->data().setSelectedColumn(f.column(f.value));
             return c;
         }},
        {"Fit", "Fit of value against time",
         [](RowTitles& f) {
             // x is chosen before y, yet the title names y first: the order comes from each
             // column's role, not from the order of choosing.
             auto c = f.add<KRFitCommand>();
             c->xColumn().setSelectedColumn(f.column(f.time));
             c->yColumn().setSelectedColumn(f.column(f.value));
             return c;
         }},
        {"Bars", "Bars of value by group",
         [](RowTitles& f) {
             auto c = f.add<KRSimpleBarsCommand>();
             c->categories().setSelectedColumn(f.column(f.group));
             c->columnNumber(0)->setSelectedColumn(f.column(f.value));
             return c;
         }},
        {"Bar", "Bar of value at time",
         [](RowTitles& f) {
             // This kind's title begins with "Bar", while KRSimpleBarsCommand above gives "Bars".
             auto c = f.add<KRBarsCommand>();
             c->values().setSelectedColumn(f.column(f.value));
             c->position().setSelectedColumn(f.column(f.time));
             return c;
         }},
        {"Box", "Box of value by group",
         [](RowTitles& f) {
             auto c = f.add<KRBoxCommand>();
             c->values().setSelectedColumn(f.column(f.value));
             c->locations().setSelectedColumn(f.column(f.group));
             return c;
         }},
        {"Plot", "Plot of value against time",
         [](RowTitles& f) {
             auto c = f.add<KRPlotCommand>();
             c->xColumn().setSelectedColumn(f.column(f.time));
             c->yColumn().setSelectedColumn(f.column(f.value));
             return c;
         }},
        {"Pie", "Pie of value by group",
         [](RowTitles& f) {
             auto c = f.add<KRPieCommand>();
             c->valueColumn().setSelectedColumn(f.column(f.value));
             c->nameColumn().setSelectedColumn(f.column(f.group));
             return c;
         }},
    };
    // The commands pile up in one graph, so each title has to come from the command's own columns
    // and not from its neighbours.
    for (const Case& c : cases) {
        std::shared_ptr<DataDrawingCommand> made = c.make(*this);
        ASSERT_TRUE(made) << c.kind;
        EXPECT_EQ(made->commandName(), c.chosen) << c.kind;
        EXPECT_TRUE(made->name().empty()) << c.kind;  // the title is for display only
    }
    // With no column chosen the title is the kind alone, with no dangling "of".
    auto fresh = add<KRHistogramCommand>();
    EXPECT_EQ(fresh->commandName(), "Histogram");
    auto bar = add<KRBarsCommand>();
    EXPECT_EQ(bar->commandName(), "Bar");
    // A text column is no value: a refused choice names nothing.
    auto refused = add<KRHistogramCommand>();
    // Were the choice accepted, the title would read "Histogram of group".
    refused->data().setSelectedColumn(column(group));
    EXPECT_EQ(refused->commandName(), "Histogram");
}

// The same text field is read throughout, so the row's text has to change in place. It grows with
// each choice, from "Fit" to "Fit of value" to "Fit of value against time".
TEST_F(RowTitles, TheRowFollowsTheColumnsAndAUsersNameReplacesTheTitle) {
    auto fit = add<KRFitCommand>();
    fit->containingListView();
    std::shared_ptr<platform::TextField> field = fit->listNameField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->stringValue(), "Fit");
    fit->yColumn().setSelectedColumn(column(value));
    EXPECT_EQ(field->stringValue(), "Fit of value");
    fit->xColumn().setSelectedColumn(column(time));
    EXPECT_EQ(field->stringValue(), "Fit of value against time");
    fit->setName("Calibration");
    // The column choices above reach the field without this call; after setName() the test asks
    // the row to show its title before reading it.
    fit->showTitleInRow();
    EXPECT_EQ(fit->commandName(), "Calibration");
    EXPECT_EQ(field->stringValue(), "Calibration");
}

TEST_F(RowTitles, TheGraphsOwnRowsSayStyleAndAxes) {
    // Collected in list order, so the comparison also checks that the style row comes before the
    // axes row and that there is just one of each.
    std::vector<std::string> heads;
    for (const auto& c : graph->commandList())
        if (c->type() == "Style Settings" || c->type() == "Main Axis") heads.push_back(c->commandName());
    EXPECT_EQ(heads, (std::vector<std::string>{"Style", "Axes"}));
}

}  // namespace
