// Presses that reach the sheet preview through the window and its scroll
// view: the drag tracked until release, presses beside the sheet, and the
// clip view scrolled while a drag nears an edge.
#include <gtest/gtest.h>

#include <array>

#include "app/Foundation/XLS/KRXLSDocument.h"
#include "app/Foundation/XLS/KRXLSheetView.h"
#include "app/Foundation/XLS/KRXLSheetViewScroller.h"
#include "platform/UI/Event.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/Foundation/XLS/GridWorkbook.h"
#include "tests/platform/Spreadsheet/WorkbookFixtures.h"

namespace {


using platform::EventTracking;
using platform::EventType;

struct Tracking : ::testing::Test {
    Tracking() {
        EventTracking::resetForTesting();
        EXPECT_TRUE(books.python(ambrel_test::kGridWorkbookScript));
        book = KRXLSDocument::createWithPath((books / "grid.xlsx").string());
        view = std::make_shared<KRXLSheetView>();
        view->setSheet(book->sheetNumber(0));
        view->setSelectionChanged([this] { ++told; });
        scroller = std::make_shared<KRXLSheetViewScroller>();
        scroller->setDocumentView(view);
        window->setFrame({0, 0, 100, 50});
        window->setContentView(scroller);
        scroller->setContentSize(100, 50);  // two columns and two and a half rows in sight
    }
    ~Tracking() override {
        EventTracking::resetForTesting();
        view->setSheet(nullptr);
    }
    // A point of the sheet (y from its top) in the window (y from its bottom), as things stand now.
    platform::GraphicsPoint inWindow(double x, double y) const { return view->convertPointToView({x, y}, nullptr); }
    void press(platform::GraphicsPoint at, unsigned flags = 0) {
        window->sendEvent(platform::Event::mouse(EventType::LeftMouseDown, at, flags));
    }
    void post(EventType type, platform::GraphicsPoint at) { EventTracking::post(platform::Event::mouse(type, at)); }
    platform::GraphicsPoint scrolled() const { return {scroller->contentView()->bounds().x, scroller->contentView()->bounds().y}; }
    std::array<int, 4> selection() const {
        const KRXLSRange r = view->rowRange(), c = view->columnRange();
        return {r.location, r.location + r.length - 1, c.location, c.location + c.length - 1};
    }

    ambrel_test::WorkbookFolder books;
    std::unique_ptr<KRXLSDocument> book;
    std::shared_ptr<KRXLSheetView> view;
    std::shared_ptr<KRXLSheetViewScroller> scroller;
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    int told = 0;
};

TEST_F(Tracking, APressIsTrackedThroughItsDragsUntilRelease) {
    post(EventType::LeftMouseDragged, inWindow(75, 10));
    post(EventType::LeftMouseDragged, inWindow(75, 30));
    post(EventType::LeftMouseUp, inWindow(75, 30));
    view->clearDirtyRects();
    press(inWindow(25, 10));
    EXPECT_TRUE(view->selectionActive());
    EXPECT_EQ(selection(), (std::array<int, 4>{0, 1, 0, 1}));
    EXPECT_FALSE(view->currentlyDragging());
    // The press, each of two drags that changed it and the release.
    EXPECT_EQ(told, 4);
    EXPECT_FALSE(view->dirtyRects().empty());
    EXPECT_EQ(EventTracking::pendingCount(), 0u);
}

TEST_F(Tracking, PressesBesideTheSheetClearTheSelectionUnlessShiftIsHeld) {
    scroller->setContentSize(400, 200);  // the whole sheet and room beside it
    window->setFrame({0, 0, 400, 200});
    view->selectRegion(1, 1, 2, 2);
    press(inWindow(300, 10), platform::ModifierFlags::kShift);
    EXPECT_TRUE(view->selectionActive());
    press(inWindow(300, 10));
    EXPECT_FALSE(view->selectionActive());
    // Control on a cell clears too, although the window sends it as a menu request.
    view->selectRegion(1, 1, 2, 2);
    press(inWindow(75, 30), platform::ModifierFlags::kControl);
    EXPECT_FALSE(view->selectionActive());
}

TEST_F(Tracking, DragsNearAnEdgeWithMoreBeyondScrollTheClipView) {
    // Near the bottom edge: the clip view moves down.
    post(EventType::LeftMouseDragged, inWindow(25, 45));
    press(inWindow(25, 10));
    EXPECT_GT(scrolled().y, 0);
    EXPECT_EQ(scrolled().x, 0);
    EXPECT_EQ(selection(), (std::array<int, 4>{0, 2, 0, 0}));

    // Near the right edge: it moves right; near the top again, with the view scrolled down, up.
    const double down = scrolled().y;
    post(EventType::LeftMouseDragged, inWindow(95, down + 25));
    press(inWindow(25, down + 25));
    EXPECT_GT(scrolled().x, 0);
    const platform::GraphicsPoint before = scrolled();
    post(EventType::LeftMouseDragged, inWindow(before.x + 25, before.y + 2));
    press(inWindow(before.x + 25, before.y + 25));
    EXPECT_LT(scrolled().y, before.y);

    // In the middle of what is shown nothing scrolls.
    const platform::GraphicsPoint still = scrolled();
    post(EventType::LeftMouseDragged, inWindow(still.x + 50, still.y + 25));
    press(inWindow(still.x + 40, still.y + 25));
    EXPECT_EQ(scrolled(), still);
}

TEST(SheetScroller, WithoutAPreviewInItsClipViewAPressIsASeriousMessage) {
    auto center = std::make_shared<VQMessageCenter>();
    VQMessageCenter::installCenterForCurrentThread(center);
    KRXLSheetViewScroller empty;
    empty.mouseDown(platform::Event::mouse(EventType::LeftMouseDown, {5, 5}));
    VQMessageCenter::installCenterForCurrentThread(nullptr);
    const auto messages = center->shownAndWaitingMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].shortDescription(), "Expected a sheet");
}

}  // namespace
