#pragma once
// A linked column of numbers: bound to a variable of its group's data file,
// whose numbers (a row or a matrix read as one column) it reads.
#include <memory>
#include <string>

#include "app/Model/Columns/GroupFromFile/KRLinkedValues.h"
#include "app/Model/Columns/GroupFromFile/KRLinkedVariableColumn.h"
#include "app/Model/Columns/KRDataColumnBinary.h"

class KRDataColumnQXBinNumber
    : public KRLinkedVariableColumn<KRDataColumnBinary, KRLinkedValues::numberCells, KRLinkedValues::noNumbers> {
public:
    using KRLinkedVariableColumn::KRLinkedVariableColumn;
    std::string className() const override { return "KRDataColumnQXBinNumber"; }
    std::string type() const override { return "QXBin Number"; }
    static std::shared_ptr<KRDataColumnQXBinNumber> createEmptyFor(KRDocumentLink* document);
};
