// The simple bars command's settings: a new command and its bar row, the
// default colours, dropped columns, the older "Style" keys, the stored form
// read back, and which setting changes reach the command's clients.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/support/TestSupport.h"
#include "tests/app/Graphs/Commands/SimpleBars/KRSimpleBarsTestSupport.h"

namespace {

using namespace simplebars_test;
using PL = platform::PropertyList;

using SimpleBarsSettings = SimpleBarsFixture;

TEST_F(SimpleBarsSettings, ANewCommandHasOneEmptyBarRowAndIsRegistered) {
    EXPECT_EQ(command->type(), "Simple Bars");
    ASSERT_EQ(command->rows().size(), 1u);
    EXPECT_TRUE(row(0).column().nothingSelected());
    EXPECT_EQ(row(0).errorType().whichTagSelected(), 1);
    EXPECT_FALSE(row(0).minusButtonEnabled()) << "the only row cannot be removed";
    // This is the string that type() returns and that the stored form keeps under "Type", so
    // changing it on one side would stop stored lists from leading back to this class.
    auto made = KRCommandRegistry::shared().create("Simple Bars", graph.get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->className(), "KRSimpleBarsCommand");

    std::string message;
    EXPECT_FALSE(command->canRemoveEntriesFromControllerError({command->rows().front()}, command->lineList(),
                                                             message));
    EXPECT_EQ(message, KRSimpleBarsCommand::kRemoveAllRefusal);
}

// A solid colour has a specified colour of its own and a type that says where the drawn colour
// comes from. Types 18 to 23 stand for six style fill colours taken in turn: number 6 gets 18 + 5
// = 23 and number 7 starts again at 18. color() gives the resolved colour, so 1 and 7 agree there
// although their specified colours differ.
TEST_F(SimpleBarsSettings, DefaultColoursFollowTheStyleFillColoursInTurn) {
    EXPECT_EQ(command->solidColor(9).specifiedColor(), command->solidColor(11).specifiedColor());
    EXPECT_NE(command->solidColor(1).specifiedColor(), command->solidColor(7).specifiedColor());
    for (int n = 1; n <= 24; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(command->solidColor(n).colorType(), 18 + (n - 1) % 6);
        EXPECT_EQ(command->solidColor(n).color(), command->solidColor((n - 1) % 6 + 1).color());
    }
    EXPECT_EQ(command->solidColor(1).color(), command->solidColor(7).color())
        << "both follow the style's first fill colour, not their own specified colours";
    EXPECT_EQ(command->gradientColor(12).colorType(), 23);
    // The pattern line colour passes the line colour through instead of using its own. The label
    // background has no colour, so its color() result is empty and must be tested before use.
    EXPECT_TRUE(command->patternLineColor().passthroughSelected());
    EXPECT_EQ(command->patternLineColor().color(), command->lineColor().color());
    EXPECT_TRUE(command->labelBackground().noColorSelected());
    EXPECT_FALSE(command->labelBackground().color());
}

// Columns are taken in the order given: a fills the empty first row, then b and c each add one,
// which makes three. Ignored columns neither leave an empty row behind nor make the call return
// false; an empty list does.
TEST_F(SimpleBarsSettings, DroppedNumberColumnsFillTheEmptyRowThenAppend) {
    const int64_t a = numbers("a", {"1"}), text = texts("t", {"x"}), b = numbers("b", {"2"}), c = numbers("c", {"3"});
    EXPECT_TRUE(command->addDroppedColumns({column(a), column(text), column(0), column(b), column(c)}));
    ASSERT_EQ(command->rows().size(), 3u) << "the text and the row-number columns are ignored";
    EXPECT_EQ(row(0).column().selectedColumn(), column(a));
    EXPECT_EQ(row(1).column().selectedColumn(), column(b));
    EXPECT_EQ(row(2).column().selectedColumn(), column(c));
    EXPECT_TRUE(row(0).minusButtonEnabled());

    const int64_t d = numbers("d", {"4"});
    EXPECT_TRUE(command->addDroppedColumns({column(d)}));
    ASSERT_EQ(command->rows().size(), 4u);
    EXPECT_EQ(row(3).column().selectedColumn(), column(d)) << "a row with a column is kept; the drop appends";
    EXPECT_FALSE(command->addDroppedColumns({}));
}

// An older Style number holds both kind and size: 2 and 3 become 20 with pattern sizes 1 and 2,
// while 6 and 7 become 30 with noise sizes 2 and 3. The "Noise Size" key marks a list as current,
// so its Style 3 is kept; without that test it would be turned into 20. A Style that is text is
// left alone.
TEST_F(SimpleBarsSettings, OlderStyleNumbersAndASinglePatternBackgroundAreConverted) {
    struct Case {
        const char* what;
        PL list;
        int64_t style;
        std::optional<int64_t> patternSize, noiseSize;
    };
    // A style of -1 means that Style must still be a string afterwards. An empty size means that
    // the key must be absent from the converted list, which is checked too.
    const Case cases[] = {
        {"old noise", PL::dictionary({{"Style", PL::integer(6)}}), 30, std::nullopt, 2},
        {"old pattern", PL::dictionary({{"Style", PL::integer(3)}}), 20, 2, std::nullopt},
        {"old pattern 2", PL::dictionary({{"Style", PL::integer(2)}}), 20, 1, std::nullopt},
        {"old noise 7", PL::dictionary({{"Style", PL::integer(7)}}), 30, std::nullopt, 3},
        {"current list", PL::dictionary({{"Style", PL::integer(3)}, {"Noise Size", PL::integer(1)}}), 3, std::nullopt, 1},
        {"solid", PL::dictionary({{"Style", PL::integer(1)}}), 1, std::nullopt, std::nullopt},
        {"not a number", PL::dictionary({{"Style", PL::string("6")}}), -1, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PL converted = KRSimpleBarsCommand::convertOlderKeys(c.list);
        if (c.style >= 0) {
            EXPECT_EQ(converted.get("Style")->asInteger(), c.style);
        } else {
            EXPECT_TRUE(converted.get("Style")->isString());
        }
        EXPECT_EQ(converted.contains("Pattern Size"), c.patternSize.has_value());
        if (c.patternSize) {
            EXPECT_EQ(converted.get("Pattern Size")->asInteger(), *c.patternSize);
        }
        EXPECT_EQ(converted.contains("Noise Size"), c.noiseSize.has_value());
        if (c.noiseSize) {
            EXPECT_EQ(converted.get("Noise Size")->asInteger(), *c.noiseSize);
        }
    }

    const PL background = command->patternBackground(1).propertyList(PL());
    const PL converted = KRSimpleBarsCommand::convertOlderKeys(PL::dictionary({{"Pattern Background", background}}));
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(*converted.get("Pattern Background " + std::to_string(n)), background);

    // Reading a list applies the conversion itself, so the stored list is passed in unchanged:
    // Style 6 arrives as noise of size 2.
    command->fillFromPropertyListDataFile(PL::dictionary({{"Style", PL::integer(6)}}), nullptr);
    EXPECT_EQ(command->styleTag(), KRSimpleBarsCommand::kNoise);
    EXPECT_EQ(command->noiseSize().whichTagSelected(), 2);
}

// Several settings are moved off their defaults before storing, because a setting that was not
// written or not read back could otherwise pass by matching the default of the new command.
TEST_F(SimpleBarsSettings, TheStoredFormReadsBackWithItsBarRows) {
    bars({{"1", "2"}, {"3", "4"}});
    type(4);
    command->combinedWidth().setNumberStringRecordUndo("0.7", false);
    command->solidColor(3).setColorRecordUndo(VQColor::rgb(0.1, 0.2, 0.3), false);
    row(1).errorType().setTagRecordUndo(2, false);
    const PL stored = command->propertyList();
    ASSERT_TRUE(stored.get("Columns") && stored.get("Columns")->isArray());
    EXPECT_EQ(stored.get("Columns")->asArray().size(), 2u);
    EXPECT_EQ(stored.get("Type")->asString(), "Simple Bars");

    // The second command belongs to the same graph, so the column numbers in the stored form still
    // refer to the same columns.
    auto read = DataDrawingCommand::createNewFor<KRSimpleBarsCommand>(graph.get());
    read->fillFromPropertyListDataFile(stored, nullptr);
    ASSERT_EQ(read->rows().size(), 2u);
    EXPECT_EQ(read->barType(), 4);
    EXPECT_EQ(read->combinedWidth().stringValue(), "0.7");
    EXPECT_EQ(read->rows()[1]->errorType().whichTagSelected(), 2);
    EXPECT_EQ(read->rows()[1]->column().selectedColumn(), row(1).column().selectedColumn());
    // Comparing the whole lists also covers the settings that have no check of their own above.
    // The serial number is removed from both because these are two separate commands.
    PL again = read->propertyList(), first = stored;
    again.remove("Serial Number"), first.remove("Serial Number");
    EXPECT_EQ(again, first);
}

// Python's plistlib reads the stored form as another program would.
TEST_F(SimpleBarsSettings, TheStoredFormIsAPropertyListPythonReads) {
    bars({{"1"}, {"2"}, {"3"}});
    type(13);
    row(2).label().setSelectionRecordUndo(texts("l", {"x"}), false);
    const auto dir = ambrel_test::freshDir("simplebars-plist");
    {
        // The surrounding block ends the stream's life, so the file is complete before Python
        // opens it.
        std::ofstream out(dir / "bars.plist");
        out << platform::PropertyListCodec::toXML(command->propertyList());
    }
    // If a numbered setting is absent, the assertion prints the missing keys and the exit status
    // is not 0. Otherwise the script prints the type, the number of bar rows and whether each row
    // is a dictionary with the two keys.
    const std::string script =
        "import plistlib,sys\n"
        "d=plistlib.load(open(sys.argv[1],'rb'))\n"
        "rows=d['Columns']\n"
        "keys=['Solid Color %d'%n for n in range(1,25)]+['Gradient Color %d'%n for n in range(1,13)]"
        "+['Pattern Background %d'%n for n in range(1,7)]+['Pattern Type %d'%n for n in range(1,7)]\n"
        "assert all(k in d for k in keys), [k for k in keys if k not in d]\n"
        "print(d['Type'], len(rows), all(isinstance(r, dict) and 'Column' in r and 'Label Formatter' in r for r in rows))\n";
    std::ofstream(dir / "check.py") << script;
    const auto result = ambrel_test::run("/usr/bin/python3 " + (dir / "check.py").string() + " " + (dir / "bars.plist").string());
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, "Simple Bars 3 True\n");
}

// The bar types have a gap: 11 to 14 are in use but 10 is not, so a plain test for 1 to 14 would
// let 10 through. Numbers outside the menu and values that are not numbers both read as 1.
TEST_F(SimpleBarsSettings, ABarTypeOutsideTheMenuReadsAsTheDefault) {
    for (const PL& type : {PL::integer(99), PL::integer(10), PL::integer(0), PL::integer(-4), PL::string("tall")}) {
        auto read = DataDrawingCommand::createNewFor<KRSimpleBarsCommand>(graph.get());
        read->fillFromPropertyListDataFile(PL::dictionary({{"Bar Type", type}}), nullptr);
        EXPECT_EQ(read->barType(), 1);
    }
    // A valid type has to survive reading, or a reader that gave 1 for everything would pass the
    // loop above.
    auto read = DataDrawingCommand::createNewFor<KRSimpleBarsCommand>(graph.get());
    read->fillFromPropertyListDataFile(PL::dictionary({{"Bar Type", PL::integer(14)}}), nullptr);
    EXPECT_EQ(read->barType(), 14);
}

// An empty array and a value that is no array both end with one bar row, so code that takes the
// first row still finds one after reading such a list.
TEST_F(SimpleBarsSettings, AStoredListWithoutUsableBarRowsKeepsOneRow) {
    for (const PL& columns : {PL::array(), PL::string("none")}) {
        auto read = DataDrawingCommand::createNewFor<KRSimpleBarsCommand>(graph.get());
        read->fillFromPropertyListDataFile(PL::dictionary({{"Columns", columns}}), nullptr);
        EXPECT_EQ(read->rows().size(), 1u);
    }
}

// The click action settings must leave changeCount() alone. Switching the overwrite on refreshes
// the click indicator instead, and the count of refreshes is 1 after both calls.
TEST_F(SimpleBarsSettings, ClickActionVariablesAndAnUnusedPatternWidthAreNotPassedOn) {
    bars({{"1", "2"}});
    int32_t before = command->changeCount();
    command->overwriteValueVariable().thisControllerChanged();
    EXPECT_EQ(command->changeCount(), before);
    command->overwriteWithValue().setSelectionRecordUndo(true, false);
    EXPECT_EQ(command->changeCount(), before);
    EXPECT_EQ(command->clickIndicatorRefreshes(), 1);
    EXPECT_TRUE(command->clickActionOn());

    command->patternWidth().setNumberStringRecordUndo("3", false);
    EXPECT_EQ(command->changeCount(), before) << "no pattern is drawn with a solid style";
    command->style().setTagRecordUndo(KRSimpleBarsCommand::kPattern, false);
    // The base is taken again because switching the style may itself count as a change, which
    // would let the next check pass without the pattern width.
    before = command->changeCount();
    command->patternWidth().setNumberStringRecordUndo("4", false);
    EXPECT_GT(command->changeCount(), before);
}

// draw() comes first because it leaves the geometry that the checks need. The colour is changed
// before the spacing, since the spacing change drops the geometry and nothing would be left to
// show that a colour keeps it.
TEST_F(SimpleBarsSettings, SpacingSettingsDropTheGeometryAndTheTypeRelaysThePanel) {
    bars({{"1", "2"}, {"3", "4"}});
    ASSERT_TRUE(draw(squareInfo(0, 4, 0, 10)));
    ASSERT_TRUE(command->geometry());
    command->lineColor().setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    EXPECT_TRUE(command->geometry()) << "colours keep the geometry";
    command->betweenBars().setNumberStringRecordUndo("0.1", false);
    EXPECT_FALSE(command->geometry());

    EXPECT_TRUE(command->betweenBarsShown());
    type(3);
    EXPECT_FALSE(command->betweenBarsShown()) << "areas have no gap between bars";
    EXPECT_TRUE(command->iconMarkedChanged());
}

}  // namespace
