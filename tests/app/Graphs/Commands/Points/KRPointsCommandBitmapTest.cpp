#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "app/Graphs/Commands/Markers/KRPlotCommand_HighQuality_Points.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

using points_test::PointsFixture;
using points_test::tenByTen;

namespace {

std::shared_ptr<const platform::BitmapImage> bitmapOf(const KRPointsMarkers::Group& g) {
    if (!g || g->count() != 1) return nullptr;
    auto leaf = std::dynamic_pointer_cast<VQDrawingBitmap>(g->objectAtIndex(0));
    return leaf ? leaf->bitmap() : nullptr;
}

bool sameBitmaps(const platform::BitmapImage& a, const platform::BitmapImage& b) {
    if (a.pixelsWide() != b.pixelsWide() || a.pixelsHigh() != b.pixelsHigh() ||
        a.samplesPerPixel() != b.samplesPerPixel())
        return false;
    const size_t bytes = static_cast<size_t>(a.pixelsWide()) * a.samplesPerPixel();
    for (int j = 0; j < a.pixelsHigh(); ++j)
        if (std::memcmp(a.row(j), b.row(j), bytes) != 0) return false;
    return true;
}

// 40,001 rows: row 0 far outside the data window, row 1 at x = 9.5, the
// others on a grid in [0, 8] × [0, 8]. With the smallest maximum point
// count, 40,000 points are kept: just enough for the bitmap.
struct ManyPoints : PointsFixture {
    ManyPoints() {
        KRPointsMarkers::setMaximumPointNumber(40'000);
        std::vector<std::string> xs{"20", "9.5"}, ys{"20", "5"};
        for (int i = 2; i < 40'001; ++i) {
            xs.push_back(std::to_string((i % 200) * 4) + "e-2");
            ys.push_back(std::to_string((i / 200) * 4) + "e-2");
        }
        choose("X", x = numbers("x", xs));
        choose("Y", y = numbers("y", ys));
        setTag("Point Style", 6);
    }
    ~ManyPoints() override { KRPointsMarkers::resetMaximumPointNumber(); }
    // Row `row` of column `position` set to `text`, as an edit in the table tells it.
    void edit(int64_t position, int64_t row, const std::string& text) {
        AmbrelColumn* column = doc.dataTable.columnNumber(position);
        column->setStringAtIndex(text, row);
        column->updateSerialNumber();
        column->thisControllerChanged();
    }
    // The bitmap of the drawing, and that of the cache's points mapped into a copy first.
    std::pair<std::shared_ptr<const platform::BitmapImage>, std::shared_ptr<const platform::BitmapImage>> drawn(
        const VQ1DAdezDrawingInfo& info) {
        auto group = markers(info);
        auto cb = std::dynamic_pointer_cast<const KRPlotCommand_HighQuality_Points>(group->higherQualityCallback());
        if (!cb) return {};
        auto mapped = KRPointsMarkers::mapPoints(command->cachedPoints(), VQBoundingRangeCreate(0, 10), &info);
        return {bitmapOf(group), bitmapOf(KRPointsMarkers::createPoints(mapped, cb->type, cb->markerSize, nullptr,
                                                                         cb->rScale, cb->sizeIsRadius, false,
                                                                         cb->lineStyle, cb->fillStyle,
                                                                         info.drawRegion(), 1, nullptr))};
    }

    int64_t x = -1, y = -1;

    KRPointsMarkers::Group markers(const VQ1DAdezDrawingInfo& info) {
        auto drawing = command->drawingForInformation(info);
        const auto& points = dynamic_cast<const VQDrawingGroup&>(*drawing->objectAtIndex(0));
        return std::dynamic_pointer_cast<VQDrawingGroup>(points.objectAtIndex(0));
    }
};

}  // namespace

TEST_F(ManyPoints, BitmapIsDrawnFromTheCacheAsFromItsMappedCopy) {
    const auto info = tenByTen();
    auto group = markers(*info);
    auto image = bitmapOf(group);
    ASSERT_TRUE(image);
    auto cb = std::dynamic_pointer_cast<const KRPlotCommand_HighQuality_Points>(group->higherQualityCallback());
    ASSERT_TRUE(cb);
    // The redraw object holds the cache itself, to be mapped when magnified.
    EXPECT_EQ(cb->pts, command->cachedPoints());
    EXPECT_TRUE(cb->mapping);
    auto mapped = KRPointsMarkers::mapPoints(command->cachedPoints(), VQBoundingRangeCreate(0, 10), info.get());
    ASSERT_EQ(mapped->numberOfPoints(), 40'000);
    auto fromCopy = bitmapOf(KRPointsMarkers::createPoints(mapped, cb->type, cb->markerSize, nullptr, cb->rScale,
                                                           cb->sizeIsRadius, false, cb->lineStyle, cb->fillStyle,
                                                           info->drawRegion(), 1, nullptr));
    ASSERT_TRUE(fromCopy);
    EXPECT_TRUE(sameBitmaps(*image, *fromCopy));
}

TEST_F(ManyPoints, OnePointFewerKeptGivesMarkers) {
    auto info = tenByTen();
    info->setBoundingBox(Box2D{0, 9, 0, 10, 0});  // row 1 leaves the window
    auto group = markers(*info);
    ASSERT_TRUE(group);
    EXPECT_FALSE(bitmapOf(group));
    // Markers of one size: one stamp placed at every kept point.
    ASSERT_EQ(group->count(), 1u);
    auto stamps = std::dynamic_pointer_cast<VQDrawingRepeated>(group->objectAtIndex(0));
    ASSERT_TRUE(stamps);
    EXPECT_EQ(stamps->count(), 39'999);
    auto cb = std::dynamic_pointer_cast<const KRPlotCommand_HighQuality_Points>(group->higherQualityCallback());
    ASSERT_TRUE(cb);
    EXPECT_FALSE(cb->mapping);
    EXPECT_EQ(cb->pts->numberOfPoints(), 39'999);
}

// Every row drawn: the points are read where the columns keep them. A value
// edited after a drawing moves its point in the next one (and the extent
// with it); a row the edit leaves out makes a copy of the rest, rows kept.
TEST_F(ManyPoints, EditedColumnIsDrawnAnew) {
    const auto info = tenByTen();
    const auto [before, beforeCopy] = drawn(*info);
    ASSERT_TRUE(before && beforeCopy);
    EXPECT_TRUE(sameBitmaps(*before, *beforeCopy));
    const PointCollection2D* read = command->cachedPoints()->pointCollectionPointer();
    EXPECT_TRUE(read->XInPlace() && read->YInPlace());

    edit(y, 0, "30");   // row 0, outside the window, further out
    edit(y, 2, "9.5");  // row 2 from (0.08, 0) to (0.08, 9.5), where no point was
    const auto [moved, movedCopy] = drawn(*info);
    ASSERT_TRUE(moved && movedCopy);
    EXPECT_TRUE(sameBitmaps(*moved, *movedCopy));
    EXPECT_FALSE(sameBitmaps(*moved, *before));
    EXPECT_EQ(command->valueRangeXLinearYLinear(true, true).maxR, 30);
    EXPECT_EQ(cached().points.at(2).y, 9.5);

    edit(x, 0, "");  // row 0 left out: 40,000 points in a copy, with their rows
    const auto [fewer, fewerCopy] = drawn(*info);
    ASSERT_TRUE(fewer && fewerCopy);
    EXPECT_TRUE(sameBitmaps(*fewer, *fewerCopy));
    read = command->cachedPoints()->pointCollectionPointer();
    EXPECT_FALSE(read->XInPlace());
    const auto c = cached();
    ASSERT_EQ(c.rows.size(), 40'000u);
    EXPECT_EQ(c.rows.front(), 1);
    EXPECT_EQ(c.points.at(1).y, 9.5);
    EXPECT_EQ(command->valueRangeXLinearYLinear(true, true).maxR, 9.5);
}

// What leaves a row out of a scatter of two columns, so that the cache is a
// copy of the rest with their rows instead of the columns read in place: an
// empty cell (in the row before the last: empty cells at a column's end are
// no rows), a value that is not finite, and on a
// logarithmic axis a value at or below 0 (x is 0 in every 200th row). On a
// linear axis, and with nothing left out, the columns are read in place.
TEST_F(ManyPoints, RowsLeftOutMakeACopyOfTheRest) {
    struct Case {
        const char* name;
        int64_t column;
        int64_t row;
        const char* text;
        bool logX;
        long kept;  // -1: read in place, every row
    };
    const Case cases[] = {
        {"nothing left out", -1, 0, "", false, -1},
        {"a y empty before the last", 1, 39'999, "", false, 40'000},
        {"an x not finite", 0, 7, "inf", false, 40'000},
        {"x at 0 on a logarithmic axis", -1, 0, "", true, 40'001 - 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.column >= 0) edit(c.column == 0 ? x : y, c.row, c.text);
        command->updateDataXLinearYLinear(!c.logX, true);
        const PointCollection2D* read = command->cachedPoints()->pointCollectionPointer();
        if (c.kept < 0) {
            EXPECT_TRUE(read->XInPlace());
            EXPECT_EQ(read->Length(), 40'001);
        } else {
            EXPECT_FALSE(read->XInPlace());
            EXPECT_EQ(read->Length(), c.kept);
            const Cached kept = cached();
            ASSERT_EQ(kept.rows.size(), size_t(c.kept));
            if (c.column >= 0) EXPECT_EQ(std::count(kept.rows.begin(), kept.rows.end(), int(c.row)), 0);
        }
        if (c.column >= 0) edit(c.column == 0 ? x : y, c.row, c.column == 0 ? "0.28" : "2.0");
        command->updateDataXLinearYLinear(true, true);
        EXPECT_TRUE(command->cachedPoints()->pointCollectionPointer()->XInPlace()) << "every row back";
    }
}
