/*
 * Checks a column that builds one text per row from a list of tokens: plain strings, references to
 * columns and a text variable. The first test follows a token list through edits, undo and
 * conversion into a plain text column. The other two work through the settings view, where the
 * token field has to exist before it can be edited and its content reaches the column when editing
 * ends.
 */
#include <gtest/gtest.h>

#include "app/Model/Columns/Computed/KRDataColumnStringExpression.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {
struct TextExpression : Fixture {
    // The token carries both the column's place in the table and its serial number, so the column
    // must already be in the table when this is called.
    platform::PropertyList columnToken(AmbrelColumn& c) {
        return platform::PropertyList::dictionary({{"Column", platform::PropertyList::integer(table().indexOfColumn(&c))},
                                         {"Column Serial", platform::PropertyList::integer(c.columnSerialNumber())}});
    }
};
}  // namespace

TEST_F(TextExpression, RendersEachRowAndFollowsItsColumns) {
    auto x = numbers("x", {"1", "2.5", "4"});
    auto s = texts("s", {"a", "b"});
    auto variable = doc.addText("unit", "kg");
    auto e = KRDataColumnStringExpression::createEmptyFor(&doc);
    e->setName("label");
    table().addDataColumnAtLocation(e, table().numberOfColumns());
    e->setTokensRecordUndo({platform::PropertyList::string("Row "), columnToken(*x), platform::PropertyList::string(" "),
                            columnToken(*s), platform::PropertyList::string(" "),
                            platform::PropertyList::dictionary({{"Parameter", platform::PropertyList::string("YES")},
                                                      {"Label", platform::PropertyList::string("unit")}})},
                           true);
    // The longer column sets the row count: x has three rows and s only two.
    ASSERT_EQ(e->howManyEntries(), 3);
    EXPECT_EQ(e->stringVersionForRow(0), "Row 1 a kg");
    EXPECT_EQ(e->stringVersionForRow(1), "Row 2.5 b kg");
    EXPECT_TRUE(e->isStringColumn());
    EXPECT_TRUE(x->clients() && x->clients()->contains(e.get()));

    // What its token input asks of it.
    EXPECT_EQ(e->columnForSerialNumber(s->columnSerialNumber()), static_cast<KRColumnLink*>(s.get()));
    // The table also holds the expression column itself, but its own name is left out of the
    // labels offered to it.
    EXPECT_EQ(e->labelsFor(*e), (std::vector<std::string>{"#", "x", "s"}));
    EXPECT_TRUE(e->propertyIsANumber("x"));
    EXPECT_TRUE(e->propertyIsAText("s"));
    EXPECT_FALSE(e->propertyIsADate("s"));

    // Edits of a column it names, and their undo.
    table().performDataTableSync();
    ASSERT_TRUE(table().changeFromDataTableStringColumnRow("z", s.get(), 0));
    EXPECT_EQ(e->stringVersionForRow(0), "Row 1 z kg");
    doc.undo.undo();
    EXPECT_EQ(e->stringVersionForRow(0), "Row 1 a kg");
    variable->text = "g";
    variable->thisControllerChanged();
    EXPECT_EQ(e->stringVersionForRow(1), "Row 2.5 b g");

    // The same list again changes nothing; a new list is one undo step.
    const auto list = e->tokens();
    // The undo count is taken first because the call asks for undo recording, yet an equal list
    // must add no step.
    const size_t steps = doc.undo.undoCount();
    e->setTokensRecordUndo(list, true);
    EXPECT_EQ(doc.undo.undoCount(), steps);
    e->setTokensRecordUndo({platform::PropertyList::string("plain")}, true);
    // With no column among the tokens there is nothing to repeat over, so a constant text gives a
    // single row.
    EXPECT_EQ(e->howManyEntries(), 1);
    EXPECT_EQ(e->stringVersionForRow(0), "plain");
    doc.undo.undo();
    table().performUpdateColumnExpressions();
    EXPECT_EQ(e->howManyEntries(), 3);

    // Frozen into a text column.
    table().changeColumnsToStringColumn({table().indexOfColumn(e.get())});
    // Fetched again by name, since the table now holds a column of type String under it. Row 1
    // ends in g because the undo above took back the token list, not the variable's text.
    AmbrelColumn* frozen = table().columnWithName("label");
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->type(), "String");
    EXPECT_EQ(frozen->stringVersionForRow(1), "Row 2.5 b g");
}

TEST_F(TextExpression, ItsSettingsViewShowsTheTokenTextAsTheFieldTypedInFirst) {
    auto e = KRDataColumnStringExpression::createEmptyFor(&doc);
    table().addDataColumnAtLocation(e, table().numberOfColumns());
    ASSERT_TRUE(e->containingView());
    ASSERT_TRUE(e->firstFieldToEdit());
    EXPECT_EQ(e->firstFieldToEdit(), std::static_pointer_cast<platform::View>(e->tokenInput()->field()));
    EXPECT_TRUE(e->firstFieldToEdit()->isDescendantOf(e->containingView().get()));
    // Disconnecting drops the field as well as the view, so a field pointer has to be asked for
    // again afterwards.
    e->disconnectUI();
    EXPECT_EQ(e->firstFieldToEdit(), nullptr);
    EXPECT_EQ(e->tokenInput()->field(), nullptr);
}

// An emptied token field confirmed keeps the text and every row; an edit is taken.
TEST_F(TextExpression, AnEmptiedTextConfirmedKeepsTheTextAndItsRows) {
    auto x = numbers("x", {"1", "2"});
    auto e = KRDataColumnStringExpression::createEmptyFor(&doc);
    table().addDataColumnAtLocation(e, table().numberOfColumns());
    e->setTokensRecordUndo({platform::PropertyList::string("n"), columnToken(*x)}, false);
    ASSERT_EQ(e->stringVersionForRow(1), "n2");
    ASSERT_TRUE(e->containingView());
    platform::TokenField& field = *e->tokenInput()->field();
    ASSERT_EQ(field.objectValue().size(), 2u);
    field.beginEditing();
    field.selectAll();
    field.deleteSelection();
    field.endEditing();
    EXPECT_EQ(e->tokens().size(), 2u);
    EXPECT_EQ(field.objectValue().size(), 2u) << "the field shows the tokens again";
    EXPECT_EQ(e->stringVersionForRow(1), "n2");
    field.beginEditing();
    field.selectAll();
    // The selection covers both old tokens, so the insertion replaces them: row 1 reads m2, with
    // nothing left of n2.
    field.insertObjects({platform::PropertyList::string("m"), columnToken(*x)});
    field.endEditing();
    EXPECT_EQ(e->stringVersionForRow(1), "m2");
}
