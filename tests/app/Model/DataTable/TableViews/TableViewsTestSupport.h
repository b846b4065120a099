/*
 * Gives table view tests a model to show, column names and pixel checks. A test hands the same
 * column names to the table that the delegate later looks up: the delegate asks the table for the
 * position of a name and uses it as an index into its grid. Edits go into a separate map, so the
 * grid keeps what the test put there. Drawing is checked by rendering a view into a bitmap, then
 * probing single pixels or comparing the whole image with a stored one.
 */
#pragma once
// A delegate that answers cells from a grid of texts and records what the
// table views hand it, and the picture of a flipped view.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Model/DataTable/TableViews/DataDocumentTable_Cell.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewDelegate.h"
#include "app/Model/DataTable/TableViews/KRTableViewBase.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"
#include "platform/GraphicsContext/GraphicsContext.h"

namespace tableviews_test {

struct Delegate : KRDataTableViewDelegate {
    std::vector<std::vector<std::string>> rows;  // rows of cells, by table column position
    std::vector<std::string> calls;
    // With false, the recorded operations still log their call but report it as not handled.
    bool handles = true;  // whether it has the optional operations
    // Two paths write here with different column numbers. An edit of row 2 in the leftmost column
    // lands under {2, 0} through tableViewSetObjectValue, but under {2, 1} through changeInField,
    // whose cell was numbered by prepareCellView.
    std::map<std::pair<int64_t, int64_t>, std::string> stored;  // (row, column) -> text
    std::vector<std::pair<int, int64_t>> editsSeenStarting;

    int64_t numberOfRowsInTableView(platform::TableView&) override { return int64_t(rows.size()); }
    std::string tableViewObjectValue(platform::TableView& table, const std::string& column, int64_t row) override {
        const int c = table.columnWithIdentifier(column);
        // Rows may differ in length, so the column is checked against its own row. Whatever lies
        // outside the grid, an unknown column included, reads as empty text.
        if (row < 0 || size_t(row) >= rows.size() || c < 0 || size_t(c) >= rows[size_t(row)].size()) return {};
        return rows[size_t(row)][size_t(c)];
    }
    void tableViewSetObjectValue(platform::TableView& table, const std::string& text, const std::string& column,
                                 int64_t row) override {
        // The grid is left alone, so the table goes on showing the old text; a second edit of the
        // same cell replaces the first.
        stored[{row, table.columnWithIdentifier(column)}] = text;
    }
    bool record(const char* name) {
        calls.push_back(name);
        return handles;
    }
    bool deleteTableSelection(KRTableViewBase&) override { return record("deleteTableSelection"); }
    bool hitLeftArrow(KRTableViewBase&) override { return record("hitLeftArrow"); }
    bool hitRightArrow(KRTableViewBase&) override { return record("hitRightArrow"); }
    bool hitSpaceBar(KRTableViewBase&) override { return record("hitSpaceBar"); }
    bool copyFromTable(KRTableViewBase&) override { return record("copyFromTable"); }
    bool cutFromTable(KRTableViewBase&) override { return record("cutFromTable"); }
    bool pasteFromTable(KRTableViewBase&) override { return record("pasteFromTable"); }
    bool paste() override { return record("paste"); }
    bool pasteSpecial() override { return record("pasteSpecial"); }
    bool doubleClickInTableForRowColumn(KRTableViewBase&, int64_t row, int column) override {
        // The row comes first: row 3, column 1 is logged as "doubleClick 3 1".
        calls.push_back("doubleClick " + std::to_string(row) + " " + std::to_string(column));
        return handles;
    }
    void startingToEditCell(KRTableViewBase& table) override {
        // Column first, then row, the reverse of the key order in the stored edits. Both are read
        // during the call, so they show what the table already reports when it announces the edit.
        editsSeenStarting.push_back({table.editColumn(), table.editRow()});
    }
    void prepareCellView(KRDataTableViewNew&, DataDocumentTable_Cell& cell, int column, int64_t row) override {
        // The model's data column is one right of the displayed one.
        cell.setRowColumn(row, column + 1);
    }
    void changeInField(KRDataTableViewNew&, DataDocumentTable_Cell& cell, const std::string& text) override {
        stored[{cell.rowNumber(), cell.colNumber()}] = text;
    }
};

// The rows r0..r(n-1), each of `columns` cells "r,c".
inline std::vector<std::vector<std::string>> grid(int rows, int columns) {
    // The rows exist but are empty, so the inner loop can append: grid(40, 3) ends with the cell
    // "39,2".
    std::vector<std::vector<std::string>> g(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) g[size_t(r)].push_back(std::to_string(r) + "," + std::to_string(c));
    return g;
}

inline std::vector<std::string> identifiers(int n) {
    std::vector<std::string> ids;
    for (int c = 0; c < n; ++c) ids.push_back("c" + std::to_string(c));
    return ids;
}

// A flipped view drawn into a bitmap of its size (one pixel a point).
class Picture {
public:
    Picture(platform::View& view, const platform::GraphicsRect& area) {
        // Fractions of a point are cut off: a view 100.5 wide gets 100 pixels.
        const int w = int(view.width()), h = int(view.height());
        context_ = platform::GraphicsContext::createBitmap(w, h, w, h);
        // The white ground makes pixels the view leaves undrawn pass the white check.
        context_->setFillColor({1, 1, 1, 1});
        context_->fillRect({0, 0, double(w), double(h)});
        // Together the two steps send y to h - y: with h 200, the view's y 30 lands at 170.
        // Scaling first would give -y - h, which is outside the bitmap.
        context_->translateCTM(0, h);
        context_->scaleCTM(1, -1);
        view.drawRect(*context_, area);
        image_ = context_->bitmapImage();
    }
    std::array<uint8_t, 4> at(int x, int y) const {
        std::array<uint8_t, 4> out{};
        image_->rgbaAt(x, y, out.data());
        return out;
    }
    // Blue is not looked at, so pure blue counts as dark as well as black.
    bool dark(int x, int y) const { return at(x, y)[0] < 80 && at(x, y)[1] < 80; }
    bool white(int x, int y) const { return at(x, y)[0] > 240 && at(x, y)[1] > 240 && at(x, y)[2] > 240; }

    const platform::BitmapImage& image() const { return *image_; }

private:
    std::unique_ptr<platform::GraphicsContext> context_;
    std::shared_ptr<platform::BitmapImage> image_;
};

// Compares a rendering with its reference image in
// tests/data/app/Model/DataTable/TableViews, reviewed once by eye when it was
// made; AMBREL_WRITE_REFERENCES=1 writes the rendering there instead.
inline void expectMatchesReference(const platform::BitmapImage& image, const std::string& name) {
    const std::filesystem::path path = ambrel_test::dataDir() / "app/Model/DataTable/TableViews" / name;
    // Writing mode returns before any comparison, so such a run says nothing about whether the
    // drawing is right.
    if (std::getenv("AMBREL_WRITE_REFERENCES")) {
        auto png = platform::ImageIO::encodePNG(image);
        ASSERT_TRUE(png);
        std::filesystem::create_directories(path.parent_path());
        views_test::save(path, *png);
        return;
    }
    const std::string bytes = views_test::readText(path);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_FALSE(bytes.empty()) << path << " is missing";
    auto reference = platform::ImageIO::decode(bytes.data(), bytes.size());
    ASSERT_TRUE(reference) << path;
    // The sizes must agree before the pixels are compared one against another.
    ASSERT_EQ(reference->pixelsWide(), image.pixelsWide());
    ASSERT_EQ(reference->pixelsHigh(), image.pixelsHigh());
    const views_test::Difference d = views_test::compare(image, *reference);
    // Both limits are EXPECTs, so a failure of the first still lets the second report.
    EXPECT_LT(d.mean, 1.5) << name;
    EXPECT_LT(d.shareAbove32, 0.005) << name;
}

}  // namespace tableviews_test
