#pragma once
// The Import Special sheet's window. While it is the key window its menu
// commands act on the sheet: undo and redo on the sheet's own undo manager
// (never the document's), Save disabled, and the four add-column commands
// adding an entry at the end of the record section. While no field takes
// the keys, Escape is Cancel and Return is Import.
#include <string>

#include "platform/UI/Event.h"
#include "platform/UI/View.h"

class DataDocumentTable_Import;

class KRDocumentTableSheetWindow : public platform::Window {
public:
    explicit KRDocumentTableSheetWindow(DataDocumentTable_Import& controller);

    void undo();
    void redo();
    // Saving belongs to the document, not to the sheet.
    void save() {}
    void addDataColumn();
    void addNumberColumn();
    void addDateColumn();
    void addStringColumn();
    // Whether the menu command ("undo:", "redo:", "save:", "addDataColumn:",
    // ...) is enabled; any other command the window is asked of is not.
    bool validateMenuItem(const std::string& action);
    // Runs the menu command; false for one the window does not know.
    bool perform(const std::string& action);
    void sendEvent(const platform::Event& event) override;

private:
    DataDocumentTable_Import& controller_;
};
