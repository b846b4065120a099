#pragma once
// A headless model of the table that shows a large text file, one row per
// line, and of the scroll view around it: what it asks of its data source,
// its selection, its reloads and where it is scrolled to. The text-file
// viewer is its data source; a real view would draw what this model holds.
#include <cstdint>
#include <string>
#include <vector>

class VQBigTextFileTableView;

// What the table asks of its data source.
class VQBigTextFileDataSource {
public:
    virtual ~VQBigTextFileDataSource() = default;
    virtual int64_t numberOfRowsInTableView(const VQBigTextFileTableView& table) = 0;
    virtual std::string tableViewObjectValueForTableColumnRow(const VQBigTextFileTableView& table,
                                                              const std::string& column, int64_t row) = 0;
};

class VQBigTextFileTableView {
public:
    explicit VQBigTextFileTableView(std::vector<std::string> columns = {"Number", "Line"})
        : columns_(std::move(columns)) {}

    const std::vector<std::string>& columnIdentifiers() const { return columns_; }
    // The data source is not owned; it unlinks itself before it goes.
    void setDataSource(VQBigTextFileDataSource* source) { dataSource_ = source; }
    VQBigTextFileDataSource* dataSource() const { return dataSource_; }

    // Asks the data source for the row count again.
    void reloadData();
    int64_t numberOfRows() const { return rows_; }
    int reloadCount() const { return reloads_; }
    // The text of a cell, asked of the data source.
    std::string textAt(const std::string& column, int64_t row);

    void selectRows(std::vector<int64_t> rows) { selected_ = std::move(rows); }
    const std::vector<int64_t>& selectedRows() const { return selected_; }

    // Geometry in points: rows of a fixed height; the scroll view's visible
    // part given by its vertical origin and height.
    static constexpr double kRowHeight = 17;
    double frameHeight() const { return double(rows_) * kRowHeight; }
    void setVisibleRect(double originY, double height) {
        visibleOrigin_ = originY;
        visibleHeight_ = height;
    }
    double visibleOrigin() const { return visibleOrigin_; }
    double visibleHeight() const { return visibleHeight_; }
    void scrollRowToVisible(int64_t row);
    int64_t lastScrolledRow() const { return lastScrolledRow_; }

private:
    std::vector<std::string> columns_;
    VQBigTextFileDataSource* dataSource_ = nullptr;
    int64_t rows_ = 0;
    int reloads_ = 0;
    std::vector<int64_t> selected_;
    double visibleOrigin_ = 0, visibleHeight_ = 0;
    int64_t lastScrolledRow_ = -1;
};
