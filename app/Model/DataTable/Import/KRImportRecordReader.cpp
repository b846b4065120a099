/*
 * Turns a forward-only line source into records through a queue of lines read ahead. Choosing the
 * separator, looking for content and joining open quotes may each fill that queue, and readRecord
 * takes from its front before it asks the source, so lines keep their order and their indexes.
 * Invalid bytes and unclosed quotes are counted in the caller's report as lines and records pass.
 */
#include "app/Model/DataTable/Import/KRImportRecordReader.h"

#include <optional>

// The callback holds `this`, so a copied reader would read through the one it was copied from;
// copying is deleted for that reason.
KRImportRecordReader::KRImportRecordReader(KRImportLineSource& source, KRImportReport& report)
    : source_(source), report_(report), nextLine_([this](std::string_view& line) { return lineAhead(line); }) {}

// ---- lines ---------------------------------------------------------------------------------

bool KRImportRecordReader::readFromSource(std::string& line, int64_t& index) {
    // Once the source has ended it is not asked again.
    if (sourceDone_ || !source_.nextLine(line)) {
        sourceDone_ = true;
        return false;
    }
    index = nextIndex_++;
    // Only the very first line can carry the mark; the same three bytes on a later line stay as
    // text.
    if (index == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        line.erase(0, 3);
        report_.byteOrderMarkDropped = true;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (source_.repairedBytes() > 0) {
        // The old count is tested, so the first line index is stored once, counted from 0.
        if (report_.linesWithInvalidUTF8++ == 0) report_.firstInvalidUTF8Line = index;
    }
    return true;
}

bool KRImportRecordReader::fetch(std::string& line, int64_t& index) {
    if (!pending_.empty()) {
        index = pending_.front().first;
        line.swap(pending_.front().second);
        pending_.pop_front();
        return true;
    }
    return readFromSource(line, index);
}

bool KRImportRecordReader::readOneAhead() {
    std::pair<int64_t, std::string> entry;
    if (!readFromSource(entry.second, entry.first)) return false;
    pending_.push_back(std::move(entry));
    return true;
}

bool KRImportRecordReader::lineAhead(std::string_view& line) {
    if (ahead_ >= pending_.size() && !readOneAhead()) return false;
    // The view points into the queue. Adding at a deque's end leaves its elements in place, so
    // earlier views stay valid while more lines are read.
    line = pending_[ahead_++].second;
    return true;
}

bool KRImportRecordReader::moreContent() {
    for (const auto& p : pending_)
        if (!p.second.empty()) return true;
    while (readOneAhead())
        if (!pending_.back().second.empty()) return true;
    return false;
}

// ---- records -------------------------------------------------------------------------------

bool KRImportRecordReader::readRecord(std::vector<std::string>& values, int64_t& lineIndex) {
    if (!fetch(line_, lineIndex)) return false;
    // The lines joined stay read ahead until the record is known to close.
    ahead_ = 0;
    const auto record = KRImportRecordJoiner::split(line_, separator_, nextLine_, values, joined_);
    const bool joined = !record.unclosed && record.linesJoined > 0;
    // With two lines joined the record ends in pending_[1]; empty lines passed over are included
    // in that count.
    const std::string& last = joined ? pending_[record.linesJoined - 1].second : line_;
    endedWithSeparator_ = KRImportLineSplitter::endsWithSeparator(last, separator_);
    // The lines tried for an unclosed quote stay in the queue and are read later as records of
    // their own.
    if (record.unclosed) {
        if (report_.unclosedQuotes++ == 0) report_.firstUnclosedQuoteLine = lineIndex;
    } else if (joined) {
        pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(record.linesJoined));
    }
    return true;
}

// ---- the separator -------------------------------------------------------------------------

void KRImportRecordReader::findSeparator(bool knownToBeTab, bool textTarget, bool targetsGiven) {
    size_t read = 0;
    for (const auto& p : pending_) read += p.second.size();
    while (!(pending_.size() >= 2 && read >= 1000) && readOneAhead()) read += pending_.back().second.size();
    if (pending_.empty()) return;
    const std::string& first = pending_.front().second;
    if (knownToBeTab || first.find('\t') != std::string::npos) {
        separator_ = KRImportSeparator::Tab;
        return;
    }
    std::optional<KRImportSeparator> found;
    size_t total = 0;
    // After a separator is found the scan goes on only for a tab, which overrides it, until the
    // lines seen total 1000 bytes.
    for (const auto& [index, line] : pending_) {
        if (line.find('\t') != std::string::npos) {
            separator_ = KRImportSeparator::Tab;
            return;
        }
        if (!found) {
            const size_t comma = line.find(',');
            if (line.find('|') != std::string::npos) found = KRImportSeparator::Bar;
            else if (line.find(';') != std::string::npos) found = KRImportSeparator::Semicolon;
            else if (comma != std::string::npos && first.size() >= 1 && comma + 1 < first.size())
                found = KRImportSeparator::CommaOrTab;
        }
        total += line.size();
        if (total >= 1000) break;
    }
    if (found) separator_ = *found;
    else separator_ = targetsGiven && textTarget ? KRImportSeparator::CommaOrTab : KRImportSeparator::Blanks;
}

// Relies on findSeparator having read ahead: one queued line proves nothing until the source is
// known to be done. Quotes are taken literally, so an open one cannot make the split fail.
bool KRImportRecordReader::oneLineTooWide() {
    if (pending_.size() != 1 || !sourceDone_) return false;
    const std::string& line = pending_.front().second;
    if (line.size() < 201) return false;
    std::vector<std::string> values;
    KRImportLineSplitter::split(line, separator_, true, values);
    return values.size() >= 101;
}
