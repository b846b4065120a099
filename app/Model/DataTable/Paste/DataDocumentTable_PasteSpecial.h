#pragma once
// Paste Special: the pasteboard's text pasted under the user's control. The
// user picks the separator (menu tags 1 automatic, 2 tab, 3 space), whether
// each line becomes a column (transpose), whether the first row gives the
// names, and which clean-ups turn formatted numbers into plain ones; the
// preview shows the converted, cleaned columns, and Paste overwrites the
// table's selection with them.
//
// The sheet is a headless model: its check boxes and menu are fields, the
// preview is what a table view would show. The two line converters are class
// operations (the streamed command language reads its data blocks with the
// row-wise one). Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Paste/KRTextCleanups.h"

class VQProgress;

class DataDocumentTable_PasteSpecial : public KRDataTableTool {
public:
    using Column = std::vector<std::string>;
    // Above this many converted columns the preview shows only the first kPreviewedColumns.
    static constexpr size_t kMostColumnsShownWhole = 70;
    static constexpr size_t kPreviewedColumns = 50;

    explicit DataDocumentTable_PasteSpecial(DataDocumentTable& table) : table_(table) {}
    // The table's controller (made on first use; it lives as long as the table).
    static DataDocumentTable_PasteSpecial& pasteSpecialControllerOf(DataDocumentTable& table);

    // Column k holds value k of every line; allowTab switches the separator detection on.
    static std::vector<Column> convertLinesToColumns(const std::vector<std::string>& lines, bool allowTab,
                                                     bool allowComma, bool allowSpace, VQProgress* progress);
    // One column per line, holding that line's values.
    static std::vector<Column> convertEachLineToColumn(const std::vector<std::string>& lines, bool allowAutomatic,
                                                       bool allowTab, bool allowComma, bool allowSpace,
                                                       VQProgress* progress);

    // ---- the sheet ----
    // Reads the general pasteboard and opens; refused (beep, message) while open.
    bool popTheQuestion();
    bool isOpen() const { return contentAsLines_.has_value(); }
    void recomputeColumns();
    void setSeparatorTag(int tag) {
        separatorTag_ = tag;
        if (isOpen()) recomputeColumns();
    }
    void setTranspose(bool on) {
        transpose_ = on;
        if (isOpen()) recomputeColumns();
    }
    void setHeadersFromFirstRow(bool on);
    void setOverwriteColumnNames(bool on) { overwriteColumnNames_ = on; }
    bool overwriteColumnNamesShown() const { return overwriteNamesShown_; }
    bool overwriteColumnNamesEnabled() const { return headersFromFirstRow_; }
    // The six clean-up boxes (quotes and currency are not among them).
    void setCleanups(const KRTextCleanups::Switches& boxes);

    // The text after the switched-on clean-ups.
    std::string applyFilter(const std::string& text) const;

    // ---- the preview ----
    size_t previewColumnCount() const;
    std::string previewColumnTitle(size_t column) const;
    int64_t numberOfRows() const;
    std::string objectValue(const std::string& identifier, int64_t row) const;
    const std::string& errorField() const { return errorField_; }
    const std::vector<Column>& convertedColumns() const { return convertedColumns_; }

    // ---- the buttons ----
    void hitPaste();
    void hitCancel() { sheetEnded(); }

private:
    bool namesTaken() const { return headersFromFirstRow_ && howManyRowsInColumns_ >= 1; }
    void updateTable();
    void sheetEnded();

    DataDocumentTable& table_;
    int separatorTag_ = 1;
    bool transpose_ = false;
    bool headersFromFirstRow_ = false;
    bool overwriteColumnNames_ = false;
    bool overwriteNamesShown_ = false;
    KRTextCleanups::Switches boxes_;
    KRTextCleanups::Switches states_;  // the boxes as last read
    std::string errorField_;
    std::string contentOfClipboard_;
    std::optional<std::vector<std::string>> contentAsLines_;
    std::vector<Column> convertedColumns_;
    int32_t howManyRowsInColumns_ = 0;
};
