// The ".dobject" package of a group's columns: its files and checksums as
// outside tools read them (sha256sum, Python's plistlib, numpy), reading it
// back, and the exports that are refused or fail.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDivider.h"
#include "app/Model/DataTable/DataSource/DSElement.h"
#include "app/Model/DataTable/DataSource/DSObject.h"
#include "app/Model/DataTable/DataSource/DSObjectInstance.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Model/DataTable/KRDataObjectPackage.h"
#include "platform/UI/SavePanel.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a comparison
// with expected text fails without an exception.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct DataObjectPackage : table_test::Fixture {
    // The process id keeps test programs running side by side out of each other's folder. A
    // leftover folder of the same name is removed before the new one is made.
    DataObjectPackage() : dir(fs::temp_directory_path() / ("ambrel-dobject-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Replaces the opening of an exported package by a note of its path. Returning null means
        // no document is made, and a test can tell from the list whether an export got as far as
        // opening.
        KRColumnGroupMenus::setDataObjectOpener([this](const std::string& p) -> KRDataObjectDocument* {
            opened.push_back(p);
            return nullptr;
        });
    }
    ~DataObjectPackage() override {
        // The opener is set for the whole program and captures this fixture, so it must be cleared
        // before the fixture goes away.
        KRColumnGroupMenus::setDataObjectOpener(nullptr);
        fs::remove_all(dir);
    }
    // Group "G": a text column t, a text block, a binary number column b.
    std::shared_ptr<KRDataColumnCollapserOpen> group() {
        // The start, the members and the closing column are appended in this order; a column
        // belongs to the group by standing between the two ends.
        auto g = KRDataColumnCollapserOpen::createEmptyFor(&doc);
        g->setName("G");
        table().addDataColumnAtLocation(g, table().numberOfColumns());
        texts("t", {"a", "b", "c"});
        auto block = KRDataColumnTextBlock::createEmptyFor(&doc);
        block->setName("note");
        table().addDataColumnAtLocation(block, table().numberOfColumns());
        // 1e300 does not fit a 32-bit float, so the comparisons in the tests also show that the
        // numbers are kept in full 64-bit precision.
        auto b = KRDataColumnBinary::createWithNumbersMaskLength(krcol::numbersFrom({1.5, -2, 1e300}),
                                                                 krcol::makeMask(3, 1), 3, &doc);
        b->setName("b");
        table().addDataColumnAtLocation(b, table().numberOfColumns());
        table().addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), table().numberOfColumns());
        return g;
    }
    fs::path dir;
    // Paths handed to the opener, in the order of the exports.
    Strings opened;
};

TEST_F(DataObjectPackage, OutsideToolsReadThePackageAndItsChecksums) {
    auto g = group();
    // The text block gives no file: the binary column's file is number 2.
    KRColumnGroupMenus menus(table(), *g);
    EXPECT_TRUE(menus.canExportAsDataObject());
    const fs::path package = dir / "out.dobject";
    // A column that cannot be exported is left out with a message and does not fail the export.
    ASSERT_TRUE(menus.exportAsDataObject(package.string()));
    EXPECT_EQ(opened, (Strings{package.string()}));
    EXPECT_TRUE(app_test::received("Can't export Text Block"));
    EXPECT_EQ(fileText(package / "Contents" / "PkgInfo"), "MBDsQxOb");

    // The checksums form a chain: DataObject.sha256 covers DataObject.plist, which holds the sum
    // of 0.plist, which holds the sum of checksums.plist, which lists the files of the element.
    // The element's Size counts the column files alone; the version's Size adds the two plists
    // beside them. The script finds the package path as the content of the file named by its first
    // argument.
    const std::string script = R"(
import hashlib, os, plistlib, subprocess, sys, numpy
p = open(sys.argv[1]).read()
out = subprocess.run(['sha256sum', os.path.join(p, 'DataObject.plist')], capture_output=True, text=True).stdout
assert out.split()[0] == open(os.path.join(p, 'DataObject.sha256')).read()
def sha(path): return hashlib.sha256(open(path, 'rb').read()).hexdigest()
obj = plistlib.load(open(os.path.join(p, 'DataObject.plist'), 'rb'))
ver = plistlib.load(open(os.path.join(p, '0.plist'), 'rb'))
assert obj['Versions'][0]['SHA256'] == sha(os.path.join(p, '0.plist'))
u = ver['Content']['Data']
e = os.path.join(p, u)
sums = plistlib.load(open(os.path.join(e, 'checksums.plist'), 'rb'))
assert ver['Content']['SHA256'] == sha(os.path.join(e, 'checksums.plist')) == open(os.path.join(e, 'checksums.sha256')).read()
for name, s in sums.items(): assert s == sha(os.path.join(e, name)), name
el = plistlib.load(open(os.path.join(e, 'DataElement.plist'), 'rb'))
data = sum(x['Length'] for x in el['Structure'])
assert el['Size'] == data and el['UUID'] == u and el['Type'] == 'Table' and 'Created By' in el
assert ver['Size'] == data + os.path.getsize(os.path.join(e, 'DataElement.plist')) + os.path.getsize(os.path.join(e, 'checksums.plist'))
assert ver['Time'] == el['Time'] == obj['Versions'][0]['Time']
print([(x['File'], x['Name'], x['Type'], x['Rows']) for x in el['Structure']], ver['Structure'] == obj['Structure'])
print(plistlib.load(open(os.path.join(e, '1.strings'), 'rb')))
print(numpy.frombuffer(open(os.path.join(e, '2.little'), 'rb').read(), dtype='<f8').tolist())
)";
    const std::string path = package.string();
    // The asserts stand before the first print, so a failed one leaves the output short and this
    // comparison fails. The path is passed as bytes because the script reads it from a file.
    EXPECT_EQ(table_test::runPython(script, std::vector<uint8_t>(path.begin(), path.end())),
              "[('1.strings', 't', 'String', 3), ('2.little', 'b', 'Binary', 3)] True\n"
              "['a', 'b', 'c']\n"
              "[1.5, -2.0, 1e+300]\n");

    // Read back: one element with both columns.
    auto object = KRDataObjectPackage::read(KRDataObjectPackage::fetchFromFolder(path));
    ASSERT_TRUE(object);
    ASSERT_EQ(object->elements.size(), 1u);
    EXPECT_EQ(object->structure, (std::vector<std::pair<std::string, std::string>>{{"t", "String"}, {"b", "Binary"}}));
    // std::get throws if the column was read back as texts, so this checks the kind as well as the
    // values.
    EXPECT_EQ(std::get<std::vector<double>>(object->elements[0].columns[1].data), (std::vector<double>{1.5, -2, 1e300}));

    // A second export replaces the package whole.
    table().removeColumnNumber(table().indexOfColumn(table().columnWithName("t")));
    ASSERT_TRUE(menus.exportAsDataObject(path));
    object = KRDataObjectPackage::read(KRDataObjectPackage::fetchFromFolder(path));
    ASSERT_TRUE(object);
    // Just b is left. Had the export added to the old package, the entry for t would still be
    // there.
    EXPECT_EQ(object->structure.size(), 1u);
}

// A typed column whose filled cells are all numbers is saved as numbers (an
// empty cell as a missing value); one text among them keeps it as texts.
TEST_F(DataObjectPackage, TypedColumnsOfNumbersAreSavedAsNumbers) {
    auto n = numbers("n", {"1", "2.5", "", "-3e2"});
    // A single "x" decides for the whole column: "1", "3" and "4" come back as texts too.
    auto mixed = numbers("m", {"1", "x", "3", "4"});
    mixed->setCellsAreData(true);  // as imported: the text is no formula
    // With no filled cell there is no number to go by, and the column is saved as String.
    auto blank = numbers("e", {"", "", "", ""});
    const fs::path package = dir / "typed.dobject";
    // The writer takes plain pointers; the shared pointers above keep the columns alive during the
    // call.
    ASSERT_TRUE(KRDataObjectPackage::write({n.get(), mixed.get(), blank.get()}, package.string()));
    auto object = KRDataObjectPackage::read(KRDataObjectPackage::fetchFromFolder(package.string()));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->structure, (std::vector<std::pair<std::string, std::string>>{
                                     {"n", "Binary"}, {"m", "String"}, {"e", "String"}}));
    ASSERT_EQ(object->elements.size(), 1u);
    const auto& values = std::get<std::vector<double>>(object->elements[0].columns[0].data);
    // The empty cell keeps its place, so the rows still line up with those of the other columns.
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 2.5);
    // The missing value is a NaN, which is unequal even to itself, so it needs isnan and not a
    // comparison.
    EXPECT_TRUE(std::isnan(values[2]));
    // The exponent form "-3e2" counts as a number and is stored by its value.
    EXPECT_EQ(values[3], -300);
    EXPECT_EQ(std::get<std::vector<std::string>>(object->elements[0].columns[1].data),
              (Strings{"1", "x", "3", "4"}));
}

TEST_F(DataObjectPackage, RefusedAndFailedExportsWriteAndOpenNothing) {
    auto g = group();
    KRColumnGroupMenus menus(table(), *g);
    // Names repeated or missing.
    AmbrelColumn* t = table().columnWithName("t");
    AmbrelColumn* b = table().columnWithName("b");
    b->setName("t");
    EXPECT_FALSE(menus.canExportAsDataObject());
    EXPECT_FALSE(menus.exportAsDataObject((dir / "a.dobject").string()));
    EXPECT_TRUE(app_test::received("Column names are repeated."));
    // b is called "t" by now, so the names no longer repeat and the empty one is what gets
    // refused.
    t->setName("");
    EXPECT_FALSE(menus.exportAsDataObject((dir / "a.dobject").string()));
    EXPECT_TRUE(app_test::received("Column names need to be non-empty."));
    EXPECT_FALSE(fs::exists(dir / "a.dobject"));
    // The writer itself refuses a column without a name, also when no menu has checked the names
    // first.
    EXPECT_FALSE(KRDataObjectPackage::write({t}, (dir / "b.dobject").string()));

    // Saving fails (the folder cannot be made there): reported, nothing opened.
    t->setName("t");
    b->setName("b");
    // A plain file stands where a parent folder is needed. Making a folder below it fails whatever
    // rights the user running the tests has.
    std::ofstream(dir / "file") << "x";
    // Cleared so that the message found below must come from this export.
    app_test::clearMessages();
    EXPECT_FALSE(menus.exportAsDataObject((dir / "file" / "c.dobject").string()));
    EXPECT_TRUE(app_test::received("Write error"));
    // Covers the refused exports above as well, since nothing has emptied the list in between.
    EXPECT_TRUE(opened.empty());
}

// An export replaces only a data object: another folder of the name keeps
// every entry it had and the export fails with the reason.
TEST_F(DataObjectPackage, AFolderThatIsNotADataObjectIsNeverReplaced) {
    auto g = group();
    KRColumnGroupMenus menus(table(), *g);
    const fs::path target = dir / "notes.dobject";
    // The folder has the right extension but no DataObject.plist, so its name alone must not be
    // enough for it to be replaced.
    fs::create_directories(target / "sub");
    std::ofstream(target / "notes.txt") << "precious";
    app_test::clearMessages();
    EXPECT_FALSE(menus.exportAsDataObject(target.string()));
    bool saidWhy = false;
    // Both texts must belong to the same message: "Write error" alone is also what a folder that
    // cannot be made reports.
    for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        saidWhy = saidWhy || (m.shortDescription() == "Write error" &&
                              m.longDescription() == "a folder of another kind is in the way (it was left as it is)");
    EXPECT_TRUE(saidWhy) << ::testing::PrintToString(app_test::messages());
    EXPECT_EQ(fileText(target / "notes.txt"), "precious");
    EXPECT_TRUE(fs::is_directory(target / "sub"));
    // The refusal comes before anything is written into the folder.
    EXPECT_FALSE(fs::exists(target / "DataObject.plist"));
    EXPECT_TRUE(opened.empty());

    // A data object is replaced by the next export.
    const fs::path object = dir / "g.dobject";
    ASSERT_TRUE(menus.exportAsDataObject(object.string()));
    // A file that no export writes. It would survive if the files were merely overwritten, so its
    // absence afterwards shows that the whole folder was exchanged.
    std::ofstream(object / "stale.txt") << "from the earlier version";
    ASSERT_TRUE(menus.exportAsDataObject(object.string()));
    EXPECT_FALSE(fs::exists(object / "stale.txt"));
    EXPECT_TRUE(fs::is_regular_file(object / "DataObject.plist"));
}

TEST_F(DataObjectPackage, DamagedPackagesAreRefusedWithAMessage) {
    auto g = group();
    KRColumnGroupMenus menus(table(), *g);
    const fs::path package = dir / "d.dobject";
    ASSERT_TRUE(menus.exportAsDataObject(package.string()));
    fs::path element;
    // The element's folder is named by a generated identifier, so it is found as the one folder
    // that is not Contents.
    for (const auto& e : fs::directory_iterator(package))
        if (e.is_directory() && e.path().filename() != "Contents") element = e.path();
    // One byte is added to the 24 bytes of three doubles while checksums.plist stays as it was, so
    // the recorded sum no longer matches.
    std::ofstream(element / "2.little", std::ios::binary | std::ios::app) << "x";
    app_test::clearMessages();
    EXPECT_FALSE(KRDataObjectPackage::read(KRDataObjectPackage::fetchFromFolder(package.string())));
    EXPECT_FALSE(app_test::messages().empty());
    // A link in place of a member is not followed.
    fs::remove(element / "2.little");
    fs::create_symlink("/etc/passwd", element / "2.little");
    EXPECT_FALSE(KRDataObjectPackage::read(KRDataObjectPackage::fetchFromFolder(package.string())));
}

TEST_F(DataObjectPackage, TheMenuExportAsksForAPlaceAndSavesThroughTheStore) {
    const char* oldHome = std::getenv("HOME");
    // The text is copied before setenv runs, because the pointer from getenv may not stay valid
    // after it.
    const std::string restore = oldHome ? oldHome : "";
    ::setenv("HOME", dir.c_str(), 1);
    // The server is shared by the whole program, so it is reset once HOME points into the test's
    // folder and again at the end.
    DSServer::sharedServer().resetForTesting();
    auto g = group();
    KRColumnGroupMenus menus(table(), *g);
    auto menu = menus.gearMenuFor();
    auto entry = table_test::findItem(*menu, "Export as Data Object");
    ASSERT_TRUE(entry && entry->isEnabled());

    // Cancelled: nothing written or opened.
    entry->choose();
    // Choosing the entry just shows the panel; the export runs when the panel is answered.
    std::shared_ptr<platform::SavePanel> panel = platform::SavePanel::shownSheet();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->allowedFileTypes(), (Strings{"dobject"}));
    panel->userCancels();
    EXPECT_TRUE(opened.empty());

    // Confirmed without the extension: the package gets it, is written and opened.
    entry->choose();
    platform::SavePanel::shownSheet()->userChooses((dir / "menu").string());
    const fs::path package = dir / "menu.dobject";
    EXPECT_EQ(opened, (Strings{package.string()}));
    // Read back through the store's classes, which wrote it.
    DSServer::sharedServer().resetForTesting();
    // The reset comes first so that the object is read from the disk and not taken from what the
    // server still holds.
    std::shared_ptr<DSObject> object = DSServer::sharedServer().objectWithURL(package.string());
    ASSERT_TRUE(object);
    std::shared_ptr<DSElement> element = object->latestVersion()->elementNumber(0);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->columnNames(), (Strings{"t", "b"}));
    EXPECT_EQ(*element->stringsForColumn("t"), (Strings{"a", "b", "c"}));
    EXPECT_EQ(*element->numbersForColumn("b"), (std::vector<double>{1.5, -2, 1e300}));
    // Both references are given up here, well before the server is reset again at the end.
    object.reset();
    element.reset();

    // A place where nothing can be written: reported, nothing opened.
    std::ofstream(dir / "file") << "x";
    // The list still holds the path of the successful export above.
    opened.clear();
    app_test::clearMessages();
    entry->choose();
    // The same entry can be chosen again, and each time the panel has to be fetched anew.
    platform::SavePanel::shownSheet()->userChooses((dir / "file" / "x.dobject").string());
    EXPECT_TRUE(app_test::received("Write error"));
    EXPECT_TRUE(opened.empty());

    // Repeated names: the entry is not offered.
    table().columnWithName("b")->setName("t");
    // The entry stays in the newly built menu but is disabled, so the lookup still finds it.
    EXPECT_FALSE(table_test::findItem(*menus.gearMenuFor(), "Export as Data Object")->isEnabled());

    // A group taken out of the table while its panel is shown exports nothing.
    table().columnWithName("t")->setName("b2");
    // One of the two columns called "t" is now "b2", so the names differ and the export is offered
    // again.
    entry = table_test::findItem(*menus.gearMenuFor(), "Export as Data Object");
    ASSERT_TRUE(entry->isEnabled());
    entry->choose();
    // g still owns the group, so the object is alive when the panel is answered. What must stop
    // the export is that the group is no longer in the table.
    table().removeColumnNumber(table().indexOfColumn(g.get()));
    platform::SavePanel::shownSheet()->userChooses((dir / "late").string());
    // The extension would have been added to the chosen name, as it was for "menu".
    EXPECT_FALSE(fs::exists(dir / "late.dobject"));
    EXPECT_TRUE(opened.empty());
    DSServer::sharedServer().resetForTesting();
    ::setenv("HOME", restore.c_str(), 1);
}

TEST_F(DataObjectPackage, ExportIntoTheDataStoreReadsBackThroughTheStore) {
    const char* oldHome = std::getenv("HOME");
    const std::string restore = oldHome ? oldHome : "";
    ::setenv("HOME", dir.c_str(), 1);
    DSServer::sharedServer().resetForTesting();
    // The two folders are asked for after HOME has been changed, so they are made inside the
    // test's own folder.
    fs::create_directories(DSServer::objectsFolder());
    fs::create_directories(DSServer::elementsFolder());
    auto g = group();
    KRColumnGroupMenus menus(table(), *g);

    const std::optional<std::string> link = menus.exportIntoDataStore();
    ASSERT_TRUE(link);
    // rfind with position 0 looks at the start of the text alone, which makes it a test for the
    // prefix.
    ASSERT_EQ(link->rfind("dstore://", 0), 0u);
    const std::string id = link->substr(9);
    // value() throws if the store gives no location for the identifier, which ends the test here.
    const std::string folder = DSServer::sharedServer().locationOfDataObjectID(id).value();
    DSServer::sharedServer().resetForTesting();
    std::shared_ptr<DSObject> object = DSServer::sharedServer().objectWithURL(folder);
    ASSERT_TRUE(object);
    // The identifier in the link is the one the saved object carries, so the link can be resolved
    // later.
    EXPECT_EQ(object->uuid(), id);
    std::shared_ptr<DSElement> element = object->latestVersion()->elementNumber(0);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->columnNames(), (Strings{"t", "b"}));
    EXPECT_EQ(*element->stringsForColumn("t"), (Strings{"a", "b", "c"}));
    EXPECT_EQ(*element->numbersForColumn("b"), (std::vector<double>{1.5, -2, 1e300}));

    // A save that fails answers so (the folder cannot be made under a file).
    std::ofstream(dir / "file") << "x";
    app_test::clearMessages();
    AmbrelColumn* t = table().columnWithName("t");
    // This static call saves the given columns to a given place, with no group or menu involved,
    // and answers a failed save with false.
    EXPECT_FALSE(KRColumnGroupMenus::dataStoreSaveColumns({t}, (dir / "file" / "x.dobject").string(), false));
    EXPECT_TRUE(app_test::received("Write error"));
    // Repeated names export nothing.
    table().columnWithName("b")->setName("t");
    // No link is returned when the names are refused, so a caller can tell this from a finished
    // export.
    EXPECT_FALSE(menus.exportIntoDataStore());
    EXPECT_TRUE(app_test::received("Column names are repeated."));

    DSServer::sharedServer().resetForTesting();
    ::setenv("HOME", restore.c_str(), 1);
}

}  // namespace
