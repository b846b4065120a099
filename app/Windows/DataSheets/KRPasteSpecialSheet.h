#pragma once
// The Paste Special sheet on the display: the separator, transpose, names
// from the first row (and whether they replace the columns' names), the six
// clean-ups, and the preview of the converted columns. Paste is refused,
// with the reason in the sheet, while the clipboard's text gives no values.
#include <memory>
#include <vector>

#include "app/Windows/DataSheets/KRDataSheet.h"
#include "app/Windows/DataSheets/KRSheetPreview.h"

class DataDocumentTable_PasteSpecial;

class KRPasteSpecialSheet : public KRDataSheet, public platform::TableViewDataSource {
public:
    explicit KRPasteSpecialSheet(DataDocumentTable_PasteSpecial& model);

    bool modelIsOpen() const override;
    void cancel() override;
    void confirm() override;

    int64_t numberOfRowsInTableView(platform::TableView& table) override;
    std::string tableViewObjectValue(platform::TableView& table, const std::string& column, int64_t row) override;

private:
    void controlChanged(platform::ActionSender& sender) override;
    void refresh() override;
    bool hasValues() const;

    DataDocumentTable_PasteSpecial& model_;
    std::shared_ptr<platform::PopUpButton> separator_;
    std::shared_ptr<platform::Button> transpose_, namesFromFirstRow_, overwriteNames_, pasteButton_;
    std::vector<std::shared_ptr<platform::Button>> cleanups_;
    std::shared_ptr<KRSheetPreview> preview_;
};
