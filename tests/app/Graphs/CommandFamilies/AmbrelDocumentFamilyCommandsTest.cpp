// The document over commands of the families: a composite graph with its canvas and anchored
// image, and a removed command announced to the listeners.
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;

// A composite graph follows the current one: a bare canvas (frame of the
// axes only, no grid, no margins, no axis labels) holding an anchored image
// with its settings open, one undo step; nothing in a read-only document.
TEST_F(Fixture, ACompositeGraphIsABareCanvasWithAnAnchoredImage) {
    auto doc = AmbrelDocument::makeEmpty(false);
    doc->addNewGraph();
    doc->selectGraphNumber(0);
    KRGraphEntry* composite = doc->addNewCompositionGraph();
    ASSERT_NE(composite, nullptr);
    ASSERT_EQ(doc->numberOfGraphs(), 3);
    EXPECT_EQ(doc->graphNumber(1), composite);
    EXPECT_EQ(doc->currentEntry(), composite);
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Add Composite Graph");
    auto* drawing = dynamic_cast<DataDocumentDrawingGraph*>(composite->drawing());
    ASSERT_TRUE(drawing);
    auto* box = dynamic_cast<KRMenuInputController*>(drawing->styleSettingsCommand()->objectWithName("Box Style"));
    auto* grid = dynamic_cast<KRMenuInputController*>(drawing->styleSettingsCommand()->objectWithName("Grid X and/or Y"));
    ASSERT_TRUE(box && grid);
    EXPECT_EQ(box->whichTagSelected(), 2);
    EXPECT_EQ(grid->whichTagSelected(), 4);
    for (const char* margin : {"Left", "Right", "Above", "Below"}) {
        auto* number = dynamic_cast<KRNumberInputController*>(drawing->canvasSettingsCommand()->objectWithName(margin));
        ASSERT_TRUE(number) << margin;
        EXPECT_EQ(number->stringValue(), "0") << margin;
    }
    for (const char* labels : {"Draw X Labels", "Draw Y Labels"}) {
        auto* button = dynamic_cast<KRButtonInputController*>(drawing->mainAxisCommand()->objectWithName(labels));
        ASSERT_TRUE(button) << labels;
        EXPECT_FALSE(button->selected()) << labels;
    }
    int images = 0;
    for (int64_t i = 0; i < drawing->numberOfCommandsInList(); ++i)
        if (auto* image = dynamic_cast<KRAnchoredImageCommand*>(drawing->drawingCommandLinkNumber(i))) {
            ++images;
            EXPECT_TRUE(image->isOpen());
        }
    EXPECT_EQ(images, 1);
    doc->undo();
    EXPECT_EQ(doc->numberOfGraphs(), 2);
    doc->banChanges();
    EXPECT_EQ(doc->addNewCompositionGraph(), nullptr);
    EXPECT_EQ(doc->numberOfGraphs(), 2);
    doc->allowChangesAgain();
}

// Settings that name a command (selectors, token texts) hear of it before it
// leaves its graph; the command keeps its document, so undo can put it back.
TEST_F(Fixture, ARemovedCommandIsAnnouncedToTheDocumentsListeners) {
    struct Removals : KRDocumentListener {
        std::vector<const KRCommandLink*> told;
        void removingDrawingCommand(KRCommandLink& command) override { told.push_back(&command); }
    } listener;
    auto doc = AmbrelDocument::makeEmpty(false);
    doc->addListenerForSelector(&listener, KRDocumentNotice::RemovingDrawingCommand);
    auto* graph = static_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    auto points = graph->addCommandWithType("points");
    ASSERT_TRUE(points);
    const int64_t at = *graph->numberOfCommand(points.get());
    graph->removeCommandAtIndexRecordUndo(at);
    EXPECT_EQ(listener.told, std::vector<const KRCommandLink*>{points.get()});
    EXPECT_EQ(points->document(), doc.get());
    doc->removeListenerForSelector(&listener, KRDocumentNotice::RemovingDrawingCommand);
}
