// A JSON table group in a real data table: its settings panel as a model,
// its gear menu, the response viewer, choosing a local file, a drag that
// carries its content, and a web address dropped on the column list.
#include "app/Model/DataTable/JSONColumns/KRDataColumnJSONTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/Model/DataTable/JSONColumns/KRDataColumnJSON.h"
#include "app/Model/DataTable/JSONColumns/KRJSONColumns.h"
#include "app/Model/Columns/KRColumnInsertion.h"
#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/JSONViewer/KRJSONViewer.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/OpenPanel.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "platform/Workspace/Workspace.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

struct JSONTablePanel : table_test::Fixture {
    JSONTablePanel() {
        KRFloatingAlert::resetForTesting();
        KRJSONColumns::registerKinds();
        // Columns that the group creates reach the document through this hook. The cast accepts
        // real data tables only; for another kind of table it inserts nothing and returns false.
        KRColumnInsertion::setInserter([](KRDataTableLink& t, const std::shared_ptr<AmbrelColumn>& c, int64_t at) {
            auto* data = dynamic_cast<DataDocumentTable*>(&t);
            if (data) data->addDataColumnAtLocation(c, at);
            return data != nullptr;
        });
        folder = ambrel_test::freshDir("json-table-panel");
    }
    ~JSONTablePanel() override {
        // A test's handler captures its local variables by reference, so it must not outlive the
        // test.
        platform::Workspace::setOpenHandler(nullptr);
        KRColumnInsertion::setInserter(nullptr);
    }
    std::shared_ptr<KRDataColumnJSONTable> group() {
        auto g = KRDataColumnJSONTable::createEmptyFor(&doc);
        // The column count as location puts the group at the end of the table.
        table().addDataColumnAtLocation(g, table().numberOfColumns());
        close();
        return g;
    }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return (folder / name).string();
    }
    // The address is set silently and then reported as one change, after which the update pass
    // starts the fetch. The wait ends after 4000 rounds of 2 ms, at least 8 seconds, so a stuck
    // fetch fails instead of hanging. The assertion leaves only this helper; the calling test goes
    // on.
    static void load(KRDataColumnJSONTable& g, const std::string& address) {
        g.urlField()->setStringValueNoNotification(address);
        g.urlField()->thisControllerChanged();
        g.updateContentThatNeedsComputation();
        for (int i = 0; i < 4000 && g.fetchOutstanding(); ++i) {
            platform::RunLoop::main().drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(g.fetchOutstanding());
    }
    std::filesystem::path folder;
};

TEST_F(JSONTablePanel, ThePanelShowsTheSettingsTheSourceColumnsAndTheBusyDot) {
    auto g = group();
    ASSERT_TRUE(g->containingView());
    const KRLinkedGroupPanel* panel = g->panel();
    ASSERT_TRUE(panel);
    // Typing an address into the panel's field is a change of "JSON url".
    const std::string file = write("cities.json", R"([{"city": "Oslo", "n": 1}, {"city": "Bergen", "n": 2}])");
    // Enters the address through the panel and not through the controller, so the next two checks
    // show that it reached both the setting and the summary. For a file the summary is the whole
    // path.
    panel->field("JSON url")->enter(file);
    EXPECT_EQ(g->urlField()->stringValue(), file);
    EXPECT_EQ(panel->summary()->stringValue(), file);
    g->updateContentThatNeedsComputation();
    // The main run loop has not been drained since the fetch began, so its result cannot have been
    // taken yet and the dot must still show, however fast the file was read.
    EXPECT_EQ(g->busyDot().imageOnHeader(), "BusyDot");
    for (int i = 0; i < 4000 && g->fetchOutstanding(); ++i) {
        platform::RunLoop::main().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(g->busyDot().imageOnHeader(), "");
    // The list of source columns, checked when the group has a column of that name.
    auto& list = *panel->checkList();
    // One row for each source column, in the order of the source: "city" is row 0 and "n" row 1.
    // The check boxes use the texts "0" and "1".
    ASSERT_EQ(list.dataSource()->numberOfRowsInTableView(list), 2);
    EXPECT_EQ(list.dataSource()->tableViewObjectValue(list, "Name", 0), "city");
    EXPECT_EQ(list.dataSource()->tableViewObjectValue(list, "Included", 0), "0");
    // Ticking the box creates the column in the group; the list then reads its state back from the
    // group's columns.
    list.dataSource()->tableViewSetObjectValue(list, "1", "Included", 0);
    ASSERT_TRUE(g->jsonColumnWithName("city"));
    EXPECT_EQ(list.dataSource()->tableViewObjectValue(list, "Included", 0), "1");
    // Unticking keeps the column and says how to remove it, next to the list.
    list.dataSource()->tableViewSetObjectValue(list, "0", "Included", 0);
    EXPECT_TRUE(g->jsonColumnWithName("city"));
    ASSERT_TRUE(KRFloatingAlert::alertDisplayed());
    EXPECT_EQ(KRFloatingAlert::text(), "To disconnect a column delete the column");
    EXPECT_EQ(KRFloatingAlert::anchor(), panel->checkList().get());
    // A web address shows its host; the check boxes follow their settings.
    g->urlField()->setStringValueNoNotification("https://www.example.org/data.json");
    g->urlField()->thisControllerChanged();
    EXPECT_EQ(panel->summary()->stringValue(), "example.org");
    auto timed = panel->button("Timed Reload");
    ASSERT_TRUE(timed);
    // Setting the state alone does not tell anyone; the action sent afterwards, as by a click,
    // carries it to the setting.
    timed->setState(platform::Button::kOn);
    timed->sendAction();
    EXPECT_TRUE(static_cast<KRButtonInputController*>(g->objectWithName("Timed Reload"))->selected());

    // The JSON column's panel shows its source column's name.
    AmbrelColumn* city = g->jsonColumnWithName("city");
    // The returned view is not needed here. The call comes first because the name field and the
    // red dot are looked at below.
    city->containingView();
    auto* access = dynamic_cast<KRDataColumnJSONText*>(city);
    ASSERT_TRUE(access && access->columnNameField());
    EXPECT_EQ(access->columnNameField()->stringValue(), "city");
    EXPECT_EQ(access->redDot().imageOnHeader(), "");
    // A source that no longer reads leaves the column without texts: the red dot says so.
    load(*g, (folder / "gone.json").string());
    EXPECT_EQ(city->whatIsTheError(), "Column missing");
    EXPECT_EQ(access->redDot().imageOnHeader(), "RedDot");
    // After this the group returns no panel, so the panel and list taken above must not be used
    // any more.
    g->disconnectUI();
    EXPECT_FALSE(g->panel());
}

TEST_F(JSONTablePanel, GearMenuChecksTheResponseAndOpensHelp) {
    auto g = group();
    auto menu = g->gearMenuFor({});
    const Strings titles = app_test::menuTitles(*menu);
    // Only the first five titles are compared, so entries may be added further down without
    // changing this test.
    EXPECT_EQ(Strings(titles.begin(), titles.begin() + 5),
              (Strings{"Reload", "Create selected columns", "Create missing columns", "-", "Check response..."}));
    // The group has no address yet, so there is no response to check.
    EXPECT_FALSE(table_test::findItem(*menu, "Check response...")->isEnabled());
    // The common entries of every group, the note and help.
    EXPECT_TRUE(table_test::findItem(*menu, "Copy all columns in group"));
    EXPECT_TRUE(table_test::findItem(*menu, "Add Note"));
    std::string opened;
    // Stands in for the system's opening of an address: it notes what was asked for and reports
    // success, so no browser appears.
    platform::Workspace::setOpenHandler([&](const std::string& path, const std::string&) {
        opened = path;
        return true;
    });
    ASSERT_TRUE(table_test::findItem(*menu, "Help")->sendAction());
    EXPECT_EQ(opened, KRDataColumnJSONTable::helpAddress());

    // A file is shown as typed, without the query.
    const std::string file = write("x.json", R"({"a": [1, 2]})");
    g->urlField()->setStringValueNoNotification(file);
    // A new group already has one argument line, so none has to be added. With this pair a web
    // address would get "?k=v".
    g->lineAt(0)->setKeyValue("k", "v");
    // The menu is asked for again because the first one was built before there was an address.
    menu = g->gearMenuFor({});
    ASSERT_TRUE(table_test::findItem(*menu, "Check response...")->sendAction());
    ASSERT_TRUE(g->responseViewer());
    ASSERT_TRUE(g->responseViewer()->jsonObject());
    EXPECT_TRUE(g->responseViewer()->jsonObject()->get("a"));
    EXPECT_EQ(g->checkJSONResponse()->url().find("?k=v"), std::string::npos);
}

TEST_F(JSONTablePanel, AChosenLocalFileBecomesTheAddressInOneUndoStep) {
    auto g = group();
    const std::string file = write("chosen.csv", "a,b\n1,2\n");
    g->containingView();
    // The button only shows the sheet. The address changes when the sheet reports a choice, so the
    // test has to fetch the sheet and answer it.
    ASSERT_TRUE(g->panel()->button("Set…")->sendAction());
    auto sheet = platform::OpenPanel::shownSheet();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->allowsMultipleSelection());
    sheet->userChooses({file});
    EXPECT_EQ(g->urlField()->stringValue(), file);
    // A single undo must lead straight back to the empty address, with no state in between.
    doc.undo.undo();
    EXPECT_EQ(g->urlField()->stringValue(), "");
    // Cancelled, nothing changes.
    g->setLocalFile();
    platform::OpenPanel::shownSheet()->userCancels();
    EXPECT_EQ(g->urlField()->stringValue(), "");
}

TEST_F(JSONTablePanel, ADraggedGroupBringsItsContentWithoutAFetch) {
    auto g = group();
    load(*g, write("drag.json", R"([{"x": 3}, {"x": 4}])"));
    ASSERT_TRUE(g->currentContent());
    auto snapshot = g->toRecreateColumnForDrag(false);
    ASSERT_TRUE(snapshot);
    // This type name is what the registry uses to make the group again, which is why the fixture
    // registers the JSON kinds.
    EXPECT_EQ(snapshot->type(), "Open JSON Table");
    // Made again as the column list makes entries from a drag.
    auto made = KRColumnRegistry::shared().create(snapshot->type(), &doc, true, &snapshot->settings());
    ASSERT_TRUE(made);
    made->setFromPropertyList(snapshot->settings());
    auto* copy = dynamic_cast<KRDataColumnJSONTable*>(made.get());
    ASSERT_TRUE(copy);
    // Key, column list and content come from the snapshot's settings, so there is nothing to
    // fetch.
    EXPECT_FALSE(copy->fetchOutstanding());
    EXPECT_EQ(copy->currentKey(), g->currentKey());
    EXPECT_EQ(copy->currentColumnList(), Strings{"x"});
    ASSERT_TRUE(copy->currentContent());
    // Both groups name the same content file: the drag passes on the file and does not write a
    // second one.
    EXPECT_EQ(copy->currentContent()->fileName(), g->currentContent()->fileName());
    // The copy was never added to the table, so the test detaches it from the document itself.
    made->setDocument(nullptr);
}

TEST_F(JSONTablePanel, ADroppedWebAddressBecomesAJSONTableGroup) {
    const int64_t before = table().numberOfColumns();
    // Surrounding spaces and the line break are trimmed. The query is split into lines: "limit=10"
    // gives key and value, and "page", which has no equals sign, gives a key with an empty value.
    auto made = table().columnsForDroppedAddress("  https://example.org/api/items.json?limit=10&page\n");
    // A group needs its closing entry as well, so one address makes two entries: the JSON table
    // first and the closing one after it.
    ASSERT_EQ(made.size(), 2u);
    auto* g = dynamic_cast<KRDataColumnJSONTable*>(made[0].get());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->displayName(), "items.json");
    EXPECT_EQ(g->urlField()->stringValue(), "https://example.org/api/items.json");
    ASSERT_EQ(g->numberOfLines(), 2);
    EXPECT_EQ(g->lineAt(0)->key(), "limit");
    EXPECT_EQ(g->lineAt(1)->value(), "");
    EXPECT_EQ(made[1]->collapserType(), 2);
    // Making the entries does not insert them, as the column count at the end confirms, so they
    // are detached here.
    for (auto& c : made) c->setDocument(nullptr);
    // Dropped on the column list: the text on the drag's pasteboard.
    auto board = platform::Pasteboard::generalPasteboard();
    board->declareTypes({platform::Pasteboard::kStringType});
    board->setStringForType("https://example.org/a.json", platform::Pasteboard::kStringType);
    VQViewListDrop drop;
    drop.pasteboard = board;
    // The list hands entries back under a more general type, hence the casts to the group and to a
    // column.
    auto entries = table().controllerForDragAndDrop(table().columnController(), drop);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<KRDataColumnJSONTable>(entries[0]));
    for (auto& e : entries) std::static_pointer_cast<AmbrelColumn>(e)->setDocument(nullptr);
    // Other texts, and any text in a read-only document, make nothing.
    for (const char* text : {"items.json", "ftp://example.org/a.json", "https://a.org/x https://b.org/y", ""})
        EXPECT_TRUE(table().columnsForDroppedAddress(text).empty()) << text;
    // The address has the same form as the one accepted above, so only the read-only flag can be
    // the reason for the empty result.
    doc.readOnly = true;
    EXPECT_TRUE(table().columnsForDroppedAddress("https://example.org/a.json").empty());
    EXPECT_EQ(table().numberOfColumns(), before);
}

}  // namespace
