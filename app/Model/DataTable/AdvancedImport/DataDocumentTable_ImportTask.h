#pragma once
// What one file's conversion needs and what it leaves: the parse setup the
// caller builds for each file (its own parsers, header actions and mask) and
// the text lists the single-file job writes into it. A setup is used by one
// job at a time, so nothing in it is locked.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportList.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_UIBlocks.h"

class DataDocumentTable_Header_Action;
class DataDocumentTable_Mask;
class DataDocumentTable_Parser;

struct DataDocumentTable_ImportTask {
    std::string url;  // the file's path
    std::vector<std::shared_ptr<DataDocumentTable_Header_Action>> header;
    std::vector<std::shared_ptr<DataDocumentTable_Parser>> subHeader;
    std::vector<std::shared_ptr<DataDocumentTable_Parser>> content;
    bool skipEmptyLines = true;
    std::optional<DataDocumentTable_LineRule> termination;
    std::optional<DataDocumentTable_LineRule> subHeaderInfo;
    // Bound to parsers of `subHeader` and `content`, so it reads the record
    // being parsed.
    std::shared_ptr<DataDocumentTable_Mask> mask;
    // The row-number column's title, when that column is imported.
    std::optional<std::string> rowName;
    // The lists of number entries start compact, for the table's number
    // columns (a data file reads the texts its own way).
    bool numbersForTheTable = false;

    // Written by the single-file job: the row list (with a row name) and
    // then one list per column-making parser. A list the combine step has
    // taken is null.
    std::optional<std::vector<std::unique_ptr<DataDocumentTable_ImportList>>> result;
    // Why the file was not read to its end (it does not open, its text is
    // damaged, a line is longer than the reader holds); empty when it was.
    std::string failure;
    bool opened = false;    // the file opened for reading
    bool notText = false;   // it opened but holds binary data, so it was not read
    bool finished = false;  // the job ran to the file's end (or its termination line)
};

// The increase of an import's progress since the previous report.
struct DataDocumentTable_ImportProgress {
    double fraction = 0;
    int32_t linesRead = 0;
    int32_t recordsKept = 0;
    int64_t bytesRead = 0;
    int64_t bytesAccepted = 0;
    int32_t filesRead = 0;
};

// What a job needs of whoever runs it: the lock held around reads from disk
// (shared by every file of one import) and a place for its progress, called
// on the job's thread.
class DataDocumentTable_ImportJobDelegate {
public:
    virtual ~DataDocumentTable_ImportJobDelegate() = default;
    virtual std::shared_ptr<std::mutex> readLock() const = 0;
    // The increases since the job's previous report: its share of the
    // file's fraction done, lines read, records kept (lines parsed into a
    // record), bytes read, bytes of the records kept, and 1 once the file
    // is done.
    virtual void addProgressFraction(double fraction, int32_t howManyLinesRead, int32_t howManyLinesParsed,
                                     int64_t howManyBytesRead, int64_t howManyBytesAccepted,
                                     int32_t numberOfFilesRead) = 0;
};
