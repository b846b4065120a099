#pragma once
// The order of texts a user expects of file names: digit runs read as
// numbers ("file 9" before "file 10"), ASCII and Latin-1 letter case and
// full-width forms folded, and any two texts that differ still in a fixed
// order (their bytes decide when nothing else does), whatever the locale.
#include <string>

namespace platform {

// -1, 0 or 1; 0 only for texts with the same bytes.
int compareNatural(const std::string& a, const std::string& b);

}  // namespace platform
