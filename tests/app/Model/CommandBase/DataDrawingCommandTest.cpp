/*
 * Tests the behaviour that drawing commands share, using a small command with one text setting. A
 * command attaches its input controllers by name; those names serve as keys in its property list
 * and in undo records. A changed setting raises the command's change count and marks its graph for
 * redrawing. Undo finds its way back through the graph and the command's position there, so a
 * command has to be in the graph's list before its changes can be recorded.
 */
#include "app/Model/CommandBase/DataDrawingCommand.h"

#include <gtest/gtest.h>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Foundation/SerialRemap/KRPropertyListGroup.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/Menu.h"
#include "platform/Workspace/Workspace.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace {
using graph_test::GraphDocument;

// A command with one text setting "Label".
class Labelled : public KRDrawingCommand {
public:
    std::string className() const override { return "Labelled"; }
    // Held in a field so that a test can switch the kind and see what depends on it, such as the
    // help page.
    std::string type() const override { return type_; }
    // The controller has to exist before finishConnections attaches it. Its starting text "a" is
    // what the undo test expects to return to.
    void createForCommandLine() override {
        KRDrawingCommand::createForCommandLine();
        label = std::make_shared<KRTextInputController>("a");
    }
    void finishConnections() override {
        connectWithName(label, "Label");
        KRDrawingCommand::finishConnections();
    }
    std::shared_ptr<KRTextInputController> label;
    std::string type_ = "Labelled";
};

// Members are initialized in the order declared, and each needs the one before: the document makes
// the graph, and the command is created for that graph. Creation alone does not put the command in
// the list; appendCommand does.
struct Fixture {
    GraphDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    std::shared_ptr<Labelled> command = DataDrawingCommand::createNewFor<Labelled>(graph.get());
    Fixture() { graph->appendCommand(command); }
};
}  // namespace

TEST(DataDrawingCommand, SettingsAreAttachedOnceByName) {
    Fixture f;
    auto other = std::make_shared<KRTextInputController>("b");
    // "Type" is refused although no setting has that name: it is a key the command writes to its
    // property list itself.
    EXPECT_FALSE(f.command->connectWithName(other, "Type"));
    EXPECT_FALSE(f.command->connectWithName(other, "Label"));
    // The controller is already attached as "Label", and a second name for it is refused too.
    EXPECT_FALSE(f.command->connectWithName(f.command->label, "Again"));
    EXPECT_EQ(f.command->objectWithName("Label"), f.command->label.get());
    // Both refusals left the controller unattached. The answer is then this text, not an empty
    // string.
    EXPECT_EQ(f.command->nameForObject(*other), "Not found");
    EXPECT_EQ(f.command->objectNames(), (std::vector<std::string>{"Axis", "Exclude", "Hide", "Label"}));
    EXPECT_EQ(f.command->label->usedInside(), f.command.get());
    EXPECT_EQ(f.command->document(), &f.doc);
}

TEST(DataDrawingCommand, PropertyListEntriesOfTheBase) {
    Fixture f;
    platform::PropertyList list = f.command->propertyList(platform::PropertyList());
    EXPECT_EQ(list.get("Type")->asString(), "Labelled");
    EXPECT_FALSE(list.get("Open")->asBool());
    EXPECT_FALSE(list.get("Exclude")->asBool());
    EXPECT_FALSE(list.get("Hide")->asBool());
    // The serial number is written just while a property list group is active, and none has been
    // started here.
    EXPECT_FALSE(list.contains("Serial Number of Command"));
    EXPECT_FALSE(list.contains("Click Action On"));
    EXPECT_FALSE(list.contains("Comment Note"));

    // Missing keys keep the settings; "Open" as text is ignored; any "Click
    // Action On" switches the click action on; an empty note writes nothing.
    f.command->setExclude(true);
    platform::PropertyList in = platform::PropertyList::dictionary();
    in.set("Open", platform::PropertyList::string("YES"));
    in.set("Click Action On", platform::PropertyList::string("NO"));
    in.set("Comment Note", platform::PropertyList::string(""));
    f.command->fillFromPropertyListDataFile(in, nullptr);
    EXPECT_TRUE(f.command->exclude());
    EXPECT_FALSE(f.command->isOpen());
    EXPECT_TRUE(f.command->includeClickAction());
    // The empty note is stored as present but empty; it is on writing that it gets left out.
    EXPECT_EQ(f.command->comment(), std::optional<std::string>(""));
    platform::PropertyList out = f.command->propertyList(platform::PropertyList());
    // The value read was "NO", but the entry's presence switched the action on, and it is written
    // back as "YES".
    EXPECT_EQ(out.get("Click Action On")->asString(), "YES");
    EXPECT_FALSE(out.contains("Comment Note"));
    f.command->fillFromPropertyListDataFile(platform::PropertyList::dictionary(), nullptr);
    EXPECT_TRUE(f.command->includeClickAction());
}

TEST(DataDrawingCommand, SerialNumbersAreMappedInsideAPropertyListGroup) {
    Fixture f;
    // The group is global to the program. It has to be stopped at the end, or property lists
    // written later would carry serial numbers as well.
    KRPropertyListGroup::startGlobal();
    platform::PropertyList list = f.command->propertyList(platform::PropertyList());
    EXPECT_EQ(list.get("Serial Number of Command")->asInteger(), f.command->serialNumber());
    auto copy = DataDrawingCommand::createNewFor<Labelled>(f.graph.get());
    platform::PropertyList in = platform::PropertyList::dictionary();
    in.set("Serial Number of Command", platform::PropertyList::integer(17));
    copy->fillFromPropertyListDataFile(in, nullptr);
    // The copy keeps its own serial number, and the group learns that the stored 17 now means that
    // number, so references to 17 can be translated.
    EXPECT_EQ(KRPropertyListGroup::global()->mapValueIfPossible(17), copy->serialNumber());
    KRPropertyListGroup::stopUsingGlobal();
}

TEST(DataDrawingCommand, UndoFindsTheCommandByGraphAndPosition) {
    Fixture f;
    f.doc.inStream([&] { f.command->label->setStringValueRecordUndo("changed", true); });
    EXPECT_EQ(f.command->label->stringValue(), "changed");
    f.doc.undo.undo();
    EXPECT_EQ(f.command->label->stringValue(), "a");
    f.doc.undo.redo();
    EXPECT_EQ(f.command->label->stringValue(), "changed");
    // Pasted settings, with undo.
    platform::PropertyList pasted = f.command->propertyList(platform::PropertyList());
    // The list holds every setting as it is now and differs in this one entry, so a single undo
    // step brings "changed" back.
    pasted.set("Label", platform::PropertyList::string("pasted"));
    f.doc.inStream([&] { f.command->setFromPropertyListRecordUndo(pasted); });
    EXPECT_EQ(f.command->label->stringValue(), "pasted");
    f.doc.undo.undo();
    EXPECT_EQ(f.command->label->stringValue(), "changed");
    // A command that is not in its graph's list records nothing.
    auto outside = DataDrawingCommand::createNewFor<Labelled>(f.graph.get());
    const size_t steps = f.doc.undo.undoCount();
    f.doc.inStream([&] { outside->label->setStringValueRecordUndo("x", true); });
    EXPECT_EQ(f.doc.undo.undoCount(), steps);
}

TEST(DataDrawingCommand, ARecordForAMissingSettingIsReported) {
    Fixture f;
    app_test::clearMessages();
    platform::PropertyList record = platform::PropertyList::dictionary();
    // "Which" names the setting and "Selector" the change to repeat on it. No setting is called
    // "Gone", so the record is reported and not applied.
    record.set("Which", platform::PropertyList::string("Gone"));
    record.set("Selector", platform::PropertyList::string("setStringValue:"));
    f.command->undoCommand(record);
    EXPECT_TRUE(app_test::received("Unexpected selector send during undo"));
}

TEST(DataDrawingCommand, ChangesDropTheCacheAndTellTheGraph) {
    Fixture f;
    const int32_t before = f.command->changeCount();
    f.command->clearCachedDrawing();
    f.command->clearCachedDrawing();
    // Each call counts, even the second one, which finds nothing left to clear.
    EXPECT_EQ(f.command->changeCount(), before + 2);
    EXPECT_FALSE(f.command->hitTest({0, 0}));
    // Uses up any change still pending from the setup, so that the true answer further down must
    // come from the new label text.
    f.graph->aboutToRedraw();
    const int changes = f.doc.graphChanges;
    f.command->label->setStringValue("new");
    EXPECT_GT(f.command->changeCount(), before + 2);
    EXPECT_GT(f.doc.graphChanges, changes);
    EXPECT_TRUE(f.graph->aboutToRedraw());
    // Asking also resets the mark: the first call after a change says true, the next one false.
    EXPECT_FALSE(f.graph->aboutToRedraw());
    // Without a document: no graph, no links.
    f.command->setDocument(nullptr);
    EXPECT_EQ(f.command->insideDrawing(), nullptr);
    EXPECT_FALSE(f.command->hasClients());
    EXPECT_EQ(f.command->label->usedInside(), nullptr);
}

TEST(DataDrawingCommand, SliderSnappingAndHelpPages) {
    struct Case {
        // Below 1 the stops are 0.25 and 0.5, with no stop at 0.75: 0.74 falls back to 0.5 and
        // 0.75 goes up to 1. This is not plain rounding to the nearest stop, as 0.35 goes to 0.5
        // though 0.25 is closer. Larger values become whole numbers, 2.5 giving 3, and -4 is held
        // at the lowest stop.
        double in, out;
    } cases[] = {{0.2, 0.25}, {0.35, 0.5}, {0.74, 0.5}, {0.75, 1}, {2.5, 3}, {-4, 0.25}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(DataDrawingCommand::snapSliderValue(c.in), c.out) << c.in;
    Fixture f;
    for (const auto& [type, page] : std::vector<std::pair<std::string, std::string>>{
             {"Simple Bars", "simple-bars"}, {"Bars", "bar"}, {"Analysis", "pivot"}, {"Multiple Lines", "text"}}) {
        f.command->type_ = type;
        EXPECT_EQ(f.command->helpPageName(), page);
    }
    // The gear's "Help" opens the page in the browser; a failure is reported.
    std::vector<std::string> opened;
    bool takes = true;
    // Takes the place of the real opener, notes each address and answers with whatever takes holds
    // at that moment. It refers to local variables, so it is removed once the help checks are
    // done.
    platform::Workspace::setOpenHandler([&](const std::string& address, const std::string&) {
        opened.push_back(address);
        return takes;
    });
    auto gear = f.command->gearMenuFor();
    const int64_t help = gear->indexOfItemWithTitle("Help");
    ASSERT_NE(help, -1);
    gear->itemAtIndex(help)->choose();
    ASSERT_EQ(opened.size(), 1u);
    // The loop above left the kind at "Multiple Lines", whose page is "text". Just the end of the
    // address is compared, which leaves the part before it open.
    EXPECT_EQ(opened[0].substr(opened[0].size() - std::string("ambrel/knowledge-base/command-text").size()),
              "ambrel/knowledge-base/command-text");
    takes = false;
    app_test::clearMessages();
    gear->itemAtIndex(help)->choose();
    // The handler notes the address before refusing it, so opened.back() is the one that the
    // message must name.
    EXPECT_EQ(app_test::messages(), std::vector<std::string>{"Could not open " + opened.back()});
    platform::Workspace::setOpenHandler(nullptr);
    EXPECT_TRUE(DataDrawingCommand::commandTypeMayCrop("Histogram"));
    EXPECT_FALSE(DataDrawingCommand::commandTypeMayCrop("Points"));
}

TEST(DataDocumentDrawing, PresentationFitsAndCentres) {
    // A 400 x 400 drawing in a 1000 x 500 view: the scale is min(2.5, 1.25) = 1.25, and the side
    // bands are (1000 - 500) / 2 = 250. The frame is the whole view in the drawing's own units: it
    // starts at -250 / 1.25 = -200 and measures 1000 / 1.25 = 800 by 500 / 1.25 = 400.
    auto fit = DataDocumentDrawing::presentationFit(1000, 500, 400, 400);
    EXPECT_DOUBLE_EQ(fit.scale, 1.25);
    EXPECT_DOUBLE_EQ(fit.offsetX, 250);
    EXPECT_DOUBLE_EQ(fit.offsetY, 0);
    EXPECT_DOUBLE_EQ(fit.frameX, -200);
    EXPECT_DOUBLE_EQ(fit.frameWidth, 800);
    EXPECT_DOUBLE_EQ(fit.frameHeight, 400);
}
