#pragma once
// The "QXDataColumns" pasteboard form that other programs write: a property
// list dictionary whose "Columns" is a list of columns, each a plain list of
// texts or a number array in the containers' raw dictionary form (one
// dimension), with an optional "Titles" list of texts. It is outside input:
// the reader knows only these keys and types, takes only texts a document
// can store (UTF-8 without NUL), bounds the counts, and answers
// nothing for anything else, so that a paste either takes the whole payload
// or leaves the table alone.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/Model/DataTable/KRColumnDescriptionList.h"

namespace KRPastedColumns {

inline constexpr const char* kPasteboardType = "QXDataColumns";
// At most this many columns, and this many cells over all columns.
inline constexpr size_t kMaxColumns = 100000;
inline constexpr int64_t kMaxCells = int64_t(1) << 27;

// The parallel form of the payload ("Headers" only when "Titles" is a list
// of texts); none for a payload that breaks any rule.
std::optional<KRColumnDescriptionList> read(const std::vector<uint8_t>& payload);

}  // namespace KRPastedColumns
