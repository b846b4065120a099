#pragma once
// The job that runs one parse setup over one file: the header actions, then
// record after record (sub headers, termination, masks, row numbers) into
// one text list per output column. It runs once, on a worker thread or on
// the caller's; a cancelled job stops at its next 1,000-record mark and
// keeps what it read.
#include <atomic>
#include <memory>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportTask.h"

class VQBigTextFileStream;

class DataDocumentTable_ImportSingleFile {
public:
    // The delegate must outlive the job's run.
    DataDocumentTable_ImportSingleFile(std::shared_ptr<DataDocumentTable_ImportTask> task,
                                       DataDocumentTable_ImportJobDelegate* delegate);

    void shouldCompactWhenDone() { compactMemoryAfterDone_ = true; }
    void cancel() { cancelled_.store(true); }
    bool isCancelled() const { return cancelled_.load(); }
    const std::shared_ptr<DataDocumentTable_ImportTask>& task() const { return myTask_; }

    void main();

    // Workbook endings, compared lower-cased.
    static bool isWorkbookPath(const std::string& path);

private:
    std::shared_ptr<VQBigTextFileStream> openStream();
    void reportProgress(const VQBigTextFileStream* stream, int64_t lines, int64_t kept, int64_t accepted, bool last);

    std::shared_ptr<DataDocumentTable_ImportTask> myTask_;
    DataDocumentTable_ImportJobDelegate* delegate_;
    bool compactMemoryAfterDone_ = false;
    std::atomic<bool> cancelled_{false};
    // What was reported so far.
    double fractionReported_ = 0;
    int64_t linesReported_ = 0, keptReported_ = 0, bytesReadReported_ = 0, acceptedReported_ = 0;
};
