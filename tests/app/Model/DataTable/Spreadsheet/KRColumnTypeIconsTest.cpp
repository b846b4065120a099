// The title strip's pictures of the column types: one badge per kind of
// value and source, in the colour of the values, with a mark of the source.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/Model/DataTable/Spreadsheet/KRColumnTypeIcons.h"
#include "platform/ImageIO/BitmapImage.h"

namespace {

std::vector<int> rgbaAt(const platform::BitmapImage& image, int x, int y) {
    uint8_t p[4];
    image.rgbaAt(x, y, p);
    return {p[0], p[1], p[2], p[3]};
}

// The number of pixels where two pictures of the same size differ.
int differingPixels(const platform::BitmapImage& a, const platform::BitmapImage& b) {
    int n = 0;
    for (int y = 0; y < a.pixelsHigh(); ++y)
        for (int x = 0; x < a.pixelsWide(); ++x) n += rgbaAt(a, x, y) != rgbaAt(b, x, y);
    return n;
}

}  // namespace

TEST(ColumnTypeIcons, EachKindHasABadgeInTheColourOfItsValues) {
    const KRColumnTypeIcons::Table icons = KRColumnTypeIcons::make();
    // The standard number column, the row numbers and the markers stay plain.
    for (const char* plain : {"Ascii", "Row Number", "Open Collapser", "Close Collapser", "Divider"})
        EXPECT_FALSE(icons.count(plain)) << plain;
    struct Case {
        const char* type;
        int red, green, blue;  // the badge's colour, 0-255
    };
    const Case cases[] = {
        {"String", 64, 166, 77},       {"Date", 230, 140, 38},        {"Binary", 64, 115, 217},
        {"Expression", 64, 115, 217},  {"String Expression", 64, 166, 77}, {"Database Date", 230, 140, 38},
        {"JSON Text", 64, 166, 77},    {"QXBin Number", 64, 115, 217}, {"QXBin File Mesh 2D", 140, 89, 191},
        {"Data Object String", 64, 166, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto it = icons.find(c.type);
        ASSERT_NE(it, icons.end());
        const platform::BitmapImage& icon = *it->second;
        // 10 points at twice the resolution.
        EXPECT_EQ(icon.pointWidth(), KRColumnTypeIcons::kSize);
        EXPECT_EQ(icon.pointHeight(), KRColumnTypeIcons::kSize);
        EXPECT_EQ(icon.pixelsWide(), 20);
        EXPECT_EQ(icon.pixelsHigh(), 20);
        // Rounded corners are clear; the badge's left edge, clear of every mark, has its colour.
        EXPECT_EQ(rgbaAt(icon, 0, 0)[3], 0);
        const std::vector<int> edge = rgbaAt(icon, 2, 10);
        EXPECT_EQ(edge[3], 255);
        EXPECT_NEAR(edge[0], c.red, 3);
        EXPECT_NEAR(edge[1], c.green, 3);
        EXPECT_NEAR(edge[2], c.blue, 3);
        // The mark is white and lies inside.
        int white = 0;
        for (int y = 2; y < 18; ++y)
            for (int x = 2; x < 18; ++x) {
                const std::vector<int> p = rgbaAt(icon, x, y);
                white += p[0] > 230 && p[1] > 230 && p[2] > 230;
            }
        EXPECT_GT(white, 10);
    }
}

TEST(ColumnTypeIcons, KindsOfOneSourceShareAPictureAndSourcesDiffer) {
    const KRColumnTypeIcons::Table icons = KRColumnTypeIcons::make();
    // One picture per colour and source.
    EXPECT_EQ(icons.at("QXBin Number"), icons.at("QXBin File Number"));
    EXPECT_EQ(icons.at("Expression"), icons.at("Masked Column"));
    EXPECT_NE(icons.at("Expression"), icons.at("String Expression"));
    // The texts' sources are told apart by their marks.
    const std::vector<std::string> texts = {"String",      "String Expression", "Data Object String",
                                            "Database Text", "JSON Text",       "QXBin Text"};
    std::set<const platform::BitmapImage*> distinct;
    for (size_t i = 0; i < texts.size(); ++i) {
        distinct.insert(icons.at(texts[i]).get());
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_GT(differingPixels(*icons.at(texts[i]), *icons.at(texts[j])), 20) << texts[i] << " / " << texts[j];
    }
    EXPECT_EQ(distinct.size(), texts.size());
}
