#include "app/Foundation/Utilities/DataMatrix/KRDataMatrixView.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/ScrollView.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace {

// A table of "r,c" texts of a given size.
struct Grid : KRDataMatrixDataSource {
    int32_t rows = 3, columns = 2;
    bool strongLines = false;
    int32_t howManyRows(const KRDataMatrixView&) const override { return rows; }
    int32_t howManyColumns(const KRDataMatrixView&) const override { return columns; }
    std::optional<std::string> titleForMatrixRow(const KRDataMatrixView&, int32_t r) const override {
        return "row " + std::to_string(r);
    }
    std::optional<std::string> titleForMatrixColumn(const KRDataMatrixView&, int32_t c) const override {
        return "col " + std::to_string(c);
    }
    std::optional<std::string> entryForMatrixRowColumn(const KRDataMatrixView&, int32_t r, int32_t c) const override {
        return std::to_string(r) + "," + std::to_string(c);
    }
    bool lineAboveLastRow(const KRDataMatrixView&) const override { return strongLines; }
    bool lineLeftOfLastColumn(const KRDataMatrixView&) const override { return strongLines; }
};

TEST(KRDataMatrixView, TheFrameFollowsTheSizeOfTheDataSource) {
    KRDataMatrixView view;
    EXPECT_EQ(view.numberOfRows(), 0);  // answers itself: empty
    Grid grid;
    view.setDataSource(&grid);
    EXPECT_EQ(view.width(), 220);
    EXPECT_EQ(view.height(), 60);
    // The same counts with new texts: redrawn, the frame kept.
    view.setFrameSize(300, 90);
    view.clearDirtyRects();
    view.shouldReloadData();
    EXPECT_EQ(view.width(), 300);
    EXPECT_FALSE(view.dirtyRects().empty());
    grid.rows = 10;
    view.shouldReloadData();
    EXPECT_EQ(view.frame().width, 220);
    EXPECT_EQ(view.frame().height, 165);
    view.setDataSource(nullptr);  // not read: the last size stays
    EXPECT_EQ(view.numberOfRows(), 10);
}

std::array<int, 3> pixel(const platform::BitmapImage& image, int x, int y) {
    uint8_t rgba[4];
    image.rgbaAt(x, y, rgba);  // the bitmap's rows from the top, as the flipped view counts
    return {rgba[0], rgba[1], rgba[2]};
}

// The view in a clip view of the size, scrolled to the point, drawn as the
// screen would show the clip view.
std::shared_ptr<platform::BitmapImage> render(const KRDataMatrixDataSource& source, double w, double h,
                                              platform::GraphicsPoint scroll) {
    auto clip = std::make_shared<platform::ClipView>();
    clip->setFrameSize(w, h);
    auto view = std::make_shared<KRDataMatrixView>();
    clip->addSubview(view);
    view->setDataSource(&source);
    clip->scrollToPoint(scroll);
    auto context = platform::GraphicsContext::createBitmap(int(w), int(h), w, h);
    // The bitmap counts y upward; the view is flipped.
    context->concatCTM({1, 0, 0, -1, -scroll.x, h + scroll.y});
    view->drawRect(*context, view->documentVisibleRect());
    return context->bitmapImage();
}

TEST(KRDataMatrixView, TitlesStayInSightWhileTheTableScrolls) {
    Grid grid;
    grid.rows = 40;
    grid.columns = 10;
    const std::array<int, 3> header{235, 235, 235}, white{255, 255, 255}, shaded{245, 245, 245}, grey{204, 204, 204};
    for (platform::GraphicsPoint scroll : {platform::GraphicsPoint{0, 0}, platform::GraphicsPoint{200, 300}}) {
        auto image = render(grid, 300, 120, scroll);
        SCOPED_TRACE(scroll.x);
        EXPECT_EQ(pixel(*image, 3, 52), header);     // the title column at the left edge
        EXPECT_EQ(pixel(*image, 150, 2), header);    // the title row at the top edge
    }
    auto image = render(grid, 300, 120, {0, 0});
    EXPECT_EQ(pixel(*image, 200, 17), shaded);  // row 0 takes the second of the row colours
    EXPECT_EQ(pixel(*image, 200, 32), white);
    // The line left of column 1 runs through the title row (half a pixel each side of x = 140).
    EXPECT_LT(pixel(*image, 140, 10)[0], header[0]);
    EXPECT_GT(pixel(*image, 140, 10)[0], grey[0]);
}

// A scroll by part of a row or column puts a row's top line under the title
// row (a column's left line under the title column): the titles stay clear.
TEST(KRDataMatrixView, GridLinesScrolledUnderTheTitlesAreNotDrawnOverThem) {
    Grid grid;
    grid.rows = 40;
    grid.columns = 10;
    const std::array<int, 3> header{235, 235, 235};
    // Scrolled 7 points down, row 0's top line (y = 15) lies 8 points under the view's top, in
    // the title row; scrolled 30 across, column 0's left line (x = 60) lies 30 points from the
    // left, in the title column. The points lie between the titles' texts.
    struct Case {
        platform::GraphicsPoint scroll;
        int x, y;  // a point of the titles a stray line would cross
    };
    for (const Case& c : {Case{{0, 7}, 150, 8}, Case{{0, 7}, 250, 8}, Case{{30, 0}, 30, 88}, Case{{30, 0}, 30, 103}}) {
        SCOPED_TRACE(std::to_string(c.scroll.x) + "," + std::to_string(c.scroll.y));
        auto image = render(grid, 300, 120, c.scroll);
        EXPECT_EQ(pixel(*image, c.x, c.y), header);
    }
}

TEST(KRDataMatrixView, StrongLinesMarkTheLastRowAndColumn) {
    Grid grid;
    grid.strongLines = true;
    auto image = render(grid, 300, 120, {0, 0});
    const std::array<int, 3> black{0, 0, 0};
    EXPECT_EQ(pixel(*image, 100, 45), black);  // y = 3 x 15
    EXPECT_EQ(pixel(*image, 140, 30), black);  // x = 1 x 80 + 60
    EXPECT_NE(pixel(*image, 250, 45), black);  // ends at the last column's right edge
}

TEST(KRDataMatrixView, NothingIsDrawnOutsideAScrollViewOrWithoutRows) {
    Grid grid;
    KRDataMatrixView loose;
    loose.setDataSource(&grid);
    EXPECT_TRUE(platform::isEmptyRect(loose.documentVisibleRect()));
    grid.rows = 0;
    auto image = render(grid, 100, 50, {0, 0});
    uint8_t rgba[4];
    image->rgbaAt(50, 25, rgba);
    EXPECT_EQ(rgba[3], 0);  // transparent: nothing drawn
}

}  // namespace

namespace {

// A small table with its strong lines, scrolled a little, as it would show
// (reference image reviewed once by eye).
TEST(KRDataMatrixView, RendersAsItsReferenceImage) {
    Grid grid;
    grid.rows = 6;
    grid.columns = 4;
    grid.strongLines = true;
    auto image = render(grid, 300, 90, {20, 15});
    views_test::expectMatchesReference(*image, "data-matrix.png");
}

}  // namespace
