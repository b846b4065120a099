// A graph's actions on its commands: clicks in the drawing, hiding and
// excluding the selection with their undo steps, folding, the enabled state
// of the menu entries, the "Copy" menu, the search text and memory report.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Labels/KRLabelCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "platform/UI/Event.h"
#include "platform/UI/EventQueue.h"
#include "platform/UI/Menu.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

// A command with a text, a memory figure and a settable click answer.
class Probe : public KRLabelCommand {
public:
    // What hitTestWithEvent() answers. handles counts only together with hit: alone it neither
    // reports a hit nor marks the click.
    bool hit = false, handles = false;
    std::string text;
    int64_t memory = 0;
    std::string font;
    bool hitTestWithEvent(_Point2D, const platform::Event&, platform::PropertyList&,
                          platform::PropertyList& info) override {
        if (hit && handles) info.set("Handled click", platform::PropertyList::string("YES"));
        return hit;
    }
    // Answers a string even when text is empty, never "no value". The search text must therefore
    // leave out empty strings itself.
    std::optional<std::string> stringVersion() const override { return text; }
    int64_t memoryUsed() const override { return memory; }
    bool takesFontChanges() const override { return true; }
    // Both font calls write the same member, so a test sees the last font received, whichever way
    // it came.
    void changeFont(const std::string& name) override { font = name; }
    void changeAllFontNames(const std::string& family) override { font = family; }
};

// Sets up a new document whose graph holds three probes besides its own commands. The probes are
// kept as plain pointers, which do not keep the commands alive: they are good only as long as the
// command itself is held elsewhere.
struct ActionsFixture : document_test::Fixture {
    ActionsFixture() {
        doc = AmbrelDocument::makeEmpty(false);
        graph = doc->currentGraph();
        for (int i = 0; i < 3; ++i) {
            auto p = DataDrawingCommand::createNewFor<Probe>(graph);
            graph->finishCommand(p);
            probes.push_back(p.get());
        }
        // Whatever adding the probes left on the undo stack is dropped, so the names and counts
        // read later belong to the test's own actions.
        doc->undoManager()->removeAllActions();
        // The modifiers belong to the event queue, not to this fixture, and could carry over from
        // an earlier test.
        platform::EventQueue::setCurrentModifiers({});
    }
    void select(std::initializer_list<int> which) {
        graph->deselectAllCommands();
        // With this modifier held, each command joins those selected before it, so select({0, 2})
        // ends with both selected. The modifiers are cleared again afterwards so that they do not
        // affect later steps.
        platform::EventQueue::setCurrentModifiers({true, false, false});
        for (int i : which) graph->selectCommandWithEvent(probes[size_t(i)]);
        platform::EventQueue::setCurrentModifiers({});
    }
    std::unique_ptr<AmbrelDocument> doc;
    DataDocumentDrawing* graph = nullptr;
    std::vector<Probe*> probes;
};

}  // namespace

TEST_F(ActionsFixture, AClickSelectsTheTopmostHitCommandOrDeselectsAll) {
    probes[0]->hit = true;
    graph->mouseClickedAtEventExtraData({5, 5}, platform::Event(), nullptr);
    EXPECT_EQ(graph->howManyCommandsSelected(), 0);  // the command-line mode takes no clicks
    doc->setHasDrawView(true);
    const platform::Event plain = platform::Event::mouse(platform::EventType::LeftMouseUp, {0, 0});
    const platform::Event shifted = platform::Event::mouse(platform::EventType::LeftMouseUp, {0, 0}, platform::ModifierFlags::kShift);
    // Two probes are hit at once. The later one in the list counts as on top, so probes[1] is
    // selected and probes[0] is not.
    probes[0]->hit = probes[1]->hit = true;
    auto extra = platform::PropertyList::dictionary();
    graph->mouseClickedAtEventExtraData({5, 5}, plain, &extra);
    EXPECT_EQ(graph->selectedCommandsInListOrder(), std::vector<DataDrawingCommand*>{probes[1]});

    probes[0]->hit = probes[1]->hit = false;
    graph->mouseClickedAtEventExtraData({5, 5}, shifted, &extra);  // Shift keeps the selection
    EXPECT_EQ(graph->howManyCommandsSelected(), 1);
    graph->mouseClickedAtEventExtraData({5, 5}, plain, &extra);
    EXPECT_EQ(graph->howManyCommandsSelected(), 0);

    // A command that handles the click itself: nothing is selected, the click is marked.
    select({0});
    probes[2]->hit = probes[2]->handles = true;
    // An unshifted click would otherwise replace or clear the selection; that probes[0] stays
    // selected shows that a handled click leaves it alone. The mark the probe sets in its info
    // list is then found in extra.
    graph->mouseClickedAtEventExtraData({5, 5}, plain, &extra);
    EXPECT_EQ(graph->selectedCommandsInListOrder(), std::vector<DataDrawingCommand*>{probes[0]});
    ASSERT_TRUE(extra.get("Handled click"));
    EXPECT_EQ(graph->lastMouseClick()->x, 5);
}

TEST_F(ActionsFixture, HidingIsOneUndoStepAndNoneWhenNothingChanges) {
    select({0, 2});
    EXPECT_TRUE(graph->validateMenuAction("hideSelection:"));
    EXPECT_FALSE(graph->validateMenuAction("unHideSelection:"));
    graph->hideSelection();
    EXPECT_TRUE(probes[0]->hide());
    EXPECT_FALSE(probes[1]->hide());
    EXPECT_TRUE(probes[2]->hide());
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Hide Selection");
    EXPECT_FALSE(graph->validateMenuAction("hideSelection:"));
    EXPECT_TRUE(graph->validateMenuAction("unHideSelection:"));

    // The first hiding left a step on the stack, so the count is compared; asking whether undo is
    // possible would prove nothing.
    const size_t steps = doc->undoManager()->undoCount();
    graph->hideSelection();  // all hidden already
    EXPECT_EQ(doc->undoManager()->undoCount(), steps);

    // One undo must bring back both probes hidden together.
    doc->undoManager()->undo();
    EXPECT_FALSE(probes[0]->hide());
    EXPECT_FALSE(probes[2]->hide());
}

TEST_F(ActionsFixture, ExcludingFoldingAndTheirMenuStates) {
    EXPECT_FALSE(graph->validateMenuAction("hideSelection:"));  // nothing selected
    EXPECT_FALSE(graph->validateMenuAction("excludeSelection:"));
    select({1});
    graph->excludeSelection();
    EXPECT_TRUE(probes[1]->exclude());
    EXPECT_TRUE(graph->validateMenuAction("unExcludeSelection:"));
    graph->unExcludeSelection();
    EXPECT_FALSE(probes[1]->exclude());
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Un-Exclude Selection");

    // Acts on the selected command, probes[1]. With a single command selected, just one of the two
    // folding entries is enabled, according to whether its row is open.
    graph->showAdditionalSettings();
    EXPECT_TRUE(probes[1]->isOpen());
    EXPECT_TRUE(graph->validateMenuAction("hideAdditionalSettings:"));
    EXPECT_FALSE(graph->validateMenuAction("showAdditionalSettings:"));
    graph->hideAdditionalSettings();
    EXPECT_FALSE(probes[1]->isOpen());

    for (const char* always : {"doNotCrop:", "addTextLabelAtPoint:", "copySingleContent:"})
        EXPECT_TRUE(graph->validateMenuAction(always)) << always;
    for (const char* never : {"exportFlaggedGraphs:", "copyFigure:", "somethingElse:"})
        EXPECT_FALSE(graph->validateMenuAction(never)) << never;  // no drawing view: no picture
}

TEST_F(ActionsFixture, FontsGoToTheTakersAndTheFamilyTagToAll) {
    select({0});
    graph->changeFont("Times-Bold");
    EXPECT_EQ(probes[0]->font, "Times-Bold");
    EXPECT_EQ(probes[1]->font, "");
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Change Font");
    // Tag 2 gives "Courier" and reaches all three probes, though only probes[0] is selected;
    // changeFont() above left probes[1] without a font.
    graph->changeAllFonts(2);
    for (Probe* p : probes) EXPECT_EQ(p->font, "Courier");
    graph->changeAllFonts(7);  // unknown tags change nothing
    EXPECT_EQ(probes[2]->font, "Courier");
}

TEST_F(ActionsFixture, CutDeletesTheSelectionAsOneStepUnlessReadOnly) {
    select({1});
    // The list also holds the graph's own commands, so the sizes are compared with this count and
    // not with the number of probes.
    const size_t before = graph->commandList().size();
    doc->banChanges();
    // The refused cut must leave the selection as it was: the second cut works on it without
    // selecting again.
    graph->cutSelection();
    EXPECT_EQ(graph->commandList().size(), before);
    doc->allowChangesAgain();
    graph->cutSelection();
    EXPECT_EQ(graph->commandList().size(), before - 1);
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Cut");
    doc->undoManager()->undo();
    EXPECT_EQ(graph->commandList().size(), before);
}

TEST_F(ActionsFixture, TheCopyMenuShowsACommandPictureUnderThePoint) {
    platform::Menu menu("Copy");
    menu.addItem(platform::MenuItem::create("Copy"));
    DataDocumentDrawing::setContextPointClicked({50, 10});
    // The menu's own "Copy" item stays and four are added, which makes 5. The same menu is filled
    // three times in this test, so each filling must first drop what the one before added;
    // otherwise the counts 7 and 5 below would not come out.
    graph->fillCopyMenu(menu);
    ASSERT_EQ(menu.numberOfItems(), 5);  // over an empty area: the four copy items only
    EXPECT_EQ(menu.itemAtIndex(1)->title(), "Copy Figure");
    EXPECT_EQ(menu.itemAtIndex(4)->title(), "Copy bitmap (no transparency)");

    // A drawing with a zero-width group frame is measured by its bounding rectangle.
    auto drawing = VQDrawingGroup::create();
    drawing->addObject(VQDrawingPathRectangle::createWithRect({0, 0, 200, 20}));
    drawing->setGroupFrame({0, 0, 0, 0});
    probes[1]->setCachedDrawing(drawing, drawing);
    probes[1]->hit = true;
    graph->fillCopyMenu(menu);
    // The five items from before, a separator and one picture item for probes[1].
    ASSERT_EQ(menu.numberOfItems(), 7);
    EXPECT_TRUE(menu.itemAtIndex(5)->isSeparator());
    auto item = menu.itemAtIndex(6);
    EXPECT_EQ(item->action(), "copySingleContent:");
    EXPECT_EQ(graph->numberOfCommand(probes[1]), item->tag());
    // The pointer form of any_cast gives null when the stored type is not exactly this shared
    // pointer, so a change of the type shows as a failed assertion, not as an exception.
    auto* picture = std::any_cast<std::shared_ptr<VQDrawingGroup>>(&item->representedObject());
    ASSERT_TRUE(picture);
    EXPECT_EQ((*picture)->groupFrame(), (VQRect{0, 0, 100, 30}));
    // 200 wide: scaled by 1/2 and centred vertically.
    auto inner = std::dynamic_pointer_cast<VQDrawingGroup>((*picture)->objectAtIndex(0));
    ASSERT_TRUE(inner);
    EXPECT_DOUBLE_EQ(inner->scaleXBy(), 0.5);
    // The drawing is 200 by 20; halved it is 100 by 10. In a picture 30 high that leaves 20, half
    // of it above and half below, hence a shift of 10.
    EXPECT_DOUBLE_EQ(inner->shiftBy().y, 10);
    // A hidden command gets no picture.
    probes[1]->setHidden(true);
    graph->fillCopyMenu(menu);
    EXPECT_EQ(menu.numberOfItems(), 5);
}

TEST_F(ActionsFixture, SearchTextAndMemoryReport) {
    probes[0]->text = "first";
    probes[2]->text = "third";
    // probes[1] has an empty text and adds no blank line between the two others.
    EXPECT_EQ(graph->textForSpotlight(), "first\nthird\n");
    probes[0]->memory = 2048;
    probes[2]->memory = 1024;
    const std::string report = graph->memoryReport("> ");
    // rfind() with start position 0 can match only at the very beginning, so this tests that the
    // report starts with the prefix and heading.
    EXPECT_EQ(report.rfind("> Commands:\n", 0), 0u);
    // 2048 + 1024 = 3072. The expected figure goes through sizeString(), so the test does not
    // depend on how sizes are worded.
    EXPECT_NE(report.find("> Combined : " + VQNumberFormatter::sizeString(3072) + "\n"), std::string::npos);
    EXPECT_EQ(report.find("Draw view"), std::string::npos);
}
