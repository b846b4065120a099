#pragma once
// The embedding interface's wrapper of one data column. It holds its column
// without owning it: when the column leaves the table, or the controller
// lets go of its document, the wrapper is detached and does nothing.
//
// Thread rule: reads belong to the main thread (elsewhere they report and
// answer a neutral value); changes made elsewhere are recorded with copies of
// their arguments and replayed on the main thread after the host's sync.
// Bulk copies between the column and host memory touch exactly the number of
// values the host gives, never more.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MBSources/Actions/MBActionList.h"

class AmbrelColumn;

class MBDataColumn : public MBActionLists, public std::enable_shared_from_this<MBDataColumn> {
public:
    // The wrapper of the column's kind ("Binary" columns get MBBinaryDataColumn); none for none.
    static std::shared_ptr<MBDataColumn> withControllerColumn(const std::shared_ptr<AmbrelColumn>& column);
    explicit MBDataColumn(const std::shared_ptr<AmbrelColumn>& column) : column_(column) {}
    virtual ~MBDataColumn() = default;

    // The column while the wrapper is attached; none once it was detached.
    std::shared_ptr<AmbrelColumn> column() const { return column_.lock(); }
    bool wraps(const AmbrelColumn* column) const;
    void removedMBController() { column_.reset(); }

    // Any thread, no check.
    std::string type() const;
    std::vector<std::string> entryNames() const;
    bool isStringColumn() const;
    bool isNumberColumn() const;

    // Main thread only: off it, a report and the neutral answer.
    int64_t numberOfRows();
    std::string name();
    std::optional<std::string> stringForRow(int32_t row);
    std::optional<std::vector<std::string>> stringList();
    // Copies the first `length` numbers (or mask bytes, nonzero for an
    // included row) into the host's buffer, which holds at least `length`
    // elements. False, with a report, when it cannot.
    bool copyNumbersIntoPointerLength(double* buffer, int32_t length);
    bool copyMaskIntoPointerLength(char* buffer, int32_t length);

    // Any thread (recorded off the main one).
    void setColumnName(const std::string& name);
    // Sets a row's text when the column can be modified.
    void setStringAtIndex(const std::string& text, int64_t row);
    void removeRowRange(int64_t location, int64_t length);
    // Replaces every row by the texts; with `recordUndo` one undo step restores the old rows.
    void setDataFromArrayRecordUndo(const std::vector<std::string>& texts, bool recordUndo);
    void emptyTheColumn() { setDataFromArrayRecordUndo({}, false); }
    // A text column from a list of texts and one index per row into it,
    // without undo; an index outside the list gives an empty row. A column
    // that keeps no texts that way is reported and left alone.
    void setStringListIndex(const std::vector<std::string>& list, const std::vector<int32_t>& index);

    // ---- settings by entry name ----
    // Recorded off the main thread; a missing entry is silent.
    void setNumberForEntry(double value, const std::string& entry);
    void setStringForEntry(const std::string& text, const std::string& entry);
    // Main thread only.
    std::optional<double> getNumberForEntry(const std::string& entry);
    std::optional<std::string> getStringForEntry(const std::string& entry);
    // The tag of a menu setting ("Return Type"): set without undo (recorded
    // off the main thread); read on the main thread. A setting that is no
    // menu is reported.
    void selectTagForEntry(int32_t tag, const std::string& entry);
    std::optional<int32_t> selectedTagForEntry(const std::string& entry);

protected:
    // One undo step that puts the column's present rows back.
    void recordUndoOfCurrentState();

private:
    std::weak_ptr<AmbrelColumn> column_;
};

// A number column that holds its values: bulk sets from host memory.
class MBBinaryDataColumn : public MBDataColumn {
public:
    using MBDataColumn::MBDataColumn;
    // Replaces the rows with `length` values from `data` and as many mask
    // bytes from `mask` (none: every row included). The values are copied
    // at the call, so the host may reuse its buffers at once. A negative
    // length does nothing; no data with a positive length is reported.
    void setDataFromPointerMaskFromPointerLength(const double* data, const char* mask, int64_t length);
    void setDataFromPointerLength(const double* data, int64_t length) {
        setDataFromPointerMaskFromPointerLength(data, nullptr, length);
    }
    // Appends `length` values (nothing unless it is above 0).
    void appendValuesFromPointerLength(const double* data, int32_t length);
    // On the main thread with an undo step; elsewhere recorded as a one-value append.
    void appendValue(double value);
    // No undo step; a negative row is reported.
    void setDoubleValueAtIndex(double value, int32_t row);
    void setDoubleValueAtIndexSet(double value, const std::vector<int64_t>& rows);
};

// Wrappers of columns of one type that take the same change together.
class MBDataColumnSet {
public:
    // Nothing for none or a member; a wrapper of another type than the first member's is reported.
    void addColumn(const std::shared_ptr<MBDataColumn>& column);
    // The members that still have a column (the others are dropped first).
    std::vector<std::shared_ptr<MBDataColumn>> allColumns();
    // "No columns", "1 column" or "<n> columns".
    std::string description();

    // Sent to every member in order; each applies its own thread rule.
    void setColumnName(const std::string& name);
    void setStringAtIndex(const std::string& text, int64_t row);
    void setDataFromArrayRecordUndo(const std::vector<std::string>& texts, bool recordUndo);
    // Number columns only: members of other kinds ignore these.
    void setDoubleValueAtIndex(double value, int32_t row);
    void setDataFromPointerMaskFromPointerLength(const double* data, const char* mask, int64_t length);

private:
    template <class F>
    void eachBinary(F work);
    std::vector<std::shared_ptr<MBDataColumn>> columns_;
};
