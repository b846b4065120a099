// The pivot command in a document: its settings and defaults, the caches each
// setting drops, the matrix with its cap, the order of the groups, the data
// to draw and the axis answers.
#include <gtest/gtest.h>

#include "tests/app/Graphs/Commands/Pivot/KRPivotCommandFixture.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_pivot_command_test_file {

using pivot_test::PivotFixture;
using pivot_test::values;
using Strings = std::vector<std::string>;
using Doubles = std::vector<double>;

// The fixture makes the command under the name "Pivot"; it reports the type "Analysis" and is also
// found as "analysis" in lower case.
TEST_F(PivotFixture, TypeRegistryAndDefaults) {
    ASSERT_TRUE(command);
    EXPECT_EQ(command->type(), "Analysis");
    auto added = graph->addCommandWithType("analysis");
    EXPECT_TRUE(std::dynamic_pointer_cast<KRPivotCommand>(added));

    // Menu keys and their default tags. Settings of the two sides share their names behind "Row "
    // or "Column ", and the list samples both.
    const std::pair<const char*, int32_t> menus[] = {
        {"Value Type", 1},  {"Count Value Type", 2}, {"Text Value Type", 15}, {"Columns or Rows", 2},
        {"Row String Option", 1}, {"Column Number Option", 1}, {"Row Date Option", 1}, {"Column Month Display", 1},
        {"Bar Type", 1},   {"Style", 1},           {"Label Placement", 3},  {"Label Rotation", 1},
        {"Error Style", 2}, {"Pattern Type 4", 4},  {"Pattern Size", 2},     {"Noise Size", 2}, {"Number Formatter", 1}};
    for (const auto& [key, tag] : menus) {
        auto* input = dynamic_cast<KRMenuInputController*>(command->setting(key));
        // Stops at a key that is unknown or names another kind of setting, since the pointer is
        // used next.
        ASSERT_TRUE(input) << key;
        EXPECT_EQ(input->whichTagSelected(), tag) << key;
    }
    const std::pair<const char*, const char*> textsByKey[] = {
        {"Row Nothing Label", "All"}, {"Column Nothing Label", "All"}, {"Row String Specified Field", "A,B,C"},
        {"Column Which Months", ""}, {"Number Suffix", ""}};
    for (const auto& [key, text] : textsByKey)
        EXPECT_EQ(dynamic_cast<KRTextInputController*>(command->setting(key))->stringValue(), text) << key;
    EXPECT_EQ(command->pForPercentile().number(), 0.5);
    EXPECT_EQ(command->combinedWidth().number(), 0.9);
    EXPECT_EQ(dynamic_cast<KRNumberListInputController*>(command->setting("Row Number Specified List"))->numbers(),
              (Doubles{1, 2, 3}));
    EXPECT_TRUE(dynamic_cast<KRButtonInputController*>(command->setting("Row Are Categories"))->selected());
    EXPECT_FALSE(dynamic_cast<KRButtonInputController*>(command->setting("Overwrite Row Label"))->selected());
    EXPECT_EQ(dynamic_cast<KRDynamicMenuInputController*>(command->setting("Column Category Order"))->selectedEntry(),
              "Automatic");
    // Colours 13 to 24 repeat 1 to 12; 9 and 11 are the same dark green.
    const auto color = [&](const std::string& key) {
        return dynamic_cast<KRColorSelectorController*>(command->setting(key))->specifiedColor();
    };
    EXPECT_EQ(color("Solid Color 13"), color("Solid Color 1"));
    EXPECT_EQ(color("Solid Color 9"), color("Solid Color 11"));
    EXPECT_EQ(color("Gradient Color 2"), color("Solid Color 2"));
    EXPECT_EQ(color("Solid Color 2"), VQColor::rgb(0.21, 0.49, 0.72));
    // A setting that is added or removed changes this number, and stored documents depend on the
    // keys.
    EXPECT_EQ(command->settingKeys().size(), 122u);
}

// The values set here all differ from the defaults, so what the second command shows can only come
// from the property list.
TEST_F(PivotFixture, StoredSettingsComeBack) {
    menu("Value Type", 8);
    menu("Row Number Option", 4);
    dynamic_cast<KRTextInputController*>(command->setting("Column Which Months"))->setStringValueRecordUndo("12,1", false);
    // The field takes a percentage as text: "90%" reads as the number 0.9.
    command->pForPercentile().setNumberStringRecordUndo("90%", false);
    const platform::PropertyList list = command->propertyList();
    EXPECT_EQ(list.get("Type")->asString(), "Analysis");
    // The graph builds a new command from the list, choosing its class by the stored type.
    auto read = std::dynamic_pointer_cast<KRPivotCommand>(graph->controllerForPropertyList(list, nullptr));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->valueType().whichTagSelected(), 8);
    EXPECT_EQ(read->rowSide().numberOption->whichTagSelected(), 4);
    EXPECT_EQ(read->columnSide().whichMonths->stringValue(), "12,1");
    EXPECT_NEAR(*read->pForPercentile().number(), 0.9, 1e-15);
}

TEST_F(PivotFixture, OnlyARowColumnCountsUnderAll) {
    // With no column chosen an update builds no matrix, so there is nothing to draw and no range
    // to report.
    update();
    EXPECT_FALSE(command->matrixOfStarts());
    EXPECT_FALSE(command->dataToDraw());
    EXPECT_FALSE(command->domainRangeXLinearYLinear(true, true).couldBeFound);

    // The empty fourth text joins no group. Five table rows are read, four are counted, and the
    // labels come out sorted.
    choose(command->rowsColumn(), texts("fruit", {"pear", "apple", "pear", "", "fig"}));
    update();
    // A side without a column has one group, titled by its nothing label, so the matrix is three
    // rows by one column.
    EXPECT_EQ(command->columnLists().labels, Strings{"All"});
    EXPECT_EQ(command->rowLists().labels, (Strings{"apple", "fig", "pear"}));
    EXPECT_EQ(cells(), (Doubles{1, 1, 2}));
    // With a single column group the row totals equal the cells.
    EXPECT_EQ(values(command->valueRowsCache()), (Doubles{1, 1, 2}));
    EXPECT_EQ(command->valueRowsAndColumns(), 4);
    EXPECT_EQ(command->howManyRowsWereUsedInMatrix(), 5);
    // Counts are whole numbers, so the value axis asks for integer steps.
    EXPECT_TRUE(command->yWantsIntegerAxis());
    EXPECT_FALSE(command->requiresYFloatAxis());
    EXPECT_FALSE(command->errorExplanation());
}

TEST_F(PivotFixture, KeyAndTitleColumns) {
    // Texts through a key column and a title column: the first row of a key decides.
    const int64_t entries = texts("entries", {"k1", "k2", "k3", "k1"});
    const int64_t keys = texts("keys", {"k1", "k2", "k1"});
    const int64_t names = texts("names", {"X", "Y", "Z"});
    // An entry is looked up in the key column, and the title in the same row names its group. k1
    // is found at key rows 0 and 2 and takes X from row 0; k3 has no key and is left out. That
    // gives X 2 and Y 1.
    choose(command->rowsColumn(), entries);
    menu("Row String Option", 2);
    choose(*command->rowSide().stringColumnLabel, keys);
    choose(*command->rowSide().stringColumnDisplay, names);
    update();
    EXPECT_EQ(command->rowLists().labels, (Strings{"X", "Y"}));
    EXPECT_EQ(cells(), (Doubles{2, 1}));

    // Numbers through a key column: groups in order of first appearance.
    const int64_t values = numbers("values", {5, 3, 5, 4});
    // 5 is found first at key row 0 and titled a, 3 at key row 1 and titled b. The value 4 has no
    // key and forms no group. Sorting by value would have put 3 before 5.
    const int64_t keyNumbers = numbers("key numbers", {5, 3, 5});
    const int64_t titles = texts("titles", {"a", "b", "c"});
    choose(command->columnsColumn(), values);
    menu("Column Number Option", 6);
    choose(*command->columnSide().numberColumnLabel, keyNumbers);
    choose(*command->columnSide().numberColumnDisplay, titles);
    update();
    EXPECT_EQ(command->columnLists().display, (Strings{"a", "b"}));
    // Qualified because the local position named values hides the function here.
    EXPECT_EQ(pivot_test::values(command->columnLists().values), (Doubles{5, 3}));
}

// The caches form a chain: the matrix feeds the values, the values feed the data to draw, and the
// outlines follow from the data. Dropping one drops those after it, while a setting of the
// appearance alone touches just the outlines.
TEST_F(PivotFixture, SettingsDropWhatTheyFeed) {
    const int64_t fruit = texts("fruit", {"pear", "apple", "pear"});
    const int64_t weight = numbers("weight", {1.5, 2, 3});
    choose(command->rowsColumn(), weight);
    choose(command->columnsColumn(), fruit);
    choose(command->valuesColumn(), weight);
    update();
    ASSERT_TRUE(command->matrixOfStarts() && command->valueCache() && command->dataToDraw());

    // One change and what is expected after it: true for matrix, values and data means that the
    // cache is still there, true for outlines that their generation has moved on.
    struct Step {
        std::function<void()> change;
        bool matrix, values, data, outlines;
        const char* what;
    };
    auto* rowNothing = command->rowSide().nothingLabel.get();
    auto* binWidth = command->rowSide().numberBinWidth.get();
    // The order matters, as the changes add up. The bin width and the percentile come twice: first
    // while the chosen option or statistic does not read them, when they drop nothing, and again
    // after the step that makes them count.
    const Step steps[] = {
        {[&] { rowNothing->setStringValueRecordUndo("Every", false); }, true, true, true, false, "nothing label, column chosen"},
        {[&] { binWidth->setNumberStringRecordUndo("2", false); }, true, true, true, false, "bin width with option 1"},
        {[&] { menu("Row Number Option", 2); }, false, false, false, true, "number option"},
        {[&] { binWidth->setNumberStringRecordUndo("0.5", false); }, false, false, false, true, "bin width with option 2"},
        {[&] { command->pForPercentile().setNumberStringRecordUndo("20%", false); }, true, true, true, false, "percentile, sum"},
        {[&] { menu("Value Type", 8); }, true, false, false, true, "value type"},
        {[&] { command->pForPercentile().setNumberStringRecordUndo("30%", false); }, true, false, false, true, "percentile"},
        {[&] { order("Column Category Order", "Increasing"); }, true, true, false, true, "category order"},
        {[&] { menu("Bar Type", 2); }, true, true, true, true, "bar type"},
        {[&] { command->combinedWidth().setNumberStringRecordUndo("0.5", false); }, true, true, true, true, "width"},
        {[&] { menu("Columns or Rows", 1); }, true, true, false, true, "columns or rows"},
        {[&] { dynamic_cast<KRButtonInputController*>(command->setting("Row Are Categories"))->setSelectionRecordUndo(false, false); },
         true, true, false, true, "are categories"},
        {[&] { dynamic_cast<KRButtonInputController*>(command->setting("Overwrite Row Label"))->setSelectionRecordUndo(true, false); },
         true, true, true, false, "click option"},
        {[&] { choose(command->rowsColumn(), fruit); }, true, true, true, false, "another row column"},
    };
    for (const Step& s : steps) {
        // Builds all caches again, so that each step shows its own effect and not what the step
        // before had dropped.
        update();
        ASSERT_TRUE(command->matrixOfStarts() && command->valueCache() && command->dataToDraw()) << s.what;
        // Read after the update, which may itself move the generation.
        const int64_t outlines = command->outlineGeneration();
        s.change();
        EXPECT_EQ(command->matrixOfStarts() != nullptr, s.matrix) << s.what;
        EXPECT_EQ(command->valueCache() != nullptr, s.values) << s.what;
        EXPECT_EQ(command->dataToDraw().has_value(), s.data) << s.what;
        EXPECT_EQ(command->outlineGeneration() != outlines, s.outlines) << s.what;
    }
    // The new row column has another serial number: the next update regroups.
    update();
    EXPECT_EQ(command->rowLists().labels, (Strings{"apple", "pear"}));

    // With no row column the nothing label does regroup.
    command->rowsColumn().setSelectionRecordUndo(KRColumnSelectorController::kNothing, false);
    // Builds a matrix under the nothing label first, so that the check after the label's change
    // has something to see dropped. The column side still has its fruit column.
    update();
    rowNothing->setStringValueRecordUndo("Everything", false);
    EXPECT_FALSE(command->matrixOfStarts());
    update();
    EXPECT_EQ(command->rowLists().labels, Strings{"Everything"});
}

// What a click overwrites is no part of the result, so the change count stays where it was while
// the indicator remains shown.
TEST_F(PivotFixture, ClickOptionsOnlyMoveTheIndicator) {
    command->toggleClickAction();
    auto* box = dynamic_cast<KRButtonInputController*>(command->setting("Overwrite Column Number"));
    const int64_t changes = command->changeCount();
    box->setSelectionRecordUndo(true, false);
    EXPECT_TRUE(command->clickIndicatorShown());
    EXPECT_EQ(command->changeCount(), changes);
}

// 4000 rows by 2500 columns make exactly 10,000,000 cells, which still fit; 2501 columns make
// 10,004,000, which do not. With 4000 table rows the remainders reach each of the 2500 or 2501
// column labels.
TEST_F(PivotFixture, CellCapAtAndPastTenMillion) {
    Strings rows, columns, wide;
    for (int i = 0; i < 4000; ++i) {
        rows.push_back("r" + std::to_string(i));
        columns.push_back("c" + std::to_string(i % 2500));
        wide.push_back("c" + std::to_string(i % 2501));
    }
    choose(command->rowsColumn(), texts("rows", rows));
    const int64_t fits = texts("columns", columns), past = texts("wide", wide);
    choose(command->columnsColumn(), fits);
    update();
    ASSERT_TRUE(command->matrixOfStarts());
    // One start for each cell and one closing entry, so the rows of the last cell have an end as
    // well.
    EXPECT_EQ(command->matrixOfStarts()->length(), 10000001);
    EXPECT_FALSE(command->errorExplanation());

    choose(command->columnsColumn(), past);
    update();
    EXPECT_FALSE(command->matrixOfStarts());
    const std::string expected = "Too many entries in table " + VQNumberFormatter::convertToLocalizedCount(4000) + " x " +
                                 VQNumberFormatter::convertToLocalizedCount(2501) +
                                 ". The cap is 10,000,000 total cells.";
    // The sizes are written by the number formatter and follow the locale, while the cap is plain
    // text in the message.
    EXPECT_EQ(command->errorWhenQuantizing(), expected);
    EXPECT_EQ(command->errorExplanation(), expected);
    // The groups are found before the cap is tested, so the lists remain although the matrix was
    // refused.
    EXPECT_EQ(command->rowLists().count(), 4000);
}

TEST_F(PivotFixture, GroupingErrorsMarkTheCommand) {
    // Binned at the default width of 1, these two values span more than a million bins, although
    // there are only two numbers.
    choose(command->rowsColumn(), numbers("v", {0, 1000001.5}));
    menu("Row Number Option", 2);
    update();
    EXPECT_FALSE(command->matrixOfStarts());
    ASSERT_TRUE(command->errorExplanation());
    // The message names the column, here v, so that the user can tell which side failed.
    EXPECT_NE(command->errorExplanation()->find("Too many bins v"), std::string::npos);
    // Option 1 makes no bins, so the same two numbers now group without trouble and the earlier
    // error has to go.
    menu("Row Number Option", 1);
    update();
    EXPECT_TRUE(command->matrixOfStarts());
    EXPECT_FALSE(command->errorExplanation());
}

// The means are a (5 + 1) / 2 = 3, b (1 + 9) / 2 = 5, c (3 + 2) / 2 = 2.5 and d 4, which gives c,
// a, d, b going up.
TEST_F(PivotFixture, CategoryOrderByValue) {
    const int64_t team = texts("team", {"a", "b", "c", "a", "b", "c", "d"});
    const int64_t half = texts("half", {"h1", "h1", "h1", "h2", "h2", "h2", "h2"});
    const int64_t score = numbers("score", {5, 1, 3, 1, 9, 2, 4});
    choose(command->rowsColumn(), team);
    choose(command->valuesColumn(), score);
    menu("Value Type", 3);
    update();
    // Under "Automatic" no map is made, and the groups stay in their sorted order.
    EXPECT_FALSE(command->rowLists().map);

    // One column group: the mean orders the rows; equal means keep their order.
    order("Row Category Order", "Increasing");
    update();
    ASSERT_TRUE(command->rowLists().map);
    // The lists keep their own order and add a remapped copy; the categories of the drawing must
    // follow the remapped one.
    EXPECT_EQ(*command->rowLists().remapped, (Strings{"c", "a", "d", "b"}));
    EXPECT_EQ(*command->categories(), (Strings{"c", "a", "d", "b"}));
    order("Row Category Order", "Decreasing");
    update();
    EXPECT_EQ(*command->rowLists().remapped, (Strings{"b", "d", "a", "c"}));

    // Two column groups: the mean has no margins, the order stays; the sum orders by totals.
    choose(command->columnsColumn(), half);
    order("Row Category Order", "Increasing");
    update();
    EXPECT_EQ(*command->categories(), (Strings{"a", "b", "c", "d"}));
    menu("Value Type", 1);
    order("Row Category Order", "Decreasing");
    update();
    // The sums over both halves are a 6, b 10, c 5 and d 4.
    EXPECT_EQ(*command->rowLists().remapped, (Strings{"b", "a", "c", "d"}));

    // By the values of the second column group; the minimum puts empty cells (+∞) last going up.
    menu("Value Type", 5);
    // The entry is an arrow followed by the label of a column group. The minima under h1 are b 1,
    // c 3 and a 5; d has no row there.
    order("Row Category Order", std::string(KRPivotOrder::kUpArrow) + "h1");
    update();
    EXPECT_EQ(*command->rowLists().remapped, (Strings{"b", "c", "a", "d"}));
    order("Row Category Order", std::string(KRPivotOrder::kDownArrow) + "h1");
    update();
    EXPECT_EQ(*command->rowLists().remapped, (Strings{"d", "a", "c", "b"}));
    ASSERT_TRUE(command->dataToDraw());
    // The numbers to draw are in display order too, so each bar stands over its own category.
    EXPECT_EQ(values(command->dataToDraw()->entries[0].numbers), (Doubles{INFINITY, 5, 3, 1}));

    // A number variable is not ordered.
    choose(command->rowsColumn(), score);
    menu("Value Type", 2);
    order("Row Category Order", "Decreasing");
    update();
    // The chosen entry remains "Decreasing", but number groups keep their numeric order and get no
    // map.
    EXPECT_FALSE(command->rowLists().map);
}

// Empty entries separate the parts of the menu. No update is made here, so the entries must follow
// the chosen columns without one.
TEST_F(PivotFixture, DynamicMenuEntries) {
    choose(command->rowsColumn(), texts("team", {"a", "b"}));
    choose(command->columnsColumn(), texts("half", {"h1", "h2"}));
    auto* rowOrder = dynamic_cast<KRDynamicMenuInputController*>(command->setting("Row Category Order"));
    const std::string up = KRPivotOrder::kUpArrow, down = KRPivotOrder::kDownArrow;
    // Counts have margins: they can be ordered by them.
    EXPECT_EQ(*command->namesForDynamicMenu(*rowOrder), (Strings{"Automatic", "", "Increasing", "Decreasing", "", up + "h1",
                                                                 up + "h2", "", down + "h1", down + "h2"}));
    choose(command->valuesColumn(), numbers("v", {1, 2}));
    menu("Value Type", 3);
    // With two column groups a mean has no margins, so "Increasing" and "Decreasing" are not
    // offered; ordering by a single column group still works.
    EXPECT_EQ(*command->namesForDynamicMenu(*rowOrder),
              (Strings{"Automatic", "", up + "h1", up + "h2", "", down + "h1", down + "h2"}));
    choose(command->rowsColumn(), numbers("n", {1, 2}));
    // A number column on the row side leaves nothing to choose, whatever the column side holds.
    EXPECT_EQ(*command->namesForDynamicMenu(*rowOrder), Strings{"Automatic"});
}

// The four rows fill a/h1 with 2, b/h2 with -1, c/h1 with 4 and a/h2 with 3. The two empty sums
// are drawn as 0.
TEST_F(PivotFixture, DataToDrawAndRanges) {
    const int64_t team = texts("team", {"a", "b", "c", "a"});
    const int64_t half = texts("half", {"h1", "h2", "h1", "h2"});
    const int64_t score = numbers("score", {2, -1, 4, 3});
    choose(command->rowsColumn(), team);
    choose(command->columnsColumn(), half);
    choose(command->valuesColumn(), score);
    update();
    const KRPivotDataToDraw& data = *command->dataToDraw();
    // One series per column group, placed by row group.
    EXPECT_EQ(data.categories, (Strings{"a", "b", "c"}));
    EXPECT_EQ(data.valueNames, (Strings{"h1", "h2"}));
    ASSERT_EQ(data.entries.size(), 2u);
    EXPECT_EQ(values(data.entries[0].numbers), (Doubles{2, 0, 4}));
    EXPECT_EQ(values(data.entries[1].numbers), (Doubles{3, -1, 0}));
    EXPECT_EQ(data.entries[1].categoryLabel, "h2");
    EXPECT_EQ(data.entries[1].maxIndex, 3);
    EXPECT_EQ(data.min, -1);
    EXPECT_EQ(data.max, 4);
    // The smallest value above zero, kept apart from min because a logarithmic axis can start only
    // there.
    EXPECT_EQ(data.posMin, 2);
    // The cumulative range is that of stacked bars: a reaches 2 + 3 = 5, and b goes down to -1.
    EXPECT_EQ(data.minCumulative, -1);
    EXPECT_EQ(data.maxCumulative, 5);
    EXPECT_TRUE(command->xIsCategories());
    EXPECT_EQ(command->xCategoryInfo()->asArray().size(), 3u);
    EXPECT_FALSE(command->yWantsIntegerAxis());

    // Functions rather than stored ranges, so that each check asks again after the menu changes
    // below.
    const auto x = [&] { return command->domainRangeXLinearYLinear(true, true); };
    const auto y = [&] { return command->valueRangeXLinearYLinear(true, true); };
    // Three categories stand at 1, 2 and 3 with a width of 0.9, so the range runs from 1 - 0.45 to
    // 3 + 0.45.
    EXPECT_NEAR(x().minR, 0.55, 1e-12);
    EXPECT_NEAR(x().maxR, 3.45, 1e-12);
    EXPECT_EQ(y().minR, -1);
    EXPECT_EQ(y().maxR, 4);
    // The second argument makes the value axis logarithmic, and the range then starts at the
    // smallest positive value.
    EXPECT_EQ(command->valueRangeXLinearYLinear(true, false).minR, 2);
    menu("Bar Type", 2);  // stacked
    // No update is needed: the bar type keeps the data to draw, and the range picks the cumulative
    // maximum from it.
    EXPECT_EQ(y().maxR, 5);
    menu("Bar Type", 13);  // categories along y, drawn without width, stacked
    update();
    // Without a width the range ends at the category positions 1 and 3 themselves, and the stacked
    // values move to x.
    EXPECT_EQ(y().minR, 1);
    EXPECT_EQ(y().maxR, 3);
    EXPECT_EQ(x().maxR, 5);
    menu("Bar Type", 10);  // categories along y
    update();
    // With a width again, the half bar of 0.45 is back at both ends. These bars are not stacked,
    // so x ends at 4 and not at 5.
    EXPECT_NEAR(y().minR, 0.55, 1e-12);
    EXPECT_EQ(x().maxR, 4);
    EXPECT_TRUE(command->yIsCategories());
    EXPECT_FALSE(command->xCategoryInfo());

    // The sign is dropped, so -2 acts as 2; 80 is held at the upper limit of 50; 0/0 is no number
    // and falls back to the default 0.9.
    for (const auto& [text, width] : std::vector<std::pair<std::string, double>>{{"-2", 2}, {"80", 50}, {"0/0", 0.9}}) {
        command->combinedWidth().setNumberStringRecordUndo(text, false);
        EXPECT_EQ(command->combineWidthValue(), width) << text;
    }
}

// The range is that of the values themselves: zero is not added, so it ends at -2. A logarithmic
// axis finds no positive value and reports no range.
TEST_F(PivotFixture, AllNegativeValuesAndNoFiniteValue) {
    choose(command->rowsColumn(), texts("team", {"a", "b"}));
    const int64_t score = numbers("score", {-2, -3});
    choose(command->valuesColumn(), score);
    update();
    EXPECT_EQ(command->valueRangeXLinearYLinear(true, true).minR, -3);
    EXPECT_EQ(command->valueRangeXLinearYLinear(true, true).maxR, -2);
    EXPECT_FALSE(command->valueRangeXLinearYLinear(true, false).couldBeFound);
    // Maxima of cells without values: nothing finite to draw.
    menu("Value Type", 6);
    choose(command->valuesColumn(), numbers("empty", {NAN, NAN}));
    update();
    // The minimum stays at positive infinity, as no finite value has lowered it. Callers must test
    // couldBeFound before they use the limits.
    EXPECT_EQ(command->dataToDraw()->min, INFINITY);
    EXPECT_FALSE(command->valueRangeXLinearYLinear(true, true).couldBeFound);
}

// With "Columns or Rows" at 1 each row group becomes a series, so the number of rows meets the cap
// on series. The 10,001 cells are far below the cap on the matrix.
TEST_F(PivotFixture, SeriesCapAtAndPastTenThousand) {
    Strings labels;
    for (int i = 0; i < 10001; ++i) labels.push_back("g" + std::to_string(i));
    const int64_t all = texts("all", labels);
    // The longer column was placed before this, so it keeps 10,001 labels while the next one gets
    // 10,000.
    labels.pop_back();
    const int64_t fits = texts("fits", labels);
    menu("Columns or Rows", 1);
    choose(command->rowsColumn(), fits);
    update();
    EXPECT_EQ(command->dataToDraw()->entries.size(), 10000u);
    choose(command->rowsColumn(), all);
    update();
    // Data to draw exists here but holds no series, unlike past the cell cap, where the matrix
    // itself is absent. The message comes from the drawing step and still reaches the general
    // explanation.
    ASSERT_TRUE(command->dataToDraw());
    EXPECT_TRUE(command->dataToDraw()->entries.empty());
    const std::string expected = "Too many rows (" + VQNumberFormatter::convertToLocalizedCount(10001) + ").  Maximum is 10,000";
    EXPECT_EQ(command->errorWhenCreatingGraphic(), expected);
    EXPECT_EQ(command->errorExplanation(), expected);
}

// Bins of width 1 give 0 to 1, 1 to 2, 2 to 3 and 3 to 4, and 3.2 falls in the last. The bin from
// 2 to 3 is empty but keeps its place, so there are four middles for three numbers.
TEST_F(PivotFixture, NumberCategoriesAlongANumericAxis) {
    choose(command->rowsColumn(), numbers("x", {0.5, 1.5, 3.2}));
    menu("Row Number Option", 2);
    update();
    EXPECT_TRUE(command->xIsCategories());
    // With the switch off, the bars stand at their numbers on a plain number axis instead of at 1,
    // 2, 3 and 4.
    dynamic_cast<KRButtonInputController*>(command->setting("Row Are Categories"))->setSelectionRecordUndo(false, false);
    update();
    EXPECT_FALSE(command->xIsCategories());
    EXPECT_FALSE(command->xUsesDateAxis());
    const KRPivotDataToDraw& data = *command->dataToDraw();
    EXPECT_EQ(values(data.labelValues), (Doubles{0.5, 1.5, 2.5, 3.5}));
    // The width is the spacing of the bins in axis units, and the combined width of 0.9 is taken
    // from it.
    EXPECT_EQ(data.width, 1.0);
    // The bars stand at the bin middles, each 0.9 wide.
    EXPECT_NEAR(command->domainRangeXLinearYLinear(true, true).minR, 0.05, 1e-12);
    EXPECT_NEAR(command->domainRangeXLinearYLinear(true, true).maxR, 3.95, 1e-12);
}

// The matrix depends on the grouping columns and the values on the values column as well, so an
// edit rebuilds from the first cache that reads the edited column.
TEST_F(PivotFixture, EditedColumnsAreReadAgain) {
    const int64_t team = texts("team", {"a", "b", "a"});
    const int64_t score = numbers("score", {1, 2, 3});
    choose(command->rowsColumn(), team);
    choose(command->valuesColumn(), score);
    update();
    EXPECT_EQ(cells(), (Doubles{4, 2}));
    const auto matrix = command->matrixOfStarts();

    // A cell edited as the table edits it; a new value: the same matrix, the values again.
    doc.dataTable.setObjectValueForColumnRowReloadData(platform::PropertyList::string("10"), score, 0, false);
    update();
    EXPECT_EQ(command->matrixOfStarts(), matrix);
    // a now sums 10 + 3 and b is untouched.
    EXPECT_EQ(cells(), (Doubles{13, 2}));

    // A new text in the row column: grouped again.
    doc.dataTable.setObjectValueForColumnRowReloadData(platform::PropertyList::string("c"), team, 2, false);
    update();
    EXPECT_NE(command->matrixOfStarts(), matrix);
    EXPECT_EQ(command->rowLists().labels, (Strings{"a", "b", "c"}));
    // The third row moves from a to the new group c and takes its 3 along, which leaves a with 10.
    EXPECT_EQ(cells(), (Doubles{10, 2, 3}));
}

// The selection is made before the command is added, as a new command takes its columns from it:
// the first for the rows, the second for the columns and the third for the values.
TEST_F(PivotFixture, AddedForTheSelectedColumns) {
    const int64_t team = texts("team", {"a", "b"});
    const int64_t half = texts("half", {"h1", "h2"});
    const int64_t score = numbers("score", {1, 2});
    doc.dataTable.selectColumnNumbers({team, half, score});
    auto added = std::dynamic_pointer_cast<KRPivotCommand>(graph->addCommandForAction("addAnalysis:"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->rowsColumn().locationOfSelectedColumn(), team);
    EXPECT_EQ(added->columnsColumn().locationOfSelectedColumn(), half);
    EXPECT_EQ(added->valuesColumn().locationOfSelectedColumn(), score);

    // Two columns, the second a number column: rows and values.
    doc.dataTable.selectColumnNumbers({team, score});
    auto two = std::dynamic_pointer_cast<KRPivotCommand>(graph->addCommandForAction("addAnalysis:"));
    ASSERT_TRUE(two);
    // A number column in second place is taken for the values, so the column side stays empty and
    // has its single nothing group.
    EXPECT_TRUE(two->columnsColumn().nothingSelected());
    EXPECT_EQ(two->valuesColumn().locationOfSelectedColumn(), score);
}

}  // namespace kr_pivot_command_test_file
