#pragma once
// A column of a file group's date variable: read as the number column does,
// from entries typed "Date" only, and shown as dates.
#include <memory>
#include <string>

#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileNumber.h"

class KRDataColumnFromFileDate : public KRDataColumnFromFileNumber {
public:
    using KRDataColumnFromFileNumber::KRDataColumnFromFileNumber;
    std::string className() const override { return "KRDataColumnFromFileDate"; }
    std::string type() const override { return "QXBin File Date"; }
    std::string myType() const override { return "Date"; }
    static std::shared_ptr<KRDataColumnFromFileDate> createEmptyFor(KRDocumentLink* document);
    void finishConnections() override;
};
