/*
 * Hands the pad's text to KRTablePaste, which puts it into a document's table. install() registers
 * a closure that asks for the front document anew at each import, and importText() makes and trims
 * a document when it gets none.
 */
#include "app/Windows/DocumentController/KRScratchImport.h"

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Paste/KRTablePaste.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Foundation/Utilities/KRAmbrelScratch.h"
#include "platform/Undo/UndoManager.h"

bool KRScratchImport::importText(const std::string& text, AmbrelDocument* current) {
    AmbrelDocument* document = current;
    if (!document) {
        std::string error;
        document = MBDocumentController::sharedDocumentController().openUntitledDocumentAndDisplay(true, &error);
        if (!document) return false;
        DataDocumentTable& table = document->dataTable();
        // Goes from the last column down, so a removal leaves the numbers still to come unchanged:
        // with 4 columns, 3, 2 and 1 go and 0 stays.
        for (int64_t position = table.numberOfColumns() - 1; position >= 1; --position) table.removeColumnNumber(position);
        // Cleared before the paste, so that emptying the history cannot drop anything the paste
        // enters in it.
        if (platform::UndoManager* undo = document->undoManager()) undo->removeAllActions();
    }
    KRTablePaste(document->dataTable()).importString(text);
    return true;
}

void KRScratchImport::install(std::function<AmbrelDocument*()> current) {
    KRAmbrelScratch::setImportDestination([current = std::move(current)](const std::string& text) {
        return importText(text, current ? current() : nullptr);
    });
}
