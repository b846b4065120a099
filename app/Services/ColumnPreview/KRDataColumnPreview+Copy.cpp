// Copies of columns between the table of a document and the template of the
// preview: numbers with their mask (a date column marks the copy's "Return
// Type" as dates), texts as texts; a pairing of other kinds empties the copy.
#include <optional>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/ColumnPreview/KRDataColumnPreview.h"
#include "platform/UI/Application.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

namespace {

constexpr int32_t kDateReturnType = 2;

using Rows = std::optional<DataDocumentTable::IndexSet>;

// Texts kept as a unique list go whole, as the list and its indices;
// others as texts, only the found rows during a search.
void copyTexts(AmbrelColumn& source, MBDataColumn& target, const Rows& rows) {
    if (source.uniqueStringValuesExist() && dynamic_cast<KRDataColumnString*>(target.column().get())) {
        const AmbrelColumn::Offsets index = source.numberOfStringInUniqueList();
        const int32_t* at = index ? index->constIntPointer() : nullptr;
        const std::vector<int32_t> indices = at ? std::vector<int32_t>(at, at + index->length()) : std::vector<int32_t>();
        target.setStringListIndex(source.uniqueStringValues(), indices);
        return;
    }
    target.setDataFromArrayRecordUndo(rows ? source.stringVersionForRowsAt(*rows)
                                           : source.stringVersionForRows().value_or(std::vector<std::string>{}),
                                      false);
}

void copyNumbers(AmbrelColumn& source, MBBinaryDataColumn& target, const Rows& rows) {
    const AmbrelColumn::Numbers numbers = source.numberVersion();
    const AmbrelColumn::Bytes mask = source.whichAreIncluded();
    const int64_t n = numbers ? numbers->length() : 0;
    const double* values = numbers ? numbers->constDoublePointer() : nullptr;
    const char* included = mask && mask->length() >= n ? mask->constCharPointer() : nullptr;
    std::vector<double> cutValues;
    std::vector<char> cutMask;
    if (rows) {
        for (int64_t r : *rows) {
            if (r < 0 || r >= n) continue;
            cutValues.push_back(values[r]);
            cutMask.push_back(included ? included[r] : 1);
        }
    } else {
        cutValues.assign(values, values + n);
        if (included) cutMask.assign(included, included + n);
    }
    target.setDataFromPointerMaskFromPointerLength(cutValues.data(), cutMask.empty() ? nullptr : cutMask.data(),
                                                   int64_t(cutValues.size()));
    if (source.isDateColumn()) target.selectTagForEntry(kDateReturnType, "Return Type");
}

// The column into the wrapper of the same kind; false (the copy emptied)
// for a pairing of other kinds.
bool copyColumn(AmbrelColumn& source, MBDataColumn& target, const Rows& rows) {
    target.setColumnName(source.displayName());
    if (target.isStringColumn() && source.isStringColumn()) {
        copyTexts(source, target, rows);
        return true;
    }
    auto* numbers = dynamic_cast<MBBinaryDataColumn*>(&target);
    if (numbers && source.isNumberColumn() && !source.isStringColumn()) {
        copyNumbers(source, *numbers, rows);
        return true;
    }
    target.emptyTheColumn();
    return false;
}

}  // namespace

bool KRDataColumnPreview::copyDataIntoController(const std::vector<AmbrelColumn*>& columns) {
    if (!controller_ || !theDoc_) return false;
    DataDocumentTable& table = theDoc_->dataTable();
    const Rows rows = table.searchIsActive() ? Rows(table.whichIndicesWereFound()) : std::nullopt;
    const int64_t count = std::min<int64_t>(int64_t(columns.size()), controller_->numberOfDataColumns() - 1);
    bool allFitted = true;
    for (int64_t i = 0; i < count; ++i) {
        std::shared_ptr<MBDataColumn> target = controller_->dataColumnAtIndex(i + 1);
        if (!target || !copyColumn(*columns[size_t(i)], *target, rows)) allFitted = false;
    }
    return allFitted;
}

AmbrelDocument* KRDataColumnPreview::openScript() {
    if (!nameOfController_ || !controller_) {
        platform::Application::beep();
        return nullptr;
    }
    MBDocumentController& documents = MBDocumentController::sharedDocumentController();
    // The template stays out of the recent documents, and the selection
    // notices of its table while it is read do not refill the preview.
    documents.stopPuttingEntriesInRecentMenu();
    filling_ = true;
    std::string error;
    AmbrelDocument* opened = documents.openDocumentWithContentsOfURL(*nameOfController_, true, &error);
    filling_ = false;
    documents.startPuttingEntriesInRecentMenu();
    if (!opened) return nullptr;
    opened->makeUntitled();
    DataDocumentTable& table = opened->dataTable();
    std::vector<AmbrelColumn*> changed;
    for (int64_t i = 1; i < controller_->numberOfDataColumns(); ++i) {
        std::shared_ptr<MBDataColumn> from = controller_->dataColumnAtIndex(i);
        std::shared_ptr<AmbrelColumn> source = from ? from->column() : nullptr;
        std::shared_ptr<MBDataColumn> into = MBDataColumn::withControllerColumn(table.sharedColumn(table.entryAt(i)));
        if (!source || !into) continue;
        copyColumn(*source, *into, std::nullopt);
        if (auto c = into->column()) changed.push_back(c.get());
    }
    table.columnsChanged(changed);
    table.recomputeNumberOfRows();
    if (platform::UndoManager* undo = opened->undoManager()) undo->removeAllActions();
    if (window_) {
        window_->close();
        windowShouldClose();
    }
    return opened;
}
