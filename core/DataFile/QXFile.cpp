/*
 * Opens, positions and closes one C stream that the copies of a handle share through a counted
 * QXFileStorage record. Since the stream, its position, the cached length and the last kind of
 * access live in that record, a move or a Close() through one handle is felt by its copies. The
 * position methods set lastAccess to None because their seek already meets the C rule for
 * switching between reading and writing; otherwise prepareRead() and prepareWrite() add one. A new
 * file goes to a pending AtomicFile, which Close() commits.
 */
#include "core/DataFile/QXFile.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <iostream>
#include <memory>

#include "core/DataFile/QXFileStorage.h"

namespace {

const char* modeFor(QXFile::OpenType type) {
    switch (type) {
        case QXFile::ReadOnly: return "rb";
        case QXFile::ReadWrite: return "r+b";
        default: return "w+b";
    }
}

}  // namespace

// ---- sharing --------------------------------------------------------------

QXFile::QXFile() : storage_(new QXFileStorage) {}

QXFile::QXFile(const std::string& name, OpenType type) : QXFile(name, NoEndianGiven, type) {}

QXFile::QXFile(const std::string& name, Endian endian, OpenType type) : storage_(new QXFileStorage) {
    storage_->name = name;
    storage_->endian = endian;
    if (type != ReadOnly && type != ReadWrite) {
        // Written beside the path and put in place by Close(), so that an
        // earlier file is never lost to a write that stops halfway.
        auto pending = std::make_unique<platform::AtomicFile>(name);
        storage_->stream = pending->openStream();
        // Kept only when its stream opened; dropping it otherwise spares the destructor a report
        // about an unsaved file.
        if (storage_->stream) storage_->pending = std::move(pending);
    } else {
        storage_->stream = std::fopen(name.c_str(), modeFor(type));
    }
    storage_->readOnly = (type == ReadOnly);
    if (!storage_->stream) QXErrorMessage("QXFile(name,type)", "Could not open the file \"" + name + "\"");
}

QXFile::QXFile(const QXFile& other) : storage_(other.storage_) {
    ++storage_->referenceCount;
}

QXFile& QXFile::operator=(const QXFile& other) {
    if (storage_ == other.storage_) return *this;
    ++other.storage_->referenceCount;
    QXFileStorage* old = storage_;
    storage_ = other.storage_;
    if (--old->referenceCount == 0) delete old;
    return *this;
}

QXFile::~QXFile() {
    if (--storage_->referenceCount == 0) delete storage_;
}

QXFileStorage::~QXFileStorage() {
    // This body runs before the members are destroyed, so the stream is closed while pending still
    // exists.
    if (stream) std::fclose(stream);
    // Only Close() puts a new file in place: one that was never closed may be
    // incomplete (the writer stopped early), so the earlier file stays.
    if (pending)
        QXErrorMessage("QXFile::~QXFile()",
                       "The new file \"" + name + "\" was not closed, so it was not saved");
}

QXFile::Endian QXFile::EndianForMachine() {
    return RunningOnBigEndianMachine() ? BigEndian : LittleEndian;
}

bool QXFile::RunningOnBigEndianMachine() {
    return std::endian::native == std::endian::big;
}

bool QXFile::CanOpen(const std::string& name, OpenType) {
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// ---- state and position ---------------------------------------------------

FILE* QXFile::stream() const {
    return storage_->stream;
}

bool QXFile::noFile(const char* label) const {
    if (storage_->stream) return false;
    QXErrorMessage(label, "No file");
    return true;
}

void QXFile::prepareRead() {
    if (storage_->lastAccess != QXFileStorage::Access::Read && storage_->stream) {
        // A seek by 0 keeps the position but satisfies the C rule. It is left out after None, when
        // the stream is fresh or was just moved, and made after Unknown, when a caller had the raw
        // FILE.
        if (storage_->lastAccess != QXFileStorage::Access::None) fseeko(storage_->stream, 0, SEEK_CUR);
        storage_->lastAccess = QXFileStorage::Access::Read;
    }
}

void QXFile::prepareWrite() {
    if (storage_->lastAccess != QXFileStorage::Access::Write && storage_->stream) {
        if (storage_->lastAccess != QXFileStorage::Access::None) fseeko(storage_->stream, 0, SEEK_CUR);
        storage_->lastAccess = QXFileStorage::Access::Write;
    }
}

bool QXFile::IsOpen() const {
    return storage_->stream != nullptr;
}
bool QXFile::IsReadOnly() const {
    return storage_->readOnly;
}
QXFile::Endian QXFile::EndianType() const {
    return storage_->endian;
}
const std::string& QXFile::Name() const {
    return storage_->name;
}

int64_t QXFile::Position() const {
    if (!storage_->stream) return 0;
    const off_t at = ftello(storage_->stream);
    return at < 0 ? 0 : int64_t(at);
}

void QXFile::SetPosition(int64_t position) {
    if (!storage_->stream) return;
    fseeko(storage_->stream, off_t(position), SEEK_SET);
    storage_->lastAccess = QXFileStorage::Access::None;
}

void QXFile::MovePosition(int64_t offset) {
    if (offset == 0 || !storage_->stream) return;
    fseeko(storage_->stream, off_t(offset), SEEK_CUR);
    storage_->lastAccess = QXFileStorage::Access::None;
}

void QXFile::MoveToEnd() {
    if (!storage_->stream) return;
    fseeko(storage_->stream, 0, SEEK_END);
    storage_->lastAccess = QXFileStorage::Access::None;
}

bool QXFile::AtEndOfFile() const {
    // feof() turns true only after a read has run into the end, so right after MoveToEnd() the
    // answer is still false.
    return !storage_->stream || std::feof(storage_->stream);
}

void QXFile::Flush() {
    if (storage_->stream) std::fflush(storage_->stream);
}

void QXFile::Close() {
    if (!storage_->stream) return;
    // The error state must be read before fclose(), which ends the stream's life. fclose() writes
    // out what is still buffered, so its result counts as a write result too.
    const bool written = !std::ferror(storage_->stream) && !storage_->writeFailed;
    const bool closed = std::fclose(storage_->stream) == 0;
    storage_->stream = nullptr;
    storage_->lastAccess = QXFileStorage::Access::None;
    if (!storage_->pending) return;
    // Taken out of the record, so that the destructor finds nothing pending and stays silent, even
    // when the commit fails.
    auto pending = std::move(storage_->pending);
    if (!written || !closed) pending->markFailed("Could not write the file");
    if (!pending->commit())
        QXErrorMessage("QXFile::Close()", "Could not save the file \"" + storage_->name +
                                              "\"; an earlier version of it was left as it was");
}

bool QXFile::Reopen() {
    if (storage_->stream) return true;
    // Opens for reading whatever the first open type was; after Close() has committed a new file,
    // this reads that file.
    storage_->stream = std::fopen(storage_->name.c_str(), "rb");
    storage_->lastAccess = QXFileStorage::Access::None;
    return storage_->stream != nullptr;
}

FILE* QXFile::FILEForReading() {
    // The caller may read or move directly: the next access of ours resynchronises.
    storage_->lastAccess = QXFileStorage::Access::Unknown;
    return storage_->stream;
}

FILE* QXFile::FILEForWriting() {
    storage_->cachedLength = -1;
    storage_->lastAccess = QXFileStorage::Access::Unknown;
    return storage_->stream;
}

int64_t QXFile::Length() {
    // Zero is a valid cached length and -1 means not measured. Failures answer 0 without caching
    // it, so the next call measures again.
    if (storage_->cachedLength >= 0) return storage_->cachedLength;
    FILE* f = storage_->stream;
    if (!f) return 0;
    const off_t here = ftello(f);
    if (fseeko(f, 0, SEEK_END) != 0) return 0;
    const off_t end = ftello(f);
    // Goes back before end is checked, so a failed ftello() does not leave the stream at its end.
    fseeko(f, here, SEEK_SET);
    storage_->lastAccess = QXFileStorage::Access::None;
    if (end < 0) return 0;
    storage_->cachedLength = int64_t(end);
    return storage_->cachedLength;
}

// Searches in blocks of up to 1024 bytes, the current byte included. From position 100 in a file
// of 3000 bytes the blocks start at 100, 1124 and 2148, the last with 852 bytes; a match at index
// 5 of the second sets position 1129. Calling again without moving on finds the same byte.
bool QXFile::Find(char character) {
    if (!storage_->stream) return false;
    const int64_t start = Position();
    const int64_t length = Length();
    QXMutableCharArray scratch(1024);
    int64_t at = start;
    while (at < length) {
        const int64_t chunk = std::min<int64_t>(1024, length - at);
        if (!ReadBinary(scratch, chunk)) break;
        const char* bytes = scratch.Data();
        for (int64_t i = 0; i < chunk; ++i) {
            if (bytes[i] == character) {
                SetPosition(at + i);
                return true;
            }
        }
        at += chunk;
    }
    SetPosition(start);
    return false;
}

void QXFile::pinfo() const {
    std::cerr << "File = " << storage_->name;
    if (storage_->readOnly) std::cerr << " [read only]";
    std::cerr.flush();
}
