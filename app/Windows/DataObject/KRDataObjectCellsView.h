#pragma once
// The cells of the table a data-object editor shows, on a display: the
// sheet preview's header of column names over the rows (the row numbers
// first, one empty row to type into last). A double click on a cell the
// editor lets the user edit opens a field over it with the cell's text
// selected; Return hands the typed text to the editor (one undo step) and
// the field goes, Escape drops the typing. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/Windows/DataObject/KRDataObjectListSource.h"
#include "app/Windows/DataSheets/KRSheetPreview.h"
#include "platform/UI/Control.h"

namespace platform {
class TextField;
}  // namespace platform

class KRDataObjectCellsView : public KRSheetPreview, public platform::ControlTarget {
public:
    static constexpr double kNumberWidth = 44, kColumnWidth = 120;

    // The document and the source of its cells (its List::Cells) are not
    // owned; they outlive the view.
    KRDataObjectCellsView(KRDataObjectDocument& document, KRDataObjectListSource& cells);
    ~KRDataObjectCellsView() override;

    void mouseDown(const platform::Event& event) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // The cell (column of the editor's cell table, row) at a point of the view.
    std::optional<std::pair<int, int64_t>> cellAt(platform::GraphicsPoint point) const;
    platform::GraphicsRect cellRect(int column, int64_t row) const;
    // The field over the cell being edited, none when none is.
    const std::shared_ptr<platform::TextField>& field() const { return field_; }
    // Opens the field over the cell the editor started editing.
    void beginEditingCell();
    void endEditingCell();

private:
    KRDataObjectDocument& document_;
    std::shared_ptr<platform::TextField> field_;
    // The last field taken away, kept until the next one goes: it may be
    // the one whose Return is still being handled.
    std::shared_ptr<platform::TextField> retired_;
    std::string fieldColumn_;
    int64_t fieldRow_ = -1;
};
