#pragma once
// The transactions of a QIF file (the line-oriented interchange format of
// personal finance programs) as three text columns: date, description and
// amount. After the type line, records end with a line "^"; of each record
// the first D (date), P (payee) and T (amount, commas removed) line is read.
#include <optional>
#include <string>
#include <string_view>

#include "app/Model/DataTable/OtherDocuments/KRImportedColumns.h"

// none when the file cannot be read as text.
std::optional<KRImportedColumns> KRConvertQIFDocument(const std::string& path);
// The same over the file's bytes.
std::optional<KRImportedColumns> KRConvertQIFBytes(std::string_view bytes);
