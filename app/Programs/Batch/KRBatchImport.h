#pragma once
// The batch mode's reading side: a template opened as a document for the
// command line, and a data file imported into its table.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AmbrelDocument;

// The template read as a document of the command line; none, with *error
// saying why, when it cannot be read.
std::unique_ptr<AmbrelDocument> KRBatchOpenTemplate(const std::string& templatePath, std::string* error);

// The table's columns that imported data may overwrite (shown columns other
// than the row number).
std::vector<int> KRBatchImportableColumns(AmbrelDocument& document);

// The name of a table column (an index of the list above) and the rows it
// holds; empty and 0 for an index that names no column.
std::string KRBatchColumnName(AmbrelDocument& document, int index);
int64_t KRBatchRowsInColumn(AmbrelDocument& document, int index);

// Imports one file into the given columns within one change event; answers
// the columns it filled, or none with *error when nothing could be read.
// When the columns were filled from only a part of the file (a file cut
// short or damaged part way), *error says why (it is left alone otherwise).
std::optional<std::vector<int>> KRBatchImportFile(AmbrelDocument& document, const std::string& path,
                                                  const std::vector<int>& columns,
                                                  const std::optional<std::string>& sheet, std::string* error);
