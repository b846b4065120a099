#pragma once
// A table whose cells are text fields: one row of fields per row of the
// data source, each row with a remove button at its left end, the fields
// laid out from the top down. The data source is asked as for any table;
// a field the user commits is the cell edit (tableViewSetObjectValue), a
// remove button selects its row and sends the table's action to its target.
// On reload the fields show the rows again (their texts and colours) and
// the table's height follows the number of rows; whoever holds the table
// is told. Fields of rows that went are hidden, not dropped,
// so the field whose commit removed its row outlives its own action.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/UI/Button.h"
#include "platform/UI/TableView.h"
#include "platform/UI/TextField.h"

namespace platform {

class FieldTableView : public TableView, public ControlTarget {
public:
    static constexpr double kRowHeight = 22, kButtonWidth = 18;

    explicit FieldTableView(std::vector<std::string> columnIdentifiers);
    ~FieldTableView() override;

    // Told after every reload, the table's height set for the rows by then.
    void setReloaded(std::function<void()> told) { reloaded_ = std::move(told); }
    double heightForRows(int64_t rows) const { return double(rows) * kRowHeight; }

    // The controls of a row (for the user's input, and for tests playing it).
    TextField* fieldAt(int column, int64_t row) const;
    Button* removeButtonAt(int64_t row) const;
    // How many rows of fields show now.
    int64_t shownRows() const { return shown_; }

    void performAction(const std::string& action, ActionSender& sender) override;

protected:
    void didReload() override;

private:
    struct Row {
        std::vector<std::shared_ptr<TextField>> fields;
        std::shared_ptr<Button> remove;
    };
    void makeRow();
    void placeRows();

    std::vector<Row> rows_;
    int64_t shown_ = 0;
    std::function<void()> reloaded_;
};

}  // namespace platform
