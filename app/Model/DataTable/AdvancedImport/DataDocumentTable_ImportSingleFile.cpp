/*
 * Runs one parse task over one file and leaves a text list for each output column in the task.
 * openStream() turns the path into a line stream; main() lets the header actions move ahead and
 * then goes record by record: pass over empty and sub header lines, cut or parse the fields, ask
 * the mask, append to the lists. Header actions, parsers and loop share one line and position, so
 * each step begins where the one before stopped. A file that cannot be opened still gets a final
 * progress report and a result, with empty lists.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSingleFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Header.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportFieldCutter.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportMask.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSections.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Parser.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_SubHeaderCheck.h"
#include "app/Foundation/XLS/KRXLSDocument.h"
#include "app/Model/DataTable/ImportFormats/KRImportFormats.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQBigTextFileStream.h"

namespace {

using ParserPtr = std::shared_ptr<DataDocumentTable_Parser>;
constexpr int64_t kCheckEvery = 1000;
// The most room kept ahead for one list (it grows past it as needed).
constexpr uintmax_t kMostRoomPerList = uintmax_t(512) << 20;

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

void emptyFrom(const std::vector<ParserPtr>& parsers, size_t from) {
    for (size_t j = from; j < parsers.size(); ++j) parsers[j]->emptyParsedString();
}

}  // namespace

// The delegate may be null: there is then no shared read lock and no progress report.
DataDocumentTable_ImportSingleFile::DataDocumentTable_ImportSingleFile(std::shared_ptr<DataDocumentTable_ImportTask> task,
                                                                       DataDocumentTable_ImportJobDelegate* delegate)
    : myTask_(std::move(task)), delegate_(delegate) {}

bool DataDocumentTable_ImportSingleFile::isWorkbookPath(const std::string& path) {
    return KRImportFormats::byName(path).reader == KRImportReader::Workbook;
}

std::shared_ptr<VQBigTextFileStream> DataDocumentTable_ImportSingleFile::openStream() {
    auto& task = *myTask_;
    std::shared_ptr<std::mutex> lock = delegate_ ? delegate_->readLock() : nullptr;
    if (isWorkbookPath(task.url)) {
        std::unique_ptr<KRXLSDocument> book;
        {
            // The guard covers only the opening of the workbook and ends with this block, so the
            // conversion to text does not hold up other jobs that wait for the lock.
            std::unique_lock<std::mutex> guard;
            if (lock) guard = std::unique_lock<std::mutex>(*lock);
            book = KRXLSDocument::createWithPath(task.url);
        }
        if (book)
            if (auto text = book->convertToTabDelimited()) return VQBigTextFileStream::createWithUTF8(*text);
        // A workbook that does not open is read as text.
    }
    std::error_code ec;
    if (std::filesystem::is_directory(task.url, ec)) {
        task.failure = "The file \"" + fileNameOf(task.url) + "\" could not be read: it is a folder.";
        return nullptr;
    }
    auto stream = VQBigTextFileStream::createWithURL(task.url);
    if (!stream) {
        // Copied before the message is built, because the calls and allocations in between may
        // change errno.
        const int reason = errno;
        task.failure = "The file \"" + fileNameOf(task.url) + "\" could not be read: " +
                       std::generic_category().message(reason) + ".";
        return nullptr;
    }
    stream->setReadLock(lock);
    // Binary data cut at its line breaks would give rows of garbage.
    if (!stream->beginsAsText()) {
        task.notText = true;
        task.failure = KRImportFormats::notTextMessage(task.url);
        return nullptr;
    }
    return stream;
}

// The delegate gets what was added since the previous call, not totals: going from 0.25 to 0.40 it
// receives 0.15. The last call sets the fraction to 1, so the parts of one job add up to 1, also
// when the file was empty or not opened.
void DataDocumentTable_ImportSingleFile::reportProgress(const VQBigTextFileStream* stream, int64_t lines, int64_t kept,
                                                        int64_t accepted, bool last) {
    DataDocumentTable_ImportProgress p;
    const int64_t length = stream ? stream->fileLength() : 0;
    const double fraction = last ? 1.0 : length > 0 ? std::min(1.0, double(stream->currentOffset()) / double(length)) : 0.0;
    const int64_t bytesRead = stream ? stream->currentOffsetInUncompressed() : 0;
    p.fraction = fraction - fractionReported_;
    p.linesRead = int32_t(std::clamp<int64_t>(lines - linesReported_, 0, INT32_MAX));
    p.recordsKept = int32_t(std::clamp<int64_t>(kept - keptReported_, 0, INT32_MAX));
    p.bytesRead = std::max<int64_t>(0, bytesRead - bytesReadReported_);
    p.bytesAccepted = accepted - acceptedReported_;
    p.filesRead = last ? 1 : 0;
    fractionReported_ = fraction;
    linesReported_ = lines;
    keptReported_ = kept;
    // Kept at its highest value: if the offset goes back and rises again, the bytes already
    // reported are not counted twice.
    bytesReadReported_ = std::max(bytesRead, bytesReadReported_);
    acceptedReported_ = accepted;
    if (delegate_)
        delegate_->addProgressFraction(p.fraction, p.linesRead, p.recordsKept, p.bytesRead, p.bytesAccepted,
                                       p.filesRead);
}

void DataDocumentTable_ImportSingleFile::main() {
    if (isCancelled() || !myTask_) return;
    auto& task = *myTask_;
    auto stream = openStream();
    task.opened = stream != nullptr;

    // The lists: row numbers first, then each column-making parser's texts.
    std::vector<ParserPtr> columnParsers;
    // Sub header columns come before record columns, and the result lists keep this order.
    for (const auto* group : {&task.subHeader, &task.content})
        for (const auto& p : *group)
            if (p && p->createsColumn()) columnParsers.push_back(p);
    // A column's texts are never more than the file: room for that (up to a
    // limit) spares copying the lists as they grow.
    std::error_code sizeError;
    const auto fileBytes = std::filesystem::file_size(task.url, sizeError);
    const size_t room = sizeError ? 0 : size_t(std::min<uintmax_t>(fileBytes, kMostRoomPerList));
    for (const auto& p : columnParsers) {
        const DataDocumentTable_ImportEntry* entry = p->fromEntry();
        p->shouldAccumulateContent(room, task.numbersForTheTable && entry &&
                                             entry->columnType() == std::optional<std::string>("Number"));
    }
    // These parsers are asked for their text even when a record is dropped. The mask's own columns
    // are added because a mask may test a column that makes no list; the search keeps a parser
    // from being entered twice.
    std::vector<ParserPtr> carriers;
    for (const auto& p : columnParsers)
        if (p->retainsLastResult()) carriers.push_back(p);
    if (task.mask)
        for (const auto& entry : task.mask->maskEntries())
            if (entry && entry->column() && entry->column()->retainsLastResult() &&
                std::find(carriers.begin(), carriers.end(), entry->column()) == carriers.end())
                carriers.push_back(entry->column());
    auto rows = task.rowName ? std::make_unique<DataDocumentTable_ImportList>() : nullptr;
    if (rows) rows->reserveBytes(room);

    // Lines count from 0. Header actions may leave the position inside a line, so the first record
    // can start there; later records start at position 0.
    int32_t line = 0, position = 0;
    int64_t kept = 0, accepted = 0;
    if (stream) {
        for (const auto& action : task.header)
            if (action) action->skipFileLineNumberPosition(*stream, line, position);
        const auto check = DataDocumentTable_ImportSections::subHeaderCheckFor(task.subHeaderInfo);
        const auto& content = task.content;
        DataDocumentTable_StreamLines lines(*stream);
        auto advance = [&]() {
            position = 0;
            return lines.nextLine(line);
        };
        bool reportedNotAtBeginning = false;
        // What the kinds answer does not change while the file is read.
        std::vector<char> dataColumn;
        for (const auto& p : content) dataColumn.push_back(p->isADataColumn() ? 1 : 0);
        const bool lastEndsAtALineStart = !content.empty() && content.back()->endsAtTheBeginningOfALine();
        const bool terminates = task.termination && !task.termination->string.empty();
        // Records of separated values are cut from their line at once (not
        // with a mask, which asks the parsers for what they read).
        auto cutter = task.mask ? std::nullopt : DataDocumentTable_ImportFieldCutter::forParsers(content);
        std::vector<DataDocumentTable_Parser*> subHeaderColumns;
        for (const auto& p : task.subHeader)
            if (p && p->createsColumn()) subHeaderColumns.push_back(p.get());
        // The index is the parser's place among all record parsers, since the cutter numbers its
        // fields that way. Parsers that make no list leave gaps in it.
        std::vector<std::pair<size_t, DataDocumentTable_Parser*>> contentColumns;
        for (size_t i = 0; i < content.size(); ++i)
            if (content[i]->createsColumn()) contentColumns.emplace_back(i, content[i].get());
        std::optional<std::string_view> current = content.empty() ? std::nullopt : lines.line(line);
        // The next line's text, set part by part: copying the whole optional
        // (a flag byte and the view) stalled the loop on every record.
        auto take = [&current](std::optional<std::string_view> next) {
            if (next) current.emplace(*next);
            else current.reset();
        };
        // r also counts dropped records, so row names can have gaps: with the second of three
        // records dropped they are 1 and 3. Empty and sub header lines take no number.
        for (int64_t r = 1; current; ++r) {
            // Up to the line that starts a record.
            while (current) {
                // The order of the tests matters for a line that fits more than one: a line with
                // the termination text ends the data even when it also looks like a sub header.
                if (task.skipEmptyLines && current->empty()) {
                    current = advance();
                } else if (terminates && DataDocumentTable_ImportSections::terminationIn(task.termination, *current)) {
                    current.reset();
                } else if (check && check->stopForHeader(*current)) {
                    const int32_t remembered = line;
                    for (size_t i = 0; i < task.subHeader.size(); ++i)
                        if (!task.subHeader[i]->parseFileLineNumberPosition(*stream, line, position, nullptr)) {
                            emptyFrom(task.subHeader, i + 1);
                            break;
                        }
                    current = !task.subHeader.empty() && line != remembered && position == 0 ? lines.line(line)
                                                                                              : advance();
                } else {
                    break;
                }
            }
            if (!current) break;

            const int32_t startLine = line, startPosition = position;
            // Every cut field is a data column; a cut field is empty when it was missing.
            const int cut = cutter ? cutter->cut(*current, position) : -1;
            int dataColumns = std::max(cut, 0);
            for (size_t i = 0; cut < 0 && i < content.size(); ++i) {
                // The loop's own line source: the record's line is not handed
                // out again for every field.
                if (!content[i]->read(lines, line, position, check.get(), nullptr)) {
                    // Clears the failed field and those after it, so that texts from the previous
                    // record do not end up in this one.
                    emptyFrom(content, i);
                    break;
                }
                dataColumns += dataColumn[i];
            }
            if (dataColumns >= 1 && (!task.mask || task.mask->shouldInclude())) {
                if (rows) rows->push_back(std::to_string(r));
                // Both branches append once for each column, sub header columns included, so one
                // index means the same record in all lists. With 3 fields cut for 5 parsers, the
                // parsers at index 3 and 4 get an empty text.
                if (cut < 0) {
                    for (const auto& p : columnParsers) accepted += p->appendLastParsedString();
                } else {
                    for (auto* p : subHeaderColumns) accepted += p->appendLastParsedString();
                    for (const auto& [i, p] : contentColumns)
                        accepted += p->appendCutField(int(i) < cut ? cutter->field(i) : std::string_view());
                }
                ++kept;
            } else {
                // A value carried forward is taken from dropped records too.
                for (const auto& p : carriers) p->lastParsedString();
            }

            take(lines.line(line));
            // A sub header line is not passed over here: it is left to the search at the top of
            // the loop, which reads it from position 0.
            const bool onSubHeader = current && check && check->stopForHeader(*current);
            if (!current || onSubHeader) {
                position = 0;
            } else if (lastEndsAtALineStart && position == 0 &&
                       !(line == startLine && startPosition == 0)) {
                // The record's last field ended where the next one begins.
            } else {
                if (lastEndsAtALineStart && position > 0 && !reportedNotAtBeginning) {
                    VQMessageCenter::addMessage("main: Isn't at the beginning");
                    reportedNotAtBeginning = true;
                }
                // Also where the parsers did not move at all: the line is passed, never read again.
                take(advance());
            }

            if (r % kCheckEvery == 0) {
                // Leaves only the record loop, so the last report and the lists read so far are
                // still delivered below.
                if (isCancelled()) break;
                reportProgress(stream.get(), line, kept, accepted, false);
            }
        }
        // The line count starts at 0 but the message at 1: with line at 41 it says 42. A failure
        // text that is already set is kept.
        if (stream->invalidFile() && task.failure.empty())
            task.failure = "The file \"" + fileNameOf(task.url) + "\" was read only up to line " +
                           std::to_string(int64_t(line) + 1) + ": " + stream->failureReason();
    }
    reportProgress(stream.get(), line, kept, accepted, true);
    // The result is set even when this is false, so a caller has to look here to learn whether the
    // reading came to its end.
    task.finished = stream && !isCancelled() && task.failure.empty();

    std::vector<std::unique_ptr<DataDocumentTable_ImportList>> result;
    // With row names, the column lists move up by one: the first column is then list 1, and
    // whoever pairs lists with columns by index must count the extra list.
    if (rows) result.push_back(std::move(rows));
    for (const auto& p : columnParsers) {
        auto list = std::make_unique<DataDocumentTable_ImportList>(p->takeAccumulatedStringList());
        // Gives back the room reserved at the start that the column's texts did not fill.
        if (compactMemoryAfterDone_) list->shrinkToFit();
        result.push_back(std::move(list));
    }
    task.result = std::move(result);
}
