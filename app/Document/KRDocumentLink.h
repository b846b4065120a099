#pragma once
// What the dependency graph and the inputs ask of their document: the undo
// stream and undo manager, read-only and reading states, the editor
// registration, the listeners of document announcements, the variables by
// name, and the update steps after a slider step. The document implements
// this interface; the nodes hold it as a plain reference they do not own.
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

namespace platform {
class UndoManager;
}
class KRDependencyBase;
class KRVariable;
class KRParameterController;
class KRVisitedSet;
class DataDocumentDrawing;
class AmbrelColumn;
class KRRecreateDataColumn;

// The announcements a document sends to the listeners registered for them.
enum class KRDocumentNotice {
    UpdateContentThatNeedsComputation,
    UpdateViewIfNeeded,
    ParameterListChanged,
    CommaSeparatorMightHaveChanged,
    DeactivateAllColorWells,
};

// "parameterListChanged:": the variable names that appeared and went.
struct KRParameterListChange {
    std::vector<std::string> added;    // "Added"
    std::vector<std::string> removed;  // "Removed"
};

// A listener answers the announcements it registered for; the others do nothing.
class KRDocumentListener {
public:
    virtual ~KRDocumentListener() = default;
    virtual void updateContentThatNeedsComputation() {}
    virtual void updateViewIfNeeded() {}
    virtual void parameterListChanged(const KRParameterListChange& change) {}
    virtual void commaSeparatorMightHaveChanged(KRVisitedSet& visited) {}
    virtual void deactivateAllColorWells() {}
};

// What the inputs and the columns ask of the data table: the pending
// refreshes that a finished slider step runs now, and the column list, its
// groups, the grid and the row selection. The operations the columns use
// have neutral answers here, so a table that does not hold columns (and the
// test stand-ins) need not answer them.
class KRDataTableLink {
public:
    static constexpr int64_t kNotFound = INT64_MAX;
    virtual ~KRDataTableLink() = default;
    virtual void performUpdateColumnExpressions() = 0;
    virtual void performDataTableSync() = 0;
    virtual void applySearchIfNeeded() = 0;

    // The flat column list (row-number column at 0) and positions in it.
    virtual std::vector<AmbrelColumn*> allColumns() { return {}; }
    virtual int64_t locationOfColumn(const AmbrelColumn* column) { return kNotFound; }
    // The enclosing group starts, outermost first; the nearest one.
    virtual std::vector<AmbrelColumn*> allParentsFor(const AmbrelColumn* column) { return {}; }
    virtual AmbrelColumn* groupParentFor(const AmbrelColumn* column) { return nullptr; }
    // Refreshes a column's change asks for.
    virtual void clearColumnCache() {}
    virtual void updateRowNameInTable() {}
    virtual void syncDataTable() {}
    virtual void updateColumnExpressions() {}
    virtual void tellSearchThisColumnChanged(AmbrelColumn* column) {}
    virtual void tellSearchThisColumnVisibilityChanged(AmbrelColumn* column) {}
    virtual void endEditing() {}
    virtual void redrawDataColumn(AmbrelColumn* column) {}
    virtual void recomputeNumberOfRows() {}
    // The grid's selected rows, as underlying rows, ascending.
    virtual std::vector<int64_t> selectedRows() { return {}; }
    // Undo steps of columns: the record names the column by its position
    // ("Column Number"); the table finds it and sends it undoCommand.
    virtual void undoColumn(const PropertyList& record) {}
    // The table's own cell and row-data steps (with the column's position).
    virtual void setObjectValueForColumnRowReloadData(const PropertyList& object, int64_t position, int64_t row,
                                                      bool reload) {}
    virtual void setDataForColumnAtIndicesReloadData(const std::shared_ptr<KRRecreateDataColumn>& data,
                                                     int64_t position, const std::vector<int64_t>& rows,
                                                     bool reload) {}
};

class KRDocumentLink {
public:
    virtual ~KRDocumentLink() = default;

    // Undo streams: user changes are grouped into streams; closing one runs
    // the document's update sequence.
    virtual bool hasStartedAnUndoStream() const = 0;
    virtual void startingAnUndoStream() = 0;
    virtual void endingAnUndoStream() = 0;
    // The manager of the document's changes (none while changes are ignored)
    // and the one that carries the action names; they may be the same.
    virtual platform::UndoManager* documentUndoManager() = 0;
    virtual platform::UndoManager* undoManager() = 0;
    virtual bool isUndoing() const = 0;

    virtual bool isReadOnly() const = 0;
    virtual bool beingRead() const = 0;

    // Editor registration: an object with an edit in progress.
    virtual void objectDidBeginEditing(KRDependencyBase& editor) = 0;
    virtual void objectDidEndEditing(KRDependencyBase& editor) = 0;
    // Reports the failure with the text ("unnamed" without one).
    virtual void presentExceptionMessage(const std::exception& exception,
                                         const std::optional<std::string>& message) = 0;

    // Listeners are not owned: a listener removes itself before it goes.
    virtual void addListenerForNotice(KRDocumentListener* listener, KRDocumentNotice notice) = 0;
    virtual void removeListenerForNotice(KRDocumentListener* listener, KRDocumentNotice notice) = 0;

    // Variables by name.
    virtual KRParameterController* parameterWithNameRelativeTo(const std::string& name,
                                                               const KRVariable* relativeTo) = 0;
    virtual std::vector<std::string> listOfNumericalParameters() = 0;
    // The number of a numeric variable (NaN when it has none); none for other names.
    virtual std::optional<double> valueForParameter(const std::string& name) = 0;
    virtual std::optional<std::string> stringForParameter(const std::string& name) = 0;
    virtual bool valueParameterIsValid(const std::string& name) = 0;
    virtual KRParameterController* valueParameterForName(const std::string& name) = 0;

    // Graphs, the table and the update steps.
    virtual DataDocumentDrawing* currentGraph() = 0;
    virtual KRDataTableLink* table() = 0;
    virtual void updateAllOutOfDateMenus() = 0;
    virtual void updateGraphicNowIfNeeded() = 0;
    virtual void updateNonGeometricCommands() = 0;
    virtual void forceViewReset() = 0;
    virtual void recalculateKeyViewLoop() = 0;

    // What the columns ask; neutral answers for documents without columns.
    virtual void dataColumnChanged(AmbrelColumn* column) {}
    virtual void updateGraphicWhenPossible() {}
    virtual void parameterListChanged() {}
    virtual bool commandLine() const { return false; }
    // The undo step of a column: registered on the document's undo manager,
    // undone through the table's undoColumn.
    virtual void undoColumn(const PropertyList& record) {
        if (KRDataTableLink* t = table()) t->undoColumn(record);
    }

    // One process-wide counter of identities shared by documents, columns
    // and commands, from 1.
    static int64_t uniqueSerialNumber() {
        static std::atomic<int64_t> next{1};
        return next++;
    }
};
