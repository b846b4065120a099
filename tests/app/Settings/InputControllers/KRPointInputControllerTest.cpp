/*
 * Checks an input that turns a text such as "1,2" into a point. Text comes in through a connected
 * field or a direct setter, is evaluated with document variables, handed values and bound inputs,
 * and goes out as a point, or as null together with an alert. The alert is shared by the whole
 * program, so it must be cleared before each text that is expected to show none.
 */
#include "app/Settings/InputControllers/KRPointInputController.h"

#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "tests/app/AppTestSupport.h"

namespace {
// The field is connected after the input has its owner and document, so text entered in it takes
// the same path as a user's typing.
struct PointInput : app_test::Fixture {
    PointInput() {
        point = connect(std::make_shared<KRPointInputController>("0,0"), "Offset");
        field = std::make_shared<platform::TextField>();
        point->connectField(field);
    }
    std::shared_ptr<KRPointInputController> point;
    std::shared_ptr<platform::TextField> field;
};
constexpr const char* kTwo = "Needs to have two components, separated by a comma (,)";
}  // namespace

TEST_F(PointInput, TextsPointsAndMessages) {
    struct Case {
        const char* text;
        bool valid;
        double x, y;
        const char* alert;
    } cases[] = {
        {"1,2", true, 1, 2, nullptr},
        {"1,2,3", false, 0, 0, kTwo},
        {"1", false, 0, 0, kTwo},
        {"", false, 0, 0, kTwo},
        {"q,1", false, 0, 0, "Undefined constant: q\nCan add this variable as a constant."},
    };
    for (const auto& c : cases) {
        // Without this, the alert of the previous case would still be showing and a valid text
        // would seem to fail.
        KRFloatingAlert::removeAlert();
        field->enter(c.text);
        auto p = point->point();
        EXPECT_EQ(p != nullptr, c.valid) << c.text;
        if (p) {
            EXPECT_TRUE(p->x() == c.x && p->y() == c.y) << c.text;
        }
        EXPECT_EQ(point->fieldInvalid(), !c.valid) << c.text;
        if (c.alert)
            EXPECT_EQ(KRFloatingAlert::text(), c.alert) << c.text;
        else
            EXPECT_FALSE(KRFloatingAlert::isShown()) << c.text;
    }
    field->enter("q(1),2");
    EXPECT_NE(KRFloatingAlert::text().find("\nDefined functions are:\n"), std::string::npos);
}

TEST_F(PointInput, DocumentVariablesWinOverHandedValues) {
    point->setParameters({{"point", 0.5}});
    point->setPointStringRecordUndo("point,point", false);
    auto p = point->point();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x(), 0.5);
    // Both sources now define "point"; the document's 4 replaces the handed 0.5 at the next
    // evaluation.
    doc.addNumber("point", 4);
    p = point->point();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->y(), 4);
}

TEST_F(PointInput, AllowedNamesAreValidAndNotBound) {
    point->allowParameter("size");
    auto size = doc.addNumber("other", 1);
    point->setPointStringRecordUndo("size,2", false);
    EXPECT_FALSE(point->fieldInvalid());
    // The allowed name has been given no value, yet the text is valid and x comes out as 1.
    EXPECT_EQ(point->point()->x(), 1);
    EXPECT_FALSE(point->usesAParameter());
    // A name in the text is enough to make this null, even though no input is bound to that name.
    EXPECT_FALSE(point->pointWithoutParameters());
    point->setPointStringRecordUndo("3,4", false);
    ASSERT_TRUE(point->pointWithoutParameters());
    EXPECT_EQ(point->pointWithoutParameters()->y(), 4);
}

TEST_F(PointInput, BoundsOfThePoint) {
    point->setPointStringRecordUndo("5,1", false);
    // The smaller component is the lower bound whatever the order: "5,1" gives 1 and 5.
    EXPECT_EQ(point->minR(), 1);
    EXPECT_EQ(point->maxR(), 5);
    EXPECT_FALSE(point->allValues());
    point->setPointStringRecordUndo("-\u221E,\u221E", false);
    EXPECT_TRUE(point->allValues());
    point->setPointStringRecordUndo("\u221E,-\u221E", false);
    EXPECT_TRUE(point->allValues());
    point->setPointStringRecordUndo("nothing", false);
    // A text that cannot be read as a point counts as unbounded.
    EXPECT_TRUE(point->allValues());
}

TEST_F(PointInput, UndoRedoAndLongTexts) {
    field->enter("1,2");
    EXPECT_EQ(doc.undo.undoActionName(), "Point Change");
    doc.undo.undo();
    EXPECT_EQ(point->currentString(), "0,0");
    doc.undo.redo();
    EXPECT_EQ(point->currentString(), "1,2");
    // One character over the limit of 10000, so exactly one is cut off.
    field->enter(std::string(10001, '1'));
    EXPECT_EQ(point->currentString().size(), 10000u);
}

TEST_F(PointInput, ABoundInputWhoseNameIsUnusedIsNotPassedOn) {
    auto pen = connect(std::make_shared<KRNumberInputController>("3"), "Pen");
    point->setParameterUsingInput("pen", pen.get());
    point->setPointStringRecordUndo("x0,1", false);  // has a name, but not pen
    int before = owner->changes;
    pen->setNumberStringRecordUndo("4", false);
    // The one change is the pen input's own. Had the point passed it on, the count would have
    // risen by two.
    EXPECT_EQ(owner->changes, before + 1);
    point->setPointStringRecordUndo("pen,1", false);
    pen->setNumberStringRecordUndo("6", false);
    EXPECT_EQ(point->point()->x(), 6);
}
