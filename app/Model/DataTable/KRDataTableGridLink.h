#pragma once
// What the data table asks of the spreadsheet that shows it (the grid's
// controller, a module above the table): rebuild the layout when the column
// list changed, redraw, count rows again, and the grid's one zoom. Requests
// name data columns and data rows; the grid translates them.
#include <cstdint>
#include <vector>

class AmbrelColumn;

class KRDataTableGridLink {
public:
    virtual ~KRDataTableGridLink() = default;
    // The whole column list, row-number column first.
    virtual void updateTableContent(const std::vector<AmbrelColumn*>& columns) = 0;
    virtual void tableNeedsToBeUpdated() = 0;
    virtual void numberOfRowsMightHaveChanged() = 0;
    virtual void redrawColumn(int64_t dataColumn) = 0;
    virtual void redrawAllColumns() = 0;
    virtual void resetBecauseOfSearchChange() = 0;
    // The table's own code changed the selection; the grid shows it.
    virtual void selectionChangedInModel() = 0;
    // A new document's window opens while the help notes are on.
    virtual void addHelp() {}
    // The row-number column's title may have changed.
    virtual void redrawRowNameInTable() {}
    // Scrolls so that the underlying row shows (nothing when it is filtered out).
    virtual void scrollDataRowToVisible(int64_t dataRow) {}
    // The scale the grid draws at, and its zoom steps.
    virtual double fontScale() const = 0;
    virtual void zoomTableIn() = 0;
    virtual void zoomTableOut() = 0;
    virtual void zoomTableActual() = 0;
};
