// The multi-column plot's settings: its rows, stored form (older keys
// converted, damaged values left at their defaults), keys and slider ranges.
#include <gtest/gtest.h>

#include <functional>

#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/Application.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotsCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_plots_command_test_file {

using plots_test::PlotsFixture;

namespace {
using PL = platform::PropertyList;
// Lets a stored form be written as one nested expression, so a table of cases can hold whole
// command lists.
PL dict(std::initializer_list<std::pair<std::string, PL>> entries) {
    PL d = PL::dictionary();
    for (const auto& [k, v] : entries) d.set(k, v);
    return d;
}
// Names the integer kind outright. The readers tell kinds apart, so I(2) and PL::string("2") are
// different inputs in these tests.
PL I(int64_t v) { return PL::integer(v); }
// The argument handed to each propertyList call, so that two lists being compared come from
// identical calls.
const PL kSave = PL::dictionary();
}  // namespace

// row() dereferences the fixture's command, which stays null until plots() has run, so plots() has
// to come first here and in the tests below.
TEST_F(PlotsFixture, ANewCommandKeepsItsOnlyRow) {
    auto p = plots();
    ASSERT_EQ(p->numberOfRows(), 1);
    EXPECT_FALSE(row(0).minusButtonEnabled());
    // The beep counter is static and may already have been raised by other tests in the program,
    // so only the difference is checked.
    const int beeps = platform::Application::beepCount();
    p->removeLine(row(0));
    EXPECT_EQ(p->numberOfRows(), 1);
    // A refused removal leaves the row in place and beeps exactly once.
    EXPECT_EQ(platform::Application::beepCount(), beeps + 1);
    // With a second row either can go.
    p->addLineAfter(row(0));
    ASSERT_EQ(p->numberOfRows(), 2);
    EXPECT_TRUE(row(0).minusButtonEnabled());
    p->removeLine(row(1));
    EXPECT_EQ(p->numberOfRows(), 1);
}

TEST_F(PlotsFixture, TheRegistryMakesPlots) {
    auto made = KRCommandRegistry::shared().create("Plots", graph.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->className(), "KRPlotsCommand");
    EXPECT_EQ(made->type(), "Plots");
}

TEST_F(PlotsFixture, StoredFormReadsBackWithItsRows) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2, 3});
    const int64_t a = doc.addNumbers(std::vector<double>{4, 5, 6});
    const int64_t b = doc.addNumbers(std::vector<double>{7, 8, 9});
    // Column a is used by two rows on purpose: rows are told apart by position, so a repeated
    // column must not be merged into one row.
    auto p = plotsOf(x, {a, b, a});
    // The settings are moved off their defaults (the plot type starts at 1), because a reader that
    // dropped a value still at its default would go unnoticed.
    p->plotType().setTagRecordUndo(2, false);
    p->connections().setTagRecordUndo(3, false);
    p->yOffset().setNumberStringRecordUndo("2.5", false);
    row(1).pointType().setTagRecordUndo(5, false);
    row(2).lineColorController().setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
    const PL list = p->propertyList(kSave);
    ASSERT_TRUE(list.get("Columns") && list.get("Columns")->isArray());
    EXPECT_EQ(list.get("Columns")->asArray().size(), 3u);

    // The second command starts with a single row, so reading has to add two rows as well as fill
    // them.
    auto other = DataDrawingCommand::createNewFor<KRPlotsCommand>(graph.get());
    other->fillFromPropertyListDataFile(list, nullptr);
    // Comparing whole lists catches a setting that is written but not read. It can't catch one
    // that is never written, which is why some values are also read from the rows themselves.
    EXPECT_EQ(other->propertyList(kSave), list);
    ASSERT_EQ(other->numberOfRows(), 3);
    EXPECT_EQ(other->rows()[1]->pointType().whichTagSelected(), 5);
    EXPECT_EQ(other->rows()[2]->lineColor(), VQColor::rgb(1, 0, 0));
    EXPECT_EQ(other->columnNumber(1)->locationOfSelectedColumn(), b);
    // Valid positions here are 0 to 2. One past the end and a negative position both answer null,
    // with no clamping to the nearest row.
    EXPECT_EQ(other->columnNumber(3), nullptr);
    EXPECT_EQ(other->columnNumber(-1), nullptr);
    EXPECT_FALSE(other->rows()[0]->minusButtonEnabled() && other->numberOfRows() == 1);
}

TEST_F(PlotsFixture, OlderDocumentsGetOneColourPerLineInTurn) {
    std::vector<PL> colors;
    PL stored = dict({{"Type", PL::string("Plots")}, {"Line Style", I(3)}, {"Line Width", PL::string("2")},
                      {"Point Style", I(1)}});
    // The old keys count from 1 while the list of colours counts from 0: "Line Color 1" holds red
    // 0.1 and is colors[0].
    for (int i = 1; i <= 6; ++i) {
        colors.push_back(VQColor::rgb(i / 10.0, 0, 0).propertyList());
        stored.set("Line Color " + std::to_string(i), colors.back());
    }
    PL columns = PL::array();
    // Seven rows for six colours, so the last row has to start the colours again: index 6 gives 6
    // % 6 = 0, which is red 0.1.
    for (int i = 0; i < 7; ++i) columns.push(PL::dictionary());
    stored.set("Columns", columns);
    const PL converted = KRPlotsCommand::convertOldPropertyList(stored);
    const auto& rows = converted.get("Columns")->asArray();
    ASSERT_EQ(rows.size(), 7u);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(*rows[i].get("Color"), colors[i % 6]) << i;
    EXPECT_EQ(converted.get("Point Type")->asInteger(), 1);

    auto p = plots();
    // The unconverted form is passed in, so this also shows that reading does the conversion
    // without help from its caller.
    p->fillFromPropertyListDataFile(stored, nullptr);
    ASSERT_EQ(p->numberOfRows(), 7);
    EXPECT_EQ(p->rows()[6]->lineColor(), VQColor::rgb(0.1, 0, 0));
    EXPECT_EQ(p->rows()[5]->lineColor(), VQColor::rgb(0.6, 0, 0));
}

// The conversion is a static function from list to list, so no document or graph is needed.
TEST(KRPlotsCommandOldKeys, WidthAndColourBecomeTheLineStyle) {
    const PL red = VQColor::rgb(1, 0, 0).propertyList();
    const PL converted = KRPlotsCommand::convertOldPropertyList(
        dict({{"Line Width", PL::string("3")}, {"Line Color", red}, {"Line Style", I(2)}}));
    // "Line Style" changes kind: the plain integer 2 moves to "Type" inside a dictionary that also
    // takes over the width and colour. "Line Number" 1 is added although no old key supplied it.
    EXPECT_EQ(*converted.get("Line Style"),
              dict({{"Width", PL::string("3")}, {"Type", I(2)}, {"Line Number", I(1)}, {"Color", red}}));
    // The current form is left alone.
    const PL current = dict({{"Line Style", I(2)}, {"Point Type", I(4)}});
    // An integer "Line Style" is not by itself a sign of the old form. Without a width or colour
    // key beside it, the list comes back equal to what went in.
    EXPECT_EQ(KRPlotsCommand::convertOldPropertyList(current), current);
    // "Point Style" other than 1 converts nothing of the marker.
    EXPECT_FALSE(KRPlotsCommand::convertOldPropertyList(dict({{"Point Style", I(2)}})).contains("Point Type"));
}

TEST_F(PlotsFixture, DamagedStoredFormsFallBackToDefaults) {
    // The field rows is the count expected after reading: the single starting row where the list
    // is unusable, otherwise one row per entry, even for entries of the wrong kind.
    struct Case {
        const char* name;
        PL stored;
        int64_t rows;
    } cases[] = {
        {"rows not a list", dict({{"Columns", PL::string("x")}}), 1},
        {"empty list", dict({{"Columns", PL::array()}}), 1},
        {"rows not dictionaries", dict({{"Columns", [] {
                                             // Neither 4 nor "y" is a dictionary, yet each still
                                             // stands for a row, so two rows with default settings
                                             // are expected.
                                             PL a = PL::array();
                                             a.push(I(4));
                                             a.push(PL::string("y"));
                                             return a;
                                         }()}}),
         2},
        {"settings of the wrong kind", dict({{"Plot Type", PL::string("two")}, {"X Offset", PL::array()}}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new command. On a shared one, a value kept from the case before could
        // pass for a default.
        auto p = DataDrawingCommand::createNewFor<KRPlotsCommand>(graph.get());
        p->fillFromPropertyListDataFile(c.stored, nullptr);
        EXPECT_EQ(p->numberOfRows(), c.rows);
        EXPECT_EQ(p->plotType().whichTagSelected(), 1);
        EXPECT_EQ(p->rows()[0]->pointType().whichTagSelected(), 1);
        // Rows kept from a list that is no list, or made for entries that are no dictionaries, are whole.
        EXPECT_EQ(p->rows()[0]->parent(), p.get());
    }
    auto p = plots();
    // Here the whole stored form has the wrong kind, not just a value inside it. The command stays
    // usable and keeps its row.
    p->fillFromPropertyListDataFile(PL::string("not a command"), nullptr);
    EXPECT_EQ(p->numberOfRows(), 1);
}

TEST_F(PlotsFixture, LineKeysAddressRowsByPosition) {
    auto p = plots();
    p->addLineAfter(row(0));
    p->addLineAfter(row(1));
    ASSERT_EQ(p->numberOfRows(), 3);
    EXPECT_EQ(p->targetForKey("Line-2"), &row(2));
    EXPECT_EQ(p->targetForKey("Line-0"), &row(0));
    // In turn: one past the last row, a negative number, no digits, a digit followed by a letter,
    // and a number too large for 64 bits. None may be read as a nearby or wrapped row.
    for (const char* key : {"Line-3", "Line--1", "Line-", "Line-1x", "Line-99999999999999999999"})
        EXPECT_EQ(p->targetForKey(key), nullptr) << key;
    EXPECT_EQ(p->findKeyFor(row(1)), std::optional<std::string>("Line-1"));
}

TEST_F(PlotsFixture, AColumnSelectionMakesTheRows) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2});
    const int64_t text = doc.addTexts({"a", "b"});
    const int64_t y1 = doc.addNumbers(std::vector<double>{3, 4});
    const int64_t y2 = doc.addNumbers(std::vector<double>{5, 6});
    auto p = plots();
    // The first column becomes the domain. Of the other four, the text column and location 0, the
    // row numbers, are passed over, which leaves y1 and y2 as rows in the order given.
    p->setColumnSelection({x, text, y1, 0, y2});
    EXPECT_EQ(p->domainColumn().locationOfSelectedColumn(), x);
    ASSERT_EQ(p->numberOfRows(), 2);
    EXPECT_EQ(row(0).column().locationOfSelectedColumn(), y1);
    EXPECT_EQ(row(1).column().locationOfSelectedColumn(), y2);
}

TEST_F(PlotsFixture, SlidersAndMarkerSizes) {
    auto p = plots();
    const VQBoundingRange size = p->rangeOfSliderFor(p->pointSize());
    EXPECT_EQ(std::pair(size.minR, size.maxR), std::pair(2.0, 40.0));
    const VQBoundingRange offset = p->rangeOfSliderFor(p->xOffset());
    EXPECT_EQ(std::pair(offset.minR, offset.maxR), std::pair(-1.0, 1.0));
    // The proposed value is rounded to hundredths on this range, so 0.123456 becomes 0.12.
    EXPECT_DOUBLE_EQ(p->valueForSliderForRangeProposedValue(p->xOffset(), offset, 0.123456), 0.12);
    struct Case {
        const char* text;
        double size;
    } cases[] = {{"12", 12}, {"0", 4}, {"-3", 4}, {"1000", 300}, {"", 5}};
    for (const Case& c : cases) {
        p->pointSize().setNumberStringRecordUndo(c.text, false);
        EXPECT_EQ(p->thePointSize(), c.size) << c.text;
    }
}

TEST_F(PlotsFixture, UnsupportedHooksReportASeriousErrorAndAnswerNothing) {
    auto p = plots();
    KRDrawingCommand& asBase = *p;
    struct Case {
        const char* message;
        // The calls are wrapped in functions so that they run inside the loop, after the messages
        // are cleared, and not while the table is being built.
        std::function<bool()> answersNothing;
    } cases[] = {
        {"Should not be called (plots)", [&] { return asBase.pointLineDrawingStyleNumber(1) == nullptr; }},
        {"Should not call linestyle", [&] { return asBase.lineDrawingStyleNumber(1) == nullptr; }},
        {"Should not call incremental",
         [&] { return asBase.computeIncremental(PL::dictionary(), plot_test::linearInfo(0, 1, 0, 1)) == nullptr; }},
    };
    for (const Case& c : cases) {
        app_test::clearMessages();
        EXPECT_TRUE(c.answersNothing()) << c.message;
        EXPECT_TRUE(app_test::received(c.message));
        // No second message may come with the expected one, which a check for its presence alone
        // would miss.
        for (const std::string& m : app_test::messages()) EXPECT_EQ(m, c.message);
    }
}

}  // namespace kr_plots_command_test_file
