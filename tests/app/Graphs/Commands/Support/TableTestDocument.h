#pragma once
// A document with a table of columns (row numbers first) and a list of
// Cartesian graphs: what a command of any family reads its data from in the
// tests, without the real data table.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/app/Graphs/Graph/GraphTestSupport.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

namespace command_test {

class TableTestDocument : public graph_test::GraphDocument {
public:
    TableTestDocument();
    ~TableTestDocument() override;
    KRDataTableLink* table() override { return &columns; }

    // A number column of the texts (an empty text is an empty cell); its position.
    int64_t addNumbers(const std::vector<std::string>& texts);
    // A number column of the values, each written with all its digits; its position.
    int64_t addNumbers(const std::vector<double>& values);
    int64_t addTexts(const std::vector<std::string>& texts);
    int64_t addDates(const std::vector<std::string>& texts);

    column_test::ColumnTable columns;
};

}  // namespace command_test
