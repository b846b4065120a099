/*
 * Passes the sheet's controls on to the paste model and shows what the model makes of the
 * clipboard. controlChanged() writes the settings to the model; refresh() then reads the converted
 * columns back, rebuilds the preview's columns and decides whether Paste is enabled. The sheet is
 * itself the preview's data source and hands the cell requests on to the model, so no converted
 * text is stored here.
 */
#include "app/Windows/DataSheets/KRPasteSpecialSheet.h"

#include <algorithm>
#include <utility>

#include "app/Windows/DataSheets/KRCleanupBoxes.h"

#include "app/Model/DataTable/Paste/DataDocumentTable_PasteSpecial.h"
#include "platform/UI/Application.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"

namespace {

constexpr double kPasteWidth = 620, kPasteHeight = 500;


}  // namespace

KRPasteSpecialSheet::KRPasteSpecialSheet(DataDocumentTable_PasteSpecial& model)
    : KRDataSheet("Paste Special", kPasteWidth, kPasteHeight), model_(model) {
    const std::vector<KRCleanupBox> boxes = pasteSpecialCleanupBoxes();
    const double top = kPasteHeight - 40;
    addLabel("Separator:", {16, top, 90, 22});
    separator_ = addPopUp({{"Automatic", 1}, {"Tab", 2}, {"Space", 3}}, {110, top, 180, 24});
    transpose_ = addCheckBox("Each line becomes a column", {310, top, 290, 22});
    namesFromFirstRow_ = addCheckBox("First row gives the names", {16, top - 30, 280, 22});
    overwriteNames_ = addCheckBox("The names replace the columns' names", {310, top - 30, 290, 22});
    const double boxesTop = top - 66;
    // Three boxes to a row, 24 apart: box 4 goes to column 1, row 1, at x 216, y 370. The preview
    // below leaves room for two such rows, so it ends at y 360.
    for (size_t i = 0; i < boxes.size(); ++i)
        cleanups_.push_back(addCheckBox(boxes[i].title,
                                        {16 + double(i % 3) * 200, boxesTop - double(i / 3) * 24, 195, 22}));
    preview_ = std::make_shared<KRSheetPreview>(*this);
    preview_->setFrame({16, 72, kPasteWidth - 32, boxesTop - 24 - 10 - 72});
    addView(preview_);
    addButton("Cancel", "cancel:", {kPasteWidth - 208, 12, 92, 28});
    pasteButton_ = addButton("Paste", "confirm:", {kPasteWidth - 108, 12, 92, 28});
    // The model starts from fixed settings whenever a sheet is built; tag 1 is Automatic, the
    // first item of the pop-up.
    model_.setSeparatorTag(1);
    model_.setTranspose(false);
    model_.setHeadersFromFirstRow(false);
    model_.setOverwriteColumnNames(false);
    model_.setCleanups({});
}

bool KRPasteSpecialSheet::modelIsOpen() const { return model_.isOpen(); }

void KRPasteSpecialSheet::cancel() { model_.hitCancel(); }

// Judges the converted columns, not the raw clipboard: columns made up of empty strings count as
// no values, while a single space is one.
bool KRPasteSpecialSheet::hasValues() const {
    for (const auto& column : model_.convertedColumns())
        if (std::any_of(column.begin(), column.end(), [](const std::string& s) { return !s.empty(); })) return true;
    return false;
}

void KRPasteSpecialSheet::confirm() {
    // Asked again here, so that the refusal does not depend on the button's state, which dates
    // from the last refresh().
    if (!hasValues()) {
        platform::Application::beep();
        showMessage("The clipboard holds no values to paste", true);
        return;
    }
    model_.hitPaste();
}

void KRPasteSpecialSheet::controlChanged(platform::ActionSender& sender) {
    if (&sender == separator_.get()) model_.setSeparatorTag(separator_->selectedTag());
    else if (&sender == transpose_.get()) model_.setTranspose(transpose_->state() != 0);
    else if (&sender == namesFromFirstRow_.get()) model_.setHeadersFromFirstRow(namesFromFirstRow_->state() != 0);
    else if (&sender == overwriteNames_.get()) model_.setOverwriteColumnNames(overwriteNames_->state() != 0);
    const std::vector<KRCleanupBox> boxes = pasteSpecialCleanupBoxes();
    KRTextCleanups::Switches switches;
    // Box i stands for boxes[i] only because the constructor added the boxes in this same order.
    // The switches are gathered anew from the boxes on every change, whichever control sent it.
    for (size_t i = 0; i < cleanups_.size(); ++i) switches.*boxes[i].field = cleanups_[i]->state() != 0;
    model_.setCleanups(switches);
}

void KRPasteSpecialSheet::refresh() {
    overwriteNames_->setHidden(!model_.overwriteColumnNamesShown());
    overwriteNames_->setEnabled(model_.overwriteColumnNamesEnabled());
    // The tick is dropped in both the box and the model, so an earlier choice does not return when
    // the option is enabled again.
    if (!model_.overwriteColumnNamesEnabled()) {
        overwriteNames_->setState(platform::Button::kOff);
        model_.setOverwriteColumnNames(false);
    }
    // The number column is "#", the others their index in decimal ("0", "1"); the model gets these
    // identifiers back in objectValue().
    std::vector<KRSheetPreview::Column> columns{{"#", "Row", 50}};
    for (size_t i = 0; i < model_.previewColumnCount(); ++i)
        columns.push_back({std::to_string(i), model_.previewColumnTitle(i), 90});
    preview_->setColumns(std::move(columns));
    const bool values = hasValues();
    pasteButton_->setEnabled(values);
    if (!values) showMessage("The clipboard holds no values to paste", true);
    else showMessage(model_.errorField(), false);
    preview_->reload();
}

int64_t KRPasteSpecialSheet::numberOfRowsInTableView(platform::TableView&) { return model_.numberOfRows(); }

std::string KRPasteSpecialSheet::tableViewObjectValue(platform::TableView&, const std::string& column, int64_t row) {
    return model_.objectValue(column, row);
}
