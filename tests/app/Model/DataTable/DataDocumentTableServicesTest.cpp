/*
 * Checks the table's services around its columns: passing data sources down into groups,
 * overwriting from snapshots, consistency reports, placing new columns, removal through the column
 * list, and opening nested groups. Tests address columns by position, with the row numbers at 0. A
 * group is a run of positions between an opening and a closing column, so the order in which
 * columns are added makes the nesting. Where undo brings back a replaced or removed column, the
 * tests compare pointers, because the same object has to return and not an equal copy.
 */
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {
struct Services : Fixture {
    // Appends a closing column, which ends the innermost group still open. It has to be called
    // once per open group, after the members are in place.
    void end() { table().addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), table().numberOfColumns()); }
};
using Cells = std::vector<std::string>;
using Names = std::vector<std::string>;

// A group that feeds the columns inside it.
class SourceGroup : public KRDataColumnCollapserOpen {
public:
    using KRDataColumnCollapserOpen::KRDataColumnCollapserOpen;
    bool isDataSource() override { return true; }
};

// A column that records the stack of sources it was given.
class FedColumn : public KRDataColumnSpecified {
public:
    using KRDataColumnSpecified::KRDataColumnSpecified;
    // Keeps the list it was given and answers true when it holds a source; the table announces a
    // data change for a true answer.
    bool updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) override {
        seen = sources;
        return !sources.empty();
    }
    std::optional<std::vector<AmbrelColumn*>> seen;  // none until asked
};
}  // namespace

TEST_F(Services, DataSourcesReachTheColumnsInsideTheirGroupsOnly) {
    auto source = AmbrelColumn::create<SourceGroup>(&doc);
    auto plain = KRDataColumnCollapserOpen::createEmptyFor(&doc);
    auto outside = AmbrelColumn::create<FedColumn>(&doc);
    auto inSource = AmbrelColumn::create<FedColumn>(&doc);
    auto inBoth = AmbrelColumn::create<FedColumn>(&doc);
    auto after = AmbrelColumn::create<FedColumn>(&doc);
    // # outside [source: inSource [plain: inBoth] ] after
    for (const DataDocumentTable::ColumnPtr& c :
         std::vector<DataDocumentTable::ColumnPtr>{outside, source, inSource, plain, inBoth})
        table().addDataColumnAtLocation(c, table().numberOfColumns());
    end();
    end();
    table().addDataColumnAtLocation(after, table().numberOfColumns());
    const int before = doc.dataChanges;
    table().updateDataSources();
    using Stack = std::optional<std::vector<AmbrelColumn*>>;
    EXPECT_EQ(outside->seen, Stack(std::vector<AmbrelColumn*>{}));
    EXPECT_EQ(inSource->seen, Stack({source.get()}));
    EXPECT_EQ(inBoth->seen, Stack({source.get()}));  // a plain group is no source
    EXPECT_EQ(after->seen, Stack(std::vector<AmbrelColumn*>{}));
    EXPECT_EQ(doc.dataChanges, before + 2);  // the two that answered yes are announced
    EXPECT_TRUE(table().dataTableSyncPending());
}

TEST_F(Services, OverwritingFromSnapshotsIsOneStepThatUndoRestores) {
    auto a = numbers("a", {"1", "2"});
    auto b = texts("b", {"x"});
    const int64_t serialOfA = a->columnSerialNumber();
    auto copyA = texts("na", {"p", "q", "r"})->versionForCopy();
    auto copyB = numbers("nb", {"7"})->versionForCopy();
    // The originals, at positions 3 and 4, leave the table once the snapshots are taken, so the
    // overwrite below does not depend on their being there.
    table().removeColumns({3, 4});
    // Snapshots pair with positions in order: copyA goes to 1 and copyB to 2, whatever kind of
    // column stood there.
    table().overwriteColumnDataColumnNumbers({copyA, copyB}, {1, 2});
    EXPECT_EQ(names(), (Names{"#", "na", "nb"}));
    EXPECT_EQ(cells(*table().columnNumber(1)), (Cells{"p", "q", "r"}));
    EXPECT_EQ(table().columnNumber(1)->columnSerialNumber(), serialOfA);  // the identity stays with the position
    EXPECT_EQ(doc.replaced.size(), 2u);
    // One undo puts back both columns, as the very objects that were replaced.
    doc.undo.undo();
    EXPECT_EQ(table().columnNumber(1), a.get());
    EXPECT_EQ(table().columnNumber(2), b.get());

    // Snapshots and positions that do not pair up change nothing.
    app_test::clearMessages();
    // One snapshot for two positions is refused as a whole: position 1 keeps a, though copyA could
    // go there, and a message is given.
    table().overwriteColumnDataColumnNumbers({copyA}, {1, 2});
    EXPECT_EQ(table().columnNumber(1), a.get());
    EXPECT_FALSE(app_test::messages().empty());
}

TEST_F(Services, IdentityClashesAndUnbalancedGroupsAreReported) {
    auto a = numbers("a", {"1"});
    auto b = numbers("b", {"2"});
    b->setColumnSerialNumber(a->columnSerialNumber());
    app_test::clearMessages();
    EXPECT_EQ(table().columnWithSerialNumber(a->columnSerialNumber()), b.get());  // the last match
    EXPECT_TRUE(app_test::received("Two columns with the same serial number."));

    int updates = 0;
    // The updater is shared by the class, not held by one table, and the lambda refers to a local
    // counter, so it must be cleared before the test ends.
    DataDocumentTable::setFileColumnsUpdater([&](DataDocumentTable&) { ++updates; });
    table().checkTableConsistency();
    table().checkTableConsistency();
    EXPECT_EQ(updates, 1);  // only while the hierarchy is out of date
    app_test::clearMessages();
    // An opening column with no closing one leaves the groups unbalanced; the check reports that
    // with a message.
    table().addDataColumnAtLocation(KRDataColumnCollapserOpen::createEmptyFor(&doc), table().numberOfColumns());
    table().checkTableConsistency();
    EXPECT_FALSE(app_test::messages().empty());
    DataDocumentTable::setFileColumnsUpdater(nullptr);
}

TEST_F(Services, NewColumnsGoAfterTheGivenColumnOrTheSelection) {
    auto a = numbers("a", {"1"});
    numbers("b", {"2"});
    // e goes right after a, ahead of b; t has no column to follow and goes to the end.
    auto e = table().createExpressionColumnAfter("e", a.get());
    auto t = table().createStringColumnAfter("t", nullptr);
    EXPECT_EQ(names(), (Names{"#", "a", "e", "b", "t"}));
    EXPECT_EQ(e->type(), "Expression");
    EXPECT_TRUE(t->isStringColumn());
    EXPECT_TRUE(table().createDateColumnAfter("d", a.get())->isDateColumn());
    // The columns are now #, a, d, e, b, t, so position 3 is e and n lands at 4.
    table().selectColumnNumbers({3});
    auto n = KRDataColumnSpecified::createEmptyFor(&doc);
    n->setName("n");
    table().addDataColumnAfterSelectionPutAfter(n, nullptr);
    EXPECT_EQ(names(), (Names{"#", "a", "d", "e", "n", "b", "t"}));
}

TEST_F(Services, TheListsOwnRemovalKeepsTheRowNumbersAndIsUndone) {
    auto a = numbers("a", {"1"});
    auto& list = table().columnController();
    // Entry 0 is the row numbers: the call answers true, yet the column count stays at 2.
    EXPECT_TRUE(table().controllerRemoveController(list, list.controllers()[0]));
    EXPECT_EQ(table().numberOfColumns(), 2);
    EXPECT_TRUE(table().controllerRemoveController(list, list.controllers()[1]));
    EXPECT_EQ(names(), (Names{"#"}));
    EXPECT_EQ(a->document(), nullptr);
    doc.undo.undo();
    EXPECT_EQ(table().columnNumber(1), a.get());
    VQDraggableViewsController other;
    // A list that is not the table's own is refused, even with a controller the table knows.
    EXPECT_FALSE(table().controllerRemoveController(other, list.controllers()[1]));

    app_test::clearMessages();
    table().setDataForColumnAtIndicesReloadData(a->contentOfRows({0}), 7, {0}, true);
    EXPECT_TRUE(app_test::received("setData: index out of bounds"));
}

TEST_F(Services, AppendedColumnsAreSelectedShownAndUndoneWhenAsked) {
    numbers("a", {"1"});
    table().syncDataTable();
    auto b = KRDataColumnSpecified::createEmptyFor(&doc);
    b->setName("b");
    const size_t steps = doc.undo.undoCount();
    table().appendColumnRecordUndo(b, false);
    EXPECT_EQ(table().columnNumber(2), b.get());
    EXPECT_EQ(table().selectedColumnIndexes(), (DataDocumentTable::IndexSet{2}));
    EXPECT_EQ(table().columnSelectedInList(), b.get());
    EXPECT_FALSE(table().dataTableSyncPending());  // the grid shows it at once
    EXPECT_EQ(doc.undo.undoCount(), steps);
    auto c = KRDataColumnSpecified::createEmptyFor(&doc);
    c->setName("c");
    table().appendColumnRecordUndo(c, true);
    // The append of b recorded no step, so one undo removes c and b stays.
    doc.undo.undo();
    EXPECT_EQ(names(), (Names{"#", "a", "b"}));
}

TEST_F(Services, AGroupOpensAndClosesWithEveryGroupInsideIt) {
    auto outer = KRDataColumnCollapserOpen::createEmptyFor(&doc);
    auto inner = KRDataColumnCollapserOpen::createEmptyFor(&doc);
    auto after = KRDataColumnCollapserOpen::createEmptyFor(&doc);
    table().addDataColumnAtLocation(outer, 1);
    table().addDataColumnAtLocation(inner, 2);
    auto x = numbers("x", {"1"});
    end();
    end();
    table().addDataColumnAtLocation(after, table().numberOfColumns());
    end();
    outer->setOpenCollapser(true);
    inner->setOpenCollapser(false);
    after->setOpenCollapser(false);
    // Takes the state of outer and gives it to the groups nested in it, so outer's own flag must
    // be set first. Positions are outer 1, inner 2, x 3, two closings 4 and 5, after 6.
    table().setOpenCollapserRecursivelyFor(outer.get());
    EXPECT_TRUE(inner->collapserOpen());
    EXPECT_FALSE(after->collapserOpen());  // not nested: left alone
    // Just x at position 3 counts as displayed; opening and closing columns are not listed.
    EXPECT_EQ(table().displayedColumnIndexesExceptRowNumber(), (DataDocumentTable::IndexSet{3}));
    outer->setOpenCollapser(false);
    table().setOpenCollapserRecursivelyFor(outer.get());
    EXPECT_FALSE(inner->collapserOpen());
    EXPECT_TRUE(table().displayedColumnIndexesExceptRowNumber().empty());
    EXPECT_TRUE(table().allColumnsVisible());  // closed groups hide, but no column is switched off
    x->setShouldShow(false);
    EXPECT_FALSE(table().allColumnsVisible());
}

TEST_F(Services, TheListsOwnUndoStepsGoWithTheTable) {
    numbers("a", {"1"});
    numbers("b", {"2"});
    table().moveColumnFromTo(1, 2);
    EXPECT_EQ(names(), (Names{"#", "b", "a"}));
    doc.undo.undo();
    EXPECT_EQ(names(), (Names{"#", "a", "b"}));
    doc.undo.redo();
    EXPECT_EQ(names(), (Names{"#", "b", "a"}));
    // Leaving the document takes every step that names the table or its list.
    table().setDocument(nullptr);
    // The redo above left a step to undo, so an empty stack here comes from leaving the document.
    EXPECT_FALSE(doc.undo.canUndo());
    table().setDocument(&doc);
}
