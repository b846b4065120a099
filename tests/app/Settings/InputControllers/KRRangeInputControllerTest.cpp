/*
 * Checks an input that turns a text such as "0,1" into a range, together with the button that
 * resets it to everything. Each text ends as a usable range, as an empty one that could not be
 * found, or, when it cannot be read, as the infinite range. The owner can supply its own text for
 * everything, and a lock or a read-only document stops changes. The alert is shared, so tests
 * clear it before expecting silence.
 */
#include "app/Settings/InputControllers/KRRangeInputController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shared/Inputs/VQNumberFormatter.h"
#include "tests/app/AppTestSupport.h"

namespace {
// The input starts out covering everything, with its field and button connected, so a test must
// enter a text before there is a crop to remove.
struct RangeInput : app_test::Fixture {
    RangeInput() {
        range = connect(KRRangeInputController::initWithEverything(), "Crop");
        field = std::make_shared<platform::TextField>();
        button = std::make_shared<platform::Button>();
        range->connectField(field);
        range->setExpandButton(button);
    }
    std::shared_ptr<KRRangeInputController> range;
    std::shared_ptr<platform::TextField> field;
    std::shared_ptr<platform::Button> button;
};
constexpr double kInf = INFINITY;
constexpr const char* kEmpty =
    "Since the first number (start of the range) is larger than the second number (the end of the range) the range "
    "is empty.";
}  // namespace

TEST_F(RangeInput, KindsOfRanges) {
    struct Case {
        std::string text;
        double lo, hi;
        bool empty, found;
        const char* alert;
    } cases[] = {
        {"0,1", 0, 1, false, true, nullptr},
        {"1,0", 0, 0, true, false, kEmpty},
        {"-\u221E,\u221E", -kInf, kInf, false, true, nullptr},
        {"2,\u221E", 2, kInf, false, true, nullptr},
        {"\u221E,2", 0, 0, true, false, nullptr},  // the start is not finite: no message
        {"nan,2", 0, 0, true, false, nullptr},
        {"1", -kInf, kInf, false, true, "Needs to have two components, separated by a comma (,)"},
        {"1,2,3", -kInf, kInf, false, true,
         "Needs to have two components, separated by a comma (,).\nIf you are typing in a date, use the format "
         "yyyy:MM:dd, yyyy:MM:dd:hh:mm or yyyy:MM:dd:hh:mm:ss, e.g. 2013:5:7, or 2013:5:7:11:17."},
    };
    for (const auto& c : cases) {
        KRFloatingAlert::removeAlert();
        field->enter(c.text);
        VQBoundingRange r = range->range();
        // Infinities compare equal to themselves, so == works here. An empty range reports 0 and 0
        // with couldBeFound false, so its bounds mean nothing; a text with the wrong number of
        // parts falls back to the infinite range with couldBeFound true.
        EXPECT_TRUE(r.minR == c.lo && r.maxR == c.hi && r.isEmpty == c.empty && r.couldBeFound == c.found) << c.text;
        if (c.alert)
            EXPECT_EQ(KRFloatingAlert::text(), c.alert) << c.text;
        else
            EXPECT_FALSE(KRFloatingAlert::isShown()) << c.text;
    }
}

TEST_F(RangeInput, EverythingHidesTheButtonAndAnEmptyTextIsRedWithoutMessage) {
    EXPECT_TRUE(range->allValues());
    // There is nothing to remove while the range covers everything, so the button hides; entering
    // "0,1" brings it back.
    EXPECT_TRUE(button->isHidden());
    EXPECT_TRUE(range->containsInfinity());
    field->enter("0,1");
    EXPECT_FALSE(button->isHidden());
    EXPECT_FALSE(range->containsInfinity());
    field->enter("0,\u221E");
    // One infinite end is enough.
    EXPECT_TRUE(range->containsInfinity());
    KRFloatingAlert::removeAlert();
    field->enter("");
    EXPECT_TRUE(range->fieldInvalid());
    EXPECT_FALSE(KRFloatingAlert::isShown());
    VQBoundingRange r = range->range();
    // An empty text is marked invalid but still gives the infinite range, so whatever uses it
    // shows all values.
    EXPECT_TRUE(std::isinf(r.minR) && r.couldBeFound);
}

TEST_F(RangeInput, RemoveCropIsOneUndoStep) {
    field->enter("3,4");
    button->click();
    EXPECT_EQ(range->currentString(), KRRangeInputController::kEverything);
    EXPECT_EQ(doc.undo.undoActionName(), "Remove Crop");
    // One step for typing "3,4" and one for the button; undoing once therefore brings back "3,4"
    // in the input and in the field.
    EXPECT_EQ(doc.undo.undoCount(), 2u);
    doc.undo.undo();
    EXPECT_EQ(range->currentString(), "3,4");
    EXPECT_EQ(field->stringValue(), "3,4");
    // The owner's own text for everything.
    owner->extraAnswers.insert(KROwnerQuestion::DefaultStringForRange);
    // The owner's text is used only because the owner also answers the question inserted above.
    owner->defaultRange = "minV,maxV";
    button->click();
    EXPECT_EQ(range->currentString(), "minV,maxV");
    // The text holds names and no infinities, yet it counts as everything because it is the
    // owner's default.
    EXPECT_TRUE(range->allValues());
    doc.readOnly = true;
    field->enter("1,2");
    // Both ways of changing the text, typing and resetting, must leave it alone in a read-only
    // document.
    range->setEverything(nullptr);
    EXPECT_EQ(range->currentString(), "minV,maxV");
}

TEST_F(RangeInput, ALockedOwnerRefusesRemoveCrop) {
    field->enter("3,4");
    owner->locked = true;
    button->click();
    EXPECT_EQ(range->currentString(), "3,4");
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    // Only the typing is on the undo stack; a refused reset must not leave a step behind.
    EXPECT_EQ(doc.undo.undoCount(), 1u);
}

TEST_F(RangeInput, DateRanges) {
    auto day = doc.addNumber("start", 1e9);
    // It is the kind, not the value, that makes "start,5" a date range.
    day->kind = app_test::TestParameter::Kind::Date;
    struct Case {
        const char* text;
        bool dates;
    } cases[] = {
        {"2013:5:7,2013:6:1", true},
        {"2013:5:7,5", false},  // both parts must be dates without names
        {"start,5", true},      // a date variable suffices
        {"0,1", false},
        {"2013:5:7", false},
    };
    for (const auto& c : cases) {
        range->setRangeStringRecordUndo(c.text, false);
        EXPECT_EQ(range->rangeIsDates(), c.dates) << c.text;
    }
}

TEST_F(RangeInput, NamesAllowedAndUndefined) {
    // One defined name is needed so that the message has a constant to list beside the undefined
    // b.
    doc.addNumber("a", 1);
    field->enter("a,b");
    EXPECT_EQ(KRFloatingAlert::text(),
              "Undefined constant: b\nCan use any of the constants\na\nand this variable can be added as a constant.");
    VQBoundingRange r = range->range();
    EXPECT_TRUE(std::isinf(r.minR) && std::isinf(r.maxR));
    range->allowParameter("minV");
    range->allowParameter("maxV");
    field->enter("minV,maxV");
    EXPECT_FALSE(range->fieldInvalid());
    r = range->range();
    // Allowed names without values make the text valid but leave the ends infinite; the
    // overwriting parameters then supply 2 and 3 for a single evaluation.
    EXPECT_TRUE(std::isinf(r.minR));
    r = range->rangeOverwriteParameters({{"minV", 2}, {"maxV", 3}});
    EXPECT_TRUE(r.minR == 2 && r.maxR == 3);
}

TEST_F(RangeInput, ComponentTexts) {
    doc.addNumber("low", 2);
    range->setRangeStringRecordUndo("low,5", false);
    // The result is dropped; the call is there so that the component texts are read after an
    // evaluation.
    range->range();
    EXPECT_EQ(range->firstComponent(), "low");
    EXPECT_EQ(range->secondComponent(), "5");
    range->setRangeStringRecordUndo("1/3,2/3", false);
    // The component is returned as typed, not as 0.333.
    EXPECT_EQ(range->firstComponent(), "1/3");
    range->setRangeStringRecordUndo("low,5,6", false);
    range->range();
    // With three parts there is no first component to return, so the formatted lower end of the
    // infinite range takes its place.
    EXPECT_EQ(range->firstComponent(), VQNumberFormatter::convert(-kInf));
}
