#pragma once
// The JSON viewer's tree as the rows of a table, every node shown and
// indented by its depth: the column "Key" the node's key, "Value" what it
// holds. The rows chosen in the table are the viewer's selected nodes, in
// the tree's order, so that the path editor's add button takes them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/JSONViewer/KRJSONViewer.h"
#include "platform/UI/TableView.h"

class KRJSONTreeRows : public platform::TableViewDataSource {
public:
    // At most this many rows are listed (a large document shows its start).
    static constexpr int64_t kMostRows = 5000;

    KRJSONTreeRows();
    ~KRJSONTreeRows() override;
    KRJSONTreeRows(const KRJSONTreeRows&) = delete;
    KRJSONTreeRows& operator=(const KRJSONTreeRows&) = delete;

    const std::shared_ptr<platform::TableView>& table() const { return table_; }
    // The viewer whose tree is listed (none: no rows); the rows are read again.
    void bind(KRJSONViewer* viewer);
    void reload();
    const std::vector<std::shared_ptr<KRJSONDebugEntry>>& rows() const { return rows_; }

    int64_t numberOfRowsInTableView(platform::TableView& table) override;
    std::string tableViewObjectValue(platform::TableView& table, const std::string& column, int64_t row) override;
    void tableViewSelectionDidChange(platform::TableView& table) override;

private:
    void addChildren(const KRJSONDebugEntry* item, int depth);

    std::shared_ptr<platform::TableView> table_;
    KRJSONViewer* viewer_ = nullptr;
    std::vector<std::shared_ptr<KRJSONDebugEntry>> rows_;
    std::vector<int> depths_;
};
