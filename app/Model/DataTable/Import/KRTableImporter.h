#pragma once
// The import into a document's data table: text lines (a paste or a text
// file read forward), whole files by the reader the table of import formats
// gives them (delimited text, plain, gzip or UTF-16; RTF text; binary and
// MATLAB data files; workbooks; other programs' documents), and rows of a
// file over rows of the table. A line import finds or makes its target
// columns, reads the records (a large plain file on every processor),
// hands each column its cells in one piece and says in its report what it
// could not take as it was.
//
// An importer works on one table and keeps the report of its last line
// import. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/Import/KRImportLines.h"
#include "app/Model/DataTable/OtherDocuments/KRImportedColumns.h"
#include "platform/PropertyList/PropertyList.h"

class AmbrelColumn;
class DataDocumentTable;
class KRDocumentLink;
class KRImportPortionSheet;
struct KRImportFormat;
class VQDataFile;
class VQProgress;

class KRTableImporter {
public:
    using IndexSet = std::vector<int64_t>;  // the table's positions and rows, ascending
    using ColumnPtr = std::shared_ptr<AmbrelColumn>;

    explicit KRTableImporter(DataDocumentTable& table);
    ~KRTableImporter();
    KRTableImporter(const KRTableImporter&) = delete;
    KRTableImporter& operator=(const KRTableImporter&) = delete;

    DataDocumentTable& table() const { return table_; }

    // ---- text lines ----
    // Text lines split into cells, written into the target columns (position
    // 0 is dropped) and, past them, into new columns; the first line may be
    // titles. The written positions, or none when nothing was done (no
    // lines, a locked target, one line far too wide, titles without data).
    std::optional<IndexSet> insertLines(std::vector<std::string>& lines, bool firstLineCanBeTitles,
                                        const std::optional<IndexSet>& overwriteColumns, int64_t startAddingColumn,
                                        bool knownToBeTab, bool recordUndo, bool selectInsertedColumns,
                                        VQProgress* progress);
    // The same; without allowAddingColumns values past the targets are left
    // out and no column is made.
    std::optional<IndexSet> insertLines(std::vector<std::string>& lines, bool firstLineCanBeTitles,
                                        const std::optional<IndexSet>& overwriteColumns, int64_t startAddingColumn,
                                        bool allowAddingColumns, bool knownToBeTab, bool recordUndo,
                                        bool selectInsertedColumns, VQProgress* progress);
    // The same from lines read forward (a text file read without holding it whole).
    std::optional<IndexSet> insertLinesFromSource(KRImportLineSource& source, bool firstLineCanBeTitles,
                                                  const std::optional<IndexSet>& overwriteColumns,
                                                  int64_t startAddingColumn, bool knownToBeTab, bool recordUndo,
                                                  bool selectInsertedColumns, VQProgress* progress);
    // What the last line import could not take as it was.
    const KRImportReport& lastImportReport() const { return report_; }
    // What went wrong in the last import, with the system's reason where
    // there is one ("it is a folder", "Permission denied", "its compressed
    // data end early: ..."): why nothing was read or, when lastImportWasCut(),
    // why the rows kept are not all of the file's; empty when all went well.
    const std::string& lastFailure() const { return failure_; }
    // After a text file did not open: binary data is said with the message
    // every import road gives (true), anything else is left to the caller.
    static bool saidNotText(const std::string& why, const std::string& path);
    // The one message with which every road refuses a file before anything
    // is imported: a kind of file that nothing here reads, or a file read as
    // text that holds binary data; none when the file is for its reader.
    static std::optional<std::string> refusalOf(const std::string& path);
    bool lastImportWasCut() const { return cut_; }

    // ---- files ----
    // The batch mode's and the document reader's refill of a template: the
    // file's values go into the targets (and new columns past them) without
    // undo; the positions written, or none when nothing was read.
    std::optional<IndexSet> overwriteByImportingFileOverwriteColumnsSingleSheet(
        const std::string& path, const std::optional<IndexSet>& targets, const std::optional<std::string>& sheet);
    // A dropped or chosen file, by its format (an ending that a converter of
    // the table's Import Special controller names is read by that converter
    // before other text); true when the file was dealt
    // with (also when refused with a message), false when nothing was read.
    bool importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(const std::string& path,
                                                                         const std::optional<IndexSet>& targets,
                                                                         int64_t startAddingColumn, bool binary,
                                                                         IndexSet* written);
    // A file's columns over the rows of the selected (else the shown) columns.
    bool importAllOverwriteRows(const std::string& path, const IndexSet& rows);
    // The columns over the rows of the selected (else the shown) columns.
    bool overwriteRowsWithColumns(const IndexSet& rows, const std::vector<ColumnPtr>& columns);
    // The columns text lines make (a copy of each column the line converter made).
    static std::vector<ColumnPtr> columnsOfLines(std::vector<std::string>& lines, VQProgress* progress);
    // Files dropped on the table: one undo step; each fills the selected
    // (or still open) columns the files before it left.
    void importFiles(const std::vector<std::string>& paths);
    // Files dropped on a group: one undo step; the first file overwrites the
    // group's columns in order, what does not fit and every further file
    // comes after the columns written last (inside an empty group, before
    // its end). Nothing in a read-only document.
    void importFilesIntoGroup(const std::vector<std::string>& paths, AmbrelColumn& group);
    // A text file nothing could be read from opens the portion sheet.
    void importFileWithNameBinary(const std::string& path, bool binary);
    // Shows the file's lines on the portion sheet so that the user picks
    // the lines to import; false (the sheet stays closed) for a read-only
    // document or a file that cannot be read (a kind of file whose lines
    // mean nothing as text is refused with the one message).
    bool importPortionOfBinary(const std::string& path, bool binary);
    // The table's portion sheet (one per table: it outlives the importer that opened it).
    KRImportPortionSheet& portionSheet() const;

    // ---- menu actions (nothing in a read-only document) ----
    // "Import File...": an open panel for one file on the document's
    // window; the chosen file is imported as one dropped on the table.
    void importFile();
    // "Import File Portion...": one file whose lines the portion sheet can
    // show (the panel enables no others); the sheet opens on it.
    void importFilePortion();
    static bool portionPanelShouldEnablePath(const std::string& path);
    // "Import Special...": files for the Import Special sheet; refused with
    // "A column is locked" when one of the columns it writes into is.
    void importSpecial();

    // ---- data files ----
    // The number vectors of a binary or MATLAB data file into the targets,
    // matched by name, the rest into free targets and new columns.
    std::optional<IndexSet> importBinaryFileOverwriteColumns(const std::string& path,
                                                             const std::optional<IndexSet>& targets);
    // {"Column List": [{"Name", "Binary"}]} of a data file's number variables, or none.
    static std::optional<platform::PropertyList> getColumnsFromBinaryFile(const std::string& path);

    // ---- linked data files ----
    // A column group linked to a binary data file: its start (titled with
    // the file's name, keeping its path), a linked column per number, text
    // or date variable (a table variable as a subgroup), its end; none when
    // the file cannot be opened. Nothing is put into a table.
    static std::optional<std::vector<ColumnPtr>> getColumnsQXBin(const std::string& path, KRDocumentLink* document);
    // The same for a table file: a linked column per column of its table;
    // none (with a message) when it holds no table.
    // A column the file lists but that cannot be read is left out, named in
    // a message and in *unreadableColumns.
    static std::optional<std::vector<ColumnPtr>> getColumnsDataTable(const std::string& path, KRDocumentLink* document,
                                                                     std::vector<std::string>* unreadableColumns = nullptr);
    // A table file's linked group added after the targets (at the end without
    // them, or at the given start), its removal as the undo; the positions written.
    std::optional<IndexSet> importTableFile(const std::string& path, int64_t startAddingColumn);
    // A data object ("dobject", or a folder holding "DataObject.plist") as a
    // group linked to it after the table's columns; the positions it took,
    // or none with lastFailure() when it holds no table.
    std::optional<IndexSet> importDataObject(const std::string& path);

    // ---- workbooks ----
    // The column list of a workbook (of the named sheet only, when
    // given); none, with the reason kept as the last failure, when the file
    // does not open or holds no values.
    std::optional<platform::PropertyList> workbookColumnList(const std::string& path,
                                                             const std::optional<std::string>& sheet);
    // A workbook's columns into the targets and new columns; none when it
    // gave nothing, else the positions written.
    std::optional<IndexSet> importWorkbook(const std::string& path, const std::optional<IndexSet>& targets,
                                           const std::optional<std::string>& sheet, bool createBinaryColumns,
                                           bool selectColumns, bool recordUndo, IndexSet* written,
                                           int64_t startInserting = -1);

    // ---- other programs' documents (read by their format's converter) ----
    // Its columns, or none with the reason kept as the last failure and a
    // message naming the file (the table untouched).
    std::optional<KRImportedColumns> otherDocumentColumns(const std::string& path, const KRImportFormat& format);
    // Its columns into the targets and new columns (text lines as
    // tab-separated text); none when nothing was read.
    std::optional<IndexSet> importOtherDocument(const std::string& path, const KRImportFormat& format,
                                                const std::optional<IndexSet>& targets,
                                                int64_t startInserting, bool selectColumns, bool recordUndo);
    // Its columns as ready columns (nothing enters the table).
    std::optional<std::vector<ColumnPtr>> otherDocumentAsColumns(const std::string& path,
                                                                 const KRImportFormat& format);

    // ---- a file's content as ready columns ----
    // The columns a file makes (files dropped on the column list, table
    // files opened as documents): a binary data file or a table file as its
    // linked group; a MATLAB file's number variables; a text file's columns
    // with the kinds their cells suggest, in a group named after the file
    // when `addFileGroup`. None when nothing could be read (kinds of files
    // this program does not read say so). Nothing enters the table.
    std::optional<std::vector<ColumnPtr>> convertFileContentToColumnsAddFileGroup(const std::string& path,
                                                                                bool addFileGroup);

    // ---- rows ----
    // Rows of the targets replaced by the new columns' rows (as many rows as
    // the longest new column); none when the column counts differ.
    std::optional<IndexSet> performOverwriteRowsOverwriteColumnsWithColumns(const IndexSet& rows,
                                                                            const std::vector<AmbrelColumn*>& targets,
                                                                            const std::vector<ColumnPtr>& columns);

private:
    // Each file over the remaining targets, then after the columns written
    // last (from `start` while there are no targets); the positions written.
    IndexSet importFilesOver(const std::vector<std::string>& paths, IndexSet remaining, int64_t start);
    bool refusedAsSpecialFile(const std::string& path);
    // A kind of file nothing here reads: said with the one message, kept as the last failure.
    void refuseUnreadable(const std::string& path);
    std::optional<IndexSet> runLineImport(KRImportLineSource& source, bool firstLineCanBeTitles,
                                          const std::optional<IndexSet>& overwriteColumns, int64_t startAddingColumn,
                                          bool allowAddingColumns, bool knownToBeTab, bool recordUndo,
                                          bool selectInsertedColumns, VQProgress* progress);
    static std::vector<ColumnPtr> columnsOfTextFile(std::vector<std::string>& lines, const std::string& path,
                                                    KRDocumentLink* document);
    // The columns a file's rows make (none when nothing was read), for importAllOverwriteRows.
    static std::vector<ColumnPtr> columnsOfFile(const std::string& path, const KRImportFormat& format);
    // A data file's number vectors as binary columns named after them.
    static std::vector<ColumnPtr> columnsOfDataFile(const std::string& path);
    // A data file of a known format that opens as valid; none, with a beep, otherwise.
    static std::shared_ptr<VQDataFile> openDataFile(const std::string& path);
    // A data file that holds JSON (named so, or a text that begins with
    // "[" or "{" and parses whole): an array of records is imported as its
    // columns; other JSON is refused with a message naming the file. None:
    // the file is no JSON and is read as delimited text.
    std::optional<std::optional<IndexSet>> importJSONFile(const std::string& path, bool named,
                                                          const std::optional<IndexSet>& targets,
                                                          int64_t startAddingColumn, bool recordUndo);
    // The report of a file whose columns came in whole (a workbook, JSON
    // records): the columns' cells that their kind does not read, posted
    // under the file's name when there are any; the columns written at
    // those positions, or ready columns.
    void reportCellsNotOfKind(const std::string& path, const IndexSet& written);
    void reportCellsNotOfKind(const std::string& path, const std::vector<AmbrelColumn*>& columns);
    // Every line of a text or rich-text file; none when it cannot be read.
    static std::optional<std::vector<std::string>> linesOfFile(const std::string& path, bool richText);

    DataDocumentTable& table_;
    KRImportReport report_;
    std::string failure_;
    bool cut_ = false;
};
