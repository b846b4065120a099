/*
 * Turns the sheet window's menu commands, and Escape and Return, into calls on the import
 * controller, and keeps no state beyond the reference to it. A command arrives by name in perform,
 * which asks validateMenuItem before it runs the matching method.
 */
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetWindow.h"

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"

KRDocumentTableSheetWindow::KRDocumentTableSheetWindow(DataDocumentTable_Import& controller)
    : controller_(controller) {
    setTitle("Import Special");
}

void KRDocumentTableSheetWindow::undo() {
    // Asked again here because a direct call to undo() does not pass through validateMenuItem.
    if (controller_.undoManager().canUndo()) controller_.undoManager().undo();
}

void KRDocumentTableSheetWindow::redo() {
    if (controller_.undoManager().canRedo()) controller_.undoManager().redo();
}

void KRDocumentTableSheetWindow::addDataColumn() { controller_.addEntry("Number"); }
void KRDocumentTableSheetWindow::addNumberColumn() { controller_.addEntry("Number"); }
void KRDocumentTableSheetWindow::addDateColumn() { controller_.addEntry("Date"); }
void KRDocumentTableSheetWindow::addStringColumn() { controller_.addEntry("Text"); }

bool KRDocumentTableSheetWindow::validateMenuItem(const std::string& action) {
    if (action == "undo:") return controller_.undoManager().canUndo();
    if (action == "redo:") return controller_.undoManager().canRedo();
    if (action == "save:") return controller_.canSave();
    return action == "addDataColumn:" || action == "addDateColumn:" || action == "addStringColumn:" ||
           action == "addNumberColumn:";
}

bool KRDocumentTableSheetWindow::perform(const std::string& action) {
    // "save:" passes even while it is disabled: it then runs the empty save() and counts as
    // handled. Another disabled command, such as "undo:" with nothing to undo, gives false just
    // like an unknown name.
    if (!validateMenuItem(action) && action != "save:") return false;
    if (action == "undo:") undo();
    else if (action == "redo:") redo();
    else if (action == "save:") save();
    else if (action == "addDataColumn:") addDataColumn();
    else if (action == "addNumberColumn:") addNumberColumn();
    else if (action == "addDateColumn:") addDateColumn();
    else if (action == "addStringColumn:") addStringColumn();
    return true;
}

void KRDocumentTableSheetWindow::sendEvent(const platform::Event& event) {
    const bool key = event.type == platform::EventType::KeyDown;
    // With a first responder the keys belong to the field being edited, so Return typed there does
    // not start the import.
    if (!key || firstResponder()) return platform::Window::sendEvent(event);
    if (event.keyCode == platform::KeyCode::kEscape || event.characters == "\x1b") controller_.hitCancel();
    else if (event.characters == "\r" || event.characters == "\n") controller_.hitImport();
}
