// The document as its window's delegate: focus changes clear its
// selections or switch off colour wells, key-view loops are coalesced.
#include <gtest/gtest.h>

#include <memory>

#include "app/Document/AmbrelDocument.h"
#include "app/DrawCenters/Graph/DataDocumentDrawingGraph.h"
#include "app/Views/KRWindow.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;

namespace {

// Drives one document through its window: focus on a token field switches off the colour wells and
// keeps the selected command, while focus on a text field clears the selection, and ten key-view
// requests end in one recalculation.
TEST_F(Fixture, FocusOnATextFieldClearsTheSelectedCommandsOfEveryGraph) {
    auto doc = AmbrelDocument::makeEmpty(false);
    auto* graph = static_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    auto points = graph->addCommandWithType("points");
    ASSERT_TRUE(points);
    graph->selectCommandWithEvent(points.get());
    // Confirms there is a selection to lose, so the null expected after the text field takes focus
    // is a real change.
    ASSERT_EQ(graph->selectedCommand(), points.get());

    auto window = std::make_shared<KRWindow>();
    doc->setDocumentWindow(window.get());
    EXPECT_EQ(window->delegate(), doc.get());
    struct Wells : KRDocumentListener {
        int off = 0;
        void deactivateAllColorWells() override { ++off; }
    } wells;
    doc->addListenerForNotice(&wells, KRDocumentNotice::DeactivateAllColorWells);
    auto tokens = std::make_shared<platform::TokenField>();
    window->makeFirstResponder(tokens.get());
    EXPECT_EQ(wells.off, 1);
    EXPECT_EQ(graph->selectedCommand(), points.get());
    auto text = std::make_shared<platform::TextField>();
    window->makeFirstResponder(text.get());
    EXPECT_EQ(graph->selectedCommand(), nullptr);
    // The listener lives on this test's stack, so it is taken off before it goes out of scope.
    doc->removeListenerForNotice(&wells, KRDocumentNotice::DeactivateAllColorWells);

    // The document's key-view requests reach the window once per pass.
    for (int i = 0; i < 10; ++i) doc->recalculateKeyViewLoop();
    platform::RunLoop::main().drain();
    EXPECT_EQ(window->keyViewLoopRecalculations(), 1);
    // The window is declared after the document and so destroyed first; detaching it leaves the
    // document no pointer to it.
    doc->setDocumentWindow(nullptr);
    EXPECT_EQ(window->delegate(), nullptr);
}

}  // namespace
