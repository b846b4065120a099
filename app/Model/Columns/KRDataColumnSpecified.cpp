/*
 * Keeps a column of typed cells and turns them into numbers, a mask of the cells that have one,
 * and formulas. The cells are held as a string list, a UTF-8 stream with offsets, numbers with
 * decimal codes, or joined streams of other columns, and are converted when a caller needs another
 * form. Changes just mark the numbers or formulas as out of date; readers go through
 * bringNumbersUpToDate, which parses first and evaluates formulas second. Formulas count the
 * parameters they name and connect the column to their controllers, so that a parameter change
 * marks them for recomputing. Units and display formats are applied on the way out and leave the
 * stored numbers as typed.
 */
#include "app/Model/Columns/KRDataColumnSpecified.h"

#include <cmath>
#include <cstring>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRFixedDecimals.h"
#include "app/Model/Columns/KRJoinedTexts.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Model/Variables/KRVariable.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Inputs/VQCurrencyFormatter.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQUTF8StringList.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {
// Fills cells without a number. Code that asks whether a cell counts looks at the mask, not for
// this value.
const double kNaN = std::nan("");
}

KRDataColumnSpecified::KRDataColumnSpecified(KRDocumentLink* document) : AmbrelColumn(document) {
    stringVersionList_ = Strings();
    // Ten spare rows with a mask of 0. The arrays may be longer than the column, so the number of
    // rows must come from howManyEntries and not from their length.
    numberVersion_ = krcol::makeNumbersFilled(10, kNaN);
    whichEntriesToInclude_ = krcol::makeMask(10, 0);
    numberVersionUpToDate_ = true;
}

std::shared_ptr<KRDataColumnSpecified> KRDataColumnSpecified::createEmptyFor(KRDocumentLink* document) {
    return create<KRDataColumnSpecified>(document);
}

std::shared_ptr<KRDataColumnSpecified> KRDataColumnSpecified::createFromListForDocument(const Strings& texts,
                                                                                        KRDocumentLink* document) {
    auto c = create<KRDataColumnSpecified>(document);
    c->stringVersionList_ = texts;
    // Has to be set along with the list: howManyEntries relies on it while there is no stream. The
    // texts themselves are not parsed until a reader asks for numbers.
    c->numberOfRows_ = int64_t(texts.size());
    c->numberVersionUpToDate_ = false;
    c->needToRecomputeExpressions_ = true;
    return c;
}

std::shared_ptr<KRDataColumnSpecified> KRDataColumnSpecified::createWithUTF8OffsetsForDocument(const Bytes& bytes,
                                                                                               const Offsets& offsets,
                                                                                               KRDocumentLink* document,
                                                                                               bool cellsAreData) {
    auto c = create<KRDataColumnSpecified>(document);
    // A null stream is reported and gives an empty column, so callers get an object back in either
    // case.
    if (!bytes) {
        VQMessageCenter::seriousErrorMessage("should not be nil");
        return c;
    }
    // Set before the cells arrive, so that their first reading already follows it.
    c->cellsAreData_ = cellsAreData;
    c->replaceDataWithUTF8Offsets(bytes, offsets);
    // Very short columns are kept as a list: nine rows are converted, ten stay a stream.
    if (c->howManyEntries() <= 9) c->removeEverythingExceptStringList();
    return c;
}

std::shared_ptr<KRDataColumnSpecified> KRDataColumnSpecified::createWithUTF8OffsetsAndNumbersForDocument(
    const Bytes& bytes, const Offsets& offsets, const Numbers& numbers, const Bytes& plain, KRDocumentLink* document) {
    auto c = create<KRDataColumnSpecified>(document);
    if (!bytes) {
        VQMessageCenter::seriousErrorMessage("should not be nil");
        return c;
    }
    c->replaceDataWithUTF8OffsetsAndNumbers(bytes, offsets, numbers, plain, true);
    return c;
}

void KRDataColumnSpecified::setDocument(KRDocumentLink* document) {
    // A column kept as numbers with their decimals keeps them: they are its
    // cells. So does one whose texts are still other columns' streams:
    // reading them again would first join the streams.
    if (!document && !fixedDecimals_ && !joinedTexts_) {
        // A column leaving its document gives up its memory; a stream stays.
        if (utf8OffsetVersionExists()) stringVersionList_.reset();
        numberVersion_ = krcol::makeNumbers(0);
        whichEntriesToInclude_ = krcol::makeBytes(0);
        // The arrays are empty from here on, so the next reader has to parse the texts again.
        numberVersionUpToDate_ = false;
        // The controllers belong to the document being left, so they are disconnected before the
        // base class switches documents. The connections, formulas, their count and the use counts
        // are cleared together because each is kept in step with the others.
        for (auto& [n, c] : parameterNameToController_)
            if (c) disconnectAsSupplier(c);
        parameterNameToController_.clear();
        cachedExpressions_.clear();
        howManyCachedExpressions_ = 0;
        parametersUsed_.clear();
        scaledNumberVersion_.reset();
    }
    AmbrelColumn::setDocument(document);
}

std::string KRDataColumnSpecified::description() {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "Column with %d entries (%p)", int(howManyEntries()),
                  static_cast<const void*>(this));
    std::string n = displayName();
    return std::string(buffer) + (n.empty() ? "" : ". Name = \"" + n + "\"");
}

std::string KRDataColumnSpecified::toolTipForColumn() {
    return VQNumberFormatter::convertToLocalizedCount(howManyEntries()) + " entries";
}

int64_t KRDataColumnSpecified::memoryUsed() {
    int64_t bytes = 0;
    if (stringVersionList_)
        for (const auto& s : *stringVersionList_) bytes += int64_t(s.capacity() + sizeof(std::string));
    // Counts 4 bytes for each offset and 8 for each number, over the full arrays with their spare
    // rows.
    bytes += krcol::lengthOf(utf8ByteStream_) + 4 * krcol::lengthOf(offsetIntoUTF8ByteStream_) +
             8 * krcol::lengthOf(numberVersion_) + krcol::lengthOf(whichEntriesToInclude_) +
             8 * krcol::lengthOf(scaledNumberVersion_) + krcol::lengthOf(fixedDecimals_);
    if (joinedTexts_) bytes += joinedTexts_->memoryHeld();
    return bytes;
}

// ---- storage forms -------------------------------------------------------------------

void KRDataColumnSpecified::makeSureStringListExists() {
    // An existing list is taken as current, so code that changes the stream must also drop or
    // rewrite the list.
    if (stringVersionList_) return;
    expandFixedDecimals();
    if (utf8OffsetVersionExists())
        stringVersionList_ = computeStringsFromUTF8Starts(utf8ByteStream_.get(), offsetIntoUTF8ByteStream_.get());
    else
        stringVersionList_ = Strings();
}

void KRDataColumnSpecified::makeSureUTF8Exists() {
    expandFixedDecimals();
    if (utf8OffsetVersionExists()) return;
    makeSureStringListExists();
    utf8ByteStream_ = VQUTF8StringList::utf8BytesFromStringList(*stringVersionList_);
    offsetIntoUTF8ByteStream_ = VQUTF8StringList::computeOffsetsFromUTF8Stream(utf8ByteStream_);
    // There is one offset more than there are rows, the last being the end of the stream.
    numberOfRows_ = offsetIntoUTF8ByteStream_->length() - 1;
}

void KRDataColumnSpecified::removeEverythingExceptUTF8() {
    // The stream is made before the list goes, so the column is at no point without its texts.
    makeSureUTF8Exists();
    stringVersionList_.reset();
}

void KRDataColumnSpecified::removeEverythingExceptStringList() {
    makeSureStringListExists();
    utf8ByteStream_.reset();
    offsetIntoUTF8ByteStream_.reset();
    // With the offsets gone howManyEntries falls back on this count, so it must match the list.
    numberOfRows_ = int64_t(stringVersionList_->size());
}

void KRDataColumnSpecified::removeUTF8Version() { removeEverythingExceptStringList(); }

void KRDataColumnSpecified::joinHeldTexts() { KRJoinedTexts::joinInto(joinedTexts_, utf8ByteStream_, offsetIntoUTF8ByteStream_); }

// Joined streams are joined here too, not just decimals expanded. Afterwards the texts are the
// cells, while the numbers already held stay as they are.
void KRDataColumnSpecified::expandFixedDecimals() {
    joinHeldTexts();
    if (!fixedDecimals_) return;
    Bytes bytes;
    Offsets offsets;
    // Each code is one byte and is read as unsigned, since plain char may be signed.
    const auto* codes = reinterpret_cast<const uint8_t*>(fixedDecimals_->constCharPointer());
    if (!KRFixedDecimalStream(numberVersion_->constDoublePointer(), codes, numberOfRows_, bytes, offsets)) {
        // Only a column grown far beyond any file gets here: a list holds it.
        Strings texts;
        texts.reserve(size_t(numberOfRows_));
        // textAt makes these texts from the numbers as long as fixedDecimals_ is set, which is why
        // it is reset only after the loop.
        for (int64_t i = 0; i < numberOfRows_; ++i) texts.push_back(textAt(i));
        stringVersionList_ = std::move(texts);
    } else {
        utf8ByteStream_ = bytes;
        offsetIntoUTF8ByteStream_ = offsets;
    }
    fixedDecimals_.reset();
}

// ---- values -------------------------------------------------------------------------------

int64_t KRDataColumnSpecified::howManyEntries() {
    // Decimals and joined texts have no offsets of their own to count by, so they are asked about
    // before the stream.
    if (fixedDecimals_ || joinedTexts_) return numberOfRows_;
    if (utf8OffsetVersionExists()) return offsetIntoUTF8ByteStream_->length() - 1;
    return numberOfRows_;
}

// Reads one cell from whichever form is held, without converting the column. The order of the
// tests matters: decimals and joined texts come before the list, and the list before the stream.
// Rows outside the column give an empty text.
std::string KRDataColumnSpecified::textAt(int64_t row) {
    if (row < 0 || row >= howManyEntries()) return {};
    if (fixedDecimals_)
        return KRFixedDecimalText(numberVersion_->constDoublePointer()[row],
                                  uint8_t(fixedDecimals_->constCharPointer()[row]));
    if (joinedTexts_) return std::string(joinedTexts_->textAt(row));
    if (stringVersionList_) return (*stringVersionList_)[size_t(row)];
    const int32_t* o = offsetIntoUTF8ByteStream_->constIntPointer();
    // Each entry ends in a NUL that is not part of the text, hence the - 1. For the cells "12", ""
    // and "3" the offsets are 0, 3, 4, 6: row 0 has 3 - 0 - 1 = 2 characters and row 1 has 4 - 3 -
    // 1 = 0.
    return std::string(utf8ByteStream_->constCharPointer() + o[row], size_t(o[row + 1] - o[row] - 1));
}

// Parsing finds the formulas, so it comes before evaluating them.
void KRDataColumnSpecified::bringNumbersUpToDate() {
    if (!numberVersionUpToDate_) recomputeFromList();
    if (needToRecomputeExpressions_) recomputeExpressionsNow();
}

// The factor from the typed unit to the one handed out: with 1000 in and 1 out it is 1000, and a
// typed 2.5 is handed out as 2500. Without the box, without both numbers, or with a result that
// isn't finite, such as a division by 0, it is 1.
double KRDataColumnSpecified::currentFactor() {
    if (!useUnitConversion_ || !useUnitConversion_->selected()) return 1;
    auto in = inputUnit_->number(), out = outputUnit_->number();
    if (!in || !out) return 1;
    double f = *in / *out;
    return std::isfinite(f) ? f : 1;
}

AmbrelColumn::Numbers KRDataColumnSpecified::numberVersion() {
    bringNumbersUpToDate();
    if (!numberVersion_) {
        VQMessageCenter::seriousErrorMessage("Internal error: Number column, numberVersion==nil.  Please report");
        return krcol::makeNumbers(0);
    }
    double factor = currentFactor();
    // At factor 1 callers get the column's own array and not a copy, so they must not write to it.
    if (factor == 1 || numberVersion_->length() == 0) return numberVersion_;
    // The scaled copy is kept with its factor. It is good only while the numbers stay the same, so
    // code that changes them has to call dropScaled.
    if (scaledNumberVersion_ && numberScaledBy_ == factor) return scaledNumberVersion_;
    const int64_t n = numberVersion_->length();
    Numbers scaled = krcol::makeNumbers(n);
    const double* v = numberVersion_->constDoublePointer();
    double* s = scaled->mutableDoublePointer();
    for (int64_t i = 0; i < n; ++i) s[i] = v[i] * factor;
    // A new array is made for each factor, so one handed out earlier keeps its values.
    scaledNumberVersion_ = scaled;
    numberScaledBy_ = factor;
    return scaled;
}

// Gives the numbers as typed, before unit conversion, and just when they come from the texts
// alone: a single formula cell, or arrays shorter than the column, gives no result.
std::optional<KRDataColumnSpecified::ReadNumbers> KRDataColumnSpecified::numbersReadFromTexts() {
    bringNumbersUpToDate();
    const int64_t n = howManyEntries();
    if (howManyCachedExpressions_ != 0 || krcol::lengthOf(numberVersion_) < n ||
        krcol::lengthOf(whichEntriesToInclude_) < n)
        return std::nullopt;
    return ReadNumbers{numberVersion_, whichEntriesToInclude_};
}

AmbrelColumn::Bytes KRDataColumnSpecified::whichAreIncluded() {
    bringNumbersUpToDate();
    if (!whichEntriesToInclude_) {
        VQMessageCenter::seriousErrorMessage("Internal error: Number column, mask==nil.  Please report");
        return krcol::makeBytes(0);
    }
    return whichEntriesToInclude_;
}

std::optional<double> KRDataColumnSpecified::valueAtRow(int64_t row) {
    // Asked for first because reading can trim empty rows and replace the mask, and both are used
    // in the next test.
    Numbers v = numberVersion();
    if (row < 0 || row >= howManyEntries() || whichEntriesToInclude_->valueAtIndex(uint64_t(row)) == 0)
        return std::nullopt;
    return v->valueAtIndex(uint64_t(row));
}

// Goes by the mask and not by the text: a cell with text that gives no number counts as empty here
// as well.
bool KRDataColumnSpecified::stringVersionIsEmptyForRow(int64_t row) {
    if (row < 0 || row >= howManyEntries()) return true;
    bringNumbersUpToDate();
    return whichEntriesToInclude_->valueAtIndex(uint64_t(row)) == 0;
}

// Only a cell with text but no number is invalid; empty cells and rows outside the column pass.
// The empty test comes first as it needs no parsing.
bool KRDataColumnSpecified::validEntryAtIndex(int64_t row) {
    if (row < 0 || row >= howManyEntries()) return true;
    if (textAt(row).empty()) return true;
    bringNumbersUpToDate();
    return whichEntriesToInclude_->valueAtIndex(uint64_t(row)) == 1;
}

std::optional<std::string> KRDataColumnSpecified::stringVersionForRow(int64_t row) {
    bringNumbersUpToDate();
    // The two ends differ: a negative row gives a text, a row past the end gives no value.
    if (row < 0) return std::string("out of bounds");
    if (row >= howManyEntries()) return std::nullopt;
    bool valid = whichEntriesToInclude_->valueAtIndex(uint64_t(row)) == 1;
    // Formats apply to cells with a number, and for currency the number must also be finite; other
    // cells show their typed text. The formatted value is converted to the output unit, while the
    // typed text is not.
    if (currencyFormat_ && theCurrencyFormater_) {
        double v = numberVersion()->valueAtIndex(uint64_t(row));
        if (valid && std::isfinite(v)) return theCurrencyFormater_->convertNumber(v);
        return textAt(row);
    }
    if (theNumberFormatter_ && valid) return theNumberFormatter_->convertNumber(numberVersion()->valueAtIndex(uint64_t(row)));
    return textAt(row);
}

// Editing starts from the typed text, so a rounded display or a converted unit can't find its way
// into the cell.
std::string KRDataColumnSpecified::editStringVersionForRow(int64_t row) {
    bringNumbersUpToDate();
    return textAt(row);
}

std::optional<std::string> KRDataColumnSpecified::underlyingStringForRow(int64_t row) {
    if (row < 0 || row >= howManyEntries()) return std::nullopt;
    return textAt(row);
}

// With a formatter the shown strings differ from the typed ones, so the list can't stand in for
// them.
bool KRDataColumnSpecified::canComputeStrings() { return !currencyFormat_ && !theNumberFormatter_; }

std::optional<AmbrelColumn::Strings> KRDataColumnSpecified::stringVersionForRows() {
    // Comes before the list is handed out because reading may trim its empty end.
    bringNumbersUpToDate();
    if (!canComputeStrings()) return std::nullopt;
    makeSureStringListExists();
    return *stringVersionList_;
}

// Neither parses nor builds a list, so it may still hold the empty rows that trimEmptyTail would
// remove. No value means a formatter is set or there is no list at hand.
std::optional<AmbrelColumn::Strings> KRDataColumnSpecified::stringVersionForRowsIfCheap() {
    if (!canComputeStrings() || !stringVersionList_) return std::nullopt;
    return *stringVersionList_;
}

AmbrelColumn::Strings KRDataColumnSpecified::stringList() {
    makeSureStringListExists();
    return *stringVersionList_;
}

AmbrelColumn::Bytes KRDataColumnSpecified::utf8Bytes() {
    makeSureUTF8Exists();
    return utf8ByteStream_ ? utf8ByteStream_ : krcol::makeBytes(0);
}

AmbrelColumn::Offsets KRDataColumnSpecified::utf8Offsets() {
    makeSureUTF8Exists();
    return offsetIntoUTF8ByteStream_ ? offsetIntoUTF8ByteStream_ : krcol::makeOffsets(0);
}

int64_t KRDataColumnSpecified::serialNumber() {
    // A recompute updates the serial number, so pending work is done first; otherwise a caller
    // would note a number that the next read changes.
    if (!numberVersionUpToDate_ || needToRecomputeExpressions_) bringNumbersUpToDate();
    return AmbrelColumn::serialNumber();
}

void KRDataColumnSpecified::makeSureThingsAreUpToDate() {
    if (needToRecomputeExpressions_ || !numberVersionUpToDate_) bringNumbersUpToDate();
}

// ---- recognising numbers -------------------------------------------------------------------

KRDataColumnSpecified::Recognised KRDataColumnSpecified::recognise(std::string_view text, bool fromStream,
                                                                   void* cachePointer) {
    // The result holds the value, whether it counts, and a formula still to be evaluated. The
    // tests run from the cheapest on, so plain numbers never get as far as the expression reader.
    if (text.empty()) return {kNaN, false, nullptr};
    double v;
    if (KRReadWholeNumberAllowingUnicodeMinus(text, v)) return {v, true, nullptr};
    if (fromStream) {
        // The infinity sign in UTF-8, alone or after a minus.
        if (text == "\xE2\x88\x9E") return {INFINITY, true, nullptr};
        if (text == "-\xE2\x88\x9E") return {-INFINITY, true, nullptr};
    }
    // Data are never evaluated: a cell that is no number has no value.
    if (cellsAreData_) return {kNaN, false, nullptr};
    // The pointer must be to an ExpressionCache that outlives the call; recomputeFromList passes
    // the same one for the whole pass.
    auto& cache = *static_cast<VQExpression::ExpressionCache*>(cachePointer);
    // The reader wants a text that ends in NUL, which a view into the middle of a stream doesn't
    // promise.
    std::string copy(text);
    double number = kNaN;
    VQExpression::Ptr formula;
    if (!VQExpression::extractNumberFromPointerAsNumberAsExpressionCache(&copy, copy.c_str(), &number, &formula, cache))
        return {kNaN, false, nullptr};
    // No formula means the expression reader could give the number at once. With one, the cell
    // stays without a value until evaluateFormula fills it in.
    if (!formula) return {number, true, nullptr};
    return {kNaN, false, formula};
}

void KRDataColumnSpecified::ensureArrays(int64_t length, int64_t growBy) {
    // Callers write rows in place after this, so arrays taken over read-only
    // are copied even when they are long enough.
    const bool writable = numberVersion_ && numberVersion_->isMutable() && whichEntriesToInclude_ &&
                          whichEntriesToInclude_->isMutable();
    if (writable && krcol::lengthOf(numberVersion_) >= length && krcol::lengthOf(whichEntriesToInclude_) >= length)
        return;
    // With arrays of 100 rows and a call for row 100 from evaluateFormula, length is 101 and
    // growBy 103, so they grow to 203. Growing by about the row number keeps filling a column from
    // being copied at each row. New rows hold NaN and mask 0.
    int64_t to = krcol::lengthOf(numberVersion_) + growBy;
    if (to < length) to = length + growBy;
    numberVersion_ = krcol::resized(numberVersion_, to, kNaN);
    whichEntriesToInclude_ = krcol::resized(whichEntriesToInclude_, to, 0);
}

// Releases the formula's parameters before the formula itself is dropped, and keeps the count in
// step. A row without a formula is left alone, so callers needn't check.
void KRDataColumnSpecified::dropFormulaAt(int64_t row) {
    if (row < 0 || row >= int64_t(cachedExpressions_.size()) || !cachedExpressions_[size_t(row)]) return;
    removeExpression(cachedExpressions_[size_t(row)]);
    cachedExpressions_[size_t(row)].reset();
    --howManyCachedExpressions_;
}

namespace {

// The plain numbers of a text stream, read on every processor: their value
// and 1 in the mask; every other cell gets 0 there.
void readPlainNumbersAtOnce(const char* b, const int32_t* o, int64_t n, double* v, char* m) {
    // Each chunk writes just its own rows of the two arrays, so the chunks need no lock.
    QXRunChunks(n, QXChunkCountFor(n, int64_t(1) << 16), [&](int64_t begin, int64_t end, int) {
        for (int64_t i = begin; i < end; ++i) {
            const char* text = b + o[i];
            const char* stop = b + o[i + 1] - 1;
            double x;
            // stop is at the closing NUL, so an empty cell has text == stop and counts as not
            // plain.
            const bool plain = text < stop && KRReadWholeNumber(text, stop, x);
            v[i] = plain ? x : kNaN;
            m[i] = plain ? 1 : 0;
        }
    });
}

}  // namespace

void KRDataColumnSpecified::setCellsAreData(bool data) {
    // An unchanged setting must not cost a new reading. When formulas become data, that reading
    // also drops the formulas held, as recognise then returns none.
    if (data == cellsAreData_) return;
    cellsAreData_ = data;
    // Every cell is read again the other way on the next read.
    numberVersionUpToDate_ = false;
}

// Rows before keptRows keep their numbers, which is sound only if their texts haven't changed; 0
// reads all. The list form ignores it and reads everything.
void KRDataColumnSpecified::recomputeFromList(int64_t keptRows) {
    // Set before the work, so that a read of this column made during it doesn't start another
    // pass.
    numberVersionUpToDate_ = true;
    VQExpression::ExpressionCache cache;
    // Parameter values found during the pass are kept here, so each is looked up once and the
    // formulas all see the same value.
    std::map<std::string, double, std::less<>> values;
    const int64_t n = howManyEntries();
    if (fixedDecimals_) {
        // The numbers are what the texts are made from: nothing to read.
    } else if (utf8OffsetVersionExists()) {
        // With 120 rows and keptRows 100, rows 100 to 119 are read; a keptRows of 200 is cut to
        // 120 and reads none.
        const int64_t from = std::clamp<int64_t>(keptRows, 0, n);
        numberVersion_ = from > 0 ? krcol::resized(numberVersion_, n, kNaN) : krcol::makeNumbers(n);
        whichEntriesToInclude_ = from > 0 ? krcol::resized(whichEntriesToInclude_, n, 0) : krcol::makeBytes(n);
        // These pointers stay in use while formulas are stored in the loop below. That works
        // because the arrays already cover n rows, so ensureArrays has no reason to replace them;
        // shorter arrays would leave the pointers dangling.
        double* v = numberVersion_->mutableDoublePointer();
        char* m = whichEntriesToInclude_->mutableCharPointer();
        const char* b = utf8ByteStream_->constCharPointer();
        const int32_t* o = offsetIntoUTF8ByteStream_->constIntPointer();
        readPlainNumbersAtOnce(b, o + from, n - from, v + from, m + from);
        for (int64_t i = from; i < n; ++i) {
            if (m[i]) {
                // The row may have held a formula before it became a plain number.
                if (howManyCachedExpressions_) dropFormulaAt(i);
                continue;
            }
            // The cells that are not plain numbers, in order: formulas see
            // the values of the cells before them.
            std::string_view text(b + o[i], size_t(o[i + 1] - o[i] - 1));
            Recognised r = recognise(text, true, &cache);
            v[i] = r.value;
            m[i] = r.valid ? 1 : 0;
            if (r.formula)
                setResultAtIndexParameterDictionary(r.formula, i, &values);
            else if (howManyCachedExpressions_)
                dropFormulaAt(i);
        }
    } else {
        makeSureStringListExists();
        // Ten spare rows beyond the list, masked out.
        numberVersion_ = krcol::makeNumbersFilled(n + 10, kNaN);
        whichEntriesToInclude_ = krcol::makeMask(n + 10, 0);
        double* v = numberVersion_->mutableDoublePointer();
        char* m = whichEntriesToInclude_->mutableCharPointer();
        for (int64_t i = 0; i < n; ++i) {
            Recognised r = recognise((*stringVersionList_)[size_t(i)], false, &cache);
            v[i] = r.value;
            m[i] = r.valid ? 1 : 0;
            if (r.formula)
                setResultAtIndexParameterDictionary(r.formula, i, &values);
            else if (howManyCachedExpressions_)
                dropFormulaAt(i);
        }
        // Runs after the loop, once the formulas of rows now empty have been dropped. Columns held
        // as a stream are not trimmed.
        trimEmptyTail();
    }
    // The scaled copy was made from the numbers just replaced.
    dropScaled();
    updateSerialNumberDataUnchanged();
    setAppendedSerialToCurrentSerial();
}

void KRDataColumnSpecified::trimEmptyTail() {
    if (!stringVersionList_) return;
    // Only the end is cut: "1", "", "2", "", "" becomes three rows, and the empty one in the
    // middle stays.
    while (!stringVersionList_->empty() && stringVersionList_->back().empty()) {
        int64_t row = int64_t(stringVersionList_->size()) - 1;
        dropFormulaAt(row);
        if (row < krcol::lengthOf(whichEntriesToInclude_)) whichEntriesToInclude_->mutableCharPointer()[row] = 0;
        stringVersionList_->pop_back();
    }
    numberOfRows_ = int64_t(stringVersionList_->size());
    // A stream with the old number of rows would win in howManyEntries and bring the trimmed rows
    // back, so it goes.
    if (utf8OffsetVersionExists() && offsetIntoUTF8ByteStream_->length() - 1 != numberOfRows_) {
        utf8ByteStream_.reset();
        offsetIntoUTF8ByteStream_.reset();
    }
}

// ---- formula cells ----------------------------------------------------------------------------

void KRDataColumnSpecified::addExpression(const ExpressionPtr& formula) {
    if (!formula || !formula->hasUnknowns()) return;
    for (const std::string& name : formula->unknowns()) {
        // The controller is connected at the first use of a name. A name without one is counted
        // all the same, which lets parameterValueChangeAffectsColumn connect it when the parameter
        // is added later.
        if (!parametersUsed_.count(name)) {
            KRDocumentLink* doc = document();
            if (KRParameterController* p = doc ? KRParameterController::from(doc->valueParameterForName(name)) : nullptr) {
                parameterNameToController_[name] = p;
                connectAsSupplier(p);
            }
        }
        ++parametersUsed_[name];
    }
}

void KRDataColumnSpecified::removeExpression(const ExpressionPtr& formula) {
    if (!formula || !formula->hasUnknowns()) return;
    for (const std::string& name : formula->unknowns()) {
        auto it = parametersUsed_.find(name);
        if (it == parametersUsed_.end()) continue;
        // With two formulas naming a parameter the count goes from 2 to 1 and the connection
        // stays; it is cut when the last one goes.
        if (--it->second > 0) continue;
        parametersUsed_.erase(it);
        auto c = parameterNameToController_.find(name);
        if (c != parameterNameToController_.end()) {
            if (c->second) disconnectAsSupplier(c->second);
            parameterNameToController_.erase(c);
        }
    }
}

// Takes parameter values from the map and adds those it has to fetch from the document. A name
// without a value is left out of the arguments. A result that is no number leaves NaN and mask 0.
void KRDataColumnSpecified::evaluateFormula(int64_t row, std::map<std::string, double, std::less<>>& values) {
    const ExpressionPtr& formula = cachedExpressions_[size_t(row)];
    KRDocumentLink* doc = document();
    VQArgumentMap arguments;
    for (const std::string& name : formula->unknowns()) {
        auto it = values.find(name);
        if (it == values.end()) {
            std::optional<double> v = doc ? doc->valueForParameter(name) : std::nullopt;
            if (!v) continue;
            it = values.emplace(name, *v).first;
        }
        arguments.emplace(name, VQExprValue(it->second));
    }
    VQExprValue r = formula->evaluateNumberWithArguments(arguments);
    // The write pointers are fetched after this call because it may replace both arrays.
    ensureArrays(row + 1, row + 3);
    numberVersion_->mutableDoublePointer()[row] = r.isNumber() ? r.doubleValue() : kNaN;
    whichEntriesToInclude_->mutableCharPointer()[row] = r.isNumber() ? 1 : 0;
}

void KRDataColumnSpecified::setResultAtIndexParameterDictionary(const ExpressionPtr& formula, int64_t row,
                                                                std::map<std::string, double, std::less<>>* values) {
    std::map<std::string, double, std::less<>> local;
    // Without a map from the caller, as for a single cell, the parameter values live just for this
    // call.
    if (!values) values = &local;
    // Sized for the whole column at once, so a pass over many formulas doesn't resize at each row.
    if (int64_t(cachedExpressions_.size()) <= row) cachedExpressions_.resize(size_t(std::max(row + 1, howManyEntries())));
    // The new formula is added before the old one is removed: a parameter named by both goes from
    // 1 to 2 and back to 1, and is not disconnected in between.
    addExpression(formula);
    if (cachedExpressions_[size_t(row)]) {
        removeExpression(cachedExpressions_[size_t(row)]);
        --howManyCachedExpressions_;
    }
    cachedExpressions_[size_t(row)] = formula;
    ++howManyCachedExpressions_;
    evaluateFormula(row, *values);
}

// Just marks the formulas; the next reader that calls bringNumbersUpToDate evaluates them, so
// several changes in a row cost one pass.
void KRDataColumnSpecified::recomputeExpressions() {
    if (howManyCachedExpressions_ == 0) return;
    needToRecomputeExpressions_ = true;
    if (KRDocumentLink* doc = document()) doc->updateGraphicWhenPossible();
}

void KRDataColumnSpecified::recomputeExpressionsNow() {
    // Cleared first, so that a read made while the formulas are evaluated doesn't enter here
    // again.
    needToRecomputeExpressions_ = false;
    if (!numberVersionUpToDate_) recomputeFromList();
    bool valueChanged = false, maskChanged = false;
    // A new map for each pass, since old parameter values are what made the pass necessary.
    std::map<std::string, double, std::less<>> values;
    for (int64_t row = 0; row < int64_t(cachedExpressions_.size()); ++row) {
        if (!cachedExpressions_[size_t(row)]) continue;
        double before = numberVersion_->valueAtIndex(uint64_t(row));
        char maskBefore = whichEntriesToInclude_->valueAtIndex(uint64_t(row));
        evaluateFormula(row, values);
        double after = numberVersion_->valueAtIndex(uint64_t(row));
        // NaN equals nothing, itself included, so a cell with NaN on either side is counted as
        // changed.
        if (std::isnan(before) || std::isnan(after) || before != after) valueChanged = true;
        if (maskBefore != whichEntriesToInclude_->valueAtIndex(uint64_t(row))) maskChanged = true;
    }
    dropScaled();
    updateSerialNumberDataUnchanged();
    setAppendedSerialToCurrentSerial();
    // With "As Typed", tag 1, a cell shows its text and a new value doesn't alter it, so only a
    // changed mask calls for a redraw. With another format a changed value does too.
    bool redraw = maskChanged || (valueChanged && formatSelector_ && formatSelector_->whichTagSelected() != 1);
    if (redraw && isVisible())
        if (KRDataTableLink* t = table()) t->redrawDataColumn(this);
    if (KRDocumentLink* doc = document()) doc->updateGraphicWhenPossible();
}

bool KRDataColumnSpecified::parameterValueChangeAffectsColumn(const KRParameterListChange& change) {
    if (parametersUsed_.empty()) return false;
    // Pending cells are read first, as they can bring or drop formulas and with them the names in
    // use.
    bringNumbersUpToDate();
    bool affected = false;
    // Removal cuts the connection but leaves the use count, since the formulas still name the
    // parameter. It runs before the additions, so a name in both lists is connected to its new
    // controller.
    for (const auto& name : change.removed) {
        if (parametersUsed_.count(name)) affected = true;
        auto c = parameterNameToController_.find(name);
        if (c != parameterNameToController_.end()) {
            if (c->second && suppliers() && suppliers()->contains(c->second)) disconnectAsSupplier(c->second);
            parameterNameToController_.erase(c);
        }
    }
    KRDocumentLink* doc = document();
    for (const auto& name : change.added) {
        if (!parametersUsed_.count(name)) continue;
        affected = true;
        KRParameterController* now = doc ? KRParameterController::from(doc->valueParameterForName(name)) : nullptr;
        auto c = parameterNameToController_.find(name);
        if (c != parameterNameToController_.end()) {
            if (now && now != c->second) VQMessageCenter::addMessage("standard column - parameter changed.  Please report");
        } else if (now) {
            connectAsSupplier(now);
            parameterNameToController_[name] = now;
        }
    }
    // Changes to parameters that the formulas don't name cost no recompute and are not passed on
    // to clients.
    if (affected) {
        recomputeExpressions();
        if (hasClients()) thisControllerChanged();
    }
    return affected;
}
