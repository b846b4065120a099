/*
 * Draws a table as two child views, a band of titles and a body of rows, which read the columns,
 * row count and cell texts back from the table through a plain reference. The owner sets the
 * columns and the two callbacks, then calls reload(), which stores the row count, sizes the table
 * and its children and rebuilds the accessibility views. Drawing goes the other way: a child asks
 * the table for a text, and the table calls the owner's cell callback and cuts the result to its
 * column. inScroller wraps a table in a scroll view and lays a horizontal position bar over it.
 */
#include "app/Foundation/Views/KRColumnRowsView.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"

namespace column_rows {

constexpr double kFontSize = 11, kPad = 3, kRowHeight = KRColumnRowsView::kRowHeight;

using platform::Appearance, platform::InterfaceColor;

platform::GraphicsFont::Ptr cellFont() { return platform::GraphicsFont::userFont(kFontSize); }

// A text cut to the room of a column, in the middle.
std::string fitted(const std::string& text, double width) {
    // Without a font nothing can be measured, so the text comes back uncut; showColumnTexts draws
    // nothing in that case either.
    platform::GraphicsFont::Ptr font = cellFont();
    if (!font || text.empty()) return text;
    // The padding is taken off both sides: a column 71 wide leaves 65 for the text. A column
    // narrower than 6 gives a room of 0 rather than a negative one.
    return Appearance::textFitting(text, *font, std::max(0.0, width - 2 * kPad), true);
}

// A title or cell read out under its label; clicks go to the view under it.
class ReadOutCell : public platform::View {
public:
    bool ignoresMouseEvents() const override { return true; }
};

// The frame is in the coordinates of the view the cell will be added to, which differ between the
// titles (table) and the cells (body).
std::shared_ptr<platform::View> readOut(const platform::GraphicsRect& frame, const std::string& label) {
    auto cell = std::make_shared<ReadOutCell>();
    cell->setFrame(frame);
    cell->setAccessibilityLabel(label);
    return cell;
}

void strokeLine(platform::GraphicsContext& context, platform::GraphicsPoint a, platform::GraphicsPoint b) {
    const platform::GraphicsPoint points[2] = {a, b};
    context.strokeLineSegments(points, 2);
}

// Each column's text at the baseline, from the left, in the cells' colour.
void showColumnTexts(platform::GraphicsContext& context, const std::vector<KRColumnRowsView::Column>& columns,
                     const std::function<std::string(size_t column)>& text, double baseline) {
    platform::GraphicsFont::Ptr font = cellFont();
    if (!font) return;
    context.setFillColor(Appearance::color(InterfaceColor::CellText));
    double left = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        context.showText(text(c), *font, {left + kPad, baseline});
        left += columns[c].width;
    }
}

// The line after each column, up the view's height.
void strokeColumnLines(platform::GraphicsContext& context, const std::vector<KRColumnRowsView::Column>& columns,
                       double height) {
    context.setStrokeColor(Appearance::color(InterfaceColor::GridLine));
    context.setLineWidth(1);
    double left = 0;
    for (const KRColumnRowsView::Column& column : columns) {
        left += column.width;
        // Half a point inside the column's right edge, so that the 1-point line covers whole
        // points: after a first column 71 wide it runs at 70.5 and fills 70 to 71.
        strokeLine(context, {left - 0.5, 0}, {left - 0.5, height});
    }
}

// The rows below the titles: a list of text rows (its choice, keys and copy)
// that draws each row's cells in the table's columns.
class KRColumnRowsBody : public KRTextRowsView {
public:
    // The table owns this view through body_, so the way back is a plain reference; a shared
    // pointer here would keep both alive for good.
    explicit KRColumnRowsBody(const KRColumnRowsView& table) : table_(table) {}

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) override {
        context.setFillColor(Appearance::color(InterfaceColor::ControlBackground));
        context.fillRect(bounds());
        const int64_t n = table_.numberOfRows();
        const std::set<int64_t>& chosen = selectedRows();
        for (int64_t r = 0; r < n; ++r) {
            // Rows are counted down from the top while y grows upward: in a body three rows high,
            // row 0 starts two row heights up and row 2 at 0. The read-out frames in reload() use
            // the same sum and must change with it.
            const double bottom = height() - double(r + 1) * kRowHeight;
            // A row wholly below the view ends the loop, as the later ones lie lower still.
            if (bottom + kRowHeight < 0) break;
            const bool lit = chosen.count(r) > 0;
            // A chosen row takes the selection colour even where it would be shaded; the shading
            // falls on odd r, the second row, the fourth and so on.
            if (lit || r % 2 == 1) {
                context.setFillColor(Appearance::color(lit ? InterfaceColor::CellSelection : InterfaceColor::AlternateRow));
                context.fillRect({0, bottom, width(), kRowHeight});
            }
            // The baseline centres letters taken to be 0.7 of the font size high, 7.7 points at
            // size 11.
            showColumnTexts(context, table_.columns(), [&](size_t c) { return table_.shownText(c, r); },
                            bottom + (kRowHeight - 0.7 * kFontSize) / 2);
        }
        strokeColumnLines(context, table_.columns(), height());
    }

private:
    const KRColumnRowsView& table_;
};

// The band of the columns' titles over the rows.
class KRColumnTitlesBand : public platform::View {
public:
    explicit KRColumnTitlesBand(const KRColumnRowsView& table) : table_(table) {}

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) override {
        context.setFillColor(Appearance::color(InterfaceColor::HeaderBackground));
        context.fillRect(bounds());
        context.setStrokeColor(Appearance::color(InterfaceColor::GridLine));
        context.setLineWidth(1);
        strokeLine(context, {0, 0.5}, {width(), 0.5});
        const std::vector<KRColumnRowsView::Column>& columns = table_.columns();
        showColumnTexts(context, columns, [&](size_t c) { return fitted(columns[c].title, columns[c].width); },
                        (kRowHeight - 0.7 * kFontSize) / 2);
        strokeColumnLines(context, columns, height());
    }

private:
    const KRColumnRowsView& table_;
};

// The bar along a scroll view's foot: the part of its document's width in
// sight, a darker band on a light track; nothing while the whole width shows.
// A press or a drag on it brings the part under the pointer into sight.
class KRColumnScrollerBar : public platform::View {
public:
    explicit KRColumnScrollerBar(platform::ScrollView& scroller) : scroller_(scroller) {}
    // While the whole width shows, the bar draws nothing and lets clicks through to the rows
    // beneath it. The half point of slack is the same here and in drawRect, so the bar is visible
    // exactly when it takes the mouse.
    bool ignoresMouseEvents() const override { return !wider(); }
    void mouseDown(const platform::Event& event) override { follow(event); }
    void mouseDragged(const platform::Event& event) override { follow(event); }

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) override {
        const platform::View* document = scroller_.documentView();
        const double whole = document ? document->width() : 0, shown = scroller_.contentView()->bounds().width;
        if (whole <= shown + 0.5 || whole <= 0) return;
        context.setFillColor(Appearance::color(InterfaceColor::AlternateRow));
        context.fillRect({0, 1, width(), height() - 2});
        // Document widths are scaled to the bar: with a document 400 wide, 100 in sight, a bar of
        // 100 and a scroll to 200, the band starts at 50 and is 25 wide. It is at least 8 wide, so
        // that it can still be seen on a very wide table.
        const double from = scroller_.contentView()->bounds().x / whole * width();
        context.setFillColor(Appearance::color(InterfaceColor::SecondaryText));
        context.fillRect({from, 2, std::max(8.0, shown / whole * width()), height() - 4});
    }

private:
    bool wider() const {
        const platform::View* document = scroller_.documentView();
        return document && document->width() > scroller_.contentView()->bounds().width + 0.5;
    }
    // The part of the document centred on the pointer's place along the bar.
    void follow(const platform::Event& event) {
        const platform::View* document = scroller_.documentView();
        if (!document || width() <= 0) return;
        const double x = convertPointFromView(event.locationInWindow, nullptr).x;
        const platform::GraphicsRect shown = scroller_.contentView()->bounds();
        // Half the width in sight is taken off to centre the pointer's place: a press at 50 on a
        // bar of 100, over a document of 400 with 100 in sight, scrolls to 200 - 50 = 150. The
        // vertical position stays as it was.
        scroller_.contentView()->scrollToPoint({x / width() * document->width() - shown.width / 2, shown.y});
        setNeedsDisplay();
    }

    platform::ScrollView& scroller_;
};

}  // namespace column_rows

KRColumnRowsView::KRColumnRowsView() {
    titles_ = std::make_shared<column_rows::KRColumnTitlesBand>(*this);
    addSubview(titles_);
    auto body = std::make_shared<column_rows::KRColumnRowsBody>(*this);
    body->setAllowsMultipleSelection(true);
    // The body gets blank rows, one per table row, because its drawing takes the texts from
    // shownText. The callback reads rows_ when it is called, so it follows the latest reload().
    body->setRows([this] { return std::vector<KRTextRowsView::Row>(size_t(std::max<int64_t>(0, rows_))); });
    body_ = body;
    addSubview(body_);
}

double KRColumnRowsView::contentWidth() const {
    return std::accumulate(columns_.begin(), columns_.end(), 0.0,
                           [](double sum, const Column& column) { return sum + column.width; });
}

// The row goes to the callback unchecked, and this runs at every drawing. As the row count changes
// in reload() alone, an owner whose data shrinks must reload before the next drawing, or its
// callback is asked for rows it no longer has.
std::string KRColumnRowsView::shownText(size_t column, int64_t row) const {
    if (column >= columns_.size() || !cell_) return {};
    return column_rows::fitted(cell_(columns_[column], row), columns_[column].width);
}

void KRColumnRowsView::reload() {
    // Set first, since contentHeight() and the body's row callback depend on it. No count
    // callback, or a negative count, gives an empty table.
    rows_ = count_ ? std::max<int64_t>(0, count_()) : 0;
    const double width = contentWidth();
    setFrameSize(width, contentHeight());
    titles_->setFrame({0, 0, width, kRowHeight});
    titles_->setNeedsDisplay();
    body_->setFrame({0, kRowHeight, width, contentHeight() - kRowHeight});
    // The read-outs of the titles and of every cell, made again.
    for (const std::shared_ptr<platform::View>& title : titleViews_) title->removeFromSuperview();
    titleViews_.clear();
    // The loop runs over a copy of the list, because removing a cell changes the body's own list.
    // Everything under the body goes, so a subview added there by other code would not survive a
    // reload.
    for (const std::shared_ptr<platform::View>& cell : std::vector(body_->subviews())) cell->removeFromSuperview();
    double left = 0;
    for (size_t c = 0; c < columns_.size(); ++c) {
        const std::string at = std::to_string(c + 1);
        // The label carries the full title, and the cells below their full text, even where the
        // drawn text is cut.
        titleViews_.push_back(column_rows::readOut({left, 0, columns_[c].width, kRowHeight},
                                      label_ + " title " + at + ": " + columns_[c].title));
        addSubview(titleViews_.back());
        const double bodyHeight = body_->height();
        // One view is made per cell, so 1000 rows in 5 columns cost 5000 views at each reload.
        for (int64_t r = 0; r < rows_; ++r)
            body_->addSubview(column_rows::readOut({left, bodyHeight - double(r + 1) * kRowHeight, columns_[c].width, kRowHeight},
                                      label_ + " " + std::to_string(r + 1) + "," + at + ": " +
                                          (cell_ ? cell_(columns_[c], r) : std::string())));
        left += columns_[c].width;
    }
    // Comes last, when rows_ and the body's frame are up to date.
    body_->reload();
}



std::shared_ptr<platform::ScrollView> KRColumnRowsView::inScroller(const std::shared_ptr<KRColumnRowsView>& table,
                                                                  const platform::GraphicsRect& frame) {
    const unsigned sizable = platform::AutoresizingMask::kWidthSizable | platform::AutoresizingMask::kHeightSizable;
    auto scroller = std::make_shared<platform::ScrollView>();
    scroller->setFrameOrigin({frame.x, frame.y});
    // Its clip view fills it, and follows it as the row widens or narrows.
    scroller->setContentSize(frame.width, frame.height);
    scroller->contentView()->setAutoresizingMask(sizable);
    scroller->setAutoresizingMask(sizable);
    // Taken out of any earlier parent before it becomes the scroll view's document.
    table->removeFromSuperview();
    scroller->setDocumentView(table);
    // Over the clip view, so that a scroll, which redraws what the scroll view shows, redraws it too.
    auto bar = std::make_shared<column_rows::KRColumnScrollerBar>(*scroller);
    // The bar refers to the scroll view without owning it; the scroll view holds the bar as its
    // subview. Its width follows the scroll view while its height stays at kScrollerBar.
    bar->setFrame({0, 0, frame.width, kScrollerBar});
    bar->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable);
    scroller->addSubview(bar);
    return scroller;
}
