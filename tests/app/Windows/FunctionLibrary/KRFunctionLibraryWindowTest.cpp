// The function library's editor window over the shared library: what its
// fields and buttons change, what it refuses and says, its list and its
// files, and that a function defined in it is offered to the expression
// menus at once.
#include "app/Windows/FunctionLibrary/KRFunctionLibraryWindow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <filesystem>
#include <fstream>

#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Windows/FunctionLibrary/KRFunctionRowsView.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/OpenPanel.h"
#include "tests/app/AppTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Entry = KRPreferences_Functions::Entry;

// The expression a menu item handed to its caller.
struct Caller : platform::ControlTarget {
    // The pointer form of any_cast gives null for a represented object that is no string, so
    // `chosen` changes only when both the action and the payload are as expected.
    void performAction(const std::string& action, platform::ActionSender& sender) override {
        auto* item = dynamic_cast<platform::MenuItem*>(&sender);
        const auto* text = item ? std::any_cast<std::string>(&item->representedObject()) : nullptr;
        if (action == "useFunction:" && text) chosen = *text;
    }
    std::string chosen;
};

class FunctionLibraryWindow : public ::testing::Test {
protected:
    // The library is shared by the whole process, so it is reset before it is pointed at this
    // test's file. The process id in the folder's name keeps test processes running at the same
    // time out of each other's files.
    void SetUp() override {
        KRFloatingAlert::resetForTesting();
        library().resetForTesting();
        folder = fs::temp_directory_path() / ("ambrel-function-window-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        library().useLibraryFile((folder / "Function Library.plist").string());
        window.show();
    }
    // The library is reset before its folder is deleted, so it is no longer working on a file
    // there when the folder goes.
    void TearDown() override {
        window.close();
        library().resetForTesting();
        KRFloatingAlert::resetForTesting();
        fs::remove_all(folder);
    }
    static KRPreferences_Functions& library() { return KRPreferencesController::functionController(); }
    // Hands the action straight to the window with a throwaway button as sender, so a test depends
    // on the action's name and not on where its button sits.
    void press(const char* action) {
        platform::Button sender;
        window.performAction(action, sender);
    }
    // The library's file: its entries' names and expressions.
    std::vector<std::pair<std::string, std::string>> stored() const {
        // Reads the file back from disk, so a test sees what was really saved and not the
        // library's state in memory. A missing file or one that holds no array gives an empty
        // list. Only the top level is read: an entry without an expression is reported as
        // "(group)" and its members are not followed.
        std::vector<std::pair<std::string, std::string>> entries;
        auto file = platform::PropertyListCodec::readFile(folder / "Function Library.plist");
        if (!file || !file->isArray()) return entries;
        for (const auto& entry : file->asArray()) {
            const auto* name = entry.get("Name");
            const auto* expression = entry.get("Expression");
            entries.emplace_back(name ? name->asString() : "?", expression ? expression->asString() : "(group)");
        }
        return entries;
    }

    // Bound to the shared library when the fixture is constructed, before SetUp runs. A test that
    // changes the library directly calls follow() to bring the window up to date.
    KRFunctionLibraryWindow window{library()};
    fs::path folder;
};

}  // namespace

TEST_F(FunctionLibraryWindow, AFunctionDefinedInTheFieldsIsStoredAndOfferedAtOnce) {
    ASSERT_TRUE(window.isShown());
    EXPECT_EQ(window.window()->title(), "Function Library");
    press("addFunction:");
    EXPECT_EQ(window.window()->firstResponder(), &window.nameField()) << "the new function's name is typed at once";
    // The blanks and the tab around the name are dropped: "sq" is what gets stored.
    window.nameField().enter("  sq\t");
    // The missing parenthesis brings up a message but does not hold back the save.
    window.expressionField().enter("sqrt(x");
    EXPECT_NE(window.message().find("can not be read"), std::string::npos) << window.message();
    EXPECT_EQ(stored(), (std::vector<std::pair<std::string, std::string>>{{"sq", "sqrt(x"}}))
        << "the library keeps any text as typed";
    window.expressionField().enter(" x^2+1 ");
    EXPECT_EQ(window.message(), "");
    EXPECT_EQ(stored(), (std::vector<std::pair<std::string, std::string>>{{"sq", "x^2+1"}}));
    EXPECT_EQ(window.shownRows(), (std::vector<std::pair<std::string, std::string>>{{"sq", "x^2+1"}}));

    // An expression menu built now lists it and hands its expression over.
    Caller caller;
    platform::Menu menu("Function Library");
    library().populateMenu(menu, &caller, "useFunction:", "");
    // One function, a separator and the item that opens the editor; item 0 is therefore the
    // function.
    ASSERT_EQ(app_test::menuTitles(menu), (std::vector<std::string>{"sq", "-", "Edit Library"}));
    menu.itemAtIndex(0)->choose();
    EXPECT_EQ(caller.chosen, "x^2+1");
}

TEST_F(FunctionLibraryWindow, WhatCannotBeReadIsSaid) {
    // expressionProblem() returns the text to show, so an empty result means the expression can be
    // read. An empty expression counts as a problem too.
    const struct {
        const char* expression;
        bool readable;
    } cases[] = {{"x^2+1", true}, {"sin(x)*exp(-x)", true}, {"", false}, {"sqrt(x", false}, {"2*", false},
                 {"x +* 3", false}};
    for (const auto& c : cases)
        EXPECT_EQ(KRFunctionLibraryWindow::expressionProblem(c.expression).empty(), c.readable) << c.expression;
}

TEST_F(FunctionLibraryWindow, AGroupKeepsItsNameWhenGivenSpacesOnly) {
    press("addGroup:");
    window.nameField().enter("Mine");
    // Spaces alone count as no name. For a group that is refused, and the field goes back to the
    // last good name, "Mine".
    window.nameField().enter("   ");
    EXPECT_EQ(window.message(), "Name can not be empty, hit delete to delete entry");
    EXPECT_EQ(window.nameField().stringValue(), "Mine");
    EXPECT_FALSE(window.expressionField().isEnabled()) << "a group has no expression";
    EXPECT_EQ(stored(), (std::vector<std::pair<std::string, std::string>>{{"Mine", "(group)"}}));
    // A function may go without a name: the menus show its expression instead.
    press("addFunction:");
    window.nameField().enter(" ");
    EXPECT_EQ(window.message(), "");
    EXPECT_EQ(library().selectedEntry()->name, "");
}

TEST_F(FunctionLibraryWindow, TheListShowsGroupsOpenedWithTheirMembersAndDeletes) {
    // Kept in a variable because the same entry is selected further down. It has no name, so its
    // row shows an empty one.
    auto member = Entry::function("", "cos(2*x)");
    auto waves = Entry::group("Waves", {member, Entry::function("tri", "abs(x)")});
    // This writes to the library behind the window's back, so follow() has to run before the rows
    // are read.
    library().groupStructureArray() = {Entry::function("sq", "x^2"), waves};
    window.follow();
    EXPECT_EQ(window.shownRows(),
              (std::vector<std::pair<std::string, std::string>>{{"sq", "x^2"}, {"Waves", "2 Entries"}}));
    // The group's triangle: its members below it.
    const auto triangle = window.list().convertPointToView({8, window.list().height() - 30}, nullptr);
    // The point has to fall on the triangle of the second row, "Waves"; the 8 and the 30 depend on
    // the list's layout. It was converted to window coordinates, which mouse events carry.
    window.list().mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, triangle));
    window.follow();
    // Two top-level rows plus the two members of the opened group.
    ASSERT_EQ(window.shownRows().size(), 4u);
    EXPECT_EQ(window.shownRows()[2], (std::pair<std::string, std::string>{"", "cos(2*x)"}));
    // The delete key in the list takes the selected member away.
    library().selectEntry(member);
    window.follow();
    window.list().keyDown(platform::Event::key(platform::KeyCode::kDelete));
    window.follow();
    // The group stays open with "tri" left, and its count changes to the singular "1 Entry".
    EXPECT_EQ(window.shownRows(), (std::vector<std::pair<std::string, std::string>>{
                                      {"sq", "x^2"}, {"Waves", "1 Entry"}, {"tri", "abs(x)"}}));
    press("deleteEntry:");
    EXPECT_EQ(window.shownRows().size(), 3u) << "nothing selected, nothing deleted";
}

TEST_F(FunctionLibraryWindow, ImportTakesFunctionFilesAndSaysWhatItLeftOut) {
    const fs::path good = folder / "parabola.mbfunctions", bad = folder / "notes.mbfunctions";
    // The file holds a single entry as its root, not an array as the library's own file does.
    platform::PropertyList entry = Entry::function("parabola", "x^2")->propertyList();
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(good.string(), entry));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // import reads it.
    std::ofstream(bad) << "no property list";
    press("importFunctions:");
    auto sheet = platform::OpenPanel::shownSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->sheetWindow(), window.window()) << "the import panel comes to the editor's window";
    sheet->userChooses({good.string(), bad.string()});
    // The unreadable file does not stop the good one chosen with it; it is only counted in the
    // message.
    EXPECT_EQ(window.shownRows(), (std::vector<std::pair<std::string, std::string>>{{"parabola", "x^2"}}));
    EXPECT_EQ(window.message(), "One file held no function library entry and was left out.");
    EXPECT_EQ(stored(), (std::vector<std::pair<std::string, std::string>>{{"parabola", "x^2"}}));
}

TEST_F(FunctionLibraryWindow, AnExportThatCannotBeWrittenIsSaidInTheWindow) {
    library().groupStructureArray() = {Entry::function("sq", "x^2")};
    library().selectEntry(library().groupStructureArray().front());
    // The folder "missing" is never created, so the write has to fail. The export is asked of the
    // library and not of the window, which shows the failure after follow().
    EXPECT_FALSE(library().exportSelection((folder / "missing" / "sq.mbfunctions").string()));
    window.follow();
    EXPECT_EQ(window.message(), "Couldn't write the file");
}

TEST_F(FunctionLibraryWindow, EditLibraryOfTheExpressionMenusShowsTheSharedEditor) {
    // Makes the shared editor the one that the menu's last item brings up; the fixture's own
    // window plays no part here.
    KRFunctionLibraryWindow::install();
    library().groupStructureArray() = {Entry::function("sq", "x^2")};
    platform::Menu menu;
    library().populateMenu(menu, nullptr, "useFunction:", "");
    menu.items().back()->choose();
    KRFunctionLibraryWindow& shared = KRFunctionLibraryWindow::shared();
    EXPECT_TRUE(shared.isShown());
    EXPECT_EQ(shared.nameField().stringValue(), "sq") << "the first entry selected";
    // TearDown closes only the fixture's window, so the shared one is closed here and the
    // presenter taken away, leaving neither to the tests that follow.
    shared.close();
    library().setEditorPresenter(nullptr);
}
