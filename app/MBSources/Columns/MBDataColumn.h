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
#include <string>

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

    // Main thread only: off it, a report and the neutral answer.
    int64_t numberOfRows();
    std::string name();
    // Copies the first `length` numbers (or mask bytes, nonzero for an
    // included row) into the host's buffer, which holds at least `length`
    // elements. False, with a report, when it cannot.
    bool copyNumbersIntoPointerLength(double* buffer, int32_t length);
    bool copyMaskIntoPointerLength(char* buffer, int32_t length);

    // Any thread (recorded off the main one).
    void setColumnName(const std::string& name);

protected:
    // Runs `work` now on the main thread, else records it for the next sync.
    template <class F>
    void changeOrRecord(F work) {
        if (runningInMainThread()) {
            work(*this);
            return;
        }
        waitingForSync().recordFor(shared_from_this(), std::move(work));
    }
    static bool runningInMainThread();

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
};
