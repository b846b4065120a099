#pragma once
// Streams of a compound document (the container of xls workbooks): the
// sector chains of the allocation tables followed with every index and
// length checked, so that a damaged or hostile file gives none, never a
// read outside the bytes or an endless chain.
#include <optional>
#include <string>
#include <string_view>

namespace platform::Spreadsheet {

// The bytes of the stream of that name (ASCII, compared without case) in
// the document `bytes`; none when it is not there or cannot be read.
std::optional<std::string> compoundFileStream(std::string_view bytes, std::string_view name);

}  // namespace platform::Spreadsheet
