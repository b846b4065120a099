#pragma once
// The one guard of every reader of a file that a document names (a picture's
// stored file, a graphic in "Graphics", a text block's file, a column's data
// file): a document comes from anywhere, and a name in it must never make
// the program read, draw or copy into the next save a file outside it. The
// file is read only when it is a member of the document's package (a path
// relative to the package, or one below it) or of the program's temporary
// area (where the in-memory forms keep their files): no "..", no link on the
// way below those folders, a regular file no larger than the reader takes.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace KRDocumentNamedFile {

// The file to read, or none (`why` says why, as the end of a sentence).
// `package`: the document's package folder, none for a document that is
// not one (then only the temporary area is open to absolute paths).
std::optional<std::filesystem::path> resolve(const std::string& named,
                                             const std::optional<std::filesystem::path>& package,
                                             uint64_t largestSize = std::numeric_limits<uint64_t>::max(),
                                             std::string* why = nullptr);

}  // namespace KRDocumentNamedFile
