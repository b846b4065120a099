// The data-object menus: one item per open data object, enabled where its
// structure takes the table's selected columns, and the actions by tag.
#include <gtest/gtest.h>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/Menu.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks the menus that list open data objects, and the opening and closing of data-object
// packages by the application. The object helper writes a package from chosen table columns and
// reads it back as a document; the tests then change the table's selection, refill a menu and
// compare titles and enabled states. An item's tag is its place in the list of documents passed
// in, and the actions use it to find the document again. The last test follows one package from
// its opening, through a linked column group, to its closing.
struct DataObjectMenus : table_test::Fixture {
    std::filesystem::path dir = ambrel_test::freshDir("data-object-menus");
    ~DataObjectMenus() override { VQAmbrelApp::resetForTesting(); }
    // Changes the table's selection as a side effect, so a test has to select again before it
    // fills a menu. Column 0 holds the row numbers; data columns start at 1.
    std::unique_ptr<KRDataObjectDocument> object(const std::string& name, const std::vector<int64_t>& columns) {
        table().selectColumnNumbers(columns);
        const std::string path = (dir / name).string();
        EXPECT_TRUE(table().createDataObject(path));
        auto document = std::make_unique<KRDataObjectDocument>();
        EXPECT_TRUE(document->readFromURL(path));
        return document;
    }
};

// Titles and enabled states in menu order, so that one comparison also catches a missing, extra or
// misplaced item.
std::vector<std::pair<std::string, bool>> shown(const platform::Menu& menu) {
    std::vector<std::pair<std::string, bool>> items;
    for (const auto& item : menu.items()) items.emplace_back(item->title(), item->isEnabled());
    return items;
}

}  // namespace

TEST_F(DataObjectMenus, ItemsAreEnabledWhereTheStructureTakesTheSelection) {
    // The columns become 1 "s", 2 "t", 3 "other" and 4 a second "s".
    texts("s", {"x", "y"});
    texts("t", {"u", "v"});
    texts("other", {"p", "q"});
    texts("s", {"again"});
    // The first object has the columns "s" and "t", the second only "t". Selecting "s" therefore
    // enables the first item and not the second.
    auto first = object("first.dobject", {1, 2});
    auto second = object("second.dobject", {2});
    const std::vector<KRDataObjectDocument*> documents{first.get(), second.get()};
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    platform::Menu menu("Add Columns");
    // An item from before, to show that filling replaces the menu's contents and does not add to
    // them.
    menu.addItem(platform::MenuItem::create("stale"));

    table().selectColumnNumbers({0, 1});  // the row numbers are left out
    app.fillDataObjectMenu(menu, VQAmbrelApp::kAddColumnsToDataObjectTag, &table(), documents);
    EXPECT_EQ(shown(menu), (std::vector<std::pair<std::string, bool>>{{"first.dobject", true}, {"second.dobject", false}}));
    EXPECT_EQ(menu.itemAtIndex(1)->tag(), 1);
    EXPECT_EQ(menu.itemAtIndex(0)->action(), "addColumnsToDataObject:");

    table().selectColumnNumbers({3});  // a name no object has
    app.fillDataObjectMenu(menu, VQAmbrelApp::kAddColumnsToDataObjectTag, &table(), documents);
    EXPECT_EQ(shown(menu), (std::vector<std::pair<std::string, bool>>{{"first.dobject", false}, {"second.dobject", false}}));
    // The first object does have an "s", but it cannot take two columns of that name, so even its
    // item is disabled.
    table().selectColumnNumbers({1, 4});  // the same name twice
    app.fillDataObjectMenu(menu, VQAmbrelApp::kAddColumnsToDataObjectTag, &table(), documents);
    EXPECT_FALSE(menu.itemAtIndex(0)->isEnabled());

    app.fillDataObjectMenu(menu, VQAmbrelApp::kAddDataObjectToTableTag, &table(), documents);
    EXPECT_EQ(menu.numberOfItems(), 2);
    EXPECT_EQ(menu.itemAtIndex(1)->action(), "addDataObjectToTable:");
    app.fillDataObjectMenu(menu, VQAmbrelApp::kAddDataObjectToTableTag, &table(), {});
    // With no objects the menu still shows one line. It is enabled but has no action.
    EXPECT_EQ(shown(menu), (std::vector<std::pair<std::string, bool>>{{"No open data objects", true}}));
    EXPECT_EQ(menu.itemAtIndex(0)->action(), "");

    // The actions by tag; a tag outside the list adds nothing.
    const int before = table().numberOfColumns();
    // Two documents allow tags 0 and 1, so 5 points past the end of the list.
    auto outside = platform::MenuItem::create("x", 5);
    EXPECT_FALSE(VQAmbrelApp::addDataObjectToTable(*outside, table(), documents));
    EXPECT_FALSE(VQAmbrelApp::addColumnsToDataObject(*outside, table(), documents));
    auto add = platform::MenuItem::create("second", 1);
    EXPECT_TRUE(VQAmbrelApp::addDataObjectToTable(*add, table(), documents));
    EXPECT_GT(table().numberOfColumns(), before);
}

TEST_F(DataObjectMenus, DataObjectsOpenOncePerPackageAndAGroupsLinkEditsTheirCells) {
    texts("s", {"x", "y"});
    auto made = object("first.dobject", {1});
    // Only the package on disk is wanted. The helper's document is let go so that the use count
    // below comes from the application's document alone.
    made.reset();
    const std::string path = (dir / "first.dobject").string();
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    KRDataObjectDocument* document = app.openDataObjectDocument(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(app.openDataObjectDocument(path), document);
    EXPECT_EQ(app.dataObjectDocuments(), (std::vector<KRDataObjectDocument*>{document}));
    // Held here so the object can still be asked about after its document closes. This pointer is
    // not a use in the server's count, which stays at 1.
    const std::shared_ptr<DSObject> object = document->object();
    EXPECT_EQ(DSServer::sharedServer().useCount(object.get()), 1);
    EXPECT_FALSE(app.openDataObjectDocument((dir / "none.dobject").string()));
    EXPECT_TRUE(app_test::received("The data object \"" + (dir / "none.dobject").string() + "\" could not be read"));

    // A group linked to the package opens it through the application and
    // starts editing the cell a double click asked for.
    KRColumnGroupMenus::setDataObjectOpener([&app](const std::string& p) { return app.openDataObjectDocument(p); });
    auto g = KRDataColumnCollapserOpen::createEmptyFor(&doc);
    table().addDataColumnAtLocation(g, table().numberOfColumns());
    table().addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), table().numberOfColumns());
    // Writing the path alone does not link the group; that takes connectDataObject, as the refused
    // edit below shows.
    g->urlNameField()->setStringValueNoNotification(path);
    KRColumnGroupMenus menus(table(), *g);
    EXPECT_FALSE(menus.openDataObjectAndEditColumnRow("s", 1));  // not linked yet
    menus.connectDataObject();
    ASSERT_TRUE(menus.openDataObjectAndEditColumnRow("s", 1));
    EXPECT_EQ(document->editedCell(), std::make_optional(std::make_pair(std::string("s"), int64_t(1))));
    // The group was given the document already open for this path, not a second one.
    EXPECT_EQ(app.dataObjectDocuments().size(), 1u);
    EXPECT_FALSE(menus.openDataObjectAndEditColumnRow("missing", 0));
    EXPECT_TRUE(app_test::received("Could not find column, please report"));
    // The link is cut before the document is closed, and the server must then count no use of the
    // object.
    menus.disconnectDataObject();
    KRColumnGroupMenus::setDataObjectOpener(nullptr);

    app.closeDataObjectDocument(document);
    EXPECT_TRUE(app.dataObjectDocuments().empty());
    EXPECT_EQ(DSServer::sharedServer().useCount(object.get()), 0);
}
