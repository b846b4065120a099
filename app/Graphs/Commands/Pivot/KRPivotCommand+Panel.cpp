// The pivot command's settings panel: its controls taken over from a twin,
// the result table's columns and titles kept in step with the groups, its
// separator lines, the summary line of the matrix and the grouping page for
// each side's kind of column. On a display the settings' lines lead the
// panel; under them the summary line, and the result table in its scroll
// view at the panel's foot, which follows the matrix as it changes.
#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"

#include <algorithm>
#include <set>

#include "app/Graphs/Commands/Shared/KRSettingsPanelTwin.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPatternInputController.h"
#include "app/Model/DataTable/TableViews/KRDataTableView.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewDelegate.h"
#include "app/Model/DataTable/TableViews/KRScrollForTableView.h"
#include "platform/UI/TabView.h"
#include "platform/UI/TextField.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

// The result table asks its cells of the command.
class KRPivotTableLink : public KRDataTableViewDelegate {
public:
    // The link holds a plain reference, so the command must outlive its use. The command keeps the
    // link in tableLink_ and takes it off the table in disconnectUI.
    explicit KRPivotTableLink(KRPivotCommand& command) : command_(command) {}
    int64_t numberOfRowsInTableView(platform::TableView&) override { return command_.numberOfRowsInTableView(); }
    std::string tableViewObjectValue(platform::TableView&, const std::string& column, int64_t row) override {
        return command_.objectValueForTableColumnRow(column, row).value_or(std::string());
    }

private:
    KRPivotCommand& command_;
};

namespace {
// The margin below a view is the one that stretches, so the views keep their distance from the
// panel's top when its height changes.
constexpr unsigned kTop = platform::AutoresizingMask::kMinYMargin;
constexpr double kMargin = 8, kGap = 4, kSummaryHeight = 18, kTableLeft = 20, kTableRight = 10;

// The first list present.
const std::vector<std::string>* firstOf(std::initializer_list<const std::optional<std::vector<std::string>>*> lists) {
    // A list that is present but empty still counts as found and ends the search. The pointer
    // leads into the caller's optional and is valid just as long as that list is unchanged.
    for (const auto* list : lists)
        if (*list) return &**list;
    return nullptr;
}

// displayFirst chooses which list is asked first; the other serves when that one is absent. The
// table sizes itself by the labels and the summary line counts the displayed groups, so the two
// may differ.
int64_t countOf(const KRPivotCommand::GroupLists& lists, bool displayFirst) {
    const auto* list = displayFirst ? firstOf({&lists.display, &lists.labels}) : firstOf({&lists.labels, &lists.display});
    return list ? static_cast<int64_t>(list->size()) : 0;
}

}  // namespace

// The returned names double as the tab identifiers made in containingView and the keys of
// kGroupingPages; a name changed here must change there too. An unknown kind of column is reported
// and then treated like no column.
std::string KRPivotCommand::groupingPageFor(KRColumnLink* column) {
    if (!column) return "Nothing";
    if (column->isStringColumn()) return "String";
    if (column->isDateColumn()) return "Date";
    if (column->isNumberColumn()) return "Number";
    VQMessageCenter::addMessage("Invalid column type");
    return "Nothing";
}

// Any side other than "Row" is read as the columns' side.
std::string KRPivotCommand::groupingPageOf(const std::string& side) const {
    const auto& selector = side == "Row" ? rows_ : columns_;
    return groupingPageFor(selector ? selector->selectedColumn() : nullptr);
}

// The panel state has to exist first, since the three updates return at once without it. A state
// already there is kept, along with its columns and their widths.
void KRPivotCommand::showPanel() {
    if (!panel_) panel_ = KRPivotPanel{};
    updateDataTable();
    adjustViews();
    updateMatrixInfo();
}

// From here on updateDataTable, updateMatrixInfo and adjustViews do nothing until showPanel makes
// a new state.
void KRPivotCommand::disconnectPanel() { panel_.reset(); }

void KRPivotCommand::setPanelView(std::shared_ptr<platform::View> view) { panelViews_.view = std::move(view); }

// Builds the controls once: a temporary twin command creates them, moveUIFrom takes them over, and
// later calls find the panel and skip to the base class.
void KRPivotCommand::containingView() {
    if (!panelExists()) {
        auto twin = KRSettingsPanelTwin<KRPivotCommand>(kRowWidth, kPanelHeight);
        PanelViews& v = twin->panelViews_;
        // The table starts with the one column "-1", the identifier updateDataTable gives to the
        // column before the data columns.
        KRDataTableView::Scrolled table = KRDataTableView::makeScrolled(std::vector<std::string>{"-1"});
        v.table = table.table;
        v.tableScroll = table.scroll;
        v.information = std::make_shared<platform::TextField>();
        for (auto* pages : {&v.rowSettings, &v.columnSettings}) {
            *pages = std::make_shared<platform::TabView>();
            // Each page holds the grouping lines of its kind of column (layOutPanel).
            for (const char* page : {"Nothing", "String", "Date", "Number"})
                (*pages)->addTab(page, page, std::make_shared<platform::View>());
        }
        v.betweenBars = std::make_shared<platform::View>();
        // The pickers are made with the twin as delegate; moveUIFrom points them at this command
        // before the twin goes away at the end of this block.
        v.colorSchemePicker = KRColorSchemePicker::pickerWithDelegate(twin.get());
        v.gradientColorSchemePicker = KRColorSchemePicker::pickerWithDelegate(twin.get());
        // The views must be moved before the layout, because layOutPanel works on this command's
        // own panelViews_. After the move, v refers to an emptied set.
        moveUIFrom(twin.get());
        layOutPanel();
    }
    DataDrawingCommand::containingView();
}

namespace {
// The grouping settings of one side by the page of the kind of column they serve.
const std::pair<const char*, std::vector<const char*>> kGroupingPages[] = {
    {"Nothing", {"Nothing Label"}},
    {"String", {"String Option", "String Column Label", "String Column Display", "String Specified Field"}},
    {"Date", {"Date Option", "Which Months", "Month Display"}},
    {"Number",
     {"Number Option", "Number Bin Width", "Number Column Label", "Number Column Display", "Number Specified List"}},
};
// Five lines fit the longest page, "Number". A page given a sixth setting needs a larger value
// here, or its lines run past the page.
constexpr double kPageLines = 5;
}  // namespace

// Must equal what layOutGroupingPages takes off its top, since layOutPanel reserves this much for
// each side.
double KRPivotCommand::groupingPagesHeight() { return kGroupingTitle + kPageLines * 22; }

// Works downwards: top is the upper edge of the free space, and the returned value is the lower
// edge of the pages, where the next block begins.
double KRPivotCommand::layOutGroupingPages(platform::View& view, const std::shared_ptr<platform::TabView>& side,
                                           const std::string& prefix, double top) {
    platform::TabView& pages = *side;
    const double width = view.width();
    auto title = std::make_shared<platform::TextField>();
    title->setEditable(false);
    title->setStringValue(prefix == "Row" ? "Grouping of Rows" : "Grouping of Columns");
    title->setFrame({10, top - kGroupingTitle + 2, width - 20, kGroupingTitle - 4});
    title->setAutoresizingMask(kTop);
    view.addSubview(title);
    const double height = kPageLines * 22;
    pages.setFrame({0, top - kGroupingTitle - height, width, height});
    pages.setAutoresizingMask(kTop | platform::AutoresizingMask::kWidthSizable);
    view.addSubview(side);
    for (int i = 0; i < pages.numberOfTabs(); ++i) {
        const std::shared_ptr<platform::View>& page = pages.tabAtIndex(i).page;
        if (!page) continue;
        // The page gets its size before its lines, as they are placed down from the page's height.
        page->setFrame(pages.contentRect());
        for (const auto& [kind, suffixes] : kGroupingPages) {
            if (pages.tabAtIndex(i).identifier != kind) continue;
            std::vector<std::string> names;
            // Setting names are put together from side and suffix: "Row" and "Date Option" give
            // "Row Date Option". linesOffTheGroupingPages builds the same names to leave them out
            // elsewhere.
            for (const char* suffix : suffixes) names.push_back(prefix + " " + suffix);
            addSettingLines(*page, names, page->height());
        }
    }
    return top - kGroupingTitle - height;
}

// Both this filter and the page layout read kGroupingPages, so a setting entered there moves to
// its page and leaves the general lines in one step. Names that merely begin with "Row " or
// "Column " but are not in the table stay.
std::vector<std::string> KRPivotCommand::linesOffTheGroupingPages() {
    std::vector<std::string> lines = settingLineNames();
    std::erase_if(lines, [](const std::string& name) {
        for (const char* prefix : {"Row ", "Column "})
            for (const auto& [kind, suffixes] : kGroupingPages)
                for (const char* suffix : suffixes)
                    if (name == std::string(prefix) + suffix) return true;
        return false;
    });
    return lines;
}

// Adds up the heights first, then places everything from the top down with y falling. When the
// lines take the height reserved for them, the result table ends at y = kMargin, 8 above the
// panel's bottom. Without the panel view, the summary field or the scroll view nothing is laid
// out.
void KRPivotCommand::layOutPanel() {
    if (!panelViews_.view || !panelViews_.information || !panelViews_.tableScroll) return;
    platform::View& view = *panelViews_.view;
    // The grouping settings of each side are on the page of the kind of
    // column it groups by (adjustViews picks it); the others under their groups' tabs.
    const std::vector<std::string> lines = linesOffTheGroupingPages();
    const double width = view.width();
    const double pages = (panelViews_.rowSettings ? groupingPagesHeight() : 0) +
                         (panelViews_.columnSettings ? groupingPagesHeight() : 0);
    const double height = shownGroupedLinesHeight(lines, width) + pages + kGap + kSummaryHeight + kGap +
                          kResultTableHeight + kMargin;
    // The height is set before anything is placed, because y is counted down from it.
    view.setFrameSize(width, height);
    // The lines start at the panel's top, where the row's plain lines would.
    double y = addGroupedSettingLines(view, lines, height);
    for (const auto& [side, prefix] : {std::pair{panelViews_.rowSettings, "Row"}, std::pair{panelViews_.columnSettings, "Column"}})
        if (side) y = layOutGroupingPages(view, side, prefix, y);
    y -= kGap + kSummaryHeight;
    platform::TextField& summary = *panelViews_.information;
    summary.setEditable(false);
    summary.setFrame({kTableLeft, y, width - kTableLeft - kTableRight, kSummaryHeight});
    summary.setAutoresizingMask(kTop);
    view.addSubview(panelViews_.information);
    y -= kGap + kResultTableHeight;
    const double tableWidth = width - kTableLeft - kTableRight;
    panelViews_.tableScroll->setFrame({kTableLeft, y, tableWidth, kResultTableHeight});
    panelViews_.tableScroll->setContentSize(tableWidth, kResultTableHeight);
    panelViews_.tableScroll->setAutoresizingMask(kTop);
    view.addSubview(panelViews_.tableScroll);
    // Comes last because the fit reads the visible area of the scroll view, which has just
    // received its frame.
    fitTableToRows();
}

// The table is never smaller than the visible area and grows past it to let the scroll view
// scroll. Three columns of 71 make 213, so in a visible width of 300 the table is 300 wide; ten
// such columns make it 710.
void KRPivotCommand::fitTableToRows() {
    const std::shared_ptr<KRDataTableView>& table = panelViews_.table;
    if (!table || !panelViews_.tableScroll) return;
    double width = 0;
    for (int c = 0; c < table->numberOfColumns(); ++c) width += table->columnWidth(c);
    const platform::GraphicsRect shown = panelViews_.tableScroll->contentView()->frame();
    table->setFrameSize(std::max(width, shown.width),
                        std::max(shown.height, table->rowHeight() * double(table->numberOfRows())));
    table->setNeedsDisplay();
}

// Takes the controls from another pivot command and turns their links back to this one. An object
// that is no panel twin, or this command itself, is left alone.
void KRPivotCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin || twin == this) return;
    movePanelSettingsFrom(*twin);
    // The six pattern menus get their icons after the settings have moved, when they can be found
    // by name on this command.
    for (int n = 1; n <= 6; ++n)
        if (auto* menu = dynamic_cast<KRMenuInputController*>(objectWithName("Pattern Type " + std::to_string(n))))
            KRPatternInputController::createIconsFor(menu->popUpMenu().get());
    // The links to the twin are cut while it still holds the views; the table would otherwise keep
    // a delegate that belongs to another command.
    if (twin->panelViews_.table) twin->panelViews_.table->setDelegate(nullptr);
    twin->setGradientColorSchemePicker(nullptr);
    panelViews_ = std::move(twin->panelViews_);
    twin->panelViews_ = PanelViews{};
    // The link is made once and used again for later tables, since it refers to nothing but this
    // command.
    if (!tableLink_) tableLink_ = std::make_shared<KRPivotTableLink>(*this);
    if (panelViews_.table) panelViews_.table->setDelegate(tableLink_.get());
    for (const auto& picker : {panelViews_.colorSchemePicker, panelViews_.gradientColorSchemePicker})
        if (picker) picker->setController(this);
    // Passes a plain pointer; panelViews_ keeps the picker alive, so disconnectUI clears this
    // pointer before dropping the views.
    setGradientColorSchemePicker(panelViews_.gradientColorSchemePicker.get());
    // Runs after the views have arrived, so that the table, the pages and the summary are filled
    // at once.
    showPanel();
}

// The table and pickers lose their way back to this command before panelViews_ is emptied.
// Afterwards they could no longer be reached here, though a parent view may still hold them.
void KRPivotCommand::disconnectUI() {
    disconnectPanelSettings();
    if (panelViews_.table) panelViews_.table->setDelegate(nullptr);
    for (const auto& picker : {panelViews_.colorSchemePicker, panelViews_.gradientColorSchemePicker})
        if (picker) picker->setController(nullptr);
    setGradientColorSchemePicker(nullptr);
    panelViews_ = PanelViews{};
    disconnectPanel();
    KRDrawingCommand::disconnectUI();
}

void KRPivotCommand::clearView() {
    if (panelExists() || viewExists()) disconnectUI();
}

// Brings the stored columns in line with the groups, then copies them to the table on display if
// there is one. The flag currentlyUpdatingTable_ is up while columns and titles change and down
// again before the reload.
void KRPivotCommand::updateDataTable() {
    if (!panel_) return;
    currentlyUpdatingTable_ = true;
    const int64_t D = countOf(columnLists_, false);
    const bool rowMargins = valueColumnsCache_ != nullptr, columnMargins = valueRowsCache_ != nullptr;
    // The margin adds one column to the D groups, and the sum is capped. Three groups with a
    // margin give T = 4 and the identifiers "-1", "0", "1", "2", "3", the last being the margin.
    const int64_t T = std::min(D + (rowMargins ? 1 : 0), KRPivotPanel::kMaximumDataColumns);

    // Columns are appended or taken from the end; the ones that stay keep their identifiers.
    auto& columns = panel_->columns;
    // An identifier is the column's position minus 1, so the leading column gets "-1" and the
    // first group "0". T + 1 counts that leading column in.
    while (static_cast<int64_t>(columns.size()) < T + 1) {
        const int64_t dataIndex = static_cast<int64_t>(columns.size()) - 1;
        columns.push_back(KRPivotResultColumn{std::to_string(dataIndex), "", 71});
    }
    columns.resize(static_cast<size_t>(T + 1));

    // Titles prefer the remapped display texts, then the display texts, the remapped labels and
    // the plain labels; the first list present serves for all columns.
    const auto* titles =
        firstOf({&columnLists_.remappedDisplay, &columnLists_.display, &columnLists_.remapped, &columnLists_.labels});
    for (int64_t i = 1; i <= T; ++i) {
        std::string title;
        // Column i takes title i - 1, as column 0 stands before the groups. With three titles and
        // a margin, column 4 finds none and stays blank; a missing title below D is reported as an
        // error.
        if (titles && i - 1 < static_cast<int64_t>(titles->size()))
            title = (*titles)[static_cast<size_t>(i - 1)];
        else if (i - 1 < D)
            VQMessageCenter::seriousErrorMessage("Should not be nil");
        if (columns[static_cast<size_t>(i)].title != title) columns[static_cast<size_t>(i)].title = title;
    }

    panel_->lineAfterColumns = rowMargins ? std::optional<int64_t>(T) : std::nullopt;
    // The index of the last data row, counted from 0: five row groups give 4. Without a margin row
    // it is -1.
    panel_->lineAfterRow = columnMargins ? static_cast<int32_t>(countOf(rowLists_, false) - 1) : -1;
    if (const auto& table = panelViews_.table) {
        std::vector<std::string> identifiers;
        for (const KRPivotResultColumn& c : columns) identifiers.push_back(c.identifier);
        // The table must have its columns before the loop below, which sets widths and titles by
        // position.
        if (identifiers != table->columnIdentifiers()) table->setColumnIdentifiers(std::move(identifiers));
        for (size_t c = 0; c < columns.size(); ++c) {
            table->setColumnWidth(int(c), columns[c].width);
            table->setColumnTitle(int(c), columns[c].title);
        }
        // The margins' separators: before the margin column, and under the last data row.
        std::set<int64_t> after;
        if (panel_->lineAfterColumns) after.insert(*panel_->lineAfterColumns);
        table->drawLinesAfterColumnsDepthInfo(after, {});
        table->drawLineAfterRow(panel_->lineAfterRow > 0 ? panel_->lineAfterRow : 0);
    }
    currentlyUpdatingTable_ = false;
    dataTableUpToDate_ = true;
    ++panel_->reloads;
    // The reload precedes the fit, which reads the table's row count and the column widths set
    // above.
    if (panelViews_.table) panelViews_.table->reloadData();
    fitTableToRows();
}

// Without a matrix the text is empty, which also clears an earlier summary from the field.
void KRPivotCommand::updateMatrixInfo() {
    if (!panel_) return;
    std::string text;
    if (indicesForMatrix_) {
        // The last entry of the starts serves as the number of table rows placed: starts of 0, 2,
        // 5, 9 give 9. An absent or empty array gives 0.
        const int64_t placed =
            matrixOfStarts_ && matrixOfStarts_->length() > 0 ? matrixOfStarts_->constIntPointer()[matrixOfStarts_->length() - 1] : 0;
        text = VQNumberFormatter::convertToLocalizedCount(countOf(rowLists_, true)) + " rows and " +
               VQNumberFormatter::convertToLocalizedCount(countOf(columnLists_, true)) + " columns, total of " +
               VQNumberFormatter::convertToLocalizedCount(placed) + " rows from table";
    }
    if (panel_->information != text) panel_->information = text;
    if (panelViews_.information) panelViews_.information->setStringValue(text);
}

// Chooses each side's page from its column's kind and hides the categories for "Nothing" and
// "String", so they show for dates and numbers. The state is updated even when no tab views exist.
void KRPivotCommand::adjustViews() {
    if (!panel_) return;
    panel_->rowPage = groupingPageFor(rows_->selectedColumn());
    panel_->columnPage = groupingPageFor(columns_->selectedColumn());
    panel_->rowAreCategoriesHidden = panel_->rowPage == "Nothing" || panel_->rowPage == "String";
    panel_->columnAreCategoriesHidden = panel_->columnPage == "Nothing" || panel_->columnPage == "String";
    for (const auto& [pages, page] : {std::pair{panelViews_.rowSettings.get(), &panel_->rowPage},
                                      std::pair{panelViews_.columnSettings.get(), &panel_->columnPage}}) {
        if (!pages) continue;
        // A tab already in front is not selected again, and if no tab carries the page's name the
        // selection stays as it was.
        for (int i = 0; i < pages->numberOfTabs(); ++i)
            if (pages->tabAtIndex(i).identifier == *page && pages->indexOfSelectedTab() != i) pages->selectTabAtIndex(i);
    }
}

// The panel is built first, as panelView would otherwise be asked before the controls have been
// moved in and laid out.
std::shared_ptr<platform::View> KRPivotCommand::settingsPanel() {
    containingView();
    return panelView();
}
