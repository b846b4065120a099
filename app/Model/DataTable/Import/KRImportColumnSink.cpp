/*
 * Turns the values an import feeds to one column into either immediate cell writes or one packed
 * run of NUL-terminated cells with their starts. The column's form, asked once at construction,
 * decides which. Packed cells come from add() and gatheredCells(), or ready-made through
 * noteJoined(); packed(), starts() and startCount() hide that difference from the report. The
 * report sets these cells against the column's mask, so it belongs after the column has taken
 * them.
 */
#include "app/Model/DataTable/Import/KRImportColumnSink.h"

#include <algorithm>
#include <cstring>

#include "app/Foundation/Utilities/ColumnKinds/KRColumnKindGuess.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/DataTable/Import/KRImportLines.h"

namespace {

// A number written with one decimal comma ("1,5").
bool decimalCommaNumber(const char* text) {
    const char* comma = std::strchr(text, ',');
    // Just one comma may be present: "1,5" is tried as "1.5", while "1,234,5" is refused before
    // any number is read.
    if (!comma || std::strchr(comma + 1, ',')) return false;
    std::string point = text;
    point[size_t(comma - text)] = '.';
    double value;
    return KRReadWholeNumber(point, value);
}

}  // namespace

KRImportColumnSink::KRImportColumnSink(std::shared_ptr<AmbrelColumn> column, int64_t position)
    : column_(std::move(column)),
      position_(position),
      form_(column_->importedCellForm()),
      packs_(KRTakesPackedTexts(form_)) {}

KRDelimitedParallelReader::CellKind KRImportColumnSink::cellKind() const {
    using Kind = KRDelimitedParallelReader::CellKind;
    if (form_ == KRImportedCellForm::NumberTexts) return Kind::Numbers;
    return form_ == KRImportedCellForm::DateTexts ? Kind::Dates : Kind::Texts;
}

// ---- gathering -----------------------------------------------------------------------------

void KRImportColumnSink::add(int64_t row, std::string& value) {
    if (!packs_) {
        // An empty value past the column's end has nothing to write; on a row the column already
        // has, it is written like any other.
        if (value.empty() && row >= column_->howManyEntries()) return;
        KRColSetStringStruct edit;
        edit.string = std::move(value);
        edit.row = row;
        edit.imported = true;
        column_->setStringFromStructure(edit);
        return;
    }
    // Rows must come in ascending order, each once, because a start's place in offsets_ is its
    // row. Skipped rows get an empty cell each: "a" on row 0 and "b" on row 3 give the starts 0,
    // 2, 3, 4.
    while (int64_t(offsets_.size()) < row) {
        offsets_.push_back(int32_t(bytes_.size()));
        bytes_.push_back('\0');
    }
    if (form_ == KRImportedCellForm::NumberTexts && KRImportCellMayNeedCleaning(value))
        value = KRDataColumnSpecified::cleanImportedText(value, KRDataColumnSpecified::decimalSeparator());
    offsets_.push_back(int32_t(bytes_.size()));
    bytes_.append(value);
    bytes_.push_back('\0');
    if (!value.empty()) {
        lastNonEmptyRow_ = row;
        endOfLastNonEmpty_ = bytes_.size();
    }
}

// ---- handing over --------------------------------------------------------------------------

std::optional<KRImportedCells> KRImportColumnSink::gatheredCells() {
    if (!packs_ || joined_) return std::nullopt;
    // Trailing empty rows are cut, then the end of the bytes is added as one more start, so n rows
    // have n + 1 starts. The cells "a", "", "b", "" become 5 bytes with the starts 0, 2, 3, 5;
    // empty cells alone leave the single start 0. For gathered cells, startCount() - 1 is the row
    // count only once this has run.
    offsets_.resize(size_t(lastNonEmptyRow_ + 1));
    bytes_.resize(endOfLastNonEmpty_);
    offsets_.push_back(int32_t(bytes_.size()));
    KRImportedCells cells;
    cells.bytes = krcol::bytesFrom(bytes_);
    cells.offsets = krcol::offsetsFrom(offsets_);
    return cells;
}

void KRImportColumnSink::noteJoined(const KRDelimitedParallelReader::Column& cells) {
    // Kept apart from joinedBytes_, which may be null for joined cells too.
    joined_ = true;
    joinedBytes_ = cells.bytes;
    joinedOffsets_ = cells.offsets;
    joinedHasComma_ = cells.hasComma;
}

// ---- the packed cells, however they were gathered -------------------------------------------

const char* KRImportColumnSink::packed() const {
    return joinedBytes_ ? joinedBytes_->constCharPointer() : bytes_.data();
}
const int32_t* KRImportColumnSink::starts() const {
    return joinedOffsets_ ? joinedOffsets_->constIntPointer() : offsets_.data();
}
int64_t KRImportColumnSink::startCount() const {
    return joinedOffsets_ ? joinedOffsets_->length() : int64_t(offsets_.size());
}
bool KRImportColumnSink::packedHoldsComma() const {
    if (joined_) return joinedHasComma_;
    return !bytes_.empty() && std::memchr(bytes_.data(), ',', bytes_.size()) != nullptr;
}

// ---- the report ----------------------------------------------------------------------------

// The cells the column holds as texts without a value (an imported cell is
// data, never a formula); one written with a decimal comma ("1,5") says so.
void KRImportColumnSink::noteValuesThatAreNotNumbers(KRImportReport& report) const {
    if (form_ == KRImportedCellForm::Texts) return noteDecimalCommaTexts(report);
    // Cells joined without texts are all numbers or empty.
    const bool dates = form_ == KRImportedCellForm::DateTexts;
    if ((form_ != KRImportedCellForm::NumberTexts && !dates) || (joined_ && !joinedBytes_)) return;
    auto mask = column_->whichAreIncluded();
    const char* m = krcol::chars(mask);
    // The mask may be shorter than the cells; rows past its end count as left out.
    const int64_t known = krcol::lengthOf(mask);
    const char* all = packed();
    const int32_t* o = starts();
    const int64_t rows = startCount() - 1;
    KRImportReport::NotNumbers found;
    // A missing marker ("NA", "-", ...) is a missing value, not a cell that failed.
    auto note = [&](int64_t r, bool comma) {
        if (KRColumnKindGuess::isMissingMarker(all + o[r])) return;
        // The first cell found fixes the row, the example and the comma flag; later ones only
        // raise the count. After "abc", a "1,5" leaves decimalComma false.
        if (found.count++ == 0) {
            found.firstRow = r;
            found.example = all + o[r];
            found.decimalComma = comma;
        }
    };
    if (!packedHoldsComma()) {
        // Without commas only the filled cells the mask leaves out count;
        // the mask is searched for them instead of looking at every row.
        const int64_t masked = std::max<int64_t>(0, std::min(known, rows));
        for (int64_t r = 0; r < masked; ++r) {
            const void* left = std::memchr(m + r, 0, size_t(masked - r));
            if (!left) break;
            // Jumps to the zero just found, and the loop's own step goes past it: with the mask 1
            // 1 0 1 0, only rows 2 and 4 are looked at.
            r = static_cast<const char*>(left) - m;
            if (all[o[r]] != '\0') note(r, false);
        }
        for (int64_t r = masked; r < rows; ++r)
            if (all[o[r]] != '\0') note(r, false);
    } else {
        for (int64_t r = 0; r < rows; ++r) {
            const char* text = all + o[r];
            if (*text == '\0') continue;
            const bool comma = !dates && decimalCommaNumber(text);
            // A number cell with a decimal comma is noted even where the mask includes it: having
            // a value does not show that the comma was read as a decimal point.
            if (r < known && m[r] && !comma) continue;
            note(r, comma);
        }
    }
    if (found.count == 0) return;
    found.column = column_->name().value_or(std::string());
    found.dates = dates;
    report.notNumbers.push_back(std::move(found));
}

void KRImportColumnSink::noteDecimalCommaTexts(KRImportReport& report) const {
    if (!packedHoldsComma()) return;
    KRImportReport::NotNumbers found;
    int64_t filled = 0;
    const int32_t* o = starts();
    for (int64_t r = 0; r + 1 < startCount(); ++r) {
        const char* text = packed() + o[r];
        if (*text == '\0') continue;
        ++filled;
        if (!decimalCommaNumber(text)) continue;
        if (found.count++ == 0) {
            found.firstRow = r;
            found.example = text;
        }
    }
    // Reported only when more than half of the filled cells have this form: 3 of 5 are, 2 of 4 are
    // not. A column without filled cells leaves here as well.
    if (found.count * 2 <= filled) return;
    found.decimalComma = true;
    found.column = column_->name().value_or(std::string());
    report.notNumbers.push_back(std::move(found));
}
