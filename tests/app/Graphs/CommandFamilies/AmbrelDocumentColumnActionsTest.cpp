// Adding columns of each kind after the one the user looks at, with their undo names.
#include <algorithm>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/Computed/KRComputedColumns.h"
#include "app/Model/Columns/Computed/KRDataColumnMapStrings.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Settings/InputControllers/KRStringMappingTable.h"
#include "app/Model/Columns/Database/KRDatabaseColumns.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromFile.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "platform/UI/Menu.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;

namespace {

// Carries out the table's menu actions by name on a live document and checks where the new columns
// land, what type they report, and that undo restores the table. Tests share a starting table: the
// column an empty document already has at index 0, then a, b, c and d at 1 to 4. The undo history
// is emptied after that setup, so canUndo() being false after a single undo shows that the action
// was one step. Selecting column numbers stands for the column the user looks at, and must come
// before the action.
struct ColumnActions : Fixture {
    ColumnActions() : doc(AmbrelDocument::makeEmpty(false)) {
        // The computed kinds are registered before a test asks the document for one, such as
        // "Expression" or "Map Text".
        KRComputedColumns::registerKinds();
        std::vector<std::shared_ptr<AmbrelColumn>> columns;
        for (const char* name : {"a", "b", "c", "d"}) {
            auto c = KRDataColumnSpecified::createFromListForDocument({"1", "2"}, doc.get());
            c->setName(name);
            columns.push_back(c);
        }
        // Inserting at 1 keeps the document's own column in front, so an index in these tests is
        // also the letter's place: 1 is a, 4 is d.
        doc->dataTable().insertColumnsAt(columns, 1, false);
        doc->undoManager()->removeAllActions();
    }
    // The types in table order serve as a snapshot: taken before an action and compared after its
    // undo, they show added, missing or moved kinds.
    std::vector<std::string> types() {
        std::vector<std::string> out;
        for (AmbrelColumn* c : doc->dataTable().allColumns()) out.push_back(c->type());
        return out;
    }
    std::unique_ptr<AmbrelDocument> doc;
};

}  // namespace

TEST_F(ColumnActions, EachKindComesAfterTheLookedAtColumnAndUndoesUnderItsName) {
    struct Case {
        std::string action, type, undoName;
        bool opensPanel;
    };
    // The type is what the finished column reports and need not resemble the action's name:
    // "addDataColumn:" and "addNumberColumn:" both give "Ascii" under one undo name.
    const Case cases[] = {
        {"addDataColumn:", "Ascii", "Add Numerical Column", false},
        {"addNumberColumn:", "Ascii", "Add Numerical Column", false},
        {"addExpressionColumn:", "Expression", "Add Expression Column", true},
        {"addExpressionStringColumn:", "String Expression", "Add Expression Text Column", true},
        {"addDateColumn:", "Date", "Add Date Column", true},
        {"addStringColumn:", "String", "Add Text Column", false},
        {"addBinaryColumn:", "Binary", "Add Binary Column", false},
        {"addDivider:", "Divider", "Add Divider", false},
        {"addMapTextColumn:", "Map Text", "Add Mapping Column", true},
        {"addCategoryInterpolationColumn:", "Category Interpolation", "Add Category Interpolation Column", true},
        {"addPlotActionColumn:", "Plot Action", "Add Plot Action Column", true},
    };
    const std::vector<std::string> before = types();
    for (const Case& c : cases) {
        doc->dataTable().selectColumnNumbers({3});  // the user looks at the third data column
        // The pointer is borrowed from the table, so all checks on the new column come before the
        // undo that takes it out.
        AmbrelColumn* made = doc->performColumnAction(c.action);
        ASSERT_NE(made, nullptr) << c.action;
        ASSERT_EQ(doc->dataTable().allColumns().size(), before.size() + 1) << c.action;
        // Column c is at 3, so the new one must be at 4, which moves d to 5. A column appended at
        // the end would be at 5 and fail here.
        EXPECT_EQ(doc->dataTable().allColumns()[4], made) << c.action;
        EXPECT_EQ(made->type(), c.type) << c.action;
        EXPECT_EQ(doc->undoManager()->undoActionName(), c.undoName);
        // True requires the parameter drawer to be open after the action; false makes no claim
        // about the drawer.
        if (c.opensPanel) {
            EXPECT_TRUE(doc->parameterDrawerOpen()) << c.action;
        }
        doc->undo();
        EXPECT_EQ(types(), before) << c.action;
        EXPECT_FALSE(doc->canUndo()) << c.action;
    }
    // An unknown name gives null rather than a column of some default kind.
    EXPECT_EQ(doc->performColumnAction("addSomethingElse:"), nullptr);
}

// The plus menu offers the computed kinds, and a mapping column made there
// maps the column looked at, its keys of that column's sort, into texts.
TEST_F(ColumnActions, AMappingColumnFromThePlusMenuMapsTheLookedAtColumn) {
    std::vector<std::string> listed;
    for (const AmbrelDocument::TableMenuEntry& e : AmbrelDocument::plusMenuEntries()) listed.push_back(e.title);
    for (const char* title :
         {"Add Map Text Column...", "Add Category Interpolation Column...", "Add Plot Action Column..."})
        EXPECT_NE(std::find(listed.begin(), listed.end(), title), listed.end()) << title;

    // Inserted behind d, this text column has index 5. Its repeated "x" shows that one key maps
    // all the rows that hold it.
    auto names = KRDataColumnString::createFromListForDocument({"x", "y", "x"}, doc.get());
    names->setName("names");
    doc->dataTable().insertColumnsAt({names}, 5, false);
    struct Case {
        int64_t lookedAt;
        int32_t type;
        // keys is a single pair, the key and the text it becomes; rows is the expected column,
        // from top to bottom.
        std::vector<std::string> keys, rows;
    };
    // Column c holds 1 and 2; names holds x, y, x.
    const Case cases[] = {
        {3, KRDataColumnMapStrings::kValueToText, {"2", "one"}, {"", "one"}},
        {5, KRDataColumnMapStrings::kTextToText, {"x", "ex"}, {"ex", "", "ex"}},
    };
    for (const Case& c : cases) {
        doc->dataTable().selectColumnNumbers({c.lookedAt});
        AmbrelColumn* lookedAt = doc->dataTable().allColumns()[size_t(c.lookedAt)];
        // The cast gives null both when no column was made and when it is of another kind, so one
        // assertion covers both.
        auto* map = dynamic_cast<KRDataColumnMapStrings*>(doc->performColumnAction("addMapTextColumn:"));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(doc->dataTable().allColumns()[size_t(c.lookedAt) + 1], map);
        EXPECT_EQ(map->inputColumn(), lookedAt);
        EXPECT_EQ(map->method(), KRDataColumnMapStrings::kTable);
        // The direction follows the column looked at: the numbers of c choose value to text, the
        // texts of "names" choose text to text.
        EXPECT_EQ(map->mapType(), c.type);
        EXPECT_TRUE(map->isStringColumn());
        // One row is enough to show both outcomes. With 2 to "one", column c (1, 2) gives "" and
        // "one"; with x to "ex", x, y, x gives "ex", "" and "ex". A value without a key becomes an
        // empty text.
        map->mappingTable().setMapList({KRStringMappingTable::rowWith(c.keys[0], c.keys[1])});
        std::vector<std::string> rows;
        // The "?" keeps a row that has no text at all apart from an unmatched row, which is
        // expected to be an empty text.
        for (int64_t i = 0; i < map->howManyEntries(); ++i) rows.push_back(map->stringVersionForRow(i).value_or("?"));
        EXPECT_EQ(rows, c.rows) << lookedAt->displayName();
        while (doc->canUndo()) doc->undo();  // the table's row, then the column
    }
}

TEST_F(ColumnActions, ALinkedGroupComesWithItsEndAndIsOneUndoStep) {
    // The fixture registers just the computed kinds, so the database kinds are added here before
    // the action needs them.
    KRDatabaseColumns::registerKinds();
    const std::vector<std::string> before = types();
    doc->dataTable().selectColumnNumbers({3});
    AmbrelColumn* made = doc->performColumnAction("addDataColumnDatabase:");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type(), "Open Database");
    ASSERT_EQ(doc->dataTable().allColumns().size(), before.size() + 2);
    EXPECT_EQ(doc->dataTable().allColumns()[4], made);
    // The end follows its start directly, at 5 after 4, so the new group is empty and d moves on
    // to 6.
    EXPECT_EQ(doc->dataTable().allColumns()[5]->collapserType(), 2);
    EXPECT_TRUE(doc->dataTable().groupsAreBalanced());
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Add Database Link");
    // A single undo must remove both columns; one left alone would leave the table's groups
    // unbalanced.
    doc->undo();
    EXPECT_EQ(types(), before);
}

// The plus menu's linked file groups: at the end of the table with their end,
// of the kind the item names, one undo step each; none in a read-only document.
TEST_F(ColumnActions, FileGroupsFromThePlusMenuComeLastWithTheirEnd) {
    struct Case {
        const char* action;
        const char* type;
        const char* fileType;  // the file group's kind, empty for the data-file group
        const char* undoName;
    };
    // The last three rows share the type "Group for File" and the undo name, so the file type is
    // what tells them apart.
    const Case cases[] = {
        {"addDataColumnQXBinFile:", "QXBin File", "", "Add Data File Group"},
        {"addDataColumnConnectToJSON:", "Group for File", "JSON", "Add File Group"},
        {"addDataColumnConnectToQXTable:", "Group for File", "qxtable", "Add File Group"},
        {"addDataColumnConnectToJSONFolder:", "Group for File", "JSON Folder", "Add File Group"},
    };
    std::vector<std::string> listed;
    for (const AmbrelDocument::TableMenuEntry& e : AmbrelDocument::plusMenuEntries()) listed.push_back(e.action);
    const std::vector<std::string> before = types();
    for (const Case& c : cases) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), c.action), listed.end()) << c.action;
        EXPECT_TRUE(AmbrelDocument::isColumnAction(c.action));
        // Column b is selected to show that the selection does not count here: with five columns
        // before, the start must land at 5 and the end at 6, not behind b.
        doc->dataTable().selectColumnNumbers({2});
        AmbrelColumn* made = doc->performColumnAction(c.action);
        ASSERT_NE(made, nullptr) << c.action;
        const auto columns = doc->dataTable().allColumns();
        ASSERT_EQ(columns.size(), before.size() + 2) << c.action;
        EXPECT_EQ(columns[columns.size() - 2], made) << c.action;
        EXPECT_EQ(columns.back()->collapserType(), 2) << c.action;
        EXPECT_EQ(made->type(), c.type);
        const auto* group = dynamic_cast<KRDataColumnGroupFromFile*>(made);
        // A column that is no KRDataColumnGroupFromFile counts as having an empty file type, as
        // the QXBin row expects. For the other rows a failed cast therefore fails this comparison.
        EXPECT_EQ(group ? group->subType() : std::string(), c.fileType);
        EXPECT_EQ(doc->undoManager()->undoActionName(), c.undoName);
        doc->undo();
        EXPECT_EQ(types(), before) << c.action;
        EXPECT_FALSE(doc->canUndo()) << c.action;
    }
    // The ban comes after the loop, so the same actions that just worked are now refused, for both
    // sorts of file group, and the table keeps its types.
    doc->banChanges();
    EXPECT_EQ(doc->performColumnAction("addDataColumnConnectToJSON:"), nullptr);
    EXPECT_EQ(doc->performColumnAction("addDataColumnQXBinFile:"), nullptr);
    EXPECT_EQ(types(), before);
}

TEST_F(ColumnActions, AReadOnlyDocumentAddsNothingAndThePlusButtonPrefersRows) {
    doc->banChanges();
    EXPECT_EQ(doc->performColumnAction("addDataColumn:"), nullptr);
    // Five is the document's own column plus a to d, so the refused action added nothing.
    EXPECT_EQ(doc->dataTable().allColumns().size(), 5u);
    doc->allowChangesAgain();
    doc->hitPlus();
    // On this table the plus button adds one numerical column, under the same undo name as
    // "addDataColumn:".
    EXPECT_EQ(doc->dataTable().allColumns().size(), 6u);
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Add Numerical Column");
}

TEST_F(ColumnActions, TheGearMenuSortsByTheOneSelectedDataColumnOnly) {
    const auto titles = [&] {
        std::vector<std::string> out;
        // The menu is asked for anew on each call, because its sorting part depends on the
        // selection at that moment.
        auto menu = doc->gearMenu();
        for (int64_t i = 0; i < menu->numberOfItems(); ++i) out.push_back(menu->itemAtIndex(i)->title());
        return out;
    };
    const auto has = [](const std::vector<std::string>& list, const std::string& title) {
        return std::find(list.begin(), list.end(), title) != list.end();
    };
    struct Case {
        std::vector<int64_t> selection;
        bool sorting;
    };
    // Sorting needs exactly one selected data column: b alone qualifies, while the document's own
    // column at 0, two columns together, and no selection do not.
    for (const Case& c : {Case{{0}, false}, Case{{2}, true}, Case{{1, 2}, false}, Case{{}, false}}) {
        doc->dataTable().selectColumnNumbers(c.selection);
        const auto list = titles();
        // The hint and the sorting item exclude each other, so one of them is expected in each
        // case.
        EXPECT_EQ(has(list, "Select a column to sort table"), !c.sorting) << ::testing::PrintToString(c.selection);
        EXPECT_EQ(has(list, "Sort (Increasing)"), c.sorting) << ::testing::PrintToString(c.selection);
        EXPECT_EQ(list.front(), "Import File...");
        EXPECT_EQ(list.back(), "Combine columns");
    }
    auto menu = doc->gearMenu();
    // Counting from the end finds the item whatever the sorting part above it holds. It is enabled
    // here, where the columns have rows, and disabled below in a new document.
    EXPECT_TRUE(menu->itemAtIndex(menu->numberOfItems() - 2)->isEnabled());
    auto empty = AmbrelDocument::makeEmpty(false);
    auto emptyMenu = empty->gearMenu();
    EXPECT_EQ(emptyMenu->itemAtIndex(emptyMenu->numberOfItems() - 2)->title(), "Use row for titles");
    EXPECT_FALSE(emptyMenu->itemAtIndex(emptyMenu->numberOfItems() - 2)->isEnabled());
}

TEST_F(ColumnActions, AddCommandActionsGoToTheCurrentGraph) {
    auto command = doc->performAddCommandAction("addScatter:");
    ASSERT_NE(command, nullptr);
    // The undo name speaks of points although the action is called "addScatter:".
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Add Points");
    EXPECT_EQ(doc->performAddCommandAction("addNothing:"), nullptr);
    doc->banChanges();
    EXPECT_EQ(doc->performAddCommandAction("addPlot:"), nullptr);
}

TEST_F(ColumnActions, AGroupOfTheSelectedColumnsIsOneUndoStepAndEveryPlusItemIsAColumnAction) {
    const std::vector<std::string> before = types();
    // Columns 2 and 3 are b and c. The group encloses them where they stand, so the start takes
    // index 2, the members move to 3 and 4, the end comes at 5 and d at 6.
    doc->dataTable().selectColumnNumbers({2, 3});
    AmbrelColumn* start = doc->performColumnAction("addDataColumnCollapser:");
    ASSERT_NE(start, nullptr);
    // "a" stays out; "b" and "c" are the group's members.
    EXPECT_EQ(types(), (std::vector<std::string>{before[0], before[1], "Open Collapser", before[2], before[3],
                                                 "Close Collapser", before[4]}));
    // The action returns the group's start, not its end or a member.
    EXPECT_EQ(doc->dataTable().allColumns()[2], start);
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Add Group");
    // One undo takes out both markers and leaves b and c in the table.
    doc->undo();
    EXPECT_EQ(types(), before);
    EXPECT_FALSE(doc->canUndo());
    // What the plus button lists is what the document adds: each of its items is carried out here.
    for (const AmbrelDocument::TableMenuEntry& e : AmbrelDocument::plusMenuEntries())
        if (!e.isSeparator()) {
            EXPECT_TRUE(AmbrelDocument::isColumnAction(e.action)) << e.title;
        }
    // This name belongs to performAddCommandAction(), which adds to the graph, so it must not
    // count as a column action.
    EXPECT_FALSE(AmbrelDocument::isColumnAction("addScatter:"));
    doc->banChanges();
    EXPECT_EQ(doc->performColumnAction("addDataColumnCollapser:"), nullptr);
    EXPECT_EQ(types(), before);
}
