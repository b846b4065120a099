#pragma once
// Return addresses of this process as readable lines: the function (its C++
// name unmangled) with the offset into it, the module, and the source file
// and line when the module carries that information. The work is done in
// the process through libdw over the process's own memory map; nothing is
// written to disk and no other program runs. Safe from any thread (each
// call opens and closes its own session).
#include <cstdint>
#include <string>
#include <vector>

namespace platform::Symbols {

// The return addresses of the calling thread, innermost first, leaving out
// `skip` frames after this function's own.
std::vector<uintptr_t> currentAddresses(int skip = 0);

// One line per address, in order: "0x…  function + 0x…  (module)" followed by
// "  file:line" when known; just "0x…" when nothing is known of it.
std::vector<std::string> describe(const std::vector<uintptr_t>& addresses);

}  // namespace platform::Symbols
