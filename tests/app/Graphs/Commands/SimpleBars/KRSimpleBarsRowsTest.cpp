// The bar rows as callers outside the command use them: adding, removing
// (never the last row), filling from a column selection, the undo keys of a
// row's inputs, and the legend entries the rows stand for.
#include "tests/app/AppTestSupport.h"
#include "tests/app/Graphs/Commands/SimpleBars/KRSimpleBarsTestSupport.h"

#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"

using simplebars_test::SimpleBarsFixture;

namespace {

struct SimpleBarsRows : SimpleBarsFixture {};

TEST_F(SimpleBarsRows, TheOnlyRowIsKeptAndOthersGoWithUndo) {
    ASSERT_EQ(command->rows().size(), 1u);
    EXPECT_FALSE(command->removeBarNumber(0));
    EXPECT_TRUE(app_test::received(KRSimpleBarsCommand::kRemoveAllRefusal));
    EXPECT_EQ(command->rows().size(), 1u);
    EXPECT_FALSE(command->removeBarNumber(3));

    command->addNewBar();
    command->addBarAtLocation(0);
    ASSERT_EQ(command->rows().size(), 3u);
    // The index counts from 0 and the rows close up after a removal. Two of three rows are left,
    // so columnNumber answers for index 1 and gives null for 2 and for -1.
    EXPECT_TRUE(command->removeBarNumber(1));
    EXPECT_EQ(command->rows().size(), 2u);
    EXPECT_EQ(command->columnNumber(2), nullptr);
    EXPECT_EQ(command->columnNumber(-1), nullptr);
    EXPECT_EQ(command->columnNumber(1), &row(1).column());
}

// The streamed "add line n" reaches the rows through the entries interface.
TEST_F(SimpleBarsRows, StreamedLinesAreBarRows) {
    auto* entries = dynamic_cast<KRInsideEntriesCommand*>(command.get());
    ASSERT_TRUE(entries);
    entries->addInsideEntryAtLocation(0);
    ASSERT_EQ(entries->insideEntries().size(), 2u);
    // The cast converts the row's address to that of its KRInputController part, so that both
    // sides of the comparison are the same kind of pointer.
    EXPECT_EQ(entries->insideEntries()[0], static_cast<KRInputController*>(&row(0)));
}

TEST_F(SimpleBarsRows, ColumnSelectionFillsCategoriesAndRows) {
    const int64_t names = texts("names", {"a", "b"});
    const int64_t first = numbers("first", {"1", "2"});
    const int64_t second = numbers("second", {"3", "4"});
    const int64_t moreNames = texts("more", {"c", "d"});
    // Columns are taken in the order given: the first text column becomes the categories, the
    // second text column is left out, and the number columns go to the rows in turn. The column
    // "first" goes into the row the command starts with, so the result is two rows, not three.
    command->setColumnSelection({column(names), column(first), column(moreNames), column(second)});
    EXPECT_EQ(command->categories().selectedColumn(), column(names));
    ASSERT_EQ(command->rows().size(), 2u);
    EXPECT_EQ(row(0).column().selectedColumn(), column(first));
    EXPECT_EQ(row(1).column().selectedColumn(), column(second));
}

TEST_F(SimpleBarsRows, UndoKeysOfRowInputsAreFoundAgain) {
    command->addNewBar();
    const size_t count = command->rows().size();
    struct Case {
        std::string key;
        KRDependencyBase* target;
    };
    // "Line-" counts from 0 while "Column-" and "Legend-" count from 1, so "Line-1", "Column-2"
    // and "Legend-2" belong to the same row. With two rows, "Line-2" and "Column-3" are one past
    // the end and "Column-0" is one before the start.
    const std::vector<Case> cases = {
        {"Line-0", &row(0)},          {"Line-1", &row(1)},          {"Line-" + std::to_string(count), nullptr},
        {"Column-1", &row(0).column()}, {"Column-2", &row(1).column()}, {"Column-0", nullptr},
        {"Column-3", nullptr},        {"Legend-2", &row(1).legend()}, {"Legend-x", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A key and its input have to lead to each other: a key that finds an input must also be
        // the key given back for that input.
        EXPECT_EQ(command->targetForKey(c.key), c.target);
        if (c.target) {
            EXPECT_EQ(command->findKeyFor(*c.target), c.key);
        }
    }
}

TEST_F(SimpleBarsRows, UndoOfARowsColumnChangeRestoresIt) {
    bars({{"1", "2"}});
    const int64_t other = numbers("other", {"5", "6"});
    KRColumnLink* before = row(0).column().selectedColumn();
    ASSERT_NE(before, nullptr);
    // The change has to be recorded, hence the true passed to the setter, and to lie between these
    // two calls, so that the single undo() below takes it back.
    doc.startingAnUndoStream();
    row(0).column().setSelectionRecordUndo(other, true);
    doc.endingAnUndoStream();
    ASSERT_EQ(row(0).column().selectedColumn(), column(other));
    doc.undo.undo();
    EXPECT_EQ(row(0).column().selectedColumn(), before);
}

TEST_F(SimpleBarsRows, LegendListsNamedRowsInTheOrderTheSeriesAppear) {
    bars({{"1"}, {"2"}, {"3"}});
    row(1).legend().setStringValueRecordUndo("", false);
    // Asks for the legend anew on each call, since the order depends on the bar type, which
    // changes between the calls.
    auto names = [&] {
        std::vector<std::string> out;
        const auto listed = command->legendControllers();
        for (const auto& item : *listed) out.push_back(item->legendName());
        return out;
    };
    // Side by side along x: left to right.
    EXPECT_EQ(names(), (std::vector<std::string>{"c0", "c2"}));
    // Stacked up the y axis: the top series first.
    type(2);
    EXPECT_EQ(names(), (std::vector<std::string>{"c2", "c0"}));
    // The count takes in row 1 although the legend leaves it out, and locations count from 0 over
    // the rows. Location 2 is therefore "c2" in the third row, and 3 is past the end.
    EXPECT_EQ(command->howManyLegendEntriesFor("Fill Color"), 3);
    KRInputController* responsible = nullptr;
    EXPECT_EQ(command->nameForLegendTypeLocation("Fill Color", 2, &responsible), "c2");
    EXPECT_EQ(responsible, &row(2).legend());
    EXPECT_EQ(command->nameForLegendTypeLocation("Fill Color", 3, &responsible), "");
}

// A series whose column has no number has no bars, so the legend does not list it.
TEST_F(SimpleBarsRows, ASeriesLeftOutOfTheBarsIsLeftOutOfTheLegend) {
    bars({{"1", "2"}, {"nan", ""}, {"3", "4"}});
    auto names = [&] {
        std::vector<std::string> out;
        const auto listed = command->legendControllers();
        for (const auto& item : *listed) out.push_back(item->legendName());
        return out;
    };
    for (int32_t t : {1, 11}) {
        SCOPED_TRACE(t);
        type(t);
        std::vector<std::string> listed = names();
        // Sorted because the order of the entries can depend on the bar type, and this test is
        // about which series are listed.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, (std::vector<std::string>{"c0", "c2"}));
    }
}

TEST_F(SimpleBarsRows, RowSampleIsARoundedSquareCentredInTheRectangle) {
    bars({{"1"}});
    auto sample = row(0).drawLegendInto(VQRect{0, 0, 30, 10}, nullptr, 1, platform::PropertyList());
    ASSERT_TRUE(sample);
    ASSERT_GE(sample->count(), 1u);
    const VQRect box = sample->objectAtIndex(0)->boundingRectangle();
    // Centred across the rectangle and as high as it (the box holds the outline's width).
    EXPECT_NEAR(box.x + box.width / 2, 15, 1e-9);
    // The side of the square is the rectangle's height, 10. The tolerance of 1 leaves room for the
    // outline.
    EXPECT_NEAR(box.width, 10, 1);
    // A transparent fill leaves at most the outline.
    command->solidColor(1).setColorRecordUndo(VQColor::rgb(1, 0, 0, 0), false);
    auto clear = row(0).drawLegendInto(VQRect{0, 0, 30, 10}, nullptr, 1, platform::PropertyList());
    EXPECT_EQ(clear->count(), sample->count() - 1);
}

TEST_F(SimpleBarsRows, BetweenBarsSliderSnapsToFractionsOfTheWidth) {
    bars({{"1"}, {"2"}, {"3"}});
    KRNumberInputController& between = command->betweenBars();
    const VQBoundingRange range = command->rangeOfSliderFor(between);
    EXPECT_NEAR(range.minR, -0.9, 1e-12);
    EXPECT_NEAR(range.maxR, 0.32, 1e-12);
    // The fractions are of a width of 0.9: a third of it is 0.3, so 0.29 is pulled there, and -0.9
    // reads as the whole width negated. A value that is no such fraction, like 0.123, gets no
    // text.
    const double snapped = command->valueForSliderForRangeProposedValue(between, range, 0.29);
    EXPECT_NEAR(snapped, 0.3, 1e-12);
    EXPECT_EQ(command->formatValueForInput(snapped, between), "width/3");
    EXPECT_EQ(command->formatValueForInput(-0.9, between), "-width");
    EXPECT_EQ(command->formatValueForInput(0.123, between), std::nullopt);
    // Away from every fraction: to the nearest 0.005.
    EXPECT_NEAR(command->valueForSliderForRangeProposedValue(between, range, 0.1234), 0.125, 1e-12);
    // Stacked bars share the width among the gaps.
    type(2);
    const VQBoundingRange stacked = command->rangeOfSliderFor(between);
    EXPECT_NEAR(stacked.maxR, 0.44, 1e-12);
}

TEST_F(SimpleBarsRows, PositionOffsetTextsOnlyWithOneRow) {
    KRNumberInputController& offset = command->positionOffset();
    const VQBoundingRange range = command->rangeOfSliderFor(offset);
    // Half of the width of 0.9 is 0.45, which draws in the proposed 0.44.
    EXPECT_NEAR(command->valueForSliderForRangeProposedValue(offset, range, 0.44), 0.45, 1e-12);
    EXPECT_EQ(command->formatValueForInput(0.45, offset), "width/2");
    EXPECT_EQ(command->formatValueForInput(-0.45, offset), "-width/2");
    command->addNewBar();
    EXPECT_EQ(command->formatValueForInput(0.45, offset), std::nullopt);
}

TEST_F(SimpleBarsRows, PickedPalettesKeepEachColoursAlpha) {
    auto owned = KRColorSchemePicker::pickerWithDelegate(command.get());
    KRColorSchemePicker& picker = *owned;  // not the gradient's picker
    EXPECT_EQ(command->howManyColorsToPick(picker), 3);
    command->solidColor(2).setColorRecordUndo(VQColor::rgb(0, 0, 0, 0.5), false);
    const std::optional<VQColor> sixth = command->solidColor(6).color();
    // Five colours are picked, so colour 5 turns green and colour 6 must stay as it was. The
    // picked green is opaque, yet colour 2 keeps its own alpha of 0.5.
    std::vector<VQColor> colors(5, VQColor::rgb(0, 1, 0));
    command->pickedColorSchemeFromPicker(colors, picker);
    EXPECT_EQ(command->solidColor(2).color()->alpha(), 0.5);
    double r = 0, g = 0, b = 0, a = 0;
    command->solidColor(5).color()->getColorComponents(r, g, b, a);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(command->solidColor(6).color(), sixth);
    doc.undo.undo();
    command->solidColor(5).color()->getColorComponents(r, g, b, a);
    EXPECT_NE(g, 1);
}

TEST_F(SimpleBarsRows, HitTestNamesTheRowAndTheBar) {
    bars({{"1", "2", "3"}, {"2", "2", "2"}});
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setXLinearShiftScale(0, 100);
    info->setYLinearShiftScale(0, 10);
    info->setGraphRegion(VQRect{0, 0, 400, 40});
    info->setPrepareForScale(1);
    ASSERT_TRUE(draw(info));
    command->setLastInfo(info);
    // Category 2 (row 1) sits at x = 2; the first bar row's bar is left of it.
    const auto hit = command->performHitTest({190, 5});
    ASSERT_TRUE(hit);
    EXPECT_EQ(*hit->get("Simple Bars Row"), platform::PropertyList::integer(1));
    EXPECT_EQ(*hit->get("Simple Bars Column"), platform::PropertyList::integer(0));
    const auto second = command->performHitTest({210, 5});
    ASSERT_TRUE(second);
    EXPECT_EQ(*second->get("Simple Bars Column"), platform::PropertyList::integer(1));
    EXPECT_FALSE(command->performHitTest({150, 5}));
}

}  // namespace
