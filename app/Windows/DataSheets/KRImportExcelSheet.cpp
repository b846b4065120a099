/*
 * Connects the pop-up, switches and buttons of the spreadsheet import to a model that owns the
 * previews. Choosing a worksheet changes the model's tab, and the preview view for that tab is
 * then swapped into the sheet. Selecting cells in a preview travels the other way: a callback
 * tells the model, and refresh() takes over whether Import Selection is enabled.
 */
#include "app/Windows/DataSheets/KRImportExcelSheet.h"

#include <string>
#include <utility>
#include <vector>

#include "app/Foundation/XLS/KRXLSheetView.h"
#include "app/Foundation/XLS/KRXLSheetViewScroller.h"
#include "app/Model/DataTable/Paste/DataDocumentTable_ImportExcel.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"

namespace {
// The preview lies between 76 and 520 - 84 = 436, so it is 360 high.
constexpr double kWidth = 700, kHeight = 520, kPreviewBottom = 76, kPreviewTop = kHeight - 84;
}  // namespace

KRImportExcelSheet::KRImportExcelSheet(DataDocumentTable_ImportExcel& model)
    : KRDataSheet("Import Excel File Portion", kWidth, kHeight), model_(model) {
    const double top = kHeight - 40;
    std::vector<std::pair<std::string, int>> sheets;
    // The tag is the model's row number, which also serves as the tab index: the third worksheet
    // has tag 2. A sheet without a name still gets an item, so the numbers stay in line.
    for (int64_t i = 0; i < model_.numberOfRowsInTableView(); ++i)
        sheets.emplace_back(model_.objectValueForRow(i).value_or(std::string()), int(i));
    addLabel("Sheet:", {16, top, 50, 22});
    sheets_ = addPopUp(sheets, {70, top, 220, 24});
    titles_ = addCheckBox("First row gives the titles", {310, top, 220, 22});
    transpose_ = addCheckBox("Transpose", {540, top, 140, 22});
    // The switches take the model's state once, here; refresh() doesn't set them again, and later
    // changes go from the switch to the model.
    titles_->setState(model_.titlesBox().state());
    transpose_->setState(model_.transposeBox().state());
    addButton("Cancel", "cancel:", {kWidth - 372, 12, 92, 28});
    importSelection_ = addButton("Import Selection", "importSelection:", {kWidth - 272, 12, 156, 28});
    addButton("Import", "confirm:", {kWidth - 108, 12, 92, 28});
    // A block selected or let go of in the preview enables Import Selection.
    for (const std::shared_ptr<KRXLSheetView>& preview : model_.previews())
        preview->setSelectionChanged([this] {
            model_.selectionChanged();
            refresh();
        });
    showPreviewOfSelectedTab();
}

bool KRImportExcelSheet::modelIsOpen() const { return model_.isOpen(); }

void KRImportExcelSheet::cancel() { model_.cancelImport(); }

void KRImportExcelSheet::confirm() { model_.importSheet(); }

void KRImportExcelSheet::controlChanged(platform::ActionSender& sender) {
    if (&sender == sheets_.get()) {
        model_.tableViewSelectionDidChange(sheets_->selectedTag());
        showPreviewOfSelectedTab();
    } else if (&sender == titles_.get()) {
        model_.titlesBox().setState(titles_->state());
    } else if (&sender == transpose_.get()) {
        model_.transposeBox().setState(transpose_->state());
    } else if (&sender == importSelection_.get()) {
        // The import may end the model, so the sheet's state is not touched here; performAction()
        // then closes or refreshes.
        model_.importSelection();
        return;
    }
    refresh();
}

// The old preview must leave the content first, or it would stay beneath the new one. Without a
// valid tab the place stays empty.
void KRImportExcelSheet::showPreviewOfSelectedTab() {
    if (shownPreview_) shownPreview_->removeFromSuperview();
    shownPreview_ = nullptr;
    const int tab = model_.tabView().indexOfSelectedTab();
    if (tab < 0 || size_t(tab) >= model_.scrollers().size()) return;
    shownPreview_ = model_.scrollers()[size_t(tab)];
    shownPreview_->setFrame({16, kPreviewBottom, kWidth - 32, kPreviewTop - kPreviewBottom});
    addView(shownPreview_);
    redraw();
}

void KRImportExcelSheet::refresh() {
    // Mouse releases and the selection callback also lead here, without performAction()'s check of
    // the model.
    if (!model_.isOpen()) return;
    sheets_->selectItemWithTag(model_.tabView().indexOfSelectedTab());
    importSelection_->setEnabled(model_.importSelectionButton().isEnabled());
    redraw();
}
