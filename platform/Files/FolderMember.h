#pragma once
// Whether a file inside a folder (a document package) may be read as a part
// of it. A package comes from anywhere: a link inside it could make a reader
// copy an outside file's text into the next save, a pipe would hang the
// reader, and a huge file would be read whole before it is refused. A member
// is a regular file, reached through real folders below the package (no link
// anywhere on the way, the last component included), no larger than the
// reader allows.
//
// Standard library and POSIX only, like AtomicFile.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace platform::FolderMember {

// Why `relative` inside `folder` is no member to read, as the end of a
// sentence ("is a link", "is larger than 268435456 bytes"); none when it is
// one. A missing file says "does not exist". `relative` with an absolute
// path or a ".." component is refused too.
std::optional<std::string> problem(const std::filesystem::path& folder, const std::filesystem::path& relative,
                                   uint64_t largestSize = std::numeric_limits<uint64_t>::max());

// The name as one plain file-name component, or none when it is empty, a
// dot entry, or holds a separator ("/" or "\\") or a NUL.
std::optional<std::string> plainComponent(const std::string& name);

}  // namespace platform::FolderMember
