#pragma once
// The search-and-replace sheet on the display: the search and replacement
// fields, the match rule, ignore case, the clean-ups and lower case, and
// the preview of the affected cells with the changed ones in the change
// colour. Replace is refused, with the reason in the sheet, while the
// search text is a regular expression that does not compile.
#include <memory>
#include <vector>

#include "app/Windows/DataSheets/KRDataSheet.h"
#include "app/Windows/DataSheets/KRSheetPreview.h"

class KRSearchReplaceColumnController;

class KRSearchReplaceSheet : public KRDataSheet, public platform::TableViewDataSource {
public:
    explicit KRSearchReplaceSheet(KRSearchReplaceColumnController& model);

    bool modelIsOpen() const override;
    void cancel() override;
    void confirm() override;

    int64_t numberOfRowsInTableView(platform::TableView& table) override;
    std::string tableViewObjectValue(platform::TableView& table, const std::string& column, int64_t row) override;
    void tableViewWillDisplayCell(platform::TableView& table, platform::TableCell& cell, const std::string& column,
                                  int64_t row) override;

private:
    void controlChanged(platform::ActionSender& sender) override;
    void refresh() override;
    // Why the search cannot run now (a regular expression that does not compile); empty when it can.
    std::string searchProblem();

    KRSearchReplaceColumnController& model_;
    std::shared_ptr<platform::TextField> search_, replace_;
    std::shared_ptr<platform::PopUpButton> matchType_;
    std::shared_ptr<platform::Button> ignoreCase_, lowerCase_, replaceButton_;
    std::vector<std::shared_ptr<platform::Button>> cleanups_;
    std::shared_ptr<KRSheetPreview> preview_;
};
