#pragma once
// The custom legend ("Custom Legend"; older documents' "Color Legend"): a
// legend frame like the automatic legend's, whose rows come from an ordered
// list of entries the user builds by hand (KRCustomLegendCommandEntry and
// its kinds). An entry may give several rows; the rows are spread over the
// "Layout" columns in list order. The entries live in a draggable list whose
// delegate the command is: added, removed, dropped, moved with undo.
//
//   KRCustomLegendCommand.cpp         entries, rows, storage, undo keys, document and selection
//   KRCustomLegendCommand+Panel.cpp   the settings view "Advanced Legend Command" and its drops
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Legend/KRLegendCommand.h"
#include "app/Foundation/Utilities/Dependency/KRSelectionFollower.h"
#include "app/Model/CommandBase/KRCardList.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

namespace platform {
class Button;
class PopUpButton;
class View;
}  // namespace platform
class KRCustomLegendCommandEntry;
class VQViewList;

class KRCustomLegendCommand : public KRLegendCommand, public VQDraggableViewsControllerDelegate {
public:
    using EntryPtr = std::shared_ptr<KRCustomLegendCommandEntry>;
    static constexpr const char* kIndexOutOfRange = "Custom legend index out of range";

    KRCustomLegendCommand();
    ~KRCustomLegendCommand() override;
    std::string className() const override { return "KRCustomLegendCommand"; }
    std::string type() const override { return "Custom Legend"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/CustomLegend"); }
    bool choosesEntries() const override { return false; }
    // The entry list is made before the settings are connected.
    void finishConnections() override;

    // ---- the entries ----
    VQDraggableViewsController& entryList() const { return *entries_; }
    std::vector<EntryPtr> entries() const;
    // The command's own settings' and each entry's ("its entry 2 …").
    std::vector<std::string> storedReferenceProblems() override;
    // The entry class for a stored "Type" (a variable entry for an unknown one).
    static EntryPtr createEntryForType(const std::string& type, KRCustomLegendCommand* legend);
    // The six add actions: a new entry of the kind at the end, one undo step;
    // nothing in a read-only document.
    EntryPtr addCommmandEntry();
    EntryPtr addMarkerEntry();
    EntryPtr addColorEntry();
    EntryPtr addVariableEntry();
    EntryPtr addPatternEntry();
    EntryPtr addTitleEntry();
    EntryPtr addEntryOfType(const std::string& type);
    // An entry removes itself, one undo step.
    void removeLine(KRCustomLegendCommandEntry& entry);
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- rows ----
    // The sum of the entries' rows.
    int64_t numberOfLegendEntries() const;
    // The rows in list order, p = ceil(rows / columns) to a column.
    std::vector<Column> controllersByColumn() const override;
    int64_t maximumNumberOfRows() const { return rowCount(controllersByColumn()); }
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override;

    // ---- storage ----
    // "Entries": one dictionary per entry.
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    // An older "Color Legend" is converted first.
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    static platform::PropertyList convertColorLegend(const platform::PropertyList& stored);

    // ---- undo keys: an entry is "Line-%d" ----
    std::optional<std::string> findKeyFor(const KRDependencyBase& object) override;
    KRDependencyBase* targetForKey(const std::string& key) override;
    void sendToController(const platform::PropertyList& record);
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // ---- document and selection ----
    void setDocument(KRDocumentLink* document) override;
    void establishDependencyConnections() override;
    void drawingCommandsWereReordered() override;

    // ---- dropped variables (+Panel.cpp) ----
    // "Color Scheme - <serial>" and "Marker Scheme - <serial>".
    std::vector<std::string> additionalDraggingTypes() const override;
    bool handleCommandDrag(const KRRowDrop& drop) override;

    // ---- the settings view (+Panel.cpp) ----
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    // The panel once made; its row shows it while open.
    const std::shared_ptr<platform::View>& panelView() const { return panelView_; }
    // (The row's own views are viewExists: the command list finds the row
    // clicked by them, before the panel is made.)
    bool panelExists() const { return panelView_ != nullptr; }
    void clearView() override;
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void adjustView();
    const std::shared_ptr<platform::PopUpButton>& addEntryButton() const { return addEntryPopUp_; }
    // The row's settings area: an "Entries" page with the "Add Entry"
    // pull-down above the list of the entries' cards (KRCustomLegendEntryView),
    // each card the entry's heading and the lines of the settings it uses
    // now, numbered by the entry ("Text 2"). A card dragged in the list
    // moves its entry.
    static constexpr const char* kEntriesGroup = "Entries";
    static constexpr const char* kAddEntryLine = "Add Entry";
    // The six buttons under the pull-down, one a kind, each adding an entry
    // of its kind in one undo step, as the pull-down's items do.
    static constexpr const char* kAddButtonsLine = "Add Entry Buttons";
    // A kind's button: its title, the words it is read out by and its tip.
    struct AddButton {
        const char* title;
        const char* action;
        const char* toolTip;
    };
    static const std::vector<AddButton>& addButtons();
    static constexpr const char* kEntryListLine = "Entry List";
    // The lines of the entries' cards, by name, in list order.
    std::vector<std::pair<std::string, KRInputController*>> entryLines() const;
    KRInputController* entryLineInput(const std::string& name) const;
    std::shared_ptr<platform::View> settingControl(const std::string& name) override;
    std::shared_ptr<platform::View> buttonLineControl(const KRPanelEntry& line) override;
    std::optional<double> wholeLineHeight(const std::string& name) const override;
    std::string settingLineTitle(const std::string& name) const override;
    // The line of the six add buttons.
    std::shared_ptr<platform::View> addButtonsView();
    // An entry's card: its heading and its lines for its place in the list.
    void layOutEntryView(KRCustomLegendCommandEntry& entry);
    // A change of an entry may show other lines on its card (a marker that takes no fill).
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    const std::vector<std::shared_ptr<platform::Button>>& buttons() const { return buttons_; }
    const std::shared_ptr<VQViewList>& viewList() const { return viewList_; }
    double lastListHeight() const { return listHeight_; }
    double settingsViewGrowth() const { return viewGrowth_; }

    // ---- the entry list's delegate ----
    // Its changes are refused in a read-only document; a move by drag is one
    // step of the document's undo ("Undo Move Entries") (KRCardList).
    bool answersListOperation(VQListDelegateOperation operation) const override;
    bool allowChange() override { return cards_.allowChange(); }
    std::string delegateClassName() const override { return className(); }
    VQEntryPtr controllerForPropertyList(VQDraggableViewsController& controller,
                                         const VQEntryDescription& description) override;
    void removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController& controller) override;
    void entriesWereAddedToViewControllerControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                           VQDraggableViewsController& controller,
                                                           bool created) override;
    void entriesWereRemovedFromViewController(VQDraggableViewsController& controller) override;
    void entriesMoved(VQDraggableViewsController& controller) override;
    void addedEntryToController(const VQEntryPtr& entry, VQDraggableViewsController& controller) override;
    bool canRemoveEntriesFromController(const std::vector<VQEntryPtr>&, VQDraggableViewsController&) override {
        return true;
    }
    void undoForDragControllerActionArgument(VQDraggableViewsController& controller, const std::string& action,
                                             const VQListUndoArgument& argument) override;
    platform::UndoManager* documentUndoManager() override { return cards_.undoManager(); }
    void userActionStartedForDragController(VQDraggableViewsController&) override { startingAnUndoStream(); }
    void userActionEndedForDragController(VQDraggableViewsController&) override { endingAnUndoStream(); }
    void selectionInside(VQDraggableViewsController& controller) override;
    void startingASelect(VQDraggableViewsController& controller) override { selectionInside(controller); }

private:
    // An entry at the end of the list with undo, connected.
    void appendEntry(const EntryPtr& entry);
    // The view list made and its cards laid out, as wide as the settings area.
    VQViewList* preparedEntryList();
    // The cards laid out again once the run loop turns (entries moved, or
    // an entry shows other settings).
    void refreshEntryViews();
    bool refreshPending_ = false;
    void reportChange();

    std::unique_ptr<VQDraggableViewsController> entries_;
    // The entries' cards in the settings area.
    KRCardList cards_{*this};
    // One selection in the document: the entries' or another list's.
    KRSelectionFollower selection_{this, [this] {
        if (entries_) entries_->deselectAll();
    }};
    // The double-click records of the icons of the drawing being made.
    mutable std::vector<KRClickRegion> iconClicks_;

    // The settings view (its model).
    std::shared_ptr<platform::View> panelView_;
    std::shared_ptr<platform::PopUpButton> addEntryPopUp_;
    std::vector<std::shared_ptr<platform::Button>> buttons_;
    std::shared_ptr<VQViewList> viewList_;
    double listHeight_ = 4;
    double viewGrowth_ = 0;
};
