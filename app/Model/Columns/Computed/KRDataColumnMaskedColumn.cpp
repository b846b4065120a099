/*
 * Passes a data column through a mask: rows keep their positions and count, and a row the mask
 * does not pick reads as empty and not included. The flags, one per data row, are built on first
 * use by selection() and kept in selected_, which the row and inclusion methods consult. Kind,
 * date format and the number array come straight from the data column. The match text decides
 * whether the mask is compared as text or read as numbers.
 */
#include "app/Model/Columns/Computed/KRDataColumnMaskedColumn.h"

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Model/Variables/KRVariable.h"

void KRDataColumnMaskedColumn::createForCommandLine() {
    KRComputedColumnBase::createForCommandLine();
    match_ = std::make_shared<KRTextInputController>("");
    matchVariable_ = std::make_shared<KRTextInputController>("");
}

void KRDataColumnMaskedColumn::finishConnections() {
    KRComputedColumnBase::finishConnections();
    connectWithName(match_, "Match");
    connectWithName(matchVariable_, "Match Variable");
}

void KRDataColumnMaskedColumn::setColumnMaskColumn(AmbrelColumn* column, AmbrelColumn* mask) {
    setSource("Column", column);
    setSource("Mask Column", mask);
}

// The variable named in the setting becomes a supplier besides the source columns; without a
// document or a name there is none.
std::vector<KRDependencyBase*> KRDataColumnMaskedColumn::extraSuppliers() {
    KRDocumentLink* doc = document();
    if (!doc || !matchVariable_ || matchVariable_->stringValue().empty()) return {};
    return {doc->parameterWithNameRelativeTo(matchVariable_->stringValue(), nullptr)};
}

void KRDataColumnMaskedColumn::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Another variable named: link it instead of the old one.
    if (supplier && supplier == matchVariable_.get() && !visited.contains(this))
        if (KRDataTableLink* t = table()) t->updateColumnExpressions();
    KRComputedColumnBase::entryChangedAlreadySentFor(supplier, visited);
}

// The variable's text wins over the typed one, which serves when no variable is named or the
// document has no text for it. No result means the mask is read as numbers. A variable whose text
// is empty still counts as a match text and picks rows with empty mask text; an empty typed text
// cannot.
std::optional<std::string> KRDataColumnMaskedColumn::matchText() {
    if (KRDocumentLink* doc = document(); doc && matchVariable_ && !matchVariable_->stringValue().empty())
        if (auto text = doc->stringForParameter(matchVariable_->stringValue())) return text;
    if (match_ && !match_->stringValue().empty()) return match_->stringValue();
    return std::nullopt;
}

const std::vector<char>& KRDataColumnMaskedColumn::selection() {
    if (selected_) return *selected_;
    // Filled before the columns are checked, so a missing column is remembered as a selection of
    // zero rows.
    selected_.emplace();
    AmbrelColumn* data = dataColumn();
    AmbrelColumn* mask = maskColumn();
    if (!data || !mask) return *selected_;
    const int64_t n = data->howManyEntries();
    const int64_t m = mask->howManyEntries();
    // Flags start at 0, so data rows beyond the mask's end stay unselected: with 5 data rows and 3
    // mask rows, rows 3 and 4 remain 0.
    selected_->assign(size_t(n), 0);
    const auto match = matchText();
    for (int64_t i = 0; i < n && i < m; ++i) {
        if (match) {
            (*selected_)[size_t(i)] = mask->stringVersionForRow(i).value_or(std::string()) == *match;
        } else {
            // Any valid nonzero number selects, so -1 and 0.5 do; comparing the value with itself
            // rejects NaN.
            auto v = mask->valueAtRow(i);
            (*selected_)[size_t(i)] = v && mask->validEntryAtIndex(i) && *v != 0 && *v == *v;
        }
    }
    return *selected_;
}

bool KRDataColumnMaskedColumn::rowIsSelected(int64_t row) {
    const auto& s = selection();
    return row >= 0 && row < int64_t(s.size()) && s[size_t(row)];
}

bool KRDataColumnMaskedColumn::isStringColumn() {
    AmbrelColumn* data = dataColumn();
    return data && data->isStringColumn();
}

bool KRDataColumnMaskedColumn::isDateColumn() {
    AmbrelColumn* data = dataColumn();
    return data && data->isDateColumn();
}

std::optional<platform::PlatformDateFormatter> KRDataColumnMaskedColumn::dateFormatter() {
    AmbrelColumn* data = dataColumn();
    return data ? data->dateFormatter() : std::nullopt;
}

std::optional<std::string> KRDataColumnMaskedColumn::whatIsTheError() {
    if (!dataColumn()) return "No column selected";
    if (!maskColumn()) return "No mask column selected";
    return std::nullopt;
}

// Counts all rows of the data column, not just the selected ones.
int64_t KRDataColumnMaskedColumn::howManyEntries() { return int64_t(selection().size()); }

// These numbers are unmasked; whichAreIncluded() tells which of them count.
AmbrelColumn::Numbers KRDataColumnMaskedColumn::numberVersion() {
    AmbrelColumn* data = dataColumn();
    return data ? data->numberVersion() : krcol::makeNumbers(0);
}

AmbrelColumn::Bytes KRDataColumnMaskedColumn::whichAreIncluded() {
    const auto& s = selection();
    const int64_t n = int64_t(s.size());
    Bytes out = krcol::makeMask(n, 0);
    AmbrelColumn* data = dataColumn();
    if (!data || n == 0) return out;
    Bytes own = data->whichAreIncluded();
    char* m = out->mutableCharPointer();
    // Selection 1,1,0 with own flags 1,0,1 gives 1,0,0; rows beyond the own flags get 0.
    for (int64_t i = 0; i < n; ++i)
        m[i] = s[size_t(i)] && i < krcol::lengthOf(own) && own->constCharPointer()[i] ? 1 : 0;
    return out;
}

bool KRDataColumnMaskedColumn::validEntryAtIndex(int64_t row) {
    AmbrelColumn* data = dataColumn();
    return data && rowIsSelected(row) && data->validEntryAtIndex(row);
}

std::optional<double> KRDataColumnMaskedColumn::valueAtRow(int64_t row) {
    AmbrelColumn* data = dataColumn();
    if (!data || !rowIsSelected(row)) return std::nullopt;
    return data->valueAtRow(row);
}

// An unselected row gives an empty text, whereas valueAtRow() gives no value.
std::optional<std::string> KRDataColumnMaskedColumn::stringVersionForRow(int64_t row) {
    AmbrelColumn* data = dataColumn();
    if (!data || !rowIsSelected(row)) return std::string();
    return data->stringVersionForRow(row);
}

bool KRDataColumnMaskedColumn::stringVersionIsEmptyForRow(int64_t row) {
    AmbrelColumn* data = dataColumn();
    return !data || !rowIsSelected(row) || data->stringVersionIsEmptyForRow(row);
}
