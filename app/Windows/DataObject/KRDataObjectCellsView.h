#pragma once
// The cells of the table a data-object editor shows, on a display: a header
// of the column names over the rows (the row numbers first, one empty row
// to type into last). A double click on a cell the editor lets the user
// edit opens a field over it with the cell's text selected; Return hands the
// typed text to the editor (one undo step) and the field goes, Escape drops
// it. Main thread only.
#include <memory>
#include <optional>

#include "platform/UI/Control.h"
#include "platform/UI/View.h"

namespace platform {
class TextField;
}  // namespace platform
class KRDataObjectDocument;

class KRDataObjectCellsView : public platform::View, public platform::ControlTarget {
public:
    static constexpr double kRowHeight = 18, kNumberWidth = 44, kColumnWidth = 120;

    // The document is not owned; it outlives the view.
    explicit KRDataObjectCellsView(KRDataObjectDocument& document) : document_(document) {}
    ~KRDataObjectCellsView() override;

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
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
    std::string fieldColumn_;
    int64_t fieldRow_ = -1;
};
