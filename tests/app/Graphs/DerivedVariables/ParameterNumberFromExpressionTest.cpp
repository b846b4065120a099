/*
 * Exercises a number variable that is worked out from a list of named lines followed by a final
 * expression. Lines run from top to bottom, each seeing the names set above it, and the final
 * expression sees them all. Line kinds for expressions, integrals, column statistics, rows,
 * lengths and command values are tried alone through computeValue() and together through
 * valueOfVariable(). The fixture's helpers add lines and name them without recording undo, so the
 * undo tests count just the steps they open. The remaining tests cover the saved form, the
 * function menu, the growing panel and the standalone variable that reads a command's value.
 */
#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Graphs/DerivedVariables/KRParameterNumberFromExpression.h"
#include "app/Graphs/DerivedVariables/KRParameterNumberFromExpressionLines.h"
#include "app/Model/Variables/Kinds/KRParameterNumberFromCommand.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Foundation/Shell/KRPreferences_Functions.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Graphs/DerivedVariables/DerivedTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace parameter_number_from_expression_test_file {

using namespace derived_test;
using Expr = KRParameterNumberFromExpression;

namespace {
// A command that offers one number and counts how often it was asked.
class ValueCommand : public KRCommandLink {
public:
    int64_t serialNumber() const override { return 7; }
    std::string type() const override { return "Test"; }
    const std::string& name() const override { return name_; }
    std::string commandName() const override { return name_; }
    int collapserType() const override { return 0; }
    std::string imageWithHeight(double) const override { return {}; }
    std::vector<std::string> numericalValueNames() override { return {"slope"}; }
    // An unknown name still answers with a dictionary, but one without "Number", and it counts as
    // a request too.
    std::optional<platform::PropertyList> numericalValueFor(const std::string& n) override {
        ++asked;
        platform::PropertyList d = platform::PropertyList::dictionary();
        if (n == "slope") d.set("Number", platform::PropertyList::real(value));
        return d;
    }
    // Changing this tells nobody, so a reader that keeps its old number shows that it was not
    // asked to look again.
    double value = 3;
    int asked = 0;

private:
    std::string name_ = "fit";
};

// Adds a line by its type name and names it. The type string and T must agree, because the line is
// used straight after the cast. Naming records no undo, so it adds no step of its own.
template <class T>
std::shared_ptr<T> add(Expr& e, const std::string& type, const std::string& name) {
    auto line = std::dynamic_pointer_cast<T>(e.addEntry(type));
    EXPECT_TRUE(line) << type;
    line->nameInput().setStringValueRecordUndo(name, false);
    return line;
}
}  // namespace

struct NumberExpressionTest : DerivedFixture {
    // The name matters: one test writes "total" into the final expression to make the variable
    // refer to itself.
    std::shared_ptr<Expr> expr = doc.add(Expr::createValueFor(&doc), "total");
    std::shared_ptr<KRParameterNumberFromExpression_Expression> expression(const std::string& name,
                                                                            const std::string& text) {
        auto line = add<KRParameterNumberFromExpression_Expression>(*expr, "Expression", name);
        line->expression().setNumberStringRecordUndo(text, false);
        return line;
    }
};

// Without lines a new variable gives 1. A name may be set twice, and a line uses the latest value
// above it: b is taken while a is 1 and stays 11, c sees a as 2 and gives 200, so the final sum is
// 2 + 11 + 200.
TEST_F(NumberExpressionTest, FinalExpressionAloneAndLinesTopToBottom) {
    EXPECT_EQ(expr->valueOfVariable(), 1);
    expression("a", "1");
    expression("b", "a + 10");
    expression("a", "2");
    auto last = expression("c", "a * 100");
    expr->finalExpression().setNumberStringRecordUndo("a + b + c", false);
    // A line can be worked out alone when the names it needs are handed in.
    EXPECT_EQ(last->computeValue({{"a", 2}}), 200);
    EXPECT_EQ(expr->valueOfVariable(), 2 + 11 + 200);
}

TEST_F(NumberExpressionTest, LaterAndUnnamedLinesAreInvisible) {
    auto early = expression("x", "later + 1");
    expression("later", "5");
    expression("", "7");
    expr->finalExpression().setNumberStringRecordUndo("later", false);
    EXPECT_EQ(expr->valueOfVariable(), 5);
    // Here an absent value and a NaN both count as no result, since the fallback is NaN itself.
    EXPECT_TRUE(std::isnan(early->valueOfVariable().value_or(kNaN)));
    // A document variable of the name fills in where the line's name is not allowed.
    auto value = KRVariableRegistry::shared().makeParameter("Value", &doc);
    // Line x stands above the line "later" and cannot see its 5, so the document's variable
    // supplies 40 and x becomes 41.
    value->setValue("40");
    doc.add(value, "later");
    expr->finalExpression().setNumberStringRecordUndo("x", false);
    EXPECT_EQ(expr->valueOfVariable(), 41);
}

// While the variable is being worked out, its own name reads as NaN. The sum 3 + NaN is then NaN
// instead of an endless recursion, and the variable recovers once the reference is removed.
TEST_F(NumberExpressionTest, ReferenceToItselfAnswersNaNInside) {
    expression("a", "3");
    expr->finalExpression().setNumberStringRecordUndo("a + total", false);
    EXPECT_TRUE(std::isnan(expr->valueOfVariable()));
    expr->finalExpression().setNumberStringRecordUndo("a", false);
    EXPECT_EQ(expr->valueOfVariable(), 3);
}

TEST_F(NumberExpressionTest, IntegralOverValidRows) {
    // The excluded fields hold a row counted from 0, or -1 for no exclusion.
    struct Case {
        std::vector<double> x, y;
        int excludedX, excludedY;
        double expected;
    };
    // The area is summed by trapezoids: 0.5 + 1.5 = 2 for the first case, and negative when x runs
    // downwards. Excluding the middle row in either column removes both strips beside it, and the
    // gap is not bridged, hence 0. A missing x makes the result NaN. Columns of unequal length
    // count only the rows both have.
    const std::vector<Case> cases{{{0, 1, 2}, {0, 1, 2}, -1, -1, 2},
                                  {{0, 1, 2}, {0, 1, 2}, 1, -1, 0},
                                  {{0, 1, 2}, {0, 1, 2}, -1, 1, 0},
                                  {{2, 1, 0}, {0, 1, 2}, -1, -1, -2},
                                  {{0, 1, kNaN}, {0, 1, 2}, -1, -1, kNaN},
                                  {{0, 1, 2, 3}, {1, 1}, -1, -1, 1}};
    for (const Case& c : cases) {
        NumberColumn& x = column("x", c.x);
        NumberColumn& y = column("y", c.y);
        if (c.excludedX >= 0) x.exclude(static_cast<size_t>(c.excludedX));
        if (c.excludedY >= 0) y.exclude(static_cast<size_t>(c.excludedY));
        // This line belongs to no expression variable, so the test connects it to the document and
        // has to disconnect it before the object ends with the loop pass.
        KRParameterNumberFromExpression_Integral line;
        line.setDocument(&doc);
        line.selectColumns(&x, &y);
        EXPECT_TRUE(same(line.computeValue({}).value_or(-999), c.expected)) << c.expected;
        line.setDocument(nullptr);
    }
}

TEST_F(NumberExpressionTest, IntegralKeepsItsResultUntilAColumnChanges) {
    NumberColumn& x = column("x", {0, 1});
    NumberColumn& y = column("y", {2, 2});
    auto line = add<KRParameterNumberFromExpression_Integral>(*expr, "Integral", "i");
    line->selectColumns(&x, nullptr);
    // The fallback is 0, so the line must really answer NaN; an absent value would fail. The zero
    // reads below show that x is not touched while y is missing.
    EXPECT_TRUE(std::isnan(line->computeValue({}).value_or(0)));
    EXPECT_TRUE(std::isnan(line->computeValue({}).value_or(0)));
    EXPECT_EQ(x.reads, 0);
    line->selectColumns(&x, &y);
    EXPECT_EQ(line->computeValue({}), 2);
    EXPECT_EQ(line->computeValue({}), 2);
    // The second request is served from the kept result, so x was read once for both.
    EXPECT_EQ(x.reads, 1);
    y.set({4, 4});
    EXPECT_EQ(line->computeValue({}), 4);
}

TEST_F(NumberExpressionTest, ColumnLinesReadEarlierNames) {
    NumberColumn& c = column("c", {10, 20, 30});
    NumberColumn& text = column("t", {0, 0, 0, 0, 0}, NumberColumn::Kind::Text);
    expression("b", "1");
    auto row = add<KRParameterNumberFromExpression_RowFromColumn>(*expr, "Column row value", "r");
    row->selectColumn(&c);
    // The row number is an expression of its own and may use names from the lines above: b is 1,
    // so this reads row 2, which holds 20.
    row->whichIndex().setNumberStringRecordUndo("b + 1", false);
    // The length counts rows whatever they hold, so a text column of five rows gives 5.
    auto length = add<KRParameterNumberFromExpression_ColumnLength>(*expr, "Column Length", "n");
    length->selectColumn(&text, -1);
    auto stat = add<KRParameterNumberFromExpression_Column>(*expr, "Column", "s");
    stat->selectColumn(&c, KRParameterNumberFromColumn::Sum);
    expr->finalExpression().setNumberStringRecordUndo("r + n + s", false);
    EXPECT_EQ(expr->valueOfVariable(), 20 + 5 + 60);
    length->selectColumn(nullptr, -1);
    // Without a column the length is present but NaN, which the fallback of 0 tells apart from an
    // absent value.
    EXPECT_TRUE(std::isnan(length->computeValue({}).value_or(0)));
}

TEST_F(NumberExpressionTest, CommandLineKeepsItsValueUntilItsCommandChanges) {
    auto shared = std::make_shared<ValueCommand>();
    ValueCommand& command = *shared;
    auto line = add<KRParameterNumberFromExpression_Command>(*expr, "Command", "k");
    line->selectCommandParameter(&command, "slope");
    auto other = expression("o", "1");
    EXPECT_EQ(line->computeValue({}), 3);
    command.value = 4;
    // Editing a neighbouring line must not make the command run again: the answer stays 3 and the
    // command was asked once, although its number is already 4.
    other->expression().setNumberStringRecordUndo("2", false);
    EXPECT_EQ(line->computeValue({}), 3);
    EXPECT_EQ(command.asked, 1);
    // Choosing the same value again drops the kept number, so the next request reaches the command
    // and finds 4.
    line->selectCommandParameter(&command, "slope");
    EXPECT_EQ(line->computeValue({}), 4);
    // The line lives on in the fixture's variable after this function's command is gone, so the
    // link is cleared while the command still exists.
    line->selectCommandParameter(nullptr, "");
}

TEST_F(NumberExpressionTest, SavedFormDropsUnknownLines) {
    NumberColumn& c = column("c", {1, 2, 3});
    expression("a", "2");
    auto stat = add<KRParameterNumberFromExpression_Column>(*expr, "Column", "m");
    stat->selectColumn(&c, KRParameterNumberFromColumn::Maximum);
    expr->finalExpression().setNumberStringRecordUndo("a * m", false);
    platform::PropertyList saved = expr->propertyList(platform::PropertyList());
    ASSERT_EQ(saved.get("Variables")->asArray().size(), 2u);
    // An entry of a type no line has. Reading skips it and keeps the two lines around it intact,
    // so a * m is still 2 * 3.
    platform::PropertyList odd = platform::PropertyList::dictionary();
    odd.set("Type", platform::PropertyList::string("Hologram"));
    saved.get("Variables")->push(odd);

    auto back = std::dynamic_pointer_cast<Expr>(KRVariableRegistry::controllerForPropertyList(&doc, saved));
    ASSERT_TRUE(back);
    back->establishDependencyConnections();
    EXPECT_EQ(back->numberOfLines(), 2);
    EXPECT_EQ(back->lineAt(1)->type(), "Column");
    EXPECT_EQ(back->valueOfVariable(), 6);
    back->setDocument(nullptr);
}

TEST_F(NumberExpressionTest, AddingIsRefusedWhileLockedAndUndone) {
    // Clears any earlier message, so the text checked below comes from this refusal.
    KRFloatingAlert::resetForTesting();
    expr->setLocked(true);
    EXPECT_FALSE(expr->addEntry("Expression"));
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    expr->setLocked(false);
    // The stream gathers what adding a line records, so that a single undo() removes the line.
    doc.startingAnUndoStream();
    expr->addEntry("Integral");
    doc.endingAnUndoStream();
    EXPECT_EQ(expr->numberOfLines(), 1);
    doc.documentUndoManager()->undo();
    EXPECT_EQ(expr->numberOfLines(), 0);
    // A type name that belongs to no line kind gives a null pointer and adds nothing.
    EXPECT_FALSE(expr->addEntry("Nothing"));
}

TEST(NumberExpressionDisplay, NumbersShownAsIntegersOrNineDigits) {
    // Whole numbers appear without decimals and others with up to nine significant digits, so 1/3
    // becomes 0.333333333. The large whole number 1e16 takes the exponent form, and no number
    // leaves the field empty.
    const std::vector<std::pair<std::optional<double>, std::string>> cases{
        {42, "42"}, {-3, "-3"}, {0.1, "0.1"}, {1e16, "1e16"}, {1.0 / 3, "0.333333333"}, {std::nullopt, ""}};
    for (const auto& [number, text] : cases) {
        platform::TextField field;
        KRParameterNumberFromExpression_Base::convertNumberPutInto(number, &field);
        EXPECT_EQ(field.stringValue(), text);
    }
}

namespace {
// A command that renamed one of its values.
class RenamingCommand : public ValueCommand {
public:
    // Translates the one outdated label and hands other labels back unchanged.
    std::string changeParameterName(const std::string& label) override { return label == "old slope" ? "slope" : label; }
};
}  // namespace

TEST_F(NumberExpressionTest, CommandParameterTakesTheNewSpellingOfAStoredName) {
    auto command = std::make_shared<RenamingCommand>();
    auto p = KRParameterNumberFromCommand::createValueFor(&doc);
    p->selectCommandParameter(command.get(), "old slope");
    // The command does not offer "old slope", so there is no number yet. The name is brought up to
    // date by establishDependencyConnections(), after which the value 3 is found.
    EXPECT_TRUE(std::isnan(p->valueOfVariable()));
    p->establishDependencyConnections();
    EXPECT_EQ(p->valueName(), "slope");
    EXPECT_EQ(p->valueOfVariable(), 3);
    p->selectCommandParameter(nullptr, "");
    p->setDocument(nullptr);
}

TEST_F(NumberExpressionTest, TheGearMenuOffersTheFunctionLibraryForTheFinalExpression) {
    KRPreferences_Functions& library = KRPreferencesController::functionController();
    // The library is shared by the whole program, so it is emptied here and again at the end to
    // keep its entries out of other tests.
    library.resetForTesting();
    using Entry = KRPreferences_Functions::Entry;
    library.groupStructureArray() = {Entry::function("Square", "a^2"), Entry::group("More", {Entry::function("", "2*a")})};
    expression("a", "4");
    // Set without undo, so that the undo further down can only take back the choice from the menu.
    expr->finalExpression().setNumberStringRecordUndo("3", false);

    auto gear = expr->gearMenuFor();
    const std::vector<std::string> titles = app_test::menuTitles(*gear);
    ASSERT_GE(titles.size(), 8u);
    // Just the first eight titles are compared; further entries may follow them.
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 8),
              (std::vector<std::string>{"Function Library", "-", "Add Expression line", "Add Number from column",
                                        "Add Number from command", "Add Number at row", "Add Length of column",
                                        "Add Integral"}));
    auto functions = gear->itemAtIndex(0)->submenu();
    ASSERT_TRUE(functions);
    EXPECT_EQ(app_test::menuTitles(*functions),
              (std::vector<std::string>{"Square", "More", "-", "Add to Library", "Edit Library"}));

    // A chosen function replaces the final expression as one undo step; it sees the lines' names.
    functions->itemAtIndex(0)->choose();
    EXPECT_EQ(expr->finalExpression().currentString(), "a^2");
    // The line named a holds 4, so the library's a^2 gives 16.
    EXPECT_EQ(expr->valueOfVariable(), 16);
    ASSERT_TRUE(doc.documentUndoManager()->canUndo());
    doc.documentUndoManager()->undo();
    EXPECT_EQ(expr->finalExpression().currentString(), "3");
    EXPECT_EQ(expr->valueOfVariable(), 3);
    // "Add to Library" keeps the final expression.
    functions->itemAtIndex(3)->choose();
    // Separators count as menu items, which puts "Add to Library" at index 3. The new entry lands
    // at the end of the library and holds "3", the expression that the undo brought back.
    EXPECT_EQ(library.groupStructureArray().back()->expression, "3");
    library.resetForTesting();
}

TEST_F(NumberExpressionTest, ThePanelGrowsWithItsLinesAndShowsTheHelpWithoutThem) {
    // The panel, its list and the help text are created on this call, so the pointers checked next
    // are null without it.
    expr->containingView();
    ASSERT_TRUE(expr->panelView() && expr->listView() && expr->helpText());
    // The panel sits in the variables' list, above another row.
    auto holder = std::make_shared<VQViewList>();
    holder->addSubview(expr->panelView());
    auto below = std::make_shared<platform::View>();
    below->setFrameSize(KRVariable::kRowWidth, 20);
    holder->addSubview(below);
    // The empty look is checked twice, before any line is added and after the last one is undone,
    // so both must match exactly.
    const auto shownEmpty = [&] {
        EXPECT_EQ(expr->panelView()->height(), Expr::kEmptyPanelHeight);
        EXPECT_FALSE(expr->helpText()->isHidden());
        EXPECT_TRUE(expr->listView()->isHidden());
    };
    shownEmpty();

    // Each line gets an undo stream of its own, which is why two undo calls are needed later to
    // empty the list.
    doc.startingAnUndoStream();
    auto a = expression("a", "2");
    doc.endingAnUndoStream();
    doc.startingAnUndoStream();
    add<KRParameterNumberFromExpression_Integral>(*expr, "Integral", "i");
    doc.endingAnUndoStream();
    const double list = expr->listView()->frame().height;
    EXPECT_GE(list, 3 * KRParameterNumberFromExpression_Base::kRowHeight) << "a one-line row and a two-line row";
    // The panel follows the list's height plus a fixed margin, and not the height it has when
    // empty.
    EXPECT_EQ(expr->panelView()->height(), list + Expr::kPanelMargin);
    EXPECT_TRUE(expr->helpText()->isHidden());
    EXPECT_FALSE(expr->listView()->isHidden());
    EXPECT_EQ(expr->listView()->frameOrigin().y, 0);
    EXPECT_GE(below->frameOrigin().y, expr->panelView()->height()) << "the row below moved down";
    // The panel and its lines' rows are as wide as every variable's row, so the pane shows them whole.
    EXPECT_EQ(expr->panelView()->width(), KRVariable::kRowWidth);
    for (int64_t i = 0; i < expr->numberOfLines(); ++i)
        EXPECT_EQ(expr->lineAt(i)->containingListView()->width(), KRVariable::kRowWidth) << i;
    ASSERT_TRUE(a->valueField());
    // The field's text is written on a redraw, so the reset comes before the text is read.
    expr->forceViewReset();
    EXPECT_EQ(a->valueField()->stringValue(), "2");

    // Taking the lines away again brings the help back at the panel's empty height.
    doc.documentUndoManager()->undo();
    doc.documentUndoManager()->undo();
    EXPECT_EQ(expr->numberOfLines(), 0);
    shownEmpty();
    // Releases the views: the panel pointer is null again afterwards, while the variable itself
    // remains.
    expr->disconnectUI();
    EXPECT_FALSE(expr->panelView());
}

TEST_F(NumberExpressionTest, CommandLinesChooseTheValueNameAmongTheCommandsValues) {
    auto command = std::make_shared<ValueCommand>();
    auto line = add<KRParameterNumberFromExpression_Command>(*expr, "Command", "k");
    EXPECT_EQ(line->namesForDynamicMenu(line->parameter()), std::vector<std::string>{}) << "no command, no names";
    // A name the command does not know can still be stored. The menu goes on offering the real
    // names, and the choice counts as invalid once checkSelection() has compared the two.
    line->selectCommandParameter(command.get(), "gone");
    EXPECT_EQ(line->namesForDynamicMenu(line->parameter()), std::vector<std::string>{"slope"});
    line->parameter().checkSelection();
    EXPECT_FALSE(line->parameter().isValid()) << "a name the command does not offer";
    // The value is absent here and not NaN, since the command's answer carries no number for
    // "gone".
    EXPECT_FALSE(line->computeValue({}));
    // Correcting the name is not enough for the entry's validity, which is decided again by the
    // following checkSelection().
    line->selectCommandParameter(command.get(), "slope");
    line->parameter().checkSelection();
    EXPECT_TRUE(line->parameter().isValid());
    EXPECT_EQ(line->computeValue({}), 3);

    // Saved as the chosen name and read back into the menu.
    const platform::PropertyList saved = expr->propertyList(platform::PropertyList());
    // The name is saved as plain text under "Parameter" in the line's own entry, not as a position
    // in the menu.
    EXPECT_EQ(saved.get("Variables")->asArray()[0].get("Parameter")->asString(), "slope");
    auto back = std::dynamic_pointer_cast<Expr>(KRVariableRegistry::controllerForPropertyList(&doc, saved));
    ASSERT_TRUE(back);
    auto read = std::dynamic_pointer_cast<KRParameterNumberFromExpression_Command>(back->lineAt(0));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->valueName(), "slope");
    back->setDocument(nullptr);
    line->selectCommandParameter(nullptr, "");
}

TEST_F(NumberExpressionTest, TheCommandParameterNamesAnUnofferedValueAndShowsItsValue) {
    auto command = std::make_shared<ValueCommand>();
    // Not added to the document's variables, so the test ends by clearing the command link and
    // detaching it by hand.
    auto p = KRParameterNumberFromCommand::createValueFor(&doc);
    p->selectCommandParameter(command.get(), "gone");
    EXPECT_EQ(p->namesForDynamicMenu(p->parameter()), std::vector<std::string>{"slope"});
    p->parameter().checkSelection();
    // A command is selected but lacks the name, so the reason given concerns the name and not the
    // command.
    EXPECT_EQ(p->whyIsThisInvalid(), "Invalid parameter name");
    EXPECT_FALSE(p->isDate());
    p->selectCommandParameter(command.get(), "slope");
    p->parameter().checkSelection();
    EXPECT_EQ(p->valueOfVariable(), 3);
    p->containingView();
    ASSERT_TRUE(p->valueField());
    EXPECT_EQ(p->valueField()->stringValue(), "3");
    // The new number reaches the screen in two steps: selecting again makes the variable take 2.5,
    // and the view reset writes it into the field.
    command->value = 2.5;
    p->selectCommandParameter(command.get(), "slope");
    p->forceViewReset();
    EXPECT_EQ(p->valueField()->stringValue(), "2.5");
    p->selectCommandParameter(nullptr, "");
    p->setDocument(nullptr);
}

}  // namespace parameter_number_from_expression_test_file
