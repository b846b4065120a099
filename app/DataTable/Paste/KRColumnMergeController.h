#pragma once
// The column merge: the values of input columns written into chosen rows of
// existing table columns. Each input connects to at most one target and
// each target takes at most one input; the merge overwrites the rows of
// every connected target with its input. When inputs and targets already
// match by position and name the merge happens at once, without the sheet.
// The last four connection choices are remembered per pair of input and
// target name lists ("Cached Merge Lists" in the document).
//
// The sheet is a headless model: its picture and the drag gesture are left
// to a view; the gesture's outcome is connectInputToTarget and
// removeConnectionOfInput. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/DataTable/DataDocumentTable.h"
#include "platform/PropertyList/PropertyList.h"

class AmbrelColumn;

class KRColumnMergeController : public KRDataTableTool {
public:
    using IndexSet = std::vector<int64_t>;
    using ColumnPtr = std::shared_ptr<AmbrelColumn>;
    static constexpr size_t kRememberedChoices = 4;
    // A merge of more rows than this clears the row selection instead of selecting them.
    static constexpr size_t kMostRowsSelected = 10000;

    explicit KRColumnMergeController(DataDocumentTable& table) : table_(table) {}
    ~KRColumnMergeController() override;
    // The table's merge controller (made on first use; it lives as long as the table).
    static KRColumnMergeController& mergeControllerOf(DataDocumentTable& table);
    // Makes the tables' column merge (DataDocumentTable::askColumnMerge) this sheet.
    static void install();
    // The one the table has, none before its first use.
    static const KRColumnMergeController* existingMergeControllerOf(const DataDocumentTable& table);

    // Opens the sheet or merges at once; false for an empty row set.
    bool askWithInputColumnsRowNumbersInsertIntoColumns(const std::vector<ColumnPtr>& inputs, const IndexSet& rows,
                                                        const std::vector<AmbrelColumn*>& targets);
    // The targets: the shown columns; false (with an alert) when one of them is locked.
    bool askWithInputColumnsRowNumbers(const std::vector<ColumnPtr>& inputs, const IndexSet& rows);
    bool isOpen() const { return open_; }

    // ---- connections: input position → target position (ordinary columns only) ----
    const std::map<size_t, size_t>& connections() const { return connectionInformation_; }
    // False when the target already has an input.
    bool connectInputToTarget(size_t input, size_t target);
    void removeConnectionOfInput(size_t input);
    size_t inputCount() const { return inputDataColumns_.size(); }
    size_t targetCount() const { return affectedDataColumns_.size(); }
    AmbrelColumn* target(size_t j) const { return affectedDataColumns_[j]; }

    // ---- the gear menu ----
    void removeAllConnections() { connectionInformation_.clear(); }
    bool canConnectOneToOne() const { return inputCount() == targetCount(); }
    void connectOneToOne();
    // The k-th input with a name connects to the k-th target with that name.
    void connectByName();
    void useAllColumns();
    void useDisplayedColumns();

    // ---- the buttons ----
    void mergeAction();
    void cancelMergeAction() { sheetEnded(); }

    // ---- what the document saves ----
    const platform::PropertyList& cachedLists() const { return cachedLists_; }
    void setFromPropertyList(const platform::PropertyList& list);

private:
    std::vector<AmbrelColumn*> editableColumnsFrom(const std::vector<AmbrelColumn*>& columns) const;
    static std::vector<AmbrelColumn*> stripGroupEntries(const std::vector<AmbrelColumn*>& columns);
    std::vector<std::string> inputNames() const;
    std::vector<std::string> targetNames() const;
    void setTargets(const std::vector<AmbrelColumn*>& withMarkers);
    void retarget(const std::vector<AmbrelColumn*>& withMarkers);
    // The cached connections for these names; empty when none fits.
    std::map<size_t, size_t> cachedConnections() const;
    // The first input with a name takes the first target of that name; later inputs of that name take none.
    void connectByFirstName();
    void overwrite(const std::vector<AmbrelColumn*>& targets, const std::vector<ColumnPtr>& sources);
    void clearTemporary();
    void sheetEnded() { clearTemporary(); }

    DataDocumentTable& table_;
    bool open_ = false;
    IndexSet rowIndices_;
    std::vector<ColumnPtr> inputDataColumns_;  // ordinary inputs (markers are not kept: they carry no rows)
    std::vector<AmbrelColumn*> affectedDataAndGroupColumns_;
    std::vector<AmbrelColumn*> affectedDataColumns_;
    std::vector<AmbrelColumn*> initialColumnList_;
    std::map<size_t, size_t> connectionInformation_;
    platform::PropertyList cachedLists_ = platform::PropertyList::array();
};
