#include "app/Model/DataTable/Import/KRDelimitedReadAhead.h"

#include <sys/stat.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "app/Model/DataTable/Import/KRDelimitedParallelReader.h"
#include "app/Model/DataTable/Import/KRImportRecordReader.h"
#include "app/Model/DataTable/Import/KRTitleRow.h"
#include "platform/SystemLog/PhaseLog.h"
#include "platform/Threads/Thread.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"

namespace {

// The reading's own progress: shown nowhere, it only passes a stop on.
class StopOnly : public VQProgress {
public:
    bool userHasAborted() override { return stop.load(std::memory_order_relaxed); }
    void updatePercentage(float) override {}
    std::atomic<bool> stop{false};
};

// The file as it was: a reading of another file, or of this one since
// written, is not the import's.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    static std::optional<FileState> of(const std::string& path) {
        struct stat s {};
        if (::stat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return std::nullopt;
        return FileState{s.st_dev, s.st_ino, s.st_size, s.st_mtim};
    }
    bool operator==(const FileState& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

struct Reading {
    ~Reading() {
        progress.stop = true;
        if (thread.joinable()) thread.join();
    }
    std::string path;
    FileState file;
    StopOnly progress;
    std::unique_ptr<KRDelimitedParallelReader> reader;
    std::thread thread;
};

std::atomic<int64_t> taken{0};

std::unique_ptr<Reading>& current() {
    static std::unique_ptr<Reading> reading;
    return reading;
}

struct Layout {
    KRImportSeparator separator;
    int64_t skip;
};

// The separator and the title row the file's first records give an import
// into new columns, as a line import finds them; none where the records
// start with a comment or a blank line (the parallel reader is not used then).
std::optional<Layout> layoutOf(const std::string& path) {
    auto source = KRImportFileLines::open(path);
    if (!source) return std::nullopt;
    KRImportReport report;
    KRImportRecordReader records(*source, report);
    records.findSeparator(false, false, true);
    std::vector<std::vector<std::string>> first;
    std::vector<std::string> values;
    int64_t line = 0;
    size_t bytes = 0;
    while (records.readRecord(values, line)) {
        if (first.empty() && KRIsCommentOrBlankRecord(values)) return std::nullopt;
        bytes += KRRecordAheadBytes(values);
        first.push_back(values);
        if (KRRecordsAheadAreEnough(first.size(), bytes)) break;
    }
    if (first.empty()) return std::nullopt;
    const bool titles = KRFirstRecordIsTitles(
        first.size(), [&first](size_t r) -> const std::vector<std::string>& { return first[r]; },
        [](size_t) -> AmbrelColumn* { return nullptr; });
    return Layout{records.separator(), titles ? 1 : 0};
}

}  // namespace

void KRDelimitedReadAhead::start(const std::string& path) {
    abandon();
    if (!KRDelimitedParallelReader::suits(path)) return;
    const auto file = FileState::of(path);
    const auto layout = file ? layoutOf(path) : std::nullopt;
    if (!layout) return;
    auto reading = std::make_unique<Reading>();
    reading->path = path;
    reading->file = *file;
    reading->reader = std::make_unique<KRDelimitedParallelReader>(path, layout->separator, layout->skip, &reading->progress);
    reading->reader->readAheadOfItsImport();
    try {
        reading->thread = platform::Thread::start([reader = reading->reader.get()] {
            try {
                reader->read();
            } catch (...) {
                // Not read: the import reads the file itself and says what fails.
            }
        });
    } catch (const std::system_error&) {
        return;  // no thread to be had: the import reads the file when it comes to it
    }
    current() = std::move(reading);
}

std::unique_ptr<KRDelimitedParallelReader> KRDelimitedReadAhead::take(const std::string& path,
                                                                      KRImportSeparator separator,
                                                                      int64_t skipRecords, VQProgress* progress) {
    if (!pendingFor(path)) return nullptr;
    std::unique_ptr<Reading> reading = std::move(current());
    if (reading->thread.joinable()) reading->thread.join();
    platform::PhaseLog::mark("read-ahead");
    const auto now = FileState::of(path);
    if (!now || !(*now == reading->file) || !reading->reader->readAs(separator, skipRecords)) return nullptr;
    reading->reader->showProgressIn(progress);
    ++taken;
    return std::move(reading->reader);
}

void KRDelimitedReadAhead::abandon() {
    current().reset();  // stopped and waited for as it goes
}

bool KRDelimitedReadAhead::pendingFor(const std::string& path) {
    return current() && current()->path == path;
}

int64_t KRDelimitedReadAhead::readingsTaken() { return taken.load(); }
