#include <gtest/gtest.h>

#include <cstring>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsReusedBitmap.h"
#include "platform/ImageIO/BitmapImage.h"
#include "tests/app/Model/DataTable/Spreadsheet/SpreadsheetTestSupport.h"

using namespace sheet_test;
using Rects = std::vector<platform::GraphicsRect>;

namespace {
struct Redraw : SheetFixture {};
}  // namespace

TEST_F(Redraw, RunsOfRowsAndColumnsBecomeOneRectangleEach) {
    columns(4, 30);
    clearDirt();
    controller.markRowsForDisplay({2, 3, 4, 7});
    const double w = views.content->width(), rw = views.rows->width();
    EXPECT_EQ(views.content->dirtyRects(), (Rects{{0, 32, w, 48}, {0, 112, w, 16}}));
    EXPECT_EQ(views.rows->dirtyRects(), (Rects{{0, 32, rw, 48}, {0, 112, rw, 16}}));

    clearDirt();
    controller.markColumnsForDisplay({0, 1, 3});
    const double h = views.content->height(), hh = 16 + 5;  // the title cells
    EXPECT_EQ(views.content->dirtyRects(), (Rects{{0, 0, 142, h}, {213, 0, 71, h}}));
    EXPECT_EQ(views.header->dirtyRects(), (Rects{{0, 0, 142, hh}, {213, 0, 71, hh}}));

    // An index beyond the columns: the whole views instead.
    clearDirt();
    controller.markColumnsForDisplay({1, 9});
    EXPECT_EQ(views.content->dirtyRects(), (Rects{{71, 0, 71, h}, views.content->bounds()}));
    EXPECT_EQ(views.header->dirtyRects(), (Rects{{71, 0, 71, hh}, views.header->bounds()}));
}

TEST_F(Redraw, EveryOtherRowOfAHundredThousandFarBelowIsOneRectangle) {
    columns(1, 100000);
    KRDataTable::IndexSet everyOther;
    for (int64_t r = 0; r < 100000; r += 2) everyOther.insert(r);
    clearDirt();
    controller.markRowsForDisplay(everyOther);
    // The view shows rows near the top: the rows within 1,000 points of it
    // one by one, then one rectangle from there to the last selected row.
    const platform::GraphicsRect v = views.content->visibleRect();
    const auto hi = int64_t((v.y + v.height + 1000) / 16);
    const Rects& dirty = views.content->dirtyRects();
    // A selected row just inside joins the far run.
    const int64_t start = hi % 2 == 0 ? hi : hi - 1;
    ASSERT_EQ(dirty.size(), size_t(start / 2 + 1));
    EXPECT_EQ(dirty.back(), (platform::GraphicsRect{0, start * 16.0, views.content->width(), (99998 - start + 1) * 16.0}));
}

TEST_F(Redraw, NoticesOfCellsColumnsAndRowsBelow) {
    columns(4, 30);
    const double h = views.content->height();
    clearDirt();
    controller.redrawColumnRow(2, 5);  // data column 2 is display column 1
    controller.redrawColumns({1, 2, 4});
    EXPECT_EQ(views.content->dirtyRects(),
              (Rects{{71, 80, 71, 16}, {0, 0, 71, h}, {71, 0, 71, h}, {213, 0, 71, h}}));
    clearDirt();
    controller.redrawBelowRowInColumns(10, {1, 2, 4});
    EXPECT_EQ(views.content->dirtyRects(), (Rects{{0, 160, 142, h - 160}, {213, 160, 71, h - 160}}));
    // Indices the maps do not know are dropped, as is the not-found index.
    clearDirt();
    controller.redrawColumnRow(KRDataTable::kNotFound, 1);
    controller.redrawColumnRow(1, KRDataTable::kNotFound);
    controller.redrawColumn(99);
    controller.redrawBelowRowInColumns(KRDataTable::kNotFound, {1});
    controller.addOrRemovedRowsFromColumns({}, {1});
    EXPECT_TRUE(views.content->dirtyRects().empty());
}

TEST_F(Redraw, RowCountNoticesAreCoalescedIntoOneUpdate) {
    columns(2, 10);
    ASSERT_EQ(controller.preparedForNumberOfRows(), 10);
    // Rows added to the column itself, the model's table left out of it.
    table().columnNumber(1)->addRowIndicesWithStrings({10, 11, 12}, {"1", "2", "3"});
    platform::RunLoop::main().drain();
    ASSERT_EQ(controller.numberOfRows(), 13);
    ASSERT_EQ(controller.preparedForNumberOfRows(), 10);
    controller.numberOfRowsMightHaveChanged();
    controller.numberOfRowsMightHaveChanged();
    EXPECT_TRUE(controller.numberRefreshPending());
    clearDirt();
    platform::RunLoop::main().drain();
    EXPECT_FALSE(controller.numberRefreshPending());
    EXPECT_EQ(controller.preparedForNumberOfRows(), 13);
    // The row numbers from the old count down are redrawn, once.
    const double top = 10 * 16.0;
    EXPECT_EQ(views.rows->dirtyRects(), (Rects{{0, top, views.rows->width(), views.rows->height() - top}}));

    // Run early: the scheduled one goes.
    table().removeRowNumbersFromColumns({12}, {1, 2});
    ASSERT_TRUE(controller.numberRefreshPending());
    controller.updateNumberOfRowsNowIfNeeded();
    EXPECT_FALSE(controller.numberRefreshPending());
    EXPECT_EQ(controller.preparedForNumberOfRows(), 12);
    platform::RunLoop::main().drain();
    clearDirt();
    // An unchanged count repaints nothing.
    controller.numberOfRowsMightHaveChanged();
    platform::RunLoop::main().drain();
    EXPECT_TRUE(views.rows->dirtyRects().empty());
}

TEST_F(Redraw, ReadingAloudFramesTheShownCell) {
    columns(3, 10);
    clearDirt();
    controller.readColumnRow(2, 4);
    EXPECT_EQ(views.content->readColumn(), 1);
    EXPECT_EQ(views.content->readRow(), 4);
    EXPECT_EQ(views.content->dirtyRects(), (Rects{{66, 59, 81, 26}}));
    table().columnNumber(2)->setShouldShow(false);
    relayout();
    controller.readColumnRow(2, 4);  // a hidden column: the mark goes
    EXPECT_EQ(views.content->readRow(), KRDataTable::kNotFound);
}

// A picture left uncleared where the views paint opaque first shows the same
// pixels as a cleared one: over memory full of another colour, nothing of it
// is left, with few rows or many, selected rows, and two pixels a point.
struct OpaqueFirst : SheetFixture {
    void expectSamePictures(int scale) {
        const int pw = 600 * scale, ph = 400 * scale;
        auto cleared = platform::GraphicsContext::createBitmap(pw, ph, 600, 400);
        views.container->drawHierarchy(*cleared, views.container->bounds());
        std::vector<uint32_t> memory(size_t(pw) * size_t(ph), 0xff00ff00u);
        std::shared_ptr<platform::BitmapImage> left;
        {
            platform::ReusedBitmapScope scope(memory, pw, ph, platform::ReusedBitmapScope::Start::AsLeft);
            auto covered = platform::GraphicsContext::createCoveredBitmap(pw, ph, 600, 400, views.paintedOpaqueFirst());
            ASSERT_TRUE(covered);
            views.container->drawHierarchy(*covered, views.container->bounds());
            left = covered->bitmapImage();
        }
        const auto want = cleared->bitmapImage();
        ASSERT_TRUE(want && left);
        ASSERT_EQ(want->bytesPerRow(), left->bytesPerRow());
        EXPECT_EQ(0, std::memcmp(want->bitmapData(), left->bitmapData(), size_t(want->bytesPerRow()) * size_t(ph)));
    }
};

TEST_F(OpaqueFirst, FewerRowsThanTheWindowShows) {
    columns(2, 3);
    expectSamePictures(1);
}

TEST_F(OpaqueFirst, ManyRowsSomeSelected) {
    columns(6, 200);
    controller.selectRowIndexes({1, 4, 5});
    expectSamePictures(1);
}

TEST_F(OpaqueFirst, TwoPixelsAPoint) {
    columns(3, 40);
    controller.selectRowIndexes({0, 39});
    expectSamePictures(2);
}

// A window's picture large enough to take the memory the last one let go:
// what the last one showed is not left where the views do not paint first.
TEST_F(OpaqueFirst, OverTheLastWindowsPixels) {
    columns(3, 40);
    const int pw = 1200, ph = 800;
    {
        auto last = platform::GraphicsContext::createCoveredBitmap(pw, ph, 600, 400, {});
        ASSERT_TRUE(last);
        last->setFillColor(platform::GraphicsColor{0, 1, 0, 1});
        last->fillRect({0, 0, 600, 400});
    }
    auto cleared = platform::GraphicsContext::createBitmap(pw, ph, 600, 400);
    auto covered = platform::GraphicsContext::createCoveredBitmap(pw, ph, 600, 400, views.paintedOpaqueFirst());
    ASSERT_TRUE(cleared && covered);
    views.container->drawHierarchy(*cleared, views.container->bounds());
    views.container->drawHierarchy(*covered, views.container->bounds());
    const auto want = cleared->bitmapImage(), got = covered->bitmapImage();
    ASSERT_TRUE(want && got);
    EXPECT_EQ(0, std::memcmp(want->bitmapData(), got->bitmapData(), size_t(want->bytesPerRow()) * size_t(ph)));
}
