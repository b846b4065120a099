// A group linked to a data-object package: where the URL Name points, the
// element its Sequence chooses, the structure table, the columns it makes,
// and a package served over http by a local server.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDataObjectString.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Model/DataTable/DataSource/DSObject.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "app/Model/DataTable/KRDataObjectPackage.h"
#include "app/Model/DataTable/KRGroupDataLink.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/OpenPanel.h"
#include "platform/Workspace/Workspace.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using table_test::findItem;

struct GroupDataLink : table_test::Fixture {
    GroupDataLink() : dir(fs::temp_directory_path() / ("ambrel-link-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        doc.filePath = (dir / "doc.ambrel").string();
    }
    ~GroupDataLink() override {
        if (serverPid > 0) ::kill(serverPid, SIGTERM);
        KRGroupDataLink::setStoreResolver(nullptr);
        fs::remove_all(dir);
    }
    // A package "data.dobject" beside the document with the text column t
    // and the number column b, as a group exports it.
    void writePackage() {
        auto t = KRDataColumnString::createFromListForDocument({"a", "b"}, &doc);
        t->setName("t");
        auto b = KRDataColumnBinary::createWithNumbersMaskLength(krcol::numbersFrom({4, 5}), krcol::makeMask(2, 1), 2,
                                                                 &doc);
        b->setName("b");
        ASSERT_TRUE(KRDataObjectPackage::write({t.get(), b.get()}, (dir / "data.dobject").string()));
    }
    // The package's one element repeated as a sequence of `count`, the
    // copies told apart by their numbers (b times the element's number).
    void makeSequence(int count) {
        const std::string script = R"(
import hashlib, os, plistlib, shutil, struct, sys
p = open(sys.argv[1]).read().split('\n')[0]; count = int(open(sys.argv[1]).read().split('\n')[1])
def sha(b): return hashlib.sha256(b).hexdigest()
ver = plistlib.load(open(os.path.join(p, '0.plist'), 'rb'))
u = ver['Content']['Data']
contents = []
for k in range(count):
    name = u + '-' + str(k)
    shutil.copytree(os.path.join(p, u), os.path.join(p, name))
    e = os.path.join(p, name)
    open(os.path.join(e, '2.little'), 'wb').write(struct.pack('<2d', 4 * (k + 1), 5 * (k + 1)))
    sums = plistlib.load(open(os.path.join(e, 'checksums.plist'), 'rb'))
    sums['2.little'] = sha(open(os.path.join(e, '2.little'), 'rb').read())
    data = plistlib.dumps(sums, fmt=plistlib.FMT_BINARY)
    open(os.path.join(e, 'checksums.plist'), 'wb').write(data)
    contents.append({'Data': name, 'SHA256': sha(data)})
ver['Content'] = contents
data = plistlib.dumps(ver, fmt=plistlib.FMT_BINARY)
open(os.path.join(p, '0.plist'), 'wb').write(data)
obj = plistlib.load(open(os.path.join(p, 'DataObject.plist'), 'rb'))
obj['Versions'][0]['SHA256'] = sha(data)
data = plistlib.dumps(obj, fmt=plistlib.FMT_BINARY)
open(os.path.join(p, 'DataObject.plist'), 'wb').write(data)
open(os.path.join(p, 'DataObject.sha256'), 'w').write(sha(data))
print('ok')
)";
        const std::string input = (dir / "data.dobject").string() + "\n" + std::to_string(count);
        ASSERT_EQ(table_test::runPython(script, std::vector<uint8_t>(input.begin(), input.end())), "ok\n");
    }
    std::shared_ptr<KRDataColumnCollapserOpen> linkedGroup(const std::string& urlName) {
        auto g = KRDataColumnCollapserOpen::createEmptyFor(&doc);
        g->setName("G");
        table().addDataColumnAtLocation(g, table().numberOfColumns());
        table().addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), table().numberOfColumns());
        g->urlNameField()->setStringValueNoNotification(urlName);
        return g;
    }
    // Takes the fetch's result from the main run loop (at most 20 seconds).
    static void waitFor(KRGroupDataLink& link) {
        for (int i = 0; i < 400 && link.isLoading(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            platform::RunLoop::main().drain();
        }
    }
    static KRGroupDataLink& linkOf(KRDataColumnCollapserOpen& g) { return dynamic_cast<KRGroupDataLink&>(*g.dataLink()); }

    fs::path dir;
    pid_t serverPid = 0;
};

TEST_F(GroupDataLink, TheElementIndexRule) {
    struct Case {
        std::optional<double> v;
        int64_t count, index;
    };
    for (const Case& c : {Case{2.7, 5, 2}, Case{9, 5, 4}, Case{-1, 5, 0}, Case{std::nullopt, 5, 0}, Case{NAN, 5, 0},
                          Case{5, 5, 4}, Case{0, 0, -1}})
        EXPECT_EQ(KRGroupDataLink::elementIndex(c.v, c.count), c.index) << c.v.value_or(-99) << " of " << c.count;
}

TEST_F(GroupDataLink, LocationsAreReducedToOnePlainName) {
    const std::string docFile = (dir / "doc.ambrel").string();
    EXPECT_EQ(KRGroupDataLink::resolveLocation("./x.dobject", docFile), (dir / "x.dobject").string());
    EXPECT_EQ(KRGroupDataLink::resolveLocation("http://127.0.0.1:1/a", docFile), "http://127.0.0.1:1/a/");
    // A "./" name may not climb out of the document's folder, nor name a sub-path.
    for (const char* bad : {"./../secret", "./a/b", "./"}) EXPECT_FALSE(KRGroupDataLink::resolveLocation(bad, docFile)) << bad;
    EXPECT_FALSE(KRGroupDataLink::resolveLocation("./x", ""));
    // Store identifiers: the resolver sees one plain identifier or nothing.
    std::vector<std::string> asked;
    KRGroupDataLink::setStoreResolver([&](const std::string& id) -> std::optional<std::string> {
        asked.push_back(id);
        return "/store/" + id.substr(0, 3) + "/" + id;
    });
    EXPECT_EQ(KRGroupDataLink::resolveLocation("dstore://ABCDEF", docFile), "/store/ABC/ABCDEF");
    EXPECT_FALSE(KRGroupDataLink::resolveLocation("dstore://../../etc", docFile));
    EXPECT_EQ(asked, (Strings{"ABCDEF"}));
}

TEST_F(GroupDataLink, ALinkedGroupShowsItsStructureAndMakesItsColumns) {
    writePackage();
    auto g = linkedGroup("./data.dobject");
    KRColumnGroupMenus menus(table(), *g);
    menus.connectDataObject();
    KRGroupDataLink& link = linkOf(*g);
    ASSERT_TRUE(link.isLinked());
    EXPECT_EQ(link.sequenceInfo(), "1/1");
    EXPECT_EQ(link.numberOfRowsInTableView(), 2);
    EXPECT_EQ(link.tableViewObjectValue("Name", 1), "b");
    EXPECT_EQ(link.tableViewObjectValue("Type", 1), "Binary");
    EXPECT_EQ(link.tableViewObjectValue("Other", 1), "?");
    EXPECT_FALSE(link.tableViewObjectValue("Include", 0));

    // One of the two already there: "Create All Columns" adds the other only.
    auto existing = KRDataColumnDataObjectString::createEmptyFor(&doc);
    existing->setName("t");
    existing->setDataObjectName("t");
    table().addDataColumnAtLocation(existing, table().indexOfColumn(g.get()) + 1);
    table().updateDataSources();
    EXPECT_EQ(cells(*existing), (Strings{"a", "b"}));
    EXPECT_EQ(link.tableViewObjectValue("Include", 0), "MinusInButton");
    auto panel = menus.linkPanelMenu({});
    ASSERT_EQ(panel->items()[3]->title(), "Create All Columns");
    panel->items()[3]->choose();
    EXPECT_EQ(names(), (Strings{"#", "G", "b", "t", "Close Collapser"}));
    EXPECT_EQ(cells(*table().entryAt(2)), (Strings{"4", "5"}));
    EXPECT_FALSE(table().entryAt(2)->canBeModified());
    EXPECT_EQ(doc.undo.undoActionName(), "Add Columns");
    doc.undo.undo();
    EXPECT_EQ(names(), (Strings{"#", "G", "t", "Close Collapser"}));

    // Disconnecting lets the object go; the columns keep what they read,
    // as their own, until a group gives it again.
    EXPECT_TRUE(existing->connectedToDataSource());
    menus.disconnectDataObject();
    EXPECT_FALSE(link.isLinked());
    EXPECT_EQ(cells(*existing), (Strings{"a", "b"}));
    EXPECT_FALSE(existing->connectedToDataSource());
    EXPECT_TRUE(existing->ownerOfData());
    doc.undo.undo();
    EXPECT_TRUE(link.isLinked());
    EXPECT_TRUE(existing->connectedToDataSource());
    EXPECT_FALSE(existing->ownerOfData());
    EXPECT_EQ(cells(*existing), (Strings{"a", "b"}));
}

TEST_F(GroupDataLink, AStoreLinkReadsTheObjectThroughTheStore) {
    // A store under a home folder of the test's own.
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    ::setenv("HOME", dir.c_str(), 1);
    fs::create_directories(dir / "Data.datastorage" / "Objects");
    fs::create_directories(dir / "Data.datastorage" / "Elements");
    DSServer::sharedServer().resetForTesting();
    auto element = DSElementTable::createWithColumns({std::vector<double>{4, 5}, Strings{"a", "b"}}, {"b", "t"});
    auto object = DSObject::createWithInstance(DSObjectInstanceSequence::createWith(element, nullptr), "");
    ASSERT_TRUE(object->saveWithName(DSServer::sharedServer().locationOfDataObjectID(object->uuid()).value(), true));
    const std::string id = object->uuid();
    object.reset();
    element.reset();
    DSServer::sharedServer().resetForTesting();

    auto g = linkedGroup("dstore://" + id);
    KRColumnGroupMenus menus(table(), *g);
    menus.connectDataObject();
    KRGroupDataLink& link = linkOf(*g);
    ASSERT_TRUE(link.isLinked());
    EXPECT_EQ(link.tableViewObjectValue("Name", 0), "b");
    EXPECT_EQ(link.tableViewObjectValue("Type", 0), "Binary");
    auto column = KRDataColumnDataObjectBinary::createEmptyFor(&doc);
    column->setName("b");
    column->setDataObjectName("b");
    table().addDataColumnAtLocation(column, table().indexOfColumn(g.get()) + 1);
    table().updateDataSources();
    EXPECT_EQ(cells(*column), (Strings{"4", "5"}));

    // The group holds the object and follows its changes.
    auto stored = DSServer::sharedServer().objectForID(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(DSServer::sharedServer().useCount(stored.get()), 1);
    stored->latestVersion()->replaceElement(
        DSElementTable::createWithColumns({std::vector<double>{6, 7, 8}, Strings{"c"}}, {"b", "t"}), 0);
    table().updateDataSources();
    EXPECT_EQ(cells(*column), (Strings{"6", "7", "8"}));
    menus.disconnectDataObject();
    EXPECT_EQ(DSServer::sharedServer().useCount(stored.get()), 0);

    // An identifier that is no object of the store links to nothing.
    auto missing = linkedGroup("dstore://ABC00000-1111-4222-8333-444444444444");
    KRColumnGroupMenus(table(), *missing).connectDataObject();
    EXPECT_FALSE(linkOf(*missing).isLinked());
    EXPECT_TRUE(app_test::received("The data store has no object \"ABC00000-1111-4222-8333-444444444444\""));
    DSServer::sharedServer().resetForTesting();
    ::setenv("HOME", keptHome.c_str(), 1);
}

TEST_F(GroupDataLink, APackageOnDiskIsCountedOnceAndShownChosenAndOpened) {
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    ::setenv("HOME", dir.c_str(), 1);
    DSServer::sharedServer().resetForTesting();
    writePackage();
    const std::string package = (dir / "data.dobject").string();
    Strings seen;
    platform::Workspace::setRevealHandler([&](const std::string& p) {
        seen.push_back("reveal " + p);
        return true;
    });
    KRColumnGroupMenus::setDataObjectOpener([&](const std::string& p) -> KRDataObjectDocument* {
        seen.push_back("open " + p);
        return nullptr;
    });

    auto first = linkedGroup("./data.dobject");
    KRColumnGroupMenus menus(table(), *first);
    menus.connectDataObject();
    ASSERT_TRUE(linkOf(*first).isLinked());
    // The store's registry holds the one object every user shares.
    std::shared_ptr<DSObject> stored = DSServer::sharedServer().objectWithURL(package);
    ASSERT_TRUE(stored);
    EXPECT_EQ(DSServer::sharedServer().useCount(stored.get()), 1);
    auto second = linkedGroup("./data.dobject");
    KRColumnGroupMenus(table(), *second).connectDataObject();
    EXPECT_EQ(DSServer::sharedServer().useCount(stored.get()), 2);
    menus.disconnectDataObject();
    EXPECT_EQ(DSServer::sharedServer().useCount(stored.get()), 1);
    menus.disconnectDataObject();  // a second time lowers nothing
    EXPECT_EQ(DSServer::sharedServer().useCount(stored.get()), 1);
    // A group start that goes away ends its link once.
    table().removeColumnNumber(table().indexOfColumn(second.get()));
    doc.undo.removeAllActions();
    second.reset();
    EXPECT_EQ(DSServer::sharedServer().useCount(stored.get()), 0);

    // "Show Data Object" and "Open Data Object" act on a linked file only.
    auto panel = menus.linkPanelMenu({});
    EXPECT_FALSE(findItem(*panel, "Show Data Object")->isEnabled());
    EXPECT_FALSE(menus.showDataObject());
    menus.connectDataObject();
    ASSERT_TRUE(linkOf(*first).isLinked());
    // The last user gone, the registry had let the object go: it is read anew.
    EXPECT_NE(DSServer::sharedServer().objectWithURL(package), stored);
    EXPECT_EQ(DSServer::sharedServer().useCount(DSServer::sharedServer().objectWithURL(package).get()), 1);
    panel = menus.linkPanelMenu({});
    findItem(*panel, "Show Data Object")->choose();
    findItem(*panel, "Open Data Object")->choose();
    EXPECT_EQ(seen, (Strings{"reveal " + package, "open " + package}));

    // "Select from disk..." asks for one package in an open panel; the
    // chosen one becomes the URL Name, with undo; a cancelled panel changes nothing.
    writePackage();
    fs::rename(dir / "data.dobject", dir / "other.dobject");
    findItem(*panel, "Select from disk...")->choose();
    std::shared_ptr<platform::OpenPanel> open = platform::OpenPanel::shownSheet();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->allowedFileTypes(), (Strings{"dobject", "dsrealtime"}));
    open->userCancels();
    EXPECT_EQ(first->urlNameField()->stringValue(), "./data.dobject");
    findItem(*panel, "Select from disk...")->choose();
    platform::OpenPanel::shownSheet()->userChooses({(dir / "other.dobject").string()});
    EXPECT_EQ(first->urlNameField()->stringValue(), (dir / "other.dobject").string());
    EXPECT_EQ(linkOf(*first).connectedToURL(), (dir / "other.dobject").string());
    EXPECT_TRUE(linkOf(*first).isLinked());
    doc.undo.undo();
    EXPECT_EQ(first->urlNameField()->stringValue(), "./data.dobject");

    platform::Workspace::setRevealHandler(nullptr);
    KRColumnGroupMenus::setDataObjectOpener(nullptr);
    menus.disconnectDataObject();
    DSServer::sharedServer().resetForTesting();
    ::setenv("HOME", keptHome.c_str(), 1);
}

// A package on disk is followed: another program's save (a whole new
// package renamed into place, as the writer does) is read again and the
// columns take the new cells; the package removed, the link says so and
// the columns keep what they hold as their own; put back, it is read again.
TEST_F(GroupDataLink, APackageOnDiskIsFollowedWhenRewrittenOrRemoved) {
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    ::setenv("HOME", dir.c_str(), 1);
    DSServer::sharedServer().resetForTesting();
    writePackage();
    auto g = linkedGroup("./data.dobject");
    KRColumnGroupMenus(table(), *g).connectDataObject();
    KRGroupDataLink& link = linkOf(*g);
    ASSERT_TRUE(link.isLinked());
    EXPECT_TRUE(link.followsLocation());
    ASSERT_EQ(link.createConnectedColumns({}), 2);
    ASSERT_EQ(names(), (Strings{"#", "G", "t", "b", "Close Collapser"}));
    AmbrelColumn& numbers = *table().entryAt(3);
    ASSERT_EQ(cells(numbers), (Strings{"4", "5"}));
    auto* member = dynamic_cast<KRDataColumnDataObjectBinary*>(&numbers);
    ASSERT_TRUE(member);
    // The main loop run (the watcher's reports come through it) until done, at most ten seconds.
    const auto runUntil = [](const std::function<bool()>& done) {
        for (int i = 0; i < 200 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            platform::RunLoop::main().drain(std::chrono::milliseconds(50));
        }
        return done();
    };

    auto t = KRDataColumnString::createFromListForDocument({"x", "y", "z"}, &doc);
    t->setName("t");
    auto b = KRDataColumnBinary::createWithNumbersMaskLength(krcol::numbersFrom({7, 8, 9}), krcol::makeMask(3, 1), 3,
                                                             &doc);
    b->setName("b");
    ASSERT_TRUE(KRDataObjectPackage::write({t.get(), b.get()}, (dir / "data.dobject").string()));
    ASSERT_TRUE(runUntil([&] { return cells(numbers) == Strings{"7", "8", "9"}; })) << cells(numbers).size();
    EXPECT_TRUE(member->connectedToDataSource());
    EXPECT_TRUE(link.problem().empty());

    fs::remove_all(dir / "data.dobject");
    ASSERT_TRUE(runUntil([&] { return !link.problem().empty(); }));
    EXPECT_EQ(link.problem(), "The data object \"" + (dir / "data.dobject").string() + "\" is gone");
    EXPECT_FALSE(link.isLinked());
    EXPECT_EQ(cells(numbers), (Strings{"7", "8", "9"}));
    EXPECT_FALSE(member->connectedToDataSource());
    EXPECT_EQ(member->textOnTop(), "Not Connected");

    writePackage();
    ASSERT_TRUE(runUntil([&] { return link.isLinked() && cells(numbers) == Strings{"4", "5"}; }));
    EXPECT_TRUE(link.problem().empty());
    EXPECT_TRUE(member->connectedToDataSource());

    // Disconnected, the package is no longer followed.
    KRColumnGroupMenus(table(), *g).disconnectDataObject();
    EXPECT_FALSE(link.followsLocation());
    DSServer::sharedServer().resetForTesting();
    ::setenv("HOME", keptHome.c_str(), 1);
}

TEST_F(GroupDataLink, MemberColumnsAreRefreshedFromTheElementWithUndo) {
    writePackage();
    auto g = linkedGroup("./data.dobject");
    KRColumnGroupMenus(table(), *g).connectDataObject();
    KRGroupDataLink& link = linkOf(*g);
    ASSERT_TRUE(link.isLinked());
    auto b = KRDataColumnBinary::createWithNumbersMaskLength(krcol::numbersFrom({1, 2, 3}), krcol::makeMask(3, 1), 3, &doc);
    b->setName("b");
    table().addDataColumnAtLocation(b, table().indexOfColumn(g.get()) + 1);
    auto t = texts("t", {"x"});
    auto other = texts("zz", {"kept"});

    for (AmbrelColumn* column : {static_cast<AmbrelColumn*>(b.get()), static_cast<AmbrelColumn*>(t.get())}) {
        doc.startingAnUndoStream();
        link.overwriteColumnRecordUndo(*column, true);
        doc.endingAnUndoStream();
    }
    EXPECT_EQ(cells(*b), (Strings{"4", "5"}));
    EXPECT_EQ(cells(*t), (Strings{"a", "b"}));
    // The same cells again: nothing changes and no step is recorded.
    app_test::clearMessages();
    link.overwriteColumnRecordUndo(*b, true);
    link.overwriteColumnRecordUndo(*other, true);  // no such column in the element
    EXPECT_EQ(cells(*other), (Strings{"kept"}));
    // Undo puts the old cells back (in columns of their own, at the same places).
    const int64_t bAt = table().indexOfColumn(b.get()), tAt = table().indexOfColumn(t.get());
    doc.undo.undo();
    EXPECT_EQ(cells(*table().entryAt(tAt)), (Strings{"x"}));
    doc.undo.undo();
    EXPECT_EQ(cells(*table().entryAt(bAt)), (Strings{"1", "2", "3"}));
    EXPECT_EQ(table().entryAt(bAt)->name(), "b");
    KRColumnGroupMenus(table(), *g).disconnectDataObject();
}

TEST_F(GroupDataLink, AnObjectFolderOfTheStoreIsLinkedByItsIdentifier) {
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    ::setenv("HOME", dir.c_str(), 1);
    auto g = linkedGroup("");
    KRGroupDataLink& link = linkOf(*g);
    const std::string id = "ABC00000-1111-4222-8333-444444444444";
    link.connectToDataFile(DSServer::objectsFolder() + "/ABC/" + id);
    EXPECT_EQ(g->urlNameField()->stringValue(), "dstore://" + id);
    EXPECT_EQ(g->connectionType(), 1);
    link.connectToDataFile((dir / "data.dobject").string());
    EXPECT_EQ(g->urlNameField()->stringValue(), (dir / "data.dobject").string());
    ::setenv("HOME", keptHome.c_str(), 1);
}

TEST_F(GroupDataLink, ReadingADocumentNeverReachesForTheObject) {
    writePackage();
    auto g = linkedGroup("./data.dobject");
    // As a saved group comes back: the kind asked for is 1, nothing is made yet.
    g->setConnectionType(1);
    doc.reading = true;
    EXPECT_FALSE(g->isDataSource());
    EXPECT_FALSE(linkOf(*g).isLinked());
    doc.reading = false;
    EXPECT_TRUE(g->isDataSource());
    EXPECT_TRUE(linkOf(*g).isLinked());
}

TEST_F(GroupDataLink, TheSequenceChoosesTheElement) {
    writePackage();
    makeSequence(5);
    auto g = linkedGroup("./data.dobject");
    g->setConnectionType(1);
    auto b = KRDataColumnDataObjectBinary::createEmptyFor(&doc);
    b->setDataObjectName("b");
    table().addDataColumnAtLocation(b, table().indexOfColumn(g.get()) + 1);
    table().updateDataSources();
    KRGroupDataLink& link = linkOf(*g);
    EXPECT_EQ(link.rangeOfSliderForSequence(), (std::pair<int64_t, int64_t>{0, 4}));
    // The Sequence input's slider asks the group: over the elements, on whole numbers.
    const VQBoundingRange range = g->sequenceField()->floatingSliderRange();
    EXPECT_EQ(range.minR, 0);
    EXPECT_EQ(range.maxR, 4);
    EXPECT_EQ(g->sequenceField()->valueForSliderRangeProposedValue(range, 2.7), 2);
    EXPECT_EQ(cells(*b), (Strings{"4", "5"}));
    g->sequenceField()->setNumberStringRecordUndo("2.7", false);
    EXPECT_EQ(link.elementNumber(), 2);
    EXPECT_EQ(link.sequenceInfo(), "3/5");
    EXPECT_EQ(cells(*b), (Strings{"12", "15"}));
    g->sequenceField()->setNumberStringRecordUndo("9", false);
    EXPECT_EQ(link.sequenceInfo(), "5/5");
    g->sequenceField()->setNumberStringRecordUndo("x", false);
    EXPECT_EQ(link.elementNumber(), 0);
}

TEST_F(GroupDataLink, AnHttpLinkIsReadOffTheMainThread) {
    writePackage();
    // A local server on a free port of 127.0.0.1, serving the folder.
    const std::string command = "/usr/bin/python3 -c \"import functools, http.server, os, sys; "
                                "h = functools.partial(http.server.SimpleHTTPRequestHandler, directory='" +
                                dir.string() +
                                "'); s = http.server.ThreadingHTTPServer(('127.0.0.1', 0), h); "
                                "print(os.getpid(), s.server_address[1], flush=True); s.serve_forever()\" 2>/dev/null";
    FILE* server = ::popen(command.c_str(), "r");
    ASSERT_TRUE(server);
    int pid = 0, port = 0;
    ASSERT_EQ(std::fscanf(server, "%d %d", &pid, &port), 2);
    serverPid = pid;

    auto g = linkedGroup("http://127.0.0.1:" + std::to_string(port) + "/data.dobject");
    KRColumnGroupMenus menus(table(), *g);
    menus.connectDataObject();
    KRGroupDataLink& link = linkOf(*g);
    // Nothing was read on the main thread: the link waits for the fetch.
    EXPECT_TRUE(link.isLoading());
    EXPECT_FALSE(link.isLinked());
    waitFor(link);
    EXPECT_FALSE(link.isLoading());
    ASSERT_TRUE(link.isLinked());
    EXPECT_EQ(link.numberOfRowsInTableView(), 2);

    // A missing package links to nothing, with a message.
    app_test::clearMessages();
    g->urlNameField()->setStringValueRecordUndo("http://127.0.0.1:" + std::to_string(port) + "/none.dobject", false);
    waitFor(link);
    EXPECT_FALSE(link.isLinked());
    ::kill(serverPid, SIGTERM);
    serverPid = 0;
    ::pclose(server);
}

}  // namespace
