/*
 * Turns fetched texts into the stored content of number, date and text columns, and moves that
 * content to and from content files. Numbers and dates share one path: replaceUTF8Data asks the
 * kind's convert for values and flags, returns false when the values are unchanged, and otherwise
 * overwrites the stored column and returns true. Text columns do the same with one UTF-8 buffer
 * and its offsets. Saving hands link_ a callback that writes the rows, while loading reads the
 * settings first and then the rows. Dates also keep a formatter derived from the selected tag,
 * with a fixed pattern to fall back on.
 */
#include "app/Model/Columns/Database/KRDataColumnDatabaseNumber.h"

#include <algorithm>
#include <cmath>

#include <mutex>
#include <set>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/KRDateConverters.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Utilities/VQUTF8StringList.h"

using platform::PropertyList;

std::shared_ptr<KRDataColumnDatabaseNumber> KRDataColumnDatabaseNumber::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnDatabaseNumber>(document);
}

std::shared_ptr<KRDataColumnDatabaseDate> KRDataColumnDatabaseDate::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnDatabaseDate>(document);
}

void KRDataColumnDatabaseDate::createForCommandLine() {
    KRDataColumnDatabaseValues::createForCommandLine();
    setTypeToDate(true);
    dateFormatSelector()->setTagNoNotification(22);
}

std::optional<std::string> KRDataColumnDatabaseDate::patternForTag(int32_t tag, const std::string& icuOutput) {
    // 22 to 29 are the display menu's first eight patterns.
    if (tag == 40) return icuOutput;
    // Subtracting 20 turns tag 22 into 2 and tag 29 into 9, the numbers KRDisplayDatePattern is
    // called with, so the range test and the offset have to change together.
    if (tag >= 22 && tag <= 29) return KRDisplayDatePattern(tag - 20);
    return std::nullopt;
}

// Times are shown in UTC, whatever the settings of the stored binary column say.
void KRDataColumnDatabaseDate::recomputeDisplayFormatter() {
    // Cleared first, so that an absent control or a tag without a pattern leaves no formatter from
    // an earlier setting; dateFormatter then uses its fallback.
    formatter_.reset();
    if (!dateFormatSelector() || !icuOutputFormat()) return;
    if (auto pattern = patternForTag(dateFormatSelector()->whichTagSelected(), icuOutputFormat()->stringValue()))
        formatter_ = KRMakeDateFormatter(*pattern, 0);
}

std::optional<platform::PlatformDateFormatter> KRDataColumnDatabaseDate::dateFormatter() {
    if (formatter_) return formatter_;
    // The fallback is made anew on each call and not kept in formatter_, which stays empty until a
    // tag gives a pattern.
    return KRMakeDateFormatter("yyyy/M/d", 0);
}

std::optional<std::string> KRDataColumnDatabaseDate::stringVersionForRow(int64_t row) {
    if (!valueAtRow(row)) return std::nullopt;
    const double time = doubleValueAtRow(row);
    if (!std::isfinite(time)) return std::string("Invalid date");
    // A time that the formatter cannot write becomes an empty text, not a missing one.
    return dateFormatter()->stringFromDate(time).value_or(std::string());
}

std::optional<AmbrelColumn::Strings> KRDataColumnDatabaseDate::stringVersionForRows() {
    Strings out;
    const int64_t rows = howManyEntries();
    out.reserve(size_t(rows));
    // Rows without a time become empty texts instead of being left out, so an index in the list is
    // still the row number.
    for (int64_t row = 0; row < rows; ++row) out.push_back(stringVersionForRow(row).value_or(std::string()));
    return out;
}

void KRDataColumnDatabaseDate::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The stored column's handling rebuilds the formatter, renews the serial
    // number without a data change and tells the document.
    KRDataColumnDatabaseValues::entryChangedAlreadySentFor(supplier, visited);
    if (KRDocumentLink* doc = document())
        if (KRDataTableLink* t = doc->table(); t && isVisible()) t->redrawDataColumn(this);
}

bool KRDataColumnDatabaseDate::replaceData(const std::vector<std::string>& texts) {
    const std::string& type = link_.columnType();
    if (type != "TIMESTAMP" && type != "DATETIME") {
        // The set is shared by all date columns while the program runs. insert().second is true
        // only for the first column that brings a type name, and the lock is released before the
        // message is sent.
        static std::mutex lock;
        static std::set<std::string> reported;
        bool first = false;
        {
            std::lock_guard<std::mutex> guard(lock);
            first = reported.insert(type).second;
        }
        if (first) VQMessageCenter::addMessageLongVersion("New date format", "Need to test this format - " + type);
    }
    // The report does not stop the change: texts of an unfamiliar type are converted like the
    // others.
    return replaceUTF8Data(texts);
}

double KRDataColumnDatabaseDate::addPanelInputs(platform::View& inputs, double top) {
    auto popUp = std::make_shared<platform::PopUpButton>();
    popUp->setFrame({8, top, 160, 20});
    dateFormatSelector()->copyMenuItemsInto(*popUp->menu());
    inputs.addSubview(popUp);
    dateFormatSelector()->connectPopUpMenu(popUp);
    auto icu = std::make_shared<platform::TextField>();
    icu->setFrame({8, top + 24, 160, 20});
    inputs.addSubview(icu);
    icuOutputFormat()->connectField(icu);
    // Two inputs of 24 each: with the panel's top of 28 the pop-up stands at 28, the field at 52,
    // and the height returned is 76.
    return top + 48;
}

void KRDataColumnDatabaseNumber::addRowIndicesWithDataFrom(const KRIndexSet& rows, const KRRecreateDataColumn& data) {
    KRDataColumnDatabaseValues::addRowIndicesWithDataFrom(rows, data);
    // The snapshot's rows stay in place until establishDependencyConnections finds this flag,
    // clears it and asks for the content once.
    needToRefetch_ = true;
}

KRDatabaseCells KRDataColumnDatabaseNumber::convert(const std::vector<std::string>& texts) const {
    return KRDatabaseCellConversion::numbers(texts);
}

KRDatabaseCells KRDataColumnDatabaseDate::convert(const std::vector<std::string>& texts) const {
    return KRDatabaseCellConversion::dates(texts);
}

bool KRDataColumnDatabaseValues::replaceUTF8Data(const std::vector<std::string>& texts) {
    KRDatabaseCells cells = convert(texts);
    // Both arrays get exactly one element per row, so the comparison below can index by row and
    // the stored values and flags have equal length.
    cells.values.resize(static_cast<size_t>(cells.rows));
    cells.flags.resize(static_cast<size_t>(cells.rows));
    if (numberVersion() && howManyEntries() == cells.rows) {
        bool same = true;
        for (int64_t r = 0; same && r < cells.rows; ++r) {
            const double now = doubleValueAtRow(r);
            const double next = cells.values[static_cast<size_t>(r)];
            // NaN is not equal to itself, so a pair of NaNs has to be accepted explicitly.
            // Otherwise a column holding 1, NaN would count as changed each time the same texts
            // arrive.
            same = (std::isnan(now) && std::isnan(next)) || now == next;
        }
        if (same) return false;
    }
    // Reached only for changed content; an unchanged list has already returned and keeps its
    // cached file.
    forgetCachedFile();
    overwriteDataMask(krcol::numbersFrom(cells.values),
                      krcol::bytesFrom(cells.flags.data(), static_cast<int64_t>(cells.flags.size())));
    return true;
}

PropertyList KRDataColumnDatabaseValues::propertyListDescription(const KRSaveInfo* info) {
    // The base class gets nullptr in place of info, because the rows are left to saveContent,
    // which does receive it.
    PropertyList p = KRDataColumnBinary::propertyListDescription(nullptr);
    link_.addTo(p);
    link_.saveContent(*this, info, p, [this](VQDataStorage& file) {
        // Having no rows counts as success, although nothing is written.
        if (!numberVersion() || howManyEntries() == 0) return true;
        // Two entries are written, for numbers "Seq_Numbers" with the kind of list and "Numbers"
        // with the values. The array is cut or filled to the row count first, and a failed first
        // write skips the second.
        return file.writeString("List of Numbers", std::string("Seq_") + contentEntry()) &&
               file.writeDoubleArray(*krcol::resized(numberVersion(), howManyEntries(), 0.0), contentEntry());
    });
    return p;
}

void KRDataColumnDatabaseValues::setFromPropertyListPackage(const PropertyList& list, const std::string& package) {
    setFromPropertyList(list);
    link_.openContent(*this, list, package, [this](VQDataStorage& file) {
        auto values = file.readDoubleArray(contentEntry());
        if (!values) return;
        std::vector<char> flags;
        // The file holds no flags, so they are derived from the values: 3, NaN, 5 gives 1, 0, 1.
        for (int64_t i = 0; i < values->length(); ++i)
            flags.push_back(std::isfinite(values->valueAtIndex(uint64_t(i))) ? 1 : 0);
        overwriteDataMask(values, krcol::bytesFrom(flags.data(), static_cast<int64_t>(flags.size())));
    });
}

PropertyList KRDataColumnDatabaseValues::versionForCopy() {
    PropertyList copy = KRDataColumnBinary::versionForCopy();
    KRDatabaseColumnLink::makeOrdinary(copy, "Binary");
    return copy;
}

PropertyList KRDataColumnDatabaseValues::versionForCopyForRows(const KRIndexSet& rows) {
    PropertyList copy = KRDataColumnBinary::versionForCopyForRows(rows);
    KRDatabaseColumnLink::makeOrdinary(copy, "Binary");
    return copy;
}

std::shared_ptr<KRDataColumnDatabaseText> KRDataColumnDatabaseText::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnDatabaseText>(document);
}

bool KRDataColumnDatabaseText::replaceUTF8Data(const std::vector<std::string>& texts) {
    auto bytes = VQUTF8StringList::utf8BytesFromStringList(texts);
    // The lengths must be compared before the bytes, since std::equal reads as many bytes from the
    // old buffer as the new one has. Row offsets are computed from the bytes alone, so equal bytes
    // also mean equal rows.
    if (utf8OffsetVersionExists() && bytes && utf8Bytes() && utf8Bytes()->length() == bytes->length() &&
        std::equal(bytes->constCharPointer(), bytes->constCharPointer() + bytes->length(),
                   utf8Bytes()->constCharPointer()))
        return false;
    forgetCachedFile();
    replaceDataWithUTF8Offsets(bytes, VQUTF8StringList::computeOffsetsFromUTF8Stream(bytes), true);
    return true;
}

PropertyList KRDataColumnDatabaseText::propertyListDescription(const KRSaveInfo* info) {
    PropertyList p = KRDataColumnString::propertyListDescription(nullptr);
    link_.addTo(p);
    link_.saveContent(*this, info, p, [this](VQDataStorage& file) {
        // The texts may not be held as UTF-8 yet, so that form is made before utf8Bytes is tested
        // and written.
        if (!utf8OffsetVersionExists()) makeSureUTF8Exists();
        if (!utf8Bytes() || howManyEntries() == 0) return true;
        return file.writeString("List of Strings", "Seq_UTF8") && file.writeCharacterArray(*utf8Bytes(), "UTF8");
    });
    return p;
}

void KRDataColumnDatabaseText::setFromPropertyListPackage(const PropertyList& list, const std::string& package) {
    setFromPropertyList(list);
    link_.openContent(*this, list, package, [this](VQDataStorage& file) {
        auto bytes = file.readCharacterArray("UTF8");
        // Only the bytes are in the file; the offsets are computed again here. Without the entry
        // the column keeps the content it had.
        if (bytes) replaceDataWithUTF8Offsets(bytes, VQUTF8StringList::computeOffsetsFromUTF8Stream(bytes), true);
    });
}

PropertyList KRDataColumnDatabaseText::versionForCopy() {
    PropertyList copy = KRDataColumnString::versionForCopy();
    KRDatabaseColumnLink::makeOrdinary(copy, "String");
    return copy;
}
