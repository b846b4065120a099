/*
 * Builds a graph inside a test document and checks its command list from four sides: which
 * commands the filters pass, where placing and deleting may act, what undo brings back, and what
 * survives saving and reading. The list has a fixed head of style settings, canvas settings and
 * main axis at indexes 0 to 2, so the first drawing command sits at index 3. Groups are not nested
 * objects but stretches of this flat list between an opener and a closer, which makes the order in
 * which a test adds commands significant. The save tests write real packages into temporary
 * folders, where a reference in the document names a file in the folder "Graphs". Tests that look
 * at messages clear the shared message log first.
 */
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRUnknownCommand.h"
#include "app/Graphs/Collapser/KRCollapserCommand.h"
#include "app/Foundation/SerialRemap/KRPropertyListGroup.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace data_document_drawing_graph_test_file {

namespace {
using graph_test::GraphDocument;

// A plain graph command for the list tests.
class Plain : public KRDrawingCommand {
public:
    std::string className() const override { return "Plain"; }
    // The filter by type in FiltersSkipWholeGroups asks for this string, so the two have to stay
    // equal.
    std::string type() const override { return "Plain"; }
};

// The document is declared before the graph because members are initialised in that order and the
// graph comes from doc.addGraph().
struct Fixture {
    GraphDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();

    // Appends at the end of the list and hands back the same pointer, so the casts in plain() and
    // close() get the very object that make() created.
    std::shared_ptr<DataDrawingCommand> add(const std::shared_ptr<DataDrawingCommand>& c) {
        graph->appendCommand(c);
        return c;
    }
    std::shared_ptr<Plain> plain() { return std::static_pointer_cast<Plain>(add(make<Plain>())); }
    // The visibility is set before the opener joins the list. As the tests below show, 1 is shown,
    // 2 hidden, 3 excluded, 4 drawn but not counted for the ranges, and 11 leaves the choice to
    // the expression in "Logical".
    std::shared_ptr<KRCollapserCommandOpen> open(int32_t visibility = 1) {
        auto o = make<KRCollapserCommandOpen>();
        o->objectWithName("Visibility")->setFromPropertyList(platform::PropertyList::integer(visibility));
        add(o);
        return o;
    }
    // A closer ends the innermost group still open before it, so calls of open() and close() have
    // to nest like brackets.
    std::shared_ptr<KRCollapserCommandClose> close() {
        return std::static_pointer_cast<KRCollapserCommandClose>(add(make<KRCollapserCommandClose>()));
    }
    // The command is created for this graph but is not yet in its list; the placing tests rely on
    // that and put it in themselves.
    template <class T>
    std::shared_ptr<T> make() {
        return DataDrawingCommand::createNewFor<T>(graph.get());
    }
};

using List = DataDocumentDrawing::CommandList;
// Keeps the order of the list, so a comparison checks order as well as content. The pointers do
// not own anything: they stay valid after a temporary list is gone because the graph or the test
// still holds the commands.
std::vector<DataDrawingCommand*> raw(const List& list) {
    std::vector<DataDrawingCommand*> r;
    for (const auto& c : list) r.push_back(c.get());
    return r;
}

// The process number keeps test programs running side by side apart. Within one process the name
// alone tells folders apart, so a second call with the same name wipes the first folder. A test
// stopped by a failed ASSERT leaves its folder behind, hence the removal before the creation.
std::filesystem::path freshFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("ambrel-graph-" + name + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

TEST(DataDocumentDrawingGraph, HeadCommandsAndTheStartOfDrawingCommands) {
    Fixture f;
    // An ASSERT, since the lines after it index into the list.
    ASSERT_EQ(f.graph->commandList().size(), 3u);
    EXPECT_EQ(f.graph->commandList()[0]->type(), "Style Settings");
    EXPECT_EQ(f.graph->commandList()[1]->type(), "Canvas Settings");
    EXPECT_TRUE(f.graph->mainAxisCommand());
    EXPECT_EQ(f.graph->whereDrawingCommandsStart(), 3);
    EXPECT_TRUE(f.graph->canvasSettingsCommand());
    // The head commands are not excluded either, yet they do not appear: the filters give drawing
    // commands only.
    EXPECT_TRUE(f.graph->commandsThatAreNotExcluded().empty());
}

TEST(DataDocumentDrawingGraph, FiltersSkipWholeGroups) {
    {
        // The inner opener is itself visible, but B stays excluded because the outer group
        // decides. The first closer ends only the inner group; a filter that stopped skipping
        // there would still be right about B but wrong about anything between the two closers.
        // Only C, after the second closer, is free again.
        Fixture f;  // opener (excluded), A, opener, B, closer, closer, C
        f.open(3);
        auto a = f.plain();
        f.open();
        auto b = f.plain();
        f.close();
        f.close();
        auto c = f.plain();
        EXPECT_EQ(raw(f.graph->commandsThatAreNotExcluded()), (std::vector<DataDrawingCommand*>{c.get()}));
        // Openers and closers are left out of this list too, so the result holds A and B and not
        // the four group marks around them.
        EXPECT_EQ(raw(f.graph->commandsThatAreExcluded()), (std::vector<DataDrawingCommand*>{a.get(), b.get()}));
    }
    {
        Fixture f;  // opener (hidden), A, closer, B
        f.open(2);
        auto a = f.plain();
        f.close();
        auto b = f.plain();
        EXPECT_EQ(raw(f.graph->commandsThatAreNotExcluded()), (std::vector<DataDrawingCommand*>{a.get(), b.get()}));
        EXPECT_EQ(raw(f.graph->commandsThatAreNotHiddenOrExcluded()), (std::vector<DataDrawingCommand*>{b.get()}));
        // Hidden is weaker than excluded: A is not drawn but still widens the axis ranges, so it
        // is in this list and missing from the one above.
        EXPECT_EQ(raw(f.graph->commandsForRange()), (std::vector<DataDrawingCommand*>{a.get(), b.get()}));
        // Both commands have the type "Plain", but A is hidden by its group, which leaves B alone.
        EXPECT_EQ(raw(f.graph->commandsThatAreNotHiddenOrExcludedOfType("Plain")).size(), 1u);
    }
    {
        Fixture f;  // "Visibility" 4: drawn, not counted for the ranges; a list ending inside a group
        f.open(4);
        auto a = f.plain();
        f.close();
        auto hidden = f.plain();
        hidden->setHidden(true);
        // This group has no closer, so the exclusion runs to the end of the list and the last
        // plain command shows up in none of the three results.
        f.open(3);
        f.plain();
        EXPECT_EQ(raw(f.graph->commandsThatAreNotExcluded()),
                  (std::vector<DataDrawingCommand*>{a.get(), hidden.get()}));
        // The two kinds swap places here: the command in the group with 4 is drawn but not
        // counted, the hidden one is counted but not drawn.
        EXPECT_EQ(raw(f.graph->commandsForRange()), (std::vector<DataDrawingCommand*>{hidden.get()}));
        EXPECT_EQ(raw(f.graph->commandsThatAreNotHiddenOrExcluded()), (std::vector<DataDrawingCommand*>{a.get()}));
    }
}

// With "Visibility" 11 the group has no fixed state, and exclude() answers from the expression in
// "Logical" and the numbers it uses.
TEST(DataDocumentDrawingGraph, GroupVisibilityFollowsTheLogicalExpression) {
    Fixture f;
    auto opener = f.open(11);
    auto a = f.plain();
    f.close();
    auto t = f.doc.addNumber("t", -1);
    opener->objectWithName("Logical")->establishDependencyConnections();
    EXPECT_TRUE(opener->exclude());
    t->number = 1;
    // The number is now 1, so t<0 is false and the group is no longer excluded.
    opener->objectWithName("Logical")->setFromPropertyList(platform::PropertyList::string("t<0"));
    EXPECT_FALSE(opener->exclude());
    // Gives what lies between opener and closer, without the two marks themselves.
    EXPECT_EQ(opener->commandsInThisGroup(), (std::vector<DataDrawingCommand*>{a.get()}));
    // Hiding then showing returns to "Visibility" 1.
    opener->objectWithName("Visibility")->setFromPropertyList(platform::PropertyList::integer(1));
    // Hiding a group writes its "Visibility": setHidden(true) turns 1 into 2, and setHidden(false)
    // below turns 2 into 1.
    f.doc.inStream([&] { opener->setHidden(true); });
    EXPECT_EQ(opener->visibility(), 2);
    f.doc.inStream([&] { opener->setHidden(false); });
    EXPECT_EQ(opener->visibility(), 1);
}

// Older lists store two flags, "Hide" and "Exclude", in place of one "Visibility". When both are
// true the stronger one wins and gives 3; "Hide" alone gives 2. The string "YES" is not a boolean,
// so it does not count and the group stays at 1.
TEST(DataDocumentDrawingGraph, OldGroupListsGetAVisibility) {
    Fixture f;
    struct Case {
        platform::PropertyList hide, exclude;
        int32_t visibility;
    } cases[] = {{platform::PropertyList::boolean(true), platform::PropertyList::boolean(true), 3},
                 {platform::PropertyList::boolean(true), platform::PropertyList(), 2},
                 {platform::PropertyList::string("YES"), platform::PropertyList(), 1}};
    for (const auto& c : cases) {
        auto opener = f.make<KRCollapserCommandOpen>();
        platform::PropertyList list = platform::PropertyList::dictionary();
        list.set("Type", platform::PropertyList::string("Open"));
        // A value of none stands for a key that is absent from the stored list, which is a
        // different case from a key holding false.
        if (!c.hide.isNone()) list.set("Hide", c.hide);
        if (!c.exclude.isNone()) list.set("Exclude", c.exclude);
        opener->fillFromPropertyListDataFile(list, nullptr);
        EXPECT_EQ(opener->visibility(), c.visibility);
    }
    auto opener = f.make<KRCollapserCommandOpen>();
    platform::PropertyList list = platform::PropertyList::dictionary();
    list.set("Visibility", platform::PropertyList::integer(4));
    // With both forms present, "Visibility" wins: the result is 4 and not the 3 that "Exclude"
    // would lead to.
    list.set("Exclude", platform::PropertyList::boolean(true));
    opener->fillFromPropertyListDataFile(list, nullptr);
    EXPECT_EQ(opener->visibility(), 4);
    // Writing gives the newer form only, so the old flag is gone after one read and save and
    // cannot contradict "Visibility" later.
    platform::PropertyList written = opener->propertyList(platform::PropertyList());
    EXPECT_FALSE(written.contains("Exclude"));
    EXPECT_EQ(written.get("Type")->asString(), "Open");
    EXPECT_TRUE(written.contains("Axis"));
}

// The list starts as head 0 to 2, opener 3, inside 4, closer 5, after 6. Each placement shifts
// what follows it, so the expected indexes depend on the order of the steps.
TEST(DataDocumentDrawingGraph, PlacingCommandsAndUndo) {
    Fixture f;
    auto opener = f.open();
    auto inside = f.plain();
    f.close();
    auto after = f.plain();
    // After a closed group: after its closer.
    opener->setOpen(false);
    auto one = f.make<Plain>();
    f.doc.inStream([&] { f.graph->finishCommandAndPlaceAfterSelection(one, opener.get()); });
    // The closed group is passed as a whole: its closer is at 5, so the new command takes 6 and
    // the command called after moves to 7.
    EXPECT_EQ(f.graph->numberOfCommand(one.get()), 6);
    // After an open opener: right after it, inside the group.
    opener->setOpen(true);
    auto two = f.make<Plain>();
    f.doc.inStream([&] { f.graph->finishCommandAndPlaceAfterSelection(two, opener.get()); });
    // The opener is still at 3, so the new command takes 4 and pushes inside to 5.
    EXPECT_EQ(f.graph->numberOfCommand(two.get()), 4);
    // After a head command: at the first drawing position.
    auto three = f.make<Plain>();
    f.doc.inStream([&] { f.graph->finishCommandAndPutAfterCommand(three, f.graph->commandList()[0].get()); });
    // Index 1 would follow the selected head command directly but would split the head, so the
    // position is raised to 3.
    EXPECT_EQ(f.graph->numberOfCommand(three.get()), 3);
    // Undo of an addition deletes the command where it was placed.
    f.doc.undo.undo();
    // A command that is not in the list has no number, and the result then tests as false. Index 0
    // is a real position, so callers must not mix up the two.
    EXPECT_FALSE(f.graph->numberOfCommand(three.get()));
    f.doc.undo.redo();
    EXPECT_EQ(f.graph->numberOfCommand(three.get()), 3);
    EXPECT_TRUE(f.graph->waitingForAnUpdateCall());
}

// The list is head 0 to 2, opener 3, a 4, closer 5, b 6, which makes seven commands.
TEST(DataDocumentDrawingGraph, DeletingNeverTakesTheHeadOrHalfAGroup) {
    Fixture f;
    auto opener = f.open();
    auto a = f.plain();
    auto closer = f.close();
    auto b = f.plain();
    const size_t count = f.graph->commandList().size();
    std::vector<DataDrawingCommand*> head;
    for (int i = 0; i < 3; ++i) head.push_back(f.graph->commandList()[i].get());
    f.doc.inStream([&] { f.graph->deleteSelection(head); });
    EXPECT_EQ(f.graph->commandList().size(), count);
    EXPECT_FALSE(f.graph->canDeleteSelection({head[0], head[1]}));
    // An open opener without its closer deletes nothing (a closed one takes its group along).
    opener->setOpen(true);
    f.doc.inStream([&] { f.graph->deleteSelection({opener.get(), a.get()}); });
    EXPECT_EQ(f.graph->commandList().size(), count);
    // Indexes of the head are never deleted, the main axis included.
    f.doc.inStream([&] { f.graph->deleteCommandNumbers({0, 1, 2, 6}); });
    // Of the four indexes only 6 is a drawing command, so b goes and six commands remain. The
    // protected indexes are passed over without stopping the deletion of the rest.
    EXPECT_EQ(f.graph->commandList().size(), count - 1);
    EXPECT_TRUE(f.graph->mainAxisCommand());
    // The log is shared, so it is emptied first; otherwise an earlier message could satisfy the
    // check below.
    app_test::clearMessages();
    f.graph->deleteCommandNumber(2);
    EXPECT_TRUE(app_test::received("Can not delete the axis settings.  Please report"));
    // A whole group goes, and comes back with undo.
    f.doc.inStream([&] { f.graph->deleteSelection({opener.get(), a.get(), closer.get()}); });
    EXPECT_EQ(f.graph->commandList().size(), 3u);
    f.doc.undo.undo();
    // Six and not seven, because b was deleted in an earlier step that this undo does not touch.
    // The group returns to its old place, with a at 4 again.
    EXPECT_EQ(f.graph->commandList().size(), 6u);
    EXPECT_EQ(f.graph->numberOfCommand(a.get()), 4);
}

// A graph written with only the commands it draws (a template made by hand),
// or with some head commands and not the others (its axis and what it draws),
// takes the default head commands it lacks in their places ahead of the rest,
// nothing reported as corrupt; saved and read again, it keeps the four.
TEST(DataDocumentDrawingGraph, AStoredListWithoutHeadCommandsGetsTheDefaultOnesFirst) {
    using PL = platform::PropertyList;
    // The empty string adds no head command, so all three have to be supplied; each other pass
    // stores one and leaves two to supply.
    for (const char* kept : {"", "Main Axis", "Canvas Settings", "Style Settings"}) {
        SCOPED_TRACE(kept);
        app_test::clearMessages();
        GraphDocument doc;
        auto graph = DataDocumentDrawingGraph::createForReading(&doc);
        PL drawn = PL::array();
        // The drawing command is stored ahead of the head command on purpose: reading has to sort
        // the head to the front, so this one ends at index 3 in each pass.
        drawn.push(PL::dictionary({{"Type", PL::string("Hologram")}}));
        if (*kept) drawn.push(PL::dictionary({{"Type", PL::string(kept)}}));
        graph->fillFromPropertyList(PL::dictionary({{"Commands", drawn}}), std::nullopt);
        const auto& list = graph->commandList();
        ASSERT_EQ(list.size(), 4u);
        EXPECT_NE(graph->styleSettingsCommandForGraph(), nullptr);
        EXPECT_NE(graph->canvasSettingsCommandForGraph(), nullptr);
        EXPECT_NE(graph->mainAxisCommand(), nullptr);
        EXPECT_TRUE(dynamic_cast<KRUnknownCommand*>(list[3].get()));
        EXPECT_EQ(graph->whereDrawingCommandsStart(), 3);
        // The message text is evaluated only when the check fails, and the list then has a first
        // element.
        EXPECT_TRUE(app_test::messages().empty()) << app_test::messages().front();

        // The saved form holds the completed head, so reading it again must add nothing and the
        // count stays 4.
        const PL saved = graph->inlinePropertyListForSave(PL(), nullptr, nullptr);
        auto again = DataDocumentDrawingGraph::createForReading(&doc);
        again->fillFromPropertyList(saved, std::nullopt);
        EXPECT_EQ(again->commandList().size(), 4u);
    }
}

// A command of a type this program does not know keeps its stored keys and values, so that opening
// and saving a document loses no settings.
TEST(DataDocumentDrawingGraph, UnknownCommandsRoundTripUnchanged) {
    Fixture f;
    platform::PropertyList stored = platform::PropertyList::dictionary();
    stored.set("Type", platform::PropertyList::string("Hologram"));
    stored.set("Beam", platform::PropertyList::array({platform::PropertyList::real(1.5), platform::PropertyList::string("x")}));
    stored.set("Exclude", platform::PropertyList::boolean(false));
    stored.set("Open", platform::PropertyList::boolean(true));
    auto command = f.graph->controllerForPropertyList(stored, nullptr);
    ASSERT_TRUE(dynamic_cast<KRUnknownCommand*>(command.get()));
    EXPECT_EQ(command->type(), "Hologram");
    platform::PropertyList written = command->propertyList(platform::PropertyList());
    // Goes through the stored keys, so further keys in the written list are allowed but a missing
    // or altered one fails.
    for (const auto& [key, value] : stored.entries()) EXPECT_EQ(*written.get(key), value) << key;
    // A change made through the command has to win over the stored copy, which still says false
    // for "Exclude".
    command->setExclude(true);
    EXPECT_TRUE(command->propertyList(platform::PropertyList()).get("Exclude")->asBool());
    // A stored command has to be a dictionary; for a plain string no command is made.
    EXPECT_FALSE(f.graph->controllerForPropertyList(platform::PropertyList::string("x"), nullptr));
    // An empty type is no unknown type. The cast gives null both for no command and for a command
    // of another class, so either result passes.
    EXPECT_FALSE(dynamic_cast<KRUnknownCommand*>(
        f.graph->controllerForPropertyList(platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("")}}), nullptr)
            .get()));
}

// The placeholder's row says what it stands for: its kind "(not drawn)", and
// in the open row the settings it keeps, not those the bases write anew.
TEST(DataDocumentDrawingGraph, UnknownCommandsRowsSayWhatTheyKeep) {
    Fixture f;
    using PL = platform::PropertyList;
    struct Case {
        std::vector<std::pair<std::string, PL>> stored;
        std::string title;
        size_t lines;
        std::string kept;  // the last line, when there are settings of its own
    };
    // In the first case "Exclude", "Open" and "Axis" are settings of the base classes, so only
    // "Beam" is named. The second case has nothing of its own and therefore two lines fewer. The
    // third has six keys of its own: five are named and an ellipsis stands for F.
    const Case cases[] = {
        {{{"Type", PL::string("Hologram")}, {"Beam", PL::real(2)}, {"Exclude", PL::boolean(true)},
          {"Open", PL::boolean(true)}, {"Axis", PL::integer(0)}},
         "Hologram (not drawn)", 4, "Beam."},
        {{{"Type", PL::string("Hologram")}, {"Hide", PL::boolean(false)}}, "Hologram (not drawn)", 2, ""},
        {{{"Type", PL::string("Many")}, {"A", PL::real(1)}, {"B", PL::real(1)}, {"C", PL::real(1)},
          {"D", PL::real(1)}, {"E", PL::real(1)}, {"F", PL::real(1)}},
         "Many (not drawn)", 4, "A, B, C, D, E, \u2026."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        PL stored = PL::dictionary();
        for (const auto& [key, value] : c.stored) stored.set(key, value);
        auto command = f.graph->controllerForPropertyList(stored, nullptr);
        auto* unknown = dynamic_cast<KRUnknownCommand*>(command.get());
        ASSERT_TRUE(unknown);
        EXPECT_EQ(unknown->rowTitle(), c.title);
        const std::vector<std::string> lines = unknown->rowExplanation();
        // Stops here on a wrong count, since the first and last line are read next.
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines[0], "This version cannot draw a \u201c" + unknown->type() + "\u201d command.");
        if (!c.kept.empty()) EXPECT_EQ(lines.back(), c.kept);
        // The open row shows those lines, and is as tall as they are.
        std::shared_ptr<platform::View> panel = unknown->settingsPanel();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->subviews().size(), c.lines);
        // The row reserves settingsAreaHeight() and the panel fills it, so the two have to agree
        // or the lines would be cut off or leave a gap.
        EXPECT_EQ(panel->height(), unknown->settingsAreaHeight());
    }
}

TEST(DataDocumentDrawingGraph, GraphFilesKeepTheirNameWhileUnchanged) {
    Fixture f;
    f.graph->setNameOfGraph("First");
    auto dir = freshFolder("files");
    // Makes a new list for each save, because saving writes its own entries into the options, as
    // the "Created Dictionaries" check below shows.
    auto options = [&] {
        platform::PropertyList o = platform::PropertyList::dictionary();
        o.set("Wrapper", platform::PropertyList::string(dir.string()));
        return o;
    };
    platform::PropertyList o1 = options();
    auto first = f.graph->propertyList(o1);
    ASSERT_TRUE(first);
    const std::string name = first->get("File Name")->asString();
    EXPECT_TRUE(DataDocumentDrawing::isPlainGraphFileName(name));
    // Saving reports the folder it made through the options, so the caller learns which folders
    // the package now has.
    EXPECT_EQ(o1.get("Created Dictionaries")->asArray().front().asString(), "Graphs");
    const auto file = dir / "Graphs" / (name + ".plist");
    ASSERT_TRUE(std::filesystem::exists(file));
    // Python's plist reader reads the graph file.
    const std::string check = "/usr/bin/python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                              "sys.exit(0 if d['Type']=='XY' and d['Name']=='First' and len(d['Commands'])==3 and "
                              "d['Commands'][2]['Type']=='Main Axis' else 1)\" " +
                              file.string();
    // The script exits with 0 only if type, name, the count of three and the main axis at index 2
    // are all right, so this checks the file with a reader that shares no code with the writer.
    EXPECT_EQ(std::system(check.c_str()), 0);
    // Saved again unchanged into a new package: the same name.
    auto dir2 = freshFolder("files2");
    platform::PropertyList o2 = platform::PropertyList::dictionary();
    o2.set("Wrapper", platform::PropertyList::string(dir2.string()));
    // An unchanged graph keeps its name, but the new package is empty, so the file still has to be
    // written there.
    auto second = f.graph->propertyList(o2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->get("File Name")->asString(), name);
    EXPECT_TRUE(std::filesystem::exists(dir2 / "Graphs" / (name + ".plist")));
    // A change gives a new name.
    f.graph->setFlagged(true);
    // Points to the first package again, where the first file still lies; a reused name would put
    // the changed content under it.
    platform::PropertyList o3 = options();
    auto third = f.graph->propertyList(o3);
    ASSERT_TRUE(third);
    EXPECT_NE(third->get("File Name")->asString(), name);
    // "For a Dictionary": the inline form, no file.
    platform::PropertyList inlineOptions = platform::PropertyList::dictionary();
    inlineOptions.set("For a Dictionary", platform::PropertyList::boolean(true));
    auto inlineForm = f.graph->propertyList(inlineOptions);
    EXPECT_EQ(inlineForm->get("Type")->asString(), "XY");
    EXPECT_TRUE(inlineForm->get("Flagged")->asBool());
    EXPECT_FALSE(inlineForm->contains("Cloud Information"));

    // Reading the reference back from the package.
    GraphDocument doc2;
    auto copy = std::make_shared<DataDocumentDrawingGraph>();
    copy->setDocument(&doc2);
    // The reference holds only the name of the file, so reading needs the package folder too. The
    // document is set before, and the folder may be removed only after this.
    copy->fillFromPropertyList(*third, dir);
    EXPECT_EQ(copy->uuid(), third->get("File Name")->asString());
    EXPECT_EQ(copy->commandList().size(), 3u);
    EXPECT_TRUE(copy->flagged());
    EXPECT_EQ(copy->nameOfGraph(), "First");
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(dir2);
}

TEST(DataDocumentDrawingGraph, FileNamesFromTheDocumentAreNeverPaths) {
    // The refused names cover a slash, a backslash, a leading dot, a control character and the
    // empty name. A space inside a name is allowed, as "first graph" shows.
    for (const char* bad : {"../../etc/passwd", "/tmp/x", "Graphs/abc", "", "..", ".hidden", "a\\b", "tab\there"})
        EXPECT_FALSE(DataDocumentDrawing::isPlainGraphFileName(bad)) << bad;
    // Identifiers, the older numbered names and names a document written by hand gives.
    for (const char* good : {"0F2A4C6E-1B3D-4F5A-8C7E-9D1B3F5A7C9E", "Graph3", "ABCDEFG", "Main", "first graph"})
        EXPECT_TRUE(DataDocumentDrawing::isPlainGraphFileName(good)) << good;
    auto dir = freshFolder("names");
    std::filesystem::create_directories(dir / "Graphs");
    // A file a crafted name would reach outside the folder "Graphs".
    std::ofstream(dir / "secret.plist") << platform::PropertyListCodec::toXML(platform::PropertyList::dictionary(
        {{"Commands", platform::PropertyList::array()}, {"Name", platform::PropertyList::string("outside")}}));
    GraphDocument doc;
    auto graph = std::make_shared<DataDocumentDrawingGraph>();
    graph->setDocument(&doc);
    // Joined to the folder "Graphs", this name would lead to secret.plist one level up, which
    // exists and is a readable graph. The name "outside" would therefore give away that it was
    // read.
    platform::PropertyList reference = platform::PropertyList::dictionary({{"File Name", platform::PropertyList::string("../secret")}});
    graph->fillFromPropertyList(reference, dir);
    EXPECT_NE(graph->nameOfGraph(), "outside");
    EXPECT_EQ(graph->commandList().size(), 3u);  // treated as missing: the head commands
    std::filesystem::remove_all(dir);
}

TEST(DataDocumentDrawingGraph, AFailedGraphFileWriteFailsTheSave) {
    Fixture f;
    auto dir = freshFolder("fail");
    platform::PropertyList options = platform::PropertyList::dictionary();
    options.set("Wrapper", platform::PropertyList::string(dir.string()));
    // The folder was said to be prepared but is not there: the write fails.
    options.set("GraphsCreated", platform::PropertyList::string(""));
    // The save gives no reference at all; one naming a file that was not written would lose the
    // graph when the document is read again.
    EXPECT_FALSE(f.graph->propertyList(options));
    std::filesystem::remove_all(dir);
}

// The graph's name for its file is checked before it becomes a path: one
// set from outside (a single-file document's "UUID") that is no plain name
// gives a fresh one, and the file lands inside the package.
TEST(DataDocumentDrawingGraph, AGraphFileNameThatIsNoPlainNameIsReplaced) {
    for (const char* bad : {"../../outside", "/tmp/x", "a/b", ""}) {
        SCOPED_TRACE(bad);
        Fixture f;
        // The name is taken as it is here; the check comes when the graph is saved.
        f.graph->setUUID(bad);
        auto dir = freshFolder("unsafe");
        platform::PropertyList options = platform::PropertyList::dictionary();
        options.set("Wrapper", platform::PropertyList::string(dir.string()));
        auto reference = f.graph->propertyList(options);
        ASSERT_TRUE(reference);
        const std::string name = reference->get("File Name")->asString();
        EXPECT_TRUE(DataDocumentDrawing::isPlainGraphFileName(name)) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / "Graphs" / (name + ".plist")));
        // Counts the files in the whole package, so a second copy written beside the folder
        // "Graphs" would be noticed. Folders add 0 to the sum.
        size_t files = 0;
        for (auto& e : std::filesystem::recursive_directory_iterator(dir)) files += e.is_regular_file();
        EXPECT_EQ(files, 1u);
        std::filesystem::remove_all(dir);
    }
}

// A reference whose checksum is not that of the bytes (an older writer's
// form of the same content): the name stays, only the checksum is renewed.
TEST(DataDocumentDrawingGraph, TheSameContentUnderAnotherChecksumKeepsItsName) {
    Fixture f;
    auto dir = freshFolder("checksum");
    platform::PropertyList options = platform::PropertyList::dictionary();
    options.set("Wrapper", platform::PropertyList::string(dir.string()));
    auto first = f.graph->propertyList(options);
    ASSERT_TRUE(first);
    const std::string name = first->get("File Name")->asString();
    GraphDocument doc2;
    auto copy = std::make_shared<DataDocumentDrawingGraph>();
    copy->setDocument(&doc2);
    // Only the list given to the reader carries the wrong checksum; first must keep the real one,
    // since the last check compares against it.
    platform::PropertyList stale = *first;
    stale.set("SHA256", platform::PropertyList::string("0000"));
    copy->fillFromPropertyList(stale, dir);
    // Reading takes over the checksum of the reference without refusing the file, and the content
    // is kept for the next save.
    EXPECT_EQ(copy->checksum(), "0000");
    EXPECT_TRUE(copy->hasCachedGraphFile());
    auto dir2 = freshFolder("checksum2");
    platform::PropertyList options2 = platform::PropertyList::dictionary();
    options2.set("Wrapper", platform::PropertyList::string(dir2.string()));
    auto second = copy->propertyList(options2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->get("File Name")->asString(), name);
    // The checksum written is that of the content and not the "0000" that was read, so the
    // mismatch is gone after one save.
    EXPECT_EQ(second->get("SHA256")->asString(), first->get("SHA256")->asString());
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(dir2);
}

TEST(DataDocumentDrawingGraph, ReadersTakeCommandOrABareArray) {
    Fixture f;
    // The graph has its three head commands, so the stored array is used. It is copied within the
    // same statement, while the temporary list it belongs to still exists.
    platform::PropertyList commands = f.graph->inlinePropertyList(platform::PropertyList()).get("Commands")->asArray().empty()
                                ? platform::PropertyList::array()
                                : *f.graph->inlinePropertyList(platform::PropertyList()).get("Commands");
    GraphDocument doc;
    // The first form names its array "Command" instead of "Commands"; the second has no dictionary
    // around the array at all.
    for (const platform::PropertyList& stored :
         {platform::PropertyList::dictionary({{"Command", commands}}), commands}) {
        auto graph = std::make_shared<DataDocumentDrawingGraph>();
        graph->setDocument(&doc);
        graph->fillFromPropertyList(stored, std::nullopt);
        EXPECT_EQ(graph->commandList().size(), 3u);
        EXPECT_TRUE(graph->mainAxisCommand());
    }
}

TEST(DataDocumentDrawingGraph, FuzzSeedsAreReadAndWrittenAgain) {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    // Without the variable the test fails rather than being skipped, so a wrong setup is noticed.
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(source) / "fuzz/corpus/graph_fuzz")) {
        auto plist = platform::PropertyListCodec::readFile(entry.path());
        ASSERT_TRUE(plist) << entry.path();
        GraphDocument doc;
        auto graph = std::make_shared<DataDocumentDrawingGraph>();
        graph->setDocument(&doc);
        graph->fillFromPropertyList(*plist, std::nullopt);
        // Each seed must end with a main axis, whatever its own command list holds, because
        // reading supplies missing head commands.
        ASSERT_TRUE(graph->mainAxisCommand()) << entry.path();
        platform::PropertyList written = graph->inlinePropertyList(platform::PropertyList());
        // Compares with the list in memory and not with the seed, whose count may differ: what was
        // read has to be written in full.
        EXPECT_EQ(written.get("Commands")->size(), graph->commandList().size());
        ++seeds;
    }
    // A folder that is empty or has lost seeds would otherwise pass, as the loop would check
    // little or nothing.
    EXPECT_GE(seeds, 4);
}

}  // namespace data_document_drawing_graph_test_file
