// The slider: dragging with and without the integer option, typing values
// inside and outside the range, date steps, undo of a drag, the old saved
// form, and the export over every whole value.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "platform/RunLoop/RunLoop.h"
#include "tests/app/Model/Variables/Kinds/VariableTestSupport.h"

using namespace variables_test;

namespace {
struct ParameterSliderTest : VariableFixture {
    // Builds a slider ready for dragging. Range and integer option are set with undo off, so the
    // undo counts in the tests start at zero. The view is requested before the range is adjusted
    // and before a test touches slider() or valueField().
    std::shared_ptr<KRParameterSlider> slider(const std::string& range, bool integer) {
        auto s = doc.add(KRParameterSlider::createSliderFor(&doc), "s");
        s->setRangeStringRecordUndo(range, false);
        s->integerOption()->setSelectionRecordUndo(integer, false);
        s->setReturnValue();
        s->containingView();
        s->adjustSliderRange();
        return s;
    }
    // Moves the knob first and fires the action second, so that the handler finds the new position
    // when it runs.
    void drag(KRParameterSlider& s, double position) {
        s.slider()->setDoubleValue(position);
        s.slider()->sendAction();
    }
    // The saver is shared by all sliders, and the export test installs one that captures its own
    // local variables by reference. It is cleared here so that no later test can call it after
    // those locals are gone.
    ~ParameterSliderTest() override { KRParameterSlider::setGraphSaver(nullptr); }
};
}  // namespace

TEST_F(ParameterSliderTest, IntegerDragsSnapAndAnnounceOnlyNewWholeNumbers) {
    auto s = slider("0,10", true);
    auto reader = readerOf(*s);
    // Whole-number drags cut off the fraction and do not round: 3.7 gives 3. The knob itself is
    // moved back to 3, so position, text and value agree.
    drag(*s, 3.7);
    EXPECT_EQ(s->valueContent(), "3");
    EXPECT_EQ(s->slider()->doubleValue(), 3);
    EXPECT_EQ(s->valueOfVariable(), 3);
    EXPECT_EQ(reader->changes, 1);
    // 3.9 lands on 3 again. The knob snaps back, but as the value did not change the reader's
    // count stays at 1.
    drag(*s, 3.9);
    EXPECT_EQ(s->slider()->doubleValue(), 3);
    EXPECT_EQ(reader->changes, 1);
    EXPECT_TRUE(std::find(doc.log.begin(), doc.log.end(), "performUpdateColumnExpressions") != doc.log.end());
}

TEST_F(ParameterSliderTest, PlainDragsShowThreeDigitsAndUseTheShownNumber) {
    auto s = slider("0,1", false);
    // The value is taken from the shortened text, not from the knob: 0.3471234 is shown as
    // "0.347", and readers then get exactly 0.347.
    drag(*s, 0.3471234);
    EXPECT_EQ(s->valueContent(), "0.347");
    EXPECT_EQ(s->valueOfVariable(), 0.347);
    EXPECT_EQ(s->significantDigits(), 3);
    // Both ranges are 1 wide, yet the digits grow from 3 to 7: numbers near 1000 need four digits
    // before the point to keep the same three after it.
    s->setRangeStringRecordUndo("1000,1001", false);
    s->adjustSliderRange();
    EXPECT_EQ(s->significantDigits(), 7);
}

TEST_F(ParameterSliderTest, TypedValues) {
    auto s = slider("0,10", true);
    // The integer option does not rewrite typed text. "0.5" stays in the field and as the raw
    // value, while the value handed to readers is cut to the whole number 0.
    s->valueField()->enter("0.5");
    EXPECT_EQ(s->valueContent(), "0.5");
    EXPECT_EQ(s->rawValueOfVariable(), 0.5);
    EXPECT_EQ(s->valueOfVariable(), 0);
    // A typed number beyond the range is accepted, not clamped to 10; the user is merely told
    // through the alert.
    s->valueField()->enter("20");
    EXPECT_EQ(s->valueOfVariable(), 20);
    EXPECT_EQ(KRFloatingAlert::text(), KRParameterSlider::kOutsideRange);
    // Text that cannot be parsed makes the slider invalid and its value NaN, so the earlier 20
    // does not live on behind a broken expression.
    s->valueField()->enter("2*(");
    EXPECT_FALSE(s->isValid());
    EXPECT_EQ(s->whyIsThisInvalid(), std::optional<std::string>("Could not evaluate the expression in the slider field."));
    EXPECT_TRUE(std::isnan(s->valueOfVariable()));
}

TEST_F(ParameterSliderTest, DateRangesStepByTheHourForTenDays) {
    auto s = slider("2024:01:01,2024:01:11", false);
    EXPECT_TRUE(s->isDate());
    EXPECT_EQ(s->dateStep(), 3600);
    // The knob is put 5.4 hours, or 19440 seconds, past the start. The check asks that the result
    // lies a whole number of 3600-second steps from the minimum, so steps are counted from the
    // start of the range.
    drag(*s, s->minValue() + 3600 * 5.4);
    EXPECT_EQ(std::fmod(s->valueOfVariable() - s->minValue(), 3600.0), 0);
}

TEST_F(ParameterSliderTest, UndoOfADragRestoresTheValueFromBeforeInOneStep) {
    auto s = slider("0,10", true);
    // Setting the value in code records no undo step, which is why the count below is exactly 1
    // after the drags.
    s->setValue("2");
    drag(*s, 4.2);
    drag(*s, 6.2);
    drag(*s, 8.2);
    // The undo step is recorded from the run loop, so three drags in one pass are gathered into
    // one step. Without draining it here there would be nothing to undo yet.
    platform::RunLoop::main().drain();
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    EXPECT_EQ(doc.undo.undoActionName(), "Slider Change");
    doc.undo.undo();
    EXPECT_EQ(s->valueOfVariable(), 2);
    EXPECT_EQ(s->valueContent(), "2");
}

TEST_F(ParameterSliderTest, LockedSlidersDoNotMove) {
    auto s = slider("0,10", true);
    s->setValue("2");
    s->setLocked(true);
    // A refused drag must also put the knob back to 2; otherwise the control would show 7 while
    // the value stays 2.
    drag(*s, 7);
    EXPECT_EQ(s->valueOfVariable(), 2);
    EXPECT_EQ(s->slider()->doubleValue(), 2);
}

TEST_F(ParameterSliderTest, SavedFormsOldAndNew) {
    auto s = slider("0,5", true);
    s->setValue("4");
    auto copy = roundTrip(*s);
    auto& read = dynamic_cast<KRParameterSlider&>(*copy);
    EXPECT_EQ(read.valueOfRange(), "0,5");
    EXPECT_TRUE(read.restrictedToInteger());
    EXPECT_EQ(read.valueOfVariable(), 4);
    copy->setDocument(nullptr);

    // The range under its older key, with and without a type.
    platform::PropertyList old = platform::PropertyList::dictionary();
    old.set("Name", platform::PropertyList::string("o"));
    old.set("Range", platform::PropertyList::string("-3,3"));
    old.set("Value", platform::PropertyList::string("1"));
    // Without a "Type" the registry must recognise a slider from the remaining keys. The untyped
    // form also lacks "Exact Value", so there the value 1 can come only from the text under
    // "Value".
    for (bool typed : {true, false}) {
        platform::PropertyList d = old;
        if (typed) {
            d.set("Type", platform::PropertyList::string("Slider"));
            d.set("Exact Value", platform::PropertyList::real(1));
        }
        auto legacy = KRVariableRegistry::controllerForPropertyList(&doc, d);
        auto* l = dynamic_cast<KRParameterSlider*>(legacy.get());
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->valueOfRange(), "-3,3");
        EXPECT_EQ(l->valueOfVariable(), 1);
        EXPECT_EQ(l->valueContent(), "1");
        legacy->setDocument(nullptr);
    }
}

TEST_F(ParameterSliderTest, ExportOverEveryWholeValue) {
    auto s = slider("1,3", true);
    s->setValue("2");
    ASSERT_EQ(s->exportValueRange(), (std::pair<int64_t, int64_t>(1, 3)));
    std::vector<std::pair<std::string, double>> written;
    // The saver stores the slider's value at the moment of each call, which proves that the slider
    // really stands at the number in the file name while the figure is written.
    KRParameterSlider::setGraphSaver([&](KRGraphLink&, const std::string& path, const platform::PropertyList&) {
        written.push_back({path, s->valueOfVariable()});
    });
    DataDocumentDrawing graph;
    // The result counts files: one figure times the whole values 1, 2 and 3.
    EXPECT_EQ(s->saveAllFiguresIntoFolderSettings({{&graph, "A/B"}}, "/out", platform::PropertyList()), 3);
    ASSERT_EQ(written.size(), 3u);
    // The slash in the figure's name becomes a colon, so that "A/B" stays one file name and does
    // not point into a folder "A".
    EXPECT_EQ(written[0], (std::pair<std::string, double>("/out/A:B - 1", 1)));
    EXPECT_EQ(written[2], (std::pair<std::string, double>("/out/A:B - 3", 3)));
    // The export moves the slider through its range and must leave it at the value it had before.
    EXPECT_EQ(s->valueOfVariable(), 2);
    EXPECT_EQ(KRParameterSlider::exportFileName("", 7), "Untitled - 7");

    // Both ends count: 0 to 10000 holds 10001 values and is refused, while 0 to 9999 holds exactly
    // 10000 and is still allowed.
    s->setRangeStringRecordUndo("0,10000", false);
    EXPECT_FALSE(s->exportValueRange().has_value());
    s->setRangeStringRecordUndo("0,9999", false);
    EXPECT_TRUE(s->exportValueRange().has_value());
    // Without the integer option there are no whole values to step through, so the same range
    // offers no export.
    s->integerOption()->setSelectionRecordUndo(false, false);
    EXPECT_FALSE(s->exportValueRange().has_value());
}

TEST_F(ParameterSliderTest, AnimationSliderIsFoundByNameAndSetByName) {
    // This slider is held in the document's own animation member and is not added to the list, yet
    // the name table has to include it when it is rebuilt.
    doc.animation = KRParameterSlider::createSliderFor(&doc);
    doc.animation->setVariableName("t");
    doc.parameterListChanged();
    EXPECT_EQ(doc.table.parameterWithName("t"), doc.animation.get());
    EXPECT_EQ(doc.table.changeParameterWithValue("t", "0.25"), 1);
    EXPECT_EQ(doc.valueForParameter("t"), 0.25);
}
