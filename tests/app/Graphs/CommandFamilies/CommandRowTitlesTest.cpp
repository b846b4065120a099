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
#include "platform/UI/Event.h"
#include "platform/UI/TextField.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

namespace {

// Checks the title a command's row shows, read through commandName() and through the text of the
// row's name field. The fixture fills a table with number columns and one text column and keeps
// their positions; add() puts a new command of a given kind into the graph, and column() turns a
// position into the column a setting takes. The tests that read the field call
// containingListView() and empty the undo stack before they ask for it, so later undo checks see
// only what the test itself did.
struct RowTitles : points_test::PointsFixture {
    RowTitles() {
        time = numbers("time", {"1", "2"});
        value = numbers("value", {"3", "4"});
        error = numbers("error", {"0.1", "0.2"});
        group = texts("group", {"a", "b"});
    }
    KRColumnLink* column(int64_t at) { return doc.dataTable.columnNumber(at); }
    template <class Kind>
    std::shared_ptr<Kind> add() {
        // The concrete kind is returned, not the base class, so that a test can reach the kind's
        // own settings, such as data() or xColumn(), after the graph has taken the command.
        auto c = DataDrawingCommand::createNewFor<Kind>(graph.get());
        graph->appendCommand(c);
        return c;
    }
    // Positions in the table, not columns: column() looks the column up at each use.
    int64_t time = 0, value = 0, error = 0, group = 0;
};

TEST_F(RowTitles, AnUnnamedRowShowsItsKindAndWhatItDraws) {
    using Choose = std::function<std::shared_ptr<DataDrawingCommand>(RowTitles&)>;
    // The lambdas capture nothing and get the fixture as their argument. std::function turns the
    // pointer to a concrete kind that each returns into the base pointer the loop below reads.
    struct Case {
        // Only labels the failure messages; the title compared is chosen.
        const char* kind;
        const char* chosen;
        Choose make;
    };
    const Case cases[] = {
        {"Histogram", "Histogram of value",
         [](RowTitles& f) {
             auto c = f.add<KRHistogramCommand>();
             c->data().setSelectedColumn(f.column(f.value));
             return c;
         }},
        {"Fit", "Fit of value against time",
         [](RowTitles& f) {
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
             // The titles do not follow the class names: KRBarsCommand calls itself "Bar", while
             // KRSimpleBarsCommand above is "Bars". The word before the second column differs too:
             // "at" here, "by" for the groups, "against" for the plot and the fit.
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
    for (const Case& c : cases) {
        std::shared_ptr<DataDrawingCommand> made = c.make(*this);
        ASSERT_TRUE(made) << c.kind;
        EXPECT_EQ(made->commandName(), c.chosen) << c.kind;
        EXPECT_TRUE(made->name().empty()) << c.kind;  // the title is for display only
    }
    // With no column chosen the title is the kind alone, without a dangling "of".
    auto fresh = add<KRHistogramCommand>();
    EXPECT_EQ(fresh->commandName(), "Histogram");
    auto bar = add<KRBarsCommand>();
    EXPECT_EQ(bar->commandName(), "Bar");
    // A text column is no value: a refused choice names nothing.
    auto refused = add<KRHistogramCommand>();
    refused->data().setSelectedColumn(column(group));
    EXPECT_EQ(refused->commandName(), "Histogram");
}

TEST_F(RowTitles, TheRowFollowsTheColumnsAndAUsersNameReplacesTheTitle) {
    auto fit = add<KRFitCommand>();
    fit->containingListView();
    doc.undo.removeAllActions();
    // The same field is kept for the whole test, so the expectations show that the row's existing
    // field is rewritten, not that a new one would be right.
    std::shared_ptr<platform::TextField> field = fit->listNameField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->stringValue(), "Fit");
    // Only y is chosen at this point, so the title stops after "Fit of value"; the "against time"
    // part comes with the x column.
    fit->yColumn().setSelectedColumn(column(value));
    EXPECT_EQ(field->stringValue(), "Fit of value");
    fit->xColumn().setSelectedColumn(column(time));
    EXPECT_EQ(field->stringValue(), "Fit of value against time");
    fit->setName("Calibration");
    // Called after setName() and before the field is read; the column choices above reach the
    // field without such a call.
    fit->showTitleInRow();
    EXPECT_EQ(fit->commandName(), "Calibration");
    EXPECT_EQ(field->stringValue(), "Calibration");
}

// A double click on the title opens it for the name; the name is the
// command's legend text (the graph's legend says it too), one undo step,
// written with the command and read back.
TEST_F(RowTitles, ANameGivenInTheRowIsShownUndoneAndSaved) {
    auto histogram = add<KRHistogramCommand>();
    histogram->data().setSelectedColumn(column(value));
    histogram->containingListView();
    doc.undo.removeAllActions();
    std::shared_ptr<platform::TextField> field = histogram->listNameField();
    ASSERT_TRUE(field);
    ASSERT_TRUE(histogram->canBeRenamed());
    EXPECT_EQ(histogram->givenName(), "");  // the kind's own legend names nothing
    platform::Event twice{};
    twice.type = platform::EventType::LeftMouseDown;
    twice.clickCount = 2;
    field->mouseDown(twice);
    ASSERT_TRUE(field->isEditing());
    // Editing starts from the title as shown, although givenName() is still empty.
    EXPECT_EQ(field->stringValue(), "Histogram of value");
    // The doubled backslash is C++ escaping: the text entered is Rainfall \alpha. The row and
    // commandName() show it with the Greek letter, while legendName() keeps it as typed, so the
    // two must not be compared with each other.
    field->enter("Rainfall \\alpha");
    EXPECT_FALSE(field->isEditable());
    EXPECT_EQ(field->stringValue(), "Rainfall \u03b1");
    EXPECT_EQ(histogram->commandName(), "Rainfall \u03b1");
    EXPECT_EQ(histogram->legendName(), "Rainfall \\alpha");
    // Saved and read into a new command, the name stays.
    const platform::PropertyList stored = histogram->propertyList(platform::PropertyList());
    auto reopened = add<KRHistogramCommand>();
    // The new command was never given a name, so the one it shows afterwards can only come from
    // the stored list.
    reopened->fillFromPropertyListDataFile(stored, nullptr);
    EXPECT_EQ(reopened->commandName(), "Rainfall \u03b1");
    // One undo step gives the kind's title back, in the row too.
    doc.undo.undo();
    EXPECT_EQ(histogram->commandName(), "Histogram of value");
    EXPECT_EQ(field->stringValue(), "Histogram of value");
    // The stack was emptied before the renaming, so nothing may be left after one undo. This also
    // holds the command added and filled in between to leaving no step of its own.
    EXPECT_FALSE(doc.undo.canUndo());
}

TEST_F(RowTitles, EscapeOrAnUnchangedTitleNamesNothingAndAnEmptyNameGivesTheTitleBack) {
    auto fit = add<KRFitCommand>();
    fit->yColumn().setSelectedColumn(column(value));
    fit->containingListView();
    doc.undo.removeAllActions();
    std::shared_ptr<platform::TextField> field = fit->listNameField();
    ASSERT_TRUE(fit->startRenamingInRow());
    // typeText() leaves the edit open, unlike enter(), so there is still something for the cancel
    // command, which Escape sends, to throw away.
    field->typeText("Calibration");
    field->performEditingCommand("cancelOperation:");
    EXPECT_EQ(fit->commandName(), "Fit of value");
    EXPECT_FALSE(doc.undo.canUndo());
    ASSERT_TRUE(fit->startRenamingInRow());
    field->enter("Fit of value");  // the title as shown is no name
    EXPECT_EQ(fit->givenName(), "");
    EXPECT_FALSE(doc.undo.canUndo());
    ASSERT_TRUE(fit->startRenamingInRow());
    // A real name is given first, so that the empty entry that follows has something to remove and
    // the return to "Fit of value" means something.
    field->enter("Calibration");
    EXPECT_EQ(field->stringValue(), "Calibration");
    ASSERT_TRUE(fit->startRenamingInRow());
    field->enter("");
    EXPECT_EQ(fit->commandName(), "Fit of value");
    EXPECT_EQ(field->stringValue(), "Fit of value");
    // The graph's own rows take no name from theirs.
    for (const auto& c : graph->commandList())
        if (c->type() == "Style Settings") {
            EXPECT_FALSE(c->canBeRenamed());
        }
}

TEST_F(RowTitles, TheGraphsOwnRowsSayStyleAndAxes) {
    std::vector<std::string> heads;
    // Titles are gathered in list order, so the comparison also fixes that the style row comes
    // before the axes and that there is just one of each.
    for (const auto& c : graph->commandList())
        if (c->type() == "Style Settings" || c->type() == "Main Axis") heads.push_back(c->commandName());
    EXPECT_EQ(heads, (std::vector<std::string>{"Style", "Axes"}));
}

}  // namespace
