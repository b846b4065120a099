#pragma once
// A data table's Import Special controller, made on first use and kept for
// the table's life: the document's own converters, the converter lookup by
// file extension that other importers use, the files of the sheet, and the
// state the document saves under "Special Import".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DataTable/AdvancedImport/DataDocumentTable_Converters.h"
#include "app/DataTable/AdvancedImport/DataDocumentTable_ImportPreview.h"
#include "app/DataTable/AdvancedImport/DataDocumentTable_ImportSections.h"
#include "app/DataTable/DataDocumentTable.h"
#include "app/DataTable/KRColumnDescriptionList.h"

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

    bool shouldOverwriteNames() const { return shouldOverwriteNames_; }
    bool shouldOverwriteTypes() const { return shouldOverwriteTypes_; }
    void setShouldOverwriteNames(bool flag) { shouldOverwriteNames_ = flag; }
    void setShouldOverwriteTypes(bool flag) { shouldOverwriteTypes_ = flag; }

    // ---- the document's state ----
    platform::PropertyList propertyListDescription();
    void setFromPropertyList(const platform::PropertyList* value);

private:
    void openCurrentFileForReading();

    DataDocumentTable& table_;
    DataDocumentTable_ImportSections::Items entries_;
    std::shared_ptr<DataDocumentTable_SingleConverter> currentConverter_;
    bool currentConverterIsGlobal_ = false;
    bool sheetOpen_ = false;
    DataDocumentTable_Parser::Lines linesInFile_;
    int64_t previewLineCount_ = 100;
    DataDocumentTable_PreviewResult preview_;
    DataDocumentTable_Converters documentConverter_;
    std::vector<std::string> allFiles_;
    int64_t currentFile_ = -1;
    bool shouldOverwriteNames_ = true;
    bool shouldOverwriteTypes_ = true;
};
