/*
 * Joins the per-file lists of an import into one set of packed arrays per column, with the file
 * names as an optional last column. computeColumns notes each file's row count for the names, then
 * joinLists settles the form of each column, sizes its arrays, gives each list a fixed place in
 * them and copies the lists in parallel. The source lists are released after the copy, so a second
 * run over the same tasks finds nothing to join. Cancelling and passing the size limit both give
 * nullopt, but the limit also sets failure_.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportCombine.h"

#include <cstring>
#include <filesystem>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Utilities/VQUTF8StringList.h"

namespace {

// Appends the texts of one list to the packed arrays from `bytes` and `row` on.
void copyList(const DataDocumentTable_ImportList& list, char* into, int32_t* offsets, int64_t& bytes, int64_t& row) {
    // The list is packed as the column is: its bytes at once, its starts moved.
    const std::string& packed = list.bytes();
    if (!packed.empty()) std::memcpy(into + bytes, packed.data(), packed.size());
    // Starts count from the list's own first byte, so each is moved by the bytes before it: with
    // 10 bytes ahead, starts 0 and 4 become 10 and 14. The cast to int32_t fits because both
    // callers compare the column's total with the maximum before copying. The closing total is
    // left to the caller.
    for (int64_t start : list.starts()) offsets[row++] = int32_t(bytes + start);
    bytes += int64_t(packed.size());
}

int64_t byteCountOf(const DataDocumentTable_ImportList& list) { return int64_t(list.bytes().size()); }

// A list's numbers and plain flags, beside its texts, from `row` on.
void copyNumbers(const DataDocumentTable_ImportList& list, double* numbers, char* plain, int64_t row) {
    const size_t n = list.size();
    // An empty list may hand out null data pointers, which memcpy must not get even for zero
    // bytes.
    if (n == 0) return;
    std::memcpy(numbers + row, list.numbers().data(), n * sizeof(double));
    std::memcpy(plain + row, list.plain().data(), n);
}

// Where one compact list goes in a compact column.
struct CompactTarget {
    double* numbers;
    char* plain;
    uint8_t* decimals;
};

void copyCompact(const DataDocumentTable_ImportList& list, const CompactTarget& t, int64_t row) {
    const size_t n = list.size();
    if (n == 0) return;
    std::memcpy(t.numbers + row, list.numbers().data(), n * sizeof(double));
    const uint8_t* codes = list.codes().data();
    std::memcpy(t.decimals + row, codes, n);
    // A compact list has its empty rows marked in the codes, so the flag is derived from them
    // here: 0 for the empty code, 1 for any other.
    for (size_t i = 0; i < n; ++i) t.plain[row + int64_t(i)] = codes[i] != kKRFixedDecimalEmpty ? 1 : 0;
}

}  // namespace

// The offsets hold one entry more than there are rows, so 4 entries mean 3 rows. A compact column
// has no offsets and is measured by its decimals; with neither array the count is 0.
int64_t DataDocumentTable_ImportColumnData::rows() const {
    if (utf8Offsets) return utf8Offsets->length() - 1;
    return decimals ? decimals->length() : 0;
}

DataDocumentTable_ImportCombine::DataDocumentTable_ImportCombine(Tasks results) : allResults_(std::move(results)) {}

std::optional<DataDocumentTable_ImportColumnData> DataDocumentTable_ImportCombine::columnDataOf(
    const DataDocumentTable_ImportList& list) {
    // The caller's list is const, so a copy is turned into texts and packed in its place.
    if (list.isCompact()) {
        DataDocumentTable_ImportList texts = list;
        texts.textsOnly();
        return columnDataOf(texts);
    }
    const int64_t total = byteCountOf(list);
    if (total > VQUTF8StringList::maximumByteCount()) return std::nullopt;
    DataDocumentTable_ImportColumnData data;
    data.utf8 = VQCharacterArrayContainer::createArrayOfLength(total);
    data.utf8Offsets = VQIntArrayContainer::createArrayOfLength(int64_t(list.size()) + 1);
    int64_t bytes = 0, row = 0;
    int32_t* offsets = data.utf8Offsets->mutableIntPointer();
    copyList(list, data.utf8->mutableCharPointer(), offsets, bytes, row);
    // copyList has moved row past the last text, so this fills the extra entry with the total byte
    // count; for an empty list it is the single entry 0.
    offsets[row] = int32_t(bytes);
    return data;
}

std::optional<DataDocumentTable_ImportCombine::Columns> DataDocumentTable_ImportCombine::joinLists(size_t lists) {
    // Each file's part of each column goes to its own place at once: the
    // places are known from the sizes, so the copies (and the first touch of
    // the new pages) run on every processor.
    struct Part {
        const DataDocumentTable_ImportList* list;
        char* into;
        int32_t* offsets;
        int64_t bytes, row;
        std::optional<CompactTarget> compact;
        double* numbers = nullptr;  // a texts column with its numbers
        char* plain = nullptr;
    };
    // The lists of each column, in file order.
    std::vector<std::vector<DataDocumentTable_ImportList*>> of(lists);
    // A task without a result, or with no list at j, adds no rows to the column.
    for (size_t j = 0; j < lists; ++j)
        for (const auto& task : allResults_)
            if (task->result && j < task->result->size() && (*task->result)[j])
                of[j].push_back((*task->result)[j].get());
    // A column stays compact only when all its lists did; the others become texts first.
    std::vector<char> compact(lists, 0), withNumbers(lists, 0);
    std::vector<DataDocumentTable_ImportList*> toTexts;
    for (size_t j = 0; j < lists; ++j) {
        // Both flags start set just for a column that has lists, and then a single list can clear
        // them. A column without lists therefore becomes a texts column of zero rows.
        compact[j] = withNumbers[j] = compactNumbers_ && !of[j].empty();
        for (const auto* list : of[j]) {
            if (!list->isCompact()) compact[j] = 0;
            if (!list->hasNumbers()) withNumbers[j] = 0;
        }
        if (!compact[j])
            for (auto* list : of[j])
                if (list->isCompact()) toTexts.push_back(list);
    }
    // Each list is a chunk of its own and changes only itself. This has to finish before the sizes
    // are summed below, because byteCountOf measures the packed texts.
    QXRunChunks(int64_t(toTexts.size()), int(toTexts.size()), [&](int64_t begin, int64_t end, int) {
        for (int64_t i = begin; i < end; ++i) toTexts[size_t(i)]->textsOnly();
    });

    Columns columns;
    std::vector<Part> parts;
    for (size_t j = 0; j < lists; ++j) {
        // The sums are 64-bit so that a total past the int32_t range is still seen as too large,
        // before any offset is narrowed.
        int64_t totalBytes = 0, totalRows = 0;
        for (const auto* list : of[j]) {
            totalBytes += byteCountOf(*list);
            totalRows += int64_t(list->size());
        }
        if (compact[j]) {
            DataDocumentTable_ImportColumnData data;
            data.numbers = VQDoubleArrayContainer::createArrayOfLength(uint64_t(totalRows));
            data.plain = VQCharacterArrayContainer::createArrayOfLength(totalRows);
            data.decimals = VQCharacterArrayContainer::createArrayOfLength(totalRows);
            const CompactTarget t{data.numbers->mutableDoublePointer(), data.plain->mutableCharPointer(),
                                  reinterpret_cast<uint8_t*>(data.decimals->mutableCharPointer())};
            int64_t row = 0;
            for (const auto* list : of[j]) {
                // The null text pointers are not used for a compact part, and its numbers pointer
                // stays null, so the copy loop skips copyNumbers for it.
                parts.push_back({list, nullptr, nullptr, 0, row, t});
                row += int64_t(list->size());
            }
            columns.push_back(std::move(data));
            continue;
        }
        if (totalBytes > VQUTF8StringList::maximumByteCount()) {
            // No copy has started at this point, so the tasks still hold their lists.
            failure_ = "The imported texts of one column pass 2,147,483,647 bytes; import fewer files at once.";
            return std::nullopt;
        }
        DataDocumentTable_ImportColumnData data;
        data.utf8 = VQCharacterArrayContainer::createArrayOfLength(totalBytes);
        data.utf8Offsets = VQIntArrayContainer::createArrayOfLength(totalRows + 1);
        char* into = data.utf8->mutableCharPointer();
        int32_t* offsets = data.utf8Offsets->mutableIntPointer();
        // The numbers the lists read come along, so the table need not read the texts.
        if (withNumbers[j]) {
            data.numbers = VQDoubleArrayContainer::createArrayOfLength(uint64_t(totalRows));
            data.plain = VQCharacterArrayContainer::createArrayOfLength(totalRows);
        }
        double* numbers = data.numbers ? data.numbers->mutableDoublePointer() : nullptr;
        char* plain = data.plain ? data.plain->mutableCharPointer() : nullptr;
        int64_t bytes = 0, row = 0;
        for (const auto* list : of[j]) {
            // The running totals give each part a range that no other part writes, so the copies
            // need no lock. After a list of 10 bytes and 2 rows, the next one starts at byte 10
            // and row 2.
            parts.push_back({list, into, offsets, bytes, row, std::nullopt, numbers, plain});
            bytes += byteCountOf(*list);
            row += int64_t(list->size());
        }
        // The parts fill the entries before this one, so the closing total can be written ahead of
        // the parallel copy.
        offsets[row] = int32_t(bytes);
        // Moving the shared pointers leaves the arrays where they are, so the raw pointers kept in
        // parts stay valid.
        columns.push_back(std::move(data));
    }
    QXRunChunks(int64_t(parts.size()), int(parts.size()), [&](int64_t begin, int64_t end, int) {
        for (int64_t i = begin; i < end; ++i) {
            Part& p = parts[size_t(i)];
            // copyList takes p.row by reference and advances it, so the starting row is saved for
            // copyNumbers.
            const int64_t row = p.row;
            if (p.compact) copyCompact(*p.list, *p.compact, row);
            else copyList(*p.list, p.into, p.offsets, p.bytes, p.row);
            if (p.numbers) copyNumbers(*p.list, p.numbers, p.plain, row);
        }
    });
    // Freed once copied.
    for (const auto& task : allResults_)
        if (task->result)
            for (auto& list : *task->result) list.reset();
    return columns;
}

std::optional<DataDocumentTable_ImportCombine::Columns> DataDocumentTable_ImportCombine::computeColumns() {
    if (isCancelled()) return std::nullopt;
    const size_t lists = !allResults_.empty() && allResults_.front()->result ? allResults_.front()->result->size() : 0;
    DataDocumentTable_ImportList names;
    if (shouldIncludeFileNames_) {
        for (const auto& task : allResults_) {
            const std::string name =
                DataDocumentTable_Import::trimFileName(std::filesystem::path(task->url).filename().string());
            // The rows must be counted before joinLists, which resets the lists. Files of 3 and 2
            // rows give five names, in the same order as the joined rows; a file without a first
            // list gives none.
            const size_t rows = task->result && !task->result->empty() && (*task->result)[0] ? (*task->result)[0]->size() : 0;
            names.append(rows, name);
        }
    }
    auto joined = joinLists(lists);
    if (!joined || isCancelled()) return std::nullopt;
    Columns columns = std::move(*joined);
    if (shouldIncludeFileNames_) {
        auto data = columnDataOf(names);
        if (!data) {
            failure_ = "The file-name column passes 2,147,483,647 bytes.";
            return std::nullopt;
        }
        // The names go last, so the indexes of the imported columns are the same with or without
        // them.
        columns.push_back(std::move(*data));
    }
    if (isCancelled()) return std::nullopt;
    return columns;
}
