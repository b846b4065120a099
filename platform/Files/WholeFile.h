// A whole file read into memory, refused when it holds more than the caller
// takes: the size is asked first, so a file too large is never read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class WholeFileFault { kNone, kUnreadable, kTooLarge };

// The file's bytes when it can be read whole and holds at most `most` bytes;
// otherwise none, and `fault` says which.
std::optional<std::string> readWholeFileAtMost(const std::filesystem::path& path, uintmax_t most, WholeFileFault& fault);
std::optional<std::vector<uint8_t>> readWholeFileBytesAtMost(const std::filesystem::path& path, uintmax_t most,
                                                             WholeFileFault& fault);

}  // namespace platform
