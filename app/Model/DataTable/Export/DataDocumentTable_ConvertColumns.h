#pragma once
// One block of the text form of columns: the rows of a range (or of a row
// set) written one line each, one field per column. The tab form writes
// fields as they are; the comma form quotes texts as CSV does. Separators
// after a line's last non-empty field are left out, so a line of empty
// fields is an empty line. Runs once, on any thread; reads its records only.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/Export/KRColumnConversionRecord.h"

class VQUTF8String;

class DataDocumentTable_ConvertColumns {
public:
    using Records = std::shared_ptr<const std::vector<KRColumnConversionRecord>>;
    using Rows = std::vector<int64_t>;
    struct RowRange {
        int64_t location = 0;
        int64_t length = 0;
    };

    DataDocumentTable_ConvertColumns(Records columns, std::optional<std::string> firstLine,
                                     std::shared_ptr<const Rows> indices, RowRange range);
    virtual ~DataDocumentTable_ConvertColumns() = default;

    // Writes the text of the rows; nothing when cancelled first or when a
    // record fits no form ("unexpected - ..." is reported then).
    void main();
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }
    // The text made by main(); none when it produced nothing.
    const std::shared_ptr<VQUTF8String>& result() const { return result_; }
    std::shared_ptr<VQUTF8String> takeResult() { return std::move(result_); }

protected:
    virtual char separator() const { return '\t'; }
    virtual void appendText(VQUTF8String& out, const char* bytes, int64_t n) const;

private:
    void appendField(VQUTF8String& out, const KRColumnConversionRecord& record, int64_t row) const;
    void appendRow(VQUTF8String& out, int64_t row) const;

    Records columns_;
    std::optional<std::string> firstLine_;
    std::shared_ptr<const Rows> indices_;
    RowRange range_;
    std::shared_ptr<VQUTF8String> result_;
    std::atomic<bool> cancelled_{false};
};

// Fields separated by commas; texts holding a quote, comma, semicolon or line
// break are enclosed in double quotes with the quotes inside doubled.
class DataDocumentTable_ConvertColumnsComma : public DataDocumentTable_ConvertColumns {
public:
    using DataDocumentTable_ConvertColumns::DataDocumentTable_ConvertColumns;

protected:
    char separator() const override { return ','; }
    void appendText(VQUTF8String& out, const char* bytes, int64_t n) const override;
};
