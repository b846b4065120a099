#pragma once
// What a data table's table view asks of its delegate, the data table model
// that also supplies its rows and cells. Each operation that the delegate
// may lack answers whether it has it: the default answers no, and the view
// then does its own thing (often nothing).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/UI/TableView.h"

class KRTableViewBase;
class DataDocumentTable_Cell;
class KRDataTableViewNew;
namespace platform {
struct Event;
class TableRowView;
}

class KRDataTableViewDelegate : public platform::TableViewDataSource {
public:
    // Keys the table hands over. Every key goes to keyDownInTable first;
    // what it takes the table does not handle.
    virtual bool keyDownInTable(KRTableViewBase& table, const platform::Event& key) { return false; }
    virtual bool deleteTableSelection(KRTableViewBase& table) { return false; }
    virtual bool hitLeftArrow(KRTableViewBase& table) { return false; }
    virtual bool hitRightArrow(KRTableViewBase& table) { return false; }
    virtual bool hitSpaceBar(KRTableViewBase& table) { return false; }
    // None: the delegate has no opinion, the table takes the focus.
    virtual std::optional<bool> shouldAllowTableToBecomeFirstResponder(KRTableViewBase& table) {
        return std::nullopt;
    }

    // Edit commands.
    virtual bool copyFromTable(KRTableViewBase& table) { return false; }
    virtual bool cutFromTable(KRTableViewBase& table) { return false; }
    virtual bool pasteFromTable(KRTableViewBase& table) { return false; }
    virtual bool paste() { return false; }
    virtual bool pasteSpecial() { return false; }

    // A cell-based table is about to edit the cell it holds in editColumn()/editRow().
    virtual void startingToEditCell(KRTableViewBase& table) {}
    // A click the table has handled (the rows chosen), on a cell or beside
    // the rows (-1).
    virtual void clickedInTable(KRTableViewBase& table, int column, int64_t row) {}
    // Answers whether it took the double click.
    virtual bool doubleClickInTableForRowColumn(KRTableViewBase& table, int64_t row, int column) { return false; }
    // Whether the delegate answers cell values at all (a table without them
    // gets no floating row window).
    virtual bool answersObjectValues() const { return true; }

    // The view-based table: the model places a cell view it is about to
    // show (its data row and column), and stores what the user typed into
    // its field when editing ends.
    virtual void prepareCellView(KRDataTableViewNew& table, DataDocumentTable_Cell& cell, int column, int64_t row) {}
    virtual void changeInField(KRDataTableViewNew& table, DataDocumentTable_Cell& cell, const std::string& text) {}
    // The view of a row the table is about to show; none: the table makes
    // its standard one.
    virtual std::shared_ptr<platform::TableRowView> tableViewRowViewForRow(KRDataTableViewNew& table, int64_t row) {
        return nullptr;
    }
};
