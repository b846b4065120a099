/*
 * Extends a record whose first line left a quote open, splitting the whole joined text again after
 * each non-empty line until the quote closes.
 */
#include "app/Model/DataTable/Import/KRImportRecordJoiner.h"

KRImportRecordJoiner::Record KRImportRecordJoiner::joinLines(std::string_view line, KRImportSeparator separator,
                                                             const NextLine& next, std::vector<std::string>& values,
                                                             std::string& scratch) {
    scratch.assign(line);
    size_t taken = 0;
    std::string_view more;
    while (taken < kJoinedLines && scratch.size() < kJoinedBytes && next(more)) {
        ++taken;
        if (more.empty()) continue;
        scratch += "\\n ";
        scratch.append(more);
        if (KRImportLineSplitter::split(scratch, separator, false, values)) return {taken, false};
    }
    // The failed splits added nothing, so `values` is still empty; zero joined lines tells the
    // reader to keep those it looked at.
    KRImportLineSplitter::split(line, separator, true, values);
    return {0, true};
}
