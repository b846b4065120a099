// The preview table of the Import Special sheet: one row per record the
// preview read, one column per named entry; masked records struck through,
// entries that are not imported hatched, and a record's texts as titles.
#include <algorithm>
#include <cmath>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntryRow.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportMask.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_UIBlocks.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetOutputTable.h"
#include "platform/UI/TextField.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// A count with a comma between thousands, whatever the locale.
std::string withThousands(int64_t n) {
    // Expects a number of zero or more; cellText passes row + 1.
    std::string digits = std::to_string(n);
    // Working from the right keeps the positions further left valid. For 1234567 the commas go in
    // at 4 and then at 1, giving 1,234,567; for 999 the start is 0 and none is set.
    for (int64_t at = int64_t(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return digits;
}

// Null stands for a row or position outside the preview, for a record with too few cells, and for
// a cell that holds nothing. The pointer leads into the preview's own storage, so it must not be
// kept across an assignment to preview_.
const DataDocumentTable_PreviewField* cellOf(const DataDocumentTable_PreviewResult& preview, int64_t row,
                                             int64_t position) {
    if (row < 0 || row >= int64_t(preview.parsedResult.size()) || position < 0) return nullptr;
    const auto& cells = preview.parsedResult[size_t(row)];
    if (position >= int64_t(cells.size()) || !cells[size_t(position)]) return nullptr;
    return &*cells[size_t(position)];
}

// The entry's text in the record at its position among the import entries,
// its kind, and its value for a number or date entry (NaN otherwise).
std::optional<std::string> valueOf(const DataDocumentTable_PreviewResult& preview, const DataDocumentTable_ImportEntry& entry,
                                   int64_t position, int64_t row, std::optional<std::string>* type, double* value) {
    // Both outputs are set before the cell is looked up, so a missing cell still leaves the caller
    // with the entry's type and NaN.
    if (value) *value = std::nan("");
    if (type) *type = entry.columnType();
    const auto* cell = cellOf(preview, row, position);
    if (!cell) return std::nullopt;
    // Just number and date entries convert; for other kinds the text is returned and value stays
    // NaN.
    if (value) {
        if (auto* number = dynamic_cast<const DataDocumentTable_ImportNumber*>(&entry))
            *value = number->convertToDoubleNumber(cell->read.string);
        else if (auto* date = dynamic_cast<const DataDocumentTable_ImportDate*>(&entry))
            *value = date->convertToDoubleNumber(cell->read.string);
    }
    return cell->read.string;
}

}  // namespace

// Rebuilds two parallel vectors: index b names the same table column in both, so they have to be
// cleared and filled together. The cell methods below test b against one and read the other with
// it.
void DataDocumentTable_Import::updateTable() {
    tableColumnInParsed_.clear();
    tableColumnEntry_.clear();
    const auto all = DataDocumentTable_ImportSections::allParseControllersFrom(entries_);
    for (size_t p = 0; p < all.size(); ++p)
        if (all[p]->columnType() && !all[p]->name().empty()) {
            // p counts all parse entries, as the cells of a record do, while the table shows only
            // those with a type and a name. If the first of three entries has no name, the stored
            // positions are 1 and 2.
            tableColumnInParsed_.push_back(int64_t(p));
            tableColumnEntry_.push_back(all[p]);
        }
    if (columnOutput_) {
        // One column more than there are titles: "#", then "0", "1", ...
        std::vector<std::string> identifiers{"#"};
        for (size_t b = 0; b < tableColumnEntry_.size(); ++b) identifiers.push_back(std::to_string(b));
        // The identifiers depend on the number of columns alone, so a mere rename leaves the
        // table's columns as they are.
        if (identifiers != columnOutput_->columnIdentifiers()) columnOutput_->setColumnIdentifiers(std::move(identifiers));
    }
    // The titles are set after the columns they belong to and before the table reloads.
    updateColumnNames();
    if (columnOutput_) {
        columnOutput_->noteNumberOfRowsChanged();
        columnOutput_->reloadData();
    }
}

void DataDocumentTable_Import::updateColumnNames() {
    // The table is null until the sheet's views are loaded; the mask rows are told in either case.
    if (columnOutput_) columnOutput_->setHeaderTitles(columnTitles());
    updateMaskEntries();
}

void DataDocumentTable_Import::updateMaskEntries() {
    // A mask row lists the columns it can choose from, so new names and places have to reach it;
    // rows of other entries are passed over.
    for (const auto& row : rows_)
        if (dynamic_cast<const DataDocumentTable_ImportMask*>(row->item().get())) row->columnListChanged();
}

// Here b counts the entry columns from 0, without the "#" column. If the record has no cell for
// the entry, the table cell is left as it came.
void DataDocumentTable_Import::willDisplayCell(platform::TableCell& cell, int64_t b, int64_t row) const {
    if (b < 0 || b >= int64_t(tableColumnEntry_.size())) return;
    if (const auto* read = cellOf(preview_, row, tableColumnInParsed_[size_t(b)]))
        tableColumnEntry_[size_t(b)]->modifyCell(cell, read->read.string);
}

// The first title belongs to the "#" column, so the entry at b has its title at b + 1, in step
// with the identifiers set by updateTable.
std::vector<std::string> DataDocumentTable_Import::columnTitles() const {
    std::vector<std::string> titles{rowColumnName_};
    for (const auto& entry : tableColumnEntry_) titles.push_back(entry->name());
    return titles;
}

std::string DataDocumentTable_Import::cellText(int64_t row, int64_t column) const {
    if (row < 0 || row >= numberOfRows()) return {};
    // Column 0 numbers the records from 1, so row 999 reads "1,000". Column 1 is the entry at 0,
    // hence the subtraction below.
    if (column == 0) return withThousands(row + 1);
    const int64_t b = column - 1;
    if (b < 0 || b >= int64_t(tableColumnEntry_.size())) return {};
    const auto* cell = cellOf(preview_, row, tableColumnInParsed_[size_t(b)]);
    return cell ? tableColumnEntry_[size_t(b)]->displayString(cell->read.string) : std::string();
}

bool DataDocumentTable_Import::includeTableColumn(int64_t b) const {
    return b >= 0 && b < int64_t(tableColumnEntry_.size()) && tableColumnEntry_[size_t(b)]->isIncluded();
}

std::optional<std::string> DataDocumentTable_Import::stringValueForColumn(int64_t b, int64_t row,
                                                                          std::optional<std::string>* type,
                                                                          double* value) const {
    // Set ahead of the range test, so value is defined even for a column that does not exist.
    if (value) *value = std::nan("");
    if (b < 0 || b >= int64_t(tableColumnEntry_.size())) return std::nullopt;
    return valueOf(preview_, *tableColumnEntry_[size_t(b)], tableColumnInParsed_[size_t(b)], row, type, value);
}

bool DataDocumentTable_Import::includeTableRow(int64_t row) const {
    // The lists are gathered from entries_ on each call, so a changed mask counts at once, at the
    // price of repeating the work for each row asked about.
    const auto masks = DataDocumentTable_ImportSections::listOfMaskEntriesFrom(entries_);
    if (masks.empty()) return true;
    // A mask's "Column" counts the entries with a column type.
    const auto columns = DataDocumentTable_ImportSections::listOfColumnDefinitions(entries_);
    const auto all = DataDocumentTable_ImportSections::allParseControllersFrom(entries_);
    // Read by the mask's column, an index among the column-making entries
    // (named or not); a choice past them reads as no kind.
    auto read = [&](int k, int64_t r, std::optional<std::string>* type, double* value) -> std::optional<std::string> {
        if (k < 0 || k >= int(columns.size())) {
            *type = std::nullopt;
            return std::nullopt;
        }
        const auto& entry = columns[size_t(k)];
        // Two ways of counting meet here: k is an index into columns, but valueOf needs the
        // position in all. With X, A, B in all and A, B in columns, k = 1 means B, whose position
        // is 2.
        const int64_t position = std::find(all.begin(), all.end(), entry) - all.begin();
        return valueOf(preview_, *entry, position, r, type, value);
    };
    auto check = [&](size_t i) {
        const int chosen = masks[i]->whichColumnNumberSelected();
        // A choice past the columns lets the record pass this mask without asking it; a negative
        // choice still goes to maskCheckForRow.
        if (chosen >= int(columns.size())) return true;
        return masks[i]->maskCheckForRow(row, read);
    };
    // The parent block decides how the answers of the single masks are combined; without one the
    // default type applies.
    const auto parent = DataDocumentTable_ImportSections::maskParentFrom(entries_);
    return DataDocumentTable_Mask::combine(parent ? parent->maskType() : DataDocumentTable_Mask_UIBlock::kMaskTypeDefault,
                                           masks.size(), check);
}

void DataDocumentTable_Import::useRowForTitles(int64_t row) {
    if (row < 0 || row >= numberOfRows()) return;
    const auto all = DataDocumentTable_ImportSections::allParseControllersFrom(entries_);
    // A copy, not a reference, so the texts stay valid even if preview_ is replaced while the
    // names are being applied.
    const auto cells = preview_.parsedResult[size_t(row)];
    // Opened before the sizes are compared and closed after it, so start and end stay paired even
    // when the numbers of cells and entries differ and no name is set.
    startingAnUndoStream();
    // Each column-making entry's name input takes the record's text, as if
    // typed: one undo record each, one step for the whole row.
    if (cells.size() == all.size())
        for (size_t p = 0; p < all.size(); ++p) {
            // Entries without a column type and entries whose cell is empty in this record keep
            // their names.
            if (!all[p]->columnType() || !cells[p]) continue;
            const auto name = platform::PropertyList::string(cells[p]->read.string);
            if (const auto entryRow = rowFor(all[p].get()))
                if (const auto input = entryRow->nameInputController()) input->setStringValue(cells[p]->read.string);
            // applyEntrySetting takes a position in entries_, which differs from p as soon as
            // other items stand in between: with one block ahead of the first parse entry, p = 0
            // becomes 1.
            const auto at = std::find(entries_.begin(), entries_.end(), all[p]) - entries_.begin();
            applyEntrySetting(at, "Name", &name);
        }
    endingAnUndoStream();
}

std::optional<std::pair<int64_t, int64_t>> DataDocumentTable_Import::clickedOnRowColumn(int64_t row, int64_t column) const {
    // Column 0 gives b = -1 and is refused like any other place outside the table.
    const int64_t b = column - 1;
    if (b < 0 || b >= int64_t(tableColumnEntry_.size()) || row < 0 || row >= numberOfRows()) {
        VQMessageCenter::addMessage("");
        return std::nullopt;
    }
    const auto* cell = cellOf(preview_, row, tableColumnInParsed_[size_t(b)]);
    if (!cell) return std::nullopt;
    const auto& r = cell->read;
    const auto& starts = startForLine_;
    // stL is used as an index into both vectors below, so it has to fit both.
    if (r.stL < 0 || r.stL >= int64_t(starts.size()) || r.stL >= int64_t(linesInFile_.size())) {
        VQMessageCenter::addMessage("");
        return std::nullopt;
    }
    const std::string_view first = linesInFile_[size_t(r.stL)]->view();
    const int64_t s = ImportText::characterCount(first, r.st);
    int64_t e = 0;
    // A field that runs on into later lines is marked just to the end of its first line.
    if (r.stL < r.enL) {
        e = ImportText::characterCount(first, int64_t(first.size()));
    } else {
        e = ImportText::characterCount(first, r.en);
    }
    // The pair is a start and a length in characters. With a line start of 40, s = 5 and e = 9 it
    // is 45 and 4; the maximum keeps the length from going below zero when e lies before s.
    return std::make_pair(starts[size_t(r.stL)] + s, std::max<int64_t>(0, e - s));
}
