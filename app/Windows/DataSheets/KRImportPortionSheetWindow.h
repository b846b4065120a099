#pragma once
// The sheet on which the user picks the lines of a text or rich-text file
// to import: the file's path, its lines to choose from, how many there are
// and how many are chosen, and Cancel, Import Special… (the file to the
// Import Special sheet) and Import (the lines chosen, or every line with
// none chosen; the default button).
#include <memory>

#include "app/Windows/DataSheets/KRDataSheet.h"

class KRImportPortionSheet;
class KRImportPortionLinesView;

class KRImportPortionSheetWindow : public KRDataSheet {
public:
    explicit KRImportPortionSheetWindow(KRImportPortionSheet& model);

    bool modelIsOpen() const override;
    void cancel() override;
    void confirm() override;
    // Another file opened into the sheet: its path, lines and count shown.
    void follow() override;

    KRImportPortionLinesView& linesView() { return *lines_; }

private:
    void controlChanged(platform::ActionSender& sender) override;
    void refresh() override;

    KRImportPortionSheet& model_;
    std::shared_ptr<platform::TextField> path_, count_;
    std::shared_ptr<KRImportPortionLinesView> lines_;
};
