#pragma once
// A data-object editor's window on a display: the object's name and
// description as fields (an edit is one undo step of the editor), its
// versions, the tables of the version shown (a click shows one) and its
// column structure as lists, the cells of the table shown, and buttons that add an empty table
// and remove the one shown. Laid into the editor's own window model, whose
// title is the editor's display name. Main thread only.
#include <functional>
#include <memory>

#include "app/Windows/DataObject/KRDataObjectListSource.h"
#include "platform/UI/Control.h"

namespace platform {
class TextField;
class Window;
}  // namespace platform
class KRDataObjectCellsView;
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
    KRDataObjectCellsView& cells() const { return *cells_; }
    KRDataObjectTableList& tables() const { return *tables_; }
    platform::TextField& nameField() const { return *name_; }
    // The views show the editor's state again (after an undo, a save).
    void refresh();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    KRDataObjectDocument& document_;
    KRDataObjectListSource versionsSource_, tablesSource_, structureSource_, cellsSource_;
    std::shared_ptr<platform::TextField> name_, description_;
    std::shared_ptr<KRSheetPreview> versions_, structure_;
    std::shared_ptr<KRDataObjectTableList> tables_;
    std::shared_ptr<platform::TextField> cellsTitle_;
    std::shared_ptr<KRDataObjectCellsView> cells_;
};
