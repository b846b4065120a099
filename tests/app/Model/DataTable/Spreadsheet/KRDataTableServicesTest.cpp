/*
 * Drives the grid's side services through a controller and its views: drags, scrolling, strip
 * layout, context menus, the help note and title icons. Tests act on the model, on the controller
 * or on a view by an event, then read the outcome from another of them, such as the drag
 * pasteboard or a neighbouring scroll view. Several hooks and records are static and outlive a
 * test: the drag session, settings, the last pop-up menu, the open handler, the gear menu provider
 * and the title icons. Tests that use them reset them first or clear them afterwards, since some
 * of the hooks capture local variables by reference.
 */
#include <gtest/gtest.h>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableAnchoring.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableColumnHeaderView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableContentView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableHelpNote.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/Workspace/Workspace.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableRowResizer.h"
#include "app/Model/DataTable/Spreadsheet/KRViewForDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableTopLeftView.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Dragging.h"
#include "tests/app/Model/DataTable/Spreadsheet/SpreadsheetTestSupport.h"

using namespace sheet_test;

namespace {
struct Services : SheetFixture {
    // The drag session counts drags for the whole process, so without this reset the exact counts
    // of 1 and 2 below would depend on which tests ran before.
    Services() { platform::DragSession::resetForTesting(); }
    // The pasteboard type carries the document's serial number, so a drop can tell columns of its
    // own document from those of another. The cast is there because the fixture's table() is not
    // const.
    std::string documentType() const {
        return "org.ambrel.column.doc-" + std::to_string(const_cast<Services*>(this)->table().document()->documentSerialNumber());
    }
};
}  // namespace

TEST_F(Services, PlaceholderTextAndTheCornerRedrawnForTheRowNumberTitle) {
    // The column is the first argument, but the text gives the row first.
    EXPECT_EQ(KRDataTable::stringForColumnRow(3, 7), "row = 7, col = 3");
    columns(2, 2);
    views.corner->clearDirtyRects();
    controller.redrawRowNameInTable();
    EXPECT_EQ(views.corner->dirtyRects(), (std::vector<platform::GraphicsRect>{views.corner->bounds()}));
    // Renaming the row-number column in the model redraws the corner; another column does not.
    views.corner->clearDirtyRects();
    // Names are keyed by data column: 1 is the first column of cells, 0 the row numbers, whose
    // title stands in the corner.
    table().setColumnNames({{1, "renamed"}});
    EXPECT_TRUE(views.corner->dirtyRects().empty());
    table().setColumnNames({{0, "Row"}});
    EXPECT_FALSE(views.corner->dirtyRects().empty());
}

TEST_F(Services, SpaceInTheCellsOrTitlesTogglesTheModelsPreview) {
    columns(2, 2);
    int toggles = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Filtered by sender, so a notification from another table would not count. The block refers
    // to the local counter and has to be removed before the test returns.
    const auto token = center.addObserver(this, DataDocumentTable::kToggleQuickLookNotification, &table(),
                                          [&](const platform::Notification&) { ++toggles; });
    views.content->keyDown(platform::Event::key(platform::KeyCode::kSpace));
    views.header->keyDown(platform::Event::key(platform::KeyCode::kSpace));
    center.removeObserver(token);
    EXPECT_EQ(toggles, 2);
}

TEST_F(Services, ColumnDragsNameTheirDocumentAndTheCornerDragsItself) {
    columns(3, 2);
    // The index is a display column: 1 is the second column shown. The two flags are Shift and
    // Command, as for a click.
    controller.draggingAColumnSelection(1, false, false);
    auto board = platform::Pasteboard::dragPasteboard();
    EXPECT_EQ(board->types(), (std::vector<std::string>{KRDataTable::kTableColumnsType, documentType()}));
    EXPECT_EQ(platform::DragSession::dragCount(), 1);

    // The row-number column from the corner: only the document's type, holding 0.
    controller.draggingAColumnSelection(-1, false, false);
    EXPECT_EQ(platform::DragSession::dragCount(), 2);
    // The same pasteboard object is read again. The exact list also shows that the column type
    // declared by the first drag is gone.
    EXPECT_EQ(board->types(), (std::vector<std::string>{documentType()}));
    // The bytes are a binary property list with a single integer. The corner is display column -1,
    // but the drag holds the data index of the row numbers, 0.
    auto bytes = board->dataForType(documentType());
    ASSERT_TRUE(bytes);
    auto value = platform::PropertyListCodec::fromBinary(*bytes);
    ASSERT_TRUE(value && value->isInteger());
    EXPECT_EQ(value->asInteger(), 0);
    ASSERT_TRUE(platform::DragSession::lastImage());
    EXPECT_TRUE(controller.rowColumnSelected());
}

TEST_F(Services, TheCellsDoNotScrollUnderADropAndTheWheelOverTheStripsScrollsThem) {
    columns(12, 200);
    auto clip = views.contentScroll->contentView();
    // 160 points is ten rows of 16, far enough from the top that a jump in either direction would
    // show.
    clip->scrollToPoint({0, 160});
    EXPECT_EQ(clip->bounds().y, 160);
    auto board = platform::Pasteboard::dragPasteboard();
    board->declareTypes({platform::Pasteboard::kStringType});
    board->setStringForType("1\n", platform::Pasteboard::kStringType);
    platform::DraggingInfo text;
    text.pasteboard = board;
    // Entering with text the grid accepts turns on the drop frame. While it is on, both ways of
    // scrolling are refused: scrollToPoint leaves the position at 160 and scrollRectToVisible
    // returns false.
    views.content->draggingEntered(text);
    ASSERT_TRUE(views.content->draggingOntoFrame());
    clip->scrollToPoint({0, 800});
    EXPECT_FALSE(views.content->scrollRectToVisible({0, 3000, 10, 10}));
    EXPECT_EQ(clip->bounds().y, 160);
    // The drag has to leave before the wheel is tried, because the cells stay put as long as the
    // drop frame is shown.
    views.content->draggingExited(text);
    ASSERT_FALSE(views.content->draggingOntoFrame());

    // A wheel over the row numbers goes to the cells, and the row numbers follow them.
    views.rowScroll->scrollByWheel(platform::Event::scrollWheel({5, 5}, 0, -48));
    // A negative delta moves further into the table: 160 + 48 = 208 down, and below 0 + 30 = 30 to
    // the right.
    EXPECT_EQ(clip->bounds().y, 208);
    EXPECT_EQ(views.rowScroll->contentView()->bounds().y, 208);
    views.headerScroll->scrollByWheel(platform::Event::scrollWheel({5, 5}, -30, 0));
    EXPECT_EQ(clip->bounds().x, 30);
    EXPECT_EQ(views.headerScroll->contentView()->bounds().x, 30);
}

TEST_F(Services, AScrollerStyleChangeReplacesTheViewsKeepingWhatIsInView) {
    columns(3, 300);
    // Row 20 at 16 points a row. The cells and the row numbers must both come back to it, or the
    // numbers would stand beside the wrong rows.
    views.contentScroll->contentView()->scrollToPoint({0, 320});
    controller.contentBoundsChanged();
    views.contentScroll->setScrollerStyle(platform::ScrollView::ScrollerStyle::Legacy);
    EXPECT_EQ(views.contentScroll->scrollerStyle(), platform::ScrollView::ScrollerStyle::Legacy);
    EXPECT_EQ(views.contentScroll->contentView()->bounds().y, 320);
    EXPECT_EQ(views.rowScroll->contentView()->bounds().y, 320);
}

TEST_F(Services, ResizeCursorsOverTheTitleEdgesInSightAndTheResizer) {
    columns(30, 2);
    const auto rects = views.header->resetCursorRects();
    ASSERT_FALSE(rects.empty());
    const double s = controller.fontScale();
    // The rectangle starts 2 points left of the edge and is 5 wide: for an edge at 71 it covers 69
    // to 74. The edge is in table units and has to be multiplied by the font scale.
    EXPECT_EQ(rects.front(), (platform::GraphicsRect{controller.right(0) * s - 2, 0, 5, views.header->height()}));
    // Only the edges in sight: fewer than the columns of a wide table.
    EXPECT_LT(rects.size(), 30u);
    // Adding 2 gives back the edge itself. That edge must be in sight, though its rectangle may
    // reach a little past the visible part.
    for (const auto& r : rects) EXPECT_LE(r.x + 2, platform::maxX(views.header->visibleRect()));
    EXPECT_EQ(views.resizer->resetCursorRects(),
              (std::vector<platform::GraphicsRect>{views.resizer->visibleRect()}));
    // The pointer shows the resize arrows on a title's edge and over the strip, not inside a title.
    const double edge = controller.right(0) * s;
    EXPECT_EQ(views.header->cursorAtPoint({edge, 5}), platform::Cursor::ResizeLeftRight);
    // Ten points left of the edge lies outside the 2-point margin, so the title sets no cursor of
    // its own there.
    EXPECT_EQ(views.header->cursorAtPoint({edge - 10, 5}), std::nullopt);
    const platform::GraphicsRect strip = views.resizer->visibleRect();
    EXPECT_EQ(views.resizer->cursorAtPoint({strip.x + strip.width / 2, strip.y + strip.height / 2}),
              platform::Cursor::ResizeLeftRight);
}

TEST_F(Services, StripsStayOnTheirEdgesWhenTheContainerResizes) {
    using namespace spreadsheet_anchoring;
    // Arguments are the strip's frame, the container's old size and its new size, with y counted
    // up from the bottom. The first strip has a gap of 400 - (330 + 40) = 30, so its new y is 500
    // - 30 - 40 = 430, and its new width is 800 - 50 = 750.
    const platform::GraphicsSize old{600, 400};
    // 30 below the top edge, 40 high: stays 30 below it, stretched to the right edge.
    EXPECT_EQ(topAnchored({50, 330, 200, 40}, old, {800, 500}), (platform::GraphicsRect{50, 430, 750, 40}));
    // Only 51 - 50 = 1 point is left to the right edge, so the least width of 3 applies.
    EXPECT_EQ(topAnchored({50, 330, 200, 40}, old, {51, 500}).width, 3);
    // On the bottom edge, 50 below the top: keeps the gap; never under 3 high.
    EXPECT_EQ(bottomAnchored({0, 0, 30, 350}, old, {600, 500}), (platform::GraphicsRect{0, 0, 30, 450}));
    // The gap of 50 puts the top at 51 - 50 = 1. With the least height of 3 the strip then starts
    // at 1 - 3 = -2: the top edge is kept and the bottom one gives way.
    EXPECT_EQ(bottomAnchored({0, 0, 30, 350}, old, {600, 51}), (platform::GraphicsRect{0, -2, 30, 3}));
    platform::View v;
    v.setFrame({1, 2, 3, 4});
    // The result tells whether the frame was set, so a caller can skip work for a strip that did
    // not move.
    EXPECT_FALSE(setFrameIfChanged(v, {1, 2, 3, 4}));
    EXPECT_TRUE(setFrameIfChanged(v, {1, 2, 3, 5}));

    // The container: the title strip keeps its distance to the top edge.
    columns(3, 5);
    platform::View* titles = views.headerScroll.get();
    const double gap = views.container->height() - platform::maxY(titles->frame());
    views.container->setFrameAndAdjust({0, 0, 700, 480});
    EXPECT_DOUBLE_EQ(views.container->height() - platform::maxY(titles->frame()), gap);
}

TEST_F(Services, AResizeOfTheContainerByItsSuperviewKeepsTheStripsOnTheirEdgesAndWhatIsInView) {
    columns(12, 200);
    platform::View pane;
    pane.setFrame({0, 0, 600, 400});
    pane.addSubview(views.container);
    // With both sizes flexible the container takes up the pane's whole growth, from 600 by 400 to
    // 800 by 520. The test above sets the container's frame directly; here the change arrives
    // through the superview.
    views.container->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable |
                                         platform::AutoresizingMask::kHeightSizable);
    views.contentScroll->contentView()->scrollToPoint({40, 320});
    controller.contentBoundsChanged();
    // The gaps are taken before the resize and compared with the new height of 520 afterwards.
    const double titleGap = views.container->height() - platform::maxY(views.headerScroll->frame());
    const double bridgeGap = views.container->height() - platform::maxY(views.bridge->frame());
    const double rowsGap = views.container->height() - platform::maxY(views.rowScroll->frame());

    pane.setFrameSize(800, 520);
    ASSERT_EQ(views.container->frame(), (platform::GraphicsRect{0, 0, 800, 520}));
    for (platform::View* top : {static_cast<platform::View*>(views.headerScroll.get()), static_cast<platform::View*>(views.bridge.get())}) {
        EXPECT_DOUBLE_EQ(platform::maxX(top->frame()), 800);
    }
    EXPECT_DOUBLE_EQ(520 - platform::maxY(views.headerScroll->frame()), titleGap);
    EXPECT_DOUBLE_EQ(520 - platform::maxY(views.bridge->frame()), bridgeGap);
    // These two strips stand on the bottom edge: y stays 0 and the added height goes into the
    // strip, which keeps the gap above it.
    for (platform::View* bottom : {static_cast<platform::View*>(views.rowScroll.get()), static_cast<platform::View*>(views.resizer.get())}) {
        EXPECT_EQ(bottom->frame().y, 0);
    }
    EXPECT_DOUBLE_EQ(520 - platform::maxY(views.rowScroll->frame()), rowsGap);
    EXPECT_EQ(views.contentScroll->contentView()->bounds().y, 320);
    EXPECT_EQ(views.contentScroll->contentView()->bounds().x, 40);
    EXPECT_EQ(views.rowScroll->contentView()->bounds().y, 320);
    // The pane is a local, so the fixture's container is taken out of it before it goes.
    pane.removeFromSuperview();
}

TEST_F(Services, TheCellsFollowTheirScrollViewsFrameAndTheModelsRebuildOfTheLayout) {
    columns(2, 3);
    // Larger than the cells need: the cell view fills its clip view.
    views.contentScroll->setFrameSize(1500, 1200);
    EXPECT_EQ(views.content->width(), views.contentScroll->contentView()->width());
    EXPECT_EQ(views.content->height(), views.contentScroll->contentView()->height());

    // The column is added to the model alone. The controller still counts 2 until
    // updateDataTableView rebuilds the layout.
    numbers("c", {"1"});
    EXPECT_EQ(controller.numberOfColumns(), 2);
    table().updateDataTableView();
    EXPECT_EQ(controller.numberOfColumns(), 3);
    EXPECT_EQ(controller.nameOfColumn(2), "c");
}

TEST_F(Services, TheHelpNoteOfAnEmptyTableComesOnceAndGoesWithTheFirstColumn) {
    // Starts from unset preferences, so a choice stored earlier cannot keep the note from
    // appearing.
    platform::Settings::resetForTesting();
    std::vector<std::string> opened;
    platform::Workspace::setOpenHandler([&](const std::string& path, const std::string&) {
        opened.push_back(path);
        return true;
    });
    // Laid out with no columns, the case in which the note is offered.
    relayout();
    controller.addHelp();
    ASSERT_TRUE(controller.newUserInfoDisplayed());
    ASSERT_EQ(views.content->subviews().size(), 1u);
    // The pointer is borrowed from the cell view's subviews. It must not be used after the first
    // column arrives below, which removes the note.
    auto* note = dynamic_cast<KRDataTableHelpNote*>(views.content->subviews().front().get());
    ASSERT_NE(note, nullptr);
    controller.addHelp();
    EXPECT_EQ(views.content->subviews().size(), 1u);

    // The check box: on keeps the notes, off stops them; each says so next to it.
    note->keepShowing().setState(platform::Button::kOff);
    // A click flips the state. Setting it to off first makes this click turn it on, whatever the
    // box showed before.
    note->keepShowing().click();  // now on
    EXPECT_TRUE(platform::Settings::boolean("Show Help PostIts"));
    EXPECT_EQ(KRFloatingAlert::text(), "Will continue to show help notes for new documents.");
    EXPECT_EQ(KRFloatingAlert::width(), 320);
    note->keepShowing().click();  // off
    EXPECT_FALSE(platform::Settings::boolean("Show Help PostIts"));
    EXPECT_EQ(KRFloatingAlert::text(),
              "The help notes will not show up for new documents.\nYou can toggle here or under the Help menu.");
    KRFloatingAlert::removeAlert();
    note->onlineHelp().click();
    EXPECT_EQ(opened, (std::vector<std::string>{KRDataTableHelpNote::kCommunityURL}));
    int examples = 0;
    // The first hook serves the examples button, the second the manual button. With the second one
    // empty, that click has to pass without effect.
    KRDataTable::setHelpHooks([&] { ++examples; }, nullptr);
    note->examples().click();
    note->manual().click();  // no hook: nothing
    KRDataTable::setHelpHooks(nullptr, nullptr);
    EXPECT_EQ(examples, 1);

    columns(1, 2);
    EXPECT_FALSE(controller.newUserInfoDisplayed());
    EXPECT_TRUE(views.content->subviews().empty());
    platform::Workspace::setOpenHandler(nullptr);
}

TEST_F(Services, ContextMenusOfCellsAndTitles) {
    columns(2, 3);
    platform::Menu::resetForTesting();
    // Beside the rows: only Paste.
    auto menu = views.content->contextMenuAt({10, views.content->height() - 1});
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "Context");
    ASSERT_EQ(menu->numberOfItems(), 1);
    EXPECT_EQ(menu->itemAtIndex(0)->title(), "Paste");
    EXPECT_EQ(menu->itemAtIndex(0)->action(), "paste:");
    // On a cell: the column's menu for the row.
    menu = views.content->contextMenuAt({10, 5});
    ASSERT_TRUE(menu);
    EXPECT_NE(menu->title(), "Context");
    // Mouse events carry window coordinates, while contextMenuAt takes a point of the view, so the
    // same cell needs converting here.
    const platform::GraphicsPoint cell = views.content->convertPointToView({10, 5}, nullptr);
    views.content->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, cell, platform::ModifierFlags::kControl));
    EXPECT_EQ(platform::Menu::lastPopUp().view, views.content.get());
    // A title's menu is the column's own.
    EXPECT_TRUE(views.header->contextMenuAt({10, 8}));
    // Far to the right of the last title there is no column and so no menu.
    EXPECT_FALSE(views.header->contextMenuAt({5000, 8}));
    // A right click shows the same menus as a Control-click.
    platform::Menu::resetForTesting();
    // The pop-up record is emptied first. Titles are then pressed before cells, so each check
    // needs a new pop-up from a different view than the one before.
    views.header->rightMouseDown(platform::Event::mouse(platform::EventType::RightMouseDown,
                                                        views.header->convertPointToView({10, 8}, nullptr)));
    EXPECT_EQ(platform::Menu::lastPopUp().view, views.header.get());
    views.content->rightMouseDown(platform::Event::mouse(platform::EventType::RightMouseDown, cell));
    EXPECT_EQ(platform::Menu::lastPopUp().view, views.content.get());
    EXPECT_NE(platform::Menu::lastPopUp().menu->title(), "Context");
}

TEST_F(Services, TheGearMenuIsTheDocumentsForTheView) {
    // With no provider set there is no menu at all.
    EXPECT_FALSE(controller.gearMenuFor(views.content.get()));
    KRDocumentLink* seenDocument = nullptr;
    platform::View* seenView = nullptr;
    KRDataTable::setGearMenuProvider([&](KRDocumentLink* document, platform::View* view) {
        seenDocument = document;
        seenView = view;
        return std::make_shared<platform::Menu>("Action");
    });
    auto menu = controller.gearMenuFor(views.header.get());
    // Cleared before the checks: the provider refers to locals, and a failing ASSERT_TRUE would
    // leave the test at once with it still set.
    KRDataTable::setGearMenuProvider(nullptr);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "Action");
    EXPECT_EQ(seenDocument, table().document());
    EXPECT_EQ(seenView, views.header.get());
}

TEST_F(Services, TitlesShowTheIconOfTheirColumnsType) {
    columns(2, 2);
    // A solid red square, a colour the plain title does not show at the sampled pixel, which is
    // checked before the icon is set.
    auto icon = platform::BitmapImage::createRGBA(6, 6);
    ASSERT_TRUE(icon);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            uint8_t* p = icon->mutableRow(y) + 4 * x;
            p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
        }
    const double w = views.header->width(), h = views.header->height();
    // Draws the title strip afresh into a new bitmap at one pixel a point, so pictures before and
    // after the icon change share nothing.
    auto picture = [&] {
        auto context = platform::GraphicsContext::createBitmap(int(w), int(h), w, h);
        views.header->drawRect(*context, views.header->bounds());
        return context->bitmapImage();
    };
    const double right = controller.right(0) * controller.fontScale();
    const double top = controller.rowHeight() + 5;  // the icon's top edge, 2 below it
    auto red = [&](const std::shared_ptr<platform::BitmapImage>& image) {
        uint8_t p[4];
        // Samples the middle of the 6-point icon, 3 in from its right and top edges. Bitmap rows
        // count down while the view counts up, hence the subtraction from h. With right at 71 and
        // top at 21 this is x = 66 and y = h - 16.
        image->rgbaAt(int(right - 2 - 3), int(h - (top - 2 - 3)), p);
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    };
    EXPECT_FALSE(red(picture()));
    // Icons are looked up by column type and shared by all title views, so they are emptied again
    // as soon as the picture is taken.
    KRDataTableColumnHeaderView::setHeaderIcons({{table().columnNumber(1)->type(), icon}});
    const auto withIcon = picture();
    KRDataTableColumnHeaderView::setHeaderIcons({});
    EXPECT_TRUE(red(withIcon));
}
