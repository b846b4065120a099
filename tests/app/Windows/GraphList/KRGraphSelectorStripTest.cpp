// The graph selector's strip in a real document: the thumbnails of the
// graph list, the group headers and ends, the bands, the strip's own closed
// groups and the blue dot, and a click on a thumbnail choosing its graph.
#include <gtest/gtest.h>

#include "app/Windows/GraphList/KRGraphSelectorThumbnail.h"
#include "app/Settings/InputControllers/KRGraphSelectorCloseView.h"
#include "app/Settings/InputControllers/KRGraphSelectorController.h"
#include "app/Settings/InputControllers/KRGraphSelectorOpenView.h"
#include "platform/UI/Button.h"
#include "platform/UI/ScrollView.h"
#include "tests/app/Windows/GraphList/GraphListTestSupport.h"

namespace graphlist_test {
namespace {

struct SelectorStrip : StripFixture {
    SelectorStrip() {
        KRGraphSelectorThumbnail::registerWithGraphSelector();
        KRGraphSelectorThumbnail::setQueueForThumbnails(queue);
    }
    ~SelectorStrip() override {
        if (selector) selector->disconnectUI();
        if (owner) owner->setDocument(nullptr);
        KRGraphSelectorThumbnail::setQueueForThumbnails(nullptr);
    }
    // A [ B C ] D, the selector of a command's setting with its strip in a
    // scroll view 115 points high (the strip 100).
    void makeSelector() {
        makeDocument("ABCD");
        doc->groupGraphs(1, 2, "G");
        owner = std::make_shared<KRInputController>();
        owner->setDocument(doc.get());
        selector = std::make_shared<KRGraphSelectorController>();
        owner->connectWithName(selector, "Which Graph");
        scroll->setFrame({0, 0, 600, 115});
        scroll->setContentSize(600, 115);
        scroll->setDocumentView(shown);
        auto panel = std::make_shared<KRGraphSelectorController>();
        panel->setListOfGraphViews(shown);
        selector->moveUIFrom(panel.get());
    }
    int64_t serialAt(int64_t location) const { return doc->graphNumber(location)->serialNumber(); }
    KRGraphSelectorThumbnail* thumbnailAt(int64_t location) const {
        return dynamic_cast<KRGraphSelectorThumbnail*>(selector->thumbnailForSerialNumber(serialAt(location)));
    }
    int64_t saved(const char* key) {
        const platform::PropertyList p = selector->propertyList(platform::PropertyList());
        const platform::PropertyList* v = p.get(key);
        if (!v) return -100;
        if (v->isArray()) return v->size() == 1 && v->at(0)->isNumber() ? v->at(0)->asInteger() : -10 - int64_t(v->size());
        return v->asInteger();
    }

    std::shared_ptr<KRInputController> owner;
    std::shared_ptr<KRGraphSelectorController> selector;
    std::shared_ptr<platform::ScrollView> scroll = std::make_shared<platform::ScrollView>();
    std::shared_ptr<KRViewOfGraphsList> shown = std::make_shared<KRViewOfGraphsList>();
};

TEST_F(SelectorStrip, TheStripMirrorsTheListWithGroupsOfItsOwn) {
    makeSelector();
    ASSERT_EQ(selector->listOfGraphViews(), shown);
    EXPECT_EQ(shown->height(), 100);
    // A, G's header, B, C, G's end, D.
    ASSERT_EQ(shown->subviews().size(), 6u);
    ASSERT_TRUE(thumbnailAt(0) && thumbnailAt(2) && thumbnailAt(3) && thumbnailAt(5));
    EXPECT_EQ(shown->subviews()[0], thumbnailAt(0)->thumbnailView());
    KRGraphSelectorOpenView* header = selector->headerForSerialNumber(serialAt(1));
    ASSERT_TRUE(header);
    EXPECT_EQ(shown->subviews()[1].get(), header);
    EXPECT_EQ(header->groupName(), "G");
    EXPECT_EQ(header->howManyGraphsInGroup(), 2);
    EXPECT_NE(dynamic_cast<KRGraphSelectorCloseView*>(shown->subviews()[4].get()), nullptr);

    // 400 by 300 graphs: 132 wide at the top level, 123 inside the group,
    // which lies 7 points higher and is 7 points lower.
    struct Case {
        int64_t location;
        double x, y, width, height;
    } cases[] = {{0, 0, 0, 132, 100}, {2, 222, 7, 123, 93}, {3, 345, 7, 123, 93}};
    for (const Case& c : cases) {
        const platform::GraphicsRect f = thumbnailAt(c.location)->thumbnailView()->frame();
        EXPECT_EQ(f.x, c.x) << c.location;
        EXPECT_EQ(f.y, c.y) << c.location;
        EXPECT_EQ(f.width, c.width) << c.location;
        EXPECT_EQ(f.height, c.height) << c.location;
    }
    ASSERT_EQ(selector->bands().size(), 1u);
    EXPECT_EQ(selector->bands()[0].start, 132 + KRGraphSelectorOpenView::kWidth - 8);
    EXPECT_EQ(selector->bands()[0].end, 468 + 5);
    EXPECT_EQ(selector->bands()[0].depth, 1);
    ASSERT_EQ(shown->backgroundColors().size(), 1u);  // handed to the strip view
    EXPECT_EQ(shown->width(), 468 + KRGraphSelectorCloseView::kWidth + 132 + 3);

    // A click on C's thumbnail chooses C, with one undo step.
    thumbnailAt(3)->clickedOnGraphView(thumbnailAt(3)->viewOfGraph());
    EXPECT_EQ(selector->selectedGraph(), static_cast<KRGraphLink*>(doc->graphAtLocation(3)));
    EXPECT_EQ(saved("Selected"), 3);
    EXPECT_TRUE(thumbnailAt(3)->selected());
    EXPECT_FALSE(thumbnailAt(0)->selected());
    EXPECT_TRUE(selector->selectedGraphImage(100, 75));

    // Closing G in this strip: A, G's header, D; G shows the blue dot; saved as closed.
    header->toggleButton()->sendAction();
    EXPECT_EQ(shown->subviews().size(), 3u);
    EXPECT_FALSE(header->isOpen());
    EXPECT_TRUE(header->showsBlueDot());
    EXPECT_EQ(saved("Closed"), 1);
    EXPECT_TRUE(selector->bands().empty());
    EXPECT_FALSE(doc->undoManager()->canRedo());
    // The blue dot opens the groups around the chosen graph again.
    header->blueButton()->sendAction();
    EXPECT_EQ(shown->subviews().size(), 6u);
    EXPECT_TRUE(header->isOpen());
    EXPECT_EQ(saved("Closed"), -10);  // an empty array
    EXPECT_TRUE(header->showsBlueDot());  // C still lies inside G

    // The undo step's target: back to no graph; the strip follows when it is next brought up to date.
    selector->setSelection(-1);
    EXPECT_EQ(selector->selectedGraph(), nullptr);
    EXPECT_TRUE(selector->stripNeedsRebuild());
    selector->updateViewIfNeeded();
    EXPECT_FALSE(thumbnailAt(3)->selected());
    EXPECT_FALSE(header->showsBlueDot());

    selector->disconnectUI();
    EXPECT_TRUE(shown->subviews().empty());
    EXPECT_EQ(selector->thumbnailForSerialNumber(serialAt(0)), nullptr);
}

}  // namespace
}  // namespace graphlist_test
