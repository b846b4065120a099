#pragma once
// A large worksheet parsed on several threads. Its member is cut at row
// starts while it is unpacked; the part before the first cut and after the
// last one go through one parser, each piece between through a parser of
// its own on a worker thread, and the pieces' rows join the sheet in the
// order of the document. A piece cannot tell where a cut lies inside a
// comment or a CDATA section, nor count rows that give no number, so any
// of these, and any fault, gives the sheet back untouched: the caller then
// parses the member in one pass, which also words the reason exactly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Spreadsheet/Spreadsheet.h"

namespace platform::Spreadsheet::detail {

// Feeds a member's bytes to the sink in blocks; false (with the reason)
// when the member cannot be read or the sink stopped it.
using MemberFeed =
    std::function<bool(const std::function<bool(const char*, size_t)>& sink, std::string& error)>;

struct SheetPieceOptions {
    size_t pieceBytes = size_t(8) << 20;  // members smaller than this are parsed in one pass
    int threads = 0;                      // 0: the processors the process may run on
};

// True when the member was parsed into the sheet; false leaves the sheet,
// the texts and the count of cells as they were.
bool parseSheetInPieces(const MemberFeed& feed, Sheet& sheet, std::vector<std::string>& texts, size_t sharedCount,
                        size_t formatCount, int64_t& cellCount, const SheetPieceOptions& options = {});

// Byte offsets of the tags whose local name is "row", for the cutter and its tests.
size_t firstRowStart(const std::string& bytes);
// The last one wholly inside the bytes, std::string::npos when none.
size_t lastRowStart(const std::string& bytes);

}  // namespace platform::Spreadsheet::detail
