#pragma once
// The data merge sheet on the display: what the clipboard's rows are
// matched by, the keys with the table row each matched and the values the
// merge writes, and how many keys match no row (they are left out). Merge
// is refused, with the reason in the sheet, when no key matches a row.
#include <memory>

#include "app/Windows/DataSheets/KRDataSheet.h"
#include "app/Windows/DataSheets/KRSheetPreview.h"

class KRDataMergeController;

class KRDataMergeSheet : public KRDataSheet, public platform::TableViewDataSource {
public:
    explicit KRDataMergeSheet(KRDataMergeController& model);

    bool modelIsOpen() const override;
    void cancel() override;
    void confirm() override;

    int64_t numberOfRowsInTableView(platform::TableView& table) override;
    std::string tableViewObjectValue(platform::TableView& table, const std::string& column, int64_t row) override;
    void tableViewWillDisplayCell(platform::TableView& table, platform::TableCell& cell, const std::string& column,
                                  int64_t row) override;

private:
    void controlChanged(platform::ActionSender&) override {}
    void refresh() override;

    KRDataMergeController& model_;
    std::shared_ptr<platform::TextField> description_;
    std::shared_ptr<platform::Button> mergeButton_;
    std::shared_ptr<KRSheetPreview> preview_;
};
