// The registry: objects opened by URL (on disk and from a web server on
// 127.0.0.1), use counts, and the change checks of the store's folders.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "app/Model/DataTable/DataSource/DSObject.h"
#include "app/Model/DataTable/DataSource/DSStoreWatcher.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/SystemLog/SystemLog.h"
#include "tests/app/Model/DataTable/DataSource/DataStoreTestSupport.h"

namespace {

using namespace datastore_test;
using Numbers = std::vector<double>;
using Strings = std::vector<std::string>;

// Tests of the registry need objects that exist on disk but not in memory, so this fixture makes
// them by saving an object and then emptying the registry. What a test gets from the server
// afterwards was therefore read from the folder.
class DSServerTest : public StoreTest {
protected:
    // An object saved in the store, not in memory.
    std::string storedObject(const std::string& name) {
        auto element = DSElementTable::createWithColumns({Numbers{4, 5}}, {"x"});
        auto object = DSObject::createWithInstance(DSObjectInstanceSequence::createWith(element, nullptr), "");
        object->setName(name);
        const std::string id = object->uuid();
        // EXPECT is used because GoogleTest's ASSERT macros return without a value and so do not
        // compile in a function that returns a string.
        EXPECT_TRUE(object->saveWithName(DSServer::sharedServer().locationOfDataObjectID(id).value(), true));
        // This empties the whole registry, so calling the helper a second time in a test also
        // makes the server forget the objects it knew from before.
        DSServer::sharedServer().resetForTesting();
        return id;
    }
    // This only works out a path; the folder need not exist, and one test uses it to create a
    // folder for an object that was never saved.
    std::string folderOf(const std::string& id) { return DSServer::sharedServer().locationOfDataObjectID(id).value(); }
};

TEST_F(DSServerTest, OpeningByURLAndGivingUp) {
    DSServer& server = DSServer::sharedServer();
    const std::string id = storedObject("A");
    const std::string folder = folderOf(id);
    auto first = server.objectWithURL(folder);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->savedInsideDataStore());
    EXPECT_EQ(server.objectWithURL(folder), first);
    // Another URL of the same unchanged object.
    EXPECT_EQ(server.objectWithURL("file://" + folder), first);
    EXPECT_FALSE(server.objectWithURL(""));
    EXPECT_FALSE(server.objectWithURL(folder + "/missing"));

    // The count goes 1, 2, 1, 0. At 1 the same instance is still handed out; on reaching 0 the
    // server forgets the object.
    server.incrementUseCount(first);
    server.incrementUseCount(first);
    server.decrementUseCount(first);
    EXPECT_EQ(server.objectWithURL(folder), first);
    server.decrementUseCount(first);
    EXPECT_FALSE(server.objectForID(id));
    // The next opening reads it again.
    auto second = server.objectWithURL(folder);
    ASSERT_TRUE(second);
    // The test still holds the first instance, so its address cannot have been reused and the two
    // pointers differ only if the folder was really read again.
    EXPECT_NE(second, first);
}

TEST_F(DSServerTest, ClosingAnUnsavedEditorRestoresTheStoredState) {
    DSServer& server = DSServer::sharedServer();
    const std::string folder = folderOf(storedObject("Stored"));
    auto object = server.objectWithURL(folder);
    server.incrementUseCount(object);  // a column group
    server.incrementUseCount(object);  // the editor
    // The edit is made in memory only, while two users share the instance.
    object->setName("Unsaved edit");
    server.closingFileForObject(object, false);
    // The stored state is read back into the same instance, so the remaining user sees it without
    // opening the object again.
    EXPECT_EQ(object->name(), "Stored");
    // Closing gives up the editor's use by itself, taking the count from 2 to 1. A further
    // decrement by the caller would take away the column group's use.
    EXPECT_EQ(server.useCount(object.get()), 1);
}

TEST_F(DSServerTest, ChangeChecksOfTheStoreFolders) {
    DSServer& server = DSServer::sharedServer();
    const std::string id = storedObject("New");
    int added = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    // With nullptr in place of an object the observer hears of additions from any sender, which is
    // needed because the new object does not exist yet.
    const auto token = center.addObserver(this, DSServer::kAddedNotification, nullptr, [&](auto&) { ++added; });
    const fs::path bucket = fs::path(folderOf(id)).parent_path();
    // A backup copy in the bucket ("~") is passed over.
    fs::copy(folderOf(id), bucket / (id + "~"), fs::copy_options::recursive);
    // The argument is the bucket, not the object folder, so the server has to find out for itself
    // which of the entries are new objects.
    server.subDirectoryChanged(bucket.string());
    EXPECT_EQ(added, 1);
    ASSERT_TRUE(server.objectForID(id));
    // Known and unchanged: nothing.
    server.subDirectoryChanged(bucket.string());
    EXPECT_EQ(added, 1);
    // The rest of the test adds more objects, which are not meant to be counted.
    center.removeObserver(token);

    // A folder whose object names another UUID is still taken, and reported.
    const std::string other = storedObject("Other");
    // The folder name must keep the bucket's three characters to be found there. With an id of
    // "123…" and another of "ABC45678-…" the folder is called "12345678-…", while the property
    // list inside still says "ABC45678-…".
    const std::string renamed = id.substr(0, 3) + other.substr(3);
    fs::rename(folderOf(other), bucket / renamed);
    server.newObjectNoticedInStorage(renamed);
    EXPECT_TRUE(received("UUID mismatch - " + renamed));
    // The object is registered under the UUID from its property list, not under the name of the
    // folder it was found in.
    EXPECT_TRUE(server.objectForID(other));

    // An unreadable folder goes to the system log.
    platform::SystemLog::clearForTesting();
    const std::string broken = "ABCDEF00-0000-4000-8000-000000000000";
    // The folder is left empty, so there is no DataObject.plist to read.
    fs::create_directories(folderOf(broken));
    server.addObjectFromStorage(folderOf(broken));
    ASSERT_FALSE(platform::SystemLog::recentLines().empty());
    EXPECT_EQ(platform::SystemLog::recentLines().back(), "Could not read in the object " + broken);
}

TEST_F(DSServerTest, HostileIdentifiersAndMissingAreasAreRefused) {
    DSServer& server = DSServer::sharedServer();
    // The cases are a path that climbs out of the store, an empty text, a text as short as a
    // bucket name, and one that looks like a UUID until a slash in the last place. Each would give
    // a wrong path if it were simply joined to the store's folder.
    for (const char* id : {"../../etc/passwd", "", "ABC", "abc00000-1111-4222-8333-44444444444/"}) {
        // Cleared in each round, so that every identifier has to produce a message of its own.
        VQMessageCenter::resetForTesting();
        EXPECT_FALSE(server.locationOfDataObjectID(id)) << id;
        EXPECT_FALSE(messages().empty()) << id;
    }
    // Lower-case hexadecimal is a UUID too.
    EXPECT_TRUE(server.locationOfDataElementID("abc00000-1111-4222-8333-444444444444"));
    fs::remove_all(home_ / "Data.datastorage");
    VQMessageCenter::resetForTesting();
    // The identifier is valid this time; the location is refused because the store folder is gone.
    EXPECT_FALSE(server.locationOfDataObjectID("ABC00000-1111-4222-8333-444444444444"));
    EXPECT_TRUE(received("Write error"));
}

// A folder served by Python's http.server on 127.0.0.1.
class WebServer {
public:
    // Starts the server in a child process and waits until it has told its port. A failed start
    // does not throw; it leaves the port empty, so callers must ask running() first.
    explicit WebServer(const fs::path& root) {
        // The file lies beside the served folder, not in it, so it is not part of what the server
        // offers.
        const fs::path portFile = root.parent_path() / "port";
        pid_ = ::fork();
        // The child replaces itself with Python. If that fails it leaves through _exit, which
        // skips the exit handlers and static destructors copied from the test process.
        if (pid_ == 0) {
            // Port 0 lets the system choose a free one, so parallel runs do not collide. The
            // number is written to a temporary file and then renamed, so the parent cannot read
            // half of it. By then the server socket is already listening, and a request sent at
            // once will wait instead of being refused.
            const std::string script =
                "import http.server, functools, sys\n"
                "class Quiet(http.server.SimpleHTTPRequestHandler):\n"
                "    def log_message(self, *a): pass\n"
                "H = functools.partial(Quiet, directory=sys.argv[1])\n"
                "s = http.server.HTTPServer(('127.0.0.1', 0), H)\n"
                "open(sys.argv[2] + '.tmp', 'w').write(str(s.server_address[1]))\n"
                "import os; os.rename(sys.argv[2] + '.tmp', sys.argv[2])\n"
                "s.serve_forever()\n";
            ::execl("/usr/bin/python3", "python3", "-c", script.c_str(), root.c_str(), portFile.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // At most 400 × 25 ms = 10 seconds; an empty text means that the port has not been written
        // yet.
        for (int i = 0; i < 400 && port_.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            port_ = fileText(portFile);
        }
    }
    ~WebServer() {
        // After a failed fork the value is -1, and kill would then signal all processes the user
        // may signal. Waiting after the signal keeps the ended child from staying behind as a
        // zombie.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + port_ + "/" + path; }
    bool running() const { return !port_.empty(); }

private:
    pid_t pid_ = -1;
    std::string port_;
};

TEST_F(DSServerTest, ObjectsOnAWebServer) {
    // The root is one level below the fresh folder, which leaves room beside it for the port file.
    const fs::path root = ambrel_test::freshDir("web") / "root";
    fs::create_directories(root);
    auto element = DSElementTable::createWithColumns({Numbers{7, 8}, Strings{"w"}}, {"x", "t"});
    auto object = DSObject::createWithInstance(DSObjectInstanceSequence::createWith(element, nullptr), "");
    ASSERT_TRUE(object->saveWithName((root / "obj.dobject").string(), false));
    // The registry and both local pointers are given up, so that the object can come back only
    // through the web server.
    DSServer::sharedServer().resetForTesting();
    object.reset();
    element.reset();

    WebServer web(root);
    ASSERT_TRUE(web.running());
    auto online = DSServer::sharedServer().objectWithURL(web.url("obj.dobject"));
    ASSERT_TRUE(online);
    EXPECT_TRUE(online->locationIsOnline());
    // The address was given without a slash at the end and is kept with one, which lets file names
    // be appended directly.
    EXPECT_EQ(online->url()->where, web.url("obj.dobject/"));
    // Version and element are requested only now, so the server has to keep running until the last
    // of these checks.
    auto version = online->latestVersion();
    ASSERT_TRUE(version);
    auto e = version->elementNumber(0);
    ASSERT_TRUE(e);
    EXPECT_EQ(*e->numbersForColumn("x"), (Numbers{7, 8}));
    EXPECT_EQ(*e->stringsForColumn("t"), (Strings{"w"}));
    EXPECT_FALSE(DSServer::sharedServer().objectWithURL(web.url("none.dobject")));
}

// The store followed while other programs put objects into it and replace them.
class DSStoreWatching : public DSServerTest {
protected:
    void TearDown() override {
        // The tests of this fixture register observers under this fixture and keep no tokens, so
        // they are removed together here. This comes before the base class's TearDown, so that
        // nothing done there reaches a callback of a finished test.
        platform::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
        DSServerTest::TearDown();
    }
    // Runs the main loop until the condition holds or 10 seconds have passed.
    static bool runUntil(const std::function<bool()>& condition) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < until)
            platform::RunLoop::main().runOnce(std::chrono::milliseconds(20));
        return condition();
    }
    // An object folder made in the store and moved out of it (its bucket too).
    fs::path objectOutsideTheStore(const std::string& id) {
        const fs::path folder = folderOf(id);
        const fs::path outside = ambrel_test::freshDir("outside-" + id) / id;
        // A rename moves the folder in one step but works only within one file system, so the
        // store and the test folders must share one.
        fs::rename(folder, outside);
        // Removes the bucket only if it is empty; with another object still in it, this throws and
        // the test fails.
        fs::remove(folder.parent_path());
        return outside;
    }
    std::vector<std::string> added;
};

TEST_F(DSStoreWatching, ObjectsPutIntoNewBucketsAreAddedAndReplacedOnesReloaded) {
    const std::string id = storedObject("A");
    const fs::path outside = objectOutsideTheStore(id);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, DSServer::kAddedNotification, nullptr, [this](const platform::Notification& n) {
            // The notification carries the added object itself. Its UUID is copied as text, so the
            // list does not depend on how long the object lives.
            added.push_back(static_cast<const DSObject*>(n.object)->uuid());
        });
    DSServer& server = DSServer::sharedServer();
    ASSERT_TRUE(server.startWatchingStore(std::chrono::milliseconds(50)));
    // Starting the watch must not bring the object in, as it is still outside the store; otherwise
    // the wait below would prove nothing.
    ASSERT_FALSE(server.objectForID(id));

    // Another program makes the bucket and renames the whole folder into it.
    const fs::path bucket = fs::path(DSServer::objectsFolder()) / id.substr(0, 3);
    fs::create_directory(bucket);
    // The main loop does not run between making the bucket and filling it. The folder can thus be
    // there before the watcher follows the bucket, so a new bucket has to be searched for what it
    // already holds.
    fs::rename(outside, bucket / id);
    ASSERT_TRUE(runUntil([&] { return server.objectForID(id) != nullptr; }));
    // The list must hold the UUID exactly once, even if both the new bucket and the folder in it
    // are noticed.
    EXPECT_EQ(added, (std::vector<std::string>{id}));
    EXPECT_EQ(server.storeWatcher()->watchedBuckets(), (std::vector<std::string>{id.substr(0, 3)}));
    std::shared_ptr<DSObject> known = server.objectForID(id);
    EXPECT_EQ(known->name(), "A");

    // It writes a changed copy (a new version identity) beside the folder and swaps it in; a folder in
    // the making that is no UUID is passed over without a word.
    int changes = 0;
    platform::NotificationCenter::defaultCenter().addObserver(this, DSObject::kChangedNotification, known.get(),
                                                              [&](const platform::Notification&) { ++changes; });
    const fs::path making = bucket / (".saving-" + id);
    fs::copy(bucket / id, making, fs::copy_options::recursive);
    // The digest file is rewritten together with the property list. With the old digest left in
    // place, the changed copy would be refused as damaged.
    python(R"(
import hashlib, os, plistlib, sys, uuid
p = os.path.join(sys.argv[1], 'DataObject.plist')
with open(p, 'rb') as f:
    v = plistlib.load(f)
v['Name'] = 'B'
v['VersionID'] = str(uuid.uuid4()).upper()
b = plistlib.dumps(v, fmt=plistlib.FMT_BINARY)
with open(p, 'wb') as f:
    f.write(b)
with open(os.path.join(sys.argv[1], 'DataObject.sha256'), 'w') as f:
    f.write(hashlib.sha256(b).hexdigest())
)", {making.string()});
    // Two renames put the finished copy in place, so a half-written folder is at no time visible
    // under the object's own name. For a moment between them there is no folder of that name, and
    // the watcher must not take this for the end of the object.
    fs::rename(bucket / id, bucket / (id + "~"));
    fs::rename(making, bucket / id);
    fs::remove_all(bucket / (id + "~"));
    ASSERT_TRUE(runUntil([&] { return changes > 0; }));
    // The digest held in memory matches the new file, so the known instance took over the new
    // state and was not merely notified.
    EXPECT_EQ(known->checkSum(), fileText(bucket / id / "DataObject.sha256"));
    EXPECT_EQ(added.size(), 1u);
    // GoogleTest evaluates the streamed part only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(messages().empty()) << messages().front();
}

TEST_F(DSStoreWatching, AStoreWithoutItsAreaIsWatchedUntilTheAreaComes) {
    const std::string id = storedObject("A");
    const fs::path outside = objectOutsideTheStore(id);
    fs::remove_all(DSServer::objectsFolder());
    DSServer& server = DSServer::sharedServer();
    // Watching starts although the Objects folder is missing, because the store folder above it
    // still exists.
    ASSERT_TRUE(server.startWatchingStore(std::chrono::milliseconds(50)));
    EXPECT_TRUE(server.storeWatcher()->watchedBuckets().empty());

    // The area, its bucket and the object arrive at once.
    const fs::path making = ambrel_test::freshDir("area") / "Objects";
    fs::create_directories(making / id.substr(0, 3));
    fs::rename(outside, making / id.substr(0, 3) / id);
    // The whole tree appears with a single rename, so no separate creation of the bucket or the
    // object can be observed. Both are found only if the new area is searched down to its object
    // folders.
    fs::rename(making, DSServer::objectsFolder());
    ASSERT_TRUE(runUntil([&] { return server.objectForID(id) != nullptr; }));

    // Without the store folder itself nothing can be watched.
    server.stopWatchingStore();
    // The watch was stopped first, so this checks a fresh start without a store folder and not a
    // running watch that loses it. The start then returns false and leaves no watcher behind.
    fs::remove_all(DSServer::storeFolder());
    EXPECT_FALSE(server.startWatchingStore());
    EXPECT_FALSE(server.storeWatcher());
}

}  // namespace
