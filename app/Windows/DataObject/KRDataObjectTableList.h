#pragma once
// The list of the tables of the version a data-object editor shows: a click
// on a table's row shows that table's cells. Main thread only.
#include <functional>
#include <optional>

#include "app/Windows/DataObject/KRDataObjectListSource.h"
#include "app/Windows/DataSheets/KRSheetPreview.h"

class KRDataObjectTableList : public KRSheetPreview {
public:
    // The document and the source of its table list are not owned; they outlive the view.
    KRDataObjectTableList(KRDataObjectDocument& document, KRDataObjectListSource& tables, std::function<void()> shown)
        : KRSheetPreview(tables), document_(document), shown_(std::move(shown)) {}

    void mouseDown(const platform::Event& event) override;
    // The row at a point of the view, none below the last or on the header.
    std::optional<int64_t> rowAt(platform::GraphicsPoint point) const;

private:
    KRDataObjectDocument& document_;
    std::function<void()> shown_;
};
