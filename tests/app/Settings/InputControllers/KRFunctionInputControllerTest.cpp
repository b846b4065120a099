/*
 * Types formulas into a text field tied to a function setting and checks what becomes of them.
 * Text entered in the field is parsed by the setting, whose expression() is null when the formula
 * can't be used; the field's colour and the floating alert tell the user why. Names other than the
 * unknown are looked up in the document's variables and, if it answers such questions, with the
 * owner. Parsing and colour can lag behind the text until the setting is connected, asked or told
 * to update.
 */
#include "app/Settings/InputControllers/KRFunctionInputController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/AppTestSupport.h"

namespace {
struct FunctionInput : app_test::Fixture {
    FunctionInput() {
        function = connect(std::make_shared<KRFunctionInputController>("x"), "Function");
        field = std::make_shared<platform::TextField>();
        function->connectField(field);
    }
    // A missing expression or a result that is no number gives NAN, which equals nothing, so a
    // comparison with it fails instead of passing by chance.
    double at(double x) {
        auto e = function->expression();
        if (!e) return NAN;
        VQExprValue v = e->evaluateNumberAt(x);
        return v.isNumber() ? v.doubleValue() : NAN;
    }
    std::shared_ptr<KRFunctionInputController> function;
    std::shared_ptr<platform::TextField> field;
};
}  // namespace

TEST_F(FunctionInput, VariableAndDocumentValues) {
    field->enter("sin(x)");
    ASSERT_TRUE(function->expression());
    EXPECT_EQ(function->expression()->unknowns(), std::set<std::string>{"x"});
    field->enter("sin(t)");
    EXPECT_FALSE(function->expression());
    EXPECT_TRUE(function->fieldInvalid());
    EXPECT_EQ(KRFloatingAlert::text(), "Undefined variable \"t\"");
    // The text stays as typed; a new unknown is enough to make it valid.
    function->setUnknownVariable("t");
    EXPECT_TRUE(function->expression());
    auto a = doc.addNumber("a", 2);
    // Without a name of its own the setting goes back to the "x" it was constructed with.
    function->setUnknownVariable(std::nullopt);
    field->enter("a*x");
    EXPECT_DOUBLE_EQ(at(5), 10);
    a->number = 3;
    a->thisControllerChanged();
    EXPECT_DOUBLE_EQ(at(5), 15);
    EXPECT_EQ(doc.undo.undoActionName(), "Function Change");
}

TEST_F(FunctionInput, MessagesAndColours) {
    field->enter("Zeta*b*x");
    // Names are sorted without regard to case; by character code "Zeta" would come first.
    EXPECT_EQ(KRFloatingAlert::text(), "Undefined variables \"b\", \"Zeta\"");
    field->enter("x,2");
    function->expression();  // the colour follows when the owner next asks
    EXPECT_FALSE(function->fieldInvalid());  // several entries keep the normal colour
    EXPECT_EQ(KRFloatingAlert::text(), "More than one component in this expression.");
    // Cleared by hand, so that the check after the empty text can't see the alert from "x,2".
    KRFloatingAlert::removeAlert();
    field->enter("");
    EXPECT_FALSE(function->expression());
    EXPECT_TRUE(function->fieldInvalid());
    EXPECT_FALSE(KRFloatingAlert::isShown());
    // One character over the limit: the text is cut to 10000.
    field->enter(std::string(10001, '1'));
    EXPECT_EQ(function->stringInField().size(), 10000u);
}

TEST_F(FunctionInput, NamesTheOwnerSupplies) {
    // The owner gives k a value and merely permits m, which separates a name without an alert from
    // a formula that can be evaluated.
    owner->extraAnswers = {KROwnerQuestion::FunctionInputAllowVariable, KROwnerQuestion::FunctionInputValueFor};
    owner->functionValues["k"] = 5;
    owner->allowedWithoutValue.insert("m");
    field->enter("k*x");
    EXPECT_FALSE(KRFloatingAlert::isShown());
    EXPECT_DOUBLE_EQ(at(2), 10);
    field->enter("m*x");
    EXPECT_FALSE(KRFloatingAlert::isShown());  // allowed, so not undefined
    EXPECT_FALSE(function->expression());       // but without a value: not valid
    EXPECT_TRUE(function->fieldInvalid());
}

TEST_F(FunctionInput, ARestoredFormulaTakesEffectAfterTheConnections) {
    function->setFromPropertyList(platform::PropertyList::string("2*x"));
    EXPECT_EQ(field->stringValue(), "2*x");
    // A new setting starts as the function x, hence 3 at 3.
    EXPECT_DOUBLE_EQ(at(3), 3);  // still the old parse
    function->establishDependencyConnections();
    EXPECT_DOUBLE_EQ(at(3), 6);
    EXPECT_EQ(function->propertyList({}), platform::PropertyList::string("2*x"));
}

TEST_F(FunctionInput, ColourFollowsVariablesThatAppear) {
    field->enter("c*x");
    doc.announceUpdateView();
    EXPECT_TRUE(function->fieldInvalid());
    EXPECT_EQ(field->textColor(), platform::TextColor::systemRed());
    doc.addNumber("c", 1);
    // Adding c is not enough by itself; the colour is worked out again on this announcement,
    // without the formula being retyped.
    doc.announceUpdateView();
    EXPECT_FALSE(function->fieldInvalid());
    EXPECT_EQ(field->textColor(), platform::TextColor::controlText());
}
