#pragma once
// The value parsers of a JSON path run: each gathers one column, one row per
// call, from the object at its level through its chain of extracters. Text,
// number and date columns; what does not fit the column's type is a missing
// row (an empty text, or NaN with mask 0).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Extracter.h"
#include "app/Foundation/Utilities/KRDateStringToNumber.h"

class VQDataStorage;
class VQMutableUTF8StringList;
class VQUTF8StringList;

class KRDataColumnGroupFromJSON_Parser {
public:
    virtual ~KRDataColumnGroupFromJSON_Parser() = default;
    // The chain from the steps of `path` after the first `prefixLength`.
    void setLocationRelativeTo(const platform::PropertyList& path, size_t prefixLength);
    // Appends one row from the object at this parser's level.
    void extractEntry(const platform::PropertyList* object) { appendValue(KRDataColumnGroupFromJSON_Extracter::run(chain_, object)); }
    // Appends n copies of the last row (the missing value before the first);
    // nothing for n <= 0.
    virtual void replicateLastEntry(int64_t n) {}
    virtual int64_t howManyRows() const { return 0; }
    // Writes the kind under name + "_T" and the values under name.
    virtual bool saveIntoDataFileWithName(VQDataStorage& file, const std::string& name) const { return true; }

protected:
    virtual void appendValue(const platform::PropertyList* value) {}

private:
    KRDataColumnGroupFromJSON_Extracter::Chain chain_;
};

class KRDataColumnGroupFromJSON_ParserString : public KRDataColumnGroupFromJSON_Parser {
public:
    KRDataColumnGroupFromJSON_ParserString();
    void replicateLastEntry(int64_t n) override;
    int64_t howManyRows() const override;
    bool saveIntoDataFileWithName(VQDataStorage& file, const std::string& name) const override;
    std::shared_ptr<VQUTF8StringList> stringList() const;

protected:
    void appendValue(const platform::PropertyList* value) override;

private:
    std::shared_ptr<VQMutableUTF8StringList> list_;
    std::string lastString_;
};

class KRDataColumnGroupFromJSON_Number : public KRDataColumnGroupFromJSON_Parser {
public:
    void replicateLastEntry(int64_t n) override;
    int64_t howManyRows() const override { return int64_t(values_.size()); }
    bool saveIntoDataFileWithName(VQDataStorage& file, const std::string& name) const override;
    const std::vector<double>& values() const { return values_; }
    const std::vector<char>& mask() const { return mask_; }

protected:
    void appendValue(const platform::PropertyList* value) override;
    void append(double value, char present);
    virtual std::string kind() const { return "Number"; }

private:
    std::vector<double> values_;
    std::vector<char> mask_;
};

// Texts read by the entry's date converter, in seconds since 1970; anything
// else, and a text the converter does not read, is missing.
class KRDataColumnGroupFromJSON_Date : public KRDataColumnGroupFromJSON_Number {
public:
    explicit KRDataColumnGroupFromJSON_Date(KRDateStringToNumber::Ptr converter) : converter_(std::move(converter)) {}

protected:
    void appendValue(const platform::PropertyList* value) override;
    std::string kind() const override { return "Date"; }

private:
    KRDateStringToNumber::Ptr converter_;
};

namespace json_values {
// The leading number of a text (leading white space skipped), 0 when it
// does not begin with one; read the same in every locale.
double leadingNumber(std::string_view text);
// Whether the whole text, blanks around it aside, is one number.
bool stringIsANumber(std::string_view text);
}  // namespace json_values
