#pragma once
// Looks through the object table of a binary property list before libplist
// parses it, for input libplist cannot take safely: it stops the process (an
// assertion) on a string or key holding a NUL character, and it parses
// nested containers recursively, so very deep nesting overflows the stack, and
// it copies shared objects, so widely shared ones expand without end.
#include <cstddef>
#include <cstdint>

// False when some string object of the binary property list holds a NUL
// character. Structures this scan cannot follow are left to libplist's own
// checks (true).
bool binaryPlistStringsAreSafe(const unsigned char* bytes, size_t length);

// False when the tree libplist would build from the top object is too big:
// following the references from the top object, an array, set or dictionary
// sits deeper than `maxDepth` (the top object is at depth 0), a container
// holds itself, or the expanded tree has more than `maxNodes` nodes. libplist
// copies a shared object at every reference to it (a dictionary's keys
// included), so a small file of shared containers can expand beyond memory;
// this walk visits each object once and adds up the copies instead. Structures
// it cannot follow are left to libplist (true).
bool binaryPlistTreeWithin(const unsigned char* bytes, size_t length, int maxDepth,
                           uint64_t maxNodes);
