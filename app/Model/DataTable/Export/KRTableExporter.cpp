/*
 * Runs one export at a time in the background, as text, CSV or workbook. An export call makes a
 * Job, resets the progress and queues operations that share the Job; the last of them calls
 * finished, which settles the file and the failure text. The owner's timer then sees the ended
 * Job, closes the sheet, releases the queue where needed and calls the done handler. The Job's
 * lock guards what the operations and the main thread share, and its condition variable wakes
 * blocks waiting their turn as well as waitUntilFinished.
 */
#include "app/Model/DataTable/Export/KRTableExporter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <numeric>

#include "app/Model/DataTable/Export/DataDocumentTable_ConvertColumns.h"
#include "app/Model/DataTable/Export/DataDocumentTable_SaveContent.h"
#include "app/Model/DataTable/Export/DataDocumentTable_SaveExcelFile.h"
#include "app/Model/DataTable/Export/KRExportProgressSheet.h"
#include "platform/Files/AtomicFile.h"
#include "platform/OperationQueue/OperationQueue.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQUTF8String.h"

namespace {

// A steady clock, so a change of the system time cannot distort the elapsed time.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// At most this many converted blocks wait for the writer.
constexpr int64_t kBlocksAhead = 4;

}  // namespace

// One running export. The conversions of a text export run on the queue;
// whichever finishes the block that is next in row order writes it (and the
// ones after it that are ready), so blocks reach the file in order, one at a
// time. The last operation to end puts the file in place or discards it.
struct KRTableExporter::Job {
    platform::AtomicFile file;
    std::string path;
    // Atomic because converters and writers test it without the lock. It is still set under the
    // lock, so that a waiting operation cannot miss the change.
    std::atomic<bool> cancelled{false};
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::unique_ptr<DataDocumentTable_ConvertColumns>> blocks;
    std::vector<int64_t> lines;
    std::vector<std::shared_ptr<VQUTF8String>> ready;
    std::vector<char> converted;
    // Index of the first block not yet written; it grows by one per block and also decides which
    // blocks may be converted.
    int64_t nextToWrite = 0;
    bool writing = false;
    // Operations that have not ended, whether they succeed, fail or are cancelled. Whoever brings
    // it to 0 calls finished.
    int64_t operationsLeft = 0;
    bool ended = false;
    bool ok = false;
    // Set by the timer, so that the done handler is called once per job.
    bool doneReported = false;
    std::string error;

    // Takes the lock itself, so the caller must not hold it. The first error is kept, and
    // cancelling releases the operations that still wait.
    void fail(const std::string& why) {
        std::lock_guard guard(lock);
        if (error.empty()) error = why;
        cancelled = true;
        changed.notify_all();
    }
};

// Aims at 500000 cells a block but at least 100 rows: 10 columns give 50000 rows, 10000 columns
// give 100 instead of 50. No columns count as one.
int64_t KRTableExporter::blockSize(int64_t columns) {
    return std::max<int64_t>(100, 500000 / std::max<int64_t>(columns, 1));
}

KRTableExporter::KRTableExporter() : KRTableExporter(steadySeconds) {}
KRTableExporter::KRTableExporter(Clock clock) : clock_(std::move(clock)) {}

// Queued operations use this object's progress and failure text, so it must wait for them after
// asking them to stop.
KRTableExporter::~KRTableExporter() {
    stopExport();
    waitUntilFinished();
}

platform::OperationQueue& KRTableExporter::queueWithLimit(int64_t limit) {
    // The first export to make the queue sets its limit.
    if (!queue_) queue_ = std::make_unique<platform::OperationQueue>(limit);
    return *queue_;
}

// 0 means that there is no queue at present.
int64_t KRTableExporter::queueLimit() const { return queue_ ? queue_->maxConcurrentOperationCount() : 0; }

std::string KRTableExporter::lastFailure() const {
    std::lock_guard guard(failureLock_);
    return failure_;
}

bool KRTableExporter::isRunning() const {
    if (!job_) return false;
    std::lock_guard guard(job_->lock);
    return !job_->ended;
}

// Called before any operation is queued, since those add to the progress that is reset here. The
// sheet is made for the first export and used again, but not shown yet; the timer decides that.
void KRTableExporter::started(int64_t rowsTotal, const std::shared_ptr<Job>& job) {
    startedAt_ = clock_();
    progress_.reset(rowsTotal, startedAt_);
    if (!sheet_) {
        sheet_ = std::make_unique<KRExportProgressSheet>();
        sheet_->setStopHandler([this] { stopExport(); });
    }
    sheet_->showProgress(progress_);
    job_ = job;
}

// Ending a shown sheet leads to sheetDidEnd, which also deals with the queue; without a shown
// sheet only the progress flag is cleared.
void KRTableExporter::endProgressSheet() {
    if (sheet_ && sheet_->isShown()) sheet_->endSheet();  // its end handler is sheetDidEnd
    else progress_.endSheet();
}

// Must be called without the job's lock, which it takes at the end.
void KRTableExporter::finished(Job& job) {
    // Runs on the thread of the export's last operation. A text export puts
    // its file in place here; a workbook has put itself in place already.
    bool ok = !job.cancelled && job.error.empty();
    if (job.file.isOpen()) {
        if (ok && !job.file.commit()) job.error = job.file.error();
        ok = ok && job.error.empty();
        if (!ok) job.file.discard();
    }
    {
        std::lock_guard guard(failureLock_);
        // A stop without an error gets its own text; success stores an empty string and so clears
        // an earlier failure.
        failure_ = job.cancelled && job.error.empty() ? "the export was stopped" : job.error;
    }
    if (!job.error.empty())
        VQMessageCenter::addMessageLongVersion("The file \"" + fileName(job.path) + "\" could not be written",
                                               job.error + ". Nothing was saved; an earlier file of that name is unchanged.");
    // `ended` is set last, so whoever sees it finds the file settled and the failure text in
    // place.
    std::lock_guard guard(job.lock);
    job.ok = ok;
    job.ended = true;
    job.changed.notify_all();
}

void KRTableExporter::waitUntilFinished() {
    if (!job_) return;
    std::unique_lock guard(job_->lock);
    job_->changed.wait(guard, [&] { return job_->ended; });
}

// Only asks for the stop: operations still running end by themselves and the last one discards the
// file. The lock is released before the sheet ends, because sheetDidEnd calls isRunning, which
// takes the same lock.
void KRTableExporter::stopExport() {
    if (!job_) return;
    {
        std::lock_guard guard(job_->lock);
        job_->cancelled = true;
        for (auto& block : job_->blocks)
            if (block) block->cancel();
        job_->changed.notify_all();
    }
    endProgressSheet();
}

void KRTableExporter::updateExportTimer() {
    progress_.updateExportTimer(clock_());
    if (!job_) return;
    bool ok = false, ended = false, cancelled = false;
    {
        std::lock_guard guard(job_->lock);
        ended = job_->ended;
        cancelled = job_->cancelled;
        // From here on the local `ended` means "ended and not yet reported", so later timer steps
        // leave at the return below.
        if (ended && !job_->doneReported) {
            job_->doneReported = true;
            ok = job_->ok;
        } else {
            ended = false;
        }
    }
    if (sheet_) {
        sheet_->showProgress(progress_);
        // A sheet is not opened for an export that has ended or been stopped, even if the timer
        // found it slow enough.
        if (progress_.sheetVisible() && !sheet_->isShown() && !ended && !cancelled && isRunning())
            sheet_->beginSheetModalForWindow(sheetParent_ ? sheetParent_() : nullptr, [this] { sheetDidEnd(); });
    }
    if (!ended) return;
    // doneWithExport: the file is in place (or discarded); the sheet ends.
    char took[64];
    std::snprintf(took, sizeof took, "time for export = %g ms", double(std::llround((clock_() - startedAt_) * 1000)));
    platform::SystemLog::note(took);
    endProgressSheet();
    // A sheet that ended while its export still ran (a stop) left the queue.
    if (releaseQueueWhenDone_) {
        releaseQueueWhenDone_ = false;
        queue_.reset();
    }
    // Comes last, when the job has ended and the sheet is closed, so isRunning is already false
    // for the handler.
    if (done_) done_(ok);
}

// Ends the sheet if it is shown, which leads to sheetDidEnd; otherwise runs that step directly.
void KRTableExporter::progressSheetEnded() {
    if (sheet_ && sheet_->isShown()) sheet_->endSheet();
    else sheetDidEnd();
}

void KRTableExporter::sheetDidEnd() {
    progress_.endSheet();
    if (isRunning()) {
        // The queue still has operations of the running export, so the timer drops it after the
        // job has ended.
        releaseQueueWhenDone_ = true;
        return;
    }
    // The next export makes a new queue, with its own limit.
    queue_.reset();
}

// ---- text and CSV ----------------------------------------------------------------------------

namespace {

// The three lists run in parallel, one item per block; an index list is null when the block takes
// its whole range.
struct BlockPlan {
    std::vector<std::pair<int64_t, int64_t>> ranges;            // location, length
    std::vector<std::shared_ptr<const std::vector<int64_t>>> indices;  // with a row set
    std::vector<int64_t> lines;
};

// Cuts the rows into blocks, the first two of the size firstBlocksSize gives and the others of
// blockSize. No rows within the table give no blocks.
BlockPlan planBlocks(int64_t columns, int64_t rowCount, const std::optional<std::vector<int64_t>>& rows) {
    BlockPlan plan;
    const int64_t big = KRTableExporter::blockSize(columns);
    const int64_t small = KRTableExporter::firstBlocksSize(columns);
    auto sizeOf = [&](size_t k) { return k < 2 ? small : big; };
    if (!rows) {
        for (int64_t start = 0; start < rowCount;) {
            const int64_t end = std::min(start + sizeOf(plan.ranges.size()), rowCount);
            plan.ranges.emplace_back(start, end - start);
            plan.indices.push_back(nullptr);
            plan.lines.push_back(end - start);
            start = end;
        }
        return plan;
    }
    // Needs ascending rows: negative ones are skipped by the search, and the first row at or past
    // rowCount ends the plan.
    auto it = std::lower_bound(rows->begin(), rows->end(), int64_t(0));
    while (it != rows->end() && *it < rowCount) {
        auto taken = std::make_shared<std::vector<int64_t>>();
        const int64_t size = sizeOf(plan.ranges.size());
        while (it != rows->end() && *it < rowCount && int64_t(taken->size()) < size) taken->push_back(*it++);
        // The range spans the chosen rows and `lines` counts them: rows 5, 9 and 12 give location
        // 5, length 8 and 3 lines.
        plan.ranges.emplace_back(taken->front(), taken->back() + 1 - taken->front());
        plan.lines.push_back(int64_t(taken->size()));
        plan.indices.push_back(std::move(taken));
    }
    return plan;
}

}  // namespace

bool KRTableExporter::exportText(Records records, std::string titleLine, int64_t rowCount,
                                 const std::optional<Rows>& rows, const std::string& path, bool csv) {
    if (isRunning()) {
        VQMessageCenter::addMessage("An export of this table is still running; wait for it or stop it first");
        return false;
    }
    auto job = std::make_shared<Job>();
    job->path = path;
    // The file is opened before the progress is reset, so a path that cannot be written leaves the
    // previous job and its counters as they were.
    job->file = platform::AtomicFile(path);
    if (!job->file.isOpen()) {
        const std::string why = job->file.error();
        {
            std::lock_guard guard(failureLock_);
            failure_ = why;
        }
        VQMessageCenter::addMessageLongVersion("The file \"" + fileName(path) + "\" could not be written",
                                               why + ". Nothing was saved.");
        return false;
    }
    // Planned before the records are moved away below, as it needs their count.
    const BlockPlan plan = planBlocks(int64_t(records.size()), rowCount, rows);
    started(std::accumulate(plan.lines.begin(), plan.lines.end(), int64_t(0)), job);
    auto shared = std::make_shared<const Records>(std::move(records));
    const size_t count = plan.ranges.size();
    for (size_t k = 0; k < count; ++k) {
        // The title line heads the first block, also when the row set starts later.
        std::optional<std::string> first;
        if (k == 0) first = titleLine;
        DataDocumentTable_ConvertColumns::RowRange range{plan.ranges[k].first, plan.ranges[k].second};
        if (csv)
            job->blocks.push_back(
                std::make_unique<DataDocumentTable_ConvertColumnsComma>(shared, first, plan.indices[k], range));
        else
            job->blocks.push_back(
                std::make_unique<DataDocumentTable_ConvertColumns>(shared, first, plan.indices[k], range));
    }
    job->lines = plan.lines;
    // The vectors get their final size before the first operation is queued, because the
    // operations index them.
    job->ready.resize(count);
    job->converted.assign(count, 0);
    job->operationsLeft = int64_t(count);
    // Without blocks no operation would ever end the job, so it is ended here.
    if (count == 0) {
        finished(*job);
        return true;
    }
    platform::OperationQueue& queue = queueWithLimit(6);
    for (size_t k = 0; k < count; ++k) {
        queue.addOperation([this, job, k] {
            try {
                {
                    // Block k waits until block k − 4 is written.
                    std::unique_lock guard(job->lock);
                    // Keeps finished texts from piling up in memory. With nextToWrite at 2, blocks
                    // 2 to 5 may convert and block 6 waits; a cancel lets all of them through.
                    job->changed.wait(guard, [&] {
                        return job->cancelled || job->nextToWrite + kBlocksAhead > int64_t(k);
                    });
                }
                // A cancelled operation skips the conversion but goes on to the countdown below,
                // or the job would never end.
                if (!job->cancelled) job->blocks[k]->main();
                std::unique_lock guard(job->lock);
                job->ready[k] = job->blocks[k]->takeResult();
                job->converted[k] = 1;
                // If block 1 is ready before block 0, its operation finds nothing to write and
                // leaves; the one for block 0 then writes both. The `writing` flag admits one
                // writer, who tests again under the lock after each block and so picks up those
                // that became ready meanwhile.
                while (!job->writing && !job->cancelled && job->nextToWrite < int64_t(job->ready.size()) &&
                       job->converted[size_t(job->nextToWrite)]) {
                    const size_t next = size_t(job->nextToWrite);
                    std::shared_ptr<VQUTF8String> text = std::move(job->ready[next]);
                    job->writing = true;
                    // Writing goes on without the lock, so other conversions can hand in their
                    // results. `fail` also needs it free.
                    guard.unlock();
                    DataDocumentTable_SaveContent save(job->file, progress_, job->cancelled);
                    const bool wrote = save.writeBlock(text ? text->view() : std::string_view(), job->lines[next]);
                    if (!wrote && !job->cancelled) job->fail(job->file.error());
                    guard.lock();
                    job->writing = false;
                    ++job->nextToWrite;
                    // Wakes the operation whose block has just come within reach.
                    job->changed.notify_all();
                }
                if (--job->operationsLeft == 0) {
                    guard.unlock();
                    finished(*job);
                }
            } catch (const std::exception& e) {
                // Any exception becomes the job's error. The block is marked converted and counted
                // down like the others; as the job is now cancelled, no further block is written.
                job->fail(std::string("the text could not be made: ") + e.what());
                std::unique_lock guard(job->lock);
                job->converted[k] = 1;
                if (--job->operationsLeft == 0) {
                    guard.unlock();
                    finished(*job);
                }
            }
        });
    }
    return true;
}

// ---- xlsx ------------------------------------------------------------------------------------

bool KRTableExporter::exportSpreadsheet(Records records, int64_t rowCount, const std::optional<Rows>& rows,
                                        const std::string& path) {
    if (isRunning()) {
        VQMessageCenter::addMessage("An export of this table is still running; wait for it or stop it first");
        return false;
    }
    auto job = std::make_shared<Job>();
    job->path = path;
    // The job's own file stays unopened, so finished has nothing to commit or discard for a
    // workbook.
    job->operationsLeft = 1;
    started(rows ? int64_t(rows->size()) : rowCount, job);
    auto sheet = std::make_shared<DataDocumentTable_SaveExcelFile>(path, std::move(records), rows,
                                                                   DataDocumentTable_SaveExcelFile::RowRange{0, rowCount},
                                                                   progress_, job->cancelled);
    // The lambda shares ownership of the job and the writer, so both last until the operation has
    // run.
    queueWithLimit(1).addOperation([this, job, sheet] {
        std::string error;
        try {
            // A failure without a reason gets a general one. After a stop the error stays empty,
            // so finished records the export as stopped and shows no message.
            if (!sheet->main(error) && error.empty() && !job->cancelled) error = "the workbook could not be written";
        } catch (const std::exception& e) {
            error = std::string("the workbook could not be written: ") + e.what();
        }
        {
            std::lock_guard guard(job->lock);
            job->error = error;
        }
        finished(*job);
    });
    return true;
}
