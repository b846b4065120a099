// The application object: the kind of build from the build marks, the main
// menu pruned by it, the user's templates folder, the settings it reads and
// the appearance changes it hands to every open document.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Document/AmbrelDocument.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Menu.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;

namespace {

// Checks the application object against a temporary bundle, home and support folder. Tests write
// build marks or settings first, reset the application, then create it and let it wake up or
// finish launching, and compare the kind of build, the menu left over, the templates folder or the
// switches. Environment sets a variable for one scope, and Counter listens to a document. Bundle
// folder, settings and main application are shared by the process, so the fixture clears them
// before and after each test.
struct Environment {
    const char* name;
    // Empty when the variable was not set at all, which differs from being set to an empty string:
    // the first is unset again, the second restored.
    std::optional<std::string> old;
    Environment(const char* n, const std::string& value) : name(n) {
        // Copied before the variable is overwritten, because the pointer from getenv may not
        // survive a later setenv.
        if (const char* v = std::getenv(n)) old = v;
        ::setenv(n, value.c_str(), 1);
    }
    ~Environment() {
        if (old)
            ::setenv(name, old->c_str(), 1);
        else
            ::unsetenv(name);
    }
};

struct AppObject : ::testing::Test {
    AppObject() {
        // The process id and the test's name keep runs side by side out of each other's folders. A
        // leftover with the same name is removed before use.
        dir = fs::temp_directory_path() / ("ambrel-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "bundle" / "Contents" / "Library");
        fs::create_directories(dir / "home");
        fs::create_directories(dir / "support");
        VQDataApp::setBundleFolder((dir / "bundle").string());
        VQAmbrelApp::resetForTesting();
        platform::Settings::resetForTesting();
        VQMessageCenter::resetForTesting();
    }
    ~AppObject() override {
        VQAmbrelApp::resetForTesting();
        VQDataApp::setBundleFolder("");
        platform::Settings::resetForTesting();
        // Runs what a test left queued on the main loop, so that it cannot fire during the next
        // one.
        platform::RunLoop::main().drain();
        fs::remove_all(dir);
    }
    // Replaces an earlier mark of that name. Empty text still makes a file, which lets a test tell
    // an empty mark from a missing one.
    void mark(const std::string& name, const std::string& text) {
        std::ofstream(dir / "bundle" / "Contents" / "Library" / name) << text;
    }
    // Top-level items 28, 35, 38, 39 and 1000, each with items tagged 199, 200, 299 and 1.
    static std::shared_ptr<platform::Menu> mainMenu() {
        auto menu = std::make_shared<platform::Menu>();
        // The order fixes the positions used below: index 0 is 28, 1 is 35, 2 is 38, 3 is 39 and 4
        // is 1000.
        for (int top : {28, 35, 38, 39, 1000}) {
            auto item = platform::MenuItem::create("menu " + std::to_string(top), top);
            auto sub = std::make_shared<platform::Menu>();
            for (int tag : {199, 200, 299, 1}) sub->addItem(platform::MenuItem::create("item", tag));
            item->setSubmenu(sub);
            menu->addItem(item);
        }
        // An extra item at the end of menu 39, the only one with tag 5 and an action. It shows up
        // as the trailing 5 in the expected lists.
        auto scatter = platform::MenuItem::create("Scatter", 5);
        scatter->setAction("addScatter:");
        menu->itemAtIndex(3)->submenu()->addItem(scatter);
        return menu;
    }
    // Takes the position of the top-level item, not its tag.
    static std::vector<int> tagsOf(const platform::Menu& menu, int index) {
        std::vector<int> tags;
        for (const auto& item : menu.itemAtIndex(index)->submenu()->items()) tags.push_back(item->tag());
        return tags;
    }
    fs::path dir;
};

// Counts the notices it receives, so a test can tell none from one and one from several.
struct Counter : KRDocumentListener {
    int dark = 0;
    void darkModeChanged() override { ++dark; }
};

}  // namespace

TEST_F(AppObject, TheBuildMarksTellAPreReleaseFromARelease) {
    struct Case {
        const char* txt;  // "CreationDate.txt", none when null
        const char* plain;  // "CreationDate"
        bool golden;
        bool beta, release;
        std::string buildDate;
    };
    // An empty mark counts as no date, so the third row falls through to "CreationDate". The last
    // row has a date and the golden mark together: both answers are true, and the date is still
    // reported.
    const Case cases[] = {
        {nullptr, nullptr, false, false, true, "Release"},
        {"", "", false, false, true, "Release"},
        {"", "2024-05-01", false, true, false, "2024-05-01"},
        {"2024-06-02", nullptr, true, true, true, "2024-06-02"},
    };
    for (const Case& c : cases) {
        // Marks of the previous row would otherwise carry over, since a row with a null entry
        // writes nothing.
        for (const char* name : {"CreationDate.txt", "CreationDate", "GoldenMaster"})
            fs::remove(dir / "bundle" / "Contents" / "Library" / name);
        if (c.txt) mark("CreationDate.txt", c.txt);
        if (c.plain) mark("CreationDate", c.plain);
        if (c.golden) mark("GoldenMaster", "");
        // Follows the marks, so that this row's files decide the answers and not the application
        // made for the row before.
        VQAmbrelApp::resetForTesting();
        EXPECT_EQ(VQAmbrelApp::thisIsABetaVersion(), c.beta) << c.buildDate;
        EXPECT_EQ(VQAmbrelApp::thisIsTheReleaseVersion(), c.release) << c.buildDate;
        EXPECT_EQ(VQAmbrelApp::buildDate(), c.buildDate);
        VQAmbrelApp& app = VQAmbrelApp::createMainApp();
        app.awakeFromNib();
        EXPECT_EQ(app.applicationNameLabel().find("\xCE\xB2") != std::string::npos, c.beta);
        int started = 0;
        // Set before launching finishes, which is when the starter is called. It runs once with a
        // dated build, the golden row included, and not at all for a release.
        VQAmbrelApp::setListenerStarter([&] { ++started; });
        auto menu = mainMenu();
        // Made visible on purpose, so that finding it hidden afterwards shows the launch closed
        // it.
        app.openingFileWindow().makeKeyAndOrderFront();  // a document opening at launch
        app.applicationDidFinishLaunching(*menu);
        EXPECT_EQ(started, c.beta ? 1 : 0) << c.buildDate;
        EXPECT_FALSE(app.openingFileWindow().isVisible());
    }
    EXPECT_EQ(VQAmbrelApp::myBuildNumber(), 69);
}

TEST_F(AppObject, TheMainMenuIsPrunedByTheKindOfBuild) {
    struct Case {
        bool beta, golden, developer;
        std::vector<int> m28, m35, m39;
    };
    // Read across the rows for menus 28, 35 and 39: item 299 stays only with developer mode on,
    // and 199 only with a date and no golden mark. Item 200 goes together with 199 under 35 and 39
    // but stays under 28 in each row.
    const Case cases[] = {
        // A release build: no pre-release or developer items.
        {false, false, false, {200, 1}, {1}, {1, 5}},
        // A pre-release build run by a developer keeps them all.
        {true, false, true, {199, 200, 299, 1}, {199, 200, 299, 1}, {199, 200, 299, 1, 5}},
        // A release candidate counts as the release, developer or not.
        {true, true, true, {200, 299, 1}, {299, 1}, {299, 1, 5}},
        {true, false, false, {199, 200, 1}, {199, 200, 1}, {199, 200, 1, 5}},
    };
    for (const Case& c : cases) {
        for (const char* name : {"CreationDate.txt", "GoldenMaster"}) fs::remove(dir / "bundle" / "Contents" / "Library" / name);
        if (c.beta) mark("CreationDate.txt", "2024-01-01");
        if (c.golden) mark("GoldenMaster", "");
        // Written in each round, also when false, so a true from the row before does not linger.
        platform::Settings::setBool("Developer Mode", c.developer);
        VQAmbrelApp::resetForTesting();
        auto menu = mainMenu();
        VQAmbrelApp::createMainApp().applicationDidFinishLaunching(*menu);
        EXPECT_EQ(tagsOf(*menu, 0), c.m28);
        EXPECT_EQ(tagsOf(*menu, 1), c.m35);
        EXPECT_EQ(tagsOf(*menu, 2), (std::vector<int>{299, 1}));  // no data store in any build
        EXPECT_EQ(tagsOf(*menu, 3), c.m39);
        // Item 299 survives here even with developer mode off, unlike under 28, 35 and 39.
        EXPECT_EQ(tagsOf(*menu, 4), (std::vector<int>{299, 1}));
        // The scatter item is still last after the pruning, and it was created without an image,
        // so the name was given during launch.
        EXPECT_EQ(menu->itemAtIndex(3)->submenu()->items().back()->imageName(), "Scatter");
    }
}

TEST_F(AppObject, TheTemplatesFolderIsMadeOrMovedFromWhereEarlierVersionsKeptIt) {
    // Both variables point into the test's folder, so the real home is not touched. They are
    // restored when the test ends, even after a failed assertion.
    Environment home("HOME", (dir / "home").string());
    Environment data("XDG_DATA_HOME", (dir / "support").string());
    fs::create_directories(dir / "home" / "Library" / "Ambrel" / "Templates");
    // A file inside the old folder shows that the content comes along and that the new folder is
    // not just created empty.
    std::ofstream(dir / "home" / "Library" / "Ambrel" / "Templates" / "Old.ambrl") << "x";
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    app.awakeFromNib();
    const fs::path templates = dir / "support" / "Ambrel" / "Templates";
    EXPECT_EQ(app.userTemplatesFolder(), templates.string());
    EXPECT_TRUE(fs::exists(templates / "Old.ambrl"));
    // The old folder is gone: it was moved, not copied.
    EXPECT_FALSE(fs::exists(dir / "home" / "Library" / "Ambrel" / "Templates"));
    EXPECT_EQ(app.builtInTemplatesFolder(), (dir / "bundle" / "Contents" / "Library" / "Templates").string());
    // With "Ambrel" there, a missing "Templates" is made; a second awakening changes nothing.
    fs::remove_all(templates);
    // A fresh object is needed, because one that has already awakened does not look at the folder
    // again, as the last lines show.
    VQAmbrelApp::resetForTesting();
    VQAmbrelApp::createMainApp().awakeFromNib();
    EXPECT_TRUE(fs::is_directory(templates));
    fs::remove_all(templates);
    VQAmbrelApp::mainApp()->awakeFromNib();
    EXPECT_FALSE(fs::exists(templates));
}

TEST_F(AppObject, SwitchesComeFromTheSettingsAndAppearanceChangesReachEveryDocument) {
    EXPECT_EQ(VQAmbrelApp::mainApp(), nullptr);
    // With no setting stored, snapping to the grid is on.
    EXPECT_TRUE(VQAmbrelApp::createMainApp().snapToGridOn());
    VQAmbrelApp::resetForTesting();
    platform::Settings::setBool("Snap To Grid", false);
    platform::Settings::setBool("Hover On", false);
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    EXPECT_FALSE(app.snapToGridOn());
    EXPECT_FALSE(app.hoverInformationOn());
    EXPECT_GE(VQDataApp::howManyProcessors(), 1);

    auto first = AmbrelDocument::makeEmpty(true);
    auto second = AmbrelDocument::makeEmpty(true);
    // Declared after the documents and so destroyed before them, while the documents hold their
    // addresses. That is why the listeners are removed at the end.
    Counter a, b;
    first->addListenerForSelector(&a, KRDocumentNotice::DarkModeChanged);
    second->addListenerForSelector(&b, KRDocumentNotice::DarkModeChanged);
    // Joined at once, so a count of 0 below means that the notice is waiting on the main loop and
    // not that the thread is still running.
    std::thread([&] { app.darkModeChangedNotification(); }).join();
    EXPECT_EQ(a.dark, 0);  // told on the main thread
    // Draining delivers the queued notice, once to each open document.
    platform::RunLoop::main().drain();
    EXPECT_EQ(a.dark, 1);
    EXPECT_EQ(b.dark, 1);
    first->removeListenerForSelector(&a, KRDocumentNotice::DarkModeChanged);
    second->removeListenerForSelector(&b, KRDocumentNotice::DarkModeChanged);
}
