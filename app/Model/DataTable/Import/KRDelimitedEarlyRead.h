#pragma once
// A large delimited text file read on the processors while the job that
// imports it still sets itself up (the batch mode's fonts and template):
// the separator and the title row are guessed from the file's first lines
// as an import into columns of numbers would find them, and the import
// takes the records read only where it finds the same (the same file, the
// same separator, the same records passed at the start); otherwise it reads
// the file itself as always and the reading made ahead is dropped. Nothing
// the reading ahead finds wrong is said: the import's own reading says it.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Model/DataTable/Import/KRImportLines.h"

class KRDelimitedParallelReader;

class KRDelimitedEarlyRead {
public:
    // Starts reading `path` on a thread of its own (one file at a time: an
    // earlier one not taken is dropped first). A file the parallel reader
    // would not read, or one whose first lines leave the separator or the
    // title row to the import's columns, is left to the import.
    static void start(const std::string& path);
    // The reading of `path` made ahead, once it has ended, when it read the
    // records with this separator and these records passed; else none (and
    // the reading is dropped).
    static std::unique_ptr<KRDelimitedParallelReader> take(const std::string& path, KRImportSeparator separator,
                                                           int64_t skipRecords);
    // Waits for a reading not taken and drops it.
    static void drop();
    // Tests: whether a reading was started and not yet taken or dropped;
    // waiting until it has ended (it stays to be taken).
    static bool pending();
    static void waitForTesting();
};
