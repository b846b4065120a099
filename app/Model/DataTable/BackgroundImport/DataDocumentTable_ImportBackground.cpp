/*
 * Reads the sheet's files in parallel on a worker queue and brings the result either into the
 * table or into a new data file. importInTheBackground builds one Run with a task and a job per
 * file, and queueFiles hands the jobs to the queue; the job that finishes last joins the columns
 * or completes the data file. The outcome returns through lastJobFinishedInTheBackground,
 * nothingWasRead or exportToQXBinFinished, which call endRun before they touch the table.
 * Meanwhile the jobs add their progress under a lock, and a repeating main-thread timer reads it
 * for the progress sheet.
 */
#include "app/Model/DataTable/BackgroundImport/DataDocumentTable_ImportBackground.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>

#include "app/Model/DataTable/BackgroundImport/DataDocumentTable_ImportFinishDataFile.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportCombine.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSaveToDataFile.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSingleFile.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import_Container.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Parser.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_SingleConverter.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Model/DataTable/Paste/KRTablePaste.h"
#include "core/Support/QXParallelChunks.h"
#include "platform/OperationQueue/OperationQueue.h"
#include "platform/UI/Button.h"
#include "platform/UI/SavePanel.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using Clock = std::chrono::steady_clock;
using Save = DataDocumentTable_ImportSaveToDataFile;

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The one ban shared by all tables. Being a function-local static it exists from its first use, so
// setChangeBan may be called during start-up in any order.
DataDocumentTable_ImportBackground::ChangeBan& changeBan() {
    static DataDocumentTable_ImportBackground::ChangeBan ban;
    return ban;
}

// Does nothing without a document or without an installed ban, so callers need not check either.
void banChangesOf(KRDocumentLink* document, bool ban) {
    if (document && changeBan()) changeBan()(*document, ban);
}

// Ties the background import to its table: the table holds this tool under kToolKey. The import
// keeps only a reference to the sheet's controller, which therefore has to outlive it.
class BackgroundTool : public KRDataTableTool {
public:
    explicit BackgroundTool(DataDocumentTable& table)
        : background(DataDocumentTable_Import::importSpecialControllerOf(table)) {}
    DataDocumentTable_ImportBackground background;
};

}  // namespace

// What one import shares between its jobs and the main thread.
struct DataDocumentTable_ImportBackground::Run {
    DataDocumentTable_ImportSections::Items entries;
    // tasks and jobs run parallel to the file list: index i in both belongs to file i. Both are
    // filled before the first job is queued and do not change afterwards.
    std::vector<std::shared_ptr<DataDocumentTable_ImportTask>> tasks;
    std::vector<std::shared_ptr<DataDocumentTable_ImportSingleFile>> jobs;
    // Set for an import into the table only, just as finish is set for a data-file import only;
    // the code tells the two kinds of import apart by which one is there.
    std::shared_ptr<DataDocumentTable_ImportCombine> combine;
    // Empty when the table gets no row-number column; otherwise that column's name.
    std::optional<std::string> rowName;
    bool includeFileNames = false;
    // A data-file import.
    std::shared_ptr<VQDataFile> dataFile;
    std::vector<std::string> columnNames;
    // Parallel to columnNames: converters[k] says how the values of the column columnNames[k] are
    // written.
    std::vector<Save::Converter> converters;
    std::shared_ptr<DataDocumentTable_ImportFinishDataFile> finish;
    // Files whose jobs have not ended yet. It is atomic because the workers count it down, and the
    // one that reaches zero does the closing work.
    std::atomic<int64_t> remaining{0};
    // Set from the main thread and read by the workers, hence atomic. Once true it is never
    // cleared; the next import gets a Run of its own.
    std::atomic<bool> aborted{false};
    // Cleared when the import it belongs to goes away: calls posted to the
    // main thread after that do nothing.
    DataDocumentTable_ImportBackground* owner = nullptr;
};

DataDocumentTable_ImportBackground& DataDocumentTable_ImportBackground::of(DataDocumentTable& table) {
    // The cast also fails for a tool of another type under this key, which is then replaced just
    // as a missing one is created.
    if (auto* existing = dynamic_cast<BackgroundTool*>(table.tool(kToolKey))) return existing->background;
    return static_cast<BackgroundTool&>(table.setTool(kToolKey, std::make_unique<BackgroundTool>(table))).background;
}

void DataDocumentTable_ImportBackground::setChangeBan(ChangeBan ban) { changeBan() = std::move(ban); }

DataDocumentTable_ImportBackground::DataDocumentTable_ImportBackground(DataDocumentTable_Import& controller)
    : controller_(controller) {
    progressSheet_.setAbortHandler([this]() { hitAbortButton(); });
}

DataDocumentTable_ImportBackground::~DataDocumentTable_ImportBackground() {
    // The table goes: its document is not asked for anything any more.
    if (running_) {
        // Cancelling comes before the wait for the queue below, so that the wait does not last for
        // whole imports. The jobs hold a plain pointer to this object as their delegate and must
        // have stopped before its lock and totals go.
        cancelJobs(*running_);
        running_->owner = nullptr;
    }
    // The timer's callback captures this object, so it must not fire again.
    if (timerForUpdatingProgress_) platform::RunLoop::main().cancel(timerForUpdatingProgress_);
    importQue_.reset();  // waits for the jobs that still run
}

// Only raises flags and does not wait: a job that is already running ends by itself. Operations
// still waiting in the queue are the caller's business.
void DataDocumentTable_ImportBackground::cancelJobs(Run& run) {
    run.aborted = true;
    for (const auto& job : run.jobs) job->cancel();
    if (run.combine) run.combine->cancel();
}

// With 8 processors this gives 11. The width is asked for when the queue is first made, and later
// imports use that same queue.
int64_t DataDocumentTable_ImportBackground::queueWidth() const { return int64_t(QXProcessorsAvailable()) + 3; }

// The sheet is ended here and again in importInTheBackground, and once more before that when the
// save panel was used, so sheetEnded has to bear repeated calls.
bool DataDocumentTable_ImportBackground::hitSaveDataFile(const std::string& path) {
    controller_.sheetEnded();
    auto file = VQDataFile::openNewFileWithName(path);
    if (!file) {
        // The data layer said why; the sheet comes back as it was.
        controller_.beginSheetAgain();
        return false;
    }
    return importInTheBackground(file);
}

void DataDocumentTable_ImportBackground::hitSaveDataFileWithPanel() {
    controller_.sheetEnded();
    KRDocumentLink* document = controller_.table().document();
    auto panel = platform::SavePanel::savePanel();
    panel->setAllowedFileTypes({"qxtable"});
    panel->beginSheetForWindow(document ? document->window() : nullptr, [this](platform::SavePanel& chosen, int code) {
        // A confirmed panel with an empty file name is treated like a cancelled one.
        if (code == platform::SavePanel::kOK && !chosen.filename().empty()) hitSaveDataFile(chosen.filename());
        else controller_.beginSheetAgain();
    });
}

// One opened file is enough for the import to go on; the others are merely reported. It is asked
// after the last job has counted down, when no worker changes the tasks any more.
bool DataDocumentTable_ImportBackground::noFileWasRead(const Run& run) {
    return std::none_of(run.tasks.begin(), run.tasks.end(), [](const auto& task) { return task->opened; });
}

// Each operation holds the Run strongly, so the Run outlives endRun for as long as a job still
// works on it.
void DataDocumentTable_ImportBackground::queueFiles(const std::shared_ptr<Run>& run) {
    std::weak_ptr<Run> weak = run;
    // Posts a closing method to the main thread. The posted call holds the Run weakly and checks
    // owner and aborted only when it runs there, so an import that was aborted or ended in between
    // is not closed a second time.
    auto onMain = [weak](void (DataDocumentTable_ImportBackground::*finish)(const std::shared_ptr<Run>&)) {
        platform::RunLoop::main().perform([weak, finish]() {
            auto r = weak.lock();
            if (r && r->owner && !r->aborted) (r->owner->*finish)(r);
        });
    };
    // Set in full before the first job is queued. Counting up inside the loop would let a quick
    // first job reach zero while other files are still to come.
    run->remaining = int64_t(run->jobs.size());
    for (size_t i = 0; i < run->jobs.size(); ++i) {
        auto job = run->jobs[i];
        // Members count from 0 in file order, so the first file becomes "Var_0" whichever job ends
        // first.
        const std::string member = "Var_" + std::to_string(i);
        importQue_->addOperation([run, job, member, onMain]() {
            job->main();
            // A cancelled job's result is not written. A failed write does not stop the other
            // files; the finish job is told of it and still runs at the end.
            if (run->finish && !run->aborted && !job->isCancelled()) {
                Save save(run->dataFile, member, run->columnNames, run->converters, job->task());
                if (!save.main()) run->finish->saveFailed();
            }
            // The last file is done: the columns are joined, or the data file is finished.
            if (--run->remaining > 0 || run->aborted) return;
            if (noFileWasRead(*run)) {
                // The data file is never closed, so an earlier file of that name stays whole.
                onMain(&DataDocumentTable_ImportBackground::nothingWasRead);
            } else if (run->finish) {
                // Runs on this worker. Its outcome comes back through the callback given to it in
                // importInTheBackground, not through onMain.
                run->finish->main();
            } else {
                // The joining is done on the worker too; the main thread only takes the finished
                // columns.
                run->combine->main();
                onMain(&DataDocumentTable_ImportBackground::lastJobFinishedInTheBackground);
            }
        });
    }
}

// Prepares everything the jobs read before the first one is queued. The data file decides the kind
// of import: with one, the columns are described in it up front; without one, a combine collects
// the tasks for the table.
bool DataDocumentTable_ImportBackground::importInTheBackground(std::shared_ptr<VQDataFile> dataFile) {
    const auto& files = controller_.allFiles();
    if (running_ || files.empty()) return false;
    // The overwrite choices are asked for only when the columns are back, long after the sheet has
    // closed, so the boxes are recorded before it ends.
    controller_.rememberOverwriteBoxes();
    controller_.sheetEnded();
    if (!importQue_) importQue_ = std::make_unique<platform::OperationQueue>(queueWidth());
    {
        // The jobs' progress calls use the same lock. Clearing textUpToDate_ makes the texts count
        // as stale although no job has reported yet.
        std::lock_guard<std::mutex> guard(accessForFraction_);
        totals_ = {};
        textUpToDate_ = false;
    }
    auto run = std::make_shared<Run>();
    run->owner = this;
    // The same entries set up each file's task and later describe the columns, so the two have to
    // agree in order.
    run->entries = controller_.controllerForEntries();
    run->dataFile = std::move(dataFile);
    // The row numbers come from the sheet's inputs, as the user left them.
    if (!run->dataFile && controller_.currentConverter() && controller_.rowColumnIncluded())
        run->rowName = controller_.rowColumnName();
    // Like the row numbers, the file name column exists only for an import into the table.
    run->includeFileNames = controller_.includeFileNameColumn().state() != platform::Button::kOff && !run->dataFile;

    if (run->dataFile) {
        // The Run owns the finish job, so a strong pointer in its callback would form a cycle and
        // neither would ever be freed.
        std::weak_ptr<Run> weak = run;
        run->finish = std::make_shared<DataDocumentTable_ImportFinishDataFile>(run->dataFile, [weak](bool written) {
            auto r = weak.lock();
            if (r && r->owner && !r->aborted) r->owner->exportToQXBinFinished(r, written);
        });
        // The table's description: one kind and name per column-making entry.
        using S = DataDocumentTable_ImportSections;
        // Sub-header entries come first, then the record entries, and the column numbers follow
        // that order.
        auto entries = S::parserControllersForSubHeaderFrom(run->entries);
        const auto records = S::parserControllersForRecordsFrom(run->entries);
        entries.insert(entries.end(), records.begin(), records.end());
        VQDataFile& file = *run->dataFile;
        for (const auto& entry : entries) {
            auto parser = entry->parser();
            // Skipped entries leave no gap, because the number below is taken from the columns
            // made so far.
            if (!parser || !parser->createsColumn()) continue;
            std::string kind = "Number";
            Save::Converter method = Save::NumberColumn{};
            if (auto* date = dynamic_cast<DataDocumentTable_ImportDate*>(entry.get())) {
                if (auto converter = date->dateToNumberConverter()) {
                    kind = "Date";
                    method = converter;
                } else {
                    // The column is kept and stays a "Number" one, so the numbering of the columns
                    // after it does not shift.
                    VQMessageCenter::seriousErrorMessage("No date converter");
                }
            } else if (entry->columnType() == std::optional<std::string>("Text")) {
                kind = "Text";
                method = Save::TextColumn{};
            }
            // Column numbers start at 1, unlike the file members. With a text entry "Sample" first
            // and a date entry "Time" second, the file gets SeqInfo_Var_1N "Sample",
            // SeqInfo_Var_1T "Text", SeqInfo_Var_2N "Time" and SeqInfo_Var_2T "Date".
            const std::string k = std::to_string(run->columnNames.size() + 1);
            file.writeString(entry->name(), "SeqInfo_Var_" + k + "N");
            file.writeString(kind, "SeqInfo_Var_" + k + "T");
            run->columnNames.push_back(entry->name());
            run->converters.push_back(method);
        }
        file.writeString("Table", "Seq_Var");
        file.writeNumber(double(run->columnNames.size()), "SeqInfo_Var_N");
    } else {
        run->combine = std::make_shared<DataDocumentTable_ImportCombine>();
        run->combine->includeFileNames(run->includeFileNames);
        run->combine->keepCompactNumbers(true);
    }

    const bool skipEmptyLines = DataDocumentTable_ImportSections::skipsEmptyLines(run->entries);
    for (size_t i = 0; i < files.size(); ++i) {
        auto task = DataDocumentTable_ImportSections::setupForFile(run->entries, files[i], i == 0, skipEmptyLines);
        task->rowName = run->rowName;
        task->numbersForTheTable = !run->dataFile;
        auto job = std::make_shared<DataDocumentTable_ImportSingleFile>(task, this);
        // Not compacted: the room kept ahead is touched only where texts are,
        // and the lists are joined and freed as soon as the last file is read.
        run->tasks.push_back(task);
        run->jobs.push_back(job);
        // Listed here in file order, before any job runs, so the list does not depend on which
        // file is read first.
        if (run->combine) run->combine->allResults().push_back(task);
    }
    // From here on isRunning() is true and a second import is refused. It has to be set before the
    // timer starts, since updateProgress returns at once without a running import.
    running_ = run;
    banChangesOf(controller_.table().document(), true);
    whenParsingStarted_ = Clock::now();
    timeAtLastCheck_ = whenParsingStarted_;
    fractionAtLastCheck_ = 0;
    progressSheetVisible_ = false;
    progressBar_ = 0;
    timerForUpdatingProgress_ = platform::RunLoop::main().scheduleTimer(
        std::chrono::milliseconds(100), [this]() { updateProgress(); }, true);
    // Last, because a short job may already end while the remaining ones are being queued.
    queueFiles(run);
    return true;
}

// Shared by every way an import ends, apart from the destructor. It drops running_, so callers
// that still need the Run must hold a pointer of their own.
void DataDocumentTable_ImportBackground::endRun() {
    // The ban has to be lifted before the caller changes the table, since the document refuses
    // changes until then.
    banChangesOf(controller_.table().document(), false);
    if (timerForUpdatingProgress_) platform::RunLoop::main().cancel(timerForUpdatingProgress_);
    timerForUpdatingProgress_ = 0;
    progressSheetVisible_ = false;
    progressSheet_.endSheet();
    if (running_) running_->owner = nullptr;
    running_.reset();
}

// Also called after an import that worked: files that could not be read give one message each,
// while the others are imported.
void DataDocumentTable_ImportBackground::reportUnreadFiles(const Run& run) const {
    for (const auto& task : run.tasks)
        if (!task->failure.empty()) VQMessageCenter::addMessage(task->failure);
}

// Takes the joined columns apart again: row numbers first if asked for, file names last if asked
// for, the entries' fields between them. With both and two fields there are four columns: next
// becomes 1, column 3 is popped as the names, and columns 1 and 2 are the fields.
void DataDocumentTable_ImportBackground::lastJobFinishedInTheBackground(const std::shared_ptr<Run>& run) {
    auto columns = run->combine->takeColumns();
    endRun();
    reportUnreadFiles(*run);
    // Nothing was joined: the reason is shown if there is one, and the table is left alone.
    if (!columns) {
        if (!run->combine->failure().empty()) VQMessageCenter::addMessage(run->combine->failure());
        controller_.cleanUp();
        return;
    }
    std::vector<KRColumnDescription> descriptions;
    size_t next = 0;
    if (run->rowName && next < columns->size())
        descriptions.push_back(DataDocumentTable_Import_Container::descriptionOf(
            platform::PropertyList::dictionary({{"Name", platform::PropertyList::string(*run->rowName)},
                                                {"Type", platform::PropertyList::string("Ascii")}}),
            std::move((*columns)[next++])));
    std::optional<DataDocumentTable_ImportColumnData> names;
    // Removed from the back before the fields are gathered; otherwise the names would be matched
    // against the entries as one field too many.
    if (run->includeFileNames && !columns->empty()) {
        names = std::move(columns->back());
        columns->pop_back();
    }
    std::vector<DataDocumentTable_ImportColumnData> fields(std::make_move_iterator(columns->begin() + int64_t(next)),
                                                           std::make_move_iterator(columns->end()));
    auto described = DataDocumentTable_Import_Container::descriptionsFor(run->entries, fields);
    controller_.cleanUp();
    // Without descriptions for the fields nothing is pasted, not even the row numbers or file
    // names.
    if (!described) return;
    descriptions.insert(descriptions.end(), std::make_move_iterator(described->begin()),
                        std::make_move_iterator(described->end()));
    if (names)
        descriptions.push_back(DataDocumentTable_Import_Container::descriptionOf(
            platform::PropertyList::dictionary({{"Name", platform::PropertyList::string("File Name")},
                                                {"Type", platform::PropertyList::string("String")}}),
            std::move(*names)));
    // The overwrite is one undo stream of the document by itself; a stream
    // around it would be left open, and the step could not be undone.
    KRTablePaste(controller_.table())
        .overwriteSelectionWithStringContent(descriptions, controller_.shouldOverwriteNames(),
                                             controller_.shouldOverwriteTypes());
    controller_.table().setActionName("Import");
}

void DataDocumentTable_ImportBackground::nothingWasRead(const std::shared_ptr<Run>& run) {
    // Not one file was read (none opened, or none held text): the table stays as it was.
    endRun();
    reportUnreadFiles(*run);
    controller_.cleanUp();
}

// Ends a data-file import. Only a file that was written is then imported into the table; otherwise
// a message is shown and the table stays as it was.
void DataDocumentTable_ImportBackground::exportToQXBinFinished(const std::shared_ptr<Run>& run, bool written) {
    endRun();
    reportUnreadFiles(*run);
    const std::string path = run->dataFile->fileName();
    controller_.cleanUp();
    if (!written) {
        VQMessageCenter::addMessage("The data file \"" + fileNameOf(path) + "\" could not be written; nothing was saved.");
        return;
    }
    // The finish job put the file in place and the groups linked to it read it again.
    KRDocumentLink* document = controller_.table().document();
    // Groups the import of the file and its action name into one undo step. It is opened after
    // endRun, when the document accepts changes again.
    if (document) document->startingAnUndoStream();
    KRTableImporter(controller_.table()).importTableFile(path, -1);
    if (document) {
        controller_.table().setActionName("Import");
        document->endingAnUndoStream();
    }
}

void DataDocumentTable_ImportBackground::hitAbortButton() {
    if (!running_) return;
    // A pointer of its own, because endRun resets running_ while the data file's name is still
    // needed for the message.
    auto run = running_;
    // The flag is raised before the queue is emptied, so a job that ends just now sees it and does
    // not start the closing work.
    cancelJobs(*run);
    // The files not started yet are never read.
    importQue_->cancelAllOperations();
    endRun();
    if (run->dataFile)
        // The file is never closed, so an earlier file of that name stays whole.
        VQMessageCenter::addMessage("The import into \"" + fileNameOf(run->dataFile->fileName()) +
                                    "\" was aborted; the data file was not written.");
}

// The arguments are increases since the job's last report, not running totals. The sums and the
// stale mark change under one lock, so a tick never sees the one without the other.
void DataDocumentTable_ImportBackground::addProgressFraction(double fraction, int32_t howManyLinesRead,
                                                             int32_t howManyLinesParsed, int64_t howManyBytesRead,
                                                             int64_t howManyBytesAccepted, int32_t numberOfFilesRead) {
    std::lock_guard<std::mutex> guard(accessForFraction_);
    totals_.progressFraction += fraction;
    totals_.progressLinesImported += howManyLinesRead;
    totals_.progressLinesAccepted += howManyLinesParsed;
    totals_.progressBytesRead += howManyBytesRead;
    totals_.progressBytesAccepted += howManyBytesAccepted;
    totals_.progressFilesRead += numberOfFilesRead;
    textUpToDate_ = false;
}

DataDocumentTable_ImportBackground::Totals DataDocumentTable_ImportBackground::progressTotals() const {
    std::lock_guard<std::mutex> guard(accessForFraction_);
    return totals_;
}

void DataDocumentTable_ImportBackground::updateProgress() {
    if (!running_) return;
    Totals totals;
    bool outOfDate = false;
    {
        std::lock_guard<std::mutex> guard(accessForFraction_);
        // Copied and marked as shown in one locked step: progress that arrives just afterwards
        // clears the mark again and is picked up by the next tick. The lock is released before any
        // work on the sheet.
        totals = totals_;
        outOfDate = !textUpToDate_;
        textUpToDate_ = true;
    }
    const auto now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - whenParsingStarted_).count();
    // The jobs' fractions add up over all files, so the sum is divided by their number. With 4
    // files and 1.5 files' worth reported, done is 0.375 and the bar stands at 37.5.
    const double done =
        running_->tasks.empty() ? 0 : totals.progressFraction / double(running_->tasks.size());
    // Shown after a second, or at once when the import looks long.
    bool toBeShown = false;
    if (!progressSheetVisible_ && elapsed > 1) {
        toBeShown = true;
    } else if (!progressSheetVisible_) {
        toBeShown = done <= 0 || elapsed / done * 100 > 1;
        fractionAtLastCheck_ = done;
        timeAtLastCheck_ = now;
    }
    if (outOfDate && (progressSheetVisible_ || toBeShown)) showProgress(totals, done);
    if (toBeShown) {
        progressSheetVisible_ = true;
        KRDocumentLink* document = controller_.table().document();
        progressSheet_.beginSheetModalForWindow(document ? document->window() : nullptr,
                                                [this]() { progressSheetEnded(); });
    }
}

void DataDocumentTable_ImportBackground::showProgress(const Totals& totals, double done) {
    progressTexts_ = {VQNumberFormatter::convertToLocalizedCount(totals.progressLinesImported),
                      VQNumberFormatter::convertToLocalizedCount(totals.progressLinesAccepted),
                      VQNumberFormatter::sizeString(totals.progressBytesRead),
                      VQNumberFormatter::sizeString(totals.progressBytesAccepted),
                      VQNumberFormatter::convertToLocalizedCount(totals.progressFilesRead)};
    progressBar_ = done * 100;
    progressSheet_.show({progressTexts_[0], progressTexts_[1], progressTexts_[2], progressTexts_[3], progressTexts_[4]},
                        progressBar_);
}

void DataDocumentTable_ImportBackground::progressSheetEnded() {
    // What the user left in the entry list stays the converter's.
    if (const auto& converter = controller_.currentConverter()) converter->setEntries(controller_.entriesPropertyList());
}
