// How the cells of a number column change: one cell at a time (typed, pasted
// or imported), all at once, with undo, by filling empty cells, and by
// cleaning the typed text. All of this works on the string list.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnTextRows.h"
#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRJoinedTexts.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Model/Variables/KRVariable.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQUTF8StringList.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {
// Stored as the value of a cell that has no number; its inclusion flag is then 0. A cell filled
// with the text "NaN" has the same value but a flag of 1, so the flag and not the value tells
// whether a cell counts.
const double kNaN = std::nan("");

bool startsWith(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }

void eraseAll(std::string& s, char c) { s.erase(std::remove(s.begin(), s.end(), c), s.end()); }

// Runs the whole text through the expression evaluator, so sums and the like pass as well as plain
// numbers. The output is written only on success.
bool evaluatesToNumber(const std::string& text, double* out = nullptr) {
    VQExprValue r = VQExpression::evaluateNumberFromString(text);
    if (!r.isNumber()) return false;
    if (out) *out = r.doubleValue();
    return true;
}
// False past the end of the text, which lets groupedNumber look three characters ahead without
// checking the length first.
bool digitAt(std::string_view s, size_t at) { return at < s.size() && s[at] >= '0' && s[at] <= '9'; }

// A number written in thousands groups: one to three digits, then at least
// one `group` mark each followed by three digits, then an optional
// fraction after `decimal` ("1,234", "-12,345,678", "1,000.5").
bool groupedNumber(std::string_view s, char group, char decimal) {
    size_t p = s.size() > 0 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    const size_t start = p;
    while (digitAt(s, p)) ++p;
    if (p == start || p - start > 3 || p >= s.size() || s[p] != group) return false;
    // Each round consumes one mark and three digits. In "1,234" the mark is at 1 and p ends at 5,
    // the size, so it matches; in "1,2345" p also stops at 5 but a digit is left over, so the
    // final comparison fails.
    while (p < s.size() && s[p] == group) {
        if (!digitAt(s, p + 1) || !digitAt(s, p + 2) || !digitAt(s, p + 3)) return false;
        p += 4;
    }
    if (p < s.size() && s[p] == decimal) {
        ++p;
        while (digitAt(s, p)) ++p;
    }
    return p == s.size();
}

// The plain form of a number written with thousands separators or, where
// the locale writes them, a decimal comma; empty for any other text.
std::string numberWrittenAnotherWay(const std::string& text, char separator) {
    if (text.find(',') == std::string::npos) return std::string();
    std::string converted;
    const size_t comma = text.find(','), point = text.find('.');
    // A point after the first comma means the commas are group marks, whatever the locale:
    // "1,234.5" becomes "1234.5". Otherwise, with a decimal comma, the points go first and the
    // comma then becomes the point: "1.234,5" gives "1234.5". The result need not be a number, so
    // callers still have to read it.
    if (separator == '.' || (point != std::string::npos && point > comma)) {
        converted = KRDataColumnSpecified::removeThousandsCommaSeparators(text);
    } else {
        converted = text;
        eraseAll(converted, '.');
        std::replace(converted.begin(), converted.end(), ',', '.');
    }
    return converted == text ? std::string() : converted;
}

}  // namespace

// ---- clean-up of imported text ------------------------------------------------------------

std::string KRDataColumnSpecified::withoutThousandsGroups(const std::string& text) {
    std::string plain = text;
    // The grouping with commas is tried first, so "1,234" becomes "1234". With points as group
    // marks, "1.234,5" becomes "1234.5" and "1.234.567" becomes "1234567". A text that fits
    // neither pattern comes back unchanged.
    if (groupedNumber(text, ',', '.')) {
        eraseAll(plain, ',');
    } else if (groupedNumber(text, '.', ',') && (text.find(',') != std::string::npos || text.find('.') != text.rfind('.'))) {
        // Groups of points before a decimal comma; "1.234" alone is the decimal number.
        eraseAll(plain, '.');
        std::replace(plain.begin(), plain.end(), ',', '.');
    }
    return plain;
}

std::string KRDataColumnSpecified::cleanImportedText(const std::string& input, char separator) {
    std::string text = input;
    // Leading tabs are dropped; a text of nothing but tabs becomes empty.
    size_t tabs = text.find_first_not_of('\t');
    text.erase(0, tabs == std::string::npos ? text.size() : tabs);
    const bool commaIsDecimal = separator == ',';
    static const char* signs[] = {"$", "\xC2\xA3", "\xC2\xA5", "\xE2\x82\xAC", "\xE2\x82\xA1", "\xE2\x82\xA3"};
    // The minus stands before the sign here, so only the second character is removed: with a
    // decimal point, "-$1,200" becomes "-1200".
    if (text.size() > 2 && startsWith(text, "-$")) {
        text.erase(1, 1);
        if (!commaIsDecimal) eraseAll(text, ',');
    } else {
        for (const char* sign : signs) {
            if (startsWith(text, sign)) {
                // A sign outside ASCII takes several bytes in UTF-8, so its whole length is
                // removed. Only one leading sign is taken off.
                text.erase(0, std::strlen(sign));
                // Where the locale writes decimal commas, a comma in an amount is its decimal separator.
                if (!commaIsDecimal) eraseAll(text, ',');
                break;
            }
        }
    }
    // Accounting style for a negative amount: "(12.5)" becomes "-12.5". The content must be one
    // scalar above zero, so "(-5)" keeps its brackets instead of getting a second minus.
    if (text.size() > 2 && text.front() == '(' && text.back() == ')') {
        auto e = VQExpression::createFromString(text);
        if (e && e->singleScalar()) {
            VQExprValue v = e->evaluateNumber();
            if (v.isNumber() && v.doubleValue() > 0) text = "-" + text.substr(1, text.size() - 2);
        }
    }
    return withoutThousandsGroups(text);
}

// Accepts commas only when they are exactly four places apart and the last is followed by three
// characters and then a point or the end. In "1,234,567.8" the commas are at 1 and 5 and the point
// is at 9, so it becomes "1234567.8"; "1,23" is returned as it is. Whether those characters are
// digits is left to the evaluation at the end.
std::string KRDataColumnSpecified::removeThousandsCommaSeparators(const std::string& text) {
    size_t first = text.find(',');
    if (first == std::string::npos) return text;
    size_t last = first;
    for (size_t at = text.find(',', first + 1); at != std::string::npos; at = text.find(',', at + 1)) {
        if (at != last + 4) return text;
        last = at;
    }
    size_t point = text.find('.', last);
    if (point != std::string::npos ? point != last + 4 : text.size() != last + 4) return text;
    std::string cleaned = text;
    eraseAll(cleaned, ',');
    return evaluatesToNumber(cleaned) ? cleaned : text;
}

bool KRDataColumnSpecified::removeThousandsCommaSeparatorsMutableObject(const std::string& text,
                                                                        std::string* result) {
    if (!result) {
        VQMessageCenter::seriousErrorMessage("NULL input");
        return false;
    }
    // A text already in the result is worked on instead of the first argument, so the call can
    // follow an earlier step on the same string. When the method returns false the result has not
    // been touched.
    const std::string source = result->empty() ? text : *result;
    size_t first = source.find(',');
    if (first == std::string::npos) return false;
    size_t last = first;
    for (size_t at = source.find(',', first + 1); at != std::string::npos; at = source.find(',', at + 1)) {
        if (at != last + 4) return false;
        last = at;
    }
    size_t point = source.find('.', last);
    std::string cleaned;
    if (point != std::string::npos) {
        if (point != last + 4) return false;
        cleaned = source;
        eraseAll(cleaned, ',');
    } else if (source.size() == last + 4) {
        cleaned = source;
        eraseAll(cleaned, ',');
    } else if (source.size() > last + 4 && source[last + 4] == ' ') {
        std::string head = source.substr(0, last + 4);
        eraseAll(head, ',');
        cleaned = head + source.substr(last + 4);
    } else {
        return false;
    }
    if (!evaluatesToNumber(cleaned)) return false;
    *result = cleaned;
    return true;
}

std::string KRDataColumnSpecified::removeCurrencySymbol(const std::string& text) {
    std::string s = text;
    eraseAll(s, '$');
    return s;
}

// ---- one cell ----------------------------------------------------------------------------------

void KRDataColumnSpecified::setStringFromStructure(KRColSetStringStruct& edit) {
    const int64_t row = edit.row;
    if (row < 0) return;
    // From here on the texts live in the string list alone, which the edit below changes directly.
    // The other stored forms could not take a change to a single cell without disagreeing with it.
    removeEverythingExceptStringList();
    std::string text = edit.string;
    const char* bytes = edit.bytes;
    int64_t byteLength = edit.byteLength;
    if (edit.imported) {
        text = cleanImportedText(text, decimalSeparator());
        // The bytes describe the text before it was cleaned, so they must not be used to read the
        // number.
        bytes = nullptr;
        // Imported cells are data, unless the user made this a column of formulas.
        if (howManyCachedExpressions_ == 0) setCellsAreData(true);
    }
    Strings& list = *stringVersionList_;
    if (row < int64_t(list.size())) {
        if (!bytes && list[size_t(row)] == text) return;
        list[size_t(row)] = text;
    } else {
        // An empty text past the end adds no row. Otherwise the gap is filled with empty cells:
        // setting row 5 in a list of 2 resizes it to 5 and then appends, which gives 6 rows.
        if (text.empty()) return;
        list.resize(size_t(row), std::string());
        list.push_back(text);
        numberOfRows_ = int64_t(list.size());
    }
    bringNumbersUpToDate();
    // The arrays must cover the new row before their pointers are taken, since enlarging them may
    // move the storage. The scaled numbers derive from these values and are dropped for that
    // reason.
    if (krcol::lengthOf(numberVersion_) < numberOfRows_) ensureArrays(numberOfRows_, numberOfRows_ + 3);
    dropScaled();
    double* v = numberVersion_->mutableDoublePointer();
    char* m = whichEntriesToInclude_->mutableCharPointer();
    std::string_view view = bytes ? std::string_view(bytes, size_t(std::max<int64_t>(0, byteLength))) : std::string_view(text);
    double x;
    bool found = false;
    if (view.empty()) {
        v[row] = kNaN;
        m[row] = 0;
        found = true;
    } else if (KRReadWholeNumberAllowingUnicodeMinus(view, x)) {
        v[row] = x;
        m[row] = 1;
        found = true;
    }
    // Whatever formula the cell had belongs to its previous text, so it goes before a new one can
    // be attached to the row.
    dropFormulaAt(row);
    if (!found && cellsAreData_ && !edit.imported && VQExpression::createFromString(text)) {
        // A formula the user types: the column reads its cells as formulas
        // from now on, unless that would give other cells a meaning they were
        // not imported with ("pi" a number): then the typed text stays as typed.
        if (!holdsTextsWithoutValueBesides(row)) {
            setCellsAreData(false);
            bringNumbersUpToDate();
            return;
        }
        VQMessageCenter::addMessageLongVersion(
            "\"" + text + "\" was kept as typed, not read as a formula",
            "The column \"" + name().value_or(std::string()) +
                "\" holds imported texts that are data; read as formulas, they would change. Type the formula in "
                "a column of its own.");
    }
    if (!found && cellsAreData_) {
        // A number written with thousands separators or a decimal comma, else no value.
        const std::string converted = numberWrittenAnotherWay(text, decimalSeparator());
        const bool number = !converted.empty() && KRReadWholeNumber(converted, x);
        v[row] = number ? x : kNaN;
        m[row] = number ? 1 : 0;
        // The plain form replaces the text in the list, so that a later reading of the list finds
        // the same number. With a decimal comma, an imported "12,5" is stored as "12.5" with the
        // value 12.5.
        if (number) list[size_t(row)] = converted;
    } else if (!found) {
        auto formula = VQExpression::createFromString(text);
        if (!formula) {
            v[row] = kNaN;
            m[row] = 0;
        } else if (VQExprValue r = formula->evaluateNumber(); r.isNumber()) {
            v[row] = r.doubleValue();
            m[row] = 1;
        } else if (formula->numberOfEntries() < 2 || formula->hasUnknowns()) {
            setResultAtIndexParameterDictionary(formula, row, nullptr);
        } else {
            // A list of plain numbers: how a number with thousands separators
            // or a decimal comma parses.
            const std::string converted = numberWrittenAnotherWay(text, decimalSeparator());
            double number;
            if (!converted.empty() && evaluatesToNumber(converted, &number)) {
                v = numberVersion_->mutableDoublePointer();
                m = whichEntriesToInclude_->mutableCharPointer();
                v[row] = number;
                m[row] = 1;
                list[size_t(row)] = converted;
            } else {
                setResultAtIndexParameterDictionary(formula, row, nullptr);
            }
        }
    }
    // Clearing the last cell by hand thus shortens the column. During an import the tail is left
    // alone.
    if (!edit.imported) trimEmptyTail();
}

// True when some other cell has text but no number. A row beyond the flags counts as having no
// number. The given row is left out because its text has just been changed and its value is not
// settled yet.
bool KRDataColumnSpecified::holdsTextsWithoutValueBesides(int64_t row) const {
    if (!stringVersionList_) return false;
    const Strings& list = *stringVersionList_;
    const char* m = krcol::chars(whichEntriesToInclude_);
    const int64_t known = krcol::lengthOf(whichEntriesToInclude_);
    for (int64_t r = 0; r < int64_t(list.size()); ++r)
        if (r != row && !list[size_t(r)].empty() && (r >= known || !m[r])) return true;
    return false;
}

// ---- all cells ------------------------------------------------------------------------------------

void KRDataColumnSpecified::replaceData(const Strings* texts) {
    // The texts are held in one form at a time: string list, byte stream with offsets, fixed
    // decimals or joined texts. Setting one form therefore means clearing the others. A null
    // argument leaves the column empty.
    fixedDecimals_.reset();
    joinedTexts_.reset();
    utf8ByteStream_.reset();
    offsetIntoUTF8ByteStream_.reset();
    stringVersionList_ = texts ? *texts : Strings();
    numberOfRows_ = int64_t(stringVersionList_->size());
    // Formulas are dropped one by one while their entries still exist; the cache is emptied only
    // after that.
    for (int64_t r = 0; r < int64_t(cachedExpressions_.size()); ++r) dropFormulaAt(r);
    cachedExpressions_.clear();
    recomputeFromList();
    updateSerialNumber();
}

void KRDataColumnSpecified::replaceDataWithUTF8Offsets(const Bytes& given, const Offsets& givenOffsets) {
    Bytes stream;
    Offsets use;
    // If the stream cannot be adopted the column keeps its present content, which is why nothing
    // is reset before this point.
    if (!KRCellStreamToAdopt(given, givenOffsets, false, stream, use)) return;
    stringVersionList_.reset();
    fixedDecimals_.reset();
    joinedTexts_.reset();
    utf8ByteStream_ = stream;
    offsetIntoUTF8ByteStream_ = use;
    // There is one offset more than there are rows, and each cell ends with one byte that is not
    // part of its text. Offsets 0, 3, 4 describe two cells: the first with 2 bytes of text, the
    // second empty.
    numberOfRows_ = use->length() - 1;
    for (int64_t r = 0; r < int64_t(cachedExpressions_.size()); ++r) dropFormulaAt(r);
    cachedExpressions_.clear();
    numberVersionUpToDate_ = false;
    needToRecomputeExpressions_ = true;
    recomputeFromList();
    updateSerialNumber();
}

template <class TextAt>
void KRDataColumnSpecified::recogniseCellsNotPlain(int64_t rows, const TextAt& textAt) {
    double* v = numberVersion_->mutableDoublePointer();
    char* m = whichEntriesToInclude_->mutableCharPointer();
    // Both the expression cache and the parameter values are shared by the whole pass, so that
    // cells with the same text or the same parameters can reuse earlier work.
    VQExpression::ExpressionCache cache;
    std::map<std::string, double, std::less<>> values;
    for (int64_t i = 0; i < rows; ++i) {
        // Plain numbers are done: go straight to the next cell that is not one.
        const void* left = std::memchr(m + i, 0, size_t(rows - i));
        if (!left) break;
        // A flag of 0 marks a cell still to be read. With flags 1, 1, 0, 1 the search jumps
        // straight to row 2. An empty cell needs only its value set, since its flag is 0 already.
        i = static_cast<const char*>(left) - m;
        const std::string_view text = textAt(i);
        if (text.empty()) {
            v[i] = kNaN;
            continue;
        }
        Recognised r = recognise(text, true, &cache);
        v[i] = r.value;
        m[i] = r.valid ? 1 : 0;
        if (r.formula) setResultAtIndexParameterDictionary(r.formula, i, &values);
    }
}

void KRDataColumnSpecified::replaceDataWithUTF8OffsetsAndNumbers(const Bytes& bytes, const Offsets& offsets,
                                                                  const Numbers& numbers, const Bytes& plain,
                                                                  bool offsetsChecked) {
    const int64_t n = krcol::lengthOf(offsets) - 1;
    // Numbers and flags are used only if they cover every row; otherwise the texts are read again
    // from the start. The offsets are tested here unless the caller reports having done so,
    // because the reading below indexes the stream with them.
    if (!bytes || n < 0 || (!offsetsChecked && !offsetsFitStream(bytes.get(), offsets.get())) ||
        krcol::lengthOf(numbers) < n || krcol::lengthOf(plain) < n) {
        replaceDataWithUTF8Offsets(bytes, offsets);
        return;
    }
    // Bytes that are not UTF-8 become U+FFFD as in replaceDataWithUTF8Offsets;
    // the rows stay where they are, and so do their numbers.
    Bytes stream;
    Offsets starts;
    if (!KRCellStreamToAdopt(bytes, offsets, true, stream, starts)) return;
    adoptCells(stream, starts, nullptr, n, numbers, plain);
    const char* b = stream->constCharPointer();
    const int32_t* o = starts->constIntPointer();
    recogniseCellsNotPlain(n, [&](int64_t i) { return std::string_view(b + o[i], size_t(o[i + 1] - o[i] - 1)); });
    needToRecomputeExpressions_ = true;
    cellsReplaced();
}

// These cells have no text that could be a formula, so nothing has to be recognised and no
// expressions need recomputing. Arrays shorter than the rows are refused with a message, and the
// column stays as it was.
void KRDataColumnSpecified::replaceDataWithFixedDecimals(const Numbers& numbers, const Bytes& included,
                                                         const Bytes& decimals) {
    const int64_t n = krcol::lengthOf(decimals);
    if (!numbers || !included || krcol::lengthOf(numbers) < n || krcol::lengthOf(included) < n) {
        VQMessageCenter::seriousErrorMessage("Not the right type");
        return;
    }
    adoptCells(nullptr, nullptr, decimals, n, numbers, included);
    needToRecomputeExpressions_ = false;
    cellsReplaced();
}

void KRDataColumnSpecified::replaceDataWithJoinedTextsAndNumbers(const std::shared_ptr<const KRJoinedTexts>& texts,
                                                                  const Numbers& numbers, const Bytes& plain) {
    const int64_t n = texts ? texts->rows() : -1;
    if (n < 0 || krcol::lengthOf(numbers) < n || krcol::lengthOf(plain) < n) {
        // Without texts the column is emptied. If only the numbers or flags are too short, the
        // texts are joined into a stream and read in full.
        if (!texts) return replaceData(nullptr);
        const auto [bytes, offsets] = texts->join();
        replaceDataWithUTF8Offsets(bytes, offsets);
        return;
    }
    adoptCells(nullptr, nullptr, nullptr, n, numbers, plain);
    // This has to follow adoptCells, which clears the joined texts along with the other forms.
    joinedTexts_ = texts;
    // The cells that are not plain numbers are recognised as in the stream form.
    recogniseCellsNotPlain(n, [&](int64_t i) { return texts->textAt(i); });
    needToRecomputeExpressions_ = true;
    cellsReplaced();
}

// The filled fields decide the form: decimals first, then numbers, then the bare stream. The flags
// mean "included" with decimals but "already a plain number" with numbers. The column is marked as
// data first, so that the mark is in place while the cells are read.
void KRDataColumnSpecified::takeImportedCells(const KRImportedCells& cells) {
    cellsAreData_ = true;
    if (cells.decimals)
        replaceDataWithFixedDecimals(cells.numbers, cells.flags, cells.decimals);
    else if (cells.numbers)
        replaceDataWithUTF8OffsetsAndNumbers(cells.bytes, cells.offsets, cells.numbers, cells.flags, cells.offsetsChecked);
    else
        replaceDataWithUTF8Offsets(cells.bytes, cells.offsets);
}

// Installs the new cells in whichever form is given and clears the rest. The numbers are declared
// up to date at once, although cells that are not plain still lack theirs, so callers with texts
// must run recogniseCellsNotPlain next. The arrays may be longer than the row count.
void KRDataColumnSpecified::adoptCells(const Bytes& bytes, const Offsets& offsets, const Bytes& decimals,
                                       int64_t rows, const Numbers& numbers, const Bytes& mask) {
    stringVersionList_.reset();
    utf8ByteStream_ = bytes;
    offsetIntoUTF8ByteStream_ = offsets;
    fixedDecimals_ = decimals;
    joinedTexts_.reset();
    numberOfRows_ = rows;
    for (int64_t r = 0; r < int64_t(cachedExpressions_.size()); ++r) dropFormulaAt(r);
    cachedExpressions_.clear();
    numberVersion_ = numbers;
    whichEntriesToInclude_ = mask;
    numberVersionUpToDate_ = true;
}

void KRDataColumnSpecified::cellsReplaced() {
    dropScaled();
    updateSerialNumberDataUnchanged();
    // The appended serial is taken before the final update, whereas fillEmpty takes it afterwards.
    // The order decides whether the two serials agree in the end, so it must be kept.
    setAppendedSerialToCurrentSerial();
    updateSerialNumber();
}

// Empties the column and sets up room for cells that arrive one by one. For a count of 100 there
// are 102 slots, all NaN and excluded, so setStringFromStructure need not enlarge the arrays until
// the list passes 102 rows.
void KRDataColumnSpecified::prepareForInput(int64_t count) {
    fixedDecimals_.reset();
    joinedTexts_.reset();
    stringVersionList_ = Strings();
    stringVersionList_->reserve(size_t(std::max<int64_t>(0, count)));
    utf8ByteStream_.reset();
    offsetIntoUTF8ByteStream_.reset();
    // The controllers are disconnected before the map is cleared, as the map is what is used here
    // to find them.
    for (auto& [n, c] : parameterNameToController_)
        if (c) disconnectAsSupplier(c);
    parameterNameToController_.clear();
    numberOfRows_ = 0;
    numberVersion_ = krcol::makeNumbersFilled(count + 2, kNaN);
    whichEntriesToInclude_ = krcol::makeMask(count + 2, 0);
    numberVersionUpToDate_ = true;
    scaledNumberVersion_.reset();
    cachedExpressions_.clear();
    howManyCachedExpressions_ = 0;
    parametersUsed_.clear();
    updateSerialNumber();
}

// ---- undoable edits ------------------------------------------------------------------------------

void KRDataColumnSpecified::refreshAfterTextChange() {
    // Empty cells at the end go first, so the recomputation covers the final rows. The
    // announcement comes last, when clients can read the new numbers.
    trimEmptyTail();
    updateSerialNumber();
    recomputeFromList();
    announceEditedCells();
}

// Serves as its own inverse: the texts it replaces are recorded under the same operation name, so
// undoing runs this method again and thereby records the redo.
void KRDataColumnSpecified::replaceRowEntries(const platform::PropertyList& entries) {
    removeEverythingExceptStringList();
    KRIndexSet rows;
    Strings old;
    KRReplaceRowEntries(*stringVersionList_, entries, rows, old);
    updateAndUndoEntriesIndices(old, rows);
}

void KRDataColumnSpecified::updateAndUndoEntriesIndices(const Strings& oldTexts, const KRIndexSet& rows) {
    recordUndoFor(*this, "replaceRowEntries:", KRRowEntriesRecord(oldTexts, rows));
    // The list may have changed its length in the edit, so the row count is taken from it again
    // before anything is recomputed.
    if (stringVersionList_) numberOfRows_ = int64_t(stringVersionList_->size());
    refreshAfterTextChange();
}

void KRDataColumnSpecified::fillEmpty(int64_t length, const std::string& text) {
    // The numbers must be current before cells are filled, because the filled cells are written
    // directly into the arrays and the column is not recomputed afterwards.
    bringNumbersUpToDate();
    removeEverythingExceptStringList();
    Strings& list = *stringVersionList_;
    // Only the text "NaN" gives the value NaN; every other text gets 0, as the text itself is not
    // evaluated.
    const double value = text == "NaN" ? kNaN : 0;
    KRIndexSet noted;
    const int64_t n = int64_t(list.size());
    if (krcol::lengthOf(numberVersion_) < length) ensureArrays(length, length - krcol::lengthOf(numberVersion_) + 10);
    // Filling the cells "5" and "" to a length of 4 with "0" changes row 1 and appends rows 2 and
    // 3, so rows 1, 2 and 3 are noted. Rows at or past the length are left alone.
    for (int64_t r = 0; r < std::min(n, length); ++r) {
        if (!list[size_t(r)].empty()) continue;
        list[size_t(r)] = text;
        numberVersion_->mutableDoublePointer()[r] = value;
        whichEntriesToInclude_->mutableCharPointer()[r] = 1;
        noted.push_back(r);
    }
    for (int64_t r = n; r < length; ++r) {
        list.push_back(text);
        numberVersion_->mutableDoublePointer()[r] = value;
        whichEntriesToInclude_->mutableCharPointer()[r] = 1;
        noted.push_back(r);
    }
    numberOfRows_ = int64_t(list.size());
    if (noted.empty()) return;
    dropScaled();
    // Undoing needs only the indices. The length and the text travel along so that
    // changeIndexValuesBack can redo the filling from the same record.
    recordUndoFor(*this, "changeRowsBackToEmpty:",
                  platform::PropertyList::dictionary({{"Indices", KRIndexSetToPropertyList(noted)},
                                            {"Up to", platform::PropertyList::integer(length)},
                                            {"Change to", platform::PropertyList::string(text)}}));
    updateSerialNumber();
    setAppendedSerialToCurrentSerial();
    if (KRDocumentLink* doc = document()) doc->dataColumnChanged(this);
    if (hasClients()) thisControllerChanged();
}

// Undoes fillEmpty: the noted cells are emptied, and trimming the tail removes those that were
// appended. The record is passed on unchanged for the redo. An index outside the list is skipped.
void KRDataColumnSpecified::changeRowsBackToEmpty(const platform::PropertyList& record) {
    bringNumbersUpToDate();
    removeEverythingExceptStringList();
    KRIndexSet rows = KRIndexSetFromPropertyList(record.get("Indices") ? *record.get("Indices") : platform::PropertyList());
    Strings& list = *stringVersionList_;
    for (int64_t r : rows) {
        if (r < 0 || r >= int64_t(list.size())) continue;
        list[size_t(r)].clear();
        numberVersion_->mutableDoublePointer()[r] = kNaN;
        whichEntriesToInclude_->mutableCharPointer()[r] = 0;
    }
    trimEmptyTail();
    dropScaled();
    recordUndoFor(*this, "changeIndexValuesBack:", record);
    updateSerialNumber();
    setAppendedSerialToCurrentSerial();
    announceEditedCells();
}

void KRDataColumnSpecified::changeIndexValuesBack(const platform::PropertyList& record) {
    bringNumbersUpToDate();
    removeEverythingExceptStringList();
    KRIndexSet rows = KRIndexSetFromPropertyList(record.get("Indices") ? *record.get("Indices") : platform::PropertyList());
    const int64_t upTo = record.get("Up to") ? record.get("Up to")->asInteger() : 0;
    const std::string text = record.get("Change to") ? record.get("Change to")->asString() : std::string("0");
    const double value = text == "NaN" ? kNaN : 0;
    if (krcol::lengthOf(numberVersion_) < upTo) ensureArrays(upTo, 10);
    Strings& list = *stringVersionList_;
    bool past = false;
    for (int64_t r : rows) {
        if (r < 0) continue;
        if (r >= int64_t(list.size())) {
            past = true;
            continue;
        }
        list[size_t(r)] = text;
        numberVersion_->mutableDoublePointer()[r] = value;
        whichEntriesToInclude_->mutableCharPointer()[r] = 1;
    }
    // The undo may have trimmed rows off the end, so their indices now lie past the list.
    // Everything from the end up to the recorded length was empty and had been filled, so it is
    // all appended again: a list cut back to "5" with a length of 4 regains rows 1 to 3.
    if (past)
        for (int64_t r = int64_t(list.size()); r < upTo; ++r) {
            list.push_back(text);
            numberVersion_->mutableDoublePointer()[r] = value;
            whichEntriesToInclude_->mutableCharPointer()[r] = 1;
        }
    numberOfRows_ = int64_t(list.size());
    dropScaled();
    recordUndoFor(*this, "changeRowsBackToEmpty:", record);
    updateSerialNumber();
    setAppendedSerialToCurrentSerial();
    announceEditedCells();
}

// The callback edits a text in place and returns whether it did, so the text is copied beforehand.
// Old texts and row indices are added in pairs and must stay in step. If no cell changes, no undo
// step is recorded.
void KRDataColumnSpecified::cleanAll(const std::function<bool(std::string&)>& change) {
    removeEverythingExceptStringList();
    Strings old;
    KRIndexSet rows;
    Strings& list = *stringVersionList_;
    for (size_t r = 0; r < list.size(); ++r) {
        std::string before = list[r];
        if (change(list[r])) {
            old.push_back(before);
            rows.push_back(int64_t(r));
        }
    }
    updateSerialNumber();
    if (!rows.empty()) updateAndUndoEntriesIndices(old, rows);
}

void KRDataColumnSpecified::removeQuote() {
    cleanAll([](std::string& s) {
        if (s.find('"') == std::string::npos) return false;
        eraseAll(s, '"');
        return true;
    });
}

// Removes commas wherever they stand, with no check of the grouping: "1,23" becomes "123".
void KRDataColumnSpecified::removeComma() {
    cleanAll([](std::string& s) {
        if (s.find(',') == std::string::npos) return false;
        eraseAll(s, ',');
        return true;
    });
}

void KRDataColumnSpecified::removePeriodChangeCommaToPeriod() {
    cleanAll([](std::string& s) {
        if (s.find_first_of(",.") == std::string::npos) return false;
        // The points must go before the commas are turned into points, or the new decimal point
        // would be erased as well: "1.234,5" becomes "1234.5". Each point is taken as a group
        // mark, so "1.5" becomes "15".
        eraseAll(s, '.');
        std::replace(s.begin(), s.end(), ',', '.');
        return true;
    });
}

// Leaves existing points in place, so it suits texts without group marks, such as "1,5".
void KRDataColumnSpecified::changeCommaToPeriod() {
    cleanAll([](std::string& s) {
        if (s.find(',') == std::string::npos) return false;
        std::replace(s.begin(), s.end(), ',', '.');
        return true;
    });
}

namespace {
// Maps the names stored in undo records to methods. The names must match those passed to
// recordUndoFor above, or a recorded step would not find its method here.
const KROperationTable<KRDataColumnSpecified>& specifiedOperations() {
    static const KROperationTable<KRDataColumnSpecified> table{
        {"replaceRowEntries:", [](KRDataColumnSpecified& c, const platform::PropertyList& a) { c.replaceRowEntries(a); }},
        {"changeRowsBackToEmpty:", [](KRDataColumnSpecified& c, const platform::PropertyList& a) { c.changeRowsBackToEmpty(a); }},
        {"changeIndexValuesBack:", [](KRDataColumnSpecified& c, const platform::PropertyList& a) { c.changeIndexValuesBack(a); }},
    };
    return table;
}
}  // namespace

// Looks in the same table and then in the same base class as performOperation, so that the two
// agree on which operations the column knows.
bool KRDataColumnSpecified::answersOperation(const std::string& operation) const {
    return specifiedOperations().contains(operation) || AmbrelColumn::answersOperation(operation);
}

bool KRDataColumnSpecified::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    return specifiedOperations().perform(*this, operation, argument) || AmbrelColumn::performOperation(operation, argument);
}
