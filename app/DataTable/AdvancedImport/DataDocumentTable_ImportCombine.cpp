/*
 * Joins the text lists of several import tasks into packed columns, one per list position: a byte
 * array plus an offsets array with one entry more than there are rows. joinLists measures and
 * allocates each column in turn, then copies all parts in parallel and releases the source lists.
 * computeColumns therefore builds the file-name list before the join, while the row counts can
 * still be read, and appends its column last. An empty result means cancellation or too many
 * bytes; the latter also sets failure_.
 */
#include "app/DataTable/AdvancedImport/DataDocumentTable_ImportCombine.h"

#include <cstring>
#include <filesystem>

#include "app/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Utilities/VQUTF8StringList.h"

namespace {

// Appends the texts of one list to the packed arrays from `bytes` and `row` on.
void copyList(const DataDocumentTable_ImportList& list, char* into, int32_t* offsets, int64_t& bytes, int64_t& row) {
    // The list is packed as the column is: its bytes at once, its starts moved.
    const std::string& packed = list.bytes();
    if (!packed.empty()) std::memcpy(into + bytes, packed.data(), packed.size());
    // With bytes at 10, the texts "ab" and "cde" starting at 0 and 2 get offsets 10 and 12, and
    // bytes moves on to 15. starts() must hold one start per text, as the callers reserve rows by
    // size(). The narrowing holds because they check the total first.
    for (int64_t start : list.starts()) offsets[row++] = int32_t(bytes + start);
    bytes += int64_t(packed.size());
}

int64_t byteCountOf(const DataDocumentTable_ImportList& list) { return int64_t(list.bytes().size()); }

}  // namespace

// The last offset closes the final text and is no row: three texts have four offsets.
int64_t DataDocumentTable_ImportColumnData::rows() const { return utf8Offsets ? utf8Offsets->length() - 1 : 0; }

DataDocumentTable_ImportCombine::DataDocumentTable_ImportCombine(Tasks results) : allResults_(std::move(results)) {}

std::optional<DataDocumentTable_ImportColumnData> DataDocumentTable_ImportCombine::columnDataOf(
    const DataDocumentTable_ImportList& list) {
    const int64_t total = byteCountOf(list);
    if (total > VQUTF8StringList::maximumByteCount()) return std::nullopt;
    DataDocumentTable_ImportColumnData data;
    data.utf8 = VQCharacterArrayContainer::createArrayOfLength(total);
    data.utf8Offsets = VQIntArrayContainer::createArrayOfLength(int64_t(list.size()) + 1);
    int64_t bytes = 0, row = 0;
    int32_t* offsets = data.utf8Offsets->mutableIntPointer();
    copyList(list, data.utf8->mutableCharPointer(), offsets, bytes, row);
    // copyList has moved row past the last text, so this closes the column, and a text's length is
    // the next offset minus its own.
    offsets[row] = int32_t(bytes);
    return data;
}

std::optional<DataDocumentTable_ImportCombine::Columns> DataDocumentTable_ImportCombine::joinLists(size_t lists) {
    // Each file's part of each column goes to its own place at once: the
    // places are known from the sizes, so the copies (and the first touch of
    // the new pages) run on every processor.
    struct Part {
        // Borrowed from the task, so the list must live until the copying has ended.
        const DataDocumentTable_ImportList* list;
        char* into;
        int32_t* offsets;
        // Where this part begins in the column; copyList advances these, which touches no other
        // part.
        int64_t bytes, row;
    };
    Columns columns;
    std::vector<Part> parts;
    for (size_t j = 0; j < lists; ++j) {
        int64_t totalBytes = 0, totalRows = 0;
        for (const auto& task : allResults_) {
            // The second pass below must skip exactly the same lists, because the arrays are sized
            // from this count.
            if (!task->result || j >= task->result->size() || !(*task->result)[j]) continue;
            totalBytes += byteCountOf(*(*task->result)[j]);
            totalRows += int64_t((*task->result)[j]->size());
        }
        if (totalBytes > VQUTF8StringList::maximumByteCount()) {
            failure_ = "The imported texts of one column pass 2,147,483,647 bytes; import fewer files at once.";
            return std::nullopt;
        }
        DataDocumentTable_ImportColumnData data;
        data.utf8 = VQCharacterArrayContainer::createArrayOfLength(totalBytes);
        data.utf8Offsets = VQIntArrayContainer::createArrayOfLength(totalRows + 1);
        char* into = data.utf8->mutableCharPointer();
        int32_t* offsets = data.utf8Offsets->mutableIntPointer();
        int64_t bytes = 0, row = 0;
        for (const auto& task : allResults_) {
            if (!task->result || j >= task->result->size() || !(*task->result)[j]) continue;
            const auto& list = *(*task->result)[j];
            // If the first list has 10 bytes in 3 rows and the second 5 bytes in 2, the parts
            // start at (0, 0) and (10, 3), and the closing offset 15 lands at index 5. The raw
            // pointers stay good when data moves into columns, as they point into the arrays it
            // refers to.
            parts.push_back({&list, into, offsets, bytes, row});
            bytes += byteCountOf(list);
            row += int64_t(list.size());
        }
        offsets[row] = int32_t(bytes);
        columns.push_back(std::move(data));
    }
    // Parts write to separate ranges, so the copies need no lock. All chunks must be done when
    // this returns, since the lists are reset next.
    QXRunChunks(int64_t(parts.size()), int(parts.size()), [&](int64_t begin, int64_t end, int) {
        for (int64_t i = begin; i < end; ++i) {
            Part& p = parts[size_t(i)];
            copyList(*p.list, p.into, p.offsets, p.bytes, p.row);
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
    // The first task's result decides how many columns are joined; without one the count is zero.
    const size_t lists = !allResults_.empty() && allResults_.front()->result ? allResults_.front()->result->size() : 0;
    DataDocumentTable_ImportList names;
    if (shouldIncludeFileNames_) {
        for (const auto& task : allResults_) {
            const std::string name =
                DataDocumentTable_Import::trimFileName(std::filesystem::path(task->url).filename().string());
            // The first list stands for the task's row count, so "a.csv" with 3 rows and
            // "b.csv.gz" with 2 give a, a, a, b, b.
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
        columns.push_back(std::move(*data));
    }
    if (isCancelled()) return std::nullopt;
    return columns;
}
