#include "app/Windows/DataObject/KRDataObjectTableList.h"

#include "platform/UI/Event.h"

std::optional<int64_t> KRDataObjectTableList::rowAt(platform::GraphicsPoint p) const {
    const int64_t row = int64_t((height() - p.y) / kRowHeight) - 1;
    if (p.y > height() || row < 0 || row >= document_.numberOfRows(KRDataObjectDocument::List::Tables)) return std::nullopt;
    return row;
}

void KRDataObjectTableList::mouseDown(const platform::Event& event) {
    const std::optional<int64_t> row = rowAt(convertPointFromView(event.locationInWindow, nullptr));
    if (!row) return;
    document_.selectTableRow(*row);
    if (shown_) shown_();
}
