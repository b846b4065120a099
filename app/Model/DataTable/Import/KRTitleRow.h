#pragma once
// Whether a text's first record is a row of titles, and whether a record is
// a comment or blank line, by the rules every line import decides them by.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class AmbrelColumn;

// A value without the blanks (spaces, tabs, line ends) at its ends.
std::string KRTrimmedValue(const std::string& text);

// The room a record read ahead takes: its values with their strings'.
size_t KRRecordAheadBytes(const std::vector<std::string>& values);
// Whether the first `records` records (of `bytes`, KRRecordAheadBytes
// summed) are enough to decide the kinds of new columns and the title row by.
bool KRRecordsAheadAreEnough(size_t records, size_t bytes);

// A record of blank values, or one whose first value that is not blank starts with "#".
bool KRIsCommentOrBlankRecord(const std::vector<std::string>& values);

// Whether the first of `count` records (record(r) gives record r) is a title
// row: it is, unless the whole row reads as data: a value that does not read
// as its column's kind (as the records after it decide that kind, or as its
// target reads it) is a title, and so is a row of words with no value that
// reads as a number or a date. Missing markers decide nothing; a text target
// takes any value, so its value is judged by the records after it, as a new
// column's is (a line alone is its data). `target(i)` is the column value i
// goes to, null for a new one.
bool KRFirstRecordIsTitles(size_t count, const std::function<const std::vector<std::string>&(size_t)>& record,
                           const std::function<AmbrelColumn*(size_t)>& target);
