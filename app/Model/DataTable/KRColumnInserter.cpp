#include "app/Model/DataTable/KRColumnInserter.h"

#include <algorithm>
#include <charconv>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/Columns/KRFixedDecimals.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRColumnDescription.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// A number as the 15-significant-digit text cells of other kinds take.
std::string fifteenDigits(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

bool takesTexts(const AmbrelColumn& c) { return KRTakesPackedTexts(c.importedCellForm()); }

// A target the file gives a blank title (a title row's empty cell, a
// sheet's) keeps its own, as a new column takes its kind's name: a column
// titled "" is one that no message, pop-up or formula can name. A
// description without a title gives it the empty title.
bool keepsItsTitle(AmbrelColumn& target, const std::string& title) {
    return title.find_first_not_of(" \t") == std::string::npos && !target.name().value_or(std::string()).empty();
}
bool takesNumbers(const AmbrelColumn& c) { return c.importedCellForm() == KRImportedCellForm::Numbers; }

}  // namespace

KRColumnInserter::KRColumnInserter(DataDocumentTable& table, IndexSet targets, int64_t insertPosition, Options options)
    : table_(table),
      targets_(std::move(targets)),
      insertPosition_(insertPosition),
      options_(options),
      showedNoRows_(table.maximumRowNumberDisplayed() == 0),
      overwriting_(!targets_.empty()) {
    std::sort(targets_.begin(), targets_.end());
    targets_.erase(std::unique(targets_.begin(), targets_.end()), targets_.end());
    if (overwriting_) insertPosition_ = targets_.back() + 1;
}

// ---- placing ---------------------------------------------------------------------------------

std::optional<int64_t> KRColumnInserter::nextTarget() {
    const int64_t after = placed_.empty() ? -1 : placed_.back().position;
    for (int64_t p : targets_) {
        if (p <= after) continue;
        AmbrelColumn* c = table_.columnNumber(p);
        if (c && c->canBeModified() && !c->isRowNumberColumn()) return p;
    }
    return std::nullopt;
}

size_t KRColumnInserter::place(const KRColumnDescription& d) {
    Placed p;
    if (!options_.untitledKeepsTitle || d.name) p.title = d.name.value_or(std::string());
    p.titleGiven = d.name.has_value();
    if (overwriting_) {
        if (const auto target = nextTarget()) {
            p.position = *target;
            p.target = true;
            p.column = takeTarget(p.position, d);
        } else {
            // Past the last modifiable target, new columns follow the last target.
            p.position = targets_.back() + 1;
            insertPosition_ = targets_.back() + 2;
            overwriting_ = false;
        }
    } else {
        p.position = insertPosition_++;
    }
    if (!p.column) {
        p.position = std::clamp<int64_t>(p.position, 1, table_.numberOfColumns() + int64_t(waiting_.size()));
        p.column = insertNew(p.position, d);
    }
    placed_.push_back(std::move(p));
    return placed_.size() - 1;
}

// A target is emptied for the import; undo puts its snapshot (cells and title) back.
KRColumnInserter::ColumnPtr KRColumnInserter::takeTarget(int64_t position, const KRColumnDescription& d) {
    ColumnPtr column = table_.sharedColumn(table_.columnNumber(position));
    if (options_.undoOfPlacement) {
        platform::PropertyList snapshot = column->versionForCopy();
        table_.registerUndo(
            [position, snapshot](DataDocumentTable& t) { t.overwriteColumnNumberWithData(position, snapshot); });
    }
    column->prepareForInput(d.maskLength());
    table_.redrawDataColumn(column.get());
    if (options_.retitleTargets && !showedNoRows_ && (d.name || !options_.untitledKeepsTitle)) {
        const std::string title = d.name.value_or(std::string());
        if (column->name().value_or(std::string()) != title && !(d.name && keepsItsTitle(*column, title)))
            column->setNameRecordUndo(title, false);
    }
    return column;
}

KRColumnInserter::ColumnPtr KRColumnInserter::newColumnFor(const KRColumnDescription& d) {
    KRDocumentLink* document = table_.document();
    if (options_.newColumnsAreNumbers) return KRDataColumnSpecified::createEmptyFor(document);
    if (d.type == "String") return KRDataColumnString::createEmptyFor(document);
    if (d.type == "Date") return dateColumnFor(d);
    return KRDataColumnSpecified::createEmptyFor(document);
}

KRColumnInserter::ColumnPtr KRColumnInserter::dateColumnFor(const KRColumnDescription& d) {
    auto date = KRDataColumnDate::createEmptyFor(table_.document());
    if (d.settings) date->setFromPropertyListInternal(*d.settings);
    return date;
}

KRColumnInserter::ColumnPtr KRColumnInserter::insertNew(int64_t position, const KRColumnDescription& d) {
    ColumnPtr column = newColumnFor(d);
    if (!waiting_.empty() && position != waitingAt_ + int64_t(waiting_.size())) insertWaitingColumns();
    if (waiting_.empty()) waitingAt_ = position;
    waiting_.push_back(column);
    return column;
}

void KRColumnInserter::insertWaitingColumns() {
    if (waiting_.empty()) return;
    table_.insertColumnsAt(waiting_, waitingAt_, options_.undoOfPlacement);
    table_.syncDataTable();
    waiting_.clear();
}

void KRColumnInserter::remake(size_t k, const KRColumnDescription& d) {
    ColumnPtr fresh = newColumnFor(d);
    const auto waiting = std::find(waiting_.begin(), waiting_.end(), placed_[k].column);
    if (waiting != waiting_.end()) {
        *waiting = fresh;
        placed_[k].column = fresh;
        return;
    }
    replaceWith(k, fresh);
}

// ---- filling ---------------------------------------------------------------------------------

void KRColumnInserter::replaceWith(size_t k, const ColumnPtr& fresh) {
    Placed& p = placed_[k];
    fresh->setNameRecordUndo(p.column->name().value_or(std::string()), false);
    fresh->setWidth(p.column->width());
    table_.replaceColumnAtPositionWith(p.position, fresh);
    p.column = fresh;
}

void KRColumnInserter::fill(size_t k, const KRColumnDescription& d) {
    // A new text column given no texts is complete as made: it stays
    // waiting, so that a run of them (the blank columns of a sheet) goes into
    // the table at once rather than one by one, each insertion counting the
    // rows of every column.
    const Placed& p = placed_[k];
    if (!p.target && d.content() == KRColumnDescription::Content::Strings && d.strings->empty() && !d.mask &&
        takesTexts(*p.column))
        return;
    insertWaitingColumns();
    switch (d.content()) {
        case KRColumnDescription::Content::None:
            return;
        case KRColumnDescription::Content::Binary:
            fillFromNumbers(k, d);
            return;
        case KRColumnDescription::Content::Strings:
        case KRColumnDescription::Content::UTF8:
            fillFromTexts(k, d);
            return;
    }
}

void KRColumnInserter::fillFromTexts(size_t k, const KRColumnDescription& d) {
    // Texts aimed at a column of another kind make it a text column when
    // the columns keep their kinds: packed texts then never meet a binary
    // column, and texts described as texts are not read as numbers or dates.
    const AmbrelColumn& target = *placed_[k].column;
    const bool otherKind = d.type == "String" ? target.importedCellForm() != KRImportedCellForm::Texts
                                              : !takesTexts(target);
    // A number column (a template's) given dates becomes a date column that
    // reads them, so that its graph draws dates rather than no value; one
    // that takes numbers alone (a binary one) becomes a number column that
    // reads the texts, as a text file's numbers fill it.
    if (d.type == "Date" && (target.importedCellForm() == KRImportedCellForm::NumberTexts || takesNumbers(target)))
        replaceWith(k, dateColumnFor(d));
    else if (options_.createBinaryColumns && otherKind)
        replaceWith(k, KRDataColumnString::createEmptyFor(table_.document()));
    else if (takesNumbers(target)) replaceWith(k, KRDataColumnSpecified::createEmptyFor(table_.document()));
    AmbrelColumn& column = *placed_[k].column;
    if (takesTexts(column)) {
        if (auto cells = d.packedCells()) fillWithImportedCells(k, *cells);
        return;
    }
    if (d.content() == KRColumnDescription::Content::UTF8) {
        VQMessageCenter::seriousErrorMessage("Haven't implemented this - " + column.type());
        return;
    }
    VQMessageCenter::seriousErrorMessage("Really inefficient, where does this happen? - " + column.className());
    writeCellByCell(column, *d.strings, d);
}

void KRColumnInserter::fillFromNumbers(size_t k, const KRColumnDescription& d) {
    if (options_.createBinaryColumns && !takesNumbers(*placed_[k].column))
        replaceWith(k, KRDataColumnBinary::createEmptyFor(table_.document()));
    AmbrelColumn& column = *placed_[k].column;
    if (takesNumbers(column)) {
        KRImportedCells cells;
        cells.numbers = d.binary;
        cells.flags = d.maskOrAllOf(d.binary->length());
        if (cells.flags->length() != d.binary->length()) cells.flags = krcol::makeMask(d.binary->length(), 1);
        fillWithImportedCells(k, cells);
        return;
    }
    if (takesTexts(column) && !options_.numbersAsFifteenDigitTexts) {
        if (auto cells = d.packedCells()) fillWithImportedCells(k, *cells);
        return;
    }
    std::vector<std::string> texts(size_t(d.binary->length()));
    const double* v = d.binary->constDoublePointer();
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = fifteenDigits(v[i]);
    if (takesTexts(column)) {
        KRColumnDescription asTexts;
        asTexts.mask = d.mask;
        asTexts.strings = std::move(texts);
        if (auto cells = asTexts.packedCells()) fillWithImportedCells(k, *cells);
        return;
    }
    VQMessageCenter::seriousErrorMessage("Horribly slow for " + column.type());
    writeCellByCell(column, texts, d);
}

// The fallback for kinds without a bulk entry: one edit record per row;
// with a mask of as many rows, only the rows it includes.
void KRColumnInserter::writeCellByCell(AmbrelColumn& column, const std::vector<std::string>& texts,
                                       const KRColumnDescription& d) {
    const bool masked = d.maskLength() == int64_t(texts.size());
    const char* m = masked ? krcol::chars(d.mask) : nullptr;
    for (size_t r = 0; r < texts.size(); ++r) {
        if (m && m[r] != 1) continue;
        KRColSetStringStruct edit;
        edit.string = texts[r];
        edit.row = int64_t(r);
        edit.imported = true;
        column.setStringFromStructure(edit);
    }
}

void KRColumnInserter::fillWithImportedCells(size_t k, const KRImportedCells& cells) {
    insertWaitingColumns();
    AmbrelColumn& column = *placed_[k].column;
    // Numbers with their decimals stand for texts only in a number column.
    KRImportedCells given = cells;
    if (column.importedCellForm() != KRImportedCellForm::NumberTexts && !KRImportedCellsWithTexts(given)) {
        VQMessageCenter::addMessage("The column \"" + column.name().value_or(std::string()) +
                                    "\" was not filled: its texts would pass 2,147,483,647 bytes.");
        return;
    }
    // Its clients hear of it once, with the other columns, at the end.
    column.takeImportedCells(given);
    // Dates written another way than the column reads them would give no
    // values at all, silently: the column reads them as they are written.
    if (auto* date = dynamic_cast<KRDataColumnDate*>(&column))
        if (auto format = date->adoptAFormatWhenNoCellReads())
            VQMessageCenter::addMessage("None of the dates imported into the column \"" +
                                        column.name().value_or(std::string()) +
                                        "\" read in its date format; they are read as " + format->description);
}

void KRColumnInserter::setTitle(size_t k, const std::string& title) {
    placed_[k].title = title;
    placed_[k].lateTitle = true;
    placed_[k].titleGiven = true;
}

// ---- the end ---------------------------------------------------------------------------------

// A title given when placing is applied here unless the target was retitled
// then (a table that showed rows); the old title goes into the undo list.
void KRColumnInserter::applyTitle(Placed& p, std::map<int64_t, std::string>& oldTitles) {
    if (!p.title) return;
    if (p.target && !showedNoRows_ && !p.lateTitle) return;
    AmbrelColumn& column = *p.column;
    if (p.target && p.titleGiven && keepsItsTitle(column, *p.title)) return;
    const std::string old = column.name().value_or(std::string());
    if (old == *p.title) return;
    oldTitles[p.position] = old;
    column.setNameRecordUndo(*p.title, false);
}

KRColumnInserter::IndexSet KRColumnInserter::finish(bool selectColumns) {
    insertWaitingColumns();
    IndexSet written;
    std::map<int64_t, std::string> oldTitles;
    for (Placed& p : placed_) {
        p.column->updateSerialNumber();
        written.push_back(p.position);
        changed_.push_back(p.column.get());
        applyTitle(p, oldTitles);
    }
    // A new column whose title the file left blank takes its kind's name.
    std::vector<ColumnPtr> added;
    for (const Placed& p : placed_)
        if (!p.target) added.push_back(p.column);
    table_.nameNewColumns(added);
    std::sort(written.begin(), written.end());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    table_.clearColumnCache();
    table_.syncDataTable();
    if (selectColumns) {
        table_.performDataTableSync();
        table_.selectColumnNumbers(written);
    }
    if (options_.recordUndo && !oldTitles.empty())
        table_.registerUndo([titles = oldTitles](DataDocumentTable& t) { t.setColumnNames(titles); });
    table_.columnsChanged(changed_);
    table_.updateColumnExpressions();
    table_.recomputeNumberOfRows();
    if (KRDocumentLink* document = table_.document()) document->updateGraphicWhenPossible();
    return written;
}
