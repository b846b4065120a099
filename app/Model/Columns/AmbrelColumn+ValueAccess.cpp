// The value interface every reader of column data goes through, with the
// base's defaults: kinds answer what their data allows, and a base default
// reached on a kind that should have answered reports it and answers empty.
#include <atomic>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// The two flags belong to the process, not to one column: after one column has reported, the same
// call on another column stays silent until resetOnceFlagsForTesting clears them.
std::atomic<bool> valueAtRowComplained{false};
std::atomic<bool> stringVersionComplained{false};
}  // namespace

void AmbrelColumn::resetOnceFlagsForTesting() {
    valueAtRowComplained = false;
    stringVersionComplained = false;
}

int64_t AmbrelColumn::howManyEntries() {
    emptyReport();
    return 0;
}

// Answers an empty container rather than null, so a caller can ask its length without a null test;
// numbersView then gives a view of length 0.
AmbrelColumn::Numbers AmbrelColumn::numberVersion() {
    VQMessageCenter::seriousErrorMessage("Internal problem: Text column asked for numbers.");
    return krcol::makeNumbers(0);
}

AmbrelColumn::Bytes AmbrelColumn::whichAreIncluded() {
    VQMessageCenter::seriousErrorMessage("Internal problem, " + type() + " not overwriting whichAreIncluded");
    return krcol::makeBytes(0);
}

// The views share the containers the column hands out, which keep their
// arrays for their whole life: the pointers stay valid while a view lives.
KRColumnNumbers AmbrelColumn::numbersView(int64_t rowsWanted) const {
    AmbrelColumn& self = mutableSelf();
    // A row number column is told the wanted length before its container is fetched, since the
    // view takes pointer and length from that container. For other kinds rowsWanted has no effect,
    // and the view may be shorter than asked.
    if (isRowNumberColumn()) self.prepareForLength(rowsWanted);
    Numbers values = self.numberVersion();
    if (!values) return {};
    // The container goes along as third argument so that the view shares it: the raw pointer alone
    // would not keep the array alive.
    return KRColumnNumbers(values->constDoublePointer(), values->length(), values);
}

KRColumnFlags AmbrelColumn::includedView(int64_t rowsWanted) const {
    AmbrelColumn& self = mutableSelf();
    if (isRowNumberColumn()) self.prepareForLength(rowsWanted);
    Bytes flags = self.whichAreIncluded();
    if (!flags) return {};
    return KRColumnFlags(flags->constCharPointer(), flags->length(), flags);
}

// Yields the distinct texts plus, for each row, an index into them. A column that has or can make
// that list hands it out; otherwise the row texts are compacted here. Columns that are not text
// answer nullopt, which differs from a view without texts.
std::optional<KRColumnUniqueTexts> AmbrelColumn::uniqueTextsView() const {
    AmbrelColumn& self = mutableSelf();
    if (!self.isStringColumn()) return std::nullopt;
    KRColumnUniqueTexts view;
    Offsets indices;
    if (self.canComputeUniqueStringValues() || self.uniqueStringValuesExist()) {
        view.texts = self.uniqueStringValues();
        indices = self.numberOfStringInUniqueList();
    } else {
        const std::optional<Strings> rows = self.stringVersionForRows();
        // Missing row texts are passed on as a null pointer, not as an empty list.
        KRDataColumnString::Compact compact = KRDataColumnString::computeCompactVersion(rows ? &*rows : nullptr);
        view.texts = std::move(compact.uniqueStrings);
        indices = compact.numberOfString;
    }
    if (indices) view.indices = KRColumnArrayView<int32_t>(indices->constIntPointer(), indices->length(), indices);
    return view;
}

// Fetches the whole number and mask containers to read one cell, so a loop over rows repeats that
// work for each row. Nullopt stands for a row out of range as well as for one that is masked out.
std::optional<double> AmbrelColumn::valueAtRow(int64_t row) {
    // exchange sets the flag and returns its earlier value in one atomic step, so of two threads
    // arriving together just one reports.
    if (!valueAtRowComplained.exchange(true)) VQMessageCenter::seriousErrorMessage("Inefficient for class " + className());
    Numbers values = numberVersion();
    Bytes mask = whichAreIncluded();
    if (!values || !mask || row < 0 || row >= howManyEntries()) return std::nullopt;
    // The containers can be shorter than the entry count, so both lengths are tested before
    // indexing. With 10 entries and a mask of 8, row 8 passes the test above and is answered with
    // nullopt here.
    if (row >= values->length() || row >= mask->length() || mask->valueAtIndex(uint64_t(row)) == 0)
        return std::nullopt;
    return values->valueAtIndex(uint64_t(row));
}

std::optional<std::string> AmbrelColumn::stringVersionForRow(int64_t row) {
    emptyReport();
    return std::string();
}

std::optional<AmbrelColumn::Strings> AmbrelColumn::stringVersionForRows() {
    if (!stringVersionComplained.exchange(true)) emptyReport();
    int64_t n = howManyEntries();
    Strings out;
    out.reserve(size_t(n));
    // A row without text becomes an empty string rather than being skipped, so position i in the
    // result is still row i.
    for (int64_t i = 0; i < n; ++i) out.push_back(stringVersionForRow(i).value_or(std::string()));
    return out;
}

// The result has one text per requested row, in the order asked. With 3 entries, rows 1 and 5 give
// the text of row 1 followed by an empty string.
AmbrelColumn::Strings AmbrelColumn::stringVersionForRowsAt(const KRIndexSet& rows) {
    Strings out;
    out.reserve(rows.size());
    int64_t n = howManyEntries();
    for (int64_t r : rows) out.push_back(r >= 0 && r < n ? stringVersionForRow(r).value_or(std::string()) : std::string());
    return out;
}

AmbrelColumn::Strings AmbrelColumn::stringList() {
    emptyReport();
    return stringVersionForRows().value_or(Strings());
}

// A row with no text and a row with empty text both count as empty.
bool AmbrelColumn::stringVersionIsEmptyForRow(int64_t row) { return stringVersionForRow(row).value_or("").empty(); }

std::string AmbrelColumn::editStringVersionForRow(int64_t row) { return stringVersionForRow(row).value_or(""); }

std::string AmbrelColumn::stringVersionToCopy(int64_t row) { return stringVersionForRow(row).value_or(""); }

platform::PropertyList AmbrelColumn::objectValueForRow(int64_t row) { return platform::PropertyList::string(editStringVersionForRow(row)); }

bool AmbrelColumn::canComputeStrings() {
    return canComputeStringList() || canComputeUTF8() || canComputeUniqueStringValues();
}

AmbrelColumn::Bytes AmbrelColumn::utf8Bytes() {
    VQMessageCenter::seriousErrorMessage("Not overwritten for " + className());
    return krcol::makeBytes(0);
}

AmbrelColumn::Offsets AmbrelColumn::utf8Offsets() {
    VQMessageCenter::seriousErrorMessage("Not overwritten for " + className());
    return krcol::makeOffsets(0);
}

AmbrelColumn::Strings AmbrelColumn::uniqueStringValues() {
    VQMessageCenter::seriousErrorMessage("Not overwritten for " + className());
    return {};
}

AmbrelColumn::Offsets AmbrelColumn::numberOfStringInUniqueList() {
    VQMessageCenter::seriousErrorMessage("Not overwritten for " + className());
    return krcol::makeOffsets(0);
}

std::map<std::string, int32_t> AmbrelColumn::mapRowStringsIntoNumbers() {
    VQMessageCenter::seriousErrorMessage("Not overwritten for " + className());
    return {};
}

void AmbrelColumn::setStringFromStructure(KRColSetStringStruct& edit) { emptyReport(); }

// A missing text is reported but still goes on as an empty string, so the edit reaches
// setStringFromStructure in either case.
void AmbrelColumn::setStringAtIndex(const std::optional<std::string>& text, int64_t row) {
    if (!text) emptyReport();
    KRColSetStringStruct edit;
    edit.string = text.value_or(std::string());
    edit.row = row;
    setStringFromStructure(edit);
}

void AmbrelColumn::prepareForInput(int64_t count) { emptyReport(); }
void AmbrelColumn::takeImportedCells(const KRImportedCells& cells) { emptyReport(); }
void AmbrelColumn::prepareForLength(int64_t count) { emptyReport(); }

void AmbrelColumn::addRowIndicesWithStrings(const KRIndexSet& rows, const Strings& texts) {
    if (canBeModified()) emptyReport();
}

// The base passes on just the texts of the data; a kind that needs its numbers or mask has to take
// them in its own version.
void AmbrelColumn::addRowIndicesWithDataFrom(const KRIndexSet& rows, const KRRecreateDataColumn& data) {
    addRowIndicesWithStrings(rows, data.strings());
}

void AmbrelColumn::addRowIndicesWithRowsOf(const KRIndexSet& rows, AmbrelColumn& other) {
    // When the other column gives no snapshot, nothing is added and nothing is reported.
    if (auto snapshot = other.toRecreateColumnForDrag(false)) addRowIndicesWithDataFrom(rows, *snapshot);
}

void AmbrelColumn::removeRowRange(KRRowRange range) {
    emptyReport();
    KRIndexSet rows;
    // The range is spelled out as single rows for removeRowNumbers: location 4 with length 3 gives
    // 4, 5, 6, and a length of 0 gives an empty set.
    for (int64_t i = 0; i < range.length; ++i) rows.push_back(range.location + i);
    removeRowNumbers(rows);
}

KRRecreateDataColumn::Ptr AmbrelColumn::removeRowNumbersAndPrepareUndo(const KRIndexSet& rows) {
    // The snapshot has to come first: after the removal the same row numbers would point at other
    // cells or past the end.
    KRRecreateDataColumn::Ptr snapshot = contentOfRows(rows);
    removeRowNumbers(rows);
    return snapshot;
}

KRRecreateDataColumn::Ptr AmbrelColumn::contentOfRows(const KRIndexSet& rows) {
    platform::PropertyList settings = propertyListDescription(nullptr);
    std::string n = name().value_or(std::string());
    // Columns with a byte and offset version are cut directly from those arrays, without making a
    // string per row. The containers returned by utf8Bytes and utf8Offsets live until the full
    // call ends, so the raw pointers hold that long.
    if (utf8OffsetVersionExists()) {
        Bytes cut = extractIndicesMaxIndexFromUTF8Offsets(rows, howManyEntries(), utf8Bytes().get(),
                                                          utf8Offsets().get());
        return KRRecreateDataColumn::createWithNameTypeSettingsUTFBuffer(n, type(), settings, cut);
    }
    Strings all = stringList();
    Strings picked;
    picked.reserve(rows.size());
    // A row out of range yields an empty text, which keeps the snapshot the same length as the set
    // of rows.
    for (int64_t r : rows) picked.push_back(r >= 0 && r < int64_t(all.size()) ? all[size_t(r)] : std::string());
    return KRRecreateDataColumn::createWithNameTypeSettingsStringsNumbersMaskKnownSize(n, type(), settings, picked,
                                                                                      nullptr, nullptr, std::nullopt);
}

void AmbrelColumn::replaceRowEntries(const platform::PropertyList& entries) { VQMessageCenter::seriousErrorMessage("Not implemented"); }

void AmbrelColumn::reorderRows(const std::vector<int32_t>& order) { emptyReport(); }
