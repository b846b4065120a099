// A legend added from the menus inside the plot takes the corner where it
// covers no data: over every graph of the gallery, no point drawn (a
// marker's centre, a vertex of a line, a bar or a band) lies under its
// frame in the exported picture: where every corner covers some, it goes
// right of the plot. Its background stays as it was. It keeps following
// the data (an axis made logarithmic, rows added, an axis cropped, another
// size) until the user places it, in this process and after a save in
// another; a document without the mark keeps the placement it stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Programs/Batch/KRBatchExport.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/Undo/UndoManager.h"
#include "tests/support/TestSupport.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/GalleryTemplates.h"
#include "tests/app/Document/SvgGroupTestSupport.h"
#include "tests/app/Document/SvgTextInkTestSupport.h"

namespace fs = std::filesystem;

namespace legend_off_the_data_test {
namespace {

using document_test::svgAttribute;

struct Point {
    double x, y;
};

// The points the commands' groups draw (SVG units, y down): the centres of
// stamped markers and the vertices of paths, legends left out.
std::vector<Point> dataPoints(const std::string& svg) {
    std::vector<Point> points;
    std::string commands = document_test::svgGroup(svg, "Commands");
    for (size_t at; (at = commands.find("<g id=\"Legend")) != std::string::npos;) {
        int depth = 0;
        size_t end = at;
        for (; end < commands.size(); ++end) {
            if (commands.compare(end, 2, "<g") == 0 && (commands[end + 2] == ' ' || commands[end + 2] == '>')) ++depth;
            if (commands.compare(end, 4, "</g>") == 0 && --depth == 0) break;
        }
        commands.erase(at, end + 4 - at);
    }
    std::istringstream lines(commands);
    std::string line;
    bool inPath = false, inStamp = false;
    Point stamp{0, 0};
    const std::regex pair("[ML] ([-0-9.e]+)[ ,]+([-0-9.e]+)");
    while (std::getline(lines, line)) {
        if (line.find("<g id=\"stamp") != std::string::npos) inStamp = true;
        if (inStamp && line.find("<circle ") != std::string::npos) {
            stamp = {std::atof(svgAttribute(line, "cx").c_str()), std::atof(svgAttribute(line, "cy").c_str())};
            inStamp = false;
        }
        if (line.find("<use ") != std::string::npos)
            points.push_back({std::atof(svgAttribute(line, "x").c_str()) + stamp.x,
                              std::atof(svgAttribute(line, "y").c_str()) + stamp.y});
        if (line.find("<path ") != std::string::npos) inPath = true;
        if (inPath)
            for (auto it = std::sregex_iterator(line.begin(), line.end(), pair); it != std::sregex_iterator(); ++it)
                points.push_back({std::atof((*it)[1].str().c_str()), std::atof((*it)[2].str().c_str())});
        if (line.find("/>") != std::string::npos) inPath = false;
    }
    return points;
}

// The frame of the last legend of the file: the rectangle its contents are cut to.
std::optional<VQRect> lastLegendFrame(const std::string& svg) {
    const size_t at = svg.rfind("<g id=\"Legend");
    if (at == std::string::npos) return std::nullopt;
    const size_t rect = svg.find("<rect ", at);
    if (rect == std::string::npos) return std::nullopt;
    const std::string tag = svg.substr(rect, svg.find('>', rect) - rect);
    return VQRect{std::atof(svgAttribute(tag, "x").c_str()), std::atof(svgAttribute(tag, "y").c_str()),
                  std::atof(svgAttribute(tag, "width").c_str()), std::atof(svgAttribute(tag, "height").c_str())};
}

bool under(const Point& p, const VQRect& r) {
    return p.x > r.x + 0.5 && p.x < r.x + r.width - 0.5 && p.y > r.y + 0.5 && p.y < r.y + r.height - 0.5;
}

struct LegendOffTheData : document_test::BatchFixture {
    // A document of two number columns drawn as a scatter (none when the
    // scatter cannot be added).
    static std::unique_ptr<AmbrelDocument> scatterOf(const std::vector<std::string>& x,
                                                     const std::vector<std::string>& y) {
        std::unique_ptr<AmbrelDocument> doc = AmbrelDocument::makeEmpty(false);
        numbers(*doc, "x", x);
        numbers(*doc, "y", y);
        doc->dataTable().selectColumnNumbers({1, 2});
        if (!doc->performAddCommandAction("addScatter:")) return nullptr;
        return doc;
    }
    // Adds a legend as the menu does and exports the graph at the size a graph without a view is placed for.
    // With AMBREL_LEGEND_PICTURES naming a folder, a PNG of each graph is left there for a look.
    // A custom legend is given an entry, so that it has a frame to place.
    std::string addLegendAndExport(AmbrelDocument& doc, std::shared_ptr<DataDrawingCommand>& legend,
                                   const std::string& name, const char* action = "addLegend:",
                                   KRSize size = DataDocumentDrawingGraph::kSizeWithoutView) {
        legend = doc.performAddCommandAction(action);
        EXPECT_TRUE(legend);
        if (auto* custom = dynamic_cast<KRCustomLegendCommand*>(legend.get())) EXPECT_TRUE(custom->addColorEntry());
        return exported(doc, name, size);
    }
    // The current graph as SVG at the size (each export lays it out afresh).
    std::string exported(AmbrelDocument& doc, const std::string& name, KRSize size) {
        const fs::path svgFile = folder / "legend.svg";
        KRBatchExportOptions options;
        options.width = size.width;
        options.height = size.height;
        std::string error;
        EXPECT_TRUE(KRBatchExportCurrentGraph(doc, svgFile.string(), "svg", options, &error)) << error;
        if (const char* keep = std::getenv("AMBREL_LEGEND_PICTURES")) {
            KRBatchExportCurrentGraph(doc, (fs::path(keep) / ("legend-" + name + ".png")).string(),
                                      "png", options, &error);
        }
        std::ifstream in(svgFile);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
};

int32_t tagOf(DataDrawingCommand& command, const std::string& name) {
    auto* menu = dynamic_cast<KRMenuInputController*>(command.objectWithName(name));
    return menu ? menu->whichTagSelected() : 0;
}

int32_t backgroundOf(DataDrawingCommand& legend) {
    auto* fill = dynamic_cast<KRFillStyleInputController*>(legend.objectWithName("Background"));
    return fill ? fill->fillStyle().whichTagSelected() : 0;
}

TEST_F(LegendOffTheData, ANewLegendCoversNoPointOfAnyGalleryGraph) {
    int checked = 0;
    for (const gallery_templates::Template& t : gallery_templates::all()) {
        if (t.polar) continue;
        SCOPED_TRACE(t.name);
        std::unique_ptr<AmbrelDocument> doc = gallery_templates::build(t);
        std::shared_ptr<DataDrawingCommand> legend;
        const std::string svg = addLegendAndExport(*doc, legend, t.name);
        ASSERT_TRUE(legend);
        const std::optional<VQRect> frame = lastLegendFrame(svg);
        const std::vector<Point> points = dataPoints(svg);
        if (!frame) {
            // A graph none of whose commands takes part in a legend draws none.
            EXPECT_EQ(svg.find("<g id=\"Legend"), std::string::npos);
            doc->disconnectBeforeClosing();
            continue;
        }
        ASSERT_FALSE(points.empty()) << "no data found in the picture";
        for (const Point& p : points)
            EXPECT_FALSE(under(p, *frame)) << "the legend at corner " << tagOf(*legend, "Position") << " covers ("
                                           << p.x << ", " << p.y << ")";
        EXPECT_EQ(backgroundOf(*legend), KRFillStyleInputController::kSolid) << "covering nothing it keeps its background";
        // Bars up to the top all over the plot leave no corner free.
        if (t.name == "stacked-bars") EXPECT_EQ(tagOf(*legend, "Graph Position"), 4) << "not right of the plot";
        // It follows the graph to other sizes.
        for (const KRSize size : {KRSize{480, 320}, KRSize{640, 360}}) {
            SCOPED_TRACE(std::to_string(int(size.width)) + " by " + std::to_string(int(size.height)));
            const std::string other = exported(*doc, t.name + "-" + std::to_string(int(size.width)), size);
            const std::optional<VQRect> moved = lastLegendFrame(other);
            ASSERT_TRUE(moved);
            for (const Point& p : dataPoints(other))
                EXPECT_FALSE(under(p, *moved)) << "the legend at corner " << tagOf(*legend, "Position")
                                               << " (graph position " << tagOf(*legend, "Graph Position")
                                               << ") covers (" << p.x << ", " << p.y << ")";
        }
        ++checked;
        doc->disconnectBeforeClosing();
    }
    EXPECT_GE(checked, 10) << "too few of the gallery's graphs drew a legend";
}

// Points in one corner send the legend to another, one that none is near.
TEST_F(LegendOffTheData, TheCornerFreeOfPoints) {
    struct Case {
        const char* name;
        std::vector<std::string> x, y;
        int32_t graphPosition;
        std::vector<int32_t> corners;  // the corners the legend may take inside the plot
    };
    const std::vector<Case> cases = {
        {"rising", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 1, {2, 4}},
        {"all along the bottom, high on the right", {"0", "1", "2", "8", "9", "10", "8", "9", "10"},
         {"0", "0", "0", "10", "10", "10", "0", "0", "0"}, 1, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AmbrelDocument> doc = scatterOf(c.x, c.y);
        ASSERT_TRUE(doc);
        std::shared_ptr<DataDrawingCommand> legend;
        const std::string svg = addLegendAndExport(*doc, legend, c.name);
        ASSERT_TRUE(legend);
        EXPECT_EQ(tagOf(*legend, "Graph Position"), c.graphPosition);
        if (c.graphPosition == 1) {
            const int32_t corner = tagOf(*legend, "Position");
            EXPECT_NE(std::find(c.corners.begin(), c.corners.end(), corner), c.corners.end()) << "corner " << corner;
        }
        EXPECT_EQ(backgroundOf(*legend), KRFillStyleInputController::kSolid);
        const std::optional<VQRect> frame = lastLegendFrame(svg);
        ASSERT_TRUE(frame);
        const std::vector<Point> points = dataPoints(svg);
        EXPECT_GE(points.size(), c.x.size());
        for (const Point& p : points) EXPECT_FALSE(under(p, *frame)) << p.x << ", " << p.y;
        doc->disconnectBeforeClosing();
    }
}

// ---- following the data ----

bool marked(DataDrawingCommand& legend) {
    auto* mark = dynamic_cast<KRButtonInputController*>(legend.objectWithName("Placed Off The Data"));
    return mark && mark->selected();
}

DataDocumentDrawingGraph& graphOf(AmbrelDocument& doc) {
    auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc.currentGraph());
    EXPECT_TRUE(graph);
    return *graph;
}

// Every legend's frame in the file (the custom legends' too), in the order they are drawn.
std::vector<VQRect> legendFrames(const std::string& svg) {
    std::vector<VQRect> frames;
    const std::regex group("<g id=\"(Custom_)?Legend");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), group); it != std::sregex_iterator(); ++it) {
        const size_t rect = svg.find("<rect ", size_t(it->position()));
        if (rect == std::string::npos) break;
        const std::string tag = svg.substr(rect, svg.find('>', rect) - rect);
        frames.push_back({std::atof(svgAttribute(tag, "x").c_str()), std::atof(svgAttribute(tag, "y").c_str()),
                          std::atof(svgAttribute(tag, "width").c_str()), std::atof(svgAttribute(tag, "height").c_str())});
    }
    return frames;
}

bool framesMeet(const VQRect& a, const VQRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Legends added from the menus, and one the user placed, keep clear of
// each other: each takes a corner (or the place right of the plot) of its
// own, and keeps it over later layouts and other sizes.
TEST_F(LegendOffTheData, LegendsFromTheMenusTakePlacesOfTheirOwn) {
    struct Case {
        const char* name;
        std::vector<std::string> x, y;
        std::vector<const char*> added;  // the legends' menu actions, in turn
        bool onePlacedByHand;
    };
    const std::vector<std::string> rising = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    const char *legend_ = "addLegend:", *custom = "addCustomLegend:";
    const std::vector<Case> cases = {
        {"two on a rising line", rising, rising, {legend_, legend_}, false},
        {"three on a rising line", rising, rising, {legend_, legend_, legend_}, false},
        {"one placed by hand in the free corner, one from the menu", {"0", "1", "2", "8", "9", "10", "8", "9", "10"},
         {"0", "0", "0", "10", "10", "10", "0", "0", "0"}, {legend_, legend_}, true},
        {"two custom legends", rising, rising, {custom, custom}, false},
        {"a legend, then a custom legend", rising, rising, {legend_, custom}, false},
        {"a custom legend, then two legends", rising, rising, {custom, legend_, legend_}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AmbrelDocument> doc = scatterOf(c.x, c.y);
        ASSERT_TRUE(doc);
        std::shared_ptr<DataDrawingCommand> legend;
        std::string svg;
        for (size_t k = 0; k < c.added.size(); ++k) {
            svg = addLegendAndExport(*doc, legend, std::string(c.name) + "-" + std::to_string(k), c.added[k]);
            ASSERT_TRUE(legend);
            if (k == 0 && c.onePlacedByHand) {
                // The user picks the upper left corner, the one the data leave free.
                auto* corner = dynamic_cast<KRMenuInputController*>(legend->objectWithName("Position"));
                ASSERT_TRUE(corner);
                corner->setTagRecordUndo(2, true);
                auto* mark = dynamic_cast<KRButtonInputController*>(legend->objectWithName("Placed Off The Data"));
                ASSERT_TRUE(mark);
                mark->setSelectionRecordUndo(false, true);
            }
        }
        for (const KRSize size : {DataDocumentDrawingGraph::kSizeWithoutView, KRSize{480, 320}}) {
            SCOPED_TRACE(std::to_string(int(size.width)) + " by " + std::to_string(int(size.height)));
            svg = exported(*doc, c.name, size);
            const std::vector<VQRect> frames = legendFrames(svg);
            ASSERT_EQ(frames.size(), c.added.size());
            for (size_t a = 0; a < frames.size(); ++a)
                for (size_t b = a + 1; b < frames.size(); ++b)
                    EXPECT_FALSE(framesMeet(frames[a], frames[b]))
                        << "legends " << a << " and " << b << " overlap at (" << frames[a].x << ", " << frames[a].y
                        << ") and (" << frames[b].x << ", " << frames[b].y << ")";
        }
        if (c.onePlacedByHand) {
            const auto& list = graphOf(*doc).commandList();
            int handPlaced = 0;
            for (const auto& command : list) {
                if (!command || command->type() != "Legend" || marked(*command)) continue;
                ++handPlaced;
                EXPECT_EQ(tagOf(*command, "Position"), 2) << "the hand-placed legend was moved";
            }
            EXPECT_EQ(handPlaced, 1);
        }
        doc->disconnectBeforeClosing();
    }
}


KRRangeInputController* cropOf(AmbrelDocument& doc, const char* name) {
    DataDrawingCommand* axis = graphOf(doc).mainAxisCommand();
    return axis ? dynamic_cast<KRRangeInputController*>(axis->objectWithName(name)) : nullptr;
}

// A graph whose data change after its legend is placed: the points at
// first, the crops the axes have, the change, and the sizes before and
// after it (each a layout of its own).
struct Change {
    const char* name;
    std::vector<std::string> x, y;
    const char *cropX, *cropY;
    std::function<void(AmbrelDocument&)> change;
    KRSize before = DataDocumentDrawingGraph::kSizeWithoutView, after = DataDocumentDrawingGraph::kSizeWithoutView;
};

const std::vector<Change>& changes() {
    static const std::vector<Change> cases = {
        {"the y axis made logarithmic",
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
         {"1", "900", "800", "1", "1", "1", "10", "20", "50", "100", "1000"}, nullptr, nullptr,
         [](AmbrelDocument& doc) {
             auto* type = dynamic_cast<KRMenuInputController*>(graphOf(doc).mainAxisCommand()->objectWithName("Y Type"));
             ASSERT_TRUE(type);
             type->setTagRecordUndo(2, true);  // Logarithmic
         }},
        {"rows appended where the legend is",
         {"0", "1", "2", "3", "4", "5"}, {"0", "1", "2", "3", "4", "5"}, nullptr, nullptr,
         [](AmbrelDocument& doc) {
             AmbrelColumn* x = doc.dataTable().columnWithName("x");
             AmbrelColumn* y = doc.dataTable().columnWithName("measured response");
             ASSERT_TRUE(x && y);
             // Typed into the table's first empty rows.
             for (int64_t row = 6; row < 12; ++row) {
                 doc.dataTable().changeFromDataTableStringColumnRow(std::to_string(double(row - 6) * 0.4), x, row);
                 doc.dataTable().changeFromDataTableStringColumnRow(std::to_string(5 - double(row - 6) * 0.1), y, row);
             }
             EXPECT_EQ(x->howManyEntries(), 12);
         }},
        {"the y axis cropped", {"0", "8"}, {"0", "7"}, "0,10", "0,10",
         [](AmbrelDocument& doc) {
             KRRangeInputController* crop = cropOf(doc, "Crop Y");
             ASSERT_TRUE(crop);
             crop->setRangeStringRecordUndo("0,7.5", true);
         }},
        {"the canvas made small", {"0", "0.8", "1"}, {"0", "0.8", "1"}, "0,1", "0,1", [](AmbrelDocument&) {},
         KRSize{800, 600}, KRSize{250, 180}},
    };
    return cases;
}

struct FollowingTheData : LegendOffTheData {
    // A document of the case's points with its crops, its legend added as the menu adds it.
    std::unique_ptr<AmbrelDocument> pointsAndLegend(const Change& c, std::shared_ptr<DataDrawingCommand>& legend) {
        std::unique_ptr<AmbrelDocument> doc = AmbrelDocument::makeEmpty(false);
        // The menus place a new legend at the size of the graph's view.
        graphOf(*doc).setDrawingViewSize(c.before.width, c.before.height);
        numbers(*doc, "x", c.x);
        // A legend text as long as a real one.
        numbers(*doc, "y", c.y)->setName("measured response");
        doc->dataTable().selectColumnNumbers({1, 2});
        EXPECT_TRUE(doc->performAddCommandAction("addScatter:"));
        if (c.cropX) cropOf(*doc, "Crop X")->setRangeStringRecordUndo(c.cropX, false);
        if (c.cropY) cropOf(*doc, "Crop Y")->setRangeStringRecordUndo(c.cropY, false);
        legend = doc->performAddCommandAction("addLegend:");
        EXPECT_TRUE(legend);
        return doc;
    }
    // The first change's document, its legend placed after the change, at the size before it.
    std::unique_ptr<AmbrelDocument> placedAfterTheFirstChange(std::shared_ptr<DataDrawingCommand>& legend) {
        const Change& c = changes().front();
        auto doc = pointsAndLegend(c, legend);
        c.change(*doc);
        exported(*doc, "placed", c.before);
        return doc;
    }
    // The legend's frame in the exported picture covers none of the points drawn.
    void expectClearOfThePoints(const std::string& svg) {
        const std::optional<VQRect> frame = lastLegendFrame(svg);
        ASSERT_TRUE(frame);
        const std::vector<Point> points = dataPoints(svg);
        EXPECT_FALSE(points.empty());
        for (const Point& p : points) EXPECT_FALSE(under(p, *frame)) << "covers (" << p.x << ", " << p.y << ")";
    }
};

// The legend placed by the menus moves off the data the change brings
// under it; a legend the user placed in the same corner stays and covers
// them, which shows that the change did bring data there.
TEST_F(FollowingTheData, TheMenusLegendMovesOffWhatAChangeBringsUnderIt) {
    for (const Change& c : changes()) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<DataDrawingCommand> automatic, placed;
        auto doc = pointsAndLegend(c, automatic);
        auto other = pointsAndLegend(c, placed);
        ASSERT_TRUE(automatic && placed);
        EXPECT_TRUE(marked(*automatic));
        expectClearOfThePoints(exported(*doc, std::string(c.name) + "-before", c.before));
        exported(*other, std::string(c.name) + "-other-before", c.before);
        const int32_t corner = tagOf(*automatic, "Position");
        ASSERT_EQ(tagOf(*automatic, "Graph Position"), 1) << "no corner was free at first";
        EXPECT_EQ(graphOf(*doc).pointsUnderLegend(*automatic, c.before), 0);
        // The user puts the other legend where the first one is, as its panel does.
        auto* where = dynamic_cast<KRMenuInputController*>(placed->objectWithName("Position"));
        ASSERT_TRUE(where);
        where->setTagRecordUndo(corner == 1 ? 2 : 1, true);
        where->setTagRecordUndo(corner, true);
        EXPECT_FALSE(marked(*placed));

        c.change(*doc);
        c.change(*other);
        platform::RunLoop::main().drain();
        expectClearOfThePoints(exported(*doc, std::string(c.name) + "-after", c.after));
        exported(*other, std::string(c.name) + "-other-after", c.after);
        EXPECT_TRUE(tagOf(*automatic, "Graph Position") != 1 || tagOf(*automatic, "Position") != corner)
            << "the legend stayed where the data came";
        EXPECT_EQ(graphOf(*doc).pointsUnderLegend(*automatic, c.after), 0);
        EXPECT_EQ(tagOf(*placed, "Position"), corner) << "the legend the user placed moved";
        EXPECT_GT(graphOf(*other).pointsUnderLegend(*placed, c.after), 0) << "the change brought no data to the corner";
        EXPECT_TRUE(marked(*automatic));
        doc->disconnectBeforeClosing();
        other->disconnectBeforeClosing();
    }
}

// Laid out again and again with nothing changed, it stays where it is; so
// does it when another corner is as free as its own.
TEST_F(FollowingTheData, ItDoesNotJumpBetweenLayouts) {
    const Change& c = changes().front();
    std::shared_ptr<DataDrawingCommand> legend;
    auto doc = placedAfterTheFirstChange(legend);
    ASSERT_TRUE(legend);
    const int32_t corner = tagOf(*legend, "Position");
    for (int pass = 0; pass < 3; ++pass) {
        exported(*doc, "again", c.before);
        EXPECT_EQ(tagOf(*legend, "Position"), corner) << "pass " << pass;
    }
    // Upper right and upper left are both free over points along the bottom:
    // put in either, it keeps it.
    std::unique_ptr<AmbrelDocument> flat = AmbrelDocument::makeEmpty(false);
    numbers(*flat, "x", {"0", "1", "2", "3", "4", "5"});
    numbers(*flat, "y", {"0", "0", "0", "0", "0", "10"});
    flat->dataTable().selectColumnNumbers({1, 2});
    ASSERT_TRUE(flat->performAddCommandAction("addScatter:"));
    cropOf(*flat, "Crop Y")->setRangeStringRecordUndo("0,1", false);
    std::shared_ptr<DataDrawingCommand> level = flat->performAddCommandAction("addLegend:");
    ASSERT_TRUE(level);
    auto* where = dynamic_cast<KRMenuInputController*>(level->objectWithName("Position"));
    for (int32_t free : {2, 1}) {
        where->setTagNoNotification(free);
        exported(*flat, "level", DataDocumentDrawingGraph::kSizeWithoutView);
        EXPECT_EQ(tagOf(*level, "Position"), free);
    }
    doc->disconnectBeforeClosing();
    flat->disconnectBeforeClosing();
}

// Moving it by hand (a drag of the frame) ends the following; undoing the
// move gives the mark back, and the next layout places it off the data again.
TEST_F(FollowingTheData, AHandMoveEndsItAndItsUndoGivesItBack) {
    const Change& c = changes().front();
    std::shared_ptr<DataDrawingCommand> legend;
    auto doc = placedAfterTheFirstChange(legend);
    ASSERT_TRUE(legend);
    const int32_t corner = tagOf(*legend, "Position");
    const std::string offset = dynamic_cast<KRPointInputController*>(legend->objectWithName("Offset"))->currentString();
    platform::UndoManager* undo = doc->undoManager();
    ASSERT_TRUE(undo);
    // A drag of the frame's middle by (-20, -30) points, as the graph's view hands it on.
    const std::optional<VQRect> frame = lastLegendFrame(exported(*doc, "frame", c.before));
    ASSERT_TRUE(frame);
    graphOf(*doc).setDrawingViewSize(c.before.width, c.before.height);
    graphOf(*doc).createGraphicForScale(c.before, 1, false, nullptr, nullptr);
    auto* own = dynamic_cast<KRDrawingCommand*>(legend.get());
    ASSERT_TRUE(own);
    platform::PropertyList record;
    // SVG's y runs down, the drawing's up.
    const _Point2D middle{frame->x + frame->width / 2, c.before.height - (frame->y + frame->height / 2)};
    undo->beginUndoGrouping();
    ASSERT_TRUE(own->respondToMouseDownAt(middle, record));
    own->mouseMovedFirstEvent({middle.x - 20, middle.y - 30}, true, record);
    own->mouseMovedFirstEvent({middle.x - 20, middle.y - 30}, false, record);
    undo->endUndoGrouping();
    EXPECT_FALSE(marked(*legend));
    const std::string moved = dynamic_cast<KRPointInputController*>(legend->objectWithName("Offset"))->currentString();
    EXPECT_NE(moved, offset);
    exported(*doc, "kept", c.before);
    EXPECT_EQ(dynamic_cast<KRPointInputController*>(legend->objectWithName("Offset"))->currentString(), moved);
    EXPECT_EQ(tagOf(*legend, "Position"), corner);

    undo->undo();
    EXPECT_TRUE(marked(*legend));
    EXPECT_EQ(dynamic_cast<KRPointInputController*>(legend->objectWithName("Offset"))->currentString(), offset);
    undo->redo();
    EXPECT_FALSE(marked(*legend));
    undo->undo();
    EXPECT_TRUE(marked(*legend));
    expectClearOfThePoints(exported(*doc, "undone", c.before));
    doc->disconnectBeforeClosing();
}

// The stored graph of a package: its file, its list, and the legend's list in it.
struct StoredGraph {
    fs::path file;
    platform::PropertyList list;
};

StoredGraph storedGraph(const fs::path& package) {
    StoredGraph stored{package / document_test::Fixture::graphFile(package, 0), {}};
    if (auto read = platform::PropertyListCodec::readFile(stored.file)) stored.list = *read;
    return stored;
}

// The legend's stored dictionary (the first command of type "Legend"), found anywhere in the graph's list.
platform::PropertyList* storedLegend(platform::PropertyList& list) {
    if (list.isDictionary()) {
        if (const platform::PropertyList* type = list.get("Type"); type && type->isString() && type->asString() == "Legend")
            return &list;
        for (const std::string& key : list.keys())
            if (platform::PropertyList* found = storedLegend(*list.get(key))) return found;
    }
    if (platform::PropertyList::Array* items = list.mutableArray())
        for (platform::PropertyList& value : *items)
            if (platform::PropertyList* found = storedLegend(value)) return found;
    return nullptr;
}

// Saved, the mark is written only when on; another process that opens the
// document and draws it at a size where the corner is covered moves the
// legend; a document without the key (what every earlier build wrote) keeps
// the corner it stores, covering or not.
TEST_F(FollowingTheData, TheMarkIsSavedOnlyWhenOnAndAFileWithoutItKeepsItsPlace) {
    const char* program = std::getenv("AMBREL_PROGRAM");
    ASSERT_TRUE(program) << "run through ctest, which names the program";
    const Change& small = changes().back();
    std::shared_ptr<DataDrawingCommand> legend;
    auto doc = pointsAndLegend(small, legend);
    ASSERT_TRUE(legend);
    exported(*doc, "large", small.before);
    const int32_t corner = tagOf(*legend, "Position");
    const fs::path package = saveTemplateAndClose(*doc, "follows.ambrl");
    StoredGraph stored = storedGraph(package);
    platform::PropertyList* saved = storedLegend(stored.list);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved->get("Placed Off The Data"));
    EXPECT_TRUE(saved->get("Placed Off The Data")->asBool());
    EXPECT_EQ(saved->get("Position")->asInteger(), corner);

    // Each process draws at the small size: the legend saved with its mark
    // moves, the one of the file without the key stays in its corner.
    auto drawnSmall = [&](const fs::path& document, const std::string& name) {
        const fs::path svg = folder / (name + ".svg");
        const auto result = ambrel_test::run(std::string("'") + program + "' -cmdline -script '" + document.string() +
                                             "' -width 250 -height 180 -output '" + svg.string() + "'");
        EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0) << result.output;
        std::ifstream in(svg);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const std::string followed = drawnSmall(package, "followed");
    expectClearOfThePoints(followed);

    const fs::path old = folder / "earlier.ambrl";
    fs::copy(package, old, fs::copy_options::recursive);
    StoredGraph earlier = storedGraph(old);
    platform::PropertyList* without = storedLegend(earlier.list);
    ASSERT_TRUE(without);
    without->remove("Placed Off The Data");
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(earlier.file, earlier.list));
    const std::string keptPlace = drawnSmall(old, "earlier");
    const std::optional<VQRect> moved = lastLegendFrame(followed), kept = lastLegendFrame(keptPlace);
    ASSERT_TRUE(moved && kept);
    // Upper right as stored; the one that follows went left, off the point the small size brings there.
    EXPECT_EQ(corner, 1);
    EXPECT_LT(moved->x + moved->width, kept->x + kept->width) << "both legends drew in one place";

    // Opened here, the file without the key has no mark and writes none.
    std::string error;
    auto reopened = AmbrelDocument::openDocument(old.string(), &error);
    ASSERT_TRUE(reopened) << error;
    std::shared_ptr<DataDrawingCommand> read;
    for (const auto& command : graphOf(*reopened).commandList())
        if (command && command->type() == "Legend") read = command;
    ASSERT_TRUE(read);
    EXPECT_FALSE(marked(*read));
    exported(*reopened, "reopened", small.after);
    EXPECT_EQ(tagOf(*read, "Position"), corner);
    platform::PropertyList list = dynamic_cast<KRDrawingCommand*>(read.get())->propertyList();
    EXPECT_FALSE(list.get("Placed Off The Data"));
    reopened->disconnectBeforeClosing();
}

}  // namespace
}  // namespace legend_off_the_data_test
