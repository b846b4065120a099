// The template and example menus over folders made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Settings/TemplateMenus/MBExampleScriptsController.h"
#include "app/Settings/TemplateMenus/MBScriptTemplateController.h"
#include "platform/UI/Application.h"
#include "platform/UI/MenuPreview.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> titles(const platform::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu.items()) out.push_back(item->isSeparator() ? "---" : item->title());
    return out;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

class TemplateMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = ambrel_test::freshDir("template-menus");
        fs::create_directories(root / "Templates/Plots");
        fs::create_directories(root / "Templates/Doc.ambrl/QuickLook");
        std::ofstream(root / "Templates/Doc.ambrl/QuickLook/Preview.png") << "PNG";
        std::ofstream(root / "Templates/Notes.txt") << "n";
        std::ofstream(root / "Templates/.hidden.ambrls") << "h";
        std::ofstream(root / "Templates/picture.jpg") << "j";
        std::ofstream(root / "Templates/Plots/Inner.ambrls") << "x";
        fs::create_directories(root / "Elsewhere/Target.ambrl");
        fs::create_symlink(root / "Elsewhere/Target.ambrl", root / "Templates/Alias.ambrl");
    }
    void TearDown() override {
        platform::Workspace::setOpenHandler(nullptr);
        MBScriptTemplateController::setDocumentCreator(nullptr);
    }
    fs::path root;
};

TEST_F(TemplateMenuTest, ListsTemplatesNotesAndFoldersAndOpensThem) {
    MBScriptTemplateController controller;
    controller.setBaseDirectory((root / "Templates").string());
    controller.setCanOpenInFinder(true);
    controller.setFileManagerName("Files");
    platform::Menu menu("Templates");
    menu.setDelegate(&controller);
    menu.open();
    ASSERT_EQ(menu.numberOfItems(), 6);
    const auto shown = titles(menu);
    EXPECT_EQ(shown[0], "Open in Files");
    EXPECT_EQ(shown[1], "---");
    EXPECT_EQ(sorted({shown.begin() + 2, shown.end()}),
              (std::vector<std::string>{"Alias", "Doc", "Notes", "Plots"}));

    std::vector<std::string> created, opened;
    MBScriptTemplateController::setDocumentCreator([&](const std::string& p, std::string*) {
        created.push_back(p);
        return true;
    });
    platform::Workspace::setOpenHandler([&](const std::string& p, const std::string&) {
        opened.push_back(p);
        return true;
    });
    // The note first: a created template empties the tag table.
    for (const auto& item : menu.items())
        if (item->title() == "Notes") item->choose();
    for (const auto& item : menu.items()) {
        if (item->title() == "Alias") item->choose();
        if (item->title() == "Plots") {
            ASSERT_TRUE(item->submenu());
            item->submenu()->open();
            EXPECT_EQ(titles(*item->submenu()), (std::vector<std::string>{"Open in Files", "---", "Inner"}));
        }
    }
    // The alias opens its target; the note opens with its application.
    EXPECT_EQ(created, std::vector<std::string>{fs::canonical(root / "Elsewhere/Target.ambrl").string()});
    EXPECT_EQ(opened, std::vector<std::string>{(root / "Templates/Notes.txt").string()});

    // The highlighted template's picture is previewed; leaving the menu closes the panel.
    menu.open();  // the tag table was emptied by the creation
    for (int i = 0; i < menu.numberOfItems(); ++i)
        if (menu.itemAtIndex(i)->title() == "Doc") menu.highlight(i);
    ASSERT_TRUE(controller.previewImage());
    EXPECT_EQ(*controller.previewImage(), (std::vector<uint8_t>{'P', 'N', 'G'}));
    menu.highlight(-1);
    EXPECT_FALSE(controller.previewWindowShown());
}

// A tracking period runs from opening the menu of the main-menu title to
// its closing: reopening it meanwhile numbers the tags afresh but keeps the
// listings; closing drops them and the preview.
TEST_F(TemplateMenuTest, ClosingTheMenuEndsTheTrackingPeriod) {
    MBScriptTemplateController controller;
    controller.setBaseDirectory((root / "Templates").string());
    platform::Menu menu("Templates");
    menu.setDelegate(&controller);
    menu.open();
    ASSERT_EQ(menu.numberOfItems(), 4);
    int innerTag = 0;
    for (int i = 0; i < menu.numberOfItems(); ++i) {
        const auto item = menu.itemAtIndex(i);
        if (item->title() == "Doc") menu.highlight(i);
        if (item->title() == "Plots") {
            item->submenu()->open();  // a submenu keeps the period's tags
            innerTag = item->submenu()->itemAtIndex(0)->tag();
            EXPECT_TRUE(controller.pathForTag(1));
        }
    }
    ASSERT_GT(innerTag, 4);
    EXPECT_TRUE(controller.previewWindowShown());
    std::ofstream(root / "Templates/New.ambrls") << "x";
    menu.open();
    EXPECT_EQ(menu.numberOfItems(), 4);         // listed once per period
    EXPECT_FALSE(controller.pathForTag(innerTag));  // tags start again at 1
    menu.close();
    EXPECT_FALSE(controller.previewWindowShown());
    menu.open();
    EXPECT_EQ(menu.numberOfItems(), 5);
}

TEST_F(TemplateMenuTest, EmptyUserFolderOffersHelpAndMissingTemplatesBeep) {
    fs::create_directories(root / "Empty");
    MBScriptTemplateController controller;
    controller.setBaseDirectory((root / "Empty").string());
    controller.setCanOpenInFinder(true);
    platform::Menu menu;
    menu.setDelegate(&controller);
    menu.open();
    EXPECT_EQ(titles(menu), (std::vector<std::string>{"Open in File Manager", "How to Add to This Menu..."}));
    // The folder goes to the desktop's handler; one that does not take it is said.
    std::vector<std::string> opened;
    platform::Workspace::setOpenHandler([&](const std::string& p, const std::string&) {
        opened.push_back(p);
        return false;
    });
    VQMessageCenter::resetForTesting();
    menu.itemAtIndex(0)->choose();
    EXPECT_EQ(opened, std::vector<std::string>{(root / "Empty").string()});
    const auto said = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].shortDescription().find("No application here opens"), std::string::npos);
    MBScriptTemplateController noBase;
    platform::Menu none;
    none.setDelegate(&noBase);
    none.open();
    EXPECT_EQ(none.numberOfItems(), 0);
    platform::Application::resetForTesting();
    EXPECT_FALSE(MBScriptTemplateController::createTemplateFromNameError(std::nullopt, nullptr));
    EXPECT_EQ(platform::Application::beepCount(), 1);
    EXPECT_FALSE(MBScriptTemplateController::createTemplateFromNameError((root / "gone.ambrl").string(), nullptr));
}

TEST(MBExampleScriptsController, ListsEveryExamplesFolderAndOpensExamples) {
    const auto user = ambrel_test::freshDir("example-menu");
    for (const char* name : {"notes.morv", "main.cpp", "Info.plist", "tool.1", "Readme.rtf", "data.csv"})
        std::ofstream(user / name) << "x";
    fs::create_directories(user / "Sub");
    std::ofstream(user / "Sub" / "inner.csv") << "x";
    fs::create_directories(user / "build");
    const auto brought = ambrel_test::freshDir("example-menu-program");
    std::ofstream(brought / "lines.ambrls") << "x";
    MBExampleScriptsController controller({user.string(), brought.string(), ""});
    EXPECT_EQ(controller.baseDirectories(), (std::vector<std::string>{user.string(), brought.string()}));
    platform::Menu menu;
    menu.setDelegate(&controller);
    menu.open();
    // Each folder's entries in name order, the user's first, a separator between the two folders.
    EXPECT_EQ(titles(menu), (std::vector<std::string>{"Readme", "Sub", "data.csv", "notes", "---", "lines.ambrls"}));
    std::vector<std::string> opened, created;
    platform::Workspace::setOpenHandler([&](const std::string& p, const std::string&) {
        opened.push_back(p);
        return true;
    });
    MBScriptTemplateController::setDocumentCreator([&](const std::string& p, std::string*) {
        created.push_back(p);
        return true;
    });
    const auto choose = [&](const std::string& title) {
        menu.open();
        for (const auto& item : menu.items())
            if (item->title() == title) item->choose();
    };
    choose("notes");
    choose("lines.ambrls");
    EXPECT_EQ(opened, std::vector<std::string>{(user / "notes.morv").string()});
    EXPECT_EQ(created, std::vector<std::string>{(brought / "lines.ambrls").string()})
        << "a document of this program opens here, as an untitled copy";
    menu.open();
    for (const auto& item : menu.items())
        if (item->title() == "Sub") {
            ASSERT_TRUE(item->submenu());
            item->submenu()->open();
            EXPECT_EQ(titles(*item->submenu()), std::vector<std::string>{"inner.csv"});
        }
    platform::Application::resetForTesting();
    menu.items()[0]->choose();
    menu.items()[0]->choose();  // the tags were emptied: a beep
    EXPECT_EQ(platform::Application::beepCount(), 1);
    platform::Workspace::setOpenHandler(nullptr);
    MBScriptTemplateController::setDocumentCreator(nullptr);

}

TEST(MBExampleScriptsController, NothingToListNamesTheUsersFolder) {
    // Nothing in any folder (or no folder at all): one item without an
    // action that names the user's folder, the home folder written "~".
    const auto home = ambrel_test::freshDir("example-menu-home");
    fs::create_directories(home / "data" / "Examples");
    const char* was = std::getenv("HOME");
    const std::string kept = was ? was : "";
    setenv("HOME", (home.string() + "/").c_str(), 1);
    MBExampleScriptsController empty({(home / "data" / "Examples").string(), (home / "missing").string()});
    platform::Menu emptyMenu;
    emptyMenu.setDelegate(&empty);
    emptyMenu.open();
    ASSERT_EQ(emptyMenu.numberOfItems(), 1);
    const auto& only = emptyMenu.items()[0];
    EXPECT_EQ(only->title(), "The content of ~/data/Examples/");
    EXPECT_FALSE(only->isEnabled());
    EXPECT_TRUE(only->action().empty());
    // Outside the home folder the path stays whole.
    MBExampleScriptsController elsewhere({"/nowhere/Examples"});
    platform::Menu elsewhereMenu;
    elsewhereMenu.setDelegate(&elsewhere);
    elsewhereMenu.open();
    ASSERT_EQ(elsewhereMenu.numberOfItems(), 1);
    EXPECT_EQ(elsewhereMenu.items()[0]->title(), "The content of /nowhere/Examples/");
    // One example there: it alone is listed.
    std::ofstream(home / "data" / "Examples" / "a.csv") << "x";
    emptyMenu.close();
    emptyMenu.open();
    EXPECT_EQ(titles(emptyMenu), std::vector<std::string>{"a.csv"});
    if (was)
        setenv("HOME", kept.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace

namespace {
// The menu's item of that title highlighted, as the pointer on it does.
void highlightTitled(platform::Menu& menu, const std::string& title) {
    const int at = menu.indexOfItemWithTitle(title);
    ASSERT_GE(at, 0) << title << " among " << ::testing::PrintToString(titles(menu));
    menu.highlight(at);
}
}  // namespace

// An example document's stored picture shows in the preview panel while it
// is highlighted, as a template's does; a file that is no document empties
// the panel, and the pointer off the menu closes it. An example without a
// picture shows no panel (a template shows it empty).
TEST(MBExampleScriptsController, AHighlightedExampleDocumentIsPreviewed) {
    const fs::path root = ambrel_test::freshDir("example-preview");
    fs::create_directories(root / "Doc.ambrl/QuickLook");
    std::ofstream(root / "Doc.ambrl/QuickLook/Preview.png") << "PNG";
    fs::create_directories(root / "Bare.ambrl");
    std::ofstream(root / "notes.txt") << "n";
    MBExampleScriptsController controller({root.string()});
    platform::Menu menu("Examples");
    menu.setDelegate(&controller);
    menu.open();
    const auto highlight = [&](const std::string& title) { highlightTitled(menu, title); };
    highlight("Doc.ambrl");
    EXPECT_TRUE(controller.previewWindowShown());
    ASSERT_TRUE(controller.previewImage());
    EXPECT_EQ(*controller.previewImage(), (std::vector<uint8_t>{'P', 'N', 'G'}));
    highlight("Bare.ambrl");
    EXPECT_FALSE(controller.previewWindowShown());
    EXPECT_FALSE(controller.previewImage());
    highlight("Doc.ambrl");
    highlight("notes.txt");
    EXPECT_FALSE(controller.previewImage());
    menu.highlight(-1);
    EXPECT_FALSE(controller.previewWindowShown());
    highlight("Doc.ambrl");
    menu.close();
    EXPECT_FALSE(controller.previewWindowShown()) << "the panel stays up after the menu closed";
}

// An example without a stored picture shows the picture the drawer makes
// of it: drawn once in the background (the menu does not wait), the panel
// saying "Drawing…" meanwhile, the picture shown when it is there if the
// example is still highlighted, kept until the file changes; a stored
// picture wins, and a drawer that cannot draw shows none.
TEST(MBExampleScriptsController, AnExampleWithoutAPictureShowsItsDrawnGraph) {
    const fs::path root = ambrel_test::freshDir("example-drawn");
    fs::create_directories(root / "Doc.ambrl/QuickLook");
    std::ofstream(root / "Doc.ambrl/QuickLook/Preview.png") << "PNG";
    fs::create_directories(root / "Bare.ambrl");
    std::ofstream(root / "Broken.ambrls") << "no document";
    std::ofstream(root / "notes.txt") << "n";
    std::vector<std::string> asked;
    std::mutex guard;
    MBFolderMenuController::forgetDrawnPictures();
    MBFolderMenuController::setPictureDrawer([&](const std::string& path) -> std::optional<std::vector<uint8_t>> {
        std::lock_guard<std::mutex> lock(guard);
        asked.push_back(fs::path(path).filename().string());
        if (path.ends_with("Broken.ambrls")) return std::nullopt;
        return std::vector<uint8_t>{'D', 'R', 'A', 'W', 'N', uint8_t('0' + asked.size())};
    });
    MBExampleScriptsController controller({root.string()});
    platform::Menu menu("Examples");
    menu.setDelegate(&controller);
    menu.open();
    const auto highlight = [&](const std::string& title) { highlightTitled(menu, title); };
    const auto showsPlaceholder = [&] {
        return controller.previewWindowShown() && controller.previewShowsDrawing() && !controller.previewImage() &&
               platform::MenuPreview::shared().picture();
    };
    highlight("Bare.ambrl");
    EXPECT_TRUE(showsPlaceholder()) << "the panel shows nothing while the picture is drawn";
    MBFolderMenuController::waitForDrawnPictures();
    EXPECT_TRUE(controller.previewWindowShown());
    EXPECT_FALSE(controller.previewShowsDrawing());
    ASSERT_TRUE(controller.previewImage());
    EXPECT_EQ(*controller.previewImage(), (std::vector<uint8_t>{'D', 'R', 'A', 'W', 'N', '1'}));
    // Highlighted again: the picture at once, not drawn again; the stored one wins.
    highlight("Doc.ambrl");
    EXPECT_EQ(*controller.previewImage(), (std::vector<uint8_t>{'P', 'N', 'G'}));
    highlight("Bare.ambrl");
    ASSERT_TRUE(controller.previewImage());
    EXPECT_EQ(controller.previewImage()->back(), '1');
    // One that cannot be drawn: the placeholder goes with the panel.
    highlight("Broken.ambrls");
    EXPECT_TRUE(showsPlaceholder());
    MBFolderMenuController::waitForDrawnPictures();
    EXPECT_FALSE(controller.previewWindowShown()) << "a document that cannot be drawn shows a picture";
    EXPECT_FALSE(platform::MenuPreview::shared().isShown());
    // A changed file is drawn again.
    fs::last_write_time(root / "Bare.ambrl", fs::last_write_time(root / "Bare.ambrl") + std::chrono::seconds(5));
    // Left before its picture is there: the placeholder goes at once, and nothing shows when it comes.
    highlight("Bare.ambrl");
    highlight("notes.txt");
    EXPECT_FALSE(controller.previewShowsDrawing());
    EXPECT_FALSE(platform::MenuPreview::shared().picture());
    MBFolderMenuController::waitForDrawnPictures();
    EXPECT_FALSE(controller.previewImage()) << "a picture drawn after the highlight moved on shows";
    EXPECT_FALSE(platform::MenuPreview::shared().picture());
    highlight("Bare.ambrl");
    ASSERT_TRUE(controller.previewImage());
    EXPECT_EQ(controller.previewImage()->back(), '3');
    EXPECT_EQ(asked, (std::vector<std::string>{"Bare.ambrl", "Broken.ambrls", "Bare.ambrl"}));
    menu.close();
    MBFolderMenuController::setPictureDrawer(nullptr);
    MBFolderMenuController::forgetDrawnPictures();
}
