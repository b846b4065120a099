#pragma once
// A netCDF file as number columns: a one-dimensional variable becomes a
// column; a variable of two to four dimensions becomes a table in long form,
// one row per grid point (the first dimension varying fastest), a column per
// dimension holding the point's coordinate (its position from 0 when the
// dimension has no coordinate variable) and a last column with the value.
// A character variable becomes a text column (one cell for a single text).
// Variables come in the file's order, read at their first time value.
#include <optional>
#include <string>

#include "app/Model/DataTable/OtherDocuments/KRImportedColumns.h"

// none when the file does not open as netCDF.
std::optional<KRImportedColumns> KRConvertNetCDFDocument(const std::string& path);

// The most rows the long form of one variable may have; larger variables
// are left out with a message.
constexpr int64_t kNetCDFMostRows = 50'000'000;
