#pragma once
// The job that joins the text lists of every file of an import, in file
// order, into one packed column per output column (the texts NUL-terminated
// one after another, and each text's start plus the total byte count). Each
// file's list is freed as soon as it is copied.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportTask.h"

class VQCharacterArrayContainer;
class VQDoubleArrayContainer;
class VQIntArrayContainer;

struct DataDocumentTable_ImportColumnData {
    std::shared_ptr<VQCharacterArrayContainer> utf8;
    std::shared_ptr<VQIntArrayContainer> utf8Offsets;  // rows + 1 entries
    // Instead of the texts, a compact number column (KRFixedDecimals): each
    // row's number, 1 where it is not empty, and its count of decimals.
    // Beside the texts of a number column (no decimals): the numbers read
    // already, 1 where a text is a plain number (KRImportedCells).
    std::shared_ptr<VQDoubleArrayContainer> numbers;
    std::shared_ptr<VQCharacterArrayContainer> plain;
    std::shared_ptr<VQCharacterArrayContainer> decimals;
    int64_t rows() const;
};

class DataDocumentTable_ImportCombine {
public:
    using Tasks = std::vector<std::shared_ptr<DataDocumentTable_ImportTask>>;
    using Columns = std::vector<DataDocumentTable_ImportColumnData>;
    explicit DataDocumentTable_ImportCombine(Tasks results = {});

    // Filled by the caller, possibly after the job was made, in file order.
    Tasks& allResults() { return allResults_; }
    void includeFileNames(bool flag) { shouldIncludeFileNames_ = flag; }
    // Columns whose lists all stayed compact are joined compact (for the
    // table); the other number columns are texts with their numbers, and
    // without this every column is texts alone.
    void keepCompactNumbers(bool flag) { compactNumbers_ = flag; }
    void cancel() { cancelled_.store(true); }
    bool isCancelled() const { return cancelled_.load(); }

    // None when cancelled or when a column would pass the packed form's
    // 2,147,483,647 bytes (failure() says so).
    std::optional<Columns> computeColumns();
    // computeColumns, kept for takeColumns (after every file's job).
    void main() { result_ = computeColumns(); }
    std::optional<Columns> takeColumns() { return isCancelled() ? std::nullopt : std::move(result_); }
    const std::string& failure() const { return failure_; }

    // The column data of a list of texts.
    static std::optional<DataDocumentTable_ImportColumnData> columnDataOf(const DataDocumentTable_ImportList& list);

private:
    // Every column joined from the files' lists, the lists freed; none past the packed limit.
    std::optional<Columns> joinLists(size_t lists);

    Tasks allResults_;
    std::optional<Columns> result_;
    bool shouldIncludeFileNames_ = false;
    bool compactNumbers_ = false;
    std::atomic<bool> cancelled_{false};
    std::string failure_;
};
