#include "platform/PropertyList/BinaryPlistScan.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

namespace {

constexpr size_t kHeader = 8;
constexpr size_t kTrailer = 32;

bool readBigEndian(const unsigned char* p, size_t size, uint64_t& out) {
    if (size == 0 || size > 8) return false;
    out = 0;
    for (size_t i = 0; i < size; ++i) out = (out << 8) | p[i];
    return true;
}

struct Trailer {
    size_t offsetSize = 0;
    size_t refSize = 0;
    uint64_t numObjects = 0;
    uint64_t top = 0;
    uint64_t tableOffset = 0;
};

// False when the trailer describes an offset table that does not fit.
bool readTrailer(const unsigned char* bytes, size_t length, Trailer& t) {
    if (length < kHeader + kTrailer) return false;
    const unsigned char* trailer = bytes + length - kTrailer;
    t.offsetSize = trailer[6];
    t.refSize = trailer[7];
    readBigEndian(trailer + 8, 8, t.numObjects);
    readBigEndian(trailer + 16, 8, t.top);
    readBigEndian(trailer + 24, 8, t.tableOffset);
    if (t.offsetSize == 0 || t.offsetSize > 8 || t.tableOffset >= length) return false;
    return t.numObjects <= (length - t.tableOffset) / t.offsetSize;
}

// Where object `index` starts; false when its offset lies past the end
// (libplist also takes offsets that point into the header).
bool objectOffset(const unsigned char* bytes, size_t length, const Trailer& t, uint64_t index,
                  size_t& pos) {
    uint64_t offset = 0;
    readBigEndian(bytes + t.tableOffset + index * t.offsetSize, t.offsetSize, offset);
    if (offset >= length) return false;
    pos = static_cast<size_t>(offset);
    return true;
}

// The element count of an object whose marker is at `pos`, and where its
// content starts; false when it runs past the end. A 16-byte count is read
// from its low 8 bytes, as libplist does.
bool objectLength(const unsigned char* bytes, size_t length, size_t pos, uint64_t& count,
                  size_t& start) {
    unsigned info = bytes[pos] & 0x0F;
    start = pos + 1;
    if (info != 0x0F) {
        count = info;
        return true;
    }
    if (start >= length || (bytes[start] & 0xF0) != 0x10) return false;
    size_t size = size_t(1) << (bytes[start] & 0x0F);
    if (size > 16 || start + 1 + size > length) return false;
    size_t used = std::min<size_t>(size, 8);
    if (!readBigEndian(bytes + start + 1 + size - used, used, count)) return false;
    start += 1 + size;
    return true;
}

// Where the references of a container object start and how many there are
// (a dictionary's keys, then its values); false for other objects and for
// containers whose references run past the end (libplist refuses those).
bool containerReferences(const unsigned char* bytes, size_t length, const Trailer& t,
                         uint64_t index, size_t& refs, uint64_t& count) {
    size_t pos = 0;
    if (index >= t.numObjects || !objectOffset(bytes, length, t, index, pos)) return false;
    unsigned type = bytes[pos] >> 4;
    if (type != 0xA && type != 0xC && type != 0xD) return false; // array, set, dictionary
    if (!objectLength(bytes, length, pos, count, refs)) return false;
    if (type == 0xD) {
        if (count > UINT64_MAX / 2) return false;
        count *= 2;
    }
    return count <= (length - refs) / t.refSize;
}

// The content of a data (0x4), ASCII string (0x5) or UTF-16 string (0x6)
// object: its type, where its bytes start and how many units (1 or 2 bytes)
// it holds. None for other objects and for content that runs past the end
// (libplist refuses those itself).
struct LeafContent {
    unsigned type = 0;
    size_t start = 0;
    uint64_t count = 0;
    uint64_t unit = 1;
};

std::optional<LeafContent> leafContent(const unsigned char* bytes, size_t length, const Trailer& t,
                                       uint64_t index) {
    size_t pos = 0;
    if (index >= t.numObjects || !objectOffset(bytes, length, t, index, pos)) return std::nullopt;
    LeafContent leaf;
    leaf.type = bytes[pos] >> 4;
    if (leaf.type != 0x4 && leaf.type != 0x5 && leaf.type != 0x6) return std::nullopt;
    if (!objectLength(bytes, length, pos, leaf.count, leaf.start)) return std::nullopt;
    leaf.unit = leaf.type == 0x6 ? 2 : 1;
    if (leaf.count > (length - leaf.start) / leaf.unit) return std::nullopt;
    return leaf;
}

// The bytes a leaf object's content takes; 0 for objects without content.
uint64_t leafPayload(const unsigned char* bytes, size_t length, const Trailer& t, uint64_t index) {
    const auto leaf = leafContent(bytes, length, t, index);
    return leaf ? leaf->count * leaf->unit : 0;
}

} // namespace

bool binaryPlistStringsAreSafe(const unsigned char* bytes, size_t length) {
    Trailer t;
    if (!readTrailer(bytes, length, t)) return true;
    for (uint64_t i = 0; i < t.numObjects; ++i) {
        const auto leaf = leafContent(bytes, length, t, i);
        if (!leaf || leaf->type == 0x4) continue; // data may hold NULs
        for (uint64_t k = 0; k < leaf->count; ++k) {
            const unsigned char* c = bytes + leaf->start + k * leaf->unit;
            if (c[0] == 0 && (leaf->unit == 1 || c[1] == 0)) return false;
        }
    }
    return true;
}

namespace {

uint64_t addSaturating(uint64_t a, uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

} // namespace

BinaryPlistTree checkBinaryPlistTree(const unsigned char* bytes, size_t length, int maxDepth,
                                     uint64_t maxNodes, uint64_t maxPayloadBytes) {
    using Result = BinaryPlistTree;
    Trailer t;
    if (!readTrailer(bytes, length, t) || t.refSize == 0 || t.refSize > 8) return Result::Within;
    // Per object: 0 before it is reached, kOnPath while on the path walked,
    // then the number of containers on the deepest path down from it.
    constexpr uint16_t kOnPath = 0xFFFF;
    const size_t limit = static_cast<size_t>(std::clamp(maxDepth, 0, 0xFFF0));
    std::vector<uint16_t> height(static_cast<size_t>(t.numObjects), 0);
    // Per container walked: the nodes libplist makes when it expands it (it
    // copies a shared object at every reference). Kept as 32 bits, saturated,
    // since the walk stops as soon as a count passes `maxNodes`.
    const uint64_t nodeLimit = std::min<uint64_t>(maxNodes, UINT32_MAX - 1);
    std::vector<uint32_t> nodes(static_cast<size_t>(t.numObjects), 0);
    // The same for the bytes of data and texts the copies hold: a few shared
    // blobs of a kilobyte, referenced along a chain of shared arrays, expand
    // to gigabytes while the nodes stay within their limit.
    std::vector<uint64_t> payload(static_cast<size_t>(t.numObjects), 0);
    struct Frame {
        uint64_t object = 0;
        size_t refs = 0;
        uint64_t count = 0;
        uint64_t next = 0;
        uint16_t below = 0; // deepest container count among the children walked
        uint64_t nodes = 1; // this container and the children walked, expanded
        uint64_t payload = 0; // their data and text bytes, expanded
    };
    std::vector<Frame> path(1);
    path[0].object = t.top;
    if (!containerReferences(bytes, length, t, t.top, path[0].refs, path[0].count))
        return Result::Within;
    height[t.top] = kOnPath;
    while (!path.empty()) {
        Frame& f = path.back();
        // Any container holding this one is larger still.
        if (f.nodes > nodeLimit || f.payload > maxPayloadBytes) return Result::TooLarge;
        if (f.next == f.count) {
            auto h = static_cast<uint16_t>(f.below + 1);
            height[f.object] = h;
            nodes[f.object] = static_cast<uint32_t>(f.nodes);
            payload[f.object] = f.payload;
            uint64_t expanded = f.nodes, expandedPayload = f.payload;
            path.pop_back();
            if (!path.empty()) {
                path.back().below = std::max(path.back().below, h);
                path.back().nodes = addSaturating(path.back().nodes, expanded);
                path.back().payload = addSaturating(path.back().payload, expandedPayload);
            }
            continue;
        }
        uint64_t child = 0;
        readBigEndian(bytes + f.refs + f.next * t.refSize, t.refSize, child);
        ++f.next;
        if (child >= t.numObjects) continue; // libplist refuses it
        if (height[child] == kOnPath) return Result::HoldsItself;
        if (height[child] != 0) { // walked already, through another path
            if (path.size() + height[child] > limit + 1) return Result::TooDeep;
            f.below = std::max(f.below, height[child]);
            f.nodes = addSaturating(f.nodes, nodes[child]);
            f.payload = addSaturating(f.payload, payload[child]);
            continue;
        }
        Frame next;
        next.object = child;
        if (!containerReferences(bytes, length, t, child, next.refs, next.count)) {
            f.nodes = addSaturating(f.nodes, 1); // a leaf (or left to libplist to refuse)
            f.payload = addSaturating(f.payload, leafPayload(bytes, length, t, child));
            continue;
        }
        if (path.size() > limit) return Result::TooDeep; // the child would sit at depth path.size()
        height[child] = kOnPath;
        path.push_back(next); // `f` is not used past this point
    }
    return Result::Within;
}

}  // namespace platform
