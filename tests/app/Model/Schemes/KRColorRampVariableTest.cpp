/*
 * Drives a colour ramp variable through its lines and reads the outcome back as colours, a stored
 * property list, a table for a column's rows and a choice in a picker's menu. The fixture holds
 * one document and one ramp made for it. A test first writes ranges and colours with setLines,
 * then asks for the colour of a value, so each edit must have reached the ramp by the next
 * question. Several tests edit the lines again midway and rely on the ramp following.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "tests/app/AppTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_color_ramp_variable_test_file {

namespace {

const VQColor kRed = VQColor::rgb(1, 0, 0), kGreen = VQColor::rgb(0, 1, 0), kBlue = VQColor::rgb(0, 0, 1);

struct Document : app_test::TestDocument {
    // These are plain pointers that keep nothing alive; the test that fills the list must hold the
    // variables itself.
    std::vector<KRVariable*> variables;
    std::vector<KRVariableLink*> definedObjects() override { return {variables.begin(), variables.end()}; }
};

struct RampFixture : ::testing::Test {
    // The document has to stand before the ramp: the ramp is created with its address, and members
    // are destroyed in reverse order, so the document also outlives it.
    Document doc;
    KRColorRampVariable::Ptr ramp = KRColorRampVariable::createColorRampFor(&doc);

    // Lines are added until there are enough, but none are removed, so a shorter list leaves the
    // later lines as they were.
    void setLines(const std::vector<std::tuple<std::string, VQColor, VQColor>>& lines) {
        while (ramp->numberOfLines() < int64_t(lines.size())) ramp->addLineAfter(nullptr);
        // Fetched after the loop above, so that the lines just added are in the list.
        auto all = ramp->allLines();
        for (size_t i = 0; i < lines.size(); ++i) {
            all[i]->range().setRangeStringRecordUndo(std::get<0>(lines[i]), false);
            all[i]->setStartColorRecordUndo(std::get<1>(lines[i]), false);
            all[i]->setEndColorRecordUndo(std::get<2>(lines[i]), false);
        }
    }
    // A missing colour ends only this helper, not the calling test. Alpha is read but not
    // compared.
    void expectColor(double value, double r, double g, double b) {
        auto c = ramp->colorForValueLabel(value, std::nullopt);
        ASSERT_TRUE(c) << value;
        double x[4];
        c->getColorComponents(x[0], x[1], x[2], x[3]);
        EXPECT_NEAR(x[0], r, 1e-12) << value;
        EXPECT_NEAR(x[1], g, 1e-12) << value;
        EXPECT_NEAR(x[2], b, 1e-12) << value;
    }
    // Valid only while the ramp is built from intervals, since the cast result is used unchecked.
    bool tenRows() { return std::dynamic_pointer_cast<KRColorRampRGBIntervals>(ramp->colorRamp())->hasAlphaRows(); }
};

} // namespace

TEST_F(RampFixture, LinearIntervals) {
    setLines({{"0,1", kRed, kBlue}, {"1,2", kBlue, kGreen}});
    expectColor(0.5, 0.5, 0, 0.5);
    expectColor(1, 0, 0, 1);
    expectColor(3, 0, 1, 0);
    expectColor(-1, 1, 0, 0);
    EXPECT_FALSE(tenRows());
    // One translucent colour in one line is enough to bring in the alpha rows.
    ramp->allLines()[0]->setStartColorRecordUndo(VQColor::rgb(1, 0, 0, 0.5), false);
    EXPECT_TRUE(tenRows());
    ramp->allLines()[0]->setStartColorRecordUndo(kRed, false);
    // The line is opaque again, so the transparent default colour alone must now call for alpha.
    ramp->setDefaultColorRecordUndo(VQColor::rgb(0, 0, 0, 0), false);
    EXPECT_TRUE(tenRows());
    // A line whose range is empty is left out.
    ramp->allLines()[0]->range().setRangeStringRecordUndo("5,1", false);
    // Without the first line, the lowest value is the start of the 1..2 line.
    EXPECT_EQ(ramp->colorRamp()->minV(), 1);
}

TEST_F(RampFixture, LogarithmicIntervals) {
    setLines({{"1,100", kRed, kBlue}, {"0,10", kGreen, kGreen}});
    // Tag 2 is the logarithmic choice. The ramp's bounds are then natural logarithms: ln 1 = 0 and
    // ln 100, about 4.6.
    ramp->linOrLog().setTagRecordUndo(2, false);
    ASSERT_TRUE(ramp->colorRamp());
    EXPECT_TRUE(ramp->colorRamp()->logarithmic());
    EXPECT_EQ(ramp->colorRamp()->minV(), 0);
    EXPECT_NEAR(ramp->colorRamp()->maxV(), std::log(100.0), 1e-12);
    // ln 10 / ln 100 = 0.5, so 10 is the middle of red to blue, while callers still pass the plain
    // value.
    expectColor(10, 0.5, 0, 0.5);  // the 0..10 line is left out: it has no logarithm
    expectColor(0, 1, 0, 0);        // the colour below
}

TEST_F(RampFixture, EndSliderMovesTheBorder) {
    setLines({{"0,1", kRed, kBlue}, {"1,2", kBlue, kGreen}});
    auto first = ramp->allLines()[0];
    EXPECT_FALSE(first->sliderHidden());
    EXPECT_TRUE(ramp->allLines()[1]->sliderHidden());
    // The slider may run from this line's start to the next line's end, 0 to 2, since the border
    // can take room from either.
    VQBoundingRange r = first->rangeForPopUpSlider();
    EXPECT_TRUE(r.couldBeFound);
    EXPECT_EQ(r.minR, 0);
    EXPECT_EQ(r.maxR, 2);
    first->sliderNewValueFirstTime(0.7, true);
    // Both ranges change together, so no gap or overlap opens at the border.
    EXPECT_EQ(first->range().currentString(), "0,0.7");
    EXPECT_EQ(ramp->allLines()[1]->range().currentString(), "0.7,2");
    // Earlier messages are dropped, so the one found below must come from the last line's
    // question. That line has no neighbour to share a border with.
    app_test::clearMessages();
    EXPECT_FALSE(ramp->allLines()[1]->rangeForPopUpSlider().couldBeFound);
    EXPECT_TRUE(app_test::received("In the last entry"));
}

TEST_F(RampFixture, RepresentativeColoursAndStoredForm) {
    setLines({{"0,4", kRed, kBlue}});
    auto two = ramp->representativeColors(2);
    ASSERT_EQ(two.size(), 2u);
    // The last representative colour is the end of the ramp, expressed in calibrated RGB.
    EXPECT_EQ(two[1], VQColor::calibratedRGB(0, 0, 1, 1));
    EXPECT_EQ(ramp->representativeColors(5).size(), 5u);
    ramp->setName("heat");
    platform::PropertyList saved = ramp->propertyList(platform::PropertyList());
    auto copy = KRColorRampVariable::createFor(&doc, saved);
    EXPECT_EQ(copy->propertyList(platform::PropertyList()), saved);
    // Without an "Intervals" key the ramp keeps its one starting line, whereas an empty array
    // under that key, as below, leaves it with none.
    auto kept = KRColorRampVariable::createFor(&doc, platform::PropertyList::dictionary({{"Name", platform::PropertyList::string("k")}}));
    EXPECT_EQ(kept->numberOfLines(), 1);
    auto empty = KRColorRampVariable::createFor(
        &doc, platform::PropertyList::dictionary({{"Intervals", platform::PropertyList::array()},
                                        {"Default", kGreen.propertyList()}}));
    EXPECT_EQ(empty->numberOfLines(), 0);
    // With no lines there is nothing to blend, so the value 3 gets the default green.
    auto c = empty->colorForValueLabel(3.0, std::nullopt);
    ASSERT_TRUE(c);
    double x[4];
    c->getColorComponents(x[0], x[1], x[2], x[3]);
    EXPECT_EQ(x[1], 1);
}

TEST_F(RampFixture, ColouringRowsOfAColumn) {
    setLines({{"0,1", kRed, kBlue}});
    // The blank middle entry makes a row that is not included and so must get no colour.
    auto column = KRDataColumnSpecified::createFromListForDocument({"0", "", "1"}, &doc);
    auto coloring = ramp->coloringBasedOnMaxNumber(column.get(), 3);
    ASSERT_TRUE(coloring);
    EXPECT_TRUE(coloring->colorForIndex(0));
    EXPECT_FALSE(coloring->colorForIndex(1));  // not included
    auto rows = VQIntArrayContainer::createArrayOfLength(2);
    rows->mutableIntPointer()[0] = 2;
    // Row 7 is beyond the column's three entries, and the call must still return a table.
    rows->mutableIntPointer()[1] = 7;
    auto table = ramp->colorsForColumnWhichRows(column.get(), rows.get());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->m(), 3);
    // Each requested row takes three floats, so index 2 is the blue of the first one, row 2.
    EXPECT_FLOAT_EQ(table->constFloatPointer()[2], 1);  // value 1: blue
}

TEST_F(RampFixture, PickerOffersTheDocumentRamps) {
    ramp->setName("heat");
    setLines({{"0,1", kRed, kBlue}});
    // The picker can offer only what its document lists, and the name set above is the title
    // looked up in the menu.
    doc.variables = {ramp.get()};
    struct Delegate : KRColorSchemePickerDelegate {
        KRDocumentLink* doc = nullptr;
        std::vector<VQColor> picked;
        int64_t howManyColorsToPick(KRColorSchemePicker&) override { return 6; }
        void pickedColorSchemeFromPicker(const std::vector<VQColor>& c, KRColorSchemePicker&) override { picked = c; }
        KRDocumentLink* pickerDocument() override { return doc; }
    } delegate;
    delegate.doc = &doc;
    auto picker = KRColorSchemePicker::pickerWithDelegate(&delegate);
    auto button = std::make_shared<platform::PopUpButton>();
    button->addItemWithTitle("Presets");
    picker->setPresets(button);
    button->menu()->open();
    int at = button->menu()->indexOfItemWithTitle("heat");
    // A negative index means the title is missing; stopping here keeps it from being used to fetch
    // an item.
    ASSERT_GE(at, 0);
    button->menu()->itemAtIndex(at)->choose();
    // The ramp is sampled at as many colours as the delegate asked for, and the last of the six is
    // the ramp's blue end.
    ASSERT_EQ(delegate.picked.size(), 6u);
    EXPECT_EQ(delegate.picked.back(), VQColor::calibratedRGB(0, 0, 1, 1));
}

}  // namespace kr_color_ramp_variable_test_file
