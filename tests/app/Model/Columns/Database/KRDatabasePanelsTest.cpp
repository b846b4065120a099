// The database groups' and columns' panels as models, their busy dots, the
// common entries of their gear menus, the columns' tool tips, the date
// column's display formats and the refetch of a column made from a snapshot.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "app/Model/Columns/Database/KRDataColumnDatabaseGroup.h"
#include "app/Model/Columns/Database/KRDataColumnDatabaseNumber.h"
#include "app/Model/Columns/Database/KRDataColumnDatabaseTable.h"
#include "app/Model/Columns/GroupFromFile/KRGroupCommonEntries.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/CredentialStore/CredentialStore.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Menu.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

namespace {

using platform::CredentialStore;
using platform::PropertyList;

// Builds one column entry in the shape of the server's table information; the flag "primary_key"
// is what marks a key.
PropertyList listedColumn(const std::string& name, const std::string& type, bool primary = false) {
    PropertyList flags = PropertyList::array();
    if (primary) flags.push(PropertyList::string("primary_key"));
    return PropertyList::dictionary(
        {{"Name", PropertyList::string(name)}, {"Type", PropertyList::string(type)}, {"Flags", flags}});
}

// Stands for a server's answer, so that tests can hand a table list to the link group without a
// request. The names give the order of the tables, the information their columns.
PropertyList panelTableList() {
    PropertyList info = PropertyList::dictionary();
    info.set("samples", PropertyList::array({listedColumn("id", "int", true), listedColumn("label", "varchar"),
                                             listedColumn("taken", "datetime")}));
    info.set("sites", PropertyList::array({listedColumn("site_id", "int", true)}));
    return PropertyList::dictionary(
        {{"Table Names", PropertyList::array({PropertyList::string("samples"), PropertyList::string("sites")})},
         {"Table Information", info}});
}

// Replaces shared state for each test: secrets go to a store in memory, and floating alerts start
// afresh.
struct DatabasePanels : column_test::Fixture {
    DatabasePanels() {
        CredentialStore::setShared(CredentialStore::makeMemoryStore());
        column_test::installColumnInserter();
        KRFloatingAlert::resetForTesting();
    }
    ~DatabasePanels() override {
        // The maker is global and one test sets it, so it is cleared here for the tests that
        // follow.
        KRGroupCommonEntries::setMaker(nullptr);
        // Work still queued runs while the document and the memory store exist; both are gone
        // after this destructor.
        platform::RunLoop::main().drain();
        CredentialStore::setShared(nullptr);
    }
    // Lays out link, table, close, close, so the first closer ends the table group and the second
    // the link group around it. A second call adds another pair to the document and makes link
    // point to the new one.
    std::shared_ptr<KRDataColumnDatabaseTable> tableInLink(const std::string& name) {
        link = doc.add(KRDataColumnDatabaseGroup::createEmptyFor(&doc));
        auto group = doc.add(KRDataColumnDatabaseTable::createEmptyFor(&doc));
        group->setTableName(name);
        doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
        doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
        // Automatic reloading is switched off without an undo record. The cast is unchecked, so
        // the item of this name must be a button controller.
        static_cast<KRButtonInputController*>(link->objectWithName("Reload Automatically"))
            ->setSelectionRecordUndo(false, false);
        return group;
    }
    std::shared_ptr<KRDataColumnDatabaseGroup> link;
};

TEST_F(DatabasePanels, TheLinkGroupsPanelShowsTheSummaryAndTheCheckListOfTables) {
    auto table = tableInLink("samples");
    // Asking for the view is what builds the panel, so this has to come before panel() is used.
    ASSERT_TRUE(link->containingView());
    const KRLinkedGroupPanel* panel = link->panel();
    ASSERT_TRUE(panel);
    panel->field("PHP script")->enter("https://www.example.org/link.php");
    EXPECT_EQ(link->phpScriptName(), "https://www.example.org/link.php");
    EXPECT_EQ(panel->summary()->stringValue(), "admin@example.org/link.php");
    panel->field("User")->enter("ann");
    EXPECT_EQ(panel->summary()->stringValue(), "ann@example.org/link.php");

    link->informationFromServer(panelTableList());
    auto& list = *panel->checkList();
    ASSERT_EQ(list.dataSource()->numberOfRowsInTableView(list), 2);
    EXPECT_EQ(list.dataSource()->tableViewObjectValue(list, "Name", 1), "sites");
    // "samples" is ticked because its group already stands inside the link; "sites" is only known
    // from the list.
    EXPECT_EQ(list.dataSource()->tableViewObjectValue(list, "Included", 0), "1");
    EXPECT_EQ(list.dataSource()->tableViewObjectValue(list, "Included", 1), "0");
    // Ticking a row creates the table's group. Taking the tick away does not remove it: the group
    // stays and an alert is anchored to the list.
    list.dataSource()->tableViewSetObjectValue(list, "1", "Included", 1);
    EXPECT_TRUE(link->tableWithName("sites"));
    list.dataSource()->tableViewSetObjectValue(list, "0", "Included", 1);
    EXPECT_TRUE(link->tableWithName("sites"));
    EXPECT_EQ(KRFloatingAlert::anchor(), panel->checkList().get());

    // The timer's indicator follows the timed reload.
    panel->button("Timed Reload")->setState(platform::Button::kOn);
    // Setting the state only changes the button; sending the action is what tells the group, as a
    // click would.
    panel->button("Timed Reload")->sendAction();
    link->updateContentThatNeedsComputation();
    EXPECT_FALSE(panel->timerStatus()->isHidden());
    EXPECT_GE(panel->timerStatus()->doubleValue(), 0);
    // A panel of another kind is not taken over.
    table->containingView();
    // The table has its own panel by now, so there is one that could be taken. The link refuses it
    // by type, reports that, and keeps the panel it had.
    link->moveUIFrom(table.get());
    ASSERT_FALSE(app_test::messages().empty());
    EXPECT_EQ(app_test::messages().back(), "Wrong type - KRDataColumnDatabaseTable");
    EXPECT_EQ(link->panel(), panel);
    link->disconnectUI();
    EXPECT_FALSE(link->panel());
}

TEST_F(DatabasePanels, TheSecretFieldOnlyPassesTheSecretToTheStore) {
    tableInLink("samples");
    link->containingView();
    // Set without notification, so that entering the secret below is the first input the group
    // reacts to.
    link->phpScriptField()->setStringValueNoNotification("http://127.0.0.1:9/link.php");
    auto secret = link->panel()->field("Shared Secret");
    secret->enter("s3cret");
    EXPECT_EQ(CredentialStore::shared().find("http://127.0.0.1:9/link.php", ""), "s3cret");
    // The field goes blank once the store has the secret, so the secret does not stay on the
    // panel.
    EXPECT_EQ(secret->stringValue(), "");
    // The request to the closed port fails; the list is then empty.
    for (int i = 0; i < 2000 && link->requestOutstanding(); ++i) {
        // The end of the request is noticed on the main loop, so it must be drained here. 2000
        // turns of 5 ms give it about ten seconds, after which the check below fails.
        platform::RunLoop::main().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(link->requestOutstanding());
}

TEST_F(DatabasePanels, BusyDotsShowWhileATableGroupFetches) {
    auto table = tableInLink("samples");
    link->containingView();
    table->containingView();
    EXPECT_EQ(table->busyDot().imageOnHeader(), "");
    // Busy states are counted, not switched: the count goes 1, 2, 1, 0 here, and the dots must
    // stay until the last step. The table passes its state on to the link around it.
    table->changeBusyCount(1);
    EXPECT_EQ(table->busyDot().imageOnHeader(), "BusyDot");
    EXPECT_EQ(link->busyDot().imageOnHeader(), "BusyDot");
    EXPECT_FALSE(table->panel()->timerStatus()->isHidden());
    table->changeBusyCount(1);
    table->changeBusyCount(-1);
    // One of two fetches is over, and the link still counts the table as loading.
    EXPECT_EQ(link->howManyTablesAreLoading(), 1);
    table->changeBusyCount(-1);
    EXPECT_EQ(table->busyDot().imageOnHeader(), "");
    EXPECT_EQ(link->busyDot().imageOnHeader(), "");
    EXPECT_EQ(link->howManyTablesAreLoading(), 0);
    // Without a panel the state is kept and shown once one is made.
    auto other = tableInLink("sites");
    // No view has been asked for yet, so only the model knows that it is busy; the header image
    // appears when the panel is built.
    other->changeBusyCount(1);
    EXPECT_TRUE(other->busyDot().shown());
    other->containingView();
    EXPECT_EQ(other->busyDot().imageOnHeader(), "BusyDot");
    // Brings the count back to zero, so that no group ends the test busy.
    other->changeBusyCount(-1);
}

TEST_F(DatabasePanels, TheTableGroupsPanelListsItsColumnsWithTheirKinds) {
    auto table = tableInLink("samples");
    // The link receives the list, and the table group finds its own columns there by its table
    // name.
    link->informationFromServer(panelTableList());
    table->containingView();
    const KRLinkedGroupPanel* panel = table->panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->field("Table Name")->stringValue(), "samples");
    auto& list = *panel->checkList();
    ASSERT_EQ(list.dataSource()->numberOfRowsInTableView(list), 3);
    EXPECT_EQ(list.dataSource()->tableViewObjectValue(list, "Type", 1), "Text");
    EXPECT_EQ(list.dataSource()->tableViewObjectValue(list, "Type", 2), "Date");
    // Row 2 is "taken"; ticking it creates a column whose kind follows from the database type,
    // here datetime.
    list.dataSource()->tableViewSetObjectValue(list, "1", "Included", 2);
    // ASSERT, because the next line reads the first element.
    ASSERT_EQ(table->columnsThatExist().size(), 1u);
    AmbrelColumn* taken = table->columnsThatExist()[0];
    EXPECT_EQ(taken->type(), "Database Date");
    // The column's panel shows its database name; its tool tip names the table.
    taken->containingView();
    auto* date = dynamic_cast<KRDataColumnDatabaseDate*>(taken);
    ASSERT_TRUE(date && date->columnNameField());
    EXPECT_EQ(date->columnNameField()->stringValue(), "taken");
    EXPECT_EQ(taken->toolTipForColumn(), "0 entries.  From the table samples");
    date->replaceUTF8Data({"2021-03-04 10:11:12", "x"});
    // "x" is no date and is not counted, so two texts give one entry.
    EXPECT_EQ(taken->toolTipForColumn(), "1 entries.  From the table samples");
}

TEST_F(DatabasePanels, GearMenusCarryTheCommonGroupEntries) {
    auto table = tableInLink("samples");
    // The maker adds its entry to the menu it is given and returns an empty target, as nothing
    // here has to respond to it.
    KRGroupCommonEntries::setMaker([](KRDataColumnCollapserOpen&, platform::Menu& menu) {
        menu.addItem(platform::MenuItem::create("Paste columns"));
        return std::shared_ptr<platform::ControlTarget>();
    });
    auto linkMenu = link->gearMenuFor({});
    // The group's own entries take places 0 to 2, so the common ones start at 3, in both menus.
    EXPECT_EQ(linkMenu->itemAtIndex(3)->title(), "Paste columns");
    // "Reload" has no target while a table list is being fetched.
    EXPECT_EQ(linkMenu->itemAtIndex(0)->target(), link.get());
    auto tableMenu = table->gearMenuFor({});
    EXPECT_EQ(tableMenu->itemAtIndex(3)->title(), "Paste columns");
}

TEST_F(DatabasePanels, TheDateColumnShowsTimesInItsDisplayFormat) {
    auto table = tableInLink("samples");
    auto date = doc.add(KRDataColumnDatabaseDate::createEmptyFor(&doc));
    date->setColumnNameColumnType("taken", "DATETIME");
    EXPECT_TRUE(date->isDateColumn());
    // A new date column starts with tag 22, the plain date.
    EXPECT_EQ(date->dateFormatSelector()->whichTagSelected(), 22);
    // The unreadable middle text keeps its row because a date follows it; row 1 is used below as a
    // row without a time.
    date->replaceUTF8Data({"2021-03-04 10:11:12", "nothing", "2021-03-05 00:00:00"});
    // Months and days are written without leading zeros. Tags 24 and 25, like 28 and 29, differ
    // only in whether month or day comes first.
    const struct {
        int32_t tag;
        const char* shown;
    } cases[] = {{22, "2021/3/4"},         {23, "2021/3"},        {24, "3/4"},         {25, "4/3"},
                 {26, "2021/3/4 10:11"},   {27, "2021/3/4 10:11:12"}, {28, "3/4 10:11:12"}, {29, "4/3 10:11:12"}};
    for (const auto& c : cases) {
        date->dateFormatSelector()->setTagRecordUndo(c.tag, false);
        EXPECT_EQ(date->stringVersionForRow(0), c.shown) << c.tag;
    }
    // Tag 40 takes the pattern from this field. Quotes mark literal text in ICU patterns, so
    // 10:11:12 is shown as "10 h".
    date->icuOutputFormat()->setStringValueNoNotification("HH 'h'");
    date->dateFormatSelector()->setTagRecordUndo(40, false);
    EXPECT_EQ(date->stringVersionForRow(0), "10 h");
    // Another tag: the default pattern; rows without a time, and beyond the rows, show nothing.
    date->dateFormatSelector()->setTagRecordUndo(3, false);
    EXPECT_EQ(date->stringVersionForRow(0), "2021/3/4");
    EXPECT_EQ(date->stringVersionForRow(1), std::nullopt);
    EXPECT_EQ(date->stringVersionForRow(9), std::nullopt);
    // The streamed front() is evaluated only if the check fails, and then there is at least one
    // message.
    EXPECT_EQ(app_test::messages().size(), 0u) << app_test::messages().front();
    // Plain texts of a type no one tested yet are reported once per type.
    date->setColumnNameColumnType("taken", "DATE");
    // Two replacements under the same type must give a single message.
    date->replaceData({"2021-03-04 00:00:00"});
    date->replaceData({"2021-03-05 00:00:00"});
    ASSERT_EQ(app_test::messages().size(), 1u);
    EXPECT_EQ(app_test::messages()[0], "New date format");
}

TEST_F(DatabasePanels, ANumberColumnMadeFromASnapshotFetchesAgainWhenConnected) {
    auto table = tableInLink("samples");
    auto number = KRDataColumnDatabaseNumber::createEmptyFor(&doc);
    number->setColumnNameColumnType("id", "int");
    number->replaceUTF8Data({"1", "2"});
    // The snapshot carries settings and rows apart, and the new column takes them in two steps:
    // first the settings, then rows 0 and 1.
    auto snapshot = number->toRecreateColumnForDrag(false);
    ASSERT_TRUE(snapshot);
    auto made = KRDataColumnDatabaseNumber::createEmptyFor(&doc);
    made->setFromPropertyList(snapshot->settings());
    made->addRowIndicesWithDataFrom({0, 1}, *snapshot);
    EXPECT_EQ(column_test::valuesOf(*made), (std::vector<double>{1, 2}));
    // Copied rows may be shown at once, but the column remembers that they did not come from its
    // own fetch.
    EXPECT_TRUE(made->needToRefetch());
    // Put inside the table group and connected, it queues its name there.
    doc.columnTable.columns.insert(doc.columnTable.columns.begin() + 2, made);
    made->establishDependencyConnections();
    // The flag is cleared as soon as the name is queued; from then on the table group is in charge
    // of the fetch.
    EXPECT_FALSE(made->needToRefetch());
    EXPECT_EQ(table->columnsThatNeedToReload().count("id"), 1u);
    // The queued fetch runs (to no script) and its reply is taken on the main loop.
    for (int i = 0; i < 2000 && (table->callbackPending() || table->fetchOutstanding()); ++i) {
        // The table first has a callback pending and then a fetch outstanding, so the loop waits
        // until neither is left.
        platform::RunLoop::main().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(table->fetchOutstanding());
    // This column was never added to the document, so it is detached by hand.
    number->setDocument(nullptr);
}

}  // namespace
