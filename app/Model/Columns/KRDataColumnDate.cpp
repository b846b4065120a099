/*
 * Holds a date column's texts in up to three forms (a string list, a UTF-8 stream with offsets, or
 * other columns' streams not yet joined) and parses them into a value array and a mask. Code that
 * replaces the texts drops the other forms and clears numbersUpToDate_; the next reader of the
 * numbers, the mask or the serial number runs updateCache, which parses again. A list and a stream
 * may exist side by side, and then they must hold the same rows. Asking utf8OffsetVersionExists
 * joins held texts as a side effect, so the order of tests matters in several methods.
 */
#include "app/Model/Columns/KRDataColumnDate.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnTextRows.h"
#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRJoinedTexts.h"
#include "app/Settings/InputControllers/KRDateInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/KRDateConverters.h"
#include "platform/OperationQueue/OperationQueue.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQUTF8StringList.h"

namespace {
const double kNaN = std::nan("");
// Handed out by reference so that the test setter can assign through it. There is no lock, so it
// has to be set while no parse is running.
int64_t& processorOverride() {
    static int64_t count = 0;
    return count;
}
}  // namespace

// A new column starts in the list form with zero rows, so it has a valid text form before any data
// arrives.
KRDataColumnDate::KRDataColumnDate(KRDocumentLink* document) : AmbrelColumn(document) { stringVersionList_ = Strings(); }

std::shared_ptr<KRDataColumnDate> KRDataColumnDate::createEmptyFor(KRDocumentLink* document) {
    return create<KRDataColumnDate>(document);
}

// The texts go straight into the list; the settings follow, and the numbers are left stale so that
// the first reader parses with these settings.
std::shared_ptr<KRDataColumnDate> KRDataColumnDate::createFromListForDocument(const Strings& texts,
                                                                              KRDocumentLink* document,
                                                                              const platform::PropertyList* settings) {
    auto c = create<KRDataColumnDate>(document);
    c->stringVersionList_ = texts;
    if (settings) c->setFromPropertyListInternal(*settings);
    c->numbersUpToDate_ = false;
    return c;
}

// When the stream is not adopted, replaceDataWithUTF8Offsets returns without a change and the
// column stays an empty one with its settings applied.
std::shared_ptr<KRDataColumnDate> KRDataColumnDate::createWithUTF8OffsetsForDocument(const Bytes& bytes,
                                                                                     const Offsets& offsets,
                                                                                     KRDocumentLink* document,
                                                                                     const platform::PropertyList* settings) {
    if (!bytes) {
        VQMessageCenter::seriousErrorMessage("should not be nil");
        return nullptr;
    }
    auto c = create<KRDataColumnDate>(document);
    c->replaceDataWithUTF8Offsets(bytes, offsets);
    if (settings) c->setFromPropertyListInternal(*settings);
    c->numbersUpToDate_ = false;
    return c;
}

// The empty list from the constructor is dropped first, because makeSureStringListExists and
// textsless readers would otherwise take it for the column's texts. The settings and the stale
// flag come before takeNumbersAndMask, which sets the flag to true; in the reverse order the given
// times would be parsed again.
std::shared_ptr<KRDataColumnDate> KRDataColumnDate::createWithJoinedTextsForDocument(
    const std::shared_ptr<const KRJoinedTexts>& texts, const Numbers& numbers, const Bytes& mask,
    KRDocumentLink* document, const platform::PropertyList* settings) {
    if (!texts) {
        VQMessageCenter::seriousErrorMessage("should not be nil");
        return nullptr;
    }
    auto c = create<KRDataColumnDate>(document);
    c->stringVersionList_.reset();
    c->joinedTexts_ = texts;
    c->updateSerialNumber();
    if (settings) c->setFromPropertyListInternal(*settings);
    c->numbersUpToDate_ = false;
    // Without the times the texts are parsed, which needs them joined.
    if (!numbers || !mask || !c->takeNumbersAndMask(numbers, mask)) c->joinHeldTexts();
    return c;
}

// Passes the two stream fields along to receive the joined form. utf8OffsetVersionExists calls
// this whenever joined texts are held, so merely asking for the stream form does the joining.
void KRDataColumnDate::joinHeldTexts() { KRJoinedTexts::joinInto(joinedTexts_, utf8ByteStream_, offsetIntoUTF8ByteStream_); }

// Makes the controls with their default values. finishConnections fetches them by the same names,
// so a setting added or renamed here must be changed there too.
void KRDataColumnDate::createForCommandLine() {
    AmbrelColumn::createForCommandLine();
    // Spelling out the first pair fixes the element type of the list; the other braces are
    // converted to it.
    for (auto [name, tag] : {std::pair{"Date Type", 1}, {"Full Format Date", 1}, {"Full Format Time", 1},
                             {"Full Format ICU Time Zone", 1}, {"Fixed Year Date", 1}, {"Fixed Year Time", 1},
                             {"No Date Time", 1}, {"Time Since Unit", 1}, {"Display Format", 1}, {"Localization", 1}})
        menus_[name] = std::make_shared<KRMenuInputController>(tag);
    for (auto [name, value] : {std::pair{"Full Format ICU", ""}, {"Fixed Year", "2008"}, {"Fixed Year ICU String", ""},
                               {"Fixed Year for ICU", "1970"}, {"ICU Output", "H:mm:ss"}})
        texts_[name] = std::make_shared<KRTextInputController>(value);
    icuTimeZoneValue_ = std::make_shared<KRNumberInputController>("GMT");
    noDateDate_ = std::make_shared<KRDateInputController>(0);
    timeSinceDate_ = std::make_shared<KRDateInputController>(0);
}

// Lookups with [] would insert a null control for a name that was not made before, so every menu
// and text named below must already be in its map.
void KRDataColumnDate::finishConnections() {
    for (const auto& [name, input] : menus_) input->setSharedMenuDescription(menuDescriptionFor(name));
    connectWithName(menus_["Date Type"], "Date Type");
    connectWithName(menus_["Full Format Date"], "Full Format Date");
    connectWithName(menus_["Full Format Time"], "Full Format Time");
    connectWithName(texts_["Full Format ICU"], "Full Format ICU");
    connectWithName(menus_["Full Format ICU Time Zone"], "Full Format ICU Time Zone");
    icuTimeZoneValue_->setParameters(timeConstants());
    connectWithName(icuTimeZoneValue_, "Full Format ICU Time Zone Value");
    connectWithName(menus_["Fixed Year Date"], "Fixed Year Date");
    connectWithName(menus_["Fixed Year Time"], "Fixed Year Time");
    connectWithName(texts_["Fixed Year"], "Fixed Year");
    connectWithName(texts_["Fixed Year ICU String"], "Fixed Year ICU String");
    connectWithName(texts_["Fixed Year for ICU"], "Fixed Year for ICU");
    connectWithName(menus_["No Date Time"], "No Date Time");
    connectWithName(noDateDate_, "No Date Day");
    connectWithName(menus_["Time Since Unit"], "Time Since Unit");
    connectWithName(timeSinceDate_, "Time Since Day");
    connectWithName(menus_["Display Format"], "Display Format");
    connectWithName(texts_["ICU Output"], "ICU Output");
    connectWithName(menus_["Localization"], "Localization");
    // A converter or display formatter cached earlier may come from other control values, so both
    // are marked stale once the controls are connected.
    converterUpToDate_ = false;
    displayFormatterUpToDate_ = false;
    AmbrelColumn::finishConnections();
}

// Uses find instead of [], so an unknown name gives null and leaves the map as it was.
KRMenuInputController* KRDataColumnDate::menu(const std::string& name) const {
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second.get();
}

KRTextInputController* KRDataColumnDate::text(const std::string& name) const {
    auto it = texts_.find(name);
    return it == texts_.end() ? nullptr : it->second.get();
}

std::string KRDataColumnDate::toolTipForColumn() {
    return VQNumberFormatter::convertToLocalizedCount(howManyEntries()) + " entries";
}

std::string KRDataColumnDate::description() {
    std::string n = displayName();
    return "Date column with " + VQNumberFormatter::convertToLocalizedCount(howManyEntries()) + " entries" +
           (n.empty() ? "" : ". Name = \"" + n + "\"");
}

// Adds up the forms held at this moment; a column with both list and stream counts its texts
// twice. Offsets take 4 bytes each and numbers 8, so 1,000 parsed numbers add 8,000 bytes.
int64_t KRDataColumnDate::memoryUsed() {
    int64_t bytes = 0;
    if (stringVersionList_)
        for (const auto& s : *stringVersionList_) bytes += int64_t(s.capacity() + sizeof(std::string));
    return bytes + krcol::lengthOf(utf8ByteStream_) + 4 * krcol::lengthOf(offsetIntoUTF8ByteStream_) +
           8 * krcol::lengthOf(computedNumberVersion_) + krcol::lengthOf(computedWhichEntriesToInclude_) +
           (joinedTexts_ ? joinedTexts_->memoryHeld() : 0);
}

// ---- storage forms -----------------------------------------------------------------------

void KRDataColumnDate::makeSureStringListExists() {
    // An existing list wins over the stream. After this call the optional is always filled, if
    // need be with an empty list, which is why callers dereference it without a test.
    if (stringVersionList_) return;
    if (utf8OffsetVersionExists()) {
        stringVersionList_ = computeStringsFromUTF8Starts(utf8ByteStream_.get(), offsetIntoUTF8ByteStream_.get());
    } else {
        emptyReport();
        stringVersionList_ = Strings();
    }
}

void KRDataColumnDate::makeSureUTF8Exists() {
    // The test also joins held texts, so the list is needed only when there is no stream at all.
    // The list is kept, leaving both forms in place.
    if (utf8OffsetVersionExists()) return;
    makeSureStringListExists();
    utf8ByteStream_ = VQUTF8StringList::utf8BytesFromStringList(*stringVersionList_);
    offsetIntoUTF8ByteStream_ = VQUTF8StringList::computeOffsetsFromUTF8Stream(utf8ByteStream_);
}

// The stream is built before the list goes; the other way round the texts would be lost.
void KRDataColumnDate::removeEverythingExceptUTF8() {
    makeSureUTF8Exists();
    stringVersionList_.reset();
}

// Makes the list first for the same reason, since the stream may be the sole copy of the texts.
void KRDataColumnDate::removeEverythingExceptStringList() {
    makeSureStringListExists();
    utf8ByteStream_.reset();
    offsetIntoUTF8ByteStream_.reset();
}

// Unlike removeEverythingExceptStringList, this does not create a list when there is no stream to
// remove.
void KRDataColumnDate::removeUTF8Version() {
    if (!utf8OffsetVersionExists()) return;
    makeSureStringListExists();
    utf8ByteStream_.reset();
    offsetIntoUTF8ByteStream_.reset();
}

AmbrelColumn::Bytes KRDataColumnDate::utf8Bytes() {
    makeSureUTF8Exists();
    return utf8ByteStream_ ? utf8ByteStream_ : krcol::makeBytes(0);
}

// Joins held texts but does not convert a list, so for a column in the list form utf8Bytes or
// makeSureUTF8Exists has to run first.
AmbrelColumn::Offsets KRDataColumnDate::utf8Offsets() {
    joinHeldTexts();
    if (!offsetIntoUTF8ByteStream_) {
        emptyReport();
        return krcol::makeOffsets(0);
    }
    return offsetIntoUTF8ByteStream_;
}

AmbrelColumn::Strings KRDataColumnDate::stringList() {
    makeSureStringListExists();
    return *stringVersionList_;
}

// Null texts empty the column. The old value and mask arrays stay allocated, but the cleared flag
// keeps readers from using them before the next parse.
void KRDataColumnDate::replaceData(const Strings* texts) {
    joinedTexts_.reset();
    utf8ByteStream_.reset();
    offsetIntoUTF8ByteStream_.reset();
    stringVersionList_ = texts ? *texts : Strings();
    updateSerialNumber();
    numbersUpToDate_ = false;
}

void KRDataColumnDate::replaceDataWithUTF8Offsets(const Bytes& given, const Offsets& givenOffsets) {
    // The results arrive in locals, so a refused stream leaves the column's present texts and
    // numbers untouched.
    Bytes stream;
    Offsets use;
    if (!KRCellStreamToAdopt(given, givenOffsets, false, stream, use)) return;
    stringVersionList_.reset();
    joinedTexts_.reset();
    utf8ByteStream_ = stream;
    offsetIntoUTF8ByteStream_ = use;
    updateSerialNumber();
    numbersUpToDate_ = false;
}

void KRDataColumnDate::prepareForInput(int64_t count) {
    // Cleared before the stream test below, which would otherwise join texts that are about to be
    // thrown away.
    joinedTexts_.reset();
    if (utf8OffsetVersionExists()) emptyReport();
    utf8ByteStream_.reset();
    offsetIntoUTF8ByteStream_.reset();
    stringVersionList_ = Strings();
    // A negative count is taken as zero, since converted to size_t it would ask for an enormous
    // reservation.
    stringVersionList_->reserve(size_t(std::max<int64_t>(0, count)));
    numbersUpToDate_ = false;
    computedWhichEntriesToInclude_.reset();
}

// Takes copies, so that later writes to the mask, as in trimStringList, stay out of the caller's
// array. Both arrays must be equally long and cover every row; longer ones are accepted. Otherwise
// the column is left to parse its texts.
void KRDataColumnDate::setNumbersMask(const Numbers& numbers, const Bytes& mask) {
    makeSureStringListExists();
    if (numbers && mask && numbers->length() == mask->length() &&
        numbers->length() >= int64_t(stringVersionList_->size())) {
        computedNumberVersion_ = numbers->mutableCopy();
        computedWhichEntriesToInclude_ = mask->mutableCopy();
        numbersUpToDate_ = true;
        return;
    }
    VQMessageCenter::addMessage("Invalid file format when creating date column");
    numbersUpToDate_ = false;
}

bool KRDataColumnDate::takeNumbersAndMask(const Numbers& numbers, const Bytes& mask) {
    // joinedTexts_ is tested first so that the second test, which would join the texts, is
    // skipped; taking times over leaves held texts unjoined.
    if (!joinedTexts_ && !utf8OffsetVersionExists()) return false;
    const int64_t n = howManyEntries();
    if (krcol::lengthOf(numbers) < n || krcol::lengthOf(mask) < n) return false;
    // The arrays are shared with the caller, not copied as in setNumbersMask.
    computedNumberVersion_ = numbers;
    computedWhichEntriesToInclude_ = mask;
    numbersUpToDate_ = true;
    updateSerialNumber();
    setAppendedSerialToCurrentSerial();
    return true;
}

// ---- values ------------------------------------------------------------------------------------

int64_t KRDataColumnDate::howManyEntries() {
    // Held texts know their own row count, so counting does not join them. A stream has one offset
    // more than it has rows: 3 rows have 4 offsets.
    if (joinedTexts_) return joinedTexts_->rows();
    if (utf8OffsetVersionExists()) return offsetIntoUTF8ByteStream_->length() - 1;
    return stringVersionList_ ? int64_t(stringVersionList_->size()) : 0;
}

// Rows out of range give an empty text. The list is read before the stream, while howManyEntries
// counts by the stream, so the two must agree in length when both exist.
std::string KRDataColumnDate::textAt(int64_t row) {
    if (row < 0 || row >= howManyEntries()) return {};
    if (joinedTexts_) return std::string(joinedTexts_->textAt(row));
    if (stringVersionList_) return (*stringVersionList_)[size_t(row)];
    const int32_t* o = offsetIntoUTF8ByteStream_->constIntPointer();
    // Each cell in the stream ends with a NUL, hence the -1. For "a" and "bc" the offsets are 0,
    // 2, 5, and row 1 has 5 - 2 - 1 = 2 bytes.
    return std::string(utf8ByteStream_->constCharPointer() + o[row], size_t(o[row + 1] - o[row] - 1));
}

// The array may be longer than the column, as updateCache leaves spare cells after a short list.
// Callers must therefore take the row count from howManyEntries, and only a shorter array is
// reported.
AmbrelColumn::Numbers KRDataColumnDate::numberVersion() {
    updateCache();
    if (!computedNumberVersion_) {
        VQMessageCenter::seriousErrorMessage("Internal error: Date column, numberVersion==nil.  Please report");
        return krcol::makeNumbers(0);
    }
    if (computedNumberVersion_->length() < howManyEntries()) VQMessageCenter::seriousErrorMessage("Invalid length");
    return computedNumberVersion_;
}

// Parallel to numberVersion, with the same allowance for spare cells: 1 marks a row whose text
// gave a finite time, 0 one to leave out.
AmbrelColumn::Bytes KRDataColumnDate::whichAreIncluded() {
    updateCache();
    if (!computedWhichEntriesToInclude_) {
        VQMessageCenter::seriousErrorMessage("Internal error: Date column, whichEntriesToInclude==nil.  Please report");
        return krcol::makeBytes(0);
    }
    if (computedWhichEntriesToInclude_->length() < howManyEntries()) VQMessageCenter::seriousErrorMessage("Invalid length");
    return computedWhichEntriesToInclude_;
}

// Parses first because updateCache itself changes the serial number; a reader given the old one
// would see a change as soon as it fetched the numbers.
int64_t KRDataColumnDate::serialNumber() {
    if (!numbersUpToDate_) updateCache();
    return AmbrelColumn::serialNumber();
}

std::optional<double> KRDataColumnDate::valueAtRow(int64_t row) {
    if (row < 0 || row >= howManyEntries()) return std::nullopt;
    if (numbersUpToDate_) {
        if (computedWhichEntriesToInclude_->valueAtIndex(uint64_t(row)) == 0) return std::nullopt;
        return computedNumberVersion_->valueAtIndex(uint64_t(row));
    }
    // While the numbers are stale, only this row's text is read; asking for one cell does not
    // parse the whole column.
    double v = timeInSecondsFromString(textAt(row));
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::string KRDataColumnDate::editStringVersionForRow(int64_t row) { return textAt(row); }

// A negative row answers a message and a row past the end answers none. With a display format, a
// cell that does not read as a date, or that the formatter cannot write, falls back to the text as
// typed.
std::optional<std::string> KRDataColumnDate::stringVersionForRow(int64_t row) {
    if (row < 0) return std::string("out of bounds");
    if (row >= howManyEntries()) return std::nullopt;
    if (auto f = displayFormatter()) {
        auto v = valueAtRow(row);
        if (v) return f->stringFromDate(*v).value_or(textAt(row));
    }
    return textAt(row);
}

bool KRDataColumnDate::stringVersionIsEmptyForRow(int64_t row) { return textAt(row).empty(); }

// With a display format the shown texts differ from the stored ones, so the stored list cannot
// serve as the strings of the rows.
bool KRDataColumnDate::canComputeStrings() { return !displayFormatter().has_value(); }

// To be called only when canComputeStrings answers true; otherwise an error is reported. A column
// held solely as a stream gets none, as no list is built here.
std::optional<AmbrelColumn::Strings> KRDataColumnDate::stringVersionForRows() {
    if (displayFormatter()) {
        VQMessageCenter::seriousErrorMessage("Should not be called");
        return std::nullopt;
    }
    if (utf8OffsetVersionExists()) emptyReport();
    if (!stringVersionList_) return std::nullopt;
    return *stringVersionList_;
}

// Answers none where stringVersionForRows would report an error, so it can be called without
// asking canComputeStrings.
std::optional<AmbrelColumn::Strings> KRDataColumnDate::stringVersionForRowsIfCheap() {
    if (displayFormatter() || !stringVersionList_) return std::nullopt;
    return *stringVersionList_;
}

// Empty cells and rows out of range count as valid, so redColorForRowIndex marks only a non-empty
// text that does not read as a date.
bool KRDataColumnDate::validEntryAtIndex(int64_t row) {
    if (row < 0 || row >= howManyEntries() || textAt(row).empty()) return true;
    auto v = valueAtRow(row);
    return v && std::isfinite(*v);
}

std::optional<std::string> KRDataColumnDate::toolTipForRow(int64_t row) {
    auto v = valueAtRow(row);
    if (!v) return std::nullopt;
    // Made once and shared by all date columns. The tip has its own pattern, so it shows the time
    // of day even where the display format hides it.
    static const platform::PlatformDateFormatter tip = KRMakeDateFormatter("M/d/yyyy - H:mm:ss", 1);
    return tip.stringFromDate(*v);
}

// ---- parsing ------------------------------------------------------------------------------------

void KRDataColumnDate::setProcessorCountForTesting(int64_t count) { processorOverride() = count; }

// The + 1 makes the blocks together longer than the rows, so no remainder is lost. For 8 rows and
// 4 processors g is 3, giving rows 0-2, 3-5 and 6-7; the fourth block would start at 9 with length
// 8 - 9 = -1 and becomes empty.
std::vector<KRParseDateBlock> KRDataColumnDate::parallelBlocks(int64_t rows, int64_t processors) {
    // A count of zero or less would divide by zero or yield no blocks, so at least one is used.
    processors = std::max<int64_t>(1, processors);
    const int64_t g = rows / processors + 1;
    std::vector<KRParseDateBlock> blocks;
    for (int64_t k = 0; k < processors; ++k) {
        const int64_t start = k * g;
        // Past the rows a block is empty, never of negative length.
        const int64_t length = std::max<int64_t>(0, std::min(rows, (k + 1) * g) - start);
        blocks.push_back({start, length});
    }
    return blocks;
}

namespace {
// Relies on each cell's closing NUL to end the text. A failed row still gets its value stored,
// with 0 in the mask, so the mask decides which values count.
void parseRows(const KRDateStringToNumber& converter, const char* bytes, const int32_t* offsets, int64_t from,
               int64_t count, double* values, char* mask) {
    for (int64_t i = from; i < from + count; ++i) {
        double v = converter.convertFromPointer(bytes + offsets[i]);
        values[i] = v;
        mask[i] = std::isfinite(v) ? 1 : 0;
    }
}

// Rows of a string list, read as their UTF-8 form would give them (NUL
// characters dropped), each straight from its string.
void parseListRows(const KRDateStringToNumber& converter, const AmbrelColumn::Strings& texts, int64_t from,
                   int64_t count, double* values, char* mask) {
    std::string withoutNUL;
    for (int64_t i = from; i < from + count; ++i) {
        const std::string& t = texts[size_t(i)];
        const char* p = t.c_str();
        // The converter stops at the first NUL, so a text with one inside would be cut short. Such
        // a text is copied without them; the others are read in place with no copy.
        if (std::memchr(p, 0, t.size())) {
            withoutNUL.clear();
            for (char c : t)
                if (c != 0) withoutNUL += c;
            p = withoutNUL.c_str();
        }
        double v = converter.convertFromPointer(p);
        values[i] = v;
        mask[i] = std::isfinite(v) ? 1 : 0;
    }
}

using ParseBlock = std::function<void(const KRDateStringToNumber&, int64_t, int64_t)>;

// Rows in blocks, one per processor, each block with a converter of its own.
void parseInBlocks(const KRDateStringToNumber::Ptr& conv, int64_t n, int64_t processors, const ParseBlock& parse) {
    const auto start = std::chrono::steady_clock::now();
    {
        platform::OperationQueue queue(processors);
        for (const KRParseDateBlock& block : KRDataColumnDate::parallelBlocks(n, processors)) {
            if (block.length == 0) continue;
            // Copied here on the calling thread, before the operation starts, so that workers need
            // not share a converter that cannot be used from several threads.
            KRDateStringToNumber::Ptr own = conv->copyIfFallback();
            // parse is captured by reference, which holds because the wait below ends before this
            // function returns. The blocks do not overlap, so the workers write to the arrays
            // without a lock.
            queue.addOperation([own, block, &parse] { parse(*own, block.location, block.length); });
        }
        queue.waitUntilAllOperationsAreFinished();
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds > 3) {
        VQMessageCenter::addMessage("Time to convert dates = " + KRFormatG(seconds));
        if (auto* slow = dynamic_cast<const KRDateStringToNumberFallback*>(conv.get()))
            VQMessageCenter::seriousErrorMessage("Conversion took " + KRFormatG(seconds) + " seconds.  # of rows = " +
                                                 std::to_string(n) + ", Format = " + slow->formatString());
    }
}
}  // namespace

// Picks one of three ways to parse by form and size. A list of over 10,000 rows is parsed in
// blocks from its strings; a list of 2,001 to 10,000 is first turned into a stream and then read
// on this thread; a shorter list is read string by string. An existing stream is always used, in
// blocks above 10,000 rows.
void KRDataColumnDate::updateCache() {
    if (numbersUpToDate_) return;
    KRDateStringToNumber::Ptr conv = converter();
    // With no converter to be had from the settings, a substitute is used so that the loops below
    // need no null test.
    if (!conv) conv = std::make_shared<KRDateStringToNumberNaN>();
    const int64_t processors = processorOverride() ? processorOverride() : platform::OperationQueue::processorCount();
    // The stream test comes first and joins held texts, so after this line the column is in the
    // list or the stream form.
    const bool largeList = !utf8OffsetVersionExists() && stringVersionList_ &&
                           int64_t(stringVersionList_->size()) > kParallelThreshold;
    if (!largeList && !utf8OffsetVersionExists() && stringVersionList_ &&
        int64_t(stringVersionList_->size()) > kListToStreamThreshold)
        makeSureUTF8Exists();
    if (largeList) {
        // Read where the texts are: packing them into one UTF-8 stream first
        // would cost more (its memory, touched for the first time) than the
        // reading itself. The UTF-8 form is made when something asks for it.
        const int64_t n = int64_t(stringVersionList_->size());
        computedNumberVersion_ = krcol::makeNumbers(n);
        computedWhichEntriesToInclude_ = krcol::makeBytes(n);
        double* v = computedNumberVersion_->mutableDoublePointer();
        char* m = computedWhichEntriesToInclude_->mutableCharPointer();
        const Strings& texts = *stringVersionList_;
        parseInBlocks(conv, n, processors, [&texts, v, m](const KRDateStringToNumber& own, int64_t from, int64_t count) {
            parseListRows(own, texts, from, count, v, m);
        });
    } else if (utf8OffsetVersionExists()) {
        const int64_t n = offsetIntoUTF8ByteStream_->length() - 1;
        computedNumberVersion_ = krcol::makeNumbers(n);
        computedWhichEntriesToInclude_ = krcol::makeBytes(n);
        double* v = computedNumberVersion_->mutableDoublePointer();
        char* m = computedWhichEntriesToInclude_->mutableCharPointer();
        const char* b = utf8ByteStream_->constCharPointer();
        const int32_t* o = offsetIntoUTF8ByteStream_->constIntPointer();
        if (n <= kParallelThreshold) {
            parseRows(*conv, b, o, 0, n, v, m);
        } else {
            parseInBlocks(conv, n, processors, [b, o, v, m](const KRDateStringToNumber& own, int64_t from, int64_t count) {
                parseRows(own, b, o, from, count, v, m);
            });
        }
    } else {
        makeSureStringListExists();
        const int64_t n = int64_t(stringVersionList_->size());
        // Ten spare cells follow the rows, filled with NaN and masked out, so reading past the
        // last row finds nothing included.
        computedNumberVersion_ = krcol::makeNumbersFilled(n + 10, kNaN);
        computedWhichEntriesToInclude_ = krcol::makeMask(n + 10, 0);
        double* v = computedNumberVersion_->mutableDoublePointer();
        char* m = computedWhichEntriesToInclude_->mutableCharPointer();
        for (int64_t i = 0; i < n; ++i) {
            double x = conv->convertFromString((*stringVersionList_)[size_t(i)]);
            v[i] = x;
            m[i] = std::isfinite(x) ? 1 : 0;
        }
        // Only this branch trims, so empty cells at the end stay in a stream or a large list. It
        // runs after the mask is filled because it clears the mask of the rows it removes.
        trimStringList();
    }
    // Set last, once both arrays are complete. The serial number changes with every parse, and the
    // appended serial is brought level with it.
    numbersUpToDate_ = true;
    updateSerialNumber();
    setAppendedSerialToCurrentSerial();
}

// Removes empty texts from the end only: "1/2/2008", "", "" becomes one row, while an empty cell
// between two dates stays and keeps the later rows in place.
void KRDataColumnDate::trimStringList() {
    if (!stringVersionList_) return;
    while (!stringVersionList_->empty() && stringVersionList_->back().empty()) {
        emptyReport();
        int64_t row = int64_t(stringVersionList_->size()) - 1;
        if (computedWhichEntriesToInclude_ && row < computedWhichEntriesToInclude_->length())
            computedWhichEntriesToInclude_->mutableCharPointer()[row] = 0;
        stringVersionList_->pop_back();
    }
    // A stream that still counts the removed rows would make howManyEntries disagree with the
    // list, so it is dropped and rebuilt from the list when needed.
    if (utf8OffsetVersionExists() && offsetIntoUTF8ByteStream_->length() - 1 != int64_t(stringVersionList_->size())) {
        utf8ByteStream_.reset();
        offsetIntoUTF8ByteStream_.reset();
    }
}
