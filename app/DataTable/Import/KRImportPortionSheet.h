#pragma once
// The sheet on which the user picks the lines of a file to import: it shows
// the file's lines (a text file indexed, not read whole; an RTF file's
// characters), and on accepting, the selected lines (all without a
// selection) go over the selected rows, or into the selected columns and
// new ones, as one undo step "Import". The sheet's model: what it shows and
// the operations of its buttons.
#include <string>

#include "app/Utilities/TextViewer/VQBigTextFile.h"

class KRTableImporter;

class KRImportPortionSheet {
public:
    explicit KRImportPortionSheet(KRTableImporter& importer);

    // Shows the file; false (nothing shown) for a read-only document, or a
    // path that is missing, a folder or unreadable.
    bool open(const std::string& path);
    bool isShown() const { return shown_; }
    // The file-name field: the standardised path.
    const std::string& fileNameField() const { return fileNameField_; }
    // The lines shown; the user selects among them through its table.
    VQBigTextFile& textFile() { return textFile_; }

    // "Import": the lines into the table; the sheet closes first.
    void acceptImportSheet();
    void cancelImportSheet();
    // "Import Special…": closes the sheet and says that rule-based import is not available.
    void convertFromPortionToSpecial();

private:
    void importSheetEnded();

    KRTableImporter& importer_;
    VQBigTextFile textFile_;
    std::string fileNameField_;
    bool shown_ = false;
};
