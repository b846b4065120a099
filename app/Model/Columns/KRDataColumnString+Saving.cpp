// A text column is saved in the form it holds: compact (unique texts as a
// UTF-8 list and per-row indexes in the narrowest width) or as its UTF-8
// stream. Reading checks every index against the unique texts, so a damaged
// file gives empty cells, never a read outside the data.
#include <cstdio>
#include <filesystem>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnStreamFile.h"
#include "app/Model/Columns/KRColumnTextRows.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/Files/AtomicFile.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"
#include "shared/Support/Misc/Container/VQUShortArrayContainer.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQUTF8StringList.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

namespace fs = std::filesystem;

namespace {

// The index array in the narrowest width for the number of unique texts.
std::shared_ptr<VQArrayContainer> narrow(const std::vector<int32_t>& ix, size_t uniqueCount) {
    const int64_t n = int64_t(ix.size());
    // The value 255 is kept for empty cells, and 254 texts use the numbers 0 to 253. As 255 lies
    // outside any such list, checkedIndexes turns it back into -1 on reading. From 255 texts on,
    // two bytes are used.
    if (uniqueCount <= 254) {
        auto a = VQUCharArrayContainer::createArrayOfLength(n);
        uint8_t* p = a->mutablePointer();
        for (int64_t i = 0; i < n; ++i) p[i] = ix[size_t(i)] < 0 ? 255 : uint8_t(ix[size_t(i)]);
        return a;
    }
    // The same scheme with 65535 as the mark for an empty cell.
    if (uniqueCount <= 65534) {
        auto a = VQUShortArrayContainer::createArrayOfLength(n);
        uint16_t* p = a->mutablePointer();
        for (int64_t i = 0; i < n; ++i) p[i] = ix[size_t(i)] < 0 ? 65535 : uint16_t(ix[size_t(i)]);
        return a;
    }
    // Full integers can hold -1 as it is, so no mark is needed.
    return krcol::offsetsFrom(ix);
}

// Indexes read back: every value outside the unique texts is an empty cell.
AmbrelColumn::Offsets checkedIndexes(const std::vector<int32_t>& raw, size_t uniqueCount) {
    std::vector<int32_t> ix(raw);
    // With three unique texts, the raw values 0, 2, 3, 255 become 0, 2, -1, -1. This also handles
    // the marks for empty cells written by narrow.
    for (auto& v : ix)
        if (v < 0 || size_t(v) >= uniqueCount) v = -1;
    return krcol::offsetsFrom(ix);
}

// Gives exactly count indexes: spare entries of a longer array are cut off, and rows that a
// shorter or absent array does not cover are empty.
std::vector<int32_t> indexesOf(const AmbrelColumn::Offsets& refs, int64_t count) {
    std::vector<int32_t> out(size_t(std::max<int64_t>(0, count)), -1);
    const int64_t have = refs ? std::min(count, refs->length()) : 0;
    for (int64_t i = 0; i < have; ++i) out[size_t(i)] = refs->valueAtIndex(uint64_t(i));
    return out;
}

}  // namespace

platform::PropertyList KRDataColumnString::propertyListDescription(const KRSaveInfo* info) {
    platform::PropertyList p = AmbrelColumn::propertyListDescription(info);
    // An empty map leaves no entry behind in the saved settings.
    if (!tableContent_.empty()) p.set("Map", mapPlist());
    return p;
}

// Restores the settings and the map but not the cells, so the loading methods set the texts
// separately.
void KRDataColumnString::setFromPropertyList(const platform::PropertyList& list) {
    AmbrelColumn::setFromPropertyList(list);
    readMapFrom(list);
}

// Writes the arrays into the shared data file and leaves their names in content, where
// setFromPropertyListDataFile looks them up. Returns false as soon as one array cannot be written.
bool KRDataColumnString::addIntoBinaryContent(KRSaveInfo& info, platform::PropertyList& content) {
    if (!info.dataFile) return false;
    // The running number keeps the array names of different columns apart, for example TextList_7
    // and TextReference_7. It is advanced before any writing, so a failed column uses up its
    // number too.
    const int64_t n = info.nextNumber;
    info.nextNumber = n + 1;
    if (!tableContent_.empty()) content.set("Map", mapPlist());
    // The compact form is saved as such only when each unique text has a count; otherwise the
    // column is written as a stream.
    if (numberOfStringInList_ && listOfStringsCount_.size() == listOfStrings_.size()) {
        std::string listName = "TextList_" + std::to_string(n), refName = "TextReference_" + std::to_string(n);
        auto ix = narrow(indexesOf(numberOfStringInList_, howManyStringsInList_), listOfStrings_.size());
        if (!info.dataFile->writeArray(*ix, refName)) return false;
        content.set("labels utf8", platform::PropertyList::string(listName));
        content.set("offsets", platform::PropertyList::string(refName));
        // The bytes are kept for the next save, so code that changes the unique texts must reset
        // them, as compressList does.
        if (!listOfStringsAsUTF8_) listOfStringsAsUTF8_ = VQUTF8StringList::utf8BytesFromStringList(listOfStrings_);
        if (!listOfStringsAsUTF8_) {
            VQMessageCenter::seriousErrorMessage("No utf8 buffer");
            return false;
        }
        return info.dataFile->writeCharacterArray(*listOfStringsAsUTF8_, listName);
    }
    makeSureUTF8Exists();
    if (!utf8ByteStream_) {
        VQMessageCenter::seriousErrorMessage("No utf8 buffer");
        return false;
    }
    std::string name = "Text_" + std::to_string(n);
    content.set("utf8", platform::PropertyList::string(name));
    return info.dataFile->writeCharacterArray(*utf8ByteStream_, name);
}

// Rebuilds the column from the names stored by addIntoBinaryContent. Text that cannot be read
// gives an empty column, while the settings and the map are still applied.
void KRDataColumnString::setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage& file) {
    AmbrelColumn::setFromPropertyList(list);
    // Clears the old forms first, since a leftover index array or stream would otherwise compete
    // with the text about to be read.
    dropAllForms();
    const platform::PropertyList* utf8 = list.get("utf8");
    const platform::PropertyList* labels = list.get("labels utf8");
    if (utf8 && utf8->isString()) {
        Bytes bytes = file.readCharacterArray(utf8->asString());
        if (bytes)
            replaceDataWithUTF8Offsets(bytes, nullptr);
        else
            stringVersionList_ = Strings();
    } else if (labels && labels->isString()) {
        const platform::PropertyList* refs = list.get("offsets");
        auto ix = refs && refs->isString() ? file.readIntArray(refs->asString()) : nullptr;
        Bytes text = file.readCharacterArray(labels->asString());
        // Indexes and texts are useful only together, so if one is missing the other is not used.
        if (ix && text) {
            Strings unique = computeStringsFromUTF8(text.get());
            std::vector<int32_t> raw(size_t(ix->length()));
            for (int64_t i = 0; i < ix->length(); ++i) raw[size_t(i)] = ix->valueAtIndex(uint64_t(i));
            // The indexes come from the file, so each is checked against the number of texts
            // actually read before it can select one.
            replaceStringsFromUniqueIndex(unique, checkedIndexes(raw, unique.size()));
        } else {
            VQMessageCenter::seriousErrorMessage("Invalid file format for text column");
            stringVersionList_ = Strings();
        }
    } else {
        stringVersionList_ = Strings();
    }
    readMapFrom(list);
    updateSerialNumber();
}

// Chooses where the texts go: small content is returned inside the property list, larger content
// is put in a file of its own, and the list then names that file. When the file cannot be
// produced, the content itself is returned instead.
KRPackageData KRDataColumnString::propertyToSaveWithInfo(KRSaveInfo& info) {
    auto listCopy = [this] { return KRPackageData{storableTexts(stringList()), nullptr}; };
    if (numberOfStringInList_ && listOfStringsCount_.size() == listOfStrings_.size()) {
        std::vector<int32_t> raw = indexesOf(numberOfStringInList_, howManyStringsInList_);
        auto inline_ = [&] {
            return KRPackageData{platform::PropertyList::dictionary({{"List", storableTexts(listOfStrings_)},
                                                           {"References", narrow(raw, listOfStrings_.size())->convertToRawFormat()}}),
                                 nullptr};
        };
        // A compact column is stored as .qxbin, so a cached file with another extension belongs to
        // a different form and must not be saved for this one. The cache is looked at again right
        // after.
        if (cachedFileContainer() && fs::path(cachedFileContainer()->fileName()).extension() != ".qxbin") {
            VQMessageCenter::seriousErrorMessage("Didn't clear cache");
            asciiDataChanged();
        }
        // A file from an earlier save or load still matches the texts, so its size is counted and
        // nothing is written anew.
        if (cachedFileContainer()) {
            info.sharedColumnFiles += int64_t(cachedFileContainer()->fileSize());
        } else {
            // Both limits must hold for inline storage: 500 texts in 5000 rows go to a file
            // because of the rows alone.
            if (listOfStrings_.size() <= 999 && raw.size() <= 1999) return inline_();
            std::string path = VQContainerFileName::checkOutTemporaryNameWithExtension("qxbin");
            auto file = VQDataFileBinary::initNewFileWithName(path);
            // The chain stops at the first write that fails, and the file is closed before the
            // result is examined.
            bool ok = file && file->writeString("List of Numbers", "Seq_Offsets") &&
                      file->writeArray(*narrow(raw, listOfStrings_.size()), "Offsets") &&
                      file->writeString("List of Strings", "Seq_Strings") &&
                      file->writeCharacterArray(*VQUTF8StringList::utf8BytesFromStringList(listOfStrings_), "Strings");
            if (file) file->closeFile();
            if (!ok) {
                // The error is noted for the caller, yet the texts are still returned inline.
                info.savingError = "Failed to write to disk";
                return inline_();
            }
            auto container = VQContainerFileName::createWithTemporaryFile(path);
            setCachedFileCachedName(container, newUUID());
            if (container) info.createdColumnFiles += int64_t(container->fileSize());
        }
        // The list stores the identifier without an extension; createFromFileDataPropertyList
        // appends .qxbin again when it opens the file.
        std::string uuid = cacheFileUUID().value_or(newUUID());
        if (saveCachedFileToDiskInfo(uuid + ".qxbin", info))
            return {platform::PropertyList::dictionary({{"Data file", platform::PropertyList::string(uuid)}}), nullptr};
        VQMessageCenter::seriousErrorMessage("Fallback saving method");
        return inline_();
    }
    // More than 1000 texts in list form are turned into a stream, so 1000 rows are returned as a
    // list and 1001 go to a file. A column that already holds a stream skips the list form even
    // when it is short.
    if (!utf8OffsetVersionExists() && stringVersionList_ && stringVersionList_->size() > 1000) makeSureUTF8Exists();
    if (!utf8OffsetVersionExists() && howManyEntries() < 1001) return listCopy();
    makeSureUTF8Exists();
    // Here the cached file must be a .binary stream; one left from the compact form has another
    // layout.
    if (cachedFileContainer() && fs::path(cachedFileContainer()->fileName()).extension() != ".binary") {
        VQMessageCenter::seriousErrorMessage("Didn't clear cache");
        asciiDataChanged();
    }
    if (const std::optional<std::string> name =
            KRSaveStreamAsPackageFile(*this, utf8ByteStream_, info, "Fallback saving method (utf)"))
        return {platform::PropertyList::dictionary({{"File", platform::PropertyList::string(*name)}}), nullptr};
    return listCopy();
}

// Recognises the storage form by the key present, in the order List, Data file, File. Malformed
// inline data gives no column, while a data file that does not open gives an empty one, so its
// settings can still be applied.
std::shared_ptr<KRDataColumnString> KRDataColumnString::createFromFileDataPropertyList(const std::string& package,
                                                                                      const platform::PropertyList& data,
                                                                                      const platform::PropertyList& settings,
                                                                                      KRDocumentLink* document) {
    // A file that is missing or refused as a member reads as none: an empty
    // path opens nothing.
    auto inFolders = [&package](const std::string& given) {
        auto at = packageColumnFile(package, given, {"Columns", "Ascii"});
        return at ? fs::path(*at) : fs::path();
    };
    std::shared_ptr<KRDataColumnString> column;
    if (const platform::PropertyList* list = data.get("List")) {
        const platform::PropertyList* refs = data.get("References");
        // An inline list is usable only with its References, which say which text each row shows.
        if (!list->isArray() || !refs || !refs->isDictionary()) {
            VQMessageCenter::seriousErrorMessage("Invalid format");
            return nullptr;
        }
        const platform::PropertyList* kind = refs->get("VQType");
        if (!kind || !kind->isString()) {
            VQMessageCenter::seriousErrorMessage("Invalid type");
            return nullptr;
        }
        Strings unique;
        for (const auto& p : list->asArray()) unique.push_back(p.asString());
        std::vector<int32_t> raw;
        // The three type names correspond to the three widths that narrow can choose. The values
        // are widened to plain integers so that one check serves them all.
        if (kind->asString() == "UCharacter") {
            auto a = VQUCharArrayContainer::convertFromRawFormat(*refs);
            if (!a) return VQMessageCenter::seriousErrorMessage("Invalid character array"), nullptr;
            for (int64_t i = 0; i < a->length(); ++i) raw.push_back(a->valueAtIndex(uint64_t(i)));
        } else if (kind->asString() == "UShort") {
            auto a = VQUShortArrayContainer::convertFromRawFormat(*refs);
            if (!a) return VQMessageCenter::seriousErrorMessage("Invalid short array"), nullptr;
            for (int64_t i = 0; i < a->length(); ++i) raw.push_back(a->valueAtIndex(uint64_t(i)));
        } else if (kind->asString() == "Integer") {
            auto a = VQIntArrayContainer::convertFromRawFormat(*refs);
            if (!a) return VQMessageCenter::seriousErrorMessage("Invalid int array"), nullptr;
            for (int64_t i = 0; i < a->length(); ++i) raw.push_back(a->valueAtIndex(uint64_t(i)));
        }
        column = createFromListReferencesForDocument(unique, checkedIndexes(raw, unique.size()), document);
    } else if (const platform::PropertyList* dataFile = data.get("Data file")) {
        fs::path path = inFolders(dataFile->asString() + ".qxbin");
        auto file = VQDataFile::openFileName(path.string());
        if (!file) {
            VQMessageCenter::seriousErrorMessage("Could not open the data file");
            column = createEmptyFor(document);
        } else if (auto offsets = file->readIntArray("Offsets")) {
            Bytes text = file->readCharacterArray("Strings");
            Strings unique = text ? computeStringsFromUTF8(text.get()) : Strings();
            std::vector<int32_t> raw(size_t(offsets->length()));
            for (int64_t i = 0; i < offsets->length(); ++i) raw[size_t(i)] = offsets->valueAtIndex(uint64_t(i));
            column = createFromListReferencesForDocument(unique, checkedIndexes(raw, unique.size()), document);
            // Remembers the file as the column's cached file, which propertyToSaveWithInfo
            // consults before it writes a new one.
            column->comingFromCachedFileName(path.string());
        } else {
            column = createWithUTF8OffsetsForDocument(readUTF8FromFile(path.string()), nullptr, document);
            VQMessageCenter::seriousErrorMessage("Please resave this file");
            if (column) column->comingFromCachedFileName(path.string());
        }
    } else if (const platform::PropertyList* file = data.get("File")) {
        if (!file->isString()) return nullptr;
        fs::path path = inFolders(file->asString());
        // The extension decides the format: .binary holds a text stream, anything else is read as
        // a property list with an array of texts.
        if (fs::path(file->asString()).extension() == ".binary") {
            column = createWithUTF8OffsetsForDocument(readUTF8FromFile(path.string()), nullptr, document);
            if (column) column->comingFromCachedFileName(path.string());
        } else {
            auto list = platform::PropertyListCodec::readFile(path);
            if (!list || !list->isArray()) return nullptr;
            Strings texts;
            for (const auto& p : list->asArray()) texts.push_back(p.asString());
            column = createFromListForDocument(texts, document);
        }
    } else {
        VQMessageCenter::seriousErrorMessage("Unsupported text column storage method.");
        column = createEmptyFor(document);
    }
    // The settings come after the texts, in one place for all storage forms, and bring the map
    // with them.
    if (column) column->setFromPropertyList(settings);
    return column;
}

// Copies the column in the form it holds, except that a list of more than 1000 entries is turned
// into a stream.
platform::PropertyList KRDataColumnString::versionForCopy() {
    platform::PropertyList p = AmbrelColumn::versionForCopy();
    if (numberOfStringInList_) {
        // Cuts the spare entries off the index array, so the copy has exactly as many rows as the
        // column.
        p.set("Offsets", krcol::resized(numberOfStringInList_, howManyStringsInList_, -1)->convertToRawFormat());
        p.set("String List", storableTexts(listOfStrings_));
    } else if (utf8OffsetVersionExists() || howManyEntries() > 1000) {
        makeSureUTF8Exists();
        p.set("UTF8", utf8ByteStream_->convertToRawFormat());
    } else {
        p.set("Strings", storableTexts(stringList()));
    }
    return p;
}

platform::PropertyList KRDataColumnString::versionForCopyForRows(const KRIndexSet& given) {
    platform::PropertyList p = AmbrelColumn::versionForCopy();
    const int64_t n = howManyEntries();
    Strings texts;
    // Rows outside the column are left out rather than filled, so the copy can hold fewer texts
    // than rows were given.
    for (int64_t r : given)
        if (r >= 0 && r < n) texts.push_back(rowText(r));
    // The texts are stored as an array or as archived data under the same key; setFromCopyInfo
    // hands either one to KRStringsFromCopyValue.
    if (utf8OffsetVersionExists() && !numberOfStringInList_) {
        p.set("Strings", storableTexts(texts));
    } else {
        p.set("Strings", platform::PropertyList::data(KRArchiveStrings(texts)));
    }
    return p;
}

// Tries the copied forms in turn and uses the first one present: stream, indexes with unique
// texts, plain texts.
void KRDataColumnString::setFromCopyInfo(const platform::PropertyList& copy) {
    AmbrelColumn::setFromCopyInfo(copy);
    readMapFrom(copy.get("Properties") ? *copy.get("Properties") : platform::PropertyList());
    Bytes bytes;
    Offsets offsets;
    if (KRCopiedCellStream(copy, bytes, offsets)) {
        // A stream entry without usable bytes ends the method too and leaves the cells as they
        // were.
        if (bytes) replaceDataWithUTF8Offsets(bytes, offsets);
        return;
    }
    // These offsets are text numbers per row and not byte positions. If the String List is absent,
    // each number is out of range and the rows come out empty.
    if (const platform::PropertyList* offsets = copy.get("Offsets")) {
        auto refs = VQIntArrayContainer::convertFromRawFormat(*offsets);
        Strings unique;
        if (const platform::PropertyList* list = copy.get("String List"))
            for (const auto& s : list->asArray()) unique.push_back(s.asString());
        std::vector<int32_t> raw = indexesOf(refs, krcol::lengthOf(refs));
        replaceStringsFromUniqueIndex(unique, checkedIndexes(raw, unique.size()));
        return;
    }
    if (const platform::PropertyList* strings = copy.get("Strings")) {
        auto texts = KRStringsFromCopyValue(*strings);
        replaceData(texts ? &*texts : nullptr);
        return;
    }
    VQMessageCenter::seriousErrorMessage("Unsupported type");
}

// Hands over the form the column holds, so that the receiver can merge indexes or append a stream
// in addRowIndicesWithDataFrom without unpacking.
KRRecreateDataColumn::Ptr KRDataColumnString::toRecreateColumnForDrag(bool) {
    KRRecreateDataColumn::Ptr s;
    platform::PropertyList settings = propertyListDescription(nullptr);
    if (numberOfStringInList_)
        s = KRRecreateDataColumn::createWithNameTypeSettingsStringsIntegers(
            name().value_or(""), "String", settings, listOfStrings_,
            krcol::resized(numberOfStringInList_, howManyStringsInList_, -1));
    else if (utf8OffsetVersionExists())
        s = KRRecreateDataColumn::createWithNameTypeSettingsUTFBuffer(name().value_or(""), "String", settings, utf8ByteStream_);
    else
        s = KRRecreateDataColumn::createWithNameTypeSettingsStringsNumbersMaskKnownSize(
            name().value_or(""), "String", settings, stringList(), nullptr, nullptr, std::nullopt);
    s->setWidth(width());
    return s;
}

// For a compact column, builds a smaller compact content with only the texts that the given rows
// use. Given rows outside the column become empty cells, so the result has one entry per given
// row.
KRRecreateDataColumn::Ptr KRDataColumnString::contentOfRows(const KRIndexSet& rows) {
    platform::PropertyList settings = propertyListDescription(nullptr);
    if (numberOfStringInList_) {
        // Holds -1 for an unused text, 0 for a used one, and after the second loop its new number.
        // Rows with the indexes 2, 0, 2 out of three texts mark 0 and 2, which become 0 and 1, so
        // the result is 1, 0, 1.
        std::vector<int32_t> used(listOfStrings_.size(), -1);
        Strings unique;
        std::vector<int32_t> ix;
        const int32_t* all = numberOfStringInList_->constIntPointer();
        for (int64_t r : rows) {
            int32_t k = r >= 0 && r < howManyStringsInList_ ? all[r] : -1;
            if (k >= 0 && used[size_t(k)] < 0) used[size_t(k)] = 0;
            ix.push_back(k);
        }
        // Numbering in a separate pass over the texts keeps them in their existing order instead
        // of the order in which the rows mention them.
        for (size_t k = 0; k < used.size(); ++k)
            if (used[k] == 0) {
                used[k] = int32_t(unique.size());
                unique.push_back(listOfStrings_[k]);
            }
        for (auto& k : ix)
            if (k >= 0) k = used[size_t(k)];
        return KRRecreateDataColumn::createWithNameTypeSettingsStringsIntegers(name().value_or(""), "String", settings,
                                                                              unique, krcol::offsetsFrom(ix));
    }
    return AmbrelColumn::contentOfRows(rows);
}
