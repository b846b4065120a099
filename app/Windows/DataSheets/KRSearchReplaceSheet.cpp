/*
 * Edits the controller's search settings in place and previews their effect on the affected
 * columns. The constructor fills the controls from the model, controlChanged() writes them back,
 * and searchProblem(), refresh() and confirm() work from the model alone, so a control's value
 * counts only once it has been copied there. The sheet serves as the preview's data source and
 * passes the requests for rows, cells and changed marks on to the model.
 */
#include "app/Windows/DataSheets/KRSearchReplaceSheet.h"

#include <utility>

#include "app/Windows/DataSheets/KRCleanupBoxes.h"

#include "app/Document/KRSearchReplaceColumnController.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "platform/UI/Application.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"

namespace {

constexpr double kSearchWidth = 640, kSearchHeight = 540;


}  // namespace

KRSearchReplaceSheet::KRSearchReplaceSheet(KRSearchReplaceColumnController& model)
    : KRDataSheet("Search and Replace", kSearchWidth, kSearchHeight), model_(model) {
    const std::vector<KRCleanupBox>& boxes = cleanupBoxes();
    const double top = kSearchHeight - 40;
    addLabel("Search for:", {16, top, 100, 22});
    search_ = addField({120, top, 330, 22});
    ignoreCase_ = addCheckBox("Ignore case", {470, top, 150, 22});
    addLabel("Replace with:", {16, top - 30, 100, 22});
    replace_ = addField({120, top - 30, 330, 22});
    addLabel("Match:", {16, top - 62, 100, 22});
    matchType_ = addPopUp({{"Contains", 1},
                           {"Begins with", 2},
                           {"Ends with", 3},
                           {"Begins with, as long as the search", 4},
                           {"Regular expression", 5}},
                          {120, top - 62, 330, 24});
    const double boxesTop = top - 98;
    for (size_t i = 0; i < boxes.size(); ++i)
        cleanups_.push_back(addCheckBox(boxes[i].title,
                                        {16 + double(i % 3) * 205, boxesTop - double(i / 3) * 24, 200, 22}));
    // Lower case is no clean-up switch but takes the ninth place of their grid, column 2 of row 2
    // (x 426, y 354). The place stays free for it with up to eight clean-up boxes.
    lowerCase_ = addCheckBox("Lower case", {16 + 2 * 205, boxesTop - 2 * 24, 200, 22});
    preview_ = std::make_shared<KRSheetPreview>(*this);
    preview_->setFrame({16, 72, kSearchWidth - 32, boxesTop - 2 * 24 - 10 - 72});
    addView(preview_);
    addButton("Cancel", "cancel:", {kSearchWidth - 208, 12, 92, 28});
    replaceButton_ = addButton("Replace", "confirm:", {kSearchWidth - 108, 12, 92, 28});
    // The controls show the model's settings of the last use.
    search_->setStringValue(model_.searchField);
    replace_->setStringValue(model_.replaceField);
    ignoreCase_->setState(model_.ignoreCase);
    // A stored match type without an item in the pop-up shows as Contains.
    if (!matchType_->selectItemWithTag(model_.matchType)) matchType_->selectItemWithTag(1);
    for (size_t i = 0; i < cleanups_.size(); ++i) cleanups_[i]->setState(model_.cleanups.*boxes[i].field);
    lowerCase_->setState(model_.lowerCase);
    std::vector<KRSheetPreview::Column> columns{{"row#", "Row", 50}};
    const auto& affected = model_.columnsAffected();
    // The preview's columns are set once, here, as the settings do not alter them. A null column
    // gets an empty title but keeps its place, so that "col:2" still means the third affected
    // column.
    for (size_t i = 0; i < affected.size(); ++i)
        columns.push_back({"col:" + std::to_string(i), affected[i] ? affected[i]->displayName() : std::string(), 140});
    preview_->setColumns(std::move(columns));
}

bool KRSearchReplaceSheet::modelIsOpen() const { return model_.isOpen(); }

void KRSearchReplaceSheet::cancel() { model_.cancelSearchAction(); }

void KRSearchReplaceSheet::confirm() {
    // The pattern is tested again right before the replacement, whatever state the button is in.
    if (const std::string problem = searchProblem(); !problem.empty()) {
        platform::Application::beep();
        showMessage("Nothing can be replaced: " + problem, true);
        return;
    }
    model_.performSearchAction();
}

// The sender does not matter: all settings are copied on every change. The clean-up boxes rely on
// cleanupBoxes() keeping the order the constructor used.
void KRSearchReplaceSheet::controlChanged(platform::ActionSender&) {
    const std::vector<KRCleanupBox>& boxes = cleanupBoxes();
    model_.searchField = search_->stringValue();
    model_.replaceField = replace_->stringValue();
    model_.ignoreCase = ignoreCase_->state() != 0;
    model_.matchType = matchType_->selectedTag();
    for (size_t i = 0; i < cleanups_.size(); ++i) model_.cleanups.*boxes[i].field = cleanups_[i]->state() != 0;
    model_.lowerCase = lowerCase_->state() != 0;
}

// Not const, since the test runs through the model: applyToStrings() has to come before
// stopReason() is read. An empty search is no problem and skips the test.
std::string KRSearchReplaceSheet::searchProblem() {
    if (model_.searchField.empty()) return std::string();
    // No texts: only the pattern is compiled.
    model_.applyToStrings({});
    return model_.stopReason();
}

void KRSearchReplaceSheet::refresh() {
    const std::string problem = searchProblem();
    if (!problem.empty()) showMessage(problem, true);
    else if (model_.columnsAffected().empty()) showMessage("No text, number or date column to work on", true);
    else showMessage(std::string(), false);
    // The button depends on the pattern alone; a lack of columns only brings up the message.
    replaceButton_->setEnabled(problem.empty());
    preview_->reload();
}

int64_t KRSearchReplaceSheet::numberOfRowsInTableView(platform::TableView&) { return model_.numberOfRows(); }

std::string KRSearchReplaceSheet::tableViewObjectValue(platform::TableView&, const std::string& column, int64_t row) {
    return model_.objectValue(column, row);
}

// The row numbers are never marked. The blue set here reaches the screen through
// Appearance::legible() in the preview's drawRect().
void KRSearchReplaceSheet::tableViewWillDisplayCell(platform::TableView&, platform::TableCell& cell,
                                                    const std::string& column, int64_t row) {
    // Changed cells in the change colour.
    if (column != "row#" && model_.cellChanged(column, row)) cell.setTextColor({0, 0, 1, 1});
}
