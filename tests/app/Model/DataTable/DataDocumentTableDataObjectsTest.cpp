/*
 * Saves selected table columns as data object packages on disk and brings them back in other
 * roles: as a linked group in the table, as an object of the data store, and as a target that
 * further columns join. The tests work in a temporary folder that the fixture creates before a
 * test and deletes after it. What was written is read back through KRDataObjectPackage, DSObject
 * or DSServer, so the checks look at the stored result and not at the table. The last test also
 * swaps the global opener and the HOME variable, and both have to be put back before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "app/Model/Columns/KRDataColumnDataObject.h"
#include "app/Model/DataTable/DataSource/DSElement.h"
#include "app/Model/DataTable/DataSource/DSObject.h"
#include "app/Model/DataTable/DataSource/DSObjectInstance.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Model/DataTable/KRDataObjectPackage.h"
#include "platform/UI/SavePanel.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {

// The process id in the folder name keeps test programs that run at the same time apart. Leftovers
// of an earlier run with the same id are deleted first, so a check that a package does not exist
// cannot fail because of an old file.
struct DataObjects : Fixture {
    DataObjects() {
        folder = std::filesystem::temp_directory_path() / ("ambrel-dataobjects-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~DataObjects() override { std::filesystem::remove_all(folder); }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    std::filesystem::path folder;
};

}  // namespace

TEST_F(DataObjects, TheSelectionIsSavedWithoutTheRowNumbersAndNotWithRepeatedNames) {
    numbers("a", {"1", "2"});
    texts("s", {"x", "y"});
    numbers("a", {"3"});
    // Column 0 holds the row numbers, so the test's own columns start at 1. Selected alone it
    // leaves nothing to save; columns 1 and 3 are both named "a", and the object's structure goes
    // by name.
    table().selectColumnNumbers({0});
    EXPECT_FALSE(table().canSaveSelectionInDataObject());
    table().selectColumnNumbers({1, 3});
    EXPECT_FALSE(table().canSaveSelectionInDataObject());
    EXPECT_FALSE(table().createDataObject(path("repeated.dobject")));
    EXPECT_FALSE(std::filesystem::exists(path("repeated.dobject")));

    // Column 0 is selected along with the others here, and the structure read back still has just
    // two entries, "a" and "s".
    table().selectColumnNumbers({0, 1, 2});
    ASSERT_TRUE(table().canSaveSelectionInDataObject());
    ASSERT_TRUE(table().createDataObject(path("saved.dobject")));
    auto object = KRDataObjectPackage::read(KRDataObjectPackage::fetchFromFolder(path("saved.dobject")));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->structure, (std::vector<std::pair<std::string, std::string>>{{"a", "Binary"}, {"s", "String"}}));
}

TEST_F(DataObjects, AnObjectBecomesALinkedGroupInOneUndoStep) {
    numbers("n", {"1.5", "2.5"});
    texts("t", {"u", "v"});
    table().selectColumnNumbers({1, 2});
    ASSERT_TRUE(table().createDataObject(path("object.dobject")));
    // The higher number goes first: removing column 1 before column 2 would move "t" to position
    // 1, and the second call would miss it.
    table().removeColumnNumber(2);
    table().removeColumnNumber(1);
    // The undo stack is emptied so that the single undo below can only meet the step that adds the
    // object.
    doc.undo.removeAllActions();
    auto object = DSObject::objectWithURL(path("object.dobject"));
    ASSERT_TRUE(object);
    // Whatever the table records between start and end of the stream is taken back by one undo.
    // Here that is four columns, which brings the count from five back to one.
    doc.startingAnUndoStream();
    ASSERT_TRUE(table().addDataObject(object.get()));
    doc.endingAnUndoStream();
    const std::vector<AmbrelColumn*> columns = table().allColumns();
    // Five columns are the row numbers, the group's opening column, "n", "t" and the group's
    // closing column. The group's name equals the package's file name without its extension.
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_EQ(columns[1]->type(), "Open Collapser");
    EXPECT_EQ(columns[1]->name(), "object");
    // A column of numbers comes back as numbers.
    EXPECT_EQ(columns[2]->type(), "Data Object Binary");
    EXPECT_EQ(columns[2]->name(), "n");
    EXPECT_EQ(columns[3]->name(), "t");
    EXPECT_EQ(columns[4]->type(), "Close Collapser");
    doc.undo.undo();
    EXPECT_EQ(table().numberOfColumns(), 1);
    // No object: nothing changes.
    EXPECT_FALSE(table().addDataObject(nullptr));
    EXPECT_EQ(table().numberOfColumns(), 1);
}

TEST_F(DataObjects, ThePackageIsReadByTheDataStoreToo) {
    numbers("n", {"1.5", "2.5"});
    texts("t", {"u", "v"});
    table().selectColumnNumbers({1, 2});
    ASSERT_TRUE(table().createDataObject(path("stored.dobject")));
    auto object = DSObject::objectWithURL(path("stored.dobject"));
    ASSERT_TRUE(object);
    // The package's version holds its one element as a bare dictionary.
    const auto version = object->latestVersion();
    ASSERT_TRUE(version);
    EXPECT_EQ(version->howManyElements(), 1);
    EXPECT_TRUE(version->elementNumber(0));
}

TEST_F(DataObjects, ColumnsJoinAnObjectByNameAndKind) {
    // The object's structure: A numbers ("Binary"), B texts ("String").
    auto element = DSElementTable::createWithColumns(
        {std::vector<double>{1, 2, 3}, std::vector<std::string>{"p", "q"}}, {"A", "B"});
    // The element is wrapped in an instance sequence and saved as a package first, because the
    // target document reads its object from a file.
    auto made = DSObject::createWithInstance(DSObjectInstanceSequence::createWith(element, nullptr), "");
    ASSERT_TRUE(made && made->saveWithName(path("target.dobject"), false));
    KRDataObjectDocument target;
    ASSERT_TRUE(target.readFromURL(path("target.dobject")));
    target.windowControllerDidLoadNib();
    ASSERT_TRUE(target.object());
    ASSERT_TRUE(target.object()->latestVersion()) << ::testing::PrintToString(app_test::messages());
    ASSERT_EQ(target.object()->latestVersion()->howManyElements(), 1);

    // A number column named B is no text; of two columns named A the first counts.
    auto longer = VQDoubleArrayContainer::createArrayOfLength(5);
    for (int i = 0; i < 5; ++i) longer->mutableDoublePointer()[i] = i + 1;
    auto firstA = KRDataColumnBinary::createWithNumbersMaskLength(longer, VQCharacterArrayContainer::createArrayOfLength(5), 2, &doc);
    firstA->setName("A");
    auto secondA = KRDataColumnBinary::createWithNumbersMaskLength(longer, VQCharacterArrayContainer::createArrayOfLength(5), 5, &doc);
    secondA->setName("A");
    auto numberB = KRDataColumnBinary::createWithNumbersMaskLength(longer, VQCharacterArrayContainer::createArrayOfLength(5), 5, &doc);
    numberB->setName("B");
    // The columns are added as a further element of the latest version: it had one element before
    // the call and has two after it, the new one last.
    table().addColumnsToDataObject({firstA.get(), secondA.get(), numberB.get()}, target);
    ASSERT_TRUE(target.object()->latestVersion());
    ASSERT_EQ(target.object()->latestVersion()->howManyElements(), 2);
    auto object = KRDataObjectPackage::fromStoreObject(*target.object());
    ASSERT_TRUE(object);
    ASSERT_EQ(object->elements.size(), 2u);
    // The new element has the structure's columns; B got nothing (the number column named B is no text).
    const auto& added = object->elements.back().columns;
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].name, "A");
    // The first column named A, cut to its two entries.
    EXPECT_EQ(std::get<std::vector<double>>(added[0].data), (std::vector<double>{1, 2}));
    EXPECT_EQ(added[1].name, "B");
    EXPECT_TRUE(std::get<std::vector<std::string>>(added[1].data).empty());
}

// The document's two saves of the selection: through a save panel into a
// package, and into the data store; a saved object is opened, a selection
// that cannot be saved shows nothing, and a failed or cancelled save opens nothing.
TEST_F(DataObjects, TheSavedSelectionIsOpenedWhereverItWasSaved) {
    std::vector<std::string> opened;
    // The opener only notes the path it is given and returns no document, so the test sees what
    // would be opened without opening it.
    KRColumnGroupMenus::setDataObjectOpener([&](const std::string& p) -> KRDataObjectDocument* {
        opened.push_back(p);
        return nullptr;
    });
    numbers("n", {"1", "2"});
    texts("t", {"x", "y"});
    // This unnamed column is number 3. It stays out of the selection until the store has to refuse
    // it.
    texts("", {"z"});

    table().selectColumnNumbers({0});
    table().createDataObject();
    EXPECT_FALSE(platform::SavePanel::shownSheet());
    EXPECT_FALSE(table().createDataObjectInStore());

    table().selectColumnNumbers({0, 1, 2});
    table().createDataObject();
    auto panel = platform::SavePanel::shownSheet();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->allowedFileTypes(), std::vector<std::string>{"dobject"});
    panel->userCancels();
    EXPECT_TRUE(opened.empty());
    table().createDataObject();
    // The name is chosen without an extension, yet the package is written and opened as
    // "chosen.dobject".
    platform::SavePanel::shownSheet()->userChooses(path("chosen"));
    ASSERT_EQ(opened, std::vector<std::string>{path("chosen.dobject")});
    auto chosen = KRDataObjectPackage::read(KRDataObjectPackage::fetchFromFolder(path("chosen.dobject")));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->structure.size(), 2u);

    // The store of a home of the test's own.
    struct OwnHome {
        // HOME decides where the store lies, so the shared server is reset after each change of it
        // and keeps nothing from the other home. The object lives in the test's body and is
        // destroyed before the fixture, so HOME is put back before the folder it named is deleted.
        explicit OwnHome(const std::string& dir) : old(std::getenv("HOME") ? std::getenv("HOME") : "") {
            ::setenv("HOME", dir.c_str(), 1);
            DSServer::sharedServer().resetForTesting();
        }
        ~OwnHome() {
            ::setenv("HOME", old.c_str(), 1);
            DSServer::sharedServer().resetForTesting();
        }
        std::string old;
    } home(folder.string());
    // The new home has no store folders yet, so they are made before anything is saved there.
    std::filesystem::create_directories(DSServer::objectsFolder());
    std::filesystem::create_directories(DSServer::elementsFolder());
    const std::optional<std::string> place = table().createDataObjectInStore();
    ASSERT_TRUE(place) << ::testing::PrintToString(app_test::messages());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened.back(), *place);
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // place begins with the objects folder.
    EXPECT_EQ(place->rfind(DSServer::objectsFolder() + "/", 0), 0u) << *place;
    // After the reset the object has to come from the files just written and not from the server's
    // memory.
    DSServer::sharedServer().resetForTesting();
    auto stored = DSServer::sharedServer().objectWithURL(*place);
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->latestVersion());
    ASSERT_TRUE(stored->latestVersion()->elementNumber(0));
    EXPECT_EQ(stored->latestVersion()->elementNumber(0)->columnNames(), (std::vector<std::string>{"n", "t"}));

    // A column without a name cannot be stored: the save says so and nothing opens.
    table().selectColumnNumbers({1, 3});
    EXPECT_FALSE(table().createDataObjectInStore());
    // The messages are kept in one variable so that both ends of the search belong to the same
    // list.
    const auto said = app_test::messages();
    EXPECT_NE(std::find(said.begin(), said.end(), "Column names need to be non-empty."), said.end());
    // Nor does a package that could not be written.
    table().selectColumnNumbers({1, 2});
    // A plain file stands where the path needs a folder, so nothing can be written below it. The
    // temporary stream closes the file at the end of this statement.
    std::ofstream(path("plain")) << "a file";
    EXPECT_FALSE(table().createDataObjectPanelDidEnd(platform::SavePanel::kOK, path("plain/x.dobject")));
    // Still two: one path from the panel and one from the store.
    EXPECT_EQ(opened.size(), 2u);
    // The opener refers to the local list of paths, so it is taken out before that list goes away.
    KRColumnGroupMenus::setDataObjectOpener(nullptr);
}
