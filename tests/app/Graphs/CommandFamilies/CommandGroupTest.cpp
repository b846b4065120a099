// What a command group gives the commands inside it: its row mask as the
// parent of theirs (nested groups chained, a command after a group free of
// it), and the opener's menu: the mask and font entries and moving the
// group's commands to another axis, with undo.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRMenuInputController.h"

#include "app/Graphs/Collapser/KRCollapserCommand.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

using namespace points_test;

namespace {

struct GroupFixture : PointsFixture {
    GroupFixture() {
        platform::Pasteboard::resetForTesting();
        x = numbers("x", {"1", "2", "3", "4"});
        y = numbers("y", {"1", "2", "3", "4"});
    }
    ~GroupFixture() override { platform::Pasteboard::resetForTesting(); }
    std::shared_ptr<KRPointsCommand> points() {
        auto c = DataDrawingCommand::createNewFor<KRPointsCommand>(graph.get());
        c->xSelector().setSelectionRecordUndo(x, false);
        c->ySelector().setSelectionRecordUndo(y, false);
        graph->appendCommand(c);
        return c;
    }
    std::shared_ptr<KRCollapserCommandOpen> open(std::optional<int64_t> maskColumn) {
        auto o = DataDrawingCommand::createNewFor<KRCollapserCommandOpen>(graph.get());
        if (maskColumn) o->maskController()->maskColumn().setSelectionRecordUndo(*maskColumn, false);
        if (maskColumn) o->maskController()->firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
        graph->appendCommand(o);
        return o;
    }
    void close() { graph->appendCommand(DataDrawingCommand::createNewFor<KRCollapserCommandClose>(graph.get())); }
    // The rows a command draws after the graph's data step.
    std::vector<int> rows(KRPointsCommand& c) {
        graph->updateCommandData();
        std::vector<int> out;
        auto points = c.cachedPoints();
        if (!points) return out;
        const PointCollection2D pc = points->pointCollection();
        const IntArray stored = pc.StoredPointNumbers();
        for (long i = 0; i < pc.Length(); ++i) out.push_back(stored.Length() ? stored(i) : int(i));
        return out;
    }
    int64_t x = 0, y = 0;
};

}  // namespace

TEST_F(GroupFixture, AGroupsMaskNarrowsTheMasksInsideIt) {
    const int64_t outer = numbers("outer", {"1", "0", "1", "1"});
    const int64_t inner = numbers("inner", {"1", "1", "0", "1"});
    auto g = open(outer);
    auto first = points();
    auto h = open(inner);
    auto nested = points();
    close();
    close();
    auto after = points();
    graph->setNeedToResetMask(true);
    EXPECT_EQ(rows(*first), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(rows(*nested), (std::vector<int>{0, 3}));
    EXPECT_EQ(rows(*after), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(first->mask()->parentMask(), g->maskController());
    EXPECT_EQ(h->maskController()->parentMask(), g->maskController());
    EXPECT_EQ(nested->mask()->parentMask(), h->maskController());
    EXPECT_EQ(after->mask()->parentMask(), nullptr);
    EXPECT_NE(first->mask()->structureString().find("(par)"), std::string::npos);

    // A change of the group's mask reaches the commands inside.
    h->maskController()->maskColumn().setSelectionRecordUndo(x, false);  // every row counts
    EXPECT_EQ(rows(*nested), (std::vector<int>{0, 2, 3}));
    h->maskController()->firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    const int64_t narrower = numbers("narrower", {"1", "0", "1", "0"});
    g->maskController()->maskColumn().setSelectionRecordUndo(narrower, false);
    g->maskController()->firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    EXPECT_EQ(rows(*first), (std::vector<int>{0, 2}));
    EXPECT_EQ(rows(*nested), (std::vector<int>{0, 2}));

    // A command's own mask and its group's both count.
    const int64_t own = numbers("own", {"0", "1", "1", "1"});
    first->mask()->maskColumn().setSelectionRecordUndo(own, false);
    first->mask()->firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    EXPECT_EQ(rows(*first), (std::vector<int>{2}));

    // Leaving the group: a list change chains the masks again before the
    // next drawing.
    graph->moveCommandOldPlaceNewPlace(*graph->numberOfCommand(first.get()), int64_t(graph->commandList().size()) - 1);
    EXPECT_EQ(rows(*first), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(first->mask()->parentMask(), nullptr);
}

TEST_F(GroupFixture, TheOpenersMenuMovesTheGroupsCommandsToAnAxis) {
    auto g = open(std::nullopt);
    auto a = points();
    auto b = points();
    close();
    EXPECT_EQ(app_test::menuTitles(*g->gearMenuFor()), (std::vector<std::string>{"Copy Mask", "Paste Mask", "Paste Font", "-",
                                                                   "Add Note", "Help"}));
    graph->addSplitXAxis();
    graph->addSplitXAxis();
    auto menu = g->gearMenuFor();
    EXPECT_EQ(menu->indexOfItemWithTitle("Move commands to Y Axis"), -1);
    const int at = menu->indexOfItemWithTitle("Move commands to X Axis");
    ASSERT_NE(at, -1);
    auto axes = menu->itemAtIndex(at)->submenu();
    ASSERT_TRUE(axes);
    ASSERT_EQ(axes->numberOfItems(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(axes->itemAtIndex(i)->tag(), i);
    EXPECT_EQ(axes->itemAtIndex(2)->title(), "Axis 3");  // a split axis without a title
    axes->itemAtIndex(2)->choose();
    EXPECT_EQ(a->whichXAxis(), 2);
    EXPECT_EQ(b->whichXAxis(), 2);
    doc.undo.undo();
    EXPECT_EQ(a->whichXAxis(), 0);
    EXPECT_EQ(b->whichXAxis(), 0);
}

TEST_F(GroupFixture, AFontIsPastedIntoEveryCommandOfTheGroup) {
    auto empty = open(std::nullopt);
    close();
    auto g = open(std::nullopt);
    auto a = points();
    auto b = points();
    close();
    auto source = points();
    source->fontController()->setOverwriteSizeTagRecordUndo(3, false);
    source->copyFontSettings();
    auto paste = [](KRCollapserCommandOpen& opener) {
        auto menu = opener.gearMenuFor();
        return menu->itemAtIndex(menu->indexOfItemWithTitle("Paste Font"));
    };
    EXPECT_FALSE(paste(*empty)->isEnabled());  // no command with a font
    ASSERT_TRUE(paste(*g)->isEnabled());
    platform::PropertyList options = platform::PropertyList::dictionary();
    options.set("For a Dictionary", platform::PropertyList::boolean(true));
    const platform::PropertyList before = a->fontController()->propertyList(options);
    paste(*g)->choose();
    const platform::PropertyList pasted = source->fontController()->propertyList(options);
    EXPECT_EQ(a->fontController()->propertyList(options), pasted);
    EXPECT_EQ(b->fontController()->propertyList(options), pasted);
    EXPECT_EQ(doc.undo.undoActionName(), "Paste Font Settings");
    doc.undo.undo();
    EXPECT_EQ(a->fontController()->propertyList(options), before);
    EXPECT_EQ(b->fontController()->propertyList(options), before);
}

// The group rows are as wide as every kind's row, the closed opener 20
// points narrower; split axes do not widen them past the list. Without a
// row there is no width.
TEST_F(GroupFixture, GroupRowsFitTheListAndNarrowWhenClosed) {
    auto opener = open(std::nullopt);
    auto closer = DataDrawingCommand::createNewFor<KRCollapserCommandClose>(graph.get());
    graph->appendCommand(closer);
    EXPECT_EQ(opener->rowWidth(), 0);
    opener->containingView();
    closer->containingView();
    struct Case {
        bool open;
        int64_t splitX, splitY;
        double opener, closer;
    };
    const double row = 300;  // every kind's row
    const Case cases[] = {{true, 0, 0, row, row}, {true, 1, 0, row, row}, {false, 0, 2, row - 20, row}, {false, 0, 0, row - 20, row}};
    for (const Case& c : cases) {
        opener->setAxisWithXCountYCount(c.splitX, c.splitY);
        closer->setAxisWithXCountYCount(c.splitX, c.splitY);
        opener->setOpen(c.open);
        EXPECT_EQ(opener->rowWidth(), c.opener) << c.open << c.splitX << c.splitY;
        EXPECT_EQ(closer->rowWidth(), c.closer) << c.splitX << c.splitY;
    }
    opener->clearView();
    EXPECT_EQ(opener->rowWidth(), 0);
}
