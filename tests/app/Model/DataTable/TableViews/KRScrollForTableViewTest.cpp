// The scroll view around a cell-based data table tells its table of the
// user's scrolls: the floating row window opens with a wheel scroll of a
// table scrolled sideways or with a drag of the scroller, its labels follow
// the rows in sight, and it is gone a second after the scroll ended. The
// data-object editor's cells are such a table.
#include <gtest/gtest.h>

#include <chrono>

#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "app/Model/DataTable/TableViews/KRDataTableRowWindow.h"
#include "app/Model/DataTable/TableViews/KRDataTableView.h"
#include "app/Model/DataTable/TableViews/KRScrollForTableView.h"
#include "app/Model/DataTable/TableViews/KRTableScroller.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Event.h"
#include "tests/app/Model/DataTable/DataSource/DataStoreTestSupport.h"
#include "tests/app/Model/DataTable/TableViews/TableViewsTestSupport.h"

using namespace std::chrono_literals;
using platform::Event;
using tableviews_test::Delegate;

namespace {

// 40 rows of 17 points in a scroll view 300 x 200 of a window; the table is wider than the clip view.
struct Scrolling : ::testing::Test {
    platform::RunLoop::TestClock clock;
    Delegate delegate;
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    KRDataTableView::Scrolled made = KRDataTableView::makeScrolled(tableviews_test::identifiers(3));
    KRDataTableView& table = *made.table;
    KRScrollForTableView& scroll = *made.scroll;

    void SetUp() override {
        window->setFrame({500, 400, 600, 400});
        window->setContentView(content);
        content->setFrame({0, 0, 600, 400});
        scroll.setFrame({40, 30, 300, 200});
        scroll.setContentSize(300, 200);
        content->addSubview(made.scroll);
        table.setFrame({0, 0, 900, 17.0 * 40});
        delegate.rows = tableviews_test::grid(40, 3);
        for (int r = 0; r < 40; ++r) delegate.rows[size_t(r)][0] = std::to_string(r + 1);
        table.setDelegate(&delegate);
        table.reloadData();
    }
    void TearDown() override {
        made.table->removeFromSuperview();
        made = {};
        EXPECT_EQ(KRDataTableRowWindow::openWindowCount(), 0u);
    }
    // A wheel step down over the table (the toolkit's deltas: up is positive).
    void wheel(double dx, double dy) { scroll.scrollByWheel(Event::scrollWheel({100, 100}, dx, dy)); }
    std::vector<std::string> labels() {
        std::vector<std::string> shown;
        auto* view = table.rowWindow() ? dynamic_cast<KRDataTableRowViewTemp*>(table.rowWindow()->contentView().get())
                                       : nullptr;
        if (!view) return shown;
        for (const auto& [row, at] : view->labelPlacements()) shown.push_back(delegate.rows[size_t(row)][0]);
        return shown;
    }
};

TEST_F(Scrolling, AWheelScrollOfATableScrolledSidewaysShowsTheRowLabelsUntilASecondAfterItsEnd) {
    scroll.contentView()->scrollToPoint({120, 0});
    wheel(0, -34);
    ASSERT_NE(table.rowWindow(), nullptr);
    EXPECT_EQ(scroll.scrollKind(), KRScrollForTableView::kWheelScroll);
    std::weak_ptr<platform::Window> shown = table.rowWindow()->weak_from_this();
    EXPECT_EQ(table.rowWindow()->parentWindow(), window);
    EXPECT_TRUE(table.rowWindow()->isBorderless());
    EXPECT_FALSE(table.rowWindow()->isOpaque());
    EXPECT_TRUE(table.rowWindow()->isVisible());
    // Rows 3 to 14 are in sight (y 34 to 234): the labels are theirs, and move on with the next step.
    std::vector<std::string> first = labels();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "3");
    auto* view = table.rowWindow()->contentView().get();
    view->clearDirtyRects();
    clock.advance(100ms);
    wheel(0, -34);
    EXPECT_EQ(table.rowWindow()->weak_from_this().lock(), shown.lock()) << "one scroll, one window";
    EXPECT_FALSE(view->dirtyRects().empty()) << "the labels are drawn again as the rows move";
    EXPECT_EQ(labels().front(), "5");

    // The wheel rests: the scroll has ended; the window stays whole 0.3 s, then fades over 0.7 s.
    clock.advance(std::chrono::milliseconds(int(KRScrollForTableView::kWheelRestSeconds * 1000) + 10));
    EXPECT_EQ(scroll.scrollKind(), 0);
    ASSERT_NE(table.rowWindow(), nullptr);
    clock.advance(250ms);
    EXPECT_EQ(table.rowWindow()->alphaValue(), 1);
    clock.advance(400ms);
    ASSERT_NE(table.rowWindow(), nullptr);
    EXPECT_GT(table.rowWindow()->alphaValue(), 0);
    EXPECT_LT(table.rowWindow()->alphaValue(), 1);
    clock.advance(400ms);
    EXPECT_EQ(table.rowWindow(), nullptr);
    EXPECT_TRUE(shown.expired());
}

TEST_F(Scrolling, AWheelScrollAtTheLeftEdgeShowsNoWindowButADragOfTheScrollerDoes) {
    wheel(0, -34);
    EXPECT_EQ(scroll.scrollKind(), KRScrollForTableView::kWheelScroll);
    EXPECT_EQ(table.rowWindow(), nullptr);
    // The scroller pressed while the wheel scroll lasts: the drag is a scroll of its own.
    scroll.scrollerPressed();
    EXPECT_EQ(scroll.scrollKind(), KRScrollForTableView::kScrollerScroll);
    ASSERT_NE(table.rowWindow(), nullptr);
    scroll.scrollerDraggedTo(170);
    EXPECT_EQ(labels().front(), "11");
    // Held still for long, it stays: the scroll ends at the release only.
    clock.advance(5s);
    ASSERT_NE(table.rowWindow(), nullptr);
    EXPECT_EQ(table.rowWindow()->alphaValue(), 1);
    scroll.scrollerReleased();
    EXPECT_EQ(scroll.scrollKind(), 0);
    clock.advance(990ms);
    EXPECT_NE(table.rowWindow(), nullptr);
    clock.advance(20ms);
    EXPECT_EQ(table.rowWindow(), nullptr);
    // A drag that does not start with a press moves nothing.
    scroll.scrollerDraggedTo(0);
    EXPECT_EQ(scroll.contentView()->bounds().y, 170);
}

// The scroller lies along the scroll view's right edge (window x 328 to 340,
// y 30 to 230); its knob is 200 x 200 / 680 high and starts at the top.
TEST_F(Scrolling, TheScrollersKnobDraggedScrollsTheTableAsAScrollerScroll) {
    using platform::EventType;
    const double knob = 200.0 * 200 / 680;
    ASSERT_TRUE(scroll.scroller().knob());
    EXPECT_NEAR(scroll.scroller().knob()->height, knob, 1e-9);
    EXPECT_EQ(scroll.scroller().frame(), (platform::GraphicsRect{288, 0, 12, 200}));
    // Pressed 10 points below the top, dragged down half the knob's room, let go.
    const double halfRoom = (200 - knob) / 2;
    platform::EventTracking::resetForTesting();
    platform::EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {334, 220 - halfRoom}));
    platform::EventTracking::post(Event::mouse(EventType::LeftMouseUp, {334, 220 - halfRoom}));
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, {334, 220}));
    EXPECT_NEAR(scroll.contentView()->bounds().y, (680 - 200) / 2.0, 1e-6) << "half way down the rows";
    EXPECT_EQ(scroll.scrollKind(), 0) << "the release ended the scroll";
    ASSERT_NE(table.rowWindow(), nullptr) << "a drag of the scroller shows the row labels";
    EXPECT_EQ(labels().front(), "15");
    EXPECT_NEAR(200 - (scroll.scroller().knob()->y + knob), halfRoom, 1e-6) << "the knob follows";
    clock.advance(1100ms);
    EXPECT_EQ(table.rowWindow(), nullptr);

    // Pressed by the strip's bottom, beside the knob: the knob comes under the pointer, at the end.
    platform::EventTracking::resetForTesting();
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, {334, 35}));
    EXPECT_NEAR(scroll.contentView()->bounds().y, 680 - 200, 1e-6);
    clock.advance(1100ms);

    // Rows that all fit show no knob.
    table.setFrame({0, 0, 900, 17.0 * 5});
    EXPECT_FALSE(scroll.scroller().knob());
}

TEST_F(Scrolling, ANewScrollReplacesTheFadingWindowAndAClickClosesIt) {
    scroll.scrollerPressed();
    scroll.scrollerReleased();
    clock.advance(500ms);
    ASSERT_NE(table.rowWindow(), nullptr);
    EXPECT_LT(table.rowWindow()->alphaValue(), 1);
    std::weak_ptr<platform::Window> fading = table.rowWindow()->weak_from_this();
    scroll.contentView()->scrollToPoint({60, 0});
    wheel(0, -17);
    EXPECT_TRUE(fading.expired());
    ASSERT_NE(table.rowWindow(), nullptr);
    EXPECT_EQ(table.rowWindow()->alphaValue(), 1);
    EXPECT_EQ(KRDataTableRowWindow::openWindowCount(), 1u);

    // A click on the labels closes the window once the click is delivered.
    std::weak_ptr<platform::Window> clicked = table.rowWindow()->weak_from_this();
    table.rowWindow()->sendEvent(Event::mouse(platform::EventType::LeftMouseDown, {10, 50}));
    clock.advance(1ms);
    EXPECT_TRUE(clicked.expired());
    EXPECT_EQ(table.rowWindow(), nullptr);
    // The scroll's end after it finds no window.
    clock.advance(1s);
    EXPECT_EQ(scroll.scrollKind(), 0);
}

// ---- the data-object editor ----

struct DataObjectCells : datastore_test::StoreTest {};

TEST_F(DataObjectCells, TheEditorsCellsScrollInTheCellBasedTableWithTheirRowNumbersFloating) {
    using Numbers = std::vector<double>;
    Numbers values;
    for (int i = 0; i < 60; ++i) values.push_back(i * 0.5);
    auto version = DSObjectInstanceSequence::createWith(DSElementTable::createWithColumns({values}, {"x"}), nullptr);
    auto object = DSObject::createWithInstance(version, "");
    object->setName("Long");
    const std::string folder = (ambrel_test::freshDir("cells") / "Long.dobject").string();
    ASSERT_TRUE(object->saveWithName(folder, false));
    DSServer::sharedServer().resetForTesting();

    // As the program's start-up sets it.
    KRDataObjectDocument::setCellTableMaker([](std::vector<std::string> columns) {
        KRDataTableView::Scrolled made = KRDataTableView::makeScrolled(std::move(columns));
        return KRDataObjectDocument::CellTable{made.table, made.scroll};
    });
    platform::RunLoop::TestClock clock;
    {
        auto doc = std::make_unique<KRDataObjectDocument>();
        ASSERT_TRUE(doc->readFromURL(folder));
        doc->windowControllerDidLoadNib();
        auto* table = dynamic_cast<KRDataTableView*>(doc->cellTable().get());
        ASSERT_NE(table, nullptr);
        auto* scroll = dynamic_cast<KRScrollForTableView*>(table->superview()->superview());
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->superview(), doc->window()->contentView().get());
        EXPECT_EQ(table->dataSource(), doc.get());
        EXPECT_EQ(table->numberOfRows(), 61) << "the rows and the one to type into";
        EXPECT_EQ(table->preparedCell(1, 2).text, "1");

        scroll->setContentSize(300, 170);
        table->setFrame({0, 0, 300, table->rowHeight() * 61});
        scroll->scrollerPressed();
        scroll->scrollerDraggedTo(table->rowHeight() * 20);
        ASSERT_NE(table->rowWindow(), nullptr);
        auto* view = dynamic_cast<KRDataTableRowViewTemp*>(table->rowWindow()->contentView().get());
        ASSERT_NE(view, nullptr);
        const auto placed = view->labelPlacements();
        ASSERT_FALSE(placed.empty());
        EXPECT_EQ(placed.front().first, 20);
        EXPECT_EQ(doc->tableViewObjectValue(*table, table->columnIdentifiers().front(), 20), "21");
        // The editor closes with its window open: the window goes with its table.
        doc.reset();
    }
    EXPECT_EQ(KRDataTableRowWindow::openWindowCount(), 0u);
    KRDataObjectDocument::setCellTableMaker(nullptr);
}

}  // namespace
