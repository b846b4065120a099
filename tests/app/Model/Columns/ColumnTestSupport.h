/*
 * Supplies an in-memory table that answers column callbacks from a plain vector, and a document
 * that owns it. Table and document append the names of refresh calls to one shared log, so a test
 * can check which came and in what order, while redraws, recounts and data changes are only
 * counted. Cell edits and undo records address a column by position, and a cell edit registers its
 * inverse with the document's undo manager. The fixture detaches columns and variables before its
 * document goes away, and the free functions at the end turn column storage into standard
 * containers that a test can compare.
 */
#pragma once
// A document and a table for the column tests: the table holds a flat list
// of columns, finds them by position for undo steps, has a row selection,
// and logs the refreshes the columns ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnInsertion.h"
#include "tests/app/AppTestSupport.h"

namespace column_test {

class ColumnTable : public KRDataTableLink {
public:
    explicit ColumnTable(std::vector<std::string>& log) : log_(log) {}
    void performUpdateColumnExpressions() override {}
    void performDataTableSync() override {}
    void applySearchIfNeeded() override {}

    std::vector<AmbrelColumn*> allColumns() override {
        std::vector<AmbrelColumn*> out;
        for (auto& c : columns) out.push_back(c.get());
        return out;
    }
    // Matches by identity, not by name or serial number; a column outside the table gives nullopt.
    std::optional<int64_t> locationOfColumn(const KRColumnLink* column) override {
        for (size_t i = 0; i < columns.size(); ++i)
            if (static_cast<const KRColumnLink*>(columns[i].get()) == column) return int64_t(i);
        return std::nullopt;
    }
    int64_t numberOfColumns() override { return int64_t(columns.size()); }
    KRColumnLink* columnWithSerialNumber(int64_t serial) override {
        for (auto& c : columns)
            if (c->columnSerialNumber() == serial) return c.get();
        return nullptr;
    }
    KRColumnLink* columnNumber(int64_t position) override {
        return position >= 0 && position < int64_t(columns.size()) ? columns[size_t(position)].get() : nullptr;
    }
    // Walks from the first column with a stack of open groups: collapser type 1 opens one, type 2
    // closes the last. The match is tested before the stack changes, so an opener is not its own
    // parent, while a closer still counts its group. With open A, x, close, y the answer is {A}
    // for x and {} for y. A column not found also gives {}.
    std::vector<AmbrelColumn*> allParentsFor(const AmbrelColumn* column) override {
        std::vector<AmbrelColumn*> stack;
        for (auto& c : columns) {
            if (c.get() == column) return stack;
            if (c->collapserType() == 1) stack.push_back(c.get());
            // A closer without an opener is passed over, as pop_back on an empty vector is
            // undefined.
            if (c->collapserType() == 2 && !stack.empty()) stack.pop_back();
        }
        return {};
    }
    // The stack runs from outermost to innermost, so the last entry is the direct parent.
    AmbrelColumn* groupParentFor(const AmbrelColumn* column) override {
        auto parents = allParentsFor(column);
        return parents.empty() ? nullptr : parents.back();
    }
    // Out-of-range positions are clamped: with three columns, 99 appends and -1 inserts at the
    // front.
    void addDataColumnAtLocation(const std::shared_ptr<AmbrelColumn>& column, int64_t position) {
        position = std::clamp<int64_t>(position, 0, int64_t(columns.size()));
        columns.insert(columns.begin() + position, column);
    }
    void clearColumnCache() override { log_.push_back("clearColumnCache"); }
    void updateRowNameInTable() override { log_.push_back("updateRowNameInTable"); }
    void syncDataTable() override { log_.push_back("syncDataTable"); }
    void updateColumnExpressions() override { log_.push_back("updateColumnExpressions"); }
    void tellSearchThisColumnVisibilityChanged(AmbrelColumn*) override { log_.push_back("visibility"); }
    void endEditing() override { log_.push_back("endEditing"); }
    void redrawDataColumn(AmbrelColumn*) override { ++redraws; }
    void recomputeNumberOfRows() override { ++recounts; }
    std::vector<int64_t> selectedRows() override { return selection; }
    // Rows are appended as given, so extending by a row already selected lists it twice; an empty
    // list without extend clears the selection.
    void selectRowNumbersExtendSelection(const std::vector<int64_t>& rows, bool extend) override {
        if (!extend) selection.clear();
        selection.insert(selection.end(), rows.begin(), rows.end());
    }
    void scrollDataRowToVisible(int64_t row) override { scrolledTo.push_back(row); }
    // A record with no "Column Number" reads as -1 and, like one past the end, is ignored.
    void undoColumn(const platform::PropertyList& record) override {
        int64_t at = record.get("Column Number") ? record.get("Column Number")->asInteger() : -1;
        if (at >= 0 && at < int64_t(columns.size())) columns[size_t(at)]->undoCommand(record);
    }
    // The old value is read before the edit, because the undo step needs it. That step calls this
    // same method, which registers the opposite edit in turn, and so redo works. It captures the
    // position rather than the column, so the column order must be the same again when it runs. A
    // bad position throws from at().
    void setObjectValueForColumnRowReloadData(const platform::PropertyList& object, int64_t position, int64_t row,
                                              bool) override {
        auto& c = columns.at(size_t(position));
        platform::PropertyList old = c->objectValueForRow(row);
        KRColSetStringStruct edit;
        edit.row = row;
        if (object.isDictionary())
            edit.object = object;
        else
            edit.string = object.asString();
        c->setStringFromStructure(edit);
        c->updateSerialNumber();
        KRDocumentLink* doc = c->document();
        doc->documentUndoManager()->registerUndo([this, old, position, row] {
            setObjectValueForColumnRowReloadData(old, position, row, true);
        });
    }
    // Registers no undo step itself, unlike the single-cell setter above.
    void setDataForColumnAtIndicesReloadData(const std::shared_ptr<KRRecreateDataColumn>& data, int64_t position,
                                             const std::vector<int64_t>& rows, bool) override {
        columns.at(size_t(position))->setDataAtIndices(*data, rows);
    }

    std::vector<std::shared_ptr<AmbrelColumn>> columns;
    std::vector<int64_t> selection;
    std::vector<int64_t> scrolledTo;
    int redraws = 0;
    int recounts = 0;

private:
    std::vector<std::string>& log_;
};

class ColumnDocument : public app_test::TestDocument {
public:
    // The log is inherited, so it already exists when the table binds its reference to it.
    ColumnDocument() : columnTable(log) {}
    KRDataTableLink* table() override { return &columnTable; }
    void dataColumnChanged(AmbrelColumn*) override { ++dataChanges; }
    void updateGraphicWhenPossible() override { log.push_back("updateGraphicWhenPossible"); }
    void parameterListChanged() override { log.push_back("parameterListChanged"); }
    std::string documentFilePath() const override { return filePath; }
    // Returns the pointer it was given with its concrete type, so test and table share ownership.
    // The column's document is not set here.
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> column) {
        columnTable.columns.push_back(column);
        return column;
    }
    ColumnTable columnTable;
    int dataChanges = 0;
    std::string filePath;
};

// Columns that make columns (table groups) insert them into this table.
inline void installColumnInserter() {
    // The lambda captures nothing, so it can outlast the fixture that installed it. Another kind
    // of table makes the cast null and the answer false.
    KRColumnInsertion::setInserter([](KRDataTableLink& table, const std::shared_ptr<AmbrelColumn>& column, int64_t at) {
        auto* columns = dynamic_cast<ColumnTable*>(&table);
        if (columns) columns->addDataColumnAtLocation(column, at);
        return columns != nullptr;
    });
}

struct Fixture : ::testing::Test {
    Fixture() {
        app_test::clearMessages();
        AmbrelColumn::resetOnceFlagsForTesting();
    }
    // The body runs before doc is destroyed, so a column that a test still holds is not left
    // pointing at a dead document. Only columns in the table are reached; one kept elsewhere has
    // to be detached by its holder.
    ~Fixture() override {
        for (auto& c : doc.columnTable.columns) c->setDocument(nullptr);
        for (auto& [n, v] : doc.variables) v->setDocument(nullptr);
    }
    ColumnDocument doc;
};

// Null and empty storage both give "". The explicit length keeps zero bytes inside the data.
inline std::string bytesOf(const AmbrelColumn::Bytes& b) {
    return b ? std::string(b->constCharPointer(), size_t(b->length())) : std::string();
}
inline std::vector<int32_t> intsOf(const AmbrelColumn::Offsets& o) {
    return o ? std::vector<int32_t>(o->constIntPointer(), o->constIntPointer() + o->length()) : std::vector<int32_t>();
}
inline AmbrelColumn::Bytes stream(const std::string& s) { return krcol::bytesFrom(s); }
// Reads the stored numbers without looking at the mask, so use maskOf to tell which rows are
// missing.
inline std::vector<double> valuesOf(AmbrelColumn& c) {
    auto v = c.numberVersion();
    std::vector<double> out;
    for (int64_t i = 0; i < c.howManyEntries(); ++i) out.push_back(v->valueAtIndex(uint64_t(i)));
    return out;
}
inline std::vector<int> maskOf(AmbrelColumn& c) {
    auto m = c.whichAreIncluded();
    std::vector<int> out;
    for (int64_t i = 0; i < c.howManyEntries(); ++i) out.push_back(m->valueAtIndex(uint64_t(i)));
    return out;
}

}  // namespace column_test
