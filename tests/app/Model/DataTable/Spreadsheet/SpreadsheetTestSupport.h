#pragma once
// A data table shown in a spreadsheet: the controller connected to the
// table and to views made at a fixed size.
#include <gtest/gtest.h>

#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableViews.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/UI/EventQueue.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace sheet_test {

struct SheetFixture : table_test::Fixture {
    SheetFixture() {
        platform::Application::resetForTesting();
        platform::EventTracking::resetForTesting();
        platform::EventQueue::resetForTesting();
        controller.setDataTable(&table());
        views = KRDataTableViews::makeFor(controller, 600, 400);
    }
    ~SheetFixture() override { controller.setDataTable(nullptr); }

    // The layout of the table's current column list.
    void relayout() { controller.updateTableContent(table().allColumns()); }
    // Number columns a, b, c, ... of `rows` rows each.
    void columns(int count, int rows) {
        for (int i = 0; i < count; ++i) {
            std::vector<std::string> cells;
            for (int r = 0; r < rows; ++r) cells.push_back(std::to_string(r * 10 + i));
            numbers(std::string(1, char('a' + i)), cells);
        }
        platform::RunLoop::main().drain();
        relayout();
    }
    void clearDirt() {
        views.content->clearDirtyRects();
        views.rows->clearDirtyRects();
        views.header->clearDirtyRects();
    }
    std::vector<int64_t> rows() const { return {controller.selectedRows().begin(), controller.selectedRows().end()}; }
    std::vector<int64_t> cols() const {
        return {controller.selectedColumns().begin(), controller.selectedColumns().end()};
    }

    KRDataTable controller;
    KRDataTableViews views;
};

constexpr unsigned kShift = platform::ModifierFlags::kShift;
constexpr unsigned kCommand = platform::ModifierFlags::kCommand;

}  // namespace sheet_test
