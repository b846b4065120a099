/*
 * Fills a number column from one variable of a linked file, along two paths. readValuesFrom reads
 * a given file at once, as when the column is created, while updateBasedOnDataSources finds the
 * group among the column's sources and goes through the cache. Both look the numbers up by the
 * saved variable name and hand them over as imported cells.
 */
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinNumber.h"

#include "app/DataTable/Columns/KRColumnArrays.h"
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/DataTable/Columns/GroupFromFile/KRLinkedValues.h"

std::shared_ptr<KRDataColumnQXBinNumber> KRDataColumnQXBinNumber::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnQXBinNumber>(document);
}

bool KRDataColumnQXBinNumber::readValuesFrom(VQDataStorage& file) {
    auto values = KRLinkedValues::numbers(file, variableName_);
    // Returns before any cells are taken, so a failed read leaves the column's present values
    // alone.
    if (!values) return false;
    KRImportedCells cells;
    cells.numbers = values;
    takeImportedCells(cells);
    return true;
}

platform::PropertyList KRDataColumnQXBinNumber::propertyListDescription(const KRSaveInfo* info) {
    platform::PropertyList p = KRDataColumnBinary::propertyListDescription(info);
    p.set("Variable Name", platform::PropertyList::string(variableName_));
    return p;
}

void KRDataColumnQXBinNumber::setFromPropertyList(const platform::PropertyList& list) {
    KRDataColumnBinary::setFromPropertyList(list);
    if (const platform::PropertyList* v = list.get("Variable Name"); v && v->isString()) variableName_ = v->asString();
}

bool KRDataColumnQXBinNumber::updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) {
    KRDataColumnQXBinFile* group = KRLinkedElementCache::groupAmong(sources);
    // A column outside a file group, or not yet bound to a variable, has nothing to follow and
    // reports no update.
    if (!group || variableName_.empty()) return false;
    auto cells = cache_.refresh(
        *group, variableName_,
        [](VQDataStorage& file, const std::string& entry) -> std::optional<KRImportedCells> {
            auto values = KRLinkedValues::numbers(file, entry);
            if (!values) return std::nullopt;
            KRImportedCells c;
            c.numbers = values;
            return c;
        },
        [] {
            // Gives cells that do carry a numbers array, made for zero rows, instead of cells with
            // no numbers set.
            KRImportedCells c;
            c.numbers = krcol::makeNumbers(0);
            return c;
        });
    if (!cells) return false;
    takeImportedCells(*cells);
    return true;
}
