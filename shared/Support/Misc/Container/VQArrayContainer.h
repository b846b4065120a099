#pragma once
// What every array container answers, whatever its element type: the
// dimensions, whether it is mutable, its memory use, its checksum, its
// summary and its dictionary form. The typed containers
// (VQDoubleArrayContainer, VQFloatArrayContainer, ...) derive from it; data
// storages use elementType() to pick the typed writer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class PropertyList;
}  // namespace platform

enum class VQArrayElementType { Double, Float, Int, Character, UChar, Short, UShort };

class VQArrayContainer {
public:
    virtual ~VQArrayContainer() = default;

    virtual VQArrayElementType elementType() const = 0;
    virtual size_t bytesPerElement() const = 0;
    // The held values in storage order (null for an empty array or a container without one).
    virtual const void* rawBytes() const = 0;
    virtual bool hasArray() const = 0;

    virtual int64_t m() const = 0;
    virtual int64_t n() const = 0;
    virtual int64_t o() const = 0;
    virtual int64_t length() const = 0;
    virtual bool isMutable() const = 0;

    bool isEmpty() const { return length() == 0; }
    // m·n·o × bytes per element + 24; 0 for a container without an array.
    int64_t memoryUsed() const;
    // The MD5 digest of the values' bytes as 32 lowercase hexadecimal digits.
    std::string checksum() const;
    virtual std::string description() const = 0;
    // The dictionary form ("Data", "m", "n", "o", "VQType", "Endian"); none when
    // the element type has no dictionary form.
    virtual platform::PropertyList convertToRawFormat() const = 0;

protected:
    // The indexes below both limit and the length, ascending, each once.
    std::vector<uint64_t> distinctIndexesBelow(const std::vector<uint64_t>& indexes, uint64_t limit) const;
};
