#pragma once
// The preview of one worksheet in the spreadsheet import sheet, as a model:
// the sheet it shows (kept alive by the view), the rows and columns laid
// out from the top left in view units (y grows downwards), and the block of
// cells the user selects with presses and drags. Without a selection the
// ranges are the sheet's used area. The importer hears of every change of
// the selection and of the end of every tracked press.
//
// A press on an edge or corner of the selection moves that edge or corner,
// Shift extends, Control clears, Command clears or starts anew; any other
// press starts a new selection at its cell. The view draws the cells with
// their fills, borders, fonts and number formats, the selection over them
// in translucent blue; inside a scroll view a drag near an edge scrolls.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/Foundation/XLS/KRXLSSheet.h"
#include "platform/UI/View.h"

class KRXLSheetView : public platform::View {
public:
    struct Modifiers {
        bool shift = false, control = false, command = false;
    };
    // Where a row or a column lies: its size, start and end in view units.
    struct Span {
        double size = 0, start = 0, end = 0;
    };

    // The sheet shown; none lets go of it (and changes nothing else).
    // Otherwise the selection is cleared, the fonts of all the workbook's
    // formats are made, and the rows and columns up to the end of the used
    // area are laid out: row heights in points and column widths in
    // characters times 10, each rounded. The frame is the laid-out sizes
    // plus one.
    void setSheet(std::unique_ptr<KRXLSSheet> sheet);
    const KRXLSSheet* sheet() const { return sheet_.get(); }
    const std::vector<Span>& rowHeights() const { return rows_; }
    const std::vector<Span>& columnWidths() const { return columns_; }

    bool isFlipped() const override { return true; }
    static bool isCompatibleWithResponsiveScrolling() { return false; }
    // White, the cells of the rows that meet the rectangle (all their
    // columns, so that a text running over from the left is drawn), and the
    // selection.
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

    bool selectionActive() const { return selectionActive_; }
    // The selected block (rows and columns inclusive, as a start and a
    // length), or the sheet's used ranges without a selection; empty
    // without a sheet.
    KRXLSRange rowRange() const;
    KRXLSRange columnRange() const;
    // The block between two corners, in sheet indices (corners in either order).
    void selectRegion(int row, int column, int otherRow, int otherColumn);
    void clearSelection();

    // ---- the pointer ----
    // A press from the window: the press below, then its drags tracked
    // until the button is let go (each drag near an edge of a clip view
    // scrolls it), then the release.
    void mouseDown(const platform::Event& event) override;
    // A press with Control held (which the window sends as a request for
    // the context menu) is a press that clears the selection.
    void rightMouseDown(const platform::Event& event) override;
    using platform::View::mouseDragged;
    // A press at a point of the view; a drag follows until mouseUp().
    void mouseDown(double x, double y, Modifiers modifiers);
    void mouseDown(double x, double y) { mouseDown(x, y, Modifiers{}); }
    void mouseDragged(double x, double y);
    void mouseUp();
    bool currentlyDragging() const { return dragging_; }

    void setSelectionChanged(std::function<void()> callback) { selectionChanged_ = std::move(callback); }

private:
    // How a drag moves one side of the selection: not at all, from a fixed
    // bound to the pointer, or the bounds before the press joined with it.
    struct AxisRule {
        enum class Kind { Keep, From, Extend } kind = Kind::Keep;
        int low = 0, high = 0;
        std::pair<int, int> apply(int pointer) const;
    };
    static std::optional<int> indexAt(const std::vector<Span>& spans, double position);
    static int clampedIndexAt(const std::vector<Span>& spans, double position);
    bool startNewSelection(int row, int column);
    void chooseDragRule(int row, int column, bool shift);
    void setBounds(int minRow, int maxRow, int minColumn, int maxColumn);
    void autoscroll(platform::GraphicsPoint pointer);
    void drawCells(platform::GraphicsContext& context, const platform::GraphicsRect& dirty, size_t firstRow,
                   size_t endRow, bool borderAndText);
    void drawText(platform::GraphicsContext& context, const platform::GraphicsRect& dirty, const KRXLSFormat* format,
                  const platform::GraphicsRect& cell, const std::string& text);
    std::string textOfCell(const KRXLSFormat* format, int row, int column) const;
    // Redisplay, and the importer told.
    void changed() {
        setNeedsDisplay();
        if (selectionChanged_) selectionChanged_();
    }

    std::unique_ptr<KRXLSSheet> sheet_;
    std::vector<Span> rows_, columns_;
    bool selectionActive_ = false;
    int minRegionRow_ = 0, maxRegionRow_ = 0, minRegionCol_ = 0, maxRegionCol_ = 0;
    bool dragging_ = false;
    AxisRule rowRule_, columnRule_;
    std::function<void()> selectionChanged_;
};
