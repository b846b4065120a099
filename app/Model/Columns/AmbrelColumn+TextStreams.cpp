// The two compact text forms: the packed UTF-8 stream (each row's bytes and a
// NUL, with row count + 1 32-bit offsets) and the unique texts with one index
// per row. Every operation that reads a stream through offsets checks that
// the offsets fit it first, so damaged offsets are recomputed, never followed.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnText.h"
#include "app/Settings/InputControllers/KRDocumentNamedFile.h"
#include "platform/Compression/TextEncoding.h"
#include "platform/Files/AtomicFile.h"
#include "platform/PropertyList/BinaryPlistWriter.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQUTF8StringList.h"

namespace {
void emptyReportHere() { VQMessageCenter::addMessage(std::nullopt); }
}  // namespace

AmbrelColumn::Bytes AmbrelColumn::utf8BytesFromStringList(const Strings& texts) {
    return VQUTF8StringList::utf8BytesFromStringList(texts);
}

// Well-formed input is returned as it is, uncopied. Otherwise each text is mended on its own and
// the NULs are kept, so the row count stays the same, but row lengths may change and offsets of
// the old stream need not fit the result.
AmbrelColumn::Bytes AmbrelColumn::storableStream(const Bytes& stream) {
    if (!stream || platform::TextEncoding::isValidUTF8(stream->constCharPointer(), size_t(stream->length()))) return stream;
    const std::string_view all(stream->constCharPointer(), size_t(stream->length()));
    std::string out;
    out.reserve(all.size() + 16);
    // The bound includes the size itself, so that the piece after the last NUL is visited too. For
    // "a" and a NUL, the second round starts at 2, finds an empty piece and stops, adding no
    // further NUL.
    for (size_t start = 0; start <= all.size();) {
        // find gives npos when no NUL is left; the minimum turns that into the end of the stream.
        const size_t nul = std::min(all.find('\0', start), all.size());
        out += platform::PropertyListCodec::storableText(all.substr(start, nul - start));
        if (nul == all.size()) break;
        out += '\0';
        start = nul + 1;
    }
    return krcol::bytesFrom(out);
}

namespace {
// The rows of a stream, each byte that is no part of well-formed UTF-8 (or
// is a NUL inside a row) replaced as storableText replaces it, by U+FFFD,
// or by `replacement`; false when the result passes 32-bit offsets.
bool mendRows(std::string_view all, const int32_t* o, int64_t rows, std::string_view replacement, std::string& out,
              std::vector<int32_t>& starts) {
    // Cleared here because the caller may pass the same buffers for a second try.
    out.clear();
    starts.clear();
    out.reserve(all.size() + 16);
    starts.reserve(size_t(rows + 1));
    const auto* p = reinterpret_cast<const unsigned char*>(all.data());
    for (int64_t r = 0; r < rows; ++r) {
        starts.push_back(int32_t(out.size()));
        // The row's own NUL is left out of the loop and written again after it.
        const size_t end = size_t(o[r + 1] - 1);
        for (size_t i = size_t(o[r]); i < end;) {
            uint32_t codePoint = 0;
            const size_t length = platform::BinaryPlistWriter::utf8SequenceAt(p + i, end - i, &codePoint);
            // A bad byte is replaced alone and reading goes on at the next one, so good text after
            // it survives. A NUL inside a row is replaced as well, since a reader that goes by
            // NULs would see two rows there.
            if (length == 0 || p[i] == 0) {
                out += replacement;
                ++i;
            } else {
                out.append(all.substr(i, length));
                i += length;
            }
        }
        out += '\0';
        // Checked after every row, so each start pushed, and the final length, fits in 32 bits.
        if (out.size() > size_t(INT32_MAX) - 1) return false;
    }
    // The closing offset, equal to the stream's length, makes it rows + 1 offsets.
    starts.push_back(int32_t(out.size()));
    return true;
}
}  // namespace

AmbrelColumn::Bytes AmbrelColumn::storableStream(const Bytes& stream, const Offsets& offsets, Offsets& storableOffsets) {
    // Set before the early return, so that an unchanged stream goes back with its own offsets.
    storableOffsets = offsets;
    if (!stream || !offsets || platform::TextEncoding::isValidUTF8(stream->constCharPointer(), size_t(stream->length())))
        return stream;
    const std::string_view all(stream->constCharPointer(), size_t(stream->length()));
    std::string out;
    std::vector<int32_t> starts;
    const int64_t rows = offsets->length() - 1;
    // U+FFFD takes three bytes where one stood, so a long damaged stream can outgrow the offsets.
    // The question mark takes one byte for one, and the second try is no longer than the input.
    if (!mendRows(all, offsets->constIntPointer(), rows, "\xEF\xBF\xBD", out, starts))
        mendRows(all, offsets->constIntPointer(), rows, "?", out, starts);
    storableOffsets = krcol::offsetsFrom(starts);
    return krcol::bytesFrom(out);
}

AmbrelColumn::Bytes AmbrelColumn::utf8BytesFromDoubleArrayMask(const VQDoubleArrayContainer* numbers,
                                                               const VQCharacterArrayContainer* mask) {
    if (!numbers) return krcol::makeBytes(0);
    const int64_t n = numbers->length();
    // A mask of the wrong length cannot be matched to the rows. It is reported and ignored, so
    // every number is written.
    if (mask && mask->length() != n) {
        VQMessageCenter::seriousErrorMessage("Length mismatch");
        mask = nullptr;
    }
    // The capacity is an estimate of 8 bytes a number, with one offset more than there are rows.
    auto list = VQMutableUTF8StringList::initWithCapacity(n * 8 + 16, n + 1);
    const double* v = numbers->constDoublePointer();
    const char* m = mask ? mask->constCharPointer() : nullptr;
    for (int64_t i = 0; i < n; ++i) {
        // Only a mask value of 1 keeps the number; any other gives an empty row, so the row count
        // always equals that of the numbers. The mask 1, 0, 1 leaves the second of three rows
        // empty.
        if (!m || m[i] == 1)
            list->appendDouble(v[i]);
        else
            list->appendEmpty();
    }
    // Only the part written so far is taken, not the whole capacity.
    return krcol::bytesFrom(list->pointer(), list->positionInPointer());
}

AmbrelColumn::Bytes AmbrelColumn::utf8BytesFromStringListIndices(const Strings& texts,
                                                                 const VQIntArrayContainer* indices) {
    emptyReportHere();
    if (!indices) return krcol::makeBytes(0);
    const int64_t n = indices->length();
    const int32_t* ix = indices->constIntPointer();
    int64_t total = 0;
    // The first pass counts the bytes, the second fills them, and both must apply the same test or
    // the buffer would not match. An index outside the texts, such as -1, costs only its NUL.
    // Texts "ab" and "c" with indices 1, -1, 0 take 2 + 1 + 3 = 6 bytes.
    for (int64_t i = 0; i < n; ++i)
        total += (ix[i] >= 0 && size_t(ix[i]) < texts.size() ? int64_t(texts[size_t(ix[i])].size()) : 0) + 1;
    Bytes out = krcol::makeBytes(total);
    char* p = out->mutableCharPointer();
    for (int64_t i = 0; i < n; ++i) {
        if (ix[i] >= 0 && size_t(ix[i]) < texts.size()) {
            const std::string& t = texts[size_t(ix[i])];
            // A NUL inside a text would split its row in two. A space takes the same one byte, so
            // the counted total still holds.
            for (char c : t) *p++ = c == 0 ? ' ' : c;
        }
        *p++ = 0;
    }
    return out;
}

// A file that cannot be opened or read gives a stream of length 0. The result is the file's bytes,
// with one NUL added if the last text lacks it.
AmbrelColumn::Bytes AmbrelColumn::readUTF8FromFile(const std::string& path) {
    // Opened at the end, so that the position is already the file's size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return krcol::makeBytes(0);
    std::streamoff size = in.tellg();
    if (size < 0) return krcol::makeBytes(0);
    if (size == 0) return krcol::makeMask(1, 0);
    // The last byte first, so that the stream is read once into memory of
    // its final length (a large column's texts are not copied again).
    char last = 0;
    in.seekg(size - 1);
    if (!in.read(&last, 1)) return krcol::makeBytes(0);
    // A last text without its NUL keeps all its bytes: the NUL is added after it.
    const bool ended = last == 0;
    in.seekg(0);
    // The three bytes "a", NUL, "b" get a buffer of 4, and the last place is filled below.
    Bytes bytes = krcol::makeBytes(int64_t(size) + (ended ? 0 : 1));
    char* p = bytes->mutableCharPointer();
    if (!in.read(p, size)) return krcol::makeBytes(0);
    // The last byte is checked again in the buffer, since it was first seen in a separate read.
    if (ended && p[size - 1] == 0) return bytes;
    if (ended) {  // the file changed as it was read: its last text still gets its NUL
        bytes = bytes->increaseLengthBy(1);
        if (!bytes || bytes->length() != int64_t(size) + 1) return krcol::makeBytes(0);
        // Lengthening may have moved the bytes, so the old pointer must not be used any more.
        p = bytes->mutableCharPointer();
    }
    emptyReportHere();
    p[size] = 0;
    return bytes;
}

std::optional<std::string> AmbrelColumn::packageColumnFile(const std::string& package, const std::string& name,
                                                           std::initializer_list<const char*> folders) {
    // Only the last part of the name counts: "a/b/col1" is looked for as "col1". A name ending in
    // a slash has no last part and finds nothing.
    const std::string plain = std::filesystem::path(name).filename().string();
    if (plain.empty()) return std::nullopt;
    // The order of the folders is their precedence: the first one in which the file resolves is
    // taken.
    for (const char* folder : folders) {
        const std::string relative = std::string(folder) + "/" + plain;
        std::string why;
        if (auto at = KRDocumentNamedFile::resolve(relative, std::filesystem::path(package), UINT64_MAX, &why))
            return at->string();
        // A file missing from one folder is ordinary and passes without a message. Any other
        // reason is reported, and the search still goes on with the next folder.
        if (why != "does not exist")
            VQMessageCenter::addMessage("The column file \"" + relative + "\" of the document \"" + package +
                                        "\" was not read: it " + why + ".");
    }
    return std::nullopt;
}

void AmbrelColumn::saveCompactedListIntoFile(const Strings& texts, const std::string& path) {
    std::vector<char> buffer;
    buffer.reserve(texts.size() * 8);
    for (const auto& t : texts) {
        // As in utf8BytesFromStringListIndices, a space stands in for a NUL inside a text, so the
        // file holds exactly one NUL for each text.
        for (char c : t) buffer.push_back(c == 0 ? ' ' : c);
        buffer.push_back(0);
    }
    if (!platform::AtomicFile::writeWhole(path, buffer.data(), buffer.size()))
        VQMessageCenter::seriousErrorMessage("Could not open the file " + path);
}

bool AmbrelColumn::offsetsFitStream(const VQCharacterArrayContainer* stream, const VQIntArrayContainer* offsets) {
    // Even a stream without rows has one offset, the 0 that is both its start and its end.
    if (!offsets || offsets->length() < 1) return false;
    const int32_t* o = offsets->constIntPointer();
    const int64_t n = offsets->length();
    const int64_t len = stream ? stream->length() : 0;
    // For rows "ab", empty and "c" the stream is 6 long and the offsets are 0, 3, 4, 6.
    if (o[0] != 0 || o[n - 1] != len) return false;
    const char* b = stream ? stream->constCharPointer() : nullptr;
    for (int64_t i = 1; i < n; ++i) {
        // Every row ends with its NUL inside the stream.
        if (o[i] <= o[i - 1] || b[o[i] - 1] != 0) return false;
    }
    return true;
}

// A null stream is treated as an empty one.
AmbrelColumn::Offsets AmbrelColumn::computeOffsetsFromUTF8Stream(const Bytes& stream) {
    emptyReportHere();
    return VQUTF8StringList::computeOffsetsFromUTF8Stream(stream ? stream : krcol::makeBytes(0));
}

namespace {
// A row that is not UTF-8 keeps its text, each bad byte replaced by U+FFFD.
std::string decodeRow(const char* p, int64_t n) {
    // n counts the text without its NUL, so an empty row arrives as 0.
    if (n <= 0) return {};
    if (!platform::TextEncoding::isValidUTF8(p, size_t(n))) {
        emptyReportHere();
        return platform::PropertyListCodec::storableText(std::string_view(p, size_t(n)));
    }
    return std::string(p, size_t(n));
}
}  // namespace

// Reads the rows by their offsets, recomputes offsets that are missing or do not fit, and as a
// last resort splits the stream at its NULs.
AmbrelColumn::Strings AmbrelColumn::computeStringsFromUTF8Starts(const VQCharacterArrayContainer* stream,
                                                                 const VQIntArrayContainer* offsets) {
    if (!stream) {
        VQMessageCenter::seriousErrorMessage("Invalid");
        return {};
    }
    // Declared out here because offsets points into it after the block below; inside the block it
    // would be freed too early.
    Offsets computed;
    if (!offsets || !offsetsFitStream(stream, offsets)) {
        emptyReportHere();
        computed = VQUTF8StringList::computeOffsetsFromUTF8Stream(krcol::bytesFrom(stream->constCharPointer(), stream->length()));
        offsets = computed.get();
        // A stream whose last text has no NUL fits no offsets at all, however they are computed.
        // The walk by NULs still returns that text.
        if (!offsetsFitStream(stream, offsets)) return computeStringsFromUTF8(stream);
    }
    const int32_t* o = offsets->constIntPointer();
    const char* b = stream->constCharPointer();
    const int64_t rows = offsets->length() - 1;
    Strings out;
    out.reserve(size_t(rows));
    // The 1 taken off is the row's NUL: offsets 0 and 3 give a text of 2 bytes.
    for (int64_t i = 0; i < rows; ++i) out.push_back(decodeRow(b + o[i], o[i + 1] - o[i] - 1));
    return out;
}

// Needs no offsets. The bytes "ab", NUL, NUL, "c" give three texts: "ab", an empty one and "c". A
// NUL at the very end closes the last text and starts no further one.
AmbrelColumn::Strings AmbrelColumn::computeStringsFromUTF8(const VQCharacterArrayContainer* stream) {
    if (!stream) {
        VQMessageCenter::seriousErrorMessage("Invalid");
        return {};
    }
    Strings out;
    const char* b = stream->constCharPointer();
    const int64_t len = stream->length();
    int64_t start = 0;
    while (start < len) {
        const void* nul = std::memchr(b + start, 0, size_t(len - start));
        // Without another NUL the rest of the stream is the last text.
        int64_t end = nul ? static_cast<const char*>(nul) - b : len;
        out.push_back(decodeRow(b + start, end - start));
        start = end + 1;
    }
    return out;
}

AmbrelColumn::Bytes AmbrelColumn::extractIndicesMaxIndexFromUTF8Offsets(const KRIndexSet& rows, int64_t maxIndex,
                                                                        const VQCharacterArrayContainer* stream,
                                                                        const VQIntArrayContainer* offsets) {
    // Offsets that do not fit give an empty result here; they are not recomputed.
    if (!stream || !offsets || !offsetsFitStream(stream, offsets)) return krcol::makeBytes(0);
    const int32_t* o = offsets->constIntPointer();
    const char* b = stream->constCharPointer();
    // maxIndex itself is not included, and the stream's own row count limits it further.
    const int64_t limit = std::min<int64_t>(maxIndex, offsets->length() - 1);
    if (KRIsContiguous(rows)) {
        // A block without gaps is one copy. With rows 2 to 4 and a limit of 4, the bytes from o[2]
        // to o[4] are taken, which are rows 2 and 3 with their NULs.
        int64_t first = rows.front(), end = std::min<int64_t>(rows.back() + 1, limit);
        if (first < 0 || first >= end) return krcol::makeBytes(0);
        return krcol::bytesFrom(b + o[first], o[end] - o[first]);
    }
    std::vector<char> out;
    out.reserve(rows.size() * 5);
    for (int64_t r : rows) {
        // Rows out of range are left out, so the result can have fewer rows than were asked for.
        if (r < 0 || r >= limit) continue;
        out.insert(out.end(), b + o[r], b + o[r + 1]);
    }
    return krcol::bytesFrom(out.data(), int64_t(out.size()));
}

// The rows of the second stream follow those of the first. If one is null the other is handed back
// as it is, not copied.
AmbrelColumn::Bytes AmbrelColumn::combineUTF8WithUTF8(const Bytes& first, const Bytes& second) {
    if (!second) return first;
    if (!first) return second;
    Bytes out = krcol::makeBytes(first->length() + second->length());
    char* p = out->mutableCharPointer();
    // An empty part is skipped, because memcpy requires valid pointers even for zero bytes.
    if (first->length()) std::memcpy(p, first->constCharPointer(), size_t(first->length()));
    if (second->length()) std::memcpy(p + first->length(), second->constCharPointer(), size_t(second->length()));
    return out;
}

// Cuts the rows' bytes out of the stream and moves the later offsets down. Input that does not
// fit, or a range with nothing left in it, is returned unchanged with an actual range of {0, 0}.
AmbrelColumn::RemovedUTF8 AmbrelColumn::removeRangeFromUTF8OffsetsActualRange(KRRowRange range, const Bytes& stream,
                                                                              const Offsets& offsets,
                                                                              KRRowRange* actualRange) {
    if (!stream || !offsets || !offsetsFitStream(stream.get(), offsets.get())) {
        if (actualRange) *actualRange = {0, 0};
        return {stream, offsets};
    }
    const int64_t n = offsets->length() - 1;
    if (range.location < 0) range.location = 0;
    if (range.location + range.length > n) {
        VQMessageCenter::seriousErrorMessage("End is out of bounds");
        // The range is cut to the rows there are: {8, 5} in 10 rows becomes {8, 2}. One that
        // starts past the end is left with length 0 and ends in the next branch.
        range.length = std::max<int64_t>(0, n - range.location);
    }
    if (range.length <= 0) {
        VQMessageCenter::seriousErrorMessage("Range is invalid");
        if (actualRange) *actualRange = {0, 0};
        return {stream, offsets};
    }
    // Exactly the rows asked for are removed; empty rows before a removed
    // tail stay where they are.
    const int32_t* o = offsets->constIntPointer();
    // s and e bound the bytes to drop. For offsets 0, 3, 4, 6 and the range {1, 1} they are 3 and
    // 4, so 5 bytes remain.
    const int64_t s = o[range.location], e = o[range.location + range.length];
    const int64_t len = stream->length();
    Bytes bytes = krcol::makeBytes(s + (len - e));
    char* p = bytes->mutableCharPointer();
    if (s) std::memcpy(p, stream->constCharPointer(), size_t(s));
    if (len > e) std::memcpy(p + s, stream->constCharPointer() + e, size_t(len - e));
    Offsets out = krcol::makeOffsets(n + 1 - range.length);
    int32_t* q = out->mutableIntPointer();
    for (int64_t k = 0; k < range.location; ++k) q[k] = o[k];
    // Later offsets drop by e - s, and k runs up to n so that the closing offset is moved as well.
    // In the same example 4 and 6 become 3 and 5, and the new offsets are 0, 3, 5.
    for (int64_t k = range.location + range.length; k <= n; ++k) q[k - range.length] = int32_t(s + o[k] - e);
    // Reports the range after cutting, which may be shorter than the one asked for.
    if (actualRange) *actualRange = range;
    return {bytes, out};
}

// Replaces the caller's stream and offsets together, so the two keep fitting, and returns the rows
// really removed, which are none if the range was refused.
KRIndexSet AmbrelColumn::removeContiguousRowsFromUTF8(const KRIndexSet& rows, Bytes& stream, Offsets& offsets) {
    if (rows.empty()) return {};
    KRRowRange actual;
    // Only the first row and the count are used, so the rows must have no gaps: 2, 3, 5 would
    // remove 2, 3 and 4.
    RemovedUTF8 out = removeRangeFromUTF8OffsetsActualRange({rows.front(), int64_t(rows.size())}, stream, offsets, &actual);
    stream = out.utf8;
    offsets = out.offsets;
    KRIndexSet removed;
    for (int64_t i = 0; i < actual.length; ++i) removed.push_back(actual.location + i);
    return removed;
}

// Returns the stream alone. After a removal the offsets passed in belong to the old stream, and
// the caller needs new ones for the result.
AmbrelColumn::Bytes AmbrelColumn::removeIndicesFromUTF8Offsets(const KRIndexSet& rows, const Bytes& stream,
                                                               const Offsets& offsets) {
    if (!stream || !offsets || !offsetsFitStream(stream.get(), offsets.get())) {
        VQMessageCenter::seriousErrorMessage("Invalid input");
        return stream;
    }
    if (!KRIsContiguous(rows)) {
        VQMessageCenter::seriousErrorMessage("Not implemented yet");
        return stream;
    }
    const int64_t n = offsets->length() - 1;
    // Cut to the rows there are; if none of them is left, the stream goes back unchanged.
    const int64_t first = std::max<int64_t>(0, rows.front()), end = std::min<int64_t>(rows.back() + 1, n);
    if (first >= end) return stream;
    const int32_t* o = offsets->constIntPointer();
    const int64_t s = o[first], e = o[end], len = stream->length();
    Bytes bytes = krcol::makeBytes(s + (len - e));
    char* p = bytes->mutableCharPointer();
    if (s) std::memcpy(p, stream->constCharPointer(), size_t(s));
    if (len > e) std::memcpy(p + s, stream->constCharPointer() + e, size_t(len - e));
    return bytes;
}

// For "b", empty, "a", "b" the unique texts are "a" and "b", the indices 1, -1, 0, 1 and the
// counts 1 and 2. howMany is 4, as it includes the empty row.
AmbrelColumn::CompactVersion AmbrelColumn::computeCompactVersionFromList(const Strings& texts) const {
    CompactVersion c;
    // The keys are views into texts and not copies, so texts must stay unchanged while this map is
    // used.
    std::unordered_map<std::string_view, int32_t> seen;
    for (const auto& t : texts)
        if (!t.empty() && seen.emplace(t, 0).second) c.listOfStrings.push_back(t);
    // Stable, so texts the comparison holds equal stay in the order in which they first appeared.
    std::stable_sort(c.listOfStrings.begin(), c.listOfStrings.end(), KRLessCaseInsensitive);
    for (size_t i = 0; i < c.listOfStrings.size(); ++i) {
        c.map[c.listOfStrings[i]] = int32_t(i);
        seen[c.listOfStrings[i]] = int32_t(i);
    }
    c.counts.assign(c.listOfStrings.size(), 0);
    c.numberOfString.reserve(texts.size());
    for (const auto& t : texts) {
        if (t.empty()) {
            // An empty text has no entry in the list and no count; -1 stands for it.
            c.numberOfString.push_back(-1);
            continue;
        }
        // Every text that is not empty was entered in the first loop, so this lookup adds nothing.
        int32_t k = seen[t];
        c.numberOfString.push_back(k);
        ++c.counts[size_t(k)];
    }
    c.howMany = int64_t(texts.size());
    return c;
}

// Turns unique texts and indices back into one text per row.
AmbrelColumn::Strings AmbrelColumn::computeStringListFromListReferencesHowMany(const Strings& unique,
                                                                               const VQIntArrayContainer* refs,
                                                                               int64_t count) {
    // The result has count rows whatever refs holds, and a negative count gives none. Rows past
    // the end of refs, or with an index outside unique such as -1, stay empty.
    Strings out(size_t(std::max<int64_t>(0, count)));
    const int64_t have = refs ? refs->length() : 0;
    const int32_t* r = refs ? refs->constIntPointer() : nullptr;
    for (int64_t i = 0; i < count && i < have; ++i)
        if (r[i] >= 0 && size_t(r[i]) < unique.size()) out[size_t(i)] = unique[size_t(r[i])];
    return out;
}
