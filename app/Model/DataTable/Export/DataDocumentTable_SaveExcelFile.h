#pragma once
// Writes sheet records into an xlsx workbook: a sheet "Data" with the
// column names in row 0 and the rows below (a missing value leaves its cell
// empty but keeps its row), dates as days since 1899-12-30 in the short-date
// format, and, when any column has a note, a sheet "Notes" with each name
// beside the first line of its note. Progress every 100,000 cells.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/Export/KRColumnConversionRecord.h"

class KRExportProgress;

class DataDocumentTable_SaveExcelFile {
public:
    struct RowRange {
        int64_t location = 0;
        int64_t length = 0;
    };
    static constexpr int64_t kProgressEvery = 100000;

    DataDocumentTable_SaveExcelFile(std::string filename, std::vector<KRColumnConversionRecord> columns,
                                    std::optional<std::vector<int64_t>> indices, RowRange range,
                                    KRExportProgress& progress, const std::atomic<bool>& cancelled);

    // false with `error` set when the book could not be written; false with
    // no error when cancelled. The file is in place only after true.
    bool main(std::string& error);

    // The estimated size of the book, in bytes.
    static int64_t estimatedBytes(int64_t numberCells, int64_t textCells, int64_t textBytes);

private:
    std::vector<int64_t> rowsToVisit() const;

    std::string filename_;
    std::vector<KRColumnConversionRecord> columns_;
    std::optional<std::vector<int64_t>> indices_;
    RowRange range_;
    KRExportProgress& progress_;
    const std::atomic<bool>& cancelled_;
};
