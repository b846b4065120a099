#pragma once
// What a column's menus ask of the document beyond the table: the current
// graph's axes labelled by a column's texts, and parameters that take a
// number from a column. The document implements it; the column menus reach
// it through KRDocumentLink::columnShortcuts(), so the table never includes
// the graphs or the variable list.
#include <cstdint>
#include <string>

class KRColumnLink;

class KRColumnShortcutsLink {
public:
    enum class Axis { X, Y };
    virtual ~KRColumnShortcutsLink() = default;
    // The current graph's axis settings of that number (0 the main axes)
    // make the axis a category axis labelled by the column, with undo;
    // false when the graph has no such axis.
    virtual bool selectCategoryColumnForAxis(Axis axis, int64_t axisNumber, KRColumnLink& column) = 0;
    // The same axis back to automatic ticks.
    virtual bool selectAutomaticAxis(Axis axis, int64_t axisNumber) = 0;
    // A number-from-column parameter of that name at the end of the variable
    // list (with undo), reading the column's property `code`; false when none
    // could be made.
    virtual bool createNumberFromColumnParameter(const std::string& name, KRColumnLink& column, int code) = 0;
};
