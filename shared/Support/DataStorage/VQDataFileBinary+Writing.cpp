// Appending entries to a binary data file, the index block, the separate
// index file, the running SHA-256 and whole-file entries.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/Files/AtomicFile.h"
#include "shared/Support/Misc/Container/VQContainerIncludes.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using namespace VQBinaryFormat;

namespace {

void alreadyExists(const std::string& name) {
    VQMessageCenter::seriousErrorMessage("Entry (" + name + ") already exists, can't overwrite it.");
}

}  // namespace

// Looks in whichever directory is in use. The writers call it first, because storing an entry
// under a name already in theContent_ would silently replace the earlier one.
bool VQDataFileBinary::refuseExisting(const std::string& name) {
    if (fastLookup_ ? fastLookup_->entryForName(name) != nullptr : theContent_.count(name) != 0) {
        alreadyExists(name);
        return true;
    }
    return false;
}

// Prepares the stream for an append; the caller holds accessLock_. False means that nothing may be
// written.
bool VQDataFileBinary::moveToEnd() {
    makeSureFileIsOpen();
    if (!theFile_) return false;
    // An existing file: new entries go after the ones it holds, never over
    // them or behind a second file header.
    if (!contentKnown_ && !readInContentOfFile(nullptr)) return false;
    // The byte order belongs to the file as a whole: readers swap all its values or none, so
    // little-endian entries can't be mixed in.
    if (needToSwap_) {
        VQMessageCenter::addMessage("The file \"" + fileName_ +
                                    "\" is stored big-endian: entries can not be added to it.");
        return false;
    }
    // Consecutive appends skip the seek; the reading methods clear the flag. After a read the seek
    // is also needed by the C library, which requires repositioning between reading and writing on
    // one stream.
    if (!currentlyAtEnd_) {
        if (fseeko(theFile_, 0, SEEK_END) != 0) return false;
        currentlyAtEnd_ = true;
    }
    return true;
}

// Keeps the file, the running hash and the known length in step. Entry offsets are taken from
// currentLengthOfFile_, so bytes written by another way would make the offsets of later entries
// wrong. A failed write changes neither hash nor length.
bool VQDataFileBinary::appendBytes(const void* bytes, int64_t n) {
    if (!writeBytes(bytes, n)) return false;
    if (computeSHA256_ && n > 0) shaStruct_.update(bytes, size_t(n));
    currentLengthOfFile_ += uint64_t(n);
    return true;
}

// Writes one entry as header, name with its closing zero byte, and data, then records it in
// theContent_. The caller holds accessLock_ and has ruled out duplicates. Every argument check
// comes before the first write, so a refused entry leaves the file as it was.
std::shared_ptr<VQDataFileBinaryEntry> VQDataFileBinary::writeEntryWithName(const std::string& name,
                                                                            const void* bytes, int32_t kind,
                                                                            int64_t m, int64_t n, int64_t o) {
    if (name.empty()) {
        VQMessageCenter::addMessage("Trying to write a variable with an empty name.");
        return nullptr;
    }
    // Readers refuse names of 255 bytes or more: never write one.
    if (name.size() > 254 || name.find('\0') != std::string::npos) {
        VQMessageCenter::addMessage("The name \"" + name + "\" can not be used for an entry of a data file.");
        return nullptr;
    }
    // The header stores each dimension as a 32-bit integer, so larger or negative ones must be
    // stopped before the casts below.
    if (m < 0 || n < 0 || o < 0 || m > kMaxDimension || n > kMaxDimension || o > kMaxDimension) {
        VQMessageCenter::addMessage("The entry \"" + name + "\" is too large for a data file.");
        return nullptr;
    }
    const int32_t code = codeForKind(kind);
    int64_t D = 0;
    // Computes the data size in bytes with an overflow check: 3 by 4 by 2 values of Double give 24
    // * 8 = 192.
    if (code != 0 && !checkedProduct(m, n, o, sizeOfKind(kind), D)) {
        VQMessageCenter::addMessage("The entry \"" + name + "\" is too large for a data file.");
        return nullptr;
    }
    // An empty array loses its shape: 0 by 5 by 1 is stored, and later read back, as 0 by 0 by 0.
    if (D == 0) m = n = o = 0;
    // A null pointer is accepted only when there is no data to write.
    if (D > 0 && !bytes) return nullptr;
    if (!moveToEnd()) return nullptr;
    // Counts the closing zero byte, so a three-letter name takes 4 bytes and the longest allowed
    // one 255.
    const int32_t K = int32_t(name.size()) + 1;
    // The first entry of an empty file brings the file header with it. It goes through
    // appendBytes, so it is part of the hash and of all offsets.
    if (currentLengthOfFile_ == 0 && !appendBytes(kHeaderLE, kFileHeaderSize)) return nullptr;
    uint8_t header[kEntryHeaderSize];
    encodeEntryHeader({kEntryHeaderSize + K + D, code, int32_t(m), int32_t(n), int32_t(o), K}, header);
    if (!appendBytes(header, kEntryHeaderSize) || !appendBytes(name.c_str(), K)) return nullptr;
    // Taken after the name and before the data, because readers seek straight to the first data
    // byte.
    const uint64_t offset = currentLengthOfFile_;
    if (!appendBytes(bytes, D)) return nullptr;
    // Made only once all bytes are written; a failure above leaves the directory without the
    // entry.
    auto entry = std::make_shared<VQDataFileBinaryEntry>(offset, kind, kind == Text, uint32_t(m), uint32_t(n),
                                                         uint32_t(o));
    if (fastLookup_)
        VQMessageCenter::seriousErrorMessage(
            "Need to convert fastLookup to dictionary, but should not be allowed for writeable files.");
    convertFastLookupToTable();
    theContent_[name] = entry;
    // A separate index file written earlier doesn't list the new entry.
    removeIndexFile();
    return entry;
}

// Takes accessLock_ itself, so code already holding it must call writeEntryWithName instead.
bool VQDataFileBinary::writeRawArray(const void* elements, int32_t kind, int64_t m, int64_t n, int64_t o,
                                     const std::string& name) {
    std::lock_guard<std::mutex> guard(accessLock_);
    if (refuseExisting(name)) return false;
    auto entry = writeEntryWithName(name, elements, kind, m, n, o);
    if (!entry) return false;
    // A single Double, Float or Int is kept in memory, so readNumber can answer without the file;
    // other kinds are read back when asked for. The copy goes through memcpy because the elements
    // come as untyped memory.
    if (entry->elementCount() == 1 && elements) {
        switch (kind) {
            case Double: { double v; std::memcpy(&v, elements, 8); entry->setNumberValue(VQNumber::real(v)); break; }
            case Float: { float v; std::memcpy(&v, elements, 4); entry->setNumberValue(VQNumber::real(v)); break; }
            case Int: { int32_t v; std::memcpy(&v, elements, 4); entry->setNumberValue(VQNumber::integer(v)); break; }
            default: break;
        }
    }
    return true;
}

namespace {
// The bytes are written as they lie in the container, so the kind passed must match its element
// type.
template <class C>
bool writeContainer(VQDataFileBinary& file, const C& a, int32_t kind, const std::string& name) {
    return file.writeRawArray(a.rawBytes(), kind, a.m(), a.n(), a.o(), name);
}
}  // namespace

bool VQDataFileBinary::writeDoubleArray(const VQDoubleArrayContainer& a, const std::string& name) {
    return writeContainer(*this, a, Double, name);
}

bool VQDataFileBinary::writeFloatArrayInsideLock(const VQFloatArrayContainer& a, const std::string& name) {
#if VQ_HAS_FLOAT_CONTAINER
    // The caller holds the lock: do what writeRawArray does without taking it.
    if (refuseExisting(name)) return false;
    auto entry = writeEntryWithName(name, a.rawBytes(), Float, a.m(), a.n(), a.o());
    if (!entry) return false;
    // Keeps a single value in memory, as writeRawArray does, for readNumber.
    if (entry->elementCount() == 1 && a.rawBytes()) {
        float v;
        std::memcpy(&v, a.rawBytes(), 4);
        entry->setNumberValue(VQNumber::real(v));
    }
    return true;
#else
    return VQDataFile::writeFloatArrayInsideLock(a, name);
#endif
}

// This and the writers below pass the array to VQDataFile when its container type isn't part of
// the build.
bool VQDataFileBinary::writeIntArray(const VQIntArrayContainer& a, const std::string& name) {
#if VQ_HAS_INT_CONTAINER
    return writeContainer(*this, a, Int, name);
#else
    return VQDataFile::writeIntArray(a, name);
#endif
}

bool VQDataFileBinary::writeShortArray(const VQShortArrayContainer& a, const std::string& name) {
#if VQ_HAS_SHORT_CONTAINER
    return writeContainer(*this, a, Short, name);
#else
    return VQDataFile::writeShortArray(a, name);
#endif
}

bool VQDataFileBinary::writeUShortArray(const VQUShortArrayContainer& a, const std::string& name) {
#if VQ_HAS_USHORT_CONTAINER
    return writeContainer(*this, a, UShort, name);
#else
    return VQDataFile::writeUShortArray(a, name);
#endif
}

bool VQDataFileBinary::writeCharacterArray(const VQCharacterArrayContainer& a, const std::string& name) {
#if VQ_HAS_CHAR_CONTAINER
    return writeContainer(*this, a, Char, name);
#else
    return VQDataFile::writeCharacterArray(a, name);
#endif
}

bool VQDataFileBinary::writeUCharArray(const VQUCharArrayContainer& a, const std::string& name) {
#if VQ_HAS_UCHAR_CONTAINER
    return writeContainer(*this, a, UChar, name);
#else
    return VQDataFile::writeUCharArray(a, name);
#endif
}

bool VQDataFileBinary::writeString(const std::string& text, const std::string& name) {
    if (name.empty()) {
        VQMessageCenter::addMessage("Trying to write a variable with an empty name.");
        return false;
    }
    std::lock_guard<std::mutex> guard(accessLock_);
    if (refuseExisting(name)) return false;
    // The length goes into the second dimension and no closing zero byte is stored: "hello"
    // becomes 1 by 5 by 1. Empty text is stored as 0 by 0 by 0 and reads back as an empty string.
    auto entry = writeEntryWithName(name, text.data(), Text, 1, int64_t(text.size()), 1);
    if (!entry) return false;
    // Text of up to 39 bytes is kept in memory at once; from 40 bytes on it is read from the file
    // at the first request and kept from then on.
    if (text.size() <= 39) entry->setStringValue(text);
    return true;
}

bool VQDataFileBinary::writeDataBlockInsideLock(const VQData& data, const std::string& name) {
    return writeBytesBlockInsideLock(data.data(), int64_t(data.size()), name);
}

// Short blocks become one column of bytes. Longer ones are laid out as rows by columns, filled up
// with zeros, and get a companion entry with the number of filler bytes, which trimPadding
// subtracts when reading.
bool VQDataFileBinary::writeBytesBlockInsideLock(const uint8_t* bytes, int64_t len, const std::string& name) {
    if (refuseExisting(name)) return false;
    if (len < kLargeBlockLimit) return writeEntryWithName(name, bytes, UChar, len, 1, 1) != nullptr;
    const LargeBlockShape shape = largeBlockShape(len);
    const std::string trimName = name + "_trim";
    if (theContent_.count(trimName)) {
        alreadyExists(name);
        return false;
    }
    int32_t padding = int32_t(shape.padding);
    // The companion goes first, so the block is not recorded without it. Its name is five bytes
    // longer and must also stay within 254, which limits the name of a large block to 249 bytes.
    auto trim = writeEntryWithName(trimName, &padding, Int, 1, 1, 1);
    if (!trim) return false;
    trim->setNumberValue(VQNumber::integer(padding));
    const int32_t K = int32_t(name.size()) + 1;
    if (name.size() > 254) return false;
    // Covers data and filler together: in small numbers, 2990 bytes laid out as 1000 by 3 take
    // 3000, with a padding of 10.
    const int64_t D = shape.rows * shape.columns;
    uint8_t header[kEntryHeaderSize];
    // The header is written directly here because the data comes in two pieces, the bytes and then
    // the zeros, and so needs no padded copy. The file header is already in place, thanks to the
    // companion.
    encodeEntryHeader({kEntryHeaderSize + K + D, 11, int32_t(shape.rows), int32_t(shape.columns), 1, K}, header);
    if (!moveToEnd() || !appendBytes(header, kEntryHeaderSize) || !appendBytes(name.c_str(), K)) return false;
    const uint64_t offset = currentLengthOfFile_;
    std::vector<uint8_t> zeros(size_t(shape.padding), 0);
    if (!appendBytes(bytes, len) || !appendBytes(zeros.data(), shape.padding)) return false;
    theContent_[name] = std::make_shared<VQDataFileBinaryEntry>(offset, UChar, false, uint32_t(shape.rows),
                                                                uint32_t(shape.columns), 1);
    removeIndexFile();
    return true;
}

namespace {

// Lists the entries by name, not by position in the file. The cast relies on theContent_ holding
// only entries of the binary type.
std::vector<EntryRecord> recordsOf(const VQDataFile::Content& content) {
    std::vector<EntryRecord> out;
    out.reserve(content.size());
    for (const auto& [name, base] : content) {  // the map keeps unsigned byte order
        auto e = std::static_pointer_cast<VQDataFileBinaryEntry>(base);
        EntryRecord r;
        r.name = name;
        r.dataOffset = int64_t(e->offsetInFile());
        r.kind = e->Type();
        r.isText = e->isAString();
        r.m = e->m();
        r.n = e->n();
        r.o = e->o();
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace

void VQDataFileBinary::addIndexBlock() {
    std::lock_guard<std::mutex> guard(accessLock_);
    if (fastLookup_) VQMessageCenter::seriousErrorMessage("theContent==nil");
    // With a fast lookup in use or no entries at all, no block is written and the index merely
    // counts as saved.
    if (fastLookup_ || theContent_.empty()) {
        hasSavedIndex_ = true;
        return;
    }
    if (!moveToEnd()) return;
    // The index data is built for the position where its entry will start, so the length is read
    // after moveToEnd and nothing may be appended before the write below. The records are gathered
    // first, so the index doesn't list itself.
    const int64_t X = int64_t(currentLengthOfFile_);
    std::vector<uint8_t> data = buildIndexBlockData(recordsOf(theContent_), X);
    writeEntryWithName(kIndexBlockName, data.data(), Char, int64_t(data.size()), 1, 1);
    hasSavedIndex_ = true;
}

bool VQDataFileBinary::createIndexFile(const std::string& path) {
    if (path.empty()) return false;
    std::lock_guard<std::mutex> guard(accessLock_);
    indexFilePath_ = path;
    std::vector<uint8_t> bytes = buildIndexFile(recordsOf(theContent_));
    // Saved like every other file. Its identity is kept so that closing a new
    // data file keeps an index written beside it for the new contents.
    platform::AtomicFile out(path);
    struct stat made {};
    // The identity is taken from the open descriptor, since device and inode numbers name the file
    // itself and not its path. It is stored only after a successful commit.
    if (!out.isOpen() || ::fstat(out.descriptor(), &made) != 0 || !out.write(bytes.data(), bytes.size()) ||
        !out.commit()) {
        VQMessageCenter::addMessageLongVersion("Could not write the index file \"" + path + "\".", out.error());
        return false;
    }
    ownIndexFile_ = FileIdentity{uint64_t(made.st_dev), uint64_t(made.st_ino)};
    return true;
}

// The hash covers only what appendBytes writes from now on, so it matches the whole file only if
// this is called before the first entry of a new one.
void VQDataFileBinary::shouldIncrementallyComputeSHA256() {
    std::lock_guard<std::mutex> guard(accessLock_);
    shaStruct_.reset();
    computeSHA256_ = true;
}

// Finishing ends the computation: a second call returns nothing until it is started again.
std::optional<std::string> VQDataFileBinary::sha256() {
    std::lock_guard<std::mutex> guard(accessLock_);
    if (!computeSHA256_) return std::nullopt;
    computeSHA256_ = false;
    return shaStruct_.finishHex();
}

bool VQDataFileBinary::streamFromFile(const std::string& sourcePath, const std::string& name) {
    std::lock_guard<std::mutex> guard(accessLock_);
    if (refuseExisting(name)) return false;
    // This method writes its own header instead of using writeEntryWithName, so it needs its own
    // check of the name.
    if (name.empty() || name.size() > 254) return false;
    std::FILE* in = std::fopen(sourcePath.c_str(), "rb");
    if (!in) {
        VQMessageCenter::addMessage("Could not open the file \"" + sourcePath + "\".");
        return false;
    }
    const int64_t Z = streamLength(in);
    // The length becomes a single 32-bit dimension, which limits the size of the source. All of
    // this is settled before the first byte is appended.
    if (Z < 0 || Z > kMaxDimension || !seekTo(in, 0) || !moveToEnd()) {
        std::fclose(in);
        return false;
    }
    bool ok = currentLengthOfFile_ != 0 || appendBytes(kHeaderLE, kFileHeaderSize);
    const int32_t K = int32_t(name.size()) + 1;
    uint8_t header[kEntryHeaderSize];
    // The header with the total length precedes the data, so the length measured above is binding:
    // if the source grows during the copy, the extra bytes are left out.
    encodeEntryHeader({kEntryHeaderSize + K + Z, 20, int32_t(Z), 1, 1, K}, header);
    ok = ok && appendBytes(header, kEntryHeaderSize) && appendBytes(name.c_str(), K);
    const uint64_t offset = currentLengthOfFile_;
    std::vector<uint8_t> block(1000000);
    int64_t left = Z;
    while (ok && left > 0) {
        size_t want = size_t(std::min<int64_t>(left, int64_t(block.size())));
        size_t got = std::fread(block.data(), 1, want, in);
        // A source that shrank meanwhile leaves a damaged entry: report it as a failed write.
        if (got != want) {
            VQMessageCenter::addMessage("Could not read the file \"" + sourcePath + "\".");
            noteWriteFailure("the file \"" + sourcePath + "\" could not be read");
            ok = false;
            break;
        }
        // Going through appendBytes block by block keeps hash and length current and needs only
        // one block of memory for a source of any size.
        ok = appendBytes(block.data(), int64_t(got));
        left -= int64_t(got);
    }
    std::fclose(in);
    if (!ok) return false;
    // Recorded only after a complete copy. The entry is text with its length in the first
    // dimension, unlike writeString; readRawString multiplies the first two, so both read alike.
    theContent_[name] = std::make_shared<VQDataFileBinaryEntry>(offset, Text, true, uint32_t(Z), 1, 1);
    removeIndexFile();
    return true;
}
