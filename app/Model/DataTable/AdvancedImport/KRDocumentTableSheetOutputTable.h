#pragma once
// The preview table of the Import Special sheet: a click on a cell outlines
// the characters it was read from, a right click (or Control-click) offers
// "Use row for titles", columns that are not imported are hatched and the
// records the mask drops struck through. Rows are kRowHeight high from the
// top, the "#" column kNumberColumnWidth wide, the others kColumnWidth.
#include <memory>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/TableView.h"

class DataDocumentTable_Import;
namespace platform {
class Menu;
struct Event;
}  // namespace platform

class KRDocumentTableSheetOutputTable : public platform::TableView, private platform::TableViewDataSource {
public:
    static constexpr double kRowHeight = 17;
    static constexpr double kNumberColumnWidth = 50;
    static constexpr double kColumnWidth = 70;
    // On the display the column titles are drawn in a strip this high at
    // the top of the view; the rows follow below it.
    static constexpr double kHeaderHeight = 20;

    explicit KRDocumentTableSheetOutputTable(DataDocumentTable_Import& controller);
    ~KRDocumentTableSheetOutputTable() override;

    // The columns' header titles, "#" first; set again after every change
    // of the entries' names (and the header redrawn).
    void setHeaderTitles(std::vector<std::string> titles);
    const std::vector<std::string>& headerTitles() const { return headerTitles_; }
    int headerRedraws() const { return headerRedraws_; }
    // Every record may be selected (a click outlines its field).
    bool shouldSelectRow(int64_t row) const { return row >= 0; }

    // The cell under a point of the table (y from the top); -1 outside.
    int columnAtPoint(double x) const;
    int64_t rowAtPoint(double y) const;
    platform::GraphicsRect rectOfColumn(int column) const;
    platform::GraphicsRect rectOfRow(int64_t row) const;

    // A press at the point (y from the top): over a data cell a right press
    // or Control-press pops up the context menu (answered, and kept as
    // poppedUpMenu), any other press is a click on the cell.
    std::shared_ptr<platform::Menu> mouseDownAt(double x, double y, const platform::Event& event);
    const std::shared_ptr<platform::Menu>& poppedUpMenu() const { return popped_; }

    // What drawRect adds over the table in the area (y from the top).
    struct Decorations {
        std::vector<platform::GraphicsRect> hatched;
        std::vector<double> strikeY;  // a line across the row's width at each
        double width = 0;
    };
    Decorations decorationsIn(const platform::GraphicsRect& area) const;
    // The hatch colour's four lines in its 12 by 12 tile, and its grey (0.8
    // on the dark appearance, 0.2 on the light one) at alpha 0.3; the tile is
    // made again when the appearance switches.
    struct Hatch {
        bool dark = false;
        double white = 0.2, alpha = 0.3;
        std::vector<platform::GraphicsPoint> segments;  // pairs
    };
    static const Hatch& hatchPattern();
    static int hatchPatternsMade();
    // The cells of the rows that meet the area, then the decorations.
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    // A press of the display: as mouseDownAt, with a double click on a
    // data column going to its entry; the context menu pops up.
    void mouseDown(const platform::Event& event) override;
    std::shared_ptr<platform::Menu> menuForEvent(const platform::Event& event) override;

private:
    void drawCells(platform::GraphicsContext& context, const platform::GraphicsRect& area);
    // The table shows the controller's records and cell texts.
    int64_t numberOfRowsInTableView(platform::TableView&) override;
    std::string tableViewObjectValue(platform::TableView&, const std::string& column, int64_t row) override;
    // A data cell is styled by its entry for its text.
    void tableViewWillDisplayCell(platform::TableView&, platform::TableCell& cell, const std::string& column,
                                  int64_t row) override;
    // A selection of several rows outlines nothing (one row's click did).
    void tableViewSelectionDidChange(platform::TableView&) override;

    DataDocumentTable_Import& controller_;
    std::shared_ptr<platform::Menu> popped_;
    std::vector<std::string> headerTitles_;
    int headerRedraws_ = 0;
};
