#pragma once
// The spreadsheet import sheet on the display: a pop-up of the workbook's
// worksheets (the model's tabs), the chosen sheet's preview, in which a
// block of cells is selected by dragging, the titles and transpose switches,
// and Cancel, Import Selection (while a block is selected) and Import (the
// whole sheet, the default button).
#include <memory>

#include "app/Windows/DataSheets/KRDataSheet.h"

class DataDocumentTable_ImportExcel;

class KRImportExcelSheet : public KRDataSheet {
public:
    explicit KRImportExcelSheet(DataDocumentTable_ImportExcel& model);

    bool modelIsOpen() const override;
    void cancel() override;
    void confirm() override;

private:
    void controlChanged(platform::ActionSender& sender) override;
    void refresh() override;
    // The preview of the model's chosen tab in the preview's place.
    void showPreviewOfSelectedTab();

    DataDocumentTable_ImportExcel& model_;
    std::shared_ptr<platform::PopUpButton> sheets_;
    std::shared_ptr<platform::Button> titles_, transpose_, importSelection_;
    std::shared_ptr<platform::View> shownPreview_;
};
