/*
 * Lays out the sheet in its constructor and keeps its labels in step with the model. The chosen
 * lines live in the table model_.lines() gives: the lines view is built on it and refresh() reads
 * the counts back from it, so the window keeps no selection of its own. A change of choice in the
 * view runs refresh(); follow() calls show() once the model names another file.
 */
#include "app/Windows/DataSheets/KRImportPortionSheetWindow.h"

#include <string>

#include "app/Model/DataTable/Import/KRImportPortionSheet.h"
#include "app/Windows/DataSheets/KRImportPortionLinesView.h"
#include "platform/UI/Button.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {
constexpr double kPortionWidth = 680, kPortionHeight = 480, kPortionLinesBottom = 76;

std::string counted(int64_t n, const char* one, const char* many) {
    return VQNumberFormatter::convertToLocalizedCount(n) + " " + (n == 1 ? one : many);
}
}  // namespace

KRImportPortionSheetWindow::KRImportPortionSheetWindow(KRImportPortionSheet& model)
    : KRDataSheet("Import File Portion", kPortionWidth, kPortionHeight), model_(model) {
    const double top = kPortionHeight - 40;
    addLabel("File:", {16, top, 40, 22});
    path_ = addLabel(model_.fileNameField(), {60, top, kPortionWidth - 76, 22});
    addLabel("Choose the lines to import: Shift-click for a run, Ctrl-click for one more. "
             "With none chosen, every line is imported.",
             {16, top - 28, kPortionWidth - 32, 22});
    lines_ = std::make_shared<KRImportPortionLinesView>(model_.lines());
    // The list takes the room between the help text and the buttons: top is 440, so it is 440 - 36
    // - 76 = 328 high and ends at y 404, 8 below the text at 412.
    lines_->setFrame({16, kPortionLinesBottom, kPortionWidth - 32, top - 36 - kPortionLinesBottom});
    lines_->setChoiceChanged([this] { refresh(); });
    addView(lines_);
    count_ = addLabel("", {16, 16, 300, 22});
    addButton("Cancel", "cancel:", {kPortionWidth - 372, 12, 92, 28});
    addButton("Import Special\u2026", "importSpecial:", {kPortionWidth - 272, 12, 156, 28});
    addButton("Import", "confirm:", {kPortionWidth - 108, 12, 92, 28});
}

bool KRImportPortionSheetWindow::modelIsOpen() const { return model_.isOpen(); }

void KRImportPortionSheetWindow::cancel() { model_.cancelImportSheet(); }

void KRImportPortionSheetWindow::confirm() { model_.acceptImportSheet(); }

// The path label doubles as the record of the file last shown, so an equal name needs no work.
void KRImportPortionSheetWindow::follow() {
    if (path_->stringValue() != model_.fileNameField()) show();
}

void KRImportPortionSheetWindow::controlChanged(platform::ActionSender& sender) {
    if (auto* button = dynamic_cast<platform::Button*>(&sender); button && button->action() == "importSpecial:")
        model_.convertFromPortionToSpecial();
}

void KRImportPortionSheetWindow::refresh() {
    if (!model_.isOpen()) return;
    // Another file opened into the sheet: its lines from the top.
    if (path_->stringValue() != model_.fileNameField()) lines_->reload();
    // Must come after the comparison above: written first, the label would already match and the
    // list would keep the old file's scroll position.
    path_->setStringValue(model_.fileNameField());
    const int64_t lines = model_.lines()->numberOfRows();
    const int64_t chosen = int64_t(model_.lines()->selectedRows().size());
    count_->setStringValue(counted(lines, "line", "lines") + ", " +
                           (chosen == 0 ? std::string("none chosen: all are imported")
                                        : VQNumberFormatter::convertToLocalizedCount(chosen) + " chosen"));
    redraw();
}
