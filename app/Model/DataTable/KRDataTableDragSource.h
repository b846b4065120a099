#pragma once
// A view of the spreadsheet that drags the table's selection out: what a
// place outside the table that takes dropped columns asks the view the drag
// came from.
class AmbrelColumn;

class KRDataTableDragSource {
public:
    virtual ~KRDataTableDragSource() = default;
    // The column of the first selected column of the grid; none without a selected column.
    virtual AmbrelColumn* firstSelectedColumnOfDrag() const = 0;
};
