#pragma once
// One of a data-object editor's lists (its versions, tables, structure or
// cells) as the source of a table view: its rows and values as the editor
// answers them.
#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "platform/UI/TableView.h"

class KRDataObjectListSource : public platform::TableViewDataSource {
public:
    // The document is not owned; it outlives the source.
    KRDataObjectListSource(KRDataObjectDocument& document, KRDataObjectDocument::List list)
        : document_(document), list_(list) {}
    int64_t numberOfRowsInTableView(platform::TableView&) override { return document_.numberOfRows(list_); }
    std::string tableViewObjectValue(platform::TableView&, const std::string& column, int64_t row) override {
        return document_.objectValue(list_, column, row).value_or(std::string());
    }

private:
    KRDataObjectDocument& document_;
    KRDataObjectDocument::List list_;
};
