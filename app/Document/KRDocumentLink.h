#pragma once
// What the dependency graph and the inputs ask of their document: the undo
// stream and undo manager, read-only and reading states, the editor
// registration, the listeners of document announcements, the variables by
// name, and the update steps after a slider step. The document implements
// this interface; the nodes hold it as a plain reference they do not own.
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class UndoManager;
}
class KRDependencyBase;
class KRVariable;
class KRParameterController;
class KRVisitedSet;
class DataDocumentDrawing;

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

// The pending refreshes of the data table that a finished slider step runs now.
class KRDataTableLink {
public:
    virtual ~KRDataTableLink() = default;
    virtual void performUpdateColumnExpressions() = 0;
    virtual void performDataTableSync() = 0;
    virtual void applySearchIfNeeded() = 0;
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
};
