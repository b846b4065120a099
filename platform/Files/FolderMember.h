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
#include <vector>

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

// The file that a path named by a document stands for, when it is a member
// (see problem) of one of `folders`: a relative path is taken inside the
// first folder, an absolute one must lie below one of them. Paths are
// compared component by component, never resolved: a ".." anywhere is
// refused, as is a link on the way below the folder. The folders themselves
// may be reached through links. `why` (when given) says why a path is
// refused, as the end of a sentence.
std::optional<std::filesystem::path> memberNamed(const std::string& named,
                                                 const std::vector<std::filesystem::path>& folders,
                                                 uint64_t largestSize = std::numeric_limits<uint64_t>::max(),
                                                 std::string* why = nullptr);

}  // namespace platform::FolderMember
