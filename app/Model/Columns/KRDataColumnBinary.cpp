/*
 * Keeps a column's numbers beside a mask of equal length and turns rows into values, display
 * texts, edit texts and property lists. Reads compare the row with the row count first, since the
 * arrays may be longer, and most then consult the mask. The controls made in createForCommandLine
 * have to exist before finishConnections connects them and before texts are asked for. A changed
 * control arrives in entryChangedAlreadySentFor, which rebuilds the formatter concerned, drops the
 * cached texts and tells the document.
 */
#include "app/Model/Columns/KRDataColumnBinary.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/KRDateConverters.h"
#include "platform/Digest/Digest.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

namespace fs = std::filesystem;

KRDataColumnBinary::KRDataColumnBinary(KRDocumentLink* document, Numbers numbers, Bytes mask, int64_t length)
    : AmbrelColumn(document) {
    // The column works on its own copies, so later edits do not reach the caller's arrays.
    numberVersion_ = numbers ? numbers->mutableCopy() : krcol::makeNumbers(0);
    const int64_t n = numberVersion_->length();
    // A mask of the wrong length can't be matched to the rows, so it is reported and replaced by
    // one that marks every value valid.
    if (mask && mask->length() != n) {
        emptyReport();
        mask = nullptr;
    }
    whichEntriesToInclude_ = mask ? mask->mutableCopy() : krcol::makeMask(n, 1);
    // The row count is held between 0 and the number of values. For 10 values the default length
    // gives 10 rows, a length of 4 gives 4 rows with 6 slots to spare, and -3 gives none.
    howManyEntries_ = std::min<int64_t>(n, std::max<int64_t>(0, length));
    trimTrailingInvalid();
    formatter_ = VQNumberFormatter::createWithSignificantDigits(numberOfDigits_);
    formatter_->setUseUnicodeMinus(false);
}

std::shared_ptr<KRDataColumnBinary> KRDataColumnBinary::createWithNumbersMaskLength(Numbers numbers, Bytes mask,
                                                                                    int64_t length,
                                                                                    KRDocumentLink* document) {
    return create<KRDataColumnBinary>(document, std::move(numbers), std::move(mask), length);
}

std::shared_ptr<KRDataColumnBinary> KRDataColumnBinary::createEmptyFor(KRDocumentLink* document) {
    return create<KRDataColumnBinary>(document);
}

void KRDataColumnBinary::createForCommandLine() {
    AmbrelColumn::createForCommandLine();
    // The starting tag 5 agrees with the initial numberOfDigits_, so menu and formatter match from
    // the start. The type starts as 1, numbers, and the date format as 6, "yyyy/M/d H:mm".
    formatSelector_ = std::make_shared<KRMenuInputController>(5);
    dateFormatSelector_ = std::make_shared<KRMenuInputController>(6);
    icuOutputFormat_ = std::make_shared<KRTextInputController>("H:mm:ss");
    typeSelector_ = std::make_shared<KRMenuInputController>(1);
    localization_ = std::make_shared<KRMenuInputController>(1);
}

void KRDataColumnBinary::finishConnections() {
    // The menus get their items before the controls are connected, and the formatter is ready
    // before the base class finishes its own connections.
    setMenuDescriptions();
    connectWithName(formatSelector_, "Digits");
    connectWithName(dateFormatSelector_, "Date Format");
    connectWithName(icuOutputFormat_, "ICU Output");
    connectWithName(typeSelector_, "Return Type");
    connectWithName(localization_, "Localization");
    recomputeDisplayFormatter();
    AmbrelColumn::finishConnections();
}

std::string KRDataColumnBinary::toolTipForColumn() { return std::to_string(howManyEntries_) + " entries"; }

std::string KRDataColumnBinary::description() {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "Binary column with %d entries (%p)", int(howManyEntries_),
                  static_cast<const void*>(this));
    std::string n = displayName();
    return std::string(buffer) + (n.empty() ? "" : ". Name = \"" + n + "\"");
}

// Before the controls exist the column counts as one of numbers.
bool KRDataColumnBinary::isDateColumn() { return typeSelector_ && typeSelector_->whichTagSelected() == 2; }
std::optional<platform::PlatformDateFormatter> KRDataColumnBinary::dateFormatter() {
    if (!isDateColumn()) return std::nullopt;
    // This can be empty for a date column too, as with the display "As Numbers".
    return displayFormatter_;
}

// Writing through these pointers changes neither the serial number nor the cached texts, so the
// writer has to see to both.
double* KRDataColumnBinary::values() const { return numberVersion_->mutableDoublePointer(); }
char* KRDataColumnBinary::mask() const { return whichEntriesToInclude_->mutableCharPointer(); }

// ---- values -----------------------------------------------------------------------------

AmbrelColumn::Numbers KRDataColumnBinary::numberVersion() {
    // The array may be longer than howManyEntries(), so callers must take the row count from there
    // and not from its length.
    return numberVersion_ ? numberVersion_ : krcol::makeNumbers(0);
}

AmbrelColumn::Bytes KRDataColumnBinary::whichAreIncluded() {
    return whichEntriesToInclude_ ? whichEntriesToInclude_ : krcol::makeBytes(0);
}

std::optional<double> KRDataColumnBinary::valueAtRow(int64_t row) {
    if (row < 0 || row >= howManyEntries_ || whichEntriesToInclude_->valueAtIndex(uint64_t(row)) == 0)
        return std::nullopt;
    return numberVersion_->valueAtIndex(uint64_t(row));
}

// Unlike valueAtRow this ignores the mask: a masked row returns whatever number is stored, and NaN
// stands for a row outside the column.
double KRDataColumnBinary::doubleValueAtRow(int64_t row) const {
    if (row < 0 || row >= howManyEntries_) return std::nan("");
    return numberVersion_->valueAtIndex(uint64_t(row));
}

bool KRDataColumnBinary::stringVersionIsEmptyForRow(int64_t row) { return !valueAtRow(row).has_value(); }

namespace {
// The display menu's first eight patterns, and 22.
const char* datePattern(int32_t tag) {
    if (tag == 22) return "yy MMM d";
    return tag <= 9 ? KRDisplayDatePattern(tag) : nullptr;
}
std::string fifteenDigits(double v) {
    auto f = VQNumberFormatter::createWithSignificantDigits(15);
    f->setUseUnicodeMinus(false);
    return f->convertNumber(v);
}
}  // namespace

void KRDataColumnBinary::recomputeDisplayFormatter() {
    // Clearing first means that each early return leaves no formatter, and the date texts then
    // fall back to plain numbers.
    displayFormatter_.reset();
    if (!typeSelector_ || typeSelector_->whichTagSelected() == 1) return;
    int32_t tag = dateFormatSelector_->whichTagSelected();
    if (tag == 1) return;
    std::string pattern;
    if (tag == 40) {
        pattern = icuOutputFormat_->stringValue();
    } else if (const char* p = datePattern(tag)) {
        pattern = p;
    } else {
        emptyReport();
        return;
    }
    displayFormatter_ = KRMakeDateFormatter(pattern, localization_->whichTagSelected());
}

std::optional<std::string> KRDataColumnBinary::stringVersionForRow(int64_t row) {
    // A row outside the column gives an empty text, while a masked row gives no text at all, so
    // callers can tell the two apart.
    if (row < 0 || row >= howManyEntries_) return std::string();
    if (whichEntriesToInclude_->valueAtIndex(uint64_t(row)) == 0) return std::nullopt;
    double v = numberVersion_->valueAtIndex(uint64_t(row));
    if (typeSelector_->whichTagSelected() == 1) return formatter_->convertNumber(v);
    if (!displayFormatter_) return KRFormatG(v);
    // NaN and infinity are no point in time, so they are caught before the date formatter.
    if (!std::isfinite(v)) return std::string("Not a valid date");
    return displayFormatter_->stringFromDate(v).value_or(std::string());
}

std::optional<AmbrelColumn::Strings> KRDataColumnBinary::stringVersionForRows() {
    if (cachedStringVersionForRows_) {
        emptyReport();
        return cachedStringVersionForRows_;
    }
    Strings out;
    out.reserve(size_t(howManyEntries_));
    // The loop reads through raw pointers without a bounds check, so both arrays must hold at
    // least howManyEntries_ elements.
    const double* v = numberVersion_->constDoublePointer();
    const char* m = whichEntriesToInclude_->constCharPointer();
    bool asNumbers = typeSelector_->whichTagSelected() == 1;
    for (int64_t i = 0; i < howManyEntries_; ++i) {
        if (m[i] == 0)
            out.emplace_back();
        else if (asNumbers)
            out.push_back(formatter_->convertNumber(v[i]));
        else if (!displayFormatter_)
            out.push_back(KRFormatG(v[i]));
        else if (!std::isfinite(v[i]))
            out.emplace_back();
        else
            out.push_back(displayFormatter_->stringFromDate(v[i]).value_or(std::string()));
    }
    // The list stays valid until the serial number or a display setting changes; both paths clear
    // it.
    cachedStringVersionForRows_ = out;
    return out;
}

std::optional<AmbrelColumn::Strings> KRDataColumnBinary::losslessStringVersionForRows() {
    Strings out;
    out.reserve(size_t(howManyEntries_));
    auto f = VQNumberFormatter::createWithSignificantDigits(15);
    f->setUseUnicodeMinus(false);
    // Numbers are written with 15 digits whatever count is chosen for display, and a date column
    // without a formatter is treated as numbers too.
    bool asNumbers = !displayFormatter_ || typeSelector_->whichTagSelected() == 1;
    for (int64_t i = 0; i < howManyEntries_; ++i) {
        double v = numberVersion_->valueAtIndex(uint64_t(i));
        if (whichEntriesToInclude_->valueAtIndex(uint64_t(i)) == 0)
            out.emplace_back();
        else if (asNumbers)
            out.push_back(f->convertNumber(v));
        else
            out.push_back(std::isfinite(v) ? displayFormatter_->stringFromDate(v).value_or("") : std::string());
    }
    return out;
}

std::string KRDataColumnBinary::editStringVersionForRow(int64_t row) {
    if (row < 0 || row >= howManyEntries_ || whichEntriesToInclude_->valueAtIndex(uint64_t(row)) == 0) return {};
    // The text for editing is the stored number, also when the cell shows a date.
    return fifteenDigits(numberVersion_->valueAtIndex(uint64_t(row)));
}

platform::PropertyList KRDataColumnBinary::objectValueForRow(int64_t row) {
    // A row outside the column gives a string instead of a dictionary, so callers have to check
    // which they got. For rows inside, the number is given even when masked, with the flag beside
    // it.
    if (row < 0 || row >= howManyEntries_) return platform::PropertyList::string("");
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("Number", platform::PropertyList::real(numberVersion_->valueAtIndex(uint64_t(row))));
    p.set("Mask", platform::PropertyList::integer(whichEntriesToInclude_->valueAtIndex(uint64_t(row))));
    return p;
}

int64_t KRDataColumnBinary::columnAppendedSince() {
    int64_t since = appendedSerial();
    if (since == 0) emptyReport();
    return since;
}

void KRDataColumnBinary::updateSerialNumber() {
    cachedStringVersionForRows_.reset();
    AmbrelColumn::updateSerialNumber();
}

void KRDataColumnBinary::setNumberOfDigits(int32_t digits) {
    numberOfDigits_ = digits;
    // The digit count is given when a formatter is made, so a change needs a new one, and the
    // plain minus sign has to be set again.
    formatter_ = VQNumberFormatter::createWithSignificantDigits(digits);
    formatter_->setUseUnicodeMinus(false);
}

void KRDataColumnBinary::setTypeToDate(bool flag) {
    // The tag is set without a notification, so the formatter is rebuilt here directly.
    typeSelector_->setTagNoNotification(flag ? 2 : 1);
    recomputeDisplayFormatter();
}

void KRDataColumnBinary::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    bool display = false;
    if (supplier == formatSelector_.get()) {
        setNumberOfDigits(formatSelector_->whichTagSelected());
        display = true;
    } else if (supplier == dateFormatSelector_.get() || supplier == icuOutputFormat_.get() ||
               supplier == typeSelector_.get() || supplier == localization_.get()) {
        recomputeDisplayFormatter();
        display = true;
    }
    if (display) {
        // Only the look has changed, so the serial number is updated as "data unchanged" and the
        // texts made with the old format are dropped separately.
        updateSerialNumberDataUnchanged();
        cachedStringVersionForRows_.reset();
        if (KRDocumentLink* doc = document()) doc->dataColumnChanged(this);
    }
    // The base class is told about every supplier, including those that are not display controls.
    AmbrelColumn::entryChangedAlreadySentFor(supplier, visited);
}

int64_t KRDataColumnBinary::memoryUsed() {
    // Eight bytes per number and one per flag, spare room included: 1000 slots count as 9000 bytes
    // even if fewer rows are used.
    return 8 * krcol::lengthOf(numberVersion_) + krcol::lengthOf(whichEntriesToInclude_);
}
