#pragma once
// Binary property lists built byte by byte, for input no writer would make:
// objects shared many times over, references and offsets of a chosen size.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plist_fixtures {

inline std::vector<uint8_t> bigEndian(uint64_t value, size_t size) {
    std::vector<uint8_t> out(size);
    for (size_t i = size; i-- > 0; value >>= 8) out[i] = static_cast<uint8_t>(value);
    return out;
}

// A binary property list of the given objects (object 0 at the top), whose
// offsets and references take `refSize` bytes (the objects hold references
// of that size already).
inline std::vector<uint8_t> binaryPlist(const std::vector<std::vector<uint8_t>>& objects,
                                        size_t refSize = 4) {
    std::vector<uint8_t> out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<uint8_t> table;
    for (const auto& object : objects) {
        auto offset = bigEndian(out.size(), refSize);
        table.insert(table.end(), offset.begin(), offset.end());
        out.insert(out.end(), object.begin(), object.end());
    }
    uint64_t tableOffset = out.size();
    out.insert(out.end(), table.begin(), table.end());
    std::vector<uint8_t> trailer = {0, 0, 0, 0, 0, 0, static_cast<uint8_t>(refSize),
                                    static_cast<uint8_t>(refSize)};
    for (uint64_t field : {uint64_t(objects.size()), uint64_t(0), tableOffset}) {
        auto bytes = bigEndian(field, 8);
        trailer.insert(trailer.end(), bytes.begin(), bytes.end());
    }
    out.insert(out.end(), trailer.begin(), trailer.end());
    return out;
}

// A container object: `marker` (0xA0 array, 0xD0 dictionary) with the count,
// then the references.
inline std::vector<uint8_t> container(uint8_t marker, const std::vector<uint64_t>& refs, size_t refSize,
                                      size_t count) {
    std::vector<uint8_t> out = {static_cast<uint8_t>(marker | count)};
    for (uint64_t ref : refs) {
        auto bytes = bigEndian(ref, refSize);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// Objects nested `depth` deep (arrays around an integer); with `fanOut` 2
// every array refers twice to the one inside it, so that libplist, which
// copies a shared object at every reference, expands it to 2^(depth+1) - 1
// values. `padding` bytes of data that nothing refers to follow the objects.
inline std::vector<uint8_t> nestedBinary(int depth, int fanOut = 1, size_t refSize = 4,
                                         size_t padding = 0) {
    std::vector<std::vector<uint8_t>> objects;
    for (int i = 0; i < depth; ++i)
        objects.push_back(container(0xA0, std::vector<uint64_t>(size_t(fanOut), uint64_t(i + 1)),
                                    refSize, size_t(fanOut)));
    objects.push_back({0x10, 0x01});
    if (padding > 0) {
        std::vector<uint8_t> data = {0x4F, 0x13};
        auto count = bigEndian(padding, 8);
        data.insert(data.end(), count.begin(), count.end());
        data.resize(data.size() + padding, 0x55);
        objects.push_back(data);
    }
    return binaryPlist(objects, refSize);
}

// `depth` one-entry dictionaries, each using the next one both as its key and
// as its value, around a string; libplist expands a key before it checks that
// it is a string.
inline std::vector<uint8_t> sharedKeyBinary(int depth, size_t refSize = 4) {
    std::vector<std::vector<uint8_t>> objects;
    for (int i = 0; i < depth; ++i)
        objects.push_back(container(0xD0, {uint64_t(i + 1), uint64_t(i + 1)}, refSize, 1));
    objects.push_back({0x51, 'k'});
    return binaryPlist(objects, refSize);
}

}  // namespace plist_fixtures
