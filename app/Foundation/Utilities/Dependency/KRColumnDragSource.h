#pragma once
// A view whose drags carry one of the table's columns without naming it on
// the pasteboard (the spreadsheet's titles, cells and corner): a place that
// takes dropped columns asks the drag's source which column it is.
class KRColumnLink;

class KRColumnDragSource {
public:
    virtual ~KRColumnDragSource() = default;
    // The table's column at the first position of the grid's column
    // selection (the row-number column when that alone is selected); none
    // without a selection.
    virtual KRColumnLink* columnOfDrag() const = 0;
};
