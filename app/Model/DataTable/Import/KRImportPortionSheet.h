#pragma once
// The sheet on which the user picks the lines of a file to import: it shows
// the file's lines (a text file indexed, not read whole; an RTF file's
// characters), and on accepting, the selected lines (all without a
// selection) go over the selected rows, or into the selected columns and
// new ones, as one undo step "Import". The sheet's model: what it shows, the
// lines chosen and the operations of its buttons.
#include <memory>
#include <string>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Foundation/Utilities/TextViewer/VQBigTextFile.h"

class KRImportPortionSheet : public KRDataTableTool {
public:
    explicit KRImportPortionSheet(DataDocumentTable& table);
    // The table's sheet, made on first use.
    static KRImportPortionSheet& portionSheetOf(DataDocumentTable& table);

    // Shows the file; false (nothing shown) for a read-only document, or a
    // path that is missing, a folder or unreadable.
    bool open(const std::string& path);
    bool isOpen() const { return shown_; }
    // The file-name field: the standardised path.
    const std::string& fileNameField() const { return fileNameField_; }
    // The lines shown.
    VQBigTextFile& textFile() { return textFile_; }
    // The table of the lines: one row a line ("Number" and "Line"), its
    // selected rows the lines chosen (none: every line). Each file opens
    // with none chosen.
    const std::shared_ptr<VQBigTextFileTableView>& lines() const { return lines_; }

    // "Import": the lines into the table; the sheet closes first.
    void acceptImportSheet();
    void cancelImportSheet();
    // "Import Special…": closes the sheet and opens the Import Special sheet on the file.
    void convertFromPortionToSpecial();

private:
    void importSheetEnded();

    DataDocumentTable& table_;
    VQBigTextFile textFile_;
    std::shared_ptr<VQBigTextFileTableView> lines_ = std::make_shared<VQBigTextFileTableView>();
    std::string fileNameField_;
    bool shown_ = false;
};
