#pragma once
// The base of every entry of a document's variable list: parameters,
// schemes, text sets, font styles, text blocks and group markers. A variable
// is a node of the dependency graph and one row of the variable list. It
// holds a name, its settings as named entries (each a supplier of the
// variable, with the variable as owner), a validity verdict, a lock, a
// comment note and the open state of its row; it saves itself as a
// dictionary and restores itself from one, and records its changes for undo
// through the document, where it is found again by its position in the list
// (so undo still reaches it after its row was rebuilt).
//
// The row is laid out as a model: the kind's picture and the name field on
// its top line with, at its right, the red dot of an invalid variable, the
// lock, the gear and the note button; below them a line per control of the
// kind. The tests read its parts as they are placed.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputOwner.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyTracker.h"
#include "app/Foundation/Views/MBCommentController.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDraggableEntry.h"

class KRGearButton;
class KRGearButtonDelegate;
class KRVariableEntry;

class KRVariable : public KRVariableLink,
                   public KRInputOwner,
                   public VQDraggableEntry,
                   public platform::ControlTarget,
                   public platform::TextFieldDelegate,
                   public MBCommentControllerDelegate,
                   public KRTrackedObject {
public:
    using Ptr = std::shared_ptr<KRVariable>;
    // Names are cut to this many characters when typed.
    static constexpr size_t kMaxNameLength = 1000;

    KRVariable();
    ~KRVariable() override;
    // The variables behind the links the document interface hands out: the
    // variable base is the only class that answers the link.
    static KRVariable* from(KRVariableLink* link) { return static_cast<KRVariable*>(link); }
    static const KRVariable* from(const KRVariableLink* link) { return static_cast<const KRVariable*>(link); }
    static std::vector<KRVariable*> allFrom(const std::vector<KRVariableLink*>& links);
    std::string className() const override { return "KRVariable"; }
    virtual std::string description() const;

    // ---- identity ----
    const std::string& name() const override { return nameOfVariable_; }
    const std::string& nameOfVariable() const { return nameOfVariable_; }
    // The plain store of the name (absent reads as empty); kept for settings.
    void setName(std::string name) { nameOfVariable_ = std::move(name); }
    int64_t serialNumber() const { return serialNumber_; }
    int64_t variableSerialNumber() const override { return serialNumber_; }
    void setSerialNumber(int64_t serial) { serialNumber_ = serial; }
    int64_t versionNumber() const { return versionNumber_; }
    void updateVersionNumber();
    // "Type": selects the class when a document is read (base: a report and the empty text).
    std::string type() const override;
    // What settings that pick variables get: "Number", "String", "Font", ... (base: a report and "Number").
    std::string returnType() const override;
    // 0 a variable, 1 a group start, 2 a group end.
    int32_t collapserType() const override { return 0; }
    bool isValid() const override { return entryIsValid_; }
    bool validAsAParameter() const { return isValid(); }
    virtual bool isCyclic() const { return false; }
    // Reads that column's property of the given code (the column menu's
    // statistics); kinds that read no column statistic ignore it.
    virtual void selectColumn(KRColumnLink* column, int32_t tag) {}
    // The name of the type icon.
    virtual std::string imageName() const { return "Parameter"; }

    // ---- naming ----
    // The undoable rename: records the old name, stores the new one, shows it
    // and has the document rebuild its name table.
    void setNameField(const std::optional<std::string>& name);
    // Stores and shows the name; no undo, no name-table rebuild.
    void setVariableName(const std::optional<std::string>& name);
    // The name field's action: the first line, at most 1,000 characters.
    virtual void nameChanged(platform::TextField& field);
    void setNameValidityReasonWhyInvalid(bool valid, const std::optional<std::string>& reason);
    bool nameIsValid() const { return nameIsValid_; }
    const std::optional<std::string>& reasonWhyNameInvalid() const { return reasonWhyNameInvalid_; }
    virtual std::optional<std::string> whyIsThisInvalid() const;

    // ---- entries ----
    // Refused (bare report) for none, the name "Name", an entry registered
    // before or a name taken.
    void connectWithName(const std::shared_ptr<KRDependencyBase>& entry, const std::string& name);
    void disconnect(KRDependencyBase* entry);
    KRDependencyBase* objectWithName(const std::string& name) const;
    std::vector<std::string> objectNames() const;
    virtual KRDependencyBase* targetForName(const std::optional<std::string>& name);
    virtual std::string nameForTarget(const KRDependencyBase& target) const;
    std::string nameForObject(const KRDependencyBase& object) const override { return nameForTarget(object); }

    // ---- change and validity ----
    // A fresh version number, then the broadcast.
    void thisControllerChanged();
    void thisControllerChanged(KRVisitedSet& visited);
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    bool allowChangeToUI() override { return !thisVariableIsLocked_; }
    bool allowChangeToUIAlreadySentFor(KRDependencyBase*, KRVisitedSet&) override { return !thisVariableIsLocked_; }
    bool allowInteractiveChange() override { return !thisVariableIsLocked_; }
    void updateValidity();
    virtual bool localValidity() const { return true; }
    virtual void forceViewReset() {}
    virtual void updateDrawingCommandMenus() {}
    virtual void resetViewsAndValidity();
    // Passed to every entry.
    virtual void drawingCommandsWereReordered();
    virtual void parametersAddedOrRemoved();
    virtual void establishDependencyConnections();
    void replacedColumnWithColumn(KRColumnLink* oldColumn, KRColumnLink* newColumn);
    void columnChangedToString(int64_t position);
    void updateAllColumnMenus() override;

    // ---- document ----
    void setDocument(KRDocumentLink* document) override;
    virtual void finishConnections();

    // ---- saving ----
    virtual platform::PropertyList propertyList(const platform::PropertyList& context);
    // Anything but a dictionary is ignored.
    using VQDraggableEntry::fillFromPropertyList;
    virtual void fillFromPropertyList(const platform::PropertyList& dictionary);

    // ---- undo ----
    platform::UndoManager* undoManager() override;
    bool isUndoing() override;
    bool hasStartedAnUndoStream() override;
    void startingAnUndoStream() override;
    void endingAnUndoStream() override;
    void setActionName(const std::string& name);
    // {"ParameterNumber", "ParameterData", "Selector"} on the document's undo
    // manager; nothing (a report) while the variable is not in the list.
    void recordUndoWithSelectorArgument(const std::string& selector, const platform::PropertyList& argument);
    void recordUndoFor(KRDependencyBase& target, const std::string& operation, const platform::PropertyList& argument) override;
    void undoCommand(const platform::PropertyList& record);
    void undoForTarget(const platform::PropertyList& record);
    bool answers(KROwnerQuestion question) const override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;
    // The position in the document's list: -1 for the animation slider, none when absent.
    static std::optional<int64_t> numberOfParameter(KRDocumentLink& document, const KRVariable* variable);
    // The document's replay of a record: finds the variable by "ParameterNumber".
    static void undoParameter(KRDocumentLink& document, const platform::PropertyList& record);

    // ---- the row (headless) ----
    // Builds the row on first use.
    virtual void containingView();
    // The row in the definitions list: the kind's picture and the name field
    // on its top line, then a line for each of the kind's controls
    // (rowLines), laid out once.
    std::shared_ptr<platform::View> containingListView() override;
    // A line without a name gives its control the line's whole width.
    struct RowLine {
        std::string name;
        std::shared_ptr<platform::View> control;
    };
    // The controls the kind's row shows below the name, each with its name
    // (the kind makes them in containingView); none by default.
    virtual std::vector<RowLine> rowLines() { return {}; }
    // The row's parts, while it exists. The lock is a button that locks and
    // unlocks; the dot and the lock show the variable's state.
    struct Row {
        std::shared_ptr<platform::View> view;
        std::shared_ptr<platform::View> picture, dot;
        std::shared_ptr<platform::Button> lock;
        std::shared_ptr<KRGearButton> gear;
        std::shared_ptr<KRGearButtonDelegate> gearMenus;  // what the gear asks for its menu
        // The names and controls of the lines below the top line.
        std::vector<std::shared_ptr<platform::View>> lineViews;
        bool hasDisclosure = false;
        bool disclosureOpen = false;
        // The kind's control lines are laid out when the list first asks.
        bool linesPlaced = false;
    };
    Row* row() const { return row_.get(); }
    // The row as wide and tall as the list shows it, and the height of a
    // line: the list sets its rows 2 points in, and its pane is 250 wide.
    static constexpr double kRowWidth = 248, kRowHeight = 28, kLineHeight = 24;
    bool viewExists() override { return row_ != nullptr; }
    virtual bool hasConnectedUI() const { return row_ != nullptr; }
    // Takes over the row of another variable ("Wrong type - %@" for another kind).
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    const std::shared_ptr<platform::TextField>& nameField() const { return nameField_; }
    void setNameFieldControl(const std::shared_ptr<platform::TextField>& field);
    virtual bool isOpen() const;
    virtual void setOpen(bool open);
    bool toggleIsOpen() const { return viewIsOpen_; }
    void updateDotView();
    bool dotShown() const { return dotShown_; }
    bool lockIconShown() const { return lockIconShown_; }
    // The lock button's action: locks an unlocked variable, unlocks a locked one.
    void toggleLock();
    // Shows whyIsThisInvalid next to the dot while invalid.
    void mouseDownInImageView();

    // ---- lock ----
    bool isLocked() const { return thisVariableIsLocked_; }
    void setLocked(bool locked) { thisVariableIsLocked_ = locked; }
    void lockVariable();
    void unlockVariable();
    void setLockVariable(bool locked);

    // ---- comment note ----
    const std::optional<std::string>& commentNote() const { return commentForComputation_; }
    std::string commentForPopupWindow() const override { return commentForComputation_.value_or(std::string()); }
    void addNote();
    void createNoteButton();
    // The note button: shows the note window, or closes it.
    void toggleNodePopUp();
    void setNewCommentString(const std::string& text) override;
    void changeCommentStringWithUndo(const std::string& text);
    void commentWindowClosed() override;
    bool commentWindowOpen() const { return controllerForComment_ != nullptr; }
    MBCommentController* controllerForComment() const { return controllerForComment_.get(); }
    const std::shared_ptr<platform::Button>& noteButton() const { return commentButton_; }
    // Points kept free at the right of the row for the note button.
    double emptySpaceOnRight() const { return emptySpaceOnRight_; }
    virtual std::optional<std::string> stringToolTipForVariable() const { return std::nullopt; }

    // ---- gear menu and ordering ----
    virtual std::shared_ptr<platform::Menu> gearMenuFor();
    void addClientSupplierMenus(platform::Menu& menu);
    // The address of the help page of the variable's kind.
    std::string helpPage() const;
    // 1 after, -1 before, never 0.
    int compareLocationInList(const KRVariable* other);

    // ---- the "Suppliers" and "Clients" menus ----
    KRDependencyTracker& supplierTracker() override { return trackers_.suppliers(); }
    KRDependencyTracker& clientTracker() override { return trackers_.clients(); }
    KRTrackedKind trackedKind() const override { return KRTrackedKind::Variable; }
    int64_t trackedTag() override { return serialNumber_; }
    std::string trackedTitle() override { return nameOfVariable_.empty() ? "(Untitled)" : nameOfVariable_; }
    int64_t trackedOrder() override;
    platform::View* trackedRowView() override { return row_ ? row_->view.get() : nullptr; }
    platform::View* trackedPointView() override { return nameField_.get(); }
    bool trackedIsAnimation() override;

    // ---- editing registration ----
    void controlTextDidBeginEditing(platform::TextField& field) override;
    void controlTextDidChange(platform::TextField& field) override;
    void controlTextDidEndEditing(platform::TextField& field) override;
    bool commitEditing() override;
    void discardEditing();
    bool haveStartedEditing() const { return haveStartedEditing_; }

    // ---- the list entry ----
    bool answersEntryOperation(VQEntryOperation operation) const override;
    std::string entryClassName() const override { return className(); }
    VQEntryDescription propertyListForList(const platform::PropertyList& argument) override;
    // The picture a drag of the variable's row shows (one for every kind).
    std::shared_ptr<platform::BitmapImage> entryImage() override;
    bool collapserOpen() const override { return isOpen(); }
    void setOpenCollapser(bool open) override { setOpen(open); }
    // The list lets go of the variable: it leaves its document and every link.
    void removeAllConnections() override { setDocument(nullptr); }

    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // Tests only: the row a variable would build, with or without a disclosure.
    void setRowForTesting(bool withDisclosure);

protected:
    // Inside one undo stream of the document (opened when none is).
    template <class F>
    void insideUndoStream(F&& body) {
        bool opened = document() && !document()->hasStartedAnUndoStream();
        if (opened) startingAnUndoStream();
        body();
        if (opened) endingAnUndoStream();
    }
    bool documentIsReadOnly() { return document() && document()->isReadOnly(); }
    // Continuous controls (slider, date picker, font panel) record one undo
    // step per drag: the first change schedules `released` on the main run
    // loop, where it runs once the mouse is released; later changes of the
    // drag schedule nothing. The flag is cleared when it runs.
    void scheduleMouseRelease(std::function<void()> released);
    bool haveAddedCallback() const { return haveAddedCallback_; }
    void cancelPendingMouseRelease();
    // The floating alert "Locked" next to a control.
    static void showLockedAlert(const platform::View* view);
    void setEntryIsValid(bool valid) { entryIsValid_ = valid; }
    // Lays the kind's control lines out again (a kind whose lines come and
    // go calls it); nothing before the list has asked for the row.
    void placeRowLines();
    KRVariableEntry* entryFor(const KRDependencyBase* node) const;

private:
    struct Entry {
        std::shared_ptr<KRDependencyBase> node;
        KRVariableEntry* entry = nullptr;
    };
    void removeNote();
    // The dot, the lock, the gear and the note button at the top line's right,
    // and the name field up to them.
    void placeTopLine();
    // The parts of the row answer to this variable.
    void connectRowParts();
    void showLockIcon(bool shown);
    // The note button's picture: the window open or not.
    void showNoteOpen(bool open);
    void beginEditingRegistration(bool fromNameField);
    void endEditingRegistration();

    std::string nameOfVariable_;
    int64_t serialNumber_ = 0;
    int64_t versionNumber_ = 0;
    bool viewIsOpen_ = false;
    bool haveStartedEditing_ = false;
    bool thisVariableIsLocked_ = false;
    bool nameIsValid_ = true;
    bool entryIsValid_ = true;
    std::optional<std::string> reasonWhyNameInvalid_;
    std::map<std::string, KRDependencyBase*> objectByName_;
    std::vector<Entry> allObjects_;
    std::optional<std::string> commentForComputation_;

    std::unique_ptr<Row> row_;
    std::shared_ptr<platform::TextField> nameField_;
    KRDependencyTrackers trackers_{*this};
    std::shared_ptr<platform::Button> commentButton_;
    bool dotShown_ = false;
    bool lockIconShown_ = false;
    std::unique_ptr<MBCommentController> controllerForComment_;
    bool haveAddedCallback_ = false;
    double emptySpaceOnRight_ = 0;
};

// A variable that expressions and texts look up by name: numbers (dates as
// seconds since 1970) and texts. It takes part in the name lookups only while
// its name is valid.
class KRParameterController : public KRVariable {
public:
    // The parameter behind a link; none for a variable that is no parameter.
    static KRParameterController* from(KRVariableLink* link) {
        return link && link->isParameter() ? static_cast<KRParameterController*>(link) : nullptr;
    }
    std::string className() const override { return "KRParameterController"; }
    std::string description() const override;
    std::string imageName() const override { return "Parameter - Number"; }
    bool isParameter() const override { return true; }
    bool isNumber() const override { return false; }
    bool isString() const override { return false; }
    bool isDate() const override { return false; }
    // The number (a date as seconds since 1970); NaN without one.
    double valueOfVariable() const override { return std::numeric_limits<double>::quiet_NaN(); }
    std::string valueOfString() const override { return {}; }
    virtual std::optional<std::string> valueDescription() const { return std::nullopt; }
    // Sets the value from a text (batch runs, the embedding interface); the
    // kinds that accept it evaluate or store it and notify (base: a bare report).
    virtual void setValue(const std::optional<std::string>& text);
    virtual void setDoubleValue(double value);
    // Whether the parameter is in the name table: its name is valid and so is
    // the rest of it (a typed value that gives no number is left out).
    virtual bool variableShouldBeIncluded() const { return isValid(); }
    void nameChanged(platform::TextField& field) override;

    // A new parameter of the kind the dictionary describes, attached to the
    // document and filled from the dictionary.
    static std::shared_ptr<KRParameterController> createFor(KRDocumentLink* document, const platform::PropertyList& dictionary);

protected:
    // Validity check: true when the validity flipped (the document's name
    // table was rebuilt then).
    bool validityCheck();
    // Broadcast to the clients (when any), then the document's notice.
    void notifyValueChanged();
    // The user-edit pattern: false (with the field showing the stored text
    // again) in a read-only document or while locked.
    bool acceptUserEdit(platform::TextField& field, const std::string& stored);
};
