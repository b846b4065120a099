// Columns and row selections on the pasteboard: tab-separated text for other
// programs, and the column copies ("AmbrelData", a binary property list of
// one copy dictionary per column) that a paste turns back into columns.
// What a paste reads is outside input: it is checked whole before the table
// changes.
#include <algorithm>
#include <cstring>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataDocumentTableSupport.h"
#include "app/Model/DataTable/Export/KRColumnTextForm.h"
#include "app/Foundation/SerialRemap/KRPropertyListGroup.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Longest text, in bytes, that is also offered as plain text; a longer one is offered only under
// the table's own text type and as column data.
constexpr size_t kMaxPlainText = 39999999;

// While copied columns are written, and while a paste makes columns of them
// and puts them in the table, the process-wide map of identity numbers is
// open: the copies carry their columns' numbers, and settings of the pasted
// columns that name a column of the same copy find its new column. A map
// opened by a larger copy around this one stays in use and open.
class CopiedGroupScope {
public:
    // The initializer runs before the body, so opened_ records whether a map existed before this
    // scope. Read after startGlobal, it could no longer tell the outermost scope from an inner
    // one.
    CopiedGroupScope() : opened_(!KRPropertyListGroup::globalDefined()) { KRPropertyListGroup::startGlobal(); }
    ~CopiedGroupScope() {
        // Only the scope that opened the map closes it; an inner scope leaves it to the outer one.
        if (opened_) KRPropertyListGroup::stopUsingGlobal();
    }
    // A copied scope would carry the same opened_ value and close the map a second time, too early
    // for the other.
    CopiedGroupScope(const CopiedGroupScope&) = delete;
    CopiedGroupScope& operator=(const CopiedGroupScope&) = delete;

private:
    bool opened_;
};

void putOnGeneralPasteboard(const std::string& text, const platform::PropertyList& copies) {
    auto board = platform::Pasteboard::generalPasteboard();
    std::vector<std::string> types{DataDocumentTable::kTabularTextType};
    // The test must match the one before the text is written below, or a type would be declared
    // without data or written without being declared.
    if (text.size() <= kMaxPlainText) types.push_back(platform::Pasteboard::kStringType);
    types.push_back(DataDocumentTable::kColumnDataType);
    board->declareTypes(types);
    board->setStringForType(text, DataDocumentTable::kTabularTextType);
    if (text.size() <= kMaxPlainText) board->setStringForType(text, platform::Pasteboard::kStringType);
    // Failure here costs only the column copies: the texts are already on the pasteboard and stay
    // there.
    if (!board->setPropertyListForType(copies, DataDocumentTable::kColumnDataType))
        VQMessageCenter::addMessage("The columns are too large to copy as column data");
}

// Writes a line of titles and then as many rows as the longest column has. A shorter column gives
// empty cells but keeps its tab, so later columns stay in place: with three cells in the first
// column and one in the second, the last row is the third cell and a tab.
std::string tabSeparated(const std::vector<std::string>& names,
                         const std::vector<std::vector<std::string>>& columns) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) text += (i ? "\t" : "") + names[i];
    text += '\n';
    size_t rows = 0;
    for (const auto& c : columns) rows = std::max(rows, c.size());
    for (size_t r = 0; r < rows; ++r) {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i) text += '\t';
            if (r < columns[i].size()) text += columns[i][r];
        }
        text += '\n';
    }
    return text;
}

std::vector<std::string> stringsOf(const platform::PropertyList* list) {
    std::vector<std::string> out;
    if (!list || !list->isArray()) return out;
    // An item that is not a string becomes an empty text instead of being dropped, since the index
    // in the list is the row.
    for (const platform::PropertyList& item : list->asArray()) out.push_back(item.isString() ? item.asString() : std::string());
    return out;
}

std::vector<std::string> numberTexts(const std::vector<double>& values, const std::vector<bool>& valid) {
    // The formatter is made once and shared by later calls. It writes 15 significant digits and a
    // plain minus sign, which other programs can read as part of a number.
    static const auto format = [] {
        auto f = VQNumberFormatter::createWithSignificantDigits(15);
        f->setUseUnicodeMinus(false);
        return f;
    }();
    std::vector<std::string> out;
    // Rows marked invalid give an empty text. Rows beyond the end of the valid list count as
    // valid.
    for (size_t i = 0; i < values.size(); ++i)
        out.push_back(i < valid.size() && !valid[i] ? std::string() : format->convertNumber(values[i]));
    return out;
}

// The texts of a column description: "Strings", "Values" (numbers) or
// "Numbers" (the raw bytes of a double array).
std::vector<std::string> textsOfDescription(const platform::PropertyList& d) {
    // The first usable form wins, in the order Strings, Values, Numbers. A description with none
    // of them gives no rows.
    if (const platform::PropertyList* s = d.get("Strings"); s && s->isArray()) return stringsOf(s);
    std::vector<double> values;
    std::vector<bool> valid;
    if (const platform::PropertyList* v = d.get("Values"); v && v->isArray()) {
        for (const platform::PropertyList& item : v->asArray()) {
            // The zero only holds the row's place; the false flag beside it makes the cell come
            // out empty.
            values.push_back(item.isNumber() ? item.asReal() : 0.0);
            valid.push_back(item.isNumber());
        }
    } else if (const platform::PropertyList* n = d.get("Numbers"); n && n->isData()) {
        const auto& bytes = n->asData();
        // The division drops an incomplete number at the end: 20 bytes give two doubles and leave
        // 4 bytes unread. The copy below is therefore sized by the values and not by the bytes.
        values.resize(bytes.size() / sizeof(double));
        if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * sizeof(double));
        valid.assign(values.size(), true);
    }
    return numberTexts(values, valid);
}
}  // namespace

// The tab-separated text of the columns' rows (all rows for none) and, when
// asked, their column copies.
std::string DataDocumentTable::tabularTextOfColumns(const std::vector<AmbrelColumn*>& columns,
                                                    const std::optional<IndexSet>& rows, platform::PropertyList* copies) {
    if (copies) {
        // The map is needed only while the copies are written; the scope ends before the text is
        // made.
        CopiedGroupScope group;
        for (AmbrelColumn* c : columns) {
            // Group markers get no copy, so a paste of these columns brings them back without
            // their groups.
            if (!c || c->collapserType() != 0) continue;
            copies->push(rows ? c->versionForCopyForRows(*rows) : c->versionForCopy());
        }
    }
    return KRColumnTextForm::stringFormForColumns(columns, rows);
}

void DataDocumentTable::copyColumnsToClipboardWhichRows(const std::vector<AmbrelColumn*>& columns,
                                                        const std::optional<IndexSet>& rows) {
    // Must start as an array, because the copies are pushed onto it.
    platform::PropertyList copies = platform::PropertyList::array();
    const std::string text = tabularTextOfColumns(columns, rows, &copies);
    putOnGeneralPasteboard(text, copies);
}

bool DataDocumentTable::copyAsText() {
    std::vector<AmbrelColumn*> columns;
    std::optional<IndexSet> rows;
    // Without a selection to copy, the pasteboard keeps what it had.
    if (!selectionToCopy(columns, rows)) return false;
    const std::string text = tabularTextOfColumns(columns, rows, nullptr);
    auto board = platform::Pasteboard::generalPasteboard();
    // Only texts are declared, so a later paste finds no column copies and has to read the text.
    board->declareTypes({kTabularTextType, platform::Pasteboard::kStringType});
    board->setStringForType(text, kTabularTextType);
    board->setStringForType(text, platform::Pasteboard::kStringType);
    return true;
}

// Works from column descriptions instead of table columns, but leaves the same kinds of data on
// the pasteboard as copyColumnsToClipboardWhichRows.
void DataDocumentTable::copyColumnList(const std::vector<platform::PropertyList>& columns) {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> cells;
    platform::PropertyList copies = platform::PropertyList::array();
    for (const platform::PropertyList& d : columns) {
        // Skipped before any of the three lists grows, so titles, cells and copies keep the same
        // order and length.
        if (!d.isDictionary()) continue;
        const platform::PropertyList* name = d.get("Name");
        const platform::PropertyList* type = d.get("Type");
        std::string kind = type && type->isString() ? type->asString() : std::string();
        if (kind.empty()) {
            VQMessageCenter::addMessage("A copied column has no type; it is copied as a number column");
            kind = "Ascii";
        }
        const platform::PropertyList* toText = d.get("Convert to text");
        // Comes after the fallback for a missing type, so a wish for text wins over both the given
        // type and the fallback.
        if (toText && toText->asBool()) kind = "String";
        std::vector<std::string> texts = textsOfDescription(d);
        names.push_back(name && name->isString() ? name->asString() : std::string());
        platform::PropertyList strings = platform::PropertyList::array();
        // The copy carries the finished texts, also where the description held numbers, so those
        // are limited to the formatter's 15 digits.
        for (const auto& t : texts) strings.push(platform::PropertyList::string(t));
        platform::PropertyList properties = platform::PropertyList::dictionary(
            {{"Name", platform::PropertyList::string(names.back())}, {"Type", platform::PropertyList::string(kind)}});
        copies.push(platform::PropertyList::dictionary({{"Properties", properties}, {"Strings", strings}}));
        // Moved only now, after the copy has been made from the same texts.
        cells.push_back(std::move(texts));
    }
    putOnGeneralPasteboard(tabSeparated(names, cells), copies);
}

void DataDocumentTable::copyRowSelectionToPasteboard(const std::string& pasteboardName) {
    platform::PropertyList rows = platform::PropertyList::array();
    // Rows travel as plain integers, the form rowsFromRowSelection reads back.
    for (int64_t r : selectedRows()) rows.push(platform::PropertyList::integer(r));
    auto board = platform::Pasteboard::pasteboardWithName(pasteboardName);
    board->declareTypes({kRowSelectionType});
    board->setPropertyListForType(rows, kRowSelectionType);
}

// All or nothing: one bad entry refuses the whole selection. An empty list is valid and gives an
// empty set, which differs from no result.
std::optional<DataDocumentTable::IndexSet> DataDocumentTable::rowsFromRowSelection(
    const std::vector<uint8_t>& payload) {
    auto list = platform::PropertyListCodec::fromData(payload);
    if (!list || !list->isArray()) {
        VQMessageCenter::addMessage("The row selection could not be read");
        return std::nullopt;
    }
    const int64_t rows = maximumRowNumberOverall();
    IndexSet out;
    for (const platform::PropertyList& item : list->asArray()) {
        // The kind is tested before the value is read. Valid rows run from 0 to one less than the
        // row count, so a table without rows refuses every entry.
        if (!item.isInteger() || item.asInteger() < 0 || item.asInteger() >= rows) {
            VQMessageCenter::addMessage("The row selection names a row that is not in the table");
            return std::nullopt;
        }
        out.push_back(item.asInteger());
    }
    // Sorting has to come first because unique removes only neighbouring duplicates: 5, 2, 5
    // becomes 2, 5.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Runs over the list twice: the first pass checks types and group nesting, and only then does the
// second create columns. A refused payload thus creates none.
std::optional<std::vector<DataDocumentTable::ColumnPtr>> DataDocumentTable::columnsFromColumnData(
    const std::vector<uint8_t>& payload) {
    auto list = platform::PropertyListCodec::fromData(payload);
    if (!list || !list->isArray()) {
        VQMessageCenter::addMessage("The copied columns could not be read");
        return std::nullopt;
    }
    int64_t depth = 0;
    for (const platform::PropertyList& entry : list->asArray()) {
        const platform::PropertyList* properties = entry.get("Properties");
        const platform::PropertyList* type = properties ? properties->get("Type") : nullptr;
        if (!entry.isDictionary() || !type || !type->isString()) {
            VQMessageCenter::addMessage("The copied columns could not be read: a column has no type");
            return std::nullopt;
        }
        if (type->asString() == "Open Collapser") ++depth;
        // An end before its start stops the check with the depth at -1, which the test below
        // refuses. Counting on would let an end followed by a start come out at 0.
        if (type->asString() == "Close Collapser" && --depth < 0) break;
    }
    if (depth != 0) {
        VQMessageCenter::addMessage("The copied columns could not be read: a column group is not closed");
        return std::nullopt;
    }
    std::vector<ColumnPtr> columns;
    // An entry from which no column can be made is left out, and the others are still returned.
    for (const platform::PropertyList& entry : list->asArray())
        if (ColumnPtr c = AmbrelColumn::createCopyColumnForDocument(entry, document_)) columns.push_back(c);
    return columns;
}

bool DataDocumentTable::insertColumnsFromColumnDataAt(const std::vector<uint8_t>& payload, int64_t position) {
    // Asked before the payload is read, so a table that may not change reports nothing about the
    // data.
    if (!allowChange()) return false;
    // The map stays open until every column of the copy stands in the table
    // and has resolved the columns its settings name.
    CopiedGroupScope copied;
    auto columns = columnsFromColumnData(payload);
    if (!columns) return false;
    // Opened only once the payload has been accepted, so a refused paste leaves no empty undo
    // step. Being declared after the map scope, the group closes before the map does.
    datatable::UndoGroup group(undoManager());
    insertColumnsAt(*columns, position, true);
    return true;
}
