#pragma once
// A read-only file handle for the many small reads of a binary format: single
// bytes and 16- and 32-bit unsigned integers, in either byte order, served
// from a buffer of its own so that sequential reading costs one call to the
// standard library per 3,000 bytes. Copies share one record (plain count: one
// thread at a time). Failures are reported and answered with 0.
#include <cstdint>
#include <string>

#include "core/DataFile/QXFile.h"

struct QXBufferedFileStorage;

class QXBufferedFile {
public:
    static constexpr int64_t kBufferSize = 3000;

    QXBufferedFile();  // no file, length 0
    explicit QXBufferedFile(const std::string& name);
    QXBufferedFile(const QXBufferedFile& other);
    QXBufferedFile& operator=(const QXBufferedFile& other);
    ~QXBufferedFile();

    const std::string& Name() const;
    int64_t Length() const;  // measured when the file was opened
    int64_t Position() const;
    // Both clamp to 0..Length() with a report.
    void SetPosition(int64_t position);
    void MovePosition(int64_t offset);
    bool AtEndOfFile() const;
    // The integers are byte-reversed unless the order is LittleEndian.
    void SetEndian(QXFile::Endian order);

    // A read past the end is reported, leaves the position at the end and gives 0.
    unsigned char Read_char();
    uint16_t Read_uint16();
    uint32_t Read_uint32();

private:
    // Copies `request` bytes at the position into `into` and advances; false
    // when they are not all there.
    bool read(void* into, int64_t request);
    bool refill();
    void moveTo(int64_t position, const char* label);

    QXBufferedFileStorage* storage_;
};

// A folder path to which names are appended with one "/" (a path ending in
// "/" gets a second one).
class QXFolder {
public:
    QXFolder() = default;
    explicit QXFolder(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }
    QXFolder AppendFolderName(const std::string& name) const;
    // Opens the existing file for reading and writing.
    QXFile AppendFileName(const std::string& name) const;

private:
    std::string path_;
};
