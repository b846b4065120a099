#pragma once
// A data-object editor's window on a display: the object's name and
// description as fields (an edit is one undo step of the editor), its
// versions, the tables of the version shown and its column structure as
// lists, the cells of the table shown, and buttons that add an empty table
// and remove the one shown. Laid into the editor's own window model, whose
// title is the editor's display name. Main thread only.
#include <functional>
#include <memory>

#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "platform/UI/Control.h"
#include "platform/UI/TableView.h"

namespace platform {
class TextField;
class Window;
}  // namespace platform
class KRDataObjectCellsView;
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
    platform::TextField& nameField() const { return *name_; }
    // The views show the editor's state again (after an undo, a save).
    void refresh();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    // One of the editor's lists as a table view's source.
    class ListSource : public platform::TableViewDataSource {
    public:
        ListSource(KRDataObjectDocument& document, KRDataObjectDocument::List list) : document_(document), list_(list) {}
        int64_t numberOfRowsInTableView(platform::TableView&) override { return document_.numberOfRows(list_); }
        std::string tableViewObjectValue(platform::TableView&, const std::string& column, int64_t row) override {
            return document_.objectValue(list_, column, row).value_or(std::string());
        }

    private:
        KRDataObjectDocument& document_;
        KRDataObjectDocument::List list_;
    };

    KRDataObjectDocument& document_;
    ListSource versionsSource_, tablesSource_, structureSource_;
    std::shared_ptr<platform::TextField> name_, description_;
    std::shared_ptr<KRSheetPreview> versions_, tables_, structure_;
    std::shared_ptr<KRDataObjectCellsView> cells_;
};
