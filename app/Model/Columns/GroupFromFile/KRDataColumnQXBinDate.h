#pragma once
// A linked column of dates: a linked column of numbers whose return type is
// "Date", so the numbers it reads show as dates.
#include <memory>
#include <string>

#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinNumber.h"

class KRDataColumnQXBinDate : public KRDataColumnQXBinNumber {
public:
    using KRDataColumnQXBinNumber::KRDataColumnQXBinNumber;
    std::string className() const override { return "KRDataColumnQXBinDate"; }
    std::string type() const override { return "QXBin Date"; }
    static std::shared_ptr<KRDataColumnQXBinDate> createEmptyFor(KRDocumentLink* document);
};
