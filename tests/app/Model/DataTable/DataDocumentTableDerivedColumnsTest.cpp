/*
 * Checks two ways to derive a column from an existing one: expression shortcuts, which fill a
 * column's name into a formula, and map columns, which look values up through a key column in
 * another group. Formulas are compared as text first and then evaluated on small columns. Both
 * kinds are placed directly after their source column, can be undone, and are refused in a
 * read-only document.
 */
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Model/Columns/Computed/KRDataColumnMapStrings.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {
struct Shortcuts : Fixture {};
}  // namespace

TEST_F(Shortcuts, SafeNamesAndFormulas) {
    EXPECT_EQ(DataDocumentTable::makeSafeForExpression("x"), "x");
    EXPECT_EQ(DataDocumentTable::makeSafeForExpression("x.min"), "x.min");
    // A space or a bare number would not read as one column name in a formula, so such names are
    // quoted. The dot in "x.min" needs no quotes.
    EXPECT_EQ(DataDocumentTable::makeSafeForExpression("a b"), "\"a b\"");
    EXPECT_EQ(DataDocumentTable::makeSafeForExpression("2"), "\"2\"");
    using K = KRExpressionShortcut;
    const std::pair<K, std::string> formulas[] = {
        {K::Scale, "x*2"},
        {K::UnitNormalize, "(x-x.min)/x.range"},
        {K::Accumulate, "x.isum"},
        {K::RowAverage, "(x+x(#-1)+x(#-2)+x(#-3)+x(#-4)+x(#-5)+x(#-6)+x(#-7)+x(#-8)+x(#-9))/10"},
        {K::Log, "log10(abs(x))"},
        {K::Delta, "x.delta"},
        {K::ChangeFromStart, "x - x(1)"},
        {K::Normalize, "(x-x.mean)/x.sigma"},
        {K::Sort, "x(x.sortwith)"},
        {K::AddNoise, "x + nrand(0.1)"},
    };
    // The last argument is the name of the row number column. Only the row average uses it, to
    // reach the nine rows before the current one.
    for (const auto& [kind, text] : formulas) EXPECT_EQ(DataDocumentTable::expressionShortcutFormula(kind, "x", "#"), text);
}

TEST_F(Shortcuts, AShortcutIsOneUndoStepAfterItsColumn) {
    auto x = numbers("x", {"3", "1", "2"});
    auto y = numbers("y", {"9"});
    auto e = table().createExpressionShortcut(x.get(), KRExpressionShortcut::Sort);
    ASSERT_NE(e, nullptr);
    // x stands at 1, so the new column takes 2 and y moves on to 3.
    EXPECT_EQ(table().locationOfColumn(e.get()), 2);
    EXPECT_EQ(e->valueAtRow(0), 1);
    EXPECT_EQ(e->valueAtRow(2), 3);
    auto scaled = table().createExpressionShortcut(x.get(), KRExpressionShortcut::ChangeFromStart);
    // The formula counts rows from 1 and valueAtRow from 0: x(1) is 3 and the value at row 1 is 1,
    // so the result is 1 - 3 = -2.
    EXPECT_EQ(scaled->valueAtRow(1), -2);
    doc.undo.undo();
    EXPECT_EQ(table().indexOfColumn(scaled.get()), DataDocumentTable::kNotFound);
    EXPECT_EQ(doc.undo.undoActionName(), "Add Expression Column");
    doc.undo.undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "x", "y"}));
    doc.readOnly = true;
    EXPECT_EQ(table().createExpressionShortcut(x.get(), KRExpressionShortcut::Scale), nullptr);
    (void)y;
}

// A: x; B: x y label [C: deep] unnamed
TEST_F(Shortcuts, MapColumnsThroughAKeyColumnOfAnotherGroup) {
    // A group is just the run of columns between an opening and a closing one. Everything is
    // appended at the end, so the order of the calls below decides which group a column falls
    // into.
    auto open = [&](const std::string& name) {
        auto g = KRDataColumnCollapserOpen::createEmptyFor(&doc);
        g->setName(name);
        table().addDataColumnAtLocation(g, table().numberOfColumns());
    };
    auto close = [&] { table().addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), table().numberOfColumns()); };
    open("A");
    auto x = numbers("x", {"2", "1", "9"});
    close();
    open("B");
    auto key = numbers("x", {"1", "2"});
    auto y = numbers("y", {"10", "20"});
    auto label = texts("label", {"one", "two"});
    open("C");
    numbers("deep", {"0"});
    close();
    numbers("", {"0"});
    close();

    // The key is found by its name, "x" in both groups. Its targets are the other named columns
    // directly in B; "deep" in the inner group and the unnamed column are left out.
    auto found = table().mapColumnTargets(x.get());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].key, key.get());
    EXPECT_EQ(found[0].groupPath, std::vector<std::string>{"B"});
    EXPECT_EQ(found[0].targets, (std::vector<AmbrelColumn*>{y.get(), label.get()}));
    // A text column is not a key for a number column; no name, no shortcuts.
    EXPECT_TRUE(table().mapColumnTargets(label.get()).empty());

    auto m = table().addMapWithColumn(x.get(), key.get(), label.get());
    ASSERT_TRUE(m);
    EXPECT_EQ(table().locationOfColumn(m.get()), table().locationOfColumn(x.get()).value() + 1);
    EXPECT_EQ(m->name(), "label");
    EXPECT_TRUE(m->isStringColumn());
    // The value 2 stands in the key's second row and gives "two", 1 gives "one", and 9 is not in
    // the key, so its cell stays empty.
    EXPECT_EQ(cells(*m), (std::vector<std::string>{"two", "one", ""}));
    EXPECT_EQ(doc.undo.undoActionName(), "Add Mapping Column");
    doc.undo.undo();
    EXPECT_EQ(table().indexOfColumn(m.get()), DataDocumentTable::kNotFound);
    doc.readOnly = true;
    EXPECT_EQ(table().addMapWithColumn(x.get(), key.get(), y.get()), nullptr);
}
