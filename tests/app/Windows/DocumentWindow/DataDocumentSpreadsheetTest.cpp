// The document window's table pane shows the document's table as the
// spreadsheet: connected as the table's grid, following the pane's size,
// with the document's gear menu and the column-type icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Spreadsheet/KRColumnTypeIcons.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableBar.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableContentView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableViews.h"
#include "app/Settings/InputControllers/KRGearButton.h"
#include "app/Settings/InputControllers/KRPlusButton.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpMenus.h"
#include "platform/UI/Screen.h"

using platform::GraphicsRect;

namespace {

struct OpenedSpreadsheet : ::testing::Test {
    OpenedSpreadsheet() {
        KRVariableKinds::registerBuiltIn();
        KRPreferencesController::sharedPreferences().resetForTesting();
        platform::Screen::setMainScreen(platform::Screen{.frame = {0, 0, 1280, 800}, .visibleFrame = {0, 0, 1280, 780}});
        doc = AmbrelDocument::makeEmpty(false);
        std::vector<std::string> numbers, texts;
        for (int r = 0; r < 200; ++r) {
            numbers.push_back(std::to_string(r));
            texts.push_back("t" + std::to_string(r));
        }
        number = KRDataColumnSpecified::createFromListForDocument(numbers, doc.get());
        number->setName("n");
        text = KRDataColumnString::createFromListForDocument(texts, doc.get());
        text->setName("s");
        doc->dataTable().insertColumnsAt({number, text}, 1, false);
        window = &DataDocument::openFor(*doc, true);
        platform::RunLoop::main().drain();
    }
    ~OpenedSpreadsheet() override {
        doc.reset();
        platform::RunLoop::main().drain();
        platform::Screen::resetForTesting();
    }
    KRDataTable& sheet() { return *window->spreadsheet(); }
    const KRDataTableViews& views() { return *window->spreadsheetViews(); }

    std::unique_ptr<AmbrelDocument> doc;
    std::shared_ptr<AmbrelColumn> number, text;
    DataDocument* window = nullptr;
};

}  // namespace

TEST_F(OpenedSpreadsheet, TheTablePaneShowsTheTablesColumnsAsTheGridOfTheTable) {
    ASSERT_TRUE(window->spreadsheet() && window->spreadsheetViews());
    DataDocumentTable& table = doc->dataTable();
    EXPECT_EQ(table.dataTableController(), window->spreadsheet());
    EXPECT_EQ(sheet().dataTable(), &table);
    // The container fills the pane above the strip of its buttons, inside the document's own window.
    platform::View& pane = *window->viewForTable();
    const double bar = KRDataTableBar::kHeight;
    EXPECT_EQ(views().container->superview(), &pane);
    EXPECT_EQ(views().container->frame(), (GraphicsRect{0, bar, pane.width(), pane.height() - bar}));
    ASSERT_TRUE(window->tableBar());
    EXPECT_EQ(window->tableBar()->superview(), &pane);
    EXPECT_EQ(window->tableBar()->frame(), (GraphicsRect{0, 0, pane.width(), bar}));
    EXPECT_EQ(views().content->window(), window->mainWindow().shared_from_this());
    EXPECT_EQ(window->viewWhereDataTableIsDisplayed(), views().content.get());
    // The table's synchronisation reached the grid: its two columns and rows.
    EXPECT_TRUE(sheet().hasBeenSetUp());
    EXPECT_EQ(sheet().numberOfColumns(), 2);
    EXPECT_EQ(sheet().nameOfColumn(1), "s");
    EXPECT_EQ(sheet().numberOfRows(), 200);
    // A column added later arrives the same way; the zoom is the grid's.
    auto more = KRDataColumnSpecified::createFromListForDocument({"1"}, doc.get());
    table.insertColumnsAt({more}, 3, false);
    platform::RunLoop::main().drain();
    EXPECT_EQ(sheet().numberOfColumns(), 3);
    table.zoomTableIn();
    EXPECT_DOUBLE_EQ(sheet().currentFontScale(), 1.15);
    // Selecting rows through the window shows them in the grid and focuses its cells.
    window->selectRowIndexes({4, 6});
    EXPECT_EQ(std::vector<int64_t>(sheet().selectedRows().begin(), sheet().selectedRows().end()),
              (std::vector<int64_t>{4, 6}));
    EXPECT_EQ(window->mainWindow().firstResponder(), views().content.get());
}

TEST_F(OpenedSpreadsheet, ThePanesSizeChangesLayTheGridOutAgainKeepingWhatIsInView) {
    platform::View& pane = *window->viewForTable();
    auto& cells = *views().contentScroll->contentView();
    cells.scrollToPoint({0, 480});
    sheet().contentBoundsChanged();
    const double r = sheet().widthOfRowColumn(), bar = KRDataTableBar::kHeight;
    struct Case {
        const char* what;
        GraphicsRect frame;
    };
    const Case cases[] = {{"narrower and lower", {0, 0, 300, 500}},
                          {"wider and higher", {0, 0, 640, 720}},
                          {"moved only", {20, 10, 640, 720}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pane.setFrame(c.frame);
        EXPECT_EQ(views().container->frame(), (GraphicsRect{0, bar, c.frame.width, c.frame.height - bar}));
        EXPECT_EQ(window->tableBar()->frame(), (GraphicsRect{0, 0, c.frame.width, bar}));
        EXPECT_EQ(views().contentScroll->width(), c.frame.width - r - 3);
        EXPECT_EQ(cells.bounds().y, 480);
        EXPECT_EQ(views().rowScroll->contentView()->bounds().y, 480);
        // The title strip stays along the top edge.
        EXPECT_EQ(platform::maxY(views().headerScroll->frame()), c.frame.height - bar - 2);
    }
    // The table and the command list change places: the grid takes the other pane's size.
    ASSERT_TRUE(window->moveTable());
    EXPECT_EQ(views().container->width(), pane.width());
    EXPECT_EQ(views().container->height(), pane.height() - bar);
    // The full-screen layout moves the pane into its data tab.
    window->togglePrepForFullscreen();
    EXPECT_TRUE(views().content->isDescendantOf(window->fullScreenTableView().get()));
    EXPECT_EQ(views().container->width(), pane.width());
    window->togglePrepForFullscreen();
}

TEST_F(OpenedSpreadsheet, TheGearMenuIsTheDocumentsTableMenu) {
    const auto titles = [](const std::shared_ptr<platform::Menu>& menu) {
        std::vector<std::string> all;
        for (int i = 0; i < menu->numberOfItems(); ++i) all.push_back(menu->itemAtIndex(i)->title());
        return all;
    };
    auto menu = sheet().gearMenuFor(views().header.get());
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(menu), titles(doc->gearMenu()));
    EXPECT_EQ(menu->itemAtIndex(0)->title(), "Import File...");
    // With one column selected it offers that column's sorting.
    doc->dataTable().selectColumnNumbers({1});
    const auto sorted = titles(sheet().gearMenuFor(views().content.get()));
    EXPECT_EQ(std::find(sorted.begin(), sorted.end(), "Select a column to sort table"), sorted.end());
    EXPECT_EQ(sorted, titles(doc->gearMenu()));
}

TEST_F(OpenedSpreadsheet, TitlesShowTheIconOfTheirColumnsTypeAndPlainNumbersNone) {
    const auto& icons = KRDataTableColumnHeaderView::headerIcons();
    ASSERT_TRUE(icons.count("String"));
    EXPECT_FALSE(icons.count(number->type()));
    platform::View& header = *views().header;
    const double w = header.width(), h = header.height();
    auto context = platform::GraphicsContext::createBitmap(int(w), int(h), w, h);
    context->setFillColor({1, 1, 1, 1});
    context->fillRect({0, 0, w, h});
    header.drawRect(*context, header.bounds());
    auto picture = context->bitmapImage();
    ASSERT_TRUE(picture);
    // A point of the badge left of its mark, 2 points in from its left edge
    // and 4 up from its bottom; the badge's top is 2 below the cell's.
    const double s = sheet().fontScale(), size = KRColumnTypeIcons::kSize;
    const double bottom = sheet().rowHeight() + 5 - 2 - size;
    const auto pixel = [&](int64_t column) {
        const double x = sheet().right(column) * s - 2 - size + 2.5, y = bottom + 4.5;
        uint8_t p[4];
        picture->rgbaAt(int(x), int(h - y), p);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> green = pixel(1);
    EXPECT_LT(green[0], 100);
    EXPECT_GT(green[1], 140);
    EXPECT_LT(green[2], 100);
    // The number column's title has no badge there: the white below shows.
    const std::vector<int> plain = pixel(0);
    EXPECT_GT(plain[0], 150);
    EXPECT_GT(plain[2], 150);
}

TEST_F(OpenedSpreadsheet, ClosingTheWindowLetsGoOfTheGrid) {
    DataDocumentTable& table = doc->dataTable();
    std::weak_ptr<platform::View> container = views().container;
    doc->setWindowModel(nullptr);
    EXPECT_EQ(table.dataTableController(), nullptr);
    EXPECT_TRUE(container.expired());
    // The table goes on without a grid.
    auto more = KRDataColumnSpecified::createFromListForDocument({"1"}, doc.get());
    table.insertColumnsAt({more}, 3, false);
    platform::RunLoop::main().drain();
    EXPECT_EQ(table.allColumns().size(), 4u);
}

namespace {
std::shared_ptr<platform::Menu> pressed(platform::Button& button) {
    std::shared_ptr<platform::Menu> shown;
    platform::PopUpMenus::setUser([&shown](platform::Menu& menu) { shown = menu.copy(); });
    button.mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, {0, 0}));
    platform::PopUpMenus::resetForTesting();
    return shown;
}
std::shared_ptr<platform::MenuItem> itemTitled(platform::Menu& menu, const std::string& title) {
    const int at = menu.indexOfItemWithTitle(title);
    return at < 0 ? nullptr : menu.itemAtIndex(at);
}
}  // namespace

TEST_F(OpenedSpreadsheet, ThePlusButtonShowsTheColumnKindsAndTheGearTheTableMenuEnabledAsTheMenuBars) {
    KRDataTableBar& bar = *window->tableBar();
    std::shared_ptr<platform::Menu> plus = pressed(bar.plusButton());
    ASSERT_TRUE(plus);
    const auto& entries = AmbrelDocument::plusMenuEntries();
    ASSERT_EQ(plus->numberOfItems(), int(entries.size()));
    for (int i = 0; i < plus->numberOfItems(); ++i) {
        EXPECT_EQ(plus->itemAtIndex(i)->title(), entries[size_t(i)].title);
        EXPECT_EQ(plus->itemAtIndex(i)->action(), entries[size_t(i)].action);
    }
    // The gear's items are enabled as the menu bar's: nothing selected, no column kind can change.
    doc->dataTable().selectColumnNumbers({});
    std::shared_ptr<platform::Menu> gear = pressed(bar.gearButton());
    ASSERT_TRUE(gear);
    ASSERT_TRUE(itemTitled(*gear, "Change empty rows to 0"));
    EXPECT_FALSE(itemTitled(*gear, "Change empty rows to 0")->isEnabled());
    EXPECT_FALSE(itemTitled(*gear, "Change to Text Column")->isEnabled());
    EXPECT_TRUE(itemTitled(*gear, "Import File...")->isEnabled());
    // The number column selected: its empty cells and its kind can change, and it sorts the table.
    doc->dataTable().selectColumnNumbers({1});
    gear = pressed(bar.gearButton());
    EXPECT_TRUE(itemTitled(*gear, "Change empty rows to 0")->isEnabled());
    EXPECT_TRUE(itemTitled(*gear, "Change to Text Column")->isEnabled());
    EXPECT_FALSE(itemTitled(*gear, "Select a column to sort table"));
    EXPECT_FALSE(itemTitled(*gear, "Combine columns")->isEnabled());
    // Every item of the gear is one the window carries out.
    for (const AmbrelDocument::TableMenuEntry& e : AmbrelDocument::gearMenuEntries()) {
        const std::string action = e.action;
        if (e.isSeparator() || action.empty()) continue;
        const bool imports = action.rfind("import", 0) == 0;
        EXPECT_TRUE(DataDocument::isForwardedAction(action) || imports) << action;
    }
}

TEST_F(OpenedSpreadsheet, TheFindFieldFiltersTheRowsAsItIsTypedAndFindRowsGivesItTheKeys) {
    KRDataTableBar& bar = *window->tableBar();
    platform::TextField& find = bar.findField();
    find.typeText("t19");
    platform::RunLoop::main().drain();
    // t19 and t190 to t199.
    EXPECT_EQ(doc->dataTable().findText(), "t19");
    EXPECT_EQ(sheet().numberOfRows(), 11);
    find.typeText("T199");  // case-blind
    platform::RunLoop::main().drain();
    EXPECT_EQ(sheet().numberOfRows(), 1);
    find.typeText("");
    platform::RunLoop::main().drain();
    EXPECT_FALSE(doc->dataTable().searchIsActive());
    EXPECT_EQ(sheet().numberOfRows(), 200);
    // A find text set elsewhere shows in the field.
    doc->dataTable().setFindText("t5");
    bar.showFindText();
    EXPECT_EQ(find.stringValue(), "t5");
    auto item = platform::MenuItem::createWithAction("Find Rows", nullptr, "findRows:");
    EXPECT_TRUE(window->performMenuAction(*item));
    EXPECT_EQ(window->mainWindow().firstResponder(), &find);
}

// F6 goes round the window's table, graph area and command list (Shift+F6
// backwards), Control+Tab as well; Tab moves the cell cursor along its row
// and at the table's last column leaves the table for the graph area.
TEST_F(OpenedSpreadsheet, F6GoesRoundTheTableTheGraphAndTheCommandList) {
    platform::Window& main = window->mainWindow();
    platform::View* cells = window->viewWhereDataTableIsDisplayed();
    ASSERT_EQ(main.firstResponder(), cells);
    const auto inside = [&](const std::shared_ptr<platform::View>& pane) {
        for (const platform::View* v = main.firstResponder(); v; v = v->superview())
            if (v == pane.get()) return true;
        return false;
    };
    const auto key = [&](uint16_t code, unsigned flags, const char* characters) {
        main.sendEvent(platform::Event::key(code, flags, characters));
    };
    const auto f6 = [&](unsigned flags = 0) { key(platform::KeyCode::kF6, flags, "\xef\x9c\x89"); };
    f6();
    EXPECT_TRUE(inside(window->scrollForDrawView()));
    f6();
    EXPECT_TRUE(inside(window->viewForCommands()));
    f6();
    EXPECT_EQ(main.firstResponder(), cells);
    // Entered by the keys, the cells show the cursor on their first cell.
    ASSERT_TRUE(views().content->cursor());
    EXPECT_EQ(*views().content->cursor(), (KRCellPosition{0, 0}));
    f6(platform::ModifierFlags::kShift);
    EXPECT_TRUE(inside(window->viewForCommands()));
    key(platform::KeyCode::kTab, platform::ModifierFlags::kCommand, "\t");
    EXPECT_EQ(main.firstResponder(), cells);
    // Tab moves the cursor to the second (last) column, and then leaves the table for the graph.
    key(platform::KeyCode::kTab, 0, "\t");
    EXPECT_EQ(main.firstResponder(), cells);
    EXPECT_EQ(*views().content->cursor(), (KRCellPosition{1, 0}));
    key(platform::KeyCode::kTab, 0, "\t");
    EXPECT_TRUE(inside(window->scrollForDrawView()));
    // Shift+Tab from the first column goes back to the command list.
    main.makeFirstResponder(cells);
    views().content->placeCursor({0, 0});
    key(platform::KeyCode::kTab, platform::ModifierFlags::kShift, "\x19");
    EXPECT_TRUE(inside(window->viewForCommands()));
}
