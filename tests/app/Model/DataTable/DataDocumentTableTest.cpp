/*
 * Checks the column table itself: finding columns by position, name and serial number, the group
 * structure, adding, removing, moving and converting columns with undo, the coalesced grid
 * refresh, and the stored column list. The row numbers hold position 0 and are left out of the
 * stored list. Groups are runs of positions between opening and closing columns, so parents,
 * ranges and visibility all follow from one flat list. A column's serial number is its identity
 * and outlives a change of kind.
 */
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {
struct Table : Fixture {};

// A table: # x s [G: y [H: z] ] w
struct Grouped : Fixture {
    // Positions, used as bare numbers in the tests: # 0, x 1, s 2, G 3, y 4, H 5, z 6, end of H 7,
    // end of G 8, w 9. Columns are appended one by one, so a changed order here changes the
    // nesting.
    Grouped() {
        x = numbers("x", {"1", "2"});
        s = texts("s", {"a"});
        g = KRDataColumnCollapserOpen::createEmptyFor(&doc);
        table().addDataColumnAtLocation(g, table().numberOfColumns());
        y = numbers("y", {"3"});
        h = KRDataColumnCollapserOpen::createEmptyFor(&doc);
        h->setOpenCollapser(true);
        table().addDataColumnAtLocation(h, table().numberOfColumns());
        z = numbers("z", {"4"});
        table().addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), table().numberOfColumns());
        table().addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), table().numberOfColumns());
        w = numbers("x", {"5"});  // the same name as a top-level column, inside no group
        app_test::clearMessages();
    }
    std::shared_ptr<KRDataColumnSpecified> x, y, z, w;
    std::shared_ptr<KRDataColumnString> s;
    std::shared_ptr<KRDataColumnCollapserOpen> g, h;
};

// Keeps the order of the list, because the tests compare it: the names nearest to the asking
// column come first.
std::vector<std::string> namesOf(const std::vector<std::pair<std::string, KRColumnLink*>>& list) {
    std::vector<std::string> out;
    for (auto& [n, c] : list) out.push_back(n);
    return out;
}
}  // namespace

TEST_F(Table, StartsWithTheRowNumbersWhichCannotBeRemovedOrMoved) {
    ASSERT_EQ(table().numberOfColumns(), 1);
    EXPECT_TRUE(table().columnNumber(0)->isRowNumberColumn());
    auto x = numbers("x", {"1"});
    table().removeColumnNumber(0);
    // Position 0 is left alone by both removals, and the moves below are refused in both
    // directions, onto place 0 and away from it.
    table().removeColumns({0});
    table().moveColumnFromTo(1, 0);
    table().moveColumnFromTo(0, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "x"}));
    // A position before the row numbers is taken as position 1.
    table().addDataColumnAtLocation(KRDataColumnSpecified::createEmptyFor(&doc), -4);
    EXPECT_TRUE(table().columnNumber(0)->isRowNumberColumn());
}

TEST_F(Grouped, ColumnsByPositionNameAndIdentity) {
    EXPECT_EQ(table().columnNumber(1), x.get());
    EXPECT_EQ(table().columnNumber(3), nullptr);  // a group start
    // Positions out of range give null, and so does kNotFound, so the result of a failed search
    // can be passed straight in.
    EXPECT_EQ(table().columnNumber(-1), nullptr);
    EXPECT_EQ(table().columnNumber(DataDocumentTable::kNotFound), nullptr);
    EXPECT_EQ(table().columnNumber(99), nullptr);

    EXPECT_EQ(table().locationOfColumn(z.get()), 6);
    EXPECT_EQ(table().indexOfColumn(nullptr), DataDocumentTable::kNotFound);
    EXPECT_EQ(table().columnWithSerialNumber(z->columnSerialNumber()), z.get());
    EXPECT_EQ(table().columnWithSerialNumber(-5), nullptr);

    auto top = table().columnsByNameAllowStrings(false);
    EXPECT_EQ(top.size(), 2u);  // "#" and the first "x"; y and z are inside groups, s is text
    EXPECT_EQ(top.at("x"), x.get());
    EXPECT_EQ(table().columnsByNameAllowStrings(true).count("s"), 1u);
    EXPECT_EQ(table().columnWithName("z"), z.get());
}

TEST_F(Grouped, ColumnsVisibleFromAColumnInAGroup) {
    // From z (inside H inside G): its own group, then G's direct members, then the top level.
    EXPECT_EQ(namesOf(table().columnsByNameVisibleFromAllowStrings(z.get(), true)),
              (std::vector<std::string>{"z", "y", "#", "x", "s"}));
    // From y (inside G): G with H nested in it, then the top level.
    EXPECT_EQ(namesOf(table().columnsByNameVisibleFromAllowStrings(y.get(), false)),
              (std::vector<std::string>{"y", "z", "#", "x"}));
    // From the top level every column is visible; the first of a name wins.
    auto all = table().columnsByNameVisibleFromAllowStrings(x.get(), false);
    // s is missing because text columns are not asked for, and w because its name is already taken
    // by x.
    EXPECT_EQ(namesOf(all), (std::vector<std::string>{"#", "x", "y", "z"}));
    EXPECT_EQ(all[1].second, static_cast<KRColumnLink*>(x.get()));
}

TEST_F(Grouped, GroupStructure) {
    EXPECT_EQ(table().groupForColumn(z.get()), h.get());
    // Parents run from the outermost group inwards, so the last one is the direct group.
    EXPECT_EQ(table().allParentsFor(z.get()), (std::vector<AmbrelColumn*>{g.get(), h.get()}));
    EXPECT_EQ(table().groupParentFor(x.get()), nullptr);
    EXPECT_TRUE(table().columnInsideAGroup(y.get()));
    // The set takes in the opening column 3, the closing column 8 and all of H between them.
    EXPECT_EQ(table().columnsInsideCollapser(g.get()), (DataDocumentTable::IndexSet{3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(table().columnsAtLevel(g.get()), (std::vector<AmbrelColumn*>{y.get(), h.get()}));
    EXPECT_EQ(table().endOfGroup(h.get()), table().entryAt(7));
    // A range is start and length: 5, 6 and 7 are H, z and the end of H.
    EXPECT_EQ(table().rangeOfGroup(h.get()), (VQListRange{5, 3}));
    // y sits in G, z in G and H, so G is the one group they share; x is in no group, which gives
    // null below.
    EXPECT_EQ(table().firstCommonAncestorFor({y.get(), z.get()}), g.get());
    EXPECT_EQ(table().firstCommonAncestorFor({x.get(), z.get()}), nullptr);
    EXPECT_EQ(table().groupAtColumnNumber(5), h.get());
    EXPECT_TRUE(table().groupsAreBalanced());

    // Closing G hides y and also z, although H stays open; with G open again, 4 and 6 return.
    // Opening and closing columns are not counted as displayed.
    g->setOpenCollapser(false);
    EXPECT_EQ(table().displayedColumnIndexesExceptRowNumber(), (DataDocumentTable::IndexSet{1, 2, 9}));
    g->setOpenCollapser(true);
    EXPECT_EQ(table().displayedColumnIndexesExceptRowNumber(), (DataDocumentTable::IndexSet{1, 2, 4, 6, 9}));
}

TEST_F(Table, AddingRemovingAndMovingColumnsUndoAndRedo) {
    auto a = numbers("a", {"1"});
    auto b = numbers("b", {"2"});
    auto c = texts("c", {"t"});
    const int64_t serialOfB = b->columnSerialNumber();
    doc.notices.clear();
    int removedNotices = 0;
    // No sender is given, so the lambda filters for b itself. It refers to local variables, so the
    // observer must be removed before the test returns.
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        this, "MBRemovedDataColumn", nullptr, [&](const platform::Notification& n) {
            if (n.object == b.get()) ++removedNotices;
        });

    // The row numbers in the list are skipped rather than stopping the call: b at position 2 still
    // goes.
    table().removeColumns({0, 2});
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "a", "c"}));
    EXPECT_EQ(removedNotices, 1);
    EXPECT_EQ(doc.count(KRDocumentNotice::ColumnsWillBeRemoved), 1u);
    // A removed column loses its document, but the undo step puts the same object back with its
    // serial number.
    EXPECT_EQ(b->document(), nullptr);

    doc.undo.undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "a", "b", "c"}));
    EXPECT_EQ(table().columnNumber(2), b.get());  // the very column comes back
    EXPECT_EQ(table().columnWithSerialNumber(serialOfB), b.get());
    EXPECT_EQ(b->document(), &doc);
    doc.undo.redo();
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "a", "c"}));
    doc.undo.undo();

    // The target is the position in the finished list: a leaves 1, b and c close up, and a stands
    // at 3.
    table().moveColumnFromTo(1, 3);
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "b", "c", "a"}));
    EXPECT_EQ(table().columnWithName("a"), a.get());
    EXPECT_EQ(table().locationOfColumn(a.get()), 3);
    EXPECT_GE(doc.count(KRDocumentNotice::ColumnsWereReordered), 1u);
    doc.undo.undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "a", "b", "c"}));
    EXPECT_EQ(table().locationOfColumn(a.get()), 1);

    // Adding is undone by removing the column again.
    doc.undo.removeAllActions();
    auto d = KRDataColumnSpecified::createEmptyFor(&doc);
    d->setName("d");
    table().addDataColumnAtLocation(d, 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "a", "d", "b", "c"}));
    doc.undo.undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "a", "b", "c"}));
    doc.undo.redo();
    EXPECT_EQ(table().columnNumber(2), d.get());
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(Table, AReadOnlyDocumentRefusesChanges) {
    auto a = numbers("a", {"1"});
    doc.readOnly = true;
    table().removeColumns({1});
    table().addDataColumnAtLocation(KRDataColumnSpecified::createEmptyFor(&doc), 1);
    table().moveColumnFromTo(1, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "a"}));
    EXPECT_FALSE(table().changeFromDataTableStringColumnRow("9", a.get(), 0));
}

TEST_F(Table, ChangingAColumnsKindKeepsItsIdentityAndTellsItsUsers) {
    auto a = numbers("a", {"1", "2"});
    auto b = numbers("b", {"3"});
    const int64_t serial = a->columnSerialNumber();
    doc.notices.clear();
    // The text column is a new object in a's place. It takes over the serial number, so a search
    // by number still finds a column there, and the document is given a pair whose first member is
    // the old column.
    table().changeColumnsToStringColumn({1});
    AmbrelColumn* now = table().columnNumber(1);
    ASSERT_NE(now, a.get());
    EXPECT_TRUE(now->isStringColumn());
    EXPECT_EQ(now->columnSerialNumber(), serial);
    EXPECT_EQ(cells(*now), (std::vector<std::string>{"1", "2"}));
    ASSERT_EQ(doc.replaced.size(), 1u);
    EXPECT_EQ(doc.replaced[0].first, a.get());
    EXPECT_EQ(doc.count(KRDocumentNotice::ColumnTypeMightHaveChanged), 1u);
    doc.undo.undo();
    EXPECT_EQ(table().columnNumber(1), a.get());
    EXPECT_EQ(table().columnWithSerialNumber(serial), a.get());
}

TEST_F(Table, RenamingColumnsByPositionIsUndone) {
    numbers("a", {"1"});
    numbers("b", {"2"});
    // Both names change in one step, as the single undo shows, and the search by name has to
    // follow the new names.
    table().setColumnNames({{1, "first"}, {2, "second"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "first", "second"}));
    EXPECT_EQ(table().columnWithName("second"), table().columnNumber(2));
    doc.undo.undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "a", "b"}));
}

TEST_F(Table, RefreshesAreCoalescedAndRunOnce) {
    numbers("a", {"1"});
    // Adding a column leaves a refresh pending; it is run off first so that the count below starts
    // from rest.
    platform::RunLoop::main().drain();
    const int64_t before = table().gridRefreshCount();
    table().syncDataTable();
    table().syncDataTable();
    EXPECT_TRUE(table().dataTableSyncPending());
    platform::RunLoop::main().drain();
    EXPECT_FALSE(table().dataTableSyncPending());
    EXPECT_EQ(table().gridRefreshCount(), before + 1);

    // Performing a pending refresh now withdraws the scheduled one.
    table().syncDataTable();
    table().performDataTableSync();
    // Had the scheduled refresh stayed, this would run it and the count would reach before + 3.
    platform::RunLoop::main().drain();
    EXPECT_EQ(table().gridRefreshCount(), before + 2);
    table().performDataTableSync();  // nothing pending
    EXPECT_EQ(table().gridRefreshCount(), before + 2);
}

TEST_F(Grouped, StoredColumnListRoundTripsAndKeepsUnknownKinds) {
    platform::PropertyList list = table().columnListPropertyList();
    // Ten columns give nine entries: the row numbers are not stored, and a table that reads the
    // list has its own.
    ASSERT_EQ(list.size(), 9u);
    platform::PropertyList future = platform::PropertyList::dictionary(
        {{"Type", platform::PropertyList::string("Hologram")}, {"Name", platform::PropertyList::string("h1")},
         {"Beams", platform::PropertyList::integer(3)}});
    list.push(future);

    TableDocument other;
    ASSERT_TRUE(other.dataTable.fillFromColumnListPropertyList(list));
    EXPECT_EQ(other.dataTable.numberOfColumns(), 11);
    EXPECT_TRUE(other.dataTable.columnNumber(0)->isRowNumberColumn());
    EXPECT_EQ(other.dataTable.groupForColumn(other.dataTable.columnWithName("z")), other.dataTable.entryAt(5));
    platform::PropertyList again = other.dataTable.columnListPropertyList();
    // The unknown kind keeps its place as the tenth entry, index 9, with its own keys such as
    // Beams.
    EXPECT_EQ(*again.at(9), future);  // written back unchanged
    EXPECT_TRUE(app_test::received("Unexpected type - Hologram") || app_test::messages().empty());
}

TEST_F(Grouped, AStoredListWithAnUnbalancedGroupLeavesTheTableWhole) {
    platform::PropertyList list = table().columnListPropertyList();
    list.mutableArray()->pop_back();  // drop w
    list.mutableArray()->pop_back();  // and the end of G
    const auto before = names();
    // The one closing column left ends H, so G is the group without an end. The read is refused
    // and the table keeps its ten columns; no part of the list may stay behind in it.
    EXPECT_FALSE(table().fillFromColumnListPropertyList(list));
    EXPECT_FALSE(app_test::messages().empty());
    EXPECT_EQ(names(), before);
    EXPECT_FALSE(table().fillFromColumnListPropertyList(platform::PropertyList::string("junk")));
    EXPECT_EQ(names(), before);
}

#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Model/Columns/Computed/KRDataColumnMaskedColumn.h"

TEST_F(Grouped, AStoredListNamingMissingColumnsReadsWholeAndSaysWhy) {
    auto m = KRDataColumnMaskedColumn::createEmptyFor(&doc);
    m->setName("m");
    table().addDataColumnAtLocation(m, table().numberOfColumns());
    m->setColumnMaskColumn(x.get(), y.get());
    auto e = KRDataColumnExpression::createEmptyFor(&doc);
    e->setName("e");
    e->setExpressionStringDuringCreation("ghost + 1");
    table().addDataColumnAtLocation(e, table().numberOfColumns());

    platform::PropertyList list = table().columnListPropertyList();
    // The masked column's source is a column no table has.
    bool found = false;
    // The loop reaches the entries inside the list, so writing through source alters the very list
    // that is read below.
    for (platform::PropertyList& entry : *list.mutableArray()) {
        if (platform::PropertyList* source = entry.get("Column SN")) {
            *source = platform::PropertyList::integer(987654321);
            found = true;
        }
    }
    ASSERT_TRUE(found) << "the masked column names its source by serial number";

    TableDocument other;
    ASSERT_TRUE(other.dataTable.fillFromColumnListPropertyList(list));
    other.dataTable.performUpdateColumnExpressions();
    std::vector<std::string> read;
    // Falls back to the type for a column without a name: closing columns print as Close
    // Collapser, while G and H have an empty name and print as nothing.
    for (AmbrelColumn* c : other.dataTable.allColumns()) read.push_back(c->name().value_or(c->type()));
    EXPECT_EQ(read, (std::vector<std::string>{"#", "x", "s", "", "y", "", "z", "Close Collapser", "Close Collapser",
                                              "x", "m", "e"}));
    AmbrelColumn* masked = other.dataTable.columnWithName("m");
    AmbrelColumn* expression = other.dataTable.columnWithName("e");
    ASSERT_TRUE(masked && expression);
    // A lost source is no reason to drop the column: it is read in with no rows and an error text,
    // and so is the expression with its unknown name.
    EXPECT_EQ(masked->howManyEntries(), 0);
    EXPECT_EQ(masked->whatIsTheError(), "No column selected");
    EXPECT_EQ(expression->howManyEntries(), 0);
    EXPECT_EQ(expression->whatIsTheError(), "Unknown name \"ghost\"");
}
