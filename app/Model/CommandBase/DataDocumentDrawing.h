#pragma once
// One graph of a document: its ordered command list (the style sheet at 0,
// the canvas at 1, the graph kind's axes, then the drawing commands with
// group openers and closers), its name, flag and serial number, and the
// identity of its graph file inside a document package.
//
// The base gives the queries over the list, the filters that tell which
// commands are drawn, count for the axis ranges or take mouse clicks
// (groups counted by nesting), placing and deleting commands with undo,
// the update requests that lead to a redraw, and the graph's property list
// with its graph file. The graph kinds (Cartesian, polar) add the fixed head
// of the list, the registry that turns a stored "Type" into a command, and
// the drawing itself.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Settings/InputControllers/KRGraphLink.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

namespace platform {
class ActionSender;
class Menu;
class View;
struct Event;
}  // namespace platform

class DataDrawingCommand;
class KRCommandListOwner;
class KRDrawingView;
class KRDrawingViewDelegate;
class KRColumnLink;
class KRStyleSettings;
class KRCanvasSettings;
class VQContainerFileName;
class VQDataStorage;
class VQDrawingGroup;

class DataDocumentDrawing : public KRGraphLink {
public:
    using CommandList = std::vector<std::shared_ptr<DataDrawingCommand>>;

    DataDocumentDrawing();
    ~DataDocumentDrawing() override;
    // The graph behind a link that the document interface or a setting
    // hands out: the graph base is the only class that answers the link.
    static DataDocumentDrawing* from(KRGraphLink* link) { return static_cast<DataDocumentDrawing*>(link); }
    std::string className() const override { return "DataDocumentDrawing"; }

    // ---- identity ----
    int64_t serialNumber() const { return serialNumber_; }
    const std::string& nameOfGraph() const { return name_; }
    void setNameOfGraph(std::string name) { name_ = std::move(name); }
    bool flagged() const { return flagged_; }
    void setFlagged(bool flag) { flagged_ = flag; }
    const std::string& uuid() const { return uuid_; }
    void setUUID(std::string uuid) { uuid_ = std::move(uuid); }
    const std::string& checksum() const { return checksum_; }
    const std::optional<platform::PropertyList>& cloudInformation() const { return cloudInformation_; }
    void setCloudInformation(std::optional<platform::PropertyList> record) { cloudInformation_ = std::move(record); }

    // ---- the command list ----
    const CommandList& commandList() const { return commands_; }
    const CommandList& listOfAllCommands() const { return commands_; }
    // Installs a list; the graph becomes each entry's graph.
    void setCommandList(CommandList commands);
    VQDraggableViewsController& commandController() override { return commandController_; }
    // Appends a command made for this graph (readers, head commands).
    void appendCommand(const std::shared_ptr<DataDrawingCommand>& command);
    // The index of the first drawing command; the base reports
    // "whereDrawingCommandsStart:" and answers none.
    std::optional<int64_t> whereDrawingCommandsStart() const override;
    int64_t numberOfDrawingCommands() const override;
    DataDrawingCommand* drawingCommandNumber(int64_t n) const;
    std::optional<int64_t> locationOfDrawingCommand(const KRCommandLink* command) const override;
    // The list index of a command; none when absent.
    std::optional<int64_t> numberOfCommand(const KRCommandLink* command) const override;
    DataDrawingCommand* commandWithSerialNumber(int64_t serial) const;
    // The same lookups as the settings see them.
    KRCommandLink* drawingCommandLinkNumber(int64_t n) const override;
    KRCommandLink* commandLinkWithSerialNumber(int64_t serial) const override;
    int64_t numberOfCommandsInList() const override { return static_cast<int64_t>(commands_.size()); }
    KRCommandLink* commandLinkAtIndex(int64_t index) const override;
    void selectCommandLinkWithEvent(KRCommandLink* command) override;
    KRStyleInputSource* styleInputSource() const override;
    KRStyleSettings* styleSettingsCommand() const;
    KRCanvasSettings* canvasSettingsCommand() const;
    bool canvasSettingsExists() const { return true; }
    // The size of the drawing in points: the canvas's fixed size when both
    // its sides are set, else the size last given to the graph (its view's).
    std::pair<double, double> drawingViewSize() const;
    // A side of zero or less stores zero by zero.
    void setDrawingViewSize(double width, double height);
    // The enclosing group opener of a command, or none.
    DataDrawingCommand* groupForCommand(const DataDrawingCommand* command) const;
    // The index of a group opener's matching closer (the list end when missing).
    int64_t endOfGroupAt(int64_t opener) const;

    // The command list's entries follow the list: one row per command, in
    // list order, shown by the list's view list when it has one.
    void refreshCommandList();
    // Commands made of files, pictures or a graph dropped on the command
    // list, not yet placed (the list places them); none in the base.
    virtual std::vector<std::shared_ptr<DataDrawingCommand>> commandsDroppedOnList(const VQViewListDrop& drop) {
        return {};
    }

    // ---- selection ----
    // Selects the command, and its row in the list (scrolled into sight).
    virtual void selectCommandWithEvent(DataDrawingCommand* command);
    DataDrawingCommand* selectedCommand() const { return selected_; }
    // No command stays selected, in the graph or in its command list.
    void deselectAllCommands() {
        selected_ = nullptr;
        selection_.clear();
        commandController_.deselectAll();
    }

    // ---- the user's actions on the commands (DataDocumentDrawing+Actions.cpp) ----
    // The view that shows the graph; the base has none.
    virtual KRDrawingView* drawingViewOfGraph() const { return nullptr; }
    // The selected commands (of the list's rows and those selected by
    // selectCommandWithEvent), in list order.
    std::vector<DataDrawingCommand*> selectedCommandsInListOrder() const;
    int64_t howManyCommandsSelected() const;
    // A click in the drawing that no command took as a press: the commands
    // from the topmost down are hit-tested; the first hit one is selected
    // unless it handled the click itself ("Handled click" in the extra data
    // then); a click on nothing deselects all, unless Shift is held.
    void mouseClickedAtEventExtraData(_Point2D point, const platform::Event& event, platform::PropertyList* extra);
    const std::optional<_Point2D>& lastMouseClick() const { return lastMouseClick_; }
    // Hiding and excluding the selection; hiding and including again are one
    // named undo step each (none when nothing changes).
    void hideSelection();
    void unHideSelection();
    void excludeSelection();
    void unExcludeSelection();
    void hideAdditionalSettings();
    void showAdditionalSettings();
    // The font name handed to every selected command that takes fonts, as one step.
    void changeFont(const std::string& fontName);
    // 0 "Helvetica", 1 "Times", 2 "Courier" for every command; other tags do nothing.
    void changeAllFonts(int tag);
    void setAllCMYK();
    void setAllRGB();
    void setAllGrayscale();
    // The clipboard: the kinds write the selected commands' forms.
    void copySelection();
    void cutSelection();
    virtual void putSelectedControllersOntoClipboard() {}
    // A picture from the pasteboard: into the one selected command that takes
    // pictures, else a new command made by the kind (none in the base).
    void pasteGraphic();
    virtual std::shared_ptr<DataDrawingCommand> createGraphicFromClipboard() { return nullptr; }
    // The files named on the general pasteboard, as commands of the kind
    // (none in the base); answers the commands added.
    virtual std::vector<std::shared_ptr<DataDrawingCommand>> pasteFile() { return {}; }
    // The actions above sent by a menu item or control (a cloud action's
    // item carries the view its alerts go next to); false for another action.
    bool performGraphAction(const std::string& action, platform::ActionSender& sender);
    // Whether a menu action of the graph is enabled now.
    bool validateMenuAction(const std::string& action) const;
    // The context point (drawing-view coordinates) shared by all graphs.
    static void setContextPointClicked(_Point2D point);
    static _Point2D contextPointClicked();
    // The "Copy" menu: the four copy items, then a picture of each command
    // under the context point, topmost first (tag: its list index).
    void fillCopyMenu(platform::Menu& menu);
    // The text the file search indexes: every command's text, one a line.
    std::string textForSpotlight() const;
    std::string stringForSpotLight() const;
    // The memory the commands use, one line each, with their sum (the
    // drawing view's share is shown but not counted).
    std::string memoryReport(const std::string& prefix) const;

    // ---- the cloud image service (DataDocumentDrawing+Cloud.cpp) ----
    bool isExportingToCloud() const { return cloudInformation_.has_value(); }
    // Alerts appear next to `alertView` (the graph's thumbnail). Every
    // failure leaves the graph's record as it was.
    void exportToCloud(const platform::View* alertView);
    // The export in two steps, for a window that shows the upload: the
    // graph's image slot (a new one when it has no record), its picture and
    // the request, leaving the graph and the document as they are (none,
    // with the alert's text in *failure, when the slot or picture failed);
    // then, once the service has the picture, the record taken by the graph
    // as exportToCloud takes it.
    struct CloudUpload {
        platform::PropertyList record;
        platform::PropertyList payload;
    };
    std::optional<CloudUpload> prepareCloudUpload(std::string* failure);
    void applyCloudUpload(const CloudUpload& upload);
    void exportAgainToCloud(const platform::View* alertView);
    void copyURLForCloud();
    void removeFromCloud(const platform::View* alertView);
    void disconnectFromCloud();
    // The fetch address of the record's image ("" without a record).
    std::string cloudFetchAddress() const;
    // Whether the service's address may carry the pass key: HTTPS, or plain
    // HTTP to this computer only.
    static bool cloudAddressIsSafe(const std::string& address);

    // ---- command filters, in list order from the drawing commands on ----
    CommandList commandsThatAreNotExcluded() const;
    CommandList commandsForRange() const;
    CommandList commandsThatAreExcluded() const;
    CommandList commandsThatAreNotHiddenOrExcluded() const;
    CommandList commandsThatAreNotHiddenOrExcludedOfType(const std::string& type) const;

    // ---- placing and deleting, with undo ----
    void finishCommand(const std::shared_ptr<DataDrawingCommand>& command);
    void finishCommandAndPutAtLocation(const std::shared_ptr<DataDrawingCommand>& command, int64_t index);
    void finishCommandAndPutAfterCommand(const std::shared_ptr<DataDrawingCommand>& command,
                                         const DataDrawingCommand* other);
    // After the command the user looks at; after its whole group when that is a closed group.
    void finishCommandAndPlaceAfterSelection(const std::shared_ptr<DataDrawingCommand>& command,
                                             const DataDrawingCommand* other);
    // Moves a command within the list, with undo.
    void moveCommandOldPlaceNewPlace(int64_t from, int64_t to);
    // Deletes the given commands (list order, group contents included); a
    // group opener without its closer deletes nothing. The head is never deleted.
    void deleteSelection(const std::vector<DataDrawingCommand*>& selection);
    // Largest index first; the head commands (style, canvas, main axis) are kept.
    void deleteCommandNumbers(const std::set<int64_t>& indexes);
    // The kind removes one command with undo; the base reports.
    virtual void deleteCommandNumber(int64_t index);
    bool canDeleteSelection(const std::vector<DataDrawingCommand*>& selection) const;
    void removeAllDrawingCommands();
    // The number of commands at the head of the list that are never deleted.
    virtual int64_t headCommandCount() const { return 3; }

    // ---- undo ----
    // Replays a command's step: the command at "CommandNumber" gets the record.
    void undoCommand(const platform::PropertyList& record);
    // The document's part: the graph at "Drawing Number" (the first one,
    // with a message, when that is outside the list), else the fallback.
    static void undoCommandInDocument(KRDocumentLink& document, const platform::PropertyList& record,
                                      const std::weak_ptr<KRDependencyBase>& fallback);
    // Files a graph-level step with the document (or on the undo manager).
    void fileUndo(std::function<void(DataDocumentDrawing&)> step);
    // Puts a command back at an index (the undo of a deletion).
    void insertCommandAtIndexRecordUndo(const std::shared_ptr<DataDrawingCommand>& command, int64_t index);
    // Removes the command at an index, recording its re-insertion.
    std::shared_ptr<DataDrawingCommand> removeCommandAtIndexRecordUndo(int64_t index);

    // ---- update requests ----
    void entryChanged(KRDependencyBase* sender) override;
    void updateGraphicWhenPossible() { entryChanged(nullptr); }
    void updateGraphWhenPossible() { setWaitingForAnUpdateCall(true); }
    bool waitingForAnUpdateCall() const { return waitingForAnUpdateCall_; }
    void setWaitingForAnUpdateCall(bool flag) {
        waitingForAnUpdateCall_ = flag;
        if (flag) ++drawingChanges_;
    }
    // How many times the graph was told its drawing may have changed: a
    // picture made at one count shows the graph until it moves.
    int64_t drawingChanges() const { return drawingChanges_; }
    bool needToResetMask() const { return needToResetMask_; }
    void setNeedToResetMask(bool flag) { needToResetMask_ = flag; }
    // When the list changed since the last time: every command's mask and
    // every group's mask gets the mask of the innermost enclosing group
    // that has one as its parent (none at the top level).
    void resetMaskConnections();
    void redrawEverythingFromScratch();
    void updateNonGeometricCommands();
    void establishDependencyConnections();
    // The table replaced a column object, or a column became a text column:
    // every command of the list follows.
    void replacedColumnWithColumn(KRColumnLink* oldColumn, KRColumnLink* newColumn);
    void columnChangedToString(int64_t position);
    void resetViewsAndValidity();
    // The deferred redraw the document runs; true when the graph was
    // waiting and must now be rebuilt by its view.
    bool updateGraphicAskForRedraw(bool redraw);
    // Just before the view draws: true when the drawing must be rebuilt.
    bool aboutToRedraw();
    // ---- drawings fitted into a view (DataDocumentDrawing+UpdateGraphic.cpp) ----
    // The scale and offset that fit a drawing of size (w, h) into a view of
    // size (W, H), keeping its aspect ratio and centring it.
    struct PresentationFit {
        double scale, offsetX, offsetY;
        double frameX, frameY, frameWidth, frameHeight;
    };
    static PresentationFit presentationFit(double W, double H, double w, double h);
    // This graph's drawing (at its drawing size, scale 1, not sent to its
    // view) scaled to fit the view's bounds and centred in them, for a
    // presentation view. None for a graph that draws nothing, has no size
    // or meets a view without area.
    std::shared_ptr<VQDrawingGroup> presentationGraphicFor(const platform::View& view);
    // The same for any drawer of a graph of that size, into a view of that size.
    static std::shared_ptr<VQDrawingGroup> presentationGraphic(KRDrawingViewDelegate& drawer, double graphWidth,
                                                               double graphHeight, double viewWidth, double viewHeight);
    static void setIfIShouldPrintTiming(bool flag);
    static bool ifIShouldPrintTiming();

    // ---- the kinds' part ----
    virtual void setTopCommands();
    // A command for a stored property list; the base reports "Yet to implement.".
    virtual std::shared_ptr<DataDrawingCommand> controllerForPropertyList(const platform::PropertyList& list,
                                                                          VQDataStorage* file);
    virtual void updateAxisSelectors() {}

    // ---- property list and graph files ----
    // The inline form ({"Commands", "Flagged", "Name", "Type": "XY"}) with
    // no options or "For a Dictionary"; else the graph file goes into the
    // package (writeGraphFile) and the answer is the reference.
    std::optional<platform::PropertyList> propertyList(platform::PropertyList& options);
    // The inline form whatever the options.
    platform::PropertyList inlinePropertyList(const platform::PropertyList& options) {
        return inlinePropertyListForSave(options, nullptr, nullptr);
    }
    // The same within a document save (DataDrawingCommand::propertyListForSave).
    platform::PropertyList inlinePropertyListForSave(const platform::PropertyList& options,
                                                     platform::PropertyList* saveContext, VQDataStorage* dataFile);
    std::optional<platform::PropertyList> saveIntoBinaryFile(const platform::PropertyList& options);
    // Puts the graph file holding `inlineList` into the package being
    // written (options: "Wrapper" the package's folder, "GraphsCreated",
    // "Created Dictionaries", and "Earlier Package", the version the save
    // replaces) as "Graphs/<uuid>.plist" and answers the reference
    // {"SHA256", "File Name"}. An unchanged content keeps its name and its
    // file comes by hard link from the copy the graph keeps; a changed one
    // gets a new name. None, with *failure saying why ("could not be
    // encoded: ...", "could not be written"), when the file cannot be put there.
    std::optional<platform::PropertyList> writeGraphFile(const platform::PropertyList& inlineList,
                                                         platform::PropertyList& options,
                                                         std::string* failure = nullptr);
    // The graph file as read from a package: its name, checksum (none: that
    // of the bytes), content and bytes; the file itself is linked (else
    // copied) into the temporary area for the next save.
    void adoptGraphFile(const std::string& name, const std::optional<std::string>& checksum,
                        const platform::PropertyList& content, const std::vector<uint8_t>& bytes,
                        const std::filesystem::path& file);
    // The next save writes the graph under a new name.
    void forgetGraphFile();
    // Whether the graph keeps a copy of its file for the next save.
    bool hasCachedGraphFile() const { return cachedFile_ != nullptr; }
    platform::PropertyList additionalProperties(const platform::PropertyList& options) const;
    void setAdditionalProperties(const platform::PropertyList& properties);
    // A name read from a document names a graph file only when it is a plain
    // UUID-like name (hex digits and dashes, 8 to 64 characters) or the
    // "Graph<number>" of older packages.
    static bool isPlainGraphFileName(const std::string& name);
    // The graph file "Graphs/<name>.plist" of a package: its dictionary,
    // adopted as the graph's file; none when the name is no plain graph file
    // name, or the file is missing, no regular file inside the package (a
    // link, a pipe: *refused then says why, as "is a link"), or damaged.
    std::optional<platform::PropertyList> readGraphFile(const std::filesystem::path& package, const std::string& name,
                                                        const std::optional<std::string>& checksum,
                                                        std::string* refused = nullptr);
    // What a stored graph value holds: the inline dictionary (from the graph
    // file for a reference, which also sets uuid and checksum), a bare array
    // of commands, or none when a referenced file is missing or unreadable.
    std::optional<platform::PropertyList> resolveStoredGraph(const platform::PropertyList& value,
                                                   const std::optional<std::filesystem::path>& package);
    // The command lists of an inline dictionary ("Commands", else "Command") or a bare array.
    static platform::PropertyList storedCommands(const platform::PropertyList& content);

private:
    std::pair<double, double> drawingViewSize_{0, 0};
    bool skipsGroupFor(const DataDrawingCommand& opener, int filter) const;
    CommandList walk(int filter, const std::string* type) const;
    void placeCommand(const std::shared_ptr<DataDrawingCommand>& command, std::optional<int64_t> index);
    // `why` receives the reason a copy could not be made (the system's).
    bool makeCachedFile(const std::vector<uint8_t>& data, const std::optional<std::filesystem::path>& linkFrom,
                        std::string* why = nullptr);
    bool saveCachedFileWithName(const std::filesystem::path& path, const std::vector<uint8_t>& data, std::string* why,
                                const platform::PropertyList& options);

    int64_t serialNumber_;
    std::string name_;
    bool flagged_ = false;
    std::string uuid_;
    std::string checksum_;
    std::optional<platform::PropertyList> contentInFile_;
    size_t lengthOfContentInFile_ = 0;
    std::shared_ptr<VQContainerFileName> cachedFile_;  // the copy in the temporary area
    std::optional<platform::PropertyList> cloudInformation_;

    CommandList commands_;
    std::unique_ptr<KRCommandListOwner> listOwner_;  // before the list, which goes first
    VQDraggableViewsController commandController_;
    DataDrawingCommand* selected_ = nullptr;
    std::vector<const DataDrawingCommand*> selection_;  // compared only: a member of commands_ when used
    std::optional<_Point2D> lastMouseClick_;
    bool waitingForAnUpdateCall_ = false;
    int64_t drawingChanges_ = 0;
    bool needToResetMask_ = false;
};
