// A date column saves its settings and its texts as typed; the seconds are
// parsed again after reading.
#include <cstdio>
#include <filesystem>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnStreamFile.h"
#include "app/Model/Columns/KRColumnTextRows.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "platform/Files/AtomicFile.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

namespace fs = std::filesystem;

// The order matters: the base class reads the settings first, then an old "Format" dictionary is
// converted, but only if the list has no "Date Type", so that newer settings win. Both steps can
// change menus, hence the caches are dropped after them and the format view is laid out last.
void KRDataColumnDate::setFromPropertyListInternal(const platform::PropertyList& list) {
    AmbrelColumn::setFromPropertyList(list);
    const platform::PropertyList* legacy = list.get("Format");
    if (legacy && legacy->isDictionary() && !list.get("Date Type")) convertLegacyFormat(*legacy);
    converterUpToDate_ = false;
    displayFormatterUpToDate_ = false;
    layOutFormatView();
}

// Takes over settings only. The texts stay, but their seconds depend on the settings and have to
// be parsed again.
void KRDataColumnDate::setFromPropertyList(const platform::PropertyList& list) {
    setFromPropertyListInternal(list);
    numbersUpToDate_ = false;
}

// Reads the settings and then the texts stored under the name in "utf8". If the name is missing or
// nothing can be read, the column is emptied instead of keeping its former texts.
void KRDataColumnDate::setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage& file) {
    setFromPropertyListInternal(list);
    const platform::PropertyList* name = list.get("utf8");
    Bytes bytes = name && name->isString() ? file.readCharacterArray(name->asString()) : nullptr;
    if (bytes)
        replaceDataWithUTF8Offsets(bytes, nullptr);
    else
        emptyReport();
    numbersUpToDate_ = false;
}

bool KRDataColumnDate::addIntoBinaryContent(KRSaveInfo& info, platform::PropertyList& content) {
    // The stream may not exist yet when the column holds only a list of strings, so it is made
    // before it is handed on.
    makeSureUTF8Exists();
    return addUTF8IntoBinaryContent(utf8ByteStream_, "Date_", info, content);
}

// The result is an array of strings, the text stream itself, or a dictionary naming a package
// file. A column with only a list of 800 strings gives the array; 800 entries already held as a
// stream go to a file; 200 entries held as a stream are returned as that stream.
KRPackageData KRDataColumnDate::propertyToSaveWithInfo(KRSaveInfo& info) {
    auto asArray = [this] {
        platform::PropertyList::Array a;
        for (const auto& s : stringList()) a.push_back(platform::PropertyList::string(s));
        return KRPackageData{platform::PropertyList::array(std::move(a)), nullptr};
    };
    if (!utf8OffsetVersionExists()) {
        if (stringVersionList_ && stringVersionList_->size() < 1001) return asArray();
        makeSureUTF8Exists();
        // If no stream could be made, the strings are still saved as an array.
        if (!utf8OffsetVersionExists()) return asArray();
    }
    if (howManyEntries() < 500) return {platform::PropertyList(), utf8ByteStream_};
    const std::optional<std::string> file = KRSaveStreamAsPackageFile(*this, utf8ByteStream_, info, "Fallback (utf8)");
    // Without a file the stream is returned directly, so the texts are not dropped from the save.
    if (!file) return {platform::PropertyList(), utf8ByteStream_};
    return {platform::PropertyList::dictionary({{"File", platform::PropertyList::string(*file)}}), nullptr};
}

// Reads back the dictionary form that names a "File". The extension decides: ".binary" holds a
// text stream, anything else is read as a property list with an array of strings. Null means that
// no column could be made.
std::shared_ptr<KRDataColumnDate> KRDataColumnDate::createFromFileData(const std::string& package,
                                                                      const platform::PropertyList& data,
                                                                      const platform::PropertyList& settings,
                                                                      KRDocumentLink* document) {
    const platform::PropertyList* file = data.get("File");
    if (!file || !file->isString()) {
        VQMessageCenter::addMessage(std::nullopt);
        return nullptr;
    }
    // A file that is missing or refused as a member reads as none.
    auto at = packageColumnFile(package, file->asString(), {"Columns", "Ascii"});
    fs::path path = at ? fs::path(*at) : fs::path();
    if (fs::path(file->asString()).extension() == ".binary") {
        auto column = createWithUTF8OffsetsForDocument(readUTF8FromFile(path.string()), nullptr, document, &settings);
        // Done only for a column that was made, since creating it from the stream can give null.
        if (column) column->comingFromCachedFileName(path.string());
        return column;
    }
    auto list = platform::PropertyListCodec::readFile(path);
    if (!list || !list->isArray()) return nullptr;
    Strings texts;
    for (const auto& p : list->asArray()) texts.push_back(p.asString());
    return createFromListForDocument(texts, document, &settings);
}

// Copies the settings with either "UTF8" or "Strings". Above 1000 entries the stream is made even
// if only strings exist.
platform::PropertyList KRDataColumnDate::versionForCopy() {
    platform::PropertyList p = AmbrelColumn::versionForCopy();
    if (utf8OffsetVersionExists() || howManyEntries() > 1000) {
        makeSureUTF8Exists();
        p.set("UTF8", utf8ByteStream_->convertToRawFormat());
    } else {
        platform::PropertyList::Array a;
        for (const auto& s : stringList()) a.push_back(platform::PropertyList::string(s));
        p.set("Strings", platform::PropertyList::array(std::move(a)));
    }
    return p;
}

platform::PropertyList KRDataColumnDate::versionForCopyForRows(const KRIndexSet& rows) {
    platform::PropertyList p = AmbrelColumn::versionForCopy();
    Strings texts;
    // Rows outside the column are skipped, so the copy can hold fewer texts than the index set has
    // rows.
    for (int64_t r : rows)
        if (r >= 0 && r < howManyEntries()) texts.push_back(textAt(r));
    // "Strings" comes in two forms, a plain array or archived data; setFromCopyInfo() passes the
    // value through KRStringsFromCopyValue() for this reason.
    if (utf8OffsetVersionExists()) {
        platform::PropertyList::Array a;
        for (const auto& s : texts) a.push_back(platform::PropertyList::string(s));
        p.set("Strings", platform::PropertyList::array(std::move(a)));
    } else {
        p.set("Strings", platform::PropertyList::data(KRArchiveStrings(texts)));
    }
    return p;
}

void KRDataColumnDate::setFromCopyInfo(const platform::PropertyList& copy) {
    AmbrelColumn::setFromCopyInfo(copy);
    Bytes bytes;
    Offsets offsets;
    // A stream takes precedence over "Strings". If it is recognized but yields no bytes, the
    // present texts are kept.
    if (KRCopiedCellStream(copy, bytes, offsets)) {
        if (bytes) replaceDataWithUTF8Offsets(bytes, offsets);
        return;
    }
    if (const platform::PropertyList* strings = copy.get("Strings")) {
        auto texts = KRStringsFromCopyValue(*strings);
        replaceData(texts ? &*texts : nullptr);
        return;
    }
    VQMessageCenter::seriousErrorMessage("Unsupported type");
}

// A column with a text stream passes that on. Otherwise the strings go along with their numbers,
// which stay empty unless they are up to date, so that outdated seconds are not carried over.
KRRecreateDataColumn::Ptr KRDataColumnDate::toRecreateColumnForDrag(bool) {
    KRRecreateDataColumn::Ptr s;
    if (utf8OffsetVersionExists()) {
        s = KRRecreateDataColumn::createWithNameTypeSettingsUTFBuffer(name().value_or(""), "Date",
                                                                     propertyListDescription(nullptr), utf8ByteStream_);
    } else {
        Strings texts = stringList();
        Numbers v;
        Bytes m;
        if (numbersUpToDate_) {
            // Numbers and mask are brought to the number of texts so that the three arrays match
            // row by row; added rows get 0 in both.
            v = krcol::resized(computedNumberVersion_, int64_t(texts.size()), 0.0);
            m = krcol::resized(computedWhichEntriesToInclude_, int64_t(texts.size()), 0);
        }
        s = KRRecreateDataColumn::createWithNameTypeSettingsStringsNumbersMaskKnownSize(
            name().value_or(""), "Date", propertyListDescription(nullptr), texts, v, m, 0);
    }
    s->setWidth(width());
    return s;
}
