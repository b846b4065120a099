#pragma once
// The documents of the plotting program Plot: keyed object archives holding
// one or more views, each a list of data sets ("DataBuffer": x and y values,
// optional x and y errors, a comment). Every array of a data set becomes a
// number column named after the data set ("abc X", "2 Y", and with several
// views "(2)1 X Error"). Only the archive's "PlotDocument" and "DataBuffer"
// objects are read.
#include <optional>
#include <string>
#include <string_view>

#include "app/Model/DataTable/OtherDocuments/KRImportedColumns.h"

// none (with the reason in `why`) when the file is no keyed archive.
std::optional<KRImportedColumns> KRConvertPlotDocument(const std::string& path, std::string* why = nullptr);
std::optional<KRImportedColumns> KRConvertPlotBytes(std::string_view bytes, std::string* why = nullptr);
