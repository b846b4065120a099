#pragma once
// A data-object editor's window on a display: the object's name and
// description as fields (an edit is one undo step of the editor), its
// versions, the tables of the version shown (a click shows one, a double
// click on its description edits it), its column structure and its
// parameters (each cell edited by a double click; a type that is no whole
// number or an empty name is refused in red) as lists, the cells of the
// table shown, and buttons that add an empty table, remove the one shown
// and add a parameter. Paste and Delete come from the menus. The cells are
// the editor's cell-based data table in its scroll view, which scrolls
// both ways with the row numbers and the column names kept in sight. Laid into the
// editor's own window model, whose title is the editor's display name.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "app/Windows/DataObject/KRDataObjectListSource.h"
#include "platform/UI/Control.h"

namespace platform {
class TextField;
class Window;
}  // namespace platform
class KRDataObjectCellsController;
class KRDataObjectEditableList;
class KRDataObjectTableList;
class KRSheetPreview;

class KRDataObjectWindow : public platform::ControlTarget {
public:
    // The document is not owned; it outlives the window's views. Escape
    // (no field being edited) calls `close`.
    KRDataObjectWindow(KRDataObjectDocument& document, std::function<void()> close);
    ~KRDataObjectWindow() override;
    KRDataObjectWindow(const KRDataObjectWindow&) = delete;
    KRDataObjectWindow& operator=(const KRDataObjectWindow&) = delete;

    KRDataObjectDocument& document() const { return document_; }
    const std::shared_ptr<platform::Window>& window() const { return document_.window(); }
    KRDataObjectCellsController& cells() const { return *cells_; }
    KRDataObjectTableList& tables() const { return *tables_; }
    platform::TextField& nameField() const { return *name_; }
    KRDataObjectEditableList& parameters() const { return *parameters_; }
    // The red line under the cells: why the last action did nothing or left something out.
    const std::string& message() const { return messageText_; }
    // Edit › Paste: the clipboard's columns or tab-separated text into the
    // table shown; false when nothing was pasted (the message says why).
    bool paste();
    // Edit › Delete: the selected rows of the table shown; false without any.
    bool deleteSelectedRows();
    // The views show the editor's state again (after an undo, a save).
    void refresh();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    void say(const std::string& message);
    void editParameter(const std::string& identifier, int64_t row, const std::string& text);

    KRDataObjectDocument& document_;
    KRDataObjectListSource versionsSource_, tablesSource_, structureSource_, parametersSource_;
    std::unique_ptr<KRDataObjectCellsController> cells_;
    std::shared_ptr<platform::TextField> name_, description_;
    std::shared_ptr<KRSheetPreview> versions_, structure_;
    std::shared_ptr<KRDataObjectTableList> tables_;
    std::shared_ptr<KRDataObjectEditableList> parameters_;
    std::shared_ptr<platform::TextField> cellsTitle_, message_;
    std::string messageText_;
};
