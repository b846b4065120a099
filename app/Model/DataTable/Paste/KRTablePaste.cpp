/*
 * Turns what lies on the pasteboard into new columns, overwritten columns or overwritten rows of
 * one table. A paste picks a single pasteboard type, decodes it into copy dictionaries, column
 * descriptions or text lines, and then lets the selection choose the destination: selected rows go
 * to the merge controller, otherwise columns are written inside an undo stream. rowScrolledTo_ is
 * the state kept between calls: a paste or text import clears it first, and only a text paste over
 * the empty row below the data sets it. Ready column descriptions take a similar route through
 * overwriteSelectionWithStringContent.
 */
#include "app/Model/DataTable/Paste/KRTablePaste.h"

#include <algorithm>
#include <exception>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRImportLines.h"
#include "app/Model/DataTable/Import/KRProgressBarScope.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Model/DataTable/KRColumnDescriptionList.h"
#include "app/Model/DataTable/KRColumnInserter.h"
#include "app/Model/DataTable/KRPastedColumns.h"
#include "app/Model/DataTable/Paste/DataDocumentTable_PasteSpecial.h"
#include "app/Model/DataTable/Paste/KRColumnMergeController.h"
#include "app/Foundation/Utilities/TextViewer/VQBigTextFile.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQBigTextFileStream.h"

namespace {

using PL = platform::PropertyList;
// From this many lines on, converting pasted lines shows the progress bar.
constexpr size_t kLinesForProgress = 3001;
// A long single line split at its commas must give at least this many values.
constexpr size_t kFewestRecordValues = 10;

// The list must be an array, which both callers test first. Entries of another kind are dropped
// silently, so the result can be shorter than the list or empty.
std::vector<PL> dictionariesOf(const PL& list) {
    std::vector<PL> out;
    for (const PL& entry : list.asArray())
        if (entry.isDictionary()) out.push_back(entry);
    return out;
}

}  // namespace

// ---- reading plain text ----------------------------------------------------------------------

KRTablePaste::PlainText KRTablePaste::readPlainText(const std::string& text, bool tabular, bool mayReadInPlace) {
    PlainText out;
    if (!tabular) {
        // The order matters: a JSON table or a nested list may itself span several lines, so both
        // are tried before the text is cut at its line breaks.
        if ((out.json = DataDocumentTable::parseJSONTable(text))) return out;
        if (auto split = DataDocumentTable::splitAMathematicaStringIfPossible(text)) out.lines = std::move(*split);
    }
    // Lines found by the nested list reader rule this out, because the source text would then be
    // read again in its raw form.
    if (out.lines.empty() && mayReadInPlace && KRImportTextLines::holdsSeveralLines(text)) {
        out.inPlace = true;
        return out;
    }
    if (out.lines.empty()) out.lines = VQBigTextFile::splitStringIntoLines(text);
    // The limit is tested on the bytes of the whole text: 4000 bytes stay one line, 4001 are taken
    // as a record. Tabular text is exempt, so a long table row is never cut at its commas.
    if (!tabular && out.lines.size() == 1 && text.size() > kLongestSingleLine) {
        // One long line is one record with a value after each comma.
        std::string record = out.lines.front();
        if (record.find(',') == std::string::npos) {
            out.refused = true;
            out.lines.clear();
            return out;
        }
        // With line breaks in place of the commas, the ordinary line splitter does the work: a
        // record of 12 values gives 12 lines, one of 9 falls below kFewestRecordValues and is
        // refused.
        std::replace(record.begin(), record.end(), ',', '\n');
        out.lines = VQBigTextFile::splitStringIntoLines(record);
        if (out.lines.size() < kFewestRecordValues) {
            out.refused = true;
            out.lines.clear();
        }
    }
    return out;
}

// The types are renamed because overwriteRowsWithCopies refuses "Number" but takes "Ascii" and
// "String". A record {"Name": "x", "Type": "Number", "Strings": [...]} becomes {"Properties":
// {"Name": "x", "Type": "Ascii"}, "Strings": [...]}; a missing type counts as text.
std::vector<PL> KRTablePaste::convertColumnsAndHeadersToColumnForm(const std::vector<PL>& columns) {
    std::vector<PL> out;
    for (const PL& column : columns) {
        PL properties = PL::dictionary();
        if (const PL* name = column.get("Name")) properties.set("Name", *name);
        const PL* type = column.get("Type");
        properties.set("Type", PL::string(type && type->isString() && type->asString() == "Number" ? "Ascii" : "String"));
        PL copy = PL::dictionary({{"Properties", std::move(properties)}});
        if (const PL* strings = column.get("Strings")) copy.set("Strings", *strings);
        out.push_back(std::move(copy));
    }
    return out;
}

// ---- the decision ----------------------------------------------------------------------------

bool KRTablePaste::paste() {
    // The right to change the table is tested here and not in pasteFrom, so a direct caller of
    // pasteFrom has to make that test itself.
    if (!table_.allowChange()) return false;
    try {
        return pasteFrom(*platform::Pasteboard::generalPasteboard());
    } catch (const std::exception& e) {
        // Exceptions thrown by the work of an undoStep are reported there; this catches the ones
        // from decoding and from the row pastes. Without a document there is nobody to report to
        // and the result is just false.
        if (KRDocumentLink* document = table_.document()) document->presentExceptionMessage(e, "Paste action");
        return false;
    }
}

bool KRTablePaste::pasteFrom(platform::Pasteboard& board) {
    // Cleared before anything can return, so a paste that does nothing does not leave the row of
    // an earlier one behind.
    rowScrolledTo_.reset();
    const auto type = board.availableTypeFromArray({DataDocumentTable::kColumnDataType, kColumnArraysType,
                                                    DataDocumentTable::kTabularTextType,
                                                    platform::Pasteboard::kStringType});
    if (!type) return false;
    // The type is chosen once. If its data cannot be read the paste ends with false; it does not
    // fall back to a plain text version on the same pasteboard.
    if (*type == DataDocumentTable::kColumnDataType) {
        auto data = board.dataForType(*type);
        return data && pasteColumnCopies(*data);
    }
    if (*type == kColumnArraysType) {
        auto data = board.dataForType(*type);
        return data && pasteColumnArrays(*data);
    }
    const bool tabular = *type == DataDocumentTable::kTabularTextType;
    auto text = board.stringForType(*type);
    if (!text) {
        // Bytes that are not UTF-8 are no text to paste.
        platform::Application::beep();
        return false;
    }
    return pasteText(*text, tabular);
}

// In a table that shows no rows a selected row does not count, so text pasted there goes in by
// columns instead of over rows.
bool KRTablePaste::rowsAreSelected() {
    return table_.maximumRowNumberDisplayed() != 0 && table_.numberOfSelectedRows() != 0;
}

// The exception is caught between start and end, so a failing work still closes its stream. The
// result is then false, and the action name is set all the same, while the stream is open.
bool KRTablePaste::undoStep(const std::optional<std::string>& action, const std::string& failure,
                            const std::function<bool()>& work) {
    KRDocumentLink* document = table_.document();
    if (document) document->startingAnUndoStream();
    bool changed = false;
    try {
        changed = work();
    } catch (const std::exception& e) {
        if (document) document->presentExceptionMessage(e, failure);
    }
    if (action) table_.setActionName(*action);
    if (document) document->endingAnUndoStream();
    return changed;
}

bool KRTablePaste::pasteColumnCopies(const std::vector<uint8_t>& data) {
    auto list = platform::PropertyListCodec::fromData(data);
    if (!list || !list->isArray()) return false;
    const std::vector<PL> copies = dictionariesOf(*list);
    if (copies.empty()) return false;
    // Selected rows win over selected columns, provided there is a data column to receive the
    // values. This branch opens no undo stream here; the merge controller takes over.
    if (table_.numberOfSelectedRows() != 0 && !table_.displayedColumnIndexesExceptRowNumber().empty())
        return overwriteRowsWithCopies(table_.selectedRows(), copies);
    const IndexSet targets = table_.selectedColumnIndexes();
    // Tested before undoStep is entered, so a refusal leaves no empty "Paste" step behind. One
    // locked column refuses the whole paste.
    if (table_.anyColumnLocked(targets)) {
        KRFloatingAlert::createAlertWithStringForView("Can't overwrite a locked column", nullptr);
        platform::Application::beep();
        return false;
    }
    // No selected column is passed on as no value rather than as an empty set; insertLines and
    // insertTextLines do the same.
    const std::optional<IndexSet> given = targets.empty() ? std::nullopt : std::optional<IndexSet>(targets);
    return undoStep("Paste", "Overwriting columns", [&] {
        table_.overwriteColumnAtIndicesStartInsertingSelectColumns(copies, given, -1, true);
        return true;
    });
}

bool KRTablePaste::pasteColumnArrays(const std::vector<uint8_t>& data) {
    auto info = KRPastedColumns::read(data);
    return info && insertDescriptions(*info);
}

// Shared by pasted column arrays and JSON tables once both have been read into the same
// description list. Here the selected columns are passed as they are, even when there are none.
bool KRTablePaste::insertDescriptions(const KRColumnDescriptionList& info) {
    const IndexSet targets = table_.selectedColumnIndexes();
    return undoStep("Paste", "Paste columns", [&] {
        table_.insertColumnsOverwriteColumnsStartInsertingCreateBinaryColumnsColumnsWrittenSelectColumnsRecordUndo(
            info, targets, -1, true, nullptr, true, true);
        return true;
    });
}

bool KRTablePaste::pasteText(const std::string& text, bool tabular) {
    // Binary data cut at its line breaks would give rows of garbage.
    if (VQBigTextFileStream::looksLikeBinary(text.data(), std::min<size_t>(text.size(), 65536))) {
        VQMessageCenter::addMessage("The pasted text is not text but binary data: nothing was pasted.");
        platform::Application::beep();
        return false;
    }
    // Reading in place is allowed only without selected rows, since overwriteRowsWithLines needs
    // the lines in a list.
    PlainText read = readPlainText(text, tabular, !rowsAreSelected());
    if (read.inPlace) return undoStep("Paste", "Paste text", [&] { return insertTextLines(text, tabular); });
    if (read.refused) {
        platform::Application::beep();
        return false;
    }
    if (read.json) {
        auto info = KRColumnDescriptionList::fromPropertyList(*read.json);
        if (!info) return false;
        // The row overwrite works on copy dictionaries, so it goes back to the raw "Column List"
        // instead of using info. A missing or empty list gives no records, and
        // overwriteRowsWithCopies then answers false.
        if (rowsAreSelected()) {
            const PL* columns = read.json->get("Column List");
            std::vector<PL> records = columns && columns->isArray() ? dictionariesOf(*columns) : std::vector<PL>{};
            return overwriteRowsWithCopies(table_.selectedRows(), convertColumnsAndHeadersToColumnForm(records));
        }
        return insertDescriptions(*info);
    }
    if (!rowsAreSelected()) return undoStep("Paste", "Paste text", [&] { return insertLines(read.lines, tabular); });
    return overwriteRowsWithLines(read.lines, true);
}

bool KRTablePaste::pasteSpecial() {
    if (!table_.allowChange()) return false;
    // The lock is tested on the targets Paste Special would write to, which the table determines,
    // not on the selected columns as in an ordinary paste.
    const IndexSet targets = table_.specialInputTargets();
    if (table_.anyColumnLocked(targets)) {
        KRFloatingAlert::createAlertWithStringForView("A column is locked", nullptr);
        return false;
    }
    return DataDocumentTable_PasteSpecial::pasteSpecialControllerOf(table_).popTheQuestion();
}

// The text is taken as lines only: no JSON table, nested list or comma record is looked for. Over
// rows the selection stays where it is, because moveSelection is false, and rowScrolledTo_ remains
// empty.
void KRTablePaste::importString(const std::string& text) {
    rowScrolledTo_.reset();
    if (rowsAreSelected()) {
        std::vector<std::string> lines = VQBigTextFile::splitStringIntoLines(text);
        overwriteRowsWithLines(lines, false);
        return;
    }
    KRDocumentLink* document = table_.document();
    if (document) document->startingAnUndoStream();
    insertTextLines(text, false);
    if (document) document->endingAnUndoStream();
}

bool KRTablePaste::insertLines(std::vector<std::string>& lines, bool knownToBeTab) {
    const IndexSet selected = table_.selectedColumnIndexes();
    const std::optional<IndexSet> targets = selected.empty() ? std::nullopt : std::optional<IndexSet>(selected);
    KRTableImporter importer(table_);
    return importer.insertLines(lines, true, targets, -1, true, knownToBeTab, true, true, nullptr).has_value();
}

// Success means the importer returned a value. Empty text is turned away first, before a source or
// an importer is made.
bool KRTablePaste::insertTextLines(const std::string& text, bool knownToBeTab) {
    if (text.empty()) return false;
    const IndexSet selected = table_.selectedColumnIndexes();
    const std::optional<IndexSet> targets = selected.empty() ? std::nullopt : std::optional<IndexSet>(selected);
    KRImportTextLines source(text);
    KRTableImporter importer(table_);
    return importer.insertLinesFromSource(source, true, targets, -1, knownToBeTab, true, true, nullptr).has_value();
}

// ---- over the selected rows ------------------------------------------------------------------

bool KRTablePaste::overwriteRowsWithCopies(const IndexSet& rows, const std::vector<PL>& copies) {
    std::vector<KRTableImporter::ColumnPtr> columns;
    for (const PL& copy : copies) {
        const PL* properties = copy.get("Properties");
        // The type inside "Properties" goes before one at the top level of the copy. With neither,
        // the type is empty and the paste is refused below like that of a computed column.
        const PL* typeEntry = properties && properties->get("Type") ? properties->get("Type") : copy.get("Type");
        const std::string type = typeEntry && typeEntry->isString() ? typeEntry->asString() : std::string();
        PL entry = copy;
        // Skipped rather than refused, so a divider between two data columns does not stop them.
        // Copies of types Date, Divider and Expression give two input columns, a Date and a Binary
        // one.
        if (type == "Text Block" || type == "Divider") continue;
        if (type == "Expression") {
            // A computed column's values go in as numbers.
            PL props = properties && properties->isDictionary() ? *properties : PL::dictionary();
            props.set("Type", PL::string("Binary"));
            entry = PL::dictionary({{"Properties", std::move(props)}});
            for (const char* key : {"Mask", "Numbers"})
                if (const PL* v = copy.get(key)) entry.set(key, *v);
        } else if (type != "Ascii" && type != "String" && type != "Date" && type != "Binary") {
            // Leaving from inside the loop changes nothing in the table, because the merge starts
            // only after the last copy has been accepted.
            KRFloatingAlert::createAlertWithStringForView(
                "One or more of the columns that are being pasted in are computed", nullptr);
            platform::Application::beep();
            return false;
        }
        if (auto column = AmbrelColumn::createNonGraphicalCopyColumnForDocument(entry, nullptr))
            columns.push_back(column);
    }
    if (columns.empty()) return false;
    // The selection counts rows as displayed, while the merge works on the underlying rows, so the
    // numbers are mapped first.
    return KRColumnMergeController::mergeControllerOf(table_).askWithInputColumnsRowNumbers(
        columns, table_.mapSelectedRowsToUnderlyingRows(rows));
}

bool KRTablePaste::overwriteRowsWithLines(std::vector<std::string>& lines, bool moveSelection) {
    std::vector<KRTableImporter::ColumnPtr> columns;
    {
        // The bar lives only in this block and is gone before the merge controller asks its
        // question. With 3000 lines the title is empty, with 3001 it is "Converting file".
        KRProgressBarScope bar(lines.size() >= kLinesForProgress ? "Converting file" : "");
        columns = KRTableImporter::columnsOfLines(lines, bar.progress());
    }
    if (columns.empty() || table_.numberOfSelectedRows() == 0) return false;
    const IndexSet rows = table_.selectedRows();
    // Both numbers are read before the merge, which can change how many rows are shown. back()
    // needs a selection that is not empty, which the test above ensures.
    const int64_t shownBefore = table_.maximumRowNumberDisplayed();
    const int64_t lastSelected = rows.back();
    KRColumnMergeController& merge = KRColumnMergeController::mergeControllerOf(table_);
    // While the merge's question is still open nothing is decided yet, so the selection must not
    // move and no change is reported.
    if (!merge.askWithInputColumnsRowNumbers(columns, table_.mapSelectedRowsToUnderlyingRows(rows)) || merge.isOpen())
        return false;
    // If 5 rows are shown and row 5 is the last one selected, a merge that adds 3 rows makes the
    // count 8, and row 8 is selected for the next paste.
    if (moveSelection && lastSelected == shownBefore) {
        // The selection was the empty row after the data: the next paste continues below.
        const int64_t next = table_.maximumRowNumberDisplayed();
        table_.selectRowIndexes({next});
        rowScrolledTo_ = next;
    }
    return true;
}

// ---- ready descriptions over the selection ---------------------------------------------------

void KRTablePaste::overwriteSelectionWithStringContent(const std::vector<KRColumnDescription>& list,
                                                       bool overwriteNames, bool overwriteTypes) {
    KRDocumentLink* document = table_.document();
    // Pairs the start and end of the undo stream around the column write, also when it throws a
    // std::exception, which is reported instead of passed on.
    const auto inStream = [&](const std::optional<IndexSet>& positions, bool select) {
        if (document) document->startingAnUndoStream();
        try {
            overwriteColumnStrings(list, positions, select, overwriteNames, overwriteTypes);
        } catch (const std::exception& e) {
            if (document) document->presentExceptionMessage(e, "Overwriting columns");
        }
        if (document) document->endingAnUndoStream();
    };
    const IndexSet editable = table_.displayedAndEditableColumnIndexes();
    if (editable.empty()) return inStream(std::nullopt, true);
    if (table_.numberOfSelectedRows() != 0) {
        std::vector<PL> copies;
        for (const KRColumnDescription& d : list) {
            // Types other than "String" and "Date" go in as "Ascii", since overwriteRowsWithCopies
            // would refuse a type it does not list. On this branch overwriteNames and
            // overwriteTypes have no effect.
            PL properties = PL::dictionary({{"Type", PL::string(d.type == "String" || d.type == "Date" ? d.type : "Ascii")}});
            if (d.name) properties.set("Name", PL::string(*d.name));
            PL strings = PL::array();
            for (const std::string& s : d.rowTexts().value_or(KRColumnDescription::Strings{})) strings.push(PL::string(s));
            copies.push_back(PL::dictionary({{"Properties", std::move(properties)}, {"Strings", std::move(strings)}}));
        }
        try {
            overwriteRowsWithCopies(table_.selectedRows(), copies);
        } catch (const std::exception& e) {
            if (document) document->presentExceptionMessage(e, "Overwriting columns");
        }
        return;
    }
    IndexSet targets = table_.selectedColumnIndexes();
    // Only a table without rows falls back to its editable columns. With rows shown and no column
    // selected, targets stays empty and the descriptions are placed after the last column.
    if (targets.empty() && table_.maximumRowNumberDisplayed() == 0) targets = editable;
    if (table_.anyColumnLocked(targets)) {
        KRFloatingAlert::createAlertWithStringForView("A column is locked", nullptr);
        return;
    }
    inStream(targets, true);
}

void KRTablePaste::overwriteColumnStrings(const std::vector<KRColumnDescription>& list,
                                          const std::optional<IndexSet>& positions, bool selectColumns,
                                          bool overwriteNames, bool overwriteTypes) {
    table_.clearColumnCache();
    IndexSet targets = positions.value_or(IndexSet{});
    // Index 0 is the row number column, which can be selected but must not be written to.
    std::erase(targets, 0);
    std::sort(targets.begin(), targets.end());
    const IndexSet shown = table_.displayedColumnIndexesExceptRowNumber();
    int64_t insertAt;
    // With columns 1 to 3 shown, a selection of only column 0 gives 1, while no selection, or one
    // that includes column 2, gives 4.
    if (positions && !positions->empty() && targets.empty())
        insertAt = shown.empty() ? 1 : shown.front();  // only the row numbers: before the first data column
    else
        insertAt = shown.empty() ? 1 : shown.back() + 1;
    KRColumnInserter::Options options;
    options.createBinaryColumns = overwriteTypes;
    options.retitleTargets = overwriteNames;
    options.untitledKeepsTitle = true;
    KRColumnInserter inserter(table_, targets, insertAt, options);
    for (const KRColumnDescription& d : list) {
        inserter.fill(inserter.place(d), d);
    }
    // Called once, after the last description has been placed and filled.
    inserter.finish(selectColumns);
}
