// Cell edits and row operations of the text column. Each picks the form that
// suits it: a cell edit keeps the compact form while the new text is already
// a unique text and the old one stays in use; appends of UTF-8 rows keep the
// stream; everything else works on the string list.
#include <algorithm>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnTextRows.h"
#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQUTF8StringList.h"

// Changes cells and rows of a text column held as a string list, as a UTF-8 stream with offsets,
// or as unique texts with use counts and one index per row, where -1 is an empty cell. Row
// operations first drop the forms they do not edit, change the one left, and then mark the numbers
// stale. Work on the string list is followed by a trim, because rows past the last text count as
// empty. Replaced cell texts go through updateAndUndoEntriesIndices, which records the old texts
// under an operation name that the table at the end maps back to a method.
void KRDataColumnString::trimStringList() {
    if (!stringVersionList_) return;
    while (!stringVersionList_->empty() && stringVersionList_->back().empty()) stringVersionList_->pop_back();
}

// Tries to express the edit by changing one index and the counts, and falls back to the string
// list when that is not possible. Rows past the end are allowed and lengthen the column; a
// negative row is ignored.
void KRDataColumnString::setStringFromStructure(KRColSetStringStruct& edit) {
    const std::string& t = edit.string;
    const int64_t r = edit.row;
    if (r < 0) return;
    removeUTF8Version();
    // The in-place edit needs the compact form to be the sole holder of the texts. If a string
    // list exists as well, the edit goes to that list and the compact form is dropped further
    // down.
    if (numberOfStringInList_ && !stringVersionList_) {
        auto& counts = listOfStringsCount_;
        auto find = [this, &t]() -> int32_t {
            auto m = mapRowStringsIntoNumbers();
            auto it = m.find(t);
            return it == m.end() ? -1 : it->second;
        };
        // Set when the unique texts cannot express the edit: the new text is not among them, or
        // the old one would lose its last use.
        bool toList = false;
        if (r < howManyStringsInList_) {
            int32_t* ix = numberOfStringInList_->mutableIntPointer();
            int32_t a = ix[r];
            std::string old = a >= 0 ? listOfStrings_[size_t(a)] : std::string();
            // An empty cell has index -1 and reads as an empty old text, so clearing an empty cell
            // also ends here without marking anything stale.
            if (old == t) return;
            // A text used once must not be replaced in place, because it would stay in the unique
            // list with a count of 0. With texts A and B and counts 2 and 1, turning one A into B
            // gives 1 and 2, while changing the single B goes to the string list.
            if (a == -1 || counts[size_t(a)] > 1) {
                int32_t k = t.empty() ? -1 : find();
                if (!t.empty() && k < 0) {
                    toList = true;
                } else {
                    // The counts move together with the index; removeRowNumbers and compressList
                    // rely on them to tell which texts are still in use.
                    if (a >= 0) --counts[size_t(a)];
                    ix[r] = k;
                    if (k >= 0) ++counts[size_t(k)];
                    // Clearing the last row also gives up the empty rows before it. With indexes
                    // 0, -1, 1, clearing row 2 walks the row count back from 3 to 1.
                    if (k < 0 && r == howManyStringsInList_ - 1)
                        while (howManyStringsInList_ > 0 && ix[howManyStringsInList_ - 1] == -1) --howManyStringsInList_;
                }
            } else {
                toList = true;
            }
        } else {
            // Cells past the end are empty already, so an empty text must not lengthen the column.
            if (t.empty()) return;
            int32_t k = find();
            if (k < 0) {
                toList = true;
            } else {
                int64_t length = numberOfStringInList_->length();
                if (length <= r) {
                    // Grows ahead of need so that typing row after row does not reallocate each
                    // time. Length 100 and row 105 give max(25, 100), hence 200 entries. The
                    // growth is capped at 100000, so a far row such as 500000 is reached through r
                    // + 1 instead.
                    int64_t grow = std::min<int64_t>(std::max(r - length + 20, length), 100000);
                    numberOfStringInList_ = krcol::resized(numberOfStringInList_, std::max(length + grow, r + 1), -1);
                }
                int32_t* ix = numberOfStringInList_->mutableIntPointer();
                // Entries behind the old row count are spare room, so the gap up to the new row is
                // set to empty before the count makes it visible.
                for (int64_t i = howManyStringsInList_; i < r; ++i) ix[i] = -1;
                ix[r] = k;
                ++counts[size_t(k)];
                howManyStringsInList_ = r + 1;
            }
        }
        if (!toList) {
            markNumbersStale();
            return;
        }
        // Reached with the compact form still unchanged, since each path that sets toList does so
        // before touching an index or a count.
        removeEverythingExceptStringList();
    }
    makeSureStringListExists();
    Strings& list = *stringVersionList_;
    if (r < int64_t(list.size())) {
        list[size_t(r)] = t;
    } else {
        if (t.empty()) return;
        // The list has at most r entries here, so the resize can only pad with empty texts and the
        // new text lands exactly on row r. A list of 3 and row 5 become 5 entries and then 6.
        list.resize(size_t(r));
        list.push_back(t);
    }
    // The indexes no longer describe the edited list, so a compact form held beside it has to go.
    if (numberOfStringInList_) dropCompact();
    trimStringList();
    markNumbersStale();
}

// Moves the rows from the given one on down by count. At or past the end there is nothing to move,
// and trailing empty rows are not kept, so the list stays as it is.
void KRDataColumnString::addEmptyLinesIntoRow(int64_t count, int64_t row) {
    if (count <= 0 || row < 0) return;
    removeEverythingExceptStringList();
    Strings& list = *stringVersionList_;
    if (row >= int64_t(list.size())) return;
    list.insert(list.begin() + row, size_t(count), std::string());
    trimStringList();
    markNumbersStale();
    updateSerialNumber();
}

void KRDataColumnString::addRowIndicesWithStrings(const KRIndexSet& rows, const Strings& given) {
    // Checking the first row alone is enough for negative rows as long as the rows are in
    // ascending order.
    if (rows.empty() || rows.front() < 0) return;
    removeEverythingExceptStringList();
    Strings texts = given;
    // Gives each row a text: three rows with two texts insert an empty third one. Surplus texts
    // are kept in the copy.
    texts.resize(std::max(texts.size(), rows.size()));
    KRInsertTextsAtRows(*stringVersionList_, rows, texts);
    trimStringList();
    markNumbersStale();
    updateSerialNumber();
}

// Inserts rows from another column's content and avoids unpacking where it can: stream onto stream
// at the end, indexes into indexes when this column is compact, and plain texts otherwise.
void KRDataColumnString::addRowIndicesWithDataFrom(const KRIndexSet& rows, const KRRecreateDataColumn& s) {
    if (!s.integers()) {
        // Joining streams can only append, so the rows must form one run that starts right after
        // the last entry.
        if (s.savedAsUTF8() && KRIsContiguous(rows) && rows.front() == howManyEntries()) {
            removeEverythingExceptUTF8();
            utf8ByteStream_ = combineUTF8WithUTF8(utf8ByteStream_, s.utf8());
            // The offsets are computed again over the joined stream, because those of the old
            // stream do not cover the added rows.
            offsetIntoUTF8ByteStream_ = VQUTF8StringList::computeOffsetsFromUTF8Stream(utf8ByteStream_);
            markNumbersStale();
            updateSerialNumber();
            return;
        }
        addRowIndicesWithStrings(rows, s.strings());
        return;
    }
    // Indexes without the texts they point to cannot be turned into cells.
    if (!s.hasStrings()) {
        VQMessageCenter::seriousErrorMessage("Invalid input");
        return;
    }
    if (rows.empty()) return;
    const Strings theirs = s.strings();
    const int64_t L = s.integers()->length();
    const int32_t* theirIx = s.integers()->constIntPointer();
    // Without a compact form here there is nothing to merge indexes into, so the source is
    // unpacked to one text per row. An index outside its texts becomes an empty cell.
    if (!numberOfStringInList_) {
        Strings expanded;
        for (int64_t i = 0; i < L; ++i)
            expanded.push_back(theirIx[i] >= 0 && size_t(theirIx[i]) < theirs.size() ? theirs[size_t(theirIx[i])] : std::string());
        addRowIndicesWithStrings(rows, expanded);
        return;
    }
    // The merge below reads a target row for each of the L incoming entries, so fewer rows than
    // entries would read past the end of rows.
    if (int64_t(rows.size()) < L) {
        VQMessageCenter::seriousErrorMessage("Incompatible lengths");
        return;
    }
    removeEverythingExceptCompactVersion();
    Strings unique = listOfStrings_;
    auto mine = mapRowStringsIntoNumbers();
    bool added = false;
    for (const auto& t : theirs)
        if (!mine.count(t)) {
            unique.push_back(t);
            // Marks the text as seen, so a text that occurs twice in the incoming list is added
            // once. The value itself is not used as an index.
            mine[t] = -1;
            added = true;
        }
    // Sorting new texts in shifts the positions of the existing ones, so both sides need a
    // translation. With apple and pear here and fig incoming, the list becomes apple, fig, pear:
    // old index 1 turns into 2 and incoming index 0 into 1.
    std::vector<int32_t> oldToNew(listOfStrings_.size()), theirToNew(theirs.size(), -1);
    if (added) {
        std::stable_sort(unique.begin(), unique.end(), KRLessCaseInsensitive);
        unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    }
    std::map<std::string, int32_t> position;
    for (size_t i = 0; i < unique.size(); ++i) position[unique[i]] = int32_t(i);
    for (size_t i = 0; i < listOfStrings_.size(); ++i) oldToNew[i] = position[listOfStrings_[i]];
    // Empty cells are written as -1 and not as an index to an empty text.
    for (size_t i = 0; i < theirs.size(); ++i) theirToNew[i] = theirs[i].empty() ? -1 : position[theirs[i]];
    const int64_t oldCount = howManyStringsInList_;
    std::vector<int32_t> out;
    out.reserve(size_t(oldCount + L));
    const int32_t* ix = numberOfStringInList_->constIntPointer();
    int64_t old = 0;
    for (int64_t j = 0; j < L; ++j) {
        // The rows are positions in the finished column, so old rows are copied until the output
        // reaches the next one. Old rows a, b, c with x and y going to rows 1 and 3 give a, x, b,
        // y, c. This needs ascending rows.
        while (int64_t(out.size()) < rows[size_t(j)] && old < oldCount) {
            int32_t k = ix[old++];
            out.push_back(k >= 0 ? oldToNew[size_t(k)] : -1);
        }
        int32_t k = theirIx[j];
        out.push_back(k >= 0 && size_t(k) < theirToNew.size() ? theirToNew[size_t(k)] : -1);
    }
    // Old rows behind the last inserted one follow unchanged in order.
    while (old < oldCount) {
        int32_t k = ix[old++];
        out.push_back(k >= 0 ? oldToNew[size_t(k)] : -1);
    }
    replaceStringsFromUniqueIndex(unique, krcol::offsetsFrom(out));
    markNumbersStale();
}

// Removes rows in the form at hand: the compact form by filtering indexes, the stream when the
// rows are one contiguous run, and otherwise the string list.
void KRDataColumnString::removeRowNumbers(const KRIndexSet& rows) {
    if (rows.empty()) return;
    if (numberOfStringInList_ && listOfStringsCount_.size() == listOfStrings_.size()) {
        removeEverythingExceptCompactVersion();
        const int32_t* ix = numberOfStringInList_->constIntPointer();
        std::vector<int32_t> kept;
        kept.reserve(size_t(howManyStringsInList_));
        size_t k = 0;
        // Both sequences are walked once, with k moving only forward, so the rows must ascend;
        // duplicates and negative rows are stepped over. Removing rows 1 and 3 of five keeps 0, 2
        // and 4.
        for (int64_t i = 0; i < howManyStringsInList_; ++i) {
            while (k < rows.size() && rows[k] < i) ++k;
            if (k < rows.size() && rows[k] == i) continue;
            kept.push_back(ix[i]);
        }
        // Counting the kept rows afresh leaves a 0 at each text that lost its last row, which is
        // what compressList looks for.
        std::fill(listOfStringsCount_.begin(), listOfStringsCount_.end(), 0);
        for (int32_t x : kept)
            if (x >= 0) ++listOfStringsCount_[size_t(x)];
        numberOfStringInList_ = krcol::offsetsFrom(kept);
        howManyStringsInList_ = int64_t(kept.size());
        // Has to come after the new counts and indexes are in place, since it reads the counts and
        // rewrites the indexes.
        compressList();
    } else if (utf8OffsetVersionExists() && KRIsContiguous(rows)) {
        removeEverythingExceptUTF8();
        removeContiguousRowsFromUTF8(rows, utf8ByteStream_, offsetIntoUTF8ByteStream_);
    } else {
        removeEverythingExceptStringList();
        KRRemoveRowsFromTexts(*stringVersionList_, rows);
        trimStringList();
    }
    markNumbersStale();
    updateSerialNumber();
}

// Drops the unique texts with a count of 0 and renumbers the rest. The order of the remaining
// texts is kept, so a sorted list stays sorted.
void KRDataColumnString::compressList() {
    if (!numberOfStringInList_) {
        VQMessageCenter::seriousErrorMessage("Should not be called (string list 2)");
        return;
    }
    if (std::find(listOfStringsCount_.begin(), listOfStringsCount_.end(), 0) == listOfStringsCount_.end()) return;
    // Maps old text numbers to new ones. Counts 2, 0, 1 give 0, -1, 1, so a row that pointed to
    // text 2 now points to text 1.
    std::vector<int32_t> remap(listOfStrings_.size(), -1);
    Strings used;
    std::vector<int32_t> counts;
    for (size_t i = 0; i < listOfStrings_.size(); ++i) {
        if (listOfStringsCount_[i] == 0) continue;
        remap[i] = int32_t(used.size());
        used.push_back(listOfStrings_[i]);
        counts.push_back(listOfStringsCount_[i]);
    }
    int32_t* ix = numberOfStringInList_->mutableIntPointer();
    // Runs over the whole array, spare entries behind the row count included, so that no old
    // number is left there.
    for (int64_t i = 0; i < numberOfStringInList_->length(); ++i)
        if (ix[i] >= 0) ix[i] = size_t(ix[i]) < remap.size() ? remap[size_t(ix[i])] : -1;
    listOfStrings_ = std::move(used);
    listOfStringsCount_ = std::move(counts);
    // Both caches were built from the longer list. Binary saving reuses the UTF-8 copy when it
    // exists, so keeping it would write texts that do not match the new indexes.
    listOfStringsAsUTF8_.reset();
    cachedMapRowStringIntoNumbers_.reset();
}

// Entry i of order names the old row that moves to row i: 2, 0, 1 turns A, B, C into C, A, B. A
// source row that is negative or past the end gives an empty cell.
void KRDataColumnString::reorderRows(const std::vector<int32_t>& order) {
    const int64_t n = int64_t(order.size());
    if (numberOfStringInList_) {
        removeEverythingExceptCompactVersion();
        const int64_t oldLength = numberOfStringInList_->length();
        // At least as long as the old array, so that rows behind a shorter order keep their place.
        std::vector<int32_t> out(size_t(std::max(n, oldLength)), -1);
        const int32_t* ix = numberOfStringInList_->constIntPointer();
        for (int64_t i = 0; i < n; ++i)
            if (order[size_t(i)] >= 0 && order[size_t(i)] < howManyStringsInList_) out[size_t(i)] = ix[order[size_t(i)]];
        for (int64_t i = n; i < oldLength; ++i) out[size_t(i)] = ix[i];
        int64_t count = int64_t(out.size());
        while (count > 0 && out[size_t(count - 1)] == -1) --count;
        // An order may repeat or omit rows, so the counts cannot be carried over.
        std::fill(listOfStringsCount_.begin(), listOfStringsCount_.end(), 0);
        for (int64_t i = 0; i < count; ++i)
            if (out[size_t(i)] >= 0) ++listOfStringsCount_[size_t(out[size_t(i)])];
        numberOfStringInList_ = krcol::offsetsFrom(out);
        howManyStringsInList_ = count;
    } else {
        removeEverythingExceptStringList();
        *stringVersionList_ = KRReorderedTexts(*stringVersionList_, order);
        trimStringList();
    }
    markNumbersStale();
    updateSerialNumber();
}

// Also the target of the undo record written by updateAndUndoEntriesIndices. As it records the
// replaced texts in turn, undoing and redoing run through the same method.
void KRDataColumnString::replaceRowEntries(const platform::PropertyList& entries) {
    removeEverythingExceptStringList();
    KRIndexSet rows;
    Strings old;
    KRReplaceRowEntries(*stringVersionList_, entries, rows, old);
    updateAndUndoEntriesIndices(old, rows);
}

// Expects the cells to be changed already, so the caller must hand over the texts they held
// before, matched to rows.
void KRDataColumnString::updateAndUndoEntriesIndices(const Strings& oldTexts, const KRIndexSet& rows) {
    recordUndoFor(*this, "replaceRowEntries:", KRRowEntriesRecord(oldTexts, rows));
    trimStringList();
    markNumbersStale();
    updateSerialNumber();
    announceEditedCells();
}

void KRDataColumnString::removeQuote() {
    removeEverythingExceptStringList();
    Strings old;
    KRIndexSet rows;
    KRRemoveCharacterFromTexts(*stringVersionList_, '"', rows, old);
    asciiDataChanged();
    // Without a changed cell no undo step is recorded.
    if (!rows.empty()) updateAndUndoEntriesIndices(old, rows);
}

void KRDataColumnString::setSelectedIndicesToString(const std::string& text) {
    KRDataTableLink* t = table();
    KRIndexSet rows = t ? t->selectedRows() : KRIndexSet();
    removeEverythingExceptStringList();
    const Strings old = KRSetRowsToText(*stringVersionList_, rows, text);
    updateAndUndoEntriesIndices(old, rows);
}

// Passes the stream on directly when it is there and no compact form is held; otherwise the texts
// go over as a list.
std::shared_ptr<AmbrelColumn> KRDataColumnString::convertToSpecifiedColumn() {
    std::shared_ptr<KRDataColumnSpecified> column;
    if (utf8OffsetVersionExists() && !numberOfStringInList_)
        column = KRDataColumnSpecified::createWithUTF8OffsetsForDocument(utf8ByteStream_, offsetIntoUTF8ByteStream_, document());
    else
        column = KRDataColumnSpecified::createFromListForDocument(stringList(), document());
    column->setName(displayName());
    return column;
}

namespace {
// Built once on the first call. The names are the strings given to recordUndoFor, so renaming one
// here without the other would leave a recorded step without its method.
const KROperationTable<KRDataColumnString>& stringOperations() {
    static const KROperationTable<KRDataColumnString> table{
        {"replaceRowEntries:", [](KRDataColumnString& c, const platform::PropertyList& a) { c.replaceRowEntries(a); }},
        {"setMapList:", [](KRDataColumnString& c, const platform::PropertyList& a) { c.setMapList(a); }},
        {"addAMapLine:", [](KRDataColumnString& c, const platform::PropertyList& a) { c.addAMapLine(a); }},
        {"replaceMapLine:", [](KRDataColumnString& c, const platform::PropertyList& a) { c.replaceMapLine(a); }},
        {"removeAMapLine:", [](KRDataColumnString& c, const platform::PropertyList& a) { c.removeAMapLine(a.asInteger()); }},
    };
    return table;
}
}  // namespace

bool KRDataColumnString::answersOperation(const std::string& operation) const {
    return stringOperations().contains(operation) || AmbrelColumn::answersOperation(operation);
}

// The base class gets its turn only when the table here did not perform the operation.
// answersOperation asks in the same order, so the two have to stay in step.
bool KRDataColumnString::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    return stringOperations().perform(*this, operation, argument) || AmbrelColumn::performOperation(operation, argument);
}
