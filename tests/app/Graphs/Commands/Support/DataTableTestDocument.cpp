/*
 * Backs a test document with a real data table: appends named columns, passes notices on to
 * listeners and takes the parts down in order.
 */
#include "tests/app/Graphs/Commands/Support/DataTableTestDocument.h"

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"

namespace command_test {

DataTableTestDocument::~DataTableTestDocument() {
    // The table is a member of this class and dies before the inherited graph list, so the graphs
    // are released while it still exists.
    graphs.clear();
    dataTable.setDocument(nullptr);
}

void DataTableTestDocument::sendNotice(KRDocumentNotice notice,
                                       const std::function<void(KRDocumentListener&)>& send) {
    // Iterates over a copy, so a listener that registers or unregisters during the call cannot
    // invalidate the loop.
    auto list = listeners[notice];
    for (auto* l : list) send(*l);
}

int64_t DataTableTestDocument::appendNumbers(const std::string& name, const std::vector<std::string>& cells) {
    auto c = KRDataColumnSpecified::createFromListForDocument(cells, this);
    c->setName(name);
    // Read before the insertion, so it is the new column's index: 2 in a table that held two.
    const int64_t position = dataTable.numberOfColumns();
    dataTable.addDataColumnAtLocation(c, position);
    return position;
}

int64_t DataTableTestDocument::appendTexts(const std::string& name, const std::vector<std::string>& cells) {
    auto c = KRDataColumnString::createFromListForDocument(cells, this);
    c->setName(name);
    const int64_t position = dataTable.numberOfColumns();
    dataTable.addDataColumnAtLocation(c, position);
    return position;
}

}  // namespace command_test
