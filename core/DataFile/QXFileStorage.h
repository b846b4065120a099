#pragma once
// The record that the copies of one QXFile handle share.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/DataFile/QXFile.h"
#include "platform/Files/AtomicFile.h"

struct QXFileStorage {
    std::string name;
    FILE* stream = nullptr;
    bool readOnly = true;
    int32_t referenceCount = 1;  // plain: the handles stay on one thread
    int64_t cachedLength = -1;
    QXFile::Endian endian = QXFile::NoEndianGiven;
    // What the stream did last; C streams open for update need a seek when
    // switching between reading and writing.
    enum class Access { None, Read, Write, Unknown };
    Access lastAccess = Access::None;
    // A new file (NewFile) is written beside the path and put in place by
    // Close(); until then an earlier file at the path stays as it was.
    std::unique_ptr<platform::AtomicFile> pending;
    bool writeFailed = false;  // a write of the new file went wrong: Close() keeps the earlier file

    QXFileStorage() = default;
    QXFileStorage(const QXFileStorage&) = delete;
    QXFileStorage& operator=(const QXFileStorage&) = delete;
    ~QXFileStorage();
};
