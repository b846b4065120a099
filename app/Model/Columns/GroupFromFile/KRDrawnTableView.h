#pragma once
// A table view that draws itself: the rows of its data source from the top,
// one band per row, its table columns side by side in equal widths, the
// chosen rows lit. A click chooses the row under it; Shift or Ctrl adds the
// row to those chosen. Used where a linked group's panels list what a file
// holds, so that the screen shows the rows the model reads.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/UI/TableView.h"

class KRDrawnTableView : public platform::TableView {
public:
    static constexpr double kRowHeight = 20;
    explicit KRDrawnTableView(std::vector<std::string> columnIdentifiers)
        : platform::TableView(std::move(columnIdentifiers)) {}

    // The row at a height from the view's top (-1 past the last row).
    int64_t rowAtDistanceFromTop(double fromTop) const;
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void mouseDown(const platform::Event& event) override;
};
