#include "shared/Support/ViewList/VQViewList.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/PrintOperation.h"
#include "platform/UI/ScrollView.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

std::shared_ptr<platform::View> row(double w, double h) {
    auto v = std::make_shared<platform::View>();
    v->setFrameSize(w, h);
    return v;
}

// Answers what it is told to and logs what it hears.
class Listener : public VQViewListDelegate {
public:
    bool answersViewListOperation(VQViewListOperation op) const override { return answered.count(op) > 0; }
    void moveView(const platform::Notification& n) override { moves.push_back(std::any_cast<VQViewListDrop>(n.userInfo)); }
    void addView(const platform::Notification& n) override { adds.push_back(std::any_cast<VQViewListDrop>(n.userInfo)); }
    int64_t viewListModifyDrag(VQViewList&, int64_t position) override { return modifyTo.value_or(position); }
    void sizeChangedForViewListFromTo(VQViewList&, platform::GraphicsSize f, platform::GraphicsSize t) override {
        sizes.push_back({f, t});
    }
    void deleteSelectedEntries() override { log.push_back("delete"); }
    void hitSpaceBar(VQViewList&) override { log.push_back("space"); }
    void keyDownInViewWithEvent(platform::View* v, const platform::Event& e) override {
        log.push_back("arrow " + std::to_string(e.keyCode) + (v ? " view" : " none"));
    }

    std::set<VQViewListOperation> answered = {VQViewListOperation::MoveView, VQViewListOperation::AddView,
                                              VQViewListOperation::SizeChanged};
    std::vector<VQViewListDrop> moves, adds;
    std::vector<std::pair<platform::GraphicsSize, platform::GraphicsSize>> sizes;
    std::optional<int64_t> modifyTo;
    std::vector<std::string> log;
};

bool received(const std::string& text) {
    for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        if (m.shortDescription() == text) return true;
    return false;
}

struct ViewListTest : ::testing::Test {
    ViewListTest() {
        VQMessageCenter::resetForTesting();
        list->setDelegate(&listener);
    }
    // Three rows 100 x 20 at y 2, 24, 46 (the default spacings of 2).
    void fill(int count = 3) {
        for (int i = 0; i < count; ++i) list->addSubview(row(100, 20));
    }
    std::shared_ptr<VQViewList> list = std::make_shared<VQViewList>();
    Listener listener;
};

TEST_F(ViewListTest, StacksViewsAndFitsItsFrame) {
    EXPECT_EQ(list->numberOfViews(), 0);
    list->fitFrameAroundList();
    EXPECT_EQ(list->frame().width, 1);  // an empty list is 1 by 1
    EXPECT_EQ(list->frame().height, 1);
    fill();
    EXPECT_EQ(list->viewList()[0]->frameOrigin(), (platform::GraphicsPoint{0, 2}));
    EXPECT_EQ(list->viewList()[2]->frameOrigin(), (platform::GraphicsPoint{0, 46}));
    EXPECT_EQ(list->width(), 120);  // the first view's width plus 20 on the right
    EXPECT_EQ(list->height(), 68);
    EXPECT_EQ(list->maximumWidth(), 100);

    // Inside a clip view the list is at least as large as the visible area.
    auto scroll = std::make_shared<platform::ScrollView>();
    scroll->setContentSize(300, 400);
    auto empty = std::make_shared<VQViewList>();
    scroll->setDocumentView(empty);
    empty->fitFrameAroundList();
    EXPECT_EQ(empty->width(), 300);
    EXPECT_EQ(empty->height(), 400);
}

TEST_F(ViewListTest, ARowThatGrowsMovesTheRowsBelowAndTellsTheDelegateOnce) {
    auto scroll = std::make_shared<platform::ScrollView>();
    scroll->setContentSize(200, 50);  // lower than the list
    scroll->setDocumentView(list);
    fill();
    const double before = list->height();
    auto first = list->viewList()[0];
    first->setFrameSize(100, 30);
    list->frameChanged(*first);
    EXPECT_EQ(list->viewList()[1]->frameOrigin().y, 34);
    EXPECT_EQ(list->viewList()[2]->frameOrigin().y, 56);
    EXPECT_EQ(list->height(), before + 10);
    ASSERT_EQ(listener.sizes.size(), 1u);
    EXPECT_EQ(listener.sizes[0].second.height - listener.sizes[0].first.height, 10);

    // A frame change without a height change moves nothing and says nothing.
    first->setFrameSize(110, 30);
    list->frameChanged(*first);
    EXPECT_EQ(list->viewList()[1]->frameOrigin().y, 34);
    EXPECT_EQ(listener.sizes.size(), 1u);
}

TEST_F(ViewListTest, ViewsThatFillTheWidthFollowTheVisibleArea) {
    auto scroll = std::make_shared<platform::ScrollView>();
    scroll->setContentSize(200, 300);
    scroll->setDocumentView(list);
    fill(2);
    EXPECT_EQ(list->viewList()[0]->width(), 100) << "off by default";
    list->setSpaceToTheRight(4);
    list->setViewsFillWidth(true);
    list->addSubview(row(260, 20));  // wider than the list shows
    for (const auto& v : list->viewList()) EXPECT_EQ(v->width(), 196);
    EXPECT_EQ(list->width(), 200) << "nothing to scroll sideways";
    scroll->setContentSize(150, 300);
    list->superviewSizeChanged();
    for (const auto& v : list->viewList()) EXPECT_EQ(v->width(), 146);
    EXPECT_EQ(list->width(), 150);
}

TEST_F(ViewListTest, TheDropLineFallsBetweenViews) {
    fill();
    struct Case {
        double y;
        int64_t fixed;
        int64_t position;
        double line;
    } cases[] = {
        {3, 0, 0, 1},    // near the first view's top: above it
        {12, 0, 1, 23},  // exactly half-way down the first view: below it
        {11, 0, 0, 1},   // just above half-way
        {80, 0, 3, 67},  // past the last view: under it
        {3, 2, 2, 45},   // two fixed lines: never above the third view
    };
    for (const Case& c : cases) {
        list->setHowManyLinesToFix(c.fixed);
        list->drawDragLine(c.y);
        EXPECT_EQ(list->currentlySelectedLine(), c.position) << c.y;
        EXPECT_EQ(list->drawLineAt(), c.line) << c.y;
    }
    // The delegate may move the position; the line follows it.
    list->setHowManyLinesToFix(0);
    listener.answered.insert(VQViewListOperation::ModifyDrag);
    listener.modifyTo = 2;
    list->drawDragLine(3);
    EXPECT_EQ(list->currentlySelectedLine(), 2);
    EXPECT_EQ(list->drawLineAt(), 45);
}

// An empty list with a least height keeps that room, its views or none;
// a drag over it draws the line at its top (on screen, where it is seen),
// and the drop is an add at the first position.
TEST_F(ViewListTest, AnEmptyListKeepsItsLeastHeightAndTakesADropAtItsTop) {
    list->setMinimumHeight(26);
    list->fitFrameAroundList();
    EXPECT_EQ(list->height(), 26);
    list->drawDragLine(13);
    EXPECT_EQ(list->currentlySelectedLine(), 0);
    EXPECT_EQ(list->drawLineAt(), 1);
    platform::DraggingInfo info;
    info.pasteboard = std::make_shared<platform::Pasteboard>("test");
    EXPECT_TRUE(list->performDragOperation(info));
    ASSERT_EQ(listener.adds.size(), 1u);
    EXPECT_EQ(*listener.adds[0].entryNumber, 0);
    EXPECT_LT(list->drawLineAt(), 0);
    // Taller with its views than the least height: fitted round them.
    fill();
    list->fitFrameAroundList();
    EXPECT_EQ(list->height(), 68);
}

TEST_F(ViewListTest, DropsBecomeMoveOrAddNotices) {
    fill(5);
    auto pasteboard = std::make_shared<platform::Pasteboard>("test");
    auto dropAt = [&](platform::View* source, int64_t line, unsigned flags) {
        platform::DraggingInfo info;
        info.source = source;
        info.pasteboard = pasteboard;
        info.modifierFlags = flags;
        list->setCurrentlySelectedLine(line);
        return list->performDragOperation(info);
    };
    platform::View* third = list->viewList()[2].get();
    EXPECT_TRUE(dropAt(third, 3, 0));  // one position below itself: nothing
    EXPECT_TRUE(listener.moves.empty());
    EXPECT_TRUE(dropAt(third, 4, 0));  // two below: a move
    ASSERT_EQ(listener.moves.size(), 1u);
    EXPECT_EQ(*listener.moves[0].removeFrom, 2);
    EXPECT_EQ(*listener.moves[0].putIn, 3);
    EXPECT_EQ(listener.moves[0].whatEntry, third);
    EXPECT_EQ(list->currentlySelectedLine(), -1);

    EXPECT_TRUE(dropAt(third, 1, platform::ModifierFlags::kOption));  // Option: an add, not a move
    ASSERT_EQ(listener.adds.size(), 1u);
    EXPECT_EQ(*listener.adds[0].entryNumber, 1);
    EXPECT_EQ(listener.adds[0].pasteboard, pasteboard);
    EXPECT_TRUE(dropAt(nullptr, 99, 0));  // a stored position past the end is lowered to it
    EXPECT_EQ(*listener.adds[1].entryNumber, 5);

    platform::DraggingInfo nothing;  // neither a pasteboard nor a source: refused
    EXPECT_FALSE(list->performDragOperation(nothing));
    EXPECT_EQ(listener.adds.size(), 2u);

    // A delegate that does not take adds: the notice goes to the default centre.
    listener.answered.erase(VQViewListOperation::AddView);
    int posted = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, VQViewList::kAddEntryNotification, list.get(), [&](const platform::Notification&) { ++posted; });
    dropAt(nullptr, 0, 0);
    center.removeObserver(this);
    EXPECT_EQ(posted, 1);
}

TEST_F(ViewListTest, FixedViewsAndBadArgumentsAreRefused) {
    fill();
    list->setHowManyLinesToFix(1);
    platform::View* first = list->viewList()[0].get();
    list->removeView(first);
    EXPECT_TRUE(received("VQViewList: Trying to remove one of the fixed entries.  This should not happen."));
    EXPECT_EQ(list->numberOfViews(), 3);
    list->moveEntryFromPutInto(0, 2);
    EXPECT_TRUE(received("Trying to programmatically change one of the fixed views."));
    list->moveEntryFromPutInto(1, 7);
    EXPECT_TRUE(received("Internal error, can't move entries in VQViewList (indices are out of bounds)."));
    list->addSubview(nullptr);
    EXPECT_TRUE(received("Debug: Trying to add a nil view to a view list.  Not adding anything."));

    // A removable view goes and the rest close up.
    list->removeView(list->viewList()[1].get());
    EXPECT_EQ(list->numberOfViews(), 2);
    EXPECT_EQ(list->viewList()[1]->frameOrigin().y, 24);

    // Replacing the rows stops at an element that is no view.
    auto a = row(50, 10), b = row(50, 10);
    list->setSubviews({a, nullptr, b});
    EXPECT_TRUE(received("not a view"));
    EXPECT_EQ(list->numberOfViews(), 2);
    list->setSubviews({b, a});
    EXPECT_EQ(list->viewList()[0], b);
    EXPECT_EQ(a->frameOrigin().y, 14);
    EXPECT_EQ(list->subviews().size(), 2u);  // the old rows left the list
}

TEST_F(ViewListTest, KeysGoToTheDelegate) {
    listener.answered.insert({VQViewListOperation::DeleteSelectedEntries, VQViewListOperation::HitSpaceBar,
                              VQViewListOperation::KeyDownInView});
    for (uint16_t code : {platform::KeyCode::kDelete, platform::KeyCode::kForwardDelete, platform::KeyCode::kSpace,
                          platform::KeyCode::kUpArrow, uint16_t(0)})
        list->keyDown(platform::Event::key(code));
    EXPECT_EQ(listener.log, (std::vector<std::string>{"delete", "delete", "space", "arrow 126 none"}));
}

// ---- printing ---------------------------------------------------------------------------------------

// Pages of 100 points: paper 300 high less margins of 100 each.
platform::PrintInfo shortPaper() {
    platform::PrintInfo info;
    info.paperHeight = 300;
    info.topMargin = info.bottomMargin = 100;
    return info;
}

int pdfPages(const std::vector<uint8_t>& pdf) {
    char name[] = "/tmp/ambrel-viewlist-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return -1;
    close(fd);
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(pdf.data()), std::streamsize(pdf.size()));
    std::string command = std::string("pdfinfo ") + name + " 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    int pages = -1;
    char line[512];
    while (out && fgets(line, sizeof line, out))
        if (std::sscanf(line, "Pages: %d", &pages) == 1) break;
    if (out) pclose(out);
    std::remove(name);
    return pages;
}

TEST_F(ViewListTest, PagesAreCutBetweenRowsUnlessARowIsTooTall) {
    const platform::PrintInfo info = shortPaper();
    EXPECT_EQ(list->calculatePrintHeight(info), 100);
    EXPECT_TRUE(list->pageBoundaries(info).empty());
    EXPECT_EQ(platform::PrintOperation::pageCount(*list, info), 0);

    list->addSubview(row(100, 60));  // 2 .. 62
    list->addSubview(row(100, 60));  // 64 .. 124: does not fit, starts page 2
    list->addSubview(row(100, 30));  // 126 .. 156
    auto pages = list->pageBoundaries(info);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].y, 2);
    EXPECT_EQ(pages[0].height, 60);
    EXPECT_EQ(pages[1].y, 62);
    EXPECT_EQ(pages[1].height, 94);
    EXPECT_EQ(pages[1].width, list->width());

    list->addSubview(row(100, 250));  // 158 .. 408: taller than three quarters of a page
    pages = list->pageBoundaries(info);
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(pages[2].y, 162);  // whole pages cut off the tall row
    EXPECT_EQ(pages[2].height, 100);
    EXPECT_EQ(pages[4].y, 362);
    EXPECT_EQ(pages[4].height, 46);
    EXPECT_EQ(list->rectForPage(info, 1), pages[0]);
    EXPECT_EQ(list->locationOfPrintRect(info, pages[0]), (platform::GraphicsPoint{72, 140}));

    const std::vector<uint8_t> pdf = platform::PrintOperation::printViewToPDF(*list, info);
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(pdfPages(pdf), 5);
}

}  // namespace
