#pragma once
// The spreadsheet import sheet: a whole worksheet of an xls or xlsx
// workbook, or a block of its cells, imported into the data table. One tab
// per worksheet with its preview (chart and macro sheets and empty sheets
// get none), a list of the sheets, a switch that takes the first row (the
// first column when transposed) as titles and one that transposes. The
// cells become texts and each column (row when transposed) a description
// whose type the counts of its cells decide; they overwrite the table's
// selection as Paste Special's columns do.
//
// The sheet is a headless model: its check boxes, button and tab view are
// fields, the sheet list is what a table view would show. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRColumnDescription.h"
#include "app/Foundation/XLS/KRXLSSheet.h"
#include "platform/UI/Button.h"
#include "platform/UI/TabView.h"

class KRXLSDocument;
class KRXLSheetView;
class KRXLSheetViewScroller;

class DataDocumentTable_ImportExcel : public KRDataTableTool {
public:
    explicit DataDocumentTable_ImportExcel(DataDocumentTable& table);
    ~DataDocumentTable_ImportExcel() override;
    DataDocumentTable_ImportExcel(const DataDocumentTable_ImportExcel&) = delete;
    DataDocumentTable_ImportExcel& operator=(const DataDocumentTable_ImportExcel&) = delete;
    // The table's controller (made on first use; it lives as long as the table).
    static DataDocumentTable_ImportExcel& importExcelControllerOf(DataDocumentTable& table);

    // The table's menu action: an open panel for one xls or xlsx file, and
    // the sheet for the file chosen; nothing for a read-only document.
    void importExcelSheet();

    // ---- the sheet ----
    // Opens the workbook and shows the sheet; a file that is no workbook
    // shows nothing and says nothing.
    void popTheQuestionWithFile(const std::string& path);
    bool isOpen() const { return sheetShown_; }
    platform::Button& titlesBox() { return titles_; }
    platform::Button& transposeBox() { return transpose_; }
    const platform::Button& importSelectionButton() const { return importSelectionButton_; }
    platform::TabView& tabView() { return *tabs_; }
    // The previews, one per tab in the same order.
    const std::vector<std::shared_ptr<KRXLSheetView>>& previews() const { return previews_; }
    KRXLSheetView* previewOfSelectedTab() const;
    // The scroll view each preview is shown in, in the same order.
    const std::vector<std::shared_ptr<KRXLSheetViewScroller>>& scrollers() const { return scrollers_; }

    // The sheet list's data source and delegate.
    int64_t numberOfRowsInTableView() const { return static_cast<int64_t>(previews_.size()); }
    // The name of the sheet in that row's preview; none ("Sheet not found") past the list.
    std::optional<std::string> objectValueForRow(int64_t row) const;
    void tableViewSelectionDidChange(int64_t row);
    void tabViewDidSelectTabViewItem() { updateSelectImportButton(); }
    void selectionChanged() { updateSelectImportButton(); }

    // ---- the buttons ----
    void importSheet();
    void importSelection();
    void cancelImport();
    void toggleTranspose() {}  // read when importing
    // The cells of the rows and columns (starts and lengths) of the selected
    // tab's sheet into the table.
    void importRows(KRXLSRange rows, KRXLSRange columns);

    // ---- the conversion ----
    // A cell as text: a text cell's text, a boolean "1" or "0", a date's date
    // (under an hour its minutes and seconds), other numbers with 15 digits,
    // anything else the empty text.
    static std::string textOfCell(const KRXLSSheet& sheet, int row, int column);
    // One description per column of the block (per row when transposed).
    static std::vector<KRColumnDescription> descriptionsOf(const KRXLSSheet& sheet, KRXLSRange rows,
                                                           KRXLSRange columns, bool titles, bool transpose);

    void updateSelectImportButton();
    void cleanUp();
    void sheetEnded();

private:
    DataDocumentTable& table_;
    std::unique_ptr<KRXLSDocument> workbook_;
    void addPreview();

    std::vector<std::shared_ptr<KRXLSheetView>> previews_;
    std::vector<std::shared_ptr<KRXLSheetViewScroller>> scrollers_;
    bool sheetShown_ = false;
    platform::Button titles_, transpose_, importSelectionButton_;
    // Made anew with each workbook: a view is not copied or moved.
    std::unique_ptr<platform::TabView> tabs_ = std::make_unique<platform::TabView>();
};
