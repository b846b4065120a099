#pragma once
// Writes one file's imported columns as a member of the table "Var" in a
// data file: per column its name, its values (packed texts, or one double
// per row with a presence byte per row when a row is missing) and kind, then
// the member's row count and column count. Jobs of different files write
// into the same data file; the file serialises the writes.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportTask.h"

class KRDateStringToNumber;
class VQDataFile;

class DataDocumentTable_ImportSaveToDataFile {
public:
    struct NumberColumn {};
    struct TextColumn {};
    using Converter = std::variant<NumberColumn, TextColumn, std::shared_ptr<const KRDateStringToNumber>>;

    DataDocumentTable_ImportSaveToDataFile(std::shared_ptr<VQDataFile> dataFile, std::string tableName,
                                           std::vector<std::string> columnNames, std::vector<Converter> converters,
                                           std::shared_ptr<DataDocumentTable_ImportTask> taskContent);
    // False when a write failed (the data file then commits nothing).
    bool main();

    // A number column's cell: the value, and whether the row is present
    // (a number followed by spaces only, or such a number after "−").
    struct Cell {
        double value;
        bool present;
    };
    static Cell numberFromText(std::string_view text);

private:
    bool writeColumn(size_t c, const DataDocumentTable_ImportList& list);

    std::shared_ptr<VQDataFile> dataFile_;
    std::shared_ptr<DataDocumentTable_ImportTask> myTaskOutput_;
    std::vector<Converter> converterMethods_;
    std::vector<std::string> columnNames_;
    std::string name_;
};
