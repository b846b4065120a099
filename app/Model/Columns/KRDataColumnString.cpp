/*
 * Holds a column of texts in interchangeable forms: a string per row, one byte stream with row
 * offsets, unique texts with a number per row (the compact form), or joined texts taken as they
 * came. The makeSure methods derive a wanted form from one already held and keep both, so several
 * forms can exist at once and must describe the same rows. The removeEverythingExcept methods
 * build the form to keep before dropping others. Replacing the content works the other way round:
 * all forms go first, then a single new one is installed, because a leftover form would still be
 * read as current.
 */
#include "app/Model/Columns/KRDataColumnString.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_map>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnTextRows.h"
#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRJoinedTexts.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "core/Support/QXParallelChunks.h"
#include "platform/Text/AsciiCase.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQUTF8StringList.h"

KRDataColumnString::KRDataColumnString(KRDocumentLink* document) : AmbrelColumn(document) {
    // A new column holds an empty list, not no form at all. Code that installs another form has to
    // reset this list, or makeSureStringListExists() would accept it as the column's content.
    stringVersionList_ = Strings();
}

std::shared_ptr<KRDataColumnString> KRDataColumnString::createEmptyFor(KRDocumentLink* document) {
    return create<KRDataColumnString>(document);
}

std::shared_ptr<KRDataColumnString> KRDataColumnString::createFromListForDocument(const Strings& texts,
                                                                                  KRDocumentLink* document) {
    auto c = create<KRDataColumnString>(document);
    c->stringVersionList_ = texts;
    return c;
}

std::shared_ptr<KRDataColumnString> KRDataColumnString::createFromListReferencesForDocument(const Strings& unique,
                                                                                            const Offsets& references,
                                                                                            KRDocumentLink* document) {
    if (!references) {
        VQMessageCenter::seriousErrorMessage("Serious error");
        return nullptr;
    }
    auto c = create<KRDataColumnString>(document);
    c->stringVersionList_.reset();
    // The texts are taken in the given order, neither sorted nor merged, unlike the list that
    // buildCompactOf() makes.
    c->listOfStrings_ = unique;
    // A mutable index is shared with the caller, so the range check below also rewrites the
    // caller's array; one that is not mutable is copied first.
    c->numberOfStringInList_ = references->isMutable() ? references : references->mutableCopy();
    c->howManyStringsInList_ = c->numberOfStringInList_->length();
    // Checked and counted in chunks at once (the index of a long column is
    // tens of megabytes), each chunk with counts of its own while they are few.
    const int64_t n = c->howManyStringsInList_;
    const int32_t size = int32_t(unique.size());
    // Each chunk has a counter for every unique text, so the cost is chunks times texts. At 65536
    // texts that is 256 KB per chunk; above that a single chunk does the work.
    const int chunks = unique.size() <= (size_t(1) << 16) ? QXChunkCountFor(n, 1 << 18) : 1;
    std::vector<std::vector<int32_t>> counts(size_t(chunks), std::vector<int32_t>(unique.size(), 0));
    int32_t* ix = c->numberOfStringInList_->mutableIntPointer();
    QXRunChunks(n, chunks, [&](int64_t begin, int64_t end, int chunk) {
        std::vector<int32_t>& count = counts[size_t(chunk)];
        for (int64_t i = begin; i < end; ++i) {
            // Out of range numbers become -1, the mark of an empty cell. With 3 unique texts, 3
            // and -5 turn into -1 while 0 to 2 stay and are counted.
            if (ix[i] < -1 || ix[i] >= size) ix[i] = -1;
            if (ix[i] >= 0) ++count[size_t(ix[i])];
        }
    });
    c->listOfStringsCount_.assign(unique.size(), 0);
    // Summed after the chunks have finished, so no counter is ever written by two chunks.
    for (const std::vector<int32_t>& count : counts)
        for (size_t k = 0; k < count.size(); ++k) c->listOfStringsCount_[k] += count[k];
    return c;
}

std::shared_ptr<KRDataColumnString> KRDataColumnString::createWithUTF8OffsetsForDocument(const Bytes& bytes,
                                                                                         const Offsets& offsets,
                                                                                         KRDocumentLink* document) {
    if (!bytes) {
        VQMessageCenter::seriousErrorMessage("should not be nil");
        return nullptr;
    }
    auto c = create<KRDataColumnString>(document);
    // If the stream is refused, the replacement returns without touching anything, and the caller
    // gets an empty column and not a null pointer.
    c->replaceDataWithUTF8Offsets(bytes, offsets);
    return c;
}

std::shared_ptr<KRDataColumnString> KRDataColumnString::createWithJoinedTextsForDocument(
    const std::shared_ptr<const KRJoinedTexts>& texts, KRDocumentLink* document) {
    if (!texts) {
        VQMessageCenter::seriousErrorMessage("should not be nil");
        return nullptr;
    }
    auto c = create<KRDataColumnString>(document);
    // Removes the empty list set by the constructor, so that the joined texts are the only form
    // held.
    c->dropAllForms();
    c->updateSerialNumber();
    c->joinedTexts_ = texts;
    c->markNumbersStale();
    return c;
}

void KRDataColumnString::takeImportedCells(const KRImportedCells& cells) {
    // Joined texts take precedence when both are given; the byte stream is used only without them.
    if (!cells.joined) return replaceDataWithUTF8Offsets(cells.bytes, cells.offsets, cells.offsetsChecked);
    dropAllForms();
    updateSerialNumber();
    joinedTexts_ = cells.joined;
    markNumbersStale();
}

// Hands the joined texts over together with the two stream members they are to be turned into.
// utf8Offsets() relies on this to have offsets for a column that was given joined texts.
void KRDataColumnString::joinHeldTexts() { KRJoinedTexts::joinInto(joinedTexts_, utf8ByteStream_, offsetIntoUTF8ByteStream_); }

std::string KRDataColumnString::toolTipForColumn() {
    return VQNumberFormatter::convertToLocalizedCount(howManyEntries()) + " entries";
}

std::string KRDataColumnString::description() {
    std::string n = displayName();
    return "Text column with " + VQNumberFormatter::convertToLocalizedCount(howManyEntries()) + " entries" +
           (n.empty() ? "" : ". Name = \"" + n + "\"");
}

int64_t KRDataColumnString::memoryUsed() {
    // Adds up every form, since several can be held together. The factors are bytes per element: 4
    // for offsets, row numbers and counts, 8 for a number. Strings count with their capacity,
    // which can exceed their length.
    int64_t bytes = 0;
    if (stringVersionList_)
        for (const auto& s : *stringVersionList_) bytes += int64_t(s.capacity() + sizeof(std::string));
    for (const auto& s : listOfStrings_) bytes += int64_t(s.capacity() + sizeof(std::string));
    bytes += krcol::lengthOf(utf8ByteStream_) + 4 * krcol::lengthOf(offsetIntoUTF8ByteStream_) +
             4 * krcol::lengthOf(numberOfStringInList_) + 4 * int64_t(listOfStringsCount_.size()) +
             krcol::lengthOf(listOfStringsAsUTF8_) + 8 * krcol::lengthOf(numberVersion_) +
             krcol::lengthOf(maskForNumberVersion_);
    if (joinedTexts_) bytes += joinedTexts_->memoryHeld();
    return bytes;
}

void KRDataColumnString::asciiDataChanged() { forgetCachedFile(); }

// ---- forms --------------------------------------------------------------------------------

void KRDataColumnString::dropCompact() {
    // These members only make sense together: row numbers point into the unique texts, and the
    // counts, the joined bytes and the cached map follow that list's order. Clearing just some
    // would leave numbers pointing at the wrong texts.
    listOfStrings_.clear();
    listOfStringsAsUTF8_.reset();
    cachedMapRowStringIntoNumbers_.reset();
    listOfStringsCount_.clear();
    numberOfStringInList_.reset();
    howManyStringsInList_ = 0;
}

void KRDataColumnString::dropAllForms() {
    // Leaves the column with no form, which reads as 0 rows. Numbers, serial number and cached
    // file are not touched here, so callers deal with those themselves after installing the new
    // form.
    dropCompact();
    joinedTexts_.reset();
    utf8ByteStream_.reset();
    offsetIntoUTF8ByteStream_.reset();
    stringVersionList_.reset();
}

void KRDataColumnString::makeSureStringListExists() {
    // A list already held wins, then the byte stream, then the compact form. The source form is
    // kept, and a column with no form gets an empty list.
    if (stringVersionList_) return;
    if (utf8OffsetVersionExists())
        stringVersionList_ = computeStringsFromUTF8Starts(utf8ByteStream_.get(), offsetIntoUTF8ByteStream_.get());
    else if (numberOfStringInList_)
        stringVersionList_ = computeStringListFromListReferencesHowMany(listOfStrings_, numberOfStringInList_.get(),
                                                                         howManyStringsInList_);
    else
        stringVersionList_ = Strings();
}

void KRDataColumnString::makeSureUTF8Exists() {
    if (utf8OffsetVersionExists()) return;
    if (numberOfStringInList_ && !stringVersionList_) {
        // Straight from the compact form, without a string per row.
        Offsets refs = krcol::resized(numberOfStringInList_, howManyStringsInList_, -1);
        utf8ByteStream_ = utf8BytesFromStringListIndices(listOfStrings_, refs.get());
    } else {
        makeSureStringListExists();
        utf8ByteStream_ = VQUTF8StringList::utf8BytesFromStringList(*stringVersionList_);
    }
    // The offsets are derived from the finished stream, so the two always describe the same bytes.
    offsetIntoUTF8ByteStream_ = VQUTF8StringList::computeOffsetsFromUTF8Stream(utf8ByteStream_);
    asciiDataChanged();
}

namespace {
// The distinct texts of a run of rows in the order they first appear, each
// row given its text's number there. An open-addressing table: the texts of
// a column repeat, and a probe that stays in one small array is what makes
// the pass as fast as reading the rows.
class DistinctTexts {
public:
    int32_t numberOf(std::string_view text) {
        // Keeps the table at most half full, so a probe always meets a free slot and the loop
        // below ends. The first call makes 64 slots, which hold 32 texts; the next call after that
        // doubles them.
        if (2 * (order_.size() + 1) > slots_.size()) grow();
        const Key key = keyOf(text);
        const uint64_t h = hashOf(key, text);
        for (size_t at = h & mask_;; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.number < 0) {
                slot = {h, key, int32_t(order_.size())};
                // Only a view is stored, not the characters. The text's storage must stay in place
                // and unchanged for as long as this table is used.
                order_.push_back(text);
                return slot.number;
            }
            // The hash is compared first because it rules out nearly all other texts cheaply. Up
            // to 16 bytes the key holds the entire text, so equal keys mean equal texts; longer
            // ones need the full comparison, as their middle is not in the key.
            if (slot.hash == h && slot.key.a == key.a && slot.key.b == key.b && slot.key.length == key.length &&
                (key.length <= 16 || order_[size_t(slot.number)] == text))
                return slot.number;
        }
    }
    const std::vector<std::string_view>& order() const { return order_; }

private:
    // A text of at most 16 bytes is told apart by its length and two words
    // read from its start and its end (overlapping for shorter texts); a
    // longer one by those and a comparison of the whole text.
    struct Key {
        uint64_t a = 0, b = 0;
        uint32_t length = 0;
    };
    static uint64_t load(const char* p, size_t n) {
        uint64_t w = 0;
        // Copying allows a read from any address, aligned or not. With n below 8 the remaining
        // bytes stay zero, so equal texts give equal words.
        std::memcpy(&w, p, n);
        return w;
    }
    static Key keyOf(std::string_view t) {
        const char* p = t.data();
        const size_t n = t.size();
        Key k;
        k.length = uint32_t(n);
        if (n >= 8) {
            // First and last 8 bytes. For 10 bytes these are 0 to 7 and 2 to 9, which overlap but
            // leave none out; from 17 bytes on there is a gap between them.
            k.a = load(p, 8);
            k.b = load(p + n - 8, 8);
        } else if (n >= 4) {
            // For the 6 bytes "abcdef" this joins "abcd" and "cdef" in one word.
            k.a = load(p, 4) | (load(p + n - 4, 4) << 32);
        } else if (n > 0) {
            // First, middle and last byte cover 1 to 3 bytes completely: for "ab" they are a, b, b
            // and for "a" three times a. The length in the key keeps "ab" apart from "abb", which
            // gives the same three bytes.
            k.a = uint64_t(uint8_t(p[0])) | uint64_t(uint8_t(p[n / 2])) << 8 | uint64_t(uint8_t(p[n - 1])) << 16;
        }
        return k;
    }
    static uint64_t mix(uint64_t h, uint64_t w) {
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        return h ^ (h >> 32);
    }
    static uint64_t hashOf(const Key& k, std::string_view t) {
        uint64_t h = mix(mix(0x9E3779B97F4A7C15ull ^ k.length, k.a), k.b);
        // Adds whole words between the first and last 8 bytes for texts of 24 bytes or more. A few
        // bytes can be left out, as bytes 8 to 11 of a 20 byte text are; such texts may share a
        // hash, and numberOf() then tells them apart by comparing them fully.
        for (size_t i = 8; i + 16 <= t.size(); i += 8) h = mix(h, load(t.data() + i, 8));
        // The slot comes from the low bits, which one multiplication leaves
        // alike for texts that differ only in their last bytes ("item 12",
        // "item 13"): those would crowd into a few slots. A final mixing
        // spreads every byte over every bit.
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        return h ^ (h >> 29);
    }
    struct Slot {
        uint64_t hash = 0;
        Key key;
        int32_t number = -1;
    };
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        // The size stays a power of two (64, 128, 256), which is what lets hash & mask_ stand in
        // for a remainder.
        slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
        mask_ = slots_.size() - 1;
        for (const Slot& s : old)
            if (s.number >= 0) {
                // Slots are placed anew from their stored hash. The texts need no comparing, as
                // they are already known to differ, and they keep their numbers, so numbers given
                // out earlier remain valid.
                size_t at = s.hash & mask_;
                while (slots_[at].number >= 0) at = (at + 1) & mask_;
                slots_[at] = s;
            }
    }
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    std::vector<std::string_view> order_;
};

// One chunk's rows as they are read: its own table of texts, each text's
// count, and each row's number in that table (-1 for an empty cell).
struct ChunkTexts {
    DistinctTexts texts;
    std::vector<int32_t> count;
    int32_t* index = nullptr;

    int32_t numberOf(std::string_view t) {
        if (t.empty()) return -1;
        const int32_t k = texts.numberOf(t);
        // Numbers are handed out in sequence, so a number equal to the size of the counts belongs
        // to a text seen for the first time. It starts at 0; put() does the counting for each row.
        if (size_t(k) == count.size()) count.push_back(0);
        return k;
    }
    void put(int64_t row, int32_t k) {
        // All chunks write to one shared array, which works because their row ranges do not
        // overlap.
        index[row] = k;
        if (k >= 0) ++count[size_t(k)];
    }
};

// Unique non-empty texts of the rows, sorted case-insensitively, and each
// row's index and each text's count. The rows are read in chunks at once,
// each with its own table of texts; the chunks' texts are then joined in
// chunk order, which gives every text the number a single pass over the
// rows would give it. `visit(begin, end, chunk)` gives rows [begin, end)
// their numbers in order (`chunk.put(row, chunk.numberOf(text))`).
template <class Visit>
AmbrelColumn::Offsets buildCompactOf(int64_t n, Visit visit, AmbrelColumn::Strings& unique,
                                     std::vector<int32_t>& counts) {
    // The last pass reads every entry, so visit has to put a number for each row, -1 for the empty
    // ones.
    AmbrelColumn::Offsets offsets = krcol::makeOffsets(n);
    int32_t* index = offsets->mutableIntPointer();
    const int chunks = QXChunkCountFor(n, 1 << 18);
    std::vector<ChunkTexts> local(static_cast<size_t>(chunks));
    QXRunChunks(n, chunks, [&](int64_t begin, int64_t end, int chunk) {
        local[size_t(chunk)].index = index;
        visit(begin, end, local[size_t(chunk)]);
    });
    DistinctTexts all;
    std::vector<std::vector<int32_t>> toAll(static_cast<size_t>(chunks));
    for (int c = 0; c < chunks; ++c)
        for (std::string_view t : local[size_t(c)].texts.order()) toAll[size_t(c)].push_back(all.numberOf(t));
    const std::vector<std::string_view>& order = all.order();
    std::vector<int32_t> sorted(order.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    // Texts are told apart by exact bytes but sorted without regard to case. "Apple" and "apple"
    // therefore stay two entries, and the stable sort leaves them in order of first appearance, so
    // the result does not depend on how many chunks ran.
    std::stable_sort(sorted.begin(), sorted.end(), [&order](int32_t a, int32_t b) {
        return platform::asciiCompareIgnoringCase(order[size_t(a)], order[size_t(b)]) < 0;
    });
    std::vector<int32_t> rank(order.size());
    unique.clear();
    unique.reserve(order.size());
    for (size_t k = 0; k < sorted.size(); ++k) {
        // Turns the sort round: from a text's common number to its place in the sorted list. For
        // b, a, c the sorted order is 1, 0, 2 and the ranks are 1, 0, 2, so chunk 1's table {2, 1}
        // becomes {2, 0}.
        rank[size_t(sorted[k])] = int32_t(k);
        unique.emplace_back(order[size_t(sorted[k])]);
    }
    // Each chunk's numbers become places in the sorted list, and its counts join there.
    counts.assign(order.size(), 0);
    for (int c = 0; c < chunks; ++c)
        for (size_t k = 0; k < toAll[size_t(c)].size(); ++k) {
            int32_t& to = toAll[size_t(c)][k];
            to = rank[size_t(to)];
            counts[size_t(to)] += local[size_t(c)].count[k];
        }
    // Row numbers are still those of the chunk that wrote them, so this pass must split the rows
    // exactly as the first did. That is why it uses the same n and chunk count.
    QXRunChunks(n, chunks, [&](int64_t begin, int64_t end, int chunk) {
        const std::vector<int32_t>& place = toAll[size_t(chunk)];
        for (int64_t i = begin; i < end; ++i)
            if (int32_t& ix = index[i]; ix >= 0) ix = place[size_t(ix)];
    });
    return offsets;
}

template <class RowView>
AmbrelColumn::Offsets buildCompact(int64_t n, RowView view, AmbrelColumn::Strings& unique,
                                   std::vector<int32_t>& counts) {
    // The view is called from several chunks and must return text in storage that outlives this
    // call, since the tables keep only views until the unique texts are copied.
    return buildCompactOf(
        n,
        [&view](int64_t begin, int64_t end, ChunkTexts& chunk) {
            for (int64_t i = begin; i < end; ++i) chunk.put(i, chunk.numberOf(view(i)));
        },
        unique, counts);
}
}  // namespace

void KRDataColumnString::makeSureCompactVersionExists() {
    // An index without a matching set of counts is not taken as complete; it is rebuilt from
    // another form.
    if (numberOfStringInList_ && listOfStringsCount_.size() == listOfStrings_.size()) return;
    Offsets index;
    Strings unique;
    std::vector<int32_t> counts;
    int64_t n;
    if (!stringVersionList_ && utf8OffsetVersionExists()) {
        // There is one more offset than there are rows. Each text is followed by one byte that is
        // not part of it, hence the -1 in the length: offsets 0, 3, 5 mean two rows, of 2 bytes
        // and 1 byte.
        n = offsetIntoUTF8ByteStream_->length() - 1;
        const char* b = utf8ByteStream_->constCharPointer();
        const int32_t* o = offsetIntoUTF8ByteStream_->constIntPointer();
        index = buildCompact(n, [b, o](int64_t i) { return std::string_view(b + o[i], size_t(o[i + 1] - o[i] - 1)); },
                             unique, counts);
    } else {
        makeSureStringListExists();
        const Strings& list = *stringVersionList_;
        n = int64_t(list.size());
        index = buildCompact(n, [&list](int64_t i) { return std::string_view(list[size_t(i)]); }, unique, counts);
    }
    // The members are replaced only now, because the build above may still be reading texts that
    // were derived from the old ones. The joined bytes and the map belong to the old list and go
    // with it.
    listOfStrings_ = std::move(unique);
    listOfStringsAsUTF8_.reset();
    cachedMapRowStringIntoNumbers_.reset();
    listOfStringsCount_ = std::move(counts);
    numberOfStringInList_ = std::move(index);
    howManyStringsInList_ = n;
    asciiDataChanged();
}

std::shared_ptr<KRDataColumnString> KRDataColumnString::createCompactFromRunsForDocument(
    const std::vector<CompactRun>& runs, KRDocumentLink* document) {
    // Where each run's empty cells and its own rows start.
    std::vector<int64_t> first;
    int64_t n = 0;
    for (const CompactRun& run : runs) {
        // Negative sizes are refused before any row is placed, as they would make the start rows
        // below run backwards.
        if (run.emptyRowsBefore < 0 || run.rows < 0 || (run.rows > 0 && (!run.unique || !run.index))) return nullptr;
        first.push_back(n);
        n += run.emptyRowsBefore + run.rows;
    }
    // Each run's texts are looked up once per chunk, where they first show;
    // its other rows take the number found then.
    constexpr int32_t kUnseen = -2;
    const auto visit = [&](int64_t begin, int64_t end, ChunkTexts& chunk) {
        // Finds the last run that starts at or before this chunk's first row. Runs of 2 empty and
        // 3 own rows, then 1 and 4, start at 0 and 5: a chunk beginning at row 4 starts in run 0,
        // one beginning at row 6 in run 1.
        size_t r = size_t(std::upper_bound(first.begin(), first.end(), begin) - first.begin()) - 1;
        for (int64_t i = begin; i < end; ++r) {
            const CompactRun& run = runs[r];
            const int64_t own = first[r] + run.emptyRowsBefore, stop = std::min(end, own + run.rows);
            // Does nothing when the chunk begins past the run's empty rows; then i is already
            // among the run's own rows.
            for (; i < std::min(end, own); ++i) chunk.put(i, -1);
            const Strings& texts = *run.unique;
            // Sized only if this chunk holds some of the run's own rows. It is made anew for each
            // run, because the same number means a different text in another run.
            std::vector<int32_t> local(i < stop ? texts.size() : 0, kUnseen);
            for (; i < stop; ++i) {
                const int32_t k = run.index[i - own];
                if (k < 0 || size_t(k) >= texts.size()) {
                    chunk.put(i, -1);
                    continue;
                }
                int32_t& number = local[size_t(k)];
                if (number == kUnseen) number = chunk.numberOf(texts[size_t(k)]);
                chunk.put(i, number);
            }
        }
    };
    Strings unique;
    std::vector<int32_t> counts;
    Offsets index = buildCompactOf(n, visit, unique, counts);
    auto c = create<KRDataColumnString>(document);
    c->stringVersionList_.reset();
    c->listOfStrings_ = std::move(unique);
    c->listOfStringsCount_ = std::move(counts);
    c->numberOfStringInList_ = std::move(index);
    c->howManyStringsInList_ = n;
    return c;
}

void KRDataColumnString::removeEverythingExceptCompactVersion() {
    // Has to come first: the forms dropped below may be the only source the compact one can be
    // built from.
    makeSureCompactVersionExists();
    utf8ByteStream_.reset();
    offsetIntoUTF8ByteStream_.reset();
    stringVersionList_.reset();
}

void KRDataColumnString::removeEverythingExceptUTF8() {
    makeSureUTF8Exists();
    if (numberOfStringInList_) dropCompact();
    stringVersionList_.reset();
}

void KRDataColumnString::removeEverythingExceptStringList() {
    makeSureStringListExists();
    if (numberOfStringInList_) {
        dropCompact();
        asciiDataChanged();
    }
    if (utf8OffsetVersionExists()) {
        utf8ByteStream_.reset();
        offsetIntoUTF8ByteStream_.reset();
        asciiDataChanged();
    }
}

void KRDataColumnString::removeUTF8Version() {
    if (!utf8OffsetVersionExists()) return;
    // When the stream is the only form, dropping it would lose the content, so the strings are
    // built first.
    if (!stringVersionList_ && !numberOfStringInList_) makeSureStringListExists();
    utf8ByteStream_.reset();
    offsetIntoUTF8ByteStream_.reset();
    asciiDataChanged();
}

KRDataColumnString::Compact KRDataColumnString::computeCompactVersion(const Strings* texts) {
    // A null list is reported and then handled as an empty one, so the caller still gets a usable
    // result.
    if (!texts) VQMessageCenter::seriousErrorMessage("Should not be a nil array");
    static const Strings none;
    const Strings& list = texts ? *texts : none;
    Compact c;
    std::vector<int32_t> counts;
    c.numberOfString = buildCompact(int64_t(list.size()), [&list](int64_t i) { return std::string_view(list[size_t(i)]); },
                                    c.uniqueStrings, counts);
    for (size_t i = 0; i < c.uniqueStrings.size(); ++i) c.stringToNumber[c.uniqueStrings[i]] = int32_t(i);
    return c;
}

KRDataColumnString::Compact KRDataColumnString::computeCompactVersionFromUTF8Offsets(const Bytes& bytes,
                                                                                     const Offsets& offsets) {
    // Expands the stream to a string per row first, which costs more memory than
    // makeSureCompactVersionExists(), where the stream is read in place.
    Strings texts = computeStringsFromUTF8Starts(bytes.get(), offsets.get());
    return computeCompactVersion(&texts);
}

AmbrelColumn::Strings KRDataColumnString::computeStringsFromCompactReferences(const Strings* unique,
                                                                              const VQIntArrayContainer* references) {
    if (!unique || !references) {
        VQMessageCenter::seriousErrorMessage("Called with nil arguments.");
        return {};
    }
    Strings out;
    const int64_t n = references->length();
    const int32_t* r = references->constIntPointer();
    out.reserve(size_t(n));
    // Any number outside the list gives an empty string, so the output has one text per reference.
    // With "a", "b" and references 1, -1, 0, 7 the result is "b", "", "a", "".
    for (int64_t i = 0; i < n; ++i)
        out.push_back(r[i] >= 0 && size_t(r[i]) < unique->size() ? (*unique)[size_t(r[i])] : std::string());
    return out;
}

std::map<std::string, int32_t> KRDataColumnString::computeMapStringsFromList(const Strings& texts) {
    std::map<std::string, int32_t> out;
    // For a repeated text the last position wins: "a", "b", "a" maps a to 2 and b to 1.
    for (size_t i = 0; i < texts.size(); ++i) out[texts[i]] = int32_t(i);
    return out;
}

// ---- reading ----------------------------------------------------------------------------------

int64_t KRDataColumnString::howManyEntries() {
    // Takes the count from whichever form is held and converts nothing, so asking for it is cheap.
    if (joinedTexts_) return joinedTexts_->rows();
    if (numberOfStringInList_) return howManyStringsInList_;
    if (utf8OffsetVersionExists()) return offsetIntoUTF8ByteStream_->length() - 1;
    return stringVersionList_ ? int64_t(stringVersionList_->size()) : 0;
}

AmbrelColumn::Strings KRDataColumnString::stringList() {
    makeSureStringListExists();
    // Returns a copy of the whole list, while the list built for it stays in the column.
    return *stringVersionList_;
}

std::optional<AmbrelColumn::Strings> KRDataColumnString::stringVersionForRows() {
    if (displayValues() && valueType() != 1) return std::nullopt;
    makeSureStringListExists();
    return *stringVersionList_;
}

std::optional<AmbrelColumn::Strings> KRDataColumnString::stringVersionForRowsIfCheap() {
    // Unlike stringVersionForRows() this never builds the list; no result can simply mean that
    // another form is held.
    if ((displayValues() && valueType() != 1) || !stringVersionList_) return std::nullopt;
    return *stringVersionList_;
}

std::optional<std::string> KRDataColumnString::storedStringForRow(int64_t row) {
    // A negative row gives a text, a row past the end gives no value. Callers that must not show
    // this message check the row beforehand, as rowText() does.
    if (row < 0) return std::string("out of bounds");
    if (numberOfStringInList_) {
        if (row >= howManyStringsInList_ || row >= numberOfStringInList_->length()) return std::nullopt;
        int32_t k = numberOfStringInList_->valueAtIndex(uint64_t(row));
        // -1 is the regular mark of an empty cell; other numbers outside the list give a visible
        // message.
        if (k == -1) return std::string();
        if (k < 0 || size_t(k) >= listOfStrings_.size()) return std::string("Out of bounds");
        return listOfStrings_[size_t(k)];
    }
    if (joinedTexts_) {
        if (row >= joinedTexts_->rows()) return std::nullopt;
        return std::string(joinedTexts_->textAt(row));
    }
    if (utf8OffsetVersionExists()) {
        if (row + 1 >= offsetIntoUTF8ByteStream_->length()) return std::nullopt;
        const int32_t* o = offsetIntoUTF8ByteStream_->constIntPointer();
        return std::string(utf8ByteStream_->constCharPointer() + o[row], size_t(o[row + 1] - o[row] - 1));
    }
    if (!stringVersionList_ || row >= int64_t(stringVersionList_->size())) return std::nullopt;
    return (*stringVersionList_)[size_t(row)];
}

std::string KRDataColumnString::rowText(int64_t row) {
    if (row < 0 || row >= howManyEntries()) return {};
    return storedStringForRow(row).value_or(std::string());
}

std::string KRDataColumnString::editStringVersionForRow(int64_t row) {
    if (row < 0) return numberOfStringInList_ ? "out of bounds (compressed)" : "out of bounds";
    return storedStringForRow(row).value_or(std::string());
}

bool KRDataColumnString::stringVersionIsEmptyForRow(int64_t row) {
    if (row < 0 || row >= howManyEntries()) return true;
    return rowText(row).empty();
}

AmbrelColumn::Bytes KRDataColumnString::utf8Bytes() {
    makeSureUTF8Exists();
    return utf8ByteStream_ ? utf8ByteStream_ : krcol::makeBytes(0);
}

AmbrelColumn::Offsets KRDataColumnString::utf8Offsets() {
    // Builds no stream from strings or the compact form. For a column holding only those, call
    // utf8Bytes() first, or an empty array comes back.
    joinHeldTexts();
    return offsetIntoUTF8ByteStream_ ? offsetIntoUTF8ByteStream_ : krcol::makeOffsets(0);
}

AmbrelColumn::Strings KRDataColumnString::uniqueStringValues() {
    makeSureCompactVersionExists();
    return listOfStrings_;
}

AmbrelColumn::Offsets KRDataColumnString::numberOfStringInUniqueList() {
    makeSureCompactVersionExists();
    if (!numberOfStringInList_) {
        VQMessageCenter::seriousErrorMessage("Didn't exist");
        return krcol::makeOffsets(0);
    }
    if (numberOfStringInList_->length() != howManyStringsInList_)
        numberOfStringInList_ = krcol::resized(numberOfStringInList_, howManyStringsInList_, -1);
    // This is the column's own array, not a copy, so writing to it changes the column's rows.
    return numberOfStringInList_;
}

std::map<std::string, int32_t> KRDataColumnString::mapRowStringsIntoNumbers() {
    // Does not build the compact form itself, so that has to exist before the call. The map is
    // kept until the unique texts are dropped or rebuilt.
    if (!cachedMapRowStringIntoNumbers_) {
        if (!numberOfStringInList_) VQMessageCenter::seriousErrorMessage("Should not be called (string column)");
        std::map<std::string, int32_t> m;
        for (size_t i = 0; i < listOfStrings_.size(); ++i) m[listOfStrings_[i]] = int32_t(i);
        cachedMapRowStringIntoNumbers_ = std::move(m);
    }
    return *cachedMapRowStringIntoNumbers_;
}

// ---- bulk replacement --------------------------------------------------------------------------

void KRDataColumnString::replaceData(const Strings* texts) {
    dropAllForms();
    stringVersionList_ = texts ? *texts : Strings();
    markNumbersStale();
    updateSerialNumber();
}

void KRDataColumnString::replaceDataWithUTF8Offsets(const Bytes& given, const Offsets& givenOffsets, bool offsetsChecked) {
    Bytes stream;
    Offsets use;
    // Runs before anything is dropped, so refused input leaves the column as it was.
    if (!KRCellStreamToAdopt(given, givenOffsets, offsetsChecked, stream, use)) return;
    dropAllForms();
    updateSerialNumber();
    utf8ByteStream_ = stream;
    offsetIntoUTF8ByteStream_ = use;
    markNumbersStale();
}

void KRDataColumnString::replaceStringsFromUniqueIndex(const Strings& unique, const Offsets& index) {
    if (!index) {
        VQMessageCenter::seriousErrorMessage("Not the right type");
        return;
    }
    dropAllForms();
    updateSerialNumber();
    listOfStrings_ = unique;
    // Always a copy, so correcting numbers below never reaches the caller's array, unlike in
    // createFromListReferencesForDocument().
    numberOfStringInList_ = index->mutableCopy();
    howManyStringsInList_ = numberOfStringInList_->length();
    listOfStringsCount_.assign(unique.size(), 0);
    int32_t* ix = numberOfStringInList_->mutableIntPointer();
    for (int64_t i = 0; i < howManyStringsInList_; ++i) {
        // An index outside the unique texts is an empty cell.
        if (ix[i] >= int32_t(unique.size()) || ix[i] < -1) ix[i] = -1;
        if (ix[i] >= 0) ++listOfStringsCount_[size_t(ix[i])];
    }
    asciiDataChanged();
    markNumbersStale();
}

void KRDataColumnString::overwriteStringListMask(const Strings& texts, const Bytes& mask) {
    if (!mask || int64_t(texts.size()) != mask->length()) return;
    dropAllForms();
    stringVersionList_ = texts;
    asciiDataChanged();
    markNumbersStale();
    updateSerialNumber();
    // Clients and the table are told last, once the new texts are in place and the numbers are
    // marked stale, so whatever they read in response is current.
    if (hasClients()) thisControllerChanged();
    if (isVisible())
        if (KRDataTableLink* t = table()) t->redrawDataColumn(this);
}

void KRDataColumnString::prepareForInput(int64_t count) {
    dropAllForms();
    stringVersionList_ = Strings();
    // A negative count would turn into a huge size, so it is raised to 0. Reserving adds no rows:
    // the column has 0 entries until texts are appended.
    stringVersionList_->reserve(size_t(std::max<int64_t>(0, count)));
    asciiDataChanged();
}
