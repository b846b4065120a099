/*
 * Holds the list of sheets on the display and brings it into step with the models. One pass of
 * followDataSheets() opens windows for models that have opened, lets the live sheets follow
 * theirs, and then removes those whose window or model has ended. The list owns the sheets, so
 * erasing an entry destroys the sheet and frees its model to be shown again. Entries of other
 * documents are left alone, except by closeAllDataSheets().
 */
#include "app/Windows/DataSheets/KRDataSheets.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRDataMergeController.h"
#include "app/Document/KRSearchReplaceColumnController.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRImportPortionSheet.h"
#include "app/Model/DataTable/Paste/DataDocumentTable_ImportExcel.h"
#include "app/Model/DataTable/Paste/DataDocumentTable_PasteSpecial.h"
#include "app/Model/DataTable/Paste/KRColumnMergeController.h"
#include "app/Windows/DataSheets/KRColumnMergeSheet.h"
#include "app/Windows/DataSheets/KRDataMergeSheet.h"
#include "app/Windows/DataSheets/KRImportExcelSheet.h"
#include "app/Windows/DataSheets/KRImportPortionSheetWindow.h"
#include "app/Windows/DataSheets/KRPasteSpecialSheet.h"
#include "app/Windows/DataSheets/KRSearchReplaceSheet.h"

namespace {

struct ShownSheet {
    AmbrelDocument* document;
    // Only compared, never dereferenced: the models have different types, and the address is
    // enough to tell whether one already has its window.
    const void* model;
    std::unique_ptr<KRDataSheet> sheet;
};

std::vector<ShownSheet>& shown() {
    static std::vector<ShownSheet> sheets;
    return sheets;
}

bool isShown(const AmbrelDocument& document, const void* model) {
    return std::any_of(shown().begin(), shown().end(),
                       [&](const ShownSheet& s) { return s.document == &document && s.model == model; });
}

// A model that opened gets its window.
template <class Sheet, class Model>
void showWhenOpen(AmbrelDocument& document, Model& model) {
    // Makes repeated passes harmless: a model that is already in the list gets no second window.
    if (!model.isOpen() || isShown(document, &model)) return;
    auto sheet = std::make_unique<Sheet>(model);
    sheet->show();
    shown().push_back({&document, &model, std::move(sheet)});
}

}  // namespace

void followDataSheets(AmbrelDocument& document) {
    DataDocumentTable& table = document.dataTable();
    showWhenOpen<KRSearchReplaceSheet>(document, KRSearchReplaceColumnController::searchControllerOf(table));
    showWhenOpen<KRPasteSpecialSheet>(document, DataDocumentTable_PasteSpecial::pasteSpecialControllerOf(table));
    showWhenOpen<KRDataMergeSheet>(document, KRDataMergeController::mergeControllerOf(table));
    showWhenOpen<KRColumnMergeSheet>(document, KRColumnMergeController::mergeControllerOf(table));
    showWhenOpen<KRImportExcelSheet>(document, DataDocumentTable_ImportExcel::importExcelControllerOf(table));
    showWhenOpen<KRImportPortionSheetWindow>(document, KRImportPortionSheet::portionSheetOf(table));
    // A window that the user closed is passed over here, as its model is about to be cancelled
    // below.
    for (ShownSheet& s : shown())
        if (s.document == &document && s.sheet->modelIsOpen() && !s.sheet->isClosed()) s.sheet->follow();
    // Closing works in both directions: a closed window cancels its model, an ended model closes
    // its window. Were the entry dropped with the model still open, the next pass would put up a
    // new window for it.
    std::erase_if(shown(), [&](ShownSheet& s) {
        if (s.document != &document) return false;
        // Closed by its close box: the model's sheet ends as by Cancel.
        if (s.sheet->isClosed() && s.sheet->modelIsOpen()) s.sheet->cancel();
        if (!s.sheet->modelIsOpen()) s.sheet->close();
        return s.sheet->isClosed();
    });
}

// The model is cancelled before its window closes, and the entry goes whatever state either was
// in, so no entry keeps a pointer to a document that is going away.
void closeDataSheets(AmbrelDocument& document) {
    std::erase_if(shown(), [&](ShownSheet& s) {
        if (s.document != &document) return false;
        if (s.sheet->modelIsOpen()) s.sheet->cancel();
        s.sheet->close();
        return true;
    });
}

void closeAllDataSheets() {
    // The sheets are destroyed only after the loop, by clear(), so the list doesn't change while
    // it is walked.
    for (ShownSheet& s : shown()) {
        if (s.sheet->modelIsOpen()) s.sheet->cancel();
        s.sheet->close();
    }
    shown().clear();
}

int dataSheetCount() { return int(shown().size()); }
