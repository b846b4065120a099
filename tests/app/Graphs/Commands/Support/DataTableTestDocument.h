#pragma once
// A document with the real data table and a list of Cartesian graphs, for the
// tests whose commands add columns to the table or read its "From Command"
// columns.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace command_test {

class DataTableTestDocument : public graph_test::GraphDocument {
public:
    DataTableTestDocument() : dataTable(this) {}
    ~DataTableTestDocument() override;
    KRDataTableLink* table() override { return &dataTable; }
    bool commandLine() const override { return onCommandLine; }
    void sendNotice(KRDocumentNotice notice, const std::function<void(KRDocumentListener&)>& send) override;

    // A named number or text column at the end of the table; its position.
    int64_t appendNumbers(const std::string& name, const std::vector<std::string>& cells);
    int64_t appendTexts(const std::string& name, const std::vector<std::string>& cells);

    DataDocumentTable dataTable;
    bool onCommandLine = false;
};

}  // namespace command_test
