#pragma once
// A delimited text file that a batch job is about to import, read on the
// processors while the job's own thread reads its fonts and its template.
// The import takes the records read where it then chooses the separator and
// the title row the file's first lines gave here (it looks at the template's
// columns too, so it may choose others) and the file has not changed since;
// otherwise it reads the file itself, and what this reading found is let go
// unsaid.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Model/DataTable/Import/KRImportLines.h"

class KRDelimitedParallelReader;
class VQProgress;

class KRDelimitedReadAhead {
public:
    // Starts reading the file at `path` (absolute) on a thread of its own,
    // where the parallel reader suits it and its first record is no comment
    // nor blank line; a reading started before and not taken is abandoned.
    static void start(const std::string& path);
    // The reader of `path`, once its reading has ended, where it read the
    // file as an import with `separator` and `skipRecords` records skipped
    // would and the file is as it was when the reading started; null
    // otherwise. Taken once: the reading is let go either way.
    static std::unique_ptr<KRDelimitedParallelReader> take(const std::string& path, KRImportSeparator separator,
                                                           int64_t skipRecords, VQProgress* progress);
    // Stops a reading nobody took, waits for its end and lets it go.
    static void abandon();
    // Whether a reading of `path` was started and neither taken nor abandoned.
    static bool pendingFor(const std::string& path);
    // How many readings imports have taken since the process started.
    static int64_t readingsTaken();
};
