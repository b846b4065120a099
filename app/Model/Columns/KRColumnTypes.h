#pragma once
// Small types the columns share: row index sets, the cell edit record, the
// save information a document writer hands every column, and the package
// data entry a column answers.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class VQCharacterArrayContainer;
class VQIntArrayContainer;
class VQDoubleArrayContainer;
class VQDataStorage;

// Rows in increasing order, each once.
using KRIndexSet = std::vector<int64_t>;

struct KRRowRange {
    int64_t location = 0;
    int64_t length = 0;
    bool operator==(const KRRowRange&) const = default;
};

// Whether the rows are one unbroken run.
inline bool KRIsContiguous(const KRIndexSet& rows) {
    return !rows.empty() && rows.back() - rows.front() + 1 == static_cast<int64_t>(rows.size());
}
KRIndexSet KRIndexSetFromPropertyList(const platform::PropertyList& list);
platform::PropertyList KRIndexSetToPropertyList(const KRIndexSet& rows);

// The archived form of a list of texts in copies ("Strings" as data): a
// binary property list of the array. Reading takes that form or the array.
std::vector<uint8_t> KRArchiveStrings(const std::vector<std::string>& texts);
std::optional<std::vector<std::string>> KRStringsFromCopyValue(const platform::PropertyList& value);

// One cell edit: the new text, the row, optionally the same text's UTF-8
// bytes, and whether it comes from pasted or imported text (then the kind
// cleans it first). An edit object (a binary column's {"Number", "Mask"})
// travels in `object` instead of a text.
struct KRColSetStringStruct {
    std::string string;
    int64_t row = 0;
    const char* bytes = nullptr;
    int64_t byteLength = 0;
    bool imported = false;
    platform::PropertyList object;  // a dictionary edit object, or none
};

// What the document writer passes to every column while it saves.
struct KRSaveInfo {
    // Single file: the document's column data file and the next free number
    // for naming arrays ("Next Number").
    VQDataStorage* dataFile = nullptr;
    int64_t nextNumber = 1;
    // Package: the folder being written ("Wrapper"), the sub-folders made
    // ("%@DataCreated" markers, "Created Dictionaries"), the files placed
    // ("Created Files", package-relative) and the byte counters.
    std::string wrapper;
    std::set<std::string> dataCreatedMarkers;
    std::vector<std::string> createdDictionaries;
    std::set<std::string> createdFiles;
    int64_t columnFilesCopied = 0;
    int64_t sharedColumnFiles = 0;
    int64_t createdColumnFiles = 0;
    int64_t nextCacheNumber = 1;
    bool cacheDataCreated = false;
    std::optional<std::string> savingError;  // "Saving Error"
};

// A package data entry: a property list (an array of texts or a dictionary
// such as {"File": name}), or UTF-8 bytes that the writer puts into the
// package's shared column-data file.
struct KRPackageData {
    platform::PropertyList plist;
    std::shared_ptr<VQCharacterArrayContainer> bytes;
};
