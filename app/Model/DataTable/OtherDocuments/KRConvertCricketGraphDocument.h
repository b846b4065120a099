#pragma once
// The data files of the graphing program Cricket Graph: column names,
// values, missing entries and the column order (graph definitions, styles
// and formats are skipped). Four forms are told apart by their first bytes:
// the version III data file, the text form (lines of tab-separated text),
// the column form (blocks of values per field) and the name-list form.
//
// Numbers are 80-bit extended values, converted with their sign, zero,
// infinities and NaNs kept. Every read is bounded by the file: a record or
// value that would reach past its end ends the reading there, and what was
// read so far is kept.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/Model/DataTable/OtherDocuments/KRImportedColumns.h"

// The file's first bytes look like a Cricket Graph document (type and
// creator codes are not kept by this file system).
bool KRIsCricketGraphDocument(const std::string& path);
bool KRIsCricketGraphBytes(std::string_view firstBytes, uint64_t fileSize);

// none when the file cannot be read or is of no known form (a graph file, not a data file).
std::optional<KRImportedColumns> KRConvertCricketGraphDocument(const std::string& path);
std::optional<KRImportedColumns> KRConvertCricketGraphBytes(std::string_view bytes);
// The version III data file reader.
std::optional<KRImportedColumns> KRConvertCricketGraphIII(std::string_view bytes);
// The version III graph file (told by its type code, which this file
// system does not keep): its records are walked up to the font record that
// ends them, and nothing is taken from it; a walk that ends otherwise is
// reported as a serious error. Always none.
std::optional<KRImportedColumns> KRConvertCricketGraphIII_151(std::string_view bytes);
// A diagnostic for reading such files: the offset, then up to 50 bytes
// from it in hexadecimal (fewer at the end of the bytes).
void DisplayTheNext20Bytes(std::string_view bytes, size_t offset, std::ostream& out);
void DisplayTheNext20Bytes(std::string_view bytes, size_t offset);

// An 80-bit extended value (16-bit sign and exponent, 64-bit significand
// with an explicit integer bit, both big-endian) as the nearest double.
double KRExtendedToDouble(const unsigned char* tenBytes);
