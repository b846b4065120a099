/*
 * Builds, slices, searches and stores lists of texts packed into one NUL-separated byte stream
 * plus an array of 32-bit offsets. The factories and the extracting methods prepare the two
 * containers and hand them to the constructor, which keeps the offsets if they fit the bytes and
 * otherwise rebuilds them by scanning for NULs. Reading then goes from an index through two
 * neighbouring offsets to a span of bytes, and the searches build on that. One process-wide byte
 * limit guards the places where streams are made or taken in, so that positions still fit an
 * int32_t. After construction the methods here write only the cached checksum, under a mutex.
 */
#include "shared/Utilities/VQUTF8StringList.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/Support/QXParallelChunks.h"
#include "platform/Compression/TextEncoding.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

void serious(const std::string& text) { VQMessageCenter::seriousErrorMessage(text); }

// Atomic because lists may be built on several threads while the limit is read; relaxed loads are
// enough, as no other data is published through it.
std::atomic<int64_t> gMaximumByteCount{VQUTF8StringList::kMaximumByteCount};

void reportTooLarge() {
    VQMessageCenter::addMessage("The strings take more than the " +
                                std::to_string(VQUTF8StringList::maximumByteCount()) +
                                " bytes a string list can hold; they were refused.");
}

// Offsets a list can use as they are: from 0, never decreasing, ending at the
// byte count (which a list can address).
bool offsetsMatch(const VQUTF8StringList::Offsets& starts, int64_t byteCount) {
    // An empty offset array is refused because even a list without strings needs the single offset
    // 0. Only the shape is checked, not that a NUL stands before each offset: for 5 bytes {0, 3,
    // 5} passes, while {0, 3, 4} and {0, 6, 5} do not.
    if (!starts || starts->length() == 0) return false;
    const auto* o = static_cast<const int32_t*>(starts->rawBytes());
    const int64_t count = starts->length();
    if (!o || o[0] != 0 || o[count - 1] != byteCount) return false;
    for (int64_t i = 1; i < count; ++i)
        if (o[i] < o[i - 1]) return false;
    return true;
}

VQUTF8StringList::Bytes newBytes(int64_t n) {
    auto c = VQCharacterArrayContainer::createArrayOfLength(std::max<int64_t>(n, 0));
    return c;
}
VQUTF8StringList::Offsets newOffsets(int64_t n) { return VQIntArrayContainer::createArrayOfLength(std::max<int64_t>(n, 0)); }

// The containers hand out read-only memory, so the const is cast away here. Use this just on
// containers created in the same function, before another list can share them.
char* writable(const VQUTF8StringList::Bytes& b) {
    return b ? const_cast<char*>(static_cast<const char*>(b->rawBytes())) : nullptr;
}
int32_t* writable(const VQUTF8StringList::Offsets& o) {
    return o ? const_cast<int32_t*>(static_cast<const int32_t*>(o->rawBytes())) : nullptr;
}

// Compares a NUL-terminated string of length len with a key over `over` bytes,
// the key's terminator counting as byte k.
int compareOver(const char* s, int64_t len, std::string_view key, int64_t over) {
    // The value of `over` selects the kind of match. For "apple" and the key "app", 3 bytes
    // compare equal, a prefix match; with 4 bytes the 'l' meets the key's terminator and the
    // result is 1. Bytes compare as unsigned, so that non-ASCII text sorts after ASCII, as the
    // searches expect.
    const int64_t k = int64_t(key.size());
    for (int64_t j = 0; j < over; ++j) {
        unsigned char a = j < len ? static_cast<unsigned char>(s[j]) : 0;
        unsigned char b = j < k ? static_cast<unsigned char>(key[size_t(j)]) : 0;
        if (a != b) return a < b ? -1 : 1;
        if (a == 0) return 0;
    }
    return 0;
}

}  // namespace

// ---- immutable list ----

int64_t VQUTF8StringList::maximumByteCount() { return gMaximumByteCount.load(std::memory_order_relaxed); }

void VQUTF8StringList::setMaximumByteCountForTesting(int64_t limit) {
    // A limit outside 1 to kMaximumByteCount - 1 restores the full limit, so a test can lower it
    // but never raise it beyond what 32-bit offsets address.
    gMaximumByteCount = limit > 0 && limit < kMaximumByteCount ? limit : kMaximumByteCount;
}

VQUTF8StringList::VQUTF8StringList(Bytes bytes, Offsets starts) : data_(std::move(bytes)) {
    // Null bytes become an empty container, so the code below can use data_ without a check.
    if (!data_) data_ = newBytes(0);
    if (data_->length() > maximumByteCount()) {
        reportTooLarge();
        data_ = newBytes(0);
        // The offsets described the refused bytes, so they go too; the list ends up empty instead
        // of failing to construct.
        starts = nullptr;
    }
    if (offsetsMatch(starts, data_->length())) startOfEachLine_ = std::move(starts);
    else startOfEachLine_ = computeOffsetsFromUTF8Stream(data_);
    // There is one offset more than there are strings, the last one marking the end of the data:
    // {0, 3, 5} means two strings.
    length_ = std::max<int64_t>(startOfEachLine_->length() - 1, 0);
}

const char* VQUTF8StringList::bytesPointer() const {
    return data_ ? static_cast<const char*>(data_->rawBytes()) : nullptr;
}
const int32_t* VQUTF8StringList::offsetsPointer() const {
    return startOfEachLine_ ? static_cast<const int32_t*>(startOfEachLine_->rawBytes()) : nullptr;
}
// Virtual because the mutable list supplies its own end of a string; code that needs an end calls
// this instead of reading offset i + 1 itself.
int64_t VQUTF8StringList::endOfString(int64_t i) const { return offsetsPointer()[i + 1]; }
int64_t VQUTF8StringList::lengthOfData() const { return data_ ? data_->length() : 0; }

VQUTF8StringList::Ptr VQUTF8StringList::createEmpty() {
    auto offsets = newOffsets(1);
    writable(offsets)[0] = 0;
    return std::make_shared<VQUTF8StringList>(newBytes(0), offsets);
}

VQUTF8StringList::Ptr VQUTF8StringList::initWithStringList(const VQUTF8StringList& other) {
    // Passes on the containers that the other list's accessors return, without copying bytes here.
    return std::make_shared<VQUTF8StringList>(other.utf8ByteStream(), other.startOfEachLine());
}

VQUTF8StringList::Ptr VQUTF8StringList::initWithStringArray(const std::vector<std::string>& texts) {
    // If the texts pass the limit, the byte stream comes back empty and so does the list; the
    // caller sees a count of 0, not a part of the texts.
    auto bytes = utf8BytesFromStringList(texts);
    return std::make_shared<VQUTF8StringList>(bytes, computeOffsetsFromUTF8Stream(bytes));
}

namespace {

// The bytes a text keeps in a stream: NUL characters are dropped.
size_t keptSize(const std::string& t) {
    // A NUL inside a text would split it in two and shift the index of each later string, hence
    // the dropping: "a", NUL, "b" keeps 2 bytes. This size must agree with what copyKept writes,
    // since the pieces are placed by it.
    if (!std::memchr(t.data(), 0, t.size())) return t.size();
    return size_t(std::count_if(t.begin(), t.end(), [](char c) { return c != 0; }));
}

char* copyKept(const std::string& t, char* to) {
    if (!std::memchr(t.data(), 0, t.size())) {
        if (!t.empty()) std::memcpy(to, t.data(), t.size());
        return to + t.size();
    }
    for (char c : t)
        if (c != 0) *to++ = c;
    return to;
}

}  // namespace

VQUTF8StringList::Bytes VQUTF8StringList::utf8BytesFromStringList(const std::vector<std::string>& texts) {
    // Measured, then copied into place, in pieces on every processor: a
    // column's list can hold millions of texts.
    const auto n = int64_t(texts.size());
    const int pieces = QXChunkCountFor(n, int64_t(1) << 16);
    // Each piece stores its byte total one slot to the right, so the running sum turns the totals
    // into start positions: totals 4 and 2 give {0, 4, 6}, and piece 1 writes from byte 4. The
    // slots are separate, so the pieces need no lock.
    std::vector<int64_t> before(size_t(pieces) + 1, 0);
    QXRunChunks(n, pieces, [&](int64_t begin, int64_t end, int piece) {
        int64_t bytes = 0;
        for (int64_t i = begin; i < end; ++i) bytes += int64_t(keptSize(texts[size_t(i)])) + 1;
        before[size_t(piece) + 1] = bytes;
    });
    for (size_t c = 1; c < before.size(); ++c) before[c] += before[c - 1];
    // Checked before allocating and copying, while the total is still a 64-bit number.
    if (before.back() > maximumByteCount()) {
        reportTooLarge();
        return newBytes(0);
    }
    auto out = newBytes(before.back());
    char* stream = writable(out);
    // Must run with the same n and piece count as the measuring pass; other borders would not
    // match the start positions, and pieces would overwrite each other.
    QXRunChunks(n, pieces, [&](int64_t begin, int64_t end, int piece) {
        char* to = stream + before[size_t(piece)];
        for (int64_t i = begin; i < end; ++i) {
            to = copyKept(texts[size_t(i)], to);
            *to++ = 0;
        }
    });
    return out;
}

// Yields 0 followed by the position after each NUL. The bytes "ab", NUL, "c" give {0, 3, 4}, two
// strings of which the last is unterminated; an empty stream gives {0}. Null or refused bytes give
// an array of length 0, without even the leading 0.
VQUTF8StringList::Offsets VQUTF8StringList::computeOffsetsFromUTF8Stream(const Bytes& bytes) {
    if (!bytes) return newOffsets(0);
    const int64_t n = bytes->length();
    if (n > maximumByteCount()) {
        reportTooLarge();
        return newOffsets(0);
    }
    const char* p = static_cast<const char*>(bytes->rawBytes());
    // Counted, then written, in pieces on every processor: a stream can hold
    // hundreds of megabytes.
    const int pieces = QXChunkCountFor(n, int64_t(1) << 20);
    std::vector<int64_t> before(size_t(pieces) + 1, 0);
    QXRunChunks(n, pieces, [&](int64_t begin, int64_t end, int piece) {
        // A piece border may fall inside a string or a multi-byte character without harm, because
        // only single NUL bytes are counted.
        before[size_t(piece) + 1] = std::count(p + begin, p + end, '\0');
    });
    for (size_t c = 1; c < before.size(); ++c) before[c] += before[c - 1];
    // Text after the last NUL counts as one more string ending at the end.
    const bool openEnd = n > 0 && p[n - 1] != 0;
    auto out = newOffsets(1 + before.back() + (openEnd ? 1 : 0));
    int32_t* o = writable(out);
    o[0] = 0;
    QXRunChunks(n, pieces, [&](int64_t begin, int64_t end, int piece) {
        // Slot 0 holds the fixed first offset, so a piece starts after it and after the slots for
        // the NULs of the earlier pieces.
        int32_t* next = o + 1 + before[size_t(piece)];
        for (const char* q = p + begin; q < p + end;) {
            const void* nul = std::memchr(q, 0, size_t(p + end - q));
            if (!nul) break;
            q = static_cast<const char*>(nul) + 1;
            *next++ = int32_t(q - p);
        }
    });
    if (openEnd) o[1 + before.back()] = int32_t(n);
    return out;
}

int64_t VQUTF8StringList::memoryUsed() const {
    auto b = utf8ByteStream();
    auto o = startOfEachLine();
    return (b ? b->memoryUsed() : 0) + (o ? o->memoryUsed() : 0);
}

// The view points into the list's own bytes and must not outlive them. An index outside the list
// gives an empty view without a report, unlike stringAtIndex.
std::string_view VQUTF8StringList::viewAtIndex(int64_t i) const {
    if (i < 0 || i >= length_) return {};
    const int64_t start = offsetsPointer()[i];
    int64_t end = endOfString(i);
    int64_t len = end - start;
    const char* p = bytesPointer() + start;
    if (len > 0 && p[len - 1] == 0) --len;  // the last string of unterminated bytes has none
    return std::string_view(p, size_t(std::max<int64_t>(len, 0)));
}

std::shared_ptr<VQUTF8String> VQUTF8StringList::stringAtIndex(int64_t i) const {
    if (i < 0 || i >= length_) {
        serious("Out of bounds");
        return nullptr;
    }
    const int64_t start = offsetsPointer()[i];
    return VQUTF8String::createWithBytes(bytesPointer() + start, endOfString(i) - start);
}

void VQUTF8StringList::copyStringAtIndex(int64_t i, VQUTF8String& into) const {
    if (i < 0 || i >= length_) {
        serious("");
        return;
    }
    // Going through the view leaves the terminator out: for "hello" 5 bytes are handed over, where
    // stringAtIndex passes 6. An index outside the list leaves `into` as it was.
    std::string_view v = viewAtIndex(i);
    if (v.empty()) into.clear();
    else into.replaceContentWith(v.data(), int64_t(v.size()));
}

std::vector<std::string> VQUTF8StringList::listOfStrings() const {
    std::vector<std::string> out;
    out.reserve(size_t(length_));
    for (int64_t i = 0; i < length_; ++i) {
        std::string_view v = viewAtIndex(i);
        // Text that is not valid UTF-8 becomes an empty string instead of being skipped, so
        // positions in the result still match the list's indices.
        out.emplace_back(platform::TextEncoding::isValidUTF8(v) ? std::string(v) : std::string());
    }
    return out;
}

VQUTF8StringList::Ptr VQUTF8StringList::extracRange(int64_t location, int64_t len) const {
    // The location is clamped first because it sets the upper bound for the length; the other way
    // round that bound could be negative. A range wholly outside gives an empty list.
    location = std::clamp<int64_t>(location, 0, length_);
    len = std::clamp<int64_t>(len, 0, length_ - location);
    const int32_t* o = offsetsPointer();
    const int64_t from = len > 0 ? o[location] : 0;
    const int64_t to = len > 0 ? endOfString(location + len - 1) : 0;
    auto bytes = newBytes(to - from);
    if (to > from) std::memcpy(writable(bytes), bytesPointer() + from, size_t(to - from));
    auto offsets = newOffsets(len + 1);
    int32_t* out = writable(offsets);
    // Offsets are rebased to the copied bytes. From {0, 3, 5, 9}, location 1 and length 2 copy
    // bytes 3 to 9 and store {0, 2, 6}.
    for (int64_t i = 0; i < len; ++i) out[i] = int32_t(o[location + i] - from);
    out[len] = int32_t(to - from);
    return std::make_shared<VQUTF8StringList>(bytes, offsets);
}

VQUTF8StringList::Ptr VQUTF8StringList::extractIndices(const VQIntArrayContainer& indices) const {
    const int64_t m = indices.length();
    const int32_t* idx = static_cast<const int32_t*>(indices.rawBytes());
    const int64_t byteCount = lengthOfData();
    const int64_t limit = maximumByteCount();
    std::vector<char> bytes;
    // A guess from the average string size plus some slack, capped at the limit; a wrong guess
    // only costs a reallocation or spare memory.
    bytes.reserve(size_t(std::min(m * byteCount / std::max<int64_t>(length_ + 1, 1) + 1000, limit)));
    auto offsets = newOffsets(m + 1);
    int32_t* out = writable(offsets);
    for (int64_t k = 0; k < m; ++k) {
        // Written before the index is checked, so a rejected index still gets a row, of zero
        // length, and row k keeps answering index k. Indices may repeat and come in any order:
        // with offsets {0, 3, 5}, the indices 1, 0, 1 give {0, 2, 5, 7}.
        out[k] = int32_t(bytes.size());
        const int64_t i = idx[k];
        if (i < 0 || i >= length_) {
            serious("idx out of bounds");
            continue;
        }
        const int64_t start = offsetsPointer()[i];
        const int64_t len = endOfString(i) - start;
        if (start + len > byteCount) {
            serious("Input of bounds " + std::to_string(start) + "+" + std::to_string(len) + ">" +
                    std::to_string(byteCount) + " for index " + std::to_string(i));
            continue;
        }
        // Tested before the insert, so the size never passes the limit and the casts to int32_t
        // hold. On refusal the rows gathered so far are dropped and an empty list is returned.
        if (len > limit - int64_t(bytes.size())) {
            reportTooLarge();
            return createEmpty();
        }
        bytes.insert(bytes.end(), bytesPointer() + start, bytesPointer() + start + len);
    }
    out[m] = int32_t(bytes.size());
    auto packed = newBytes(int64_t(bytes.size()));
    if (!bytes.empty()) std::memcpy(writable(packed), bytes.data(), bytes.size());
    return std::make_shared<VQUTF8StringList>(packed, offsets);
}

VQUTF8StringList::Ptr VQUTF8StringList::padLengthTo(int64_t n) {
    if (n <= length_) {
        serious("Should not be called");
        return initWithStringList(*this);
    }
    const int64_t used = lengthOfData();
    // Each added row costs one byte, its NUL, so the number of new rows is compared with the bytes
    // still free. When refused, the result has the old length, which a caller can tell from its
    // count.
    if (n - length_ > maximumByteCount() - used) {
        reportTooLarge();
        return initWithStringList(*this);
    }
    auto bytes = newBytes(used + (n - length_));
    if (used > 0) std::memcpy(writable(bytes), bytesPointer(), size_t(used));
    std::memset(writable(bytes) + used, 0, size_t(n - length_));
    auto offsets = newOffsets(n + 1);
    int32_t* out = writable(offsets);
    for (int64_t i = 0; i < length_; ++i) out[i] = offsetsPointer()[i];
    // Starts at length_, rewriting the old end offset as the start of the first new row. Padding
    // {0, 3} to 3 rows adds 2 bytes and gives {0, 3, 4, 5}.
    for (int64_t i = length_; i <= n; ++i) out[i] = int32_t(used + (i - length_));
    return std::make_shared<VQUTF8StringList>(bytes, offsets);
}

std::string VQUTF8StringList::checksum() const {
    // The lock covers the computation as well, so threads asking at the same time wait for one
    // result instead of each hashing the bytes.
    std::lock_guard<std::mutex> guard(accessLock_);
    if (!checksum_) checksum_ = data_ ? data_->checksum() : std::string();
    return *checksum_;
}

bool VQUTF8StringList::isEqual(const VQUTF8StringList* other) const {
    if (!other) return false;
    // Cheap tests come first: a shared container, then the byte count, and only then the
    // checksums, which may have to read all the data. Each checksum call releases its lock before
    // returning, so two threads comparing the same lists in opposite order cannot block each
    // other.
    if (other->utf8ByteStream() == utf8ByteStream()) return true;
    if (other->lengthOfData() != lengthOfData()) return false;
    return other->checksum() == checksum();
}

int64_t VQUTF8StringList::findFirstPrefixInSorted(std::string_view key) const {
    if (key.empty()) {
        serious("should not call with an empty string");
        return kNotFound;
    }
    const int64_t rows = numberOfRows();
    if (rows <= 0) return kNotFound;
    const int64_t k = int64_t(key.size());
    auto cmp = [&](int64_t i) {
        std::string_view s = viewAtIndex(i);
        return compareOver(s.data(), int64_t(s.size()), key, k);
    };
    // Rows from hi on compare greater than the key, so the loop ends with lo on the last row that
    // is not greater, or on row 0. In {"ab", "app", "apple", "b"} the key "app" stops at row 2,
    // and the walk back then finds row 1. That walk is linear in the number of matches.
    int64_t lo = 0, hi = rows;
    while (lo + 1 < hi) {
        int64_t mid = (lo + hi) / 2;
        if (cmp(mid) <= 0) lo = mid;
        else hi = mid;
    }
    if (cmp(lo) != 0) return kNotFound;
    while (lo > 0 && cmp(lo - 1) == 0) --lo;
    return lo;
}

int64_t VQUTF8StringList::findExactMatchInSorted(std::string_view key) const {
    if (key.empty()) {
        serious("should not call with an empty string");
        return kNotFound;
    }
    const int64_t rows = numberOfRows();
    if (rows <= 0) return kNotFound;
    // One byte more than the key brings its terminator into the comparison, so "apple" no longer
    // matches "app". Among duplicates the search answers the last one, as there is no walk back.
    const int64_t over = int64_t(key.size()) + 1;
    auto cmp = [&](int64_t i) {
        std::string_view s = viewAtIndex(i);
        return compareOver(s.data(), int64_t(s.size()), key, over);
    };
    int64_t lo = 0, hi = rows;
    while (lo + 1 < hi) {
        int64_t mid = (lo + hi) / 2;
        if (cmp(mid) <= 0) lo = mid;
        else hi = mid;
    }
    return cmp(lo) == 0 ? lo : kNotFound;
}

std::string VQUTF8StringList::description() const {
    return "string list - " + VQNumberFormatter::sizeString(lengthOfData()) + " - " + std::to_string(length_) +
           " lines";
}

VQUTF8StringList::Ptr VQUTF8StringList::readUTF8StringList(VQDataStorage& storage, const std::string& name) {
    auto bytes = storage.readCharacterArray(name);
    auto offsets = storage.readIntArray(name + "_offs");
    // Without stored offsets they are rebuilt from the bytes; offsets that were read but do not
    // fit the bytes are replaced in the constructor.
    if (!offsets) offsets = computeOffsetsFromUTF8Stream(bytes);
    return std::make_shared<VQUTF8StringList>(bytes, offsets);
}

bool VQUTF8StringList::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    auto bytes = utf8ByteStream();
    auto offsets = startOfEachLine();
    // The bytes are written first and a failure stops the chain, so false can also mean that the
    // bytes were stored and the offsets were not.
    return bytes && offsets && storage.writeCharacterArray(*bytes, name) &&
           storage.writeIntArray(*offsets, name + "_offs");
}
