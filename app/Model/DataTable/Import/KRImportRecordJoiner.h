#pragma once
// The rule that makes records of the physical lines of delimited text, for
// every reader of such text (line by line, or a block of a file on a thread
// of its own): a record is one line, or, when a quoted value is still open
// at its end, that line with the lines after it joined by "\n " until the
// quote closes. Empty lines are passed over, and at most so many lines and
// bytes are joined: a stray quote must not swallow the rest of a large file
// into one cell. A quote that never closes is read as an ordinary character.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Model/DataTable/Import/KRImportLines.h"

class KRImportRecordJoiner {
public:
    // How far a quote left open at the end of a line is looked for.
    static constexpr size_t kJoinedLines = 1000;
    static constexpr size_t kJoinedBytes = 1 << 20;

    // The lines after a record's first line, one per call, without their
    // breaks; false at the end of the text. The text a line views must stay
    // until the record is split.
    using NextLine = std::function<bool(std::string_view& line)>;

    struct Record {
        size_t linesJoined = 0;  // lines taken after the first (0 for a record of one line)
        bool unclosed = false;   // a quote never closed: the first line was read with literal quotes
    };

    // Splits the record that starts with `line` into `values` (emptied
    // first), asking `next` for further lines only while a quote is open.
    // `scratch` holds the joined text (kept by the caller so that its room
    // is reused). Asked of every line of a file, so the common case, a
    // record of one line, is inline.
    static Record split(std::string_view line, KRImportSeparator separator, const NextLine& next,
                        std::vector<std::string>& values, std::string& scratch) {
        values.clear();
        if (KRImportLineSplitter::split(line, separator, false, values)) return {};
        return joinLines(line, separator, next, values, scratch);
    }

private:
    // A quote of `line` is still open: the lines after it are joined on.
    static Record joinLines(std::string_view line, KRImportSeparator separator, const NextLine& next,
                            std::vector<std::string>& values, std::string& scratch);
};
