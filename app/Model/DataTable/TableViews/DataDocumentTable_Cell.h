#pragma once
// The views of the view-based data table: one cell (the data row and column
// it shows and where it is shown), and one row, which redisplays once while
// a column is dragged.
#include <cstdint>

#include "platform/UI/TableRowView.h"
#include "platform/UI/View.h"

class DataDocumentTable_Cell : public platform::View {
public:
    void setRowColumn(int64_t row, int64_t column) { rowNumber_ = row, colNumber_ = column; }
    int64_t rowNumber() const { return rowNumber_; }
    int64_t colNumber() const { return colNumber_; }
    void setDisplayRowColumn(int64_t row, int64_t column) { displayRowNumber_ = row, displayColumnNumber_ = column; }
    int64_t displayRowNumber() const { return displayRowNumber_; }
    int64_t displayColumnNumber() const { return displayColumnNumber_; }

private:
    int64_t colNumber_ = -1;
    int64_t rowNumber_ = -1;
    int64_t displayRowNumber_ = -1;
    int64_t displayColumnNumber_ = -1;
};

class DataDocumentTable_Row : public platform::TableRowView {
public:
    // The standard row background: the table's stripes stay the table's.
    void drawBackgroundInRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override {
        TableRowView::drawBackgroundInRect(context, dirty);
    }
    void setRowNumber(int64_t row) { rowNumber_ = row; }
    int64_t rowNumber() const { return rowNumber_; }
    // The first call during a column drag asks for a redisplay, later ones do nothing.
    void needToDisplayDuringResize() {
        if (needToCallParentAfterRedraw_) return;
        needToCallParentAfterRedraw_ = true;
        setNeedsDisplay();
    }
    bool needToCallParentAfterRedraw() const { return needToCallParentAfterRedraw_; }

private:
    int64_t rowNumber_ = -1;
    bool needToCallParentAfterRedraw_ = false;
};
