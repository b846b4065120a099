#pragma once
// What the computed column kinds share: they join the column registry under
// their "Type" strings (and the older strings documents may still hold),
// and they find the columns they read through the table of their document.
#include <cstdint>
#include <optional>
#include <string>

class AmbrelColumn;

namespace KRComputedColumns {
// Called once at start-up; calling it again does nothing.
void registerKinds();
// The column of the asker's table with that identity number; none without
// one (or when it would be the asker itself).
AmbrelColumn* columnWithSerialNumber(AmbrelColumn& asker, std::optional<int64_t> serial);
// The ordinary column visible from the asker under that name, or none.
AmbrelColumn* columnWithName(AmbrelColumn& asker, const std::string& name, bool allowStrings);
}  // namespace KRComputedColumns
