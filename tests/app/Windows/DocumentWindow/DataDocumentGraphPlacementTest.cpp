// The graph view's place on the screen, which the pointer's read-out and the
// loupe search the drawing from: that of the view showing the graph in its
// pane, also once a page larger than the pane has been scrolled.
#include <gtest/gtest.h>

#include <memory>

#include "app/Document/AmbrelDocument.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Windows/DocumentWindow/KRDocumentGraphView.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Screen.h"
#include "platform/UI/ScrollView.h"

TEST(DataDocumentGraphPlacement, TheGraphViewLiesWhereItsScrolledPageLies) {
    KRVariableKinds::registerBuiltIn();
    platform::Screen::setMainScreen(platform::Screen{.frame = {0, 0, 1920, 1080}, .visibleFrame = {0, 0, 1920, 1055}});
    std::unique_ptr<AmbrelDocument> doc = AmbrelDocument::makeEmpty(false);
    {
        DataDocument& window = DataDocument::openFor(*doc, true);
        window.layOutSplits();
        window.finishFirstLayout();
        window.placeGraphView();
        platform::View& pane = *window.scrollForDrawView();
        const platform::GraphicsRect frame = window.mainWindow().frame();
        const platform::GraphicsPoint corner = pane.convertPointToView({0, 0}, nullptr);

        // The pane alone: the view lies at its corner with its size.
        window.placeGraphViewOnScreen();
        KRDrawingView& view = window.graphView()->view();
        ASSERT_TRUE(view.screenPlacement());
        EXPECT_DOUBLE_EQ(view.screenPlacement()->viewOrigin.x, frame.x + corner.x);
        EXPECT_DOUBLE_EQ(view.screenPlacement()->viewOrigin.y, frame.y + corner.y);
        EXPECT_EQ(view.frameSize(), (KRSize{pane.width(), pane.height()}));

        // A page of 2000 × 1500 in the pane's scroll view, scrolled 300 to
        // the right and 200 up from its origin: the view lies as far off.
        auto scroll = std::make_shared<platform::ScrollView>();
        auto page = std::make_shared<platform::View>();
        page->setFrame({0, 0, 2000, 1500});
        scroll->setDocumentView(page);
        pane.addSubview(scroll);
        scroll->setContentSize(pane.width(), pane.height());
        scroll->contentView()->scrollToPoint({300, 200});
        window.placeGraphViewOnScreen();
        EXPECT_DOUBLE_EQ(view.screenPlacement()->viewOrigin.x, frame.x + corner.x - 300);
        EXPECT_DOUBLE_EQ(view.screenPlacement()->viewOrigin.y, frame.y + corner.y - 200);
        EXPECT_EQ(view.frameSize(), (KRSize{2000, 1500}));
        scroll->removeFromSuperview();
    }
    doc.reset();
    platform::RunLoop::main().drain();
}
