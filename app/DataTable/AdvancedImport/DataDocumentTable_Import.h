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

#include "app/DataTable/AdvancedImport/DataDocumentTable_Converters.h"
#include "app/DataTable/AdvancedImport/DataDocumentTable_ImportPreview.h"
#include "app/DataTable/AdvancedImport/DataDocumentTable_ImportSections.h"
#include "app/DataTable/DataDocumentTable.h"
#include "app/DataTable/KRColumnDescriptionList.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/Undo/UndoManager.h"

class DataDocumentTable_ImportEntry;
class DataDocumentTable_Import_Container;

class DataDocumentTable_Import : public KRDataTableTool {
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
    void setPreviewLineCount(int64_t n);
    // Recomputes the preview from the entry list; a failure is reported
    // ("Parsing failed") and leaves an empty preview.
    void computeParsing();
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
    void setSearchText(const std::string& text);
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
    void copyToGlobal();
    void makeGlobal();
    // Moves the current converter to its trash (never the last local one).
    void deleteConverter();
    // ---- dragging converter rows ----
    static constexpr const char* kConverterDragType = "MBImportControllerSelection";
    // Writes the row's converter to the pasteboard; refused (with a beep)
    // during a search and for a heading.
    bool writeRowToPasteboard(int32_t row, platform::Pasteboard& board) const;
    // Whether a drop between rows, before `row`, is taken: never during a
    // search, on a row, or from another document.
    bool validateDrop(int32_t row, const platform::Pasteboard& board, bool onRow) const;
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
    // A value entry becomes another value kind, keeping the settings both share.
    bool convertEntryTo(int64_t position, const std::string& type);
    // A setting of an entry, as its input would set it.
    bool setEntrySetting(int64_t position, const std::string& key, const platform::PropertyList& value);
    // The drag type of entries at the positions ("KR Import Special Header",
    // "... Record", "... Mask"); none for blocks, a mix of kinds or nothing.
    std::optional<std::string> dragTypeFor(const std::vector<int64_t>& positions) const;
    // The positions (start, length) the dragged entries may be dropped in,
    // decided by the last of them; none for a block.
    std::optional<std::pair<int64_t, int64_t>> restrictDragRange(const std::vector<int64_t>& positions) const;
    void startingAnUndoStream();
    void endingAnUndoStream();
    bool hasStartedAnUndoStream() const { return startedAnUndoStream_; }
    // A preview is due: at the end of the open stream, else at once.
    void needParsing();

    // ---- the preview table: a row per record, a column per named entry ----
    // Rebuilds the columns from the entry list (after every preview).
    void updateTable();
    // "#" (the row column's title) and then the named entries' names.
    std::vector<std::string> columnTitles() const;
    int64_t numberOfRows() const { return int64_t(preview_.parsedResult.size()); }
    // Column 0: the record number with thousands separated ("1,000");
    // column b + 1: the b-th named entry's text, shown as its kind shows it.
    std::string cellText(int64_t row, int64_t column) const;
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
    void openCurrentFileForReading();
    // Runs an edit of the entry list as one undo step of the sheet.
    bool changeEntries(const std::function<bool()>& edit);
    void restoreEntries(const platform::PropertyList& snapshot);
    void storeEntries();
    // Fills the entry list from the current converter and previews it.
    void refresh();
    void postNotification(const char* name, const void* object, bool withParent);
    void observeNotifications();
    void importInfoChanged(const platform::Notification& n);
    void globalInfoChanged(const platform::Notification& n);
    void globalInfoWillRemove(const platform::Notification& n);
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
    platform::UndoManager undoManager_;
    bool startedAnUndoStream_ = false;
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
