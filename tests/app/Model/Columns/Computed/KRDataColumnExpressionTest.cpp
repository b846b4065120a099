/*
 * Checks columns whose rows are computed from a formula over other columns, document variables and
 * the row number. Most tests build inputs, add an expression column, let the table update its
 * expressions, and then compare values, missing rows and error text. Later edits reach the
 * expression through the client links its inputs hold, or through another table update when names
 * or columns change. Undo steps build on each other within a test, so the order of the statements
 * matters. Settings, copies and the formula field are checked against the same expression string.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {
struct Expression : Fixture {
    // The formula is set before the column joins the table, so it may name something that does not
    // exist yet; the caller then runs the table's update once the name is there.
    std::shared_ptr<KRDataColumnExpression> expression(const std::string& name, const std::string& text) {
        auto c = KRDataColumnExpression::createEmptyFor(&doc);
        c->setName(name);
        c->setExpressionStringDuringCreation(text);
        table().addDataColumnAtLocation(c, table().numberOfColumns());
        return c;
    }
    // Missing rows are included with whatever number is stored, so pair this with mask when a row
    // may be missing.
    static std::vector<double> values(AmbrelColumn& c) {
        std::vector<double> out;
        auto v = c.numberVersion();
        for (int64_t i = 0; i < c.howManyEntries(); ++i) out.push_back(v->valueAtIndex(uint64_t(i)));
        return out;
    }
    static std::vector<int> mask(AmbrelColumn& c) {
        std::vector<int> out;
        auto m = c.whichAreIncluded();
        for (int64_t i = 0; i < c.howManyEntries(); ++i) out.push_back(m->valueAtIndex(uint64_t(i)));
        return out;
    }
};
}  // namespace

// One running scenario in which each step starts from the state the last one left. After the edits
// x holds empty, 4, 3, 5, and the later expectations rest on that.
TEST_F(Expression, FollowsEveryEditOfItsInputsAndTheirUndo) {
    auto x = numbers("x", {"1", "2", "3"});
    auto label = texts("label", {"a", "b", "c"});
    auto e = expression("e", "x*10 + k");
    // The variable is added after the formula that names it, so e can only give 10.5 once the
    // update below has looked the name up.
    doc.addNumber("k", 0.5);
    table().performUpdateColumnExpressions();
    EXPECT_EQ(values(*e), (std::vector<double>{10.5, 20.5, 30.5}));
    // This link is what lets the cell edits below reach e without another call to update the
    // expressions.
    EXPECT_TRUE(x->clients() && x->clients()->contains(e.get()));
    table().performDataTableSync();

    // A cell edit, its undo and redo.
    ASSERT_TRUE(table().changeFromDataTableStringColumnRow("4", x.get(), 1));
    EXPECT_EQ(values(*e), (std::vector<double>{10.5, 40.5, 30.5}));
    doc.undo.undo();
    EXPECT_EQ(values(*e), (std::vector<double>{10.5, 20.5, 30.5}));
    doc.undo.redo();
    EXPECT_EQ(values(*e)[1], 40.5);

    // A new row, an emptied cell (missing), a removed row.
    ASSERT_TRUE(table().changeFromDataTableStringColumnRow("5", x.get(), 3));
    // Row 3 was one past the end of x, so writing it made x longer and e grew with it.
    EXPECT_EQ(e->howManyEntries(), 4);
    ASSERT_TRUE(table().changeFromDataTableStringColumnRow("", x.get(), 0));
    EXPECT_EQ(mask(*e), (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(e->stringVersionForRow(0), "");
    table().removeRowNumbersFromColumns({2}, {1});
    EXPECT_EQ(e->howManyEntries(), 3);
    // Takes back only the row removal; the emptied cell in row 0 stays empty.
    doc.undo.undo();
    EXPECT_EQ(e->howManyEntries(), 4);

    // A variable's change reaches the column through the graph.
    doc.variables["k"]->number = 1;
    // The number was written straight into the field, so the controller has to announce the change
    // before dependent columns learn of it. Row 1 then gives 4*10 + 1 = 41.
    doc.variables["k"]->thisControllerChanged();
    EXPECT_EQ(values(*e)[1], 41);

    // Sorting the input reorders the computed rows too.
    table().sortColumnsUsingColumnAsStringsIncreasing({1}, x.get(), false, false);
    EXPECT_EQ(mask(*e), (std::vector<int>{0, 1, 1, 1}));  // the empty cell counts as infinite
    // The sort is numeric and descending, so x becomes empty, 5, 4, 3 and row 1 gives 5*10 + 1.
    EXPECT_EQ(values(*e)[1], 51);
    (void)label;
}

// Undo must bring back the same column object with its links working, not just its cells. The
// local pointer keeps e alive while it is out of the table.
TEST_F(Expression, PutBackByUndoItStillFollowsItsExpression) {
    auto x = numbers("x", {"1", "2"});
    auto e = expression("e", "x*2");
    table().performUpdateColumnExpressions();
    table().removeColumnNumber(table().indexOfColumn(e.get()));
    doc.undo.undo();
    ASSERT_NE(table().indexOfColumn(e.get()), DataDocumentTable::kNotFound);
    table().performDataTableSync();
    // Its own setting (edited as the panel edits it) and its input both reach it again.
    auto* setting = dynamic_cast<KRTextInputController*>(e->objectWithName("Expression"));
    ASSERT_TRUE(setting);
    // Changes the formula after the undo, and the cell edit further down changes the input, so
    // both routes into the restored column are tried: x*3 gives 3 and 6, then 5 in row 1 gives 15.
    setting->setStringValueRecordUndo("x*3", true);
    table().performDataTableSync();
    EXPECT_EQ(values(*e), (std::vector<double>{3, 6}));
    ASSERT_TRUE(table().changeFromDataTableStringColumnRow("5", x.get(), 1));
    EXPECT_EQ(values(*e), (std::vector<double>{3, 15}));
}

// Here # is the row number counted from 1, so x + # gives 1+1 and 2+2.
TEST_F(Expression, NamesFollowRenamesMovesAndRemovals) {
    auto x = numbers("x", {"1", "2"});
    auto e = expression("e", "x + #");
    table().performUpdateColumnExpressions();
    EXPECT_EQ(values(*e), (std::vector<double>{2, 4}));
    table().moveColumnFromTo(2, 1);  // the expression before its input
    table().performUpdateColumnExpressions();
    EXPECT_EQ(values(*e), (std::vector<double>{2, 4}));

    // With its input gone the formula keeps its text but has no rows and reports the name. Undoing
    // the removal is enough for the next update to find x again.
    table().removeColumns({table().indexOfColumn(x.get())});
    table().performUpdateColumnExpressions();
    EXPECT_EQ(e->howManyEntries(), 0);
    EXPECT_EQ(e->whatIsTheError(), "Unknown name \"x\"");
    doc.undo.undo();
    table().performUpdateColumnExpressions();
    EXPECT_EQ(values(*e), (std::vector<double>{2, 4}));

    // A rename does not rewrite the formula, so x is unknown afterwards and e reports an error
    // until its text is changed.
    table().setColumnNames({{table().indexOfColumn(x.get()), "y"}});
    table().performUpdateColumnExpressions();
    EXPECT_TRUE(e->whatIsTheError().has_value());
    e->setExpressionStringRecordUndo("y * 2", true);
    EXPECT_EQ(values(*e), (std::vector<double>{2, 4}));
    // Undoes the formula edit and not the rename, so the text goes back to x although the column
    // is still called y.
    doc.undo.undo();
    table().performUpdateColumnExpressions();
    EXPECT_EQ(e->expressionString(), "x + #");
}

// A name is looked up in the expression's own group first: the inner x of 100 wins over the outer
// x of 1.
TEST_F(Expression, ColumnsInsideGroupsShadowOuterOnes) {
    numbers("x", {"1"});
    auto g = KRDataColumnCollapserOpen::createEmptyFor(&doc);
    table().addDataColumnAtLocation(g, table().numberOfColumns());
    numbers("x", {"100"});
    auto e = expression("e", "x");
    // The closer goes in last, so that x and e both lie between it and the opener.
    table().addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), table().numberOfColumns());
    table().performUpdateColumnExpressions();
    EXPECT_EQ(values(*e), (std::vector<double>{100}));
}

TEST_F(Expression, ErrorsCyclesAndShapes) {
    auto x = numbers("x", {"1", "2", "3"});
    auto short1 = numbers("s", {"10"});
    // A NAN in values marks a row that must be missing, not a number to compare.
    struct Case {
        std::string text;
        std::vector<double> values;
        bool error;
    };
    const Case cases[] = {
        {"", {}, false},
        {"2+3", {5}, false},                       // no column: one row
        {"x + s", {11, NAN, NAN}, false},          // the longest input decides; missing rows of a shorter one
        {"x +", {}, true},                         // a parse error
        {"nosuch * 2", {}, true},                  // an unknown name
        {"sqrt(x - 2)", {NAN, 0, 1}, false},       // not a number: a missing row
    };
    for (const Case& c : cases) {
        auto e = KRDataColumnExpression::createEmptyFor(&doc);
        e->setName("e");
        e->setExpressionStringDuringCreation(c.text);
        table().addDataColumnAtLocation(e, table().numberOfColumns());
        auto got = values(*e);
        // Has to stop the test, since the loop below indexes both lists with one counter.
        ASSERT_EQ(got.size(), c.values.size()) << c.text;
        // NaN equals nothing, itself included, so expected missing rows are checked through the
        // column's validity instead.
        for (size_t i = 0; i < got.size(); ++i)
            if (std::isnan(c.values[i]))
                EXPECT_FALSE(e->validEntryAtIndex(int64_t(i))) << c.text;
            else
                EXPECT_DOUBLE_EQ(got[i], c.values[i]) << c.text;
        EXPECT_EQ(e->whatIsTheError().has_value(), c.error) << c.text;
        // Frees the name "e" for the next case.
        table().removeColumns({table().indexOfColumn(e.get())});
    }
    // The message can be asked of a column that is in no table; an empty string means the formula
    // was accepted.
    EXPECT_FALSE(KRDataColumnExpression::createEmptyFor(&doc)->errorMessageForString("1+").empty());
    EXPECT_EQ(KRDataColumnExpression::createEmptyFor(&doc)->errorMessageForString("1+2"), "");

    // Two columns that read each other: the second link is refused.
    auto a = expression("a", "b + 1");
    // Column a was made before b existed, and the update resolves it: b is 2, 4, 6, so a is 3, 5,
    // 7.
    auto b = expression("b", "x * 2");
    table().performUpdateColumnExpressions();
    EXPECT_EQ(values(*a), (std::vector<double>{3, 5, 7}));
    // This would close the loop from a to b and back, so b is left with an error and no rows.
    b->setExpressionStringRecordUndo("a + 1", false);
    EXPECT_NE(b->whatIsTheError(), std::nullopt);
    EXPECT_EQ(b->howManyEntries(), 0);
    // The shortest loop, a column that names itself, is refused as well.
    auto self = expression("self", "self + 1");
    table().performUpdateColumnExpressions();
    EXPECT_NE(self->whatIsTheError(), std::nullopt);
    (void)x;
    (void)short1;
}

TEST_F(Expression, RandomNumbersRepeatForASeedAndSavingKeepsTheExpression) {
    numbers("x", {"1", "2", "3", "4"});
    // The term x*0 adds nothing to the values but gives the formula the four rows of x; a formula
    // without a column makes a single row.
    auto e = expression("e", "rand(0, 1) + x*0");
    auto first = values(*e);
    ASSERT_EQ(first.size(), 4u);
    e->recomputeAll();
    EXPECT_EQ(values(*e), first);
    for (double v : first) EXPECT_TRUE(v >= 0 && v <= 1);

    // This leaves an undo step of its own, which the undo after the copy takes back; the copy
    // keeps the date format it read from the saved list.
    e->setDateFormatAndTag(27);
    platform::PropertyList saved = e->propertyListDescription(nullptr);
    EXPECT_EQ(saved.get("Expression")->asString(), "rand(0, 1) + x*0");
    auto back = AmbrelColumn::createCopyColumnForDocument(platform::PropertyList::dictionary({{"Properties", saved}}), &doc);
    auto* copy = dynamic_cast<KRDataColumnExpression*>(back.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->expressionString(), "rand(0, 1) + x*0");
    EXPECT_TRUE(copy->isDateColumn());
    EXPECT_EQ(copy->dateFormatTag(), 27);
    doc.undo.undo();
    EXPECT_FALSE(e->isDateColumn());
    // The copy never joined the table, so it is detached by hand while the document still exists.
    back->setDocument(nullptr);

    // Freezing into a number column keeps the values.
    table().changeColumnsToNumberColumn({table().indexOfColumn(e.get())});
    // The lookup succeeds only if freezing carried the name over. The type must now be that of a
    // plain number column.
    AmbrelColumn* frozen = table().columnWithName("e");
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->type(), "Ascii");
    EXPECT_NEAR(*frozen->valueAtRow(2), first[2], 1e-14);
}

TEST_F(Expression, LongColumnsGiveTheSameRowsInRunsAsAtOnce) {
    // More rows than one run of the evaluation: element-wise expressions go
    // run by run, others (functions not known to be element-wise) at once.
    const int64_t n = 70001;
    std::vector<std::string> cells(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) cells[size_t(i)] = std::to_string(i % 97);
    // The missing cell lies well inside the data, so that its neighbour at 40001 can show that
    // only this one row is masked out.
    cells[40000] = "";  // a missing row
    auto x = numbers("x", cells);
    auto e = expression("e", "sin(x)*x + 2");
    auto atOnce = expression("c", "max(x, 50) - 50");
    auto withRows = expression("r", "x + #");
    ASSERT_EQ(e->howManyEntries(), n);
    // Rows 65535 and 65536 lie on either side of 2^16, and the first and last rows cover the ends.
    // For withRows, # must go on counting across runs: row 65536 adds 65537, not 1.
    for (int64_t i : {int64_t(0), int64_t(65535), int64_t(65536), n - 1}) {
        const double v = double(i % 97);
        EXPECT_DOUBLE_EQ(*e->valueAtRow(i), std::sin(v) * v + 2) << i;
        EXPECT_DOUBLE_EQ(*withRows->valueAtRow(i), v + double(i + 1)) << i;
    }
    EXPECT_FALSE(e->validEntryAtIndex(40000));
    EXPECT_EQ(e->whichAreIncluded()->valueAtIndex(40000), 0);
    EXPECT_EQ(e->whichAreIncluded()->valueAtIndex(40001), 1);
    ASSERT_EQ(atOnce->howManyEntries(), n) << atOnce->whatIsTheError().value_or("");
    EXPECT_EQ(atOnce->valueAtRow(96), 46);
    // The index is the first row from 65536 on with i % 97 == 96: 65536 % 97 is 61, so it is
    // 65571, and max(96, 50) - 50 = 46.
    EXPECT_EQ(atOnce->valueAtRow(65536 + 96 - 65536 % 97), 46);
    EXPECT_FALSE(atOnce->validEntryAtIndex(40000));

    // A recomputation after an edit writes the new values.
    auto held = e->numberVersion();
    table().performDataTableSync();
    ASSERT_TRUE(table().changeFromDataTableStringColumnRow("1", x.get(), n - 1));
    EXPECT_DOUBLE_EQ(*e->valueAtRow(n - 1), std::sin(1.0) + 2);
    EXPECT_DOUBLE_EQ(held->valueAtIndex(uint64_t(n - 1)), std::sin(double((n - 1) % 97)) * double((n - 1) % 97) + 2);
}

// The input is 4, 1, empty, 3, so min is 1 and max is 4; the empty row counts in neither. Row
// indices in parentheses start at 1, so x(1) is 4.
TEST_F(Expression, ColumnPropertiesAndRowsOfColumns) {
    auto x = numbers("x", {"4", "1", "", "3"});
    struct Case {
        std::string text;
        std::vector<std::optional<double>> rows;
    };
    // In the last case x.sortwith serves as a list of row numbers, 2, 4, 1, which reads x in
    // ascending order as 1, 3, 4.
    const std::vector<Case> cases = {
        {"x - x.min", {3, 0, std::nullopt, 2}},
        {"x - x.max", {0, -3, std::nullopt, -1}},
        {"x - x(1)", {0, -3, std::nullopt, -1}},
        {"x(#-1)", {std::nullopt, 4, 1, std::nullopt}},  // row 0 has no row above; row 3 reads the empty row
        {"x(x.sortwith)", {1, 3, 4}},
    };
    for (const Case& c : cases) {
        auto e = KRDataColumnExpression::createEmptyFor(&doc);
        e->setName("e");
        e->setExpressionStringDuringCreation(c.text);
        table().addDataColumnAtLocation(e, table().numberOfColumns());
        ASSERT_EQ(e->whatIsTheError(), std::nullopt) << c.text;
        // The result may have more rows than a case lists; only the listed ones are compared.
        ASSERT_GE(e->howManyEntries(), int64_t(c.rows.size())) << c.text;
        // Comparing optionals checks a missing row and a value in one step.
        for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(e->valueAtRow(int64_t(i)), c.rows[i]) << c.text << " " << i;
        // A change of the column reaches its properties and rows too.
        EXPECT_TRUE(x->clients() && x->clients()->contains(e.get())) << c.text;
        table().removeColumns({table().indexOfColumn(e.get())});
    }
    auto bad = expression("bad", "x.nosuchproperty");
    EXPECT_EQ(bad->whatIsTheError(), "Unknown column property \"x.nosuchproperty\"");
    // A property of a text column is refused by name.
    auto words = KRDataColumnString::createFromListForDocument({"a", "b"}, &doc);
    words->setName("words");
    table().addDataColumnAtLocation(words, table().numberOfColumns());
    EXPECT_EQ(expression("onText", "words.mean")->whatIsTheError(), "Not a number column");
}

TEST_F(Expression, ItsSettingsViewTakesTheFormulaTypedInItsField) {
    numbers("x", {"1", "2", "3"});
    auto e = expression("e", "");
    table().performUpdateColumnExpressions();
    EXPECT_EQ(e->howManyEntries(), 0);
    // The settings view is asked for before the field is fetched; after disconnectUI at the end
    // there is no field to edit.
    ASSERT_TRUE(e->containingView());
    // The formula's field is the one typed in first, not the name's.
    auto* field = dynamic_cast<platform::TextField*>(e->firstFieldToEdit().get());
    ASSERT_NE(field, nullptr);
    // The cast brings both pointers to the same view type so that they can be compared.
    EXPECT_NE(e->firstFieldToEdit(), std::static_pointer_cast<platform::View>(e->listNameField()));
    EXPECT_TRUE(field->isDescendantOf(e->containingView().get()));
    field->enter("x*2");
    EXPECT_EQ(e->expressionString(), "x*2");
    EXPECT_EQ(values(*e), (std::vector<double>{2, 4, 6}));
    // One undo must reset both the formula and the text in the open field, which would otherwise
    // show a formula the column no longer has.
    doc.undo.undo();
    EXPECT_EQ(e->expressionString(), "");
    EXPECT_EQ(field->stringValue(), "");
    e->disconnectUI();
    EXPECT_EQ(e->firstFieldToEdit(), nullptr);
}

// The field made with the settings view shows the formula the column holds,
// however the formula came (a shortcut of the column menu, a reopened
// document, an undo), and a blank field confirmed keeps formula and rows.
TEST_F(Expression, ItsFormulaFieldShowsTheFormulaAndABlankOneKeepsIt) {
    auto x = numbers("x", {"1", "2", "3"});
    auto scaled = table().createExpressionShortcut(x.get(), KRExpressionShortcut::Scale);
    ASSERT_TRUE(scaled);
    // Takes the saved settings of the shortcut's column, as a reopened document would, and never
    // has its formula set directly.
    auto reopened = KRDataColumnExpression::createEmptyFor(&doc);
    reopened->setFromPropertyList(scaled->propertyListDescription(nullptr));
    table().addDataColumnAtLocation(reopened, table().numberOfColumns());
    table().performUpdateColumnExpressions();
    for (const auto& e : {scaled, reopened}) {
        SCOPED_TRACE(e->expressionString());
        ASSERT_EQ(e->expressionString(), "x*2");
        ASSERT_TRUE(e->containingView());
        auto* field = dynamic_cast<platform::TextField*>(e->firstFieldToEdit().get());
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->stringValue(), "x*2");
        // An empty field and one with only spaces are treated alike: the field shows x*2 again and
        // the rows stay 2, 4, 6.
        for (const char* blank : {"", "  "}) {
            field->enter(blank);
            EXPECT_EQ(e->expressionString(), "x*2");
            EXPECT_EQ(field->stringValue(), "x*2");
            EXPECT_EQ(values(*e), (std::vector<double>{2, 4, 6}));
        }
        // An edit is taken, and its undo shows the formula again.
        field->enter("x*3");
        EXPECT_EQ(values(*e), (std::vector<double>{3, 6, 9}));
        doc.undo.undo();
        EXPECT_EQ(field->stringValue(), "x*2");
        EXPECT_EQ(values(*e), (std::vector<double>{2, 4, 6}));
    }
}
