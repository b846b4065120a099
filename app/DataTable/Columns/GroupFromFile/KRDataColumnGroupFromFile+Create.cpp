// The file groups by menu tag and by stored "File Type".
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnGroupFromFile.h"
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnGroupFromJSON.h"
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnGroupFromQXTable.h"

// Tag 2 is the QXTable group; any other tag falls to JSON, so a group is asked for whatever the
// tag.
std::shared_ptr<KRDataColumnGroupFromFile> KRDataColumnGroupFromFile::createEmptyForWithTag(KRDocumentLink* document,
                                                                                           int64_t tag) {
    if (tag == 2) return KRDataColumnGroupFromQXTable::createEmptyFor(document);
    return KRDataColumnGroupFromJSON::createEmptyFor(document);
}

// Only a string equal to "qxtable", which is what KRDataColumnGroupFromQXTable gives as its
// subType, selects that group. A missing "File Type", one that is not a string, or another text
// gives the JSON group.
std::shared_ptr<KRDataColumnGroupFromFile> KRDataColumnGroupFromFile::createEmptyForPropertyList(
    KRDocumentLink* document, const platform::PropertyList& stored) {
    const platform::PropertyList* kind = stored.get("File Type");
    if (kind && kind->isString() && kind->asString() == "qxtable") return KRDataColumnGroupFromQXTable::createEmptyFor(document);
    return KRDataColumnGroupFromJSON::createEmptyFor(document);
}
