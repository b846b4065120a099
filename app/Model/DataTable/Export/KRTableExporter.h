#pragma once
// The running exports of one table: the export queue (made by the first
// export, at most six operations for text, one for a spreadsheet, and
// released when the progress sheet ends), the progress counters and sheet,
// and the jobs that write text, CSV and xlsx files in the background.
//
// Every file is written through platform::AtomicFile: it appears whole when
// the export succeeds, and an export that fails or is stopped leaves no
// partial file (an earlier file of that name stays as it was). Failures are
// reported through the message centre and kept in lastFailure().
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/Export/KRColumnConversionRecord.h"
#include "app/Model/DataTable/Export/KRExportProgress.h"

namespace platform {
class OperationQueue;
class Window;
}  // namespace platform

class KRExportProgressSheet;

class KRTableExporter {
public:
    using Records = std::vector<KRColumnConversionRecord>;
    using Rows = std::vector<int64_t>;
    using Clock = std::function<double()>;  // seconds, monotonic

    // The rows each block of a text export takes: the larger of 100 and
    // 500,000 / columns, the first two blocks a twentieth of that.
    static int64_t blockSize(int64_t columns);
    static int64_t firstBlocksSize(int64_t columns) { return blockSize(columns) / 20; }
    // Exports that would write more than this many rows into a sheet are refused.
    static constexpr int64_t kMaximumSheetRows = 1048575;

    KRTableExporter();
    explicit KRTableExporter(Clock clock);
    ~KRTableExporter();  // stops what still runs

    // Starts a text (tab) or CSV export of the records' rows (every row up to
    // `rowCount`, or the row set) with `titleLine` first. False when it could
    // not start (the reason reported).
    bool exportText(Records records, std::string titleLine, int64_t rowCount, const std::optional<Rows>& rows,
                    const std::string& path, bool csv);
    // Starts the xlsx export of sheet records (KRColumnConversionRecord::forSheetColumn).
    bool exportSpreadsheet(Records records, int64_t rowCount, const std::optional<Rows>& rows,
                           const std::string& path);

    // Cancels every operation; what was not yet in place is discarded.
    void stopExport();
    // Waits until the running export has ended (tests, the batch mode).
    void waitUntilFinished();
    bool isRunning() const;
    // The timer's step and the end of the sheet (main thread). The timer
    // shows the progress sheet for a slow export, modal for the window the
    // sheet parent gives; the sheet's end releases the queue.
    void updateExportTimer();
    void progressSheetEnded();
    using WindowSource = std::function<std::shared_ptr<platform::Window>()>;
    void setSheetParent(WindowSource source) { sheetParent_ = std::move(source); }
    // The progress sheet, loaded by the first export (none before).
    KRExportProgressSheet* progressSheet() const { return sheet_.get(); }

    KRExportProgress& progress() { return progress_; }
    bool hasQueue() const { return queue_ != nullptr; }
    int64_t queueLimit() const;
    // The reason the last export failed; empty when it succeeded.
    std::string lastFailure() const;
    // Called on the main thread when an export has ended (success or not).
    void setDoneHandler(std::function<void(bool ok)> handler) { done_ = std::move(handler); }

    struct Job;  // one running export (the implementation's)

private:
    platform::OperationQueue& queueWithLimit(int64_t limit);
    void started(int64_t rowsTotal, const std::shared_ptr<Job>& job);
    void finished(Job& job);
    void endProgressSheet();
    void sheetDidEnd();

    Clock clock_;
    double startedAt_ = 0;
    KRExportProgress progress_;
    std::unique_ptr<platform::OperationQueue> queue_;
    std::shared_ptr<Job> job_;
    std::function<void(bool)> done_;
    WindowSource sheetParent_;
    std::unique_ptr<KRExportProgressSheet> sheet_;
    bool releaseQueueWhenDone_ = false;
    mutable std::mutex failureLock_;
    std::string failure_;
};
