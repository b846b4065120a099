#pragma once
// A look through the object table of a binary property list before libplist
// parses it: libplist stops the process (an assertion) on a string or key
// holding a NUL character, so such input is refused here first.
#include <cstddef>

// False when some string object of the binary property list holds a NUL
// character. Structures this scan cannot follow are left to libplist's own
// checks (true).
bool binaryPlistStringsAreSafe(const unsigned char* bytes, size_t length);
