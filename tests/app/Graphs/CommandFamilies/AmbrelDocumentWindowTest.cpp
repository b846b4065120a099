// The document as its window's delegate: focus changes clear its
// selections or switch off colour wells, key-view loops are coalesced.
#include <gtest/gtest.h>

#include <memory>

#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/Presentation/KRPresentationController.h"
#include "app/Model/CommandBase/Presentation/KRPresentedGraph.h"
#include "app/Foundation/Views/KRWindow.h"
#include "platform/UI/Event.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;

namespace {

TEST_F(Fixture, FocusOnATextFieldClearsTheSelectedCommandsOfEveryGraph) {
    auto doc = AmbrelDocument::makeEmpty(false);
    auto* graph = static_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    auto points = graph->addCommandWithType("points");
    ASSERT_TRUE(points);
    // The selection has to be in place first, otherwise the null check after the text field takes
    // focus would pass without anything being cleared.
    graph->selectCommandWithEvent(points.get());
    ASSERT_EQ(graph->selectedCommand(), points.get());

    auto window = std::make_shared<KRWindow>();
    // The document gets a raw pointer, and locals die in reverse order, so the window goes before
    // doc. That is why the test detaches it at the end.
    doc->setDocumentWindow(window.get());
    EXPECT_EQ(window->delegate(), doc.get());
    // Counts the notices, so the test sees how often the wells are switched off as well as whether
    // they are.
    struct Wells : KRDocumentListener {
        int off = 0;
        void deactivateAllColorWells() override { ++off; }
    } wells;
    doc->addListenerForSelector(&wells, KRDocumentNotice::DeactivateAllColorWells);
    // The two kinds of field act differently: focus on a token field sends the colour well notice
    // once and leaves the selected command alone, while focus on a plain text field clears it.
    auto tokens = std::make_shared<platform::TokenField>();
    window->makeFirstResponder(tokens.get());
    EXPECT_EQ(wells.off, 1);
    EXPECT_EQ(graph->selectedCommand(), points.get());
    auto text = std::make_shared<platform::TextField>();
    window->makeFirstResponder(text.get());
    EXPECT_EQ(graph->selectedCommand(), nullptr);
    // wells is a local that is destroyed before doc, so it is unregistered while both still exist.
    doc->removeListenerForSelector(&wells, KRDocumentNotice::DeactivateAllColorWells);

    // The document's key-view requests reach the window once per pass.
    for (int i = 0; i < 10; ++i) doc->recalculateKeyViewLoop();
    // The requests are only queued until the run loop runs; draining it turns the ten calls into
    // one recalculation.
    platform::RunLoop::main().drain();
    EXPECT_EQ(window->keyViewLoopRecalculations(), 1);
    doc->setDocumentWindow(nullptr);
    EXPECT_EQ(window->delegate(), nullptr);
}

}  // namespace

namespace {

// A graph shown in the presentation window.
struct PresentedGraph : KRPresentedGraph, KRDrawingViewDelegate {
    // The graph acts as its own drawing delegate, so one object supplies both the size and the
    // graphic.
    KRSize drawingViewSize() const override { return {200, 100}; }
    KRDrawingViewDelegate& drawingDelegate() override { return *this; }
    std::optional<VQDrawingGroup::Ptr> createGraphic(KRSize, double, bool, const platform::PropertyList*,
                                                     platform::PropertyList*, VQRect*) override {
        // An empty group still counts as a graphic, because the optional holds a value.
        return VQDrawingGroup::create();
    }
};

struct KeyCounter : platform::View {
    int keys = 0;
    // The base class is not called, so a key that arrives here is counted and goes no further.
    void keyDown(const platform::Event&) override { ++keys; }
};

}  // namespace

// Escape in the document window ends a running presentation and goes no
// further; with nothing presented it reaches the focused view.
TEST_F(Fixture, EscapeEndsThePresentationsBeforeTheWindowsViewsSeeIt) {
    auto doc = AmbrelDocument::makeEmpty(false);
    auto window = std::make_shared<KRWindow>();
    doc->setDocumentWindow(window.get());
    auto focused = std::make_shared<KeyCounter>();
    window->setContentView(focused);
    window->makeFirstResponder(focused.get());
    const platform::Event escape = platform::Event::key(platform::KeyCode::kEscape);

    // Baseline: the key travels the normal way to the first responder, taking the count from 0 to
    // 1.
    window->sendEvent(escape);
    EXPECT_EQ(focused->keys, 1) << "no presentation controller yet";

    // Neither the document nor the window is handed this controller; Escape has to find the
    // running presentation without their help.
    KRPresentationController presentations;
    PresentedGraph graph;
    // The lambda holds graph by reference, so the provider may be called only while graph is
    // alive.
    presentations.setCurrentGraphProvider([&graph]() -> KRPresentedGraph* { return &graph; });
    presentations.presentToWindow();
    // Without a presentation really running, the later check that it has ended would prove
    // nothing.
    ASSERT_TRUE(presentations.drawingToWindow(&graph));
    window->sendEvent(escape);
    EXPECT_EQ(focused->keys, 1) << "consumed by ending the presentation";
    EXPECT_FALSE(presentations.drawingToWindow(&graph));
    // The same event is sent a third time: the count goes 1, 1, 2, so only the Escape that ended
    // the presentation was swallowed.
    window->sendEvent(escape);
    EXPECT_EQ(focused->keys, 2) << "nothing presented: the view has it";
    doc->setDocumentWindow(nullptr);
}
