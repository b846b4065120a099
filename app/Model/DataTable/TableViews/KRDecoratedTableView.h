#pragma once
// The data table views' drawing additions over the standard table: column
// backgrounds, separator lines after column groups and after one row, large
// faint texts written down whole columns and the highlight around the cell
// being read aloud; and the hooks that show the floating row-number window
// while the table scrolls.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Model/DataTable/TableViews/KRTableViewBase.h"
#include "platform/GraphicsContext/GraphicsContext.h"

class KRDataTableRowWindow;
class VQDrawingStyleFont;

// Where one copy of a column's text on top goes (its anchor, before the
// quarter turn).
struct KRTextOnTopPlacement {
    std::string text;
    platform::GraphicsPoint at;
};

// One entry of the column backgrounds: the columns and their colour.
struct KRTableColumnBackground {
    std::set<int64_t> indices;
    std::optional<platform::GraphicsColor> color;
};

class KRDecoratedTableView : public KRTableViewBase {
public:
    using KRTableViewBase::KRTableViewBase;
    ~KRDecoratedTableView() override;

    // Stores the depths, and the columns only when there is one at least.
    void drawLinesAfterColumnsDepthInfo(const std::set<int64_t>& columns, std::map<int64_t, int64_t> depths);
    const std::set<int64_t>& drawLinesAfter() const { return linesAfter_; }
    const std::map<int64_t, int64_t>& depthOfEachLine() const { return depths_; }
    // 0 or less: no row line.
    void drawLineAfterRow(int64_t row) { lineAfterRow_ = row; }
    int64_t drawLineAfter() const { return lineAfterRow_; }
    void drawBackgroundAt(std::vector<KRTableColumnBackground> entries);
    const std::vector<KRTableColumnBackground>& backgroundInfo() const { return backgrounds_; }
    void setTextOnTop(std::map<int64_t, std::string> texts) { textOnTop_ = std::move(texts); }
    const std::map<int64_t, std::string>& textOnTop() const { return textOnTop_; }
    void setDraggingDivider(bool flag) { draggingDivider_ = flag; }
    bool draggingDivider() const { return draggingDivider_; }

    // Reading aloud: the cell the model reads now, -1 for none.
    void readColumnRow(int column, int64_t row);
    void stopReading();
    int underColumn() const { return underCol_; }
    int64_t underRow() const { return underRow_; }
    void startingToEditCell() {}

    // ---- scrolling (called by whoever tracks the scroll) ----
    // Kind 2 always shows the row window; any kind shows it when the table
    // is scrolled away from its left edge.
    void startedAScroll(int kind);
    // The bounds of a view changed; only the table's clip view counts.
    void boundsChanged(const platform::View* view);
    void endedAScroll();
    void floaterRemoved() { rowWindow_ = nullptr; }
    KRDataTableRowWindow* rowWindow() const { return rowWindow_; }
    // The clip view of the scroll view around the table; none without one.
    platform::View* enclosingClipView() const;

    // The dash lengths of a group separator of the depth (empty: solid).
    static std::vector<double> separatorDashes(int64_t depth);
    // The copies of the texts on top that an area being drawn shows: each
    // repeats down its column every (its width + 50) points.
    std::vector<KRTextOnTopPlacement> textOnTopPlacements(const platform::GraphicsRect& area) const;
    static std::shared_ptr<VQDrawingStyleFont> textOnTopStyle();

protected:
    // Steps of the drawing, each over the area being drawn.
    void drawColumnBackgrounds(platform::GraphicsContext& context, const platform::GraphicsRect& area,
                               bool cutToArea) const;
    void drawGroupSeparators(platform::GraphicsContext& context, const platform::GraphicsRect& area,
                             bool byDepth) const;
    void drawRowSeparator(platform::GraphicsContext& context, const platform::GraphicsRect& area) const;
    void drawTextsOnTop(platform::GraphicsContext& context, const platform::GraphicsRect& area) const;
    void drawReadAlongHighlight(platform::GraphicsContext& context) const;

private:
    std::set<int64_t> linesAfter_;
    std::map<int64_t, int64_t> depths_;
    std::map<int64_t, std::string> textOnTop_;
    int64_t lineAfterRow_ = 0;
    std::vector<KRTableColumnBackground> backgrounds_;
    bool draggingDivider_ = false;
    int underCol_ = -1;
    int64_t underRow_ = -1;
    platform::GraphicsRect prevBounds_;
    bool observingBounds_ = false;
    KRDataTableRowWindow* rowWindow_ = nullptr;
};
