#pragma once
// The contents table of a linked group's settings view: a table view with
// the columns "Name", "Info" and "Image" whose rows and cells are read
// through the group that owns the view (rebound when another group takes
// the view over).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Model/Columns/GroupFromFile/KRDrawnTableView.h"
#include "platform/UI/TableView.h"

class KRContentsTable : public platform::TableViewDataSource {
public:
    using Rows = std::function<int64_t()>;
    using Cell = std::function<std::optional<std::string>(const std::string& identifier, int64_t row)>;

    KRContentsTable(Rows rows, Cell cell)
        : table_(std::make_shared<KRDrawnTableView>(std::vector<std::string>{"Name", "Info", "Image"})) {
        bind(std::move(rows), std::move(cell));
    }
    ~KRContentsTable() override { table_->setDataSource(nullptr); }
    KRContentsTable(const KRContentsTable&) = delete;
    KRContentsTable& operator=(const KRContentsTable&) = delete;

    void bind(Rows rows, Cell cell) {
        rows_ = std::move(rows);
        cell_ = std::move(cell);
        table_->setDataSource(this);
        table_->reloadData();
    }
    const std::shared_ptr<platform::TableView>& table() const { return table_; }
    void reload() { table_->reloadData(); }
    int reloadCount() const { return table_->reloadCount(); }

    int64_t numberOfRowsInTableView(platform::TableView&) override { return rows_ ? rows_() : 0; }
    std::string tableViewObjectValue(platform::TableView&, const std::string& column, int64_t row) override {
        return cell_ ? cell_(column, row).value_or(std::string()) : std::string();
    }

private:
    std::shared_ptr<platform::TableView> table_;
    Rows rows_;
    Cell cell_;
};
