#pragma once
// A linked column of texts: bound to a variable of its group's data file,
// whose texts (NUL-terminated, one after the other) it reads.
#include <memory>
#include <string>

#include "app/Model/Columns/GroupFromFile/KRLinkedValues.h"
#include "app/Model/Columns/GroupFromFile/KRLinkedVariableColumn.h"
#include "app/Model/Columns/KRDataColumnString.h"

class KRDataColumnQXBinText
    : public KRLinkedVariableColumn<KRDataColumnString, KRLinkedValues::textCells, KRLinkedValues::noTexts> {
public:
    using KRLinkedVariableColumn::KRLinkedVariableColumn;
    std::string className() const override { return "KRDataColumnQXBinText"; }
    std::string type() const override { return "QXBin Text"; }
    static std::shared_ptr<KRDataColumnQXBinText> createEmptyFor(KRDocumentLink* document);
};
