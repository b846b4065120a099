/*
 * Tests an input whose text is a list of expressions separated by commas, evaluated to several
 * numbers. The fixture connects one holding "8,2,4,2" and gives it a field; the tests type or set
 * a text and read it back through numbers() and asDoubleArray(). They also cover limits on the
 * number of entries, and names whose values come from parameters or from other inputs.
 */
#include "app/Settings/InputControllers/KRNumberListInputController.h"

#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "tests/app/AppTestSupport.h"

namespace {
struct ListInput : app_test::Fixture {
    ListInput() {
        list = connect(std::make_shared<KRNumberListInputController>("8,2,4,2"), "Dashes");
        field = std::make_shared<platform::TextField>();
        list->connectField(field);
    }
    std::shared_ptr<KRNumberListInputController> list;
    std::shared_ptr<platform::TextField> field;
};
}  // namespace

TEST_F(ListInput, NumbersAndArray) {
    EXPECT_EQ(list->numbers(), (std::vector<double>{8, 2, 4, 2}));
    auto array = list->asDoubleArray();
    ASSERT_EQ(array->length(), 4);
    EXPECT_EQ(array->valueAtIndex(2), 4);
    field->enter("7");
    EXPECT_EQ(list->numbers(), std::vector<double>{7});
    field->enter("0.5,1e3");
    EXPECT_EQ(list->numbers(), (std::vector<double>{0.5, 1000}));
    // Missing entries make the whole text invalid instead of yielding the one good number.
    // numbers() is then empty, while asDoubleArray() still returns an array, of length 0, so its
    // callers need no null check.
    field->enter("1,,");
    EXPECT_EQ(list->numbers(), std::nullopt);
    EXPECT_TRUE(list->fieldInvalid());
    EXPECT_EQ(list->asDoubleArray()->length(), 0);
}

TEST_F(ListInput, EntryCountMessages) {
    // Neighbouring limits are worded "2 or 3" and wider ones "2-4", hence the second pair of
    // limits below. Four entries exceed the first pair.
    list->setMinNumberMaxNumber(2, 3);
    field->enter("1,2,3,4");
    EXPECT_EQ(KRFloatingAlert::text(), "Need to have 2 or 3 entries");
    EXPECT_EQ(list->asDoubleArray()->length(), 0);
    EXPECT_FALSE(list->fieldInvalid());  // a count outside the range is not red
    list->setMinNumberMaxNumber(2, 4);
    field->enter("1");
    EXPECT_EQ(KRFloatingAlert::text(), "Need to have 2-4 entries");
    field->enter("1,2");
    EXPECT_FALSE(KRFloatingAlert::isShown());
    EXPECT_EQ(list->numbers(), (std::vector<double>{1, 2}));
    field->enter("1,w");
    EXPECT_EQ(KRFloatingAlert::text(), "Undefined constant: w\nCan add this variable as a constant.");
    EXPECT_EQ(doc.undo.undoActionName(), "List Change");
    // The text with the undefined name was stored and recorded like a valid one, so a single undo
    // leads back to "1,2".
    doc.undo.undo();
    EXPECT_EQ(list->currentString(), "1,2");
}

TEST_F(ListInput, ViewShownOnlyForAText) {
    auto extra = std::make_shared<platform::View>();
    field->enter("");
    // The text is already empty here, so the view must be hidden when it is set and not just at
    // the next edit.
    list->setViewIfNonEmpty(extra);
    EXPECT_TRUE(extra->isHidden());
    field->enter("1");
    EXPECT_FALSE(extra->isHidden());
}

TEST_F(ListInput, SetParametersMergesWithEarlierValues) {
    list->setParameters({{"a", 1}, {"b", 2}});
    list->setStringValueRecordUndo("a,b", false);
    // Gives b a new value and keeps a from the first call, so "a,b" becomes 1 and 5.
    list->setParameters({{"b", 5}});
    EXPECT_EQ(list->numbers(), (std::vector<double>{1, 5}));
    // The number input's setParameters replaces instead.
    auto number = connect(std::make_shared<KRNumberInputController>("a+b"), "N");
    number->setParameters({{"a", 1}, {"b", 2}});
    // Here a is gone after the second call, so "a+b" can no longer be evaluated.
    number->setParameters({{"b", 5}});
    EXPECT_EQ(number->number(), std::nullopt);
}

TEST_F(ListInput, ChangesOfNumberInputsPassOnlyWhenTheyMatter) {
    auto pen = connect(std::make_shared<KRNumberInputController>("3"), "Pen");
    list->setParameterUsingInput("pen", pen.get());
    list->setStringValueRecordUndo("1,2", false);
    int before = owner->changes;
    pen->setNumberStringRecordUndo("4", false);
    EXPECT_EQ(owner->changes, before + 1);  // from the pen only
    // Once the name is used, a change of the pen must drop the numbers worked out earlier: 5 gives
    // 5 and 2 * 5 = 10.
    list->setStringValueRecordUndo("pen,2*pen", false);
    pen->setNumberStringRecordUndo("5", false);
    EXPECT_EQ(list->numbers(), (std::vector<double>{5, 10}));
    EXPECT_EQ(list->propertyList({}), platform::PropertyList::string("pen,2*pen"));
    // Unlike the number input, which turns an integer into text, the list ignores it and keeps
    // what it has.
    list->setFromPropertyList(platform::PropertyList::integer(3));  // only texts are read
    EXPECT_EQ(list->currentString(), "pen,2*pen");
}
