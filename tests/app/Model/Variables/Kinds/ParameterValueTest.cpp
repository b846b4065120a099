// The typed value: a constant expression kept as typed, its number, its
// validity and its reasons, the setters, the pop-up slider range, undo of an
// edit, and the saved form.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "tests/app/Model/Variables/Kinds/VariableTestSupport.h"

using namespace variables_test;

namespace {
struct ParameterValueTest : VariableFixture {
    // Adds the parameter under its name first and sets the text afterwards. The tests look it up
    // right away, without rebuilding the name table themselves.
    std::shared_ptr<KRParameterValue> value(const std::string& name, const std::string& text) {
        auto v = doc.add(KRParameterValue::createValueFor(&doc), name);
        v->setValue(text);
        return v;
    }
};
}  // namespace

TEST_F(ParameterValueTest, AConstantExpressionIsKeptAsTypedAndEvaluated) {
    auto v = value("x", "2*pi");
    EXPECT_EQ(v->valueContent(), "2*pi");
    EXPECT_DOUBLE_EQ(v->valueOfVariable(), 2 * std::numbers::pi);
    // The saved value is the expression as typed, not its result, so "2*pi" survives saving
    // without being rounded.
    EXPECT_EQ(v->propertyList(platform::PropertyList()).get("Value")->asString(), "2*pi");
    EXPECT_DOUBLE_EQ(*doc.valueForParameter("x"), 2 * std::numbers::pi);
    EXPECT_FALSE(v->isDate());
    // Whether the parameter is a date follows from its text alone, so the same object changes from
    // number to date when the text does.
    v->setValue("2024:03:01");
    EXPECT_TRUE(v->isDate());
    EXPECT_TRUE(v->isValid());
}

TEST_F(ParameterValueTest, AnotherVariableInTheTextMakesItInvalid) {
    // This parameter exists and is valid, so "x+1" below fails not because x is missing but
    // because a typed value may use constants only, never other parameters.
    value("x", "1");
    auto y = value("y", "3");
    y->containingView();
    y->valueField()->enter("x+1");
    EXPECT_FALSE(y->isValid());
    EXPECT_EQ(y->whyIsThisInvalid(), std::optional<std::string>("Could not evaluate the value expression, unknown constant"));
    // Invalid parameters are not in the lookups.
    EXPECT_FALSE(doc.valueForParameter("y").has_value());
    EXPECT_FALSE(doc.valueParameterIsValid("y"));

    // Unfinished syntax is reported differently from an unknown name: the reason is the parser's
    // own message, and the alert shows that same text.
    y->valueField()->enter("2*(");
    ASSERT_TRUE(y->errorWhenParsingExpression().has_value());
    EXPECT_EQ(y->whyIsThisInvalid(), y->errorWhenParsingExpression());
    EXPECT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::text(), *y->errorWhenParsingExpression());
}

TEST_F(ParameterValueTest, NumbersBecomeFifteenDigitTexts) {
    auto v = value("x", "1");
    // Fifteen digits hide the binary error of a double, so 0.1 reads "0.1" without trailing noise,
    // while 1/3 is cut to fifteen threes.
    v->setNumber(0.1);
    EXPECT_EQ(v->valueContent(), "0.1");
    v->setNumber(1.0 / 3);
    EXPECT_EQ(v->valueContent(), "0.333333333333333");
    v->setDoubleValue(2.5);
    EXPECT_EQ(v->valueContent(), "2.5");
    EXPECT_EQ(v->valueOfVariable(), 2.5);
}

TEST_F(ParameterValueTest, PopUpSliderRange) {
    struct Case {
        const char* text;
        // The range is centred on the value and reaches twice its size to both sides: -2 gives -2
        // - 4 = -6 and -2 + 4 = 2. For 0 that would have no width, and infinity or unreadable text
        // gives no usable centre, so these fall back to -1 to 1.
        double lo, hi;
    } cases[] = {{"0", -1, 1}, {"-2", -6, 2}, {"2", -2, 6}, {"Inf", -1, 1}, {"nothing", -1, 1}};
    auto v = value("x", "0");
    for (const Case& c : cases) {
        v->setValue(c.text);
        VQBoundingRange r = v->floatingSliderRange();
        EXPECT_EQ(r.minR, c.lo) << c.text;
        EXPECT_EQ(r.maxR, c.hi) << c.text;
    }
}

TEST_F(ParameterValueTest, ADragOfThePopUpSliderIsOneUndoStep) {
    auto v = value("x", "1");
    KRSliderPopUp popUp;
    popUp.setDelegate(v.get());
    // The stream encloses only the first movement, which is flagged as the first and records the
    // undo step. The later one passes false and adds none, so a single undo leads from 2.25 back
    // past 1.5 to "1".
    doc.startingAnUndoStream();
    v->sliderNewValueFirstTime(popUp, 1.5, true);
    doc.endingAnUndoStream();
    v->sliderNewValueFirstTime(popUp, 2.25, false);
    v->endedSliderChange();
    EXPECT_EQ(v->valueContent(), "2.25");
    doc.undo.undo();
    EXPECT_EQ(v->valueContent(), "1");
    EXPECT_EQ(v->valueOfVariable(), 1);
}

TEST_F(ParameterValueTest, EditUndoAndRedo) {
    auto v = value("x", "1");
    v->containingView();
    auto reader = readerOf(*v);
    v->valueField()->enter("5");
    EXPECT_EQ(reader->changes, 1);
    EXPECT_EQ(doc.undo.undoActionName(), "Value Change");
    EXPECT_FALSE(doc.valueNotices.empty());
    doc.undo.undo();
    EXPECT_EQ(v->valueOfVariable(), 1);
    EXPECT_EQ(v->valueField()->stringValue(), "1");
    doc.undo.redo();
    EXPECT_EQ(v->valueOfVariable(), 5);

    // A locked parameter refuses typed text, and the field is put back to "5" so that it does not
    // show a value that was never taken.
    v->setLocked(true);
    v->valueField()->enter("7");
    EXPECT_EQ(v->valueOfVariable(), 5);
    EXPECT_EQ(v->valueField()->stringValue(), "5");
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
}

TEST_F(ParameterValueTest, ReadingTakesTheNumberFromTheText) {
    auto v = value("x", "3");
    platform::PropertyList saved = v->propertyList(platform::PropertyList());
    EXPECT_EQ(saved.get("Exact Value")->asReal(), 3);
    // Makes the two saved forms of the value disagree. Reading must follow the text "3" and ignore
    // the 42, so the number always matches the expression the user sees.
    saved.set("Exact Value", platform::PropertyList::real(42));
    auto copy = KRVariableRegistry::controllerForPropertyList(&doc, saved);
    auto* read = dynamic_cast<KRParameterValue*>(copy.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->valueOfVariable(), 3);
    EXPECT_EQ(read->name(), "x");
    copy->setDocument(nullptr);
}

TEST_F(ParameterValueTest, AttachingAgainKeepsTheText) {
    auto v = value("x", "7");
    // Detaching and attaching again must not put the starting text back over one that was already
    // set.
    v->setDocument(nullptr);
    v->setDocument(&doc);
    EXPECT_EQ(v->valueContent(), "7");
}
