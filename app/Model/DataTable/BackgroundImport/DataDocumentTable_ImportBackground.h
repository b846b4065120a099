#pragma once
// The import of every file of the Import Special sheet with the current
// converter, in the background: one job per file on a queue as wide as the
// processors plus 3, all file reads under one lock, while the document
// refuses changes. The columns come back to the main thread in one piece
// and overwrite the table's selection (or become new columns); or each file
// is written as a member Var_i of a table in a new data file, which is put
// in place only when every file was written. An abort leaves the table as
// it was and commits no data file.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/BackgroundImport/DataDocumentTable_ImportProgressSheet.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportTask.h"
#include "platform/RunLoop/RunLoop.h"

class DataDocumentTable;
class KRDocumentLink;
class DataDocumentTable_Import;
class VQDataFile;
namespace platform {
class OperationQueue;
}

class DataDocumentTable_ImportBackground final : public DataDocumentTable_ImportJobDelegate {
public:
    static constexpr const char* kToolKey = "Import Special Background";
    // The table's background import, made on first use.
    static DataDocumentTable_ImportBackground& of(DataDocumentTable& table);

    // Holds a document off changes while an import runs (ban) and allows
    // them again; installed by the document's module, which lives above
    // this one. Without it the document is not held off.
    using ChangeBan = std::function<void(KRDocumentLink& document, bool ban)>;
    static void setChangeBan(ChangeBan ban);

    explicit DataDocumentTable_ImportBackground(DataDocumentTable_Import& controller);
    // Cancels what runs and waits for the jobs to stop.
    ~DataDocumentTable_ImportBackground() override;

    // Starts the import of the sheet's files (into a data file when given);
    // false when there is nothing to import or one is running already.
    bool importInTheBackground(std::shared_ptr<VQDataFile> dataFile = nullptr);
    // A new data file at the path, imported into; false (with the data
    // layer's message) when it cannot be made.
    bool hitSaveDataFile(const std::string& path);
    // The save button: the sheet ends and a save panel for a "qxtable" file
    // runs on the document's window; confirmed, the import goes into a new
    // file there; cancelled (or not made), the Import Special sheet is back.
    void hitSaveDataFileWithPanel();
    // Cancels every job; changes are allowed again at once, the file list
    // is kept, and nothing reaches the table or the data file.
    void hitAbortButton();
    bool isRunning() const { return running_ != nullptr; }

    // The progress of the running import, added up from the jobs' reports.
    struct Totals {
        double progressFraction = 0;
        int64_t progressLinesImported = 0, progressLinesAccepted = 0, progressBytesRead = 0, progressBytesAccepted = 0;
        int32_t progressFilesRead = 0;
    };
    Totals progressTotals() const;
    // The timer's tick: refreshes the progress texts when new progress came,
    // and shows the progress sheet once the import has run a second.
    void updateProgress();
    bool progressSheetVisible() const { return progressSheetVisible_; }
    // The fraction done and the time at the last tick that weighed whether
    // the import looks long enough for the sheet (the start before any).
    double fractionAtLastCheck() const { return fractionAtLastCheck_; }
    std::chrono::steady_clock::time_point timeAtLastCheck() const { return timeAtLastCheck_; }
    DataDocumentTable_ImportProgressSheet& progressSheet() { return progressSheet_; }
    // The progress sheet's texts: lines read, records kept, bytes read,
    // bytes accepted, files done; and the bar (0 to 100).
    const std::vector<std::string>& progressTexts() const { return progressTexts_; }
    double progressBar() const { return progressBar_; }

    std::shared_ptr<std::mutex> readLock() const override { return readLock_; }
    // Adds a job's increases to the totals (any thread).
    void addProgressFraction(double fraction, int32_t howManyLinesRead, int32_t howManyLinesParsed,
                             int64_t howManyBytesRead, int64_t howManyBytesAccepted, int32_t numberOfFilesRead) override;

    int64_t queueWidth() const;

private:
    struct Run;
    void lastJobFinishedInTheBackground(const std::shared_ptr<Run>& run);
    void nothingWasRead(const std::shared_ptr<Run>& run);
    static bool noFileWasRead(const Run& run);
    void exportToQXBinFinished(const std::shared_ptr<Run>& run, bool written);
    void endRun();
    void progressSheetEnded();
    void showProgress(const Totals& totals, double done);
    static void cancelJobs(Run& run);
    void reportUnreadFiles(const Run& run) const;
    void queueFiles(const std::shared_ptr<Run>& run);

    DataDocumentTable_Import& controller_;
    std::shared_ptr<std::mutex> readLock_ = std::make_shared<std::mutex>();
    mutable std::mutex accessForFraction_;
    Totals totals_;
    bool textUpToDate_ = true;
    std::chrono::steady_clock::time_point whenParsingStarted_, timeAtLastCheck_;
    double fractionAtLastCheck_ = 0;
    bool progressSheetVisible_ = false;
    std::vector<std::string> progressTexts_;
    double progressBar_ = 0;
    platform::RunLoop::Token timerForUpdatingProgress_ = 0;
    DataDocumentTable_ImportProgressSheet progressSheet_;
    std::shared_ptr<Run> running_;
    // Last, so it goes first: its workers stop before the rest is taken apart.
    std::unique_ptr<platform::OperationQueue> importQue_;
};
