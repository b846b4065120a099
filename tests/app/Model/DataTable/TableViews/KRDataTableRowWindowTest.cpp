/*
 * Checks how a scrolling cell-based table shows its row labels in a small window of its own, and
 * how both kinds of table draw and edit. The fixture puts a table in a scroll view in a window,
 * and the delegate supplies the cell texts. Tests then stand in for the scroll view by calling
 * startedAScroll, boundsChanged and endedAScroll by hand. The label windows are counted across all
 * tables, so a test must leave none open, which the teardown checks. Drawing is judged by single
 * pixels, by luminance or against reference pictures.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/Model/DataTable/TableViews/KRDataTableRowWindow.h"
#include "app/Model/DataTable/TableViews/KRDataTableView.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewNew.h"
#include "app/Model/DataTable/TableViews/KRScrollForTableView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Application.h"
#include "tests/app/Model/DataTable/TableViews/TableViewsTestSupport.h"

using namespace std::chrono_literals;
using tableviews_test::Delegate;

namespace {

// A cell-based table in a scroll view 300 x 200 at (40, 30) of a window at (500, 400) on the screen.
struct Scrolled : ::testing::Test {
    // Declared first and so destroyed last: the table is given only this object's address.
    Delegate delegate;
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<KRScrollForTableView> scroll = std::make_shared<KRScrollForTableView>();
    std::shared_ptr<KRDataTableView> table;

    // Rows are 17 points high, so 30 rows make a document of 510 points in a view of 200. The
    // delegate's rows are filled before reloadData, which has the table take them up. An empty
    // lastLabel keeps the label that the grid gave the last row.
    void make(int rows, std::string lastLabel = {}) {
        window->setFrame({500, 400, 600, 400});
        window->setContentView(content);
        content->setFrame({0, 0, 600, 400});
        scroll->setFrame({40, 30, 300, 200});
        scroll->setContentSize(300, 200);
        content->addSubview(scroll);
        table = std::make_shared<KRDataTableView>(tableviews_test::identifiers(3));
        table->setFrame({0, 0, 900, 17.0 * rows});
        scroll->setDocumentView(table);
        table->awakeFromNib();
        delegate.rows = tableviews_test::grid(rows, 3);
        // Cell 0 of a row is its label. The row count is tested first because back() on an empty
        // list is undefined.
        if (rows > 0 && !lastLabel.empty()) delegate.rows.back()[0] = lastLabel;
        table->setDelegate(&delegate);
        table->reloadData();
    }
    void TearDown() override {
        // A test may have dropped the table itself, or never made one. Otherwise both the scroll
        // view's hold and the fixture's have to go before the count below can show that the table
        // took its window along.
        if (table) table->removeFromSuperview();
        table.reset();
        ASSERT_EQ(KRDataTableRowWindow::openWindowCount(), 0u);
    }
};

// Kind 1 opens a window only once the table is scrolled sideways, whereas kind 2 opens one with
// the labels still in place.
TEST_F(Scrolled, AWindowForKindTwoOrWhenScrolledSideways) {
    make(30);
    table->startedAScroll(1);
    EXPECT_EQ(table->rowWindow(), nullptr);
    table->startedAScroll(2);
    ASSERT_NE(table->rowWindow(), nullptr);
    KRDataTableRowWindow* first = table->rowWindow();
    EXPECT_EQ(first->tableParent(), table.get());
    EXPECT_EQ(first->parentWindow(), window);
    // Scrolled to the right, any kind makes a new one in place of the old.
    scroll->contentView()->scrollToPoint({100, 0});
    table->startedAScroll(1);
    ASSERT_NE(table->rowWindow(), nullptr);
    // A count of 1 after the second start shows that the old window was closed; from here on the
    // pointer in first must not be used.
    EXPECT_EQ(KRDataTableRowWindow::openWindowCount(), 1u);
}

TEST_F(Scrolled, TheWindowIsTheLastLabelWideBesideTheClipView) {
    make(30, "Row label 30");
    table->startedAScroll(2);
    ASSERT_NE(table->rowWindow(), nullptr);
    const double label = platform::GraphicsContext::measureText("Row label 30", *platform::GraphicsFont::userFont(11)).width;
    // The frame is in screen coordinates: the window's origin plus the scroll view's, then 10
    // further left and 5 lower, giving (530, 425). The height is the 200 of the visible part with
    // 5 added at each end, and the width is the measured label plus 26.
    EXPECT_EQ(table->rowWindow()->frame(), (platform::GraphicsRect{500 + 40 - 10, 400 + 30 - 5, 26 + label, 210}));
    // A click closes the window at once, without the fade that follows a scroll.
    table->rowWindow()->mouseDown();
    EXPECT_EQ(table->rowWindow(), nullptr);

    delegate.rows.clear();
    table->reloadData();
    table->startedAScroll(2);
    ASSERT_NE(table->rowWindow(), nullptr);
    // With no rows there is no label to measure, and the width falls back to a fixed 20.
    EXPECT_EQ(table->rowWindow()->frame().width, 20);
}

// A last row without a label (a row for a new entry) does not make the
// window too narrow for the labels in sight.
TEST_F(Scrolled, TheWindowIsAlsoAsWideAsTheLabelsInSight) {
    make(30, "");
    // Blanked here because make takes an empty label as "leave the grid's label alone".
    delegate.rows.back()[0] = "";
    // Row 2 spans y = 34 to 51, well within the 200 points in sight, so its label counts towards
    // the width though it is not the last.
    delegate.rows[2][0] = "12.3456,-0.98765";
    table->reloadData();
    table->startedAScroll(2);
    ASSERT_NE(table->rowWindow(), nullptr);
    const double label = platform::GraphicsContext::measureText("12.3456,-0.98765", *platform::GraphicsFont::userFont(11)).width;
    EXPECT_EQ(table->rowWindow()->frame().width, 26 + label);
}

TEST_F(Scrolled, NoWindowWithoutAScrollViewOrRowLabels) {
    make(5);
    // A delegate that declines to give object values leaves the window without label texts, so
    // none is opened.
    struct Mute : Delegate {
        bool answersObjectValues() const override { return false; }
    } mute;
    table->setDelegate(&mute);
    table->startedAScroll(2);
    EXPECT_EQ(table->rowWindow(), nullptr);
    // The working delegate goes back in before mute leaves scope, and it also shows that the loose
    // table below fails only for want of a scroll view.
    table->setDelegate(&delegate);
    auto loose = std::make_shared<KRDataTableView>(tableviews_test::identifiers(2));
    loose->setDelegate(&delegate);
    loose->startedAScroll(2);
    EXPECT_EQ(loose->rowWindow(), nullptr);
}

TEST_F(Scrolled, AfterTheScrollItStaysThenFadesOutInSevenTenths) {
    make(30);
    platform::RunLoop::TestClock clock;
    table->startedAScroll(2);
    ASSERT_NE(table->rowWindow(), nullptr);
    // Taken while the window is alive, to show later that it was really released and not just
    // forgotten by the table.
    std::weak_ptr<platform::Window> watched = table->rowWindow()->shared_from_this();
    table->endedAScroll();
    EXPECT_EQ(table->rowWindow()->totalTime(), 1);
    clock.advance(300ms);
    ASSERT_NE(table->rowWindow(), nullptr);
    EXPECT_EQ(table->rowWindow()->alphaValue(), 1);
    clock.advance(350ms);
    ASSERT_NE(table->rowWindow(), nullptr);
    // At 650 ms the fade, which fills the last 0.7 s of the 1 s total, is halfway: (1 - 0.65) /
    // 0.7 = 0.5.
    EXPECT_NEAR(table->rowWindow()->alphaValue(), 0.5, 0.01);
    // The steps add up to 1010 ms, just past the total time.
    clock.advance(360ms);
    EXPECT_EQ(table->rowWindow(), nullptr);
    EXPECT_TRUE(watched.expired());
}

TEST_F(Scrolled, TheLabelsFollowTheVisibleRowsAndScrollingRedrawsThem) {
    make(30);
    table->startedAScroll(2);
    ASSERT_NE(table->rowWindow(), nullptr);
    auto* labels = dynamic_cast<KRDataTableRowViewTemp*>(table->rowWindow()->contentView().get());
    ASSERT_NE(labels, nullptr);
    // 34 points are two rows of 17, which makes row 2 the first in sight.
    scroll->contentView()->scrollToPoint({0, 34});
    // Cleared after the scroll, so that the one rectangle counted below comes from boundsChanged
    // itself.
    labels->clearDirtyRects();
    table->boundsChanged(scroll->contentView().get());
    EXPECT_EQ(labels->dirtyRects().size(), 1u);
    table->boundsChanged(scroll->contentView().get());  // nothing moved since
    table->boundsChanged(table.get());                   // not the clip view
    EXPECT_EQ(labels->dirtyRects().size(), 1u);
    auto placed = labels->labelPlacements();
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed.front().first, 2);
    // Row 2's cell starts at the top of the visible part: its label at the top of the window.
    EXPECT_DOUBLE_EQ(placed.front().second.y, 210 - 16);
    // y runs upwards in the label window, so the next row's label lies 17 lower, at 177 after 194.
    EXPECT_DOUBLE_EQ(placed[1].second.y, 210 - 16 - 17);
    // 13 is half of the 26 points that the window adds to its label's width.
    EXPECT_DOUBLE_EQ(placed.front().second.x, 13);
}

TEST_F(Scrolled, ATableThatGoesClosesItsWindow) {
    make(30);
    table->startedAScroll(2);
    ASSERT_EQ(KRDataTableRowWindow::openWindowCount(), 1u);
    table->removeFromSuperview();
    table.reset();
    EXPECT_EQ(KRDataTableRowWindow::openWindowCount(), 0u);
}

// ---- the cell-based table ----

TEST_F(Scrolled, DashesOfGroupSeparatorsByDepth) {
    // Depth n gives n short dashes of 3 with gaps of 2, then one long dash of 100 - 5n and a last
    // gap of 2. Depth 3 leaves 85 for the long dash. The short dashes stop at ten, so depth 12
    // still has a long dash of 50, and a depth of zero or less gives no pattern, meaning a solid
    // line.
    struct Case {
        int64_t depth;
        std::vector<double> dashes;
    } cases[] = {{0, {}},
                 {-2, {}},
                 {1, {3, 2, 95, 2}},
                 {3, {3, 2, 3, 2, 3, 2, 85, 2}},
                 {12, {3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 50, 2}}};
    for (const Case& c : cases) {
        EXPECT_EQ(KRDecoratedTableView::separatorDashes(c.depth), c.dashes) << c.depth;
        double period = 0;
        for (double d : c.dashes) period += d;
        if (!c.dashes.empty()) {
            // 5n + (100 - 5n) + 2 is 102 at any depth, so lines of different depth stay in step
            // down the table.
            EXPECT_EQ(period, 102) << c.depth;
        }
    }
}

TEST_F(Scrolled, TheCellBasedTableDrawsSeparatorsDashedByDepthAndWholeColumnBackgrounds) {
    make(12);
    table->setFrame({0, 0, 300, 204});
    // Separators are named by the number of columns to their left: 1 is the line at x = 99.5. The
    // background's indices count from zero, so 2 is the last column.
    table->drawLinesAfterColumnsDepthInfo({1, 2}, {{1, 0}, {2, 1}});
    table->drawBackgroundAt({{{2}, platform::GraphicsColor{0, 0, 1, 1}}});
    // Drawing only a band from y = 110 still starts the dashes at 102.
    tableviews_test::Picture picture(*table, {0, 110, 300, 40});
    for (int y : {111, 120, 140}) EXPECT_TRUE(picture.dark(99, y)) << y;  // depth 0: solid, x = 99.5
    // The start is the multiple of 102 at or below the band's top, here 102 for 110. Dashes begun
    // at 110 would shift with each partial redraw and leave this pixel bare.
    EXPECT_TRUE(picture.dark(199, 103));   // 102..105 drawn
    EXPECT_FALSE(picture.dark(199, 106));  // 105..107 a gap
    EXPECT_TRUE(picture.dark(199, 120));   // 107..202 drawn
    // The whole column, not only the band, is filled.
    EXPECT_EQ(picture.at(250, 20)[2], 255);
    // White has full blue as well; only the missing red proves the fill.
    EXPECT_EQ(picture.at(250, 20)[0], 0);
}

TEST_F(Scrolled, TheCellBasedTableNamesTheCellOnlyWhileEditingStarts) {
    make(4);
    table->editColumnRowWithEventSelect(1, 2, true);
    // The pair is column, then row. The delegate reads it during the call, and editColumn is back
    // at -1 once editing is under way.
    EXPECT_EQ(delegate.editsSeenStarting, (std::vector<std::pair<int, int64_t>>{{1, 2}}));
    EXPECT_EQ(table->editColumn(), -1);
    EXPECT_TRUE(table->currentlyEditing());
    table->setFieldEditorText("typed");
    EXPECT_TRUE(table->textViewDoCommandBySelector("insertTab:"));
    // The store is keyed by row, then column, the reverse of the pair above. Tab commits the text
    // before it moves on to column 2 of the same row.
    EXPECT_EQ(delegate.stored.at({2, 1}), "typed");
    EXPECT_EQ(table->editedColumn(), 2);
    EXPECT_EQ(table->editedRow(), 2);
    // False means the command was not handled here.
    EXPECT_FALSE(table->textViewDoCommandBySelector("moveUp:"));
}

}  // namespace

namespace {

// The view-based table with every drawing addition, the cell-based one with
// separators of depth 0, 1 and 3, and the row window's labels, each against
// its reference picture.
TEST_F(Scrolled, RenderingsMatchTheirReferences) {
    make(12);
    table->setFrame({0, 0, 300, 204});
    table->drawLinesAfterColumnsDepthInfo({1, 2}, {{1, 1}, {2, 3}});
    table->drawLineAfterRow(4);
    table->drawBackgroundAt({{{0}, platform::GraphicsColor{0.85, 0.92, 1, 1}}});
    table->setTextOnTop({{2, "Masked"}});
    table->readColumnRow(1, 6);
    tableviews_test::Picture old(*table, table->bounds());
    tableviews_test::expectMatchesReference(old.image(), "cell-based-table.png");

    KRDataTableViewNew fresh(tableviews_test::identifiers(3));
    fresh.setFrame({0, 0, 300, 204});
    fresh.setDelegate(&delegate);
    fresh.reloadData();
    fresh.drawLinesAfterColumnsDepthInfo({1}, {});
    fresh.drawLineAfterRow(3);
    fresh.drawBackgroundAt({{{0}, platform::GraphicsColor{1, 0.9, 0.8, 1}}});
    fresh.setTextOnTop({{1, "Hidden"}});
    fresh.readColumnRow(0, 8);
    fresh.selectColumnIndexesByExtendingSelection({2}, false);
    tableviews_test::Picture picture(fresh, fresh.bounds());
    tableviews_test::expectMatchesReference(picture.image(), "view-based-table.png");

    table->startedAScroll(2);
    ASSERT_NE(table->rowWindow(), nullptr);
    auto& labels = *table->rowWindow()->contentView();
    // The label's measured width need not be whole, so the pixel counts are cut to integers while
    // the drawing keeps the view's own size.
    auto context = platform::GraphicsContext::createBitmap(int(labels.width()), int(labels.height()), labels.width(),
                                                          labels.height());
    labels.drawRect(*context, labels.bounds());
    tableviews_test::expectMatchesReference(*context->bitmapImage(), "row-window.png");
}

}  // namespace

namespace {

// The weights add up to 1, so black gives 0 and white 1. Bytes are used without gamma correction
// and alpha is ignored.
double luminance(const std::array<uint8_t, 4>& p) { return (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255; }

// The least, the most and the mean luminance of a picture's pixels.
std::array<double, 3> spread(const platform::BitmapImage& image) {
    // The extremes start at the opposite ends, so the first pixel replaces them. The picture needs
    // at least one pixel, or the mean divides by zero.
    double least = 1, most = 0, sum = 0;
    for (int y = 0; y < image.pixelsHigh(); ++y)
        for (int x = 0; x < image.pixelsWide(); ++x) {
            std::array<uint8_t, 4> p{};
            image.rgbaAt(x, y, p.data());
            least = std::min(least, luminance(p));
            most = std::max(most, luminance(p));
            sum += luminance(p);
        }
    return {least, most, sum / (double(image.pixelsWide()) * image.pixelsHigh())};
}

// A host's view-based table and the row labels' window over a table in each
// look: the rows on the look's table faces with the separators in the cells'
// text colour, and the labels' band apart from the table's face, dark in the
// dark look, with its labels standing out from it.
TEST_F(Scrolled, TheHostsTableAndTheRowLabelsFollowTheLook) {
    make(12);
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The look is set before any colour is asked for or any view is drawn in this pass.
        platform::Application::setUsingDarkMode(dark);
        const platform::GraphicsColor c = platform::Appearance::color(platform::InterfaceColor::ControlBackground);
        // Weighted as in luminance, so that face can be compared with pixels directly.
        const double face = 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue;
        KRDataTableViewNew fresh(tableviews_test::identifiers(3));
        fresh.setFrame({0, 0, 300, 204});
        fresh.setDelegate(&delegate);
        fresh.reloadData();
        fresh.drawLinesAfterColumnsDepthInfo({1}, {});
        tableviews_test::Picture picture(fresh, fresh.bounds());
        const auto [least, most, mean] = spread(picture.image());
        if (dark) EXPECT_LT(mean, 0.3);
        else EXPECT_GT(mean, 0.8);
        // Row 0 on the face, row 1 on the faint stripe; the separator after column 0 (x = 99.5) is ink.
        EXPECT_NEAR(luminance(picture.at(50, 8)), face, 0.02);
        // With rows of 17 points, y = 25 is in row 1.
        EXPECT_LT(std::abs(luminance(picture.at(50, 25)) - face), 0.08);
        EXPECT_GT(std::abs(luminance(picture.at(99, 30)) - face), 0.6);

        table->startedAScroll(2);
        ASSERT_NE(table->rowWindow(), nullptr);
        auto& labels = *table->rowWindow()->contentView();
        const int w = int(labels.width()), h = int(labels.height());
        auto context = platform::GraphicsContext::createBitmap(w, h, w, h);
        // Under the content, the face every window is painted with first.
        context->setFillColor(platform::Appearance::color(platform::InterfaceColor::WindowBackground));
        context->fillRect({0, 0, double(w), double(h)});
        labels.drawRect(*context, labels.bounds());
        auto band = context->bitmapImage();
        ASSERT_TRUE(band);
        // The band's middle between two labels' lines, and the whole band's spread.
        const auto [bandLeast, bandMost, bandMean] = spread(*band);
        std::array<uint8_t, 4> middle{};
        // x = 4 is left of the labels, which start at 13, so this pixel shows the bare band.
        band->rgbaAt(4, h / 2, middle.data());
        EXPECT_GT(std::abs(luminance(middle) - face), 0.1);
        if (dark) {
            EXPECT_LT(bandMean, 0.35);
        }
        // The difference is signed: in both looks the labels must be lighter than the band, not
        // merely different from it.
        EXPECT_GT(bandMost - luminance(middle), dark ? 0.5 : 0.4);
        // Closed without a fade, so that the next pass opens its window in the other look.
        table->rowWindow()->closeImmediately();
    }
    // The look belongs to the whole application and would otherwise carry over into later tests.
    platform::Application::resetForTesting();
}

}  // namespace
