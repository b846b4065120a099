#pragma once
// The sibling table file ("qxtable"): a binary data file with named entries
// per column (name, type, values, and the mask or unique texts where the
// column has them) and the "SeqInfo" entries that describe it as a table of
// typed columns. Whole columns are written; the file appears only when it
// was written whole.
#include <string>
#include <vector>

class AmbrelColumn;

class KRTableFileExport {
public:
    // false when nothing could be written (the reason reported). A column of
    // no known kind is left out with "Missing type (qxtable export)" and
    // leaves no entries behind.
    static bool exportColumnsQXTable(const std::vector<AmbrelColumn*>& columns, const std::string& path);
};
