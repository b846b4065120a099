#pragma once
// The setting that points at one column of the document's table: the x and
// y columns of a plot, the column of a mask line, the column a variable
// reads. It holds a position in the table's column list and the column
// found there, and keeps the two in step while columns move, disappear,
// are replaced or change kind. The chosen column is the setting's supplier,
// so a change of the column's data reaches the owner; a column that depends
// on the setting itself is never chosen.
//
// A saved document stores the bare position. A copy (the pasteboard, undo
// snapshots, duplicates) stores a reference that survives pasting into
// another table: {"Number": position, "Serial": the column's identity,
// "Group Hierarchy": the names of its enclosing groups, outermost first,
// "Column Name"}, resolved once when the document links its objects.
//
// The position -2 means "nothing". A stored value that is neither form (a
// text, another negative number, a dictionary without a position or, from
// another writer, a name) names nothing and is said as the setting's problem.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Settings/InputControllers/KRMenuHover.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"

namespace platform {
struct Event;
class TabView;
}  // namespace platform
class KRColumnLink;
class KRColumnSelectorMenu;

// With a pop-up (KRColumnSelectorMenu), the setting shows the table's
// columns: the none entry and a separator, then every top-level entry,
// groups collapsed into submenus filled when they open, except the
// outermost group around the chosen column, whose content is spread out
// under disabled headers with indentation marks. Columns the filter refuses
// show in red with the reason as tool tip (and can be chosen); columns that
// read the setting show greyed with " (Circular)" and cannot. Columns are
// dragged out with the command key and dropped on the pop-up, as
// ".column.doc-%@" and "KRColumn-%@" of the document's serial number.
class KRColumnSelectorController : public KRInputController,
                                   public KRTrackedSelector,
                                   public platform::MenuDelegate,
                                   public platform::ToolTipOwner {
public:
    using Ptr = std::shared_ptr<KRColumnSelectorController>;
    static constexpr int64_t kNothing = -2;

    // Position -2, dates allowed, everything else off.
    KRColumnSelectorController() = default;
    ~KRColumnSelectorController() override;
    std::string className() const override { return "KRColumnSelectorController"; }

    // ---- The filter (configuration: no undo, no broadcast) ----
    void shouldAllowStringColumns();
    void setAllowStrings(bool flag);
    void shouldAllowVariableColumns();
    void shouldAllowRowNumberColumn();
    void dontAllowDateColumns();
    void setAllowDates(bool flag);
    void dontAllowNumberColumns();
    bool allowStrings() const { return allowStrings_; }
    bool allowDates() const { return allowDates_; }
    bool allowVariable() const { return allowVariable_; }
    bool allowRowNumberColumn() const { return allowRowNumberColumn_; }
    bool allowNumerical() const { return !banNumerical_; }
    // The filter; a refusal may give a reason.
    bool allowColumnReason(KRColumnLink& column, std::string* reason);

    // ---- Queries ----
    // The column at the position when it passes the filter; none otherwise.
    KRColumnLink* selectedColumn();
    // The dependency menus list the chosen column in place of the setting.
    KRDependencyBase* trackedSelection() override { return dynamic_cast<KRDependencyBase*>(selectedColumn()); }
    bool somethingSelected() { return selectedColumn() != nullptr; }
    bool nothingSelected() const { return whichColumnSelected_ < 0; }
    int64_t locationOfSelectedColumn();
    // The change number of the selected column; 0 without one.
    int64_t serialNumberForSelectedColumn();
    // The position; -2 when the held column fails the setting's own flags.
    int64_t whichColumnSelected();
    int64_t storedIndex() const { return whichColumnSelected_; }
    // The column held as supplier (whether or not it passes the filter).
    KRColumnLink* heldColumn() const { return selectedColumn_; }
    KRCommandLink* usedInsideCommand() override;
    std::string description() const;

    // ---- Setting the selection ----
    void setStartingSelection(int64_t index);
    void setSelectedColumnWithoutUndo(KRColumnLink* column);
    // The undo and redo step.
    void setSelection(const platform::PropertyList& number) { setSelectionRecordUndo(number.asInteger(kNothing), true); }
    void setSelectionRecordUndo(int64_t index, bool recordUndo);
    void setSelectedColumn(KRColumnLink* column);
    // Re-points the setting to a same-named column of a dropped set (keys:
    // names, preceded by enclosing group names each followed by a line break).
    void changeColumnIfNameMatches(const std::map<std::string, KRColumnLink*>& columns) override;

    // ---- Saving and linking ----
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    void establishDependencyConnections() override;
    // Whether the column a stored reference named was not found when the
    // reference was resolved (so nothing is selected where the document
    // had a column), until another reference is read or a column chosen.
    bool lostItsStoredColumn() const { return lostReason_ && whichColumnSelected_ == kNothing; }
    // Why the column a stored setting named is not drawn, as the end of a
    // sentence about the setting ("names column 42, and the table has 6",
    // "... which it does not take: Needs to be a numerical column"); none
    // when it is drawn, the setting named nothing, or the user has chosen
    // since.
    std::optional<std::string> storedReferenceProblem() override;
    // Whether a stored value is a position this setting reads: a whole
    // number, 0 or more, or -2 for nothing.
    static bool isStoredPosition(const platform::PropertyList& value);
    // A stored reference whose position and name disagreed was resolved by
    // its name: what was re-pointed, for the owner to say; taken once.
    std::optional<std::string> takeRepointedNote();
    bool hasBeenEstablished() const { return hasBeenEstablished_; }
    void addRobustReferenceToDictionary(KRColumnLink* column, platform::PropertyList& dictionary);
    KRColumnLink* resolveFromRobustReference(const platform::PropertyList& reference);
    void setDocument(KRDocumentLink* document) override;
    void setUsedInside(KRDependencyBase* owner) override;
    void addSupplier(KRDependencyBase* node) override;
    void removeSupplier(KRDependencyBase* node) override;

    // ---- Notices of the document, the table and the owner ----
    void columnsWereReordered() override;
    void columnsWillBeRemoved(const std::set<int64_t>& positions) override;
    void replacedColumnWithColumn(KRColumnLink* oldColumn, KRColumnLink* newColumn) override;
    void columnChangedToString(int64_t position) override;
    void columnTypeMightHaveChanged(int64_t position) override;
    void forceColumnSelectorUpdate() override;
    void updateAllColumnMenus() override { updateMenu(); }

    // ---- Pop-up rebuilds ----
    // Marks a rebuild as pending and asks the document to run it on the
    // next turn of the run loop (only with a document and a pop-up).
    void updateMenu();
    void forceMenuUpdate();
    void updateValidityOfSelection();
    // The document runs a pending rebuild.
    void updateMenuContent() override;
    bool menuNeedsToBeUpdated() const { return menuNeedsToBeUpdated_; }
    int menuRebuilds() const { return menuRebuilds_; }
    const std::shared_ptr<platform::PopUpButton>& popUpMenu() const { return popUpMenu_; }
    bool hasConnectedUI() const override { return popUpMenu_ != nullptr; }

    // ---- The user interface ----
    // A panel's pop-up: refused with a message unless it is a
    // KRColumnSelectorMenu; its items but the first go and nothing is chosen.
    // None lets the pop-up go.
    void setPopUpMenu(const std::shared_ptr<platform::PopUpButton>& popUp);
    // A pop-up an owner made: the same without touching the choice; keeps its tool tip.
    void connectPopUpMenu(const std::shared_ptr<platform::PopUpButton>& popUp);
    // Takes a template's pop-up and optional views; "Wrong type - %@" for another class.
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    std::shared_ptr<platform::Window> window() const { return popUpMenu_ ? popUpMenu_->window() : nullptr; }
    // The full menu before the pop-up opens; with none, the menu closed.
    void updatePopUpMenu(platform::PopUpButton* popUp);
    // Builds the full menu; the item position of the held column, -1 when not listed.
    int updateMenuReturnSelection(platform::Menu& menu);
    // Items for the list entries from start to end (excluded) at the position.
    int addToMenu(platform::Menu& menu, int& position, int64_t start, int64_t end, KRVisitedSet& known);
    // Styles a column's item: red with the reason, circular, or plain.
    void updateItemBasedOnColumn(platform::MenuItem& item, KRColumnLink& column, KRVisitedSet& known);
    // A context-menu item with the title holding the setting's submenu "Context Menu".
    std::shared_ptr<platform::Menu> addToContextMenu(platform::Menu& menu, const std::string& title);
    void menuNeedsUpdate(platform::Menu& menu) override;
    void menuWillHighlightItem(platform::Menu& menu, platform::MenuItem* item) override;
    // The user's choice ("columnSelected:"): an item, or the pop-up with its chosen item.
    void columnSelected(platform::ActionSender& sender);
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The pop-up's tool tip: the stored one and the chosen column's group path.
    std::string viewStringForToolTip(platform::View& view, int tag, platform::GraphicsPoint point,
                                     int userData) override;
    std::string toolTipText();
    const std::string& storedToolTip() const { return storedToolTip_; }
    void setStoredToolTip(std::string tip) { storedToolTip_ = std::move(tip); }
    // The owner's views that follow the choice: hidden while something is
    // chosen; hidden while nothing is; tabs "First" and "Other"; a tab per kind.
    void setFirstView(std::shared_ptr<platform::View> view) { firstView_ = std::move(view); }
    void setOtherThanFirstView(std::shared_ptr<platform::View> view) { otherThanFirstView_ = std::move(view); }
    void setFirstOrOtherViews(std::shared_ptr<platform::TabView> view) { firstOrOtherViews_ = std::move(view); }
    void setTypeSpecificViews(std::shared_ptr<platform::TabView> view);
    void updateViewsNow();
    // "Nothing", "Variable", "Date", "StringAndNumber", "Number", "StringOnly" or empty.
    std::string typeKeyOfHeldColumn() const;
    // Drags and drops.
    std::vector<std::string> dragTypes();
    // The document's private column type that the pop-ups register, for the
    // document of that serial number; other views taking columns accept it too.
    static std::string documentColumnType(int64_t documentSerial);
    // The column's icon centred on the press; a beep without a column.
    void dragColumnOutOf(KRColumnSelectorMenu& popUp, const platform::Event& press);
    bool acceptsDroppedColumn(KRColumnLink* column);
    bool dropColumn(KRColumnLink* column);
    // The hover arrow at the column of a lingering item (1.5 seconds).
    void displayArrow(platform::MenuItem* item);
    void enableArrow() { hover_.enableArrow(); }
    bool shouldShowArrow() const { return hover_.showsArrow(); }

    // Neutral answers, so that a selector can own an input that asks them.
    bool answers(KROwnerQuestion question) const override;

    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // The name of the indentation mark that reference menus show before an
    // entry enclosed by `depth` groups; empty at the top level.
    static std::string imageForIndent(int depth) { return depth > 0 ? "Indent " + std::to_string(depth) : std::string(); }

private:
    KRDataTableLink* table();
    KRColumnLink* entryAt(int64_t position);
    int64_t positionOf(KRColumnLink* column);

    void setSelectedColumnFromWhichColumn();
    void disconnectHeldColumn();
    void holdColumn(KRColumnLink* column);
    void updateViews() { updateViewsNow(); }
    std::shared_ptr<platform::MenuItem> itemAt(platform::Menu& menu, int position);
    void styleGroupItem(platform::MenuItem& item, const std::string& title, int64_t opener);
    void addGroupMembers(platform::Menu& menu, int& position, int64_t opener, KRVisitedSet& known);
    int64_t pastGroupEnd(int64_t opener);
    bool groupHoldsSelection(int64_t opener);
    void keepOnlyTheNoneEntry(platform::Menu& menu);
    void attachPopUp(const std::shared_ptr<platform::PopUpButton>& popUp);
    void stopHover() { hover_.stop(); }
    void showAlertsAfterChoice();
    std::vector<std::string> groupPathOf(int64_t position);
    KRColumnLink* resolveByGroupPath(const std::vector<std::string>& path, const std::string& name);
    KRColumnLink* resolveForeignReference(const platform::PropertyList& reference);
    int64_t dataColumnCount();
    std::string lostReasonFor(const platform::PropertyList* reference);

    std::shared_ptr<platform::PopUpButton> popUpMenu_;
    std::shared_ptr<platform::Menu> contextMenu_;
    std::string storedToolTip_;
    int toolTipTag_ = 0;
    std::shared_ptr<platform::View> firstView_, otherThanFirstView_;
    std::shared_ptr<platform::TabView> firstOrOtherViews_, typeSpecificViews_;
    std::map<std::string, int> typeToViewIndex_;
    KRMenuHover hover_{[this](platform::MenuItem* item) { displayArrow(item); }};
    bool allowStrings_ = false;
    bool allowDates_ = true;
    bool allowVariable_ = false;
    bool banNumerical_ = false;
    bool allowRowNumberColumn_ = false;
    bool menuNeedsToBeUpdated_ = false;
    bool viewsNeedToBeUpdated_ = false;
    bool selectedColumnIsAllowedUpToDate_ = false;
    bool selectedColumnIsAllowedCached_ = false;
    int64_t whichColumnSelected_ = kNothing;
    KRColumnLink* selectedColumn_ = nullptr;
    KRDependencyBase* selectedNode_ = nullptr;
    std::optional<platform::PropertyList> requestedInfo_;
    std::optional<int64_t> requestedSerialNumber_;
    bool hasBeenEstablished_ = false;
    // What the stored reference read last named: its position (none when it
    // named nothing, -2 for a name alone) and whether another process wrote
    // it (its serial number then names nothing here).
    std::optional<int64_t> storedPosition_;
    bool foreignReference_ = false;
    std::optional<std::string> lostReason_;
    // What the setting says of a stored value it could not read as a
    // reference (it then names nothing), until another is read or a column chosen.
    std::optional<std::string> unreadable_;
    std::optional<std::string> repointedNote_;
    KRNoticeFollowing documentNotices_{
        this,
        {KRDocumentNotice::ColumnsWereReordered, KRDocumentNotice::UpdateAllColumnMenus,
         KRDocumentNotice::ForceColumnSelectorUpdate, KRDocumentNotice::ColumnTypeMightHaveChanged,
         KRDocumentNotice::ColumnsWillBeRemoved}};
    int menuRebuilds_ = 0;
};
