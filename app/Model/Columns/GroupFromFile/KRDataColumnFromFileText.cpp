/*
 * Reads a text entry as one string per row and packs the rows into a single UTF-8 byte block, the
 * form in which the cells carry texts.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileText.h"

#include "app/Model/Columns/GroupFromFile/KRFileGroupEntries.h"
#include "app/Model/Columns/GroupFromFile/KRLinkedValues.h"
#include "shared/Utilities/VQUTF8StringList.h"

std::shared_ptr<KRDataColumnFromFileText> KRDataColumnFromFileText::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnFromFileText>(document);
}

std::optional<KRImportedCells> KRDataColumnFromFileText::readInContent(VQDataStorage& file, const std::string& entry) {
    const auto rows = file_group_entries::textRowsOf(file, entry, "Out of bounds", false);
    // No result at all stays distinct from an entry with an empty list of rows, which still gives
    // cells.
    if (!rows) return std::nullopt;
    KRImportedCells cells;
    cells.bytes = VQUTF8StringList::utf8BytesFromStringList(*rows);
    return cells;
}

KRImportedCells KRDataColumnFromFileText::noContent() const { return KRLinkedValues::noTexts(); }
