#pragma once
// The base of every entry of a graph's command list: the style sheet, the
// canvas, the axes, command groups and every drawing command.
//
// Its settings are input controllers attached by name; the name is also the
// key under which the setting is saved, restored and addressed by undo. The
// command is the owner of its settings (it records their undo steps and
// answers their variable look-ups), a client of each of them, and a supplier
// of its graph, so a change of any setting reaches the graph. It writes
// itself as a property list and fills itself from one, keeps the cached
// drawing its graph asks for with a change count, carries the hide and
// exclude switches the graph's filters read, and records undo steps that
// find their way back to it by graph position and command position.
//
// Operations that only a command kind can answer have a neutral default.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRDerivedColumn.h"
#include "app/Model/CommandBase/KRParameterTableView.h"
#include "app/Model/CommandBase/KRSettingGroups.h"
#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyTracker.h"
#include "app/Foundation/Views/CommandView/KRCommandViewCommand.h"
#include "app/Foundation/Views/MBCommentController.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Control.h"
#include "platform/UI/Cursor.h"
#include "platform/UI/Menu.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/DragSupport/VQDraggableEntry.h"

namespace platform {
class Button;
class View;
class Popover;
class TabView;
class TextField;
class ToolTipOwner;
}  // namespace platform
class AmbrelColumn;
class KRButtonInputController;
class KRColumnSelectorController;
class KRCommandView;
class KRFontInputController;
class KRMaskInputController;
class KRNumberInputController;
class KRPanelLayout;
class VQDataStorage;
class VQDraggableViewsController;
class VQDraggableEntry;
class VQDrawingGroup;

// A drag released over a command's row: the pasteboard's types; for a drag
// out of a draggable list (columns of the table), the list and the entry
// the drag started at; and the view the drag came from (none from another
// program).
struct KRRowDrop {
    std::vector<std::string> types;
    const VQDraggableViewsController* list = nullptr;
    std::shared_ptr<VQDraggableEntry> entry;
    const platform::View* source = nullptr;
};

struct KRPanelEntry;
class DataDrawingCommand : public KRCommandLink,
                           public KRTrackedObject,
                           public platform::ControlTarget,
                           public MBCommentControllerDelegate,
                           public VQDraggableEntry,
                           public KRCommandViewCommand {
public:
    using Ptr = std::shared_ptr<DataDrawingCommand>;

    // Draws its serial number from the process-wide counter.
    DataDrawingCommand();
    ~DataDrawingCommand() override;
    // The command behind a link that the document interface or a setting
    // hands out: the command base is the only class that answers the link.
    static DataDrawingCommand* from(KRCommandLink* link) { return static_cast<DataDrawingCommand*>(link); }
    std::string className() const override { return "DataDrawingCommand"; }
    bool isDrawingCommand() const override { return true; }

    // Makes a command of a kind for a graph: placed, given its default
    // settings and connected; not yet filled from a property list.
    template <class T>
    static std::shared_ptr<T> createNewFor(DataDocumentDrawing* graph) {
        auto command = std::make_shared<T>();
        command->setDrawing(graph);
        command->createForCommandLine();
        command->finishConnections();
        return command;
    }

    // ---- identity ----
    int64_t serialNumber() const override { return serialNumber_; }
    void setSerialNumber(int64_t serial) { serialNumber_ = serial; }
    // The stored "Type" that selects the class when a list is read.
    std::string type() const override;
    void setType(std::string type) { type_ = std::move(type); }
    const std::string& name() const override { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The name as lists show it: the user's name, else the row's title.
    std::string commandName() const override;
    // The name the user gave the command: its "Legend" text (the name the
    // graph's legend shows, rendered), once it differs from the text the
    // kind starts with; empty while it does not, or for a kind without one.
    std::string givenName() const;
    // Whether the command takes a name from its row (it has a "Legend" text).
    bool canBeRenamed() const;
    // The user renames the command in its row: the "Legend" text becomes the
    // text, one undo step, saved with the document; an empty text gives the
    // kind's own text back (and the row its title). False when the kind
    // takes no name, or the name is the one it has.
    bool renameFromRow(const std::string& text);
    // The row's title opened for editing the name, as a double click on it
    // does; false without a row or for a kind that takes no name.
    bool startRenamingInRow();
    // The title of an unnamed row, for display only (never stored): the kind
    // and what it draws ("Histogram of y", "Fit of value against time").
    virtual std::string rowTitle() const;
    // A row title: the kind, then each chosen column's name after its word
    // ("of", "against", "by"); a part without a column is left out, and the
    // names of one part are joined by commas.
    struct TitlePart {
        const char* word;
        std::vector<KRColumnSelectorController*> columns;
    };
    static std::string titleOfKind(const std::string& kind, const std::vector<TitlePart>& parts);
    // commandName, or the type when that is empty.
    std::string groupName() const;
    // 0 a command, 1 a group opener, 2 a group closer.
    int collapserType() const override { return 0; }
    // The name a group opener gives its group; empty for other commands.
    virtual std::string nameOfCollapser() const { return {}; }
    virtual std::optional<std::string> helpDocument() const;
    virtual std::string imageName() const { return type(); }
    // The icon a kind draws of itself from its settings (32 by 32 points),
    // shown in its row's icon area; none: its kind's picture (KRCommandIcons).
    virtual std::shared_ptr<VQDrawingGroup> rowIconDrawing() { return nullptr; }
    // The mini panel shows the row's icon for the command.
    std::shared_ptr<platform::View> miniPanelIconView() override { return makeRowIcon(); }
    // The name of the command's list icon, shown at the given height.
    std::string imageWithHeight(double height) const override;
    // Whether the command is a graph command (drawn against axes); the
    // graph's filters leave out plain entries that are not.
    virtual bool isGraphCommand() const { return false; }
    virtual bool canBeDragged() const { return true; }
    virtual bool allowAxisSelector() const { return false; }

    // ---- the "Suppliers" and "Clients" menus ----
    KRDependencyTracker& supplierTracker() override { return trackers_.suppliers(); }
    KRDependencyTracker& clientTracker() override { return trackers_.clients(); }
    KRTrackedKind trackedKind() const override { return KRTrackedKind::Command; }
    int64_t trackedTag() override { return serialNumber_; }
    // Its name ("Untitled" without one); an entry that has no place among
    // its graph's drawing commands (axes, style, canvas) its kind's title.
    std::string trackedTitle() override;
    virtual std::string titleWithoutListPosition() const { return "Untitled"; }
    // By the graph's place in the graph list, then the place among its drawing commands.
    int64_t trackedOrder() override;
    std::optional<std::string> trackedImage() override { return imageWithHeight(14); }
    bool trackedAsDirectClient() const override { return isGraphCommand(); }
    KRTrackedObject* trackedGroup() override;
    bool trackedInCurrentGraph() override;
    // Makes its graph the current one when needed, then selects it there.
    void trackedSelect() override;
    // Its row in the command list, and the row's icon.
    platform::View* trackedRowView() override;
    platform::View* trackedPointView() override;

    // ---- the graph ----
    // Ties the command to its graph (which takes it as a supplier) and to the
    // graph's document. Meant to be called once.
    void setDrawing(DataDocumentDrawing* graph);
    DataDocumentDrawing* insideDrawing() override { return insideDrawing_; }
    DataDocumentDrawing* insideDrawing() const { return insideDrawing_; }
    void setInsideDrawing(DataDocumentDrawing* graph) { insideDrawing_ = graph; }
    // With none: settings lose their owner, the graph drops the command,
    // every link and the cached drawing go.
    void setDocument(KRDocumentLink* document) override;

    // ---- settings by name ----
    // The default settings without user interface: the exclude and hide switches.
    virtual void createForCommandLine();
    // Attaches the settings by name; kinds attach theirs, then call the base.
    virtual void finishConnections();
    // False (nothing attached) for none, the name "Type", a used name or a
    // controller already attached.
    bool connectWithName(const KRInputController::Ptr& input, const std::string& name);
    // A length setting: "pen" and "point" follow the style sheet's line width
    // and marker size, and the canvas's length units are known.
    bool connectLengthMeasureWithName(const std::shared_ptr<KRNumberInputController>& input, const std::string& name);
    KRInputController* objectWithName(const std::string& name) const;
    std::string nameForObject(const KRDependencyBase& object) const override;
    // All names in plain text order.
    std::vector<std::string> objectNames() const;
    const std::vector<KRInputController::Ptr>& allObjects() const { return allObjects_; }

    // ---- the kind's settings panel ----
    // The panel the open row shows in place of one line per setting, made on
    // first use; none for kinds without a panel of their own.
    virtual std::shared_ptr<platform::View> settingsPanel() { return nullptr; }
    // The named settings a panel takes over from its twin and lets go of:
    // all but the row's switches and those the kind keeps out, in the order
    // they were connected. A setting added with a name is in it by itself.
    std::vector<std::string> panelSettingNames() const;
    // The named settings whose controls live outside the kind's panel (none
    // here); the panel neither takes nor lets go of theirs.
    virtual std::vector<std::string> settingsOutsidePanel() const { return {}; }
    // Each panel setting takes over the controls of the twin's setting of
    // the same name, when that holds any.
    void movePanelSettingsFrom(const DataDrawingCommand& twin) { moveSettingsFrom(twin, panelSettingNames()); }
    void disconnectPanelSettings() { disconnectSettings(panelSettingNames()); }
    // The same for some of them, for a panel shown in parts.
    void moveSettingsFrom(const DataDrawingCommand& twin, const std::vector<std::string>& names);
    void disconnectSettings(const std::vector<std::string>& names);
    // The row mask (the setting "Mask"), none for kinds without one.
    KRMaskInputController* maskController() const;
    // The first font setting in connection order, none for kinds without one.
    KRFontInputController* fontController() const;
    // Undo addressing of objects that are not attached settings.
    virtual KRDependencyBase* targetForKey(const std::string& key) { return nullptr; }
    virtual std::optional<std::string> findKeyFor(const KRDependencyBase& object) { return std::nullopt; }

    // ---- property list ----
    // "For a Dictionary" in the save information asks for a self-contained list.
    virtual platform::PropertyList propertyList(const platform::PropertyList& saveInformation);
    // The list a document save writes. `saveContext` (none outside a
    // document save) carries what the writers of one save share, such as
    // counters of file names; `dataFile` is a single-file document's data
    // file. The base writes propertyList(saveInformation), with the pictures
    // of its settings placed in the document (none when one cannot be placed).
    virtual platform::PropertyList propertyListForSave(const platform::PropertyList& saveInformation,
                                                       platform::PropertyList* saveContext, VQDataStorage* dataFile);
    virtual void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file);
    // Replaces the settings by those of the list, with undo.
    void setFromPropertyListRecordUndo(const platform::PropertyList& list);

    // ---- undo ----
    void recordUndoFor(KRDependencyBase& target, const std::string& operation, const platform::PropertyList& argument) override;
    // Replays a recorded step: {"Which", "Selector", "CommandData"}.
    void undoCommand(const platform::PropertyList& record);
    bool hasStartedAnUndoStream() override;
    void startingAnUndoStream() override;
    void endingAnUndoStream() override;
    bool isUndoing() override;
    platform::UndoManager* undoManager() override;
    bool allowInteractiveChange() override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // ---- cached drawing and hit test ----
    // Raises the change count and drops the cached drawings.
    virtual void clearCachedDrawing();
    int32_t changeCount() const { return changeCount_; }
    const std::shared_ptr<VQDrawingGroup>& cachedFinalDrawing() const { return cachedFinalDrawing_; }
    const std::shared_ptr<VQDrawingGroup>& cachedUncroppedDrawing() const { return cachedUncroppedDrawing_; }
    void setCachedDrawing(std::shared_ptr<VQDrawingGroup> uncropped, std::shared_ptr<VQDrawingGroup> final);
    // NO without a cached drawing.
    virtual bool hitTest(_Point2D point);

    // ---- pointer ----
    // A press at a drawing point: YES when the command takes the drag that
    // follows; its moves then come with the same drag record.
    virtual bool respondToMouseDownAt(_Point2D point, platform::PropertyList& dragRecord) { return false; }
    // The pointer's shape over a drawing point (drawn at the scale) where a
    // press would drag the command: the open hand over what it moves; none
    // where a press would not take it. Asked while the pointer only passes
    // over the graph, so it selects nothing and writes no record.
    virtual std::optional<platform::Cursor> cursorForPressAt(_Point2D point, double scale) const {
        return std::nullopt;
    }
    // Once a press is taken, before its first move.
    virtual void startingADrag() {}
    virtual void mouseMovedFirstEvent(_Point2D point, bool firstEvent, platform::PropertyList& dragRecord) {}
    virtual void mouseUpWithData(platform::PropertyList& dragRecord) {}
    // The entries of the context menu over one of the command's hit areas of
    // the last pass (hitType is the area's "Type"); none in the base.
    virtual void addToContextMenuInfo(platform::Menu& menu, const std::string& hitType) {}
    // The command's own entries of the graph's context menu when the point
    // (drawing units) lies on what it drew; YES when it added any.
    virtual bool addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) { return false; }

    // ---- visibility and open state ----
    virtual bool hide() const;
    virtual bool exclude() const;
    // A command that lacks what its stored settings name takes no part in the ranges.
    virtual bool excludeFromRange() const { return exclude() || lacksStoredReference(); }
    virtual void setHidden(bool flag);
    virtual void setExclude(bool flag);
    // The same changes as the user's clicks on the switches: recorded for undo.
    void setHiddenRecordUndo(bool flag);
    void setExcludeRecordUndo(bool flag);
    virtual bool canHide() const { return hideButton_ != nullptr; }
    virtual bool canExclude() const { return excludeButton_ != nullptr; }
    virtual bool shouldDrawInStandardView() const { return !hide() && !exclude(); }
    virtual bool onlyDrawInLoupeTool() const { return false; }
    virtual bool drawInTopLayer() const { return false; }
    virtual bool drawInBottomLayer() const { return false; }
    bool isOpen() const { return toggleIsOpen_; }
    // Stores the open state; an existing row opens or closes with it.
    virtual void setOpen(bool flag);
    bool iconChanged() const { return iconChanged_; }

    // ---- note and click action ----
    const std::optional<std::string>& comment() const { return comment_; }
    // The note coming back from its window: recorded for undo, empty clears it.
    void setNewCommentString(const std::string& text) override;
    std::string commentForPopupWindow() const override { return comment_.value_or(std::string()); }
    void changeCommentStringWithUndo(const std::string& text);
    bool includeClickAction() const { return includeClickAction_; }
    virtual bool allowClickAction() const { return false; }

    // ---- the click action's options (+ClickOptions) ----
    // Turns the click action on or off; turned on, its options show at the
    // row's indicator, which shows only while the action is on.
    void toggleClickAction();
    // The kinds that offer click actions build their options view into
    // viewForPopOver and let go of it again; the base has none (a report).
    virtual void loadViewForClickOptions();
    virtual void disconnectViewForClickOptions() {}
    virtual std::shared_ptr<platform::View> viewForPopOver() const { return nullptr; }
    // The control of the options view with the tag; none without the view or such a control.
    std::shared_ptr<platform::View> clickOptionControl(int tag) const;
    // Shows the options in a popover at the view, or closes them when they
    // show; the view exists only while the popover does.
    void showClickOptions(platform::View* anchor);
    const std::shared_ptr<platform::Popover>& clickOptionsPopover() const { return clickOptionsPopover_; }
    void closeClickOptions();

    // ---- changes ----
    // The command's result changed: cached drawing dropped, graph told.
    void entryChanged(KRDependencyBase* sender) override;
    virtual void establishDependencyConnections();
    virtual void drawingCommandsWereReordered();
    // The table replaced a column object, or a column became a text column:
    // every setting follows (kinds with rows of settings pass it on to them).
    virtual void replacedColumnWithColumn(KRColumnLink* oldColumn, KRColumnLink* newColumn);
    virtual void columnChangedToString(int64_t position);
    virtual void resetViewsAndValidity();
    virtual void updateIfNeeded() {}
    virtual void updateCommandResultNeeded() {}
    virtual void updateDrawingCommandMenus() {}
    void updateAllColumnMenus() override;
    void setAllColorsToCMYK();
    void setAllColorsToRGB();
    void setAllColorsToGrayscale();
    // Whether a command of the offered type may crop this one.
    static bool commandTypeMayCrop(const std::string& type);

    // ---- what the kinds answer ----
    std::vector<std::string> numericalValueNames() override { return {}; }
    std::optional<platform::PropertyList> numericalValueFor(const std::string& name) override;
    // The names of the columns the command offers to the table ("from
    // command" columns and "Extract as Column"); an empty name stands for a
    // separator of the menu.
    virtual std::vector<std::string> columnNamesExtractedFromCommand() { return {}; }
    // The kind of an offered column: a number column unless a kind says otherwise.
    virtual KRDerivedColumn::Info derivedColumnInfoForName(const std::string& name) { return {}; }
    // The cells of an offered column; none for a name the command does not offer.
    virtual std::optional<KRDerivedColumn> derivedColumnWithName(const std::string& name) { return std::nullopt; }
    // The "Extract as Column" entry: a new column of the table named after the
    // offered name at that index, reading it from this command, appended with
    // undo in one undo stream. Nothing for a read-only document, an index
    // outside the list or a separator. The new column, or none.
    AmbrelColumn* contextMenuExtractColumn(int64_t index);
    // After an extraction: the new column's or variable's row (or its
    // nearest group's that shows one) scrolled into sight, and a floating
    // arrow at its icon or name for 3 seconds.
    static void pointAtExtracted(KRTrackedObject* made);
    virtual std::optional<std::string> stringForSpotLight() const { return std::nullopt; }
    // The command's text (for the file search); none when it has none.
    virtual std::optional<std::string> stringVersion() const { return std::nullopt; }
    // A click that names what it hit (the point or segment of a plot or of
    // points) for the embedding's event record; false, hitInfo untouched,
    // for kinds that name nothing, which the caller asks through hitTestWithEvent.
    virtual bool hitTestNamingHit(_Point2D point, const platform::PropertyList& eventRecord,
                                  const platform::PropertyList& extra, platform::PropertyList& hitInfo) {
        return false;
    }
    // A command added from the menus starts from the columns the graph's
    // rules chose in the table's selection (negative: none chosen); kinds
    // with other column roles than x and y take them here.
    virtual void takeStartingColumns(int64_t first, int64_t second, int64_t third) {}
    // A command added from the menus adapts to the commands already in its
    // graph (a second axis turns to the direction still missing).
    virtual void adaptToGraph(const DataDocumentDrawing& graph) {}
    // Release builds hide the commands' unfinished choices (documents using
    // them still work). Set by the application at start-up.
    static void setReleaseBuild(bool release);
    static bool releaseBuild();
    // A click test with the event and the click's information; a command
    // that handles the click itself puts "Handled click" into hitInfo.
    virtual bool hitTestWithEvent(_Point2D point, const platform::Event& event, platform::PropertyList& extra,
                                  platform::PropertyList& hitInfo) {
        return hitTest(point);
    }
    // Fonts: commands with texts take a font name from the font panel, and
    // a family for all their fonts.
    virtual bool takesFontChanges() const { return false; }
    virtual void changeFont(const std::string& fontName) {}
    virtual void changeAllFontNames(const std::string& family) {}
    // Commands that show a picture take one from the pasteboard.
    virtual bool takesGraphicFromClipboard() const { return false; }
    virtual void setGraphicFromClipboardRecordUndo(bool recordUndo) {}
    virtual int64_t memoryUsed() const;
    virtual int64_t whichXAxis() const;
    int64_t whichYAxis() const override;
    virtual bool xUsesDateAxis() const;
    virtual bool yUsesDateAxis() const;
    virtual bool xIsCategories() const { return false; }
    virtual bool yIsCategories() const { return false; }
    virtual bool xWantsIntegerAxis() const { return false; }
    virtual bool yWantsIntegerAxis() const { return false; }
    virtual bool requiresXFloatAxis() const { return false; }
    virtual bool requiresYFloatAxis() const { return false; }
    // The range of a setting's floating slider (0 to 10) and the snapping of a proposed value.
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;
    static double snapSliderValue(double proposed);
    // The name of the command's online help page ("simple-bars", "pivot", ...).
    std::string helpPageName() const;

    // ---- labels named by token texts ----
    platform::PropertyList labelForTokenName(const std::string& label) override { return {}; }
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) override { return {}; }
    bool propertyIsANumber(const std::string& label) override { return false; }
    bool propertyIsADate(const std::string& label) override { return false; }
    bool propertyIsAText(const std::string& label) override { return false; }
    std::string changeParameterName(const std::string& label) override { return label; }

    // ---- the owner's answers ----
    bool answers(KROwnerQuestion question) const override;
    DataDrawingCommand* insideDrawingCommand() override { return this; }
    std::optional<double> valueForParameter(const std::string& name) override;
    std::optional<std::string> stringForParameter(const std::string& name) override;

    // ---- the row in the command list (DataDrawingCommand+Row.cpp) ----
    // The row as a model: what its controls show. It exists while the list
    // shows the command; the command keeps all state, so the row can be
    // dropped and rebuilt at any time.
    struct Row {
        std::vector<std::string> dragTypes;  // registered on the row
        bool hasDot = false;                 // the error dot is in the row
        std::string dotImage;                // "RedDot", or empty with no explanation
        std::string dotToolTip;
        bool noteButton = false;             // the note's button (a note, or one being written)
        // The row box and the controls of its template.
        std::shared_ptr<KRCommandView> view;
        std::shared_ptr<platform::View> inlined, iconView, dotView;
        std::shared_ptr<platform::Button> disclosure, exclude, hide, gear, help, note;
        std::shared_ptr<platform::Button> clickIndicator;  // kinds with click actions
        std::shared_ptr<platform::TextField> nameField;
        std::shared_ptr<platform::ToolTipOwner> toolTips;  // the texts of the row's tool tips
    };
    // Builds the row box from the kind's template when there is none (kinds
    // with a panel model of their own build that in a function of this name).
    void containingView();
    // The row's name field follows the name: an unnamed row's title changes
    // with the columns it draws.
    void showTitleInRow();
    bool viewExists() const { return row_ != nullptr; }
    const Row* row() const { return row_.get(); }
    KRCommandView* rowView() const { return row_ ? row_->view.get() : nullptr; }
    void disconnectUI() override;
    void clearView() override {
        if (row_) disconnectUI();
    }
    // The row scrolls itself into sight in the list.
    void scrollToMakeVisible();
    // The settings section of the open row grows or shrinks by the amount;
    // a mask or a table of lines in it asks so as it gains or loses lines.
    void changeToggleViewSizeBy(double delta);
    void changeViewForMappingTableBy(KRInputController& table, double height) override {
        changeToggleViewSizeBy(height);
    }

    // ---- an entry of the graph's command list ----
    bool answersEntryOperation(VQEntryOperation operation) const override;
    // The row's icon as it looks (32 x 24 points), what a drag of the row
    // shows beside the name; blank without a row.
    std::shared_ptr<platform::BitmapImage> entryImage() override;
    std::string entryClassName() const override { return className(); }
    bool viewExists() override { return row_ != nullptr; }
    std::shared_ptr<platform::View> containingListView() override;
    bool collapserOpen() const override { return isOpen(); }
    void setOpenCollapser(bool open) override;
    bool entryIsOpen() const override { return isOpen(); }
    void setEntryOpen(bool open) override { setOpenCollapser(open); }
    std::shared_ptr<platform::TextField> listNameField() override;
    std::optional<std::string> nameToDrag() override { return commandName(); }
    // The list's compress action closes an open row.
    void compressTheView(VQDraggableViewsController& controller) override;
    void removeAllConnections() override { KRDependencyBase::removeAllConnections(); }

    // ---- what the row box asks of its command ----
    // The settings area shown while the row is open: the base lists the
    // command's settings by name, one line each.
    std::shared_ptr<platform::View> insideToggleView() override;
    // The settings view is laid out to the tab page in sight.
    bool insideViewFitsWhatItShows() const override { return true; }
    // The control of the named setting in the settings view
    // (KRSettingControls: its pop-up, field, well, check box or font button);
    // a kind may put more beside it (a stepper, a preview).
    virtual std::shared_ptr<platform::View> settingControl(const std::string& name);
    // The limits and step of the stepper a kind puts beside a number
    // setting's field (KRSettingControls::withStepper); none: the field alone.
    struct StepperSteps {
        double min, max, step;
    };
    virtual std::optional<StepperSteps> stepperStepsFor(const std::string& name) const { return std::nullopt; }
    // The control of a button line of the kind's layout (KRButtonLine): a
    // push button sending the line's action; a kind may give another.
    virtual std::shared_ptr<platform::View> buttonLineControl(const KRPanelEntry& line);
    // Whether the named menu setting's line shows segments in place of a
    // pop-up (as the kind's layout says, KRPanelLayout::showsAsSegments).
    bool showsAsSegments(const std::string& name) const;
    // The height the lines of these names take in an area of the width: a
    // line whose choices' titles need more room than its title leaves it
    // takes two, its control under its title, as wide as the area lets it.
    // A line whose choices (segments, a pop-up) cannot start in the page's
    // column beside its title (its title reaching past the column, or its
    // choices needing more than the room from there) takes two as well: its
    // control under its title, in the column where it fits from there.
    double settingLinesHeight(const std::vector<std::string>& names, double width) const;
    bool lineControlGoesUnderTitle(const std::string& name, double width) const;
    bool lineChoicesGoUnderTitle(const std::string& name, double column, double width) const;
    // Where the controls beside their titles start on a page of these lines,
    // from what their titles and choices need.
    double settingColumnOf(const std::vector<std::string>& names, double width) const;
    // The width a line's menu needs to show its choices whole, as its
    // segments or on its pop-up; 0 for a line of another setting.
    double lineChoicesWidth(const std::string& name) const;
    // Whether the line shows a control beside a title (not a section's
    // header, a button's line, a whole line or a row switch).
    bool lineHasTitledControl(const std::string& name) const;
    // The exclude and hide settings, which the row shows as its icons.
    bool isRowSwitch(const std::string& name) const;
    // A setting of the kind that has no line for now: there is nothing to
    // choose with it (an axis choice while the graph has one x and one y
    // axis); none here. A kind whose answer changes calls
    // settingLinesMayChange, and the lines are laid out again.
    virtual bool settingLineKeptOut(const std::string& name) const { return false; }
    // The settings that have a line of their own: all but the row's
    // switches, in the order the kind connects them.
    std::vector<std::string> settingLineNames();
    // The groups of the lines of these names, in the groups' order.
    std::vector<KRSettingGroup> settingGroups(const std::vector<std::string>& names) const;
    // The group a setting's line is shown in; a kind may place one of its
    // own elsewhere than its name says.
    virtual std::string settingGroupOf(const std::string& name) const;
    // The parts of a setting made of several that get lines of their own
    // under its line, titled for what they set: a line style's colour and
    // width ("Line Color", "Line Width" under "Line Style"), a fill's colour
    // and gradient. None where the kind has a setting of that title that sets
    // the same itself; titled by the style's whole name ("Line Style Color")
    // where a setting of that title sets something else (the lines' column of colours).
    std::vector<std::pair<std::string, KRInputController*>> settingPartLines(const std::string& name) const;
    // The settings of the kind's own rows that get lines of their own (a
    // bar chart's value column, error columns and label of each of its
    // bars), under the names the kind gives them, in its rows' order; none
    // here. They are not the command's named settings: each row saves its
    // own. In its group a row's line comes before the layout's button line
    // (adding a row), else at the group's end.
    virtual std::vector<std::pair<std::string, KRInputController*>> rowSettingLines() const { return {}; }
    // The setting, or the part of one, whose line has that name.
    KRInputController* lineInput(const std::string& name) const;
    // The title of a setting's line: the one the kind's layout gives it,
    // else its name in words (KRSettingControls::lineTitle); a kind whose
    // stored name says something else gives its own.
    virtual std::string settingLineTitle(const std::string& name) const;
    // The group a setting's line is shown in: where the kind's layout puts
    // it, else where settingGroupOf does.
    std::string lineGroupOf(const std::string& name) const;
    // ---- the layout of the settings' lines (KRPanelLayout.h) ----
    // The kind's layout description, by its stored type; none for a kind
    // without one (its lines by their groups' names only).
    const KRPanelLayout* panelLayout() const;
    // What a governor of the layout reads now: a menu's chosen title and
    // its tag as digits, a segmented choice's tag, a switch's "On" or
    // "Off", a derived governor's value; nothing for other settings.
    std::vector<std::string> governingValues(const std::string& name) const;
    // The title of the page the switching view governed by the setting
    // shows now; none when none shows.
    std::optional<std::string> shownPanelPage(const std::string& governor) const;
    // Whether the section of the kind's layout of that name is open: as the
    // user left it in this panel while the document is open, else as the
    // layout says at first. A kind that saves its sections' states keeps
    // them itself. Opening or closing one lays the lines out again (the
    // lines under it move up or down), once the run loop turns.
    virtual bool panelSectionOpen(const std::string& section) const;
    virtual void setPanelSectionOpen(const std::string& section, bool open);
    // The lines laid out last are laid out again when the governing values
    // now show other lines or pages: the area, and the row's box holding
    // it, take the new height. A governor's change asks for it by itself,
    // once the run loop turns.
    void relayOutSettingLinesIfNeeded();
    // The tab view of the groups last laid out; none while one group holds every line.
    std::shared_ptr<platform::TabView> settingGroupTabs() const { return groupTabs_.lock(); }
    // The group whose tab the user chose last (none: Data, the first).
    const std::string& shownSettingGroup() const { return *shownGroup_; }
    void disconnectInsideView() override {}
    // The row opens or closes; the list lays its rows out again.
    void toggleDisclosure(KRCommandView& view) override;
    unsigned dragEntered(platform::DraggingInfo& info) override;
    void dragExited(platform::DraggingInfo& info) override;
    void dragReleased(platform::DraggingInfo& info) override;
    void recalculateKeyViewLoop() override;
    // Registers the drag types on the row: the kind's own, and
    // "KRColumnsGroup-<document serial>" when a setting is a column selector.
    void setDragAndDrop();
    virtual std::vector<std::string> additionalDraggingTypes() const { return {}; }

    // The error explanation and its dot: a new text shows the red dot with
    // the text as tool tip; none clears the dot's image and tool tip.
    void setErrorExplanation(const std::optional<std::string>& text);
    bool hasErrorExplanation() const { return errorExplanation_.has_value(); }
    const std::optional<std::string>& errorExplanation() const { return errorExplanation_; }
    // What the dot shows: the explanation of the drawing, else what the
    // stored settings named and the document lacks, or could not be read.
    // Last comes what the kind lacks to draw anything (an input it needs
    // that nothing was chosen for).
    const std::optional<std::string>& explanationShown() const {
        return errorExplanation_      ? errorExplanation_
               : drawnProblem_        ? drawnProblem_
               : storedReferenceProblem_ ? storedReferenceProblem_
                                         : missingInput_;
    }
    // What the command lacks to draw anything ("Choose a column for
    // Values"), asked of the kinds' table of needed inputs at every drawing;
    // none when it has what it needs.
    void setMissingInput(const std::optional<std::string>& text);
    const std::optional<std::string>& missingInput() const { return missingInput_; }
    // The column settings of the kind's rows (a line or a bar each), for a
    // kind whose rows give its data; none for the others.
    virtual std::vector<KRColumnSelectorController*> rowColumnSelectors() const { return {}; }
    // What the graph found when it laid out and drew the command: values its
    // x (or y) axis cannot span, a drawing with more than can be drawn. The
    // graph sets each at every layout and drawing; all are said together.
    enum class DrawnPart { XRange, YRange, Drawing };
    void setDrawnProblem(DrawnPart part, const std::optional<std::string>& text);
    const std::optional<std::string>& drawnProblem() const { return drawnProblem_; }
    // "the Points command" or "the Points command "name"", for messages.
    std::string describedForMessages() const;
    // Each reference setting read from a stored list that names what is not
    // drawn ("its setting "X" names column 42, and the table has 6"), or
    // that could not be read as a reference ("its setting "X" is stored as
    // "abc", which is not a reference to a column"). A kind that keeps
    // settings outside its list of settings adds theirs.
    virtual std::vector<std::string> storedReferenceProblems();
    // Whether its dot says the stored settings name what the document lacks
    // (a pasted column that is not in the table): the command then draws
    // nothing, rather than its defaults in place of what is missing.
    bool lacksStoredReference() const { return storedReferenceProblem_.has_value(); }
    // A click on the dot shows the explanation in a floating alert.
    void mouseDownInDot();
    // The note button of the row follows the row's note flag.
    void placeNoteButton();
    // The error dot, added to the row when an explanation arrives; it shows
    // the row's dot image (none once the explanation is gone).
    void addDotView();
    void showDotImage();
    // The click-action indicator beside the gear, for kinds that offer click actions.
    void addClickIndicator(Row& row);

    // The gear menu (and the row's context menu): the kind's own entries,
    // then the common end.
    virtual std::shared_ptr<platform::Menu> gearMenuFor();
    std::shared_ptr<platform::Menu> contextMenu() override { return gearMenuFor(); }
    virtual void commonEndToContextMenu(platform::Menu& menu);
    void addMenuForClients(platform::Menu& menu);
    void addCommentToGearMenu(platform::Menu& menu);
    // "Add Note": the row's note button and the note window open; closing
    // the window with no text takes the button away again.
    void addNote();
    // The note button: shows the note window, or closes it.
    void toggleNodePopUp();
    bool noteWindowOpen() const { return controllerForComment_ != nullptr; }
    MBCommentController* controllerForComment() const { return controllerForComment_.get(); }
    void commentWindowClosed() override;
    // Entries that select the command's columns in the table: "Select
    // Columns in Table" with more than one, then "<setting> = <column>" for
    // each setting showing a column (the column's place as tag); nothing on
    // the command line.
    void addColumnSelectedToContextMenu(platform::Menu& menu);
    void selectColumnFromContextMenu(int64_t location);
    void selectAllColumnsFromContextMenu();
    // The address of the command's page of the help site.
    std::string helpAddress() const;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // Copy and paste of the mask and font settings through the general
    // pasteboard ("MBCommandClipboard-Mask", "MBCommandClipboard-Font").
    static constexpr const char* kMaskPasteboardType = "MBCommandClipboard-Mask";
    static constexpr const char* kFontPasteboardType = "MBCommandClipboard-Font";
    void copyMaskSettings();
    void pasteMaskSettings();
    void copyFontSettings();
    virtual void pasteFontSettings();
    // What the general pasteboard holds under the type, read as a stored
    // dictionary; none (with a message when something else is there) otherwise.
    static std::optional<platform::PropertyList> pastedSettings(const char* type);
    // The pasted dictionary of the type applied, inside one undo stream of
    // that name; false (nothing changes) without a setting to take it, in a
    // read-only document or without a dictionary to paste.
    bool pasteSettingsInto(bool hasSetting, const char* type, const char* actionName,
                           const std::function<void(const platform::PropertyList&)>& apply);

    // A drag over the row (the floating explanation) and its release.
    virtual bool allowDrag(const KRRowDrop& drop) const { return true; }
    virtual void bringUpDragExplanation(const KRRowDrop& drop);
    virtual bool dragReleased(const KRRowDrop& drop);
    // What a drag over the row brings, as the row's own drop handling reads it.
    static KRRowDrop rowDropFrom(const platform::DraggingInfo& info);
    virtual bool handleCommandDrag(const KRRowDrop& drop);
    // Column-list entries dropped on the command: every setting showing a
    // column whose name is among them takes that column, the group-qualified
    // names deciding between columns of one name.
    void dropListOfCommands(const std::vector<std::shared_ptr<VQDraggableEntry>>& entries);
    // The "Extract as Variable" entry: a new variable of the document taking
    // the offered value at that index, in one undo stream ("Add Number from
    // Command"). Nothing for a read-only document, an index outside the
    // list or a separator; the document answers whether it made one.
    bool contextMenuExtractVariable(int64_t index);

    // A locked command refuses changes from its user interface (no command
    // kind locks itself; the lock is there for embedding and tests).
    bool isLocked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    bool allowChangeToUI() override { return !locked_; }
    bool allowChangeToUIAlreadySentFor(KRDependencyBase*, KRVisitedSet&) override { return !locked_; }

protected:
    // The kind's row template: the base lays out the icon, the name, the
    // exclude and hide switches, the gear and help buttons and the
    // disclosure triangle in the row band of a box of the given width.
    virtual void loadRowTemplate(Row& row);
    // The common layout of the templates: a box of the width with the row
    // band at its top and room below for one line per setting; the switches
    // only when asked for.
    void layOutRow(Row& row, double width, bool switches);
    // The height of the settings area the row is laid out for: one line per
    // setting (one at least); a kind that shows more there adds to it.
    virtual double settingsAreaHeight();
    static constexpr double kRowWidth = 300;
    static constexpr double kRowHeight = 28;
    // The switches (none for kinds without them).
    const std::shared_ptr<KRButtonInputController>& excludeButton() const { return excludeButton_; }
    const std::shared_ptr<KRButtonInputController>& hideButton() const { return hideButton_; }
    void removeSwitches();
    // Reports the failure of a setting while the list is written.
    void presentSettingFailure(const std::exception& e, const std::string& key);
    // One line per named setting in the area, from `top` (the area's y of the
    // first line's top edge) downward: the name, and beside it the setting's
    // control (settingControl), the fields linked in a key-view chain in
    // their order; answers the y of the last line's bottom edge.
    // The settings the layout puts in the group for any choices.
    std::vector<std::string> linesTheGroupMayShow(const std::string& group) const;
    // `mayShow`: the lines the page shows for other choices, whose titles
    // keep the column of the controls where it is as lines come and go.
    double addSettingLines(platform::View& area, const std::vector<std::string>& names, double top,
                           const std::vector<std::string>& mayShow = {});
    // A card list lays its cards' lines out as the panel does.
    friend class KRCardList;
    // The lines of the names (row switches left out) grouped under their
    // headings (KRSettingGroups.h): with more than one group, a tab view
    // with a tab a group, each page holding its group's lines, the tab the
    // user chose last shown (Data at first), laid from `top` downward; with
    // one group, its lines as addSettingLines lays them. Answers the y of
    // the bottom edge.
    double addGroupedSettingLines(platform::View& area, const std::vector<std::string>& names, double top);
    // The height the grouped lines take (addGroupedSettingLines) with the
    // group of that title shown (the first when none has it): the tabs'
    // strip and that group's lines.
    double groupedLinesHeight(const std::vector<KRSettingGroup>& groups, double width = kRowWidth,
                              const std::string& shown = {}) const;
    // The same for the lines of these names, with the group the user chose last.
    double shownGroupedLinesHeight(const std::vector<std::string>& names, double width = kRowWidth) const;
    // Whether the grouped lines' tab view is as tall as the page shown (the
    // default), or as the tallest page, for a kind whose panel is laid out by
    // fixed heights around it.
    virtual bool settingTabsFitTheirPage() const { return true; }
    // The grouped lines' tab view changed height with its page: the area
    // holding it (the row's settings area, or a panel) grows by as much.
    void settingsAreaGrew(platform::View* area, double grown);
    // The grouped lines, laid out again (relayOutSettingLinesIfNeeded), take
    // that much more height in the area (less when negative): by default
    // the area grows as above; a kind that stacks the area among others
    // restacks them.
    virtual void settingLinesChangedHeight(platform::View& area, double grown) { settingsAreaGrew(&area, grown); }
    // The kind's rows were added, removed or moved: the lines are laid out
    // again, once the run loop turns, when they are shown.
    void rowLinesChanged() { governorChanged(); }
    // A line a kind lays out whole (a list of its rows' views): untitled,
    // its control across the area at the height given; none for the usual
    // lines of a title and a control.
    // A result's line of the layout (KRTextLine, KRTableLine) is such a line.
    virtual std::optional<double> wholeLineHeight(const std::string& name) const;
    // Such a line changed height: the lines are laid out again, once the
    // run loop turns, even where they are the same lines.
    void wholeLineChangedHeight() {
        relayOutForced_ = true;
        governorChanged();
    }
    // ---- the result lines of the kind's layout (KRTextLine, KRTableLine) ----
    // The text a text line shows (a fitted function); empty here.
    virtual std::string panelLineText(const std::string& name) const { return {}; }
    // The names and values a table line shows; none here (an empty table).
    virtual std::optional<KRParameterTableSource> panelTableSource(const std::string& name) const;
    // The kind's results changed: each text line shows its text now, each
    // table its rows; a table that now has another number of rows has the
    // lines laid out again, once the run loop turns.
    void panelResultsChanged();
    // The text field of the text line, the table view of the table line,
    // or the button of the text line's button ("<name> Button"), as last
    // laid out; none before or while not shown.
    std::shared_ptr<platform::View> panelResultControl(const std::string& name) const;
    // A section of the kind's layout opened or closed (a kind that keeps
    // their states itself tells so): the lines follow as above.
    void panelSectionsChanged() { governorChanged(); }
    // A setting's line is kept out, or comes back (settingLineKeptOut).
    void settingLinesMayChange() { governorChanged(); }
    // A line's name is shown only while its control is: a kind that hides a
    // control (a fill colour for a marker that takes none) calls this after.
    void showLineNamesOfShownControls();
    // The work done once the change under way is over (when the run loop
    // turns), once for any number of asks while `pending`; not done when
    // the command is gone by then.
    void performOnceTheChangeIsDone(bool& pending, std::function<void()> work);

private:
    // The icon of the command's row: the command's own drawing while it lives, else its kind's picture.
    std::shared_ptr<platform::View> makeRowIcon();
    // The grouped lines' tab view no longer tells this command of its height.
    void releaseGroupTabs();
    // addGroupedSettingLines without remembering what it laid out.
    double addGroupedLines(platform::View& area, const std::vector<std::string>& names, double top);
    std::weak_ptr<platform::TabView> groupTabs_;
    // Shared with the tab view, which may outlive the command in a list.
    std::shared_ptr<std::string> shownGroup_ = std::make_shared<std::string>();
    // The sections the user opened (true) or closed in this panel.
    std::map<std::string, bool> sectionsOpen_;
    // The names and controls of the lines last added, for the above.
    std::vector<std::pair<std::weak_ptr<platform::View>, std::weak_ptr<platform::View>>> lineNames_;
    // The result lines' controls last made, by name, and each table's rows then.
    std::map<std::string, std::weak_ptr<platform::View>> resultControls_;
    std::map<std::string, int64_t> resultTableRows_;
    std::shared_ptr<platform::View> resultLineControl(const KRPanelEntry& line);
    // What the grouped lines were laid out last from, to lay them out again.
    struct LinesLaidOut;
    std::shared_ptr<LinesLaidOut> linesLaidOut_;
    void rememberLinesLaidOut(platform::View& area, const std::vector<std::string>& names, double top, double bottom,
                              const std::vector<std::shared_ptr<platform::View>>& before);
    // The settings that govern the layout tell this command of their changes through it.
    std::shared_ptr<KRDependencyBase> governorListener_;
    bool relayOutPending_ = false;
    bool relayOutForced_ = false;
    void governorChanged();
    // The row goes: its views, which the list may still hold, keep no way
    // back to the command (box, tool tips, targets).
    void releaseRow();
    int64_t serialNumber_;
    KRDependencyTrackers trackers_{*this};
    std::string type_;
    std::string name_;
    // The "Legend" text as the kind connected it (its tokens), before a
    // document or the user changed it.
    std::optional<platform::PropertyList::Array> kindsLegend_;
    DataDocumentDrawing* insideDrawing_ = nullptr;

    std::map<std::string, KRInputController*> objectByName_;
    std::vector<KRInputController::Ptr> allObjects_;
    std::shared_ptr<KRButtonInputController> excludeButton_;
    std::shared_ptr<KRButtonInputController> hideButton_;

    std::shared_ptr<VQDrawingGroup> cachedUncroppedDrawing_;
    std::shared_ptr<VQDrawingGroup> cachedFinalDrawing_;
    int32_t changeCount_ = 0;
    bool toggleIsOpen_ = false;
    bool iconChanged_ = false;
    bool includeClickAction_ = false;
    std::shared_ptr<platform::Popover> clickOptionsPopover_;
    bool locked_ = false;
    std::optional<std::string> comment_;
    std::optional<std::string> errorExplanation_;
    std::optional<std::string> storedReferenceProblem_;
    std::optional<std::string> drawnProblems_[3], drawnProblem_;
    std::optional<std::string> missingInput_;
    void showStoredReferenceProblems();
    void sayStoredReferencesRepointed();
    void showExplanationInRow(const std::optional<std::string>& text);
    std::unique_ptr<Row> row_;
    std::unique_ptr<MBCommentController> controllerForComment_;
};
