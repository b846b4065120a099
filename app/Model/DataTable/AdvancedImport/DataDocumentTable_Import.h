#pragma once
// A data table's Import Special controller, made on first use and kept for
// the table's life: the document's own converters, the converter lookup by
// file extension that other importers use, the files of the sheet, and the
// state the document saves under "Special Import".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Converters.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportPreview.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSections.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRColumnDescriptionList.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Control.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

class DataDocumentTable_ImportEntry;
class DataDocumentTable_ImportEntryRow;
class DataDocumentTable_ImportItem;
class DataDocumentTable_Import_Container;
class KRDocumentTableSheetConvertersTable;
class KRDocumentTableSheetOutputTable;
class KRDocumentTableSheetTextView;
class KRDocumentTableSheetWindow;
class VQBigTextFileStream;
namespace platform {
class Button;
class Menu;
class MenuItem;
class PopUpButton;
struct TableCell;
class TextField;
}  // namespace platform

class DataDocumentTable_Import : public KRDataTableTool,
                                 public platform::ControlTarget,
                                 public VQDraggableViewsControllerDelegate {
public:
    static constexpr const char* kToolKey = "Import Special";
    static constexpr const char* kDocumentKey = "Special Import";

    explicit DataDocumentTable_Import(DataDocumentTable& table);
    ~DataDocumentTable_Import() override;
    static DataDocumentTable_Import& importSpecialControllerOf(DataDocumentTable& table);
    static DataDocumentTable_Import* existingControllerOf(const DataDocumentTable& table);

    DataDocumentTable& table() const { return table_; }
    DataDocumentTable_Converters& documentConverter() { return documentConverter_; }

    // The name the file list shows: without ".gz", then without a text or
    // workbook ending.
    static std::string trimFileName(const std::string& name);

    // A container set from the first local, then global, converter whose
    // extension equals the ending exactly; none without one.
    std::shared_ptr<DataDocumentTable_Import_Container> converterForEnding(const std::string& ending);
    // The columns the matching converter makes of the file; none without an
    // extension, a converter, or anything read.
    std::optional<KRColumnDescriptionList> convertFileUsingMatch(const std::string& path);

    // ---- the files of the sheet ----
    const std::vector<std::string>& allFiles() const { return allFiles_; }
    int64_t currentFileIndex() const { return currentFile_; }
    // The current file's path; empty when the list is.
    std::string urlForFile() const;
    // The line stream over the current file (its first lines are the
    // preview); none once the list is emptied.
    const std::shared_ptr<VQBigTextFileStream>& fileHandle() const { return fileHandle_; }
    void setFiles(std::vector<std::string> files);
    // Appends the files not listed yet, in order.
    void addFiles(const std::vector<std::string>& files);
    // Makes a file current; false for an index outside the list or the current one.
    bool selectFileNumber(int64_t index);
    // Drops the current file unless it is the only one; the one at its index
    // (or the new last one) becomes current.
    void removeCurrentFile();
    // Empties the file list.
    void cleanUp();

    // ---- the sheet ----
    static constexpr int64_t kPreviewLines = 5000;
    // Opens the sheet on the files (nothing for none): the first file is
    // current, its first lines are read and previewed.
    void popTheQuestionWithFiles(const std::vector<std::string>& files);
    bool isSheetOpen() const { return sheetOpen_; }
    // Stores the entry list in the current converter and closes the sheet.
    void sheetEnded();
    // Told whenever the sheet begins (true) or ends (false); installed by
    // the program that shows it on a display. Without one the sheet is
    // only the model.
    using SheetShower = std::function<void(DataDocumentTable_Import&, bool shown)>;
    static void setSheetShower(SheetShower shower);
    // The sheet's window, made again (with the same views) when the last
    // one was closed: a window once closed is never shown again.
    const std::shared_ptr<KRDocumentTableSheetWindow>& sheetWindowForShowing();

    // ---- the sheet's views, made when the sheet first opens ----
    const std::shared_ptr<KRDocumentTableSheetWindow>& sheet() const { return sheet_; }
    KRDocumentTableSheetTextView* overlayView() const { return overlayView_.get(); }
    KRDocumentTableSheetOutputTable* columnOutput() const { return columnOutput_.get(); }
    KRDocumentTableSheetConvertersTable* converterList() const { return converterList_.get(); }
    // The sheet's window asks: the sheet saves nothing.
    bool canSave() const { return false; }
    // The field selected for typing: a new entry's first field, or the
    // Name of the entry a double click on its preview column went to.
    struct TypingField {
        std::shared_ptr<DataDocumentTable_ImportItem> entry;
        std::string field;
    };
    const std::optional<TypingField>& fieldSelectedForTyping() const { return typingField_; }
    // The preview table's context menu: "Use row for titles" for the row.
    std::shared_ptr<platform::Menu> contextMenuForRow(int64_t row, int64_t column);
    // A click on a preview cell outlines its characters in the text view.
    void clickedOnRow(int64_t row, int64_t column);
    // A double click on a data column goes to its entry's Name field;
    // false for the "#" column or outside.
    bool doubleClickedOnOutputTable(int64_t column);

    // ---- the sheet's controls ----
    // The file pop-up: one item per file (the first kMaxFilesInPopUp), a
    // separator, then the sheet's fixed items; the current file selected.
    static constexpr int64_t kMaxFilesInPopUp = 200;
    platform::PopUpButton& listOfFilesForImport() const { return *listOfFilesForImport_; }
    void updateFilePopUp();
    // A pop-up item chosen: its tag is the file's index.
    void selectFile(const platform::MenuItem& item);
    // The menus of the sheet's two gear buttons, made fresh on each call;
    // another button gets an empty menu.
    enum class GearButton { Converter, Files, Other };
    std::shared_ptr<platform::Menu> gearMenuFor(GearButton button);
    // The same for a button of the sheet: its converter gear, its file gear
    // or (an internal error) any other.
    std::shared_ptr<platform::Menu> gearMenuFor(const platform::Button& button);
    platform::Button& gearMenuForConverter() const { return *controls_.gearMenuForConverter; }
    platform::Button& gearMenuForFiles() const { return *controls_.gearMenuForFiles; }
    // The Import and Save buttons.
    platform::Button& importButton() const { return *controls_.importButton; }
    platform::Button& saveDataFileButton() const { return *controls_.saveDataFileButton; }
    // Whether a column of file names follows the imported ones.
    platform::Button& includeFileNameColumn() const { return *controls_.includeFileNameColumn; }
    // Mirrors rowColumnIncluded; a click sets it (one undo step of the sheet).
    platform::Button& includeRowColumn() const;
    // How many records the preview shows; entering a count recomputes it.
    platform::TextField& previewLineCountField() const { return *controls_.previewLineCountField; }
    // The current converter's name, extension and match; what is entered
    // goes to nameChanged, endingChanged and matchChanged.
    platform::TextField& nameForConverter() const { return *controls_.nameForConverter; }
    platform::TextField& endingForConverter() const { return *controls_.endingForConverter; }
    platform::TextField& matchForConverter() const { return *controls_.matchForConverter; }
    // The line at the foot of the sheet that tells why a setting was
    // refused; empty when the last edit was taken.
    platform::TextField& messageField() const { return *controls_.messageField; }
    void showRefusal(const std::string& message);
    // The sheet's views and controls, for a layout that places them (the
    // entry list is the scroll view around it); none before the sheet's
    // views are made.
    enum class SheetPart {
        FilePopUp, FilesGear, ConverterGear, ImportButton, SaveDataFileButton, IncludeFileName, IncludeRow,
        PreviewCount, Name, Ending, Match, Message, TextView, PreviewTable, ConverterTable, EntryList
    };
    std::shared_ptr<platform::View> sheetPart(SheetPart part) const;
    // The overwrite boxes are hidden when the sheet opened over selected
    // rows (the rows are overwritten, so names and types stay).
    bool overwriteCheckBoxesHidden() const { return overwriteBoxesHidden_; }
    bool overwriteNamesBox() const { return overwriteNamesBox_; }
    bool overwriteTypesBox() const { return overwriteTypesBox_; }
    void setOverwriteNamesBox(bool on) { overwriteNamesBox_ = on; }
    void setOverwriteTypesBox(bool on) { overwriteTypesBox_ = on; }
    // The boxes' states become the stored flags (Cancel and the import).
    void rememberOverwriteBoxes();
    // Ends the sheet and runs an open panel on the document's window; the
    // files chosen that are not listed yet are appended, and the sheet opens
    // again either way, with the same current file and preview.
    void addFilesFromPanel();
    void addFilesToImportSpecialPanelDidEnd(int returnCode, const std::vector<std::string>& chosen);
    void hitCancel();
    // The Import button: every file of the list goes through the current
    // converter in the background into the table's columns. The save button
    // does the same into a new data file chosen in a save panel. Both run
    // through the starter that the document's module installs, the
    // background import living above this module; false when nothing
    // started (no files, no converter, no starter, or an import runs).
    enum class ImportInto { Columns, DataFile };
    using ImportStarter = std::function<bool(DataDocumentTable_Import&, ImportInto)>;
    static void setImportStarter(ImportStarter starter);
    bool hitImport();
    bool hitSaveDataFile();
    // The sheet opens again on its files as they are (after a panel).
    void beginSheetAgain();
    // The help page in the web browser; false when it could not be opened.
    static constexpr const char* kHelpAddressSetting = "Import Special Help Address";
    static std::string helpAddress();
    bool hitHelp();
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The entries of the current converter as the sheet edits them.
    DataDocumentTable_ImportSections::Items& controllerForEntries() { return entries_; }
    const std::shared_ptr<DataDocumentTable_SingleConverter>& currentConverter() const { return currentConverter_; }
    bool currentConverterIsGlobal() const { return currentConverterIsGlobal_; }
    // Makes a converter current: its entries fill the entry list.
    void setCurrentConverter(std::shared_ptr<DataDocumentTable_SingleConverter> converter, bool global);
    // The entry list in its saved form.
    platform::PropertyList entriesPropertyList() const;

    // The first lines of the current file (at most kPreviewLines).
    const DataDocumentTable_Parser::Lines& linesInFile() const { return linesInFile_; }
    int64_t previewLineCount() const { return previewLineCount_; }
    // The preview count field's action: the count (0 to kPreviewLines) and
    // the preview are recomputed.
    void previewCountChanged(int64_t n);
    // Recomputes the preview from the entry list; a failure is reported
    // ("Parsing failed") and leaves an empty preview.
    void computeParsing();
    // The work of computeParsing, which lets its failures through.
    void computeParsingInternal();
    // Where each preview line starts in the text view's text (characters).
    const std::vector<int64_t>& startForLine() const { return startForLine_; }
    const DataDocumentTable_PreviewResult& preview() const { return preview_; }

    // ---- the converter list ----
    // Posted on the default notification centre; the object is a converter
    // (or none), the user info the posting controller (or none).
    static constexpr const char* kInfoChangedNotification = "KRImportSpecial Info Changed";
    static constexpr const char* kGlobalChangedNotification = "KRImportSpecial Global Changed";
    static constexpr const char* kWillRemoveNotification = "KRImportSpecial Will Remove";
    static constexpr const char* kUpdateListNotification = "KRImportSpecial Update Converter List";

    // The rows of the converter table: headings (group rows) and converters.
    struct ConverterRow {
        std::string name, ending;
        bool group = false;
    };
    void updateConvertList();
    // The converters whose lower-cased name contains the lower-cased text.
    static DataDocumentTable_Converters::List selectSubSet(const DataDocumentTable_Converters::List& list,
                                                          const std::string& search);
    int32_t totalNumberOfEntriesInTable() const { return layout_.total; }
    ConverterRow rowAt(int32_t row) const;
    bool isGroupRow(int32_t row) const;
    // The current converter's row; -1 when it stands in no list shown.
    int32_t reselectConverter() const;
    // A click on a converter row makes that converter current.
    void selectRow(int32_t row);
    // The search field's text: a new one filters the table again.
    void searchFieldChanged(const std::string& text);
    // The current converter is in none of the filtered lists: it is shown
    // under its own heading after its list.
    bool currentConverterDoesNotFitSearch() const { return converterThatDoesNotFitSearch_ != nullptr; }
    // Set while the converter table is reloaded and reselected.
    bool currentlyUpdatingConverterList() const { return currentlyUpdatingConverterList_; }
    // After every edit of the entry list: a global converter is never
    // changed, a local copy of it takes the edit; a converter in the local
    // trash comes back to the local list.
    void listChanged();
    // The name, extension and match fields; a global converter's change is
    // saved and told to every open document.
    void nameChanged(const std::string& text);
    void endingChanged(const std::string& text);
    void matchChanged(const std::string& text);
    void addNewConverter();
    void duplicateEntry();
    // Commands of the converter list that change nothing and are offered in
    // no menu: a copy is duplicateEntry's, and a converter is only ever
    // written out with the global list or the document.
    void duplicateConverter() {}
    void exportConverter() {}
    void copyToGlobal();
    void makeGlobal();
    // Moves the current converter to its trash (never the last local one).
    void deleteConverter();
    // The converter table's Delete keys.
    void deleteTableSelection() { deleteConverter(); }
    // Deletes the current converter outright, without a trash: a global one
    // is told to every open document first (each keeps a local copy when it
    // is current there). One in a trash is left alone with a beep.
    void deleteConverterOld();
    // ---- dragging converter rows ----
    static constexpr const char* kConverterDragType = "MBImportControllerSelection";
    // Writes the dragged row's converter to the pasteboard; refused (with a
    // beep) during a search, for a heading and for more than one row.
    bool writeRowsWithIndexes(const std::vector<int32_t>& rows, platform::Pasteboard& board) const;
    // Whether a drop between rows, before `row`, is taken: never during a
    // search, on a row, or from another document.
    bool validateDrop(int32_t row, const platform::Pasteboard& board, bool onRow) const {
        return validateDropOperation(row, board, onRow, false) != 0;
    }
    // The drag feedback for that drop (platform::DragOperation bits), 0 when
    // refused; `option` is the Option key held.
    unsigned validateDropOperation(int32_t row, const platform::Pasteboard& board, bool onRow, bool option) const;
    // What a drag entering the table is offered: copy and move.
    static unsigned draggingEntered();
    // Moves the dragged converter before the row, or copies it (Option held,
    // or where a move is not allowed); false when nothing changed.
    bool acceptDrop(int32_t row, const platform::Pasteboard& board, bool copy);

    // The sheet's own undo: its edits never reach the document's history.
    platform::UndoManager& undoManager() { return undoManager_; }

    // ---- editing the entry list (each step one undo group of the sheet's own) ----
    int64_t endOfHeaderEntries() const;
    int64_t endOfSubHeaderEntries() const;
    int64_t endOfRecordEntries() const;
    int64_t endOfMaskEntries() const { return int64_t(entries_.size()); }
    // Adds an entry of the type ("Header Skip", "Header Search", "Search",
    // "Skip", "Number", "Text", "Date", "Mask") at the end of its section
    // (the sub-header section when asked); value entries start closed.
    // False for a type that has no section.
    bool addEntry(const std::string& type, bool toSubHeader = false);
    // False for a block the list cannot lose (header, sub header, record)
    // or a position outside the list.
    bool removeEntryAt(int64_t position);
    // Moves an entry within its own section; false when it would leave it.
    bool moveEntry(int64_t from, int64_t to);
    // A mask entry's plus button: a new mask entry right after it. Its minus
    // button: the entry goes, unless it is the only one. An entry that is
    // not in the list is an internal error and changes nothing.
    bool addMaskEntryAfter(const DataDocumentTable_ImportItem* mask);
    bool removeMaskEntry(const DataDocumentTable_ImportItem* mask);
    // The Header block's buttons: a header action at the end of the header entries.
    bool addHeaderSkip() { return addEntry("Header Skip"); }
    bool addHeaderSearch() { return addEntry("Header Search"); }
    // A value entry's action menu: it becomes another value kind, keeping
    // the settings both share; an entry not in the list is reported ("Not
    // found, please report") and nothing changes.
    bool convertColumnToNumber(const DataDocumentTable_ImportItem* entry) { return convertColumnTo(entry, "Number"); }
    bool convertColumnToText(const DataDocumentTable_ImportItem* entry) { return convertColumnTo(entry, "Text"); }
    bool convertColumnToDate(const DataDocumentTable_ImportItem* entry) { return convertColumnTo(entry, "Date"); }
    // An import entry's name changed: the preview's titles follow, nothing is parsed again.
    void nameChangedForEntry(const DataDocumentTable_ImportItem* entry);
    // An import entry's include box changed: its column is hatched or not.
    void reloadOutputTable();
    // The mask entries' column menus list the column-making entries again.
    void updateMaskEntries();
    // A setting of an entry, as its input would set it; its undo is the
    // input's own record (see performOnController).
    bool setEntrySetting(int64_t position, const std::string& key, const platform::PropertyList& value);
    // Files the undo of an input: {"Selector", "Argument" (absent: none),
    // and "Entry" (the entry's position; the selector names the setting) or
    // "Entry Name" ("Row Name", "Row Included")}.
    void recordUndoFor(const platform::PropertyList& record);
    // Replays such a record: the entry (or row-number input) takes the argument back.
    void performOnController(const platform::PropertyList& record);
    // Files a command record {"Selector", "CommandData" (absent: none)} on
    // the sheet's undo manager; its undo runs performActionOnMe.
    void fileUndoWithCommand(const std::string& selector, const platform::PropertyList* argument);
    // Performs the record's selector ("performOnController:",
    // "restoreEntries:") with its data; another one is an internal error.
    void performActionOnMe(const platform::PropertyList& record);
    // The drag type of entries at the positions ("KR Import Special Header",
    // "... Record", "... Mask"); none for blocks, a mix of kinds or nothing.
    std::optional<std::string> dragTypeFor(const std::vector<int64_t>& positions) const;
    // The positions (start, length) the dragged entries may be dropped in,
    // decided by the last of them; none for a block.
    std::optional<std::pair<int64_t, int64_t>> restrictDragRange(const std::vector<int64_t>& positions) const;
    void startingAnUndoStream();
    void endingAnUndoStream();
    bool hasStartedAnUndoStream() const { return startedAnUndoStream_; }
    // The call stacks of the last start and end of a stream, kept for the
    // report of an unbalanced one.
    const std::vector<std::string>& stackTraceWhenStartedLastUndo() const { return stackAtStart_; }
    const std::vector<std::string>& stackTraceWhenEndedLastUndo() const { return stackAtEnd_; }
    // A preview is due: at the end of the open stream or slider drag, else at once.
    void needParsing();
    // A slider of an entry is dragged: previews wait for the drag's end.
    void startedSliderChange();
    void endedSliderChange();
    bool sliderIsChanging() const { return sliderIsChanging_; }
    // The texts of the import entry's field in every preview row (the
    // entry's position among the import entries); empty for no such entry.
    std::vector<std::string> entriesInColumn(int64_t importEntryIndex) const;
    // The row-number inputs: the first column's title and whether the row
    // numbers are imported. Each change is one undo step of the sheet; a
    // local converter takes them when it is stored.
    const std::string& rowColumnName() const { return rowColumnName_; }
    bool rowColumnIncluded() const { return rowColumnIncluded_; }
    void setRowColumnName(const std::string& text);
    void setRowColumnIncluded(bool included);

    // ---- the entry list as the sheet shows it: one draggable row per entry ----
    static constexpr const char* kHeaderDragType = "KR Import Special Header";
    static constexpr const char* kRecordDragType = "KR Import Special Record";
    static constexpr const char* kMaskDragType = "KR Import Special Mask";
    // The rows follow the entries at the end of every edit; a drag of rows,
    // a removal by the delete key and their undo come back into the entries.
    VQDraggableViewsController& entryList();
    // The row of an entry; none for an item not in the list.
    std::shared_ptr<DataDocumentTable_ImportEntryRow> rowFor(const DataDocumentTable_ImportItem* item);
    std::shared_ptr<DataDocumentTable_ImportEntryRow> rowAtPosition(int64_t position);
    // Tab goes through the shown text fields of the rows in list order and
    // from the last back to the first; set again whenever rows come, go,
    // open or close.
    void recalculateEntryKeyLoop();
    // The view list of the sheet that shows the rows (made with the sheet's views).
    const std::shared_ptr<VQViewList>& entryViewList() const { return entryViewList_; }
    // The list's undo steps, filed on the sheet's own undo manager.
    void performActionOnCommandList(const std::string& action, const VQListUndoArgument& argument);

    bool answersListOperation(VQListDelegateOperation operation) const override;
    std::string delegateClassName() const override { return "DataDocumentTable_Import"; }
    VQEntryPtr controllerForPropertyList(VQDraggableViewsController& list, const VQEntryDescription& description) override;
    void removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController& list) override;
    std::optional<std::vector<std::string>> dragTypesForControllers(VQDraggableViewsController& list,
                                                                    const std::vector<VQEntryPtr>& entries) override;
    VQIndexRange restrictDragRangeControllers(VQDraggableViewsController& list,
                                              const std::vector<VQEntryPtr>& entries) override;
    bool controllerCanSelectEntry(VQDraggableViewsController& list, const VQEntryPtr& entry) override;
    bool canRemoveFromController(const VQEntryPtr& entry, VQDraggableViewsController& list) override;
    bool controllerRemoveController(VQDraggableViewsController& list, const VQEntryPtr& entry) override;
    void entriesWereRemovedFromViewController(VQDraggableViewsController& list) override;
    void entriesWereAddedToViewControllerControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                           VQDraggableViewsController& list, bool created) override;
    void replacedEntryWithEntryInsideController(const VQEntryPtr& oldEntry, const VQEntryPtr& newEntry,
                                                VQDraggableViewsController& list) override;
    void entriesMoved(VQDraggableViewsController& list) override;
    void undoForDragControllerActionArgument(VQDraggableViewsController& list, const std::string& action,
                                             const VQListUndoArgument& argument) override;
    platform::UndoManager* listUndoManager() override { return &undoManager_; }
    void userActionStartedForDragController(VQDraggableViewsController& list) override;
    void userActionEndedForDragController(VQDraggableViewsController& list) override;

    // ---- the preview table: a row per record, a column per named entry ----
    // Rebuilds the columns from the entry list (after every preview).
    void updateTable();
    // "#" (the row column's title) and then the named entries' names.
    std::vector<std::string> columnTitles() const;
    int64_t numberOfRows() const { return int64_t(preview_.parsedResult.size()); }
    // Column 0: the record number with thousands separated ("1,000");
    // column b + 1: the b-th named entry's text, shown as its kind shows it.
    std::string cellText(int64_t row, int64_t column) const;
    // The preview table's titles: the row-number name, then the named
    // entries' names; the masks' column menus follow.
    void updateColumnNames();
    // Before a cell of the b-th named entry's column is drawn: red for a
    // text its kind does not read.
    void willDisplayCell(platform::TableCell& cell, int64_t b, int64_t row) const;
    // Whether the b-th named entry is imported (else its column is hatched).
    bool includeTableColumn(int64_t b) const;
    // Whether the masks keep the record (else it is struck through).
    bool includeTableRow(int64_t row) const;
    // The b-th named entry's text in a row, its column type and value.
    std::optional<std::string> stringValueForColumn(int64_t b, int64_t row, std::optional<std::string>* type,
                                                    double* value) const;
    // The record's texts become the names of the column-making entries
    // (one undo step), when it has a cell for every entry.
    void useRowForTitles(int64_t row);
    // The characters of the displayed text to outline for a clicked cell
    // (its field on its first line); none for a cell that has no field.
    std::optional<std::pair<int64_t, int64_t>> clickedOnRowColumn(int64_t row, int64_t column) const;

    bool shouldOverwriteNames() const { return shouldOverwriteNames_; }
    bool shouldOverwriteTypes() const { return shouldOverwriteTypes_; }
    void setShouldOverwriteNames(bool flag) { shouldOverwriteNames_ = flag; }
    void setShouldOverwriteTypes(bool flag) { shouldOverwriteTypes_ = flag; }

    // ---- the document's state ----
    platform::PropertyList propertyListDescription();
    void setFromPropertyList(const platform::PropertyList* value);

private:
    struct Layout {
        int32_t endOfGlobalList = 1, startForTrashEntries = 0, endForTrashEntries = 0, startForLocalList = 0,
                endForLocalList = 0, startForLocalTrash = 0, endForLocalTrash = 0, startForCurrentNotInSearch = 0,
                total = 0;
    };
    using List = DataDocumentTable_Converters::List;
    struct Controls {
        std::shared_ptr<platform::Button> gearMenuForConverter, gearMenuForFiles, importButton, saveDataFileButton,
            includeFileNameColumn, includeRowColumn;
        std::shared_ptr<platform::TextField> previewLineCountField, nameForConverter, endingForConverter,
            matchForConverter, messageField;
    };
    void makeControls();
    void releaseControls();
    void showConverterFields();
    bool startImport(ImportInto into);
    bool controlAction(const std::string& action, platform::ActionSender& sender);
    void openCurrentFileForReading();
    // Runs an edit of the entry list as one undo step of the sheet.
    bool changeEntries(const std::function<bool()>& edit);
    void restoreEntries(const platform::PropertyList& snapshot);
    void storeEntries();
    void showConverterSettings();
    bool applyEntrySetting(int64_t position, const std::string& key, const platform::PropertyList* value);
    bool insertNewEntry(const std::string& type, int64_t at);
    bool convertColumnTo(const DataDocumentTable_ImportItem* entry, const std::string& type);
    bool convertEntryTo(int64_t position, const std::string& type);
    // The list's rows become those of the entries (rows kept by entry).
    void showEntriesInList();
    // The entries become the list's, after a change the list made; a
    // mask's column choice follows its entry.
    void takeEntriesFromList();
    void loadSheetViews();
    void tellSheetShower(bool shown);
    // The field selected for typing takes the window's focus and its text is selected.
    void focusTypingField();
    void showPreviewInViews();
    // Fills the entry list from the current converter and previews it.
    void refresh();
    void postNotification(const char* name, const void* object, bool withParent);
    void observeNotifications();
    void importInfoChanged(const platform::Notification& n);
    void globalInfoChanged(const platform::Notification& n);
    void globalInfoWillRemove(const platform::Notification& n);
    void globalInfoUpdateList(const platform::Notification& n);
    std::shared_ptr<DataDocumentTable_SingleConverter> converterAtRow(int32_t row, bool* global) const;
    // The section a drop before the row goes into (1 global, 2 global trash,
    // 3 local, 4 local trash; 0 none) and the position in its list.
    int sectionForDrop(int32_t row, int64_t* position) const;
    List* listOfKind(int kind);
    int64_t documentSerial() const;
    void changeCurrentField(const std::string& text, std::string (DataDocumentTable_SingleConverter::*get)() const,
                            void (DataDocumentTable_SingleConverter::*set)(std::string));

    DataDocumentTable& table_;
    DataDocumentTable_ImportSections::Items entries_;
    std::vector<std::shared_ptr<DataDocumentTable_ImportEntryRow>> rows_;
    std::unique_ptr<VQDraggableViewsController> entryList_;
    std::shared_ptr<VQViewList> entryViewList_;
    std::shared_ptr<DataDocumentTable_SingleConverter> currentConverter_;
    bool currentConverterIsGlobal_ = false;
    bool sheetOpen_ = false;
    DataDocumentTable_Parser::Lines linesInFile_;
    int64_t previewLineCount_ = 100;
    DataDocumentTable_PreviewResult preview_;
    std::string searchBasedOn_;
    List entriesFromGlobalList_, entriesForTrashList_, entriesForLocalList_, entriesForLocalTrashList_;
    std::shared_ptr<DataDocumentTable_SingleConverter> converterThatDoesNotFitSearch_;
    bool currentNotInSearchIsGlobal_ = false;
    Layout layout_;
    bool currentlyUpdatingConverterList_ = false;
    std::vector<int64_t> startForLine_;
    platform::UndoManager undoManager_;
    bool startedAnUndoStream_ = false;
    bool sliderIsChanging_ = false;
    std::vector<std::string> stackAtStart_, stackAtEnd_;
    std::string rowColumnName_ = "#";
    bool rowColumnIncluded_ = false;
    std::shared_ptr<platform::PopUpButton> listOfFilesForImport_;
    Controls controls_;
    std::shared_ptr<VQBigTextFileStream> fileHandle_;
    std::shared_ptr<KRDocumentTableSheetWindow> sheet_;
    std::shared_ptr<KRDocumentTableSheetTextView> overlayView_;
    std::shared_ptr<KRDocumentTableSheetOutputTable> columnOutput_;
    std::shared_ptr<KRDocumentTableSheetConvertersTable> converterList_;
    std::optional<TypingField> typingField_;
    std::shared_ptr<platform::Menu> contextMenu_;
    bool overwriteBoxesHidden_ = false;
    bool overwriteNamesBox_ = true;
    bool overwriteTypesBox_ = true;
    const int64_t serial_;
    std::vector<int64_t> tableColumnInParsed_;
    std::vector<std::shared_ptr<DataDocumentTable_ImportEntry>> tableColumnEntry_;
    bool needToParse_ = false;
    DataDocumentTable_Converters documentConverter_;
    std::vector<std::string> allFiles_;
    int64_t currentFile_ = -1;
    bool shouldOverwriteNames_ = true;
    bool shouldOverwriteTypes_ = true;
};
