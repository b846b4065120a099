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

#include "app/Services/MBSources/Actions/MBActionList.h"
#include "app/Services/MBSources/Actions/MBToken.h"
#include "platform/PropertyList/PropertyList.h"

class AmbrelColumn;
class KRAddTokenButton;
class KRInputController;
namespace platform {
class Button;
class PopUpButton;
class TextField;
class TokenField;
}  // namespace platform

class MBDataColumn : public MBActionLists, public std::enable_shared_from_this<MBDataColumn> {
public:
    // The wrapper of the column's kind: "Ascii" MBStandardDataColumn,
    // "String" MBStringDataColumn, "Date" MBDateDataColumn, "Expression"
    // MBExpressionDataColumn, "Binary" MBBinaryDataColumn, any other type a
    // plain MBDataColumn; none for none.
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
    // The row's number; none for an excluded row, a row without a number or one outside the rows.
    std::optional<double> valueAtRow(int64_t row);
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
    void setDataFromArray(const std::vector<std::string>& texts) { setDataFromArrayRecordUndo(texts, false); }
    // The same from values of any kind: texts stay, numbers become their
    // plain text, other values their description.
    void setDataFromValuesRecordUndo(const platform::PropertyList::Array& values, bool recordUndo);
    void emptyTheColumn() { setDataFromArrayRecordUndo({}, false); }
    // Main thread only (not recorded): off it, a report and nothing.
    void emptyTheColumnWithUndo(bool recordUndo);
    // One undo step that puts the column's present rows back (none without
    // an undo manager). Main thread only.
    void recordUndoWithCurrentState();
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
    // Off the main thread 0; -1 for a missing entry or another kind of input.
    int32_t selectedTagForEntry(const std::string& entry);
    // Token inputs, with an undo step; recorded off the main thread.
    void setTokensForEntry(const std::vector<MBToken>& tokens, const std::string& entry);
    // Main thread only.
    std::optional<std::vector<MBToken>> getTokensForEntry(const std::string& entry);
    // Check boxes; recorded off the main thread.
    void selectButtonForEntry(bool selected, const std::string& entry);
    // Main thread only; false after a report.
    bool getButtonStateForEntry(const std::string& entry);

    // ---- the token text of a string-expression column ----
    // Main thread only, not recorded; with an undo step, then the table
    // recomputes its expression columns and the document redraws.
    void setStringExpression(const std::vector<MBToken>& tokens);
    std::optional<std::vector<MBToken>> stringExpression();

    // ---- binding host controls to settings (MBDataColumn+Binding.cpp) ----
    // True when bound; false after a report (also for no control).
    bool connectMenuToEntry(const std::shared_ptr<platform::PopUpButton>& menu, const std::string& entry);
    bool connectFieldToEntry(const std::shared_ptr<platform::TextField>& field, const std::string& entry);
    bool connectButtonToEntry(const std::shared_ptr<platform::Button>& button, const std::string& entry);
    // With a button, the button adds tokens to that setting.
    bool connectTokenFieldTokenButtonToEntry(const std::shared_ptr<platform::TokenField>& field,
                                             const std::shared_ptr<KRAddTokenButton>& button, const std::string& entry);
    // One line per setting: its name, its kind, the bound control and its text.
    std::string description() const;

protected:
    // One undo step that puts the column's present rows back.
    void recordUndoOfCurrentState();
    // The input under the name; none (reported as missing, except for a detached wrapper) when there is none.
    KRInputController* entryOrReport(const char* operation, const std::string& name) const;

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
    // With `recordUndo`, one undo step (taken on the main thread just
    // before the rows change) restores the old rows.
    void setDataFromPointerMaskFromPointerLengthRecordUndo(const double* data, const char* mask, int64_t length,
                                                           bool recordUndo);
    void setDataFromPointerMaskFromPointerLength(const double* data, const char* mask, int64_t length) {
        setDataFromPointerMaskFromPointerLengthRecordUndo(data, mask, length, false);
    }
    void setDataFromPointerLengthRecordUndo(const double* data, int64_t length, bool recordUndo) {
        setDataFromPointerMaskFromPointerLengthRecordUndo(data, nullptr, length, recordUndo);
    }
    void setDataFromPointerLength(const double* data, int64_t length) {
        setDataFromPointerMaskFromPointerLengthRecordUndo(data, nullptr, length, false);
    }
    // Appends `length` values (nothing unless it is above 0).
    void appendValuesFromPointerLength(const double* data, int32_t length);
    // On the main thread with an undo step; elsewhere recorded as a one-value append.
    void appendValue(double value);
    // No undo step; a negative row is reported.
    void setDoubleValueAtIndex(double value, int32_t row);
    void setDoubleValueAtIndexSet(double value, const std::vector<int64_t>& rows);
    // Main thread only: NaN (and a report) elsewhere, and for no column or a row outside.
    double doubleValueInRow(int32_t row);
    // The rows shown as dates (or numbers); recorded off the main thread.
    void setDateColumn(bool dates);
    // Main thread only.
    bool isDateColumn();
    // Every row goes.
    void removeAllEntries();
    // This column takes the other's numbers and mask (as many rows as it has).
    void copyFromBinaryColumn(const std::shared_ptr<MBBinaryDataColumn>& other);
    // The date display: a tag of the date format menu, or a date pattern
    // (tag 40), each with an undo step.
    void setDateFormatOption(int32_t tag);
    void setICUFormat(const std::string& pattern);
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
    void setDataFromArray(const std::vector<std::string>& texts) { setDataFromArrayRecordUndo(texts, false); }
    void setColumnName(const std::string& name);
    void setStringAtIndex(const std::string& text, int64_t row);
    void setDataFromArrayRecordUndo(const std::vector<std::string>& texts, bool recordUndo);
    // Number columns only: members of other kinds ignore these.
    void setDoubleValueAtIndex(double value, int32_t row);
    void setDoubleValueAtIndexSet(double value, const std::vector<int64_t>& rows);
    void setDataFromPointerMaskFromPointerLengthRecordUndo(const double* data, const char* mask, int64_t length,
                                                           bool recordUndo);
    void setDataFromPointerMaskFromPointerLength(const double* data, const char* mask, int64_t length) {
        setDataFromPointerMaskFromPointerLengthRecordUndo(data, mask, length, false);
    }
    void setDataFromPointerLengthRecordUndo(const double* data, int64_t length, bool recordUndo) {
        setDataFromPointerMaskFromPointerLengthRecordUndo(data, nullptr, length, recordUndo);
    }
    void setDataFromPointerLength(const double* data, int64_t length) {
        setDataFromPointerMaskFromPointerLengthRecordUndo(data, nullptr, length, false);
    }

private:
    template <class F>
    void eachBinary(F work);
    std::vector<std::shared_ptr<MBDataColumn>> columns_;
};
