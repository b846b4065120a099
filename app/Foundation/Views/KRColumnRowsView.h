#pragma once
// A table of rows in columns of fixed widths under a band of the columns'
// titles, drawn by itself: texts longer than their column are cut in the
// middle, every second row is shaded, the chosen rows lit. Rows are chosen
// as in a list of text rows (the rows below the titles are one: a click, a
// Shift-click or a Ctrl-click, Up and Down), and a copy goes to the owner's
// copier. Each title and each cell carries an accessibility label of its
// own, "<label> title <column>: <title>" and "<label> <row>,<column>: <text>"
// (rows and columns counted from 1), so that a reader of the screen hears
// the table cell by cell. The table is flipped (its titles at its top),
// so that a scroller over it shows them first.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/Views/KRTextRowsView.h"
#include "platform/UI/View.h"

namespace platform {
class ScrollView;
}

class KRColumnRowsView : public platform::View {
public:
    struct Column {
        std::string identifier, title;
        double width = 71;
    };
    static constexpr double kRowHeight = KRTextRowsView::kRowHeight;

    KRColumnRowsView();
    bool isFlipped() const override { return true; }

    void setColumns(std::vector<Column> columns) { columns_ = std::move(columns); }
    const std::vector<Column>& columns() const { return columns_; }
    void setRowCount(std::function<int64_t()> count) { count_ = std::move(count); }
    void setCell(std::function<std::string(const Column& column, int64_t row)> cell) { cell_ = std::move(cell); }
    // The label the titles and cells are read out under.
    void setTableLabel(std::string label) { label_ = std::move(label); }

    // Reads the rows again and takes the size they need: the columns side by
    // side, the titles' band over one row per row (one row's room for none).
    void reload();
    int64_t numberOfRows() const { return rows_; }
    double contentWidth() const;
    double contentHeight() const { return kRowHeight * double(1 + std::max<int64_t>(1, rows_)); }
    // The text of a cell as it is drawn (cut to its column).
    std::string shownText(size_t column, int64_t row) const;

    // The table in a scroll view of that frame, which follows its
    // superview's width and height: a table wider or longer than the frame
    // is turned by the wheel (sideways with Shift), and a bar along the
    // frame's foot, kScrollerBar high, shows which part of its width is in
    // sight; a press or a drag on it brings the part under the pointer into
    // sight. The frame is best made that much taller than the table's rows.
    static constexpr double kScrollerBar = 8;
    static std::shared_ptr<platform::ScrollView> inScroller(const std::shared_ptr<KRColumnRowsView>& table,
                                                            const platform::GraphicsRect& frame);

    // The rows below the titles: their choice and the copy.
    KRTextRowsView& rows() { return *body_; }
    const KRTextRowsView& rows() const { return *body_; }

private:
    std::vector<Column> columns_;
    std::function<int64_t()> count_;
    std::function<std::string(const Column&, int64_t)> cell_;
    std::string label_;
    int64_t rows_ = 0;
    std::shared_ptr<KRTextRowsView> body_;
    std::shared_ptr<platform::View> titles_;
    std::vector<std::shared_ptr<platform::View>> titleViews_;
};
