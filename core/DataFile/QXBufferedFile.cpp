/*
 * Reads a binary file through a block buffer that copies of a handle share along with the
 * position. The Read_ methods fetch raw bytes with read, which serves them from the buffer and
 * calls refill when the request is not wholly inside it; byte order is corrected afterwards.
 * Moving changes just the logical position, and the stream is repositioned at the next refill that
 * needs it. Two small folder methods at the end build paths.
 */
#include "core/DataFile/QXBufferedFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Arrays/QXCharArray.h"
#include "core/DataFile/QXSwapBytes.h"
#include "core/Support/QXError.h"

// Reading or moving through one handle also moves its copies, because the position lives here. The
// last handle to go deletes the record, which closes the stream.
struct QXBufferedFileStorage {
    std::string name;
    FILE* stream = nullptr;
    int32_t referenceCount = 1;  // plain: the handles stay on one thread
    int64_t length = 0;
    int64_t position = 0;
    // Where the FILE itself stands. It usually runs ahead of position, since refill reads a whole
    // block.
    int64_t streamPosition = 0;
    QXMutableCharArray buffer;
    // The buffer holds file bytes from bufferStart up to, but not including, bufferEnd. Equal
    // values mean that nothing usable is buffered.
    int64_t bufferStart = 0;
    int64_t bufferEnd = 0;
    bool swap = false;

    QXBufferedFileStorage() = default;
    // A copied record would close the same stream twice.
    QXBufferedFileStorage(const QXBufferedFileStorage&) = delete;
    QXBufferedFileStorage& operator=(const QXBufferedFileStorage&) = delete;
    ~QXBufferedFileStorage() {
        if (stream) std::fclose(stream);
    }
};

QXBufferedFile::QXBufferedFile() : storage_(new QXBufferedFileStorage) {}

// The length is measured by seeking to the end and back. If any step fails, the stream stays null
// and the length 0, so the object remains usable: reads fail and AtEndOfFile() is true.
QXBufferedFile::QXBufferedFile(const std::string& name) : storage_(new QXBufferedFileStorage) {
    storage_->name = name;
    FILE* f = std::fopen(name.c_str(), "rb");
    long length = -1;
    if (f && std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
    if (!f || length < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        if (f) std::fclose(f);
        QXErrorMessage("QXBufferedFile(name)", "Could not open the file \"" + name + "\"");
        return;
    }
    storage_->stream = f;
    storage_->length = length;
}

QXBufferedFile::QXBufferedFile(const QXBufferedFile& other) : storage_(other.storage_) {
    ++storage_->referenceCount;
}

QXBufferedFile& QXBufferedFile::operator=(const QXBufferedFile& other) {
    if (storage_ == other.storage_) return *this;
    // Counts the new reference before dropping the old one, whose release may delete the record.
    ++other.storage_->referenceCount;
    QXBufferedFileStorage* old = storage_;
    storage_ = other.storage_;
    if (--old->referenceCount == 0) delete old;
    return *this;
}

QXBufferedFile::~QXBufferedFile() {
    if (--storage_->referenceCount == 0) delete storage_;
}

const std::string& QXBufferedFile::Name() const {
    return storage_->name;
}

int64_t QXBufferedFile::Length() const {
    return storage_->length;
}

int64_t QXBufferedFile::Position() const {
    return storage_->position;
}

bool QXBufferedFile::AtEndOfFile() const {
    return storage_->position == storage_->length;
}

// The flag depends on the file's order alone, which presumes a little-endian host. The buffer
// keeps raw bytes, so a change takes effect with the next value read, even one already buffered.
void QXBufferedFile::SetEndian(QXFile::Endian order) {
    storage_->swap = (order != QXFile::LittleEndian);
}

// Clamps to 0..length, the end itself being allowed: in a 100-byte file 120 becomes 100 and -5
// becomes 0, each with a message. The buffer is kept, so moving within it costs no disk access.
void QXBufferedFile::moveTo(int64_t position, const char* label) {
    if (position < 0) {
        QXErrorMessage(label, "Moving before the start of the file");
        position = 0;
    } else if (position > storage_->length) {
        QXErrorMessage(label, "Moving beyond the end of the file");
        position = storage_->length;
    }
    storage_->position = position;
}

void QXBufferedFile::SetPosition(int64_t position) {
    moveTo(position, "BufferedFile.SetPosition");
}

void QXBufferedFile::MovePosition(int64_t offset) {
    // Saturate rather than overflow: either way the position is clamped.
    int64_t target;
    if (__builtin_add_overflow(storage_->position, offset, &target)) target = offset < 0 ? INT64_MIN : INT64_MAX;
    moveTo(target, "BufferedFile.MovePosition");
}

// Loads the block that starts at the current position. Needs an open stream and an allocated
// buffer, both ensured by read.
bool QXBufferedFile::refill() {
    QXBufferedFileStorage& s = *storage_;
    if (s.streamPosition != s.position) {
        if (std::fseek(s.stream, static_cast<long>(s.position), SEEK_SET) != 0) {
            s.bufferStart = s.bufferEnd = s.position;
            QXErrorMessage("BufferedFile", "Read failed");
            return false;
        }
        s.streamPosition = s.position;
    }
    // Limited to what the file still holds, so a short fread means a failure and not the normal
    // end of the file.
    const int64_t wanted = std::min(kBufferSize, s.length - s.position);
    const size_t got = std::fread(s.buffer.MutableData(), 1, static_cast<size_t>(wanted), s.stream);
    s.streamPosition += static_cast<int64_t>(got);
    if (static_cast<int64_t>(got) != wanted) {
        // fread may have overwritten part of the old block, so its range is emptied.
        s.bufferStart = s.bufferEnd = s.position;
        QXErrorMessage("BufferedFile", "Read failed");
        return false;
    }
    s.bufferStart = s.position;
    s.bufferEnd = s.position + wanted;
    return true;
}

// All or nothing: position advances only on success. request must not exceed kBufferSize, or a
// single refill could not cover it.
bool QXBufferedFile::read(void* into, int64_t request) {
    QXBufferedFileStorage& s = *storage_;
    if (s.position + request > s.length || !s.stream) return false;
    if (s.buffer.IsEmpty()) s.buffer = QXMutableCharArray(kBufferSize);
    // A value crossing the block's end counts as not buffered. With bufferEnd 1000, position 998
    // and request 4, the block is reloaded from 998 rather than pieced together.
    const bool buffered = s.bufferStart <= s.position && s.position < s.bufferEnd && s.position + request <= s.bufferEnd;
    if (!buffered && !refill()) return false;
    std::memcpy(into, s.buffer.Data() + (s.position - s.bufferStart), static_cast<size_t>(request));
    s.position += request;
    return true;
}

unsigned char QXBufferedFile::Read_char() {
    unsigned char value = 0;
    if (read(&value, 1)) return value;
    QXErrorMessage("BufferedFile.Read_char", "Out of bounds");
    // Jumping to the end lets loops that test AtEndOfFile() stop after a failure. The returned 0
    // looks like a genuine 0 byte.
    storage_->position = storage_->length;
    return 0;
}

uint16_t QXBufferedFile::Read_uint16() {
    uint16_t value = 0;
    if (read(&value, 2)) {
        // Bytes 12 34 (hex) of a big-endian file load as 0x3412 and become 0x1234 after the swap.
        if (storage_->swap) QXSwap2Bytes(&value, 2);
        return value;
    }
    QXErrorMessage("BufferedFile.Read_uint16", "Out of bounds");
    storage_->position = storage_->length;
    return 0;
}

// With just 2 bytes left nothing is decoded; they are skipped and 0 is returned.
uint32_t QXBufferedFile::Read_uint32() {
    uint32_t value = 0;
    if (read(&value, 4)) {
        if (storage_->swap) QXSwap4Bytes(&value, 4);
        return value;
    }
    QXErrorMessage("BufferedFile.Read_uint32", "Out of bounds");
    storage_->position = storage_->length;
    return 0;
}

// ---- folders ----

QXFolder QXFolder::AppendFolderName(const std::string& name) const {
    return QXFolder(path_ + "/" + name);
}

// Joins the parts with a slash, leaving this folder unchanged, and gives the new file object
// ReadWrite mode.
QXFile QXFolder::AppendFileName(const std::string& name) const {
    return QXFile(path_ + "/" + name, QXFile::ReadWrite);
}
