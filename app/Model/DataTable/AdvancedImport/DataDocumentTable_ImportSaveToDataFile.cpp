/*
 * Turns the text lists that an import task left for one file into named members of a data file.
 * The job's main() pairs each list with a converter and a column name by index, and writeColumn()
 * writes one column: texts go out packed, numbers and dates as doubles with a presence byte per
 * row. The row and column counts follow the columns. The task must have its result before main()
 * runs, since without one nothing is written.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSaveToDataFile.h"

#include <cmath>
#include <cstring>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportCombine.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportLines.h"
#include "app/Foundation/Utilities/KRDateStringToNumber.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

constexpr std::string_view kMinusSign = "\xE2\x88\x92";  // U+2212

// Also true when `from` is the end of the text. A tab counts as other text and gives false.
bool onlySpacesFrom(std::string_view text, int64_t from) {
    for (size_t i = size_t(from); i < text.size(); ++i)
        if (text[i] != ' ') return false;
    return true;
}

}  // namespace

DataDocumentTable_ImportSaveToDataFile::DataDocumentTable_ImportSaveToDataFile(
    std::shared_ptr<VQDataFile> dataFile, std::string tableName, std::vector<std::string> columnNames,
    std::vector<Converter> converters, std::shared_ptr<DataDocumentTable_ImportTask> taskContent)
    : dataFile_(std::move(dataFile)),
      myTaskOutput_(std::move(taskContent)),
      converterMethods_(std::move(converters)),
      columnNames_(std::move(columnNames)),
      name_(std::move(tableName)) {
    // The jobs of the files run at the same time: each reads dates with a converter of its own.
    for (auto& method : converterMethods_)
        if (auto* date = std::get_if<std::shared_ptr<const KRDateStringToNumber>>(&method); date && *date)
            *date = (*date)->copyIfFallback();
}

// For example "12  " gives 12 and present, "12 kg" gives 12 but not present, and "−3" fails the
// first attempt, passes the second and gives -3 and present.
DataDocumentTable_ImportSaveToDataFile::Cell DataDocumentTable_ImportSaveToDataFile::numberFromText(std::string_view text) {
    if (text.empty()) return {std::nan(""), false};
    int64_t used = 0;
    const double value = ImportText::leadingNumber(text, &used);
    if (used > 0) return {value, onlySpacesFrom(text, used)};
    if (text.starts_with(kMinusSign)) {
        // The sign takes three bytes in UTF-8, so its byte length is cut off, not a single char.
        const std::string_view rest = text.substr(kMinusSign.size());
        int64_t restUsed = 0;
        const double negated = ImportText::leadingNumber(rest, &restUsed);
        if (restUsed > 0 && onlySpacesFrom(rest, restUsed)) return {-negated, true};
    }
    return {value, false};
}

// With name_ "T" and c 2 the members are "T_2N" for the column's name, "T_2V" for its values,
// "T_2V_T" for the kind and "T_2V_M" for the presence bytes.
bool DataDocumentTable_ImportSaveToDataFile::writeColumn(size_t c, const DataDocumentTable_ImportList& list) {
    VQDataFile& file = *dataFile_;
    const std::string values = name_ + "_" + std::to_string(c) + "V";
    bool ok = file.writeString(columnNames_[c], name_ + "_" + std::to_string(c) + "N");
    if (std::holds_alternative<TextColumn>(converterMethods_[c])) {
        auto data = DataDocumentTable_ImportCombine::columnDataOf(list);
        if (!data) return ok;  // more than a packed list holds: the column keeps only its name
        return ok && file.writeCharacterArray(*data->utf8, values) && file.writeString("UTF8", values + "_T");
    }
    const auto* date = std::get_if<std::shared_ptr<const KRDateStringToNumber>>(&converterMethods_[c]);
    const int64_t rows = int64_t(list.size());
    auto numbers = VQDoubleArrayContainer::createArrayOfLength(uint64_t(rows));
    auto present = VQCharacterArrayContainer::createArrayOfLength(rows);
    double* v = numbers->mutableDoublePointer();
    char* m = present->mutableCharPointer();
    bool anyMissing = false;
    for (int64_t r = 0; r < rows; ++r) {
        Cell cell{0, false};
        if (date && *date) {
            cell.value = (*date)->convertFromPointer(list.c_str(size_t(r)));
            // A date that converts to NaN or infinity makes the row missing; the value is stored
            // all the same.
            cell.present = std::isfinite(cell.value);
        } else {
            cell = numberFromText(list[size_t(r)]);
        }
        v[r] = cell.value;
        m[r] = cell.present ? 1 : 0;
        anyMissing = anyMissing || !cell.present;
    }
    ok = ok && file.writeString(date ? "Date" : "Number", values + "_T") && file.writeDoubleArray(*numbers, values);
    // Written only when a row is missing, so a reader has to take an absent "_M" member as all
    // rows present.
    if (anyMissing) ok = ok && file.writeCharacterArray(*present, values + "_M");
    return ok;
}

bool DataDocumentTable_ImportSaveToDataFile::main() {
    auto& task = *myTaskOutput_;
    if (!dataFile_ || !task.result || task.result->size() != converterMethods_.size() ||
        columnNames_.size() != converterMethods_.size())
        return true;  // nothing written for this file
    bool ok = true;
    size_t largest = 0;
    for (size_t c = 0; c < converterMethods_.size(); ++c) {
        const auto& list = (*task.result)[c];
        // A null list is passed over without renumbering: the columns after it keep their own
        // index in their member names.
        if (!list) continue;
        largest = std::max(largest, list->size());
        // The call stands before `ok` so that later columns are still written after one has
        // failed.
        ok = writeColumn(c, *list) && ok;
    }
    ok = ok && dataFile_->writeNumber(double(largest), name_ + "_R");
    return dataFile_->writeNumber(double(converterMethods_.size()), name_) && ok;
}
