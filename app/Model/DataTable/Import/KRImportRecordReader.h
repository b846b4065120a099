#pragma once
// The records of a source of text lines, read forward once: the first lines
// are read ahead to choose the separator, a UTF-8 byte-order mark and the
// carriage returns at line ends are dropped, and each record is split into
// values, joined over several lines where a quote is open
// (KRImportRecordJoiner). What could not be read as it was (bytes that are
// not UTF-8, quotes never closed) is noted in the import's report.
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "app/Model/DataTable/Import/KRImportLines.h"
#include "app/Model/DataTable/Import/KRImportRecordJoiner.h"

class KRImportRecordReader {
public:
    KRImportRecordReader(KRImportLineSource& source, KRImportReport& report);
    KRImportRecordReader(const KRImportRecordReader&) = delete;
    KRImportRecordReader& operator=(const KRImportRecordReader&) = delete;

    // Chooses the separator from the first lines (about 1,000 bytes): a tab
    // anywhere wins, else a bar, a semicolon or a comma; without any, blanks
    // (or commas and tabs when the text goes into text columns given as targets).
    void findSeparator(bool knownToBeTab, bool textTarget, bool targetsGiven);
    KRImportSeparator separator() const { return separator_; }
    // The whole text is one line of more than 200 bytes and 100 values.
    bool oneLineTooWide();
    // Whether a non-empty line is still to come (reads ahead to find it).
    bool moreContent();
    // The next record's values and the index of its first line; false at the end.
    bool readRecord(std::vector<std::string>& values, int64_t& lineIndex);
    // Whether the record read last ended with a separator (its last value written empty).
    bool recordEndedWithSeparator() const { return endedWithSeparator_; }

private:
    bool readFromSource(std::string& line, int64_t& index);
    bool fetch(std::string& line, int64_t& index);
    bool readOneAhead();
    // The line after the record's first that the joiner asks for next.
    bool lineAhead(std::string_view& line);

    KRImportLineSource& source_;
    KRImportReport& report_;
    std::deque<std::pair<int64_t, std::string>> pending_;  // lines read ahead, with their index
    int64_t nextIndex_ = 0;
    bool sourceDone_ = false;
    KRImportSeparator separator_ = KRImportSeparator::Blanks;
    size_t ahead_ = 0;  // the pending lines the joiner has looked at
    KRImportRecordJoiner::NextLine nextLine_;
    std::string line_;  // the record's first line (its room reused from record to record)
    std::string joined_;
    bool endedWithSeparator_ = false;
};
