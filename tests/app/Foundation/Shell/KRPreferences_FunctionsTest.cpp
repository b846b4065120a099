// The user's function library: the editor's operations, dragging, the
// "Function Library" menu, the library's own file and "mbfunctions" files
// read and written by Python's plistlib.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Foundation/Shell/KRPreferences_Functions.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/OpenPanel.h"
#include "platform/UI/SavePanel.h"
#include "tests/support/TestSupport.h"

namespace {

using Library = KRPreferences_Functions;
using Entry = KRPreferences_Functions::Entry;
using EntryPtr = KRPreferences_Functions::EntryPtr;

// Gives the names in list order, so one comparison checks membership and order together.
std::vector<std::string> names(const Library::EntryList& list) {
    std::vector<std::string> out;
    for (const EntryPtr& e : list) out.push_back(e->name);
    return out;
}

// A separator has no title to compare and is shown as "-", which lets the expected lists state
// where it stands.
std::vector<std::string> titles(const platform::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu.items()) out.push_back(item->isSeparator() ? "-" : item->title());
    return out;
}

// Target for the menu's function items. Only a represented object that is a std::string is
// recorded; the pointer form of any_cast yields null for any other type instead of throwing.
struct Chooser : platform::ControlTarget {
    std::vector<std::string> chosen;
    void performAction(const std::string&, platform::ActionSender& sender) override {
        auto* item = dynamic_cast<platform::MenuItem*>(&sender);
        if (const auto* text = std::any_cast<std::string>(&item->representedObject())) chosen.push_back(*text);
    }
};

// Gives each test its own library and folder. The floating alert is shared by the whole process,
// so it is reset on both sides of a test; otherwise an alert left by one test would satisfy the
// next one's check.
struct Functions : ::testing::Test {
    Library library;
    std::filesystem::path dir = ambrel_test::freshDir("function-library");
    Functions() { KRFloatingAlert::resetForTesting(); }
    ~Functions() override {
        KRFloatingAlert::resetForTesting();
        // Runs what is still queued on the main run loop. Members are destroyed only after this
        // body ends, so queued work that refers to the library still finds it alive.
        platform::RunLoop::main().drain();
    }
};

}  // namespace

TEST_F(Functions, NewEntriesGoWhereTheSelectionSays) {
    // A new entry becomes the selection, and the selection decides where the following one goes,
    // so the order of the calls in this test matters.
    EntryPtr group = library.addGroup();
    EXPECT_TRUE(group->isGroup);
    EXPECT_EQ(group->name, "Group");
    EXPECT_TRUE(group->entries.empty());
    EXPECT_EQ(library.selectedEntry(), group);
    // After a collapsed group: beside it; into it once it is expanded.
    EntryPtr f = library.addFunction();
    EXPECT_EQ(f->name, "f");
    EXPECT_EQ(f->expression, "x");
    EXPECT_EQ(library.groupStructureArray(), (Library::EntryList{group, f}));
    library.selectEntry(group);
    library.setExpanded(group, true);
    EntryPtr inside = library.addFunction();
    EXPECT_EQ(group->entries, (Library::EntryList{inside}));
    // After a member: in the group's list, right after it.
    library.selectEntry(inside);
    EntryPtr next = library.addGroup();
    EXPECT_EQ(group->entries, (Library::EntryList{inside, next}));
    // For a group this column is computed from its direct members: one function and one empty
    // group make "2 Entries". One member reads "1 Entry" and none reads "Empty".
    EXPECT_EQ(library.objectValue(*group, Library::Column::Description), "2 Entries");
    EXPECT_EQ(library.objectValue(*next, Library::Column::Description), "Empty");
}

TEST_F(Functions, EditingNamesAndExpressions) {
    EntryPtr group = Entry::group("G", {Entry::function("one", "x")});
    EntryPtr f = Entry::function("f", "x");
    // Assigning through the returned reference replaces the top level directly and runs none of
    // the library's own steps, so nothing is selected or edited by it.
    library.groupStructureArray() = {group, f};
    EXPECT_EQ(library.objectValue(*group, Library::Column::Description), "1 Entry");

    // The text is trimmed before it is checked, so a tab between blanks counts as empty. A group
    // must keep a name: the edit is refused, the alert is shown and "G" stays.
    library.setObjectValue(group, Library::Column::Name, " \t ");
    EXPECT_EQ(group->name, "G");
    ASSERT_TRUE(KRFloatingAlert::alertDisplayed());
    EXPECT_EQ(KRFloatingAlert::text(), "Name can not be empty, hit delete to delete entry");
    // A group has no expression, so text entered in its description column is dropped.
    library.setObjectValue(group, Library::Column::Description, "sin(x)");
    EXPECT_EQ(group->expression, "");

    // A function may lose its name, unlike a group; the menu then uses the expression as its
    // title.
    library.setObjectValue(f, Library::Column::Name, "   ");
    EXPECT_EQ(f->name, "");
    // Only the ends are trimmed; the blanks inside the expression are kept.
    library.setObjectValue(f, Library::Column::Description, "\t x^2 + 1 ");
    EXPECT_EQ(f->expression, "x^2 + 1");
    library.setObjectValue(group, Library::Column::Name, "  Waves ");
    EXPECT_EQ(group->name, "Waves");
}

TEST_F(Functions, DeletingRemovesEveryEqualEntryOfTheList) {
    // The entries a and twin are separate objects with equal contents, other differs in its
    // expression, and outside equals the first two but lives in another list. Deleting the
    // selected twin therefore takes a along and leaves 1 of the group's 3 members.
    EntryPtr a = Entry::function("a", "x"), twin = Entry::function("a", "x"), other = Entry::function("a", "y");
    EntryPtr group = Entry::group("G", {a, other, twin});
    EntryPtr outside = Entry::function("a", "x");
    library.groupStructureArray() = {group, outside};
    library.deleteOutlineSelection();  // nothing selected: nothing happens
    EXPECT_EQ(group->entries.size(), 3u);
    library.selectEntry(twin);
    library.deleteOutlineSelection();
    EXPECT_EQ(group->entries, (Library::EntryList{other}));
    EXPECT_EQ(library.groupStructureArray(), (Library::EntryList{group, outside})) << "only the entry's own list";
}

TEST_F(Functions, DraggingMovesCopiesAndRefusesLoops) {
    EntryPtr a = Entry::function("a", "x"), b = Entry::function("b", "x"), c = Entry::function("c", "x");
    EntryPtr inner = Entry::group("inner");
    EntryPtr group = Entry::group("G", {inner});
    library.groupStructureArray() = {a, b, c, group};

    // Onto its own place (before or after itself): no change.
    library.beginDrag(b);
    // A drop index names a gap in the list as it stands before the move. b is at place 1, so gap 1
    // lies just before it and gap 2 just after it.
    EXPECT_TRUE(library.acceptDrop(nullptr, 1, false));
    EXPECT_TRUE(library.acceptDrop(nullptr, 2, false));
    EXPECT_EQ(names(library.groupStructureArray()), (std::vector<std::string>{"a", "b", "c", "G"}));
    // Up and down the top level.
    library.beginDrag(c);
    EXPECT_TRUE(library.acceptDrop(nullptr, 0, false));
    EXPECT_EQ(names(library.groupStructureArray()), (std::vector<std::string>{"c", "a", "b", "G"}));
    library.beginDrag(c);
    // With c, a, b, G in the list, gap 3 lies between b and G, which is place 2 once c has been
    // taken out. The copy flag is set here but has no effect on a drag within the top level.
    EXPECT_TRUE(library.acceptDrop(nullptr, 3, true)) << "the top level always moves";
    EXPECT_EQ(names(library.groupStructureArray()), (std::vector<std::string>{"a", "b", "c", "G"}));

    // A group into itself or into one of its members; onto an entry.
    library.beginDrag(group);
    EXPECT_FALSE(library.validateDrop(group, 0));
    EXPECT_FALSE(library.validateDrop(inner, 0));
    // acceptDrop refuses the loop itself and does not depend on validateDrop having been asked. A
    // group held by its own member would give any walk down the tree no end.
    EXPECT_FALSE(library.acceptDrop(inner, 0, false));
    EXPECT_FALSE(library.validateDrop(nullptr, -1));
    library.endDrag();

    // Copied into a group: the same entry in both places.
    library.beginDrag(a);
    EXPECT_TRUE(library.acceptDrop(inner, 0, true));
    EXPECT_EQ(inner->entries, (Library::EntryList{a}));
    EXPECT_EQ(library.groupStructureArray().front(), a);
    // Both lists hold the same object, so an edit made in one place shows in the other. Code that
    // changes a copied entry changes it wherever it appears.
    a->name = "renamed";
    EXPECT_EQ(inner->entries.front()->name, "renamed");
    // Moved into a group it is not in, and within a group ahead of itself.
    library.beginDrag(b);
    // Without the copy flag the entry leaves its old list: b goes behind inner in the group and
    // disappears from the top level.
    EXPECT_TRUE(library.acceptDrop(group, 1, false));
    EXPECT_EQ(names(group->entries), (std::vector<std::string>{"inner", "b"}));
    EXPECT_EQ(names(library.groupStructureArray()), (std::vector<std::string>{"renamed", "c", "G"}));
    library.beginDrag(b);
    EXPECT_TRUE(library.acceptDrop(group, 0, false));
    EXPECT_EQ(names(group->entries), (std::vector<std::string>{"b", "inner"}));
    EXPECT_FALSE(library.acceptDrop(c, 0, false)) << "a function is no group";

    // The drag carries the chain from the top level down to the entry.
    const platform::PropertyList chain = library.beginDrag(a);
    ASSERT_EQ(chain.size(), 1u) << "the first place the entry is found";
    // The outermost group comes first and the dragged entry last, each as a property list with its
    // "Name".
    const platform::PropertyList deep = library.beginDrag(inner);
    ASSERT_EQ(deep.size(), 2u);
    EXPECT_EQ(deep.at(0)->get("Name")->asString(), "G");
    EXPECT_EQ(deep.at(1)->get("Name")->asString(), "inner");
}

TEST_F(Functions, TheMenuListsGroupsAsSubmenusFilledWhenOpened) {
    Chooser chooser;
    EntryPtr deeper = Entry::group("Deeper", {Entry::function("", "tan(x)")});
    EntryPtr waves = Entry::group("Waves", {Entry::function("Cosine", "cos(x)"), deeper});
    library.groupStructureArray() = {Entry::function("Parabola", "x^2"), Entry::function("", "exp(x)"), waves};

    platform::Menu menu("Function Library");
    // Choosing a function sends the action to the target with the function's expression. The last
    // argument is the expression that the "Add to Library" items contribute. Submenus carry all of
    // these on, as the choices two levels down show.
    library.populateMenu(menu, &chooser, "take:", "sqrt(x)");
    EXPECT_EQ(titles(menu), (std::vector<std::string>{"Parabola", "exp(x)", "Waves", "-", "Add to Library",
                                                     "Edit Library"}));
    EXPECT_EQ(menu.itemAtIndex(0)->toolTip(), "x^2");
    EXPECT_EQ(menu.itemAtIndex(1)->toolTip(), "") << "titled by its expression: no tool tip";
    menu.itemAtIndex(1)->choose();
    EXPECT_EQ(chooser.chosen, (std::vector<std::string>{"exp(x)"}));

    auto sub = menu.itemAtIndex(2)->submenu();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->numberOfItems(), 0) << "filled only when it opens";
    EXPECT_FALSE(sub->autoenablesItems());
    sub->open();
    EXPECT_EQ(titles(*sub), (std::vector<std::string>{"Cosine", "Deeper", "-", "Add to Library"}));
    // The group's 2 entries, the separator and the add item make 4; filling without emptying first
    // would give 8.
    sub->open();
    EXPECT_EQ(sub->numberOfItems(), 4) << "opened again: filled afresh";
    auto deepest = sub->itemAtIndex(1)->submenu();
    deepest->open();
    EXPECT_EQ(titles(*deepest), (std::vector<std::string>{"tan(x)", "-", "Add to Library"}));
    deepest->itemAtIndex(0)->choose();
    EXPECT_EQ(chooser.chosen.back(), "tan(x)");

    // "Add to Library" of a submenu adds to its group, the top one to the top level.
    deepest->itemAtIndex(2)->choose();
    // The group held tan(x) alone before. The contributed function is appended behind it without a
    // name, so a menu would title it by its expression.
    ASSERT_EQ(deeper->entries.size(), 2u);
    EXPECT_EQ(deeper->entries.back()->expression, "sqrt(x)");
    EXPECT_EQ(deeper->entries.back()->name, "");
    menu.itemAtIndex(4)->choose();
    EXPECT_EQ(library.groupStructureArray().back()->expression, "sqrt(x)");

    // An empty library without a contribution: only "Edit Library".
    Library empty;
    platform::Menu bare("Function Library");
    // With no entries and nothing to contribute, the separator and "Add to Library" are left out
    // as well.
    empty.populateMenu(bare, &chooser, "take:", "");
    EXPECT_EQ(titles(bare), (std::vector<std::string>{"Edit Library"}));
    int shown = 0;
    // "Edit Library" calls the presenter set on the library and not the chooser that was passed
    // in. The presenter is set after the menu was filled, so it is looked up when the item is
    // chosen.
    empty.setEditorPresenter([&] { ++shown; });
    bare.itemAtIndex(0)->choose();
    EXPECT_EQ(shown, 1);
}

TEST_F(Functions, TheLibraryIsKeptInItsOwnFile) {
    // The test does not make the "config" folder, so saving the library has to create it.
    const std::string file = (dir / "config" / "Function Library.plist").string();
    library.useLibraryFile(file);
    EXPECT_TRUE(library.groupStructureArray().empty()) << "no file yet";
    EntryPtr group = library.addGroup();
    library.setExpanded(group, true);
    library.selectEntry(group);
    library.addFunction();
    // No save is asked for anywhere here. The edits write the file on their own, and the second
    // library must see even this last rename.
    library.setObjectValue(group, Library::Column::Name, "Mine");

    Library again;
    again.useLibraryFile(file);
    ASSERT_EQ(again.groupStructureArray().size(), 1u);
    const EntryPtr back = again.groupStructureArray().front();
    EXPECT_TRUE(back->sameAs(*group));
    // The expanded state is stored with the group, so the outline opens as it was left.
    EXPECT_TRUE(back->expanded);

    // A file that holds no list leaves the library empty.
    std::ofstream(file, std::ios::trunc) << "<plist><dict/></plist>";
    // Loading replaces what the library held: the one group read before is gone, not kept as a
    // fallback.
    again.useLibraryFile(file);
    EXPECT_TRUE(again.groupStructureArray().empty());
}

TEST_F(Functions, FunctionFilesTravelToAndFromPlistlib) {
    EntryPtr group = Entry::group("Waves", {Entry::function("Sine", "sin(x)"), Entry::group("Empty")});
    library.groupStructureArray() = {group};
    library.selectEntry(group);
    const std::string out = (dir / "waves.mbfunctions").string();
    ASSERT_TRUE(library.exportSelection(out));
    // What marks a group in the file is the "Entries" key, present even when the list is empty; a
    // function has "Expression" and no "Entries". The empty group must therefore print None and
    // True.
    auto read = ambrel_test::run(
        "/usr/bin/python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
        "print(d['Name'], [(e['Name'], e.get('Expression'), 'Entries' in e) for e in d['Entries']])\" " + out);
    ASSERT_EQ(read.status, 0) << read.output;
    EXPECT_EQ(read.output, "Waves [('Sine', 'sin(x)', False), ('Empty', None, True)]\n");

    // Written by plistlib (binary too), with a member that is no entry; and files that hold none.
    const std::string made = (dir / "made.mbfunctions").string(), binary = (dir / "bin.mbfunctions").string();
    // Of the four members two survive: the unnamed x^3, and the dictionary with an empty "Entries"
    // list, which is a group even without a name. The one with a name alone and the number 7 are
    // dropped without costing the rest of the file.
    auto write = ambrel_test::run(
        "/usr/bin/python3 -c \"import plistlib,sys; "
        "d={'Name':'Mine','Entries':[{'Name':'','Expression':'x^3'},{'Name':'bad'},7,{'Entries':[]}]}; "
        "plistlib.dump(d, open(sys.argv[1],'wb')); "
        "plistlib.dump({'Name':'b','Expression':'1/x'}, open(sys.argv[2],'wb'), fmt=plistlib.FMT_BINARY)\" " +
        made + " " + binary);
    ASSERT_EQ(write.status, 0) << write.output;
    const std::string list = (dir / "list.mbfunctions").string(), junk = (dir / "junk.mbfunctions").string();
    std::ofstream(list) << "<plist><array><string>x</string></array></plist>";
    std::ofstream(junk) << "not a property list";
    Library other;
    // The result counts the files that yielded an entry: made, binary and out. The other three
    // neither stop the import nor leave gaps, and the order of the arguments is kept.
    EXPECT_EQ(other.importFiles({list, made, junk, (dir / "missing").string(), binary, out}), 3);
    const auto& top = other.groupStructureArray();
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0]->name, "Mine");
    ASSERT_EQ(top[0]->entries.size(), 2u);
    EXPECT_EQ(top[0]->entries[0]->expression, "x^3");
    EXPECT_TRUE(top[0]->entries[1]->isGroup);
    EXPECT_EQ(top[1]->expression, "1/x");
    EXPECT_TRUE(top[2]->sameAs(*group)) << "round trip";

    // A file that cannot be written: the alert, nothing else changes.
    library.selectEntry(group);
    // Export does not create missing folders, unlike the saving of the library's own file; it
    // fails and tells the user.
    EXPECT_FALSE(library.exportSelection((dir / "no" / "such" / "folder" / "x.mbfunctions").string()));
    ASSERT_TRUE(KRFloatingAlert::alertDisplayed());
    EXPECT_EQ(KRFloatingAlert::text(), "Couldn't write the file");
}

TEST_F(Functions, TheOutlineShowsExpandedGroupsAndActsOnItsSelection) {
    EntryPtr group = library.addGroup();
    EXPECT_EQ(library.outlineView().editedRow(), 0) << "the new entry's name is edited at once";
    EXPECT_EQ(library.outlineView().editedColumn(), static_cast<int64_t>(Library::Column::Name));
    library.setExpanded(group, true);
    EntryPtr inner = library.addFunction();
    // Clearing the selection sends the next entry to the end of the top level. With inner still
    // selected it would have gone into the group.
    library.selectEntry(nullptr);
    EntryPtr last = library.addFunction();
    // The rows are the tree read from top to bottom, with the members of a collapsed group left
    // out: group is row 0, inner row 1 and last row 2.
    EXPECT_EQ(library.visibleRows(), (std::vector<EntryPtr>{group, inner, last}));
    EXPECT_EQ(library.outlineView().numberOfRows(), 3);
    EXPECT_EQ(library.outlineView().selectedRow(), 2);
    library.setExpanded(group, false);
    EXPECT_EQ(library.visibleRows(), (std::vector<EntryPtr>{group, last}));
    EXPECT_EQ(library.outlineView().selectedRow(), 1) << "the selection follows its entry";

    // A press on a row selects its entry; the delete key removes it.
    library.outlineSelectionDidChange(0);
    EXPECT_EQ(library.selectedEntry(), group);
    // The collapsed group goes together with its hidden member, and the selection is cleared, not
    // passed on to the row that moves up.
    library.outlineView().keyDown(platform::Event::key(platform::KeyCode::kDelete));
    EXPECT_EQ(library.groupStructureArray(), (Library::EntryList{last}));
    EXPECT_EQ(library.outlineView().numberOfRows(), 1);
    EXPECT_EQ(library.outlineView().selectedRow(), -1);
}

TEST_F(Functions, TheGearMenuImportsThroughAPanel) {
    auto menu = library.gearMenu();
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"Import From File...", "Export Selection..."}));
    EXPECT_FALSE(menu->itemAtIndex(1)->isEnabled()) << "nothing selected to export";
    library.addFunction();
    // The menu is asked for again because the selection has changed since; the earlier one is used
    // below only for its import item, which needs no selection.
    EXPECT_TRUE(library.gearMenu()->itemAtIndex(1)->isEnabled());

    const std::string file = (dir / "sine.mbfunctions").string();
    // Written with the codec directly, so the import is tested without relying on the export.
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(file, Library::Entry::function("sine", "sin(x)")->propertyList()));
    ASSERT_TRUE(menu->itemAtIndex(0)->choose());
    auto panel = platform::OpenPanel::shownSheet();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->allowedFileTypes(), (std::vector<std::string>{"mbfunctions"}));
    EXPECT_TRUE(panel->allowsMultipleSelection());
    // The missing file is passed over, and the one that can be read is appended after f.
    panel->userChooses({file, (dir / "missing.mbfunctions").string()});
    EXPECT_EQ(names(library.groupStructureArray()), (std::vector<std::string>{"f", "sine"}));
    EXPECT_EQ(library.outlineView().numberOfRows(), 2);

    // Export: the sheet asks for the ending; a name without it gets it.
    library.selectEntry(library.groupStructureArray().back());
    ASSERT_TRUE(library.gearMenu()->itemAtIndex(1)->choose());
    auto save = platform::SavePanel::shownSheet();
    ASSERT_TRUE(save);
    EXPECT_EQ(save->allowedFileTypes(), (std::vector<std::string>{"mbfunctions"}));
    EXPECT_EQ(save->sheetWindow(), library.outlineView().window());
    save->userCancels();
    EXPECT_FALSE(std::filesystem::exists(dir / "copy.mbfunctions")) << "cancelled";
    library.exportSheet();
    // The name is given without an ending, and the file is then read back as copy.mbfunctions.
    platform::SavePanel::shownSheet()->userChooses((dir / "copy").string());
    const auto written = Library::readFunctionsFile((dir / "copy.mbfunctions").string());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->expression, "sin(x)");
    library.selectEntry(nullptr);
    library.exportSheet();
    // This also relies on the earlier sheet having gone once its choice was made; otherwise it
    // would still be found here.
    EXPECT_FALSE(platform::SavePanel::shownSheet()) << "nothing selected to export";
}
