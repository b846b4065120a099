// Bars, simple bars, histograms and box plots added one after another from
// the menus are told apart by default: the second takes the next of the
// style sheet's numbered colours that the graph does not use yet; a document
// that stores its colours is drawn as stored, and an exported picture of two
// histograms shows two different fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "app/Graphs/Commands/Bars/KRBarsCommand.h"
#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Graphs/Graph/KRSeriesStyle.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Programs/Batch/KRBatchExport.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace fs = std::filesystem;
using KRSeriesStyle::kFillColors;
using KRSeriesStyle::kLineColors;

namespace {

// The colour setting that tells one command's series apart (a simple bars
// command's first bar row).
KRColorSelectorController& seriesColorOf(DataDrawingCommand& command) {
    if (auto* bars = dynamic_cast<KRBarsCommand*>(&command)) return bars->fill().fillColor();
    if (auto* histogram = dynamic_cast<KRHistogramCommand*>(&command)) return histogram->fill().fillColor();
    if (auto* box = dynamic_cast<KRBoxCommand*>(&command)) return box->lineColor();
    return dynamic_cast<KRSimpleBarsCommand&>(command).solidColor(1);
}

// A colour's red, green and blue as 8-bit values, packed.
uint32_t packed(const VQColor& c) {
    double r = 0, g = 0, b = 0, a = 0;
    c.getColorComponents(r, g, b, a);
    auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

struct NewSeries : document_test::Fixture {
    NewSeries() : doc(AmbrelDocument::makeEmpty(false)) {}
    std::shared_ptr<DataDrawingCommand> add(const std::string& action) {
        auto command = doc->performAddCommandAction(action);
        EXPECT_NE(command, nullptr) << action;
        return command;
    }
    // The drawn colour of style colour entry `entry` (11 to 24).
    VQColor styleColor(int32_t entry) {
        return *doc->currentGraph()->styleSettingsCommand()->colorNumber(entry - 10)->color();
    }
    std::unique_ptr<AmbrelDocument> doc;
};

}  // namespace

// Three of a kind in a row: the first keeps its own default, the second
// and third take the next numbered colours of the kind's palette (fills
// for bars and histograms, lines for box plots), drawn as the style sheet
// has them.
TEST_F(NewSeries, EachKindTakesTheNextColourOfItsPalette) {
    struct Case {
        const char* action;
        int32_t first, second, third;
    };
    const Case cases[] = {
        {"addBars:", kFillColors.first, kFillColors.first + 1, kFillColors.first + 2},
        {"addSimpleBars:", kFillColors.first, kFillColors.first + 1, kFillColors.first + 2},
        {"addHistogram:", KRColorSelectorController::kSpecified, kFillColors.first, kFillColors.first + 1},
        {"addBox:", KRColorSelectorController::kPen, kLineColors.first, kLineColors.first + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        doc = AmbrelDocument::makeEmpty(false);
        auto first = add(c.action), second = add(c.action), third = add(c.action);
        ASSERT_TRUE(first && second && third);
        EXPECT_EQ(seriesColorOf(*first).colorType(), c.first);
        EXPECT_EQ(seriesColorOf(*second).colorType(), c.second);
        EXPECT_EQ(seriesColorOf(*third).colorType(), c.third);
        EXPECT_EQ(*seriesColorOf(*second).color(), styleColor(c.second));
        EXPECT_NE(*seriesColorOf(*first).color(), *seriesColorOf(*second).color());
        EXPECT_NE(*seriesColorOf(*second).color(), *seriesColorOf(*third).color());
    }
}

// Simple bars already fill their bar rows with the fill colours in turn: a
// second command starts its turn after the colours the first one's rows
// draw with, so that no row of it repeats one of the first's.
TEST_F(NewSeries, SimpleBarsStartTheirTurnAfterTheRowsInUse) {
    auto first = std::dynamic_pointer_cast<KRSimpleBarsCommand>(add("addSimpleBars:"));
    ASSERT_TRUE(first);
    first->appendBar();
    first->appendBar();  // three rows: fill colours 1 to 3
    ASSERT_EQ(first->rows().size(), 3u);
    auto second = std::dynamic_pointer_cast<KRSimpleBarsCommand>(add("addSimpleBars:"));
    ASSERT_TRUE(second);
    const int32_t f = kFillColors.first;
    for (int n = 1; n <= 6; ++n) {
        const int32_t expected = f + (n + 2) % 6;  // 4, 5, 6, then round to 1, 2, 3
        EXPECT_EQ(second->solidColor(n).colorType(), expected) << "solid colour " << n;
        EXPECT_EQ(second->solidColor(n + 6).colorType(), expected) << "solid colour " << n + 6;
        EXPECT_EQ(second->gradientColor(n).colorType(), expected) << "gradient colour " << n;
    }
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(first->solidColor(n).colorType(), f + n - 1) << "the first keeps its own";
}

// Bars and histograms share the fill colours, box plots the line colours
// with plots and points: a kind of the other palette neither moves the first
// series off its default nor takes a colour from it.
TEST_F(NewSeries, KindsSharingAPaletteCountTogether) {
    auto points = add("addScatter:");
    auto bars = add("addBars:");
    ASSERT_TRUE(points && bars);
    EXPECT_EQ(seriesColorOf(*bars).colorType(), kFillColors.first) << "the first fill series keeps its default";
    auto histogram = add("addHistogram:");
    ASSERT_TRUE(histogram);
    EXPECT_EQ(seriesColorOf(*histogram).colorType(), kFillColors.first + 1);
    // A colour the user gave a series is in use.
    seriesColorOf(*bars).setColorTypeRecordUndo(kFillColors.first + 2, false);
    auto more = add("addBars:");
    ASSERT_TRUE(more);
    EXPECT_EQ(seriesColorOf(*more).colorType(), kFillColors.first);
    // The box after the (black) points takes the first line colour.
    auto box = add("addBox:");
    ASSERT_TRUE(box);
    EXPECT_EQ(seriesColorOf(*box).colorType(), kLineColors.first);
    // Undoing the add leaves the others as they were.
    doc->undo();
    EXPECT_EQ(doc->currentGraph()->numberOfCommand(box.get()), std::nullopt);
    EXPECT_EQ(seriesColorOf(*more).colorType(), kFillColors.first);
}

// A document whose commands store their colours, as one written before
// series were told apart (two bars, two histograms and two simple bars, each
// pair at its kind's default, one histogram of a colour of its own), opens
// with every colour as stored; a series added to it then takes a colour none
// of them uses.
TEST_F(NewSeries, StoredColoursAreDrawnAsStored) {
    DataDocumentDrawing* graph = doc->currentGraph();
    std::vector<std::shared_ptr<DataDrawingCommand>> made;
    for (const char* type : {"Bars", "Bars", "Histogram", "Histogram", "Simple Bars", "Simple Bars"}) {
        made.push_back(KRCommandRegistry::shared().create(type, graph));
        ASSERT_TRUE(made.back()) << type;
        graph->finishCommandAndPutAfterCommand(made.back(), graph->commandList().back().get());
    }
    seriesColorOf(*made[3]).setColorRecordUndo(VQColor::rgb(0.2, 0.6, 0.1), false);
    std::vector<std::pair<int32_t, uint32_t>> stored;
    for (const auto& c : made) stored.emplace_back(seriesColorOf(*c).colorType(), packed(*seriesColorOf(*c).color()));
    EXPECT_EQ(stored[0], stored[1]);
    EXPECT_EQ(stored[4], stored[5]);
    const fs::path package = folder / "stored.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(package.string(), &error)) << error;
    doc->disconnectBeforeClosing();

    std::unique_ptr<AmbrelDocument> opened = AmbrelDocument::openDocument(package.string(), &error);
    ASSERT_TRUE(opened && opened->currentGraph()) << error;
    std::vector<DataDrawingCommand*> read;
    for (const auto& c : opened->currentGraph()->commandList())
        if (c && (c->type() == "Bars" || c->type() == "Histogram" || c->type() == "Simple Bars"))
            read.push_back(c.get());
    ASSERT_EQ(read.size(), stored.size());
    for (size_t k = 0; k < read.size(); ++k) {
        SCOPED_TRACE(read[k]->type() + " " + std::to_string(k));
        EXPECT_EQ(seriesColorOf(*read[k]).colorType(), stored[k].first);
        EXPECT_EQ(packed(*seriesColorOf(*read[k]).color()), stored[k].second);
    }
    auto added = opened->performAddCommandAction("addBars:");
    ASSERT_TRUE(added);
    EXPECT_EQ(seriesColorOf(*added).colorType(), kFillColors.first + 1) << "only fill colour 1 is in use";
    opened->disconnectBeforeClosing();
}

namespace {

// The most frequent coloured (not white, grey or black) pixel of a band of
// columns, its red, green and blue packed; 0 when the band has none.
uint32_t dominantColor(const platform::BitmapImage& image, int fromX, int toX) {
    std::map<uint32_t, int> count;
    for (int y = 0; y < image.pixelsHigh(); ++y)
        for (int x = fromX; x < toX; ++x) {
            uint8_t p[4];
            image.rgbaAt(x, y, p);
            const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
            if (hi - lo < 24) continue;  // white, grey, black and the text's edges
            ++count[(uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]];
        }
    uint32_t best = 0;
    int most = 0;
    for (const auto& [color, n] : count)
        if (n > most) most = n, best = color;
    return most >= 200 ? best : 0;
}


int distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0}) d += std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
    return d;
}

}  // namespace

// Two histograms, and two bars commands, of data far apart, added from the
// menus and exported: the left series and the right one are filled with
// different colours, each the one its fill setting names.
TEST_F(NewSeries, AnExportedPictureOfTwoSeriesShowsTwoFills) {
    for (const char* action : {"addHistogram:", "addBars:"}) {
        SCOPED_TRACE(action);
        doc = AmbrelDocument::makeEmpty(false);
        numbers(*doc, "low", {"1", "1.5", "2", "2", "2.5", "3", "3"});
        numbers(*doc, "high", {"7", "7.5", "8", "8", "8.5", "9", "9"});
        numbers(*doc, "heights", {"2", "3", "4", "5", "4", "3", "2"});
        doc->dataTable().selectColumnNumbers({1});
        auto left = add(action);
        doc->dataTable().selectColumnNumbers({2});
        auto right = add(action);
        ASSERT_TRUE(left && right);
        // Bars take no columns from the selection: each is placed by one column, as high as the third.
        if (auto* bars = dynamic_cast<KRBarsCommand*>(left.get())) bars->setXColumnYColumn(1, 3);
        if (auto* bars = dynamic_cast<KRBarsCommand*>(right.get())) bars->setXColumnYColumn(2, 3);
        const fs::path picture = folder / (std::string(action + 3, std::strlen(action) - 4) + ".png");
        std::string error;
        KRBatchExportOptions options;
        options.width = 400;
        options.height = 300;
        ASSERT_TRUE(KRBatchExportCurrentGraph(*doc, picture.string(), "png", options, &error)) << error;
        if (std::getenv("AMBREL_KEEP_TEST_DIRS"))
            fs::copy_file(picture, fs::temp_directory_path() / ("ambrel-two-" + picture.filename().string()),
                          fs::copy_options::overwrite_existing);
        std::shared_ptr<platform::BitmapImage> image = platform::ImageIO::decodeFile(picture);
        ASSERT_TRUE(image);
        const int w = image->pixelsWide();
        const uint32_t leftFill = dominantColor(*image, 0, w / 2), rightFill = dominantColor(*image, w / 2, w);
        ASSERT_NE(leftFill, 0u) << "no filled bars on the left";
        ASSERT_NE(rightFill, 0u) << "no filled bars on the right";
        EXPECT_GT(distance(leftFill, rightFill), 40) << std::hex << leftFill << " " << rightFill;
        EXPECT_LE(distance(leftFill, packed(*seriesColorOf(*left).color())), 6) << std::hex << leftFill;
        EXPECT_LE(distance(rightFill, packed(*seriesColorOf(*right).color())), 6) << std::hex << rightFill;
        doc->disconnectBeforeClosing();
    }
}
