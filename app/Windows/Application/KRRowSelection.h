#pragma once
// The rows named by a typed row expression: entries separated by ",", each
// a single row, a range start-end or start:end, or start:stride:end. Rows
// are numbered from 1; "end" and "last" stand for the largest row shown.
// Every entry that cannot be read leaves one line in `messages`; the rows
// of the others are still gathered. All rows lie within the rows shown, so
// a stride from below the first row or a range past the end never reaches
// outside the table (and a huge span costs no more than the table).
#include <cstdint>
#include <string>
#include <vector>

struct KRRowSelection {
    std::vector<int64_t> rows;          // indices (row number - 1), ascending, each once
    std::vector<std::string> messages;  // one per failed entry, in the order typed

    static KRRowSelection fromText(const std::string& text, int64_t maximumRowShown);
};
