#pragma once
// Looks through the object table of a binary property list before libplist
// parses it, for input libplist cannot take safely: it stops the process (an
// assertion) on a string or key holding a NUL character, and it parses
// nested containers recursively, so very deep nesting overflows the stack.
#include <cstddef>

// False when some string object of the binary property list holds a NUL
// character. Structures this scan cannot follow are left to libplist's own
// checks (true).
bool binaryPlistStringsAreSafe(const unsigned char* bytes, size_t length);

// False when, following the references from the top object, an array, set or
// dictionary sits deeper than `maxDepth` (the top object is at depth 0) or a
// container holds itself. Each object is walked once, so shared objects cost
// nothing extra. Structures this walk cannot follow are left to libplist
// (true).
bool binaryPlistNestingWithin(const unsigned char* bytes, size_t length, int maxDepth);
