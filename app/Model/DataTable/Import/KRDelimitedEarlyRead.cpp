#include "app/Model/DataTable/Import/KRDelimitedEarlyRead.h"

#include <sys/stat.h>

#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "app/Foundation/Utilities/ColumnKinds/KRColumnKindGuess.h"
#include "app/Model/DataTable/Import/KRDelimitedParallelReader.h"
#include "app/Model/DataTable/Import/KRImportRecordReader.h"
#include "app/Model/DataTable/ImportFormats/KRImportFormats.h"
#include "platform/SystemLog/PhaseLog.h"

namespace {

struct Reading {
    std::string path;
    KRImportSeparator separator = KRImportSeparator::Blanks;
    int64_t skip = 0;
    std::unique_ptr<KRDelimitedParallelReader> reader;
    bool read = false;  // the records were read
    struct stat before {};  // the file as it was when its reading began
    std::thread thread;
};

std::mutex lock;
std::unique_ptr<Reading> current;

std::string trimmed(std::string_view text) {
    const char* spaces = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(spaces) - first + 1));
}

struct Layout {
    KRImportSeparator separator;
    int64_t skip;
};

// The separator and the title row as a line import into number columns
// finds them (KRTableImporter+Lines.cpp), where the first lines decide them
// alone: a separator seen in them, no comment or blank line first. The
// first record is titles when a value of it reads as no number, date or
// missing marker.
std::optional<Layout> guessLayout(const std::string& path) {
    // The first whole lines of the file (the separator is found in its first 1,000 bytes or so).
    std::string head(64 << 10, '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    if (head.size() == (64 << 10)) {
        const size_t end = head.rfind('\n');
        if (end == std::string::npos) return std::nullopt;
        head.resize(end + 1);
    }
    KRImportTextLines source(head);
    KRImportReport report;
    KRImportRecordReader records(source, report);
    records.findSeparator(false, false, true);
    if (records.separator() == KRImportSeparator::Blanks) return std::nullopt;
    std::vector<std::string> values;
    int64_t line = 0;
    if (!records.readRecord(values, line)) return std::nullopt;
    bool any = false, titles = false;
    for (const auto& value : values) {
        const std::string cell = trimmed(value);
        if (cell.empty()) continue;
        // A comment first is passed line by line; JSON records are no delimited text.
        if (!any && (cell.front() == '#' || cell.front() == '{' || cell.front() == '[')) return std::nullopt;
        any = true;
        if (!KRColumnKindGuess::isMissingMarker(cell) && !KRColumnKindGuess::isPlainNumber(cell) &&
            KRColumnKindGuess::dateFormOf(cell) == KRColumnKindGuess::DateForm::None)
            titles = true;
    }
    if (!any) return std::nullopt;
    return Layout{records.separator(), titles ? 1 : 0};
}

void readAhead(Reading& reading) {
    try {
        if (KRImportFormats::of(reading.path).reader != KRImportReader::DelimitedText ||
            !KRDelimitedParallelReader::suits(reading.path))
            return;
        if (::stat(reading.path.c_str(), &reading.before) != 0) return;
        const auto layout = guessLayout(reading.path);
        if (!layout) return;
        reading.separator = layout->separator;
        reading.skip = layout->skip;
        auto reader = std::make_unique<KRDelimitedParallelReader>(reading.path, reading.separator, reading.skip, nullptr);
        reader->keepRefusalsUnsaid();
        if (reader->read() != KRDelimitedParallelReader::Outcome::Read) return;
        reading.reader = std::move(reader);
        reading.read = true;
    } catch (...) {
        // The import reads the file itself and says what is wrong.
        reading.reader.reset();
        reading.read = false;
    }
}

// A file changed since its reading began (the import looked at its first
// lines again since) is read again by the import.
bool changedSince(const std::string& path, const struct stat& before) {
    struct stat now {};
    return ::stat(path.c_str(), &now) != 0 || now.st_dev != before.st_dev || now.st_ino != before.st_ino ||
           now.st_size != before.st_size || now.st_mtim.tv_sec != before.st_mtim.tv_sec ||
           now.st_mtim.tv_nsec != before.st_mtim.tv_nsec;
}

std::unique_ptr<Reading> ended() {
    std::unique_ptr<Reading> reading;
    {
        std::lock_guard<std::mutex> hold(lock);
        reading = std::move(current);
    }
    if (reading && reading->thread.joinable()) reading->thread.join();
    return reading;
}

}  // namespace

void KRDelimitedEarlyRead::start(const std::string& path) {
    drop();
    auto reading = std::make_unique<Reading>();
    reading->path = path;
    try {
        Reading* at = reading.get();
        reading->thread = std::thread([at] { readAhead(*at); });
    } catch (const std::system_error&) {
        return;  // no thread to be had: the import reads the file as always
    }
    std::lock_guard<std::mutex> hold(lock);
    current = std::move(reading);
}

std::unique_ptr<KRDelimitedParallelReader> KRDelimitedEarlyRead::take(const std::string& path,
                                                                      KRImportSeparator separator,
                                                                      int64_t skipRecords) {
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!current || current->path != path) return nullptr;
    }
    std::unique_ptr<Reading> reading = ended();
    if (!reading || !reading->read || reading->separator != separator || reading->skip != skipRecords ||
        changedSince(reading->path, reading->before)) {
        platform::PhaseLog::mark("ahead-missed");
        return nullptr;
    }
    platform::PhaseLog::mark("ahead-taken");
    return std::move(reading->reader);
}

void KRDelimitedEarlyRead::drop() { ended(); }

void KRDelimitedEarlyRead::waitForTesting() {
    std::lock_guard<std::mutex> hold(lock);
    if (current && current->thread.joinable()) current->thread.join();
}

bool KRDelimitedEarlyRead::pending() {
    std::lock_guard<std::mutex> hold(lock);
    return current != nullptr;
}
