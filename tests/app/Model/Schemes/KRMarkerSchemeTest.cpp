/*
 * Exercises a marker scheme, an ordered list of rules that each pair a match (number, range or
 * text pattern) with a marker style. The fixture sets the rules and turns match results into plain
 * vectors, in which each entry is the index of the matching line or -1. The tests then cover
 * matching on numeric and text columns, the fill and border queries, saving and reloading,
 * suggestions with undo, and the splitting of points into one group per matching line. Line order
 * matters throughout, because the first line that matches a row wins.
 */
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "tests/app/AppTestSupport.h"

namespace {

struct MarkerFixture : ::testing::Test {
    app_test::TestDocument doc;
    // Built from the address of doc, so doc has to be declared first. Members are destroyed in
    // reverse order, which also lets the document outlive the scheme.
    KRMarkerScheme::Ptr scheme = KRMarkerScheme::createMarkerSchemeFor(&doc);

    // Kind, text (value, range or pattern by kind), marker style.
    void setLines(const std::vector<std::tuple<int, std::string, int>>& lines) {
        while (scheme->numberOfLines() < int64_t(lines.size())) scheme->addLineAfter(nullptr);
        while (scheme->numberOfLines() > int64_t(lines.size())) scheme->removeLine(scheme->allLines().back());
        // Fetched only after the two loops have brought the count to lines.size(), so every index
        // below is valid in both lists. Existing lines are reused, so whatever is not set here,
        // such as a title, stays as it was.
        auto all = scheme->allLines();
        for (size_t i = 0; i < lines.size(); ++i) {
            auto& [kind, text, style] = lines[i];
            all[i]->type().setTagRecordUndo(kind, false);
            // Each kind reads its text from a different input: 1 from the number, 2 to 5 from the
            // range, any other from the pattern. Text written to the wrong input would leave the
            // rule matching on its earlier setting.
            if (kind == 1) all[i]->value().setNumberStringRecordUndo(text, false);
            else if (kind >= 2 && kind <= 5) all[i]->range().setRangeStringRecordUndo(text, false);
            else all[i]->match().setStringValueRecordUndo(text, false);
            all[i]->pointStyle().setTagRecordUndo(style, false);
        }
    }
    // Without rows, a null list is passed and the scheme numbers the rows itself from 0 up to
    // maximum. With rows, result entry i belongs to the row number at position i of the list.
    std::vector<int32_t> match(AmbrelColumn* column, std::optional<std::vector<int32_t>> rows, int64_t maximum) {
        std::shared_ptr<VQIntArrayContainer> list;
        if (rows) {
            list = VQIntArrayContainer::createArrayOfLength(int64_t(rows->size()));
            std::copy(rows->begin(), rows->end(), list->mutableIntPointer());
        }
        // A null result comes back as an empty vector, because the loop condition tests the
        // pointer first. A test that must tell null from empty has to call the scheme directly.
        auto result = scheme->matchMarkerBasedOnWhichRowsMaxNumber(column, list.get(), maximum);
        std::vector<int32_t> v;
        for (int64_t i = 0; result && i < result->length(); ++i) v.push_back(result->constIntPointer()[i]);
        return v;
    }
};

} // namespace

TEST_F(MarkerFixture, DefaultLineAndRanges) {
    auto column = KRDataColumnSpecified::createFromListForDocument({"1", "2", "1", "5", "0"}, &doc);
    // The new scheme's only line matches the value 1. The maximum of 3 stops before the rows
    // holding 5 and 0, so "1", "2", "1" give 0, -1, 0.
    EXPECT_EQ(match(column.get(), std::nullopt, 3), (std::vector<int32_t>{0, -1, 0}));
    // The range "0,5" shows which ends each kind includes, using the rows that hold exactly 5 and
    // 0. Kind 5 takes both, kind 4 takes 5 but not 0, and kind 3 takes 0 but not 5.
    struct Case {
        int kind;
        std::string range;
        std::vector<int32_t> expected;
    } cases[] = {{5, "0,5", {0, 1, 0, 1, 1}}, {4, "0,5", {0, 1, 0, 1, -1}}, {3, "0,5", {0, 1, 0, -1, 1}},
                 // The range input's rule: reversed ends give no valid range, so nothing matches.
                 {5, "5,0", {0, -1, 0, -1, -1}}};
    for (const Case& c : cases) {
        // The value 1 lies inside "0,5" as well, yet the expected index for those rows is 0, since
        // the value line comes first.
        setLines({{1, "1", 2}, {c.kind, c.range, 6}});
        EXPECT_EQ(match(column.get(), std::nullopt, 5), c.expected) << c.kind << " " << c.range;
    }
    // A listed row at or beyond the column's end gets -1 from value and range lines.
    EXPECT_EQ(match(column.get(), std::vector<int32_t>{4, 7}, 5), (std::vector<int32_t>{-1, -1}));
    EXPECT_FALSE(scheme->matchMarkerBasedOnWhichRowsMaxNumber(nullptr, nullptr, 3));
    EXPECT_TRUE(match(column.get(), std::nullopt, 0).empty());
}

TEST_F(MarkerFixture, TextColumnAndEmptyPattern) {
    auto column = KRDataColumnString::createFromListForDocument({"5", "", "ab"}, &doc);
    setLines({{5, "0,10", 2}, {6, "a*", 3}, {6, "", 4}});
    // The text "5" is not matched by the numeric range and gets -1, "ab" fits "a*", and the empty
    // text fits the empty pattern. Rows 3 and 4 lie past the three texts and match as empty text,
    // hence the trailing 2, 2.
    EXPECT_EQ(match(column.get(), std::nullopt, 5), (std::vector<int32_t>{-1, 2, 1, 2, 2}));
    setLines({{6, "*", 2}});
    // Row 9 does not exist, but a pattern line treats it as empty text, which "*" accepts. Value
    // and range lines give -1 for such a row.
    EXPECT_EQ(match(column.get(), std::vector<int32_t>{0, 9}, 5), (std::vector<int32_t>{0, 0}));
}

TEST_F(MarkerFixture, FillAndBorderSets) {
    setLines({{1, "1", 3}, {1, "2", 3}});
    EXPECT_FALSE(scheme->containsFill());
    // Only the second line changes from style 3 to 2, so one filled marker is enough for the whole
    // scheme to report a fill.
    setLines({{1, "1", 3}, {1, "2", 2}});
    EXPECT_TRUE(scheme->containsFill());
    // The asterisks and the 60° disc are drawn without a fill colour, as the plus and cross are.
    setLines({{1, "1", 10}, {1, "2", 34}, {1, "3", 37}, {1, "4", 38}});
    EXPECT_FALSE(scheme->containsFill());
    setLines({{1, "1", 7}, {1, "2", 23}});
    EXPECT_FALSE(scheme->containsBorder());
    // Style 7 stays in place from the check before, so the border reported now comes from style 17
    // alone.
    setLines({{1, "1", 7}, {1, "2", 17}});
    EXPECT_TRUE(scheme->containsBorder());
    EXPECT_EQ(scheme->markerList(), (std::vector<int32_t>{7, 17}));
}

TEST_F(MarkerFixture, StoredSchemes) {
    setLines({{6, "x*", 9}, {4, "1,2", 12}});
    scheme->allLines()[0]->title().setStringValueRecordUndo("crosses", false);
    platform::PropertyList saved = scheme->propertyList(platform::PropertyList());
    auto copy = KRMarkerScheme::createFor(&doc, saved);
    // Comparing the two saved forms covers the title, kinds and patterns together, without reading
    // each input of the copy.
    EXPECT_EQ(copy->propertyList(platform::PropertyList()), saved);
    EXPECT_EQ(copy->markerList(), (std::vector<int32_t>{9, 12}));
    // A stored empty array must stay empty and not gain the default line that a newly created
    // scheme has.
    auto empty = KRMarkerScheme::createFor(&doc, platform::PropertyList::dictionary({{"Markers", platform::PropertyList::array()}}));
    EXPECT_EQ(empty->numberOfLines(), 0);
    EXPECT_FALSE(empty->containsFill());
    auto column = KRDataColumnSpecified::createFromListForDocument({"1"}, &doc);
    // With no lines the result is still a full array of two entries, both -1, even though the
    // column has one row.
    auto result = empty->matchMarkerBasedOnWhichRowsMaxNumber(column.get(), nullptr, 2);
    EXPECT_EQ(result->constIntPointer()[0], -1);
    EXPECT_EQ(result->constIntPointer()[1], -1);
}

TEST_F(MarkerFixture, SuggestionReplacesLinesAndKeepsStyles) {
    setLines({{1, "1", 5}, {1, "2", 6}, {1, "3", 7}, {1, "4", 8}, {1, "5", 9}});
    // Clears whatever the setup recorded, so the single undo further down can only take back the
    // suggestion.
    doc.undo.removeAllActions();
    platform::PropertyList entries = platform::PropertyList::array();
    for (const char* text : {"0,1", "1,2", "2,3"})
        entries.push(platform::PropertyList::dictionary({{"String", platform::PropertyList::string(text)},
                                               {"Tag", platform::PropertyList::integer(3)},
                                               {"Title", platform::PropertyList::string(text)}}));
    scheme->applySuggestion(platform::PropertyList::dictionary({{"Title", platform::PropertyList::string("s")}, {"Entries", entries}}));
    ASSERT_EQ(scheme->numberOfLines(), 3);
    // Styles stay by position: the first three of the five lines keep 5, 6 and 7, while kind and
    // range come from the entries' Tag and String.
    EXPECT_EQ(scheme->markerList(), (std::vector<int32_t>{5, 6, 7}));
    EXPECT_EQ(scheme->allLines()[2]->range().currentString(), "2,3");
    EXPECT_EQ(scheme->allLines()[2]->kind(), 3);
    // One undo has to bring back the two dropped lines as well as the former kinds and values.
    doc.undo.undo();
    ASSERT_EQ(scheme->numberOfLines(), 5);
    EXPECT_EQ(scheme->allLines()[0]->kind(), 1);
    EXPECT_EQ(scheme->allLines()[4]->value().currentString(), "5");
}

TEST_F(MarkerFixture, SplittingPointsByLine) {
    auto column = KRDataColumnString::createFromListForDocument({"a", "b", "a", "c"}, &doc);
    setLines({{1, "1", 2}, {6, "a", 5}, {6, "", 7}});
    ArrayOf<_Point2D> pts(5);
    for (long i = 0; i < 5; ++i) pts.Pointer()[i] = _Point2D{double(i), double(10 * i)};
    MutableIntArray rows(5, 1, 1);
    // Entry i is the column row of point i. Points 0 and 1 refer to rows 0 and 2, both "a", while
    // points 2 and 3 refer to "b" and "c" and match no line.
    const int32_t numbers[] = {0, 2, 1, 3, 9};  // the last row lies past the column and is cut off
    for (long i = 0; i < 5; ++i) rows(i) = numbers[i];
    auto points = VQContainerPointCollection2D::createWithObject(PointCollection2D(pts, rows));
    auto scalars = VQDoubleArrayContainer::createArrayOfLength(5);
    for (int i = 0; i < 5; ++i) scalars->mutableDoublePointer()[i] = 100 + i;
    // The out-of-range row 9 must be dropped before matching, or the empty pattern could claim it
    // and produce a second group with marker 7.
    auto groups = scheme->splitPointsPointScalarVariableColumn(*points, scalars.get(), column.get());
    ASSERT_EQ(groups.size(), 1u);  // the value line is skipped on a text column; "" matches no text here
    EXPECT_EQ(groups[0].marker, 5);
    EXPECT_EQ(groups[0].points->numberOfPoints(), 2);
    // The second point kept is point 1, so its row number 2 and its scalar 101 show that points,
    // row numbers and scalars are filtered in step.
    EXPECT_EQ(groups[0].points->pointCollection().PointNumbers()(1), 2);
    EXPECT_EQ(groups[0].scalar->constDoublePointer()[1], 101);
    EXPECT_FALSE(groups[0].description);
}
