/*
 * Builds drag type names that end in a document's serial number, and tests a drop for one by exact
 * string match.
 */
#include "app/Graphs/Commands/Shared/KRDocumentDragTypes.h"

#include <algorithm>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"

std::string KRDocumentDragType(const KRDocumentLink* document, const std::string& prefix) {
    return prefix + std::to_string(document ? document->documentSerialNumber() : 0);
}

// Without a document the name looked for is "KRColumnsGroup-0".
bool KRDropsColumnGroup(const KRDocumentLink* document, const KRRowDrop& drop) {
    const std::string group = KRDocumentDragType(document, "KRColumnsGroup-");
    return std::find(drop.types.begin(), drop.types.end(), group) != drop.types.end();
}
