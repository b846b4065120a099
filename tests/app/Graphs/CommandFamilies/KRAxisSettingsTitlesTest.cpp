// The titles a new graph starts with name the columns of its first command:
// they follow a renamed or another chosen column, skip hidden commands and
// commands on other axes, give way to a title the user types, show nothing
// (and no token text) without a command, and survive the stored form.
#include <gtest/gtest.h>

#include <regex>

#include "app/Foundation/Views/KRGraphExporter.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/KRAxisSelectorController.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

namespace {

struct Titles : points_test::PointsFixture {
    Titles() {
        axis.startWithColumnTitles();
        time = numbers("time", {"0", "1", "2", "3"});
        value = numbers("value", {"5", "7", "6", "9"});
    }
    // A points command appended to the graph on the two columns.
    std::shared_ptr<KRPointsCommand> points(int64_t x, int64_t y) {
        auto c = DataDrawingCommand::createNewFor<KRPointsCommand>(graph.get());
        graph->appendCommand(c);
        dynamic_cast<KRColumnSelectorController&>(*c->objectWithName("X")).setSelectionRecordUndo(x, false);
        dynamic_cast<KRColumnSelectorController&>(*c->objectWithName("Y")).setSelectionRecordUndo(y, false);
        return c;
    }
    std::pair<std::string, std::string> titles() { return {axis.xLabel(), axis.yLabel()}; }
    AmbrelColumn& columnAt(int64_t at) { return *doc.dataTable.columnNumber(at); }
    // The texts of the graph exported as SVG.
    std::vector<std::string> svgTexts() {
        KRGraphExporter exporter(KRGraphExportSource::ofGraph(graph.get(), KRSize{400, 300}));
        const auto svg = exporter.svgData();
        EXPECT_TRUE(svg);
        if (!svg) return {};
        const std::string text(svg->begin(), svg->end());
        static const std::regex element(R"re(<text[^>]*>([^<]*)</text>)re");
        std::vector<std::string> texts;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), element); it != std::sregex_iterator(); ++it)
            texts.push_back((*it)[1]);
        return texts;
    }
    static bool has(const std::vector<std::string>& texts, const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }

    KRAxisSettings& axis = *graph->mainAxisCommand();
    int64_t time = 0, value = 0;
};

using Pair = std::pair<std::string, std::string>;

TEST_F(Titles, TheFirstCommandsColumnsTitleTheAxesAndFollowTheirNames) {
    points(time, value);
    EXPECT_EQ(titles(), Pair("time", "value"));
    const std::vector<std::string> drawn = svgTexts();
    EXPECT_TRUE(has(drawn, "time") && has(drawn, "value")) << ::testing::PrintToString(drawn);

    // A renamed column: the graph is told, and draws the new name.
    const int changesBefore = doc.graphChanges;
    columnAt(time).setNameRecordUndo("seconds", false);
    EXPECT_GT(doc.graphChanges, changesBefore);
    EXPECT_EQ(titles(), Pair("seconds", "value"));
    EXPECT_TRUE(has(svgTexts(), "seconds"));

    // Another column chosen for y.
    const int64_t other = numbers("pressure", {"1", "2", "3", "4"});
    dynamic_cast<KRColumnSelectorController&>(*graph->commandList().back()->objectWithName("Y"))
        .setSelectionRecordUndo(other, false);
    EXPECT_EQ(titles(), Pair("seconds", "pressure"));
}

// Names with "_" and "^" are the user's, drawn as typed: each title is one
// text of the whole name, not a name cut into a lowered or raised script.
TEST_F(Titles, NamesWithUnderscoresAndCaretsAreDrawnAsTyped) {
    const int64_t hours = numbers("time_h", {"0", "1", "2", "3"});
    const int64_t wt = numbers("od600_wt^2", {"0.1", "0.2", "0.4", "0.8"});
    points(hours, wt);
    const std::vector<std::string> drawn = svgTexts();
    EXPECT_TRUE(has(drawn, "time_h")) << ::testing::PrintToString(drawn);
    EXPECT_TRUE(has(drawn, "od600_wt^2")) << ::testing::PrintToString(drawn);
    EXPECT_FALSE(has(drawn, "time") || has(drawn, "h") || has(drawn, "od600")) << ::testing::PrintToString(drawn);
    // Markup the user types into a title field is typeset: "x_1" is x with a subscript 1.
    axis.axis(0).title->setStringValueRecordUndo("x_1", false);
    const std::vector<std::string> typed = svgTexts();
    EXPECT_TRUE(has(typed, "x") && !has(typed, "x_1")) << ::testing::PrintToString(typed);
}

TEST_F(Titles, HiddenCommandsAndCommandsOnOtherAxesAreSkipped) {
    graph->appendCommand(KRSingleAxisCommand::createNewXFor(graph.get()));
    const int64_t other = numbers("other", {"1", "2", "3", "4"});
    auto first = points(other, other);
    points(time, value);
    EXPECT_EQ(titles(), Pair("other", "other"));

    auto& hide = dynamic_cast<KRButtonInputController&>(*first->objectWithName("Hide"));
    hide.setSelectionRecordUndo(true, false);
    EXPECT_EQ(titles(), Pair("time", "value")) << "a hidden command draws nothing to name";
    hide.setSelectionRecordUndo(false, false);

    // Drawn against the second x axis, the first command still names the main y axis.
    first->setAxisWithXCountYCount(1, 0);
    first->axisSelector()->setSelectedXSelectedY(1, 0);
    ASSERT_EQ(first->whichXAxis(), 1);
    EXPECT_EQ(titles(), Pair("time", "other"));
}

TEST_F(Titles, AGraphWithoutCommandsShowsNoTitleAndNoTokenText) {
    EXPECT_EQ(titles(), Pair("", ""));
    EXPECT_EQ(axis.stringForSpotLight(), "");
    for (const std::string& t : svgTexts()) {
        EXPECT_EQ(t.find("Label"), std::string::npos) << t;
        EXPECT_EQ(t.find("Unknown"), std::string::npos) << t;
    }
    EXPECT_TRUE(app_test::messages().empty()) << ::testing::PrintToString(app_test::messages());
    // A command with no columns chosen yet names none either.
    graph->appendCommand(DataDrawingCommand::createNewFor<KRPointsCommand>(graph.get()));
    EXPECT_EQ(titles(), Pair("", ""));
}

TEST_F(Titles, ATitleTheUserTypesStays) {
    points(time, value);
    axis.axis(0).title->setStringValueRecordUndo("Time (s)", false);
    columnAt(time).setNameRecordUndo("seconds", false);
    EXPECT_EQ(titles(), Pair("Time (s)", "value"));
    // A title the user empties stays empty: the axis then has no title.
    axis.axis(0).title->setStringValueRecordUndo("", false);
    EXPECT_EQ(titles(), Pair("", "value"));
}

// The title field's add menu offers the axis's own labels; a label put in
// through it names the column too, also once the commands are reordered.
TEST_F(Titles, TheAddMenuPutsTheLabelsBack) {
    points(time, value);
    KRTokenInputController& title = *axis.axis(0).title;
    title.setStringValueRecordUndo("", false);
    auto menu = title.addTokensMenu();
    menu->open();
    std::shared_ptr<platform::MenuItem> entry;
    for (const auto& item : menu->items())
        if (item->title() == "X Label") entry = item;
    ASSERT_TRUE(entry) << ::testing::PrintToString(app_test::menuTitles(*menu));
    entry->choose();
    EXPECT_EQ(axis.xLabel(), "time");
    points(value, value);
    graph->moveCommandOldPlaceNewPlace(graph->numberOfCommandsInList() - 1, *graph->whereDrawingCommandsStart());
    EXPECT_EQ(axis.xLabel(), "value") << "the first command is now the new one";
}

TEST_F(Titles, TheStoredFormKeepsTheTokensAndAnOwnTitle) {
    points(time, value);
    axis.axis(1).title->setStringValueRecordUndo("Height", false);
    const platform::PropertyList stored = axis.propertyList(platform::PropertyList());
    // A main axis read from the list: x still names the column, y keeps its text.
    auto read = DataDrawingCommand::createNewFor<KRAxisSettings>(graph.get());
    read->fillFromPropertyListDataFile(stored, nullptr);
    EXPECT_EQ(read->xLabel(), "time");
    EXPECT_EQ(read->yLabel(), "Height");
    // A stored empty title is read as empty, not as the new graph's token.
    platform::PropertyList empty = stored;
    empty.set("X Title", platform::PropertyList::array());
    read->fillFromPropertyListDataFile(empty, nullptr);
    EXPECT_EQ(read->xLabel(), "");
}

}  // namespace
