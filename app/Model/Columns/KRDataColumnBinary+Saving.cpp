// Saving a binary column: in the document's column data file its values and
// mask are entries named by their MD5 checksums, so equal arrays of several
// columns are written once; in a package, one ".qxbin" file per column,
// linked again while the column is unchanged.
#include <cstring>
#include <filesystem>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "platform/Digest/Digest.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DataStorage/VQBinaryFormat.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

namespace fs = std::filesystem;

namespace {

// Whether the entry `name` of the file holds exactly these bytes as elements
// of this kind.
bool entryHolds(VQDataStorage& file, const std::string& name, bool doubles, const void* bytes, int64_t count) {
    // For a binary data file the stored element type is compared first, so an entry written as
    // mask bytes is not taken for numbers. Other kinds of storage rely on the typed read below
    // alone.
    if (auto* binary = dynamic_cast<VQDataFileBinary*>(&file)) {
        auto entry = binary->binaryEntryForKey(name);
        int32_t want = doubles ? VQBinaryFormat::Double : VQBinaryFormat::Char;
        if (!entry || entry->Type() != want) return false;
    }
    if (doubles) {
        // The length is compared before the bytes, so memcmp does not run past the stored array,
        // and a count of 0 matches without touching either pointer. Comparing bytes instead of
        // doubles lets a NaN match itself and keeps 0.0 and -0.0 apart.
        auto stored = file.readDoubleArray(name);
        return stored && stored->length() == count &&
               (count == 0 || std::memcmp(stored->constDoublePointer(), bytes, size_t(count) * sizeof(double)) == 0);
    }
    auto stored = file.readCharacterArray(name);
    return stored && stored->length() == count &&
           (count == 0 || std::memcmp(stored->constCharPointer(), bytes, size_t(count)) == 0);
}

// The checksum names an entry; an entry of that name is reused only when it
// holds the same kind of elements and the same bytes. Otherwise the array is
// written under a name derived from the checksum.
std::optional<std::string> writeByChecksum(VQDataStorage& file, const VQArrayContainer& array, bool doubles) {
    const int64_t count = array.length();
    const void* bytes = array.rawBytes();
    const size_t size = size_t(count) * (doubles ? sizeof(double) : 1);
    // An array without a buffer is hashed as zero bytes, so the digest gets a valid pointer in
    // that case too.
    std::string base = platform::Digest::md5Hex(bytes ? bytes : "", bytes ? size : 0);
    std::string name = base;
    // The loop ends at the first entry that matches or the first free name. The single number 0.0
    // and a mask of eight zero flags are the same eight bytes and so share a checksum: if the
    // numbers came first under the plain checksum, the mask goes to checksum_Mask, and if that is
    // taken by something else, to checksum_Mask_2.
    for (int attempt = 1; file.contains(name); ++attempt) {
        if (entryHolds(file, name, doubles, bytes, count)) return name;
        name = base + (doubles ? "_Numbers" : "_Mask") + (attempt > 1 ? "_" + std::to_string(attempt) : "");
    }
    if (!file.writeArray(array, name)) return std::nullopt;
    return name;
}

}  // namespace

// Each key is set only once its array is in the file, so a name in the content refers to an
// existing entry. If the mask can't be written the result is false although "Data" has already
// been set.
bool KRDataColumnBinary::addIntoBinaryContent(KRSaveInfo& info, platform::PropertyList& content) {
    if (!info.dataFile) {
        emptyReport();
        return false;
    }
    // Spare room is cut off before hashing. With 600 rows in arrays of 1000 slots, 600 elements
    // are written, and a column with the same rows but different spare room arrives at the same
    // entries.
    Numbers v = numberVersion_->length() > howManyEntries_ ? numberVersion_->cropLengthTo(uint64_t(howManyEntries_))
                                                           : numberVersion_;
    Bytes m = whichEntriesToInclude_->length() > howManyEntries_ ? whichEntriesToInclude_->cropLengthTo(howManyEntries_)
                                                                 : whichEntriesToInclude_;
    auto data = writeByChecksum(*info.dataFile, *v, true);
    if (!data) return false;
    content.set("Data", platform::PropertyList::string(*data));
    auto maskName = writeByChecksum(*info.dataFile, *m, false);
    if (!maskName) return false;
    content.set("Mask", platform::PropertyList::string(*maskName));
    return true;
}

void KRDataColumnBinary::setFromPropertyList(const platform::PropertyList& list) {
    // The display formatter is derived from the type, date format, pattern and language controls,
    // so it is rebuilt after the base class has taken the list.
    AmbrelColumn::setFromPropertyList(list);
    recomputeDisplayFormatter();
}

void KRDataColumnBinary::setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage& file) {
    AmbrelColumn::setFromPropertyListDataFile(list, file);
    recomputeDisplayFormatter();
    const platform::PropertyList* data = list.get("Data");
    const platform::PropertyList* maskName = list.get("Mask");
    Numbers v = data && data->isString() ? file.readDoubleArray(data->asString()) : nullptr;
    // Without readable numbers the column keeps the arrays and row count it had.
    if (!v) return;
    Bytes m = maskName && maskName->isString() ? file.readCharacterArray(maskName->asString()) : nullptr;
    // A missing mask is handled like one of the wrong length: 100 values with 90 flags come back
    // as 100 valid rows, since dropping the values would lose more than the mask does.
    if (!m || m->length() != v->length()) {
        VQMessageCenter::seriousErrorMessage("Length mismatch for mask");
        m = krcol::makeMask(v->length(), 1);
    }
    // values() and mask() hand out writable pointers, so both members have to be mutable arrays. A
    // copy is made only when the array read from the file is not.
    numberVersion_ = v->isMutable() ? v : v->mutableCopy();
    whichEntriesToInclude_ = m->isMutable() ? m : m->mutableCopy();
    howManyEntries_ = numberVersion_->length();
    // The new serial number has to exist before the appended serial is set to it. This call also
    // drops the row texts cached from the earlier values.
    updateSerialNumber();
    setAppendedSerialToCurrentSerial();
}

// A cached container means the column's file already exists and is only counted as shared;
// otherwise the file is written first. Both paths then meet at the step that puts it into the
// package. On failure the returned list is empty and info.savingError holds the reason.
platform::PropertyList KRDataColumnBinary::saveData(KRSaveInfo& info) {
    if (cachedFileContainer()) {
        info.sharedColumnFiles += int64_t(cachedFileContainer()->fileSize());
    } else {
        std::string path = VQContainerFileName::checkOutTemporaryNameWithExtension("qxbin");
        auto file = VQDataFileBinary::initNewFileWithName(path);
        if (!file) {
            VQMessageCenter::seriousErrorMessage("Could not create the file " + path);
            info.savingError = "Could not create the file " + path;
            return platform::PropertyList();
        }
        // Both arrays are brought to exactly the row count, because createFromFileData rejects a
        // file whose numbers and mask differ in length.
        Numbers v = numberVersion_->length() != howManyEntries_ ? krcol::resized(numberVersion_, howManyEntries_, 0.0)
                                                                : numberVersion_;
        Bytes m = krcol::resized(whichEntriesToInclude_, howManyEntries_, 0);
        // The chain stops at the first failed write, and the file is closed in either case.
        // Closing comes before the container is made, so the size counted below is that of the
        // finished file.
        bool ok = file->writeString("List of Numbers", "Seq_Numbers") && file->writeDoubleArray(*v, "Numbers") &&
                  file->writeString("List of Numbers", "Seq_Mask") && file->writeCharacterArray(*m, "Mask");
        file->closeFile();
        if (!ok) {
            info.savingError = "Failed to write to disk";
            return platform::PropertyList();
        }
        auto container = VQContainerFileName::createWithTemporaryFile(path);
        setCachedFileCachedName(container, newUUID());
        if (container) info.createdColumnFiles += int64_t(container->fileSize());
    }
    // The UUID kept with the cached file is used again, so an unchanged column keeps its file name
    // from one save to the next. A new one serves only when none is held.
    std::string uuid = cacheFileUUID().value_or(newUUID());
    if (!saveCachedFileToDiskInfo(uuid + ".qxbin", info)) {
        info.savingError = "Couldn't save the file " + uuid + ".qxbin";
        return platform::PropertyList();
    }
    // The name is stored without its extension; createFromFileData adds ".qxbin" again when it
    // looks for the file.
    return platform::PropertyList::dictionary({{"File", platform::PropertyList::string(uuid)}});
}

// A package keeps a binary column only in its own file: without the entry
// the column would come back empty.
KRPackageData KRDataColumnBinary::propertyToSaveWithInfo(KRSaveInfo& info) { return {saveData(info), nullptr}; }

// There are two kinds of failure. Without a text under "File" the result is null, while a file
// that is absent or unreadable gives an empty column, so the column itself is still there. Callers
// have to handle null.
std::shared_ptr<KRDataColumnBinary> KRDataColumnBinary::createFromFileData(const std::string& package,
                                                                          const platform::PropertyList& data,
                                                                          KRDocumentLink* document) {
    const platform::PropertyList* file = data.get("File");
    if (!file || !file->isString()) {
        VQMessageCenter::addMessage(std::nullopt);
        return nullptr;
    }
    // Only the last component of the stored name is used, inside the package's folders.
    std::string given = fs::path(file->asString()).filename().string();
    // A stored "A1" becomes "A1.qxbin", while a name that already has an extension, such as
    // "A1.dat", is kept as it is.
    std::string name = fs::path(given).has_extension() ? given : given + ".qxbin";
    std::optional<std::string> at = packageColumnFile(package, name, {"Columns", "Binary", "Ascii"});
    // The second search runs only when an extension was added above; otherwise it would look for
    // the same name again.
    if (!at && name != given) at = packageColumnFile(package, given, {"Binary", "Ascii"});
    if (!at) {
        VQMessageCenter::seriousErrorMessage("File didn't exist - " + (fs::path(package) / "Ascii" / given).string());
        return createEmptyFor(document);
    }
    const fs::path found = *at;
    auto opened = VQDataFile::openFileName(found.string());
    Numbers v = opened ? opened->readDoubleArray("Numbers") : nullptr;
    Bytes m = opened ? opened->readCharacterArray("Mask") : nullptr;
    if (!v || !m || v->length() != m->length()) {
        VQMessageCenter::seriousErrorMessage("Invalid file " + found.string());
        return createEmptyFor(document);
    }
    auto column = createWithNumbersMaskLength(v, m, v->length(), document);
    // The constructor ends with trimTrailingInvalid, so the row count is set again from the stored
    // length. Masked rows at the end of the file thus still count as rows.
    column->howManyEntries_ = v->length();
    column->comingFromCachedFileName(found.string());
    return column;
}

platform::PropertyList KRDataColumnBinary::versionForCopy() {
    platform::PropertyList p = AmbrelColumn::versionForCopy();
    // The arrays go out without spare room, under the two keys that setFromCopyInfo reads.
    p.set("Numbers", krcol::resized(numberVersion_, howManyEntries_, 0.0)->convertToRawFormat());
    p.set("Mask", krcol::resized(whichEntriesToInclude_, howManyEntries_, 0)->convertToRawFormat());
    return p;
}

platform::PropertyList KRDataColumnBinary::versionForCopyForRows(const KRIndexSet& rows) {
    platform::PropertyList p = AmbrelColumn::versionForCopy();
    std::vector<double> v;
    std::vector<char> m;
    for (int64_t r : rows) {
        // Rows outside the column are skipped and the rest close up: rows 2, 5 and 40 of a ten-row
        // column give two entries. Value and flag are added together, so the two arrays stay
        // equally long.
        if (r < 0 || r >= howManyEntries_) continue;
        v.push_back(numberVersion_->valueAtIndex(uint64_t(r)));
        m.push_back(whichEntriesToInclude_->valueAtIndex(uint64_t(r)));
    }
    p.set("Numbers", krcol::numbersFrom(v)->convertToRawFormat());
    p.set("Mask", krcol::bytesFrom(m.data(), int64_t(m.size()))->convertToRawFormat());
    return p;
}

void KRDataColumnBinary::setFromCopyInfo(const platform::PropertyList& copy) {
    AmbrelColumn::setFromCopyInfo(copy);
    const platform::PropertyList* n = copy.get("Numbers");
    const platform::PropertyList* m = copy.get("Mask");
    Numbers v = n ? VQDoubleArrayContainer::convertFromRawFormat(*n) : nullptr;
    Bytes mk = m ? VQCharacterArrayContainer::convertFromRawFormat(*m) : nullptr;
    recomputeDisplayFormatter();
    // A key that is absent arrives here as null. The formatter has been rebuilt from the copied
    // settings by then, before the values go in.
    overwriteDataMask(v, mk);
}

KRRecreateDataColumn::Ptr KRDataColumnBinary::toRecreateColumnForDrag(bool) {
    auto s = KRRecreateDataColumn::createWithNameTypeSettingsStringsNumbersMaskKnownSize(
        name().value_or(""), type(), propertyListDescription(nullptr), std::nullopt, numberVersion_->mutableCopy(),
        whichEntriesToInclude_->mutableCopy(), std::nullopt);
    // The arrays are copied whole, spare room included, so the row count has to be passed
    // separately. Being copies, they are not affected by later edits of this column.
    s->setHowMany(howManyEntries_);
    s->setWidth(width());
    return s;
}

std::shared_ptr<AmbrelColumn> KRDataColumnBinary::convertToSpecifiedColumn() {
    // Fifteen digits are used instead of the column's display digits, so the text column does not
    // inherit a rounding to, say, 2 digits. Dates are written as their plain numbers, and masked
    // rows become empty texts so that row positions stay the same.
    auto f = VQNumberFormatter::createWithSignificantDigits(15);
    f->setUseUnicodeMinus(false);
    Strings texts;
    texts.reserve(size_t(howManyEntries_));
    for (int64_t i = 0; i < howManyEntries_; ++i)
        texts.push_back(whichEntriesToInclude_->valueAtIndex(uint64_t(i)) ? f->convertNumber(numberVersion_->valueAtIndex(uint64_t(i)))
                                                                          : std::string());
    auto column = KRDataColumnSpecified::createFromListForDocument(texts, document());
    column->setName(displayName());
    return column;
}
