/*
 * Edits lists of row texts by row number and settles which UTF-8 stream and offsets a column takes
 * over. Inserting and removing walk the list and the row set side by side in one pass, so both
 * count on ascending rows. The replacing functions hand back the texts they overwrite;
 * KRRowEntriesRecord packs those with their rows into the form KRReplaceRowEntries reads, so undo
 * and redo can run through the same pair. No state is kept between calls.
 */
#include "app/Model/Columns/KRColumnTextRows.h"

#include <algorithm>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQUTF8StringList.h"

// The rows must be distinct and not negative: pos passes each number once, and the loop ends only
// when every row has been met.
std::vector<int64_t> KRInsertTextsAtRows(KRRowTexts& list, const KRIndexSet& rows, const KRRowTexts& texts) {
    std::vector<int64_t> from;
    if (rows.empty()) return from;
    const int64_t m = int64_t(rows.size());
    // The last inserted row has rows.back() - m + 1 old texts before it, so the list needs at
    // least that many. With 2 texts and rows {5}, the list grows to 5 and the result has 6. The
    // added empty texts count as old ones: from becomes 0, 1, 2, 3, 4, -1.
    if (int64_t(list.size()) < rows.back() - m + 1) list.resize(size_t(rows.back() - m + 1));
    KRRowTexts merged;
    merged.reserve(list.size() + rows.size());
    from.reserve(list.size() + rows.size());
    size_t next = 0, old = 0;
    for (int64_t pos = 0; next < rows.size() || old < list.size(); ++pos) {
        if (next < rows.size() && rows[next] == pos) {
            merged.push_back(texts[next++]);
            from.push_back(-1);
        } else if (old < list.size()) {
            merged.push_back(std::move(list[old]));
            from.push_back(int64_t(old++));
        } else {
            merged.emplace_back();
            from.push_back(-2);
        }
    }
    list = std::move(merged);
    return from;
}

// Texts are copied, not moved, because the order may name a row twice and the tail still reads the
// list. {a, b, c} with order {2, 0} gives {c, a, c}.
KRRowTexts KRReorderedTexts(const KRRowTexts& list, const std::vector<int32_t>& order) {
    const int64_t count = int64_t(list.size());
    KRRowTexts out;
    out.reserve(std::max(order.size(), list.size()));
    for (int32_t f : order) out.push_back(f >= 0 && f < count ? list[size_t(f)] : std::string());
    for (size_t i = order.size(); i < list.size(); ++i) out.push_back(list[i]);
    return out;
}

void KRRemoveRowsFromTexts(KRRowTexts& list, const KRIndexSet& rows) {
    KRRowTexts kept;
    kept.reserve(list.size());
    // k only moves forward, which is enough because rows and i both ascend; the inner loop also
    // steps over negative rows.
    size_t k = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        while (k < rows.size() && rows[k] < int64_t(i)) ++k;
        if (k < rows.size() && rows[k] == int64_t(i)) continue;
        kept.push_back(std::move(list[i]));
    }
    list = std::move(kept);
}

void KRRemoveRowsFromValues(double* values, char* marks, int64_t length, const KRIndexSet& rows) {
    // Compacts in place: write never passes read, so no value is overwritten before it has been
    // read. With length 5 and rows {1, 3}, values 0, 2 and 4 end up at 0 to 2 and marks 3 and 4
    // are cleared.
    int64_t write = 0;
    size_t k = 0;
    for (int64_t read = 0; read < length; ++read) {
        while (k < rows.size() && rows[k] < read) ++k;
        if (k < rows.size() && rows[k] == read) continue;
        values[write] = values[read];
        marks[write] = marks[read];
        ++write;
    }
    for (int64_t i = write; i < length; ++i) marks[i] = 0;
}

void KRReplaceRowEntries(KRRowTexts& list, const platform::PropertyList& entries, KRIndexSet& rows,
                         KRRowTexts& oldTexts) {
    const platform::PropertyList* e = entries.get("Entries");
    // The rows come back sorted and without duplicates, so "Entries" must be listed in ascending
    // row order for entry j to belong to rows[j].
    rows = KRIndexSetFromPropertyList(entries.get("Indices") ? *entries.get("Indices") : platform::PropertyList());
    oldTexts.clear();
    for (size_t j = 0; j < rows.size(); ++j) {
        int64_t r = rows[j];
        if (r < 0) continue;
        if (r >= int64_t(list.size())) list.resize(size_t(r + 1));
        // Read after the list has grown, so a row that did not exist records an empty text.
        // Putting the old texts back empties such a row but does not shorten the list.
        oldTexts.push_back(list[size_t(r)]);
        const platform::PropertyList* text = e ? e->at(j) : nullptr;
        list[size_t(r)] = text ? text->asString() : std::string();
    }
}

// The text must not be an element of the list itself, since growing the list can move its
// elements.
KRRowTexts KRSetRowsToText(KRRowTexts& list, const KRIndexSet& rows, const std::string& text) {
    KRRowTexts old;
    for (int64_t r : rows) {
        if (r < 0) continue;
        if (r >= int64_t(list.size())) list.resize(size_t(r + 1));
        old.push_back(list[size_t(r)]);
        list[size_t(r)] = text;
    }
    return old;
}

platform::PropertyList KRRowEntriesRecord(const KRRowTexts& oldTexts, const KRIndexSet& rows) {
    platform::PropertyList::Array old;
    for (const auto& t : oldTexts) old.push_back(platform::PropertyList::string(t));
    return platform::PropertyList::dictionary(
        {{"Entries", platform::PropertyList::array(old)}, {"Indices", KRIndexSetToPropertyList(rows)}});
}

void KRRemoveCharacterFromTexts(KRRowTexts& list, char c, KRIndexSet& rows, KRRowTexts& oldTexts) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].find(c) == std::string::npos) continue;
        // The old text is saved before the erase below changes it. Rows are appended in ascending
        // order, so a set that starts empty stays a proper KRIndexSet.
        oldTexts.push_back(list[i]);
        rows.push_back(int64_t(i));
        list[i].erase(std::remove(list[i].begin(), list[i].end(), c), list[i].end());
    }
}

bool KRCopiedCellStream(const platform::PropertyList& copy, std::shared_ptr<VQCharacterArrayContainer>& stream,
                        std::shared_ptr<VQIntArrayContainer>& offsets) {
    const platform::PropertyList* utf8 = copy.get("UTF8");
    if (!utf8) return false;
    stream = VQCharacterArrayContainer::convertFromRawFormat(*utf8);
    const platform::PropertyList* o = copy.get("UTF8Offsets");
    // Offsets mean nothing without their stream, so they are read only when the stream could be.
    offsets = stream && o ? VQIntArrayContainer::convertFromRawFormat(*o) : nullptr;
    return true;
}

bool KRCellStreamToAdopt(const std::shared_ptr<VQCharacterArrayContainer>& given,
                         const std::shared_ptr<VQIntArrayContainer>& givenOffsets, bool offsetsChecked,
                         std::shared_ptr<VQCharacterArrayContainer>& stream,
                         std::shared_ptr<VQIntArrayContainer>& offsets) {
    // Bytes that are not UTF-8 (a damaged file) become U+FFFD here, so that the
    // row texts, the stream and every save hold the same cells. Rows whose
    // offsets fit are mended where they stand: a NUL inside a row must not
    // make two rows of it and move every row after it.
    const bool rowsKnown =
        givenOffsets && (offsetsChecked || AmbrelColumn::offsetsFitStream(given.get(), givenOffsets.get()));
    AmbrelColumn::Offsets use;
    const AmbrelColumn::Bytes bytes =
        rowsKnown ? AmbrelColumn::storableStream(given, givenOffsets, use) : AmbrelColumn::storableStream(given);
    if (!bytes) {
        VQMessageCenter::seriousErrorMessage("Not the right type");
        return false;
    }
    // The same pointer back means the bytes were kept, so the offsets themselves were at fault.
    // When the bytes were replaced, the given offsets describe another stream and are dropped
    // without a report.
    if (!rowsKnown && givenOffsets && bytes == given) VQMessageCenter::seriousErrorMessage("Invalid offset");
    AmbrelColumn::Bytes adopted = bytes;
    if (!use) {
        use = VQUTF8StringList::computeOffsetsFromUTF8Stream(adopted);
        if (!AmbrelColumn::offsetsFitStream(adopted.get(), use.get())) {
            // A stream whose last text lacks its NUL gets one.
            adopted = AmbrelColumn::combineUTF8WithUTF8(bytes, krcol::makeMask(1, 0));
            // The added NUL changed the stream, so the offsets computed before it no longer
            // describe it.
            use = VQUTF8StringList::computeOffsetsFromUTF8Stream(adopted);
        }
    }
    // The results are set only here, so a failed call leaves the caller's stream and offsets as
    // they were.
    stream = adopted;
    offsets = use;
    return true;
}
