#pragma once
// A list of a data-object editor (its tables, its parameters) whose cells
// of some columns take typing: a double click on such a cell opens a field
// over it with its text selected, Return hands the text to `edited`, which
// answers why it refused it (shown by the window) or nothing. A single
// click on a row hands the row to `clicked`. Main thread only.
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/Windows/DataObject/KRCellFieldEditor.h"
#include "app/Windows/DataObject/KRDataObjectListSource.h"
#include "app/Windows/DataSheets/KRSheetPreview.h"

class KRDataObjectEditableList : public KRSheetPreview {
public:
    using Edited = std::function<void(const std::string& identifier, int64_t row, const std::string& text)>;
    using Clicked = std::function<void(int64_t row)>;

    // The document and the source of its list are not owned; they outlive the view.
    KRDataObjectEditableList(KRDataObjectDocument& document, KRDataObjectListSource& source,
                             KRDataObjectDocument::List list, std::set<std::string> editable);

    void setEdited(Edited edited) { edited_ = std::move(edited); }
    void setClicked(Clicked clicked) { clicked_ = std::move(clicked); }
    void mouseDown(const platform::Event& event) override;
    // The row at a point of the view, none below the last or on the header.
    std::optional<int64_t> rowAt(platform::GraphicsPoint point) const;
    // The column (by position) at a point of the view, none right of the last.
    std::optional<size_t> columnAt(platform::GraphicsPoint point) const;
    platform::GraphicsRect cellRect(size_t column, int64_t row) const;
    // Opens the field over a cell of an editable column.
    bool beginEditing(size_t column, int64_t row);
    KRCellFieldEditor& editor() { return editor_; }

protected:
    KRDataObjectDocument& document_;

private:
    KRDataObjectDocument::List list_;
    std::set<std::string> editable_;
    Edited edited_;
    Clicked clicked_;
    KRCellFieldEditor editor_;
};
