#pragma once
// Looks through the object table of a binary property list before libplist
// parses it, for input libplist cannot take safely: it stops the process (an
// assertion) on a string or key holding a NUL character, and it parses
// nested containers recursively, so very deep nesting overflows the stack, and
// it copies shared objects, so widely shared ones expand without end.
#include <cstddef>
#include <cstdint>

namespace platform {

// False when some string object of the binary property list holds a NUL
// character. Structures this scan cannot follow are left to libplist's own
// checks (true).
bool binaryPlistStringsAreSafe(const unsigned char* bytes, size_t length);

// What a walk of the tree libplist would build from the top object finds.
enum class BinaryPlistTree {
    Within,      // within both limits (or a structure the walk cannot follow)
    TooDeep,     // an array, set or dictionary sits deeper than the depth limit
    HoldsItself, // a container holds itself
    TooLarge,    // the expanded tree has more nodes or content bytes than the limits
};

// Follows the references from the top object (at depth 0). libplist copies a
// shared object at every reference to it (a dictionary's keys included), so a
// small file of shared containers can expand beyond memory; this walk visits
// each object once and adds up the copies instead. Structures it cannot follow
// are left to libplist (Within). The bytes of data and texts in the expanded
// tree are held to `maxPayloadBytes` the same way (TooLarge past it).
BinaryPlistTree checkBinaryPlistTree(const unsigned char* bytes, size_t length, int maxDepth,
                                     uint64_t maxNodes, uint64_t maxPayloadBytes = UINT64_MAX);

inline bool binaryPlistTreeWithin(const unsigned char* bytes, size_t length, int maxDepth,
                                  uint64_t maxNodes, uint64_t maxPayloadBytes = UINT64_MAX) {
    return checkBinaryPlistTree(bytes, length, maxDepth, maxNodes, maxPayloadBytes) ==
           BinaryPlistTree::Within;
}

}  // namespace platform
