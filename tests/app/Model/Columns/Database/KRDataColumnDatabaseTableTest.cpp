/*
 * Takes a table group through its column menu, filter lines, column creation, saving and fetching.
 * Tests on the first fixture hand a made-up table list to the link group with
 * informationFromServer(); the derived fixture points the same document layout at the real link
 * script. Groups are ordinary entries in a flat column list, ended by a close column, so the order
 * of the doc.add() calls decides the nesting. Fetching is spread over turns of the main loop:
 * ticking a row queues a column name, a callback starts the request, and a later turn delivers the
 * reply. Server tests therefore call settle() and then count the logged requests.
 */
#include "app/Model/Columns/Database/KRDataColumnDatabaseTable.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/Model/Columns/Database/KRDataColumnDatabaseGroup.h"
#include "app/Model/Columns/Database/KRDataColumnDatabaseNumber.h"
#include "app/Model/Columns/Database/KRDataColumnFetch.h"
#include "platform/OperationQueue/OperationQueue.h"
#include "app/Model/Columns/Database/KRDatabaseColumns.h"
#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/Columns/KRColumnTypes.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/CredentialStore/CredentialStore.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/Menu.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"
#include "tests/app/Foundation/Utilities/DataBaseLink/LinkScriptInstall.h"
#include "tests/support/DatabaseLinkServer.h"

namespace {

using ambrel_test::DatabaseLinkServer;
using platform::CredentialStore;
using platform::PropertyList;

// Describes one column in the form the table list uses. "Flags" is present even when empty, and a
// key column is marked by the text "primary_key" in it.
PropertyList column(const std::string& name, const std::string& type, bool primary = false) {
    PropertyList flags = PropertyList::array();
    if (primary) flags.push(PropertyList::string("primary_key"));
    return PropertyList::dictionary({{"Name", PropertyList::string(name)},
                                     {"Type", PropertyList::string(type)},
                                     {"Flags", flags}});
}

// A table list as the link script answers it: "samples" joins "sites"
// through site_id, "runs" has a key that samples lacks.
PropertyList tableList() {
    PropertyList info = PropertyList::dictionary();
    info.set("samples", PropertyList::array({column("id", "int", true), column("site_id", "int"),
                                             column("value", "double"), column("label", "varchar"),
                                             column("taken", "datetime")}));
    info.set("sites", PropertyList::array({column("site_id", "int", true), column("name", "varchar")}));
    info.set("runs", PropertyList::array({column("run", "int", true), column("note", "varchar")}));
    // Two key columns in one table, which lets a test see which of them orderColumn() picks.
    info.set("pairs", PropertyList::array({column("a", "int", true), column("b", "int", true)}));
    // A position in "Table Names" is the row number in the link group's check list, so row 1 is
    // "sites". The columns themselves are looked up by table name in "Table Information".
    return PropertyList::dictionary(
        {{"Table Names", PropertyList::array({PropertyList::string("samples"), PropertyList::string("sites"),
                                              PropertyList::string("runs"), PropertyList::string("pairs")})},
         {"Table Information", info}});
}

struct DatabaseTable : column_test::Fixture {
    DatabaseTable() {
        CredentialStore::setShared(CredentialStore::makeMemoryStore());
        column_test::installColumnInserter();
        // The alert text and the beep count are global and outlive a test. They are reset so that
        // exact checks, such as a beep count of 1, see just this test.
        KRFloatingAlert::resetForTesting();
        platform::Application::resetForTesting();
    }
    ~DatabaseTable() override {
        // Callbacks still waiting in the main loop run now, while the document, the link group and
        // the credential store all still exist. The base fixture is destroyed only after this
        // body.
        platform::RunLoop::main().drain();
        CredentialStore::setShared(nullptr);
    }

    // A link group holding one table group (and nothing else yet).
    std::shared_ptr<KRDataColumnDatabaseTable> tableInLink(const std::string& table) {
        // The resulting order is link, table, close, close: the first close ends the table group
        // and the second ends the link group. Columns made later by ticking land inside the table
        // group.
        link = doc.add(KRDataColumnDatabaseGroup::createEmptyFor(&doc));
        auto group = doc.add(KRDataColumnDatabaseTable::createEmptyFor(&doc));
        group->setTableName(table);
        doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
        doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
        return group;
    }

    // The row of the table information that describes the column.
    static int64_t rowOf(KRDataColumnDatabaseTable& table, const std::string& name) {
        // The result is the row number that setIncludedAtRow() takes; in "samples", "label" is row
        // 3. Without table information, or with an unknown name, the result is -1.
        const PropertyList* info = table.infoForTable();
        for (size_t i = 0; info && i < info->size(); ++i)
            if (info->asArray()[i].get("Name")->asString() == name) return int64_t(i);
        return -1;
    }

    // Runs the main loop until the table group has nothing queued or outstanding.
    static void settle(KRDataColumnDatabaseTable& table) {
        for (int i = 0; i < 4000; ++i) {
            platform::RunLoop::main().drain();
            // All three have to be clear, since work moves from one to the next: a queued name
            // first has a pending callback, then an outstanding fetch, and further names can queue
            // up while that fetch runs. Checking the fetch alone would return too early, right
            // after a tick. The loop allows at least 4000 * 5 ms = 20 seconds.
            if (!table.fetchOutstanding() && !table.callbackPending() && table.columnsThatNeedToReload().empty())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // This marks the test as failed without ending it, so the checks after settle() still run.
        ADD_FAILURE() << "the fetch did not finish";
    }

    // Set by tableInLink(), or by a test that builds its own layout; null until then.
    std::shared_ptr<KRDataColumnDatabaseGroup> link;
};

TEST_F(DatabaseTable, ColumnMenuListsJoinedColumnsOnlyThroughTheSharedKey) {
    auto table = tableInLink("samples");
    // Before a table list arrives the menu has just its two fixed entries. The " " entry means no
    // column; other tests choose it to clear a filter line.
    EXPECT_EQ(table->namesForDynamicMenu(), (std::vector<std::string>{" ", ""}));
    link->informationFromServer(tableList());
    // sites joins through site_id (its key is a column of samples); its key
    // itself is never offered; runs and pairs do not join.
    EXPECT_EQ(table->namesForDynamicMenu(), (std::vector<std::string>{" ", "", "id", "site_id", "value", "label",
                                                                      "taken", "", "sites.name"}));
    // A dotted name is resolved in the joined table: "name" is a varchar in "sites", hence Text.
    // An unknown name has no kind at all.
    EXPECT_EQ(table->kindOfColumn("sites.name"), "Text");
    EXPECT_EQ(table->kindOfColumn("taken"), "Date");
    EXPECT_EQ(table->kindOfColumn("missing"), std::nullopt);

    // The order column is the primary key; with two flagged, the last of them.
    EXPECT_EQ(table->orderColumn(), "id");
    table->setTableName("pairs");
    EXPECT_EQ(table->orderColumn(), "b");
    // This table is not in the list, so there is no key to order by and the name is empty.
    table->setTableName("notes");
    EXPECT_EQ(table->orderColumn(), "");

    // Outside a link group there is no menu, no filter and no fetch.
    auto alone = doc.add(KRDataColumnDatabaseTable::createEmptyFor(&doc));
    EXPECT_EQ(alone->namesForDynamicMenu(), std::nullopt);
    EXPECT_EQ(alone->maskInformation(), std::nullopt);
    alone->columnNeedsToReloadData("id");
    // A fetch starts from a main loop callback, so the loop has to run before the check below
    // means anything.
    platform::RunLoop::main().drain();
    EXPECT_FALSE(alone->fetchOutstanding());
}

TEST_F(DatabaseTable, LinesStartWithOneThatCannotBeRemovedAndAreSavedInOrder) {
    auto table = tableInLink("samples");
    link->informationFromServer(tableList());
    ASSERT_EQ(table->numberOfLines(), 1);
    EXPECT_FALSE(table->lineAt(0)->minusButtonEnabled());
    // With a single line left, removal is refused with a beep and a false result, even when called
    // directly and not through the disabled button. A table group thus keeps at least one line.
    EXPECT_FALSE(table->removeLine(table->lineAt(0)));
    EXPECT_EQ(platform::Application::beepCount(), 1);
    EXPECT_EQ(table->numberOfLines(), 1);

    table->lineAt(0)->setColumn("value").setNumber(6, "2");
    table->addLine(table->lineAt(0).get());
    ASSERT_EQ(table->numberOfLines(), 2);
    EXPECT_TRUE(table->lineAt(0)->minusButtonEnabled());
    table->lineAt(1)->setColumn("sites.name").setText(1, "North");
    // The page follows the kind of the chosen column: "value" is a double and shows Number,
    // "sites.name" is a varchar and shows Text.
    EXPECT_EQ(table->lineAt(0)->page(), KRDataColumnDatabaseTableMaskEntry::Page::Number);
    EXPECT_EQ(table->lineAt(1)->page(), KRDataColumnDatabaseTableMaskEntry::Page::Text);
    const auto mask = table->maskInformation();
    ASSERT_TRUE(mask);
    const KRDatabaseLinkArguments& arguments = mask->arguments;
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), std::pair<std::string, std::string>{"mJ0", "sites"}),
              arguments.end());  // the joined table

    // Adding a line is one undo step; undone, the line goes again.
    table->addLine(table->lineAt(1).get());
    ASSERT_EQ(table->numberOfLines(), 3);
    EXPECT_EQ(doc.undo.undoActionName(), "Add Mask");
    doc.undo.undo();
    EXPECT_EQ(table->numberOfLines(), 2);
    EXPECT_EQ(table->lineAt(1)->columnName(), "sites.name");

    PropertyList saved = table->propertyListDescription(nullptr);
    EXPECT_EQ(saved.get("Type")->asString(), "Open Database Table");
    EXPECT_EQ(saved.get("Table Name")->asString(), "samples");
    ASSERT_EQ(saved.get("Mask Entries")->size(), 2u);

    // The registry can create a column from its stored type name only after the kinds are
    // registered.
    KRDatabaseColumns::registerKinds();
    auto restored = std::dynamic_pointer_cast<KRDataColumnDatabaseTable>(
        KRColumnRegistry::shared().create("Open Database Table", &doc, true));
    ASSERT_TRUE(restored);
    restored->setFromPropertyList(saved);
    // Index 1 is directly behind the opening of the link group. The restored group needs that
    // place: outside a link group maskInformation() is nullopt and could not be compared below.
    doc.columnTable.columns.insert(doc.columnTable.columns.begin() + 1, restored);
    EXPECT_EQ(restored->tableName(), "samples");
    ASSERT_EQ(restored->numberOfLines(), 2);
    EXPECT_EQ(restored->lineAt(1)->columnName(), "sites.name");
    // The mask was taken before the third line was added and undone, so two restored lines have to
    // give exactly the same filter.
    EXPECT_EQ(restored->maskInformation(), mask);
}

TEST_F(DatabaseTable, TickingMakesColumnsByKindAndUntickingKeepsThem) {
    auto table = tableInLink("samples");
    link->informationFromServer(tableList());
    // Switched off so that ticking only makes columns. Otherwise a tick would also schedule a
    // fetch, which the last check of this test rules out.
    static_cast<KRButtonInputController*>(link->objectWithName("Reload Automatically"))
        ->setSelectionRecordUndo(false, false);
    table->setIncludedAtRow(rowOf(*table, "label"), true);
    table->setIncludedAtRow(rowOf(*table, "taken"), true);
    table->setIncludedAtRow(rowOf(*table, "value"), true);
    table->setIncludedAtRow(rowOf(*table, "value"), true);  // has a column already
    auto columns = table->columnsThatExist();
    ASSERT_EQ(columns.size(), 3u);
    // New columns go in at the front of the group, so they stand in reverse order of ticking:
    // "value" was ticked last and comes first. The type follows the database type: double gives
    // Number, datetime gives Date, varchar gives Text.
    EXPECT_EQ(columns[0]->type(), "Database Number");
    EXPECT_EQ(columns[1]->type(), "Database Date");
    EXPECT_EQ(columns[2]->type(), "Database Text");
    EXPECT_EQ(columns[0]->displayName(), "value");
    EXPECT_TRUE(table->includedAtRow(rowOf(*table, "label")));
    EXPECT_FALSE(table->includedAtRow(rowOf(*table, "id")));

    // Unticking leaves the column and its content alone and shows a hint, because a column is
    // disconnected by deleting it.
    table->setIncludedAtRow(rowOf(*table, "label"), false);
    EXPECT_EQ(KRFloatingAlert::text(), "To disconnect a column delete the column");
    EXPECT_EQ(table->columnsThatExist().size(), 3u);

    // The gear menu: "Create missing columns" makes the two left, in table order.
    EXPECT_EQ(table->missingRows(), (std::vector<int64_t>{0, 1}));
    auto menu = table->gearMenuFor({rowOf(*table, "label")});
    ASSERT_EQ(menu->numberOfItems(), 3);
    // This item acts on the rows passed in, and "label" already has its column. The next item acts
    // on the missing rows, of which there are two.
    EXPECT_FALSE(menu->itemAtIndex(1)->isEnabled());
    EXPECT_TRUE(menu->itemAtIndex(2)->isEnabled());
    // Columns made in one call keep the order of the rows, unlike columns ticked one after
    // another.
    auto made = table->createColumns(table->missingRows());
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->displayName(), "id");
    EXPECT_EQ(made[1]->displayName(), "site_id");
    EXPECT_TRUE(table->missingRows().empty());
    // Nothing was fetched with "Reload Automatically" off.
    EXPECT_FALSE(table->callbackPending());
}

TEST_F(DatabaseTable, TheLinkGroupsCheckListMakesTableGroupsInListOrder) {
    link = doc.add(KRDataColumnDatabaseGroup::createEmptyFor(&doc));
    // A nested link group's table is not this group's.
    doc.add(KRDataColumnDatabaseGroup::createEmptyFor(&doc));
    auto inner = doc.add(KRDataColumnDatabaseTable::createEmptyFor(&doc));
    inner->setTableName("sites");
    // Three groups are open here, so three closes follow: for the inner table, the nested link and
    // the outer link, in that order.
    doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    link->informationFromServer(tableList());
    // The search does not go into the nested link group, so its "sites" table does not count and
    // all four rows are missing.
    EXPECT_EQ(link->tableWithName("sites"), nullptr);
    EXPECT_EQ(link->missingTableRows(), (std::vector<int64_t>{0, 1, 2, 3}));

    link->setIncludedAtRow(1, true);
    ASSERT_TRUE(link->tableWithName("sites"));
    EXPECT_TRUE(link->includedAtRow(1));
    EXPECT_EQ(link->tableWithName("sites")->displayName(), "sites");
    link->setIncludedAtRow(1, false);
    EXPECT_EQ(KRFloatingAlert::text(), "To disconnect a table delete the group.\nTo create a duplicate use the gear menu.");
    EXPECT_TRUE(link->tableWithName("sites"));

    auto menu = link->gearMenuFor({1});
    EXPECT_FALSE(menu->itemAtIndex(1)->isEnabled());  // sites has its group
    EXPECT_TRUE(menu->itemAtIndex(2)->isEnabled());
    // The action makes groups for rows 0, 2 and 3, since "sites" at row 1 got its group above.
    link->performAction("createMissingTables:", *menu->itemAtIndex(2));
    EXPECT_TRUE(link->missingTableRows().empty());
    std::vector<std::string> order;
    for (auto* table : link->tableGroups()) order.push_back(table->tableName());
    // The new groups come in list order among themselves, but as a block ahead of the "sites"
    // group that was there before.
    EXPECT_EQ(order, (std::vector<std::string>{"samples", "runs", "pairs", "sites"}));
}

TEST_F(DatabaseTable, ContentIsSavedInAPackageOnlyWithSaveColumns) {
    auto table = tableInLink("samples");
    link->informationFromServer(tableList());
    static_cast<KRButtonInputController*>(link->objectWithName("Reload Automatically"))
        ->setSelectionRecordUndo(false, false);
    table->setIncludedAtRow(rowOf(*table, "value"), true);
    auto* value = dynamic_cast<KRDataColumnDatabaseNumber*>(table->databaseColumnWithName("value"));
    ASSERT_TRUE(value);
    // Content is put in directly, so there is something to save without a fetch.
    value->replaceUTF8Data({"1", "2"});
    KRSaveInfo info;
    info.wrapper = ambrel_test::freshDir("database-table-package").string();
    // A package folder alone is not enough: with "Save Columns" off the entry names no content
    // file.
    EXPECT_FALSE(value->propertyListDescription(&info).contains("Saved into"));
    static_cast<KRButtonInputController*>(link->objectWithName("Save Columns"))->setSelectionRecordUndo(true, false);
    EXPECT_TRUE(value->propertyListDescription(&info).contains("Saved into")) << info.savingError.value_or("");
}

TEST_F(DatabaseTable, TheTimedReloadRunsAnIntervalAfterTheLastList) {
    link = doc.add(KRDataColumnDatabaseGroup::createEmptyFor(&doc));
    doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    auto* timed = static_cast<KRButtonInputController*>(link->objectWithName("Timed Reload"));
    timed->setSelectionRecordUndo(true, false);
    // The arrival of a list starts the timer, provided that "Timed Reload" is already on.
    link->informationFromServer(tableList());
    // The clock starts now: the timer runs with its indicator near 0.
    EXPECT_TRUE(link->timer().running());
    EXPECT_TRUE(link->timer().indicatorShown());
    EXPECT_LT(link->timer().indicatorValue(), 1);
    timed->setSelectionRecordUndo(false, false);
    // Reads the setting again; with it off, the timer stops and its indicator is hidden.
    link->updateReloadTimer();
    EXPECT_FALSE(link->timer().running());
    EXPECT_FALSE(link->timer().indicatorShown());
}

// ---- against the real link script ----

struct DatabaseTableServer : DatabaseTable {
    void SetUp() override {
        ASSERT_EQ(DatabaseLinkServer::shared().failure(), "");
        ambrel_test::installLinkScript();
        manager = KRDataBaseManager::sharedManager();
        // columnRequests() reads the manager's log, so logging has to be on. The manager is
        // shared, hence the clearing here and the switching off in TearDown().
        manager->setShouldLogRequests(true);
        manager->clearLog();
    }
    void TearDown() override { manager->setShouldLogRequests(false); }

    std::shared_ptr<KRDataColumnDatabaseTable> linkedTable(const std::string& name) {
        auto table = tableInLink(name);
        link->phpScriptField()->setStringValueNoNotification(DatabaseLinkServer::shared().scriptAddress());
        link->setSharedSecret(DatabaseLinkServer::kMasterSecret);
        for (int i = 0; i < 2000 && link->requestOutstanding(); ++i) {
            platform::RunLoop::main().drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Removes the request for the table list, so the log holds just what the test itself
        // causes.
        manager->clearLog();
        return table;
    }

    // A request for columns is recognised by "getcolumns" in its logged text. Several columns
    // asked for together still count as one.
    int columnRequests() {
        int count = 0;
        for (const auto& entry : manager->loggedRequests())
            count += entry.request.find("getcolumns") != std::string::npos;
        return count;
    }

    // Reads the expected values straight from the database, past the link script. Sorting by id
    // matches the order column of "samples", so the lists can be compared row by row. The
    // condition is inserted as it stands and has to bring its own WHERE. NULL becomes an empty
    // text, and trailing empty texts are cut: "a", NULL, "b", NULL gives "a", "", "b".
    std::vector<std::string> direct(const std::string& column, const std::string& where = "") {
        auto result = DatabaseLinkServer::shared().sql("SELECT " + column + " FROM samples " + where + " ORDER BY id;");
        EXPECT_EQ(result.status, 0) << result.output;
        std::vector<std::string> values;
        std::istringstream lines(result.output);
        std::string line;
        std::getline(lines, line);  // the header
        while (std::getline(lines, line)) values.push_back(line == "NULL" ? "" : line);
        // Text columns end at their last non-empty text.
        while (!values.empty() && values.back().empty()) values.pop_back();
        return values;
    }

    static std::vector<std::string> textsOf(AmbrelColumn& column) {
        std::vector<std::string> texts;
        // A row without text becomes "", the same as a NULL in direct(), so the two lists compare
        // equal.
        for (int64_t i = 0; i < column.howManyEntries(); ++i) texts.push_back(column.stringVersionForRow(i).value_or(""));
        return texts;
    }

    std::shared_ptr<KRDataBaseManager> manager;
};

TEST_F(DatabaseTableServer, ColumnsTickedInOnePassComeInOneRequest) {
    auto table = linkedTable("samples");
    ASSERT_TRUE(table->infoForTable());
    for (const char* name : {"id", "value", "label"}) table->setIncludedAtRow(rowOf(*table, name), true);
    // Nothing has been sent yet: the three names wait for one callback, and that is how they end
    // up in a single request.
    EXPECT_TRUE(table->callbackPending());
    settle(*table);
    EXPECT_EQ(columnRequests(), 1);
    EXPECT_EQ(table->howManyColumnsAreLoading(), 0);
    EXPECT_EQ(link->howManyTablesAreLoading(), 0);
    EXPECT_EQ(textsOf(*table->databaseColumnWithName("label")), direct("label"));
    EXPECT_EQ(column_test::valuesOf(*table->databaseColumnWithName("id")), (std::vector<double>{1, 2, 3, 4, 5}));

    // The gear menu's "Reload" asks again for every column, in one request.
    auto menu = table->gearMenuFor({});
    table->performAction("updateColumns:", *menu->itemAtIndex(0));
    settle(*table);
    // The log was not cleared in between, so 2 means one further request for all three columns.
    EXPECT_EQ(columnRequests(), 2);
}

TEST_F(DatabaseTableServer, AColumnAskedForDuringAFetchWaitsForItsReply) {
    auto table = linkedTable("samples");
    table->setIncludedAtRow(rowOf(*table, "id"), true);
    platform::RunLoop::main().drain();  // the callback starts the fetch
    // The drain may already have taken the reply, in which case no fetch is outstanding but the
    // logged request shows that there was one.
    ASSERT_TRUE(table->fetchOutstanding() || columnRequests() == 1);
    table->setIncludedAtRow(rowOf(*table, "label"), true);
    platform::RunLoop::main().drain();
    // While the first fetch runs, the name stays queued. (The drain may
    // have taken the first reply, which fills "id", and started the second.)
    const bool firstStillOut =
        table->fetchOutstanding() && column_test::valuesOf(*table->databaseColumnWithName("id")).empty();
    // An outstanding fetch with "id" still empty must be the first one. If "id" is filled, the
    // outstanding fetch is the second and "label" has left the queue, so the check would not hold.
    if (firstStillOut) {
        EXPECT_EQ(table->columnsThatNeedToReload(), std::set<std::string>{"label"});
    }
    settle(*table);
    // The count is 2 whichever way the timing went: "label" could not join the request that was
    // already under way.
    EXPECT_EQ(columnRequests(), 2);
    EXPECT_EQ(textsOf(*table->databaseColumnWithName("label")), direct("label"));
}

TEST_F(DatabaseTableServer, AFilterChangedAndChangedBackSendsNothing) {
    auto table = linkedTable("samples");
    table->setIncludedAtRow(rowOf(*table, "id"), true);
    settle(*table);
    ASSERT_EQ(columnRequests(), 1);
    auto line = table->lineAt(0);
    line->setColumn("value").setNumber(6, "2");
    // The line has to report its edit; this is what makes the group note that its filter might
    // have changed.
    line->thisControllerChanged();
    line->setColumn(" ");
    line->thisControllerChanged();
    EXPECT_TRUE(table->maskMightHaveChanged());
    // The flag says only that the filter may differ. Here the filter is compared with the one last
    // fetched, and since clearing the column restored it, no request goes out.
    table->updateContentThatNeedsComputation();
    settle(*table);
    EXPECT_EQ(columnRequests(), 1);

    // A real change refetches with the filter, joined tables included.
    line->setColumn("sites.name").setText(1, "South & East");
    line->thisControllerChanged();
    table->updateContentThatNeedsComputation();
    settle(*table);
    EXPECT_EQ(columnRequests(), 2);
    EXPECT_EQ(column_test::valuesOf(*table->databaseColumnWithName("id")), (std::vector<double>{2, 4}));

    // With "Reload Automatically" off the change waits.
    static_cast<KRButtonInputController*>(link->objectWithName("Reload Automatically"))
        ->setSelectionRecordUndo(false, false);
    line->setColumn(" ");
    line->thisControllerChanged();
    table->updateContentThatNeedsComputation();
    settle(*table);
    EXPECT_EQ(columnRequests(), 2);
    // The flag stays set, so the change is remembered and not lost while automatic reloading is
    // off.
    EXPECT_TRUE(table->maskMightHaveChanged());
}

TEST_F(DatabaseTableServer, AReplyAfterTheGroupLeftTheDocumentReachesNoOne) {
    auto table = linkedTable("samples");
    table->setIncludedAtRow(rowOf(*table, "id"), true);
    platform::RunLoop::main().drain();
    auto id = table->databaseColumnWithName("id");
    ASSERT_TRUE(id);
    // Leaving the document drops the fetch at once as far as the group is concerned, even if the
    // operation behind it is still running.
    table->setDocument(nullptr);
    EXPECT_FALSE(table->fetchOutstanding());
    // Waits up to about a second for the operations themselves to end, since fetchOutstanding() no
    // longer tells anything about them.
    for (int i = 0; i < 200 && KRDataColumnFetch::fetchOperations().operationCount() > 0; ++i) {
        platform::RunLoop::main().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A reply may have been posted between the last drain and the end of the operation. Without
    // this drain the check below could pass merely because the reply was still waiting.
    platform::RunLoop::main().drain();
    EXPECT_EQ(id->howManyEntries(), 0);
}

}  // namespace
