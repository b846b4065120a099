#pragma once
// The bytes a file takes, or for a folder the total of the files inside it
// (at any depth); none when the path cannot be read.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

std::optional<int64_t> sizeOnDisk(const std::string& path);

}  // namespace platform
