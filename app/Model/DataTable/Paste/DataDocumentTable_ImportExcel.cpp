/*
 * Takes one worksheet, or a block of it, from the choice of a workbook file to the paste into the
 * data table. popTheQuestionWithFile opens the workbook and fills previews, scrollers and tabs in
 * step, so that one index ties a tab to its sheet. The import buttons give ranges of the selected
 * tab's sheet to importRows, which has descriptionsOf turn the cells into column descriptions and
 * hands them to the paste. The sheets read from the workbook, so they have to be let go before
 * workbook_ is replaced or dropped.
 */
#include "app/Model/DataTable/Paste/DataDocumentTable_ImportExcel.h"

#include "app/Model/DataTable/Paste/KRTablePaste.h"
#include "app/Model/DataTable/ImportFormats/KRImportFormats.h"
#include "app/Foundation/XLS/KRXLSDocument.h"
#include "app/Foundation/XLS/KRXLSheetView.h"
#include "app/Foundation/XLS/KRXLSheetViewScroller.h"
#include "platform/UI/OpenPanel.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using platform::Spreadsheet::CellType;

namespace {

// The kinds of cells a column holds, which decide its type.
struct CellCounts {
    // A date cell counts in both numbers and dates, so texts + numbers is the number of cells
    // counted.
    int64_t texts = 0, numbers = 0, dates = 0;

    // Empty cells fall to the default and leave the counts alone, so gaps in a column do not sway
    // its type.
    void count(const KRXLSSheet& sheet, int row, int column) {
        switch (sheet.cellTypeForRowColumn(row, column)) {
        case CellType::Text:
            if (sheet.sheetHandle().readText(row, column)) ++texts;
            break;
        case CellType::Number:
            ++numbers;
            if (sheet.isDateRowColumn(row, column)) ++dates;
            break;
        case CellType::Boolean:
            ++numbers;
            break;
        default:
            break;
        }
    }
    // Texts win a tie: 3 texts and 3 numbers give String. With 2 texts and 5 numbers, 3 dates
    // among them give Date (6 > 5), but 2 dates give Ascii (4 > 5 fails).
    void typeInto(KRColumnDescription& column) const {
        if (texts + numbers == 0 || texts >= numbers) {
            column.type = "String";
        } else if (2 * dates > numbers) {
            column.type = "Date";
            column.settings = platform::PropertyList::dictionary({{"Date Type", platform::PropertyList::integer(7)}});
        } else {
            column.type = "Ascii";
        }
    }
};

}  // namespace

DataDocumentTable_ImportExcel::DataDocumentTable_ImportExcel(DataDocumentTable& table) : table_(table) {}

// The previews let go of their sheets before the workbook the sheets read from.
DataDocumentTable_ImportExcel::~DataDocumentTable_ImportExcel() { cleanUp(); }

DataDocumentTable_ImportExcel& DataDocumentTable_ImportExcel::importExcelControllerOf(DataDocumentTable& table) {
    static constexpr const char* kKey = "Import Excel";
    // The table keeps the controller under this key, so a later call finds the same one with its
    // state; a missing tool or one of another class fails the cast, and a new controller is set.
    if (auto* existing = dynamic_cast<DataDocumentTable_ImportExcel*>(table.tool(kKey))) return *existing;
    return static_cast<DataDocumentTable_ImportExcel&>(
        table.setTool(kKey, std::make_unique<DataDocumentTable_ImportExcel>(table)));
}

void DataDocumentTable_ImportExcel::importExcelSheet() {
    KRDocumentLink* document = table_.document();
    if (!document || document->isReadOnly()) return;
    auto panel = platform::OpenPanel::openPanel();
    panel->setAllowedFileTypes(KRImportFormats::endingsOf(KRImportReader::Workbook));
    panel->setAllowsMultipleSelection(false);
    // The handler holds a bare pointer to this controller, which therefore has to be alive when
    // the panel answers.
    panel->beginSheetForWindow(document->window(), [this](platform::OpenPanel& chosen, int code) {
        if (code == platform::OpenPanel::kOK && !chosen.filenames().empty())
            popTheQuestionWithFile(chosen.filenames().front());
    });
}

// ---- the sheet ----

void DataDocumentTable_ImportExcel::popTheQuestionWithFile(const std::string& path) {
    if (path.empty()) return;
    // The previews drop their sheets here because the assignment below frees the old workbook
    // those sheets read from.
    for (auto& preview : previews_) preview->setSheet(nullptr);
    workbook_ = KRXLSDocument::createWithPath(path);
    if (!workbook_) return;
    // When another workbook is opened while the sheet is up, the switches keep what the user
    // chose.
    if (!sheetShown_) {
        // A newly loaded sheet: its controls as the layout makes them.
        titles_.setState(platform::Button::kOff);
        transpose_.setState(platform::Button::kOff);
    }
    if (previews_.empty()) addPreview();
    // One tab per worksheet with cells; its identifier is the sheet's number.
    auto tabs = std::make_unique<platform::TabView>();
    // Counts the previews filled so far and is also the index of the next tab. If sheet 1 of
    // sheets 0 to 2 is a chart, the tabs at 0 and 1 carry the identifiers "0" and "2" and belong
    // to previews 0 and 1.
    size_t used = 0;
    for (int j = 0; j < workbook_->numberOfSheets(); ++j) {
        if (!workbook_->sheetIsStandard(j)) continue;
        std::unique_ptr<KRXLSSheet> sheet = workbook_->sheetNumber(j);
        if (!sheet || sheet->rowRange().length <= 0 || sheet->columnRange().length <= 0) continue;
        // Previews left from the workbook shown before are used again, and new ones are made when
        // those run out.
        if (used == previews_.size()) addPreview();
        KRXLSheetView& preview = *previews_[used++];
        preview.setSelectionChanged([this] { selectionChanged(); });
        tabs->addTab(std::to_string(j), sheet->name());
        preview.setSheet(std::move(sheet));
    }
    // Drops the previews beyond the last tab, so that list rows, tabs and previews agree in
    // number. If no sheet has cells none are left, and the import button goes off.
    previews_.resize(used);
    scrollers_.resize(used);
    tabs_ = std::move(tabs);
    tabs_->selectTabAtIndex(0);
    sheetShown_ = true;
    updateSelectImportButton();
}

// Both lists grow together, so that one index names a preview and its scroller.
void DataDocumentTable_ImportExcel::addPreview() {
    previews_.push_back(std::make_shared<KRXLSheetView>());
    scrollers_.push_back(std::make_shared<KRXLSheetViewScroller>());
    scrollers_.back()->setDocumentView(previews_.back());
}

KRXLSheetView* DataDocumentTable_ImportExcel::previewOfSelectedTab() const {
    const int index = tabs_->indexOfSelectedTab();
    // The upper bound matters too: cleanUp empties previews_ but leaves tabs_ as it is, so a tab
    // can be selected that has no preview.
    return index >= 0 && static_cast<size_t>(index) < previews_.size() ? previews_[static_cast<size_t>(index)].get()
                                                                        : nullptr;
}

std::optional<std::string> DataDocumentTable_ImportExcel::objectValueForRow(int64_t row) const {
    // A preview can be without a sheet, as after a file that did not open as a workbook.
    if (row < 0 || row >= numberOfRowsInTableView() || !previews_[static_cast<size_t>(row)]->sheet()) {
        VQMessageCenter::seriousErrorMessage("Sheet not found");
        return std::nullopt;
    }
    return previews_[static_cast<size_t>(row)]->sheet()->name();
}

void DataDocumentTable_ImportExcel::tableViewSelectionDidChange(int64_t row) {
    // A row number is also a tab index. A row outside the tabs leaves the selected tab alone, and
    // the button is still brought up to date.
    if (row >= 0 && row < tabs_->numberOfTabs()) tabs_->selectTabAtIndex(static_cast<int>(row));
    updateSelectImportButton();
}

void DataDocumentTable_ImportExcel::updateSelectImportButton() {
    const KRXLSheetView* preview = previewOfSelectedTab();
    importSelectionButton_.setEnabled(preview && preview->selectionActive());
}

// ---- the buttons ----

void DataDocumentTable_ImportExcel::importSheet() {
    if (const KRXLSheetView* preview = previewOfSelectedTab(); preview && preview->sheet())
        importRows(preview->sheet()->rowRange(), preview->sheet()->columnRange());
    // These follow importRows because they free the sheet it reads. sheetEnded closes the sheet
    // but keeps the workbook, which cleanUp then lets go.
    sheetEnded();
    cleanUp();
}

void DataDocumentTable_ImportExcel::importSelection() {
    // With an empty selection importRows returns at once, so the table stays unchanged although
    // the sheet closes.
    if (const KRXLSheetView* preview = previewOfSelectedTab()) importRows(preview->rowRange(), preview->columnRange());
    sheetEnded();
    cleanUp();
}

void DataDocumentTable_ImportExcel::cancelImport() {
    sheetEnded();
    cleanUp();
}

void DataDocumentTable_ImportExcel::importRows(KRXLSRange rows, KRXLSRange columns) {
    if (rows.length <= 0 || columns.length <= 0) return;
    const KRXLSheetView* preview = previewOfSelectedTab();
    if (!preview || !preview->sheet()) return;
    const bool titles = titles_.state() != platform::Button::kOff;
    const bool transpose = transpose_.state() != platform::Button::kOff;
    // The same titles switch goes to both calls: descriptionsOf takes the names out of the cells,
    // and the paste has to know that it did.
    KRTablePaste(table_).overwriteSelectionWithStringContent(
        descriptionsOf(*preview->sheet(), rows, columns, titles, transpose), titles, false);
}

// ---- the conversion ----

std::string DataDocumentTable_ImportExcel::textOfCell(const KRXLSSheet& sheet, int row, int column) {
    const platform::Spreadsheet::Sheet& cells = sheet.sheetHandle();
    switch (cells.cellType(row, column)) {
    case CellType::Text: {
        const std::string* text = cells.readText(row, column);
        // A text that is missing or does not decode becomes the empty text, so one bad cell does
        // not stop the import.
        return text ? KRXLSDecodeText(*text).value_or(std::string()) : std::string();
    }
    case CellType::Boolean:
        return cells.readBool(row, column) ? "1" : "0";
    case CellType::Number: {
        const double v = cells.readNumber(row, column);
        if (!sheet.isDateRowColumn(row, column)) return VQNumberFormatter::convert(v);
        // Workbooks count days from 1900 or from 1904, so the same number means different dates
        // and the workbook's flag has to go along.
        const double seconds = KRXLSSecondsOfDateCell(v, sheet.document().dateFrom1904());
        // The cell holds days, so 1.0 / 24 is one hour: 0.02 (28.8 minutes) takes the minute form,
        // 0.5 the date form.
        return v < 1.0 / 24 ? VQNumberFormatter::convertToMinuteSeconds(seconds)
                            : VQNumberFormatter::convertFromDate(seconds);
    }
    default:
        return {};
    }
}

// Rows 2 to 4 and columns 0 to 1 give two descriptions of three strings each, or three of two when
// transposed. With titles the first cell of each line becomes its name, which leaves two strings
// each, or one when transposed.
std::vector<KRColumnDescription> DataDocumentTable_ImportExcel::descriptionsOf(const KRXLSSheet& sheet,
                                                                              KRXLSRange rows, KRXLSRange columns,
                                                                              bool titles, bool transpose) {
    // Each line of the block (a column, or a row when transposed) across its cells.
    const KRXLSRange lines = transpose ? rows : columns;
    const KRXLSRange cells = transpose ? columns : rows;
    // Callers think in line and cell, while f takes row and column; the swap is made here alone,
    // so the loops below serve both directions.
    auto at = [&](int line, int cell, auto&& f) { return transpose ? f(line, cell) : f(cell, line); };
    std::vector<KRColumnDescription> list;
    for (int line = lines.location; line < lines.location + lines.length; ++line) {
        KRColumnDescription column;
        int first = cells.location;
        if (titles) {
            column.name = at(line, first, [&](int r, int c) { return textOfCell(sheet, r, c); });
            // The title is stepped over before the counting, so a text heading does not push a
            // column of numbers towards String.
            ++first;
        }
        CellCounts counts;
        KRColumnDescription::Strings texts;
        for (int cell = first; cell < cells.location + cells.length; ++cell)
            at(line, cell, [&](int r, int c) {
                // An empty cell adds an empty string as well, which keeps the strings of
                // neighbouring columns on the same rows.
                texts.push_back(textOfCell(sheet, r, c));
                counts.count(sheet, r, c);
                return 0;
            });
        counts.typeInto(column);
        column.strings = std::move(texts);
        list.push_back(std::move(column));
    }
    return list;
}

// The previews are shared pointers, so a copy taken from previews() and held across this call
// would keep its sheet beyond the workbook.
void DataDocumentTable_ImportExcel::cleanUp() {
    // The sheets go before the workbook they read.
    scrollers_.clear();
    previews_.clear();
    workbook_.reset();
}

void DataDocumentTable_ImportExcel::sheetEnded() {
    sheetShown_ = false;
    scrollers_.clear();
    previews_.clear();
    // Replaced by an empty view and not reset, because tabView() and previewOfSelectedTab()
    // dereference tabs_ without a test.
    tabs_ = std::make_unique<platform::TabView>();
    importSelectionButton_.setEnabled(false);
}
