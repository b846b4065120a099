#pragma once
// Random (version 4) UUID texts, upper case as "8-4-4-4-12" hexadecimal
// groups, from the system's cryptographic random source.
#include <string>

namespace platform {
std::string makeUUIDString();
}  // namespace platform
