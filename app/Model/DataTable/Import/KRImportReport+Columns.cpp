// The report's count of cells not of their column's kind, for columns that
// came in whole from a list of described columns rather than line by line.
#include <algorithm>
#include <cstring>

#include "app/Foundation/Utilities/ColumnKinds/KRColumnKindGuess.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/DataTable/Import/KRImportLines.h"

void KRImportReport::noteCellsNotOfKind(AmbrelColumn& column) {
    const KRImportedCellForm form = column.importedCellForm();
    if (form != KRImportedCellForm::NumberTexts && form != KRImportedCellForm::DateTexts) return;
    const int64_t rows = column.howManyEntries();
    const auto mask = column.whichAreIncluded();
    const char* m = krcol::chars(mask);
    const int64_t known = std::min(rows, krcol::lengthOf(mask));
    NotNumbers found;
    // Only the rows without a value are looked at: a cell left empty, an
    // error cell and a missing marker ("NA") are missing values, not cells
    // that failed.
    for (int64_t r = 0; r < rows; ++r) {
        if (r < known) {
            const void* left = std::memchr(m + r, 0, size_t(known - r));
            if (!left) {
                r = known - 1;
                continue;
            }
            r = static_cast<const char*>(left) - m;
        }
        const auto text = column.stringVersionForRow(r);
        if (!text || text->empty() || KRColumnKindGuess::isMissingMarker(*text)) continue;
        if (found.count++ == 0) {
            found.firstRow = r;
            found.example = *text;
        }
    }
    if (found.count == 0) return;
    found.column = column.name().value_or(std::string());
    found.dates = form == KRImportedCellForm::DateTexts;
    notNumbers.push_back(std::move(found));
}
