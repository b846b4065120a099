/*
 * Exercises a text variable whose value is one entry chosen from an editable list: restoring saved
 * state, table edits, filling the list from columns, undo, and exporting dependent graphs once per
 * entry. The tests share a fixture that owns the menu and loads entries through its saved state.
 * The export tests extend it with a recording graph saver, so they compare recorded paths,
 * settings and the entry selected at the moment of writing. The saver and the settings maker are
 * set on the class, not on one menu, so they have to be reset before the objects they capture go
 * away.
 */
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputControllerSingleEntry.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Graphs/DerivedVariables/KRParameterStringFromMenu.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/OpenPanel.h"
#include "tests/support/TestSupport.h"
#include "platform/Undo/UndoManager.h"
#include "tests/app/Graphs/DerivedVariables/DerivedTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace parameter_string_from_menu_test_file {

using namespace derived_test;
using Menu = KRParameterStringFromMenu;

namespace {
// A text column that answers its distinct texts.
class TextColumn : public NumberColumn {
public:
    // The base column gets no values. The list is answered in the order given, without sorting, so
    // the order seen in a menu filled from this column comes from the menu.
    explicit TextColumn(std::vector<std::string> unique) : NumberColumn("names", {}, Kind::Text), unique_(std::move(unique)) {}
    std::optional<KRColumnUniqueTexts> uniqueTextsView() const override { return KRColumnUniqueTexts{unique_, {}}; }

private:
    std::vector<std::string> unique_;
};

platform::PropertyList texts(const std::vector<std::string>& values) {
    platform::PropertyList a = platform::PropertyList::array();
    for (const auto& v : values) a.push(platform::PropertyList::string(v));
    return a;
}
}  // namespace

// The menu joins the document when the fixture is built, so a test starts with the single default
// entry "Text".
struct StringFromMenuTest : DerivedFixture {
    std::shared_ptr<Menu> menu = doc.add(Menu::createStringMenuFor(&doc), "match");
    // Replaces list and selection together through the saved form and leaves no undo step, so a
    // test's undo checks see just its own actions. The selection is a zero-based index.
    void setEntries(const std::vector<std::string>& values, int64_t selection) {
        platform::PropertyList state = platform::PropertyList::dictionary();
        state.set("Text Values", texts(values));
        state.set("Selection", platform::PropertyList::integer(selection));
        menu->setValueState(state);
    }
};

TEST_F(StringFromMenuTest, ReadingClampsTheSelectionAndKeepsEntriesForAnEmptyList) {
    EXPECT_EQ(menu->valueOfString(), "Text");
    // With three entries the valid indexes are 0 to 2: 7 is pulled down to 2 and gives "c", -3 is
    // pulled up to 0 and gives "a", and 1 stays as it is.
    const std::vector<std::pair<int64_t, std::string>> cases{{7, "c"}, {-3, "a"}, {1, "b"}};
    for (const auto& [selection, expected] : cases) {
        platform::PropertyList saved = menu->propertyList(platform::PropertyList());
        saved.set("Text Values", texts({"a", "b", "c"}));
        saved.set("Selection", platform::PropertyList::integer(selection));
        auto back = std::dynamic_pointer_cast<Menu>(KRVariableRegistry::controllerForPropertyList(&doc, saved));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->valueOfString(), expected) << selection;
        // The restored copy is a second variable on the same document, so it is detached before
        // its last reference goes at the end of the pass.
        back->setDocument(nullptr);
    }
    // A saved empty list is not taken over. The menu keeps its present entries, so there is still
    // a text to answer.
    platform::PropertyList empty = menu->propertyList(platform::PropertyList());
    empty.set("Text Values", platform::PropertyList::array());
    menu->fillFromPropertyList(empty);
    EXPECT_EQ(menu->entries(), std::vector<std::string>{"Text"});
}

TEST_F(StringFromMenuTest, TableEditsAppendReplaceAndTrimButNeverEmpty) {
    setEntries({"a", "b", "c"}, 0);
    // The row just past the end is the append row: with three entries, row 3 adds a fourth.
    menu->setObjectValueForRow("d", 3);
    EXPECT_EQ(menu->entries(), (std::vector<std::string>{"a", "b", "c", "d"}));
    // An empty text in the append row adds nothing, so leaving that row blank does not grow the
    // list.
    menu->setObjectValueForRow("", 4);
    EXPECT_EQ(menu->entries().size(), 4u);
    // Blank entries between filled ones stay, because removing them would shift the indexes of the
    // entries after them.
    menu->setObjectValueForRow("", 1);
    menu->setObjectValueForRow("", 2);
    EXPECT_EQ(menu->entries(), (std::vector<std::string>{"a", "", "", "d"}));
    // Clearing the last entry trims the whole run of blanks at the end: "a", "", "", "" shrinks to
    // "a".
    menu->setObjectValueForRow("", 3);
    EXPECT_EQ(menu->entries(), std::vector<std::string>{"a"});
    menu->setObjectValueForRow("", 0);
    EXPECT_EQ(menu->entries(), std::vector<std::string>{""});
    // One entry plus the append row makes two rows.
    EXPECT_EQ(menu->numberOfRowsInTableView(), 2);
}

TEST_F(StringFromMenuTest, DeletingMovesTheChoiceBackAndLeavesOneEntry) {
    setEntries({"a", "b", "c", "d"}, 2);
    // Deleting the chosen index 2 moves the choice to index 1, so the value becomes "b" and not
    // the "d" that slides into the gap.
    menu->deleteTableSelection({2});
    EXPECT_EQ(menu->valueOfString(), "b");
    // Three entries are left, so index 9 is out of range and is ignored. Deleting all the others
    // still leaves one blank entry, chosen at index 0.
    menu->deleteTableSelection({0, 1, 2, 9});
    EXPECT_EQ(menu->entries(), std::vector<std::string>{""});
    EXPECT_EQ(menu->currentNumber(), 0);
}

TEST_F(StringFromMenuTest, UniqueTextsAreSortedNaturallyCappedAndNotRepeated) {
    setEntries({"x 3"}, 0);
    std::vector<std::string> many;
    // The numbers run downwards so that the input order differs from the expected order.
    for (int i = 150; i >= 1; --i) many.push_back("x " + std::to_string(i));
    TextColumn column(many);
    KRFloatingAlert::resetForTesting();
    menu->insertUniqueTextLabels({&column});
    // The one old entry plus at most 100 new ones. "x 3" is already there and does not use up the
    // limit, so the added texts are "x 1", "x 2" and "x 4" to "x 101".
    ASSERT_EQ(menu->entries().size(), 101u);
    EXPECT_EQ(menu->entries()[1], "x 1");
    EXPECT_EQ(menu->entries()[2], "x 2");
    EXPECT_EQ(menu->entries()[3], "x 4");
    EXPECT_EQ(menu->entries()[100], "x 101");
    EXPECT_EQ(KRFloatingAlert::text(), Menu::kTooMany);

    TextColumn mixed({"b", "file10", "A", "file2", "a"});
    // Setting replaces the old entries, while inserting appends to them. Digits compare as
    // numbers, so "file2" comes before "file10", and "A" and "a" remain two entries.
    menu->setUniqueTextLabels({&mixed});
    EXPECT_EQ(menu->entries(), (std::vector<std::string>{"A", "a", "b", "file2", "file10"}));
}

TEST_F(StringFromMenuTest, MaskLinesThatTestTextsAgainstTheParameterGiveTheirColumns) {
    column("x", {1, 2});
    auto sites = std::make_shared<TextColumn>(std::vector<std::string>{"south", "North", "east"});
    doc.numbers.columns.push_back(sites);
    // A mask line per test: only the text-equals-variable test (14) on a text column counts.
    const auto line = [&](int32_t test, KRColumnLink* on) {
        auto made = KRMaskInputControllerSingleEntry::initForCommandLineFor(nullptr);
        made->setDocument(&doc);
        made->finishConnections();
        made->maskType().setTagRecordUndo(test, false);
        made->maskColumn().setSelectedColumnWithoutUndo(on);
        made->textVariable().setVariableRecordUndo(menu.get(), false);
        return made;
    };
    const auto titles = [&] { return app_test::menuTitles(*menu->gearMenuFor()); };
    // Each of these two lines misses one condition: the first has a text column but another test,
    // the second has the right test on a numeric column. With no match the gear menu shows its
    // general title.
    auto other = line(4, sites.get());
    auto numbers = line(14, doc.numbers.columns[1].get());
    EXPECT_TRUE(menu->maskColumns().empty());
    EXPECT_EQ(titles().front(), "Use unique values from mask column");

    auto matching = line(14, sites.get());
    EXPECT_EQ(menu->maskColumns(), std::vector<KRColumnLink*>{sites.get()});
    const std::vector<std::string> shown = titles();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Add unique values from names");
    EXPECT_EQ(shown[1], "Set to unique values from names");
    setEntries({"North"}, 0);
    // "North" is already an entry and is not repeated. The new texts are sorted among themselves
    // and placed after it.
    menu->insertUniqueTextLabels(menu->maskColumns());
    EXPECT_EQ(menu->entries(), (std::vector<std::string>{"North", "east", "south"}));
    for (auto* l : {other.get(), numbers.get(), matching.get()}) l->setDocument(nullptr);
}

TEST_F(StringFromMenuTest, ChoosingAndUndo) {
    setEntries({"a", "b", "c"}, 0);
    doc.startingAnUndoStream();
    // A text that is not in the list is refused without registering an undo step, even though undo
    // recording was asked for.
    menu->setStringRecordUndo("zzz", true);
    doc.endingAnUndoStream();
    EXPECT_FALSE(doc.documentUndoManager()->canUndo());

    menu->containingView();
    menu->popUp()->selectItemAtIndex(2);
    menu->textSelected(*menu->popUp());
    EXPECT_EQ(menu->valueOfString(), "c");
    menu->setObjectValueForRow("B", 1);
    EXPECT_EQ(menu->entries()[1], "B");
    // The edit and the choice are separate steps undone in reverse order: first "B" returns to "b"
    // with "c" still chosen, then the choice returns to "a".
    doc.documentUndoManager()->undo();
    EXPECT_EQ(menu->entries()[1], "b");
    EXPECT_EQ(menu->valueOfString(), "c");
    doc.documentUndoManager()->undo();
    EXPECT_EQ(menu->valueOfString(), "a");

    menu->setLocked(true);
    menu->popUp()->selectItemAtIndex(1);
    // The pop-up has already moved to index 1 when its action arrives. A locked menu has to keep
    // its value and also set the pop-up back to index 0, or the two would disagree.
    menu->textSelected(*menu->popUp());
    EXPECT_EQ(menu->valueOfString(), "a");
    EXPECT_EQ(menu->popUp()->indexOfSelectedItem(), 0);
}

TEST_F(StringFromMenuTest, OverwriteFromATextColumnOnly) {
    TextColumn column({"q", "r"});
    menu->overwriteContentFromColumn(&column);
    EXPECT_EQ(menu->entries(), (std::vector<std::string>{"q", "r"}));
    NumberColumn numbers("n", {1, 2});
    // A numeric column has no texts to offer, so the entries from the earlier column remain.
    menu->overwriteContentFromColumn(&numbers);
    EXPECT_EQ(menu->entries(), (std::vector<std::string>{"q", "r"}));
}

namespace {
class ExportGraph : public DataDocumentDrawing {
public:
    ExportGraph(const std::string& name, bool flag) {
        setNameOfGraph(name);
        setFlagged(flag);
    }
    std::string className() const override { return "ExportGraph"; }
};
}  // namespace

struct StringFromMenuExportTest : StringFromMenuTest {
    struct Written {
        std::string path, graph, value;
        platform::PropertyList settings;
    };
    std::vector<Written> written;
    std::vector<std::shared_ptr<ExportGraph>> graphs;
    StringFromMenuExportTest() {
        // The saver captures this fixture and notes the menu's value during the call, which shows
        // which entry was selected while a graph was being written.
        Menu::setGraphSaver([this](KRGraphLink& g, const std::string& path, const platform::PropertyList& settings) {
            written.push_back({path, DataDocumentDrawing::from(&g)->nameOfGraph(), menu->valueOfString(), settings});
        });
    }
    // Runs before the members and the base fixture's menu are destroyed, so the saver cannot be
    // left with a dangling fixture pointer and the graphs can still disconnect from a living menu.
    ~StringFromMenuExportTest() override {
        Menu::setGraphSaver(nullptr);
        for (auto& g : graphs) g->disconnectAsSupplier(menu.get());
    }
    // Connecting the graph to the menu makes it a dependent that the gear menu can offer for
    // export. The list owns the graph, so the returned pointer stays valid when the list grows.
    ExportGraph* graph(const std::string& name, bool flagged) {
        graphs.push_back(std::make_shared<ExportGraph>(name, flagged));
        graphs.back()->connectAsSupplier(menu.get());
        return graphs.back().get();
    }
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& w : written) out.push_back(w.path);
        return out;
    }
};

TEST_F(StringFromMenuExportTest, EveryEntryWrittenUnderAPlainUniqueNameInsideTheFolder) {
    // The last text is built with an explicit length of 4, because a plain literal would end at
    // the embedded zero byte.
    setEntries({"a/b", "..", "x", "x.PDF", std::string("n\0ul", 4)}, 3);
    ExportGraph* current = graph("G", false);
    doc.startingAnUndoStream();
    EXPECT_EQ(menu->saveAllLabels(current, "/out", platform::PropertyList()), 5);
    doc.endingAnUndoStream();
    // A slash becomes a colon, ".." becomes "Untitled" and the zero byte is dropped, so no entry
    // can lead out of the folder. "x.PDF" counts as a clash with "x" and gets " (2)".
    EXPECT_EQ(paths(), (std::vector<std::string>{"/out/a:b", "/out/Untitled", "/out/x", "/out/x.PDF (2)", "/out/nul"}));
    // Just the file name is altered; the variable itself takes the raw entry while the graph is
    // written. Afterwards the earlier choice is back and no undo step remains.
    EXPECT_EQ(written[1].value, "..");
    EXPECT_EQ(menu->valueOfString(), "x.PDF");
    EXPECT_FALSE(doc.documentUndoManager()->canUndo());
}

TEST_F(StringFromMenuExportTest, NamedAndFlaggedGraphNames) {
    setEntries({"e1", "e2"}, 0);
    std::vector<DataDocumentDrawing*> list{graph("G", true), graph("G", true), graph("", true)};
    menu->exportFlaggedFigures(list, "/out", platform::PropertyList());
    // Entries form the outer loop and graphs the inner one. The second "G" becomes "G (2)" and the
    // unnamed graph " (1)", and these names are the same for both entries.
    EXPECT_EQ(paths(), (std::vector<std::string>{"/out/G - e1", "/out/G (2) - e1", "/out/ (1) - e1", "/out/G - e2",
                                                 "/out/G (2) - e2", "/out/ (1) - e2"}));
    written.clear();
    menu->exportNamedFigures({list[0], list[2]}, "/out", platform::PropertyList());
    // Here an unnamed graph is called "Figure" with a number that keeps counting across entries: 1
    // for "e1", then 2 for "e2".
    EXPECT_EQ(paths(), (std::vector<std::string>{"/out/G - e1", "/out/Figure 1 - e1", "/out/G - e2", "/out/Figure 2 - e2"}));
}

TEST_F(StringFromMenuExportTest, GearMenuOffersTheExportsOfDependentGraphs) {
    const auto titles = [&] { return app_test::menuTitles(*menu->gearMenuFor()); };
    const auto has = [](const std::vector<std::string>& t, const std::string& s) {
        return std::find(t.begin(), t.end(), s) != t.end();
    };
    // Without a dependent graph there is nothing to export, so the item is absent. The last number
    // in the title counts the entries, here the single default one.
    EXPECT_FALSE(has(titles(), "Export all named graphs (1) for all labels (1)"));
    graph("G", true);
    graph("G", false);
    graph("", true);
    const std::vector<std::string> t = titles();
    EXPECT_TRUE(has(t, "Export all named graphs (1) for all labels (1)"));
    EXPECT_TRUE(has(t, "Export all flagged graphs (1) for all labels (1)"));
    EXPECT_FALSE(has(t, "Export current graph for all labels (1)"));
}

namespace {
// The folder panel's export settings: a format the user may change while the panel is open.
class ChosenSettings : public KRExportSettingsView {
public:
    platform::View* view() override { return &view_; }
    // The dictionary is built anew from the current format on each call, so the result depends on
    // when the caller asks.
    platform::PropertyList chosenSettings() const override {
        platform::PropertyList d = platform::PropertyList::dictionary();
        d.set("Export Format", platform::PropertyList::integer(format));
        return d;
    }
    void panelEnded() override { ++ended; }
    int format = 1;
    int ended = 0;

private:
    platform::View view_;
};
}  // namespace

TEST_F(StringFromMenuExportTest, TheFolderPanelShowsTheExportSettingsAndTheRunWritesWithThem) {
    auto settings = std::make_shared<ChosenSettings>();
    Menu::setExportSettingsMaker([&](KRDocumentLink* d) {
        EXPECT_EQ(d, &doc);
        return settings;
    });
    setEntries({"e1", "e2"}, 1);
    graph("G", false);
    const std::filesystem::path folder = ambrel_test::freshDir("menu-export-settings");
    // Picks the export item from a fresh gear menu, then ends the folder sheet by choosing or
    // cancelling. The format changes after the sheet is shown, so finding 9 in the written
    // settings proves they were read when the panel ended.
    const auto run = [&](bool ok) {
        auto gear = menu->gearMenuFor();
        const int at = gear->indexOfItemWithTitle("Export all named graphs (1) for all labels (2)");
        ASSERT_GE(at, 0);
        gear->itemAtIndex(at)->choose();
        auto panel = platform::OpenPanel::shownSheet();
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->canChooseDirectories());
        EXPECT_FALSE(panel->canChooseFiles()) << "one folder, no files";
        EXPECT_EQ(panel->accessoryView(), settings->view());
        settings->format = 9;  // PNG with transparency, chosen in the panel
        if (ok) panel->userChooses({folder.string()});
        else panel->userCancels();
    };
    run(false);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(settings->ended, 1) << "a cancelled panel keeps the choices too";
    run(true);
    ASSERT_EQ(written.size(), 2u);
    for (const Written& w : written) EXPECT_EQ(w.settings.get("Export Format")->asReal(), 9) << w.path;
    // Writing starts at the first entry although "e2" is selected, and that selection is restored
    // after the run.
    EXPECT_EQ(written[0].path, (folder / "G - e1").string());
    EXPECT_EQ(settings->ended, 2);
    EXPECT_EQ(menu->valueOfString(), "e2");
    // The maker captures this test's local variables by reference, so it must be cleared before
    // they go out of scope.
    Menu::setExportSettingsMaker(nullptr);
}

}  // namespace parameter_string_from_menu_test_file
