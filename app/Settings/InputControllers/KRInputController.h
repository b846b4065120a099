#pragma once
// The base of every setting of a column, variable or drawing command. Its
// owner connects it under a name, which is also the key under which its
// value is saved in the owner's property list. An input is a node of the
// dependency graph whose client is its owner, so a change of the input
// reaches the owner and all that reads the owner.
//
// The base gives every input a tree of named sub-inputs (with the document
// and the owner link passed down), the property-list form of a composite
// input, undo through the owner (a composite input packs its sub-inputs'
// steps into records naming the sub-input), the document's undo stream and
// editing registration, the binding of the unknown names of an expression
// to the document's variables, and the completion of names while typing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputOwner.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "app/Foundation/Utilities/Dependency/KRTrackedObject.h"
#include "app/Settings/InputControllers/KRVariableEntry.h"
#include "platform/UI/Control.h"

class VQExpression;
class VQDataStorage;
class AmbrelColumn;

class KRInputController : public KRDependencyBase,
                          public KRInputOwner,
                          public platform::ControlTarget,
                          public KRVariableEntry,
                          public KRMiniPanelTarget,
                          public KRTrackedSetting {
public:
    using Ptr = std::shared_ptr<KRInputController>;

    KRInputController() = default;
    ~KRInputController() override;
    std::string className() const override { return "KRInputController"; }

    // Structure.
    void connectWithName(const Ptr& input, const std::optional<std::string>& name);
    void disconnect(KRInputController* input);
    KRInputController* objectWithName(const std::string& name) const;
    std::vector<std::string> objectNames() const;
    std::string nameForObject(const KRDependencyBase& object) const override;
    // Reports and answers the empty text when the object has no name.
    virtual std::string nameForTarget(const KRDependencyBase& object) const;
    // Reports and answers none when no sub-input has the name.
    virtual KRInputController* targetForName(const std::optional<std::string>& name) const;
    const std::vector<Ptr>& allObjects() const { return allObjects_; }

    void setUsedInside(KRDependencyBase* owner) override;
    KRDependencyBase* usedInside() const { return usedInside_; }
    // The owner's answers, when it answers the question; none otherwise.
    KRInputOwner* ownerAnswering(KROwnerQuestion question) const;
    void setDocument(KRDocumentLink* document) override;
    // The stored document; without one, the owner's (which is then kept).
    KRDocumentLink* document() override;
    // Sent after the input is connected to its owner.
    void finishConnections() override {}

    bool answers(KROwnerQuestion question) const override;
    KRCommandLink* insideDrawingCommand() override;
    bool isInsideDrawing();
    KRGraphLink* insideDrawing() override;
    KRVariableLink* insideVariable() override;
    bool hasConnectedUI() const override { return false; }
    // A change of a supplier is a change of this input.
    void entryChanged(KRDependencyBase* supplier) override { thisControllerChanged(); }
    void performAction(const std::string& action, platform::ActionSender& sender) override {}

    // Property lists. The context is handed unchanged to every sub-input
    // (none: the list is meant for a document file).
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    virtual void setFromPropertyListDataFile(const platform::PropertyList& value, VQDataStorage* file);
    virtual bool propertyUsesDataFile() const;

    // Undo and editing.
    void recordUndoWithMethodArgument(const std::string& operation, const platform::PropertyList& argument);
    void recordUndoFor(KRDependencyBase& target, const std::string& operation, const platform::PropertyList& argument) override;
    void undoForTarget(const platform::PropertyList& record);
    bool hasStartedAnUndoStream() override;
    void startingAnUndoStream() override;
    void endingAnUndoStream() override;
    bool isUndoing() override;
    platform::UndoManager* undoManager() override;
    bool allowInteractiveChange() override;
    virtual void discardEditing();
    bool commitEditing() override { return KRDependencyBase::commitEditing(); }
    bool haveStartedEditing() const { return haveStartedEditing_; }
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // Expression names and document variables.
    void setUnknownsFrom(const VQExpression* expression);
    virtual void setUnknowns(std::optional<std::set<std::string>> names);
    const std::optional<std::set<std::string>>& unknowns() const { return unknowns_; }
    bool haveRegisteredForNotification() const { return haveRegisteredForNotification_; }
    void connectParameters();
    void parameterListChanged(const KRParameterListChange& change) override;
    void parametersAddedOrRemoved() override;
    std::optional<double> valueForParameter(const std::string& name) override;
    std::optional<std::string> stringForParameter(const std::string& name) override;
    // The words offered while the user types a name in a text field; the
    // partial word is the part [start, start + length) of its text (bytes).
    std::vector<std::string> completionsForPartialWordRange(const platform::ActionSender& control,
                                                            const std::vector<std::string>& proposed, size_t start,
                                                            size_t length);
    virtual bool shouldNotOverwriteCompletion() const { return false; }

    // The mini panel: the base shows the view a kind supplies (none by
    // default) with its owner's icon; kinds with mini controls of their own
    // override both.
    void connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList& argument) override;
    void disconnectFromMiniView() override;
    KRMiniPanel* miniView() const { return miniView_; }
    // A drag's undo step is waiting for the end of the gesture.
    bool gestureEndScheduled() const { return gestureEndScheduled_; }

    // The dependency menus list the object a setting is used inside.
    KRDependencyBase* trackedOwner() override { return usedInside_; }
    bool answersTrackedCommand() override { return answers(KROwnerQuestion::UsedInsideCommand); }
    KRDependencyBase* trackedCommand() override;

    // Passed down the tree of sub-inputs.
    void establishDependencyConnections() override;
    void drawingCommandsWereReordered() override;
    virtual void abortAllEditing();
    // Columns as the settings see them (a column of the table is one).
    virtual void changeColumnIfNameMatches(const std::map<std::string, KRColumnLink*>& columns);
    // What a reference setting read from a stored list could not read or
    // find ("is stored as "abc", which is not a reference to a column");
    // none for every other setting.
    virtual std::optional<std::string> storedReferenceProblem() { return std::nullopt; }
    void replacedColumnWithColumn(KRColumnLink* oldColumn, KRColumnLink* newColumn) override;
    // The column at the position became a text column.
    void columnChangedToString(int64_t position) override;
    virtual void setAllColorsToCMYK();
    virtual void setAllColorsToRGB();
    virtual void setAllColorsToGrayscale();
    void updateAllColumnMenus() override;

protected:
    // The document's editor registration of a text edit.
    void registerEditing();
    void endEditingRegistration();
    void setHaveStartedEditing(bool flag) { haveStartedEditing_ = flag; }
    // Whether the user may change the setting now (document not read-only).
    bool documentIsReadOnly();
    // The view the base puts into the mini panel.
    void setViewForMiniView(std::shared_ptr<platform::View> view) { viewForMiniView_ = std::move(view); }
    // A drag's one undo step: the first change of a gesture schedules `end`
    // on the main run loop, where it runs once the gesture's events are
    // handled (with the flag cleared); later changes of the same gesture
    // schedule nothing. An input that goes first cancels the call.
    void scheduleEndOfGesture(std::function<void(KRInputController&)> end);
    // Whether the user still holds a control of this setting (a slider's
    // knob): the end of the gesture waits for its release.
    virtual bool gestureGoesOn() const { return false; }

private:
    void updateRegistration(KRDocumentLink* document);
    void awaitEndOfGesture(std::function<void(KRInputController&)> end, int delayMilliseconds);

    KRDependencyBase* usedInside_ = nullptr;
    KRInputOwner* owner_ = nullptr;
    KRDocumentLink* registeredWith_ = nullptr;
    KRMiniPanel* miniView_ = nullptr;
    std::shared_ptr<platform::View> viewForMiniView_;
    std::map<std::string, KRInputController*> objectByName_;
    std::vector<Ptr> allObjects_;
    std::optional<std::set<std::string>> unknowns_;
    bool haveStartedEditing_ = false;
    bool haveRegisteredForNotification_ = false;
    bool gestureEndScheduled_ = false;
};
