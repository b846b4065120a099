// The pivot result handed to the user and the document: the result table's
// cell texts and totals, whole columns copied as text (read back with
// Python's csv module), derived columns and their names, extraction into
// from-command columns up to the cap, single values, hover texts and the
// rows behind a cell.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/Computed/KRDataColumnFromCommand.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Support/DragSupport/VQDragImage.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "tests/app/Graphs/Commands/Pivot/KRPivotCommandFixture.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_pivot_command_result_test_file {

namespace {

using namespace pivot_test;

// The pivot fixture with a small counted table and readers for the result table, the derived
// columns and the drawing.
struct PivotResult : PivotFixture {
    // Teams a, b, c by halves h1, h2, counted: a h1 2, b h2 1, c h1 1, a h2 1.
    void teams() {
        // Five table rows fill four of the six cells; b by h1 and c by h2 stay empty.
        choose(command->rowsColumn(), texts("team", {"a", "b", "a", "c", "a"}));
        choose(command->columnsColumn(), texts("half", {"h1", "h2", "h1", "h1", "h2"}));
        update();
        command->showPanel();
    }
    std::string cell(const std::string& column, int64_t row) {
        // A cell without a value reads as "(none)", which keeps it apart from the empty text that
        // titles the totals row.
        return command->objectValueForTableColumnRow(column, row).value_or("(none)");
    }
    Doubles numbersOf(const KRDerivedColumn& c) { return values(c.values); }
    // Copies out the reference of each row, an index into the column's unique strings.
    std::vector<int32_t> references(const KRDerivedColumn& c) {
        const int32_t* p = c.stringReferences->constIntPointer();
        return std::vector<int32_t>(p, p + c.stringReferences->length());
    }
    // Draws into a scratch of its own. The hover tests draw first, since a hover is answered for
    // bars that have been laid out.
    KRPivotCommand::Group draw(const std::shared_ptr<VQ1DAdezDrawingInfo>& info) {
        KRDrawingScratch scratch;
        return command->computeDrawingObjectForScale(info, scratch);
    }
};

// Columns are addressed by identifier: "Row" holds the titles, "0" and "1" the halves, and "2",
// one past the last half, the row totals. In the same way row 3, one past the last team, holds the
// column totals. Team a has 2 + 1 = 3, h1 has 2 + 0 + 1 = 3, and the corner has 5.
TEST_F(PivotResult, CountCellsTotalsAndCorner) {
    EXPECT_EQ(command->numberOfRowsInTableView(), 0) << "no result yet";
    teams();
    EXPECT_EQ(command->numberOfRowsInTableView(), 4) << "three teams and the totals";
    EXPECT_EQ(cell("Row", 0), "a");
    EXPECT_EQ(cell("Row", 3), "");
    EXPECT_EQ(cell("0", 0), VQNumberFormatter::convertToLocalizedCount(2));
    EXPECT_EQ(cell("1", 1), "1");
    EXPECT_EQ(cell("2", 0), "3") << "the row total";
    EXPECT_EQ(cell("0", 3), "3") << "the column total";
    EXPECT_EQ(cell("2", 3), "5") << "the grand count in the corner";
    EXPECT_EQ(command->objectValueForTableColumnRow("0", 0, true), "2") << "an edited cell shows the number";
}

// Group A has mean (10 + 15) / 2 = 12.5. Both values lie 2.5 from it, and sigma divides by the
// count, so it is 2.5 too; dividing by the count less one would give about 3.54.
TEST_F(PivotResult, MeanWithSigmaShowsBothNumbers) {
    choose(command->rowsColumn(), texts("g", {"A", "A", "B"}));
    choose(command->valuesColumn(), numbers("v", {10, 15, 4}));
    menu("Value Type", 13);
    update();
    command->showPanel();
    EXPECT_EQ(cell("0", 0), "12.5 (2.5)") << "mean and sigma as number texts, never counts";
    EXPECT_EQ(command->numberOfRowsInTableView(), 2) << "a mean has no totals";

}

// The totals are a 3, b 1 and c 1, so a leads in decreasing order.
TEST_F(PivotResult, CopyingWholeColumnsInDisplayOrder) {
    teams();
    order("Row Category Order", "Decreasing");
    update();
    command->showPanel();
    EXPECT_EQ(cell("Row", 0), "a") << "a has the largest total";
    platform::Pasteboard::resetForTesting();
    // Both a column and a row are selected here. The row selection decides, so the copy holds the
    // title line and every column, not just column "0".
    ASSERT_TRUE(command->copyFromTable({"0"}, {1}));
    const std::string text =
        platform::Pasteboard::generalPasteboard()->stringForType(platform::Pasteboard::kStringType).value_or("");
    const std::string path = ::testing::TempDir() + "pivot-copy.txt";
    std::ofstream(path) << text;
    // Python reads the copy as a tab-separated table.
    const std::string script = "python3 -c \"import csv,sys; rows=list(csv.reader(open(sys.argv[1]), dialect='excel-tab'));"
                               " print(len(rows), '|'.join(','.join(r) for r in rows))\" " + path;
    FILE* pipe = popen(script.c_str(), "r");
    ASSERT_TRUE(pipe);
    char buffer[4096] = {};
    // Reads one byte less than the buffer holds, and n gives the length of what came back.
    const size_t n = fread(buffer, 1, sizeof buffer - 1, pipe);
    // A nonzero status means that Python did not start or that the script failed on the copied
    // text.
    ASSERT_EQ(pclose(pipe), 0) << "python3 must be installed";
    const std::string read(buffer, n);
    // The line ends in a comma because the totals column has an empty title.
    EXPECT_NE(read.find("Row,h1,h2,"), std::string::npos) << read;
    EXPECT_NE(read.find("a,2,1,3"), std::string::npos) << "rows selected copy every column, first row first: " << read;

    // A statistic without totals beeps and copies nothing.
    choose(command->valuesColumn(), numbers("v", {1, 2, 3, 4, 5}));
    menu("Value Type", 3);
    update();
    // Value type 3 is the mean, which has no totals.
    EXPECT_FALSE(command->copyColumnsRows({"0"}, {}));
}

// The fifth table row has an empty text in r and belongs to no group, so its value 5 appears
// nowhere. The flat columns run through the rows of x and then those of y: a/x 1, b/x 2, c/x 0 as
// an empty sum, a/y 4, b/y 6, c/y 3.
TEST_F(PivotResult, FlattenedColumnsAndRowNumbers) {
    choose(command->rowsColumn(), texts("r", {"a", "b", "c", "a", "", "b"}));
    choose(command->columnsColumn(), texts("c", {"x", "x", "y", "y", "x", "y"}));
    choose(command->valuesColumn(), numbers("v", {1, 2, 3, 4, 5, 6}));
    update();
    const auto flatRow = *command->derivedColumnWithName("Flat Row");
    EXPECT_EQ(*flatRow.uniqueStrings, (Strings{"a", "b", "c"}));
    EXPECT_EQ(references(flatRow), (std::vector<int32_t>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(references(*command->derivedColumnWithName("Flat Column")), (std::vector<int32_t>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(numbersOf(*command->derivedColumnWithName("Flat Value")), (Doubles{1, 2, 0, 4, 6, 3}));
    EXPECT_EQ(command->derivedColumnInfoForName("Flat Row").type, "String");

    const auto rowNumbers = *command->derivedColumnWithName("Row #");
    const Doubles n = numbersOf(rowNumbers);
    ASSERT_EQ(n.size(), 6u);
    // Row groups are numbered from 1 here, while the string references above count from 0.
    EXPECT_EQ(n[0], 1);
    EXPECT_EQ(n[2], 3);
    EXPECT_TRUE(std::isnan(n[4])) << "a row in no cell";
    // The mask marks the same row as invalid, so a reader need not test for NaN.
    EXPECT_EQ(rowNumbers.mask->constCharPointer()[4], 0);
    EXPECT_EQ(*command->derivedColumnWithName("Row Labels")->strings, (Strings{"a", "b", "c"}));
    // A row column runs across the column groups: b has 2 under x and 6 under y.
    EXPECT_EQ(numbersOf(*command->derivedColumnWithName("R : b")), (Doubles{2, 6}));
    EXPECT_FALSE(command->derivedColumnWithName("R : zz"));

    // A request from inside a running one is circular.
    std::optional<KRDerivedColumn> inner;
    // Holds the lock that guards derived data while the same thread asks again. The inner request
    // must return with its circular flag set instead of waiting or recursing.
    command->lockForDerivedData().run([&] {
        inner = command->derivedColumnWithName("Flat Value");
        return 0;
    });
    ASSERT_TRUE(inner);
    EXPECT_TRUE(inner->circular);
}

// Empty names separate the groups of the list. A second statistic takes the place right after
// "Flat Value", so names[3] changes from a separator to "Flat Value 2".
TEST_F(PivotResult, OfferedNamesFollowTheSecondStatistic) {
    choose(command->rowsColumn(), texts("r", {"A", "B"}));
    choose(command->columnsColumn(), texts("c", {"P", "P"}));
    update();
    const Strings counted = command->columnNamesExtractedFromCommand();
    EXPECT_EQ(counted, (Strings{"Flat Row", "Flat Column", "Flat Value", "", "Row #", "Row Labels", "R : A", "R : B", "",
                                "Column #", "Column Labels", "C : P"}));
    // Value type 14 has a second statistic, but it counts only once a values column is chosen;
    // until then the pivot shows counts.
    menu("Value Type", 14);
    EXPECT_EQ(command->columnNamesExtractedFromCommand(), counted) << "a count pivot has no second statistic";
    choose(command->valuesColumn(), numbers("v", {1, 2}));
    const Strings names = command->columnNamesExtractedFromCommand();
    EXPECT_EQ(names[3], "Flat Value 2");
    EXPECT_EQ(std::count(names.begin(), names.end(), "R (Second) : A"), 1);
    command->extractAllColumns();
    std::vector<std::string> made;
    // The one column group P gives three columns: the labels, the first statistic and the second,
    // named "P s".
    for (int64_t i = doc.dataTable.numberOfColumns() - 3; i < doc.dataTable.numberOfColumns(); ++i)
        made.push_back(doc.dataTable.columnNumber(i)->name().value_or(""));
    EXPECT_EQ(made, (Strings{"Row Labels", "P", "P s"}));
}

TEST_F(PivotResult, ExtractedColumnsPastTheFirstHundredLabelsReadTheirValues) {
    Strings rows, columns;
    // Numbers from 1000 up have four digits each, so the labels sort as texts in the same order as
    // their numbers.
    for (int i = 0; i < 300; ++i) rows.push_back("r" + std::to_string(1000 + i)), columns.push_back(i % 2 ? "odd" : "even");
    choose(command->rowsColumn(), texts("r", rows));
    choose(command->columnsColumn(), texts("c", columns));
    update();
    const Strings offered = command->columnNamesExtractedFromCommand();
    // 300 row groups exist, but names are offered for the first 200. rfind at position 0 tests for
    // the prefix.
    EXPECT_EQ(std::count_if(offered.begin(), offered.end(), [](const std::string& s) { return s.rfind("R : ", 0) == 0; }), 200);

    const int64_t before = doc.dataTable.numberOfColumns();
    command->extractAllRows();
    const int64_t added = doc.dataTable.numberOfColumns() - before;
    EXPECT_EQ(added, 201) << "the label column and 200 rows";
    // The last column binds the 200th label: offered, so it reads numbers (one count per column group).
    auto* last = dynamic_cast<KRDataColumnFromCommand*>(doc.dataTable.columnNumber(before + added - 1));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->propertyName(), "R : r1199");
    // One entry for each column group, "even" and then "odd", so index 1 is the odd count.
    EXPECT_EQ(last->howManyEntries(), 2);
    // The column takes its values from the command, so it is brought up to date before a value is
    // read.
    last->makeSureThingsAreUpToDate();
    EXPECT_EQ(last->valueAtRow(1), 1.0) << "r1199 is odd";
}

TEST_F(PivotResult, ExtractionOpensTheDefinitionsAndPointsAtTheFirstColumn) {
    KRFloatingArrow::resetForTesting();
    auto window = std::make_shared<platform::Window>();
    window->setFrame({100, 200, 600, 400});
    // Set before the extraction, because the table shows a new column at the moment it is
    // appended; the arrow then has an image view in a window to point at.
    doc.dataTable.content = std::make_shared<platform::View>();
    window->setContentView(doc.dataTable.content);
    teams();
    const int64_t before = doc.dataTable.numberOfColumns();
    // Drops the undo steps of the setup, so that the single undo below concerns the extraction
    // alone.
    doc.undo.removeAllActions();

    command->extractAllColumns();
    EXPECT_EQ(doc.drawerOpened, 1);
    ASSERT_EQ(doc.dataTable.numberOfColumns(), before + 3) << "Row Labels, h1, h2";
    AmbrelColumn* first = doc.dataTable.columnNumber(before);
    ASSERT_TRUE(first && first->imageView());
    EXPECT_EQ(first->name(), "Row Labels");
    EXPECT_TRUE(first->isOpen()) << "opened for editing";
    ASSERT_TRUE(KRFloatingArrow::arrowDisplayed());
    EXPECT_EQ(KRFloatingArrow::pointsAt(), first->imageView().get());
    EXPECT_TRUE(KRFloatingArrow::arrowWindow()->hasAClosingTimer());
    // Cleared here so that the last arrow check speaks for the read-only request and not for this
    // extraction.
    KRFloatingArrow::resetForTesting();

    // One undo step takes all of them away.
    doc.undo.undo();
    EXPECT_EQ(doc.dataTable.numberOfColumns(), before);

    // A read-only document gets no column and no panel.
    doc.readOnly = true;
    command->extractFlattened();
    EXPECT_EQ(doc.dataTable.numberOfColumns(), before);
    EXPECT_EQ(doc.drawerOpened, 1);
    EXPECT_FALSE(KRFloatingArrow::arrowDisplayed());
    doc.readOnly = false;
    // The document outlives the local window, so the table lets go of the view here.
    doc.dataTable.content.reset();
}

// With one side chosen its labels name single values, and no update is needed before asking. With
// both sides chosen a label no longer stands for one number, so no names are offered.
TEST_F(PivotResult, SingleValuesByLabel) {
    choose(command->rowsColumn(), texts("r", {"a", "b", "b"}));
    EXPECT_EQ(command->numericalValueNames(), (Strings{"a", "b"}));
    EXPECT_EQ(command->numericalValueFor("b")->get("Number")->asReal(), 2);
    EXPECT_FALSE(command->numericalValueFor("zz"));
    choose(command->columnsColumn(), texts("c", {"x", "x", "y"}));
    EXPECT_TRUE(command->numericalValueNames().empty()) << "both sides chosen";
}

TEST_F(PivotResult, HoverTextsAndTheRowsBehindACell) {
    choose(command->rowsColumn(), texts("r", {"A", "A", "B", "B"}));
    choose(command->columnsColumn(), texts("c", {"X", "X", "X", "Y"}));
    update();
    // Axes from 0 to 3 and 0 to 10. Each category is 0.9 wide and split between two bars, so X of
    // A covers 0.55 to 1.0 and Y of A 1.0 to 1.45. The point (0.8, 1) lies in the first, below its
    // count of 2.
    auto info = command_test::windowInfo(0, 3, 0, 10);
    ASSERT_TRUE(draw(info));
    // Category A (x 0.55 to 1.45) holds X left and Y right; X's bar of A is the left one.
    const _Point2D inside{info->transformX(0.8), info->transformY(1)};
    EXPECT_EQ(command->hoverInfoForPoint(inside, 5, *info).get("Info")->asString(), "A\nX\ncount = 2");

    choose(command->valuesColumn(), numbers("v", {2, 4, 5, 7}));
    menu("Value Type", 13);
    update();
    // The bars changed with the statistic, so they are drawn again before the hover. A by X is now
    // (2 + 4) / 2 = 3 high, and the same point still lies inside.
    ASSERT_TRUE(draw(info));
    const platform::PropertyList hover = command->hoverInfoForPoint(inside, 5, *info);
    ASSERT_TRUE(hover.isDictionary());
    const std::string text = hover.get("Info")->asString();
    EXPECT_EQ(text.substr(0, 11), "A\nX\nmean = ");
    EXPECT_NE(text.find("\n\\sigma  = "), std::string::npos) << text;
    EXPECT_EQ(hover.get("Serial")->asString(),
              "PivotTable-" + std::to_string(command->serialNumber()) + "-" +
                  std::to_string(command->cacheNumberForRectangles()) + "-0-0");
    // The border between B's two bars (x 2) hits neither; each bar on its own side is found.
    EXPECT_FALSE(command->cellAt(2.0, 1));
    // The pair is the row group and then the column group: B is 1, X is 0 and Y is 1.
    EXPECT_EQ(command->cellAt(1.9, 1), (std::pair<int64_t, int64_t>{1, 0}));
    EXPECT_EQ(command->cellAt(2.1, 1), (std::pair<int64_t, int64_t>{1, 1}));

    // Rows behind a cell: A/X are table rows 0 and 1; an empty cell gives none.
    EXPECT_EQ(command->underlyingRows(0), (std::vector<int64_t>{0, 1}));
    EXPECT_TRUE(command->underlyingRows(2).empty()) << "A/Y is empty";
}

}  // namespace

}  // namespace kr_pivot_command_result_test_file
