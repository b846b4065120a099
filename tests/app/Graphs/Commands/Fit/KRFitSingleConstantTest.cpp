// A constant row of a fit: its defaults and stored form (older rows
// included), its slider range and result text, and the row without a range
// in the multidimensional fit command.
#include "app/Graphs/Commands/Fit/KRFitSingleConstant.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/UI/TextField.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"

namespace {

// A command of the multidimensional fit's type, whose rows have no range.
class NDFitStandIn : public KRDrawingCommand {
public:
    // The row under test goes by this type string, so overriding it is enough to get a row without
    // a range.
    std::string type() const override { return "ND Fit"; }
};

// Each test gets its own command. The rows are handed its raw pointer, so the fixture's shared_ptr
// keeps it alive through the test body.
struct KRFitSingleConstantTest : fit_test::FitFixture {
    std::shared_ptr<KRFitCommand> command = add(0, 0, KRFitCommand::kArbitrary);
};

TEST_F(KRFitSingleConstantTest, ANewRowAndItsStoredForm) {
    auto row = KRFitSingleConstant::createWithNameForCommand("k", command.get());
    EXPECT_EQ(row->number(), 1);
    EXPECT_TRUE(row->optimized());
    ASSERT_TRUE(row->validRange());
    EXPECT_EQ(row->validRange()->currentString(), "-\u221E,\u221E");
    EXPECT_EQ(row->rangeForOptimization().minR, -HUGE_VAL);
    const platform::PropertyList list = row->propertyList(platform::PropertyList());
    EXPECT_EQ(list.get("Name")->asString(), "k");
    // The number is stored as text, while Optimize below is a boolean.
    EXPECT_EQ(list.get("Number")->asString(), "1");
    EXPECT_TRUE(list.get("Optimize")->asBool());
    EXPECT_TRUE(list.get("Range"));

    // Declared before the row that is given its address, so it is destroyed after that row.
    NDFitStandIn nd;
    auto plain = KRFitSingleConstant::createCommandLineWithNameForCommand("c", &nd);
    EXPECT_FALSE(plain->validRange());
    EXPECT_FALSE(plain->propertyList(platform::PropertyList()).get("Range"));
    // Asking for a range that the row does not have returns one marked as not found and also
    // reports the message checked next.
    EXPECT_FALSE(plain->rangeForOptimization().couldBeFound);
    EXPECT_TRUE(app_test::received("rangeForOptimization should not be called"));
}

TEST_F(KRFitSingleConstantTest, OlderRowsKeptTheirValueElsewhere) {
    struct Case {
        const char* numberType;
        // Both values are present in each stored row and Number Type picks one: 2 reads the
        // slider's 4, 1 reads the field's 9.
        double expected;
    } cases[] = {{"2", 4}, {"1", 9}};
    for (const Case& c : cases) {
        auto row = KRFitSingleConstant::createWithNameForCommand("k", command.get());
        platform::PropertyList old = platform::PropertyList::dictionary();
        platform::PropertyList slider = platform::PropertyList::dictionary();
        slider.set("Value", platform::PropertyList::string("4"));
        old.set("Slider", slider);
        old.set("Number Type", platform::PropertyList::integer(std::atoi(c.numberType)));
        old.set("Field", platform::PropertyList::string("9"));
        // A new row starts optimized, so false here shows that the flag was really read.
        old.set("Optimize", platform::PropertyList::boolean(false));
        row->setFromPropertyList(old);
        EXPECT_EQ(row->number(), c.expected) << c.numberType;
        EXPECT_FALSE(row->optimized());
    }
    auto row = KRFitSingleConstant::createWithNameForCommand("k", command.get());
    row->setFromPropertyList(platform::PropertyList::string("7"));
    EXPECT_EQ(row->number(), 1) << "a row that is not a dictionary is ignored";
}

TEST_F(KRFitSingleConstantTest, SliderRangeAroundTheValueAndItsRounding) {
    auto row = KRFitSingleConstant::createWithNameForCommand("k", command.get());
    struct Case {
        const char* value;
        // The range reaches twice the value's size to either side: 2 gives 2 - 4 = -2 to 2 + 4 =
        // 6, and -2 gives -6 to 2. That would have no width at 0, and 1/0 and q give no usable
        // number, so all three get -3 to 3.
        double lo, hi;
    } cases[] = {{"2", -2, 6}, {"-2", -6, 2}, {"0", -3, 3}, {"1/0", -3, 3}, {"q", -3, 3}};
    for (const Case& c : cases) {
        row->setInitialGuessRecordUndo(c.value, false);
        const VQBoundingRange r = row->rangeOfSliderFor(row->numberField());
        EXPECT_EQ(r.minR, c.lo) << c.value;
        EXPECT_EQ(r.maxR, c.hi) << c.value;
    }
    // Over a range 10 wide the proposed value is rounded to two decimals.
    EXPECT_EQ(row->valueForSliderForRangeProposedValue(row->numberField(), VQBoundingRangeCreate(0, 10), 1.23456), 1.23);
}

TEST_F(KRFitSingleConstantTest, TheResultTextIsKeptForTheRowView) {
    auto row = KRFitSingleConstant::createWithNameForCommand("k", command.get());
    row->setOptimizedResultString("2.5");
    // The view is asked for only after the text was set, so the field has to pick up the text kept
    // by the row.
    row->containingView();
    EXPECT_EQ(row->optimizedResult()->stringValue(), "2.5");
    EXPECT_EQ(row->titleField()->stringValue(), "k:");
    // Both the field and the kept text must be emptied, or the old 2.5 would stay in one of them.
    row->setOptimizedResultFromCurrentValue();
    EXPECT_EQ(row->optimizedResult()->stringValue(), "");
    EXPECT_EQ(row->optimizedResultString(), "");
    EXPECT_EQ(KRFitSingleConstant::resultFormatter().convertNumber(2.0 / 3), "0.66666667");
}

}  // namespace
