/*
 * Checks the marker columns that group other columns, and the divider column, which holds no rows.
 * A group has no object of its own: it is the run of columns between an opening and a closing
 * marker, so membership, depth and tool tips follow from the order of the columns. The last test
 * puts columns into a draggable list, whose delegate builds them anew from snapshots when a
 * removal is undone.
 */
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDivider.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

using namespace column_test;

struct Groups : Fixture {};

TEST_F(Groups, MarkersAndShading) {
    auto start = KRDataColumnCollapserOpen::createEmptyFor(&doc);
    auto end = KRDataColumnCollapserClose::createEmptyFor(&doc);
    auto divider = KRDataColumnDivider::createEmptyFor(&doc);
    // 1 opens a group, 2 closes one, and 0 marks a column that does neither.
    EXPECT_EQ(start->collapserType(), 1);
    EXPECT_EQ(end->collapserType(), 2);
    EXPECT_EQ(divider->collapserType(), 0);
    EXPECT_EQ(end->name(), std::nullopt);
    EXPECT_FALSE(end->shouldShow());
    EXPECT_FALSE(divider->shouldShow());
    EXPECT_EQ(start->displayName(), "Group of columns");
    EXPECT_EQ(divider->howManyEntries(), 0);
    divider->numberVersion();
    EXPECT_TRUE(app_test::received("Internal error, should not be called (Divider)"));

    auto red = start->backgroundColorForDepth(1);
    // Stops the test here when there is no colour, since the lines below dereference it.
    ASSERT_TRUE(red);
    EXPECT_EQ(red->r, 1);
    EXPECT_DOUBLE_EQ(red->a, 0.1);
    // The tint gets stronger with nesting, from 0.1 at depth 1 to 0.28 at depth 3.
    EXPECT_DOUBLE_EQ(start->backgroundColorForDepth(3)->a, 0.28);
    // Tag 5 stands for no background: the lookup returns nothing and the saved settings leave the
    // key out.
    start->colorTile()->setTagRecordUndo(5, false);
    EXPECT_FALSE(start->backgroundColorForDepth(1));
    platform::PropertyList p = start->propertyListDescription(nullptr);
    EXPECT_FALSE(p.contains("Background Color"));
    EXPECT_EQ(p.get("Connection Type")->asInteger(), 0);
}

TEST_F(Groups, MembersAndSummary) {
    auto s = doc.add(KRDataColumnCollapserOpen::createEmptyFor(&doc));
    auto a = doc.add(KRDataColumnSpecified::createFromListForDocument({"1"}, &doc));
    auto inner = doc.add(KRDataColumnCollapserOpen::createEmptyFor(&doc));
    auto b = doc.add(KRDataColumnSpecified::createFromListForDocument({"1", "2", "3"}, &doc));
    auto innerEnd = doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    auto end = doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    // The markers and columns lie at indices 0 to 5. The outer group holds indices 1 to 4,
    // including the inner closing marker, and its content ends at 5, its own closing marker.
    EXPECT_EQ(s->columnsInsideThisGroup().size(), 4u);
    EXPECT_EQ(s->columnsDirectlyInsideThisGroup(), (std::vector<AmbrelColumn*>{a.get(), inner.get()}));
    EXPECT_EQ(s->endOfGroupContent(), 5);
    // The entries are summed over nested groups, 1 + 3 = 4, while the row count is that of the
    // longest column, 3.
    EXPECT_EQ(s->toolTipForColumn(), "2 editable columns (4 entries total)\n3 rows\n1 sub group");
    // Each level indents by four more spaces; the column itself has no name, so its line is only
    // the eight spaces.
    EXPECT_EQ(b->fullPathNameForColumn(), "(Untitled Group)\n    (Untitled Group)\n        ");
    auto empty = doc.add(KRDataColumnCollapserOpen::createEmptyFor(&doc));
    doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    EXPECT_EQ(empty->toolTipForColumn(), "0 editable columns ");
    (void)end;
    (void)innerEnd;
}

namespace {
// The column list's owner as the table will be: columns are made back from
// their snapshots, so removals undo through the list's own records.
class ColumnListOwner : public VQDraggableViewsControllerDelegate {
public:
    explicit ColumnListOwner(ColumnDocument& d) : doc(d) {}
    // The list asks before it uses an optional part of the delegate; here that is just the
    // document's undo manager.
    bool answersListOperation(VQListDelegateOperation op) const override {
        return op == VQListDelegateOperation::DocumentUndoManager;
    }
    VQEntryPtr controllerForPropertyList(VQDraggableViewsController&, const VQEntryDescription& d) override {
        // Gives null when the description carries something other than a column snapshot.
        auto snapshot = std::dynamic_pointer_cast<const KRRecreateDataColumn>(d.object);
        if (!snapshot) return nullptr;
        platform::PropertyList copy = platform::PropertyList::dictionary({{"Properties", snapshot->settings()}});
        auto c = AmbrelColumn::createCopyColumnForDocument(copy, &doc);
        // The settings do not include the texts, so these are added from row 0 on, whichever of
        // the two forms the snapshot holds.
        if (snapshot->hasStrings() || snapshot->savedAsUTF8()) c->addRowIndicesWithDataFrom({0}, *snapshot);
        return c;
    }
    void removeEntryFromViewController(const VQEntryPtr&, VQDraggableViewsController&) override {}
    platform::UndoManager* documentUndoManager() override { return &doc.undo; }
    // Held by reference, so the document must outlive the owner.
    ColumnDocument& doc;
};
}  // namespace

TEST_F(Groups, ColumnsInTheDraggableListGroupAndUndoRemovals) {
    ColumnListOwner owner(doc);
    VQDraggableViewsController list;
    list.setDelegate(&owner);
    auto s = KRDataColumnCollapserOpen::createEmptyFor(&doc);
    auto a = KRDataColumnSpecified::createFromListForDocument({"7"}, &doc);
    auto e = KRDataColumnCollapserClose::createEmptyFor(&doc);
    // The casts give the braced list a single element type, which the loop needs.
    for (auto& c : {AmbrelColumn::Ptr(s), AmbrelColumn::Ptr(a), AmbrelColumn::Ptr(e)}) list.addControllerToEnd(c);
    EXPECT_EQ(list.depthOfController(a.get()), 1);
    EXPECT_EQ(list.groupForController(a.get()), s);
    s->setOpenCollapser(false);
    // Closing the group leaves just its opening marker on show.
    EXPECT_EQ(list.numberOfShownViews(), 1);
    list.removeEntryNumbers({1});
    EXPECT_EQ(list.numberOfControllers(), 2);
    doc.undo.undo();
    ASSERT_EQ(list.numberOfControllers(), 3);
    // Read from the list again, because undo puts in a column that the delegate built and not the
    // object `a`.
    auto back = std::dynamic_pointer_cast<AmbrelColumn>(list.controllers()[1]);
    EXPECT_EQ(back->type(), "Ascii");
    EXPECT_EQ(back->stringList(), (AmbrelColumn::Strings{"7"}));
    list.setDelegate(nullptr);
    // These columns did not go through doc.add, so the test itself cuts their tie to the document.
    for (auto& c : list.controllers()) std::dynamic_pointer_cast<AmbrelColumn>(c)->setDocument(nullptr);
}
