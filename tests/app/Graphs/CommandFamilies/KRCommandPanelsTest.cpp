// The settings panels of the Magnify, freehand and pivot commands as models:
// taken over from a twin, refused from another class, let go again; the
// freehand point table and editor view, and the pivot result table, read
// their command.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "app/Graphs/Commands/Magnify/KRZoomCommand.h"
#include "app/Model/DataTable/TableViews/KRDataTableView.h"
#include "app/Model/DataTable/TableViews/KRScrollForTableView.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPatternInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TabView.h"
#include "platform/UI/TableView.h"
#include "platform/UI/TextField.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Graphs/Commands/Freehand/KRFreehandTestSupport.h"
#include "tests/app/Graphs/Commands/Pivot/KRPivotCommandFixture.h"

using freehand_test::row;

namespace {
struct FreehandPanel : freehand_test::FreehandFixture {};
struct PivotPanel : pivot_test::PivotFixture {};

// Every cell's text of the table, row by row, as it draws them.
std::vector<std::vector<std::string>> shownCells(KRDataTableView& table) {
    std::vector<std::vector<std::string>> rows;
    for (int64_t r = 0; r < table.numberOfRows(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < table.numberOfColumns(); ++c) rows.back().push_back(table.preparedCell(c, r).text);
    }
    return rows;
}
}  // namespace

TEST_F(FreehandPanel, TheMagnifyPanelIsTakenOverAndLetGo) {
    auto zoom = KRZoomCommand::createNewFor(graph.get());
    graph->appendCommand(zoom);
    std::shared_ptr<platform::View> panel = zoom->settingsPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel, zoom->panelView());
    EXPECT_TRUE(zoom->lineColor().hasConnectedUI());
    app_test::clearMessages();
    zoom->moveUIFrom(freehand.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRZoomCommand"));
    EXPECT_EQ(zoom->panelView(), panel) << "nothing moved";
    zoom->clearView();
    EXPECT_FALSE(zoom->panelExists());
    EXPECT_FALSE(zoom->lineColor().hasConnectedUI());
    // A menu the panel brings no entries for keeps taking every tag.
    zoom->containingView();
    zoom->anchorType().setTagRecordUndo(3, false);
    EXPECT_EQ(zoom->anchorType().whichTagSelected(), 3);
}

TEST_F(FreehandPanel, ThePointTableAndTheEditorViewReadTheCommand) {
    rows({row({{"XY", "1,2"}}), row({{"XY", "bad"}})});
    ASSERT_TRUE(freehand->settingsPanel());
    const auto& p = freehand->panel();
    ASSERT_TRUE(p.table && p.editor && p.suggest);
    EXPECT_EQ(p.table->columnIdentifiers(), (std::vector<std::string>{"XY", "Before", "After"}));
    EXPECT_EQ(p.table->numberOfRows(), 3) << "two rows and the one for a new point";
    EXPECT_EQ(p.table->preparedCell(0, 0).text, "1,2");
    EXPECT_FALSE(p.table->preparedCell(0, 0).textColorWasSet);
    EXPECT_TRUE(p.table->preparedCell(0, 1).textColorWasSet) << "an invalid point shows in red";
    EXPECT_EQ(p.table->preparedCell(0, 1).textColor, (platform::GraphicsColor{1, 0, 0, 1}));

    // Typing into the extra row adds a point, and the table grows with it.
    p.table->editColumnRow(0, 2, false);
    doc.inStream([&] { p.table->userEndsEditing("3,4"); });
    EXPECT_EQ(freehand->numberOfRowsInTableView(), 4);
    EXPECT_EQ(p.table->numberOfRows(), 4);
    EXPECT_EQ(freehand->objectValueForColumnRow("XY", 2), "3,4");

    // The editor view shows the editor's drawing at its size.
    freehand->xRange().setRangeStringRecordUndo("0,10", false);
    freehand->yRange().setRangeStringRecordUndo("0,10", false);
    p.editor->graphicChanged();
    EXPECT_FALSE(p.editor->image().empty()) << "drawn through the command";
    EXPECT_TRUE(p.editor->graphic());
    EXPECT_DOUBLE_EQ(freehand->editorMapping().xscale, KRFreehandCommand::kEditorSide / 10);

    // A double click on a row selects its point.
    p.table->userDoubleClicks(0, 2);
    EXPECT_EQ(freehand->selectedPoint(), 2);
    EXPECT_EQ(p.suggest->action(), "suggestRanges:");

    app_test::clearMessages();
    freehand->moveUIFrom(graph->commandList().front().get());
    EXPECT_TRUE(app_test::received("Wrong type - KRFreehandCommand"));

    // The editor's tracking area reports the pointer to the command's side of
    // the view, only while the window is key.
    ASSERT_TRUE(p.editor->trackingArea());
    EXPECT_EQ(p.editor->trackingArea()->owner, p.editor->delegate());
    struct Counting : MBGraphicViewDelegate {
        std::vector<MBPointerEvent> seen;
        void pointerInView(MBGraphicView&, MBPointerEvent event) override { seen.push_back(event); }
    } counting;
    MBGraphicView probe(10, 10);
    probe.addTrackingArea({&counting});
    probe.pointerEvent(MBPointerEvent::Entered, true);
    probe.pointerEvent(MBPointerEvent::Moved, false);
    probe.pointerEvent(MBPointerEvent::Exited, true);
    EXPECT_EQ(counting.seen, (std::vector<MBPointerEvent>{MBPointerEvent::Entered, MBPointerEvent::Exited}));

    // A twin whose editor still has its area gives it up with a serious error.
    auto other = KRFreehandCommand::createNewFor(graph.get());
    graph->appendCommand(other);
    other->containingView();
    auto othersEditor = other->panel().editor;
    ASSERT_TRUE(othersEditor && othersEditor->trackingArea());
    app_test::clearMessages();
    freehand->moveUIFrom(other.get());
    EXPECT_TRUE(app_test::received("Need to remove"));
    ASSERT_EQ(freehand->panel().editor, othersEditor);
    EXPECT_EQ(othersEditor->trackingArea()->owner, othersEditor->delegate()) << "set again for this command";

    auto table = freehand->panel().table;
    freehand->disconnectUI();
    EXPECT_FALSE(freehand->panelExists());
    EXPECT_EQ(table->dataSource(), nullptr);
    EXPECT_FALSE(othersEditor->trackingArea()) << "removed with the interface";
}

TEST_F(PivotPanel, TheResultTableAndSummaryLineOfThePanelFollowTheMatrix) {
    ASSERT_TRUE(command->settingsPanel());
    const auto& v = command->panelViews();
    ASSERT_TRUE(v.table && v.information && v.colorSchemePicker && v.gradientColorSchemePicker);
    EXPECT_EQ(v.colorSchemePicker->controller(), command.get());
    ASSERT_TRUE(command->panel()) << "the model is made with the panel";

    choose(command->rowsColumn(), texts("fruit", {"pear", "apple", "pear", "fig"}));
    choose(command->columnsColumn(), texts("shop", {"a", "b", "a", "c"}));
    update();
    command->updateCommandResultNeeded();
    EXPECT_EQ(v.table->columnIdentifiers(), (std::vector<std::string>{"-1", "0", "1", "2", "3"}));
    EXPECT_EQ(v.information->stringValue(), "3 rows and 3 columns, total of 4 rows from table");
    // The cell-based table takes the panel model's titles, widths and margin separators.
    const KRPivotPanel& model = *command->panel();
    for (size_t c = 0; c < model.columns.size(); ++c) {
        EXPECT_EQ(v.table->columnTitle(int(c)), model.columns[c].title) << c;
        EXPECT_EQ(v.table->columnWidth(int(c)), model.columns[c].width) << c;
    }
    EXPECT_EQ(v.table->drawLinesAfter(),
              model.lineAfterColumns ? std::set<int64_t>{*model.lineAfterColumns} : std::set<int64_t>{});
    EXPECT_EQ(v.table->drawLineAfter(), model.lineAfterRow > 0 ? model.lineAfterRow : 0);
    ASSERT_TRUE(v.rowSettings && v.columnSettings);
    EXPECT_EQ(v.rowSettings->tabAtIndex(v.rowSettings->indexOfSelectedTab()).identifier, "String");
    // Each side's grouping pages are in the panel, the page of its column's
    // kind shown with that kind's lines, the others hidden.
    auto page = [](platform::TabView& pages, const std::string& kind) {
        return pages.tabAtIndex(pages.indexOfTabWithIdentifier(kind)).page;
    };
    auto holds = [](platform::View& view, const std::string& name) {
        std::function<bool(const platform::View&)> find = [&](const platform::View& v) {
            if (auto* label = dynamic_cast<const platform::TextField*>(&v); label && label->stringValue() == name)
                return true;
            for (const auto& sub : v.subviews())
                if (find(*sub)) return true;
            return false;
        };
        return find(view);
    };
    for (const auto& pages : {v.rowSettings, v.columnSettings}) EXPECT_TRUE(pages->isDescendantOf(v.view.get()));
    EXPECT_FALSE(v.rowSettings->showsTabs()) << "the column's kind picks the page, not the user";
    // Under "Grouping of Rows" or "... of Columns", the lines are titled without their side.
    EXPECT_TRUE(holds(*page(*v.rowSettings, "String"), "String Option"));
    EXPECT_TRUE(holds(*page(*v.rowSettings, "Number"), "Number Bin Width"));
    EXPECT_TRUE(holds(*page(*v.columnSettings, "Date"), "Which Months"));
    EXPECT_TRUE(command->objectWithName("Row String Option")->hasConnectedUI());
    EXPECT_FALSE(page(*v.rowSettings, "String")->isHidden());
    EXPECT_TRUE(page(*v.rowSettings, "Number")->isHidden());
    choose(command->rowsColumn(), numbers("weight", {1, 2, 3, 4}));
    EXPECT_EQ(v.rowSettings->tabAtIndex(v.rowSettings->indexOfSelectedTab()).identifier, "Number");
    EXPECT_TRUE(page(*v.rowSettings, "String")->isHidden());
    EXPECT_FALSE(page(*v.rowSettings, "Number")->isHidden());
    choose(command->rowsColumn(), texts("fruit", {"pear", "apple", "pear", "fig"}));
    update();
    command->updateCommandResultNeeded();
    ASSERT_GT(v.table->numberOfRows(), 0);
    for (int c = 0; c < v.table->numberOfColumns(); ++c)
        EXPECT_EQ(v.table->preparedCell(c, 0).text,
                  command->objectValueForTableColumnRow(v.table->columnIdentifiers()[size_t(c)], 0).value_or(""));

    // The six pattern type menus show their patterns' icons.
    for (int n = 1; n <= 6; ++n) {
        auto* menu = dynamic_cast<KRMenuInputController*>(command->objectWithName("Pattern Type " + std::to_string(n)));
        ASSERT_TRUE(menu && menu->popUpMenu()) << n;
        ASSERT_GT(menu->popUpMenu()->menu()->numberOfItems(), 0) << n;
        for (const auto& item : menu->popUpMenu()->menu()->items()) {
            if (item->isSeparator()) continue;
            EXPECT_EQ(item->imageName(), KRPatternInputController::iconForTag(item->tag())) << n;
        }
    }

    auto table = v.table;
    auto picker = v.colorSchemePicker;
    command->clearView();
    EXPECT_FALSE(command->panelExists());
    EXPECT_FALSE(command->panel());
    EXPECT_EQ(table->dataSource(), nullptr);
    EXPECT_EQ(picker->controller(), nullptr);
}

TEST_F(PivotPanel, TheOpenRowShowsTheResultTableInItsScrollViewUnderTheSettingsAndFollowsTheData) {
    // Six rows: two fruits by two shops, counted.
    choose(command->rowsColumn(), texts("fruit", {"pear", "fig", "pear", "fig", "pear", "fig"}));
    const int64_t shop = texts("shop", {"a", "a", "b", "b", "a", "b"});
    // What the row box shows when the row opens, its rows chosen.
    const std::shared_ptr<platform::View> panel = command->insideToggleView();
    // The columns chosen in the open row: the graph's redraw brings the
    // command up to date, and the shown table follows it.
    choose(command->columnsColumn(), shop);
    update();
    ASSERT_TRUE(panel);
    const auto& v = command->panelViews();
    ASSERT_EQ(panel, v.view);
    ASSERT_TRUE(v.table && v.tableScroll && v.information);
    EXPECT_EQ(v.tableScroll->superview(), panel.get());
    EXPECT_EQ(v.tableScroll->documentView(), v.table.get());
    EXPECT_EQ(v.information->superview(), panel.get());
    // Under every setting line (the lines' controls are in the panel too), the
    // summary line, then the table at the foot, across the row.
    const platform::GraphicsRect table = v.tableScroll->frame(), summary = v.information->frame();
    EXPECT_EQ(table.height, KRPivotCommand::kResultTableHeight);
    EXPECT_GE(table.width, panel->width() - 40);
    EXPECT_LE(table.y + table.height, summary.y);
    size_t lines = 0;
    double settingsHeight = 0;
    for (const std::shared_ptr<platform::View>& shown : panel->subviews()) {
        if (shown == v.tableScroll || shown == v.information) continue;
        EXPECT_GE(shown->frame().y, summary.y + summary.height) << "a setting line above the summary";
        settingsHeight = std::max(settingsHeight, panel->height() - shown->frame().y);
        // The lines of every group's page (the tabs hold them).
        std::function<void(const platform::View&)> count = [&](const platform::View& view) {
            if (auto* label = dynamic_cast<const platform::TextField*>(&view); label && !label->isEditable()) ++lines;
            for (const auto& sub : view.subviews()) count(*sub);
        };
        count(*shown);
    }
    // Every line but those of the click actions that are off (their variables).
    size_t off = 0;
    for (const char* variable : {"Overwrite Row Label Variable", "Overwrite Row Number Variable",
                                 "Overwrite Column Label Variable", "Overwrite Column Number Variable"})
        off += command->objectWithName(variable) ? 1 : 0;
    EXPECT_EQ(off, 4u);
    // Nor the sides' Are Categories boxes: both group by texts.
    EXPECT_EQ(command->groupingPageOf("Row"), "String");
    EXPECT_EQ(command->groupingPageOf("Column"), "String");
    off += 2;
    EXPECT_GE(lines, command->settingLineNames().size() - off);
    EXPECT_GE(panel->height(), settingsHeight + summary.height + table.height);
    EXPECT_EQ(v.information->stringValue(), "2 rows and 2 columns, total of 6 rows from table");
    // The table as wide as its columns, its document as tall as its rows (at least the scroll view).
    EXPECT_GE(v.table->frame().width, 71.0 * v.table->numberOfColumns());
    EXPECT_GE(v.table->frame().height, table.height);

    using Cells = std::vector<std::vector<std::string>>;
    // The groups in alphabetical order, the totals of each row last and the column totals under them.
    const Cells before{{"fig", "1", "2", "3"}, {"pear", "2", "1", "3"}, {"", "3", "3", "6"}};
    EXPECT_EQ(shownCells(*v.table), before);

    // A cell of the data table edited: the first pear moves to shop b.
    doc.dataTable.setObjectValueForColumnRowReloadData(platform::PropertyList::string("b"), shop, 0, false);
    update();
    const Cells after{{"fig", "1", "2", "3"}, {"pear", "1", "2", "3"}, {"", "2", "4", "6"}};
    EXPECT_EQ(shownCells(*v.table), after);
    EXPECT_EQ(command->insideToggleView(), panel) << "the row keeps its one panel";
}
