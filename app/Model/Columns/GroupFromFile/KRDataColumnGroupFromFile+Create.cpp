// The file groups by menu tag and by stored "File Type".
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSONFolder.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromQXTable.h"

// Tags 2 and 3 pick the qxtable and the JSON folder group; any other tag, not just 1, gives a JSON
// group.
std::shared_ptr<KRDataColumnGroupFromFile> KRDataColumnGroupFromFile::createEmptyForWithTag(KRDocumentLink* document,
                                                                                           int64_t tag) {
    if (tag == 2) return KRDataColumnGroupFromQXTable::createEmptyFor(document);
    if (tag == 3) return KRDataColumnGroupFromJSONFolder::createEmptyFor(document);
    return KRDataColumnGroupFromJSON::createEmptyFor(document);
}

std::shared_ptr<KRDataColumnGroupFromFile> KRDataColumnGroupFromFile::createEmptyForPropertyList(
    KRDocumentLink* document, const platform::PropertyList& stored) {
    const platform::PropertyList* kind = stored.get("File Type");
    // A missing or non-string "File Type" counts as "JSON", and the last return treats an unknown
    // text the same way. The comparison is exact, so "json folder" in lower case would give a
    // plain JSON group.
    const std::string type = kind && kind->isString() ? kind->asString() : "JSON";
    if (type == "qxtable") return KRDataColumnGroupFromQXTable::createEmptyFor(document);
    if (type == "JSON Folder") return KRDataColumnGroupFromJSONFolder::createEmptyFor(document);
    return KRDataColumnGroupFromJSON::createEmptyFor(document);
}
