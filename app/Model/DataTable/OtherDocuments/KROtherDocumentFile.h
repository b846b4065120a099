#pragma once
// Reading the files of other programs: the whole file, bounded in size, and
// text whose encoding is found from its bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KROtherDocumentFile {

// Files larger than this are refused (the readers hold them whole).
constexpr uint64_t kMaximumBytes = uint64_t(1) << 31;

// The file's bytes; none (with the reason in `why`) when it cannot be read
// or is larger than kMaximumBytes.
std::optional<std::string> readWhole(const std::string& path, std::string* why = nullptr);

// Text with a byte order mark or in 16-bit units, then valid UTF-8, else
// ISO Latin-1; none for text in wide units that does not convert.
std::optional<std::string> decodeText(std::string_view bytes);
// Single-byte text in the named encoding ("ISO-8859-1", "MACINTOSH") as UTF-8;
// empty when it does not convert.
std::string fromSingleByte(std::string_view bytes, const char* encoding);

}  // namespace KROtherDocumentFile
