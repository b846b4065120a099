/*
 * Reads a numeric entry into two equally long arrays, the numbers and one byte flag for each. The
 * date column goes through the same reader, which asks myType for the entry type to accept.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileNumber.h"

#include <algorithm>

#include "app/Model/Columns/GroupFromFile/KRFileGroupEntries.h"
#include "app/Model/Columns/GroupFromFile/KRLinkedValues.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"

std::shared_ptr<KRDataColumnFromFileNumber> KRDataColumnFromFileNumber::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnFromFileNumber>(document);
}

std::optional<KRImportedCells> KRDataColumnFromFileNumber::readInContent(VQDataStorage& file,
                                                                         const std::string& entry) const {
    // Numbers may come untyped; dates only typed as such.
    const auto read = file_group_entries::valuesOf(file, entry, myType(), myType() == "Number");
    if (!read) return std::nullopt;
    const int64_t n = read->values->length();
    KRImportedCells cells;
    cells.numbers = krcol::makeNumbers(n);
    std::copy_n(read->values->constDoublePointer(), n, cells.numbers->mutableDoublePointer());
    cells.flags = krcol::makeBytes(n);
    // Any non-zero mask byte becomes 1, so a mask of 0, 1, 255 gives the flags 0, 1, 1; an entry
    // without a mask gets 1 in every row. The mask must be at least as long as the values, since n
    // bytes are read from it.
    char* flags = cells.flags->mutableCharPointer();
    if (read->mask)
        std::transform(read->mask->constUCharPointer(), read->mask->constUCharPointer() + n, flags,
                       [](unsigned char m) { return char(m != 0); });
    else
        std::fill(flags, flags + n, char(1));
    return cells;
}

KRImportedCells KRDataColumnFromFileNumber::noContent() const { return KRLinkedValues::noNumbers(); }
