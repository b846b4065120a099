// A number column is saved as its typed texts: one UTF-8 entry in the
// document's column data file, or in a package an array of texts, the
// stream, or a ".binary" file of its own for large columns. Numbers, mask
// and formulas are parsed again after reading.
#include <cstdio>
#include <filesystem>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnStreamFile.h"
#include "app/Model/Columns/KRColumnTextRows.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "platform/Files/AtomicFile.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQUTF8StringList.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

namespace fs = std::filesystem;

// Whatever form the cells are held in, they are made into a UTF-8 stream first, so there is one
// saved layout. The cells-are-data flag goes beside it because the texts alone don't tell whether
// they may be read as formulas.
bool KRDataColumnSpecified::addIntoBinaryContent(KRSaveInfo& info, platform::PropertyList& content) {
    makeSureUTF8Exists();
    writeCellsAreData(content, cellsAreData_);
    return addUTF8IntoBinaryContent(utf8ByteStream_, "Number_", info, content);
}

void KRDataColumnSpecified::setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage& file) {
    AmbrelColumn::setFromPropertyListDataFile(list, file);
    if (const platform::PropertyList* old = list.get("Format"); old && old->isDictionary()) setFormat(*old);
    // Before the cells: they are read once, as data or as formulas.
    setCellsAreData(cellsAreDataIn(list));
    const platform::PropertyList* name = list.get("utf8");
    // A missing or non-string "utf8" entry gives a null stream, and the column then keeps the
    // cells it already had.
    Bytes stream = name && name->isString() ? file.readCharacterArray(name->asString()) : nullptr;
    if (stream) {
        // Offsets are never stored: they follow from the NUL bytes.
        replaceDataWithUTF8Offsets(stream, nullptr);
    }
    // Set here whether or not a stream was found: setCellsAreData clears the flag only when the
    // setting changes, and the formulas need the parameter values of the document now being
    // loaded.
    numberVersionUpToDate_ = false;
    needToRecomputeExpressions_ = true;
    updateFormatters();
}

// Picks the form by size. A list of 1000 texts goes as an array, one of 1001 is made into a
// stream, and from 10000 rows on the stream gets a file of its own. A column already held as a
// stream skips the array form even when it is short.
KRPackageData KRDataColumnSpecified::propertyToSaveWithInfo(KRSaveInfo& info) {
    // Reading pending cells first lets trimEmptyTail cut empty rows off the end of a list, so they
    // are not saved.
    bringNumbersUpToDate();
    auto asArray = [this] { return KRPackageData{storableTexts(stringList()), nullptr}; };
    if (!utf8OffsetVersionExists()) {
        if (stringVersionList_ && stringVersionList_->size() < 1001) return asArray();
        makeSureUTF8Exists();
        if (!utf8OffsetVersionExists()) return asArray();
    }
    if (howManyEntries() <= 9999) return {platform::PropertyList(), utf8ByteStream_};
    const std::optional<std::string> file = KRSaveStreamAsPackageFile(*this, utf8ByteStream_, info, "Fallback for utf");
    // When no file name comes back the stream itself is handed over, so the cells still reach the
    // package.
    if (!file) return {platform::PropertyList(), utf8ByteStream_};
    return {platform::PropertyList::dictionary({{"File", platform::PropertyList::string(*file)}}), nullptr};
}

std::shared_ptr<KRDataColumnSpecified> KRDataColumnSpecified::createFromFileData(const std::string& package,
                                                                                 const platform::PropertyList& data,
                                                                                 KRDocumentLink* document,
                                                                                 bool cellsAreData) {
    // Handles just the separate-file form; without a "File" string there is nothing to open and
    // the caller gets null.
    const platform::PropertyList* file = data.get("File");
    if (!file || !file->isString()) return nullptr;
    // A file that is missing or refused as a member reads as none.
    auto at = packageColumnFile(package, file->asString(), {"Columns", "Ascii"});
    fs::path path = at ? fs::path(*at) : fs::path();
    // The extension decides the reader: ".binary" is the raw stream, anything else a property list
    // that must be an array. A stream that can't be read gives an empty column with an error
    // reported, whereas an unreadable list gives null.
    if (fs::path(file->asString()).extension() == ".binary") {
        Bytes stream = readUTF8FromFile(path.string());
        auto column = createWithUTF8OffsetsForDocument(stream, nullptr, document, cellsAreData);
        column->comingFromCachedFileName(path.string());
        return column;
    }
    auto list = platform::PropertyListCodec::readFile(path);
    if (!list || !list->isArray()) return nullptr;
    Strings texts;
    for (const auto& p : list->asArray()) texts.push_back(p.asString());
    return createFromListForDocument(texts, document);
}

platform::PropertyList KRDataColumnSpecified::versionForCopy() {
    platform::PropertyList p = AmbrelColumn::versionForCopy();
    // Done before the choice below, so that a column kept as decimals or joined streams has real
    // texts to choose by. Without a stream, 1000 rows go as strings and 1001 as a stream.
    expandFixedDecimals();
    if (utf8OffsetVersionExists() || howManyEntries() > 1000) {
        makeSureUTF8Exists();
        p.set("UTF8", utf8ByteStream_->convertToRawFormat());
    } else {
        p.set("Strings", storableTexts(stringList()));
    }
    return p;
}

// Rows outside the column are skipped, so the array can be shorter than the set of rows. The texts
// are the typed ones, without format or unit conversion.
platform::PropertyList KRDataColumnSpecified::versionForCopyForRows(const KRIndexSet& rows) {
    platform::PropertyList p = AmbrelColumn::versionForCopy();
    platform::PropertyList::Array a;
    const int64_t n = howManyEntries();
    for (int64_t r : rows)
        if (r >= 0 && r < n) a.push_back(platform::PropertyList::string(textAt(r)));
    p.set("Strings", platform::PropertyList::array(std::move(a)));
    return p;
}

void KRDataColumnSpecified::setFromCopyInfo(const platform::PropertyList& copy) {
    AmbrelColumn::setFromCopyInfo(copy);
    updateFormatters();
    Bytes stream;
    Offsets offsets;
    // A true answer settles the matter even when no stream comes with it: the cells are then left
    // alone and "Strings" is not tried.
    if (KRCopiedCellStream(copy, stream, offsets)) {
        if (stream) replaceDataWithUTF8Offsets(stream, offsets);
        return;
    }
    if (const platform::PropertyList* strings = copy.get("Strings")) {
        auto texts = KRStringsFromCopyValue(*strings);
        if (texts) {
            replaceData(&*texts);
            return;
        }
    }
    // Reached when there is neither a usable stream nor a readable "Strings" value; the cells are
    // unchanged by then.
    VQMessageCenter::seriousErrorMessage("Unsupported type");
}

KRRecreateDataColumn::Ptr KRDataColumnSpecified::toRecreateColumnForDrag(bool) {
    // Must come first: it turns decimals and joined streams into texts, and the choice of form
    // below depends on what then exists. The list form passes null for numbers and mask, so just
    // the texts travel.
    expandFixedDecimals();
    KRRecreateDataColumn::Ptr s =
        utf8OffsetVersionExists()
            ? KRRecreateDataColumn::createWithNameTypeSettingsUTFBuffer(name().value_or(""), "Ascii",
                                                                       propertyListDescription(nullptr), utf8ByteStream_)
            : KRRecreateDataColumn::createWithNameTypeSettingsStringsNumbersMaskKnownSize(
                  name().value_or(""), "Ascii", propertyListDescription(nullptr), stringList(), nullptr, nullptr,
                  std::nullopt);
    s->setWidth(width());
    return s;
}
